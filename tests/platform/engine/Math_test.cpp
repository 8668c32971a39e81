#include <cmath>

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"

namespace farsail::engine {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, ScalarHelpers) {
    struct Case {
        float got, want;
    };
    const Case cases[] = {
        {math::Round(0.5f), 0.0f},   {math::Round(1.5f), 2.0f},   {math::Round(2.5f), 2.0f},
        {math::Round(-1.5f), -2.0f}, {math::Round(2.6f), 3.0f},   {static_cast<float>(math::RoundToInt(3.5f)), 4.0f},
        {math::Repeat(370, 360), 10}, {math::Repeat(-10, 360), 350}, {math::Repeat(5, 5), 0},
        {math::MoveTowards(0, 10, 3), 3}, {math::MoveTowards(9, 10, 3), 10}, {math::MoveTowards(10, 0, 3), 7},
        {math::Lerp(0, 10, 1.5f), 10}, {math::Lerp(0, 10, -1), 0}, {math::Lerp(2, 4, 0.5f), 3},
        {math::DeltaAngle(10, 350), -20}, {math::DeltaAngle(350, 10), 20},
        {Vec2::SignedAngle({1, 0}, {0, 1}), 90}, {Vec2::SignedAngle({1, 0}, {0, -1}), -90},
        {Vec3::SignedAngle({1, 0, 0}, {0, 0, 1}, Vec3::Up()), -90},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_NEAR(cases[i].got, cases[i].want, 1e-4f) << "case " << i;
    }
    EXPECT_EQ(Vec3::MoveTowards({0, 0, 0}, {0, 0, 1}, 5), Vec3(0, 0, 1));
    ExpectNear(Vec3::MoveTowards({0, 0, 0}, {0, 0, 10}, 2), {0, 0, 2});
}

TEST(MathTest, SmoothDampApproachesWithoutOvershoot) {
    float velocity = 0;
    float v = math::SmoothDamp(0, 10, velocity, 1.0f, 0.1f);
    EXPECT_NEAR(v, 0.17264f, 1e-4f);
    EXPECT_NEAR(velocity, 3.27579f, 1e-4f);
    for (int i = 0; i < 200; ++i) {
        v = math::SmoothDamp(v, 10, velocity, 1.0f, 0.1f);
        ASSERT_LE(v, 10.0f);
    }
    EXPECT_NEAR(v, 10.0f, 1e-3f);

    Vec3 vel3;
    Vec3 p = Vec3::SmoothDamp({0, 0, 0}, {10, 0, 0}, vel3, 1.0f, 0.1f);
    EXPECT_NEAR(p.x, 0.17264f, 1e-4f);
    Vec3 capped;
    Vec3 slow = Vec3::SmoothDamp({0, 0, 0}, {10, 0, 0}, capped, 1.0f, 0.1f, 1.0f);
    EXPECT_LT(slow.x, p.x);

    float angVel = 0;
    float a = math::SmoothDampAngle(350, 10, angVel, 0.5f, 0.1f);
    EXPECT_GT(a, 350.0f);  // goes the short way, up through 360
}

TEST(MathTest, EulerAnglesAndRotations) {
    ExpectNear(Quat::Euler(-30, 370, 45).EulerAngles(), {330, 10, 45}, 1e-2f);
    ExpectNear(Quat::Euler(0, 90, 0) * Vec3::Forward(), {1, 0, 0});
    ExpectNear(Quat::Euler(90, 0, 0) * Vec3::Forward(), {0, -1, 0});
    ExpectNear(Quat::LookRotation({1, 0, 0}).EulerAngles(), {0, 90, 0}, 1e-2f);
    ExpectNear(Quat::LookRotation({0, 0, 5}) * Vec3::Up(), {0, 1, 0});
    ExpectNear(Quat::LookRotation({0, 1, 0}) * Vec3::Forward(), {0, 1, 0});
    EXPECT_EQ(Quat::LookRotation({0, 0, 0}), Quat::Identity());

    Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(10, 20, 30), {2, 3, 4});
    ExpectNear(m.Inverse().MultiplyPoint(m.MultiplyPoint({5, -6, 7})), {5, -6, 7});

    Color red = math::HSVToRGB(0, 1, 1), green = math::HSVToRGB(1.0f / 3, 1, 1), grey = math::HSVToRGB(0.7f, 0, 0.5f);
    EXPECT_EQ(red, (Color{1, 0, 0, 1}));
    EXPECT_NEAR(green.g, 1, 1e-5f);
    EXPECT_NEAR(green.r, 0, 1e-5f);
    EXPECT_EQ(grey, (Color{0.5f, 0.5f, 0.5f, 1}));
}

using TransformTest = testing::EngineFixture;

TEST_F(TransformTest, MovesAndTurnsAlongItsOwnAxes) {
    Transform& t = Make("o")->GetTransform();
    t.SetEulerAngles({0, 90, 0});
    t.Translate({0, 0, 1});
    ExpectNear(t.Position(), {1, 0, 0});
    t.Translate({0, 0, 1}, false);
    ExpectNear(t.Position(), {1, 0, 1});
    t.Rotate({0, 90, 0});
    ExpectNear(t.EulerAngles(), {0, 180, 0}, 1e-2f);
    t.LookAt({1, 0, 5});
    ExpectNear(t.Forward(), {0, 0, 1});

    Transform& child = Make("c", &t.Owner())->GetTransform();
    child.SetLocalPosition({0, 0, 2});
    ExpectNear(child.Position(), {1, 0, 3});
    ExpectNear(t.InverseTransformPoint(child.Position()), {0, 0, 2});
    ExpectNear(t.TransformPoint({0, 0, 2}), child.Position());
}

TEST(RandomTest, SeededAndInRange) {
    RandomSource a(42), b(42), c(7);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        int x = a.Range(3, 9);
        ASSERT_EQ(x, b.Range(3, 9));
        ASSERT_GE(x, 3);
        ASSERT_LT(x, 9);
        differs |= x != c.Range(3, 9);
        float f = a.Range(-1.0f, 1.0f);
        b.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        ASSERT_LE(a.InsideUnitCircle().SqrMagnitude(), 1.0f);
        b.InsideUnitCircle();
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace
}  // namespace farsail::engine
