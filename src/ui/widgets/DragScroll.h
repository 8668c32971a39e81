#pragma once
// DragScroll: the second drag base. It scrolls one element (`Target`) along one axis
// between `_maxLeft` and `MaxRight`, follows the pointer with a stiff smooth damp while
// dragged, glides on after a quick flick, pins the element at the limits and offers
// automatic moves (to a position, to an item, to the end, back to `BaseTargetPos`).
//
// States: idle until the first begin-drag sets `isCanUpdate`; then the late-frame step
// runs every frame: dragging, gliding (|SmoothSpeed| > 24), move-to-next (a glide at a
// floor speed of 50 units per second until a limit, reported by `MoveNextEnd`), an
// automatic move to the end (`isAuto`: drags are dropped) and the move back. Routines
// started on the widget end with it, without callbacks.
//
// Axis coordinate: the anchored x for `Horizontal`, y for `Vertical`. A horizontal glide
// moves `SmoothSpeed` x frame time per frame, a vertical one `SmoothSpeed` x 0.02 per
// frame whatever the frame time. Pointer-down sets SceneMainData.isDragScroll, pointer-up
// clears it. Main thread only.
//
// DifferentMoveOnLayout moves the background layers under `Grid` (every child but the
// last) by the content's local motion times each layer's speed (parallax).
#include <functional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"

class DragScroll : public farsail::engine::Behaviour,
                   public farsail::engine::ui::IDragHandler,
                   public farsail::engine::ui::IEndDragHandler,
                   public farsail::engine::ui::IBeginDragHandler,
                   public farsail::engine::ui::IPointerDownHandler,
                   public farsail::engine::ui::IPointerUpHandler {
public:
    using Vec2 = farsail::engine::Vec2;
    using Vec3 = farsail::engine::Vec3;
    using RectTransform = farsail::engine::ui::RectTransform;
    using PointerEventData = farsail::engine::ui::PointerEventData;
    using Action = std::function<void()>;

    // The axis; not the values of the drag base's own enumeration.
    enum class Movement : int32_t { Horizontal = 0, Vertical = 1 };

    // Glides faster than this decay per frame; slower ones stop.
    static constexpr float kGlideFloor = 24;
    // The floor speed of the move-to-next glide, units per second.
    static constexpr float kMoveNextSpeed = 50;
    // The fixed step of a vertical glide, seconds per frame.
    static constexpr float kVerticalStep = 0.02f;
    static constexpr float kMaxDampSpeed = 7200;

    bool isForward = true;
    farsail::engine::Ref<RectTransform> Target;
    Vec2 TargetPos;
    Movement movement = Movement::Horizontal;
    bool isDraging = false;
    float begin = 0;
    float end = 0;
    float beginTime = 0;
    float SmoothNeedTime = 0.3f;
    float SmoothSpeed = 0;
    Vec3 DragVelocity;
    Action BeginMoveElasticEvent;  // a slot for subclasses; never raised here
    Action MoveElasticEvent;       // raised when the move back arrives
    Action MoveEnd;                // raised at every end-drag
    Action MoveNextEnd;            // raised when a move-to-next glide reaches a limit
    Action MoveBegin;              // raised at every begin-drag, before anything else
    float _oldSmoothTime = 0.96f;
    float SmoothModify = 0;
    float _maxLeft = -10000;
    float MaxRight = 0;
    float scrollleft = 0;
    float scrollright = 0;
    float oldMaxRight = 0;
    Vec2 BaseTargetPos;
    float SmoothTime = 0;
    bool isCanUpdate = false;
    bool isMoveToNext = false;
    bool isAuto = false;
    Vec2 DragPos;
    float moveToBaseSpeed = 0.01f;

    bool IsForward() const { return isForward; }
    void SetIsForward(bool value) { isForward = value; }
    float MaxLeft() const { return _maxLeft; }
    void SetMaxLeft(float value) { _maxLeft = value; }

    // TargetPos = the element's anchored position; velocity and glide speed zero.
    void OnPress();
    // OnPress, then isForward = (current y < targetPos.y) and the element jumps there.
    void SetOldTargetPos(Vec2 targetPos);
    // The drag steps; the event handlers call them.
    void OnDragStart();
    void OnDrag(Vec2 delta);
    void OnDragEnd();
    // One horizontal glide step with the limits; raises nothing.
    void MoveToNext();

    // Automatic moves. MoveToEndV during a running one only redirects it (the new
    // callback is dropped).
    void MoveToEndV(int32_t speed, Vec2 pos, Action callback = {});
    void MoveToEndFast(Vec2 pos);
    void MoveAdd(Vec2 pos, Action callback = {});
    void MoveToTarget(Vec2 pos, Action callback = {});
    void MoveToTargetX(Vec2 pos, Action callback = {});
    void MoveToSomeOneX(RectTransform* item, Action callback = {});
    void MoveToBase();

    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    void OnLateUpdate() override;
    // The element's coordinate on the drag axis.
    float AxisCoordinate() const;

private:
    void Glide(float frameTime);
    void CheckLimits();
    float ClampX(float x) const;
    void MoveTowardAt(Vec2 pos, float speed, Action callback);
    farsail::engine::Routine MoveToEndVIE(int32_t speed, Action callback);
    farsail::engine::Routine MoveToBaseIE();
};

class DifferentMoveOnLayout : public DragScroll {
public:
    std::vector<farsail::engine::Ref<farsail::engine::SceneObject>> Bgs;
    std::vector<float> Speeds;                                // one per layer
    farsail::engine::Ref<farsail::engine::SceneObject> Grid;  // the parent of the layers
    Vec3 OldPos;
    Vec3 DifPos;

    // Hand a drag made on another object to this one (`go` is not used).
    void OtherDragStart() { OnDragStart(); }
    void OtherDrag(farsail::engine::SceneObject* go, Vec2 delta) { OnDrag(delta); }
    void OtherDragEnd() { OnDragEnd(); }
    // The per-frame layer step.
    void MoveToward();

protected:
    // The layers are taken before the first frame, once the template's Grid is in place.
    void OnStart() override;
    void OnUpdate() override { MoveToward(); }
};
