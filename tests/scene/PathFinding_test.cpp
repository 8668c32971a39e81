/*
 * Checks the route graph and the search over it, then the corrections of end points and the
 * platform depths. Init turns floors into a list of floor and bridge nodes; Finding locates the
 * start node, corrects the end, and returns the cheapest chain of bridge waypoints followed by
 * that end. Costs count horizontal distance, and ties go to the bridge listed first. Hand-worked
 * layouts pin exact routes, while seeded and benchmark layouts compare the search with an
 * exhaustive enumeration. Tests call Init before using the graph, since the finder is one shared
 * instance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "scene/PathFinding.h"
#include "scene/RouteLayouts.h"
#include "scene/SceneFixture.h"
#include "scene/SceneHigh.h"
#include "tables/rows/TableMenu.gen.h"

namespace farsail::testing {
namespace {

using engine::Vec2;
using Route = PathFinding::Route;

// Floors 0..2 at angles 10..40, 70..100, 130..160; two bridges from floor 0 (centres 20
// and 60), one from floor 1 (centre 40).
Floors Layout() {
    return MakeFloors({MakeFloor({0, 100, 10, 40}, 60, {{15, 25, 40, 70}, {55, 65, 40, 70}}),
                       MakeFloor({0, 100, 70, 100}, 60, {{35, 45, 100, 130}}),
                       MakeFloor({0, 100, 130, 160}, 60, {{1, 2, 160, 190}})});
}

class PathFindingTest : public SceneTest {
protected:
    PathFinding& Finder() { return PathFinding::Instance(); }
};

TEST_F(PathFindingTest, GraphOrderAndFloorRanges) {
    Finder().Init(false, Layout(), Make("player"));
    ASSERT_EQ(Finder().allpath.size(), 6u) << "the last floor's bridges are ignored";
    // The list runs floor 0, its two bridges, floor 1, its bridge, floor 2: 3 + 3 = 6 nodes.
    // Searches rely on this order, both for overlaps and for ties.
    const bool bridges[] = {false, true, true, false, true, false};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(Finder().allpath[i]->isBridge, bridges[i]) << i;
    }
    // The node's area is wider than the floor: x 0..100 grows by 6 on both sides, angles 10..40 by
    // 5.
    EXPECT_EQ(Finder().allpath[0]->rect, (engine::Vec4{-6, 106, 5, 45}));
    // Both bridges of floor 0 lead up to floor 1, so it has two parents.
    EXPECT_EQ(Finder().allpath[3]->parents.size(), 2u);
    // One entry per floor and a closing one. An entry holds an upper limit and the angle given to
    // an end below that limit, so the limits must rise from entry to entry.
    EXPECT_EQ(Finder().OutFloorRects.size(), 4u);
    EXPECT_FLOAT_EQ(Finder().OutFloorRects[1].x, 69.9f - 5);
    EXPECT_FLOAT_EQ(Finder().OutFloorRects[3].x, 1000);
    EXPECT_TRUE(SceneMainData::OurItemPos->isMe);
    EXPECT_TRUE(Finder().isInit);

    // The scene type is read while Init builds the table, so it has to be set before the call; the
    // sea scene gets different limits.
    SceneMainData::sceneType = tableMenu::scene_type::Sea;
    Finder().Init(true, Layout(), Make("player"));
    EXPECT_FLOAT_EQ(Finder().OutFloorRects[0].x, 0);
    EXPECT_FLOAT_EQ(Finder().OutFloorRects[2].x, 44);
    // On no floor: 41 is below the entry of limit 44 (the middle of floor 1), 50 only below the closing one.
    EXPECT_EQ(Finder().GetNewEnd(Vec2{3, 41}), (Vec2{3, (69.9f + 100.1f) / 2}));
    EXPECT_EQ(Finder().GetNewEnd(Vec2{3, 50}), (Vec2{3, 160.1f}));
}

TEST_F(PathFindingTest, APointNearAFloorsEdgeIsOnTheFloor) {
    Finder().Init(false, Layout(), Make("player"));
    // Angle 42 lies both in the widened floor (up to 45) and in the bridge (40..70); the floor
    // comes first in the list and wins. At 55 just the bridge remains.
    EXPECT_EQ(Finder().GetInPath(Vec2{20, 42}), Finder().allpath[0].get()) << "floor 0 before its bridge";
    EXPECT_EQ(Finder().GetInPath(Vec2{20, 55}), Finder().allpath[1].get());
    // The strip is the bridge narrowed to 0.1 either side of its centre: x 15..25 has the centre
    // 20 and becomes 19.9..20.1, with the angles unchanged.
    EXPECT_EQ(PathFinding::ModifyRect(*Finder().allpath[1]), (engine::Vec4{19.9f, 20.1f, 40, 70}));
    // The two waypoints lie at the bridge's centre x and the middle angle of the floors it joins:
    // (10 + 40) / 2 = 25 below and (70 + 100) / 2 = 85 above.
    EXPECT_EQ(Finder().allpath[1]->downLoadPos, (Vec2{20, 25}));
    EXPECT_EQ(Finder().allpath[1]->upLoadPos, (Vec2{20, 85}));
    std::vector<Vec2> poses;
    Finder().allpath[0]->SetPos(poses, true, false);
    EXPECT_TRUE(poses.empty()) << "a floor adds no waypoints";
}

TEST_F(PathFindingTest, EndCorrection) {
    Finder().Init(false, Layout(), Make("player"));
    // Floor angles are taken 0.1 wider at both ends here, which leaves the middles at 25 and 85.
    const float mid0 = (9.9f + 40.1f) / 2, mid1 = (69.9f + 100.1f) / 2;
    const std::pair<float, float> cases[] = {
        {20, 20}, {43, mid0}, {67, mid1}, {127, 160.1f}, {3, 9.9f}, {200, 160.1f}, {1200, 0},
    };
    // An end on a floor is kept. Otherwise the first entry with a limit above the angle decides:
    // 43 is below 64.9 and goes to the middle of floor 0, while 67 is past that and goes to floor
    // 1. Beyond the closing limit of 1000 no entry fits and the angle becomes 0.
    for (const auto& [angle, want] : cases) {
        EXPECT_FLOAT_EQ(Finder().GetNewEnd(Vec2{1, angle}).y, want) << angle;
    }
    // During a story scene the correction is off, so an end in a gap stays where it was put.
    SceneMainData::isPlayingStoryC = true;
    EXPECT_FLOAT_EQ(Finder().GetNewEnd(Vec2{1, 55}).y, 55);
}

TEST_F(PathFindingTest, FindingTakesTheCheaperRouteAndTiesTheFirst) {
    Finder().Init(false, Layout(), Make("player"));
    // From x 30: via 20 costs 10 + 20 + |T - 40|, via 60 costs 30 + 20 + |T - 40|.
    Route up = Finder().Finding(Vec2{30, 20}, Vec2{50, 150}, true, false);
    EXPECT_EQ(up, (Route{{20, 25}, {20, 85}, {40, 85}, {40, 145}, {50, 150}}));
    EXPECT_TRUE(Finder().PlayerIsDownToUp);
    // The route via 60 is left at its second bridge (30 + 20 already above 40): only
    // the cheapest route found is kept.
    ASSERT_EQ(Finder().allPoses.size(), 1u);
    EXPECT_EQ(Finder().allPoses.back(), up);
    // From x 40 both cost the same: the bridge listed first.
    EXPECT_EQ(Finder().Finding(Vec2{40, 20}, Vec2{40, 150}, false, false).front(), (Vec2{20, 25}));
    // Down: per bridge the upper middle first, then the lower one.
    Route down = Finder().Finding(Vec2{40, 150}, Vec2{58, 20}, true, false);
    // From x 40 down to 58, the bridge at 60 costs 20 + 2 = 22 and the one at 20 costs 20 + 38 =
    // 58, so the route takes 60.
    EXPECT_EQ(down, (Route{{40, 145}, {40, 85}, {60, 85}, {60, 25}, {58, 20}}));
    EXPECT_FALSE(Finder().PlayerIsDownToUp);
    // Same floor: the single clamped end.
    EXPECT_EQ(Finder().Finding(Vec2{50, 20}, Vec2{120, 30}, false, false), (Route{{106, 30}}));
    // A start on a bridge, off every widened floor, leaves out the bridge's first waypoint.
    EXPECT_EQ(Finder().Finding(Vec2{40, 115}, Vec2{40, 150}, false, false), (Route{{40, 145}, {40, 150}}));
    // A start off every node: empty, with the log line.
    log.Clear();
    // x 500 is far outside the widest node, which ends at 106, so there is no start node to search
    // from.
    EXPECT_TRUE(Finder().Finding(Vec2{500, 20}, Vec2{40, 150}, false, false).empty());
    EXPECT_TRUE(log.Contains("寻路错误, 物体不在场景范围内!"));
}

// The search against the full enumeration on seeded layouts: 1 to 5 floors, 0 to 8
// bridges, x on a coarse grid for many equal costs or anywhere, ends on floors, in gaps
// (corrected, or kept during a story scene) and starts on floors or bridges, both ways.
TEST_F(PathFindingTest, FindingChoosesWhatTheFullEnumerationChooses) {
    // Counts the non-empty comparisons and the searches that stored fewer routes than the
    // enumeration found; both are checked at the end so that the test cannot pass on trivial
    // picks.
    size_t compared = 0, cut = 0;
    for (unsigned seed = 1; seed <= 900; ++seed) {
        std::mt19937 random(seed);
        const int floors = 1 + static_cast<int>(seed % 5);
        // Dividing by 5 first lets the bridge count change independently of the floor count: seed
        // 7 gives 3 floors and 1 bridge, seed 12 gives 3 floors and 2.
        const int bridges = static_cast<int>(seed / 5 % 9);
        // Zero means no grid. Otherwise x is rounded to multiples of 100 or 250, which makes equal
        // costs frequent and so tests the tie rule.
        const float grid = seed % 3 == 0 ? 0.0f : (seed % 3 == 1 ? 100.0f : 250.0f);
        const RouteLayout layout = MakeRouteLayout(floors, bridges, seed, grid);
        Finder().Init(false, layout.floors, Make("player"));
        std::uniform_real_distribution<float> angle(0, 60.0f * static_cast<float>(floors));
        std::uniform_real_distribution<float> x(-20, 1020);
        for (int pick = 0; pick < 8; ++pick) {
            SceneMainData::isPlayingStoryC = pick % 4 == 3;
            // The braces fix the order of the draws, x before angle, so a seed gives the same
            // points on each run.
            Vec2 begin{grid > 0 ? std::round(x(random) / grid) * grid : x(random), angle(random)};
            Vec2 end{grid > 0 ? std::round(x(random) / grid) * grid : x(random), angle(random)};
            if (pick == 0) {
                // The first two picks use the layout's own ends, once in each direction. The
                // random points are drawn before this, so the later picks do not depend on it.
                begin = layout.begin, end = layout.end;
            } else if (pick == 1) {
                begin = layout.end, end = layout.begin;
            }
            const PathTree* start = Finder().GetInPath(begin);
            // The enumeration needs a start node, and a start off the graph has its own test.
            if (start == nullptr) {
                continue;
            }
            ExhaustiveRoutes reference;
            // The enumeration gets the corrected end, whereas Finding takes the raw one and
            // corrects it itself. The direction comes from the raw angles.
            const Route want = reference.Find(*start, begin, Finder().GetNewEnd(end), begin.y <= end.y);
            const Route got = Finder().Finding(begin, end, false, false);
            ASSERT_EQ(got, want) << "seed " << seed << " pick " << pick;
            ASSERT_LE(Finder().allPoses.size(), reference.Count());
            if (!want.empty()) {
                ASSERT_FALSE(Finder().allPoses.empty());
                // The last stored route is the cheapest found, so it must be the one returned.
                EXPECT_EQ(Finder().allPoses.back(), got);
            }
            compared += want.empty() ? 0 : 1;
            cut += Finder().allPoses.size() < reference.Count() ? 1 : 0;
        }
    }
    EXPECT_GT(compared, 1000u) << "most picks reach their end";
    EXPECT_GT(cut, 100u) << "many searches leave dearer branches early";
}

// The same on the benchmark's own layouts (100, 1 000 and 10 000 route nodes per shape),
// in both directions.
TEST_F(PathFindingTest, FindingChoosesWhatTheFullEnumerationChoosesOnTheBenchmarkLayouts) {
    for (const RouteShape& shape : BenchmarkRouteShapes()) {
        const RouteLayout layout = MakeRouteLayout(shape.floors, shape.bridges, RouteSeed(shape));
        Finder().Init(false, layout.floors, Make("player"));
        for (bool upward : {true, false}) {
            const Vec2 begin = upward ? layout.begin : layout.end;
            const Vec2 end = upward ? layout.end : layout.begin;
            ExhaustiveRoutes reference;
            const Route want =
                reference.Find(*Finder().GetInPath(begin), begin, Finder().GetNewEnd(end), upward);
            // Two empty routes would compare equal and prove nothing, so the reference must have
            // found one first.
            ASSERT_FALSE(want.empty()) << shape.name << " " << shape.floors << "x" << shape.bridges;
            EXPECT_EQ(Finder().Finding(begin, end, false, false), want)
                << shape.name << " " << shape.floors << "x" << shape.bridges << (upward ? " up" : " down");
        }
    }
}

TEST_F(PathFindingTest, UnreachableEndAndNoFloors) {
    // Floors without bridges give two separate nodes: the start is found but the end cannot be
    // reached. That is an empty route without an error, unlike a start outside the graph.
    Floors cut = MakeFloors({MakeFloor({0, 100, 10, 40}, 60), MakeFloor({0, 100, 70, 100}, 60)});
    Finder().Init(false, cut, Make("player"));
    log.Clear();
    EXPECT_TRUE(Finder().Finding(Vec2{30, 20}, Vec2{30, 80}, false, false).empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << "nothing logged";

    PathFinding& fresh = PathFinding::Instance();
    // Instance() returns the same finder that was initialised above, so the flag is cleared to
    // show that Init without floors does not set it. The old nodes must go too.
    fresh.isInit = false;
    fresh.Init(false, MakeFloors({}), Make("player"));
    EXPECT_FALSE(fresh.isInit);
    EXPECT_TRUE(fresh.allpath.empty());
    EXPECT_TRUE(fresh.Finding(Vec2{30, 20}, Vec2{30, 80}, false, false).empty());
}

TEST_F(PathFindingTest, OffFloorTest) {
    Finder().Init(false, Layout(), Make("player"));
    // True means off the floors. x 20.05 is inside the strip 19.9..20.1, yet a bridge does not
    // count as floor here.
    EXPECT_TRUE(Finder().IsOutPos(Vec2{20.05f, 50})) << "on a bridge's strip";
    EXPECT_FALSE(Finder().IsOutPos(Vec2{10, 20}));
    EXPECT_TRUE(Finder().IsOutPos(Vec2{10, 40.1f})) << "the upper bound is open here";
    EXPECT_FLOAT_EQ(Finder().GetNewEnd(Vec2{10, 40.1f}).y, 40.1f) << "but an end there is kept";
    // This flag turns the test off: angle 55 lies in the gap between the floors and is still not
    // reported.
    SceneMainData::isGoToUnionWarIsland = true;
    EXPECT_FALSE(Finder().IsOutPos(Vec2{10, 55}));
    // Both differences must be small: 0.05 in x passes, 0.1 does not.
    EXPECT_TRUE(PathFinding::isNear(Vec2{1, 1}, Vec2{1.05f, 1.005f}));
    EXPECT_FALSE(PathFinding::isNear(Vec2{1, 1}, Vec2{1.1f, 1}));
}

TEST_F(SceneTest, PlatformHeights) {
    SceneMainData::floorDatas = MakeFloors({MakeFloor({0, 100, 10, 40}, 60)});
    ItemPosData figure;
    figure.item = Make("figure");
    engine::SceneObject* scale = Make("scale", figure.item.Get());
    auto panels = std::make_shared<std::vector<std::shared_ptr<HighPanel>>>();
    auto p = std::make_shared<HighPanel>();
    // The platform rises from x 10 to 20, stays level to 40 and falls until 50, with 6 as its full
    // height.
    p->one = 10, p->two = 20, p->three = 40, p->four = 50, p->hight = 6, p->width = 10, p->begin = 25;
    panels->push_back(p);
    SceneHigh::Instance().clear();
    figure.currentPos = Vec2{30, 25};
    SceneHigh::Instance().SetPosByBegin(figure);
    EXPECT_FLOAT_EQ(figure.item->GetTransform().LocalPosition().z, 0) << "nothing before Init";
    SceneHigh::Instance().Init(panels);
    struct Case {
        float x;
        int floor;
        bool mounted;
        float depth, tilt;
    };
    const Case cases[] = {
        {15, 0, true, -3, 24}, {30, 0, false, -6, 0}, {45, 0, true, -3, -22}, {18.5f, 0, false, -5.1f, 0},
        {55, 0, true, 0, 0},   {20, 0, false, -6, 0}, {10, 0, false, 0, 0},   {30, 1, true, 0, 0},
    };
    // Height appears as negative depth, in proportion along a ramp: at x 18.5 it is 8.5 / 10 of 6,
    // so -5.1. At 15 and 45 it is half, -3. On another floor the platform has no effect.
    for (const Case& c : cases) {
        figure.currentPos.x = c.x;
        figure.Floor = c.floor;
        figure.showmount = c.mounted;
        // Starting from a tilt of 7 and a depth of -1 shows what is written: an unmounted figure
        // keeps its 7, a mounted one off the ramps is set back to 0, and the depth is set even
        // when it is 0.
        scale->GetTransform().SetLocalEulerAngles({0, 0, 7});
        figure.item->GetTransform().SetLocalPosition({c.x, 2, -1});
        SceneHigh::Instance().SetItemPosDataHight(figure);
        EXPECT_NEAR(figure.item->GetTransform().LocalPosition().z, c.depth, 1e-4) << c.x << " " << c.floor;
        EXPECT_FLOAT_EQ(figure.item->GetTransform().LocalPosition().y, 2);
        const float tilt = scale->GetTransform().LocalEulerAngles().z - (c.mounted ? c.tilt : 7);
        // Angles may be read back a full turn away, such as 338 for -22. Adding 540, taking the
        // remainder by 360 and subtracting 180 maps such a difference of 360 to 0.
        EXPECT_NEAR(std::fmod(tilt + 540.0f, 360.0f) - 180.0f, 0, 1e-3) << c.x;
    }
    figure.Floor = 0;
    figure.currentPos.x = 42;
    figure.item->GetTransform().SetLocalPosition({42, 0, 0});
    SceneHigh::Instance().SetIsInHighFloor(figure);
    // At x 42 the falling ramp would give 8 / 10 of 6, so -4.8; this call treats the level part as
    // 3 longer and gives the full -6.
    EXPECT_FLOAT_EQ(figure.item->GetTransform().LocalPosition().z, -6) << "the top reaches 43";
    SceneHigh::Instance().clear();
}

}  // namespace
}  // namespace farsail::testing
