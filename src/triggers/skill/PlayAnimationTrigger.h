#pragma once
// PlayAnimationTrigger, kind "播放动画": plays a skeleton animation (on the unit's
// child "spine") on the caster or on each target of the branch, and reports once:
// `time` seconds after the first of its units completed the animation (at once for
// "die", which leaves the unit as it is). The first "atk" event of each started
// animation plays the children of the trigger's first "事件帧" child. A unit whose
// skeleton refuses the animation makes the step report at once; later targets are
// left alone.
//
// Every Execute keeps its own pending report and run data, so several branches
// running one trigger at once each report once. A missing caster reports at once
// instead of holding the cast. Also what every kind's Clone gives.
#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "triggers/skill/AbstractSkillTrigger.h"

class PlayAnimationTrigger : public AbstractSkillTrigger {
public:
    static constexpr const char* note = "播放动画";

    PlayAnimationTrigger();

    bool isOur = true;
    std::string aniName = "idle";
    float time = 0;
    bool isUseDefaultAniByEnd = true;
    float PlaySpeed = 1;

    void Init(TriggerValues& values) override;
    Ptr Clone() override { return CloneDefault(); }
    void Execute(const std::shared_ptr<SkillCore>& skillCore,
                 const std::shared_ptr<TriggerRuningData>& runingData, Callback callback) override;

    // The pending report and run data of one Execute.
    struct Run;

private:
    bool oneSke(const farsail::engine::Ref<farsail::engine::SceneObject>& target,
                const std::shared_ptr<Run>& run);
};
