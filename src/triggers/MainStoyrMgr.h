#pragma once
// MainStoyrMgr: the story manager. For every story the player runs it keeps the story's
// graph as an instance, works out the story's current steps (the step roots the player
// can start next), builds the task-list entries from them, places the search spots of
// search steps on the world scene and answers whether a step has a version in a separate
// story scene. It also holds the hand-over points between the native triggers and the
// script side: option names, the table dialogue waiting on the script side, the talk
// bubble a press may finish, the end-of-step and end-of-story actions and the NPCs still
// walking in a story. Maps keep insertion order. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boot/Single2.h"
#include "features/tasks/TaskType.h"
#include "platform/base/OrderedMap.h"
#include "triggers/story/StoryCache.h"
#include "triggers/story/StoryRecords.h"

class AbstractStoryAndAITrigger;
class AwardData;
class SceneBuidingData;
class SceneReadyTrigger;
class ShowTabMscTrigger;
class StoryAndAIInstance;
class TalkMsc;

// A task item a story battle adds, held for the script side.
class BattleAddItemData {
public:
    std::vector<std::shared_ptr<AwardData>> NeedItems;
    int32_t itemId = 0;
    int32_t tabStoryId = 0;
    TaskType taskType = TaskType::main;
    int32_t NeedLv = 0;
};

class MainStoyrMgr : public Single2<MainStoyrMgr> {
public:
    // Out of line: its members' construction and destruction are compiled once, not in
    // every user of Instance().
    MainStoyrMgr();
    ~MainStoyrMgr();

    template <typename K, typename V>
    using Map = farsail::OrderedMap<K, V>;
    // continueType, gotoId.
    using OverAction = std::function<void(const std::string&, int32_t)>;
    using ReadyPtr = std::shared_ptr<SceneReadyTrigger>;

    // Task-list entries per task type and story (only added to here).
    Map<TaskType, Map<int32_t, std::vector<std::shared_ptr<StoryUIData>>>> AllStoryDatas;
    // Task type -> task id -> state (0: in progress), filled by the script side.
    Map<std::int32_t, Map<std::int32_t, std::int32_t>> AllTaskSer;
    std::string StorySceneId;
    // The story progress (finished steps, owned tasks, search states).
    StoryCache storyData;
    std::vector<std::string> NeedPlayIndexs;
    Map<std::string, std::vector<std::shared_ptr<BattleAddItemData>>> BattleAddTaskItemIds;

    // NPC ids still walking in the running story: the script side adds them, each NPC
    // takes itself off when its walk ends; the last one to leave runs StoryTalkDeleAction.
    std::function<void()> StoryTalkDeleAction;
    std::vector<std::int32_t> StoryMovingNpcs;

    // The talk bubble whose typing a press may finish.
    std::shared_ptr<TalkMsc> NowTalkMsc;
    // The main-story table dialogue waiting on the script side, and its completion.
    std::shared_ptr<ShowTabMscTrigger> abSAITrigger;
    std::function<void(const std::shared_ptr<AbstractStoryAndAITrigger>&)> SAICallback;

    // Play a step in its separate story scene when it has one.
    bool isUse3DScene = true;
    // The story instances (graphs read with "tab/") whose steps are followed.
    Map<TaskType, Map<int32_t, std::shared_ptr<StoryAndAIInstance>>> CheckingInstances;
    // Per story, the step roots that are its current steps.
    Map<TaskType, Map<int32_t, std::vector<ReadyPtr>>> NeedCheckingReadys;
    // The story-scene instances (graphs read without "tab/") by task type and story id.
    Map<TaskType, Map<int32_t, std::shared_ptr<StoryAndAIInstance>>> CheckingInstances3D;
    // Per story, its story-scene step roots by step id.
    Map<TaskType, Map<int32_t, Map<int32_t, ReadyPtr>>> SceneReady3D;
    // Per story id, the names of the option triggers played, appended in order.
    Map<int32_t, std::string> OptionStoryIds;
    // The end-of-step and end-of-story actions of the play (handed over by the runner).
    OverAction OnePlayOver;
    OverAction AllPlayOver;
    std::function<void()> RePlayOver;
    // The search buildings placed by the last SetSearchPos.
    std::vector<std::shared_ptr<SceneBuidingData>> serPosDatas;
    // SetPubHero has run.
    bool isPubInit = false;

    // Pub story id -> hero id of the pub mission (SceneMainData::HeroPubIds).
    std::shared_ptr<Map<int32_t, int32_t>> HeroPubIds() const;
    void HeroPubIds(std::shared_ptr<Map<int32_t, int32_t>> value);

    // One empty story map in CheckingInstances per task type.
    void InitData();
    // Empties the checking state (the story-scene maps and AllStoryDatas stay).
    void ClearData();
    // Clears the story system's playing flag, then ClearData and InitData.
    void ReSetData();

    // Starts checking a story: its instance (kept once made), its current steps and, for
    // main stories, the story-scene versions of them. A story whose instance cannot be
    // built is skipped (the build logs why); the other stories go on as usual.
    void AddBeginChecking(int32_t id, TaskType taskType);
    // Finds the story's current steps; false when every step is over.
    bool AddOneChecking(int32_t id, TaskType taskType);
    void AddBeginChecking3D(int32_t id, TaskType taskType);
    // The story-scene step roots of the story by step id (empty when the story-scene
    // instance cannot be built).
    Map<int32_t, ReadyPtr> AddSceneReady3d(int32_t id, TaskType taskType);
    // Puts the story-scene step roots in place of the current steps they stand for.
    void ModifySceneReady3D(int32_t id, TaskType taskType);

    // The story-scene step root of step tabId of story id; null when there is none.
    ReadyPtr GetSceneReady3D(TaskType taskType, int32_t id, int32_t tabId) const;

    // Builds the task-list entries of the current steps, then places the search spots.
    void SetAllStoryUIData();
    // Places the search buildings of the current search steps (slots from -10001 down,
    // one per search building of the pass, placed or not).
    void SetSearchPos();
    // Appends btnName to the option names of the story.
    void AddOptionBtn(int32_t storyId, const std::string& btnName);

    // The chapter title for the first step of a chapter (step 10102, or a step id whose
    // remainder by 10000 is 101): clears the window-change lock, opens "UIStoryTitleTip"
    // with the step id and, on its answer, clears the lock again and calls back. Any other
    // step calls back at once.
    void ShowMainStoryTitle(int32_t storyId, std::function<void()> callback);
    // The chapter-end notice when the next main step lies in another chapter (or there is
    // none), never for 10101: "UIStoryOverTip", then the callback; else the callback at once.
    void ShowMainStoryOver(int32_t storyId, std::function<void()> callback);
    // Maps the pub stories to the heroes of the player's pub missions, once per run.
    void SetPubHero();
};
