/*
 * Checks where the grid, vertical and horizontal layout groups place their children and how large
 * they make them. A test builds a group element, adds a layout component and some children, then
 * runs a frame, since the layout pass happens there and not when a setting is assigned. Results
 * are compared as offsets from the group's top-left corner, with y growing downwards. Some tests
 * then change a child's state, order, text or preferred size and run another frame to see the
 * group follow.
 */
#include "platform/engine/ui/Layout.h"

#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiSystem.h"

namespace farsail::testing {
namespace {

using engine::TextAnchor;
using engine::Vec2;
using engine::Vec3;
using namespace engine::ui;

class LayoutTest : public UiFixture {
protected:
    // A group element at the top-left pivot so child positions read as offsets.
    RectTransform& Group(Vec2 size) {
        // The pivot (0, 1) is the top-left corner, so a group that changes height keeps its top
        // edge in place and grows downwards.
        RectTransform& rt = Element("group", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, size);
        return rt;
    }
    // Top-left corner of a child relative to the group's top-left corner (y down positive).
    static Vec2 Offset(RectTransform& group, RectTransform& child) {
        // Corner 1 is the top-left one; the corners run lower-left, top-left, top-right,
        // lower-right. World y points up, so the y difference is taken the other way round to come
        // out positive below the group's top.
        Vec3 g = group.GetWorldCorners()[1];
        Vec3 c = child.GetWorldCorners()[1];
        return {c.x - g.x, g.y - c.y};
    }
};

// Column c and row r put a cell at x = 7 + c * 110 and y = 3 + r * 55, the steps being cell size
// plus spacing. The fifth child with three columns has c = 1 and r = 1, which gives (117, 58).
TEST_F(LayoutTest, GridPositionsWithSpacingAndConstraintTable) {
    struct Case {
        const char* name;
        GridLayoutGroup::Constraint constraint;
        int count;
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::StartAxis axis;
        TextAnchor alignment;
        // Listed in child order, not in reading order on screen. With two fixed rows, five
        // children need three columns, so the horizontal start still puts three in the first row,
        // while the vertical start fills a column of two before moving right.
        std::vector<Vec2> expected;  // of five children
    };
    // Cells 100 x 50, spacing (10, 5), padding left 7 top 3, group 400 x 300.
    const Case cases[] = {
        {"three columns",
         GridLayoutGroup::Constraint::FixedColumnCount,
         3,
         GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::StartAxis::Horizontal,
         TextAnchor::UpperLeft,
         {{7, 3}, {117, 3}, {227, 3}, {7, 58}, {117, 58}}},
        {"two rows",
         GridLayoutGroup::Constraint::FixedRowCount,
         2,
         GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::StartAxis::Horizontal,
         TextAnchor::UpperLeft,
         {{7, 3}, {117, 3}, {227, 3}, {7, 58}, {117, 58}}},
        {"flexible fits three",
         GridLayoutGroup::Constraint::Flexible,
         0,
         GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::StartAxis::Horizontal,
         TextAnchor::UpperLeft,
         {{7, 3}, {117, 3}, {227, 3}, {7, 58}, {117, 58}}},
        {"vertical start, two rows",
         GridLayoutGroup::Constraint::FixedRowCount,
         2,
         GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::StartAxis::Vertical,
         TextAnchor::UpperLeft,
         {{7, 3}, {7, 58}, {117, 3}, {117, 58}, {227, 3}}},
        {"upper-right corner",
         GridLayoutGroup::Constraint::FixedColumnCount,
         3,
         GridLayoutGroup::Corner::UpperRight,
         GridLayoutGroup::StartAxis::Horizontal,
         TextAnchor::UpperLeft,
         {{227, 3}, {117, 3}, {7, 3}, {227, 58}, {117, 58}}},
        {"centred",
         GridLayoutGroup::Constraint::FixedColumnCount,
         3,
         GridLayoutGroup::Corner::UpperLeft,
         GridLayoutGroup::StartAxis::Horizontal,
         TextAnchor::MiddleCenter,
         // required 320 x 105 in 393 x 297 of space: start (7 + 36.5, 3 + 96)
         {{43.5f, 99}, {153.5f, 99}, {263.5f, 99}, {43.5f, 154}, {153.5f, 154}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& group = Group({400, 300});
        auto* grid = Obj(group)->AddComponent<GridLayoutGroup>();
        grid->cellSize = {100, 50};
        grid->spacing = {10, 5};
        // The order is left, right, top, bottom. That leaves 393 units of width, and three columns
        // need 3 * 100 + 2 * 10 = 320, while a fourth would need 430. This is why the flexible
        // case also ends up with three.
        grid->padding = {7, 0, 3, 0};
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        grid->startCorner = c.corner;
        grid->startAxis = c.axis;
        grid->childAlignment = c.alignment;
        std::vector<RectTransform*> items;
        for (int i = 0; i < 5; ++i) {
            // The items start at 30 x 30 with a centre pivot, so the checks below also show that
            // the grid overrides a child's own size and allows for its pivot.
            items.push_back(&Element("item", Obj(group), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, 30}));
        }
        RunFrames(1);
        for (size_t i = 0; i < items.size(); ++i) {
            ExpectNear(Offset(group, *items[i]), c.expected[i]);
            EXPECT_EQ(items[i]->Size(), (Vec2{100, 50}));
        }
        // Five children make two rows in each case, so the height is the same throughout: top
        // padding 3 plus 2 * 50 + 5.
        EXPECT_FLOAT_EQ(grid->PreferredHeight(), 3 + 105);
        // The group goes away with its items before the next case builds a new one under the same
        // name.
        engine.DestroyImmediate(Obj(group));
    }
}

TEST_F(LayoutTest, GridFollowsChildChangesInTheNextPass) {
    RectTransform& group = Group({400, 300});
    auto* grid = Obj(group)->AddComponent<GridLayoutGroup>();
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    RectTransform& a = Element("a", Obj(group));
    RectTransform& b = Element("b", Obj(group));
    RectTransform& c = Element("c", Obj(group));
    RunFrames(1);
    // The cell size and spacing are left at their defaults. The third child wraps to the second
    // row, one 100-unit cell down.
    ExpectNear(Offset(group, c), {0, 100});
    // An inactive child gives up its cell instead of leaving a gap, so b and c each move up one
    // place.
    Obj(a)->SetActive(false);
    RunFrames(1);
    ExpectNear(Offset(group, b), {0, 0});
    ExpectNear(Offset(group, c), {100, 0});
    // The counter is taken after the layout has settled, so an increase during the two idle frames
    // would mean a rebuild without a cause.
    int rebuilds = Ui().layoutRebuilds;
    RunFrames(2);
    EXPECT_EQ(Ui().layoutRebuilds, rebuilds);  // nothing changed, nothing rebuilt
    // The sibling order becomes a, c, b. As a is inactive, c takes the first cell.
    b.GetTransform().SetAsLastSibling();
    RunFrames(1);
    ExpectNear(Offset(group, c), {0, 0});
}

TEST_F(LayoutTest, VerticalGroupWithTextAndFitterSizesToContent) {
    RectTransform& group = Group({200, 10});
    auto* vertical = Obj(group)->AddComponent<VerticalLayoutGroup>();
    vertical->spacing = 4;
    vertical->padding = {2, 2, 6, 8};
    vertical->childForceExpandHeight = false;
    vertical->childForceExpandWidth = true;
    auto* fitter = Obj(group)->AddComponent<ContentSizeFitter>();
    // The fitter sets the group's own height from its content, so the starting height of 10 does
    // not survive the first pass.
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    RectTransform& line1 = Element("t1", Obj(group));
    auto* t1 = Obj(line1)->AddComponent<Text>();
    t1->SetFontSize(20);
    t1->SetText("abc");
    RectTransform& fixed = Element("fixed", Obj(group));
    auto* le = Obj(fixed)->AddComponent<LayoutElement>();
    le->SetPreferredHeight(30);
    // The minimum is below the preferred height and does not decide the result: the child gets 30,
    // not 25.
    le->SetMinHeight(25);
    RunFrames(1);
    EXPECT_FLOAT_EQ(group.Size().y, 6 + 20 + 4 + 30 + 8);
    ExpectNear(Offset(group, line1), {2, 6});
    // The second child starts below the top padding, the text line and the spacing: 6 + 20 + 4 =
    // 30.
    ExpectNear(Offset(group, fixed), {2, 30});
    // The width is the group's 200 less 2 of padding on either side.
    EXPECT_EQ(line1.Size(), (Vec2{196, 20}));
    // A longer text wraps inside the controlled width and the group grows.
    t1->SetText("aaaaaaaaaaaaaaaaaaaaaaaaa");  // 250 wide at size 20: two lines in 196
    // Width has to be settled before height here, because the number of text lines depends on the
    // 196 units the group allows. The second line adds 20, taking the group from 68 to 88.
    RunFrames(1);
    EXPECT_FLOAT_EQ(line1.Size().y, 40);
    EXPECT_FLOAT_EQ(group.Size().y, 6 + 40 + 4 + 30 + 8);
}

TEST_F(LayoutTest, HorizontalGroupFlexibleAndFixedChildren) {
    RectTransform& group = Group({300, 50});
    auto* h = Obj(group)->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 10;
    // With forced expansion off, spare width goes by flexible width alone, so a stays at its
    // preferred 50.
    h->childForceExpandWidth = false;
    RectTransform& a = Element("a", Obj(group));
    Obj(a)->AddComponent<LayoutElement>()->SetPreferredWidth(50);
    RectTransform& b = Element("b", Obj(group));
    auto* flex = Obj(b)->AddComponent<LayoutElement>();
    flex->SetPreferredWidth(20);
    flex->SetFlexibleWidth(1);
    RectTransform& c = Element("c", Obj(group));
    Obj(c)->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    RunFrames(1);
    ExpectNear(Offset(group, a), {0, 0});
    EXPECT_FLOAT_EQ(a.Size().x, 50);
    ExpectNear(Offset(group, b), {60, 0});
    // The preferred widths and one gap use 50 + 10 + 20 = 80 of 300, and the remaining 220 is
    // added to b's own 20.
    EXPECT_FLOAT_EQ(b.Size().x, 240);       // takes the surplus
    EXPECT_EQ(c.Size(), (Vec2{100, 100}));  // ignored: untouched
    EXPECT_FLOAT_EQ(b.Size().y, 50);        // force-expanded height
    // The ignored child adds neither its width nor a second gap to the group's preferred width.
    EXPECT_FLOAT_EQ(h->PreferredWidth(), 80);
}

TEST_F(LayoutTest, NestedGroupsRebuildFromTheTopmostGroup) {
    RectTransform& outer = Group({400, 400});
    auto* v = Obj(outer)->AddComponent<VerticalLayoutGroup>();
    // Without this the row could be stretched over the outer group's spare height, and its size
    // would no longer show the cell's preferred height.
    v->childForceExpandHeight = false;
    v->childControlHeight = true;
    RectTransform& row = Element("row", Obj(outer));
    // The row is both a child of the outer group and a group itself, so it passes the cell's
    // preferred height upwards and receives its own size from above.
    auto* h = Obj(row)->AddComponent<HorizontalLayoutGroup>();
    h->childForceExpandWidth = false;
    h->childForceExpandHeight = false;
    RectTransform& cell = Element("cell", Obj(row));
    auto* le = Obj(cell)->AddComponent<LayoutElement>();
    le->SetPreferredWidth(40);
    le->SetPreferredHeight(70);
    RunFrames(1);
    EXPECT_FLOAT_EQ(row.Size().y, 70);
    le->SetPreferredHeight(90);  // marks the outer group, whose pass resizes the row
    RunFrames(1);
    EXPECT_FLOAT_EQ(row.Size().y, 90);
    EXPECT_FLOAT_EQ(cell.Size().y, 90);
}

}  // namespace
}  // namespace farsail::testing
