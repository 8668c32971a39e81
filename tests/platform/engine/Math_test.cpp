/*
 * Checks scalar, vector, quaternion, matrix, colour and random helpers against known values, then
 * the scene transforms built on them. Transform results are compared with an independent answer: a
 * general matrix inverse, or a world placement recomputed from the local values up the parent
 * chain. The placement test changes a small tree step by step and compares the live objects after
 * each step, so a world value left stale by an earlier read is caught. Comparisons use tolerances
 * unless a result is expected to be exact.
 */
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"

namespace farsail::engine {
namespace {

// The checks are non-fatal and report this helper's line rather than the caller's, so callers that
// loop need a trace to tell which round failed.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, ScalarHelpers) {
    struct Case {
        float got, want;
    };
    // Ties round to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2. Repeat stays
    // in [0, length), so -10 over 360 becomes 350 and 5 over 5 becomes 0. DeltaAngle takes the
    // short way: 10 to 350 is 340 forwards, hence -20. In the last case the cross product of x and
    // z is (0, -1, 0), which points against the up axis, so the angle is -90.
    const Case cases[] = {
        {math::Round(0.5f), 0.0f},
        {math::Round(1.5f), 2.0f},
        {math::Round(2.5f), 2.0f},
        {math::Round(-1.5f), -2.0f},
        {math::Round(2.6f), 3.0f},
        {static_cast<float>(math::RoundToInt(3.5f)), 4.0f},
        {math::Repeat(370, 360), 10},
        {math::Repeat(-10, 360), 350},
        {math::Repeat(5, 5), 0},
        {math::MoveTowards(0, 10, 3), 3},
        {math::MoveTowards(9, 10, 3), 10},
        {math::MoveTowards(10, 0, 3), 7},
        {math::Lerp(0, 10, 1.5f), 10},
        {math::Lerp(0, 10, -1), 0},
        {math::Lerp(2, 4, 0.5f), 3},
        {math::DeltaAngle(10, 350), -20},
        {math::DeltaAngle(350, 10), 20},
        {Vec2::SignedAngle({1, 0}, {0, 1}), 90},
        {Vec2::SignedAngle({1, 0}, {0, -1}), -90},
        {Vec3::SignedAngle({1, 0, 0}, {0, 0, 1}, Vec3::Up()), -90},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_NEAR(cases[i].got, cases[i].want, 1e-4f) << "case " << i;
    }
    // A step of 5 over a distance of 1 must land on the target itself, so this compares exactly.
    EXPECT_EQ(Vec3::MoveTowards({0, 0, 0}, {0, 0, 1}, 5), Vec3(0, 0, 1));
    ExpectNear(Vec3::MoveTowards({0, 0, 0}, {0, 0, 10}, 2), {0, 0, 2});
}

TEST(MathTest, SmoothDampApproachesWithoutOvershoot) {
    float velocity = 0;
    // The velocity is both input and output: it starts at 0, comes back as about 3.28 and feeds
    // the next step. The same variable has to be passed on for the motion to stay smooth.
    float v = math::SmoothDamp(0, 10, velocity, 1.0f, 0.1f);
    EXPECT_NEAR(v, 0.17264f, 1e-4f);
    EXPECT_NEAR(velocity, 3.27579f, 1e-4f);
    // 200 steps of 0.1 cover twenty smoothing times, enough to settle on 10; the bound inside the
    // loop catches an overshoot on the way.
    for (int i = 0; i < 200; ++i) {
        v = math::SmoothDamp(v, 10, velocity, 1.0f, 0.1f);
        ASSERT_LE(v, 10.0f);
    }
    EXPECT_NEAR(v, 10.0f, 1e-3f);

    Vec3 vel3;
    Vec3 p = Vec3::SmoothDamp({0, 0, 0}, {10, 0, 0}, vel3, 1.0f, 0.1f);
    EXPECT_NEAR(p.x, 0.17264f, 1e-4f);
    Vec3 capped;
    // The last argument limits the speed to 1, so the same first step must cover less ground than
    // the unlimited one.
    Vec3 slow = Vec3::SmoothDamp({0, 0, 0}, {10, 0, 0}, capped, 1.0f, 0.1f, 1.0f);
    EXPECT_LT(slow.x, p.x);

    float angVel = 0;
    float a = math::SmoothDampAngle(350, 10, angVel, 0.5f, 0.1f);
    EXPECT_GT(a, 350.0f);  // goes the short way, up through 360
}

TEST(MathTest, EulerAnglesAndRotations) {
    // Angles are read back within one turn: -30 returns as 330 and 370 as 10.
    ExpectNear(Quat::Euler(-30, 370, 45).EulerAngles(), {330, 10, 45}, 1e-2f);
    ExpectNear(Quat::Euler(0, 90, 0) * Vec3::Forward(), {1, 0, 0});
    // A positive turn about x tips forward downwards, which fixes the sign convention that the yaw
    // check above cannot show.
    ExpectNear(Quat::Euler(90, 0, 0) * Vec3::Forward(), {0, -1, 0});
    ExpectNear(Quat::LookRotation({1, 0, 0}).EulerAngles(), {0, 90, 0}, 1e-2f);
    ExpectNear(Quat::LookRotation({0, 0, 5}) * Vec3::Up(), {0, 1, 0});
    // Looking straight up is parallel to the usual up vector, so a plain cross product with it
    // would be zero; forward must still come out right.
    ExpectNear(Quat::LookRotation({0, 1, 0}) * Vec3::Forward(), {0, 1, 0});
    // A zero direction has no heading to normalise and yields the identity.
    EXPECT_EQ(Quat::LookRotation({0, 0, 0}), Quat::Identity());

    Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(10, 20, 30), {2, 3, 4});
    ExpectNear(m.Inverse().MultiplyPoint(m.MultiplyPoint({5, -6, 7})), {5, -6, 7});

    // Hue runs from 0 to 1, so a third of the circle is green. With saturation 0 the hue of 0.7
    // has no effect and the value alone gives the grey.
    Color red = math::HSVToRGB(0, 1, 1), green = math::HSVToRGB(1.0f / 3, 1, 1),
          grey = math::HSVToRGB(0.7f, 0, 0.5f);
    EXPECT_EQ(red, (Color{1, 0, 0, 1}));
    EXPECT_NEAR(green.g, 1, 1e-5f);
    EXPECT_NEAR(green.r, 0, 1e-5f);
    EXPECT_EQ(grey, (Color{0.5f, 0.5f, 0.5f, 1}));
}

using TransformTest = testing::EngineFixture;

TEST_F(TransformTest, MovesAndTurnsAlongItsOwnAxes) {
    Transform& t = Make("o")->GetTransform();
    // With a yaw of 90 the object's own z axis is world x, so the first step goes to (1, 0, 0),
    // and the world-space step then adds z to reach (1, 0, 1).
    t.SetEulerAngles({0, 90, 0});
    t.Translate({0, 0, 1});
    ExpectNear(t.Position(), {1, 0, 0});
    t.Translate({0, 0, 1}, false);
    ExpectNear(t.Position(), {1, 0, 1});
    t.Rotate({0, 90, 0});
    ExpectNear(t.EulerAngles(), {0, 180, 0}, 1e-2f);
    // The target is straight along +z from (1, 0, 1), so the yaw of 180 must be undone.
    t.LookAt({1, 0, 5});
    ExpectNear(t.Forward(), {0, 0, 1});

    Transform& child = Make("c", &t.Owner())->GetTransform();
    child.SetLocalPosition({0, 0, 2});
    ExpectNear(child.Position(), {1, 0, 3});
    ExpectNear(t.InverseTransformPoint(child.Position()), {0, 0, 2});
    ExpectNear(t.TransformPoint({0, 0, 2}), child.Position());
}

TEST(QuatTest, EulerMatchesTheThreeTurnsBitForBit) {
    // Turns of +0 degrees are left out; the product must be the same bits as turning by all three.
    for (Vec3 d :
         {Vec3{0, 1, 0}, Vec3{0, -1, 0}, Vec3{-0.0f, 30, 0}, Vec3{10, 0, -0.0f}, Vec3{0, 0, 0},
          Vec3{-0.0f, -0.0f, -0.0f}, Vec3{45, 0, 90}, Vec3{0, 180, 0}, Vec3{1e-30f, 0, 0}, Vec3{-90, 0, 0}}) {
        // The order matters: z is applied first, then x, then y.
        Quat all = Quat::AngleAxis(d.y, Vec3::Up()) * Quat::AngleAxis(d.x, Vec3::Right()) *
                   Quat::AngleAxis(d.z, Vec3::Forward());
        Quat euler = Quat::Euler(d);
        for (auto [a, b] :
             {std::pair{euler.x, all.x}, {euler.y, all.y}, {euler.z, all.z}, {euler.w, all.w}}) {
            // 0 and -0 compare equal, so the sign bit is checked as well. The -0 inputs show
            // whether a turn is skipped by its value or by its bits: a plain test against 0 would
            // drop a -0 turn too and could lose a sign in the product.
            EXPECT_EQ(std::signbit(a), std::signbit(b)) << d.x << " " << d.y << " " << d.z;
            EXPECT_EQ(a, b) << d.x << " " << d.y << " " << d.z;
        }
    }
}

TEST_F(TransformTest, InverseOfAChainAgreesWithTheGeneralInverse) {
    RandomSource random(11);
    // The upper bound of the integer Range is exclusive, so the draw runs from 0 to 10000 and both
    // lo and hi can be reached. The seed is fixed and braced lists evaluate left to right, so the
    // same chains come up on each run.
    auto any = [&](float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(random.Range(0, 10001)) / 10000;
    };
    for (int round = 0; round < 50; ++round) {
        Transform* parent = nullptr;
        // Chains are one to four levels deep, and parent ends up as the deepest transform.
        for (int level = 0; level < 1 + round % 4; ++level) {
            Transform& t = Make("t", parent != nullptr ? &parent->Owner() : nullptr)->GetTransform();
            t.SetLocalPosition({any(-50, 50), any(-50, 50), any(-50, 50)});
            t.SetLocalRotation(Quat::Euler({any(-180, 180), any(-180, 180), any(-180, 180)}));
            // Scales keep a size of at least 0.2 so the chain stays invertible; the negative z
            // mirrors it.
            t.SetLocalScale({any(0.2f, 3), any(0.2f, 3), any(-3, -0.2f)});
            parent = &t;
        }
        const Vec3 world{any(-100, 100), any(-100, 100), any(-100, 100)};
        const Vec3 general = parent->WorldToLocal().MultiplyPoint(world);
        // Small scales multiply down the chain and can make local coordinates large, so the
        // tolerance grows with the result.
        ExpectNear(parent->InverseTransformPoint(world), general, 1e-3f * (1 + general.Magnitude()));
        // And back: the local point lands on the world point.
        ExpectNear(parent->TransformPoint(parent->InverseTransformPoint(world)), world, 1e-3f);
    }
}

TEST_F(TransformTest, SingularParentsAndStepsUnderTurnedScaledParents) {
    // A zero scale in the chain: the same zero map as the general inverse.
    Transform& flat = Make("flat")->GetTransform();
    // A zero scale flattens y and leaves no true inverse; the point (3, 4, 5) is expected to map
    // to the origin.
    flat.SetLocalScale({1, 0, 1});
    Transform& child = Make("child", &flat.Owner())->GetTransform();
    ExpectNear(child.Owner().GetTransform().InverseTransformPoint({3, 4, 5}),
               flat.WorldToLocal().MultiplyPoint({3, 4, 5}));
    ExpectNear(flat.InverseTransformPoint({3, 4, 5}), {0, 0, 0});
    child.SetLocalPosition({1, 2, 3});
    child.Translate({1, 0, 0}, false);  // through the world position, as before
    // Dividing by the zero scale would give an infinity or NaN here.
    EXPECT_TRUE(std::isfinite(child.LocalPosition().x));

    // Under a turned, scaled parent a step moves the world position by exactly the step.
    Transform& turned = Make("turned")->GetTransform();
    turned.SetLocalPosition({5, -2, 7});
    turned.SetLocalRotation(Quat::Euler({20, 70, -35}));
    turned.SetLocalScale({2, 0.5f, -3});
    Transform& mover = Make("mover", &turned.Owner())->GetTransform();
    mover.SetLocalPosition({1, 1, 1});
    mover.SetLocalRotation(Quat::Euler({0, 45, 0}));
    for (bool self : {true, false}) {
        const Vec3 before = mover.Position();
        const Vec3 step{0.25f, -1, 2};
        mover.Translate(step, self);
        // Translate does not turn the mover, so its direction can be converted after the step. The
        // parent's scale of (2, 0.5, -3) must not stretch the step.
        ExpectNear(mover.Position(), before + (self ? mover.TransformDirection(step) : step), 1e-4f);
    }
}

// World placement recomputed from the local values up the chain, with no cache.
Mat4 ChainMatrix(const Transform& t) {
    const Mat4 local = Mat4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    // The parent goes on the left because the local placement is applied to a point first.
    return t.Parent() != nullptr ? ChainMatrix(*t.Parent()) * local : local;
}
Quat ChainRotation(const Transform& t) {
    return t.Parent() != nullptr ? ChainRotation(*t.Parent()) * t.LocalRotation() : t.LocalRotation();
}
// Multiplies the scales component by component and ignores the rotations between them, so under
// turned parents it is only an approximation of the real stretch.
Vec3 ChainScale(const Transform& t) {
    return t.Parent() != nullptr ? Vec3::Scale(ChainScale(*t.Parent()), t.LocalScale()) : t.LocalScale();
}

// Every world value the transform hands out, against the chain recomputed; reading them
// also refreshes whatever the transform keeps, so the next change starts from warm values.
void ExpectPlacedAsItsChain(const Transform& t, const std::string& what) {
    // Names the step and the object in the failures reported by the checks below, including those
    // inside ExpectNear.
    SCOPED_TRACE(what + ": " + t.Owner().Name());
    const Mat4 world = ChainMatrix(t);
    const Mat4 inverse = world.Inverse();
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_NEAR(t.LocalToWorld().m[c][r], world.m[c][r], 1e-4f * (1 + std::fabs(world.m[c][r])));
            EXPECT_NEAR(t.WorldToLocal().m[c][r], inverse.m[c][r], 1e-4f * (1 + std::fabs(inverse.m[c][r])));
        }
    }
    const Vec3 position =
        t.Parent() != nullptr ? ChainMatrix(*t.Parent()).MultiplyPoint(t.LocalPosition()) : t.LocalPosition();
    ExpectNear(t.Position(), position, 1e-3f);
    const Quat rotation = ChainRotation(t);
    // A quaternion and its negation are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::fabs(Quat::Dot(t.Rotation(), rotation)), 1, 1e-5f);
    ExpectNear(t.LossyScale(), ChainScale(t));
    const Vec3 probe{3, -4, 5};
    ExpectNear(t.InverseTransformPoint(probe), inverse.MultiplyPoint(probe), 1e-3f);
    ExpectNear(t.TransformPoint(probe), world.MultiplyPoint(probe), 1e-3f);
}

TEST_F(TransformTest, WorldPlacementFollowsEveryKindOfChange) {
    SceneObject* root = Make("root");
    SceneObject* mid = Make("mid", root);
    SceneObject* leaf = Make("leaf", mid);
    SceneObject* sibling = Make("sibling", root);
    SceneObject* other = Make("other");
    root->GetTransform().SetLocalPosition({1, 2, 3});
    root->GetTransform().SetLocalRotation(Quat::Euler({10, 20, 30}));
    mid->GetTransform().SetLocalPosition({0, 1, 0});
    mid->GetTransform().SetLocalScale({2, 2, 2});
    leaf->GetTransform().SetLocalPosition({0, 0, 4});
    other->GetTransform().SetLocalPosition({-5, 0, 0});
    other->GetTransform().SetLocalRotation(Quat::Euler({0, 90, 0}));
    std::vector<SceneObject*> live = {root, mid, leaf, sibling, other};
    // Captures live by reference, so the later reassignments of the list change what is checked.
    auto checkAll = [&](const std::string& what) {
        for (SceneObject* o : live) {
            ExpectPlacedAsItsChain(o->GetTransform(), what);
        }
    };
    checkAll("start");
    Transform& r = root->GetTransform();
    Transform& m = mid->GetTransform();
    Transform& l = leaf->GetTransform();
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"root moved",
         [&] {
             r.SetLocalPosition({4, -1, 2});
         }},
        {"root turned",
         [&] {
             r.SetLocalRotation(Quat::Euler({0, -45, 15}));
         }},
        {"root scaled",
         [&] {
             r.SetLocalScale({1, 3, 0.5f});
         }},
        {"mid euler angles",
         [&] {
             m.SetLocalEulerAngles({30, 0, 60});
         }},
        {"mid world position",
         [&] {
             m.SetPosition({7, 7, 7});
         }},
        {"mid world rotation",
         [&] {
             m.SetRotation(Quat::Euler({5, 5, 5}));
         }},
        {"mid translated (own axes)",
         [&] {
             m.Translate({1, 0, 0});
         }},
        {"mid translated (world)",
         [&] {
             m.Translate({0, 0, 2}, false);
         }},
        {"mid rotated (own axes)",
         [&] {
             m.Rotate({0, 30, 0});
         }},
        {"mid rotated (world)",
         [&] {
             m.Rotate({0, 0, 1}, 40, false);
         }},
        {"mid looking",
         [&] {
             m.LookAt({0, 10, 0});
         }},
        {"leaf scaled",
         [&] {
             l.SetLocalScale({0.5f, 1, 2});
         }},
        {"mid under other, world kept", [&] { m.SetParent(&other->GetTransform(), true); }},
        {"mid under root, local kept", [&] { m.SetParent(&r, false); }},
        {"leaf made a root", [&] { l.SetParent(nullptr); }},
        {"leaf back under mid", [&] { l.SetParent(&m, false); }},
        {"sibling order", [&] { m.SetAsLastSibling(); }},
        {"other moved under the changes",
         [&] {
             other->GetTransform().Translate({1, 1, 1});
         }},
    };
    for (const Step& step : steps) {
        step.change();
        checkAll(step.what);
    }

    // Kept world placement through a parent change.
    const Vec3 before = l.Position();
    // This also takes leaf out from under mid before mid is destroyed, which is why leaf can stay
    // in the live list.
    l.SetParent(&other->GetTransform(), true);
    ExpectNear(l.Position(), before, 1e-3f);
    checkAll("leaf under other");

    // Destroyed: the rest keep their placement; a new object in a freed slot starts fresh.
    engine.DestroyImmediate(mid);
    live = {root, leaf, sibling, other};
    checkAll("mid destroyed");
    SceneObject* fresh = Make("fresh", sibling);
    fresh->GetTransform().SetLocalPosition({0, 0, 1});
    live.push_back(fresh);
    checkAll("fresh under sibling");
    engine.Destroy(sibling);
    // Destroy takes effect at the end of a frame, so a step has to run first. The list then drops
    // both sibling and its child fresh.
    engine.Step(1.0f / 60);
    live = {root, leaf, other};
    r.SetLocalPosition({0, 0, 0});
    checkAll("sibling destroyed at the end of the frame");

    // A clone without a parent sits where the original is in the world.
    SceneObject* copy = engine.Clone(*leaf);
    live.push_back(copy);
    ExpectNear(copy->GetTransform().Position(), l.Position(), 1e-3f);
    checkAll("clone");
}

TEST(RandomTest, SeededAndInRange) {
    RandomSource a(42), b(42), c(7);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        int x = a.Range(3, 9);
        // a and b share a seed and must make the same calls in the same order. That is why b also
        // makes the draws below whose results are thrown away: skipping one would shift its
        // sequence.
        ASSERT_EQ(x, b.Range(3, 9));
        ASSERT_GE(x, 3);
        ASSERT_LT(x, 9);
        // The compound assignment does not short-circuit, so c draws on each pass even after a
        // difference was found.
        differs |= x != c.Range(3, 9);
        float f = a.Range(-1.0f, 1.0f);
        b.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        ASSERT_LE(a.InsideUnitCircle().SqrMagnitude(), 1.0f);
        b.InsideUnitCircle();
    }
    EXPECT_TRUE(differs);
    // An empty range returns its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
}

}  // namespace
}  // namespace farsail::engine
