// [tweens] Scale tweens on the two routine hosts, and the movers forwarded to GameMono.
#include <memory>
#include <utility>

#include "platform/engine/ui/RectTransform.h"
#include "util/MonoTool.h"
#include "util/toolbox/AnimationSteps.h"
#include "util/toolbox/GameMono.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Ref;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::ui::RectTransform;

namespace {

// For the movers that take a Vec2 target: z is dropped.
Vec2 XY(Vec3 v) {
    return {v.x, v.y};
}

// One factor goes to all three axes. BigToSmall reads only x of the starting scale, so a target
// with unequal axes ends up with equal ones.
void SetScale(Transform& t, float s) {
    t.SetLocalScale({s, s, s});
}

}  // namespace

// Each pulse grows the scale by speed up to scan, then shrinks it back to the starting value. From
// 1 with scan 1.5 and speed 0.25 the steps give 1.25, 1.5, 1.25 and 1, so a pulse takes four steps
// and Times = 2 takes eight. speed must be positive, or the scale never climbs to a larger scan.
TranTool::RoutineHandle TranTool::BigToSmall(Transform* target, float scan, float speed, Action callback,
                                             bool isContinue, int32_t Times) {
    // Continuous mode reports at once, before the first step. Zero pulses also report at once and
    // then return an empty handle, with no routine started.
    if (isContinue || Times == 0) {
        if (callback) {
            callback();
        }
    }
    if (Times == 0) {
        return {};
    }
    // Both lambdas below outlive this call and work on the same progress, hence one shared State.
    struct State {
        Ref<SceneObject> target;
        float sum = 0;
        float rest = 0;
        bool shrinking = false;
        int32_t pulses = 0;
    };
    auto s = std::make_shared<State>();
    // For a missing target the Ref stays empty and the routine is started all the same; its first
    // step then returns false.
    if (!TranTool::IsMissing(target)) {
        s->target = &target->Owner();
        s->rest = s->sum = target->LocalScale().x;
    }
    // This lambda copies the callback and must be built before finish, which moves the callback
    // away.
    auto step = [s, scan, speed, isContinue, Times, callback] {
        // Looked up again at each step because the target can be destroyed between two steps.
        SceneObject* o = s->target.Get();
        if (o == nullptr) {
            return false;
        }
        Transform& t = o->GetTransform();
        if (!s->shrinking) {
            s->sum += speed;
            SetScale(t, s->sum);
            // Tested after the scale is applied, so the peak can pass scan by less than one step.
            // If the start is already at or above scan, a single growing step is made.
            s->shrinking = s->sum >= scan;
            return true;
        }
        s->sum -= speed;
        SetScale(t, s->sum);
        // The last shrinking step can land a little below the starting scale. The next pulse grows
        // from there; only finish writes the exact starting value back.
        if (s->sum > s->rest) {
            return true;
        }
        // A pulse is complete.
        s->shrinking = false;
        s->pulses += 1;
        if (isContinue) {
            // Of the completed pulses only the first is reported here. Continuous mode does not
            // look at Times again and goes on for as long as the target exists.
            if (s->pulses == 1 && callback) {
                callback();
            }
            return true;
        }
        // pulses counts up from 1, so a negative Times is never reached and the pulses go on until
        // the target is gone.
        return s->pulses != Times;
    };
    auto finish = [s, callback = std::move(callback)] {
        // Restoring the scale needs a live target, but the callback below does not, so it runs for
        // a destroyed target as well.
        if (SceneObject* o = s->target.Get()) {
            SetScale(o->GetTransform(), s->rest);
        }
        if (callback) {
            callback();
        }
    };
    return MonoTool::Instance().StartRoutine(DelegateCenter::CallRoutine(std::move(step)), std::move(finish));
}

void TranTool::SmallToBig(Transform* target, float scan, float speed, Action callback) {
    // The step functions take the target by reference, so the test has to come before the
    // dereference. A missing target starts nothing and its callback is not run; the GameMono
    // tweens below follow the same rule.
    if (!TranTool::IsMissing(target)) {
        GameMono::Start(farsail::anim::SmallToBig(*target, scan, speed, std::move(callback)));
    }
}

void TranTool::ToBig(Transform* target, float scan, float speed, Action callback) {
    if (!TranTool::IsMissing(target)) {
        GameMono::Start(farsail::anim::ToBig(*target, scan, speed, std::move(callback)));
    }
}

void TranTool::BigToSmallOne(Transform* target, float scan, float speed, Action callback) {
    if (!TranTool::IsMissing(target)) {
        GameMono::Start(farsail::anim::BigToSmallOne(*target, scan, speed, std::move(callback)));
    }
}

void TranTool::ChopEffect(Transform* item, float maxScan, float targetScan, float speed, Action callback) {
    if (!TranTool::IsMissing(item)) {
        GameMono::Start(farsail::anim::ChopEffect(*item, maxScan, targetScan, speed, std::move(callback)));
    }
}

void TranTool::BigAndShow(Transform* item, float targeScan, float speed, Action callback) {
    if (!TranTool::IsMissing(item)) {
        // This overload passes the scene object and has no starting scale; the next one passes the
        // transform together with beginScan.
        GameMono::Start(farsail::anim::BigAndShow(item->Owner(), targeScan, speed, std::move(callback)));
    }
}

void TranTool::BigAndShow(Transform* item, float beginScan, float targeScan, float speed, Action callback) {
    if (!TranTool::IsMissing(item)) {
        GameMono::Start(farsail::anim::BigAndShow(*item, beginScan, targeScan, speed, std::move(callback)));
    }
}

void TranTool::MoveAndDis(Transform* item, Vec3 tarPos, float speed, Action callback) {
    if (!TranTool::IsMissing(item)) {
        GameMono::Start(farsail::anim::MoveAndDis(*item, tarPos, speed, std::move(callback)));
    }
}

void TranTool::MoveAndDisToTargetScan(Transform* item, Vec3 tarPos, float speed, float targetScan,
                                      Action callback) {
    if (!TranTool::IsMissing(item)) {
        GameMono::Start(
            farsail::anim::MoveAndDisToTargetScan(*item, tarPos, speed, targetScan, std::move(callback)));
    }
}

void TranTool::DisSomeOne(Transform* item, float speed, Action callback) {
    if (!TranTool::IsMissing(item)) {
        GameMono::Start(farsail::anim::DisSomeOne(*item, speed, std::move(callback)));
    }
}

void TranTool::MoveLoop(Transform* item, Vec2 dir, int32_t times) {
    if (!TranTool::IsMissing(item)) {
        // There is no callback parameter, so the caller is not told when the loop ends.
        GameMono::Start(farsail::anim::MoveLoop(*item, dir, times));
    }
}

// ---------------------------------------------------------------- forwarded movers

void TranTool::MoveToAward(Transform* item, Vec3 tarPos, float speed, Action callback) {
    // The movers from here on pass the item to GameMono without testing it first. This one uses
    // only x and y of the target.
    GameMono::Instance().MoveToward(item, XY(tarPos), speed, std::move(callback));
}

TranTool::RoutineHandle TranTool::MoveToAward(RectTransform* item, Vec3 tarPos, float speed, Action callback,
                                              Action running) {
    // Unlike the Transform overload this one returns the routine's handle and passes on a second
    // action, running.
    return GameMono::Instance().MoveToward(item, XY(tarPos), speed, std::move(callback), std::move(running));
}

void TranTool::MoveToAwardRt(RectTransform* item, Vec3 tarPos, float speed, Action callback) {
    GameMono::Instance().MoveTowardRt(item, XY(tarPos), speed, std::move(callback));
}

void TranTool::MoveToAwardTran(Transform* item, Transform* target, float speed, Action callback) {
    GameMono::Instance().MoveTowardTran(item, target, speed, std::move(callback));
}

void TranTool::LookAtTran(Transform* item, Transform* target, float speed, Action callback) {
    GameMono::Instance().LookTran(item, target, speed, std::move(callback));
}

void TranTool::MoveToAwardX(Transform* item, Transform* target, float speed, Transform* check,
                            Action callback) {
    // The order changes on the way: here speed comes before check, while GameMono takes check
    // before speed.
    GameMono::Instance().MoveTowardX(item, target, check, speed, std::move(callback));
}

void TranTool::MoveToAwardLocalPos(Transform* item, Vec3 tarPos, float speed, Action callback) {
    // The local-position movers pass the full vector, z included.
    GameMono::Instance().MoveTowardLocalPos(item, tarPos, speed, std::move(callback));
}

TranTool::RoutineHandle TranTool::MoveToLerp(RectTransform* item, Vec3 tarPos, float time, Action callback) {
    // The third argument is a time here, not a speed as in the neighbouring movers.
    return GameMono::Instance().MoveTolerp(item, XY(tarPos), time, std::move(callback));
}

TranTool::RoutineHandle TranTool::MoveToSmooth(Transform* item, Vec3 tarPos, float speed, Action callback) {
    return GameMono::Instance().MoveToSmooth(item, XY(tarPos), speed, std::move(callback));
}

TranTool::RoutineHandle TranTool::MoveToSmoothLocalPos(Transform* item, Vec3 tarPos, float speed,
                                                       Action callback) {
    return GameMono::Instance().MoveToSmoothLocalPos(item, tarPos, speed, std::move(callback));
}

// The original stays in place and only its copy moves. The target's position is read once at the
// start, so a target that moves later is not followed.
void TranTool::CopyAndMoveTo(Transform* tran, Transform* target, float speed, Action callback) {
    if (TranTool::IsMissing(tran) || TranTool::IsMissing(target)) {
        return;
    }
    Transform* copy = CopyOne(tran);
    // With no copy nothing moves and the callback is not run.
    if (copy == nullptr) {
        return;
    }
    MoveToAward(copy, target->Position(), speed, std::move(callback));
}
