#pragma once
// Kinds that act on the whole battle view and on time:
// - "相机震动" (CameraShakeTrigger) jitters the world root for `playTime` game seconds,
//   then puts it back (isResetPos) or leaves the last offset; it reports at the end.
// - "相机移动" (SkillCameraMoveTrigger) pans and zooms the world toward a battle
//   position along its curve (the world moves the other way); BackCamera returns the
//   world to its home position and scale along the "cameraDefault" set, read anew on
//   every call. A pan without a world or without an end point reports at once.
// - "时间变化" (TimeChangeTrigger) drives the play speed along its x curve and restores
//   the speed from before the run at the end (both only while the cast's caster exists).
// - "颜色改变" (ModifyColorTrigger) and "屏幕颜色变化" (BlackScreenTrigger) only declare
//   their parameters: firing them does nothing and never reports, so nodes below them
//   never run.
//
// Each run keeps its own state (a shake's home position and offset live in the run,
// not in the trigger), so overlapping runs of one trigger do not disturb each other.
// A shake without a world reports at once instead of holding the cast.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Routine.h"

#include "triggers/skill/AbstractSkillTrigger.h"

class CameraShakeTrigger : public AbstractSkillTrigger {
public:
    static constexpr const char* note = "相机震动";

    CameraShakeTrigger();

    float playTime = 0;
    float rang = 0;
    float rangY = 0;
    bool isResetPos = true;

    void Init(TriggerValues& values) override;
    Ptr Clone() override { return CloneDefault(); }
    void Execute(const std::shared_ptr<SkillCore>& skillCore,
                 const std::shared_ptr<TriggerRuningData>& runingData, Callback callback) override;
};

class SkillCameraMoveTrigger : public AbstractSkillTrigger {
public:
    using Action = std::function<void()>;
    static constexpr const char* note = "相机移动";
    static constexpr bool isMoveCurve = true;

    SkillCameraMoveTrigger();

    int32_t end = 0;

    void Init(TriggerValues& values) override;
    Ptr Clone() override { return CloneDefault(); }
    void Execute(const std::shared_ptr<SkillCore>& skillCore,
                 const std::shared_ptr<TriggerRuningData>& runingData, Callback callback) override;
    void ExcuteCurvePos(const std::shared_ptr<SkillCore>& core, float delTime,
                        const std::shared_ptr<TriggerRuningData>& runingData, Callback callback);

    // Returns the world home within backTime (about 50 x backTime x the set's time
    // steps); without a world nothing happens and `callback` never runs. A zoom
    // reference of 0 keeps the zoom as it is.
    static void BackCamera(float backTime, Action callback = nullptr);
    // A routine, not started, that slides the world home by at most 0.01 a frame.
    static farsail::engine::Routine MoveBack(Action callback);
};

class TimeChangeTrigger : public AbstractSkillTrigger {
public:
    static constexpr const char* note = "时间变化";
    static constexpr bool isMoveCurve = true;

    TimeChangeTrigger();

    void Init(TriggerValues& values) override;
    Ptr Clone() override { return CloneDefault(); }
    void Execute(const std::shared_ptr<SkillCore>& skillCore,
                 const std::shared_ptr<TriggerRuningData>& runingData, Callback callback) override;
    void ExcuteCurvePos(const std::shared_ptr<SkillCore>& core, float delTime, Callback callback);
};

class ModifyColorTrigger : public AbstractSkillTrigger {
public:
    static constexpr const char* note = "颜色改变";
    static constexpr const char* curveNames = "r:g:b:a";

    ModifyColorTrigger();

    float time = 0;

    void Init(TriggerValues& values) override;
    Ptr Clone() override { return CloneDefault(); }
    void Execute(const std::shared_ptr<SkillCore>&, const std::shared_ptr<TriggerRuningData>&,
                 Callback) override {}
};

class BlackScreenTrigger : public AbstractSkillTrigger {
public:
    static constexpr const char* note = "屏幕颜色变化";

    BlackScreenTrigger();

    float time = 0;
    float useTime = 0;
    float changeAlpha = 0;
    float showAlpha = 0;
    bool isAdd = false;

    void Init(TriggerValues& values) override;
    Ptr Clone() override { return CloneDefault(); }
    void Execute(const std::shared_ptr<SkillCore>&, const std::shared_ptr<TriggerRuningData>&,
                 Callback) override {}
};
