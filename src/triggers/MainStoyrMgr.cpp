/*
 * Works out which steps of each followed story come next and feeds them to the task list and the
 * world scene. AddBeginChecking is the way in: it gets the story's graph, lets AddOneChecking
 * choose the current step roots into NeedCheckingReadys and, for main stories, swaps in their
 * story-scene versions. SetAllStoryUIData and SetSearchPos read that result, so they have to run
 * after the stories were added. The rest opens chapter notices, collects option names and maps pub
 * stories to heroes.
 */
#include "triggers/MainStoyrMgr.h"

#include "data/generated/TreeData_All.gen.h"
#include "data/generated/TreeData_Our.gen.h"
#include "features/tasks/EnmuTool.h"
#include "features/tasks/TaskTree.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "scene/SceneData.h"
#include "scene/SceneMainData.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "triggers/SceneReadyTrigger.h"
#include "triggers/StoryAndAISystem.h"
#include "triggers/story/ReadyMsc.h"
#include "triggers/story/StoryAndAIInstance.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIManager.h"
#include "util/ListTool.h"
#include "util/TextTool.h"
#include "util/toolbox/TranTool.h"

namespace {

using farsail::Format;
using farsail::engine::Log;

// The step id of a step root: the number of its id text (0 when it is not one).
int32_t StepIdOf(const SceneReadyTrigger& root) {
    auto parsed = TextTool::GetStoryId(root.id);
    if (!parsed) {
        return 0;
    }
    // The id text is cut down by GetStoryId first and then parsed; failing at either stage gives
    // 0.
    auto number = farsail::ParseInt32(*parsed);
    return number ? *number : 0;
}

// The step id of the step definition below a step root (0 when it has none).
int32_t TabStoryIdOf(SceneReadyTrigger& root) {
    std::shared_ptr<ReadyMsc> other = root.GetOtherReady();
    return other ? other->tabstoryId : 0;
}

// A chapter notice: the input lock cleared, the pop-up opened and, on its answer, the lock
// cleared again and the callback run.
void OpenStoryNotice(const std::string& tip, const std::string& param, std::function<void()> callback) {
    EventTriggerListener::IsUIChanging = false;
    // The callback moves into the pop-up's handler because the answer comes through that handler.
    // The lock is cleared before the callback runs, so a lock the callback sets itself stays set.
    // The answer text is ignored, and an empty callback is allowed.
    UIManager::OpenTip(tip, param, [callback = std::move(callback)](const std::string&) {
        EventTriggerListener::IsUIChanging = false;
        if (callback) {
            callback();
        }
    });
}

}  // namespace

std::shared_ptr<MainStoyrMgr::Map<int32_t, int32_t>> MainStoyrMgr::HeroPubIds() const {
    // The map lives in SceneMainData, so whoever reads it there sees the same object as callers of
    // this manager.
    return SceneMainData::HeroPubIds;
}

void MainStoyrMgr::HeroPubIds(std::shared_ptr<Map<int32_t, int32_t>> value) {
    SceneMainData::HeroPubIds = std::move(value);
}

void MainStoyrMgr::InitData() {
    // Assigning an empty map also drops instances already held for the type.
    for (TaskType type : kAllTaskTypes) {
        CheckingInstances[type] = {};
    }
}

// isPubInit is not reset here, so SetPubHero does not run again after a reset.
void MainStoyrMgr::ClearData() {
    BattleAddTaskItemIds.clear();
    NeedPlayIndexs.clear();
    OptionStoryIds.clear();
    CheckingInstances.clear();
    NeedCheckingReadys.clear();
}

void MainStoyrMgr::ReSetData() {
    StoryAndAISystem::isPlayingStory(false);
    // The order matters: ClearData removes the per-type maps that InitData creates.
    ClearData();
    InitData();
}

void MainStoyrMgr::AddBeginChecking(int32_t id, TaskType taskType) {
    auto& stories = CheckingInstances[taskType];
    // A story already held keeps its instance, and only its current steps are worked out again.
    // After a failed build nothing is stored, so the next call tries again.
    if (stories.find(id) == stories.end()) {
        auto built = StoryAndAISystem::Instance().GetStoryAndAIInstance(id, taskType, true);
        if (!built) {
            // The build logged why; this story is not followed.
            return;
        }
        stories[id] = *built;
    }
    NeedCheckingReadys[taskType][id];
    AddOneChecking(id, taskType);
    if (taskType == TaskType::main) {
        // The story-scene roots must be loaded before the swap, and the swap must follow
        // AddOneChecking, whose list it edits in place.
        AddBeginChecking3D(id, TaskType::main);
        ModifySceneReady3D(id, TaskType::main);
    }
}

bool MainStoyrMgr::AddOneChecking(int32_t id, TaskType taskType) {
    const std::shared_ptr<StoryAndAIInstance>& instance = CheckingInstances[taskType][id];
    std::vector<ReadyPtr>& current = NeedCheckingReadys[taskType][id];
    if (!instance) {
        return false;
    }
    // Takes the first root, in map order, that passes the root check and is not finished yet. With
    // no progress recorded for the story, the first root passing the check is taken at once,
    // without a look at its preIds.
    for (const auto& [stepId, root] : instance->rootTriggers) {
        if (!root || !TranTool::IsRootTriggerbstract(root.get())) {
            continue;
        }
        if (storyData.IsOverIsEmpty(taskType, id)) {
            current = {root};
            return true;
        }
        if (storyData.IsOverIndex(taskType, id, root->OnIndex)) {
            continue;
        }
        std::vector<ReadyPtr> steps;
        // When the unfinished root names preIds, the roots with those ids become the current steps
        // instead of the root itself. With preIds 3 and 4, both are current; if 4 is not in the
        // graph, it is logged and only 3 remains. The result is still true when none of them is
        // found.
        if (!root->preIds.empty()) {
            for (int32_t pre : root->preIds) {
                auto found = instance->rootTriggers.find(pre);
                if (found == instance->rootTriggers.end() || !found->second) {
                    Log::Error(TranTool::GetTaskTypeName(taskType) + ":" + Format(id) + ":" + Format(pre));
                    continue;
                }
                steps.push_back(found->second);
            }
        } else {
            steps.push_back(root);
        }
        current = std::move(steps);
        return true;
    }
    // Reached when no unfinished root is left. A unionManage story then shows its last root,
    // though the result is still false; for other types the list stays as it was before the call.
    if (taskType == TaskType::unionManage) {
        ReadyPtr last = ListTool::GetLast(instance->rootTriggers);
        current = last ? std::vector<ReadyPtr>{last} : std::vector<ReadyPtr>{};
    }
    return false;
}

void MainStoyrMgr::AddBeginChecking3D(int32_t id, TaskType taskType) {
    if (taskType == TaskType::side) {
        return;
    }
    auto& stories = SceneReady3D[taskType];
    if (stories.find(id) == stories.end()) {
        // An empty result is stored too, so a story whose story-scene graph could not be built is
        // not tried again by this method.
        stories[id] = AddSceneReady3d(id, taskType);
    }
}

MainStoyrMgr::Map<int32_t, MainStoyrMgr::ReadyPtr> MainStoyrMgr::AddSceneReady3d(int32_t id,
                                                                                 TaskType taskType) {
    Map<int32_t, ReadyPtr> steps;
    auto& stories = CheckingInstances3D[taskType];
    auto held = stories.find(id);
    // An entry holding null counts as absent and is built again.
    if (held == stories.end() || !held->second) {
        auto built = StoryAndAISystem::Instance().GetStoryAndAIInstance(id, taskType, false);
        if (!built) {
            return steps;
        }
        stories[id] = *built;
        // Looked up afresh, because the earlier iterator does not point at the entry just added.
        held = stories.find(id);
    }
    for (const auto& [key, root] : held->second->rootTriggers) {
        if (root) {
            // Changes the key from the graph's root id to the step id, which is how
            // GetSceneReady3D and ModifySceneReady3D look steps up. Roots without a step
            // definition share key 0, and of several roots with one step id the last stays.
            steps[TabStoryIdOf(*root)] = root;
        }
    }
    return steps;
}

void MainStoyrMgr::ModifySceneReady3D(int32_t id, TaskType taskType) {
    if (taskType == TaskType::side) {
        return;
    }
    // Uses find so that a story without story-scene roots or current steps gets no empty entries
    // here.
    auto type3d = SceneReady3D.find(taskType);
    auto type = NeedCheckingReadys.find(taskType);
    if (type3d == SceneReady3D.end() || type == NeedCheckingReadys.end()) {
        return;
    }
    auto story3d = type3d->second.find(id);
    auto story = type->second.find(id);
    if (story3d == type3d->second.end() || story == type->second.end()) {
        return;
    }
    std::vector<ReadyPtr>& current = NeedCheckingReadys[taskType][id];
    for (const auto& [stepId, root3d] : story3d->second) {
        for (ReadyPtr& at : current) {
            // Two roots stand for the same step when their step definitions carry the same id. A
            // root swapped in earlier is recognised by its pointer, so repeated calls change
            // nothing more.
            if (at && root3d && at != root3d && TabStoryIdOf(*at) == stepId) {
                root3d->OnIndex = at->OnIndex;
                at = root3d;
            }
        }
    }
}

std::shared_ptr<SceneReadyTrigger> MainStoyrMgr::GetSceneReady3D(TaskType taskType, int32_t id,
                                                                 int32_t tabId) const {
    auto type = SceneReady3D.find(taskType);
    if (type == SceneReady3D.end()) {
        return nullptr;
    }
    auto story = type->second.find(id);
    if (story == type->second.end()) {
        return nullptr;
    }
    auto step = story->second.find(tabId);
    return step != story->second.end() ? step->second : nullptr;
}

void MainStoyrMgr::SetAllStoryUIData() {
    for (const auto& [taskType, stories] : NeedCheckingReadys) {
        farsail::tables::TablePtr<Table::main> table = EnmuTool::GetTaskTab(taskType);
        auto& entries = AllStoryDatas[taskType];
        for (const auto& [storyId, roots] : stories) {
            // Pub stories get entries only while their state in AllTaskSer is 1. One with no state
            // at all is logged and skipped.
            if (taskType == TaskType::pub) {
                auto type = AllTaskSer.find(static_cast<int32_t>(taskType));
                const Map<int32_t, int32_t>* states = type != AllTaskSer.end() ? &type->second : nullptr;
                auto state = states ? states->find(storyId) : Map<int32_t, int32_t>::const_iterator{};
                // The null test has to come first: without a state map the iterator is only a
                // placeholder and must not be compared.
                if (!states || state == states->end()) {
                    Log::Error("NeedCheckingReadys存在无效剧情" + Format(storyId));
                    continue;
                }
                if (state->second != 1) {
                    continue;
                }
            }
            // Entries are built once per story, so later changes to its current steps do not alter
            // them. The list is created before the table rows are checked, so a story whose rows
            // are all missing keeps an empty list and is passed over next time.
            if (entries.find(storyId) != entries.end()) {
                continue;
            }
            auto& list = entries[storyId];
            int32_t lastStep = 0;
            for (const ReadyPtr& root : roots) {
                if (!root) {
                    continue;
                }
                const int32_t stepId = StepIdOf(*root);
                std::shared_ptr<Table::main> row = table ? table->Get(stepId) : nullptr;
                if (!row) {
                    Log::Error(TranTool::GetTaskTypeName(taskType) + "表里没有ID:" + Format(stepId));
                    continue;
                }
                // Compares with the last accepted step only: step ids 5, 5, 7 give two entries,
                // while 5, 7, 5 give three.
                if (stepId == lastStep) {
                    continue;
                }
                auto entry = std::make_shared<StoryUIData>();
                entry->taskType = taskType;
                entry->storyId = storyId;
                entry->data = root;
                entry->other = root->GetOtherReady();
                entry->tabOne = row;
                list.push_back(entry);
                lastStep = stepId;
            }
        }
    }
    SetSearchPos();
}

void MainStoyrMgr::SetSearchPos() {
    serPosDatas.clear();
    int32_t slot = -10000;
    for (const auto& [taskType, stories] : NeedCheckingReadys) {
        farsail::tables::TablePtr<Table::main> table = EnmuTool::GetTaskTab(taskType);
        for (const auto& [storyId, roots] : stories) {
            for (const ReadyPtr& root : roots) {
                if (!root) {
                    continue;
                }
                const int32_t stepId = StepIdOf(*root);
                if (!table || !table->Get(stepId)) {
                    Log::Error(TranTool::GetTaskTypeName(taskType) + "表里没有ID:" + Format(stepId));
                    continue;
                }
                // The key is the step id and the task type number written one after the other:
                // step 10102 with a type numbered 3 looks up 101023. A text that does not parse as
                // a 32-bit number is skipped.
                auto key = farsail::ParseInt32(Format(stepId) + Format(static_cast<int32_t>(taskType)));
                if (!key) {
                    continue;
                }
                auto builds = SceneMainData::BuidFindPosKeys.find(*key);
                if (builds == SceneMainData::BuidFindPosKeys.end()) {
                    continue;
                }
                for (int32_t building : builds->second) {
                    // Counted down before any of the checks, so a building's slot does not depend
                    // on whether earlier ones could be placed. Of three buildings with the second
                    // already found, the first gets -10001 and the third -10003.
                    --slot;
                    auto state = storyData.SerchState.find(building);
                    if (state != storyData.SerchState.end() && state->second) {
                        continue;
                    }
                    const std::shared_ptr<SceneData>& scene = SceneMainData::sceneData;
                    if (!scene) {
                        continue;
                    }
                    auto search = scene->buidingDatas.find(building);
                    // The slot is itself a key into the scene's buildings: the entry under that
                    // negative number supplies the position and rotation for the search building.
                    // Both entries must exist, or the building is left out.
                    auto place = scene->buidingDatas.find(slot);
                    if (search == scene->buidingDatas.end() || !search->second ||
                        place == scene->buidingDatas.end() || !place->second) {
                        continue;
                    }
                    serPosDatas.push_back(search->second);
                    search->second->SetFindPosTrue(slot, place->second->pos->vec(),
                                                   place->second->rota->vec());
                }
            }
        }
    }
}

void MainStoyrMgr::AddOptionBtn(int32_t storyId, const std::string& btnName) {
    // Names are joined without a separator: "A" and then "B" is kept as "AB". The first name of a
    // story starts from an empty text.
    OptionStoryIds[storyId] += btnName;
}

void MainStoyrMgr::ShowMainStoryTitle(int32_t storyId, std::function<void()> callback) {
    // Steps 10101 and 20101 both leave 101 and open the title, as does 10102 by its own test;
    // 20102 leaves 102 and goes straight to the callback.
    if (storyId == 10102 || storyId % 10000 == 101) {
        OpenStoryNotice("UIStoryTitleTip", Format(storyId), std::move(callback));
    } else if (callback) {
        callback();
    }
}

void MainStoyrMgr::ShowMainStoryOver(int32_t storyId, std::function<void()> callback) {
    TableMgr& tables = TableMgr::Instance();
    // Has to come before MainNextTabId is read. If the map is still null afterwards, the step
    // counts as having no next one.
    tables.InitMainNextTabId();
    std::optional<int32_t> next;
    if (tables.MainNextTabId) {
        auto found = tables.MainNextTabId->find(storyId);
        if (found != tables.MainNextTabId->end()) {
            next = found->second;
        }
    }
    // The chapter is the id divided by 10000. From 10105 to 20101 it goes from 1 to 2 and the
    // notice opens; from 10105 to 10106 it stays 1 and the callback runs at once.
    if (storyId != 10101 && (!next || *next / 10000 != storyId / 10000)) {
        OpenStoryNotice("UIStoryOverTip", "", std::move(callback));
    } else if (callback) {
        callback();
    }
}

void MainStoyrMgr::SetPubHero() {
    if (isPubInit) {
        return;
    }
    // Set before the mission data is looked at, so a first call made without that data leaves an
    // empty map and later calls do not fill it. Call this once the player's missions are loaded.
    isPubInit = true;
    auto heroes = std::make_shared<Map<int32_t, int32_t>>();
    // Published while still empty, so readers get a valid map even when the method returns early;
    // the pairs added below appear in that same object.
    HeroPubIds(heroes);
    TreeData::Our* our = farsail::tasks::Our();
    if (!our || !our->Mission() || !our->Mission()->PubMissions() ||
        !our->Mission()->PubMissions()->MissionsMap()) {
        return;
    }
    for (const auto& [key, entry] : *our->Mission()->PubMissions()->MissionsMap()) {
        if (!entry) {
            continue;
        }
        // The mission's argument is the hero id and its map key is the story id; both must parse
        // as numbers.
        auto hero = farsail::ParseInt32(entry->Arg());
        auto story = farsail::ParseInt32(key);
        if (!hero || !story) {
            Log::Error("酒馆任务数据无效:" + key);
            continue;
        }
        bool taken = false;
        // The map is keyed by story, so a hero already in use is found only by going through the
        // values. The first story keeps the hero: if stories 5 and 8 both name hero 12, 5 is
        // stored and 8 is logged and dropped.
        for (const auto& [other, held] : *heroes) {
            if (held == *hero) {
                taken = true;
                break;
            }
        }
        if (taken) {
            Log::Error("酒馆任务中出现同个英雄:" + Format(*hero));
            continue;
        }
        (*heroes)[*story] = *hero;
    }
}

MainStoyrMgr::MainStoyrMgr() = default;
MainStoyrMgr::~MainStoyrMgr() = default;
