#pragma once
// TimingTrigger, kind "时机": marks an authored moment of a cast. Outside skill test
// mode it raises SkillSystem::TimingEvent (when the script assembly set one); in test
// mode the banner "时机" rises over the caster instead and the event is not raised.
// In every case it reports at once, so its children
// start in the same frame.
#include <memory>

#include "triggers/skill/AbstractSkillTrigger.h"

class TimingTrigger : public AbstractSkillTrigger {
public:
    static constexpr const char* note = "时机";

    void Init(TriggerValues& values) override;
    Ptr Clone() override { return CloneDefault(); }
    void Execute(const std::shared_ptr<SkillCore>& skillCore,
                 const std::shared_ptr<TriggerRuningData>& runingData, Callback callback) override;
    // The test banner of a timing step over the caster.
    static void ShowHUDTiming(const std::shared_ptr<SkillCore>& skillCore);
};
