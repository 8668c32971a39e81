#pragma once
// PlayAnimationTrigger, kind "播放动画": plays a skeleton animation on the caster or
// the targets and reports once it has finished. What is here: its parameters and
// their reading (it is also what every kind's Clone gives). Playing the animation
// is not built yet: Execute logs that and does not report, and the kind is not
// registered with the factory.
#include <memory>
#include <string>

#include "triggers/skill/AbstractSkillTrigger.h"

class PlayAnimationTrigger : public AbstractSkillTrigger {
public:
    static constexpr const char* note = "播放动画";

    PlayAnimationTrigger();

    bool isOur = true;
    std::string aniName = "idle";
    float time = 0;
    bool isUseDefaultAniByEnd = false;
    float PlaySpeed = 1;

    void Init(TriggerValues& values) override;
    Ptr Clone() override { return CloneDefault(); }
    void Execute(const std::shared_ptr<SkillCore>& skillCore, const std::shared_ptr<TriggerRuningData>& runingData,
                 Callback callback) override;
};
