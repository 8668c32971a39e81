#pragma once
// DragRota: turns its wheel (the first child's rectangle, or `Target`) about the screen's
// z axis by horizontal drags: the clamped x delta times RotaSpeed is taken off TargetRota,
// and the late step follows it the shortest way round with a smooth damp.
// DragCard: a wheel of up to nine cards on a circle of 360 / angleOne slots. Cards leaving
// the visible area on one side move to the other side of the ring with the next data
// entry; the current card stands 15 units above the ring. Each card is named with the
// decimal number of its slot. Window logic makes a card current with SetRotateByIndex;
// after a click or a drag end that also turns the wheel to it over 0.2 s.
// Main thread only.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/widgets/DragSomeOne.h"

class DragRota : public farsail::engine::Behaviour,
                 public farsail::engine::ui::IDragHandler,
                 public farsail::engine::ui::IEndDragHandler,
                 public farsail::engine::ui::IBeginDragHandler,
                 public farsail::engine::ui::IPointerDownHandler {
public:
    using Vec2 = farsail::engine::Vec2;
    using Vec4 = farsail::engine::Vec4;
    using RectTransform = farsail::engine::ui::RectTransform;
    using PointerEventData = farsail::engine::ui::PointerEventData;
    // The drag axis and the direction of the last drag, shared with the drag base.
    using Movement = ::Movement;
    using MoveDir = ::MoveDir;

    Movement movement = Movement::Horizontal;
    MoveDir moveState = MoveDir::idle;
    float TargetRota = 0;
    bool IsElastic = true;
    float MiddleY = 378;
    Vec2 LastMoveOutPos;
    Vec4 RectRange;
    float angleOne = 6;
    float radius = 0;
    Vec2 itemSize;
    Vec2 itemOffset;
    bool isDraging = false;
    bool isDragPage = false;
    float SmoothSlowSpeed = 0;
    bool isSmooth = false;
    float begin = 0;
    float end = 0;
    float beginTime = 0;
    float SmoothNeedTime = 0.3f;
    float SmoothSpeed = 0;
    float DragVelocity = 0;
    std::function<void()> DragEndEvent;
    std::function<void()> ChangeItemEvent;
    float OnTargetRota = 0;
    float RotaSpeed = 0.1f;
    bool isForceMoving = false;
    float maxDelta = 20;
    float moveDistanceDragBeginAndEnd = 0;
    float maxDragSpeed = 0.1f;
    farsail::engine::RoutineHandle MoveCo;

    // The wheel: the set one while it lives, else the first child's rectangle.
    RectTransform* Target();
    void SetTarget(RectTransform* target) { _target = target; }
    bool IsLockDrag() const { return _isLockDrag; }
    // Unlocking also clears the direction and both speeds.
    void SetIsLockDrag(bool value);
    // TargetRota and the wheel's rotation at once.
    void SetTargetPos(float rota);
    Vec2 GetInRangPos(Vec2 pos) const;
    // Glides the wheel's position along `movement` and locks drags until the next
    // pointer-down on the widget ends the glide.
    void MoveToSmooth(float pos, std::function<void()> moveOver);

    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;

protected:
    void OnLateUpdate() override;
    // Sets the wheel's world rotation to `angle` about z.
    void RotateWheel(float angle);

    bool _isLockDrag = false;  // drags are ignored

private:
    bool Ignored() const { return _isLockDrag || isForceMoving; }
    farsail::engine::Routine ForceGlide(std::function<void()> moveOver);

    farsail::engine::Ref<RectTransform> _target;
    bool glideLocked = false;  // the drag lock was set by MoveToSmooth
};

class DragCard : public DragRota {
public:
    using Transform = farsail::engine::Transform;
    using ShowItem = std::function<bool(RectTransform*, int32_t)>;
    using CutItem = std::function<bool(RectTransform*, int32_t, bool)>;

    int32_t firstAngleIndex = 0, lastAngelIndex = 0, curAngleIndex = 0;
    int32_t firstDataIndex = 0, lastDataIndex = 0, curDataIndex = 0;
    int32_t firstItemIndex = 0, lastItemIndex = 0, curItemIndex = 0;
    Vec4 OldScrollRect;
    bool canDrag = false;
    int32_t maxItemCount = 0;
    int32_t maxDataCount = 0;
    int32_t maxShowCount = 9;
    int32_t showItemCount = 7;
    int32_t canDragItemCount = 6;
    std::vector<RectTransform*> ItemLists;
    ShowItem ShowItemEvent;
    farsail::engine::Ref<RectTransform> curItem;
    farsail::engine::RoutineHandle TurnCo;  // the wheel's running turn
    CutItem cutItemEvent;
    bool isClick = false;
    std::function<void(int32_t)> ClickCutAction;

    static int32_t Wrap(int32_t i, int32_t n) { return i >= n ? i - n : (i < 0 ? i + n : i); }

    // Builds the wheel for itemCount entries. Precondition: a card template as the wheel's
    // first child (else logged, nothing built).
    void InitItems(int32_t itemCount, ShowItem showItems);
    // Keeps the first handler set.
    void SetCutItemEvent(CutItem cutItem);
    void SetRotateByIndex(RectTransform* item, int32_t index);
    void ClickCut(int32_t dir, RectTransform* card, int32_t index);

private:
    // The slot a card's name holds, or -1 (logged) when it is no decimal slot.
    static int32_t SlotOf(const RectTransform* card);
    void SetItemPos(RectTransform* card, int32_t slot, int32_t data);
    void Recycle();
    void FirstToEnd();
    void LastToFront();
    void OnDragEnd();
    static farsail::engine::Routine TurnTo(farsail::engine::Ref<DragCard> self, float angle, float time);
};
