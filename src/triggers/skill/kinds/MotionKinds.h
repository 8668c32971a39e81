#pragma once
// Kinds that move the caster along the movement curves:
// - "移动到目标" (MoveToTrigger) walks or dashes the caster to a battle position (in
//   "速度" mode the run lasts distance / BattleDis x the set's time; the set itself is
//   not changed), fading its skeleton with the z curve.
// - "结束" (BackTrigger) ends a branch: the last branch of a root range hands over to
//   the next usable root, or (and the last branch of the cast) returns the camera and
//   the caster home and ends the cast after its own report, 0.275 s later when the
//   world scene's hook answers true. Other branches do nothing.
// A move without caster or end point reports at once instead of holding the cast.
#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "triggers/skill/AbstractSkillTrigger.h"

class MoveToTrigger : public AbstractSkillTrigger {
public:
    static constexpr const char* note = "移动到目标";
    static constexpr bool isMoveCurve = true;

    MoveToTrigger();

    int32_t end = 1;
    std::string moveType = "时间";
    float endZ = 0;

    void Init(TriggerValues& values) override;
    Ptr Clone() override { return CloneDefault(); }
    void Execute(const std::shared_ptr<SkillCore>& skillCore, const std::shared_ptr<TriggerRuningData>& runingData,
                 Callback callback) override;
    void ExcuteCurvePos(const std::shared_ptr<SkillCore>& core, float delTime,
                        const std::shared_ptr<TriggerRuningData>& runingData, Callback callback);
};

class BackTrigger : public AbstractSkillTrigger {
public:
    static constexpr const char* note = "结束";
    static constexpr bool isMoveCurve = true;
    // Seconds the end waits when the world scene's hook answers true.
    static constexpr float kHookWait = 0.275f;

    BackTrigger();

    std::string moveType = "时间";

    void Init(TriggerValues& values) override;
    Ptr Clone() override { return CloneDefault(); }
    void Execute(const std::shared_ptr<SkillCore>& skillCore, const std::shared_ptr<TriggerRuningData>& runingData,
                 Callback callback) override;
    void ExcuteCurvePos(const std::shared_ptr<SkillCore>& core, float delTime, Callback callback);
    void BackCall(const farsail::engine::Ref<farsail::engine::SceneObject>& our, Callback callback);
    // Skill test mode only: the seconds since the cast began go to the error log.
    static void ShowOverStr(const farsail::engine::Ref<farsail::engine::SceneObject>& our);
};
