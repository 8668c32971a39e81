/*
 * Lays out a row or column of items and moves them by hand so that one comes to rest at the
 * origin. A layout runs BeginLayout, Place for each item and FinishLayout, which starts the first
 * move. A drag shifts the items directly in DragOffset; on release, ReleaseRoutine lets the motion
 * fade, takes the resulting positions as the new rest positions and hands the nearest item to
 * MoveToItemID. Place, DragOffset and MoveRoutine pass each new position to LookUpdate, which sets
 * scale, grey state and the current item. ScollList and m_greyed run in parallel and must be
 * changed together.
 */
#include "ui/widgets/FScrollPage.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Engine;
using farsail::engine::NextFrame;
using farsail::engine::Ref;
using farsail::engine::Routine;
using farsail::engine::Vec2;
using farsail::engine::ui::RectTransform;

namespace {

float FrameTime() {
    return Engine::Get().Time().deltaTime;
}

}  // namespace

// ---------------------------------------------------------------- layout

void FScrollPage::OnStart() {
    if (IsAutoInit) {
        Init(0);
    }
}

// Distance between the origins of neighbouring items along the slide axis: a width of 200 with a
// margin of 20 gives 220.
float FScrollPage::Slot() const {
    return SlideType == FSlideType::Horizontal ? ScrollSize.x + Margin.x : ScrollSize.y + Margin.y;
}

void FScrollPage::BeginLayout() {
    // A move still running belongs to the old items.
    StopRoutine(m_move);
    ScollList.clear();
    m_greyed.clear();
    if (RectTransform* c = Content.Get()) {
        c->SetAnchors(StartPivot, StartPivot);
        c->SetPivot(StartPivot);
        c->SetAnchoredPosition({StartPos.x, StartPos.y});
    }
}

void FScrollPage::Place(RectTransform* item, int32_t slot, int32_t id) {
    // A null item leaves its slot empty; later items keep the distance their own slot number gives
    // them.
    if (item == nullptr) {
        return;
    }
    if (auto* behaviour = item->Owner()->GetComponent<IFScrollItem>()) {
        behaviour->OnScrollInit(this, id);
    }
    item->SetAnchors(StartPivot, StartPivot);
    item->SetPivot(StartPivot);
    item->SetSizeDelta(ScrollSize);
    const float at = static_cast<float>(slot);
    // Vertical pages grow downwards, so y is negative: height 100 and margin 10 put slot 2 at
    // -220.
    const Vec2 pos = SlideType == FSlideType::Horizontal ? Vec2{(ScrollSize.x + Margin.x) * at, 0}
                                                         : Vec2{0, -(ScrollSize.y + Margin.y) * at};
    item->SetAnchoredPosition(pos);
    ScollList.emplace_back(item, id, pos, pos);
    // Must come before LookUpdate, which may call SetGrey and read this entry. The unknown value
    // differs from both grey states, so the first request is applied.
    m_greyed.push_back(kGreyUnknown);
    LookUpdate(ScollList.back(), *item, pos);
}

void FScrollPage::FinishLayout(int32_t defaultID) {
    if (!ScollList.empty()) {
        // No longer matching the old item makes the first move call OnScrollPitch even when it
        // lands on the same id as before.
        NowItemID = -1;
        MoveToItemID(defaultID, nullptr, defaultID > 6);
    }
}

void FScrollPage::Init(int32_t defultID) {
    // Cleared before the items are placed, since Place runs the look update, which could report to
    // the previous listener.
    ChooseOne = nullptr;
    BeginLayout();
    if (RectTransform* c = Content.Get()) {
        farsail::engine::Transform& holder = c->GetTransform();
        for (int i = 0; i < holder.ChildCount(); ++i) {
            Place(RectTransform::Of(holder.Child(i)), i, i);
        }
    }
    FinishLayout(defultID);
}

// ---------------------------------------------------------------- drag and glide

void FScrollPage::Press() {
    if (isScroll) {
        return;
    }
    isScroll = true;
    StopAllRoutines();
    // Without this reset, a press released before any touch movement would glide on with the
    // previous drag's speed.
    moveVector = {0, 0};
}

void FScrollPage::Release() {
    if (!isScroll) {
        return;
    }
    isScroll = false;
    StartRoutine(ReleaseRoutine(), "Release");
}

void FScrollPage::OnUpdate() {
    if (!isScroll || farsail::engine::ui::input::TouchCount() < 1) {
        return;
    }
    moveVector = farsail::engine::ui::input::GetTouch(0).deltaPosition;
    if (SlideType == FSlideType::Horizontal) {
        moveVector.y = 0;
    } else {
        moveVector.x = 0;
    }
    DragOffset(moveVector);
}

void FScrollPage::DragOffset(Vec2 m) {
    if (m == Vec2{0, 0}) {
        return;
    }
    m.x = farsail::engine::math::Clamp(m.x, -kDragClamp, kDragClamp);
    m.y = farsail::engine::math::Clamp(m.y, -kDragClamp, kDragClamp);
    // A larger SlideCoefficient makes the drag heavier. For a movement of 10 and a frame of 0.02
    // s, coefficient 0 gives 22 + 0.2 and coefficient 1 gives 2 + 0.2.
    const Vec2 delta = m * ((1 - SlideCoefficient + 0.1f) * 2) + m * FrameTime();
    for (FScollObject& item : ScollList) {
        if (RectTransform* rt = item.rectTransform.Get()) {
            const Vec2 at = rt->AnchoredPosition() + delta;
            rt->SetAnchoredPosition(at);
            LookUpdate(item, *rt, at);
        }
    }
}

Routine FScrollPage::ReleaseRoutine() {
    float elapsed = 0;
    // Starts from the last drag movement and shrinks it each frame, by 10% at coefficient 0 and
    // 25% at 1. It ends below 0.5 or when the time is up, whichever comes first.
    while (moveVector.Magnitude() >= 0.5f && elapsed < kGlideSeconds) {
        DragOffset(moveVector);
        moveVector = Vec2::Lerp(moveVector, {0, 0}, 0.15f * SlideCoefficient + 0.1f);
        elapsed += FrameTime();
        co_await NextFrame{};
    }
    const FScollObject* nearest = nullptr;
    float best = 0;
    for (FScollObject& item : ScollList) {
        RectTransform* rt = item.rectTransform.Get();
        if (rt == nullptr) {
            continue;
        }
        const float distance = rt->AnchoredPosition().Magnitude();
        if (nearest == nullptr || distance < best) {
            nearest = &item;
            best = distance;
        }
        // A press may have stopped a move halfway, and dragging changes only the anchored
        // positions. Both stored positions are therefore taken from the screen before the next
        // move measures its offset from them.
        item.postion = item.lastpostion = rt->AnchoredPosition();
    }
    if (nearest != nullptr) {
        MoveToItemID(nearest->countID, nullptr, false);
    }
}

// ---------------------------------------------------------------- moves

float FScrollPage::Ease(float t) {
    // At t = 0, p is -1 and the result 0; at t = 0.5 it is about 1.088, already past the target;
    // from t = 1 on it is exactly 1.
    const float p = std::min(t, 1.0f) - 1;
    return 1 + p * p * (2.70158f * p + 1.70158f);
}

void FScrollPage::MoveToItemID(int32_t itemCount, Action callback, bool firstMove) {
    const int32_t count = static_cast<int32_t>(ScollList.size());
    // With 10 items and ShowNum 3, ids above 7 become 7. The cap compares an id with the item
    // count, so it suits ids numbered from 0 as Init(int32_t) gives them. A ShowNum of 0 turns it
    // off.
    if (ShowNum != 0 && itemCount > count - ShowNum) {
        itemCount = count - ShowNum;
    }
    StopRoutine(m_move);
    m_move = StartRoutine(MoveRoutine(itemCount, std::move(callback), firstMove), "Move");
}

Routine FScrollPage::MoveRoutine(int32_t itemID, Action callback, bool firstMove) {
    // An id that matches no item leaves index 0, so the first item is centred; among equal ids the
    // last one wins.
    size_t m = 0;
    for (size_t i = 0; i < ScollList.size(); ++i) {
        if (ScollList[i].countID == itemID) {
            m = i;
        }
    }
    const Vec2 offset = ScollList.empty() ? Vec2{0, 0} : -ScollList[m].lastpostion;
    for (FScollObject& item : ScollList) {
        item.postion += offset;
    }
    const float duration = firstMove ? 0 : kMoveSeconds;
    float elapsed = 0;
    do {
        elapsed += FrameTime();
        // A jump has duration 0 and must not divide by it.
        const float e = duration == 0 ? 1 : Ease(elapsed / duration);
        for (FScollObject& item : ScollList) {
            if (RectTransform* rt = item.rectTransform.Get()) {
                const Vec2 at = item.lastpostion + offset * e;
                rt->SetAnchoredPosition(at);
                LookUpdate(item, *rt, at);
            }
        }
        co_await NextFrame{};
    } while (elapsed <= duration);
    for (FScollObject& item : ScollList) {
        item.lastpostion = item.postion;
    }
    if (itemID != NowItemID) {
        for (FScollObject& item : ScollList) {
            RectTransform* rt = item.rectTransform.Get();
            if (item.countID == itemID && rt != nullptr) {
                if (auto* behaviour = rt->Owner()->GetComponent<IFScrollItem>()) {
                    behaviour->OnScrollPitch();
                }
                break;
            }
        }
    }
    // Runs before NowItemID is updated, so a callback reading it still sees the previous item.
    if (callback) {
        callback();
    }
    NowItemID = itemID;
    co_await NextFrame{};
}

// ---------------------------------------------------------------- look

void FScrollPage::LookUpdate(FScollObject& item, RectTransform& rt, Vec2 at) {
    // A scale of 0 turns off greying and the ChooseOne report as well as the growth.
    if (PicthScale == 0) {
        return;
    }
    const float slot = Slot();
    // Distance from the origin in slots, capped at 1. With a slot of 220, an item at 110 has d =
    // 0.5 and, at PicthScale 0.2, scale 1.1; the centre zone reaches to 44.
    const float d = slot != 0 ? std::min(at.Magnitude() / slot, 1.0f) : 1.0f;
    if (d > 0.2f) {
        SetGrey(item, NeedChangeGrey);
    } else {
        if (NeedChangeGrey) {
            SetGrey(item, false);
        }
        if (curTrf.Get() != &rt) {
            // Recorded even when nobody is told, so a listener set later hears of the next change,
            // not of the item already centred.
            curTrf = &rt;
            if (ChooseOne && !click) {
                ChooseOne(&rt);
            }
        }
    }
    const float s = (1 - d) * PicthScale + 1;
    rt.GetTransform().SetLocalScale({s, s, 0});
}

void FScrollPage::SetGrey(const FScollObject& item, bool state) {
    // Greying walks the item's whole subtree: it is applied when the item's state changes,
    // not on every frame of a drag.
    const size_t index = static_cast<size_t>(&item - ScollList.data());
    int8_t& applied = m_greyed[index];
    const int8_t wanted = state ? 1 : 0;
    if (applied == wanted) {
        return;
    }
    applied = wanted;
    TranTool::SetAllGrey(&item.rectTransform->GetTransform(), state, "", true);
}

// ---------------------------------------------------------------- FScrollItem

FScrollItem* FScrollItem::Get(farsail::engine::Transform* tran) {
    return tran == nullptr ? nullptr : tran->Owner().GetOrAddComponent<FScrollItem>();
}

void FScrollItem::OnScrollInit(FScrollPage* page, int32_t itemID) {
    scrollPage = page;
    ItemID = itemID;
}

void FScrollItem::OnScrollClick() {
    FScrollPage* page = scrollPage.Get();
    if (page != nullptr && page->ChooseOne) {
        page->ChooseOne(RectTransform::Of(Owner()));
        // Keeps LookUpdate from reporting items that pass the centre during the move; the move's
        // callback in OnPointerUp clears it.
        page->click = true;
    }
}

void FScrollItem::OnPointerDown(PointerEventData& e) {
    if (FScrollPage* page = scrollPage.Get(); page != nullptr && !page->isScroll) {
        page->Press();
    }
    lastPointer = e.position;
}

void FScrollItem::OnPointerUp(PointerEventData& e) {
    FScrollPage* page = scrollPage.Get();
    if (page != nullptr && page->isScroll) {
        page->Release();
    }
    if ((e.position - lastPointer).Magnitude() > 0.5f) {
        return;
    }
    if (_onClick) {
        _onClick(Owner());
    }
    if (clickNeedMove && page != nullptr) {
        OnScrollClick();
        Ref<FScrollPage> held(page);
        page->MoveToItemID(
            ItemID,
            [held] {
                if (FScrollPage* p = held.Get()) {
                    p->click = false;
                }
            },
            false);
    }
}
