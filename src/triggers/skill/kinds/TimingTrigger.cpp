/*
 * Runs a timing step: Execute shows a test banner or raises the system's event, and then reports
 * in the same call.
 */
#include "triggers/skill/kinds/TimingTrigger.h"

#include "triggers/skill/SkillCore.h"
#include "triggers/skill/SkillSystem.h"
#include "triggers/skill/kinds/HudKinds.h"

void TimingTrigger::Init(TriggerValues& values) {
    MergeDefaults(values);
    ReadStartTime(values);
}

// Without a core there is no caster to show it over, so nothing appears.
void TimingTrigger::ShowHUDTiming(const std::shared_ptr<SkillCore>& skillCore) {
    if (skillCore) {
        ShowSkillNameTrigger::ShowOne("Prefab/HUD/skillname", "时机", skillCore->Our(),
                                      farsail::engine::Vec3(0, 100, 0), nullptr);
    }
}

void TimingTrigger::Execute(const std::shared_ptr<SkillCore>& skillCore,
                            const std::shared_ptr<TriggerRuningData>&, Callback callback) {
    SkillSystem& system = SkillSystem::Instance();
    if (system.IsSkillTest) {
        ShowHUDTiming(skillCore);
    } else if (system.TimingEvent) {
        system.TimingEvent();
    }
    // Comes last, so the event's handler has run before a child starts.
    if (callback) {
        callback(shared_from_this(), false);
    }
}
