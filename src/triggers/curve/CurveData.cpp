/*
 * Loads, copies, stores and plays a named set of curves. The Excute methods describe a run with a
 * RunRule, and Run turns it into a step function started on MonoTool. Each action call receives
 * curve results for a progress above 0 and at most 1, and the caller's action applies them. Curves
 * and step size are fixed when a run starts, but starting a run can also change the set itself, by
 * filling in a zero time or a missing sumCurveYS.
 */
#include "triggers/curve/CurveData.h"

#include <algorithm>

#include "platform/base/AssetCodec.h"
#include "platform/base/FileUtil.h"
#include "platform/engine/Engine.h"
#include "triggers/StoredParts.h"
#include "util/MonoTool.h"

CurveData::CurveData(std::string _name) : moveName(std::move(_name)) {}

bool CurveData::IsAssetName(std::string_view name) {
    if (name.empty()) {
        return true;
    }
    // The backslash is refused explicitly, before SafeJoin judges the rest of the name, so the
    // answer for such names does not depend on how SafeJoin treats it.
    if (name.find('\\') != std::string_view::npos) {
        return false;
    }
    return farsail::SafeJoin("curve", name).ok();
}

// Gives a usable set in each case: a refused name, a failed read and a null result all end in a
// fresh set that carries the requested name. Callers therefore cannot tell a failed load from an
// empty set by a null test.
std::shared_ptr<CurveData> CurveData::ReadToFile(const std::string& _name) {
    auto fresh = [&_name] { return std::make_shared<CurveData>(_name); };
    if (!IsAssetName(_name)) {
        farsail::engine::Log::Error("曲线名不合法:" + _name);
        return fresh();
    }
    farsail::Result<std::shared_ptr<CurveData>> read = Read(SavePath() + _name, fresh);
    if (!read || !*read) {
        return fresh();
    }
    return *read;
}

std::shared_ptr<CurveData> CurveData::Copy() const {
    auto copy = std::make_shared<CurveData>(moveName);
    copy->xIsHaveTarget = xIsHaveTarget;
    copy->yIsHaveTarget = yIsHaveTarget;
    copy->xTargetModify = xTargetModify;
    copy->yTargetModify = yTargetModify;
    copy->time = time;
    copy->begin = begin;
    copy->end = end;
    // Each curve gets its own CurveAsset, so changing the arrays or range of the copy leaves the
    // source alone. An absent curve stays absent.
    auto copyCurve = [](const std::shared_ptr<CurveAsset>& curve) {
        return curve ? curve->Copy() : std::shared_ptr<CurveAsset>();
    };
    copy->sumCurveX = copyCurve(sumCurveX);
    copy->sumCurveY = copyCurve(sumCurveY);
    copy->sumCurveYS = copyCurve(sumCurveYS);
    copy->sumCurveZ = copyCurve(sumCurveZ);
    // An absent map stays absent rather than becoming an empty one, a difference the stored form
    // keeps.
    if (otherCurves) {
        copy->otherCurves.emplace();
        for (const auto& [name, curve] : *otherCurves) {
            (*copy->otherCurves)[name] = copyCurve(curve);
        }
    }
    return copy;
}

// ------------------------------------------------------------------ routines

struct CurveData::RunRule {
    // Takes precedence: when it is not 0, Run ignores explicitTime.
    float zeroTime = 0;       // written into a zero set time; 0: the set is not changed
    float explicitTime = -1;  // the duration asked for (-1: the set's own)
    bool scaled = true;       // the increment follows the engine's time scale
    bool fillYS = true;       // a missing sumCurveYS is replaced by an empty curve
    bool backward = false;    // progress runs from 1 down to 0
    bool finalAtOne = false;  // one more action with the values at 1 before the end
};

namespace {

using EvalCurve = std::shared_ptr<const AnimationCurve>;

EvalCurve CurveOf(const std::shared_ptr<CurveAsset>& curve) {
    return curve ? curve->Curve() : nullptr;
}

// A missing curve counts as 0, so a set with just an X curve still runs and passes 0 for the other
// axes.
float At(const EvalCurve& curve, float t) {
    return curve ? curve->Evaluate(t) : 0.0f;
}

}  // namespace

// The step function holds the curves and the action but not this object, so the set may be dropped
// while the routine runs. Replacing a curve or changing `time` affects the next run, not the
// current one.
farsail::engine::RoutineHandle CurveData::Run(const RunRule& rule, float delTime,
                                              std::function<void(float, float, float, float)> action,
                                              std::function<void()> finish) {
    // The empty curve stays in the set after the run. It evaluates to 0 like a missing one, but
    // PackAsset then writes a curve instead of nil.
    if (rule.fillYS && !sumCurveYS) {
        sumCurveYS = std::make_shared<CurveAsset>();
    }
    float duration = 0;
    // The default is written into the set and remains there: with zeroTime 0.25 a set whose time
    // is 0 has 0.25 from now on, for later runs and for storing too.
    if (rule.zeroTime != 0) {
        if (time == 0) {
            time = rule.zeroTime;
        }
        duration = time;
    } else {
        // -1 selects the set's own time without changing it; an explicit 0 is taken literally and
        // meets the zero case below.
        duration = rule.explicitTime == -1 ? time : rule.explicitTime;
    }
    // Progress per step: delTime 0.02 with duration 0.5 gives 0.04. A zero duration would divide
    // by zero, so it runs like one of 0.25 seconds, here 0.08 per step.
    float increment = duration == 0 ? 4 * delTime : delTime / duration;
    if (rule.scaled) {
        // The time scale is read once, so a change during the run has no effect on it. A scale
        // below kMinTimeScale counts as kMinTimeScale, and a scale of 2 turns 0.04 into 0.08.
        increment *= std::max(farsail::engine::Engine::Get().Time().timeScale, kMinTimeScale);
    }
    struct State {
        EvalCurve x, y, z, ys;
        float useTime = 0;
    };
    auto state = std::make_shared<State>(
        State{CurveOf(sumCurveX), CurveOf(sumCurveY), CurveOf(sumCurveZ), CurveOf(sumCurveYS), 0});
    auto give = [state, action](float t) {
        action(At(state->x, t), At(state->y, t), At(state->z, t), At(state->ys, t));
    };
    DelegateCenter::CallRoutine step;
    if (rule.backward) {
        state->useTime = 1;
        // Acts before it subtracts, so the first action gets exactly 1 and none gets 0. An
        // increment of 0.4 gives 1, 0.6 and 0.2, then ends.
        step = [state, give, increment] {
            if (state->useTime <= 0) {
                return false;
            }
            give(state->useTime);
            state->useTime -= increment;
            return true;
        };
    } else {
        const bool finalAtOne = rule.finalAtOne;
        // Adds before it acts, so no action gets 0. An increment of 0.4 gives 0.4 and 0.8, and the
        // third step ends the run, with an action at 1 if finalAtOne is set. Without that flag an
        // increment of 1 or more ends the run with no action at all.
        step = [state, give, increment, finalAtOne] {
            state->useTime += increment;
            if (state->useTime >= 1) {
                if (finalAtOne) {
                    give(1);
                }
                return false;
            }
            give(state->useTime);
            return true;
        };
    }
    return MonoTool::Instance().StartRoutine(std::move(step), std::move(finish));
}

namespace {

// Adapts the caller's callback to the form Run takes. An empty callback is allowed, and the
// argument passed is always false.
std::function<void()> Finish(CurveData::Callback callback) {
    return [callback = std::move(callback)] {
        if (callback) {
            callback(false);
        }
    };
}

}  // namespace

farsail::engine::RoutineHandle CurveData::ExcuteCurveMove(float delTime, MoveAction moveAction,
                                                          Callback callback, bool, float _time) {
    RunRule rule;
    // zeroTime stays 0, so this run leaves the set's `time` alone and _time applies to this call
    // alone; -1 means the set's own time.
    rule.explicitTime = _time;
    // Makes the movement finish on the curves' values at 1 instead of at the last progress below
    // it.
    rule.finalAtOne = true;
    return Run(rule, delTime, std::move(moveAction), Finish(std::move(callback)));
}

farsail::engine::RoutineHandle CurveData::ExcuteCurveMoveSpeed(float delTime, MoveAction moveAction,
                                                               Callback callback, bool) {
    RunRule rule;
    // finalAtOne stays off, so the last action comes at a progress below 1 and the end value
    // itself is not given.
    rule.zeroTime = 0.25f;
    return Run(rule, delTime, std::move(moveAction), Finish(std::move(callback)));
}

farsail::engine::RoutineHandle CurveData::ExcuteCurveWhite(float delTime, XAction moveAction,
                                                           Callback callback, bool) {
    RunRule rule;
    rule.zeroTime = 0.25f;
    // Passes on the X result alone, although Run evaluates all four curves. moveAction is called
    // without a test and must not be empty.
    return Run(
        rule, delTime, [moveAction = std::move(moveAction)](float x, float, float, float) { moveAction(x); },
        Finish(std::move(callback)));
}

// The fade to black runs exactly as the fade to white.
farsail::engine::RoutineHandle CurveData::ExcuteCurveBlack(float delTime, XAction moveAction,
                                                           Callback callback, bool addcallback) {
    return ExcuteCurveWhite(delTime, std::move(moveAction), std::move(callback), addcallback);
}

void CurveData::ExcuteHudMove(float delTime, MoveAction moveAction, std::function<void()> callback) {
    RunRule rule;
    rule.zeroTime = 1;
    // The routine handle is dropped, so the caller gets no means here to stop the movement. The
    // callback takes no argument, which is why Finish is not used.
    Run(rule, delTime, std::move(moveAction), [callback = std::move(callback)] {
        if (callback) {
            callback();
        }
    });
}

farsail::engine::RoutineHandle CurveData::ExcuteCurveMoveBack(float delTime, MoveAction moveAction,
                                                              Callback callback, bool) {
    RunRule rule;
    rule.zeroTime = 1;
    // The duration rules are those of a forward run; just the direction of the progress changes.
    rule.backward = true;
    return Run(rule, delTime, std::move(moveAction), Finish(std::move(callback)));
}

farsail::engine::RoutineHandle CurveData::ExcuteCurveTimeMove(float delTime, XYZAction moveAction,
                                                              Callback callback, bool) {
    RunRule rule;
    rule.zeroTime = 1;
    // Speed follows delTime and the duration alone, whatever the engine's time scale.
    rule.scaled = false;
    // The YS result is discarded below, so the set need not be given an empty curve for it.
    rule.fillYS = false;
    return Run(
        rule, delTime,
        [moveAction = std::move(moveAction)](float x, float y, float z, float) { moveAction(x, y, z); },
        Finish(std::move(callback)));
}

farsail::engine::RoutineHandle CurveData::ExcuteRotaCurveMove(float delTime, VecAction moveAction) {
    RunRule rule;
    rule.zeroTime = 1;
    rule.fillYS = false;
    // Both points are copied at the start, so later changes to begin or end do not reach a running
    // rotation. An absent point counts as the zero vector.
    const farsail::engine::Vec3 from =
        begin ? farsail::engine::Vec3(begin->x, begin->y, begin->z) : farsail::engine::Vec3();
    const farsail::engine::Vec3 to =
        end ? farsail::engine::Vec3(end->x, end->y, end->z) : farsail::engine::Vec3();
    const farsail::engine::Vec3 span(from.x - to.x, from.y - to.y, from.z - to.z);
    // The empty finish means the end of the rotation is not reported; the returned handle is what
    // the caller has to follow it.
    return Run(
        rule, delTime,
        [moveAction = std::move(moveAction), from, span](float x, float y, float z, float) {
            moveAction(farsail::engine::Vec3(from.x + x * span.x, from.y + y * span.y, from.z + z * span.z));
        },
        {});
}

// ------------------------------------------------------------------ stored form

namespace {

// The whole otherCurves map counts as one field, whatever its size. A new field changes this
// number and needs the same position in both methods below.
constexpr size_t kFieldCount = 13;

}  // namespace

// xTargetModify and yTargetModify are not written, so they do not survive storing, and UnpackAsset
// leaves them as they are.
void CurveData::PackAsset(farsail::asset::Writer& w) const {
    w.Array(kFieldCount);
    w.Bool(xIsHaveTarget);
    w.Bool(yIsHaveTarget);
    w.Float(time);
    w.Float(time1);
    w.Str(moveName);
    w.Float(scale);
    farsail::asset::PackOrNil(w, begin);
    farsail::asset::PackOrNil(w, end);
    farsail::asset::PackOrNil(w, sumCurveX);
    farsail::asset::PackOrNil(w, sumCurveY);
    farsail::asset::PackOrNil(w, sumCurveYS);
    farsail::asset::PackOrNil(w, sumCurveZ);
    if (otherCurves) {
        w.Map(otherCurves->size());
        for (const auto& [name, curve] : *otherCurves) {
            w.Str(name);
            farsail::asset::PackOrNil(w, curve);
        }
    } else {
        w.Nil();
    }
}

void CurveData::UnpackAsset(const farsail::asset::Node& n) {
    n.ExpectFields(kFieldCount);
    xIsHaveTarget = n.Field(0, "xIsHaveTarget").Bool();
    yIsHaveTarget = n.Field(1, "yIsHaveTarget").Bool();
    time = n.Field(2, "time").Float();
    time1 = n.Field(3, "time1").Float();
    moveName = n.Field(4, "moveName").Str();
    scale = n.Field(5, "scale").Float();
    begin = farsail::asset::UnpackOptional<Vector3Asset>(n.Field(6, "begin"));
    end = farsail::asset::UnpackOptional<Vector3Asset>(n.Field(7, "end"));
    sumCurveX = farsail::asset::UnpackShared<CurveAsset>(n.Field(8, "sumCurveX"));
    sumCurveY = farsail::asset::UnpackShared<CurveAsset>(n.Field(9, "sumCurveY"));
    sumCurveYS = farsail::asset::UnpackShared<CurveAsset>(n.Field(10, "sumCurveYS"));
    sumCurveZ = farsail::asset::UnpackShared<CurveAsset>(n.Field(11, "sumCurveZ"));
    farsail::asset::Node others = n.Field(12, "otherCurves");
    // Reset before the nil test, so that a stored nil also removes a map from earlier use.
    otherCurves.reset();
    if (!others.IsNil()) {
        otherCurves.emplace();
        for (size_t i = 0, size = others.MapSize(); i < size; ++i) {
            std::string name = others.Key(i).Str();
            // A repeated name is refused because the assignment below would otherwise silently
            // replace the first curve with the later one.
            if (otherCurves->count(name) != 0) {
                throw farsail::asset::DecodeError(others.Context() + ": repeated curve " + name);
            }
            (*otherCurves)[name] = farsail::asset::UnpackShared<CurveAsset>(others.Value(i));
        }
    }
}
