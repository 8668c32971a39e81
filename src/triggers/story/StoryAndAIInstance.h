#pragma once
// StoryAndAIInstance: one story graph prepared for play. Its step roots are keyed by step
// id (the step definition's tabstoryId) in graph order, each knowing the click NPC of the
// step before it; the asset's RootTriggers are rewritten to those keys. A step's trigger
// tree is linked on its first play (SetChildData) and reused by later plays.
//
// Build checks the graph before anything plays: every root id names a node with a
// "useType" parameter, every step root has its "补充" child, step ids differ, every kind
// below a step root has a factory, no chain of children cycles without passing a step
// root, and the triggers of the instance stay within kMaxTriggers (one trigger per path
// to a node, which stacked diamonds double per level). A graph that fails is not built:
// the error names the node. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/tasks/TaskType.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"
#include "triggers/story/AbstractStoryAndAITrigger.h"

class ReadyMsc;
class SAIBackTrigger;
class SceneReadyTrigger;
class SkillTriggerNode;
class StoryAndAIAsset;

class StoryAndAIInstance {
public:
    using Ptr = AbstractStoryAndAITrigger::Ptr;
    using List = AbstractStoryAndAITrigger::List;

    // The most triggers one instance makes.
    static constexpr size_t kMaxTriggers = 100000;

    StoryAndAIInstance() = default;
    StoryAndAIInstance(const StoryAndAIInstance&) = delete;
    StoryAndAIInstance& operator=(const StoryAndAIInstance&) = delete;
    // Drops the links between the triggers it made (a story may link back to an earlier
    // step, so its triggers can hold each other).
    ~StoryAndAIInstance();

    // Builds the step roots of `data` (which it keeps and changes: root ids and the ids of
    // the step root nodes). The running core must be the story's (StoryAndAISystem::SetCore).
    static farsail::Result<std::shared_ptr<StoryAndAIInstance>> Build(std::shared_ptr<StoryAndAIAsset> data,
                                                                      int32_t storyId, TaskType taskType);

    int32_t OverIndex = 0;
    int32_t StoryAndAIId = 0;
    bool isUseed = false;
    farsail::OrderedMap<int32_t, std::shared_ptr<SceneReadyTrigger>> rootTriggers;
    farsail::OrderedMap<int32_t, std::shared_ptr<ReadyMsc>> rootOtherTriggers;
    int32_t LeftId = 0;
    int32_t RightId = 0;
    std::optional<std::vector<std::string>> targetStrs;
    std::shared_ptr<StoryAndAIAsset> OnData;
    std::shared_ptr<SAIBackTrigger> backTrigger;

    // The trigger of a node (StoryAndAITriggerMgr::CreateTrigger).
    farsail::Result<Ptr> GetTrigger(SkillTriggerNode& node);
    // Fills a step definition from its row of the running core's task table.
    void SetReadyMsc(ReadyMsc& ready, const std::string& id);
    // Links the trigger tree below `ready` from its node (see the top of this file); on a
    // failure `ready` keeps the children it had.
    farsail::Result<void> SetChildData(const Ptr& ready, const std::shared_ptr<SkillTriggerNode>& node);
    // Sorts a list, and every non-empty child list below it, by start time.
    static void SortTrigger(List& tirggers);
    // Clears the executed flag of every step root.
    void Reset();
    // The number of step roots of that kind name.
    int32_t GetTriggerCount(const std::string& typeName) const;
    // The triggers made so far.
    size_t TriggerCount() const { return m_made.size(); }

private:
    farsail::Result<void> CheckSteps() const;
    bool IsStepRoot(const SkillTriggerNode& node) const;

    std::vector<Ptr> m_made;
};
