// GameMono's movers, effects, fades and gauges: one routine per call, its first step
// inside the call, one step per frame unless a wait says otherwise.
#include <cmath>
#include <utility>

#include "platform/base/NumberFormat.h"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "scene/MoveHelp.h"
#include "ui/UIDepth.h"
#include "ui/UIManager.h"
#include "util/toolbox/GameMono.h"

using farsail::engine::Color;
using farsail::engine::EndOfFrame;
using farsail::engine::Engine;
using farsail::engine::Log;
using farsail::engine::NextFrame;
using farsail::engine::Quat;
using farsail::engine::Ref;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::WaitSeconds;
using farsail::engine::ui::CanvasGroup;
using farsail::engine::ui::Image;
using farsail::engine::ui::RectTransform;
using farsail::engine::ui::Text;

namespace {

using Action = GameMono::Action;
using Routine = GameMono::Routine;

// An empty std::function throws when called, so finished routines pass their callback through here
// and callers may leave it out.
void Call(const Action& callback) {
    if (callback) {
        callback();
    }
}

// A routine keeps the owner as a Ref instead of a raw pointer, because the object can vanish while
// the routine waits. A null transform gives an empty Ref, which the routines treat like a vanished
// object.
Ref<SceneObject> Hold(const Transform* t) {
    return t != nullptr ? Ref<SceneObject>(&t->Owner()) : Ref<SceneObject>();
}

// Resolve again after every wait and use the pointer only until the next one.
Transform* Live(const Ref<SceneObject>& ref) {
    SceneObject* o = ref.Get();
    return o != nullptr ? &o->GetTransform() : nullptr;
}

RectTransform* LiveRect(const Ref<SceneObject>& ref) {
    return RectTransform::Of(ref.Get());
}

Vec2 XY(Vec3 v) {
    return {v.x, v.y};
}

Vec3 Z0(Vec2 v) {
    return {v.x, v.y, 0};
}

// A mover with a non-positive speed never arrives; it says so once when it starts.
bool Arrives(float speed, const char* operation) {
    // NaN fails this comparison too, so it takes the warning path along with zero and negative
    // speeds.
    if (speed > 0) {
        return true;
    }
    Log::Warning(std::string("GameMono.") + operation + ": speed " + farsail::Format(speed) +
                 " is not positive; the move never arrives");
    // The result travels into the mover as `arrives`. With false the mover skips its arrival test,
    // so it stays alive without calling back until its object is gone.
    return false;
}

// ---------------------------------------------------------------- straight movers

// Which position a MoveHelp mover drives.
enum class Drive { World, Anchored, Local };

// The anchored case dereferences the rectangle unchecked, so the caller must have made sure that
// the element has one. HelpMover does this before its first Read.
Vec3 Read(Transform& t, Drive drive) {
    switch (drive) {
        case Drive::World:
            return t.Position();
        case Drive::Anchored:
            return Z0(RectTransform::Of(&t)->AnchoredPosition());
        case Drive::Local:
            return t.LocalPosition();
    }
    return {};
}

// Takes the same Drive as the Read it is paired with, since the three positions are in different
// spaces.
void Write(Transform& t, Drive drive, Vec3 p) {
    switch (drive) {
        case Drive::World:
            t.SetPosition(p);
            break;
        case Drive::Anchored:
            RectTransform::Of(&t)->SetAnchoredPosition(XY(p));
            break;
        case Drive::Local:
            t.SetLocalPosition(p);
            break;
    }
}

// World and anchored movers step in 2D (z written 0 for world); the local mover
// steps in 3D. Arrival by MoveHelp on x, y, then the position snaps onto the target.
Routine HelpMover(Ref<SceneObject> element, Drive drive, Vec3 target, float speed, bool arrives,
                  Action callback) {
    // The rectangle is checked here, ahead of Read, which relies on it for the anchored drive.
    // Ending here leaves the callback uncalled.
    Transform* t = Live(element);
    if (t == nullptr || (drive == Drive::Anchored && RectTransform::Of(t) == nullptr)) {
        co_return;
    }
    // Built once, from the position before the first step; the arrival test in the loop uses this
    // same start and target throughout.
    const MoveHelp help(XY(Read(*t, drive)), XY(target));
    // The step is a distance per frame and is not scaled by delta time: speed 5 covers 300 units
    // in 60 frames. Zero, negative and NaN speeds become 0 and hold the element in place.
    const float step = speed > 0 ? speed : 0;
    for (;;) {
        // The object may have been destroyed during the last wait, so the pointer from the
        // previous frame must not be reused.
        t = Live(element);
        if (t == nullptr) {
            co_return;
        }
        Vec3 now = Read(*t, drive);
        Vec3 p;
        if (drive == Drive::Local) {
            p = Vec3::MoveTowards(now, target, step);
        } else {
            p = Z0(Vec2::MoveTowards(XY(now), XY(target), step));
        }
        Write(*t, drive, p);
        // Only x and y are tested, even for the local drive, whose z may still be short of the
        // target at this moment. The write below closes that gap as well.
        if (arrives && help.CheckIsGoToTarget(XY(p))) {
            Write(*t, drive, drive == Drive::Local ? target : Z0(XY(target)));
            // The callback comes after the snap, so it finds the element on its target. Nothing
            // touches the element afterwards, so the callback may destroy it.
            Call(callback);
            co_return;
        }
        co_await NextFrame{};
    }
}

// The rectangle mover: `running` first, then a step; arrives within speed + 1.
Routine RectMover(Ref<SceneObject> element, Vec2 target, float speed, bool arrives, Action callback,
                  Action running) {
    const float step = speed > 0 ? speed : 0;
    for (;;) {
        RectTransform* rt = LiveRect(element);
        if (rt == nullptr) {
            co_return;
        }
        // Runs in the arriving frame too, before the step is taken.
        Call(running);
        // `running` is foreign code and may have destroyed the element, so it is looked up again
        // before being moved.
        rt = LiveRect(element);
        if (rt == nullptr) {
            co_return;
        }
        Vec2 p = Vec2::MoveTowards(rt->AnchoredPosition(), target, step);
        rt->SetAnchoredPosition(p);
        // From 0 to 20 at speed 5 the positions are 5, 10 and 15. At 15 the remaining 5 is within
        // 5 + 1, so the third pass jumps to 20. The spare unit ends the move slightly early rather
        // than leaving a tiny last step.
        if (arrives && Vec2::Distance(p, target) <= speed + 1) {
            rt->SetAnchoredPosition(target);
            Call(callback);
            co_return;
        }
        co_await NextFrame{};
    }
}

// Interpolates by elapsed time rather than by a step per frame, so the duration does not depend on
// the frame rate. With time 1 and frames of 0.25 the fractions are 0.25, 0.5, 0.75 and 1, and the
// fourth pass arrives.
Routine LerpMover(Ref<SceneObject> element, Vec2 target, float time, Action callback) {
    RectTransform* rt = LiveRect(element);
    if (rt == nullptr) {
        co_return;
    }
    // Fixed for the whole move; interpolating from the current position instead would compound the
    // fractions and bend the motion.
    const Vec2 start = rt->AnchoredPosition();
    float t = 0;
    for (;;) {
        rt = LiveRect(element);
        if (rt == nullptr) {
            co_return;
        }
        // The current frame's delta counts at once, so the element already leaves its start during
        // the starting call.
        t += Engine::Get().Time().deltaTime;
        // A duration of zero or less is over at once.
        const float fraction = time > 0 ? t / time : 1.0f;
        rt->SetAnchoredPosition(Vec2::Lerp(start, target, fraction));
        if (fraction >= 1) {
            // The last fraction usually overshoots 1, so the exact target is written before the
            // callback.
            rt->SetAnchoredPosition(target);
            Call(callback);
            co_return;
        }
        co_await NextFrame{};
    }
}

// Eases toward the target with SmoothDamp, in 3D on the local position or in 2D on the world
// position, where z is written as 0.
Routine SmoothMover(Ref<SceneObject> element, Vec3 target, float speed, bool local, Action callback) {
    Transform* t = Live(element);
    if (t == nullptr) {
        co_return;
    }
    const MoveHelp help(XY(local ? t->LocalPosition() : t->Position()), XY(target));
    // The velocities live outside the loop because the damping carries them from one frame to the
    // next; resetting them in each pass would lose the easing. One of the two is used per run,
    // depending on `local`.
    Vec2 velocity2{0, 0};
    Vec3 velocity3{0, 0, 0};
    for (;;) {
        t = Live(element);
        if (t == nullptr) {
            co_return;
        }
        const float dt = Engine::Get().Time().deltaTime;
        Vec2 q;
        if (local) {
            Vec3 p = Vec3::SmoothDamp(t->LocalPosition(), target, velocity3, speed, dt);
            t->SetLocalPosition(p);
            q = XY(p);
        } else {
            q = Vec2::SmoothDamp(XY(t->Position()), XY(target), velocity2, speed, dt);
            t->SetPosition(Z0(q));
        }
        // Damping approaches its target ever more slowly, so the end is decided by MoveHelp on x
        // and y, and the remaining gap is closed by writing the target.
        if (help.CheckIsGoToTarget(q)) {
            Log::Error("moveOver");
            if (local) {
                t->SetLocalPosition(target);
            } else {
                t->SetPosition(Z0(XY(target)));
            }
            Call(callback);
            co_return;
        }
        co_await NextFrame{};
    }
}

// ---------------------------------------------------------------- screen projection

// The target's world position through the main camera, then through the interface
// camera into the local space of `parent`; nothing when a camera is missing.
struct Projection {
    // Kept apart from an empty `point` because callers react differently: a missing camera is
    // logged and ends the work, while a point that could not be computed is no error.
    bool cameras = false;
    std::optional<Vec2> point;
};

// Looks up both cameras on every call, so a camera that is replaced between frames is picked up by
// the next one.
Projection Project(const Transform& target, const RectTransform& parent) {
    farsail::engine::ui::Camera* main = UIManager::MainCamera.Get();
    farsail::engine::ui::Camera* ui = UIManager::UICamera.Get();
    if (main == nullptr || ui == nullptr) {
        return {};
    }
    // The depth of the screen point is dropped; the conversion into the rectangle needs just x and
    // y.
    Vec2 screen = XY(main->WorldToScreenPoint(target.Position()));
    return {true, farsail::engine::ui::rect_util::ScreenPointToLocalPointInRectangle(parent, screen, ui)};
}

constexpr const char* kNoCamera = "相机未初始化!";

// Follows a target that may itself be moving: the target is projected anew in each frame, and the
// element steps toward that point in its parent's local space.
Routine TranMover(Ref<SceneObject> element, Ref<SceneObject> target, float speed, bool arrives,
                  Action callback) {
    Transform* t = Live(element);
    // The projection is made into the parent's rectangle, so an element without a parent has no
    // space to move in.
    if (t == nullptr || t->Parent() == nullptr) {
        co_return;
    }
    // Taken once at the start, so the element should stay under this parent while the move lasts.
    Ref<RectTransform> parent(RectTransform::Of(t->Parent()));
    const float step = speed > 0 ? speed : 0;
    for (;;) {
        t = Live(element);
        Transform* aim = Live(target);
        if (t == nullptr || aim == nullptr || parent.Get() == nullptr) {
            co_return;
        }
        Projection proj = Project(*aim, *parent.Get());
        // Ends the move without the callback, also when a camera disappears midway.
        if (!proj.cameras) {
            Log::Error(kNoCamera);
            co_return;
        }
        // Without a point this frame is skipped and the next one tries again.
        if (proj.point) {
            Vec2 m = Vec2::MoveTowards(XY(t->LocalPosition()), *proj.point, step);
            t->SetLocalPosition(Z0(m));
            // Arrival is judged by height alone. Rising from y 0 to a point at y 10 with step 4,
            // straight up, gives 4, 8 and 10, and the third pass ends. No snap follows.
            if (arrives && m.y >= proj.point->y) {
                Call(callback);
                co_return;
            }
        }
        co_await NextFrame{};
    }
}

// Shifts the element by a fixed 0.2 per frame until `check` and `target` have swapped sides on x.
// The order can flip when the target rides along with the element, for example as its child, while
// `check` stays put.
Routine ShiftUntilPassed(Ref<SceneObject> element, Ref<SceneObject> target, Ref<SceneObject> check,
                         Action callback) {
    Transform* aim = Live(target);
    Transform* probe = Live(check);
    if (aim == nullptr || probe == nullptr || Live(element) == nullptr) {
        co_return;
    }
    // With equal x there is no side to start from, so it counts as passed and nothing moves.
    if (probe->Position().x == aim->Position().x) {
        Call(callback);
        co_return;
    }
    // The starting side is remembered, since it decides both the direction of the shift and which
    // comparison ends it. With `check` at 1 and the target at 2 the shift is -0.2, bringing the
    // target down past 1 after five or six frames.
    const bool checkLeft = probe->Position().x < aim->Position().x;
    const Vec3 shift{checkLeft ? -0.2f : 0.2f, 0, 0};
    for (;;) {
        Transform* t = Live(element);
        aim = Live(target);
        probe = Live(check);
        // Any of the three objects disappearing ends the shift without the callback.
        if (t == nullptr || aim == nullptr || probe == nullptr) {
            co_return;
        }
        t->SetPosition(t->Position() + shift);
        const float cx = probe->Position().x;
        const float tx = aim->Position().x;
        if (checkLeft ? cx > tx : cx < tx) {
            Call(callback);
            co_return;
        }
        co_await NextFrame{};
    }
}

// ---------------------------------------------------------------- moving and scaling

constexpr float kScanBase = 0.5f;

// Main axis: x, or y when the x distance is exactly 0; D = factor x |start distance|
// on it. An element that starts at its target (D = 0) is placed there at the base scale.
Routine ScanMover(Ref<SceneObject> element, Vec2 target, float speed, bool big, bool arrives,
                  Action callback) {
    Transform* t = Live(element);
    // The big variant works on world positions and needs no rectangle; the small one works on the
    // anchored position and ends here without one.
    RectTransform* rt = big ? nullptr : LiveRect(element);
    if (t == nullptr || (!big && rt == nullptr)) {
        co_return;
    }
    // These two lambdas dereference without a check, so call them only after the element was found
    // alive in the same pass, with no wait in between.
    auto read = [&element, big]() -> Vec2 {
        return big ? XY(Live(element)->Position()) : LiveRect(element)->AnchoredPosition();
    };
    auto write = [&element, big](Vec2 p) {
        if (big) {
            Live(element)->SetPosition(Z0(p));
        } else {
            LiveRect(element)->SetAnchoredPosition(p);
        }
    };
    const Vec2 start = read();
    // A single axis drives the scale, while the movement itself stays two-dimensional.
    const bool onX = target.x - start.x != 0;
    const float startAxis = onX ? start.x : start.y;
    const float targetAxis = onX ? target.x : target.y;
    // From 0 to 100 the big variant has D = 200 and measures the distance left: (200 - 100) / 200
    // at the start and 200 / 200 at the end, so the scale grows from 0.25 to 0.5. The small one
    // has D = 400 and measures the distance covered, so the scale shrinks from 0.5 to about 0.375.
    const float D = (big ? 2.0f : 4.0f) * std::fabs(targetAxis - startAxis);
    UIDepth* depth = t->Owner().GetOrAddComponent<UIDepth>();
    depth->SetDepth(big ? 160 : 100);
    if (!big) {
        depth->SetDepthLayout("Tip4");
    }
    const Vec3 base{kScanBase, kScanBase, kScanBase};
    // Handled apart because the scale formula in the loop divides by D.
    if (D == 0) {
        write(target);
        t->SetLocalScale(base);
        Call(callback);
        co_return;
    }
    float step = speed;
    for (;;) {
        t = Live(element);
        if (t == nullptr || (!big && LiveRect(element) == nullptr)) {
            co_return;
        }
        if (big) {
            // Accelerates by 4% per frame, the first included: speed 10 moves 10.4, then 10.816.
            step *= 1.04f;
        }
        // The clamp keeps a negative speed from pushing the element away from its target.
        Vec2 p = Vec2::MoveTowards(read(), target, step > 0 ? step : 0);
        write(p);
        const float axis = onX ? p.x : p.y;
        const float r = big ? std::fabs(targetAxis - axis) : std::fabs(axis - startAxis);
        t->SetLocalScale(base * ((D - r) / D));
        // The big variant compares with its current, already grown step, so the reach widens as it
        // speeds up; the small one allows one unit more than its constant step.
        const float reach = big ? step : step + 1;
        if (arrives && Vec2::Distance(p, target) <= reach) {
            write(target);
            Call(callback);
            co_return;
        }
        co_await NextFrame{};
    }
}

// ---------------------------------------------------------------- effects

Routine Flick(Ref<SceneObject> go, Action callback) {
    // The first toggle happens at once and five waits of 0.2 seconds separate the six, so the
    // effect lasts about one second. Six is even, so the object ends in the state it started in,
    // unless something else switches it meanwhile.
    for (int toggles = 0;;) {
        SceneObject* o = go.Get();
        if (o == nullptr) {
            co_return;
        }
        o->SetActive(!o->ActiveSelf());
        if (++toggles == 6) {
            Call(callback);
            co_return;
        }
        co_await WaitSeconds{0.2f};
    }
}

// Shrinks from 10 by 0.8 per frame. The eleventh step gives 1.2 and the twelfth 0.4, which is
// raised to 1. Since the first step runs in the starting call, the first size drawn is 9.2.
Routine BigToSmallIE(Ref<SceneObject> element) {
    Transform* t = Live(element);
    if (t == nullptr) {
        co_return;
    }
    t->Owner().SetActive(true);
    t->SetLocalScale({10, 10, 10});
    for (;;) {
        t = Live(element);
        if (t == nullptr) {
            co_return;
        }
        t->SetLocalScale(t->LocalScale() - Vec3{0.8f, 0.8f, 0.8f});
        // Testing x is enough, as the three axes start equal and shrink equally.
        if (t->LocalScale().x <= 1) {
            t->SetLocalScale({1, 1, 1});
            break;
        }
        co_await NextFrame{};
    }
    // The element stays at normal size for a second before it is hidden.
    co_await WaitSeconds{1.0f};
    // Looked up again because it may have been destroyed during that second.
    if (Transform* end = Live(element)) {
        end->Owner().SetActive(false);
    }
}

// ---------------------------------------------------------------- gauges

Routine SliderUp(Ref<Image> image, int32_t have, int32_t to, int32_t max, Ref<Text> text, float time,
                 Action callback) {
    // The running value is a double so that fractions of a unit add up across frames. `time`
    // counts frames, not seconds: from 20 to 50 with time 10 the gauge gains 3 per frame and ends
    // on the tenth step.
    double value = have;
    // A duration below one frame is one step.
    const double perStep = (static_cast<double>(to) - have) / (time >= 1 ? time : 1.0f);
    const std::string ofMax = "/" + farsail::Format(max);
    for (;;) {
        Image* img = image.Get();
        Text* label = text.Get();
        if (img == nullptr || label == nullptr) {
            co_return;
        }
        value += perStep;
        // A target at or below `have` also ends here on the first step: from 50 to 20 with time 10
        // the value 47 is already past 20, so the gauge goes straight to 20.
        if (value >= to) {
            // The final fill and label come from `to` itself and not from the summed value, so
            // rounding in the sum cannot show. `max` is the divisor and must not be zero.
            img->SetFillAmount(static_cast<float>(static_cast<double>(to) / max));
            label->SetText(farsail::Format(to) + ofMax);
            Call(callback);
            co_return;
        }
        img->SetFillAmount(static_cast<float>(value / max));
        // The cast cuts off the fraction, so the label counts in whole numbers.
        label->SetText(farsail::Format(static_cast<int64_t>(value)) + ofMax);
        co_await NextFrame{};
    }
}

Routine SliderDown(Ref<Image> image, int64_t max, int64_t down, int64_t baseMax, Ref<Text> text,
                   Action callback) {
    double value = static_cast<double>(max);
    // The fall takes 200 frames whatever its size: from 1000 to 600 it loses 2 per frame. A `down`
    // above `max` makes the step negative and ends on the first pass with `down` shown.
    const double perStep = (static_cast<double>(max) - static_cast<double>(down)) / 200.0;
    // Only the fill is measured against this; the label shows the bare value.
    const double base = static_cast<double>(baseMax);
    for (;;) {
        Image* img = image.Get();
        Text* label = text.Get();
        if (img == nullptr || label == nullptr) {
            co_return;
        }
        value -= perStep;
        if (value <= static_cast<double>(down)) {
            img->SetFillAmount(static_cast<float>(static_cast<double>(down) / base));
            // Formats the integer itself, so even a value too large for a double to hold exactly
            // is shown right at the end.
            label->SetText(farsail::Format(down));
            Call(callback);
            co_return;
        }
        img->SetFillAmount(static_cast<float>(value / base));
        label->SetText(farsail::Format(static_cast<int64_t>(value)));
        co_await NextFrame{};
    }
}

Routine EndsAtOnce() {
    co_return;
}

}  // namespace

// ---------------------------------------------------------------- movers

void GameMono::MoveToward(Transform* myTran, Vec2 target, float speed, Action callback) {
    // Checked before the routine starts, so the warning appears once per call rather than once per
    // frame.
    bool arrives = Arrives(speed, "MoveToward");
    Behaviour::StartRoutine(
        HelpMover(Hold(myTran), Drive::World, Z0(target), speed, arrives, std::move(callback)), "MoveToward");
}

void GameMono::MoveDistance(Transform* myTran, Vec2 distance, float speed, Action callback) {
    // The target is computed from the current position right here, so null must be caught before
    // the mover could do it.
    if (myTran == nullptr) {
        return;
    }
    bool arrives = Arrives(speed, "MoveDistance");
    // Fixed at the time of the call; moving the element later does not shift where it ends.
    Vec2 target = XY(myTran->Position()) + distance;
    Behaviour::StartRoutine(
        HelpMover(Hold(myTran), Drive::World, Z0(target), speed, arrives, std::move(callback)),
        "MoveDistance");
}

void GameMono::MoveTowardRt(RectTransform* myTran, Vec2 target, float speed, Action callback) {
    if (myTran == nullptr) {
        return;
    }
    bool arrives = Arrives(speed, "MoveTowardRt");
    // Goes through HelpMover, so arrival is decided by MoveHelp, unlike the rectangle overload of
    // MoveToward, which ends within speed + 1.
    Behaviour::StartRoutine(HelpMover(Hold(&myTran->GetTransform()), Drive::Anchored, Z0(target), speed,
                                      arrives, std::move(callback)),
                            "MoveTowardRt");
}

// Shares the routine name "MoveToward" with the Transform overload. A null rectangle gives an
// empty handle and no callback.
GameMono::RoutineHandle GameMono::MoveToward(RectTransform* myTran, Vec2 target, float speed, Action callback,
                                             Action running) {
    if (myTran == nullptr) {
        return {};
    }
    bool arrives = Arrives(speed, "MoveToward");
    return Behaviour::StartRoutine(RectMover(Hold(&myTran->GetTransform()), target, speed, arrives,
                                             std::move(callback), std::move(running)),
                                   "MoveToward");
}

void GameMono::MoveDistanceY(RectTransform* tran, float y, float speed, Action callback) {
    if (tran == nullptr) {
        return;
    }
    bool arrives = Arrives(speed, "MoveDistanceY");
    // The distance is signed and x is kept: from y 100 a `y` of -30 ends at 70.
    Vec2 target = tran->AnchoredPosition() + Vec2{0, y};
    Behaviour::StartRoutine(
        RectMover(Hold(&tran->GetTransform()), target, speed, arrives, std::move(callback), {}),
        "MoveDistanceY");
}

GameMono::RoutineHandle GameMono::MoveTolerp(RectTransform* myTran, Vec2 target, float time,
                                             Action callback) {
    if (myTran == nullptr) {
        return {};
    }
    // `time` is in seconds here, while the gauges and ChangeAlphaIE count it in frames.
    return Behaviour::StartRoutine(
        LerpMover(Hold(&myTran->GetTransform()), target, time, std::move(callback)), "MoveTolerp");
}

GameMono::RoutineHandle GameMono::MoveToSmooth(Transform* myTran, Vec2 target, float speed, Action callback) {
    return Behaviour::StartRoutine(SmoothMover(Hold(myTran), Z0(target), speed, false, std::move(callback)),
                                   "MoveToSmooth");
}

GameMono::RoutineHandle GameMono::MoveToSmoothLocalPos(Transform* myTran, Vec3 target, float speed,
                                                       Action callback) {
    // Unlike MoveToSmooth, the target keeps its z and the damping runs on all three axes.
    return Behaviour::StartRoutine(SmoothMover(Hold(myTran), target, speed, true, std::move(callback)),
                                   "MoveToSmoothLocalPos");
}

void GameMono::MoveTowardLocalPos(Transform* myTran, Vec3 target, float speed, Action callback) {
    bool arrives = Arrives(speed, "MoveTowardLocalPos");
    Behaviour::StartRoutine(
        HelpMover(Hold(myTran), Drive::Local, target, speed, arrives, std::move(callback)),
        "MoveTowardLocalPos");
}

void GameMono::MoveTowardTran(Transform* myTran, Transform* target, float speed, Action callback) {
    bool arrives = Arrives(speed, "MoveTowardTran");
    Behaviour::StartRoutine(TranMover(Hold(myTran), Hold(target), speed, arrives, std::move(callback)),
                            "MoveTowardTran");
}

void GameMono::MoveTowardX(Transform* myTran, Transform* target, Transform* check, float /*speed*/,
                           Action callback) {
    // The speed has no effect here; the shift per frame is fixed inside the routine.
    Behaviour::StartRoutine(ShiftUntilPassed(Hold(myTran), Hold(target), Hold(check), std::move(callback)),
                            "MoveTowardX");
}

// Turns the element within the call, without a routine, and calls back before returning. The early
// exits skip the callback.
void GameMono::LookTran(Transform* myTran, Transform* target, float /*speed*/, Action callback) {
    if (myTran == nullptr || target == nullptr || myTran->Parent() == nullptr) {
        return;
    }
    RectTransform* self = RectTransform::Of(myTran);
    RectTransform* parent = RectTransform::Of(myTran->Parent());
    if (self == nullptr || parent == nullptr) {
        return;
    }
    Projection proj = Project(*target, *parent);
    if (!proj.cameras) {
        Log::Error(kNoCamera);
        return;
    }
    if (!proj.point) {
        return;
    }
    // The projected point is in the parent's local space and is compared with the anchored
    // position. A point straight above, d = (0, 5), gives 90 - 90 = 0 degrees; one to the right, d
    // = (5, 0), gives -90.
    Vec2 d = *proj.point - self->AnchoredPosition();
    // The rotation that takes the up axis onto d (none for a zero d).
    float degrees = d.x == 0 && d.y == 0 ? 0 : std::atan2(d.y, d.x) * 57.29578f - 90.0f;
    myTran->SetRotation(Quat::Euler(0, 0, degrees));
    Call(callback);
}

void GameMono::MoveTowardAndScanBig(Transform* myTran, Vec2 target, float speed, Action callback) {
    bool arrives = Arrives(speed, "MoveTowardAndScanBig");
    Behaviour::StartRoutine(ScanMover(Hold(myTran), target, speed, true, arrives, std::move(callback)),
                            "MoveTowardAndScanBig");
}

void GameMono::MoveTowardAndScanSmall(RectTransform* myTran, Vec2 target, float speed, Action callback) {
    if (myTran == nullptr) {
        return;
    }
    bool arrives = Arrives(speed, "MoveTowardAndScanSmall");
    Behaviour::StartRoutine(
        ScanMover(Hold(&myTran->GetTransform()), target, speed, false, arrives, std::move(callback)),
        "MoveTowardAndScanSmall");
}

// ---------------------------------------------------------------- effects

void GameMono::FlickSome(SceneObject* go, Action callback) {
    Behaviour::StartRoutine(Flick(Ref<SceneObject>(go), std::move(callback)), "FlickSome");
}

void GameMono::BigToSmall(Transform* tran) {
    // Stops by the name used below, so one shrink runs at a time, whichever element it belongs to.
    // Two on the same element would both subtract from its scale, and the older one would hide it
    // too early.
    Behaviour::StopRoutine(std::string_view("BigToSmallIE"));
    Behaviour::StartRoutine(BigToSmallIE(Hold(tran)), "BigToSmallIE");
}

// Fades from full opacity, whatever alpha the image has now, keeping its red, green and blue.
// `time` counts frames: with 4 the alpha goes 0.75, 0.5, 0.25 and 0.
GameMono::Routine GameMono::ChangeAlphaIE(Image* image, float time) {
    Ref<Image> ref(image);
    if (ref.Get() == nullptr) {
        co_return;
    }
    const Color start = ref->GetColor();
    float alpha = 1;
    for (;;) {
        Image* img = ref.Get();
        if (img == nullptr) {
            co_return;
        }
        alpha -= 1 / time;
        if (alpha <= 0) {
            img->SetColor({start.r, start.g, start.b, 0});
            co_return;
        }
        img->SetColor({start.r, start.g, start.b, alpha});
        co_await NextFrame{};
    }
}

void GameMono::ChangeAlpha(Image* image, float time) {
    Behaviour::StartRoutine(ChangeAlphaIE(image, time), "ChangeAlphaIE");
}

GameMono::Routine GameMono::Alpha(Image* image) {
    Ref<Image> ref(image);
    Log::Info(IsForward ? "True" : "False");
    if (ref.Get() == nullptr) {
        co_return;
    }
    float alpha = ref->GetColor().a;
    // The slide is subtracted below, so a forward run moves the image toward positive x.
    const Vec3 slide{IsForward ? -0.1f : 0.1f, 0, 0};
    // Flipped before the first wait, so the next run goes the other way even if it starts in the
    // same frame. A null image returns earlier and leaves the direction unchanged.
    IsForward = !IsForward;
    co_await NextFrame{};
    for (;;) {
        Image* img = ref.Get();
        if (img == nullptr) {
            co_return;
        }
        // From alpha 1 this takes about 100 frames, in which the image travels about 10 units. The
        // tint is forced to white on the way.
        alpha -= 0.01f;
        img->SetColor({1, 1, 1, alpha});
        img->GetTransform().SetLocalPosition(img->GetTransform().LocalPosition() - slide);
        if (alpha <= 0) {
            co_return;
        }
        co_await NextFrame{};
    }
}

GameMono::Routine GameMono::MoveTip(Transform* /*tip*/) {
    co_return;
}

// Points this object's own right axis along the line, so d = (0, 5) gives 90 degrees, where
// LookTran, which aims the up axis, gives 0.
void GameMono::LookAt(Vec2 oriPos, Vec2 targetPos) {
    Vec2 d = targetPos - oriPos;
    float degrees = d.x == 0 && d.y == 0 ? 0 : std::atan2(d.y, d.x) * 57.29578f;
    GetTransform().SetRotation(Quat::Euler(0, 0, degrees));
}

// ---------------------------------------------------------------- fades

GameMono::Routine GameMono::FadeInIE() {
    // The progress is local, but the group and the callback are members shared with FadeOutIE and
    // are read as the fade goes on. A new fade started meanwhile redirects both.
    float value = 0;
    if (CanvasGroup* g = canvas.Get()) {
        g->alpha = 0;
    }
    for (;;) {
        CanvasGroup* g = canvas.Get();
        if (g == nullptr) {
            co_return;
        }
        value += kFadeStep;
        g->alpha = value;
        Log::Info(farsail::Format(value));
        if (value >= 1) {
            break;
        }
        co_await NextFrame{};
    }
    // Stamped when the fade is complete, before the waits and the callback, so the callback
    // already finds the new time.
    oldTime = farsail::DateTime::FromUnixMs(farsail::engine::DeviceClock::NowUnixMs());
    // The last step can overshoot 1, so the alpha is set to exactly 1.
    if (CanvasGroup* g = canvas.Get()) {
        g->alpha = 1;
    }
    // Two ends of frame pass before the callback, which gives the finished state time to be drawn
    // first.
    co_await EndOfFrame{};
    co_await EndOfFrame{};
    Call(fadeCallback);
}

GameMono::Routine GameMono::FadeOutIE() {
    float value = 1;
    if (CanvasGroup* g = canvas.Get()) {
        g->alpha = 1;
    }
    // Lets a frame finish at full opacity before the alpha starts to fall.
    co_await EndOfFrame{};
    for (;;) {
        CanvasGroup* g = canvas.Get();
        if (g == nullptr) {
            co_return;
        }
        value -= kFadeStep;
        g->alpha = value;
        Log::Info(farsail::Format(value));
        if (value <= 0) {
            // The last step can go below 0, so the alpha is pinned before the callback runs.
            g->alpha = 0;
            break;
        }
        co_await NextFrame{};
    }
    Call(fadeCallback);
}

void GameMono::FadeIn(CanvasGroup* _canvas, Action callback) {
    // Both members must be set before the start, because the routine's first step runs inside
    // StartRoutine and already reads the group.
    canvas = _canvas;
    fadeCallback = std::move(callback);
    Behaviour::StartRoutine(FadeInIE(), "FadeInIE");
}

void GameMono::FadeOut(CanvasGroup* _canvas, Action callback) {
    // Replaces the group and callback of any earlier fade, so let one fade finish before starting
    // another.
    canvas = _canvas;
    fadeCallback = std::move(callback);
    Behaviour::StartRoutine(FadeOutIE(), "FadeOutIE");
}

// ---------------------------------------------------------------- gauges

void GameMono::MoveSlider(Image* image, int32_t have, int32_t to, int32_t max, Text* text, float time,
                          Action callback) {
    Behaviour::StartRoutine(
        SliderUp(Ref<Image>(image), have, to, max, Ref<Text>(text), time, std::move(callback)), "MoveSlider");
}

void GameMono::MoveSliderToMax(Image* image, int32_t have, int32_t max, Text* text, float time,
                               Action callback) {
    // With `to` equal to `max` the gauge ends at a fill of 1.
    MoveSlider(image, have, max, max, text, time, std::move(callback));
}

void GameMono::SliderDownNoMax(Image* sprite, int64_t max, int64_t down, int64_t baseMax, Text* label,
                               Action callback) {
    Behaviour::StartRoutine(
        SliderDown(Ref<Image>(sprite), max, down, baseMax, Ref<Text>(label), std::move(callback)),
        "SliderDownNoMax");
}

void GameMono::PlayPkEffect(Image* /*sprite*/) {
    isCanPk = true;
    Behaviour::StartRoutine(EndsAtOnce(), "PlayPkEffect");
}
