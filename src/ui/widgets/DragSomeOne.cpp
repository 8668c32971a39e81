/*
 * Pans the first child of its object along one axis, within a range. Pointer events only change
 * _TargetPos and the speeds; OnLateUpdate moves the element, by damping toward the target during a
 * drag and by a slowing glide after a quick release. Leaving the range, or a call such as MoveTo,
 * starts a forced move as a coroutine, and isForceMoving keeps pointer input and the late step out
 * until it arrives. MoveCo holds the running routine and must be stopped before another starts.
 * IsOutRange also records the edge that was crossed in LastMoveOutPos, which the steps after it
 * rely on.
 */
#include "ui/widgets/DragSomeOne.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/Engine.h"
#include "scene/SceneMainData.h"
#include "util/MonoTool.h"
#include "util/TimeTool.h"

using farsail::engine::Engine;
using farsail::engine::Ref;
using farsail::engine::Routine;
using farsail::engine::ui::RectTransform;

// ================================================================ [element and range]

RectTransform* DraggedElement(farsail::engine::SceneObject* owner, Ref<RectTransform>& cache) {
    // Looks the child up only while the cache is empty, so a later change in child order does not
    // change which element is dragged. Gives null for no owner, no children or a first child
    // without a RectTransform; callers have to handle that.
    if (owner == nullptr) {
        return nullptr;
    }
    if (RectTransform* t = cache.Get()) {
        return t;
    }
    farsail::engine::Transform& own = owner->GetTransform();
    if (own.ChildCount() == 0) {
        return nullptr;
    }
    cache = RectTransform::Of(own.Child(0));
    return cache.Get();
}

RectTransform* DragSomeOne::Target() {
    return Alive() ? DraggedElement(Owner(), _target) : nullptr;
}

DragSomeOne::Vec2 DragSomeOne::ElementPos() {
    RectTransform* t = Target();
    return t != nullptr ? t->AnchoredPosition() : Vec2{};
}

// Unlocking also halts any leftover motion, while locking only blocks new drags and lets a glide
// run on.
void DragSomeOne::IsLockDrag(bool value) {
    _isLockDrag = value;
    if (!value) {
        StopMove();
    }
}

void DragSomeOne::StopMove() {
    _moveState = MoveDir::idle;
    // Pulls the target back to where the element is now; otherwise the next drag would damp toward
    // an old target. A running forced routine is not stopped here.
    _TargetPos = ElementPos();
    DragVelocity = {};
    SmoothSpeed = 0;
}

void DragSomeOne::SetTargetPos(Vec2 targetPos) {
    // Target and element are set together, so the element jumps and nothing is left to damp. The
    // position is not clamped to the range.
    _TargetPos = targetPos;
    if (RectTransform* t = Target()) {
        t->SetAnchoredPosition(targetPos);
    }
}

DragSomeOne::Vec2 DragSomeOne::GetInRangPos(Vec2 pos) const {
    // _rectRange holds the x limits in x and y and the y limits in z and w. If a lower limit
    // exceeds its upper one, the upper one wins, a case in which std::clamp would be undefined.
    pos.x = std::min(std::max(pos.x, _rectRange.x), _rectRange.y);
    pos.y = std::min(std::max(pos.y, _rectRange.z), _rectRange.w);
    return pos;
}

// The element moves against the range, so the limits are negated. With x limits 0 and 800, a
// position of 10 is out and records edge 0, -850 is out and records -800, and -300 is inside.
// LastMoveOutPos changes only when this returns true, and its other axis comes from _TargetPos.
bool DragSomeOne::IsOutRange(Vec2 p) {
    if (movement == Movement::Horizontal) {
        if (p.x > -_rectRange.x) {
            LastMoveOutPos = {-_rectRange.x, _TargetPos.y};
            return true;
        }
        if (p.x <= -_rectRange.y) {
            LastMoveOutPos = {-_rectRange.y, _TargetPos.y};
            return true;
        }
        return false;
    }
    if (p.y <= -_rectRange.w) {
        LastMoveOutPos = {_TargetPos.x, -_rectRange.w};
        return true;
    }
    if (p.y >= -_rectRange.z) {
        LastMoveOutPos = {_TargetPos.x, -_rectRange.z};
        return true;
    }
    return false;
}

// ================================================================ [pointer events]

void DragSomeOne::OnPointerDown(PointerEventData&) {
    if (isForceMoving) {
        return;
    }
    SceneMainData::isDragScroll = true;
    // A press catches a gliding element at once, even if no drag follows.
    StopMove();
}

void DragSomeOne::OnPointerUp(PointerEventData&) {
    SceneMainData::isDragScroll = false;
}

void DragSomeOne::OnBeginDrag(PointerEventData&) {
    if (_isLockDrag || isForceMoving) {
        return;
    }
    if (SceneMainData::EmptyClose) {
        SceneMainData::EmptyClose(Ref<farsail::engine::SceneObject>(Owner()));
    }
    // Clears the speed of the previous flick too, so a slow drag, which sets none in OnEndDrag,
    // ends without a glide.
    StopMove();
    isDraging = true;
    begin = Axis(ElementPos());
    beginTime = Engine::Get().Time().time;
}

void DragSomeOne::OnDrag(PointerEventData& eventData) {
    if (_isLockDrag || isForceMoving) {
        return;
    }
    Vec2 delta;
    if (movement == Movement::Horizontal) {
        // Limits one event's step, so a pointer jump cannot throw the element: with maxDelta 50, a
        // delta of 120 counts as 50. The other axis stays 0.
        delta.x = std::clamp(eventData.delta.x, -maxDelta, maxDelta);
    } else {
        delta.y = std::clamp(eventData.delta.y, -maxDelta, maxDelta);
    }
    if (delta == Vec2{}) {
        _moveState = MoveDir::idle;
    } else if (movement == Movement::Horizontal) {
        _moveState = delta.x > 0 ? MoveDir::leftToRight : MoveDir::rightToLeft;
    } else {
        _moveState = delta.y > 0 ? MoveDir::downToUp : MoveDir::upToDown;
    }
    // IsOutRange comes first so that it refreshes LastMoveOutPos even for page drags, which then
    // move on freely past the edge.
    if (IsOutRange(ElementPos()) && !isDragPage) {
        ElasticPull(delta);
        return;
    }
    _TargetPos += delta;
}

void DragSomeOne::ElasticPull(Vec2 delta) {
    if (!IsElastic) {
        DragVelocity = {};
        _TargetPos = LastMoveOutPos;
        return;
    }
    Vec2 beyond = _TargetPos - LastMoveOutPos;
    float o = delta.x > 0 ? beyond.x : beyond.y;
    // The pull weakens with the overshoot, and the floor of 20 caps it at half the pointer's step.
    // A delta of 30 adds 15 at an overshoot of 20 or less, but only 3 at 100.
    _TargetPos += delta * 10 / std::max(o, 20.0f);
}

void DragSomeOne::OnEndDrag(PointerEventData&) {
    if (_isLockDrag || isForceMoving) {
        return;
    }
    isDraging = false;
    end = Axis(ElementPos());
    float t = Engine::Get().Time().time - beginTime;
    moveDistanceDragBeginAndEnd = end - begin;
    // A drag that begins and ends within one frame has no measurable speed.
    float v = t > 0 ? (end - begin) / t : 0;
    // Only a quick drag leaves a glide: its speed is the remaining damping velocity plus the
    // average speed. The shorter the drag, the closer the per-frame factor gets to 1 and the
    // longer the glide. With oldSmoothTime 0.9, SmoothNeedTime 0.5 and t = 0.1 it is 0.9 + 0.1 *
    // 0.4 / 0.5 = 0.98.
    if (t < SmoothNeedTime) {
        SmoothSpeed = Axis(Vec2{DragVelocity.x, DragVelocity.y}) + v;
        SmoothSlowSpeed = oldSmoothTime + (1 - oldSmoothTime) * (SmoothNeedTime - t) / SmoothNeedTime;
    }
    if (isDragPage) {
        if (DragEndEvent) {
            DragEndEvent();
        }
        return;
    }
    if (IsOutRange(ElementPos())) {
        MoveBack();
        if (DragEndEvent) {
            DragEndEvent();
        }
    }
}

// ================================================================ [late-frame step]

void DragSomeOne::OnLateUpdate() {
    RectTransform* t = Target();
    if (t == nullptr) {
        return;
    }
    const float dt = Engine::Get().Time().deltaTime;
    // The order of these branches is the priority: an active drag, then a forced move, then the
    // return to the edge, and a glide only inside the range.
    if (isDraging) {
        Vec2 p = t->AnchoredPosition();
        Vec3 next = Vec3::SmoothDamp(Vec3{p.x, p.y, 0}, Vec3{_TargetPos.x, _TargetPos.y, 0}, DragVelocity,
                                     kDampTime, dt, kDampMaxSpeed);
        t->SetAnchoredPosition({next.x, next.y});
        return;
    }
    if (isForceMoving) {
        return;
    }
    if (IsOutRange(t->AnchoredPosition())) {
        MoveBack();
        return;
    }
    if (std::fabs(SmoothSpeed) > kGlideFloor) {
        // Slows per frame, not per second, so the glide's length depends on the frame rate. At
        // speed 600, factor 0.9 and a 0.02 s frame, the speed drops to 540 and the step is 10.8.
        SmoothSpeed *= SmoothSlowSpeed;
        Vec2 p = t->AnchoredPosition();
        float step = SmoothSpeed * dt;
        t->SetAnchoredPosition(movement == Movement::Horizontal ? Vec2{p.x + step, p.y}
                                                                : Vec2{p.x, p.y + step});
    }
}

// ================================================================ [forced moves]

void DragSomeOne::StopForcedMove() {
    // Leaves isForceMoving untouched; the callers here each start a new routine right after, which
    // sets it.
    if (MoveCo.Empty()) {
        return;
    }
    // The handle names a routine of one host; the other ignores it.
    TimeTool::Stop(MoveCo);
    StopRoutine(MoveCo);
    MoveCo = {};
}

void DragSomeOne::KeepMove(RoutineHandle handle) {
    // Stores only a routine that is still running, so a move already over does not overwrite
    // MoveCo, which its callback may have filled with a newer one.
    if (handle.Running()) {
        MoveCo = handle;
    }
}

void DragSomeOne::MoveBack() {
    // Starts the return from rest instead of carrying the drag's velocity on past the edge.
    // LastMoveOutPos must come from an IsOutRange call that has just returned true.
    DragVelocity = {};
    StopForcedMove();
    StartForcedMove(LastMoveOutPos, 1, nullptr);
}

void DragSomeOne::MoveTo(Vec2 pos, Action moveOver) {
    StopForcedMove();
    // Callers pass a point in range coordinates, which is clamped and then negated into an element
    // position: with x limits 0 and 800, x = 900 becomes -800.
    StartForcedMove(-GetInRangPos(pos), 1, std::move(moveOver));
}

void DragSomeOne::MoveToSmoothIndex(Vec2 pos, Action moveOver) {
    StopForcedMove();
    // The factor 1000 multiplies the frame time, so a 0.016 s frame is damped as if 16 s had
    // passed, which makes this close to a jump.
    StartForcedMove(-GetInRangPos(pos), 1000, std::move(moveOver));
}

void DragSomeOne::StartForcedMove(Vec2 point, float timeFactor, Action callback) {
    // Runs on MonoTool rather than on this widget, so the routine may outlast it; hence the Ref
    // instead of `this`.
    KeepMove(MonoTool::Instance().StartRoutine(
        ForceMove(Ref<DragSomeOne>(this), point, timeFactor, std::move(callback)), "DragSomeOne.MoveTo"));
}

Routine DragSomeOne::ForceMove(Ref<DragSomeOne> self, Vec2 point, float timeFactor, Action callback) {
    if (DragSomeOne* w = self.Get()) {
        w->isForceMoving = true;
        Vec2 p = w->ElementPos();
        if (w->movement == Movement::Horizontal) {
            w->_moveState = p.x < point.x ? MoveDir::leftToRight : MoveDir::rightToLeft;
        } else {
            w->_moveState = p.y < point.y ? MoveDir::downToUp : MoveDir::upToDown;
        }
    }
    for (;;) {
        // Resolved anew after every wait, as the widget or its element may be gone by then; in
        // that case the move ends without its callback.
        DragSomeOne* w = self.Get();
        RectTransform* t = w != nullptr ? w->Target() : nullptr;
        if (t == nullptr) {
            co_return;
        }
        const float dt = Engine::Get().Time().deltaTime * timeFactor;
        Vec2 p = t->AnchoredPosition();
        Vec3 next = Vec3::SmoothDamp(Vec3{p.x, p.y, 0}, Vec3{point.x, point.y, 0}, w->DragVelocity, kDampTime,
                                     dt, kDampMaxSpeed);
        t->SetAnchoredPosition({next.x, next.y});
        if (Vec2::Distance({next.x, next.y}, point) < kArriveDistance) {
            w->isForceMoving = false;
            // Snaps the last bit, since damping only approaches the point. StopMove then takes
            // this position as the new target.
            t->SetAnchoredPosition(point);
            w->StopMove();
            // Cleared before the callback, so a callback that calls MoveTo finds no routine to
            // stop and does not stop the one it is running in.
            w->MoveCo = {};
            if (callback) {
                callback();
            }
            co_return;
        }
        co_await farsail::engine::NextFrame{};
    }
}

void DragSomeOne::MoveToSmooth(Vec2 pos, Action moveOver) {
    _TargetPos = pos;
    StopForcedMove();
    KeepMove(StartRoutine(GlideToEdge(std::move(moveOver)), "DragSomeOne.MoveToSmooth"));
}

Routine DragSomeOne::GlideToEdge(Action moveOver) {
    isForceMoving = true;
    // Raises a slow or zero speed to kEdgeGlideSpeed, so the loop cannot stall short of an edge.
    // The speed is not reduced on the way, unlike in OnLateUpdate.
    if (std::fabs(SmoothSpeed) < kEdgeGlideSpeed) {
        SmoothSpeed = _moveState == MoveDir::rightToLeft || _moveState == MoveDir::downToUp ? -kEdgeGlideSpeed
                                                                                            : kEdgeGlideSpeed;
    }
    for (;;) {
        RectTransform* t = Target();
        if (t == nullptr) {
            co_return;
        }
        Vec2 p = t->AnchoredPosition();
        float step = SmoothSpeed * Engine::Get().Time().deltaTime;
        t->SetAnchoredPosition(movement == Movement::Horizontal ? Vec2{p.x + step, p.y}
                                                                : Vec2{p.x, p.y + step});
        // Crossing an edge is the arrival test, and it also supplies the exact position to snap
        // to.
        if (IsOutRange(t->AnchoredPosition())) {
            isForceMoving = false;
            t->SetAnchoredPosition(LastMoveOutPos);
            StopMove();
            MoveCo = {};
            if (moveOver) {
                moveOver();
            }
            co_return;
        }
        co_await farsail::engine::NextFrame{};
    }
}
