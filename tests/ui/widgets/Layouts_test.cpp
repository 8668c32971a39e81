/*
 * Exercises a draggable box with clamped bounds, a size fitter with a change event, a vertical
 * layout, a ring layout and an element that takes the canvas size. The drag tests feed pointer
 * events straight into the component and read back position, speed and reported values, while the
 * fitter and canvas tests need a frame to run before the result appears. The ring is arranged by a
 * direct call, so no frame is involved there. Two pieces of global state, the EmptyClose hook and
 * the GameRuningData instance, are reset after each test so that one cannot affect the next.
 */
#include "ui/widgets/Layouts.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "boot/GameRuningData.h"
#include "common/UiFixture.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/ui/Canvas.h"
#include "scene/SceneMainData.h"
#include "util/MonoTool.h"

namespace {

using farsail::engine::BoxCollider2D;
using farsail::engine::Physics2D;
using farsail::engine::Ref;
using farsail::engine::SceneObject;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::ui::ContentSizeFitter;
using farsail::engine::ui::PointerEventData;
using farsail::engine::ui::RectTransform;
using farsail::testing::ExpectNear;

class LayoutsTest : public farsail::testing::UiFixture {
protected:
    void TearDown() override {
        // The drag test stores a lambda here that refers to its own local variable, so it must be
        // gone once the test body has returned.
        SceneMainData::EmptyClose = nullptr;
        // Drops the canvas size and its flag, which would otherwise resize elements in later
        // tests.
        GameRuningData::Instance().clear();
    }
    static PointerEventData At(Vec2 position) {
        PointerEventData e;
        e.position = position;
        return e;
    }
};

// With the default bounds x runs from -535 to 535 and y from -255 to 255. The pointer moves by
// {900, 50}, so x stops at 535 and y reaches 50. The normalised value is (position - min) / (max -
// min), which gives 1 for x and 305 / 510 for y.
TEST_F(LayoutsTest, ColliderDragIsClampedAndReportsTheNormalisedPosition) {
    SceneObject* root = Make("root");
    RectTransform& rt = Element("box", root);
    auto* box = Obj(rt)->AddComponent<NewColliderBox2D>();
    std::vector<Vec2> reported;
    int started = 0;
    Ref<SceneObject> touched;
    box->Movingaction = [&](Vec2 v) { reported.push_back(v); };
    box->StartAction = [&] { ++started; };
    SceneMainData::EmptyClose = [&](Ref<SceneObject> o) { touched = o; };
    RunFrames(1);

    PointerEventData e = At({100, 100});
    box->OnBeginDrag(e);
    EXPECT_TRUE(box->isStart);
    EXPECT_FALSE(box->isEnd);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(touched.Get(), Obj(rt));

    e.position = {1000, 150};
    box->OnDrag(e);
    ExpectNear(rt.AnchoredPosition(), {535, 50});
    ASSERT_EQ(reported.size(), 1u);
    ExpectNear(reported[0], {1, (50 + 255) / 510.0f});
    ExpectNear(box->offSet, {535, 50});
    // Speed comes from the clamped move of 535, not from the 900 the pointer travelled.
    ExpectNear(box->Speed, Vec2(535, 50) / kFrameTime, 0.5f);

    // Pointer pixels are added to the anchored position as they are.
    e.position = {990, 100};
    // The delta is taken from the previous pointer position: 990 - 1000 = -10 and 100 - 150 = -50.
    // The part cut off by the clamp is not remembered, so the box leaves its edge as soon as the
    // pointer turns back.
    box->OnDrag(e);
    ExpectNear(rt.AnchoredPosition(), {525, 0});
    box->OnEndDrag(e);
    EXPECT_TRUE(box->isEnd);
}

TEST_F(LayoutsTest, ColliderCoastsToRest) {
    SceneObject* root = Make("root");
    RectTransform& rt = Element("box", root);
    auto* box = Obj(rt)->AddComponent<NewColliderBox2D>();
    box->isElasticity = true;
    // Bounds this wide keep the clamp out of the coasting distance.
    box->SetArea({100000, 100000});
    RunFrames(1);
    box->Speed = {600, 0};
    PointerEventData e;
    box->OnEndDrag(e);
    RunFor(1.0f);
    // Speed falls to a tenth in each second, so 600 becomes 60 after one.
    ExpectNear(box->Speed, {60, 0}, 0.01f);
    // Each frame moves by the decayed speed times the frame time.
    double moved = 0;
    for (int k = 1; k <= 60; ++k) {
        // The sum starts at k = 1 because the speed decays before the move in each frame. It comes
        // to about 230 units; starting at k = 0 would give a larger distance and miss the
        // tolerance.
        moved += 600 * std::pow(0.1, k / 60.0) / 60;
    }
    EXPECT_NEAR(rt.AnchoredPosition().x, moved, 0.05);
    RunFor(2.0f);
    // Decay alone would leave 600 * 0.001 = 0.6 after three seconds. An exact zero shows that a
    // small remaining speed is cut off, which is what lets the box come to a real rest.
    EXPECT_EQ(box->Speed, Vec2(0, 0));
    const Vec2 rest = rt.AnchoredPosition();
    RunFrames(5);
    EXPECT_EQ(rt.AnchoredPosition(), rest);
}

// Covers two divisions by zero: the speed by a frame time of 0, where the old speed is kept, and
// the normalised y by an empty range, where 0 is reported instead of a NaN or an infinity.
TEST_F(LayoutsTest, ColliderFirstFrameKeepsSpeedAndEqualBoundsReportZero) {
    SceneObject* root = Make("root");
    RectTransform& rt = Element("box", root);
    auto* box = Obj(rt)->AddComponent<NewColliderBox2D>();
    box->minY = box->maxY = 0;
    Vec2 reported{-1, -1};
    box->Movingaction = [&](Vec2 v) { reported = v; };
    box->Speed = {5, 5};
    // No frame has run: the frame time is 0.
    box->Move({100, 30}, false);
    EXPECT_EQ(box->Speed, Vec2(5, 5));
    // The 30 in y is clamped away because both y bounds are 0.
    ExpectNear(rt.AnchoredPosition(), {100, 0});
    EXPECT_TRUE(std::isfinite(reported.y));
    EXPECT_EQ(reported.y, 0);
    // x is not affected by the empty y range: (100 + 535) / 1070.
    EXPECT_NEAR(reported.x, 635.0f / 1070.0f, 1e-5f);
}

TEST_F(LayoutsTest, ColliderSetAreaCentresTheBounds) {
    SceneObject* o = Make("box");
    auto* box = o->AddComponent<NewColliderBox2D>();
    box->SetArea({800, 400});
    EXPECT_EQ(box->minX, -400);
    EXPECT_EQ(box->maxX, 400);
    EXPECT_EQ(box->minY, -200);
    EXPECT_EQ(box->maxY, 200);
}

TEST_F(LayoutsTest, ColliderTriggerContactTellsTheOtherElement) {
    SceneObject* root = Make("root");
    RectTransform& rt = Element("box", root);
    auto* box = Obj(rt)->AddComponent<NewColliderBox2D>();
    // One collider is a trigger and the other is not. The box hears of the contact through its own
    // action, which is handed the element on the other side.
    Obj(rt)->AddComponent<BoxCollider2D>()->isTrigger = true;
    RectTransform& other = Element("other", root);
    Obj(other)->AddComponent<BoxCollider2D>();
    RectTransform* told = nullptr;
    int calls = 0;
    box->action = [&](RectTransform* r) {
        told = r;
        ++calls;
    };
    Physics2D::Simulate();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(told, &other);
}

// The event fires once per axis but is held back until the end of the frame, so both calls see the
// finished size. Were the first one sent straight after the horizontal pass, it could still see
// the old height.
TEST_F(LayoutsTest, FitterRunsChangeEventAtTheEndOfTheFrameAfterEachAxis) {
    SceneObject* canvas = ScreenCanvas();
    RectTransform& content = Element("content", canvas);
    auto* fitter = Obj(content)->AddComponent<NewContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    auto* element = Obj(content)->AddComponent<farsail::engine::ui::LayoutElement>();
    element->SetPreferredWidth(300);
    element->SetPreferredHeight(200);
    std::vector<Vec2> seen;
    fitter->ChangeEvent = [&] { seen.push_back(content.Size()); };
    RunFrames(1);
    ASSERT_EQ(seen.size(), 2u);
    ExpectNear(seen[0], {300, 200});
    ExpectNear(seen[1], {300, 200});
    // No pass without a change.
    RunFrames(2);
    EXPECT_EQ(seen.size(), 2u);
    element->SetPreferredHeight(250);
    RunFrames(1);
    // Only the height changed, yet both axes are passed again, so two more calls arrive.
    EXPECT_EQ(seen.size(), 4u);
}

// The plain layout group serves as the reference: both holders get the same size, spacing and
// rows, and after one frame each row must match its counterpart.
TEST_F(LayoutsTest, VerticalLayoutPlacesChildrenAsThePlainLayout) {
    SceneObject* canvas = ScreenCanvas();
    auto build = [&](bool own, const char* name) {
        RectTransform& holder = Element(name, canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 400});
        farsail::engine::ui::VerticalLayoutGroup* group =
            own ? Obj(holder)->AddComponent<NewVerticalLayoutGroup>()
                : Obj(holder)->AddComponent<farsail::engine::ui::VerticalLayoutGroup>();
        group->spacing = 5;
        std::vector<RectTransform*> rows;
        for (int i = 0; i < 3; ++i) {
            rows.push_back(&Element("row", Obj(holder), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 40}));
        }
        return rows;
    };
    std::vector<RectTransform*> plain = build(false, "plain");
    std::vector<RectTransform*> own = build(true, "own");
    RunFrames(1);
    for (size_t i = 0; i < plain.size(); ++i) {
        ExpectNear(own[i]->AnchoredPosition(), plain[i]->AnchoredPosition());
        ExpectNear(own[i]->Size(), plain[i]->Size());
    }
    // The builder returns just the rows, so the group is found again through the parent of the
    // first one.
    auto* group = Obj(*own[0])->GetTransform().Parent()->Owner().GetComponent<NewVerticalLayoutGroup>();
    // Axis 1 is the vertical one, 20 the offset and 30 the requested size. The request for 30 is
    // ignored and the row stays 40 high, so with a centred pivot it lies at -20 - 20 = -40.
    group->SetChildAlongAxis(own[0], 1, 20, 30);
    EXPECT_FLOAT_EQ(own[0]->Size().y, 40);
    EXPECT_FLOAT_EQ(own[0]->AnchoredPosition().y, -20 - 40 * 0.5f);
}

// Angles are listed for active children alone, in child order, so the list is shorter than the
// child count when some are inactive.
struct CycleCase {
    int children;
    std::vector<int> inactive;
    // Expected angles of the active children, degrees.
    std::vector<float> angles;
};

// The first active child sits at 90 degrees and the rest follow clockwise in whole-degree steps.
// Seven children give 360 / 7 = 51, not 51.43, so the seventh is at 90 - 6 * 51 = -216. Of five
// children with two inactive, three share the circle at 120 degrees each.
TEST_F(LayoutsTest, CycleLayoutArrangesActiveChildren) {
    const CycleCase cases[] = {
        {4, {}, {90, 0, -90, -180}},
        {7, {}, {90, 39, -12, -63, -114, -165, -216}},
        {5, {1, 3}, {90, -30, -150}},
    };
    for (const CycleCase& c : cases) {
        SCOPED_TRACE(c.children);
        SceneObject* ring = Make("ring");
        auto* layout = ring->AddComponent<CycleLayout>();
        std::vector<SceneObject*> kids;
        for (int i = 0; i < c.children; ++i) {
            kids.push_back(Make("c", ring));
        }
        for (int i : c.inactive) {
            // A position the ring would not produce, so that any move of an inactive child shows
            // up.
            kids[i]->GetTransform().SetLocalPosition({7, 8, 9});
            kids[i]->SetActive(false);
        }
        layout->SetCycleLayout();
        size_t k = 0;
        for (int i = 0; i < c.children; ++i) {
            farsail::engine::Transform& t = kids[i]->GetTransform();
            if (!kids[i]->ActiveSelf()) {
                EXPECT_EQ(t.LocalPosition(), Vec3(7, 8, 9));
                continue;
            }
            // The angle index advances for active children only, separately from the child index.
            const float rad = c.angles[k++] * farsail::engine::kDeg2Rad;
            ExpectNear(t.LocalPosition(), {300 * std::cos(rad), 300 * std::sin(rad), 0}, 1e-2f);
            // The child's downward axis points at the centre.
            const Vec3 down = t.LocalRotation() * Vec3(0, -1, 0);
            const Vec3 toCentre = (-t.LocalPosition()).Normalized();
            ExpectNear(down, toCentre, 1e-4f);
        }
        EXPECT_EQ(k, c.angles.size());
    }
}

TEST_F(LayoutsTest, CycleLayoutTurnsTheSecondOfFourByMinusNinety) {
    SceneObject* ring = Make("ring");
    auto* layout = ring->AddComponent<CycleLayout>();
    for (int i = 0; i < 4; ++i) {
        Make("c", ring);
    }
    layout->SetCycleLayout();
    ExpectNear(ring->GetTransform().Child(0)->LocalPosition(), {0, 300, 0}, 1e-3f);
    ExpectNear(ring->GetTransform().Child(1)->LocalPosition(), {300, 0, 0}, 1e-3f);
    // The turn is the child's angle minus 90: 0 - 90 = -90 for the second child, which reads back
    // as 270. The first child, at 90, stays unturned.
    EXPECT_NEAR(ring->GetTransform().Child(1)->LocalEulerAngles().z, 270, 1e-3f);
    EXPECT_NEAR(ring->GetTransform().Child(0)->LocalEulerAngles().z, 0, 1e-3f);

    layout->IsAutoRotateSelfToCenter = false;
    // The earlier call left a turn of 270 here; clearing it shows whether the second call writes a
    // rotation again.
    ring->GetTransform().Child(1)->SetLocalEulerAngles({0, 0, 0});
    layout->SetCycleLayout();
    EXPECT_EQ(ring->GetTransform().Child(1)->LocalEulerAngles().z, 0);
}

// The active count is 0, so there is no step to split the circle into, and the call has to leave
// the hidden child as it is.
TEST_F(LayoutsTest, CycleLayoutWithoutActiveChildArrangesNothing) {
    SceneObject* ring = Make("ring");
    auto* layout = ring->AddComponent<CycleLayout>();
    SceneObject* hidden = Make("c", ring);
    hidden->GetTransform().SetLocalPosition({1, 2, 3});
    hidden->SetActive(false);
    layout->SetCycleLayout();
    EXPECT_EQ(hidden->GetTransform().LocalPosition(), Vec3(1, 2, 3));
}

// The canvas size is applied in the component's first frame, not when it is added, and only if
// isSetCanvasSize is set by then. The first element meets an unset flag and keeps its 10 x 10.
TEST_F(LayoutsTest, AnchorSetSizesItsElementBeforeItsFirstFrame) {
    SceneObject* root = Make("root");
    RectTransform& before = Element("before", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10});
    Obj(before)->AddComponent<AnchorSet>();
    RunFrames(1);
    EXPECT_EQ(before.Size(), Vec2(10, 10));

    GameRuningData::Instance().CanvasSize = {1624, 750};
    GameRuningData::Instance().isSetCanvasSize = true;
    RectTransform& after = Element("after", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10});
    Obj(after)->AddComponent<AnchorSet>();
    EXPECT_EQ(after.Size(), Vec2(10, 10));
    RunFrames(1);
    EXPECT_EQ(after.Size(), Vec2(1624, 750));
}

}  // namespace
