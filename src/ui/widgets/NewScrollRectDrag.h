#pragma once
// NewScrollRectDrag: a vertical scroll view whose rows the player drags by a handle
// (a ScrollRectDragItem on the row or on a child of it) into a new order. The rows are
// made once from the content's first child; a dragged row follows the finger, takes
// another row's slot as soon as it enters it (that row jumps into the freed slot), and
// near the top or bottom edge of the view the list scrolls under the finger every
// frame. At the end the row drops into its slot and ChangeCallback gets, for each slot,
// the slot its row held when the drag began, and the rows in slot order. Rows are
// always named with their slot number. Dragging elsewhere scrolls as a plain view.
//
// Slots: with h the row height and s = space.y, slot i lies at local (0, -(h + s) i);
// a row at local y is in the first slot i with y > -(h + s) i - h, so the bound lies a
// row height below slot i and only s above slot i + 1. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/engine/ui/ScrollRect.h"

class ScrollRectDragItem;

class NewScrollRectDrag : public farsail::engine::ui::ScrollRect {
public:
    using Vec2 = farsail::engine::Vec2;
    using Vec3 = farsail::engine::Vec3;
    using Transform = farsail::engine::Transform;
    using RectTransform = farsail::engine::ui::RectTransform;
    using PointerEventData = farsail::engine::ui::PointerEventData;
    // Fills the row for the index and hands over the transform that acts as its handle.
    using MoveItemDelegate =
        std::function<void(Transform* row, int32_t index, const std::function<void(Transform*)>& handle)>;
    using ChangeAction =
        std::function<void(const std::vector<int32_t>& indexList, const std::vector<Transform*>& rows)>;

    Vec2 space{5, 5};
    float delta = 25;
    float speed = 0.1f;
    std::optional<std::vector<farsail::engine::Ref<ScrollRectDragItem>>> items;
    std::vector<farsail::engine::Ref<farsail::engine::SceneObject>> trans;
    farsail::engine::Ref<RectTransform> BaseItem;
    farsail::engine::Ref<RectTransform> rectTran;
    bool isScroll = false;
    int32_t maxLen = 0;
    std::optional<std::vector<int32_t>> indexList;
    ChangeAction ChangeCallback;
    Vec3 step;
    farsail::engine::RoutineHandle dragRoutine;
    bool isMove = false;
    farsail::engine::Ref<ScrollRectDragItem> dragItem;

    // Builds (first call) and fills the rows; a later call with another row count than
    // the first logs and keeps the rows as they are.
    void InitItems(int32_t maxlen, const MoveItemDelegate& showItems);
    void SetDragOverCallback(ChangeAction callback) { ChangeCallback = std::move(callback); }
    // Swaps the rows of two slots; index2 -1 drops the row of slot index into its slot.
    void Change(int32_t index, int32_t index2);
    bool IsScroll() const { return isScroll; }
    // The slot of a row at that local y, or -1.
    int32_t SlotOf(float y) const;

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    // The item drag handlers every handle is given.
    void OnItemBeginDrag(ScrollRectDragItem* d);
    void OnItemDrag(ScrollRectDragItem* d, Vec2 local, Vec3 world);
    void OnItemEndDrag(ScrollRectDragItem* d);

private:
    float RowHeight() const;
    void PlaceAt(ScrollRectDragItem* item, int32_t slot);
    int32_t PositionOf(const ScrollRectDragItem* d) const;
    void AddHandle(Transform* handle, Transform* row);
    void AutoScrollStep(Vec3 v);
    void CheckSlot(ScrollRectDragItem* d);
    farsail::engine::Routine AutoScroll();
};
