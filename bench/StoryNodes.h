#pragma once
// Story graph builders for the story benchmarks: a talk stand-in that reports at once,
// a node of a kind with its start time, and a parent-child link.
#include <memory>
#include <string>

#include "triggers/SkillTriggerNode.h"
#include "triggers/TriggerTen.h"
#include "triggers/story/AbstractStoryAndAITrigger.h"
#include "triggers/story/StoryAndAIAsset.h"

namespace farsail::bench {

// Counts the talks fired.
inline long g_storyTalksFired = 0;

class StoryTalk : public AbstractStoryAndAITrigger {
public:
    void Init(TriggerValues& values, bool isHaveChild) override {
        IsHaveChild = isHaveChild;
        _startTime = values.at("_startTime")->floatValue;
    }
    Ptr Clone() override { return std::make_shared<StoryTalk>(); }
    void Execute(const std::shared_ptr<StoryTriggerRuningData>&, Callback callback) override {
        ++g_storyTalksFired;
        callback(shared_from_this());
    }
};

inline std::shared_ptr<SkillTriggerNode> MakeStoryNode(StoryAndAIAsset& asset, int32_t id,
                                                       const std::string& kind, float start) {
    auto node = std::make_shared<SkillTriggerNode>();
    node->Id = id;
    node->nodeName = kind;
    node->isStory = true;
    node->values["_startTime"] =
        std::make_shared<TriggerTen>("开始时间", "float", false, start, std::nullopt);
    asset.AllTriggers[id] = node;
    return node;
}

inline void LinkStoryNodes(const std::shared_ptr<SkillTriggerNode>& parent,
                           const std::shared_ptr<SkillTriggerNode>& child) {
    parent->childs.push_back(child);
    child->parents.push_back(parent);
}

}  // namespace farsail::bench
