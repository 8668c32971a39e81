/*
 * Moves things along curves during a cast: the caster towards its targets, the caster back home,
 * and projectiles from start points to end points. These paths share one pattern: take start and
 * end in local space, scale the difference by the curve's factors on each step, then set the exact
 * end position and report. RunTime and SetAlpha serve several of them, and the move handles go to
 * SkillSystem. The return is also where a cast is steered: BackTrigger reads the run data's end
 * flags to stay silent, start the next root, or go home and end the cast.
 */
#include "triggers/skill/kinds/MotionKinds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "platform/skeleton/Skeleton.h"
#include "resources/AssetLoadOld.h"
#include "scene/SceneMainData.h"
#include "tables/rows/TableMenu.gen.h"
#include "triggers/curve/CurveData.h"
#include "triggers/skill/SkillCore.h"
#include "triggers/skill/SkillSystem.h"
#include "triggers/skill/SkillTriggerMgr.h"
#include "triggers/skill/TriggerRuningData.h"
#include "triggers/skill/kinds/HudKinds.h"
#include "triggers/skill/kinds/PresentationKinds.h"
#include "triggers/skill/kinds/ScreenKinds.h"
#include "util/MonoTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Ref;
using farsail::engine::SceneObject;
using farsail::engine::Vec3;

namespace {

// The texts are compared literally in RunTime, so an option renamed here has to be renamed there
// too.
std::shared_ptr<TriggerTen> MoveTypeParam() {
    return std::make_shared<TriggerTen>(
        "移动方式", "enmu",
        std::make_shared<std::vector<std::string>>(std::vector<std::string>{"时间", "速度"}), "时间");
}

std::shared_ptr<TriggerTen> CurveParam() {
    return std::make_shared<TriggerTen>("曲线", "curve", false, 0.0f, "");
}

// The run time of a move: distance / BattleDis x the set's time in "速度" mode, else
// the set's own time (-1).
float RunTime(const std::string& moveType, const CurveData& set, float dx, float dy) {
    // Example for "速度": dx 300 and dy 400 give a distance of 500; with BattleDis 1000 and a set
    // time of 0.6 the move takes 0.3. Longer ways thus take proportionally longer, which keeps the
    // average speed constant.
    if (moveType != "速度") {
        return -1;
    }
    return std::sqrt(dx * dx + dy * dy) / SkillSystem::Instance().BattleDis * set.time;
}

// Accepts a null cast, because the move callbacks pass the result of locking a weak pointer. Only
// the alpha of the skeleton's colour changes; a caster without a skeleton is left alone.
void SetAlpha(const std::shared_ptr<SkillCore>& core, float alpha) {
    farsail::skeleton::SkeletonAnimation* skel = core ? core->OurSkel.Get() : nullptr;
    if (skel != nullptr && skel->GetSkeleton() != nullptr) {
        skel->GetSkeleton()->color.a = alpha;
    }
}

}  // namespace

// ------------------------------------------------------------------ 移动到目标

MoveToTrigger::MoveToTrigger() {
    // A copy of the manager's list, so changes to these options do not reach the manager.
    auto names = std::make_shared<std::vector<std::string>>(SkillTriggerMgr::Instance().targetLst);
    valuesDefault["end"] = std::make_shared<TriggerTen>("结束方位", "enmu", names, "受击方");
    valuesDefault["moveType"] = MoveTypeParam();
    valuesDefault["curveData"] = CurveParam();
    valuesDefault["_endZ"] = std::make_shared<TriggerTen>("终点Z", "float", false, 0.0f, "");
}

// The position name is turned into its index once, here; Execute works with the index only.
void MoveToTrigger::Init(TriggerValues& values) {
    MergeDefaults(values);
    ReadStartTime(values);
    if (const TriggerTen* p = Param(values, "end")) {
        end = SkillTriggerMgr::Instance().GetTargetIndex(p->Text());
    }
    if (const TriggerTen* p = Param(values, "moveType")) {
        moveType = p->Text();
    }
    if (const TriggerTen* p = Param(values, "_endZ")) {
        endZ = p->floatValue;
    }
}

void MoveToTrigger::Execute(const std::shared_ptr<SkillCore>& skillCore,
                            const std::shared_ptr<TriggerRuningData>& runingData, Callback callback) {
    ExcuteCurvePos(skillCore, 0.02f, runingData, std::move(callback));
}

// The end point is fixed when the move starts: targets that move afterwards do not bend the path.
// Only the first of the points found is used, even when the position type yields several.
void MoveToTrigger::ExcuteCurvePos(const std::shared_ptr<SkillCore>& core, float delTime,
                                   const std::shared_ptr<TriggerRuningData>& runingData, Callback callback) {
    Ptr self = shared_from_this();
    // Carries a shared pointer to the trigger, so the trigger outlives the move and can be handed
    // to the callback.
    auto report = [self, callback]() {
        if (callback) {
            callback(self, false);
        }
    };
    SceneObject* our = core ? core->Our().Get() : nullptr;
    std::shared_ptr<CurveData> set = curveData();
    std::vector<Vec3> points;
    if (our != nullptr && runingData) {
        points = runingData->GetNewPos(end, core->IsHeroOrEnemy());
    }
    if (our == nullptr || !set || points.empty()) {
        // Nobody to move or nowhere to go: the cast goes on.
        report();
        return;
    }
    const Vec3 start = our->GetTransform().LocalPosition();
    // Mirrors the x offset for the other side: an offset of 50 moves the point by +50 for the hero
    // side and by -50 for the enemy. The y offset is the same for both.
    const float side = core->IsHeroOrEnemy() ? 1.0f : -1.0f;
    const Vec3 point = points.front() + Vec3(side * set->sumCurveX->Range(), set->sumCurveY->Range(), 0);
    farsail::engine::Transform* parent = our->GetTransform().Parent();
    // The found point is in world space while the caster is moved by its local position, so the
    // point is converted into the parent's space. Without a parent the two spaces are the same.
    const Vec3 e = parent != nullptr ? parent->InverseTransformPoint(point) : point;
    const float dx = e.x - start.x;
    const float dy = e.y - start.y;
    const float ez = e.z - endZ * static_cast<float>(core->modify);
    const float dz = ez - start.z - endZ;
    // Sets without this curve get a default one, since its range is read next. It stays in the
    // set, so later moves with the same set find it.
    if (!set->sumCurveYS) {
        set->sumCurveYS = std::make_shared<CurveAsset>();
    }
    // Read once, so the extra height keeps one amplitude for the whole move.
    const float dys = set->sumCurveYS->Range();
    const float runTime = RunTime(moveType, *set, dx, dy);
    Ref<SceneObject> caster = core->Our();
    // Weak, so a running move does not keep the cast alive.
    std::weak_ptr<SkillCore> weakCore = core;
    // x and y are the progress along each axis, yS shapes the extra height, and z is not a
    // position but the caster's alpha; depth follows the x progress. Example: start.y 10, dy 40, y
    // 0.5, dys 30 and yS 1 give 10 + 20 + 30 = 60.
    farsail::engine::RoutineHandle co = set->ExcuteCurveMove(
        delTime,
        [caster, weakCore, start, dx, dy, dz, dys](float x, float y, float z, float yS) {
            if (SceneObject* c = caster.Get()) {
                c->GetTransform().SetLocalPosition(
                    Vec3(start.x + dx * x, start.y + dy * y + dys * yS, start.z + dz * x));
                SetAlpha(weakCore.lock(), z);
            }
        },
        [caster, start, dx, dy, ez, report](bool) {
            // Puts the caster on the end point even if the curves do not finish at exactly 1. The
            // report follows also when the caster has been destroyed, so the cast is not left
            // waiting.
            if (SceneObject* c = caster.Get()) {
                c->GetTransform().SetLocalPosition(Vec3(start.x + dx, start.y + dy, ez));
            }
            report();
        },
        false, runTime);
    SkillSystem::Instance().AddRuning(co, nullptr);
}

// ------------------------------------------------------------------ 结束

BackTrigger::BackTrigger() {
    valuesDefault["moveType"] = MoveTypeParam();
    valuesDefault["curveData"] = CurveParam();
}

void BackTrigger::Init(TriggerValues& values) {
    MergeDefaults(values);
    ReadStartTime(values);
    if (const TriggerTen* p = Param(values, "moveType")) {
        moveType = p->Text();
    }
}

// Chooses between three outcomes. A branch that is not the last of its root returns without a
// report, since later branches are still to come. The last branch of a root starts the next usable
// root. The last branch of the cast, or the last of a root with no usable root after it, goes
// home. Example with two roots of three timed units each: units 1 and 2 of the first root end
// silently, unit 3 starts the second root, and unit 3 of that root sends the caster back.
void BackTrigger::Execute(const std::shared_ptr<SkillCore>& skillCore,
                          const std::shared_ptr<TriggerRuningData>& runingData, Callback callback) {
    if (!skillCore) {
        return;
    }
    // Missing run data counts as neither flag set, so nothing happens then.
    const bool isOver = runingData && runingData->isOver;
    const bool isOneOver = runingData && runingData->isOneOver;
    if (!isOver) {
        if (!isOneOver) {
            return;
        }
        SkillSystem& system = SkillSystem::Instance();
        if (system.RemainIsHaveUseRootTrigger(*skillCore)) {
            system.PlayNextRootTrigger(skillCore);
            return;
        }
    }
    ExcuteCurvePos(skillCore, 0.02f, std::move(callback));
}

// Camera and SomeOneBack come first, before the caster is looked up, so both are served even when
// the caster no longer exists.
void BackTrigger::ExcuteCurvePos(const std::shared_ptr<SkillCore>& core, float delTime, Callback callback) {
    SkillSystem& system = SkillSystem::Instance();
    std::shared_ptr<CurveData> set = curveData();
    // Unlike the move to the target, the return does not give up without a curve set: a default
    // one takes its place.
    if (!set) {
        set = std::make_shared<CurveData>();
    }
    SkillCameraMoveTrigger::BackCamera(set->time);
    if (system.SomeOneBack) {
        system.SomeOneBack();
    }
    SceneObject* our = core->Our().Get();
    if (our == nullptr) {
        return;
    }
    Ref<SceneObject> caster = core->Our();
    // Ship skills skip the way home and go straight to the closing steps.
    if (core->isShipSkill()) {
        BackCall(caster, std::move(callback));
        return;
    }
    const Vec3 start = our->GetTransform().LocalPosition();
    // Used directly as a local position, so it must be in the space of the caster's parent; no
    // conversion takes place.
    const Vec3 home = core->OurOldPos;
    const float dx = home.x - start.x;
    const float dy = home.y - start.y;
    const float runTime = RunTime(moveType, *set, dx, dy);
    std::weak_ptr<SkillCore> weakCore = core;
    std::shared_ptr<BackTrigger> self = std::static_pointer_cast<BackTrigger>(shared_from_this());
    // During the move z keeps its starting value, because the offset has z 0; the final assignment
    // of the home position restores it.
    farsail::engine::RoutineHandle co = set->ExcuteCurveMove(
        delTime,
        [caster, weakCore, start, dx, dy](float x, float y, float z, float) {
            if (SceneObject* c = caster.Get()) {
                c->GetTransform().SetLocalPosition(start + Vec3(dx * x, dy * y, 0));
                SetAlpha(weakCore.lock(), z);
            }
        },
        [self, caster, weakCore, home, callback](bool) {
            SceneObject* c = caster.Get();
            if (c == nullptr) {
                return;
            }
            c->GetTransform().SetLocalPosition(home);
            // The looping default animation replaces whatever the skill left on track 0. It starts
            // only after the caster stands at home, and a caster without a "spine" child or
            // animation state skips it.
            if (farsail::engine::Transform* spine = c->GetTransform().Find("spine")) {
                auto* skel = spine->Owner().GetComponent<farsail::skeleton::SkeletonAnimation>();
                if (skel != nullptr && skel->State() != nullptr) {
                    skel->State()->SetAnimation(0, SkillSystem::Instance().DefaultAniName, true);
                }
            }
            self->BackCall(caster, callback);
        },
        false, runTime);
    system.AddRuning(co, nullptr);
}

// Closes the cast: forgets the effect objects, then runs the remaining steps at once, or after
// kHookWait when the battle scene's hook is set and returns true.
void BackTrigger::BackCall(const Ref<SceneObject>& our, Callback callback) {
    SkillSystem& system = SkillSystem::Instance();
    system.effectGos.clear();
    Ptr self = shared_from_this();
    // The order matters: the callback is called while the cast is still open, and EndCast comes
    // last. The block holds its own references, as it may run only after the wait.
    auto rest = [self, our, callback]() {
        ShowOverStr(our);
        if (callback) {
            callback(self, false);
        }
        SkillSystem::Instance().EndCast();
    };
    if (SceneMainData::SkillBackInBattleSceneCallBack && SceneMainData::SkillBackInBattleSceneCallBack()) {
        system.AddRuning(MonoTool::Instance().Wait(kHookWait, rest), nullptr);
        return;
    }
    rest();
}

void BackTrigger::ShowOverStr(const Ref<SceneObject>& our) {
    SkillSystem& system = SkillSystem::Instance();
    if (!system.IsSkillTest) {
        return;
    }
    // Seconds since BeginTime, logged with two decimals: 3.456 becomes "3.46".
    const float seconds = farsail::engine::Engine::Get().Time().time - system.BeginTime;
    farsail::engine::Log::Error("结束:" + farsail::Format(seconds, "F2"));
    // The banner gets an empty callback, so nothing waits for it and EndCast can follow while it
    // is still rising.
    ShowSkillNameTrigger::ShowOne("Prefab/HUD/skillname", "结束", our, Vec3(0, 100, 0), [] {});
}

// ------------------------------------------------------------------ 飞行物

struct FlyTrigger::Volley {
    // Shared by the flights of one Execute, which count themselves off here so that the player
    // hears one report for the whole volley. The trigger is held weakly, so a flight does not
    // prolong its life, and the callback receives null once it is gone.
    std::weak_ptr<ISkillTrigger> trigger;
    Callback TriggerCallBack;
    // Has to be set before the first flight starts, because a flight may finish inside Fly.
    int32_t targetLen = 0;
    int32_t overIndex = 0;

    void Report() {
        // The callback is taken out before it is called, so a second Report, even one made from
        // within the callback, does nothing.
        Callback callback = std::move(TriggerCallBack);
        TriggerCallBack = nullptr;
        if (callback) {
            callback(trigger.lock(), false);
        }
    }
    // One finished flight; the last one reports.
    void BackCall() {
        // With three flights the first two only count; the third makes overIndex equal to
        // targetLen and reports.
        overIndex += 1;
        if (overIndex == targetLen) {
            Report();
        }
    }
};

FlyTrigger::FlyTrigger() {
    auto names = std::make_shared<std::vector<std::string>>(SkillTriggerMgr::Instance().targetLst);
    // Builds the shared option list that an enumerated parameter takes.
    auto options = [](std::initializer_list<const char*> list) {
        auto out = std::make_shared<std::vector<std::string>>();
        for (const char* item : list) {
            out->emplace_back(item);
        }
        return out;
    };
    auto number = [](const char* caption, float value) {
        return std::make_shared<TriggerTen>(caption, "float", false, value, "");
    };
    valuesDefault["begin"] = std::make_shared<TriggerTen>("开始方位", "enmu", names, "出手方");
    valuesDefault["end"] = std::make_shared<TriggerTen>("结束方位", "enmu", names, "出手方");
    valuesDefault["beginShape"] =
        std::make_shared<TriggerTen>("形状", "enmu", options({"依次出现", "阵型出现"}), "依次出现");
    valuesDefault["_delTime"] = number("飞出间隔", 0);
    valuesDefault["beginPosx"] = number("开始x", 0);
    valuesDefault["beginPosy"] = number("开始y", 0);
    valuesDefault["prefabName"] = std::make_shared<TriggerTen>("飞行物", "string", false, 0.0f, "");
    valuesDefault["scale"] = number("大小", 1);
    valuesDefault["stayTime"] = number("停留时间", 0);
    valuesDefault["posz"] = number("深度z", 0);
    valuesDefault["flyoutdeltime"] = number("飞出时间间隔", 0);
    valuesDefault["widthNum"] = std::make_shared<TriggerTen>("单排数量", "int", 0);
    valuesDefault["matrixDisX"] = number("阵型间隔x", 0);
    valuesDefault["matrixDisY"] = number("阵型间隔y", 0);
    valuesDefault["curveData"] = CurveParam();
    valuesDefault["rotaType"] = std::make_shared<TriggerTen>(
        "旋转方式", "enmu", options({"无", "固定旋转", "曲线旋转", "朝向目标"}), "无");
    valuesDefault["rota"] = std::make_shared<TriggerTen>("旋转", "vector3", false, 0.0f, "");
    valuesDefault["moveType"] = MoveTypeParam();
    valuesDefault["rotaCurve"] = std::make_shared<TriggerTen>("旋转曲线", "curve", false, 0.0f, "");
}

void FlyTrigger::Init(TriggerValues& values) {
    MergeDefaults(values);
    ReadStartTime(values);
    SkillTriggerMgr& mgr = SkillTriggerMgr::Instance();
    // Writes to the field only if the parameter exists; otherwise the field keeps its value.
    auto number = [&values](const char* key, float& out) {
        if (const TriggerTen* p = Param(values, key)) {
            out = p->floatValue;
        }
    };
    if (const TriggerTen* p = Param(values, "begin")) {
        begin = mgr.GetTargetIndex(p->Text());
    }
    if (const TriggerTen* p = Param(values, "end")) {
        end = mgr.GetTargetIndex(p->Text());
    }
    number("beginPosx", beginPosx);
    number("beginPosy", beginPosy);
    if (const TriggerTen* p = Param(values, "prefabName")) {
        prefabName = p->Text();
    }
    number("scale", scale);
    number("stayTime", stayTime);
    if (const TriggerTen* p = Param(values, "posz")) {
        // The sign is turned: a parameter of 50 is stored as -50 and added to the launch point's
        // z.
        posz = -p->floatValue;
    }
    number("flyoutdeltime", flyoutdeltime);
    if (const TriggerTen* p = Param(values, "widthNum")) {
        widthNum = p->intValue;
    }
    number("matrixDisX", matrixDisX);
    number("matrixDisY", matrixDisY);
    if (const TriggerTen* p = Param(values, "rotaType")) {
        rotaTyle = p->Text();
    }
    // The vector is optional; without one the fixed rotation keeps the value `rota` already has.
    if (const TriggerTen* p = Param(values, "rota"); p != nullptr && p->vecValue) {
        rota = Vec3(p->vecValue->x, p->vecValue->y, p->vecValue->z);
    }
    if (const TriggerTen* p = Param(values, "rotaEnemy")) {
        rotaEnemy = p->Text() != "180";
    }
    if (const TriggerTen* p = Param(values, "moveType")) {
        moveType = p->Text();
    }
}

// Starts one flight per start or end point, whichever are more, and reports when the last has
// landed. A missing template, caster, curve set or point reports at once instead, so the cast is
// not held up.
void FlyTrigger::Execute(const std::shared_ptr<SkillCore>& skillCore,
                         const std::shared_ptr<TriggerRuningData>& runingData, Callback callback) {
    auto volley = std::make_shared<Volley>();
    volley->trigger = shared_from_this();
    volley->TriggerCallBack = std::move(callback);
    farsail::engine::Template* prefab = nullptr;
    // The template is written to a local variable, so it counts only if the loader delivers it
    // before returning.
    AssetLoadOld::Instance().LoadTriggerPrefab(prefabName,
                                               [&prefab](farsail::engine::Template* t) { prefab = t; });
    if (prefab == nullptr) {
        farsail::engine::Log::Info("找不到飞行物:" + prefabName);
        volley->Report();
        return;
    }
    SceneObject* our = skillCore ? skillCore->Our().Get() : nullptr;
    std::shared_ptr<CurveData> set = curveData();
    if (our == nullptr || !runingData || !set) {
        // No caster to fly from: the cast goes on.
        volley->Report();
        return;
    }
    const bool heroSide = skillCore->IsHeroOrEnemy();
    const std::vector<Vec3> starts = runingData->GetNewPos(begin, heroSide);
    const std::vector<Vec3> ends = runingData->GetNewPos(end, heroSide);
    const std::vector<Unit> anchors = runingData->GetNewParent(end, heroSide);
    if (starts.empty() || ends.empty()) {
        volley->Report();
        return;
    }
    // One start and three ends make three flights from the same place; three starts and one end
    // make three flights that converge.
    volley->targetLen = static_cast<int32_t>(std::max(starts.size(), ends.size()));
    const float side = heroSide ? 1.0f : -1.0f;
    SkillSystem& system = SkillSystem::Instance();
    SceneObject* flyParent = system.Fly.Get();
    const float stay = stayTime;
    for (size_t i = 0; i < static_cast<size_t>(volley->targetLen); ++i) {
        // The shorter list is filled up with its first entry: with two starts and three ends the
        // third flight leaves from the first start.
        const Vec3 b = i < starts.size() ? starts[i] : starts.front();
        const Vec3 f = i < ends.size() ? ends[i] : ends.front();
        // There can be fewer anchors than end points, even none. An empty anchor is valid: the
        // projectile flies as usual but is not turned.
        const Unit anchor = anchors.empty() ? Unit() : (i < anchors.size() ? anchors[i] : anchors.front());

        // The holder stays at the launch point and the projectile moves inside it, so the flight
        // is computed in the holder's local space and destroying the holder removes both.
        SceneObject* holder = farsail::engine::Engine::Get().CreateObject(
            "fly", flyParent != nullptr ? &flyParent->GetTransform() : nullptr);
        const Unit holderRef(holder);
        system.AddRuningObject(holderRef);
        farsail::engine::Transform& h = holder->GetTransform();
        h.SetLocalScale(Vec3(1, 1, 1));
        h.SetLocalRotation(farsail::engine::Quat::Identity());
        // Only the x offset is mirrored for the other side; height and depth offsets are the same
        // for both.
        h.SetPosition(b + Vec3(side * beginPosx, beginPosy, posz));

        SceneObject* projectile = prefab->Instantiate(&h);
        farsail::engine::Transform& p = projectile->GetTransform();
        p.SetLocalPosition(Vec3());
        p.SetLocalRotation(farsail::engine::Quat::Identity());
        PlayEffectTrigger::SetDepth(p);
        TranTool::SetActive(&p, true);
        if (rotaTyle == "固定旋转") {
            p.SetLocalEulerAngles(rota);
        }
        // The end point is taken into the holder's space, and the curve offsets are then added in
        // local units, with x mirrored by side.
        const Vec3 endpos =
            h.InverseTransformPoint(f) + Vec3(side * set->sumCurveX->Range(), set->sumCurveY->Range(), 0);
        const Vec3 world = p.Position();
        // Brings the projectile to the caster's depth, whatever depth offset the holder has. This
        // has to come before Fly, which takes its start from the local position left here.
        p.SetPosition(Vec3(world.x, world.y, our->GetTransform().Position().z));
        const float size = scale * static_cast<float>(system.EffectScale);
        // A projectile that turns to face a target on its left is rotated by about 180 degrees and
        // would be upside down; the negative y scale sets it upright again.
        const float flip = (rotaTyle == "朝向目标" && !heroSide) ? -1.0f : 1.0f;
        p.SetLocalScale(Vec3(size, flip * size, size));
        const Unit projectileRef(projectile);
        if (rotaTyle == "曲线旋转") {
            RotaFly(skillCore, 0.02f, projectileRef);
        }
        // Fly hands its callback both to the move and to SkillSystem, so it can arrive more than
        // once. The shared flag makes each flight count a single time; counting twice would report
        // before the other flights have landed.
        auto ended = std::make_shared<bool>(false);
        Fly(skillCore, 0.02f, projectileRef, endpos, anchor, [volley, holderRef, stay, ended](bool) {
            if (*ended) {
                return;
            }
            *ended = true;
            // Only the removal waits for the stay time. The flight is counted right away, so the
            // cast goes on while the projectile still rests at its end.
            MonoTool::Instance().Wait(stay, [holderRef] {
                if (SceneObject* gone = holderRef.Get()) {
                    farsail::engine::Engine::Get().DestroyImmediate(gone);
                }
            });
            volley->BackCall();
        });
    }
}

void FlyTrigger::Fly(const std::shared_ptr<SkillCore>&, float delTime, const Unit& begin, Vec3 endpos,
                     const Unit& endTran, std::function<void(bool)> callback) {
    SceneObject* projectile = begin.Get();
    // With nothing to move, the callback is called at once, so the volley's count can still be
    // completed.
    std::shared_ptr<CurveData> set = curveData();
    if (projectile == nullptr || !set) {
        if (callback) {
            callback(false);
        }
        return;
    }
    const Vec3 start = projectile->GetTransform().LocalPosition();
    const float dx = endpos.x - start.x;
    const float dy = endpos.y - start.y;
    // The launch point in world space is kept for LookAt, which measures the direction from there
    // and not from the projectile's current place.
    const Vec3 world = projectile->GetTransform().Position();
    const farsail::engine::Vec2 from(world.x, world.y);
    if (!set->sumCurveYS) {
        set->sumCurveYS = std::make_shared<CurveAsset>();
    }
    const float dys = set->sumCurveYS->Range();
    const float runTime = RunTime(moveType, *set, dx, dy);
    const bool facing = rotaTyle == "朝向目标";
    std::weak_ptr<ISkillTrigger> weakSelf = shared_from_this();
    farsail::engine::RoutineHandle co = set->ExcuteCurveMove(
        delTime,
        [begin, endTran, weakSelf, start, dx, dy, dys, from, facing](float x, float y, float, float yS) {
            if (SceneObject* p = begin.Get()) {
                // Each step is computed from the start, not from the previous step, so errors do
                // not add up. The z offset is 0: the projectile stays at its launch depth on the
                // way.
                p->GetTransform().SetLocalPosition(start + Vec3(dx * x, dy * y + dys * yS, 0));
                // Casting an empty pointer gives an empty pointer, so the check below also covers
                // a trigger that no longer exists.
                auto self = std::static_pointer_cast<FlyTrigger>(weakSelf.lock());
                if (facing && self) {
                    self->LookAt(begin, from, endTran);
                }
            }
        },
        [begin, endpos, callback](bool isOverCall) {
            if (SceneObject* p = begin.Get()) {
                p->GetTransform().SetLocalPosition(Vec3(endpos.x, endpos.y, 0));
            }
            if (callback) {
                callback(isOverCall);
            }
        },
        false, runTime);
    SkillSystem::Instance().AddRuning(co, callback);
}

// Runs beside the flight with its own curve set and does nothing without one. It does not report;
// once the projectile is destroyed its steps have no effect.
void FlyTrigger::RotaFly(const std::shared_ptr<SkillCore>&, float delTime, const Unit& begin) {
    const std::shared_ptr<CurveData>& set = curveRotaData();
    if (!set) {
        return;
    }
    set->ExcuteRotaCurveMove(delTime, [begin](Vec3 angles) {
        if (SceneObject* p = begin.Get()) {
            p->GetTransform().SetLocalEulerAngles(angles);
        }
    });
}

// Called on every step of a facing flight, so the projectile follows an anchor that moves. Without
// an anchor it keeps its rotation.
void FlyTrigger::LookAt(const Unit& begin, farsail::engine::Vec2 beginPos, const Unit& end) {
    SceneObject* projectile = begin.Get();
    SceneObject* target = end.Get();
    std::shared_ptr<CurveData> set = curveData();
    if (projectile == nullptr || target == nullptr || !set) {
        return;
    }
    const Vec3 to = target->GetTransform().Position();
    const farsail::engine::Vec2 dir = LookAt(
        farsail::engine::Vec2(to.x + set->sumCurveX->Range(), to.y + set->sumCurveY->Range()), beginPos);
    // A zero direction has no angle, so the last rotation is kept.
    if (dir.x == 0 && dir.y == 0) {
        return;
    }
    // Radians to degrees: direction (1, 1) gives 45 and (-1, 0) gives 180. The angle is set as a
    // world rotation, so a rotated parent does not shift it.
    const float degrees = std::atan2(dir.y, dir.x) * 180.0f / 3.14159265358979f;
    projectile->GetTransform().SetRotation(farsail::engine::Quat::Euler(0, 0, degrees));
}

// Ignores its argument and returns the handle of a routine that ends without doing anything. The
// lambda captures nothing, so the routine does not depend on the temporary it was created from.
farsail::engine::RoutineHandle FlyTrigger::PlayOne(const Unit&) {
    return MonoTool::Instance().StartRoutine([]() -> farsail::engine::Routine { co_return; }(), "PlayOne");
}
