#pragma once
// DragSomeOne: the drag base of the recycling list (LoopScroll) and the pager (DragPage).
//
// Theory of operation
// - The widget's first child is the dragged element (`Target`). Its scroll offset is its
//   anchored position negated; `RectRange` (x, y, z, w) holds the least and greatest
//   horizontal and vertical offsets. The range test is asymmetric on purpose: a
//   horizontal element is in range for -y < p.x <= -x, a vertical one for -w < p.y < -z.
// - States: at rest; dragging (`isDraging`: the element follows `TargetPos` with a stiff
//   smooth damp); gliding (at rest with |SmoothSpeed| > 24, decaying by SmoothSlowSpeed
//   per frame); forced move (`isForceMoving`: drags and presses are dropped).
// - Forced moves run one at a time and are kept in `MoveCo`: the move back, MoveTo and
//   MoveToSmoothIndex run on the scheduler MonoTool (they outlive the widget and end at
//   their next step once it is gone), the glide to the edge (MoveToSmooth) runs on the
//   widget itself. Starting any of them stops the running one on either host.
// - The five event handlers are final; a subclass with a late-frame step of its own
//   overrides OnLateUpdate and calls this one first.
// - Pointer-down sets SceneMainData::isDragScroll (the world joystick then ignores the
//   pointer), pointer-up clears it; begin-drag tells SceneMainData::EmptyClose.
// Main thread only.
#include <cstdint>
#include <functional>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"

// The drag axis of the drag widgets.
enum class Movement : int32_t { Horizontal = 10, Vertical = 20 };
// The direction of the current or last movement; rightToLeft and downToUp move toward
// later list entries.
enum class MoveDir : int32_t { idle = 0, leftToRight = 11, rightToLeft = 12, downToUp = 21, upToDown = 22 };

// The dragged element of a drag widget on `owner`: `cache` while it lives, else the rectangle
// of the owner's first child, kept in `cache`; null without an owner or a child.
farsail::engine::ui::RectTransform* DraggedElement(
    farsail::engine::SceneObject* owner, farsail::engine::Ref<farsail::engine::ui::RectTransform>& cache);

class DragSomeOne : public farsail::engine::Behaviour,
                    public farsail::engine::ui::IDragHandler,
                    public farsail::engine::ui::IEndDragHandler,
                    public farsail::engine::ui::IBeginDragHandler,
                    public farsail::engine::ui::IPointerDownHandler,
                    public farsail::engine::ui::IPointerUpHandler {
public:
    using Vec2 = farsail::engine::Vec2;
    using Vec3 = farsail::engine::Vec3;
    using Vec4 = farsail::engine::Vec4;
    using RectTransform = farsail::engine::ui::RectTransform;
    using PointerEventData = farsail::engine::ui::PointerEventData;
    using RoutineHandle = farsail::engine::RoutineHandle;
    using Action = std::function<void()>;

    // Glides at or below this speed (units per second) stop.
    static constexpr float kGlideFloor = 24;
    // A forced move arrives once closer than this.
    static constexpr float kArriveDistance = 4;
    static constexpr float kDampTime = 0.01f;
    static constexpr float kDampMaxSpeed = 7200;
    // The least speed of the glide to the edge.
    static constexpr float kEdgeGlideSpeed = 500;

    Movement movement = Movement::Horizontal;
    MoveDir _moveState = MoveDir::idle;
    farsail::engine::Ref<RectTransform> _target;
    Vec2 _TargetPos;
    bool IsElastic = true;
    Vec2 LastMoveOutPos;
    Vec4 _rectRange;
    bool isDraging = false;
    bool isDragPage = false;
    float oldSmoothTime = 0.96f;
    float SmoothSlowSpeed = 0;
    float begin = 0;
    float end = 0;
    float beginTime = 0;
    float SmoothNeedTime = 0.3f;
    float SmoothSpeed = 0;
    Vec3 DragVelocity;
    bool _isLockDrag = false;
    // Raised at a drag end out of range (or at every drag end in paged use).
    Action DragEndEvent;
    bool isForceMoving = false;
    float maxDelta = 20;
    float moveDistanceDragBeginAndEnd = 0;
    RoutineHandle MoveCo;

    // The dragged element: the stored one while it lives, else the first child's
    // rectangle (then stored); none once the widget is gone or has no child.
    RectTransform* Target();
    MoveDir moveState() const { return _moveState; }
    void moveState(MoveDir value) { _moveState = value; }
    Vec2 TargetPos() const { return _TargetPos; }
    void TargetPos(Vec2 value) { _TargetPos = value; }
    Vec4 RectRange() const { return _rectRange; }
    void RectRange(Vec4 value) { _rectRange = value; }
    bool IsLockDrag() const { return _isLockDrag; }
    // Storing false also stops the movement.
    void IsLockDrag(bool value);

    void OnDrag(PointerEventData& eventData) final;
    void OnEndDrag(PointerEventData& eventData) final;
    void OnBeginDrag(PointerEventData& eventData) final;
    void OnPointerDown(PointerEventData& eventData) final;
    void OnPointerUp(PointerEventData& eventData) final;

    // Direction idle, TargetPos the element's position, no velocity, no glide.
    void StopMove();
    // TargetPos and the element's anchored position at once.
    void SetTargetPos(Vec2 targetPos);
    // pos clamped into the range: x into [x, y], y into [z, w] (raised first, then lowered).
    Vec2 GetInRangPos(Vec2 pos) const;
    // The range test of p; records the edge in LastMoveOutPos when out.
    bool IsOutRange(Vec2 p);
    // Glides to the range edge it reaches (pos only lands in TargetPos); moveOver then runs.
    void MoveToSmooth(Vec2 pos, Action moveOver = nullptr);
    // Forced moves to the scroll offset pos (clamped into the range); moveOver on arrival.
    void MoveTo(Vec2 pos, Action moveOver = nullptr);
    // The same, fast enough to arrive within a frame or two.
    void MoveToSmoothIndex(Vec2 pos, Action moveOver = nullptr);

protected:
    // The base's late-frame step; subclasses that override call it first.
    void OnLateUpdate() override;

    // The element's anchored position; zero without an element.
    Vec2 ElementPos();
    float Axis(Vec2 v) const { return movement == Movement::Horizontal ? v.x : v.y; }

private:
    void ElasticPull(Vec2 delta);
    void MoveBack();
    // Stops the running forced move on whichever host runs it.
    void StopForcedMove();
    void StartForcedMove(Vec2 point, float timeFactor, Action callback);
    static farsail::engine::Routine ForceMove(farsail::engine::Ref<DragSomeOne> self, Vec2 point,
                                              float timeFactor, Action callback);
    farsail::engine::Routine GlideToEdge(Action moveOver);
    // Keeps a started move's handle unless it already ended inside the start call.
    void KeepMove(RoutineHandle handle);
};
