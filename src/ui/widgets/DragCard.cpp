/*
 * Turns a wheel by dragging and lays out a short row of card objects on it, reused for a longer
 * list of entries. Pointer handlers set the goal angle and coasting speed; OnLateUpdate turns the
 * wheel and runs ChangeItemEvent, which InitItems ties to Recycle. Recycle moves a card that has
 * left the view to the other end and reports the next card and entry to cutItemEvent.
 * SetRotateByIndex makes a card current and steps the row to it. InitItems must run before the
 * card methods, as it sets the counts and indexes they share.
 */
#include "ui/widgets/DragCard.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "scene/SceneMainData.h"
#include "util/MonoTool.h"
#include "util/TimeTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Engine;
using farsail::engine::Log;
using farsail::engine::Quat;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::Vec4;
using farsail::engine::ui::RectTransform;

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}

// ================================================================ [turning]

RectTransform* DragRota::Target() {
    return DraggedElement(Owner(), _target);
}

// Unlocking clears the speeds, so a coast from before the lock does not start again; locking
// leaves them, and ForceGlide builds on SmoothSpeed.
void DragRota::SetIsLockDrag(bool value) {
    _isLockDrag = value;
    if (!value) {
        moveState = MoveDir::idle;
        DragVelocity = 0;
        SmoothSpeed = 0;
    }
}

void DragRota::RotateWheel(float angle) {
    if (RectTransform* t = Target()) {
        t->Owner()->GetTransform().SetRotation(Quat::Euler(0, 0, angle));
    }
}

void DragRota::SetTargetPos(float rota) {
    TargetRota = rota;
    RotateWheel(rota);
}

// RectRange holds the x bounds, then the y bounds: with (-10, 10, -5, 5) the point (14, -7)
// becomes (10, -5). If a pair is crossed, the upper bound wins.
Vec2 DragRota::GetInRangPos(Vec2 pos) const {
    pos.x = std::min(std::max(pos.x, RectRange.x), RectRange.y);
    pos.y = std::min(std::max(pos.y, RectRange.z), RectRange.w);
    return pos;
}

void DragRota::OnPointerDown(PointerEventData& e) {
    if (isForceMoving && glideLocked) {
        // The glide of MoveToSmooth has no end of its own: a press ends it.
        StopRoutine(MoveCo);
        MoveCo = {};
        isForceMoving = false;
        glideLocked = false;
        SetIsLockDrag(false);
    }
    if (isForceMoving) {
        return;
    }
    moveState = MoveDir::idle;
    DragVelocity = 0;
    SmoothSpeed = 0;
}

void DragRota::OnBeginDrag(PointerEventData& e) {
    if (Ignored()) {
        return;
    }
    if (SceneMainData::EmptyClose) {
        SceneMainData::EmptyClose(farsail::engine::Ref<farsail::engine::SceneObject>(Owner()));
    }
    moveState = MoveDir::idle;
    DragVelocity = 0;
    SmoothSpeed = 0;
    isDraging = true;
    begin = TargetRota;
    beginTime = Engine::Get().Time().time;
}

void DragRota::OnDrag(PointerEventData& e) {
    if (Ignored()) {
        return;
    }
    // Only the goal changes here; OnLateUpdate turns the wheel. A drag to the left raises the
    // angle: d = -10 with RotaSpeed 0.1 adds 1 degree. A purely vertical move, d = 0, counts as
    // leftToRight.
    float d = std::clamp(e.delta.x, -maxDelta, maxDelta);
    moveState = d < 0 ? MoveDir::rightToLeft : MoveDir::leftToRight;
    TargetRota -= d * RotaSpeed;
}

void DragRota::OnEndDrag(PointerEventData& e) {
    if (Ignored()) {
        return;
    }
    isDraging = false;
    end = TargetRota;
    float t = Engine::Get().Time().time - beginTime;
    moveDistanceDragBeginAndEnd = end - begin;
    // Degrees per second over the whole drag, 0 if no time passed. From 40 to 70 in 0.2 s gives
    // 150, if maxDragSpeed allows it; a short drag then coasts for 45 frames, losing 4 percent in
    // each, until the speed is below the 24 tested in OnLateUpdate.
    float speed = t > 0 ? (end - begin) / t : 0;
    speed = std::clamp(speed, -maxDragSpeed, maxDragSpeed);
    if (t < SmoothNeedTime) {
        SmoothSpeed = speed;
        isSmooth = true;
        SmoothSlowSpeed = 0.96f;
    } else {
        isSmooth = false;
    }
    if (isDragPage && DragEndEvent) {
        DragEndEvent();
    }
}

void DragRota::OnLateUpdate() {
    const float dt = Engine::Get().Time().deltaTime;
    // OnTargetRota is the shown angle: it chases TargetRota during a drag and is advanced directly
    // during a coast. ChangeItemEvent runs after the turn so that Recycle tests the cards at their
    // new places.
    if (isDraging) {
        OnTargetRota =
            farsail::engine::math::SmoothDampAngle(OnTargetRota, TargetRota, DragVelocity, 0.01f, dt, 1000);
        RotateWheel(OnTargetRota);
        if (ChangeItemEvent) {
            ChangeItemEvent();
        }
    } else if (!isForceMoving && isSmooth && std::fabs(SmoothSpeed) > 24) {
        OnTargetRota += SmoothSpeed * dt;
        RotateWheel(OnTargetRota);
        SmoothSpeed *= SmoothSlowSpeed;
        if (ChangeItemEvent) {
            ChangeItemEvent();
        }
    }
}

void DragRota::MoveToSmooth(float pos, std::function<void()> moveOver) {
    TargetRota = pos;
    StopRoutine(MoveCo);
    MoveCo = StartRoutine(ForceGlide(std::move(moveOver)), "MoveToSmooth");
}

farsail::engine::Routine DragRota::ForceGlide(std::function<void()> moveOver) {
    isForceMoving = true;
    glideLocked = true;
    _isLockDrag = true;
    // A slower speed is replaced by 500, with its sign taken from moveState; at 0.02 s a frame
    // that moves the element 10 units.
    if (std::fabs(SmoothSpeed) < 500) {
        SmoothSpeed = moveState == MoveDir::rightToLeft || moveState == MoveDir::downToUp ? -500.0f : 500.0f;
    }
    for (;;) {
        if (RectTransform* t = Target()) {
            Vec2 p = t->AnchoredPosition();
            float step = SmoothSpeed * Engine::Get().Time().deltaTime;
            t->SetAnchoredPosition(movement == Movement::Horizontal ? Vec2{p.x + step, p.y}
                                                                    : Vec2{p.x, p.y + step});
        }
        co_await farsail::engine::NextFrame{};
    }
}

// ================================================================ [card wheel]

int32_t DragCard::SlotOf(const RectTransform* card) {
    auto slot = farsail::ParseInt32(card->Owner()->Name());
    if (!slot) {
        Log::Error("DragCard: card \"" + card->Owner()->Name() + "\" is not named with a slot; skipped");
        return -1;
    }
    return *slot;
}

void DragCard::InitItems(int32_t itemCount, ShowItem showItems) {
    RectTransform* wheel = Target();
    if (wheel == nullptr || wheel->Owner()->GetTransform().ChildCount() == 0 || itemCount < 1) {
        Log::Error("DragCard: the wheel needs a card template and at least one entry");
        return;
    }
    Vec4 r = TranTool::GetRangeWorld(&Owner()->GetTransform());
    OldScrollRect = {r.x - 0.1f, r.y + 0.1f, r.z - 0.1f, r.w + 0.1f};
    RectTransform* tpl = RectTransform::Of(wheel->Owner()->GetTransform().Child(0));
    itemSize = tpl != nullptr ? Vec2{tpl->GetRect().width, tpl->GetRect().height} : Vec2{};
    itemOffset = {10, 0};
    // Three counts wrap separately: maxDataCount entries, maxItemCount slots round the circle (36
    // at 10 degrees each, fractions cut off) and maxShowCount card objects. With 6 entries on 9
    // cards, card 7 shows entry 1 again.
    maxDataCount = itemCount;
    maxItemCount = static_cast<int32_t>(360 / angleOne);
    maxShowCount = 9;
    showItemCount = 7;
    canDragItemCount = 6;
    ShowItemEvent = std::move(showItems);
    isDragPage = true;
    farsail::engine::Ref<DragCard> self = this;
    DragEndEvent = [self] {
        if (self) {
            self->OnDragEnd();
        }
    };
    // Below 6 entries each gets one card, the wheel is locked and Recycle is not hooked up, so the
    // cards keep their slots.
    canDrag = itemCount >= canDragItemCount;
    int32_t cards = maxShowCount;
    if (!canDrag) {
        _isLockDrag = true;
        cards = itemCount;
    } else {
        ChangeItemEvent = [self] {
            if (self) {
                self->Recycle();
            }
        };
    }
    // Half the card pitch over the sine of half the step sets neighbours one pitch apart: 200 at
    // 10 degrees gives a radius of about 1147. The wheel goes down by the radius so that its top
    // card sits where the wheel was, and only while radius is 0, so a second call does not lower
    // it again.
    if (radius == 0) {
        radius = (itemSize.x + itemOffset.x) * 0.5f / std::sin(angleOne / 2 * kDegToRad);
        Vec2 p = wheel->AnchoredPosition();
        wheel->SetAnchoredPosition({p.x, p.y - radius});
    }
    ItemLists.clear();
    for (Transform* card : TranTool::AddChilds(&wheel->Owner()->GetTransform(), cards)) {
        ItemLists.push_back(RectTransform::Of(card));
    }
    // The middle of the row: 4 of 9 cards, or 2 of 5 entries. Slot, card and entry start equal,
    // and 4 is a valid entry because dragging needs at least 6.
    int32_t start = canDrag ? maxShowCount / 2 : maxDataCount / 2;
    curDataIndex = curAngleIndex = curItemIndex = start;
    curItem =
        start < static_cast<int32_t>(ItemLists.size()) ? ItemLists[static_cast<size_t>(start)] : nullptr;
    OnTargetRota = TargetRota = angleOne * static_cast<float>(start);
    RotateWheel(TargetRota);
    for (size_t i = 0; i < ItemLists.size(); ++i) {
        if (ItemLists[i] == nullptr) {
            continue;
        }
        int32_t slot = SlotOf(ItemLists[i]);
        if (slot >= 0) {
            SetItemPos(ItemLists[i], slot, static_cast<int32_t>(i));
        }
    }
    firstAngleIndex = firstDataIndex = firstItemIndex = 0;
    lastAngelIndex = lastDataIndex = lastItemIndex = maxShowCount - 1;
}

void DragCard::SetItemPos(RectTransform* card, int32_t slot, int32_t data) {
    card->Owner()->SetName(farsail::Format(slot));
    // Slot 0 is at the top and slots run clockwise: slot 3 at 10 degrees each and radius 1000 lies
    // at (500, 866), tilted by -30. The current entry stands out by 15, so curDataIndex must be
    // set before the call.
    float a = angleOne * static_cast<float>(slot);
    float r = data == curDataIndex ? radius + 15 : radius;
    card->SetAnchoredPosition({r * std::cos((90 - a) * kDegToRad), r * std::cos(a * kDegToRad)});
    farsail::engine::Transform& t = card->Owner()->GetTransform();
    Vec3 world = t.EulerAngles();
    t.SetLocalEulerAngles({world.x, world.y, -a});
    int32_t shown = maxDataCount != 0 ? data % maxDataCount : data;
    if (ShowItemEvent) {
        ShowItemEvent(card, shown);
    }
    if (shown == curDataIndex) {
        curItem = card;
    }
}

void DragCard::FirstToEnd() {
    if (_isLockDrag || ItemLists.empty()) {
        return;
    }
    // Picked before the indexes move, since firstItemIndex then names its neighbour. From slots 0
    // to 8, card 0 goes to slot 9 and card 1 becomes the first. curDataIndex is left for
    // SetRotateByIndex to change.
    RectTransform* card = ItemLists[static_cast<size_t>(firstItemIndex)];
    curAngleIndex = Wrap(curAngleIndex + 1, maxItemCount);
    lastAngelIndex = Wrap(lastAngelIndex + 1, maxItemCount);
    firstAngleIndex = Wrap(firstAngleIndex + 1, maxItemCount);
    curItemIndex = Wrap(curItemIndex + 1, maxShowCount);
    lastItemIndex = Wrap(lastItemIndex + 1, maxShowCount);
    firstItemIndex = Wrap(firstItemIndex + 1, maxShowCount);
    lastDataIndex = Wrap(lastDataIndex + 1, maxDataCount);
    firstDataIndex = Wrap(firstDataIndex + 1, maxDataCount);
    SetItemPos(card, lastAngelIndex, lastDataIndex);
}

void DragCard::LastToFront() {
    if (_isLockDrag || ItemLists.empty()) {
        return;
    }
    RectTransform* card = ItemLists[static_cast<size_t>(lastItemIndex)];
    curAngleIndex = Wrap(curAngleIndex - 1, maxItemCount);
    lastAngelIndex = Wrap(lastAngelIndex - 1, maxItemCount);
    firstAngleIndex = Wrap(firstAngleIndex - 1, maxItemCount);
    curItemIndex = Wrap(curItemIndex - 1, maxShowCount);
    lastItemIndex = Wrap(lastItemIndex - 1, maxShowCount);
    firstItemIndex = Wrap(firstItemIndex - 1, maxShowCount);
    lastDataIndex = Wrap(lastDataIndex - 1, maxDataCount);
    firstDataIndex = Wrap(firstDataIndex - 1, maxDataCount);
    SetItemPos(card, firstAngleIndex, firstDataIndex);
}

void DragCard::Recycle() {
    if (moveState == MoveDir::idle || ItemLists.empty()) {
        return;
    }
    // At most one card moves per call, and it is the one at the trailing end. The event comes
    // after the move, when curItemIndex already names the new middle card; its false marks plain
    // turning, where ClickCut and OnDragEnd pass true.
    int32_t k = 0;
    if (moveState == MoveDir::rightToLeft) {
        if (!TranTool::CheckAllIsOut(ItemLists[static_cast<size_t>(firstItemIndex)], OldScrollRect)) {
            return;
        }
        FirstToEnd();
        k = 1;
    } else if (moveState == MoveDir::leftToRight) {
        if (!TranTool::CheckAllIsOut(ItemLists[static_cast<size_t>(lastItemIndex)], OldScrollRect)) {
            return;
        }
        LastToFront();
        k = -1;
    } else {
        return;
    }
    if (cutItemEvent) {
        cutItemEvent(ItemLists[static_cast<size_t>(Wrap(curItemIndex, maxShowCount))],
                     Wrap(curDataIndex + k, maxDataCount), false);
    }
}

void DragCard::SetCutItemEvent(CutItem cutItem) {
    if (!cutItemEvent) {
        cutItemEvent = std::move(cutItem);
    }
}

void DragCard::SetRotateByIndex(RectTransform* item, int32_t index) {
    if (item == nullptr || !curItem) {
        return;
    }
    int32_t o = SlotOf(curItem.Get());
    int32_t od = curDataIndex;
    int32_t s = SlotOf(item);
    if (o < 0 || s < 0) {
        return;
    }
    // Slots meet at the circle's end, so a gap of 7 or more is taken the other way round: with 36
    // slots, from 35 to 1 diff is 34, the direction flips to rightToLeft and n becomes 36 + 1 - 35
    // = 2. From 4 to 6 diff is -2 and n stays 2.
    int32_t diff = curAngleIndex - s;
    int32_t n = std::abs(diff);
    moveState = (n < showItemCount ? diff : -diff) < 1 ? MoveDir::rightToLeft : MoveDir::leftToRight;
    if (n >= showItemCount) {
        n = maxItemCount + std::min(curAngleIndex, s) - std::max(curAngleIndex, s);
    }
    // Set before the loop, so that SetItemPos draws the old entry's cards back to the plain
    // radius; their slots lie a multiple of maxDataCount apart. The new card comes last and is
    // raised.
    curItem = item;
    curDataIndex = index;
    for (RectTransform* card : ItemLists) {
        int32_t c = card != nullptr ? SlotOf(card) : -1;
        if (c >= 0 && maxDataCount != 0 && (c - o) % maxDataCount == 0) {
            SetItemPos(card, c, od);
        }
    }
    SetItemPos(item, s, index);
    // Each click is good for one turn. The angles take the goal at once, so the next drag starts
    // there, while TurnTo moves the visible wheel; an earlier turn is stopped, as both would set
    // the rotation.
    if (isClick) {
        isClick = false;
        OnTargetRota = TargetRota = angleOne * static_cast<float>(s);
        TimeTool::Stop(TurnCo);
        farsail::engine::Behaviour& mono = MonoTool::Instance();
        TurnCo = mono.StartRoutine(TurnTo(this, TargetRota, 0.2f), "TurnTo");
    }
    // Steps the row until the current card is in its middle again; on a locked wheel these calls
    // return at once.
    for (int32_t i = 0; i < n; ++i) {
        if (moveState == MoveDir::rightToLeft) {
            FirstToEnd();
        } else {
            LastToFront();
        }
    }
}

farsail::engine::Routine DragCard::TurnTo(farsail::engine::Ref<DragCard> self, float angle, float time) {
    float elapsed = 0;
    const Quat goal = Quat::Euler(0, 0, angle);
    for (;;) {
        // The routine runs on the MonoTool instance and may outlast this wheel, so self and the
        // wheel are tested again after each wait.
        if (!self) {
            co_return;
        }
        RectTransform* wheel = self->Target();
        if (wheel == nullptr) {
            co_return;
        }
        farsail::engine::Transform& t = wheel->Owner()->GetTransform();
        elapsed += Engine::Get().Time().deltaTime;
        // Halves the rest each frame, 40 degrees to 20, 10 and 5, so the exact goal has to be set
        // once the time is up.
        t.SetRotation(Quat::Slerp(t.Rotation(), goal, 0.5f));
        if (elapsed / time >= 1) {
            t.SetRotation(goal);
            co_await farsail::engine::NextFrame{};
            co_return;
        }
        co_await farsail::engine::NextFrame{};
    }
}

void DragCard::ClickCut(int32_t dir, RectTransform* card, int32_t index) {
    isClick = true;
    // A dir of 0 takes the given card and entry; otherwise both are ignored and the sign of dir
    // picks a neighbour of the current card.
    if (dir == 0) {
        if (cutItemEvent) {
            cutItemEvent(card, index, true);
        }
        return;
    }
    int32_t p = -1;
    for (size_t i = 0; i < ItemLists.size(); ++i) {
        if (curItem && ItemLists[i] != nullptr && ItemLists[i]->Owner()->Name() == curItem->Owner()->Name()) {
            p = static_cast<int32_t>(i);
        }
    }
    int32_t m = canDrag ? maxShowCount : maxDataCount;
    if (!cutItemEvent || p < 0 || m == 0) {
        return;
    }
    int32_t step = dir < 1 ? -1 : 1;
    cutItemEvent(ItemLists[static_cast<size_t>(Wrap(p + step, m))], Wrap(curDataIndex + step, maxDataCount),
                 true);
}

// Reports the current card again as a click, so that a SetRotateByIndex call from the handler also
// turns the wheel onto that card's slot.
void DragCard::OnDragEnd() {
    isClick = true;
    if (cutItemEvent && !ItemLists.empty()) {
        cutItemEvent(ItemLists[static_cast<size_t>(Wrap(curItemIndex, maxShowCount))],
                     Wrap(curDataIndex, maxDataCount), true);
    }
}
