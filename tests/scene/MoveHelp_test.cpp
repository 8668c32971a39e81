#include "scene/MoveHelp.h"

#include <gtest/gtest.h>

namespace {

using farsail::engine::Vec2;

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
    };
    for (const Case& c : cases) {
        MoveHelp help(c.begin, c.target);
        EXPECT_EQ(help.CheckIsGoToTarget(c.point), c.arrived) << c.name;
    }
}

TEST(MoveHelp, KeepsTargetAndDirections) {
    MoveHelp help({5, 1}, {2, 1});
    EXPECT_EQ(help.target, (Vec2{2, 1}));
    EXPECT_FALSE(help.isRight);
    EXPECT_FALSE(help.isUp);
    EXPECT_FALSE(help.xNoChange);
    EXPECT_TRUE(help.yNoChange);
}

}  // namespace
