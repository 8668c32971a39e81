/*
 * Checks a single damped follow step, called repeatedly with the position and velocity it updates.
 * One test compares it with a separate one-axis calculation; the others cover what that
 * calculation leaves out: the standing distance, the stop at the target and the speed cap.
 */
#include "scene/FollowChase.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using farsail::engine::Vec3;

// The critically damped step written out along one axis, from the follower's rules:
// T = followSpeed x frame time, omega = 2 / T, x = omega x frame time,
// decay = 1 / (1 + x + 0.48 x^2 + 0.235 x^3).
struct Reference {
    float pos, vel;
    // The frame time cancels in x, which is 2 / followSpeed, so the position depends on the number
    // of steps and not on their length. From rest at 0 towards 30 with speed 50, x is 0.04, decay
    // about 0.9608, and the first step ends near 0.023.
    void Step(float target, float followSpeed, float dt) {
        const float t = followSpeed * dt;
        const float omega = 2 / t;
        const float x = omega * dt;
        const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
        const float change = pos - target;
        const float temp = (vel + omega * change) * dt;
        vel = (vel - omega * temp) * decay;
        pos = target + (change + temp) * decay;
    }
};

TEST(FollowChase, FollowsTheDampingFormulaForSeveralFrameTimes) {
    struct Case {
        float dt, followSpeed;
        int steps;
    } cases[] = {{1 / 60.0f, 50, 1}, {1 / 60.0f, 50, 40}, {1 / 30.0f, 28, 25}, {0.1f, 40, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "dt " << c.dt << " speed " << c.followSpeed << " steps " << c.steps);
        Vec3 at{0, 20, 0}, velocity;
        Reference ref{0, 0};
        for (int i = 0; i < c.steps; ++i) {
            // The step counts are small enough that the follower is still more than 2 from the
            // target at each call, so a true result is required throughout.
            ASSERT_TRUE(FollowChase::Step(at, Vec3{30, 20, 0}, velocity, c.followSpeed, 2, c.dt));
            ref.Step(30, c.followSpeed, c.dt);
            EXPECT_NEAR(at.x, ref.pos, 1e-3f * std::max(1.0f, std::fabs(ref.pos)));
            EXPECT_NEAR(velocity.x, ref.vel, 1e-3f * std::max(1.0f, std::fabs(ref.vel)));
            EXPECT_FLOAT_EQ(at.y, 20) << "no change on an axis already there";
        }
    }
}

TEST(FollowChase, StandsWithinItsDistance) {
    struct Case {
        Vec3 at;
        bool moves;
    } cases[] = {{{28, 20, 0}, false}, {{30, 22, 0}, false}, {{27.9f, 20, 0}, true}, {{30, 20, 2.5f}, true}};
    for (const Case& c : cases) {
        Vec3 at = c.at, velocity;
        EXPECT_EQ(FollowChase::Step(at, Vec3{30, 20, 0}, velocity, 50, 2, 1 / 60.0f), c.moves);
        EXPECT_EQ(at == c.at, !c.moves);
    }
}

TEST(FollowChase, NeverPassesTheTarget) {
    // A large velocity carried in from earlier frames would throw the follower past.
    Vec3 at{29, 0, 0}, velocity{500, 0, 0};
    // Unchecked, the formula would land near 47.7: omega is 10, decay about 0.368, and 30 + 48 x
    // 0.368 lies far past the target.
    ASSERT_TRUE(FollowChase::Step(at, Vec3{30, 0, 0}, velocity, 2, 0, 0.1f));
    EXPECT_FLOAT_EQ(at.x, 30);
    for (int i = 0; i < 50; ++i) {
        FollowChase::Step(at, Vec3{30, 0, 0}, velocity, 2, 0, 0.1f);
        EXPECT_LE(at.x, 30);
    }
}

TEST(FollowChase, TheCapLimitsTheSpeed) {
    const float dt = 1 / 60.0f;
    Vec3 capped{0, 0, 0}, free{0, 0, 0}, vc, vf;
    float fastest = 0;
    // At 10 units a second, 300 frames cover at most 50 of the 200 units, so the capped follower
    // never gets near enough to stand.
    for (int i = 0; i < 300; ++i) {
        const float before = capped.x;
        FollowChase::Step(capped, Vec3{200, 0, 0}, vc, 50, 8, dt, 10);
        FollowChase::Step(free, Vec3{200, 0, 0}, vf, 50, 8, dt);
        fastest = std::max(fastest, (capped.x - before) / dt);
    }
    EXPECT_LE(fastest, 10.0f + 1e-3f);
    EXPECT_GT(fastest, 9.0f) << "it does reach the cap";
    EXPECT_GT(free.x, capped.x + 10) << "without a cap it goes faster";
}

}  // namespace
