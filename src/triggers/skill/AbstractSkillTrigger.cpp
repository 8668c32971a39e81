/*
 * Completes a node's parameter map with defaults for missing keys only, so stored values win, and
 * then reads the start time from it through a lookup that tolerates absent keys.
 */
#include "triggers/skill/AbstractSkillTrigger.h"

#include "triggers/skill/PlayAnimationTrigger.h"

AbstractSkillTrigger::AbstractSkillTrigger() {
    valuesDefault["_startTime"] = std::make_shared<TriggerTen>("开始时间", "float", false, 0.0f, "");
}

void AbstractSkillTrigger::MergeDefaults(TriggerValues& values) const {
    for (const auto& [key, value] : valuesDefault) {
        if (values.find(key) == values.end()) {
            values[key] = value;
        }
    }
}

void AbstractSkillTrigger::ReadStartTime(const TriggerValues& values) {
    // A key that is absent or holds null leaves _startTime unchanged, 0 in a new trigger.
    if (const TriggerTen* start = Param(values, "_startTime")) {
        _startTime = start->floatValue;
    }
}

ISkillTrigger::Ptr AbstractSkillTrigger::CloneDefault() {
    return std::make_shared<PlayAnimationTrigger>();
}

const TriggerTen* AbstractSkillTrigger::Param(const TriggerValues& values, const std::string& key) {
    auto found = values.find(key);
    return found != values.end() ? found->second.get() : nullptr;
}
