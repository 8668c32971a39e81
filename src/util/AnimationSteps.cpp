/*
 * Turns scale and move effects into Animation objects: a step function that advances one tick and
 * a finish function that, except in the endless MoveLoop, sets the final scale and calls back.
 * Both closures reach the object through a handle, so an object destroyed midway ends the
 * animation and its callback is not called. A step returns true when it is done, except in Mono
 * pulses, where true means go on. StopFlags is separate: a table of stop requests by object id
 * that the steps here do not read.
 */
#include "util/AnimationSteps.h"

#include <memory>

#include "platform/engine/Engine.h"

namespace farsail::anim {

using engine::Ref;
using engine::SceneObject;
using engine::Transform;
using engine::Vec3;

namespace {

void SetScale(Transform& t, float s) {
    t.SetLocalScale({s, s, s});
}

// The live transform behind a handle, or null.
Transform* Live(const Ref<SceneObject>& ref) {
    SceneObject* o = ref.Get();
    return o == nullptr ? nullptr : &o->GetTransform();
}

void Call(const Callback& callback) {
    if (callback) {
        callback();
    }
}

// Shrink-to-zero with a world-space move of d per step, going on while scan > until.
Animation ShrinkMoving(Transform& item, Vec3 d, float speed, float until, Callback callback) {
    struct State {
        Ref<SceneObject> item;
        float scan;
        Vec3 d;
        float speed, until;
    };
    // Held by shared_ptr so that step and finish, and copies of either, work on the same state.
    auto s = std::make_shared<State>(State{&item.Owner(), item.LocalScale().x, d, speed, until});
    Animation a;
    a.step = [s] {
        Transform* t = Live(s->item);
        if (t == nullptr) {
            return true;
        }
        s->scan -= s->speed;
        SetScale(*t, s->scan);
        t->SetPosition(t->Position() + s->d);
        return !(s->scan > s->until);
    };
    a.finish = [s, callback = std::move(callback)] {
        if (Transform* t = Live(s->item)) {
            SetScale(*t, 0);
            Call(callback);
        }
    };
    return a;
}

// A running value moved by delta per step, going on while goesOn(sum); finish sets endScale.
template <class GoesOn>
Animation ScaleRun(Transform& target, float start, float delta, GoesOn goesOn, float endScale, Callback callback) {
    struct State {
        Ref<SceneObject> target;
        float sum;
    };
    auto s = std::make_shared<State>(State{&target.Owner(), start});
    Animation a;
    a.step = [s, delta, goesOn] {
        Transform* t = Live(s->target);
        if (t == nullptr) {
            return true;
        }
        // The running value lives in State, not in the transform, so a scale set from outside is
        // overwritten at the next step.
        s->sum += delta;
        SetScale(*t, s->sum);
        return !goesOn(s->sum);
    };
    a.finish = [s, endScale, callback = std::move(callback)] {
        if (Transform* t = Live(s->target)) {
            // Replaces the overshoot with the exact value: ToBig from 1 to 2 at 0.3 per step
            // passes 1.3, 1.6, 1.9 and 2.2 before this sets 2.
            SetScale(*t, endScale);
            Call(callback);
        }
    };
    return a;
}

// Two-phase pulse: first phase moves by first until the turn test holds, then by -first
// while back() holds; answers in the polarity of `runner`.
Animation Pulse(Transform& target, float scan, float speed, bool grow, Runner runner, Callback callback) {
    struct State {
        Ref<SceneObject> target;
        float sum, old;
        bool second = false;
    };
    float start = target.LocalScale().x;
    auto s = std::make_shared<State>(State{&target.Owner(), start, start});
    Animation a;
    a.runner = runner;
    a.step = [s, scan, speed, grow, runner] {
        Transform* t = Live(s->target);
        bool goesOn;
        if (t == nullptr) {
            goesOn = false;
        } else if (!s->second) {
            s->sum += grow ? speed : -speed;
            SetScale(*t, s->sum);
            // Growing from 1 with scan 1.5 and speed 0.25 gives 1.25, 1.5, then the turn, 1.25 and
            // 1, where the pulse ends for no longer being above old.
            s->second = grow ? s->sum >= scan : s->sum <= scan;
            goesOn = true;
        } else {
            s->sum += grow ? -speed : speed;
            SetScale(*t, s->sum);
            goesOn = grow ? s->sum > s->old : s->sum < s->old;
        }
        return runner == Runner::Mono ? goesOn : !goesOn;
    };
    a.finish = [s, callback = std::move(callback)] {
        if (Transform* t = Live(s->target)) {
            SetScale(*t, s->old);
            Call(callback);
        }
    };
    return a;
}

}  // namespace

Animation ToBig(Transform& target, float scan, float speed, Callback callback) {
    return ScaleRun(
        target, target.LocalScale().x, speed, [scan](float sum) { return sum < scan; }, scan, std::move(callback));
}

Animation ChopEffect(Transform& item, float maxScan, float targetScan, float speed, Callback callback) {
    // Shown and scaled at the call, not at the first step, so the item is already at maxScan when
    // the animation starts.
    item.Owner().SetActive(true);
    SetScale(item, maxScan);
    return ScaleRun(
        item, maxScan, -speed, [targetScan](float sum) { return sum > targetScan; }, targetScan,
        std::move(callback));
}

Animation MoveAndDis(Transform& item, Vec3 tarPos, float speed, Callback callback) {
    float scan = item.LocalScale().x;
    // scan / speed is the number of steps the shrink takes, so move and shrink end together: scale
    // 1 at 0.25 is 4 steps of a quarter of the way each. Scale and speed must not be zero.
    Vec3 d = (tarPos - item.Position()) / (scan / speed);
    return ShrinkMoving(item, d, speed, 0.0f, std::move(callback));
}

Animation MoveAndDisToTargetScan(Transform& item, Vec3 tarPos, float speed, float targetScan, Callback callback) {
    float scan = item.LocalScale().x;
    // Steps count down to targetScan, not to 0: from 1 to 0.5 at 0.125 is 4 steps. The item
    // arrives at that scale, and finish then sets it to 0.
    Vec3 d = (tarPos - item.Position()) / ((scan - targetScan) / speed);
    return ShrinkMoving(item, d, speed, targetScan, std::move(callback));
}

Animation DisSomeOne(Transform& item, float speed, Callback callback) {
    return ScaleRun(
        item, item.LocalScale().x, -speed, [](float sum) { return sum > 0; }, 0.0f, std::move(callback));
}

Animation BigAndShow(Transform& item, float beginScan, float targeScan, float speed, Callback callback) {
    SetScale(item, beginScan);
    // An equal value still goes on, so from 0 to 1 at 0.25 the item reaches 1.25 on the fifth step
    // before finish sets it back to 1.
    return ScaleRun(
        item, beginScan, speed, [targeScan](float sum) { return sum <= targeScan; }, targeScan,
        std::move(callback));
}

Animation BigToSmallOne(Transform& target, float scan, float speed, Callback callback) {
    return Pulse(target, scan, speed, true, Runner::Mono, std::move(callback));
}

Animation SmallToBig(Transform& target, float scan, float speed, Callback callback) {
    return Pulse(target, scan, speed, false, Runner::Game, std::move(callback));
}

Animation MoveLoop(Transform& item, engine::Vec2 dir, int32_t times) {
    struct State {
        Ref<SceneObject> item;
        int32_t index = -1;
        int32_t max;
        engine::Vec2 start;
    };
    Vec3 p = item.Position();
    // The 10 extra ticks are a pause: with times 20, ticks 0 to 19 move, 20 to 29 rest, and the
    // next one jumps to the start and moves again as tick 0.
    auto s = std::make_shared<State>(State{&item.Owner(), -1, times + 10, {p.x, p.y}});
    Animation a;
    a.step = [s, dir, times] {
        Transform* t = Live(s->item);
        if (t == nullptr) {
            return true;
        }
        s->index += 1;
        if (s->index >= s->max) {
            t->SetPosition({s->start.x, s->start.y, 0});
            s->index = 0;
        }
        if (s->index < times) {
            t->Translate({dir.x, dir.y, 0}, true);
        }
        return false;
    };
    a.finish = [] {};
    return a;
}

// ---------------------------------------------------------------- stop flags

std::unordered_map<int32_t, bool>& StopFlags::Flags() {
    static std::unordered_map<int32_t, bool> flags;
    return flags;
}

void StopFlags::Stop(const SceneObject& target) {
    Flags()[target.Id()] = true;
}

std::optional<bool> StopFlags::Get(const SceneObject& target) {
    // Keeps an id that was never stopped (nullopt) apart from a stored value; IsSet answers false
    // for such an id.
    auto it = Flags().find(target.Id());
    return it == Flags().end() ? std::nullopt : std::optional<bool>(it->second);
}

bool StopFlags::IsSet(int32_t id) {
    auto it = Flags().find(id);
    return it != Flags().end() && it->second;
}

// ---------------------------------------------------------------- generic helpers

std::vector<SceneObject*> CopyEngineObject(SceneObject& t, int32_t num) {
    std::vector<SceneObject*> out;
    if (num <= 0) {
        return out;
    }
    out.reserve(static_cast<size_t>(num));
    // The original counts as the first of the num objects, so 3 makes two clones, and 0 or less
    // gives an empty list without it.
    out.push_back(&t);
    for (int32_t i = 1; i < num; ++i) {
        out.push_back(engine::Engine::Get().Clone(t));
    }
    return out;
}

}  // namespace farsail::anim
