/*
 * Separates where the content should be from where it is: drag events change TargetPos, and the
 * late step moves the element towards it, glides on with the speed OnDragEnd computed, then
 * applies the limits. OnPress and OnDragStart first bring TargetPos back in line with the element,
 * because glides move the element alone. Automatic moves write DragPos and TargetPos together, and
 * while isAuto is set drag starts and drag deltas are dropped. The parallax part at the end reads
 * the content's motion and passes a share of it to the layers.
 */
#include "ui/widgets/DragScroll.h"

#include <cmath>
#include <utility>

#include "platform/engine/Engine.h"
#include "scene/SceneMainData.h"
#include "util/toolbox/GameMono.h"

using farsail::engine::Engine;
using farsail::engine::NextFrame;
using farsail::engine::Routine;

namespace {

float FrameTime() {
    return Engine::Get().Time().deltaTime;
}
float GameClock() {
    return Engine::Get().Time().time;
}

}  // namespace

// ================================================================ [pointer and drag]

void DragScroll::OnPress() {
    if (Target) {
        TargetPos = Target->AnchoredPosition();
    }
    DragVelocity = {};
    SmoothSpeed = 0;
}

// The direction has to be read before the jump, as afterwards both y values are equal. TargetPos
// keeps the position from before the jump until a later press, drag or move sets it.
void DragScroll::SetOldTargetPos(Vec2 targetPos) {
    OnPress();
    if (!Target) {
        return;
    }
    isForward = Target->AnchoredPosition().y < targetPos.y;
    Target->SetAnchoredPosition(targetPos);
}

float DragScroll::AxisCoordinate() const {
    if (!Target) {
        return 0;
    }
    Vec2 p = Target->AnchoredPosition();
    return movement == Movement::Horizontal ? p.x : p.y;
}

void DragScroll::OnDragStart() {
    // Set ahead of the isAuto test, so even a drag that is dropped switches the late step on.
    isCanUpdate = true;
    if (isAuto) {
        return;
    }
    isDraging = true;
    DragVelocity = {};
    if (Target) {
        TargetPos = Target->AnchoredPosition();
    }
    SmoothSpeed = 0;
    begin = AxisCoordinate();
    beginTime = GameClock();
}

void DragScroll::OnDrag(Vec2 delta) {
    if (isAuto) {
        return;
    }
    const bool horizontal = movement == Movement::Horizontal;
    const float d = horizontal ? delta.x : delta.y;
    // A move purely across the axis has no component here and keeps the last direction.
    if (d != 0) {
        // Toward later content: left on the horizontal axis, up on the vertical one.
        isForward = horizontal ? d < 0 : d > 0;
    }
    float& target = horizontal ? TargetPos.x : TargetPos.y;
    // The limit is tested before the delta is added, so one step can overshoot: with MaxRight 0, a
    // target of -5 and a delta of 20 give 15, and the next delta to the right sets it back to 0.
    // The element itself is held by CheckLimits meanwhile.
    if (target >= MaxRight && d > 0) {
        DragVelocity = {};
        target = MaxRight;
    } else if (target <= _maxLeft && d < 0) {
        DragVelocity = {};
        target = _maxLeft;
    } else {
        target += d;
    }
}

void DragScroll::OnDragEnd() {
    isDraging = false;
    end = AxisCoordinate();
    float t = GameClock() - beginTime;
    // A drag that begins and ends within one frame has no speed of its own.
    float v = t > 0 ? (end - begin) / t : 0;
    // Longer drags keep the zero speed set by OnDragStart and so end without a glide. A flick of
    // -90 units in 0.15 s gives v = -600.
    if (t < SmoothNeedTime) {
        // The x component on both axes, as the glide has always been tuned.
        SmoothSpeed = DragVelocity.x + v;
        // The shorter the drag, the closer the per-frame factor is to 1 and the longer the glide:
        // with the defaults, 0.15 s gives 0.96 + 0.04 x 0.5 = 0.98.
        SmoothModify = _oldSmoothTime + (1 - _oldSmoothTime) * (SmoothNeedTime - t) / SmoothNeedTime;
    }
    if (MoveEnd) {
        MoveEnd();
    }
}

void DragScroll::OnDrag(PointerEventData& e) {
    OnDrag(e.delta);
}

void DragScroll::OnEndDrag(PointerEventData&) {
    OnDragEnd();
}

void DragScroll::OnBeginDrag(PointerEventData&) {
    if (MoveBegin) {
        MoveBegin();
    }
    if (SceneMainData::EmptyClose) {
        SceneMainData::EmptyClose(farsail::engine::Ref<farsail::engine::SceneObject>(Owner()));
    }
    OnDragStart();
}

void DragScroll::OnPointerDown(PointerEventData&) {
    SceneMainData::isDragScroll = true;
    OnPress();
}

void DragScroll::OnPointerUp(PointerEventData&) {
    SceneMainData::isDragScroll = false;
}

// ================================================================ [late-frame step]

void DragScroll::Glide(float frameTime) {
    if (!Target) {
        return;
    }
    Vec2 p = Target->AnchoredPosition();
    if (movement == Movement::Horizontal) {
        p.x += SmoothSpeed * frameTime;
    } else {
        // A speed of 600 moves the element 12 units per frame here, so the distance covered per
        // second grows with the frame rate.
        p.y += SmoothSpeed * kVerticalStep;
    }
    Target->SetAnchoredPosition(p);
}

void DragScroll::CheckLimits() {
    if (!Target) {
        return;
    }
    const bool horizontal = movement == Movement::Horizontal;
    // Sets the drag-axis coordinate alone; the other one keeps its value.
    auto pin = [&](float limit) {
        DragVelocity = {};
        Vec2 p = Target->AnchoredPosition();
        (horizontal ? p.x : p.y) = limit;
        Target->SetAnchoredPosition(p);
        if (isMoveToNext) {
            // The state is cleared before the callback, so that MoveNextEnd can start another
            // move-to-next without it being wiped on return.
            isMoveToNext = false;
            SmoothSpeed = 0;
            if (MoveNextEnd) {
                MoveNextEnd();
            }
        }
    };
    if (AxisCoordinate() >= MaxRight) {
        pin(MaxRight);
    }
    // Target is tested again because MoveNextEnd may have run in between. If the limits cross, the
    // left one wins, being applied last.
    if (Target && AxisCoordinate() <= _maxLeft) {
        pin(_maxLeft);
    }
}

void DragScroll::OnLateUpdate() {
    if (!isCanUpdate || !Target) {
        return;
    }
    const float dt = FrameTime();
    if (isDraging) {
        Vec3 current = Target->AnchoredPosition3D();
        // The damp keeps its velocity in DragVelocity from frame to frame, and OnDragEnd later
        // adds its x part to the glide speed. Clearing it in between would make the element start
        // from rest again.
        Vec3 next =
            Vec3::SmoothDamp(current, {TargetPos.x, TargetPos.y, 0}, DragVelocity, 0.01f, dt, kMaxDampSpeed);
        Target->SetAnchoredPosition({next.x, next.y});
    } else if (isMoveToNext) {
        if (std::fabs(SmoothSpeed) > kMoveNextSpeed) {
            SmoothSpeed *= SmoothModify;
        } else {
            // Once the flick has decayed to 50 or less, the speed is held there so that the glide
            // reaches a limit instead of dying out. Forward is the negative direction.
            SmoothSpeed = isForward ? -kMoveNextSpeed : kMoveNextSpeed;
        }
        Glide(dt);
    } else if (std::fabs(SmoothSpeed) > kGlideFloor) {
        // The decay is applied before the step. From 600 with a factor of 0.98 the glide lasts 160
        // frames, until the speed is no longer above 24; the small remainder stays in SmoothSpeed
        // without moving anything.
        SmoothSpeed *= SmoothModify;
        Glide(dt);
    }
    // Runs after all branches, so an overshoot from a drag or a glide is corrected within the same
    // frame.
    CheckLimits();
}

// Uses x whatever `movement` is. It shares SmoothSpeed with the late step, so in a frame where
// both glide the decay is applied twice.
void DragScroll::MoveToNext() {
    if (!Target) {
        return;
    }
    Vec2 p = Target->AnchoredPosition();
    if (std::fabs(SmoothSpeed) > kGlideFloor) {
        SmoothSpeed *= SmoothModify;
        p.x += SmoothSpeed * FrameTime();
    }
    if (p.x >= MaxRight) {
        p.x = MaxRight;
        DragVelocity = {};
    }
    if (p.x <= _maxLeft) {
        p.x = _maxLeft;
        DragVelocity = {};
    }
    Target->SetAnchoredPosition(p);
}

// ================================================================ [automatic moves]

float DragScroll::ClampX(float x) const {
    if (x >= MaxRight) {
        x = MaxRight;
    }
    if (x <= _maxLeft) {
        x = _maxLeft;
    }
    return x;
}

void DragScroll::MoveToEndV(int32_t speed, Vec2 pos, Action callback) {
    // Stored before the isAuto test because the running routine reads DragPos anew at each step.
    // The speed of that routine stays as it was.
    DragPos = pos;
    TargetPos = pos;
    if (isAuto) {
        return;  // the running move heads for the new position with its own callback
    }
    StartRoutine(MoveToEndVIE(speed, std::move(callback)), "MoveToEndV");
}

Routine DragScroll::MoveToEndVIE(int32_t speed, Action callback) {
    isAuto = true;
    while (Target) {
        // `speed` is a distance per frame, not per second: 30 covers 300 units in 10 steps.
        Vec2 p = Vec2::MoveTowards(Target->AnchoredPosition(), DragPos, static_cast<float>(speed));
        Target->SetAnchoredPosition(p);
        // Arrival is judged by y alone, and the snap then sets x as well, however far away it
        // still was.
        if (std::fabs(p.y - DragPos.y) < 2) {
            Target->SetAnchoredPosition(DragPos);
            TargetPos = DragPos;
            if (callback) {
                // isAuto is still set during the callback, so a MoveToEndV called from it stores
                // its position but starts no routine.
                callback();
            }
            isAuto = false;
            co_return;
        }
        co_await NextFrame{};
    }
    // Reached when the element goes away during the move; drags are accepted again and the
    // callback is not called.
    isAuto = false;
}

// Clearing the speed keeps the late step from gliding off the new position. A running MoveToEndV
// finishes here too, since it reads the same DragPos, and calls its callback.
void DragScroll::MoveToEndFast(Vec2 pos) {
    DragVelocity = {};
    SmoothSpeed = 0;
    DragPos = pos;
    TargetPos = pos;
    if (Target) {
        Target->SetAnchoredPosition(pos);
    }
}

// Limits x but takes y as given. While isAuto is set this just redirects the running move, and the
// callback is dropped.
void DragScroll::MoveTowardAt(Vec2 pos, float speed, Action callback) {
    Vec2 to{ClampX(pos.x), pos.y};
    DragPos = to;
    TargetPos = to;
    if (!isAuto && Target) {
        GameMono::Instance().MoveToward(Target.Get(), to, speed, std::move(callback));
    }
}

void DragScroll::MoveAdd(Vec2 pos, Action callback) {
    isForward = true;
    MoveTowardAt(pos, 10, std::move(callback));
}

void DragScroll::MoveToTarget(Vec2 pos, Action callback) {
    MoveTowardAt(pos, 60, std::move(callback));
}

// Keeps the element's current y, so `pos.y` counts just when there is no element. Stopping the
// glide first keeps the late step from pulling against the move.
void DragScroll::MoveToTargetX(Vec2 pos, Action callback) {
    DragVelocity = {};
    SmoothSpeed = 0;
    float y = Target ? Target->AnchoredPosition().y : pos.y;
    MoveToTarget({pos.x, y}, std::move(callback));
}

void DragScroll::MoveToSomeOneX(RectTransform* item, Action callback) {
    auto* own = RectTransform::Of(Owner());
    // The content has to move opposite to the item's offset: with the widget at x 100 and the item
    // at 500 the result is -600, which a _maxLeft of -400 turns into -400. A null item counts as
    // offset 0.
    float x = -(own != nullptr ? own->AnchoredPosition().x : 0) -
              (item != nullptr ? item->AnchoredPosition().x : 0);
    if (x < _maxLeft) {
        x = _maxLeft;
    }
    if (x > MaxRight) {
        x = MaxRight;
    }
    MoveToTarget({x, 0}, std::move(callback));
}

void DragScroll::MoveToBase() {
    StartRoutine(MoveToBaseIE(), "MoveToBase");
}

Routine DragScroll::MoveToBaseIE() {
    DragVelocity = {};
    while (Target) {
        Vec3 current = Target->AnchoredPosition3D();
        // moveToBaseSpeed is passed as the damp's smoothing time, so a larger value makes the
        // return slower.
        Vec3 next = Vec3::SmoothDamp(current, {BaseTargetPos.x, BaseTargetPos.y, 0}, DragVelocity,
                                     moveToBaseSpeed, FrameTime(), kMaxDampSpeed);
        Target->SetAnchoredPosition({next.x, next.y});
        // A damp approaches its goal ever more slowly, so within 4 units the element is set on it.
        // SmoothSpeed is cleared too, or a leftover glide would carry it away again.
        if (Vec2::Distance({next.x, next.y}, BaseTargetPos) < 4) {
            Target->SetAnchoredPosition(BaseTargetPos);
            SmoothSpeed = 0;
            if (MoveElasticEvent) {
                MoveElasticEvent();
            }
            co_return;
        }
        co_await NextFrame{};
    }
}

// ================================================================ [parallax layers]

void DifferentMoveOnLayout::OnStart() {
    // Layers already listed take precedence over the children of Grid. Otherwise 4 children give 3
    // layers, and none or one gives an empty list.
    if (!Bgs.empty() || !Grid) {
        return;
    }
    farsail::engine::Transform& grid = Grid->GetTransform();
    for (int i = 0; i + 1 < grid.ChildCount(); ++i) {
        Bgs.emplace_back(&grid.Child(i)->Owner());
    }
}

void DifferentMoveOnLayout::MoveToward() {
    if (!Target) {
        return;
    }
    Vec3 local = Target->GetTransform().LocalPosition();
    DifPos = local - OldPos;
    // Has to be updated on each call, or the same motion would be applied again in the next frame.
    OldPos = local;
    // Stops at the shorter list, so a layer without a speed stays still. A layer that is gone
    // keeps its place in Bgs, and the later ones still match their speeds. Content motion of -20
    // with speed 0.5 moves a layer by -10.
    for (size_t i = 0; i < Bgs.size() && i < Speeds.size(); ++i) {
        if (farsail::engine::SceneObject* layer = Bgs[i].Get()) {
            farsail::engine::Transform& t = layer->GetTransform();
            t.SetLocalPosition(t.LocalPosition() + DifPos * Speeds[i]);
        }
    }
}
