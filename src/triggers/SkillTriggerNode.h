#pragma once
// SkillTriggerNode: one node of a story or skill graph asset.
class SkillTriggerNode {
public:
    SkillTriggerNode() = default;
};
