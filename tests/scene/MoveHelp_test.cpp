/*
 * Checks the arrival test of a straight walk from a begin point to an end point. The constructor
 * fixes the directions of travel, and later calls compare a point with the end along those
 * directions. The first tests use a fixed end point; the last one follows a scene object that may
 * move or disappear.
 */
#include "scene/MoveHelp.h"

#include <gtest/gtest.h>

#include "common/EngineFixture.h"

namespace {

using farsail::engine::Vec2;

// A point has arrived when it is within 0.01 of the target on both axes, or strictly past it on an
// axis that moves. An axis with no travel cannot be passed, and a walk with no travel at all has
// arrived wherever the point is.
TEST(MoveHelp, ArrivalTestFollowsTheDirectionOfTravel) {
    struct Case {
        const char* name;
        Vec2 begin, target, point;
        bool arrived;
    } cases[] = {
        {"no move at all", {3, 3}, {3, 3}, {100, -100}, true},
        {"within 0.01 on both axes", {0, 0}, {10, 10}, {9.995f, 10.005f}, true},
        {"short of the target", {0, 0}, {10, 0}, {9.9f, 0}, false},
        {"past it on the moving axis", {0, 0}, {10, 0}, {10.5f, 3}, true},
        {"x only: y does not count", {0, 0}, {10, 0}, {5, 20}, false},
        {"leftward, past", {10, 5}, {0, 5}, {-0.5f, 5}, true},
        {"leftward, on the wrong side", {10, 5}, {0, 5}, {10.5f, 5}, false},
        {"y only, downward past", {2, 10}, {2, 0}, {2, -1}, true},
        {"diagonal: one axis past is enough", {0, 0}, {10, 10}, {3, 10.5f}, true},
        {"diagonal: neither past", {0, 0}, {10, 10}, {9, 9}, false},
        {"diagonal down-left past on x", {10, 10}, {0, 0}, {-0.1f, 5}, true},
        {"along x: inside the tolerance", {0, 0}, {10, 0}, {9.995f, 0}, true},
        {"along x: one short", {0, 0}, {10, 0}, {9, 0}, false},
        {"along x: exactly on the line is not past", {0, 0}, {10, 0}, {10, 7}, false},
        {"diagonal: past in x", {0, 0}, {10, 10}, {11, 5}, true},
        {"diagonal: past in y", {0, 0}, {10, 10}, {5, 11}, true},
        {"diagonal: just outside the tolerance", {0, 0}, {10, 10}, {9.98f, 9.98f}, false},
    };
    for (const Case& c : cases) {
        MoveHelp help(c.begin, c.target);
        EXPECT_EQ(help.CheckIsGoToTarget(c.point), c.arrived) << c.name;
    }
}

TEST(MoveHelp, KeepsTargetAndDirections) {
    // The walk goes left with no change in y. An axis without travel sets its zero flag and leaves
    // the direction flag false.
    MoveHelp help({5, 1}, {2, 1});
    EXPECT_EQ(help.endPos, (Vec2{2, 1}));
    EXPECT_FALSE(help.isToRight);
    EXPECT_FALSE(help.isToUp);
    EXPECT_FALSE(help.isXZero);
    EXPECT_TRUE(help.isYZero);
}

// These tests need real scene objects, so they use the engine fixture, unlike the plain tests
// above.
class MoveHelpTranTest : public farsail::testing::EngineFixture {};

// The object's position at construction sets the directions; the test then reads where
// the object is now, and only exact equality counts as reaching it.
TEST_F(MoveHelpTranTest, ReadsTheTargetObjectWhereItIsNow) {
    farsail::engine::SceneObject* target = Make("target");
    // The z of 4 shows that only x and y are taken into endPos.
    target->GetTransform().SetPosition({10, 0, 4});
    MoveHelp help({0, 0}, farsail::engine::Ref<farsail::engine::SceneObject>(target));
    EXPECT_TRUE(help.isToRight);
    EXPECT_TRUE(help.isYZero);
    EXPECT_EQ(help.endPos, (Vec2{10, 0}));
    struct Case {
        const char* name;
        Vec2 point;
        bool arrived;
    } cases[] = {
        {"on the object", {10, 0}, true},
        {"within 0.01 is not enough here", {9.995f, 0}, false},
        {"past the object", {10.5f, 0}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(help.CheckIsGoToTargetTran(c.point), c.arrived) << c.name;
    }
    // The directions stay as they were, but the comparison uses the new x, so 10.5 is now short of
    // 20.
    target->GetTransform().SetPosition({20, 0, 0});
    EXPECT_FALSE(help.CheckIsGoToTargetTran({10.5f, 0})) << "the object moved on";
    EXPECT_TRUE(help.CheckIsGoToTargetTran({20, 0}));
    // With the object destroyed, the test falls back to endPos, stored by the constructor.
    engine.DestroyImmediate(target);
    EXPECT_TRUE(help.CheckIsGoToTargetTran({10, 0})) << "gone: the position it had at the start";
}

}  // namespace
