/*
 * These tests check a list whose rows are reordered by dragging. Build makes a view, viewport,
 * content and row template, and InitItems then creates the rows through the Fill callback, which
 * makes each row its own drag handle. A drag goes through OnItemBeginDrag, OnItemDrag and
 * OnItemEndDrag in that order; the row's local y picks the slot it holds, and the end of the drag
 * drops it there and reports the order. The expected numbers come from rows 100 high with a gap of
 * 5, which puts slots 0, 1 and 2 at y 0, -105 and -210.
 */
#include "ui/widgets/NewScrollRectDrag.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "ui/widgets/DropDown.h"

namespace {

using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::ui::RectTransform;

// A view 300 x 250 centred on the origin (its top at world y 125), a viewport with its
// pivot at the top, and a content anchored to the viewport's top whose first child is
// the row template (300 x 100). Rows are their own handles.
class ReorderTest : public farsail::testing::UiFixture {
protected:
    NewScrollRectDrag& Build(int rows) {
        RectTransform& view = Element("list", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 250});
        RectTransform& viewport = Element("viewport", Obj(view), {0, 0}, {1, 1}, {0.5f, 1}, {0, 0});
        RectTransform& content =
            Element("content", Obj(viewport), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {300, 100});
        Element("row", Obj(content), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {300, 100});
        auto* list = Obj(view)->AddComponent<NewScrollRectDrag>();
        // Content and viewport are assigned before InitItems, which places the rows in the content
        // and sizes it.
        list->content = &content;
        list->viewport = &viewport;
        // Unrestricted movement without inertia keeps elasticity and leftover speed from shifting
        // the content between two assertions.
        list->movementType = farsail::engine::ui::ScrollRect::MovementType::Unrestricted;
        list->inertia = false;
        list->InitItems(rows, Fill());
        contentRect = &content;
        return *list;
    }
    NewScrollRectDrag::MoveItemDelegate Fill() {
        return [this](Transform* row, int32_t index, const std::function<void(Transform*)>& handle) {
            filled.push_back(index);
            // Passing the row itself as handle leaves no offset between handle and row, which
            // WorldFor relies on.
            handle(row);
        };
    }
    // The slot indexes the current order in trans, so after a reorder the same number gives
    // another row.
    static float LocalY(const NewScrollRectDrag& list, int slot) {
        return list.trans[static_cast<size_t>(slot)]->GetTransform().LocalPosition().y;
    }
    static std::vector<std::string> Names(const NewScrollRectDrag& list) {
        std::vector<std::string> out;
        for (const auto& row : list.trans) {
            out.push_back(row->Name());
        }
        return out;
    }
    // The tests fetch handles right after Build, while row i still sits in slot i.
    static ScrollRectDragItem* Handle(NewScrollRectDrag& list, int slot) {
        return (*list.items)[static_cast<size_t>(slot)].Get();
    }
    // The world y that puts a row (its handle's offset zero) at that local y in the content.
    float WorldFor(float localY) { return contentRect->GetTransform().Position().y + localY; }

    RectTransform* contentRect = nullptr;
    std::vector<int32_t> filled;
};

TEST_F(ReorderTest, RowsAreMadeOnceAndPlacedAtTheirSlots) {
    NewScrollRectDrag& list = Build(3);
    EXPECT_EQ(filled, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_FLOAT_EQ(LocalY(list, 2), -210);
    // Three rows of 100 and two gaps of 5 make 310.
    EXPECT_FLOAT_EQ(contentRect->Size().y, 310);
    // A repeated call with the same count is accepted and adds no second set of handles. The call
    // with 4 below is refused with an error, and the three existing rows and maxLen stay as they
    // were.
    list.InitItems(3, Fill());
    EXPECT_EQ(list.items->size(), 3u);  // a handle is added once per transform
    list.InitItems(4, Fill());
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Error, "InitItems with 4 rows"));
    EXPECT_EQ(list.trans.size(), 3u);
    EXPECT_EQ(list.maxLen, 3);
}

TEST_F(ReorderTest, SlotBoundsLieARowHeightBelowEachSlot) {
    NewScrollRectDrag& list = Build(3);
    // A slot ends 100 below its own position, so the gap of 5 under it already counts as the next
    // slot: -100 gives slot 1 although that slot sits at -105. Below the last slot's end, at -310,
    // the answer is -1.
    const struct {
        float y;
        int32_t slot;
    } cases[] = {
        {0, 0},    {-99.9f, 0},  {-100, 1},  // slot 0 ends one row height below its position
        {-105, 1}, {-204.9f, 1}, {-205, 2},  // only 5 above slot 2's position
        {-210, 2}, {-309.9f, 2}, {-310, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(list.SlotOf(c.y), c.slot) << "y " << c.y;
    }
}

TEST_F(ReorderTest, DraggedUpARowTakesTheSlotAboveAfterFiveUnitsDownOnlyAfterAHundred) {
    struct Case {
        int from;
        float to;      // the row's local y during the drag
        int expected;  // the slot it holds then
    };
    // Slot 2 sits at -210 and slot 1 ends at -205, so a row dragged up changes slot after a little
    // over 5 units. Dragged down from -105, it reaches that same bound only after 100: -204.5
    // still holds slot 1 and -205 takes slot 2.
    const Case cases[] = {{2, -205.5f, 2}, {2, -204.5f, 1}, {1, -204.5f, 1}, {1, -205, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        NewScrollRectDrag& list = Build(3);
        ScrollRectDragItem* d = Handle(list, c.from);
        list.OnItemBeginDrag(d);
        list.OnItemDrag(d, {0, 0}, {0, WorldFor(c.to), 0});
        // The row is found in its new slot within trans, yet keeps following the pointer; it moves
        // to the slot's exact position only when dropped.
        EXPECT_FLOAT_EQ(list.trans[static_cast<size_t>(c.expected)]->GetTransform().LocalPosition().y, c.to);
        list.OnItemEndDrag(d);
        list.Owner()->SetActive(false);
    }
}

TEST_F(ReorderTest, MovingSlotZeroToSlotTwoReportsTheOrderAndNamesRowsBySlot) {
    NewScrollRectDrag& list = Build(3);
    std::vector<int32_t> order;
    std::vector<Transform*> rows;
    list.SetDragOverCallback([&](const std::vector<int32_t>& o, const std::vector<Transform*>& r) {
        order = o;
        rows = r;
    });
    Transform* dragged = &list.trans[0]->GetTransform();
    Transform* second = &list.trans[1]->GetTransform();
    Transform* third = &list.trans[2]->GetTransform();
    ScrollRectDragItem* d = Handle(list, 0);
    list.OnItemBeginDrag(d);
    EXPECT_EQ(dragged->SiblingIndex(), dragged->Parent()->ChildCount() - 1);  // drawn above the others
    // At -150 the row takes slot 1, and at -260 it takes slot 2, so the order goes from 0, 1, 2
    // over 1, 0, 2 to 1, 2, 0. Each number is the slot where that row began.
    list.OnItemDrag(d, {0, 0}, {0, WorldFor(-150), 0});
    list.OnItemDrag(d, {0, 0}, {0, WorldFor(-260), 0});
    list.OnItemEndDrag(d);
    EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 0}));
    EXPECT_EQ(rows, (std::vector<Transform*>{second, third, dragged}));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"0", "1", "2"}));
    // Names follow the slots, so the row that began as "0" is now "2", and a name does not
    // identify a row across a drag.
    EXPECT_EQ(dragged->Owner().Name(), "2");
    EXPECT_FLOAT_EQ(dragged->LocalPosition().y, -210);  // dropped into its slot
    EXPECT_FLOAT_EQ(second->LocalPosition().y, 0);
    EXPECT_FALSE(list.indexList.has_value());
    EXPECT_FALSE(list.IsScroll());
}

TEST_F(ReorderTest, ChangeFromCodeSwapsTwoSlotsWithoutADrag) {
    NewScrollRectDrag& list = Build(3);
    Transform* a = &list.trans[0]->GetTransform();
    Transform* c = &list.trans[2]->GetTransform();
    // Outside a drag both rows go straight to their slots, without a frame in between, and trans
    // and the names are swapped along with them.
    list.Change(0, 2);
    EXPECT_FLOAT_EQ(a->LocalPosition().y, -210);
    EXPECT_FLOAT_EQ(c->LocalPosition().y, 0);
    EXPECT_EQ(&list.trans[0]->GetTransform(), c);
    EXPECT_EQ(a->Owner().Name(), "2");
    EXPECT_EQ(c->Owner().Name(), "0");
    EXPECT_FALSE(list.indexList.has_value());
}

TEST_F(ReorderTest, HeldBorderZonesScrollOnlyAwayFromTheListsEnd) {
    struct Case {
        const char* name;
        float localY;   // the pointer in the view's area
        float worldDy;  // the pointer's motion since the last point outside the zones
        bool scrolls;
    };
    // The view reaches from -125 to 125, so 110 and -110 lie 15 inside its edges. The content
    // starts at the list's top, where only the bottom zone has rows left to bring in: 310 of
    // content in a view of 250.
    const Case cases[] = {
        {"top zone at the top", 110, +5, false},
        {"bottom zone at the top", -110, -5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewScrollRectDrag& list = Build(3);
        ScrollRectDragItem* d = Handle(list, 1);
        list.OnItemBeginDrag(d);
        // This point in the middle of the view lies outside both zones and gives the reference
        // from which the next motion is measured.
        list.OnItemDrag(d, {0, 0}, {0, WorldFor(-105), 0});
        const float before = contentRect->GetTransform().LocalPosition().y;
        const float rowWorld = d->ParentTran()->Position().y;
        list.OnItemDrag(d, {0, c.localY}, {0, WorldFor(-105) + c.worldDy, 0});
        RunFrames(5);
        const float moved = contentRect->GetTransform().LocalPosition().y - before;
        if (c.scrolls) {
            // Five frames move the content by 0.5 in all. The row is a child of the content, so it
            // must be moved back by as much to keep its world position.
            EXPECT_NEAR(moved, 0.5f, 1e-3f);
            EXPECT_TRUE(list.IsScroll());
            EXPECT_NEAR(d->ParentTran()->Position().y, rowWorld, 1e-3f);  // it stays under the finger
        } else {
            EXPECT_FLOAT_EQ(moved, 0);
            EXPECT_FALSE(list.IsScroll());
        }
        list.OnItemEndDrag(d);
        // One more frame after the release proves that scrolling has stopped: the content keeps
        // its 0.5 and gains nothing.
        RunFrames(1);
        EXPECT_NEAR(contentRect->GetTransform().LocalPosition().y - before, c.scrolls ? 0.5f : 0, 1e-3f);
        // A finished list is switched off so that it takes no part in the frames of the next case.
        list.Owner()->SetActive(false);
    }
}

}  // namespace
