/*
 * Drives DragScroll through its pointer handlers, its automatic moves and its per-frame step. Two
 * positions matter and differ on purpose: TargetPos, which a drag changes at once, and the
 * content's anchored position, which follows over later frames, so tests call a handler, run
 * frames, then read the content. Several tests write flags, speeds and limits straight into the
 * widget to isolate one branch. The last test covers DifferentMoveOnLayout, which shifts
 * background layers by the position of the same content.
 */
#include "ui/widgets/DragScroll.h"

#include <cmath>

#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "scene/SceneMainData.h"

namespace {

using farsail::engine::SceneObject;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::ui::PointerEventData;
using farsail::engine::ui::RectTransform;
using farsail::testing::ExpectNear;

class DragScrollTest : public farsail::testing::UiFixture {
protected:
    // Each call builds its own view and content, so one test can hold two independent widgets.
    // Target and movement are assigned after AddComponent but before any frame runs, which is when
    // the widget first moves the content.
    template <class W = DragScroll>
    W& Widget(DragScroll::Movement movement = DragScroll::Movement::Horizontal, Vec2 contentAt = {0, 0}) {
        RectTransform& view = Element("view", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 300});
        RectTransform& content =
            Element("content", Obj(view), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {2000, 300}, contentAt);
        W* w = Obj(view)->AddComponent<W>();
        w->Target = &content;
        w->movement = movement;
        return *w;
    }
    // The flag is static and outlives the widget, so a test that leaves it set would otherwise
    // pass it on to the next one.
    void TearDown() override { SceneMainData::isDragScroll = false; }
};

TEST_F(DragScrollTest, DefaultLimitsPinTheDragAndTheLateStepHoldsTheContentThere) {
    DragScroll& w = Widget();
    PointerEventData e;
    bool canUpdateAtBegin = true;
    w.MoveBegin = [&] { canUpdateAtBegin = w.isCanUpdate; };
    w.OnPointerDown(e);
    EXPECT_TRUE(SceneMainData::isDragScroll);
    w.OnBeginDrag(e);
    EXPECT_FALSE(canUpdateAtBegin);  // raised before the drag start sets it
    EXPECT_TRUE(w.isCanUpdate);

    // The limit is checked against the target before the delta is added. From 0, a delta of -20000
    // is therefore applied in full and overshoots -10000; only the next negative delta, even -1,
    // finds the target past the limit and puts it back on -10000.
    w.OnDrag(Vec2{50, 0});  // at MaxRight 0 a further positive delta pins
    EXPECT_FLOAT_EQ(w.TargetPos.x, 0);
    w.OnDrag(Vec2{-20000, 0});  // no per-event limit
    EXPECT_FLOAT_EQ(w.TargetPos.x, -20000);
    EXPECT_TRUE(w.isForward);
    w.OnDrag(Vec2{-1, 0});  // at or below _maxLeft
    EXPECT_FLOAT_EQ(w.TargetPos.x, -10000);

    // 72 units a frame cover the 10000 in about 139 frames, so 200 leave a margin.
    RunFrames(200);  // the follow moves at most 7200 x 0.01 units a frame
    EXPECT_NEAR(w.Target->AnchoredPosition().x, -10000, 1e-3f);
    w.OnPointerUp(e);
    EXPECT_FALSE(SceneMainData::isDragScroll);
}

TEST_F(DragScrollTest, DragsPinAtTheLimitsOnBothAxesWithTheirOwnForwardSense) {
    struct Step {
        float delta;
        float target;
        bool forward;
    };
    // Each step starts from the target the previous one left. The last shows that a pinned target
    // is not stuck: from -10000 a delta of 5 is applied in full and gives -9995.
    const Step steps[] = {{30, 0, true}, {-20000, -20000, false}, {-1, -10000, false}, {5, -9995, true}};
    for (auto movement : {DragScroll::Movement::Horizontal, DragScroll::Movement::Vertical}) {
        const bool horizontal = movement == DragScroll::Movement::Horizontal;
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        DragScroll& w = Widget(movement);
        w.OnDragStart();
        for (const Step& s : steps) {
            // A positive delta is forward on the vertical axis, backward on the horizontal one.
            w.OnDrag(horizontal ? Vec2{s.delta, 0} : Vec2{0, s.delta});
            EXPECT_FLOAT_EQ(horizontal ? w.TargetPos.x : w.TargetPos.y, s.target);
            EXPECT_FLOAT_EQ(horizontal ? w.TargetPos.y : w.TargetPos.x, 0);
            EXPECT_EQ(w.isForward, horizontal ? !s.forward : s.forward);
        }
    }
}

TEST_F(DragScrollTest, MoveToNextAtAnEqualLimitEndsInTheFirstFrame) {
    DragScroll& w = Widget();
    int ends = 0;
    w.MoveNextEnd = [&] { ++ends; };
    w.isCanUpdate = true;
    w.isMoveToNext = true;
    w.isForward = false;  // floor speed +50 toward MaxRight, where the content already stands
    RunFrames(1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(w.isMoveToNext);
    EXPECT_FLOAT_EQ(w.SmoothSpeed, 0);
    EXPECT_FLOAT_EQ(w.Target->AnchoredPosition().x, 0);
    // Further frames at the same limit must not raise the end event again.
    RunFrames(3);
    EXPECT_EQ(ends, 1);
}

TEST_F(DragScrollTest, MoveToNextGlidesTowardSmallerXAtFiftyUnitsPerSecond) {
    DragScroll& w = Widget();
    w.isCanUpdate = true;
    w.isMoveToNext = true;
    // 60 frames are one second, hence 50 units. isForward keeps its default, which heads toward
    // smaller x, and the lower limit is far away, so the move is still on afterwards.
    RunFrames(60);
    EXPECT_NEAR(w.Target->AnchoredPosition().x, -50, 0.01f);
    EXPECT_TRUE(w.isMoveToNext);
}

TEST_F(DragScrollTest, VerticalGlideUsesAFixedStepAndRunsOneFifthFasterAtSixtyFrames) {
    DragScroll& h = Widget();
    DragScroll& v = Widget(DragScroll::Movement::Vertical);
    for (DragScroll* w : {&h, &v}) {
        w->isCanUpdate = true;
        // Wide limits and a SmoothModify of 1 keep clamping and decay out of the numbers.
        // Horizontal uses the frame time, 600 / 60 = 10; vertical uses a step of 0.02 s, 600 x
        // 0.02 = 12.
        w->_maxLeft = -1e6f;
        w->MaxRight = 1e6f;
        w->SmoothSpeed = 600;
        w->SmoothModify = 1;
    }
    RunFrames(1);
    EXPECT_NEAR(h.Target->AnchoredPosition().x, 10, 1e-3f);
    EXPECT_NEAR(v.Target->AnchoredPosition().y, 12, 1e-3f);
    EXPECT_FLOAT_EQ(v.Target->AnchoredPosition().x, 0);
}

TEST_F(DragScrollTest, QuickFlickStartsAGlideThatDecaysAndStops) {
    DragScroll& w = Widget();
    PointerEventData e;
    w.OnBeginDrag(e);
    w.OnDrag(Vec2{-100, 0});
    RunFrames(6);  // 0.1 s of dragging
    int ended = 0;
    w.MoveEnd = [&] { ++ended; };
    w.OnEndDrag(e);
    EXPECT_EQ(ended, 1);
    // The glide runs while the speed is above 24 units/s in size, so the release has to start
    // beyond -24, and after 600 frames the remaining speed must lie within that bound. The raised
    // SmoothModify makes a quick flick lose speed more slowly.
    EXPECT_LT(w.SmoothSpeed, -24);
    EXPECT_GT(w.SmoothModify, w._oldSmoothTime);
    float released = w.Target->AnchoredPosition().x;
    RunFrames(600);
    EXPECT_LT(w.Target->AnchoredPosition().x, released);
    EXPECT_LE(std::fabs(w.SmoothSpeed), 24);
}

TEST_F(DragScrollTest, ADragEndingInItsFirstFrameStartsNoRunawayGlide) {
    DragScroll& w = Widget();
    w._maxLeft = -1e6f;
    w.isCanUpdate = true;
    w.OnDragStart();
    // Start and end share one frame, so no time has passed and distance over time would be -40 /
    // 0. The speed must stay finite and the content must remain at -40.
    w.Target->SetAnchoredPosition({-40, 0});  // moved within the same frame
    w.OnDragEnd();
    EXPECT_TRUE(std::isfinite(w.SmoothSpeed));
    RunFrames(2);
    EXPECT_NEAR(w.Target->AnchoredPosition().x, -40, 1e-3f);
}

TEST_F(DragScrollTest, MoveToEndVDuringARunningMoveRedirectsItAndDropsTheNewCallback) {
    DragScroll& w = Widget(DragScroll::Movement::Vertical);
    int first = 0;
    int second = 0;
    w.MoveToEndV(10, {0, -100}, [&] { ++first; });
    EXPECT_TRUE(w.isAuto);
    EXPECT_FLOAT_EQ(w.Target->AnchoredPosition().y, -10);  // the first step runs at once
    // The running move takes the new target but keeps its first callback: the content ends at -50,
    // the first callback is called once and the second is not called. A caller that depends on its
    // own callback has to start from a state where isAuto is false.
    w.MoveToEndV(10, {0, -50}, [&] { ++second; });
    RunFrames(20);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(w.isAuto);
    ExpectNear(w.Target->AnchoredPosition(), Vec2{0, -50});
    ExpectNear(w.TargetPos, Vec2{0, -50});
}

TEST_F(DragScrollTest, DragsDuringAnAutomaticMoveAreDropped) {
    DragScroll& w = Widget(DragScroll::Movement::Vertical);
    w.MoveToEndV(1, {0, -100});
    PointerEventData e;
    // Both handlers have to refuse: a begin that got through would set isDraging, and a delta
    // would shift the target the move is heading for.
    w.OnBeginDrag(e);
    EXPECT_FALSE(w.isDraging);
    Vec2 before = w.TargetPos;
    w.OnDrag(Vec2{0, 30});
    ExpectNear(w.TargetPos, before);
}

TEST_F(DragScrollTest, MoveToBaseRaisesTheElasticEventOnArrival) {
    DragScroll& w = Widget(DragScroll::Movement::Horizontal, {-300, 0});
    w.BaseTargetPos = {-20, 0};
    int arrived = 0;
    w.MoveElasticEvent = [&] { ++arrived; };
    w.MoveToBase();
    // Starting the move must not raise the event; the way from -300 to -20 takes frames.
    EXPECT_EQ(arrived, 0);
    RunFrames(30);
    EXPECT_EQ(arrived, 1);
    ExpectNear(w.Target->AnchoredPosition(), Vec2{-20, 0});
}

TEST_F(DragScrollTest, MoveToTargetClampsXAndArrivesThroughTheMover) {
    DragScroll& w = Widget();
    w._maxLeft = -500;
    int arrived = 0;
    w.MoveToTarget({-900, 0}, [&] { ++arrived; });
    // The clamp happens inside the call: -900 lies past _maxLeft, so DragPos already holds -500
    // before a frame runs.
    ExpectNear(w.DragPos, Vec2{-500, 0});
    RunFrames(20);
    EXPECT_EQ(arrived, 1);
    ExpectNear(w.Target->AnchoredPosition(), Vec2{-500, 0});
}

TEST_F(DragScrollTest, ParallaxLayersMoveByTheContentsFirstPositionTimesTheirSpeeds) {
    DifferentMoveOnLayout& w = Widget<DifferentMoveOnLayout>(DragScroll::Movement::Horizontal, {30, 0});
    SceneObject* grid = Make("grid");
    SceneObject* far = Make("far", grid);
    SceneObject* near = Make("near", grid);
    SceneObject* last = Make("front", grid);
    w.Grid = grid;
    // Speeds pair with the grid's children in order, so two speeds claim two layers and the third
    // child stays put. A layer's offset is the content's x times its speed: 30 x 0.5 = 15 and 30 x
    // 1 = 30, then 40 x 0.5 = 20.
    w.Speeds = {0.5f, 1};
    RunFrames(1);
    ASSERT_EQ(w.Bgs.size(), 2u);
    ExpectNear(far->GetTransform().LocalPosition(), Vec3{15, 0, 0});
    ExpectNear(near->GetTransform().LocalPosition(), Vec3{30, 0, 0});
    ExpectNear(last->GetTransform().LocalPosition(), Vec3{0, 0, 0});
    w.Target->SetAnchoredPosition({40, 0});
    RunFrames(1);
    ExpectNear(far->GetTransform().LocalPosition(), Vec3{20, 0, 0});
}

}  // namespace
