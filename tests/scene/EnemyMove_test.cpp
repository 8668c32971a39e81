/*
 * Drives two movers frame by frame in a test scene and checks their state after each frame. The
 * walker tests cover two modes: strolling to random targets near a home position, and chasing the
 * player while both the follow flag and the static scene flag are set. The counter num links the
 * modes: it is 0 on the frame a target is drawn and held at kCycle during a chase, so strolling
 * resumes with a fresh draw. The last test covers a mover that wanders along z alone.
 */
#include "scene/EnemyMove.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "scene/FigureFixture.h"
#include "scene/SceneFixture.h"
#include "util/MonoTool.h"

namespace farsail::testing {
namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

class EnemyMoveTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The flag is static and outlives a test, so it is cleared here and again in TearDown;
        // left set, it would turn the next follower's stroll into a chase.
        SceneMainData::LevelSceneBeginMove = false;
        // A fixed seed makes the random draws repeat from run to run; the checks that some draws,
        // but not all, are rests depend on it.
        engine.Random().Seed(7);
    }
    void TearDown() override {
        SceneMainData::LevelSceneBeginMove = false;
        SceneTest::TearDown();
    }
    // A view "enemy" / "spine" (scale (2, 2, 1)) with an "effect" holding idle and run.
    EnemyMove* Walker(Vec2 range, Vec2 home, float speed, bool follow) {
        SceneObject* view = Make("enemy");
        spine = Make("spine", view);
        // The figure, its scale and the effect children are in place before Init, because ske and
        // both facing scales are expected to be set as soon as Init returns.
        AddFigure(spine, Vec3{2, 2, 1});
        SceneObject* effect = Make("effect", spine);
        idle = Make("idle", effect);
        run = Make("run", effect);
        auto* walker = view->AddComponent<EnemyMove>();
        walker->Init(range, home, spine, speed, "walk", follow);
        return walker;
    }
    // These three are set anew by each Walker call, so they refer to the latest walker only.
    SceneObject* spine = nullptr;
    SceneObject* idle = nullptr;
    SceneObject* run = nullptr;
};

TEST_F(EnemyMoveTest, StrollsWithinAFifthOfItsRangeAndFacesByItsTwoScales) {
    EnemyMove* walker = Walker(Vec2{4, 0}, Vec2{10, 30}, 0.5f, false);
    EXPECT_EQ(walker->range, (Vec2{0.8f, 0}));
    EXPECT_FLOAT_EQ(walker->beginSpeed, 0.25f);
    EXPECT_FLOAT_EQ(walker->endSpeed, 0.75f);
    EXPECT_EQ(walker->leftScale, (Vec3{2, 2, 1}));
    EXPECT_EQ(walker->rightScale, (Vec3{-2, 2, 1}));
    EXPECT_TRUE(walker->ske);
    int draws = 0, rests = 0, lastDraw = -1;
    // Wherever in the first 401 frames the first draw falls, 401 x 16 frames hold exactly 16
    // draws.
    for (int frame = 0; frame < 401 * 16; ++frame) {
        RunFrames(1);
        if (walker->num != 0)
            continue;
        if (lastDraw >= 0) {
            EXPECT_EQ(frame - lastDraw, 401) << "a target lasts 401 frames";
        }
        lastDraw = frame;
        ++draws;
        // A fifth of the range 4 is 0.8, so targets lie between 9.2 and 10.8.
        EXPECT_LE(std::fabs(walker->endPos.x - 10), 0.8f + 1e-5f);
        EXPECT_FLOAT_EQ(walker->endPos.y, 30) << "the home angle";
        const bool right = walker->endPos.x > walker->currentPos.x;
        // leftScale is the set-up scale and serves for going right; rightScale has x negated and
        // serves for going left.
        EXPECT_EQ(spine->GetTransform().LocalScale(), right ? walker->leftScale : walker->rightScale);
        const bool resting = walker->speed == 0;
        rests += resting ? 1 : 0;
        EXPECT_EQ(walker->AniName, resting ? "idle" : "walk");
        EXPECT_EQ(idle->ActiveSelf(), resting) << "the idle effect only while idle";
        // The run effect goes with the walk animation, at whatever non-zero speed was drawn.
        EXPECT_EQ(run->ActiveSelf(), !resting);
    }
    EXPECT_EQ(draws, 16);
    EXPECT_GT(rests, 0);
    EXPECT_LT(rests, draws);
    EXPECT_LE(std::fabs(walker->currentPos.x - 10), 0.8f + 1e-5f);
    // Only x reaches the transform; the y of currentPos is an angle and stays out of the local
    // position.
    EXPECT_EQ(walker->Owner()->GetTransform().LocalPosition(), (Vec3{walker->currentPos.x, 0, 0}));
}

TEST_F(EnemyMoveTest, FollowModeChasesThePlayerAndMovesItsHome) {
    EnemyMove* walker = Walker(Vec2{8, 0}, Vec2{0, 20}, 1.0f, true);
    SceneMainData::OurItemPos->currentPos = Vec2{30, 20};
    SceneMainData::LevelSceneBeginMove = true;
    float lastX = walker->currentPos.x;
    for (int frame = 0; frame < 60; ++frame) {
        RunFrames(1);
        const float moved = walker->currentPos.x - lastX;
        EXPECT_GT(moved, 0) << "frame " << frame;
        EXPECT_LE(moved, 10 * kFrameTime + 1e-4f) << "at most 10 units a second";
        lastX = walker->currentPos.x;
        EXPECT_EQ(walker->num, EnemyMove::kCycle);
        // oldPos keeps up with the chase, so the next stroll centres on where the walker stopped
        // instead of on its first home at x = 0.
        EXPECT_EQ(walker->oldPos, walker->currentPos);
        EXPECT_EQ(spine->GetTransform().LocalScale(), walker->leftScale)
            << "the set-up scale whatever the way";
    }
    EXPECT_EQ(walker->AniName, "walk");
    SceneMainData::OurItemPos->currentPos = Vec2{-30, 20};
    RunFrames(30);
    EXPECT_EQ(spine->GetTransform().LocalScale(), walker->leftScale) << "also when going left";
    // Exactly 8 away, which checks that the edge of the standing distance still counts as near
    // enough.
    SceneMainData::OurItemPos->currentPos = Vec2{walker->currentPos.x + 8, 20};
    const Vec2 stop = walker->currentPos;
    RunFrames(10);
    EXPECT_EQ(walker->currentPos, stop) << "within 8 it stands";
    EXPECT_EQ(walker->AniName, "idle");
    EXPECT_EQ(walker->oldPos, stop);
    SceneMainData::LevelSceneBeginMove = false;
    RunFrames(1);
    EXPECT_EQ(walker->num, 0) << "a fresh target at once";
    // The stroll range is again a fifth: 8 / 5 = 1.6.
    EXPECT_LE(std::fabs(walker->endPos.x - stop.x), 1.6f + 1e-4f) << "around where it stopped";
}

TEST_F(EnemyMoveTest, FollowModeNeedsBothTheFlagAndTheSceneMove) {
    struct Case {
        const char* name;
        bool follow, sceneMove, chases;
    } cases[] = {
        {"follower while the scene moves", true, true, true},
        {"follower while the scene stands", true, false, false},
        {"no follower", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyMove* walker = Walker(Vec2{5, 0}, Vec2{0, 20}, 1.0f, c.follow);
        SceneMainData::OurItemPos->currentPos = Vec2{100, 20};
        SceneMainData::LevelSceneBeginMove = c.sceneMove;
        RunFrames(120);
        // A stroll from home 0 with range 5 stays within x = 1, so passing that mark can only come
        // from chasing the player at 100.
        EXPECT_EQ(walker->currentPos.x > 1.0f + 1e-5f, c.chases);
        engine.DestroyImmediate(walker->Owner());
    }
}

TEST_F(EnemyMoveTest, ResetNumStandsTwoSeconds) {
    EnemyMove* walker = Walker(Vec2{10, 0}, Vec2{0, 20}, 1.0f, false);
    RunFrames(20);
    walker->ResetNum();
    const Vec2 at = walker->currentPos;
    int frames = 0;
    // isInit is false during the pause; the limit of 300 frames ends the loop should it never turn
    // true.
    while (!walker->isInit && frames < 300) {
        EXPECT_EQ(walker->currentPos, at);
        RunFrames(1);
        ++frames;
    }
    EXPECT_NEAR(frames * kFrameTime, 2.0f, 2.5f * kFrameTime) << "stands 2 s";
    RunFrames(1);
    EXPECT_EQ(walker->num, 0) << "the frame after the pause draws a new target";
}

class VotexMoveTest : public SceneTest {};

TEST_F(VotexMoveTest, WandersInDepthOnlyWithinItsRange) {
    engine.Random().Seed(3);
    SceneObject* view = Make("vortex");
    auto* mover = view->AddComponent<VotexMove>();
    RunFrames(3);
    EXPECT_EQ(view->GetTransform().LocalPosition(), (Vec3{})) << "waits for Init";
    mover->Init(3, Vec3{4, 25, 10}, 2);
    EXPECT_FLOAT_EQ(mover->beginSpeed, 1);
    EXPECT_FLOAT_EQ(mover->endSpeed, 3);
    int draws = 0, lastDraw = -1;
    // Draws come 101 frames apart here, and targets use the full range of 3 around z = 10, giving
    // 7 to 13.
    for (int frame = 0; frame < 101 * 20; ++frame) {
        RunFrames(1);
        const Vec3 p = view->GetTransform().LocalPosition();
        EXPECT_EQ(p.x, 4);
        EXPECT_EQ(p.y, 0);
        EXPECT_GE(p.z, 7 - 1e-4f);
        EXPECT_LE(p.z, 13 + 1e-4f);
        if (mover->num != 0)
            continue;
        if (lastDraw >= 0) {
            EXPECT_EQ(frame - lastDraw, 101);
        }
        lastDraw = frame;
        ++draws;
        EXPECT_EQ(mover->endPos.x, 4);
        EXPECT_EQ(mover->endPos.y, 25);
        EXPECT_GE(mover->endPos.z, 7);
        EXPECT_LE(mover->endPos.z, 13);
        // A drawn speed is 0 for a rest, or between half and one and a half times the 2 given to
        // Init.
        EXPECT_TRUE(mover->speed == 0 || (mover->speed >= 1 && mover->speed <= 3));
    }
    EXPECT_EQ(draws, 20);
    EXPECT_EQ(mover->currentPos.y, 25) << "the angle is kept";
}

}  // namespace
}  // namespace farsail::testing
