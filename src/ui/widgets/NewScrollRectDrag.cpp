/*
 * Keeps the row order in two lists, items for the handles and trans for the row objects, which
 * share one index per slot, so a reorder swaps entries in both. InitItems has to run first, since
 * it makes the rows and sets the view rect that the item drag handlers need. While a row is held,
 * finger moves and the per-frame scroll routine both lead to CheckSlot, which turns the row's
 * height into a slot and calls Change. indexList is set only during an item drag and switches
 * Change to its drag behaviour.
 */
#include "ui/widgets/NewScrollRectDrag.h"

#include <numeric>
#include <utility>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "ui/widgets/DropDown.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Log;
using farsail::engine::Ref;
using farsail::engine::Routine;
using farsail::engine::ui::Axis;

// ================================================================ [rows and slots]

float NewScrollRectDrag::RowHeight() const {
    return BaseItem ? BaseItem->Size().y : 0;
}

// The first bound that y clears wins, so a row above the whole list gets slot 0. With h 40,
// space.y 5 and three handles the bounds are -40, -85 and -130: y -42 gives slot 1, y -130 or
// lower gives -1.
int32_t NewScrollRectDrag::SlotOf(float y) const {
    const float h = RowHeight();
    const int32_t handles = items ? static_cast<int32_t>(items->size()) : 0;
    for (int32_t i = 0; i < handles; ++i) {
        if (y > -(h + space.y) * static_cast<float>(i) - h) {
            return i;
        }
    }
    return -1;
}

void NewScrollRectDrag::PlaceAt(ScrollRectDragItem* item, int32_t slot) {
    if (item == nullptr || item->ParentTran() == nullptr) {
        return;
    }
    item->ParentTran()->SetLocalPosition({0, -(RowHeight() + space.y) * static_cast<float>(slot), 0});
}

int32_t NewScrollRectDrag::PositionOf(const ScrollRectDragItem* d) const {
    if (!items || d == nullptr) {
        return -1;
    }
    for (size_t i = 0; i < items->size(); ++i) {
        if ((*items)[i].Get() == d) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// Handles are appended in call order, which becomes their slot order. items and rectTran must be
// set before the first call.
void NewScrollRectDrag::AddHandle(Transform* handle, Transform* row) {
    if (handle == nullptr || handle->Owner().GetComponent<ScrollRectDragItem>() != nullptr) {
        return;  // a handle is added once per transform
    }
    auto* d = handle->Owner().AddComponent<ScrollRectDragItem>();
    d->Init([this](ScrollRectDragItem* item) { OnItemBeginDrag(item); },
            [this](ScrollRectDragItem* item, Vec2 l, Vec3 w) { OnItemDrag(item, l, w); },
            [this](ScrollRectDragItem* item) { OnItemEndDrag(item); });
    d->SetParentTran(row);
    d->SetScrollRectTran(rectTran.Get());
    items->emplace_back(d);
}

void NewScrollRectDrag::InitItems(int32_t maxlen, const MoveItemDelegate& showItems) {
    if (items && maxlen != maxLen) {
        Log::Error("NewScrollRectDrag: InitItems with " + farsail::Format(maxlen) + " rows after " +
                   farsail::Format(maxLen) + "; the rows are kept");
        return;
    }
    maxLen = maxlen;
    isScroll = false;
    if (!content) {
        Log::Error("NewScrollRectDrag: the view has no content");
        return;
    }
    Transform& c = content->GetTransform();
    if (!items) {
        if (c.ChildCount() == 0) {
            Log::Error("NewScrollRectDrag: the content has no row template");
            return;
        }
        // AddHandle appends to items, so it must exist before showItems runs. Its presence also
        // marks the rows as built, so later calls only refill them.
        items.emplace();
        BaseItem = RectTransform::Of(c.Child(0));
        c.Child(0)->Owner().SetActive(false);
        rectTran = RectTransform::Of(Owner());
        trans.clear();
        for (Transform* row : TranTool::AddChilds(&c, maxlen, "")) {
            trans.emplace_back(&row->Owner());
        }
    }
    const float h = RowHeight();
    const float w = BaseItem ? BaseItem->Size().x : 0;
    content->SetSizeWithCurrentAnchors(Axis::Horizontal, w);
    // The gap counts only between rows: three rows of 40 with space.y 5 need 3 * 45 - 5 = 130.
    content->SetSizeWithCurrentAnchors(Axis::Vertical, (h + space.y) * static_cast<float>(maxLen) - space.y);
    for (size_t i = 0; i < trans.size(); ++i) {
        farsail::engine::SceneObject* row = trans[i].Get();
        if (row == nullptr) {
            continue;
        }
        Transform* rowTran = &row->GetTransform();
        // Each row needs exactly one handle, or the later entries of items no longer match trans.
        // Refilling follows trans, so rows keep the order reached by dragging.
        if (showItems) {
            showItems(rowTran, static_cast<int32_t>(i),
                      [this, rowTran](Transform* t) { AddHandle(t, rowTran); });
        }
        rowTran->SetLocalPosition({0, -(h + space.y) * static_cast<float>(i), 0});
    }
}

void NewScrollRectDrag::Change(int32_t index, int32_t index2) {
    if (!items || index < 0 || static_cast<size_t>(index) >= items->size()) {
        return;
    }
    if (index2 == -1) {
        PlaceAt((*items)[static_cast<size_t>(index)].Get(), index);
        return;
    }
    if (index2 < 0 || static_cast<size_t>(index2) >= items->size()) {
        return;
    }
    const auto a = static_cast<size_t>(index);
    const auto b = static_cast<size_t>(index2);
    // During a drag the row at index is not placed, because it follows the finger. Moving A from
    // slot 0 to 1 in A, B, C puts B in slot 0 and makes indexList {1, 0, 2}. A jump over several
    // slots is still one swap: 0 to 2 gives C, B, A.
    if (indexList) {
        if (a < indexList->size() && b < indexList->size()) {
            std::swap((*indexList)[a], (*indexList)[b]);
        }
    } else {
        PlaceAt((*items)[a].Get(), index2);
    }
    PlaceAt((*items)[b].Get(), index);
    std::swap((*items)[a], (*items)[b]);
    if (a < trans.size() && b < trans.size()) {
        std::swap(trans[a], trans[b]);
        if (trans[a]) {
            trans[a]->SetName(farsail::Format(index));
        }
        if (trans[b]) {
            trans[b]->SetName(farsail::Format(index2));
        }
    }
}

// ================================================================ [view drag]

void NewScrollRectDrag::OnBeginDrag(PointerEventData& e) {
    ScrollRect::OnBeginDrag(e);
    isScroll = true;
}

void NewScrollRectDrag::OnDrag(PointerEventData& e) {
    ScrollRect::OnDrag(e);
}

void NewScrollRectDrag::OnEndDrag(PointerEventData& e) {
    ScrollRect::OnEndDrag(e);
    isScroll = false;
}

// ================================================================ [item drag]

Routine NewScrollRectDrag::AutoScroll() {
    // Repeats the last step each frame, even when no new drag call arrives, until OnItemEndDrag
    // stops it.
    for (;;) {
        if (isMove) {
            AutoScrollStep(step);
        }
        co_await farsail::engine::NextFrame{};
    }
}

void NewScrollRectDrag::OnItemBeginDrag(ScrollRectDragItem* d) {
    if (d == nullptr) {
        return;
    }
    indexList.emplace(static_cast<size_t>(std::max(maxLen, 0)));
    std::iota(indexList->begin(), indexList->end(), 0);
    // Cleared before the routine starts, so a step left from an earlier drag is not applied.
    isMove = false;
    dragItem = d;
    dragRoutine = StartRoutine(AutoScroll(), "AutoScroll");
    if (Transform* row = d->ParentTran()) {
        row->SetAsLastSibling();
    }
}

void NewScrollRectDrag::OnItemDrag(ScrollRectDragItem* d, Vec2 l, Vec3 w) {
    if (d == nullptr || !rectTran) {
        return;
    }
    const float H = rectTran->Size().y;
    // With H 400 and delta 25, scrolling starts below -175 or above 175, measured from the middle
    // of the view.
    if (l.y < delta - H / 2 || l.y > H / 2 - delta) {
        step = {0, (w - d->OldPos()).y < 0 ? -speed : speed, 0};
        isMove = true;
    } else {
        // OldPos is updated only outside the edge bands, so the scroll direction is judged from
        // the last point there and small finger moves within a band do not flip it.
        d->SetOldPos(w);
        isMove = false;
        if (Transform* row = d->ParentTran()) {
            Vec3 p = row->Position();
            row->SetPosition({p.x, w.y + d->OffsetPos().y, p.z});
        }
    }
    CheckSlot(d);
}

void NewScrollRectDrag::AutoScrollStep(Vec3 v) {
    if (!content) {
        return;
    }
    Transform& c = content->GetTransform();
    Vec3 moved = c.Position() - v;
    Transform* parent = c.Parent();
    const float y = parent != nullptr ? parent->InverseTransformPoint(moved).y : moved.y;
    const float viewHeight = ViewRect().Size().y;
    // The would-be position is tested, so a step that would overshoot is dropped whole. Content
    // 1000 high in a view of 400 may range from 0 to 600; content shorter than the view never
    // scrolls.
    if (y < 0 || y > content->Size().y - viewHeight) {
        return;  // the list is at an end
    }
    c.SetPosition(moved);
    if (ScrollRectDragItem* d = dragItem.Get()) {
        if (Transform* row = d->ParentTran()) {
            // The row moves with the content, so adding v back cancels the shift and holds it in
            // place on screen. Its local height still changes, hence the slot check below.
            row->SetPosition(row->Position() + v);
        }
    }
    isScroll = true;
    CheckSlot(dragItem.Get());
}

void NewScrollRectDrag::CheckSlot(ScrollRectDragItem* d) {
    if (d == nullptr || d->ParentTran() == nullptr) {
        return;
    }
    const int32_t k = SlotOf(d->ParentTran()->LocalPosition().y);
    const int32_t c = PositionOf(d);
    // With k -1, below the last slot, the row keeps the slot it has.
    if (k >= 0 && c >= 0 && k != c) {
        Change(c, k);
    }
}

void NewScrollRectDrag::OnItemEndDrag(ScrollRectDragItem* d) {
    StopRoutine(dragRoutine);
    dragRoutine = {};
    isMove = false;
    // A handle missing from items gives -1 here, which Change ignores.
    Change(PositionOf(d), -1);
    std::vector<Transform*> rows;
    if (items) {
        for (int32_t i = 0; i < maxLen && static_cast<size_t>(i) < items->size(); ++i) {
            ScrollRectDragItem* item = (*items)[static_cast<size_t>(i)].Get();
            rows.push_back(item != nullptr ? item->ParentTran() : nullptr);
        }
    }
    // Runs before indexList is reset, and also when no row changed slot, then with 0, 1, 2 and so
    // on. A row whose handle is gone is passed as null.
    if (ChangeCallback) {
        ChangeCallback(indexList ? *indexList : std::vector<int32_t>{}, rows);
    }
    indexList.reset();
    isScroll = false;
    dragItem = nullptr;
}
