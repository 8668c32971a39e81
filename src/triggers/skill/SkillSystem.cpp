/*
 * Plays a cast by chaining routines. PlayerSkill stores the cast's state and starts root 0; when a
 * trigger reports completion, the callback from Completion starts its children as a new list run
 * with a callback of the same kind, and so on down the tree. PlayNextRootTrigger moves on to the
 * following root, and EndCast hands control back to whoever started the cast. InitFactor has to
 * run before instances are built, and InitTran before the anchors are asked for. Routines are
 * registered through AddRuning in the list that ClearFun empties.
 */
#include "triggers/skill/SkillSystem.h"

#include <cmath>

#include "boot/Config.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "scene/SceneMainData.h"
#include "triggers/TriggerRoutines.h"
#include "triggers/skill/PlayAnimationTrigger.h"
#include "triggers/skill/SkillTriggerMgr.h"
#include "triggers/skill/UseTargetTrigger.h"
#include "triggers/skill/kinds/HudKinds.h"
#include "triggers/skill/kinds/MotionKinds.h"
#include "triggers/skill/kinds/PresentationKinds.h"
#include "triggers/skill/kinds/ScreenKinds.h"
#include "triggers/skill/kinds/TimingTrigger.h"
#include "util/GameTools.h"
#include "util/MonoTool.h"
#include "util/TimeTool.h"

using farsail::engine::Engine;
using farsail::engine::NextFrame;
using farsail::engine::Routine;
using farsail::engine::RoutineHandle;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec3;

// InitHudData reads one HUD node per entry of this table, so a change to it has an effect only
// before the first hudDatas call.
SkillSystem::SkillSystem()
    : states{{-1, "伤害吸收"},    {1, "暴击"},      {2, "闪避"},      {3, "格挡"},       {4, "禁疗"},
             {5, "治疗"},         {6, "持续掉血"},  {7, "怒气回复"},  {8, "伤害加深"},   {9, "免疫"},
             {10, "复活"},        {11, "禁止复活"}, {99, "怒技名字"}, {100, "普通掉血"}, {101, "技能名"},
             {102, "铭文套装技"}, {103, "暴击治疗"}} {}

void SkillSystem::Init(bool) {
    InitFactor();
}

void SkillSystem::InitFactor() {
    // The names are lookup keys: CreateTrigger compares them with a node's `nodeName`, so they
    // must match the asset text exactly. "消耗目标" has to stay bound to UseTargetTrigger, since
    // SkillInstance::Build rejects roots of another class. Calling this again changes nothing, as
    // a name that is already registered is kept.
    SkillTriggerMgr& mgr = SkillTriggerMgr::Instance();
    mgr.RegisterTriggerFactory("显示立绘", std::make_shared<SkillTriggerFactory<HeroTrigger>>());
    mgr.RegisterTriggerFactory("相机震动", std::make_shared<SkillTriggerFactory<CameraShakeTrigger>>());
    mgr.RegisterTriggerFactory("飞行物", std::make_shared<SkillTriggerFactory<FlyTrigger>>());
    mgr.RegisterTriggerFactory("颜色改变", std::make_shared<SkillTriggerFactory<ModifyColorTrigger>>());
    mgr.RegisterTriggerFactory("移动到目标", std::make_shared<SkillTriggerFactory<MoveToTrigger>>());
    mgr.RegisterTriggerFactory("结束", std::make_shared<SkillTriggerFactory<BackTrigger>>());
    mgr.RegisterTriggerFactory("播放动画", std::make_shared<SkillTriggerFactory<PlayAnimationTrigger>>());
    mgr.RegisterTriggerFactory("播放特效", std::make_shared<SkillTriggerFactory<PlayEffectTrigger>>());
    mgr.RegisterTriggerFactory("播放声音", std::make_shared<SkillTriggerFactory<PlaySoundTrigger>>());
    mgr.RegisterTriggerFactory("显示技能名", std::make_shared<SkillTriggerFactory<ShowSkillNameTrigger>>());
    mgr.RegisterTriggerFactory("消耗目标", std::make_shared<SkillTriggerFactory<UseTargetTrigger>>());
    mgr.RegisterTriggerFactory("时机", std::make_shared<SkillTriggerFactory<TimingTrigger>>());
    mgr.RegisterTriggerFactory("事件帧", std::make_shared<SkillTriggerFactory<AniEventTrigger>>());
    mgr.RegisterTriggerFactory("时间变化", std::make_shared<SkillTriggerFactory<TimeChangeTrigger>>());
    mgr.RegisterTriggerFactory("相机移动", std::make_shared<SkillTriggerFactory<SkillCameraMoveTrigger>>());
    mgr.RegisterTriggerFactory("屏幕颜色变化", std::make_shared<SkillTriggerFactory<BlackScreenTrigger>>());
}

// ------------------------------------------------------------------ battle scene

namespace {

// Null when the parent is gone or has no such child. Place and PosOf accept the resulting empty
// Unit, so a missing anchor is left out or read as the zero vector instead of stopping the setup.
SceneObject* ChildOf(const SkillSystem::Unit& father, const char* name) {
    SceneObject* root = father.Get();
    if (root == nullptr) {
        return nullptr;
    }
    Transform* child = root->GetTransform().Find(name);
    return child != nullptr ? &child->Owner() : nullptr;
}

void Place(const SkillSystem::Unit& unit, Vec3 pos) {
    if (SceneObject* object = unit.Get()) {
        object->GetTransform().SetPosition(pos);
    }
}

Vec3 PosOf(const SkillSystem::Unit& unit) {
    const SceneObject* object = unit.Get();
    return object != nullptr ? object->GetTransform().Position() : Vec3();
}

}  // namespace

void SkillSystem::InitTran(Unit father, Unit hudParent, Vec3 leftMiddlePos, Vec3 rightMiddlePos,
                           Unit topParent, Unit leftUITranShip, Unit rightUIShipTran) {
    LeftUIShipPos = leftUITranShip;
    RightUIShipPos = rightUIShipTran;
    // World is set first because the named anchors below are looked up among its children.
    World = father;
    const Vec3 worldPos = PosOf(World);
    WorldOldPos = farsail::engine::Vec2(worldPos.x, worldPos.y);
    Fly = ChildOf(World, "Fly");
    HudParent = hudParent;
    Middle = ChildOf(World, "middle");
    // Takes x from the scene's own middle anchor and y from the left side: with the anchor at x 5
    // and leftMiddlePos.y 40 the result is (5, 40, 0). It must be read before Place moves Middle
    // to this very point.
    MiddlePos = Vec3(PosOf(Middle).x, leftMiddlePos.y, 0);
    AllMiddle = ChildOf(World, "allmiddle");
    LeftMiddle = ChildOf(World, "leftmiddle");
    RightMiddle = ChildOf(World, "rightmiddle");
    Place(Fly, MiddlePos);
    Place(Middle, MiddlePos);
    Place(AllMiddle, MiddlePos);
    Place(LeftMiddle, leftMiddlePos);
    Place(RightMiddle, rightMiddlePos);
    SetColumnsTopPoses(topParent);
}

void SkillSystem::SetColumnsTopPoses(Unit topParent) {
    ColumnsTopTrans.clear();
    SceneObject* top = topParent.Get();
    const std::vector<Vec3>& poses = SceneMainData::ItemPoses;
    // Twelve positions are needed because the highest slot used is 11. The map has already been
    // emptied, so after this return GetColumnsTopPos yields an empty Unit for both sides.
    if (top == nullptr || top->GetTransform().ChildCount() < 6 || poses.size() < 12) {
        farsail::engine::Log::Error("列最前方: missing lane anchors or slot positions");
        return;
    }
    const int slots[6] = {0, 1, 2, 9, 10, 11};
    farsail::OrderedMap<float, Unit> left;
    farsail::OrderedMap<float, Unit> right;
    for (int i = 0; i < 6; ++i) {
        // Children 0-2 of the parent go to slots 0-2 on the left and children 3-5 to slots 9-11 on
        // the right, so child 4 lands on slot 10. The order of the children in the scene therefore
        // matters. Lanes are keyed by y, so two slots of one side with an equal y would share one
        // entry, held by the later child.
        Transform* child = top->GetTransform().Child(i);
        child->SetPosition(poses[static_cast<size_t>(slots[i])]);
        (i < 3 ? left : right)[poses[static_cast<size_t>(slots[i])].y] = Unit(&child->Owner());
    }
    ColumnsTopTrans[true] = std::move(left);
    ColumnsTopTrans[false] = std::move(right);
}

SkillSystem::Unit SkillSystem::GetColumnsTopPos(bool isLeftToRight, float y) {
    // The key is inverted because the anchors wanted are those of the targets: a cast from left to
    // right looks at the right side, stored under false.
    auto side = ColumnsTopTrans.find(!isLeftToRight);
    if (side == ColumnsTopTrans.end()) {
        return Unit();
    }
    // Starting value and cut-off in one: a lane 1000 or more away is not chosen, and the result
    // stays empty. For y 50 and lanes at 0 and 90 the distances are 50 and 40, so the anchor at 90
    // wins. On a tie the lane met first stays.
    float best = 1000;
    Unit chosen;
    for (const auto& [laneY, anchor] : side->second) {
        const float distance = std::fabs(laneY - y);
        if (distance < best) {
            best = distance;
            chosen = anchor;
        }
    }
    return chosen;
}

Vec3 SkillSystem::enemyPos(bool leftToRight) {
    return PosOf(enemyTran(leftToRight));
}

// The enemy stands on the side the cast travels towards, so left to right means the right anchor.
SkillSystem::Unit SkillSystem::enemyTran(bool leftToRight) {
    return leftToRight ? RightMiddle : LeftMiddle;
}

Vec3 SkillSystem::shipUIPos(bool leftToRight) {
    return PosOf(shipUITran(leftToRight));
}

// The opposite choice to enemyTran: this is the ship on the caster's own side.
SkillSystem::Unit SkillSystem::shipUITran(bool leftToRight) {
    return leftToRight ? LeftUIShipPos : RightUIShipPos;
}

float SkillSystem::PlaySpeed() const {
    return Engine::Get().Time().timeScale;
}

void SkillSystem::PlaySpeed(float value) {
    Engine::Get().SetTimeScale(value);
}

// ------------------------------------------------------------------ instances

void SkillSystem::ReadSkills(const std::vector<int32_t>& skillIds) {
    // Emptied before loading, so an id that fails has no entry afterwards. A failure is logged and
    // skipped, and the remaining ids are still loaded.
    InstanceSkillPool.clear();
    for (int32_t id : skillIds) {
        farsail::Result<std::shared_ptr<SkillInstance>> instance = NewSkillInstance(id);
        if (!instance) {
            farsail::engine::Log::Error("技能" + farsail::Format(id) + ": " + instance.error());
            continue;
        }
        InstanceSkillPool[id] = *instance;
    }
}

farsail::Result<std::shared_ptr<SkillInstance>> SkillSystem::NewSkillInstance(int32_t skillId) {
    farsail::Result<std::shared_ptr<SkillAsset>> asset = SkillAsset::ReadSkill(skillId);
    if (!asset) {
        return farsail::Error{asset.error()};
    }
    return SkillInstance::Build(**asset);
}

farsail::Result<std::shared_ptr<SkillInstance>> SkillSystem::GetSkillInstance(int32_t skillId) {
    farsail::Result<std::shared_ptr<SkillInstance>> instance = NewSkillInstance(skillId);
    // The pool changes only on success; a failed build leaves the earlier entry of this id in
    // place.
    if (instance) {
        InstanceSkillPool[skillId] = *instance;
    }
    return instance;
}

// ------------------------------------------------------------------ playing

ISkillTrigger::Callback SkillSystem::Completion(std::shared_ptr<TriggerRuningData> runingData,
                                                std::shared_ptr<SkillCore> skillCore) {
    // The lambda captures both shared pointers, so the cast's data stays alive for as long as some
    // trigger or routine holds the callback. The finished trigger is passed on as the father of
    // the list run made from its children. A trigger without children starts nothing, which is
    // where a branch ends.
    return [runingData, skillCore](const ISkillTrigger::Ptr& trigger, bool) {
        if (!trigger) {
            return;
        }
        std::shared_ptr<ISkillTrigger::List> childs = trigger->childs();
        if (childs && !childs->empty()) {
            SkillSystem& system = SkillSystem::Instance();
            system.AddRuning(system.PlaySkillTrigger(childs, runingData, skillCore, trigger), nullptr);
        }
    };
}

RoutineHandle SkillSystem::PlaySkillTrigger(ISkillTrigger::Ptr trigger,
                                            std::shared_ptr<TriggerRuningData> runingData,
                                            std::shared_ptr<SkillCore> skillCore) {
    ISkillTrigger::Callback completion = Completion(runingData, skillCore);
    return MonoTool::Instance().StartRoutine(
        farsail::triggers::FireOnFrameClock(std::move(trigger), kRootStep,
                                            [skillCore, runingData, completion](const ISkillTrigger::Ptr& t) {
                                                t->Execute(skillCore, runingData, completion);
                                            }),
        "PlaySkillTrigger");
}

RoutineHandle SkillSystem::PlaySkillTrigger(std::shared_ptr<ISkillTrigger::List> triggers,
                                            std::shared_ptr<TriggerRuningData> runingData,
                                            std::shared_ptr<SkillCore> skillCore, ISkillTrigger::Ptr father) {
    // The routine gets its own copy of the list, so later changes to the trigger's child list
    // don't disturb a run in progress. A null list becomes an empty one.
    ISkillTrigger::List list = triggers ? *triggers : ISkillTrigger::List();
    ISkillTrigger::Callback completion = Completion(runingData, skillCore);
    return MonoTool::Instance().StartRoutine(
        farsail::triggers::FireByGameTime(std::move(list), std::move(father),
                                          [skillCore, runingData, completion](const ISkillTrigger::Ptr& t) {
                                              t->Execute(skillCore, runingData, completion);
                                          }),
        "PlaySkillTriggers");
}

void SkillSystem::AddRuning(RoutineHandle co, std::function<void(bool)> callback) {
    SceneMainData::AddRuning(co, std::move(callback));
}

// Needs OnSkill set and `index` within its roots; both callers check this beforehand. Roots start
// without running data, so a root's Execute receives null for it.
void SkillSystem::StartRoot(const std::shared_ptr<SkillCore>& skillCore, int32_t index) {
    AddRuning(PlaySkillTrigger(OnSkill->rootTriggers[static_cast<size_t>(index)], nullptr, skillCore),
              nullptr);
}

void SkillSystem::PlayerSkill(std::shared_ptr<SkillCore> skillCore,
                              std::shared_ptr<SkillInstance> skillInstance, Action callback) {
    // With nobody to hit, the callback runs at once and the state of a cast already playing is
    // left untouched.
    if (!skillCore || skillCore->Targetss.empty()) {
        if (callback) {
            callback();
        }
        return;
    }
    // All state of the cast must be in place before StartRoot, because a root with start time 0
    // executes inside that call and may already read OnSkill, the root index or SkillPlayOver.
    onSkillScore = skillCore;
    isBeginBattle = true;
    Engine::Get().SetTargetFrameRate(Config::Frame());
    BeginTime = Engine::Get().Time().time;
    OnSkill = std::move(skillInstance);
    const size_t roots = OnSkill ? OnSkill->rootTriggers.size() : 0;
    // Index of the last root, not a count: 2 for three roots, -1 for none.
    skillCore->LastRootIndex = static_cast<int32_t>(roots) - 1;
    skillCore->OnRootIndex = 0;
    SkillPlayOver = std::move(callback);
    if (roots == 0) {
        // Nothing could ever end this cast: it completes at once.
        farsail::engine::Log::Error("技能播放失败:0");
        EndCast();
        return;
    }
    StartRoot(skillCore, 0);
}

void SkillSystem::PlayNextRootTrigger(const std::shared_ptr<SkillCore>& skillCore) {
    // The index advances even beyond the last root. In that case nothing is started and the cast
    // is not ended here either; that takes a call to EndCast.
    skillCore->OnRootIndex += 1;
    if (OnSkill && skillCore->OnRootIndex >= 0 &&
        static_cast<size_t>(skillCore->OnRootIndex) < OnSkill->rootTriggers.size()) {
        StartRoot(skillCore, skillCore->OnRootIndex);
    }
}

// `begin` is a zero-based position in the target group, so the root is usable only if the group
// holds at least begin + 1 targets: with begin 2 and two targets, 2 < 3 makes it useless. A
// missing group counts as useless too. The sum is done in 64 bits so that a very large `begin`
// can't overflow.
bool SkillSystem::OneTriggerIsNoUse(const SkillCore& skillCore, const UseTargetTrigger& trigger) {
    auto group = skillCore.Targetss.find(trigger.targetsIndex);
    return group == skillCore.Targetss.end() ||
           static_cast<int64_t>(group->second.size()) < static_cast<int64_t>(trigger.begin) + 1;
}

bool SkillSystem::RemainIsHaveUseRootTrigger(const SkillCore& skillCore) const {
    if (!OnSkill) {
        return false;
    }
    // Looks only at roots after the current one. The max keeps a negative index from turning into
    // a huge unsigned value.
    for (size_t i = static_cast<size_t>(std::max(skillCore.OnRootIndex + 1, 0));
         i < OnSkill->rootTriggers.size(); ++i) {
        if (!OneTriggerIsNoUse(skillCore, *OnSkill->rootTriggers[i])) {
            return true;
        }
    }
    return false;
}

void SkillSystem::EndCast() {
    // Moved out and cleared before the call, because the callback may start the next cast through
    // PlayerSkill. Clearing afterwards would wipe the completion which that new cast has just
    // stored.
    Action over = std::move(SkillPlayOver);
    SkillPlayOver = nullptr;
    if (over) {
        over();
    }
}

void SkillSystem::AddRuningObject(Unit go) {
    runingFunObject.push_back(go);
}

void SkillSystem::ClearFun(bool isRunCallback) {
    // The list is taken over before anything is stopped. Callbacks run inside the loop and may
    // register new routines, which would otherwise change the vector while it is being walked.
    std::vector<RoutineAndCallBack> running = std::move(SceneMainData::runingFun);
    SceneMainData::runingFun.clear();
    for (const RoutineAndCallBack& entry : running) {
        if (entry.co.Empty()) {
            continue;
        }
        TimeTool::Stop(entry.co);
        TimeTool::StopMono(entry.co);
        if (isRunCallback && entry.callback) {
            entry.callback(true);
        }
    }
    // Drops the entries that callbacks added during the loop.
    SceneMainData::runingFun.clear();
    // Only forgets the objects, without destroying them. DestoryRuningGO has to be called before
    // ClearFun if they are to be removed from the scene.
    runingFunObject.clear();
    // Puts the world back to its local origin, undoing any shift left by a trigger that was
    // stopped halfway.
    if (SceneObject* world = World.Get()) {
        world->GetTransform().SetLocalPosition(Vec3());
    }
}

void SkillSystem::DestoryRuningGO() {
    // Destroys at once rather than at the end of the frame. Units whose object is already gone are
    // skipped, and the list itself is left as it is.
    for (const Unit& go : runingFunObject) {
        if (SceneObject* object = go.Get()) {
            Engine::Get().DestroyImmediate(object);
        }
    }
}

// Built on first use; the returned reference points into the shared map, so it stays valid only
// while `_hudDatas` keeps that map.
const farsail::OrderedMap<int32_t, std::shared_ptr<HUDNode>>& SkillSystem::hudDatas() {
    if (!_hudDatas) {
        InitHudData();
    }
    return *_hudDatas;
}

void SkillSystem::InitHudData() {
    // An existing map is kept, so the HUD nodes are read only once. Resetting `_hudDatas` makes
    // the next call read them again.
    if (_hudDatas) {
        return;
    }
    _hudDatas = std::make_shared<farsail::OrderedMap<int32_t, std::shared_ptr<HUDNode>>>();
    for (const auto& [id, label] : states) {
        (*_hudDatas)[id] = HUDNode::ReadSkill(id, label);
    }
}
