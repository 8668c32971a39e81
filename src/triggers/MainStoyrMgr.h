#pragma once
// MainStoyrMgr: the story manager. So far it holds what the task lists and the story
// runner read: the player's tasks by type, the story progress, the one-time filling of
// the pub heroes, the talk bubble whose typing a press may finish, the NPCs a story waits
// for while they walk, the story-scene versions of the steps, the end-of-step and
// end-of-story actions of the play, and the chapter title notice.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boot/Single2.h"
#include "features/tasks/TaskType.h"
#include "triggers/story/StoryCache.h"
#include "util/OrderedMap.h"

class SceneReadyTrigger;
class StoryAndAIInstance;
class TalkMsc;

class MainStoyrMgr : public Single2<MainStoyrMgr> {
public:
    template <typename K, typename V>
    using Map = farsail::OrderedMap<K, V>;
    // continueType, gotoId.
    using OverAction = std::function<void(const std::string&, int32_t)>;

    // Task type -> task id -> state (0: in progress).
    Map<std::int32_t, Map<std::int32_t, std::int32_t>> AllTaskSer;
    // The story progress (finished steps, owned tasks, search states).
    StoryCache storyData;

    // The talk bubble whose typing a press may finish (set by the click-through NPC
    // bubbles; read by the script assembly).
    std::shared_ptr<TalkMsc> NowTalkMsc;

    // NPC ids still walking in the running story: the script side adds them, each NPC
    // takes itself off when its walk ends; the last one to leave runs StoryTalkDeleAction.
    std::vector<std::int32_t> StoryMovingNpcs;
    std::function<void()> StoryTalkDeleAction;

    // Play a step in its separate story scene when it has one.
    bool isUse3DScene = true;
    // The story-scene instances (graphs read without "tab/") by task type and story id.
    Map<TaskType, Map<int32_t, std::shared_ptr<StoryAndAIInstance>>> CheckingInstances3D;
    // Per story, its story-scene step roots by step id.
    Map<TaskType, Map<int32_t, Map<int32_t, std::shared_ptr<SceneReadyTrigger>>>> SceneReady3D;
    // The end-of-step and end-of-story actions of the play (handed over by the runner).
    OverAction OnePlayOver;
    OverAction AllPlayOver;

    // Set by the first SetPubHero of the run.
    bool pubHeroSet = false;

    // Fills the map of pub task to hero once per run (later calls do nothing). The filling
    // itself belongs to the story manager's own rules; here it records that it was asked.
    void SetPubHero() { pubHeroSet = true; }

    // The story-scene step root of step tabId of story id; null when there is none.
    std::shared_ptr<SceneReadyTrigger> GetSceneReady3D(TaskType taskType, int32_t id, int32_t tabId) const;
    // The chapter title for the first step of a chapter (step 10102, or a step id whose
    // remainder by 10000 is 101): clears the window-change lock, opens "UIStoryTitleTip"
    // with the step id and, on its answer, clears the lock again and calls back. Any other
    // step calls back at once.
    void ShowMainStoryTitle(int32_t storyId, std::function<void()> callback);
};
