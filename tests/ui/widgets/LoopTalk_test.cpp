/*
 * Drives a LoopTalk list through real engine objects and checks the layout, recycling and
 * callbacks that result. Build wires up the view, grid, template children and the two recycle
 * lines; a test then calls InitLoop with a fill function from Heights, and only after that
 * appends, drags or taps. The fill function splits its calls into `measured` and `shown`, so a
 * test can tell a height query from an entry being put on an object. Scrolling is simulated by
 * setting the grid's anchored position and letting frames run, since recycling happens frame by
 * frame.
 */
#include "ui/widgets/LoopTalk.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "ui/EventTriggerListener.h"

namespace {

using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec2;
using farsail::engine::ui::RectTransform;

// A view 700 x 500 with its top at world y 0, the grid anchored to its top, the upper
// recycle line at +200 and the lower one at `lastLine`.
class LoopTalkTest : public farsail::testing::UiFixture {
protected:
    // The widget's references are filled in here, but nothing is laid out until the test calls
    // InitLoop. Tests that pass a spacing to InitLoop build a single child; those that leave it
    // out build several, because the gap is then read from the children.
    LoopTalk& Build(int templateChildren, float step = 10, float lastLine = -700) {
        RectTransform& view = Element("talk", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}, {700, 500});
        RectTransform& grid = Element("grid", Obj(view), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {700, 100});
        for (int i = 0; i < templateChildren; ++i) {
            // Children are 50 high yet only `step` apart, so they overlap. With the default step
            // they sit at 0, -10 and -20, and the gap read from them is 10: the distance between
            // positions, not between edges.
            Element(std::to_string(i), Obj(grid), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {700, 50},
                    {0, -step * static_cast<float>(i)});
        }
        SceneObject* begin = Make("begin");
        begin->GetTransform().SetPosition({0, 200, 0});
        SceneObject* last = Make("last");
        last->GetTransform().SetPosition({0, lastLine, 0});
        LoopTalk* w = Obj(view)->AddComponent<LoopTalk>();
        w->movement = DragScroll::Movement::Vertical;
        w->Target = &grid;
        w->BeginTran = begin;
        w->LastTran = last;
        return *w;
    }
    // A fill function giving every entry the height `heights[entry]` (or `fallback`).
    LoopTalk::MoveItemDelegate Heights(std::vector<int32_t> heights, int32_t fallback = 50) {
        // `heights` is captured by value, so a temporary vector at the call site is fine. `this`
        // is captured too, which ties the function to the lifetime of the fixture.
        return [this, heights, fallback](Transform* tran, int32_t entry, bool show) {
            if (show) {
                shown.push_back(entry);
            } else {
                measured.push_back(entry);
            }
            return entry < static_cast<int32_t>(heights.size()) ? heights[static_cast<size_t>(entry)]
                                                                : fallback;
        };
    }
    // Object names serve as the record of which entry an object holds: after InitLoop with 30
    // entries and 8 objects they read "22" to "29", in the order of Items.
    static std::vector<std::string> Names(const LoopTalk& w) {
        std::vector<std::string> out;
        for (const auto& item : w.Items) {
            out.push_back(item->Owner()->Name());
        }
        return out;
    }
    std::vector<int32_t> shown;
    std::vector<int32_t> measured;
};

// Worked through: entry 0 is at 0, entry 1 at -(100 + 10) = -110, entry 2 at -110 - (40 + 10) =
// -160. The last height, 60, affects no position here, as nothing follows it.
TEST_F(LoopTalkTest, PositionsAreMinusTheRunningTotalOfGapAndHeights) {
    LoopTalk& w = Build(3);
    w.InitLoop(3, 3, Heights({100, 40, 60}), nullptr, nullptr);
    EXPECT_FLOAT_EQ(w.diff, 10);
    EXPECT_EQ(w.itemHeights, (std::vector<float>{0, -110, -160}));
    EXPECT_FLOAT_EQ(w.Items[2]->AnchoredPosition().y, -160);
    EXPECT_EQ(measured, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(LoopTalkTest, MoreEntriesThanObjectsShowTheLastOnesWithTheContentAtTheBottom) {
    LoopTalk& w = Build(1);
    w.InitLoop({0, -10}, 30, 5, Heights({}), nullptr, nullptr);
    ASSERT_EQ(w.ItemLen, 8);  // minLen + 3 objects made from the single child
    EXPECT_EQ(Names(w), (std::vector<std::string>{"22", "23", "24", "25", "26", "27", "28", "29"}));
    // LoadFirstItem is one above the first entry on an object: entry 22 is loaded and the value is
    // 23. LoadLastItem() has no such offset and gives 29 itself.
    EXPECT_EQ(w.LoadFirstItem, 23);
    EXPECT_EQ(w.LoadLastItem(), 29);
    EXPECT_FALSE(w.IsFirstOut);
    // Total content less the view height: 30 x (50 + 10) - 500 = 1300. The grid's y equals this
    // value when the list stands at its bottom.
    EXPECT_FLOAT_EQ(w.MaxRight, 10 * 30 - 500 + 50 * 30);
    EXPECT_FLOAT_EQ(w.Target->AnchoredPosition().y, w.MaxRight);
    EXPECT_FLOAT_EQ(w.Items[0]->AnchoredPosition().y, -60 * 22);
    EXPECT_EQ(measured.size(), 30u);  // every height measured once
}

TEST_F(LoopTalkTest, EntriesThatFitKeepMaxRightZeroUntilAnAppendPassesTheViewHeight) {
    LoopTalk& w = Build(1);
    w.InitLoop({0, -10}, 2, 5, Heights({}), nullptr, nullptr);
    EXPECT_TRUE(w.IsFirstOut);
    EXPECT_FLOAT_EQ(w.MaxRight, 0);
    // The unclamped content height, 2 x 60 = 120, is kept here while MaxRight stays at 0. Appends
    // add to it, which is how the fourth one arrives at 560 - 500 = 60.
    EXPECT_FLOAT_EQ(w.cacheMaxRight, 120);
    // Each append adds its height minus the spacing's y: 120 + 4 x 110 passes 500 at the fourth.
    const float expected[] = {0, 0, 0, 60};
    for (float maxRight : expected) {
        EXPECT_FALSE(w.AddOne(100));  // the view stood at the bottom
        EXPECT_FLOAT_EQ(w.MaxRight, maxRight);
    }
    EXPECT_FALSE(w.IsFirstOut);
    EXPECT_EQ(w.MaxLen(), 6);
    // Positions are the total of what comes before: two entries of 60 and three of 110 give -450.
    // The fourth appended entry's own height is not included.
    EXPECT_FLOAT_EQ(w.itemHeights[5], -120 - 110 * 3);
}

TEST_F(LoopTalkTest, AppendStaysWhenScrolledUpAndJumpsWhenAtTheBottom) {
    LoopTalk& w = Build(1);
    w.InitLoop({0, -10}, 30, 5, Heights({}), nullptr, nullptr);
    ASSERT_FLOAT_EQ(w.MaxRight, 1300);
    // The return value tells whether the view was left where it was: false when it followed the
    // new entry to the bottom, true when the reader had scrolled up and the position was kept.
    EXPECT_FALSE(w.AddOne(50));
    EXPECT_FLOAT_EQ(w.MaxRight, 1360);
    EXPECT_FLOAT_EQ(w.Target->AnchoredPosition().y, 1360);
    w.Target->SetAnchoredPosition({0, 500});
    EXPECT_TRUE(w.AddOne(50));
    EXPECT_FLOAT_EQ(w.Target->AnchoredPosition().y, 500);
    // 31 entries of 60 precede the second append, so the stored position is right even though the
    // view did not move to show it.
    EXPECT_FLOAT_EQ(w.itemHeights[31], -60 * 31);
}

TEST_F(LoopTalkTest, DraggingDownLoadsEntryZeroLastAndThenFindsNoEntryBeforeIt) {
    LoopTalk& w = Build(1, 10, -300);
    w.InitLoop({0, -10}, 30, 5, Heights({}), nullptr, nullptr);
    w.OnDragStart();
    w.OnDragEnd();
    w.SetIsForward(false);
    w.Target->SetAnchoredPosition({0, 0});
    // InitLoop has already recorded the eight entries it displayed; without clearing them the
    // count of 22 below would be 30.
    shown.clear();
    RunFrames(40);
    EXPECT_EQ(w.LoadFirstItem, 1);
    EXPECT_EQ(w.LoadLastItem(), 7);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 0);
    // Loaded entries go from 22 .. 29 to 0 .. 7, so 21 down to 0 are filled, which is 22 moves.
    // Forty frames leave spare ones, which shows that the moves stop by themselves.
    EXPECT_EQ(shown.size(), 22u);  // at most one object per frame, each once
    const int32_t one = w.One();
    const int32_t last = w.Last;
    // Further frames at the top must leave the ring indices and the counter alone. Another step
    // would ask for entry -1.
    RunFrames(5);
    EXPECT_EQ(w.One(), one);
    EXPECT_EQ(w.Last, last);
    EXPECT_EQ(w.LoadFirstItem, 1);
    EXPECT_TRUE(w.CanDragDown);
}

TEST_F(LoopTalkTest, DraggingUpRecyclesTheTopObjectBelowTheLastEntry) {
    LoopTalk& w = Build(1, 10, -300);
    w.InitLoop({0, -10}, 30, 5, Heights({}), nullptr, nullptr);
    w.Target->SetAnchoredPosition({0, 0});
    w.OnDragStart();
    w.OnDragEnd();
    w.SetIsForward(false);
    RunFrames(40);  // back to the top: entries 0 .. 7
    ASSERT_EQ(w.LoadFirstItem, 1);
    w.SetIsForward(true);
    // With the grid at 320, entry i stands at 320 - 60 x i: entries 0, 1 and 2 are at 320, 260 and
    // 200, entry 3 at 140. Entry 2 sits exactly on the line and is still recycled, so the limit is
    // inclusive.
    w.Target->SetAnchoredPosition({0, 320});  // the objects of entries 0 .. 2 rise to +200
    shown.clear();
    RunFrames(10);
    EXPECT_EQ(shown, (std::vector<int32_t>{8, 9, 10}));
    EXPECT_EQ(w.LoadFirstItem, 4);
    EXPECT_EQ(w.LoadLastItem(), 10);
    // This stays at the highest entry loaded so far, 29 from InitLoop, although the last one on an
    // object is now 10.
    EXPECT_EQ(w.LoadedLastMax, 29);
}

TEST_F(LoopTalkTest, NewMessagesAreReportedOnceEachInMessageOrder) {
    LoopTalk& w = Build(1);
    w.InitLoop({0, -10}, 2, 5, Heights({}), nullptr, nullptr);
    int reports = 0;
    w.ShowNewMessageCallback = [&] { ++reports; };
    for (int i = 0; i < 3; ++i) {
        w.AddOne(50);
    }
    ASSERT_EQ(w.newMessageItem->size(), 3u);
    Vec2 at = w.Items[2]->AnchoredPosition();
    // All five entries fit in the view, so moving one object far down is what makes its message
    // unseen. Reporting goes in order and stops at the first message not in view.
    w.Items[2]->SetAnchoredPosition({0, -5000});  // message 2 out of view: 3 and 4 must wait
    RunFrames(2);
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(w.newMessageIndex, 2);
    w.Items[2]->SetAnchoredPosition(at);
    RunFrames(1);
    // One frame is enough to work off the whole backlog: messages 2, 3 and 4 are reported together
    // and the index moves on to 5, one past the last.
    EXPECT_EQ(reports, 3);
    EXPECT_EQ(w.newMessageIndex, 5);
    EXPECT_TRUE(w.newMessageItem->empty());
    RunFrames(2);
    EXPECT_EQ(reports, 3);
}

TEST_F(LoopTalkTest, LoadedReuseKeepsTheEarlierCallbacks) {
    LoopTalk& w = Build(1);
    int firstLoads = 0;
    int secondLoads = 0;
    w.InitLoop({0, -10}, 30, 5, Heights({}), nullptr, [&] { ++firstLoads; });
    // Set by hand to put the widget in its reuse state. The second InitLoop then takes over the
    // new entry count only; the minimum length, spacing, fill function and load callback of the
    // first call remain.
    w.isLoaded = true;
    int otherFills = 0;
    w.InitLoop(
        12, 2,
        [&](Transform*, int32_t, bool) {
            ++otherFills;
            return 10;
        },
        nullptr, [&] { ++secondLoads; });
    EXPECT_EQ(otherFills, 0);
    EXPECT_EQ(w._minLen, 5);
    EXPECT_EQ(w.MaxLen(), 12);
    EXPECT_EQ(w.itemHeights.size(), 12u);
    EXPECT_FLOAT_EQ(w.itemHeights[1], -60);  // measured by the first fill function
    // The load-more callback behind the move back is still the first one.
    w.isCanMove = true;
    w.SetIsForward(true);
    w.MoveElasticEvent();
    EXPECT_EQ(firstLoads, 1);
    EXPECT_EQ(secondLoads, 0);
    EXPECT_TRUE(log.Contains("change"));
}

TEST_F(LoopTalkTest, TapsShareOneCallbackThatMovesTheSelection) {
    LoopTalk& w = Build(3);
    // The marks have to exist before InitLoop, which already turns on the one under item 0 and
    // places `choose` there.
    for (int item : {0, 1, 2}) {
        Make("mark", &w.Target->GetTransform().Child(item)->Owner());
    }
    SceneObject* choose = Make("choose");
    w.ChooseName = "mark";
    w.Choose = choose;
    std::vector<SceneObject*> clicked;
    w.InitLoop(
        3, 3, Heights({100, 40, 60}), [&](SceneObject* go) { clicked.push_back(go); }, nullptr);
    SceneObject* item0 = w.Items[0]->Owner();
    SceneObject* item2 = w.Items[2]->Owner();
    EXPECT_TRUE(item0->GetTransform().Find("mark")->Owner().ActiveSelf());
    EXPECT_EQ(choose->GetTransform().Parent(), &item0->GetTransform());

    EventTriggerListener::Get(item2)->onClick(item2);
    EXPECT_EQ(w.ChooseIndex, 2);
    EXPECT_FALSE(item0->GetTransform().Find("mark")->Owner().ActiveSelf());
    EXPECT_TRUE(item2->GetTransform().Find("mark")->Owner().ActiveSelf());
    EXPECT_EQ(choose->GetTransform().Parent(), &item2->GetTransform());
    // `choose` becomes the last sibling within the tapped item, which in the UI draws it over the
    // item's other children.
    EXPECT_EQ(choose->GetTransform().SiblingIndex(), item2->GetTransform().ChildCount() - 1);
    // Only the tap shows up here: the selection of item 0 during InitLoop does not go through the
    // click callback.
    EXPECT_EQ(clicked, (std::vector<SceneObject*>{item2}));
}

TEST_F(LoopTalkTest, TooFewObjectsToMeasureTheGapBuildNoLayout) {
    LoopTalk& w = Build(2);
    // This overload has no spacing argument, and two children are too few to derive it from.
    // InitLoop logs an error and leaves the widget uninitialised, and a later AddOne returns false
    // rather than touching the empty layout.
    w.InitLoop(5, 2, Heights({}), nullptr, nullptr);
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Error, "needs 3"));
    EXPECT_FALSE(w.isInitedLoop);
    EXPECT_TRUE(w.itemHeights.empty());
    EXPECT_TRUE(measured.empty());
    EXPECT_FALSE(w.AddOne(40));
}

TEST_F(LoopTalkTest, WithoutAFillFunctionRecyclingMovesNoObject) {
    LoopTalk& w = Build(1, 10, -300);
    w.InitLoop({0, -10}, 30, 5, Heights({}), nullptr, nullptr);
    w.MoveItemEvent = nullptr;
    std::vector<std::string> before = Names(w);
    w.OnDragStart();
    w.OnDragEnd();
    w.SetIsForward(false);
    w.Target->SetAnchoredPosition({0, 0});
    RunFrames(3);
    EXPECT_EQ(Names(w), before);
    // The counter drops from 23 by one per frame even though no object was renamed, so bookkeeping
    // and objects part ways once the fill function is cleared.
    EXPECT_EQ(w.LoadFirstItem, 20);  // three moves counted as done
}

}  // namespace
