#pragma once
// The presentation kinds of the story graphs:
//   "飞行物"   SAIFlyTrigger            flies a copy of the begin actor carrying the template to
//                                      the end actor along the curve; reports after the stay time
//   "播放特效" SAIPlayEffectTrigger     shows an effect on an actor for `time` seconds, then reports
//   "播放动画" SAIPlayAnimationTrigger  plays a skeleton animation; a non-looping one reports when
//                                      it completes (after the hold time), a looping one never
//   "播放声音" SAIPlaySoundTrigger      starts loading the clip and reports at once
//   "飘字"     SAIShowSkillNameTrigger  queues a toast and reports after the show time
//   "时机"     SAITimingTrigger         raises the story's timing action (a label in test mode)
//                                      and reports at once
// A missing template or actor is logged and reported (so the story goes on); the animation
// kind reports a missing actor silently. A flight stopped by a new story start destroys its
// carrier after the stay time and reports nothing. Main thread only.
#include <memory>
#include <optional>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "triggers/StoryKinds.gen.h"
#include "triggers/story/MoveTriggers.h"

namespace farsail::engine {
class Template;
}
namespace farsail::skeleton {
class AnimationState;
class SkeletonAnimation;
class TrackEntry;
}  // namespace farsail::skeleton

class SAIFlyTrigger : public SAIFlyTriggerParams {
public:
    using Node = farsail::engine::Ref<farsail::engine::SceneObject>;

    // Local x and angle of the begin actor's object at the first run, and -60.
    std::optional<OldPosData> oldPosData;

    void Init(TriggerValues& values, bool isHaveChild) override { InitParams(values, isHaveChild); }
    Ptr Clone() override { return std::make_shared<SAIFlyTrigger>(); }
    void Execute(const std::shared_ptr<StoryTriggerRuningData>& runingData, Callback callback) override;

    // Moves `begin` to endpos (x, angle, z) along the move curve; callback(isOverCall) once,
    // false at the curve's end, true when a new story start stops the flight.
    void Fly(const std::shared_ptr<StoryAndAICore>& core, float delTime, const Node& begin,
             farsail::engine::Vec3 endpos, const Node& endTran, std::function<void(bool)> callback);
    // Turns `begin` along the rotation curve until the curve ends or `begin` is gone.
    void RotaFly(const std::shared_ptr<StoryAndAICore>& core, float delTime, const Node& begin);
    // Points begin's right side at end's world position shifted by the move curve's x and y
    // ranges, in the x-y plane.
    void LookAt(const Node& begin, const Node& end);

private:
    void Launch(farsail::engine::Template* prefab, Callback callback);
};

class SAIPlayEffectTrigger : public SAIPlayEffectTriggerParams {
public:
    void Init(TriggerValues& values, bool isHaveChild) override { InitParams(values, isHaveChild); }
    Ptr Clone() override { return std::make_shared<SAIPlayEffectTrigger>(); }
    void Execute(const std::shared_ptr<StoryTriggerRuningData>& runingData, Callback callback) override;
};

class SAIPlayAnimationTrigger : public SAIPlayAnimationTriggerParams {
public:
    std::string aniName = "idle";
    // The completion action of the latest run; cleared once called.
    Callback ExecuteCallBack;

    // "动画名字" when it is not empty, else "可选动画".
    void Init(TriggerValues& values, bool isHaveChild) override;
    Ptr Clone() override { return std::make_shared<SAIPlayAnimationTrigger>(); }
    void Execute(const std::shared_ptr<StoryTriggerRuningData>& runingData, Callback callback) override;

    // The completion of the animation played by `skeleton`.
    void End(const farsail::engine::Ref<farsail::skeleton::SkeletonAnimation>& skeleton,
             farsail::skeleton::TrackEntry& entry);
    // After the hold: time scale 1, the default animation when asked and nothing plays, report.
    void Over(const farsail::engine::Ref<farsail::skeleton::SkeletonAnimation>& skeleton);

private:
    void Report();
};

class SAIPlaySoundTrigger : public SAIPlaySoundTriggerParams {
public:
    void Init(TriggerValues& values, bool isHaveChild) override { InitParams(values, isHaveChild); }
    Ptr Clone() override { return std::make_shared<SAIPlaySoundTrigger>(); }
    void Execute(const std::shared_ptr<StoryTriggerRuningData>& runingData, Callback callback) override;
};

class SAIShowSkillNameTrigger : public SAIShowSkillNameTriggerParams {
public:
    void Init(TriggerValues& values, bool isHaveChild) override { InitParams(values, isHaveChild); }
    Ptr Clone() override { return std::make_shared<SAIShowSkillNameTrigger>(); }
    void Execute(const std::shared_ptr<StoryTriggerRuningData>& runingData, Callback callback) override;
};

class SAITimingTrigger : public SAITimingTriggerParams {
public:
    // Frames the test-mode label rises and fades.
    static constexpr int kLabelFrames = 100;

    void Init(TriggerValues& values, bool isHaveChild) override { InitParams(values, isHaveChild); }
    Ptr Clone() override { return std::make_shared<SAITimingTrigger>(); }
    void Execute(const std::shared_ptr<StoryTriggerRuningData>& runingData, Callback callback) override;

    // The test-mode label "时机" over the story's own actor, under the story HUD parent.
    static void ShowHUDTiming(const std::shared_ptr<StoryAndAICore>& core);
};
