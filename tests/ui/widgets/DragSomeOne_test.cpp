/*
 * Checks DragSomeOne, which moves its widget's first child within RectRange, and the
 * DraggedElement lookup behind it. Range values and the argument of MoveTo are offsets with the
 * opposite sign of the anchored position: a range of 0 to 500 lets x run from 0 down to -500. A
 * drag, the glide after a release and a forced move can all move the element, and several tests
 * check that one does not disturb another. Drag events change TargetPos at once, while the element
 * follows in later frames.
 */
#include "ui/widgets/DragSomeOne.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "scene/SceneMainData.h"

namespace {

using farsail::engine::SceneObject;
using farsail::engine::Vec2;
using farsail::engine::Vec4;
using farsail::engine::ui::PointerEventData;
using farsail::engine::ui::RectTransform;

class DragSomeOneTest : public farsail::testing::UiFixture {
protected:
    // The content has to be the view's first child, because that is the element the widget looks
    // up and drags.
    void SetUp() override {
        SceneObject* view =
            Obj(Element("view", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400}));
        element = &Element("content", view, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 400});
        drag = view->AddComponent<DragSomeOne>();
    }
    // EmptyClose can still refer to a test's local list, so it is dropped here together with the
    // static drag flag.
    void TearDown() override {
        SceneMainData::isDragScroll = false;
        SceneMainData::EmptyClose = nullptr;
    }
    PointerEventData Delta(Vec2 d) {
        PointerEventData e;
        e.delta = d;
        return e;
    }
    // Press comes before begin, and End() sends the drag end before the release, the order in
    // which a pointer delivers them.
    void Begin() {
        PointerEventData e;
        drag->OnPointerDown(e);
        drag->OnBeginDrag(e);
    }
    void Drag(Vec2 d) {
        PointerEventData e = Delta(d);
        drag->OnDrag(e);
    }
    void End() {
        PointerEventData e;
        drag->OnEndDrag(e);
        drag->OnPointerUp(e);
    }
    float X() const { return element->AnchoredPosition().x; }

    RectTransform* element = nullptr;
    DragSomeOne* drag = nullptr;
};

using DraggedElementTest = farsail::testing::UiFixture;

// The element both drag bases move: the first child's rectangle, kept while it lives.
TEST_F(DraggedElementTest, IsTheFirstChildsRectangleKeptWhileItLives) {
    farsail::engine::Ref<RectTransform> cache;
    EXPECT_EQ(DraggedElement(nullptr, cache), nullptr);
    SceneObject* widget = Obj(Element("widget", nullptr));
    EXPECT_EQ(DraggedElement(widget, cache), nullptr);
    RectTransform& first = Element("first", widget);
    RectTransform& second = Element("second", widget);
    EXPECT_EQ(DraggedElement(widget, cache), &first);
    // The result is stored in the caller's reference, and later calls return that element without
    // looking at the child order again.
    EXPECT_EQ(cache.Get(), &first);
    // A kept element stands even when it is no longer the first child.
    cache = &second;
    EXPECT_EQ(DraggedElement(widget, cache), &second);
    // Once it is gone, the first child is looked up again.
    engine.DestroyImmediate(Obj(second));
    EXPECT_EQ(DraggedElement(widget, cache), &first);
}

TEST_F(DragSomeOneTest, RangeTestBoundsPerAxis) {
    drag->RectRange({10, 200, 30, 300});
    drag->TargetPos({7, 8});
    struct Case {
        Movement movement;
        Vec2 p;
        bool out;
        Vec2 edge;  // LastMoveOutPos afterwards (sentinel when left alone)
    };
    const Vec2 kept{-999, -999};
    // In offsets, the horizontal range keeps 10 but excludes 200, while the vertical one excludes
    // both 30 and 300. When a position is out, LastMoveOutPos takes the crossed edge on the moving
    // axis and TargetPos on the other: for x = -9 that is -10 with the 8 from {7, 8}.
    const std::vector<Case> cases = {
        {Movement::Horizontal, {-10, 0}, false, kept},    {Movement::Horizontal, {-9, 0}, true, {-10, 8}},
        {Movement::Horizontal, {-199, 0}, false, kept},   {Movement::Horizontal, {-200, 0}, true, {-200, 8}},
        {Movement::Vertical, {0, -100}, false, kept},     {Movement::Vertical, {0, -30}, true, {7, -30}},
        {Movement::Vertical, {0, -300}, true, {7, -300}}, {Movement::Vertical, {0, -299}, false, kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        drag->movement = c.movement;
        // Reset for every case, so that an in-range result can show the field was left untouched.
        drag->LastMoveOutPos = kept;
        EXPECT_EQ(drag->IsOutRange(c.p), c.out);
        farsail::testing::ExpectNear(drag->LastMoveOutPos, c.edge);
    }
}

TEST_F(DragSomeOneTest, OnePositionRangeMovesBackEveryFrameInItsFirstStep) {
    // With both ends at 50 no position counts as inside, not even -50, because the far end is
    // excluded. A move back therefore starts in every frame and ends within its own start; the
    // flag and the handle must be clear again by then.
    drag->RectRange({50, 50, 0, 0});
    element->SetAnchoredPosition({-47, 0});
    for (int frame = 0; frame < 3; ++frame) {
        RunFrames(1);
        EXPECT_FLOAT_EQ(X(), -50) << "arrived within the first step";
        EXPECT_FALSE(drag->isForceMoving);
        EXPECT_TRUE(drag->MoveCo.Empty());
        element->SetAnchoredPosition({-48, 0});
    }
}

TEST_F(DragSomeOneTest, EventsAreDroppedDuringForcedMoves) {
    drag->RectRange({0, 600, 0, 0});
    // The offset 500 means x = -500, which is reached below although a press, a begin and a delta
    // came in between.
    drag->MoveTo({500, 0});
    ASSERT_TRUE(drag->isForceMoving);
    const Vec2 target = drag->TargetPos();
    Begin();
    Drag({-10, 0});
    EXPECT_FALSE(SceneMainData::isDragScroll);
    EXPECT_FALSE(drag->isDraging);
    farsail::testing::ExpectNear(drag->TargetPos(), target);
    RunFrames(60);
    EXPECT_FALSE(drag->isForceMoving);
    EXPECT_FLOAT_EQ(X(), -500);
}

TEST_F(DragSomeOneTest, PressBeginAndReleaseTellTheWorldScene) {
    std::vector<SceneObject*> touched;
    SceneMainData::EmptyClose = [&](farsail::engine::Ref<SceneObject> o) { touched.push_back(o.Get()); };
    drag->RectRange({-1000, 1000, 0, 0});
    Begin();
    EXPECT_TRUE(SceneMainData::isDragScroll);
    // Begin() sends a press and a drag start, yet the hook must be called once for the pair.
    ASSERT_EQ(touched.size(), 1u);
    EXPECT_EQ(touched[0], drag->Owner());
    EXPECT_TRUE(drag->isDraging);
    End();
    EXPECT_FALSE(SceneMainData::isDragScroll);
}

TEST_F(DragSomeOneTest, DeltaKeepsTheClampedAxisComponent) {
    drag->RectRange({-1000, 1000, -1000, 1000});
    Begin();
    // One event moves the target by at most 20 along the movement axis, and the other component is
    // ignored: {50, 30} becomes {20, 0}. The state follows the sign of that one component, so {0,
    // 9} counts as idle while horizontal. After the switch to vertical, -50 becomes -20 and x
    // keeps its 15.
    Drag({50, 30});
    farsail::testing::ExpectNear(drag->TargetPos(), {20, 0});
    EXPECT_EQ(drag->moveState(), MoveDir::leftToRight);
    Drag({-5, 0});
    farsail::testing::ExpectNear(drag->TargetPos(), {15, 0});
    EXPECT_EQ(drag->moveState(), MoveDir::rightToLeft);
    Drag({0, 9});
    EXPECT_EQ(drag->moveState(), MoveDir::idle);
    drag->movement = Movement::Vertical;
    Drag({30, -50});
    farsail::testing::ExpectNear(drag->TargetPos(), {15, -20});
    EXPECT_EQ(drag->moveState(), MoveDir::upToDown);
}

TEST_F(DragSomeOneTest, ElasticPullBeyondTheEdge) {
    // The element sits beyond the left edge (offset below RectRange.x = 0).
    drag->RectRange({0, 500, 0, 0});
    element->SetAnchoredPosition({30, 0});
    struct Case {
        float beyond;  // TargetPos.x - edge
        float moved;   // of a delta of 8
    };
    // Of a delta of 8, half is applied while the target is up to 20 past the edge and a quarter at
    // 40. A target of -30 would be inside the range but is still halved, because the element
    // itself stands at 30, outside.
    for (const Case& c : std::vector<Case>{{40, 2}, {20, 4}, {10, 4}, {-30, 4}}) {
        SCOPED_TRACE(c.beyond);
        drag->TargetPos({c.beyond, 0});
        Drag({8, 0});
        EXPECT_FLOAT_EQ(drag->TargetPos().x, c.beyond + c.moved);
    }
    // Without elasticity the target goes straight back to the edge, and the velocity is cleared so
    // that a release cannot build on it.
    drag->IsElastic = false;
    drag->DragVelocity = {5, 5, 0};
    drag->TargetPos({40, 0});
    Drag({8, 0});
    farsail::testing::ExpectNear(drag->TargetPos(), {0, 0});
    EXPECT_FLOAT_EQ(drag->DragVelocity.x, 0);
}

TEST_F(DragSomeOneTest, SlowDragLeavesNoGlideAndAFlickDecays) {
    drag->RectRange({-5000, 5000, 0, 0});
    Begin();
    Drag({-20, 0});
    // Too long for a flick: the same distance dragged over 0.4 s gives no release speed at all.
    RunFor(0.4f);
    End();
    EXPECT_FLOAT_EQ(drag->SmoothSpeed, 0);

    Begin();
    const float t0 = engine.Time().time;
    const float x0 = X();
    for (int i = 0; i < 6; ++i) {
        Drag({-20, 0});
        RunFrames(1);
    }
    const float t = engine.Time().time - t0;
    // Read before the release, because the glide's starting speed is this velocity plus the
    // average speed of the whole drag.
    const float velocity = drag->DragVelocity.x;
    End();
    const float v = (X() - x0) / t;
    EXPECT_NEAR(drag->SmoothSpeed, velocity + v, 1e-2f);
    // Six frames give t = 0.1 s, so the factor is 0.96 + 0.04 x 0.2 / 0.3 = 0.9867. A shorter
    // flick comes closer to 1 and glides longer.
    EXPECT_NEAR(drag->SmoothSlowSpeed, 0.96f + 0.04f * (0.3f - t) / 0.3f, 1e-5f);
    EXPECT_LT(drag->SmoothSpeed, -24);

    // The glide: speed decays per frame, then the element moves by speed x frame time.
    drag->SmoothSpeed = 100;
    drag->SmoothSlowSpeed = 0.5f;
    const float start = X();
    RunFrames(5);
    // The speed is halved before each move: 100 becomes 50, 25, then 12.5. The step at 12.5 is
    // still made, after which the glide stops, so the last two of the five frames add nothing and
    // the speed stays at 12.5.
    EXPECT_NEAR(X() - start, (50 + 25 + 12.5f) * kFrameTime, 1e-3f) << "ends once at 24 units/s or less";
    EXPECT_FLOAT_EQ(drag->SmoothSpeed, 12.5f);
}

TEST_F(DragSomeOneTest, UnlockingStopsAGlide) {
    drag->RectRange({-5000, 5000, 0, 0});
    drag->SmoothSpeed = 300;
    drag->SmoothSlowSpeed = 0.99f;
    drag->moveState(MoveDir::leftToRight);
    // Locking alone leaves the speed as it is; the later unlock clears both speed and direction,
    // so no old glide resumes.
    drag->IsLockDrag(true);
    EXPECT_FLOAT_EQ(drag->SmoothSpeed, 300);
    drag->IsLockDrag(false);
    EXPECT_FLOAT_EQ(drag->SmoothSpeed, 0);
    EXPECT_EQ(drag->moveState(), MoveDir::idle);
    const float x = X();
    RunFrames(3);
    EXPECT_FLOAT_EQ(X(), x);
}

TEST_F(DragSomeOneTest, DragEndEventOnlyOutOfRangeAfterTheMoveBackStarted) {
    drag->RectRange({0, 500, 0, 0});
    int ends = 0;
    bool movingBack = false;
    drag->DragEndEvent = [&] {
        ++ends;
        // Captured inside the handler, since the flag is what tells whether the move back began
        // before the event was raised.
        movingBack = drag->isForceMoving;
    };
    Begin();
    Drag({-20, 0});
    RunFrames(30);
    End();
    EXPECT_EQ(ends, 0) << "ended inside the range";

    // Lets any glide from the first drag run out before the next one starts.
    RunFor(1);
    Begin();
    // Ten pulls of 20 carry the element from near -20 past the edge at 0, even though elasticity
    // shortens those beyond it.
    for (int i = 0; i < 10; ++i) {
        Drag({20, 0});
        RunFrames(1);
    }
    ASSERT_GT(X(), 0);
    End();
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(movingBack);
    RunFor(1);
    EXPECT_FLOAT_EQ(X(), 0);

    drag->isDragPage = true;
    Begin();
    End();
    EXPECT_EQ(ends, 2) << "paged use raises it at every end";
}

TEST_F(DragSomeOneTest, SchedulerMoveEndsOnceTheWidgetIsGone) {
    drag->RectRange({0, 600, 0, 0});
    drag->MoveTo({500, 0});
    // A copy, because the widget and its MoveCo member are destroyed below while the running state
    // still has to be asked for.
    const auto handle = drag->MoveCo;
    ASSERT_TRUE(handle.Running());
    engine.DestroyImmediate(drag->Owner());
    RunFrames(2);
    EXPECT_FALSE(handle.Running());
}

TEST_F(DragSomeOneTest, ForcedMoveAndGlideToTheEdgeNeverRunTogether) {
    drag->RectRange({0, 3000, 0, 0});
    drag->moveState(MoveDir::rightToLeft);
    bool glideEnded = false;
    drag->MoveToSmooth({0, 0}, [&] { glideEnded = true; });
    const auto glide = drag->MoveCo;
    ASSERT_TRUE(glide.Running());
    drag->MoveTo({100, 0});
    EXPECT_FALSE(glide.Running()) << "the glide runs on the widget and is stopped too";
    RunFor(1);
    // A stopped glide drops its callback; only one that reaches its edge calls it.
    EXPECT_FALSE(glideEnded);
    EXPECT_FLOAT_EQ(X(), -100);

    drag->MoveTo({2500, 0});
    const auto move = drag->MoveCo;
    ASSERT_TRUE(move.Running());
    // The direction is set before the call because the glide follows it: leftToRight leads to the
    // edge at offset 0, which is x = 0.
    drag->moveState(MoveDir::leftToRight);
    drag->MoveToSmooth({0, 0}, [&] { glideEnded = true; });
    EXPECT_FALSE(move.Running());
    RunFor(2);
    EXPECT_TRUE(glideEnded);
    EXPECT_FLOAT_EQ(X(), 0) << "the glide ends at the edge it reaches";
}

}  // namespace
