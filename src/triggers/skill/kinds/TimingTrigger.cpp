#include "triggers/skill/kinds/TimingTrigger.h"

#include "triggers/skill/SkillSystem.h"

void TimingTrigger::Init(TriggerValues& values) {
    MergeDefaults(values);
    ReadStartTime(values);
}

void TimingTrigger::Execute(const std::shared_ptr<SkillCore>&, const std::shared_ptr<TriggerRuningData>&,
                            Callback callback) {
    SkillSystem& system = SkillSystem::Instance();
    if (!system.IsSkillTest && system.TimingEvent) {
        system.TimingEvent();
    }
    if (callback) {
        callback(shared_from_this(), false);
    }
}
