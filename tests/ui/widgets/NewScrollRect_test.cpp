/*
 * These tests run a scroll view in a simulated canvas and check its arrows, drag hooks, row
 * snapping and scripted moves. Build makes the view with its content and two arrow objects and
 * runs one frame, so each test starts from a view that has set itself up. Many moves act in two
 * stages: the content jumps or steps to its target under one movement type, and an end-of-frame or
 * timed wait then sets another type, so the tests count frames and note the type inside the
 * callback. Drag hooks and queued touches are shared by all views and are reset after each test.
 */
#include "ui/widgets/NewScrollRect.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/ScrollRect.h"
#include "ui/widgets/Layouts.h"

namespace {

using farsail::engine::LogLevel;
using farsail::engine::SceneObject;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::ui::ContentSizeFitter;
using farsail::engine::ui::PointerEventData;
using farsail::engine::ui::RectTransform;
using farsail::engine::ui::Scrollbar;
using farsail::testing::ExpectNear;
namespace input = farsail::engine::ui::input;
using Type = farsail::engine::ui::ScrollRect::MovementType;

// A view of 400 x 300 under a pixel canvas; the content hangs from the view's top-left
// corner, so its anchored position is (0, 0) at the start edge and moves to negative x
// (horizontal) or positive y (vertical) as it scrolls.
class ScrollViewTest : public farsail::testing::UiFixture {
protected:
    void SetUp() override { canvas = ScreenCanvas(); }
    // The hooks are static and the tests give them lambdas that capture locals by reference. Left
    // in place, they would outlive those locals and could be called by a later test's drag.
    void TearDown() override {
        NewScrollRect::OnDragBegin = nullptr;
        NewScrollRect::DragEnd = nullptr;
        NewScrollRect::OnDragEnd = nullptr;
        NewScrollRect::isDrag = false;
        input::QueueTouches({});
    }

    NewScrollRect& Build(Vec2 contentSize, bool horizontal, bool vertical, bool start = true) {
        RectTransform& viewRect =
            Element("view", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 300});
        content = &Element("content", Obj(viewRect), {0, 1}, {0, 1}, {0, 1}, contentSize);
        view = Obj(viewRect)->AddComponent<NewScrollRect>();
        view->content = content;
        view->horizontal = horizontal;
        view->vertical = vertical;
        // Without inertia a drag or a jump leaves no speed behind, so exact positions can be
        // compared after further frames.
        view->inertia = false;
        left = Make("left", Obj(viewRect));
        right = Make("right", Obj(viewRect));
        // The arrows and the content are assigned before the first frame, because the view brings
        // the arrows up to date in that frame.
        view->Left = left;
        view->Right = right;
        if (start) {
            RunFrames(1);
        }
        return *view;
    }
    // Items hang from the content's top-left corner with a centred pivot. An item at (250, -700)
    // therefore reaches the view's top-left corner when the content is at (-250, 700), the negated
    // position; the expected values below are built on that.
    RectTransform& Item(Vec2 anchored, Vec2 size = {100, 100}) {
        return Element("item", Obj(*content), {0, 1}, {0, 1}, {0.5f, 0.5f}, size, anchored);
    }
    std::pair<bool, bool> Arrows() const { return {left->ActiveSelf(), right->ActiveSelf()}; }
    // The press position equals the position at first. Tests that go on with the event change only
    // `position`, so the distance dragged is measured from here.
    PointerEventData At(Vec2 position) const {
        PointerEventData e;
        e.position = position;
        e.pressPosition = position;
        return e;
    }
    Vec2 Pos() const { return content->AnchoredPosition(); }
    // Frames until `done` or `limit` frames; the number run.
    template <class F>
    int RunUntil(F done, int limit = 600) {
        // If `done` does not come true, the loop gives up and returns the limit, and the
        // assertions after it report the failure. A condition that already holds returns 0 without
        // running a frame.
        int n = 0;
        while (!done() && n < limit) {
            RunFrames(1);
            ++n;
        }
        return n;
    }

    SceneObject* canvas = nullptr;
    RectTransform* content = nullptr;
    NewScrollRect* view = nullptr;
    SceneObject* left = nullptr;
    SceneObject* right = nullptr;
};

// ---------------------------------------------------------------- arrows

TEST_F(ScrollViewTest, ArrowsFollowTheScrollPosition) {
    // Left stands for the start and Right for the end, also in a vertical view. The vertical
    // normalized position runs from 1 at the top to 0 at the bottom, so position 1 hides the left
    // arrow there but the right arrow in a horizontal view.
    const struct {
        const char* label;
        bool horizontal;
        float position;
        bool left, right;
    } cases[] = {
        {"horizontal, left end", true, 0, false, true},  {"horizontal, between", true, 0.5f, true, true},
        {"horizontal, right end", true, 1, true, false}, {"vertical, top", false, 1, false, true},
        {"vertical, between", false, 0.5f, true, true},  {"vertical, bottom", false, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        NewScrollRect& v =
            Build(c.horizontal ? Vec2{1200, 300} : Vec2{400, 900}, c.horizontal, !c.horizontal);
        EXPECT_TRUE(v.isHaveDirect);
        EXPECT_EQ(Arrows(), std::make_pair(false, true));
        // Away and back, so every case sees a change of position.
        const float away = c.position == 0.5f ? 0.25f : 0.5f;
        c.horizontal ? v.SetHorizontalNormalizedPosition(away) : v.SetVerticalNormalizedPosition(away);
        RunFrames(1);
        c.horizontal ? v.SetHorizontalNormalizedPosition(c.position)
                     : v.SetVerticalNormalizedPosition(c.position);
        RunFrames(1);
        EXPECT_EQ(Arrows(), std::make_pair(c.left, c.right));
        // The view is destroyed so that the next case builds its own, with no second view under
        // the canvas.
        engine.DestroyImmediate(v.Owner());
    }
}

TEST_F(ScrollViewTest, ContentThatFitsShowsNoArrow) {
    // The content is 1200 wide in a view of 400, but only vertical scrolling is on and the height
    // of 300 fits exactly. The overflow of the locked axis must not count, and moving the content
    // by 40 must not bring up an arrow either.
    NewScrollRect& v = Build({1200, 300}, false, true);
    EXPECT_FALSE(v.isHaveDirect);
    EXPECT_EQ(Arrows(), std::make_pair(false, false));
    content->SetAnchoredPosition({0, 40});
    RunFrames(2);
    EXPECT_EQ(Arrows(), std::make_pair(false, false));
}

TEST_F(ScrollViewTest, EngineFitterIsSwappedAndArrowsFollowItsPasses) {
    RectTransform& viewRect = Element("view", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 300});
    content = &Element("content", Obj(viewRect), {0, 1}, {0, 1}, {0, 1}, {400, 100});
    auto* fitter = Obj(*content)->AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    auto* element = Obj(*content)->AddComponent<farsail::engine::ui::LayoutElement>();
    // A height of 200 fits the view of 300, so no end arrow is needed yet; 900 below makes the
    // content overflow.
    element->SetPreferredHeight(200);
    view = Obj(viewRect)->AddComponent<NewScrollRect>();
    view->content = content;
    view->horizontal = false;
    right = Make("right", Obj(viewRect));
    // Left stays unassigned, so the view has to cope with a single arrow.
    view->Right = right;
    RunFrames(1);
    auto* own = Obj(*content)->GetComponent<NewContentSizeFitter>();
    ASSERT_NE(own, nullptr);
    // One fitter in total: the engine's own has been removed, not joined by a second one that
    // would size the same content. Its two fit modes carry over to the replacement.
    EXPECT_EQ(Obj(*content)->GetComponents<ContentSizeFitter>().size(), 1u);
    EXPECT_EQ(own->HorizontalFit(), ContentSizeFitter::FitMode::Unconstrained);
    EXPECT_EQ(own->VerticalFit(), ContentSizeFitter::FitMode::PreferredSize);
    ASSERT_TRUE(own->ChangeEvent);

    // The content grows past the view: the next pass shows the end arrow.
    element->SetPreferredHeight(900);
    RunFrames(1);
    EXPECT_FLOAT_EQ(content->SizeDelta().y, 900);
    EXPECT_TRUE(view->isHaveDirect);
    EXPECT_TRUE(right->ActiveSelf());

    // Only the view component goes; the content and its fitter live on. The fitter's callback must
    // be cleared with the view, or the next layout pass would call into a destroyed object.
    engine.DestroyImmediate(view);
    EXPECT_FALSE(own->ChangeEvent);
}

// ---------------------------------------------------------------- drags

TEST_F(ScrollViewTest, TapTestCountsTheDistanceInBothAxesAndTime) {
    // A drag is a tap when it ends less than 100 away and in less than 0.6 s. The distance is the
    // straight line over both axes: 70 and 70 give about 98.99, still a tap, while 71 and 71 give
    // about 100.41. Testing each axis alone would accept both.
    const struct {
        const char* label;
        Vec2 release;
        float seconds;
        bool tap;
    } cases[] = {
        {"99 up after 0.5 s", {200, 399}, 0.5f, true},
        {"99 up after 0.6 s", {200, 399}, 0.6f, false},
        {"100 up at once", {200, 400}, 0.0f, false},
        {"fast horizontal swipe", {650, 300}, 0.1f, false},
        {"99 sideways", {101, 300}, 0.1f, true},
        {"70 across and 70 up (99 away)", {270, 370}, 0.1f, true},
        {"71 across and 71 up (over 100 away)", {271, 371}, 0.1f, false},
    };
    NewScrollRect& v = Build({1200, 900}, true, true);
    SceneObject* pressed = Make("cell", Obj(*content));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> order;
        std::vector<SceneObject*> clicked;
        // The hooks are set again in each case because they capture `order`, which lives for one
        // pass of the loop.
        NewScrollRect::DragEnd = [&] { order.push_back("DragEnd"); };
        NewScrollRect::OnDragEnd = [&] { order.push_back("OnDragEnd"); };
        v.ClickItem = [&](SceneObject* o) {
            order.push_back("ClickItem");
            clicked.push_back(o);
        };
        PointerEventData e = At({200, 300});
        e.SetPointerPress(pressed);
        v.OnBeginDrag(e);
        RunFor(c.seconds);
        e.position = c.release;
        // The event no longer names the pressed object at release, so ClickItem can receive it
        // only if OnBeginDrag remembered it.
        e.SetPointerPress(nullptr);
        v.OnEndDrag(e);
        if (c.tap) {
            // DragEnd runs for each release and comes first. After it comes either ClickItem for a
            // tap or OnDragEnd for a real drag, not both.
            EXPECT_EQ(order, (std::vector<std::string>{"DragEnd", "ClickItem"}));
            EXPECT_EQ(clicked, std::vector<SceneObject*>{pressed});
        } else {
            EXPECT_EQ(order, (std::vector<std::string>{"DragEnd", "OnDragEnd"}));
        }
    }
}

TEST_F(ScrollViewTest, StaticHooksFrameTheDrag) {
    NewScrollRect& v = Build({1200, 900}, true, true);
    std::vector<std::string> order;
    NewScrollRect::OnDragBegin = [&] {
        // isDrag is already true when the begin hook runs and already false when DragEnd runs, so
        // a hook that reads the flag sees the new state.
        order.push_back(NewScrollRect::isDrag ? "begin while dragging" : "begin");
    };
    NewScrollRect::DragEnd = [&] { order.push_back(NewScrollRect::isDrag ? "end while dragging" : "end"); };
    NewScrollRect::OnDragEnd = [&] { order.push_back("not a tap"); };
    PointerEventData e = At({200, 300});
    v.OnBeginDrag(e);
    EXPECT_TRUE(NewScrollRect::isDrag);
    EXPECT_TRUE(v.Dragging());
    // oldPos takes the y of the press point (200, 300), not its x, although both axes can scroll.
    EXPECT_FLOAT_EQ(v.oldPos, 300);
    e.position = {200, 450};
    v.OnEndDrag(e);
    EXPECT_FALSE(NewScrollRect::isDrag);
    EXPECT_FALSE(v.Dragging());
    EXPECT_EQ(order, (std::vector<std::string>{"begin while dragging", "end", "not a tap"}));
}

TEST_F(ScrollViewTest, TwoFingersDoNotDrag) {
    NewScrollRect& v = Build({1200, 900}, true, true);
    PointerEventData e = At({200, 300});
    v.OnBeginDrag(e);
    // A frame runs after queueing and before OnDrag, so that the view sees the new touches. With
    // two fingers down the drag event is ignored and the content stays at (0, 0).
    input::QueueTouches({{.fingerId = 0, .position = {200, 300}, .deltaPosition = {}},
                         {.fingerId = 1, .position = {300, 300}, .deltaPosition = {}}});
    RunFrames(1);
    e.position = {150, 300};
    v.OnDrag(e);
    EXPECT_EQ(Pos(), Vec2(0, 0));
    input::QueueTouches({{.fingerId = 0, .position = {150, 300}, .deltaPosition = {}}});
    RunFrames(1);
    // The same event is sent again, now with one finger down. The content moves by the full
    // distance from the press point, 150 - 200 = -50, so the ignored event has not disturbed the
    // drag.
    v.OnDrag(e);
    ExpectNear(Pos(), {-50, 0});
}

// ---------------------------------------------------------------- row snapping

TEST_F(ScrollViewTest, RowSnappingSettlesOnAWholeRowAndReportsIt) {
    // Resting at 350 with rows of 100 lies halfway between rows 3 and 4, and the direction of the
    // drag decides: from 300 up gives 4, from 400 down gives 3. Of ten rows, a target of 9 is
    // reported as 10, while 8 is reported as it is.
    const struct {
        const char* label;
        float begin, rest;
        float row;
        int32_t reported;
    } cases[] = {
        {"pushed up", 300, 350, 4, 4},
        {"pulled down", 400, 350, 3, 3},
        {"row 9 of 10 is reported as the end", 800, 850, 9, 10},
        {"row 8 of 10", 900, 850, 8, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        NewScrollRect& v = Build({400, 900}, false, true);
        // The snapped strip hangs beside the view's content, so the drag itself does not move it.
        // The test sets its position by hand before and after the drag.
        RectTransform& rows = Element("rows", v.Owner(), {0, 1}, {0, 1}, {0, 1}, {400, 1000});
        for (int i = 0; i < 10; ++i) {
            Make("row", Obj(rows));
        }
        std::vector<int32_t> reports;
        v.changeTarget = [&](int32_t row) { reports.push_back(row); };
        v.InitChooseTarget(&rows.GetTransform(), 100);
        EXPECT_EQ(v.max, 10);
        // The x of 20 is a deliberate offset: settling must bring it back to 0 as well as y to the
        // row.
        rows.SetAnchoredPosition({20, c.begin});
        PointerEventData e = At({200, 300});
        v.OnBeginDrag(e);
        rows.SetAnchoredPosition({20, c.rest});
        e.position = {200, 500};
        v.OnEndDrag(e);
        // The row is chosen and reported in the frame after the release. The strip then needs more
        // time to glide there, which is why the position is checked only after 4 s.
        RunFrames(1);
        EXPECT_EQ(v.Target, c.row);
        EXPECT_EQ(reports, std::vector<int32_t>{c.reported});
        RunFor(4);
        EXPECT_FALSE(v.move);
        EXPECT_NEAR(rows.AnchoredPosition().y, c.row * 100, 1);
        EXPECT_NEAR(rows.AnchoredPosition().x, 0, 1);
        // Still one report after settling: arriving does not announce the row a second time.
        EXPECT_EQ(reports.size(), 1u);
        engine.DestroyImmediate(v.Owner());
    }
}

TEST_F(ScrollViewTest, RowSnappingWaitsForTheViewToSlowDown) {
    NewScrollRect& v = Build({400, 900}, false, true);
    RectTransform& rows = Element("rows", v.Owner(), {0, 1}, {0, 1}, {0, 1}, {400, 1000});
    v.InitChooseTarget(&rows.GetTransform(), 100);
    rows.SetAnchoredPosition({0, 300});
    PointerEventData e = At({200, 300});
    v.OnBeginDrag(e);
    rows.SetAnchoredPosition({0, 320});
    e.position = {200, 500};
    v.OnEndDrag(e);
    EXPECT_FALSE(v.isPress);
    // The speed is set after the release so that the next step finds the view still moving fast.
    // No target may be chosen then: `move` stays false. The test above sets no speed and has its
    // row after one frame.
    v.SetVelocity({0, 500});
    engine.Step(0);  // the view's own step leaves the speed alone in a frame without time
    EXPECT_FALSE(v.move);
    EXPECT_FALSE(v.isPress);
}

TEST_F(ScrollViewTest, RowSnappingRefusesARowHeightBelowOne) {
    NewScrollRect& v = Build({400, 900}, false, true);
    RectTransform& rows = Element("rows", v.Owner());
    // Rows are found from the strip's position in units of the row height, which 0 makes
    // impossible. The setup is refused with an error and isInited stays false.
    v.InitChooseTarget(&rows.GetTransform(), 0);
    EXPECT_FALSE(v.isInited);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "row height"));
}

// ---------------------------------------------------------------- moves acting at once

TEST_F(ScrollViewTest, MoveToJumpsAndTurnsElasticAtTheEndOfTheFrame) {
    NewScrollRect& v = Build({2000, 2000}, true, true);
    // The y of 120 shows that MoveTo changes x alone: index 3 times 100 gives x -300 at once,
    // before a frame has run.
    content->SetAnchoredPosition({0, 120});
    v.MoveTo(3, 100);
    EXPECT_EQ(v.movementType, Type::Clamped);
    EXPECT_EQ(Pos(), Vec2(-300, 120));
    RunFrames(1);
    // The type changes at the end of the frame, and that change must not shift the content.
    EXPECT_EQ(v.movementType, Type::Elastic);
    EXPECT_EQ(Pos(), Vec2(-300, 120));
}

TEST_F(ScrollViewTest, MoveToYHoldsClampedAndSetsItAgainAfterItsTime) {
    const struct {
        const char* label;
        bool withOffset;
        float time;
        float y;
    } cases[] = {{"three arguments", false, 1, 300}, {"with offset", true, 1.5f, 325}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        NewScrollRect& v = Build({2000, 2000}, true, true);
        content->SetAnchoredPosition({-40, 0});
        // The four-argument form adds its offset, 3 * 100 + 25 = 325, and the other one gives 300.
        // In both, x keeps its -40.
        c.withOffset ? v.MoveToY(3, 100, 25, c.time) : v.MoveToY(3, 100, c.time);
        EXPECT_EQ(Pos(), Vec2(-40, c.y));
        EXPECT_EQ(v.movementType, Type::Clamped);
        // Elastic is set by hand, so that finding Clamped later proves a second assignment once
        // the time is over. The check at half the time shows that it does not come early.
        v.movementType = Type::Elastic;
        RunFor(c.time * 0.5f);
        EXPECT_EQ(v.movementType, Type::Elastic);
        // The extra 0.05 s makes sure that the frame in which the wait ends has been run.
        RunFor(c.time * 0.5f + 0.05f);
        EXPECT_EQ(v.movementType, Type::Clamped);
        engine.DestroyImmediate(v.Owner());
    }
}

TEST_F(ScrollViewTest, ScrollToYCallsBackBeforeClampedReturnsAtTheEndOfTheFrame) {
    NewScrollRect& v = Build({2000, 2000}, true, true);
    content->SetAnchoredPosition({-40, 0});
    Type inCallback = Type::Unrestricted;
    Vec2 atCallback;
    int calls = 0;
    // The offset is subtracted here, unlike in MoveToY: 5 * 100 - 50 = 450, with x kept at -40.
    v.ScrollToY(5, 100, 50, [&] {
        ++calls;
        inCallback = v.movementType;
        atCallback = Pos();
    });
    EXPECT_EQ(v.movementType, Type::Clamped);
    // The call has already set Clamped. Changing the type by hand makes the second change, at the
    // end of the arrival frame, visible, and the callback still sees Elastic because it runs
    // before that.
    v.movementType = Type::Elastic;
    const int frames = RunUntil([&] { return calls > 0; });
    EXPECT_GT(frames, 1);
    EXPECT_EQ(inCallback, Type::Elastic);
    EXPECT_EQ(atCallback, Vec2(-40, 450));
    // The arrival frame has ended: its end-of-frame wait set clamped.
    EXPECT_EQ(v.movementType, Type::Clamped);
    EXPECT_EQ(calls, 1);
}

TEST_F(ScrollViewTest, ScrollToY2IsElasticWhileActingAndClampedAfterItsTime) {
    for (float time : {0.0f, 0.5f}) {
        SCOPED_TRACE(time);
        NewScrollRect& v = Build({2000, 2000}, true, true);
        int calls = 0;
        Type inCallback = Type::Unrestricted;
        v.ScrollToY2(5, 100, 50, time, [&] {
            ++calls;
            inCallback = v.movementType;
        });
        EXPECT_EQ(v.movementType, Type::Elastic);
        RunUntil([&] { return calls > 0; });
        EXPECT_EQ(Pos(), Vec2(0, 450));
        // With no time to wait, the type is already Clamped when the callback runs. With 0.5 s it
        // is still Elastic at arrival and turns Clamped only after the wait.
        EXPECT_EQ(inCallback, time == 0 ? Type::Clamped : Type::Elastic);
        EXPECT_EQ(v.movementType, time == 0 ? Type::Clamped : Type::Elastic);
        RunFor(time + 0.05f);
        EXPECT_EQ(v.movementType, Type::Clamped);
        engine.DestroyImmediate(v.Owner());
    }
}

TEST_F(ScrollViewTest, SmoothMovesArriveOnTheirTargetAndIgnoreTheTime) {
    NewScrollRect& v = Build({2000, 2000}, true, true);
    // This rectangle is not the view's content: the smooth moves work on whatever rectangle they
    // are handed, and the view merely runs them.
    RectTransform& other = Element("other", canvas);
    std::vector<int> framesFor;
    for (float time : {0.0f, 1.0f, 7.0f}) {
        // Each run starts from zero again, so the frame counts belong to the same distance and can
        // be compared.
        other.SetAnchoredPosition({0, 0});
        bool arrived = false;
        v.MoveToward2(&other, {300, -200}, time, [&] { arrived = true; });
        framesFor.push_back(RunUntil([&] { return arrived; }));
        EXPECT_EQ(other.AnchoredPosition(), Vec2(300, -200));
    }
    // Times of 0, 1 and 7 need the same number of frames, so callers cannot use this argument to
    // slow the move down. The end position matches exactly, without a remainder from the
    // smoothing.
    EXPECT_EQ(framesFor[0], framesFor[1]);
    EXPECT_EQ(framesFor[0], framesFor[2]);

    other.SetAnchoredPosition({0, 0});
    bool arrived = false;
    v.MoveToward(&other, {300, -200}, [&] { arrived = true; });
    const int framesA = RunUntil([&] { return arrived; });
    EXPECT_EQ(other.AnchoredPosition(), Vec2(300, -200));
    // Smooth A takes longer and arrives closer than smooth B.
    EXPECT_GT(framesA, framesFor[0]);
    EXPECT_EQ(v.movementType, Type::Elastic);
}

TEST_F(ScrollViewTest, SmoothMoveStopsWithoutArrivingWhenTheViewIsDisabled) {
    NewScrollRect& v = Build({2000, 2000}, true, true);
    bool arrived = false;
    v.ScrollToY(10, 100, 0, [&] { arrived = true; });
    RunFrames(2);
    // Disabling the view in the middle of a move ends it for good: the content stays where it is
    // and the callback does not run. Code that waits for that callback must allow for it.
    v.SetEnabled(false);
    const Vec2 frozen = Pos();
    RunFor(2);
    EXPECT_FALSE(arrived);
    EXPECT_EQ(Pos(), frozen);
}

TEST_F(ScrollViewTest, MovesOnOneContentRunSideBySide) {
    NewScrollRect& v = Build({2000, 2000}, true, true);
    int arrivals = 0;
    // A second move does not cancel the first. Both step the same content, both call back, and the
    // content still ends exactly on the shared target.
    v.MoveToward(content, {-200, 300}, [&] { ++arrivals; });
    v.MoveToward(content, {-200, 300}, [&] { ++arrivals; });
    RunUntil([&] { return arrivals == 2; });
    EXPECT_EQ(arrivals, 2);
    EXPECT_EQ(Pos(), Vec2(-200, 300));
}

// ---------------------------------------------------------------- moves at the end of the frame

TEST_F(ScrollViewTest, MoveToItemJumpsAtTheEndOfTheFrameAndRestoresTheSavedType) {
    NewScrollRect& v = Build({2000, 2000}, true, true);
    RectTransform& item = Item({250, -700});
    // Unrestricted is chosen because other moves finish on Elastic; finding it again two frames
    // later proves that the saved type came back.
    v.movementType = Type::Unrestricted;
    int calls = 0;
    v.MoveToItem(&item.GetTransform(), [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Pos(), Vec2(0, 0));
    // The jump and the callback wait for the end of the frame, and Clamped holds until the end of
    // the following one. Right after the call nothing has moved yet.
    RunFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Pos(), Vec2(-250, 700));
    EXPECT_EQ(v.movementType, Type::Clamped);
    RunFrames(1);
    EXPECT_EQ(v.movementType, Type::Unrestricted);
}

TEST_F(ScrollViewTest, MoveToItemXJumpsAlongXAndTurnsElastic) {
    NewScrollRect& v = Build({2000, 2000}, true, true);
    RectTransform& item = Item({250, -700});
    content->SetAnchoredPosition({0, 400});
    v.MoveToItemX(&item.GetTransform(), 50);
    RunFrames(1);
    // The second argument is taken off the item's x: -(250 - 50) = -200. The y goes from 400 back
    // to 0, so a vertical position is lost here.
    EXPECT_EQ(Pos(), Vec2(-200, 0));
    EXPECT_EQ(v.movementType, Type::Clamped);
    RunFrames(1);
    // Elastic is set outright, where MoveToItem brings back the type it found.
    EXPECT_EQ(v.movementType, Type::Elastic);
}

TEST_F(ScrollViewTest, MoveToItemXAnyscStepsThereThenTurnsElastic) {
    NewScrollRect& v = Build({2000, 2000}, true, true);
    RectTransform& item = Item({650, -700});
    content->SetAnchoredPosition({0, 400});
    bool arrived = false;
    Type atArrival = Type::Unrestricted;
    // The target is x -(650 - 50) = -600, approached by at most 100 a frame. Unlike MoveToItemX
    // this move keeps y, which is still 400 at the end. The callback runs under Clamped, and
    // Elastic follows a frame later.
    v.MoveToItemXAnysc(&item.GetTransform(), 50, 100, [&] {
        arrived = true;
        atArrival = v.movementType;
    });
    RunFrames(1);
    EXPECT_EQ(v.movementType, Type::Clamped);
    EXPECT_FALSE(arrived);
    RunFrames(2);
    // At most 100 units a frame.
    EXPECT_LE(std::fabs(Pos().x), 300.5f);
    RunUntil([&] { return arrived; });
    EXPECT_EQ(Pos(), Vec2(-600, 400));
    EXPECT_EQ(atArrival, Type::Clamped);
    RunFrames(1);
    EXPECT_EQ(v.movementType, Type::Elastic);
}

TEST_F(ScrollViewTest, MoveToItemYCallsBackAtTheNextEndOfFrame) {
    NewScrollRect& v = Build({2000, 2000}, true, true);
    RectTransform& item = Item({250, -700});
    content->SetAnchoredPosition({-90, 0});
    int calls = 0;
    Type inCallback = Type::Unrestricted;
    // The target is y 700 - 20 = 680, and x returns from -90 to 0. The jump happens at the first
    // end of frame and the callback only at the second, just before the type turns Elastic, so a
    // caller sees the content in place for a frame first.
    v.MoveToItemY(&item.GetTransform(), 20, [&] {
        ++calls;
        inCallback = v.movementType;
    });
    RunFrames(1);
    EXPECT_EQ(Pos(), Vec2(0, 680));
    EXPECT_EQ(v.movementType, Type::Clamped);
    EXPECT_EQ(calls, 0);
    RunFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(inCallback, Type::Clamped);
    EXPECT_EQ(v.movementType, Type::Elastic);
}

TEST_F(ScrollViewTest, MoveToItemYBringsTheGuidedItemIntoView) {
    // The tutorial guide scrolls the item's grandparent with modify 0 and goes on in the callback.
    NewScrollRect& v = Build({400, 2000}, false, true);
    RectTransform& row = Item({200, -900});
    SceneObject* button = Make("button", Obj(row));
    // Three steps up from the button: the row, the content, then the object that holds the view.
    auto* list = button->GetTransform().Parent()->Parent()->Parent()->Owner().GetComponent<NewScrollRect>();
    ASSERT_EQ(list, &v);
    bool next = false;
    list->MoveToItemY(&row.GetTransform(), 0, [&] { next = true; });
    RunFrames(2);
    EXPECT_TRUE(next);
    EXPECT_EQ(Pos(), Vec2(0, 900));
    const auto corners = row.GetWorldCorners();
    const auto viewCorners = RectTransform::Of(v.Owner())->GetWorldCorners();
    // Only an overlap is asked for, not full containment. The row's centre lands on the view's top
    // edge, so of its height of 100 the lower half is visible.
    EXPECT_GE(corners[1].y, viewCorners[0].y);
    EXPECT_LE(corners[0].y, viewCorners[1].y);
}

TEST_F(ScrollViewTest, MoveToItemLimitKeepsTheContentInsideTheView) {
    // The modify value is added to the negated item position: -300 + 10 = -290 and 400 + 5 = 405,
    // and the result is then held within the bounds. When the content is lower than the view, the
    // item's y is left out and modify alone gives the height, 30 in the last case.
    const struct {
        const char* label;
        Vec2 contentSize;
        Vec2 item;
        Vec2 modify;
        Vec2 expected;
    } cases[] = {
        // Bounds |W/2 - w/2| = 800, |H/2 - h/2| = 850.
        {"inside the bounds", {2000, 2000}, {300, -400}, {10, 5}, {-290, 405}},
        {"beyond both bounds", {2000, 2000}, {1500, -1800}, {0, 0}, {-800, 850}},
        {"negative side", {2000, 2000}, {-1500, 1800}, {0, 0}, {800, -850}},
        {"content lower than the view", {2000, 200}, {300, -400}, {0, 30}, {-300, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        NewScrollRect& v = Build(c.contentSize, true, true);
        v.movementType = Type::Unrestricted;
        RectTransform& item = Item(c.item);
        int calls = 0;
        // The final false asks for a jump, so one frame is enough to arrive and call back,
        // whatever the step of 50. With true the content takes steps instead.
        v.MoveToItemLimit(
            &item.GetTransform(), c.modify, 50, [&] { ++calls; }, false);
        EXPECT_EQ(calls, 0);
        RunFrames(1);
        EXPECT_EQ(calls, 1);
        ExpectNear(Pos(), c.expected);
        EXPECT_EQ(v.movementType, Type::Clamped);
        RunFrames(1);
        EXPECT_EQ(v.movementType, Type::Unrestricted);
        engine.DestroyImmediate(v.Owner());
    }
}

TEST_F(ScrollViewTest, MoveToItemLimitStepsWhenAskedAndScalesTheContent) {
    NewScrollRect& v = Build({1000, 1000}, true, true);
    // At scale 2 the bounds are 800 and 850. From the unscaled size of 1000 they would be 300 and
    // 350, so the end position shows which size was used.
    content->GetTransform().SetLocalScale({2, 2, 1});
    v.movementType = Type::Unrestricted;
    RectTransform& item = Item({1500, -1800});
    bool arrived = false;
    v.MoveToItemLimit(
        &item.GetTransform(), {0, 0}, 200, [&] { arrived = true; }, true);
    // The way to the target is about 1167 long and a step is 200, so the move cannot be over after
    // two frames.
    RunFrames(2);
    EXPECT_FALSE(arrived);
    EXPECT_EQ(v.movementType, Type::Clamped);
    RunUntil([&] { return arrived; });
    // Bounds from the scaled size 2000 x 2000.
    ExpectNear(Pos(), {-800, 850});
    RunFrames(1);
    EXPECT_EQ(v.movementType, Type::Unrestricted);
}

TEST_F(ScrollViewTest, MoveToItemLimitSweepLeavesTheTypeWhileActing) {
    const struct {
        Vec2 item;
        float modifyY;
        float y;
    } cases[] = {{{300, -400}, 50, 450}, {{300, 400}, 50, 0}};
    for (const auto& c : cases) {
        NewScrollRect& v = Build({2000, 2000}, true, true);
        v.movementType = Type::Unrestricted;
        RectTransform& item = Item(c.item, {100, 100});
        bool arrived = false;
        Type atArrival = Type::Clamped;
        v.MoveToItemLimitSweep(&item.GetTransform(), {0, c.modifyY}, 1000, [&] {
            arrived = true;
            atArrival = v.movementType;
        });
        RunUntil([&] { return arrived; });
        ExpectNear(Pos(), {-c.item.x, c.y});
        // The type is left untouched during the sweep, so the callback still sees Unrestricted. A
        // frame later it becomes Elastic, not the type from before.
        EXPECT_EQ(atArrival, Type::Unrestricted);
        RunFrames(1);
        EXPECT_EQ(v.movementType, Type::Elastic);
        engine.DestroyImmediate(v.Owner());
    }
}

TEST_F(ScrollViewTest, ScrollbarDrivenMoveEndsAtEndFloat) {
    NewScrollRect& v = Build({2000, 2000}, true, true);
    v.movementType = Type::Unrestricted;
    SceneObject* barObject = Make("bar", canvas);
    farsail::engine::ui::AddRect(*barObject);
    auto* bar = barObject->AddComponent<Scrollbar>();
    bar->SetValue(0.2f);
    RectTransform& item = Item({300, -400});
    std::vector<float> values;
    bar->onValueChanged.AddListener([&](float value) { values.push_back(value); });
    bool arrived = false;
    // The bar is carried along from 0.2 to the end value 0.8 while the content moves to the item,
    // with the same offset rule as above: -300 + 10 = -290.
    v.MoveShipToItemLimit(&barObject->GetTransform(), 0.8f, &item.GetTransform(), {10, 0}, {1, 1}, 40,
                          [&] { arrived = true; });
    RunFrames(1);
    EXPECT_EQ(v.movementType, Type::Clamped);
    // The target is a point in the view's local space, turned into world coordinates here because
    // shipTarge holds a world position.
    const Vec3 target = v.GetTransform().TransformPoint({-290, 400, 0});
    ExpectNear(v.shipTarge, {target.x, target.y});
    RunUntil([&] { return arrived; });
    // The content's own point (its pivot) lands on the view's local point of the target.
    ExpectNear(content->GetTransform().Position(), {target.x, target.y, 0}, 1e-2f);
    EXPECT_FLOAT_EQ(bar->Value(), 0.8f);
    // More than two notifications prove that the bar moves in steps and does not jump to 0.8. The
    // loop then checks that it does not run backwards on the way.
    ASSERT_GT(values.size(), 2u);
    for (size_t i = 1; i < values.size(); ++i) {
        EXPECT_GE(values[i], values[i - 1]);
    }
    RunFrames(1);
    EXPECT_EQ(v.movementType, Type::Unrestricted);
}

TEST_F(ScrollViewTest, EndOfFrameMovesSkipAViewDestroyedMeanwhile) {
    NewScrollRect& v = Build({2000, 2000}, true, true);
    RectTransform& item = Item({250, -700});
    int calls = 0;
    v.MoveToItem(&item.GetTransform(), [&] { ++calls; });
    v.MoveTo(2, 100);
    // Both moves still have work waiting for the end of the frame: MoveToItem its jump and
    // callback, MoveTo its change of type. With the view gone the waits must be dropped without
    // touching it, so the callback count stays 0.
    engine.DestroyImmediate(v.Owner());
    RunFrames(2);
    EXPECT_EQ(calls, 0);
}

TEST_F(ScrollViewTest, CloneHasItsOwnArrowsAndListener) {
    NewScrollRect& v = Build({1200, 300}, true, false);
    SceneObject* copy = engine.Clone(*v.Owner(), &canvas->GetTransform());
    auto* twin = copy->GetComponent<NewScrollRect>();
    ASSERT_NE(twin, nullptr);
    SceneObject* twinLeft = &copy->GetTransform().Find("left")->Owner();
    SceneObject* twinRight = &copy->GetTransform().Find("right")->Owner();
    // The clone's arrow references must lead to its own children. If they still pointed at the
    // original's arrows, scrolling the copy would switch those.
    EXPECT_EQ(twin->Left.Get(), twinLeft);
    EXPECT_EQ(twin->Right.Get(), twinRight);
    // The copy needs a frame of its own to set itself up before its scroll position is changed.
    RunFrames(1);
    twin->SetHorizontalNormalizedPosition(1);
    RunFrames(1);
    EXPECT_TRUE(twinLeft->ActiveSelf());
    EXPECT_FALSE(twinRight->ActiveSelf());
    // The original's arrows are its own.
    EXPECT_EQ(Arrows(), std::make_pair(false, true));
}

}  // namespace
