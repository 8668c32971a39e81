/*
 * Builds story instances from their assets and plays them step by step. Building reads the asset,
 * installs a new running core in SceneMainData and then constructs the triggers, putting the old
 * core back if construction fails. Playing picks the trigger of one step, stops what the last play
 * left running and fires that trigger; each callback from a trigger then starts a list run of its
 * children, so control moves down the tree until a trigger has none. The core and the list of
 * running routines live in SceneMainData, shared with other code. Init has to run before any
 * instance is built.
 */
#include "triggers/StoryAndAISystem.h"

#include <unordered_set>

#include "boot/Config.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/TextSplit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "scene/SceneMainData.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "triggers/MainStoyrMgr.h"
#include "triggers/SceneReadyTrigger.h"
#include "triggers/SkillTriggerNode.h"
#include "triggers/StoryAndAICore.h"
#include "triggers/StoryAndAITriggerMgr.h"
#include "triggers/StoryKinds.gen.h"
#include "triggers/TriggerRoutines.h"
#include "triggers/story/StoryAndAIAsset.h"
#include "triggers/story/StoryAndAIInstance.h"
#include "util/GameTools.h"
#include "util/MonoTool.h"
#include "util/TimeTool.h"
#include "util/toolbox/TranTool.h"

using farsail::Error;
using farsail::Format;
using farsail::engine::Engine;
using farsail::engine::RoutineHandle;

// Starts with an empty instance, so OnStoryAndAI is not null before the first play.
StoryAndAISystem::StoryAndAISystem() : OnStoryAndAI(std::make_shared<StoryAndAIInstance>()) {}

void StoryAndAISystem::Init() {
    // Without this, StoryAndAITriggerMgr::CreateTrigger finds no factory and answers its
    // kNoFactory error.
    RegisterStoryKinds(StoryAndAITriggerMgr::Instance());
}

std::shared_ptr<StoryAndAICore> StoryAndAISystem::storyAndAICore() {
    return SceneMainData::storyAndAICore;
}
bool StoryAndAISystem::isPlayingStory() {
    return SceneMainData::isPlayingStory;
}
void StoryAndAISystem::isPlayingStory(bool value) {
    SceneMainData::isPlayingStory = value;
}

// ------------------------------------------------------------------ instances

farsail::Result<std::shared_ptr<StoryAndAIInstance>> StoryAndAISystem::GetStoryAndAIInstance(
    int32_t StoryAndAIId, TaskType taskType, bool isTab) {
    return NewStoryAndAIInstance(StoryAndAIId, taskType, isTab);
}

farsail::Result<std::shared_ptr<StoryAndAIInstance>> StoryAndAISystem::NewStoryAndAIInstance(
    int32_t StoryAndAIId, TaskType taskType, bool isTab) {
    // Shared prefix of both errors below: task type name and story id.
    const std::string story =
        "剧情构建失败:" + TranTool::GetTaskTypeName(taskType) + ":" + Format(StoryAndAIId) + ": ";
    farsail::Result<std::shared_ptr<StoryAndAIAsset>> asset =
        StoryAndAIAsset::ReadStoryAndAI(StoryAndAIId, taskType, isTab);
    // A read failure returns before SetCore, so there is no core to put back. Only the build
    // failure further down is logged by this method.
    if (!asset) {
        return Error{story + asset.error()};
    }
    // SetCore replaces the shared core before Build runs. Holding the old one here keeps it alive
    // and lets a failed build restore it.
    std::shared_ptr<StoryAndAICore> previous = SceneMainData::storyAndAICore;
    SetCore(**asset, StoryAndAIId, taskType);
    farsail::Result<std::shared_ptr<StoryAndAIInstance>> built =
        StoryAndAIInstance::Build(*asset, StoryAndAIId, taskType);
    if (!built) {
        SceneMainData::storyAndAICore = previous;
        farsail::engine::Log::Error(story + built.error());
        return Error{story + built.error()};
    }
    return built;
}

void StoryAndAISystem::SetCore(StoryAndAIAsset& data, int32_t storyId, TaskType taskType) {
    // The step index carries over from the old core, or is 0 when there is none. Building story 12
    // while the core stands at step 3 gives a core with story id 12 and OnRootIndex 3, until
    // PlayerStoryAndAI writes the index again.
    const int32_t onRootIndex =
        SceneMainData::storyAndAICore ? SceneMainData::storyAndAICore->OnRootIndex : 0;
    SceneMainData::storyAndAICore = std::make_shared<StoryAndAICore>(taskType, storyId, onRootIndex);
    for (int32_t id : data.RootTriggers) {
        if (id == 0) {
            continue;
        }
        // A root id without a node is skipped silently; it does not fail the build.
        auto found = data.AllTriggers.find(id);
        if (found == data.AllTriggers.end() || !found->second) {
            continue;
        }
        SkillTriggerNode& node = *found->second;
        auto useType = node.values.find("useType");
        // Only roots whose "useType" text is "画布" are stamped. Other roots, and those without the
        // value, keep the rootIndex they were read with.
        if (useType == node.values.end() || !useType->second || useType->second->Text() != "画布") {
            continue;
        }
        node.rootIndex = node.Id;
        StoryAndAIAsset::SetTriggerRootIndex(node, node.Id);
    }
}

// ------------------------------------------------------------------ playing

AbstractStoryAndAITrigger::Callback StoryAndAISystem::Completion(
    std::shared_ptr<StoryTriggerRuningData> runingData, std::shared_ptr<StoryAndAICore> core) {
    // Captures the shared data and core by value, so both outlive the play call for as long as a
    // trigger may still call back. A trigger without children ends its branch here.
    return [runingData, core](const Ptr& trigger) {
        if (!trigger || !trigger->childs || trigger->childs->empty()) {
            return;
        }
        StoryAndAISystem& system = StoryAndAISystem::Instance();
        // The list run builds a new Completion from the same data and core, which is how the play
        // goes on to grandchildren. Registering the routine lets ClearFun stop it along with the
        // rest.
        SceneMainData::AddRuning(system.PlayStoryAndAITrigger(trigger->childs, runingData, core, trigger),
                                 nullptr);
    };
}

RoutineHandle StoryAndAISystem::PlayStoryAndAITrigger(Ptr trigger,
                                                      std::shared_ptr<StoryTriggerRuningData> runingData,
                                                      std::shared_ptr<StoryAndAICore> storyandaicore) {
    // The core is moved because only the callback needs it; runingData is copied because the
    // firing lambda below uses it too.
    AbstractStoryAndAITrigger::Callback callback = Completion(runingData, std::move(storyandaicore));
    // With 0.02 per frame, a root whose start time is 1 fires after about 50 frames, however long
    // those frames take.
    return MonoTool::Instance().StartRoutine(
        farsail::triggers::FireOnFrameClock(
            std::move(trigger), kRootStep,
            [runingData, callback](const Ptr& t) { t->Execute(runingData, callback); }),
        "PlayStoryAndAITrigger");
}

RoutineHandle StoryAndAISystem::PlayStoryAndAITrigger(std::shared_ptr<List> triggers,
                                                      std::shared_ptr<StoryTriggerRuningData> runingData,
                                                      std::shared_ptr<StoryAndAICore> storyandaicore,
                                                      Ptr father) {
    // The run works on its own copy of the list, so later changes to the father's children do not
    // disturb it. A null list becomes an empty one.
    List list = triggers ? *triggers : List();
    AbstractStoryAndAITrigger::Callback callback = Completion(runingData, std::move(storyandaicore));
    return MonoTool::Instance().StartRoutine(
        farsail::triggers::FireByGameTime(
            std::move(list), std::move(father),
            [runingData, callback](const Ptr& t) { t->Execute(runingData, callback); }),
        "PlayStoryAndAITriggers");
}

void StoryAndAISystem::PlayerStoryAndAI(const std::shared_ptr<StoryAndAIInstance>& storyandaiinstance,
                                        int32_t onIndex, int32_t storyId, TaskType taskType,
                                        OverAction oneOver, OverAction allOver) {
    MainStoyrMgr& mgr = MainStoyrMgr::Instance();
    std::shared_ptr<SceneReadyTrigger> ready3D = mgr.GetSceneReady3D(taskType, storyId, onIndex);
    // 3D needs both a ready trigger for this step and the manager's switch; with either absent the
    // instance passed in is played.
    const bool use3D = ready3D && mgr.isUse3DScene;
    std::shared_ptr<StoryAndAIInstance> played = storyandaiinstance;
    if (use3D) {
        // In 3D the instance comes from CheckingInstances3D, by task type and then story id. No
        // entry leaves null, which the check below refuses.
        played = nullptr;
        auto type = mgr.CheckingInstances3D.find(taskType);
        if (type != mgr.CheckingInstances3D.end()) {
            auto story = type->second.find(storyId);
            if (story != type->second.end()) {
                played = story->second;
            }
        }
    }
    const std::string what =
        TranTool::GetTaskTypeName(taskType) + ":" + Format(storyId) + ":" + Format(onIndex);
    // The passed instance is required even in 3D, because LastRootIndex is counted from its roots.
    if (!played || !storyandaiinstance) {
        farsail::engine::Log::Error("剧情播放失败,没有剧情实例:" + what);
        return;
    }
    // Both refusals come before ClearFun, so a play that cannot start leaves the current one
    // running.
    auto root = played->rootTriggers.find(onIndex);
    if (root == played->rootTriggers.end() || !root->second) {
        farsail::engine::Log::Error("剧情播放失败,没有这一步:" + what);
        return;
    }

    // Callbacks of the stopped routines run inside this call, while OnStoryAndAI, isPlay3D and the
    // over actions still belong to the previous play. Moving it below those assignments would show
    // them the new play's state.
    ClearFun();
    Engine::Get().SetTargetFrameRate(Config::Frame());
    BeginTime = Engine::Get().Time().time;
    // Normally SetCore has installed a core already; this covers a play with none.
    if (!SceneMainData::storyAndAICore) {
        SceneMainData::storyAndAICore = std::make_shared<StoryAndAICore>(taskType, storyId, onIndex);
    }
    std::shared_ptr<StoryAndAICore> core = SceneMainData::storyAndAICore;
    // Roots are counted from 0, so four roots give a last index of 3.
    core->LastRootIndex = static_cast<int32_t>(storyandaiinstance->rootTriggers.size()) - 1;
    core->taskType = taskType;
    std::shared_ptr<SceneReadyTrigger> ready;
    if (use3D) {
        isPlay3D = true;
        ready = ready3D;
        core->storyId = storyId;
        // Reads ready3D's index before the next line overwrites it. If it held 2 and step 3 is
        // asked for, the core gets 2 and the trigger 3.
        core->OnRootIndex = ready3D->OnIndex;
        ready3D->OnIndex = onIndex;
        // DisObjectInStoryScene reads this flag on creation and hides its object while it is set.
        SceneMainData::isGoingToStoryScene = true;
    } else {
        isPlay3D = false;
        ready = root->second;
        core->storyId = storyId;
        core->OnRootIndex = onIndex;
        ready->OnIndex = onIndex;
        ready->sceneName = 0;
    }
    OnStoryAndAI = played;
    // Only a step with exactly one child is linked to its node, which is looked up under the same
    // id as the step. An absent node just skips the linking.
    if (ready->childs && ready->childs->size() == 1 && played->OnData) {
        auto node = played->OnData->AllTriggers.find(onIndex);
        if (node != played->OnData->AllTriggers.end()) {
            if (farsail::Result<void> linked = played->SetChildData(ready, node->second); !linked) {
                farsail::engine::Log::Error("剧情播放失败:" + what + ": " + linked.error());
                // This exit comes after ClearFun: the previous play is already stopped and this
                // one fires nothing.
                return;
            }
        }
    }
    if (IsRePlaying) {
        ready->isReplay = true;
    }
    // Set before the root fires, since a root with start time 0 executes inside the call below and
    // may finish the step at once.
    mgr.OnePlayOver = std::move(oneOver);
    mgr.AllPlayOver = std::move(allOver);
    // Each play gets fresh running data, which Completion hands on to all triggers below the root.
    // The handle may be empty if the routine ended at once; ClearFun passes over such entries.
    SceneMainData::AddRuning(
        PlayStoryAndAITrigger(root->second, std::make_shared<StoryTriggerRuningData>(), core), nullptr);
}

bool StoryAndAISystem::AllRootIsUsed(const SceneReadyTrigger& ready) const {
    // Widening to 64 bits avoids a signed/unsigned comparison and keeps OnIndex + 1 from
    // overflowing. Four roots match an OnIndex of 3.
    return OnStoryAndAI &&
           static_cast<int64_t>(OnStoryAndAI->rootTriggers.size()) == static_cast<int64_t>(ready.OnIndex) + 1;
}

farsail::Result<std::string> StoryAndAISystem::GetFatherOption(
    const std::shared_ptr<SkillTriggerNode>& data) {
    // This memo lasts for one query. Callers asking about many nodes of one graph can pass their
    // own to the other overload and reuse finished paths.
    FatherMemo memo;
    return GetFatherOption(data, memo);
}

// Walks the parents depth first with its own stack, so a long chain cannot exhaust the call stack.
// A node's path is put together only once its live parents are all in the memo.
farsail::Result<std::string> StoryAndAISystem::GetFatherOption(const std::shared_ptr<SkillTriggerNode>& data,
                                                               FatherMemo& memo) {
    if (!data) {
        return std::string();
    }
    if (auto known = memo.find(data.get()); known != memo.end()) {
        return known->second;
    }
    // A node being worked on and the position of the next parent to visit.
    struct Frame {
        std::shared_ptr<SkillTriggerNode> node;
        size_t next;
    };
    // Holds exactly the nodes now on the stack, so meeting one again means a cycle. A parent
    // shared by two branches is already in the memo on the second visit and is not mistaken for
    // one.
    std::unordered_set<const SkillTriggerNode*> open{data.get()};
    std::vector<Frame> stack{{data, 0}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < top.node->parents.size()) {
            std::shared_ptr<SkillTriggerNode> parent = top.node->parents[top.next++].lock();
            if (!parent || memo.count(parent.get()) != 0) {
                continue;
            }
            if (!open.insert(parent.get()).second) {
                return Error{"a cycle of parents through node " + Format(parent->Id) + " (" +
                             parent->nodeName + ")"};
            }
            // May move the stack's storage and leave top dangling, so the loop continues at once
            // and takes top afresh.
            stack.push_back({parent, 0});
            continue;
        }
        // A shared ancestor's text appears once for each route. If option "X" has the child
        // options "A" and "B", and both are parents of option "C", the result for "C" is "XAXBC".
        std::string path;
        for (const auto& weak : top.node->parents) {
            if (std::shared_ptr<SkillTriggerNode> parent = weak.lock()) {
                path += memo[parent.get()];
            }
        }
        if (top.node->nodeName == "选项") {
            auto button = top.node->values.find("btnName");
            if (button != top.node->values.end() && button->second) {
                path += button->second->Text();
            }
        }
        memo[top.node.get()] = std::move(path);
        open.erase(top.node.get());
        stack.pop_back();
    }
    return memo[data.get()];
}

void StoryAndAISystem::ClearFun() {
    // The list is moved out first, because a callback may add to or clear the shared list while
    // this loop runs.
    std::vector<RoutineAndCallBack> running = std::move(SceneMainData::runingFun);
    SceneMainData::runingFun.clear();
    for (const RoutineAndCallBack& entry : running) {
        // An empty handle belongs to a routine that ended at once; it is neither stopped nor
        // called back.
        if (entry.co.Empty()) {
            continue;
        }
        TimeTool::Stop(entry.co);
        if (entry.callback) {
            entry.callback(true);
        }
    }
    // Drops entries that callbacks added meanwhile, so the list is empty on return.
    SceneMainData::runingFun.clear();
}

void StoryAndAISystem::StopFollow() {
    // Moved out for the same reason as in ClearFun: an action may touch the shared list.
    auto follows = std::move(SceneMainData::FollowIEs);
    SceneMainData::FollowIEs.clear();
    for (const auto& [routine, action] : follows) {
        TimeTool::Stop(routine);
        if (action) {
            action();
        }
    }
}

std::vector<std::string> StoryAndAISystem::GetSceneTypeNames(int32_t sceneId, const std::string& type) {
    // Present in every result, and the only entry for an unknown scene or type.
    std::vector<std::string> names{"-1"};
    TableCache& cache = TableCache::Instance();
    farsail::tables::TablePtr<Table::scene> scenes = cache.sceneTable();
    std::shared_ptr<Table::scene> scene = scenes ? scenes->Get(sceneId) : nullptr;
    if (!scene) {
        return names;
    }
    // Splits ids joined by underscores and skips parts that are not numbers: "12_x_7" gives 12 and
    // 7.
    auto ids = [](const std::string& text) {
        std::vector<int32_t> out;
        for (std::string_view part : farsail::text::Split(text, u'_')) {
            if (farsail::ParseResult<int32_t> id = farsail::ParseInt32(part)) {
                out.push_back(*id);
            }
        }
        return out;
    };
    if (type == "npc") {
        farsail::tables::TablePtr<Table::npc> npcs = cache.npcTable();
        for (int32_t id : ids(scene->npcIds)) {
            std::shared_ptr<Table::npc> npc = npcs ? npcs->Get(id) : nullptr;
            // An id without a table row still gets an entry, with an empty name: "_7" for id 7.
            names.push_back((npc ? npc->name() : std::string()) + "_" + Format(id));
        }
    } else if (type == "建筑物") {
        farsail::tables::TablePtr<Table::building> buildings = cache.buildingTable();
        for (int32_t id : ids(scene->buidings)) {
            std::shared_ptr<Table::building> building = buildings ? buildings->Get(id) : nullptr;
            names.push_back((building ? building->name() : std::string()) + "_" + Format(id));
        }
    } else if (type == "传送阵") {
        for (int32_t id : ids(scene->protaIIds)) {
            names.push_back(scene->name() + "_" + Format(id));
        }
    }
    return names;
}
