/*
 * Attaches the small motion components to placed elements, steps the engine a known number of
 * frames and compares positions, scales or angles. Some components move a fixed amount per frame
 * while others follow frame time, and the expected values depend on which; a fixture frame lasts
 * 1/60 second. An element is placed before its component is added, as some read their starting
 * point at that moment, and parameters are set before the first frame. The jump tests add key
 * input and trace one flight frame by frame.
 */
#include "ui/widgets/Motion.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/EventSystem.h"

namespace {

using farsail::engine::SceneObject;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::ui::RectTransform;

// Holds only helpers; the state of a test lives in its own body, or in JumpTest for the jumps.
class MotionTest : public farsail::testing::UiFixture {
protected:
    // Anchors and pivot are all at the centre, so `at` is the offset from the middle and can be
    // compared directly with AnchoredPosition().
    RectTransform& Placed(Vec2 at) {
        return Element("moving", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, at);
    }
    // The anchored y after each of `frames` frames.
    std::vector<float> TraceY(RectTransform& rt, int frames) {
        std::vector<float> ys;
        for (int i = 0; i < frames; ++i) {
            RunFrames(1);
            ys.push_back(rt.AnchoredPosition().y);
        }
        return ys;
    }
};

TEST_F(MotionTest, FlotageUiEasesBetweenItsTurnsAndRestsElevenFrames) {
    RectTransform& rt = Placed({0, 50});
    FlotageUI* f = rt.Owner()->AddComponent<FlotageUI>();
    RunFrames(1);
    EXPECT_NEAR(rt.AnchoredPosition().y, 50.01f, 1e-5f);  // full speed at the middle
    // Up to the top turn.
    int guard = 0;
    // The guard ends the loop if the turn never comes, and the assertion after it then reports
    // this instead of the test hanging.
    while (!f->isChange && guard++ < 1000) {
        RunFrames(1);
    }
    ASSERT_TRUE(f->isChange);
    EXPECT_NEAR(f->CurrtSpeed, 0.01f / 3, 2e-4f);  // a third of it at the end
    float top = rt.AnchoredPosition().y;
    // The turn comes about 0.2 above the start at 50. The speed has fallen from 0.01 to about
    // 0.0033 a frame by then.
    EXPECT_NEAR(top, 50.2f, 0.005f);
    // Exactly eleven frames without movement: the loop below fails if the rest is shorter, and the
    // check on the twelfth frame fails if it is longer.
    std::vector<float> pause = TraceY(rt, 11);
    for (float y : pause) {
        EXPECT_FLOAT_EQ(y, top);
    }
    RunFrames(1);
    EXPECT_LT(rt.AnchoredPosition().y, top);  // the twelfth frame moves down
    // The height always equals the start plus the displacement, so every cycle comes back.
    for (int i = 0; i < 400; ++i) {
        RunFrames(1);
        EXPECT_NEAR(rt.AnchoredPosition().y - f->MoveDis, 50, 1e-3f);
    }
}

TEST_F(MotionTest, FlotageMovesTheLocalDepth) {
    SceneObject* o = Make("boat");
    o->GetTransform().SetLocalPosition({1, 2, 3});
    o->AddComponent<Flotage>();
    RunFrames(1);
    farsail::testing::ExpectNear(o->GetTransform().LocalPosition(), {1, 2, 3.01f}, 1e-5f);
}

// A frame either moves by 1 or turns. From 199.5 going up, the first frame passes the bound to
// 200.5, the second only reverses and stays at 200.5, and the third comes back to 199.5.
TEST_F(MotionTest, PingPongSlidersTurnOneFrameAfterPassingABound) {
    struct Case {
        bool horizontal;
        float start;
        bool isAdd;
        std::vector<float> expected;
    };
    const std::vector<Case> cases = {
        {true, 199.5f, true, {200.5f, 200.5f, 199.5f, 198.5f}},
        {true, -200.5f, false, {-200.5f, -199.5f, -198.5f}},
        {false, -17, false, {-17, -16, -15}},  // below the bottom moving down: turns, then climbs
        {false, -17, true, {-16, -15, -14}},   // moving up it simply climbs
        {false, 256.5f, true, {256.5f, 255.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        RectTransform& rt = Placed(c.horizontal ? Vec2{c.start, 7} : Vec2{7, c.start});
        std::vector<float> got;
        if (c.horizontal) {
            rt.Owner()->AddComponent<PotMoveH>()->isAdd = c.isAdd;
        } else {
            // The direction matters as much as the position: from -17 a slider going down spends a
            // frame turning, while one going up starts climbing at once. A bound is thus only
            // tested in the direction of travel.
            rt.Owner()->AddComponent<PotMoveV>()->isAdd = c.isAdd;
        }
        for (size_t i = 0; i < c.expected.size(); ++i) {
            RunFrames(1);
            Vec2 p = rt.AnchoredPosition();
            got.push_back(c.horizontal ? p.x : p.y);
            EXPECT_FLOAT_EQ(c.horizontal ? p.y : p.x, 7);
        }
        // Exact comparison works because the positions are whole or half numbers and the steps are
        // 1, which floats represent without rounding.
        EXPECT_EQ(got, c.expected);
        engine.DestroyImmediate(rt.Owner());
    }
}

TEST_F(MotionTest, UpEffectBobsAroundWhereItWasPlaced) {
    struct Case {
        float placed;
        int frames;
        float low, high;  // the extremes over those frames
    };
    // From 100 the eased step is tiny far from the middle: the first trip down is slow.
    const std::vector<Case> cases = {{0, 600, -8, 8}, {100, 5000, -8, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placed);
        RectTransform& rt = Placed({3, c.placed});
        UpEffect* u = rt.Owner()->AddComponent<UpEffect>();
        // Both values are checked before any frame has run: they are taken from the element as the
        // component is added, so it has to be in place by then.
        EXPECT_FLOAT_EQ(u->oldY, c.placed);
        EXPECT_FLOAT_EQ(u->MoveDis, c.placed);
        std::vector<float> ys = TraceY(rt, c.frames);
        float lo = ys[0], hi = ys[0];
        for (float y : ys) {
            lo = std::min(lo, y);
            hi = std::max(hi, y);
        }
        EXPECT_NEAR(lo, c.low, 0.2f);
        EXPECT_NEAR(hi, c.high, 0.2f);
        // At 100 the displacement already lies beyond the upper turn at 8, so the motion reverses
        // right away. The trip down ends at the same -8 as from 0, and the high extreme is the
        // starting height itself.
        if (c.placed == 100) {
            EXPECT_LT(ys[1], ys[0]);  // turned at once
        }
        engine.DestroyImmediate(rt.Owner());
    }
}

TEST_F(MotionTest, FingerAniSlidesDiagonallyAndShrinksWhileRising) {
    RectTransform& rt = Placed({0, 0});
    FingerAni* f = rt.Owner()->AddComponent<FingerAni>();
    RunFrames(1);
    farsail::testing::ExpectNear(rt.AnchoredPosition(), Vec2{-0.4f, 0.4f}, 1e-5f);
    // CurrtScan is the amount taken off the scale so far, so after one frame the scale is 1 -
    // 0.01.
    EXPECT_NEAR(rt.Owner()->GetTransform().LocalScale().x, 1 - 0.01f, 1e-6f);
    EXPECT_NEAR(f->CurrtScan, 0.01f, 1e-6f);
}

TEST_F(MotionTest, OrbitFollowsFrameTime) {
    RectTransform& rt = Placed({0, 0});
    PotMoveO* o = rt.Owner()->AddComponent<PotMoveO>();
    o->r = 10;
    o->speed = 1.5f;
    // Sixty frames make one second, so the angle is 1.5 x 1 radians and the element stands near
    // (0.71, 9.97) on the circle of radius 10.
    RunFrames(60);
    float w = 1.5f;  // one second
    EXPECT_NEAR(o->w, w, 1e-3f);
    farsail::testing::ExpectNear(rt.AnchoredPosition(), Vec2{std::cos(w) * 10, std::sin(w) * 10}, 1e-2f);
}

TEST_F(MotionTest, ScanChangeStaysWithinItsPulse) {
    SceneObject* o = Make("pulse");
    ScanChange* s = o->AddComponent<ScanChange>();
    float lo = 1, hi = 1;
    int turnsDown = 0;
    bool wasUp = s->IsUp;
    for (int i = 0; i < 200; ++i) {
        RunFrames(1);
        float scale = o->GetTransform().LocalScale().x;
        EXPECT_FLOAT_EQ(o->GetTransform().LocalScale().z, scale);
        lo = std::min(lo, scale);
        hi = std::max(hi, scale);
        // Counts changes from growing to shrinking. More than three of them show that the pulse
        // repeats and does not settle at one end.
        if (wasUp && !s->IsUp) {
            ++turnsDown;
        }
        wasUp = s->IsUp;
    }
    // The two limits on `lo` work together: the scale must come down to about 0.9, yet not run
    // past it by 0.01 or more.
    EXPECT_GT(lo, 0.89f);
    EXPECT_LT(lo, 0.901f);
    EXPECT_LT(hi, 1.006f);
    EXPECT_GT(turnsDown, 3);
}

TEST_F(MotionTest, RotateToolTurnsAboutItsOwnAxes) {
    SceneObject* o = Make("spin");
    RotateTool* r = o->AddComponent<RotateTool>();
    r->x = 0;
    r->y = 0;
    r->z = 20;
    // The values are degrees per frame, not per second: 3 x 20 = 60. Scaled by frame time, three
    // frames would give only 1 degree.
    RunFrames(3);
    EXPECT_NEAR(o->GetTransform().LocalEulerAngles().z, 60, 1e-3f);
}

TEST_F(MotionTest, CameraTiltPointsUpAtTheCameraAboutXOnly) {
    SceneObject* cam = Make("cam");
    cam->AddComponent<farsail::engine::ui::Camera>()->SetMain(true);
    // The camera's x of 5 plays no part, and its z is shifted by 8: -8 + 8 = 0 here, and 2 + 8 =
    // 10 after the move below, where the direction is (0, 10, 10) with length sqrt(200).
    cam->GetTransform().SetPosition({5, 10, -8});
    SceneObject* o = Make("plate");
    o->GetTransform().SetPosition({0, 0, 0});
    o->GetTransform().SetLocalEulerAngles({0, 30, 40});
    o->AddComponent<SomeOneLookAtCamera>();
    RunFrames(1);
    // Direction (0, 10, 0): straight up.
    farsail::testing::ExpectNear(o->GetTransform().Up(), Vec3{0, 1, 0}, 1e-4f);
    cam->GetTransform().SetPosition({5, 10, 2});
    RunFrames(1);
    Vec3 up = o->GetTransform().Up();
    farsail::testing::ExpectNear(up, Vec3{0, 10 / std::sqrt(200.0f), 10 / std::sqrt(200.0f)}, 1e-4f);
    Vec3 e = o->GetTransform().LocalEulerAngles();
    // The plate began with 30 and 40 degrees about y and z, and both must be gone. The remainder
    // makes 360 count as 0.
    EXPECT_NEAR(std::fmod(e.y + 360, 360), 0, 1e-3f);
    EXPECT_NEAR(std::fmod(e.z + 360, 360), 0, 1e-3f);
}

// Adds a jumper whose child `figure` is what moves and spins; the Jump component sits on the
// parent.
class JumpTest : public MotionTest {
protected:
    void SetUp() override {
        root = Obj(Element("jumper", nullptr));
        figure = &Element("figure", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {4, 0});
        jump = root->AddComponent<Jump>();
        jump->jumpV = 1000;
        jump->g = -3000;  // starts at 540 degrees a second; lands after about a second
        // Lets Jump record the figure's resting place (4, 0), which the tests later find in oldPos
        // and after Drop.
        RunFrames(1);
    }
    float Spin() const { return figure->Owner()->GetTransform().LocalEulerAngles().z; }
    void Press(const char* key) {
        farsail::engine::ui::input::QueueKey(key, true);
        RunFrames(1);
        // Queued after the frame has run, so that frame sees only the press.
        farsail::engine::ui::input::QueueKey(key, false);
    }
    SceneObject* root = nullptr;
    RectTransform* figure = nullptr;
    Jump* jump = nullptr;
};

TEST_F(JumpTest, SpaceJumpsAnArcWhoseSpinDecaysWhileRisingAndStopsAfterAFullTurn) {
    EXPECT_FLOAT_EQ(jump->oldPos.x, 4);
    Press("space");
    ASSERT_TRUE(jump->isJumping);
    float prev = Spin();
    std::vector<float> rising;  // degrees turned clockwise per rising frame
    bool turned = false;        // a full turn is behind it
    int frames = 0;
    while (jump->isJumping && frames++ < 600) {
        // The speed is read before and after the frame, so a frame in which the figure passes the
        // top is left out of the samples.
        bool wasRising = jump->speed > 0;
        RunFrames(1);
        float a = Spin();
        if (!turned && wasRising && jump->speed > 0 && rising.size() < 6) {
            // Clockwise turning lowers the angle, which may wrap below 0: from 5 to 356 gives 5 -
            // 356 + 720 = 369, and the remainder is 9 degrees.
            rising.push_back(std::fmod(prev - a + 720, 360));
        }
        // The figure starts upright as well, so an angle near 0 in the first two frames is not
        // taken for a completed turn. Once a turn is complete, the angle must stay at 0 until
        // landing.
        if (std::fabs(a) < 1e-3f && frames > 2) {
            turned = true;
        }
        if (turned) {
            EXPECT_NEAR(a, 0, 1e-3f);
        }
        prev = a;
    }
    EXPECT_TRUE(turned);
    EXPECT_FALSE(jump->isJumping);
    EXPECT_FLOAT_EQ(figure->AnchoredPosition().y, 0);
    EXPECT_GT(figure->AnchoredPosition().x, 0);
    ASSERT_GE(rising.size(), 3u);
    // Clockwise by 540 / 60 = 9 degrees a frame at first, less on every rising frame.
    EXPECT_NEAR(rising[0], 9 * 0.986f, 0.05f);
    for (size_t i = 1; i < rising.size(); ++i) {
        EXPECT_LT(rising[i], rising[i - 1]);
    }
}

TEST_F(JumpTest, QHoldsTheFigureAtTheOriginAndDropRestoresIt) {
    figure->SetAnchoredPosition({30, 40});
    Press("q");
    farsail::testing::ExpectNear(figure->AnchoredPosition(), Vec2{0, 0});
    EXPECT_FLOAT_EQ(jump->oldx, 0);
    jump->Drop();
    // Drop returns to the place recorded at set-up, (4, 0), not to (30, 40) where the figure stood
    // when the key was pressed.
    farsail::testing::ExpectNear(figure->AnchoredPosition(), Vec2{4, 0});
}

}  // namespace
