/*
 * Brings a story step's scene on stage and, for editing, packs a prepared scene back into byte
 * blocks. Execute keeps the completion callback and parks the trigger in
 * SceneMainData::readTrigger before asking for the scene switch; ReadyScene then sets up the
 * actors, places the world and calls that callback, so it relies on Execute having run. The
 * position changes look actors up through the running core, so they must follow SetDataByStr.
 * SavePos goes the other way: it reads the live scene objects, stores the blocks in a node's
 * values and hands the same blocks to the core.
 */
#include "triggers/SceneReadyTrigger.h"

#include <set>

#include "features/tasks/EnmuTool.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderers.h"
#include "platform/skeleton/Skeleton.h"
#include "scene/ItemPosData.h"
#include "scene/SceneData.h"
#include "scene/SceneMainData.h"
#include "scene/SceneMove.h"
#include "tables/rows/Rows.gen.h"
#include "triggers/MainStoyrMgr.h"
#include "triggers/SkillTriggerNode.h"
#include "triggers/StoryAndAICore.h"
#include "triggers/StoryAndAISystem.h"
#include "triggers/story/GotoBattleTrigger.h"
#include "triggers/story/MoveTriggers.h"
#include "triggers/story/ReadyMsc.h"
#include "triggers/story/ReadySceneData.h"
#include "triggers/story/StorySceneData.h"
#include "util/TextTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec3;

namespace {

// Must stay the same mark as in StoryAndAICore.cpp. A key such as "12↕" has only two parts when
// split there, so GetStoryData treats it as the name of a step actor and not as a world-scene
// address.
constexpr const char* kSceneMark = "\xE2\x86\x95";  // ↕

// Keeps empty parts, so the result has one part more than there are '#' signs: "5##" gives "5", ""
// and "", and an empty text gives one empty part.
std::vector<std::string> SplitHash(const std::string& text) {
    std::vector<std::string> parts;
    size_t begin = 0;
    for (size_t at = text.find('#'); at != std::string::npos; at = text.find('#', begin)) {
        parts.push_back(text.substr(begin, at - begin));
        begin = at + 1;
    }
    parts.push_back(text.substr(begin));
    return parts;
}

// The position fields of a node's parameter, added when the node lacks them.
TriggerTen& Param(SkillTriggerNode& node, const std::string& key, const char* typeName) {
    // The reference points into node.values, so the parameter made below is stored in the node.
    // typeName counts only for a new parameter; an existing one keeps its own type.
    std::shared_ptr<TriggerTen>& param = node.values[key];
    if (!param) {
        param = std::make_shared<TriggerTen>(key, typeName, false, 0.0f, std::nullopt);
    }
    return *param;
}

}  // namespace

// ------------------------------------------------------------------ reading

void SceneReadyTrigger::Init(TriggerValues& values, bool isHaveChild) {
    InitParams(values, isHaveChild);
    // In the editor tool the task table is not consulted, so OpenSceneId, killNpcId and needItems
    // keep the values they had.
    if (SceneMainData::IsUseEditorTool) {
        return;
    }
    const std::shared_ptr<StoryAndAICore> core = Score();
    farsail::Result<int32_t> stepId = TextTool::GetStoryIdInt(id);
    if (!core || !stepId) {
        return;
    }
    farsail::tables::TablePtr<Table::main> table = EnmuTool::GetTaskTab(core->taskType);
    std::shared_ptr<Table::main> row = table ? table->Get(*stepId) : nullptr;
    if (!row) {
        return;
    }
    // An empty column stands for "0#0#", which splits into "0", "0" and "": scene 0, enemy 0, no
    // items and no error line.
    const std::string open = row->open.empty() ? std::string("0#0#") : row->open;
    std::vector<std::string> parts = SplitHash(open);
    // Judged before the resize, because afterwards there are always at least three parts. "5#7"
    // still gives scene 5 and enemy 7 with no items, but it is reported as an error.
    bool sound = parts.size() >= 3;
    parts.resize(std::max<size_t>(parts.size(), 3));
    auto number = [&sound](const std::string& text) {
        if (text.empty()) {
            return 0;
        }
        farsail::ParseResult<int32_t> value = farsail::ParseInt32(text);
        if (!value) {
            sound = false;
            return 0;
        }
        return *value;
    };
    const int32_t scene = number(parts[0]);
    // A scene already set on the trigger wins over the table; the row's scene only fills in a 0.
    // OpenSceneId takes the row's scene in both cases.
    if (sceneName == 0) {
        sceneName = scene;
    }
    OpenSceneId = scene;
    if (!parts[1].empty()) {
        if (farsail::ParseResult<int32_t> enemy = farsail::ParseInt32(parts[1])) {
            killNpcId = *enemy;
        }
    }
    // Emptied first, so a second Init does not keep the items of the earlier one.
    needItems.clear();
    if (!parts[2].empty()) {
        farsail::Result<TranTool::Awards> awards = TranTool::ToTaskAward(parts[2]);
        if (awards) {
            needItems = std::move(*awards);
        } else {
            sound = false;
        }
    }
    // Reporting does not undo anything: the parts that could be read stay in use.
    if (!sound) {
        farsail::engine::Log::Error("任务开启数据错误:" + farsail::Format(*stepId) + ":" + open);
    }
}

// ------------------------------------------------------------------ firing

void SceneReadyTrigger::Execute(const std::shared_ptr<StoryTriggerRuningData>&, Callback callback) {
    // Kept for ReadyScene, which completes the trigger after the scene has been loaded.
    callback_ = callback;
    // This branch leaves before the scene 0 test and the replay handling, so isReplay and RePlayId
    // stay as they are and the callback is not called here.
    if (SceneMainData::CurrentSceneName() == "Battle") {
        // shared_from_this() yields the base pointer, and the static cast is valid because the
        // object is known to be a SceneReadyTrigger. The shared pointer also keeps the trigger
        // alive until ReadyScene clears it.
        SceneMainData::readTrigger = std::static_pointer_cast<SceneReadyTrigger>(shared_from_this());
        SceneMainData::gotoSceneBase(farsail::Format(sceneName));
        return;
    }
    StoryAndAISystem& system = StoryAndAISystem::Instance();
    if (sceneName == 0) {
        if (callback) {
            callback(shared_from_this());
        }
    } else {
        if (system.gotoBattleTrigger) {
            system.gotoBattleTrigger->isUseed = false;
        }
        // Use types other than "重播" switch the scene each time. A "重播" trigger switches only while
        // isReplay is set; otherwise it completes at once, unless the replay was asked for by a
        // click.
        if (isReplay || useType != "重播") {
            SceneMainData::readTrigger = std::static_pointer_cast<SceneReadyTrigger>(shared_from_this());
            SceneMainData::gotoSceneBase(farsail::Format(sceneName));
        } else if (!system.IsCLickRePlay && callback) {
            callback(shared_from_this());
        }
    }
    isReplay = false;
    system.RePlayId = -1;
}

void SceneReadyTrigger::ReadyScene(const std::string& ourSkelPath) {
    // The title gets an empty callback, so no later step here is tied to the end of the title.
    MainStoyrMgr::Instance().ShowMainStoryTitle(OnIndex, [] {});
    SetDataByStr(OnIndex, skels, others, Vec3(beginPosX, beginPosY, camX), sceneName, ourSkelPath, -1, -1);
    if (!isReplay) {
        // NPC offsets go first, so ModifyCusPos reads its parent positions after these changes
        // have been made.
        ModifyNpcPos();
        ModifyCusPos();
    }
    StoryAndAISystem& system = StoryAndAISystem::Instance();
    // The flag comes from the parked trigger, so it has to be read before readTrigger is cleared
    // below; this trigger's own flag serves when none is parked.
    system.gotoBattleSceneReadyOnIndex = OnIndex;
    system.isStoryShowSceneNpc =
        SceneMainData::readTrigger ? SceneMainData::readTrigger->isShowSceneNpc : isShowSceneNpc;
    // Cleared before the callback runs. The callback may start another trigger that parks itself
    // here, and clearing afterwards would wipe that one out.
    SceneMainData::readTrigger = nullptr;
    if (callback_) {
        callback_(shared_from_this());
    }
}

void SceneReadyTrigger::SetDataByStr(int32_t onIndex, const Bytes& npcStr, const Bytes& buildStr,
                                     Vec3 beginPos, int32_t sceneId, const std::string& ourSkelPath,
                                     int32_t oldFloorIndex, float) {
    // Without a running core the actors are skipped, but the world is still placed.
    if (const std::shared_ptr<StoryAndAICore>& core = SceneMainData::storyAndAICore) {
        core->SetData(onIndex, npcStr, buildStr, sceneId, ourSkelPath);
    }
    // The story position also settles the floor, so it is set before FloorIndex() is read for the
    // rotation calls below.
    SceneMainData::SetStoryPos(beginPos, oldFloorIndex);
    if (SceneMove* move = SceneMove::Instance()) {
        move->SetRotaActive(false, SceneMainData::FloorIndex());
        move->RotaBuilding(SceneMainData::FloorIndex(), true);
    }
    if (SceneMainData::OurItemPos) {
        if (SceneObject* player = SceneMainData::OurItemPos->item.Get()) {
            player->SetActive(false);
        }
    }
}

// Only a hit is remembered: while no child fits, each call searches the children again.
std::shared_ptr<ReadyMsc> SceneReadyTrigger::GetOtherReady() {
    if (_other || !childs) {
        return _other;
    }
    for (const Ptr& child : *childs) {
        if (child && child->GetTypeName() == ReadyMsc::note) {
            _other = std::dynamic_pointer_cast<ReadyMsc>(child);
            break;
        }
    }
    return _other;
}

// A step without a definition, or with needLv 0 or less, can begin at any level. With needLv 10,
// level 9 is refused and level 10 is accepted.
bool SceneReadyTrigger::CanBegin() {
    std::shared_ptr<ReadyMsc> other = GetOtherReady();
    return !(other && other->needLv > 0 && SceneMainData::OurRoleLv < other->needLv);
}

// ------------------------------------------------------------------ position changes

void SceneReadyTrigger::ModifyNpcPos() {
    // Offsets are relative: each run adds them to the present position again, so a second run
    // moves the actors further.
    const std::shared_ptr<StoryAndAICore>& core = SceneMainData::storyAndAICore;
    if (!core || !childs) {
        return;
    }
    for (const Ptr& child : *childs) {
        auto change = std::dynamic_pointer_cast<SetNpcPosTrigger>(child);
        // The type name is tested besides the cast, so a child whose name differs is skipped even
        // if the cast succeeds.
        if (!change || change->GetTypeName() != SetNpcPosTrigger::note) {
            continue;
        }
        // Step actors are sought under the core's OnRootIndex, while SetDataByStr stored them
        // under OnIndex, so the two must agree for this step's actors to be found.
        std::shared_ptr<StorySceneData> actor = core->GetStoryData(core->OnRootIndex, change->someone);
        if (!actor) {
            farsail::engine::Log::Error("开始目标已被删除:" + change->someone);
            continue;
        }
        if (!actor->npcData) {
            continue;
        }
        const Vec3 offset = change->modifyPos;
        actor->currentPos3 = Vector3Asset(actor->currentPos3.x + offset.x, actor->currentPos3.y + offset.y,
                                          actor->currentPos3.z + offset.z);
        SceneNpcData& npc = *actor->npcData;
        if (npc.pos) {
            npc.pos->x += offset.x;
        }
        // The y of a story position is an angle about the x axis, not a height (see Record), so it
        // belongs to rota's x. An offset of (2, 15, 0) adds 2 to pos x and 15 to rota x.
        if (npc.rota) {
            npc.rota->x += offset.y;
        }
        npc.currentPos = Vec3(actor->currentPos3.x, actor->currentPos3.y, actor->currentPos3.z);
        actor->SetItemPos(Vec3(actor->currentPos3.x, actor->currentPos3.y, actor->currentPos3.z), true);
    }
}

void SceneReadyTrigger::ModifyCusPos() {
    const std::shared_ptr<StoryAndAICore>& core = SceneMainData::storyAndAICore;
    if (!core || !childs) {
        return;
    }
    for (const Ptr& child : *childs) {
        auto change = std::dynamic_pointer_cast<SetPosTrigger>(child);
        if (!change || change->GetTypeName() != SetPosTrigger::note) {
            continue;
        }
        std::shared_ptr<StorySceneData> actor = core->GetStoryData(core->OnRootIndex, change->someone);
        std::shared_ptr<StorySceneData> parent = core->GetStoryData(core->OnRootIndex, change->parent);
        if (!actor || !parent) {
            // When both are missing, only the name in someone is reported.
            farsail::engine::Log::Error("开始目标已被删除:" + (actor ? change->parent : change->someone));
            continue;
        }
        const Vec3 offset = change->modifyPos;
        // The actor's former position is dropped: a parent at (10, 30, 0) with an offset of (2,
        // -5, 0) puts it at (12, 25, 0). Children are handled in order, so a step actor placed
        // earlier can serve as the parent of a later one.
        actor->currentPos3 = Vector3Asset(parent->currentPos3.x + offset.x, parent->currentPos3.y + offset.y,
                                          parent->currentPos3.z + offset.z);
        actor->SetItemPos(Vec3(actor->currentPos3.x, actor->currentPos3.y, actor->currentPos3.z), true);
    }
}

// ------------------------------------------------------------------ editing

farsail::OrderedMap<std::string, std::shared_ptr<CacheStorySceneData>>
SceneReadyTrigger::GetCacheStorySceneData(
    const farsail::OrderedMap<std::string, std::shared_ptr<StorySceneData>>& datas) {
    farsail::OrderedMap<std::string, std::shared_ptr<CacheStorySceneData>> out;
    for (const auto& [key, data] : datas) {
        // Null records are left out, so the packed block holds no empty entries.
        if (data) {
            out[key] = data->ToCache();
        }
    }
    return out;
}

namespace {

// The record of one child of a story parent (the fields both blocks share).
std::shared_ptr<StorySceneData> Record(SceneObject& object) {
    auto data = std::make_shared<StorySceneData>();
    Transform& t = object.GetTransform();
    data->active = object.ActiveSelf();
    // The y slot carries the rotation about x; the object's local height is not recorded.
    data->currentPos3 = Vector3Asset(t.LocalPosition().x, TranTool::GetInspectorRotationValueMethod(&t).x,
                                     t.LocalPosition().z);
    const Vec3 s = t.LocalScale();
    data->scale = Vector3Asset(s.x, s.y, s.z);
    data->name = object.Name();
    SceneObject* plate = TranTool::ChildObject(&object, "scale/fontscale/namebg");
    // A missing name plate counts as an inactive one.
    data->namebgActive = plate != nullptr && plate->ActiveSelf();
    if (SceneObject* label = TranTool::ChildObject(&object, "scale/fontscale/namebg/name")) {
        if (auto* text = label->GetComponent<farsail::engine::TextMesh>()) {
            data->showName = text->text;
        }
    }
    return data;
}

}  // namespace

SceneReadyTrigger::Bytes SceneReadyTrigger::GetNpcByte(bool) {
    // Names must be unique across both parents, because GetStoryData searches NPCs before
    // buildings: a building named like an NPC could not be reached. "default(Clone)" objects are
    // exempt from the check.
    std::set<std::string> names;
    for (SceneObject* parent : {SceneMainData::StoryNpcParent.Get(), SceneMainData::StoryBuildParent.Get()}) {
        if (parent == nullptr) {
            continue;
        }
        for (int i = 0; i < parent->GetTransform().ChildCount(); ++i) {
            const std::string& name = parent->GetTransform().Child(i)->Owner().Name();
            if (name != "default(Clone)" && !names.insert(name).second) {
                farsail::engine::Log::Error("场景上的物体不能同名!");
                return std::nullopt;
            }
        }
    }
    farsail::OrderedMap<std::string, std::shared_ptr<StorySceneData>> records;
    if (SceneObject* parent = SceneMainData::StoryNpcParent.Get()) {
        for (int i = 0; i < parent->GetTransform().ChildCount(); ++i) {
            SceneObject& object = parent->GetTransform().Child(i)->Owner();
            std::shared_ptr<StorySceneData> data = Record(object);
            SceneObject* skeleton = TranTool::ChildObject(&object, "scale/spine");
            data->skelActive = skeleton != nullptr && skeleton->ActiveSelf();
            // Any turn about y counts as facing left, so 180 gives true and 0 gives false.
            data->isLeft = skeleton != nullptr && skeleton->GetTransform().LocalEulerAngles().y != 0;
            if (skeleton != nullptr) {
                auto* anim = skeleton->GetComponent<farsail::skeleton::SkeletonAnimation>();
                if (anim != nullptr && anim->skeletonDataAsset.Get() != nullptr) {
                    const std::string& asset = anim->skeletonDataAsset.Get()->Name();
                    // The id is the text before the first underscore, so "1203_x" gives 1203; a
                    // name without one is parsed whole. If that is not a number, skelId keeps its
                    // default.
                    if (farsail::ParseResult<int32_t> id =
                            farsail::ParseInt32(asset.substr(0, asset.find('_')))) {
                        data->skelId = *id;
                    }
                }
            }
            records[object.Name()] = std::move(data);
        }
    }
    if (SceneMainData::sceneData) {
        for (const auto& [id, npc] : SceneMainData::sceneData->npcDatas) {
            auto data = std::make_shared<StorySceneData>();
            if (npc && npc->pos) {
                data->currentPos3 = *npc->pos;
            }
            // The mark keeps these keys apart from scene objects with a plain number as name. An
            // NPC without a position still gets an entry, with the default position.
            records[farsail::Format(id) + kSceneMark] = std::move(data);
        }
    }
    StoryActorBlock block;
    block.actors = GetCacheStorySceneData(records);
    return block.ToBytes();
}

SceneReadyTrigger::Bytes SceneReadyTrigger::GetBuildByte() {
    farsail::OrderedMap<std::string, std::shared_ptr<StorySceneData>> records;
    if (SceneObject* parent = SceneMainData::StoryBuildParent.Get()) {
        for (int i = 0; i < parent->GetTransform().ChildCount(); ++i) {
            SceneObject& object = parent->GetTransform().Child(i)->Owner();
            if (object.Name() == "default(Clone)") {
                continue;
            }
            std::shared_ptr<StorySceneData> data = Record(object);
            // Replaces the position set by Record: x and z are the same, but a building's angle
            // comes from its local Euler angles and not from the inspector value.
            data->currentPos3 = Vector3Asset(object.GetTransform().LocalPosition().x,
                                             object.GetTransform().LocalEulerAngles().x,
                                             object.GetTransform().LocalPosition().z);
            data->isLeft = object.GetTransform().LocalEulerAngles().y != 0;
            // The first child of "pic" names the building's picture; without one, buidname keeps
            // its default.
            if (SceneObject* pic = TranTool::ChildObject(&object, "pic");
                pic != nullptr && pic->GetTransform().ChildCount() > 0) {
                data->buidname = pic->GetTransform().Child(0)->Owner().Name();
            }
            records[object.Name()] = std::move(data);
        }
    }
    StoryActorBlock block;
    block.actors = GetCacheStorySceneData(records);
    return block.ToBytes();
}

void SceneReadyTrigger::SavePos(SkillTriggerNode& node, const std::string& ourSkelPath, bool saveNewNpc) {
    // Without the story NPC parent the node's stored values are not rewritten, but the core below
    // is still set up from what the node holds.
    if (SceneMainData::StoryNpcParent.Get() != nullptr) {
        Param(node, "spines", "bytes").bytes = GetNpcByte(saveNewNpc);
        Param(node, "others", "bytes").bytes = GetBuildByte();
        if (SceneMove* move = SceneMove::Instance()) {
            const Vec3 world = move->GetWorldPos();
            Param(node, "beginPosX", "float").floatValue = world.x;
            Param(node, "beginPosY", "float").floatValue = SceneMainData::ModifyRota(world.y);
            Param(node, "camX", "float").floatValue = world.z;
        }
        const int32_t scene = SceneMainData::CurrentSceneNameInt();
        // -1 means that the current scene has no usable number, so the node keeps its earlier
        // sceneName.
        if (scene != -1) {
            Param(node, "sceneName", "int").intValue = scene;
        }
    }
    if (const std::shared_ptr<StoryAndAICore>& core = SceneMainData::storyAndAICore) {
        // Param adds whatever is missing here too, so the node may gain these three parameters
        // even when nothing was written above.
        core->SetData(node.Id, Param(node, "spines", "bytes").bytes, Param(node, "others", "bytes").bytes,
                      Param(node, "sceneName", "int").intValue, ourSkelPath);
    }
}
