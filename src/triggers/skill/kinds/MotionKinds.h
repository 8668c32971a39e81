#pragma once
// Kinds that move the caster along the movement curves:
// - "移动到目标" (MoveToTrigger) walks or dashes the caster to a battle position (in
//   "速度" mode the run lasts distance / BattleDis x the set's time; the set itself is
//   not changed), fading its skeleton with the z curve.
// - "结束" (BackTrigger) ends a branch: the last branch of a root range hands over to
//   the next usable root, or (and the last branch of the cast) returns the camera and
//   the caster home and ends the cast after its own report, 0.275 s later when the
//   world scene's hook answers true. Other branches do nothing.
// - "飞行物" (FlyTrigger) sends one projectile per index of the longer of its start and
//   end point lists (a shorter list repeats its first point) from the start points to
//   the end points, and reports when the last flight has ended; each holder goes
//   `stayTime` seconds after its own arrival. The count of a volley belongs to that
//   execution, so branches flying the same trigger at once each report once.
// A move without caster or end point reports at once instead of holding the cast.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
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
    void Execute(const std::shared_ptr<SkillCore>& skillCore,
                 const std::shared_ptr<TriggerRuningData>& runingData, Callback callback) override;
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
    void Execute(const std::shared_ptr<SkillCore>& skillCore,
                 const std::shared_ptr<TriggerRuningData>& runingData, Callback callback) override;
    void ExcuteCurvePos(const std::shared_ptr<SkillCore>& core, float delTime, Callback callback);
    void BackCall(const farsail::engine::Ref<farsail::engine::SceneObject>& our, Callback callback);
    // Skill test mode only: the seconds since the cast began go to the error log and the
    // banner "结束" rises over `our`.
    static void ShowOverStr(const farsail::engine::Ref<farsail::engine::SceneObject>& our);
};

class FlyTrigger : public AbstractSkillTrigger {
public:
    static constexpr const char* note = "飞行物";
    static constexpr bool isMoveCurve = true;
    using Unit = farsail::engine::Ref<farsail::engine::SceneObject>;
    // The flights of one execution and its pending report.
    struct Volley;

    FlyTrigger();

    int32_t begin = 0;
    int32_t end = 0;
    float beginPosx = 0;
    float beginPosy = 0;
    std::string prefabName;
    bool isSingle = false;
    float scale = 1;
    float stayTime = 0;
    float flyoutdeltime = 0;
    int32_t widthNum = 3;
    float matrixDisX = 0;
    float matrixDisY = 0;
    float posz = 0;
    std::string rotaTyle = "无";
    farsail::engine::Vec3 rota;
    bool rotaEnemy = false;
    std::string moveType = "时间";

    void Init(TriggerValues& values) override;
    Ptr Clone() override { return CloneDefault(); }
    void Execute(const std::shared_ptr<SkillCore>& skillCore,
                 const std::shared_ptr<TriggerRuningData>& runingData, Callback callback) override;

    // One flight of `begin` to the local point `endpos`; `callback` once it has ended.
    void Fly(const std::shared_ptr<SkillCore>& core, float delTime, const Unit& begin,
             farsail::engine::Vec3 endpos, const Unit& endTran, std::function<void(bool)> callback);
    void RotaFly(const std::shared_ptr<SkillCore>& core, float delTime, const Unit& begin);
    // Turns the projectile's right axis toward `end` (plus the curve ranges) from beginPos.
    void LookAt(const Unit& begin, farsail::engine::Vec2 beginPos, const Unit& end);
    static farsail::engine::Vec2 LookAt(farsail::engine::Vec2 end, farsail::engine::Vec2 begin) {
        return end - begin;
    }
    static farsail::engine::RoutineHandle PlayOne(const Unit& tran);
};
