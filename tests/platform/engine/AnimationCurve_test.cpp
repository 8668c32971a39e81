#include "platform/engine/AnimationCurve.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using farsail::engine::AnimationCurve;
using farsail::engine::CurveKey;

TEST(AnimationCurve, DefaultIsLinearFromZeroToOne) {
    const AnimationCurve curve;
    const struct {
        float t, expected;
    } cases[] = {{-1, 0}, {0, 0}, {0.1f, 0.1f}, {0.25f, 0.25f}, {0.5f, 0.5f}, {0.9f, 0.9f}, {1, 1}, {2, 1}};
    for (const auto& c : cases) {
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-6f) << "t = " << c.t;
    }
}

TEST(AnimationCurve, HermiteBlendUsesTheTangents) {
    // Flat tangents ease in and out: the smoothstep 3s^2 - 2s^3 over [0, 2] from 1 to 3.
    const AnimationCurve ease({{0, 1, 0, 0}, {2, 3, 0, 0}});
    EXPECT_NEAR(ease.Evaluate(0.5f), 1 + 2 * (3 * 0.0625f - 2 * 0.015625f), 1e-5f);
    EXPECT_NEAR(ease.Evaluate(1), 2, 1e-6f);
    // A steep out tangent overshoots early: value at s = 0.5 of h10 * span * m.
    const AnimationCurve steep({{0, 0, 0, 4}, {1, 1, 0, 0}});
    EXPECT_NEAR(steep.Evaluate(0.5f), 0.5f + 0.125f * 4, 1e-6f);
}

TEST(AnimationCurve, KeysAreSortedAndSteppedSegmentsHold) {
    const AnimationCurve curve({{1, 10, 10, INFINITY}, {0, 0, 10, 10}, {2, 20, 0, 0}});
    EXPECT_NEAR(curve.Evaluate(0.5f), 5, 1e-5f);
    EXPECT_EQ(curve.Evaluate(1.5f), 10);
    EXPECT_EQ(curve.Evaluate(3), 20);
    EXPECT_EQ(AnimationCurve(std::vector<CurveKey>{}).Evaluate(0.5f), 0);
    EXPECT_EQ(AnimationCurve({{0.3f, 7, 0, 0}}).Evaluate(0.9f), 7);
}

}  // namespace
