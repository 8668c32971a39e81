/*
 * Tests a prize wheel whose cells form the border of a grid and whose highlight runs around that
 * ring to a chosen cell. The layout tests build the ring from one template cell and compare
 * positions, names and child counts. The run tests step the engine frame by frame, and read the
 * lit cell and the highlight alphas until the callbacks arrive. Init has to come before a run,
 * since the ring it builds is what the stops index.
 */
#include "ui/widgets/WheelMove.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "platform/engine/ui/Canvas.h"

namespace {

using farsail::engine::SceneObject;
using farsail::engine::Vec2;
using farsail::engine::ui::CanvasGroup;
using farsail::engine::ui::RectTransform;

class WheelMoveTest : public farsail::testing::UiFixture {
protected:
    // A grid whose template cell is 100 x 80 with a highlight child "choose".
    WheelMove& Build(bool withTemplate = true) {
        // The wheel sits on the board while the cells go under the separate grid object. `grid` is
        // replaced on each call, so a test that builds several wheels refers to the latest one.
        SceneObject* board = Obj(Element("board", nullptr));
        grid = Obj(Element("grid", board));
        if (withTemplate) {
            SceneObject* cell =
                Obj(Element("cell", grid, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 80}));
            Obj(Element("choose", cell))->AddComponent<CanvasGroup>()->alpha = 0;
        }
        return *board->AddComponent<WheelMove>();
    }
    float Alpha(const WheelMove& w, int i) const { return w.chooses[i]->alpha; }
    SceneObject* grid = nullptr;
};

TEST_F(WheelMoveTest, RingPositionsRunClockwiseFromTheTopLeft) {
    WheelMove& w = Build();
    w.Init(4, 3, &grid->GetTransform());
    // The border of a 4 x 3 grid has 2 x (4 + 3) - 4 = 10 cells, as the corners would otherwise
    // count twice. With cells of 100 x 80, x runs from -150 to 150 and y from -80 to 80 around the
    // grid's centre.
    ASSERT_EQ(w.ItemLen, 10);
    const std::vector<Vec2> expected = {{-150, 80}, {-50, 80}, {50, 80},   {150, 80},   {150, 0},
                                        {150, -80}, {50, -80}, {-50, -80}, {-150, -80}, {-150, 0}};
    ASSERT_EQ(w.Items.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        farsail::testing::ExpectNear(RectTransform::Of(w.Items[i])->AnchoredPosition(), expected[i]);
        EXPECT_TRUE(w.Items[i]->Owner().ActiveSelf());
        EXPECT_EQ(w.Items[i]->Owner().Name(), std::to_string(i));
        EXPECT_TRUE(w.chooses[i]);
    }
    // Ten children for ten cells means that the template itself serves as one of them.
    EXPECT_EQ(grid->GetTransform().ChildCount(), 10);
}

TEST_F(WheelMoveTest, ASquareRingAndTheSpacingSettings) {
    WheelMove& w = Build();
    // The settings are added to the cell size: columns are 100 + 20 = 120 apart and rows 80 + 10 =
    // 90. This Init takes its sizes and grid from the fields, so they are filled in first.
    w.modifyX = 20;
    w.modifyY = 10;
    w.WidthNum = 3;
    w.HighNum = 3;
    w.Grid = grid;
    ASSERT_EQ(w.Init().size(), 8u);
    const std::vector<Vec2> expected = {{-120, 90}, {0, 90},  {120, 90},   {120, 0},
                                        {120, -90}, {0, -90}, {-120, -90}, {-120, 0}};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        farsail::testing::ExpectNear(RectTransform::Of(w.Items[i])->AnchoredPosition(), expected[i]);
    }
}

TEST_F(WheelMoveTest, GridsWithoutARingBuildNothing) {
    struct Case {
        int32_t w, h;
        bool withTemplate;
    };
    // A ring needs at least two columns, two rows and a template. The cases break these one at a
    // time, and a template that is present must stay the grid's single child.
    for (const Case& c : std::vector<Case>{{0, 3, true}, {1, 3, true}, {4, 1, true}, {4, 3, false}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        WheelMove& w = Build(c.withTemplate);
        w.Init(c.w, c.h, &grid->GetTransform());
        EXPECT_EQ(w.ItemLen, 0);
        EXPECT_TRUE(w.Items.empty());
        EXPECT_EQ(grid->GetTransform().ChildCount(), c.withTemplate ? 1 : 0);
    }
}

TEST_F(WheelMoveTest, ADrawWithTwoStopsWrapsFourThenTwoTimesAndReportsByPosition) {
    WheelMove& w = Build();
    w.Init(4, 3, &grid->GetTransform());
    struct Event {
        std::string what;
        int32_t value;
        float time;
        int32_t wraps;  // wraps through cell 0 since the previous event
        int32_t cell;   // the lit cell then
    };
    std::vector<Event> events;
    int32_t wraps = 0;
    auto now = [&] { return engine.Time().time; };
    w.MoveNum(
        {5, 2},
        [&](int32_t pos) {
            // The argument is the position in the list of stops, not the cell: stop 5 reports 0
            // and stop 2 reports 1. The wrap count restarts here so that each run is counted
            // alone.
            events.push_back({"award", pos, now(), wraps, w.ChooseIndex});
            wraps = 0;
        },
        [&] {
            events.push_back({"done", 0, now(), wraps, w.ChooseIndex});
        });
    int32_t last = w.ChooseIndex;
    // The frame limit ends the loop if the closing callback does not come; the event count below
    // then fails.
    for (int i = 0; i < 3000 && (events.empty() || events.back().what != "done"); ++i) {
        RunFrames(1);
        // Cell numbers rise during a run, so a drop means that the highlight passed from cell 9 to
        // the start of the ring.
        if (w.ChooseIndex < last) {
            ++wraps;
        }
        last = w.ChooseIndex;
    }
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].what, "award");
    EXPECT_EQ(events[0].value, 0);
    EXPECT_EQ(events[0].wraps, 4);
    EXPECT_EQ(events[0].cell, 5);
    EXPECT_EQ(events[1].what, "award");
    EXPECT_EQ(events[1].value, 1);
    EXPECT_EQ(events[1].wraps, 2);
    EXPECT_EQ(events[1].cell, 2);
    // The second run starts half a second after the first stop settled: at 0.04 s a cell,
    // 2 wraps of 10 cells from cell 5 and on to cell 2 take (5 + 10 + 2) x 0.04 s at least.
    EXPECT_GT(events[1].time - events[0].time, 0.5f + 17 * 0.04f);
    EXPECT_EQ(w.StopIndex, 2);
    EXPECT_EQ(events[2].what, "done");
    EXPECT_EQ(events[2].cell, 2);
    // The closing callback comes half a second after the last award. The tolerance is one and a
    // half frames, because events can fall only on frame boundaries.
    EXPECT_NEAR(events[2].time - events[1].time, 0.5f, 1.5f / 60);
    // The first stop's highlight went out when the second run began; the second stays lit.
    EXPECT_FLOAT_EQ(Alpha(w, 5), 0);
    EXPECT_FLOAT_EQ(Alpha(w, 2), 1);
}

TEST_F(WheelMoveTest, TheTrailFadesBehindTheHighlightAndTheStopStaysLit) {
    WheelMove& w = Build();
    w.Init(4, 3, &grid->GetTransform());
    bool settled = false;
    bool sawTrail = false;
    w.MoveOnce(3, 0, [&] { settled = true; });
    for (int i = 0; i < 600 && !settled; ++i) {
        RunFrames(1);
        int cur = w.ChooseIndex;
        // Adding the ring length before subtracting keeps the index valid at cell 0: (0 + 10 - 1)
        // % 10 = 9.
        int prev = (cur + w.ItemLen - 1) % w.ItemLen;
        // A trail means that the cell behind is still partly lit but dimmer than the current one.
        // It is looked for during the movement, since after the stop just the target may be lit.
        if (w.isMoving && Alpha(w, prev) > 0 && Alpha(w, prev) < Alpha(w, cur)) {
            sawTrail = true;
        }
    }
    ASSERT_TRUE(settled);
    EXPECT_TRUE(sawTrail);
    EXPECT_EQ(w.ChooseIndex, 3);
    for (int i = 0; i < w.ItemLen; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(Alpha(w, i), i == 3 ? 1.0f : 0.0f);
    }
}

// Valid cells are 0 to 9. In {2, 10} the first stop is good, yet the one bad entry cancels the
// whole list and no award is given.
TEST_F(WheelMoveTest, EmptyOrOffRingStopListsCallBackAtOnceWithoutARun) {
    for (const std::vector<int32_t>& stops : std::vector<std::vector<int32_t>>{{}, {2, 10}, {-1}}) {
        SCOPED_TRACE(stops.size());
        WheelMove& w = Build();
        w.Init(4, 3, &grid->GetTransform());
        int called = 0;
        int awards = 0;
        w.MoveNum(
            stops, [&](int32_t) { ++awards; }, [&] { ++called; });
        // The count is checked before a frame has run, so the callback must come from within
        // MoveNum. The 300 frames that follow show that neither a second call nor a late run comes
        // after it.
        EXPECT_EQ(called, 1);
        RunFrames(300);
        EXPECT_EQ(called, 1);
        EXPECT_EQ(awards, 0);
        EXPECT_EQ(w.ChooseIndex, 0);
    }
}

}  // namespace
