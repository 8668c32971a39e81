/*
 * Adds each of three movers to a new object, steps frames through the shared fixture and reads
 * back the local transform or the mover's own flag. Expected values are the step of one frame
 * times the frames run.
 */
#include "scene/SceneMovers.h"

#include <gtest/gtest.h>

#include "common/EngineFixture.h"

namespace farsail::testing {
namespace {

using engine::SceneObject;
using engine::Vec3;

class SceneMoversTest : public EngineFixture {};

// From -480 a step of -15 gives -495, still inside. The next would give -510, so x becomes 500 and
// z becomes 0, while y goes on from 8 to 9.
TEST_F(SceneMoversTest, AIRandMoveStepsPerFrameInItsOwnAxesAndWraps) {
    SceneObject* parent = Make("strip");
    SceneObject* cloud = Make("cloud", parent);
    cloud->GetTransform().SetLocalPosition(Vec3{-480, 7, 3});
    auto* mover = cloud->AddComponent<AIRandMove>();
    mover->vel_x = -15;
    mover->vel_y = 1;
    RunFrames(1);
    EXPECT_EQ(cloud->GetTransform().LocalPosition(), (Vec3{-495, 8, 3})) << "not scaled by time";
    RunFrames(1);
    EXPECT_EQ(cloud->GetTransform().LocalPosition(), (Vec3{500, 9, 0}))
        << "below -500: put at 500 in the same frame";
    cloud->GetTransform().SetLocalPosition(Vec3{0, 0, 0});
    cloud->GetTransform().SetLocalEulerAngles(Vec3{0, 0, 90});
    mover->vel_x = 2;
    mover->vel_y = 0;
    RunFrames(1);
    const Vec3 p = cloud->GetTransform().LocalPosition();
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4) << "own x turned onto the parent's y";
}

TEST_F(SceneMoversTest, AroundTurnsAboutItsOwnAxesEveryFrame) {
    SceneObject* wheel = Make("wheel");
    wheel->AddComponent<Around>();
    // The default speed turns 2 degrees about z in a frame, hence 20 after 10 frames.
    RunFrames(10);
    EXPECT_NEAR(wheel->GetTransform().LocalEulerAngles().z, 20, 1e-3);
    auto* around = wheel->GetComponent<Around>();
    around->speed = Vec3{0, 5, 0};
    wheel->GetTransform().SetLocalEulerAngles(Vec3{});
    RunFrames(3);
    EXPECT_NEAR(wheel->GetTransform().LocalEulerAngles().y, 15, 1e-3);
}

TEST_F(SceneMoversTest, MoveLoopTurnsAtBothEnds) {
    SceneObject* buoy = Make("buoy");
    auto* loop = buoy->AddComponent<MoveLoop>();
    loop->speed = 6;  // 0.1 a frame
    loop->beginDir = 0;
    loop->endDir = 1;
    float highest = 0, lowest = 1;
    int turnsDown = 0, turnsUp = 0;
    // Read before the first frame, so a turn made in that frame is counted too.
    bool wasMoving = loop->moving;
    // One way is 1 / 0.1 = 10 steps and a round trip about 20 frames, so 60 frames hold three
    // turns at each end. The bounds after the loop allow y to pass an end by one step.
    for (int frame = 0; frame < 60; ++frame) {
        RunFrames(1);
        const float y = buoy->GetTransform().LocalPosition().y;
        highest = std::max(highest, y);
        lowest = std::min(lowest, y);
        if (wasMoving && !loop->moving) {
            ++turnsDown;
            EXPECT_GE(y, 1 - 1e-4f) << "turns once at endDir";
        }
        if (!wasMoving && loop->moving) {
            ++turnsUp;
            EXPECT_LE(y, 1e-4f) << "turns once at beginDir";
        }
        wasMoving = loop->moving;
    }
    EXPECT_EQ(turnsDown, 3);
    EXPECT_EQ(turnsUp, 3);
    EXPECT_LT(highest, 1.1f + 1e-4f);
    EXPECT_GT(lowest, -0.1f - 1e-4f);
}

}  // namespace
}  // namespace farsail::testing
