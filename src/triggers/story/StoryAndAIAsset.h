#pragma once
// StoryAndAIAsset: the stored graph of one story, "Res/StoryAndAI/" [+ "tab/"] + the task
// type's name + "/" + the story id (".bytes").
//
// Stored form (AssetCodec, tag "StoryAndAIAsset"): RootTriggers, RePlayTriggers,
// AllTriggers, scrollPos, MaxStoryAndAIIndex, TargetIds, TargetsLen, LeftHeroId,
// RightHeroId, maskTaskType. The nodes are written once, flat, in AllTriggers, with their
// parents and children as node ids (the shared node codec of the graph assets), so the
// depth of the bytes does not grow with the graph; reading links the ids back into the
// shared node objects (children in stored order). A node stored under another key than
// its id, a repeated id, a link to a missing node or more nodes than the graph cap do not
// decode. A story graph may link back to an earlier step root (a cycle through step roots).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "features/tasks/TaskType.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"
#include "triggers/SkillTriggerNode.h"
#include "util/MathTool.h"
#include "util/ReadAndSaveTool1.h"

class StoryAndAIAsset : public ReadAndSaveTool1<StoryAndAIAsset> {
public:
    static constexpr std::string_view kAssetTag = "StoryAndAIAsset";

    std::vector<int32_t> RootTriggers;
    std::vector<int32_t> RePlayTriggers;
    farsail::OrderedMap<int32_t, std::shared_ptr<SkillTriggerNode>> AllTriggers;
    Vector2Asset scrollPos;
    int32_t MaxStoryAndAIIndex = 0;
    std::optional<std::vector<std::string>> TargetIds;
    int32_t TargetsLen = 0;
    int32_t LeftHeroId = 1001;
    int32_t RightHeroId = 1002;
    TaskType maskTaskType = TaskType::main;

    StoryAndAIAsset() = default;
    StoryAndAIAsset(const StoryAndAIAsset&) = delete;
    StoryAndAIAsset& operator=(const StoryAndAIAsset&) = delete;
    // Drops the child links of the nodes: a graph that links back to an earlier step root
    // holds itself through them and would otherwise never be freed.
    ~StoryAndAIAsset();

    // "Res/StoryAndAI/".
    static std::string SavePath();
    // The asset path of a story graph (without the extension).
    static std::string AssetPath(int32_t StoryAndAIId, TaskType taskType, bool isByTab);
    // The graph of a story; a fresh asset when there is none; an error naming the path
    // (logged once by the reader) when its bytes do not decode.
    static farsail::Result<std::shared_ptr<StoryAndAIAsset>> ReadStoryAndAI(int32_t StoryAndAIId,
                                                                            TaskType taskType, bool isByTab);
    // Stamps rootIndex on every node reachable from `trigger` through its children without
    // passing through a step root (step roots met as children are neither stamped nor
    // entered). Each node is visited once, so a cycle ends the walk.
    static void SetTriggerRootIndex(SkillTriggerNode& trigger, int32_t rootIndex);

    // Editor: whether the graph file exists in the data folder (no "tab/" form). An id that
    // is not decimal digits answers false and touches nothing.
    static bool IsHaveAsset(const std::string& StoryAndAIId, TaskType taskType);
    // Editor: the checked save of this graph to the data folder under its asset path.
    [[nodiscard]] farsail::Result<void> SaveToFile(int32_t StoryAndAIId, TaskType taskType,
                                                   bool isByTab) const;

    void PackAsset(farsail::asset::Writer& w) const;
    void UnpackAsset(const farsail::asset::Node& n);
};
