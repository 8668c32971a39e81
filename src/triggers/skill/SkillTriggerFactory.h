#pragma once
// Factories of the skill trigger kinds: one per kind name in SkillTriggerMgr.
#include <memory>

#include "triggers/skill/AbstractSkillTrigger.h"

class ISkillTriggerFactor {
public:
    virtual ~ISkillTriggerFactor() = default;
    virtual std::shared_ptr<AbstractSkillTrigger> CreateTrigger() = 0;
};

template <class T>
class SkillTriggerFactory : public ISkillTriggerFactor {
public:
    std::shared_ptr<AbstractSkillTrigger> CreateTrigger() override { return std::make_shared<T>(); }
};
