#pragma once
// CurveData: a named set of keyframed curves with one duration, one asset per name
// under "Res/Skill/Curve/". Graph nodes keep their own sets; shared sets come from
// CurveMgr by name.
//
// The routines step the curves once per frame on the scheduler (MonoTool): the
// first step runs before the routine returns. The increment per frame is
// delTime / T, multiplied (except by ExcuteCurveTimeMove) by the engine's time scale
// read once at the start; a scale of 0 is read as kMinTimeScale so that a run still
// ends. A forward step adds the increment before testing, so the first values handed
// out are those at one increment. A set time of 0 is rewritten in the set (0.25 or 1,
// seen by every user of a shared set) except by ExcuteCurveMove, which then steps
// 4 × delTime. Every routine but ExcuteCurveTimeMove and ExcuteRotaCurveMove first
// puts an empty curve into a missing sumCurveYS. `addcallback` is accepted and
// ignored. The callbacks get false (a cut-short run is reported as true only by the
// skill player's clear); a stopped routine calls nothing again. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/OrderedMap.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "triggers/curve/CurveAsset.h"
#include "util/MathTool.h"
#include "util/ReadAndSaveTool1.h"

class CurveData : public ReadAndSaveTool1<CurveData> {
public:
    using MoveAction = std::function<void(float x, float y, float z, float yS)>;
    using XAction = std::function<void(float x)>;
    using XYZAction = std::function<void(float x, float y, float z)>;
    using VecAction = std::function<void(farsail::engine::Vec3)>;
    using Callback = std::function<void(bool)>;
    using OtherCurves = farsail::OrderedMap<std::string, std::shared_ptr<CurveAsset>>;

    static constexpr std::string_view kAssetTag = "CurveData";
    // The smallest time scale the routines step with.
    static constexpr float kMinTimeScale = 0.01f;

    CurveData() = default;
    explicit CurveData(std::string _name);

    bool xIsHaveTarget = true;
    bool yIsHaveTarget = true;
    float xTargetModify = 0;  // not stored
    float yTargetModify = 0;  // not stored
    float time = 1;
    float time1 = 1;
    std::string moveName;
    float scale = 1;
    std::optional<Vector3Asset> begin = Vector3Asset();
    std::optional<Vector3Asset> end = Vector3Asset();
    std::shared_ptr<CurveAsset> sumCurveX = std::make_shared<CurveAsset>();
    std::shared_ptr<CurveAsset> sumCurveY = std::make_shared<CurveAsset>();
    std::shared_ptr<CurveAsset> sumCurveYS = std::make_shared<CurveAsset>();  // may be absent in a file
    std::shared_ptr<CurveAsset> sumCurveZ = std::make_shared<CurveAsset>();
    std::optional<OtherCurves> otherCurves;  // absent in a new set

    static std::string SavePath() { return "Res/Skill/Curve/"; }
    // The stored set of that name; a default set of that name when there is none, when
    // the name is no plain asset name (".." steps, absolute, '\\', NUL) or when its
    // bytes do not decode (logged by the reader). Never null.
    static std::shared_ptr<CurveData> ReadToFile(const std::string& _name);
    // Whether `name` may be put into an asset path.
    static bool IsAssetName(std::string_view name);

    std::shared_ptr<CurveData> Copy() const;

    farsail::engine::RoutineHandle ExcuteCurveMove(float delTime, MoveAction moveAction, Callback callback,
                                                   bool addcallback = false, float _time = -1);
    farsail::engine::RoutineHandle ExcuteCurveMoveSpeed(float delTime, MoveAction moveAction,
                                                        Callback callback, bool addcallback = false);
    farsail::engine::RoutineHandle ExcuteCurveWhite(float delTime, XAction moveAction, Callback callback,
                                                    bool addcallback = false);
    farsail::engine::RoutineHandle ExcuteCurveBlack(float delTime, XAction moveAction, Callback callback,
                                                    bool addcallback = false);
    void ExcuteHudMove(float delTime, MoveAction moveAction, std::function<void()> callback);
    farsail::engine::RoutineHandle ExcuteCurveMoveBack(float delTime, MoveAction moveAction,
                                                       Callback callback, bool addcallback = false);
    farsail::engine::RoutineHandle ExcuteCurveTimeMove(float delTime, XYZAction moveAction, Callback callback,
                                                       bool addcallback = false);
    farsail::engine::RoutineHandle ExcuteRotaCurveMove(float delTime, VecAction moveAction);

    // Stored form, in this order: xIsHaveTarget, yIsHaveTarget, time, time1, moveName,
    // scale, begin, end, sumCurveX, sumCurveY, sumCurveYS, sumCurveZ, otherCurves
    // (absent values as nil).
    void PackAsset(farsail::asset::Writer& w) const;
    void UnpackAsset(const farsail::asset::Node& n);

private:
    struct RunRule;
    farsail::engine::RoutineHandle Run(const RunRule& rule, float delTime,
                                       std::function<void(float, float, float, float)> action,
                                       std::function<void()> finish);
};
