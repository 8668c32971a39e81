#pragma once
// StoryAndAISystem: the story player. It registers the story kinds, builds story
// instances (replacing the running core) and plays one step at a time.
//
// A play fires the step root on a clock that advances 0.02 (single precision) per frame,
// whatever the frame time: start time 0 fires inside PlayerStoryAndAI. A trigger that
// calls back has its children played as a list run: a pass per frame in list order, each
// child firing once the game time since its parent called back reaches its start time;
// the run ends in the pass that fires the last one. One callback serves a routine; a
// trigger that calls back twice starts its children twice. Every routine is registered in
// SceneMainData::runingFun, which the next play stops (ClearFun).
//
// Safe outcomes beyond the player's own rules: a story that cannot be built answers an
// error naming story, task type and node (logged once) and leaves the running core as it
// was; a play of a step id the instance does not have logs one error and changes nothing.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "boot/Single2.h"
#include "features/tasks/TaskType.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "triggers/story/AbstractStoryAndAITrigger.h"
#include "triggers/story/StoryRecords.h"

class GotoBattleTrigger;
class SceneReadyTrigger;
class SkillTriggerNode;
class StoryAndAIAsset;
class StoryAndAICore;
class StoryAndAIInstance;

class StoryAndAISystem : public Single2<StoryAndAISystem> {
public:
    using Node = farsail::engine::Ref<farsail::engine::SceneObject>;
    using Ptr = AbstractStoryAndAITrigger::Ptr;
    using List = AbstractStoryAndAITrigger::List;
    // continueType, gotoId.
    using OverAction = std::function<void(const std::string&, int32_t)>;
    // Option paths already worked out, by node.
    using FatherMemo = std::unordered_map<const SkillTriggerNode*, std::string>;

    // Seconds the root clock advances per frame.
    static constexpr float kRootStep = 0.02f;

    StoryAndAISystem();

    bool IsJump = false;
    int32_t gotoBattleSceneReadyOnIndex = 0;
    bool isStoryShowSceneNpc = false;
    bool isStoryGotoBattle = false;
    std::shared_ptr<GotoBattleTrigger> gotoBattleTrigger;
    std::shared_ptr<CheckingData> checkingData = std::make_shared<CheckingData>();
    std::vector<std::string> curveMoveNames;
    std::vector<std::string> curveMoveNamesHaveNew;
    float PlaySpeed = 1;
    int32_t RePlayId = -1;
    bool IsRePlaying = false;
    bool IsCLickRePlay = false;
    farsail::engine::Vec2 MiddlePos;
    std::string DefaultAniName = "idle";
    int32_t SkelScale = 1;
    int32_t EffectScale = 60;
    std::vector<Node> CameraTrans;
    Node Fly;
    Node Middle;
    Node AllMiddle;
    Node HudParent;
    bool isOpenEditor = false;
    bool isOpenByLogin = false;
    std::shared_ptr<StoryAndAIInstance> OnStoryAndAI;
    std::function<void()> TimingEvent;
    std::function<void()> SomeOneBack;
    bool IsStoryAndAITest = false;
    float BeginTime = 0;
    farsail::OrderedMap<int32_t, std::shared_ptr<StoryAndAIInstance>> InstanceStoryAndAIPool;
    int32_t oldSceneName = 0;
    bool isPlay3D = false;

    // Registers the story kinds in table order (those not waiting for their class).
    void Init();
    // Always a new instance (NewStoryAndAIInstance).
    farsail::Result<std::shared_ptr<StoryAndAIInstance>> GetStoryAndAIInstance(int32_t StoryAndAIId,
                                                                               TaskType taskType, bool isTab);
    // Reads the graph, replaces the running core (SetCore) and builds the instance; on a
    // failure the previous core stays.
    farsail::Result<std::shared_ptr<StoryAndAIInstance>> NewStoryAndAIInstance(int32_t StoryAndAIId,
                                                                               TaskType taskType, bool isTab);
    // A new running core for the story (keeping the step being played) and the step roots'
    // ids stamped on the nodes below them.
    void SetCore(StoryAndAIAsset& data, int32_t storyId, TaskType taskType);
    void PlayerStoryAndAI(const std::shared_ptr<StoryAndAIInstance>& storyandaiinstance, int32_t onIndex,
                          int32_t storyId, TaskType taskType, OverAction oneOver, OverAction allOver);
    // Started routines (on MonoTool); an empty handle when the routine ended at once.
    farsail::engine::RoutineHandle PlayStoryAndAITrigger(Ptr trigger,
                                                         std::shared_ptr<StoryTriggerRuningData> runingData,
                                                         std::shared_ptr<StoryAndAICore> storyandaicore);
    farsail::engine::RoutineHandle PlayStoryAndAITrigger(std::shared_ptr<List> triggers,
                                                         std::shared_ptr<StoryTriggerRuningData> runingData,
                                                         std::shared_ptr<StoryAndAICore> storyandaicore,
                                                         Ptr father);
    // The played instance has ready.OnIndex + 1 step roots.
    bool AllRootIsUsed(const SceneReadyTrigger& ready) const;
    // The option path above a node: its parents' paths in parent order, then its own
    // "btnName" when it is an option. A cycle of parents is an error naming a node.
    static farsail::Result<std::string> GetFatherOption(const std::shared_ptr<SkillTriggerNode>& data);
    static farsail::Result<std::string> GetFatherOption(const std::shared_ptr<SkillTriggerNode>& data,
                                                        FatherMemo& memo);
    // Stops every registered routine, calling its callback with true, and empties the list.
    void ClearFun();
    void StopFollow();
    // Editor option lists: "-1", then "name_id" of the scene's NPCs ("npc"), buildings
    // ("建筑物") or portals ("传送阵", labelled with the scene's own name).
    std::vector<std::string> GetSceneTypeNames(int32_t sceneId, const std::string& type);
    void RecycleStoryAndAIInstance(const std::shared_ptr<StoryAndAIInstance>&) {}
    void Reset() {}

    // ---- the story state kept in SceneMainData
    static std::shared_ptr<StoryAndAICore> storyAndAICore();
    static bool isPlayingStory();
    static void isPlayingStory(bool value);

private:
    AbstractStoryAndAITrigger::Callback Completion(std::shared_ptr<StoryTriggerRuningData> runingData,
                                                   std::shared_ptr<StoryAndAICore> core);
};
