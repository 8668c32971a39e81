#pragma once
// SkillInstance: a playable skill built from its asset: the root "消耗目标"
// triggers sorted by (target group, first target, sort) and, below each, the
// trigger tree of the node's children sorted by start time (stable sorts: equal
// keys keep their authoring order). Building fails ("no have this typeName:" ...)
// for an unknown kind, a root id without a node, a root of another kind, a cycle
// of children or more than limits::kMaxGraphNodes triggers.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Result.h"
#include "triggers/skill/ISkillTrigger.h"
#include "triggers/skill/SkillAsset.h"
#include "triggers/skill/UseTargetTrigger.h"

class SkillInstance {
public:
    SkillInstance() = default;

    int32_t SkillId = 0;
    bool isUseed = false;
    std::vector<std::shared_ptr<UseTargetTrigger>> rootTriggers;
    int32_t LeftId = 0;
    int32_t RightId = 0;
    std::optional<std::vector<std::string>> targetStrs;

    static farsail::Result<std::shared_ptr<SkillInstance>> Build(const SkillAsset& data);

    // The trigger of a node (SkillTriggerMgr::CreateTrigger).
    static farsail::Result<std::shared_ptr<AbstractSkillTrigger>> GetTrigger(SkillTriggerNode& trigger);
    void SortRootTrigger();
    static void SortTrigger(const std::shared_ptr<ISkillTrigger::List>& tirggers);
    // Reset on every root (children are not reset).
    void Reset();
    int32_t GetTriggerCount(const std::string& typeName) const;
};
