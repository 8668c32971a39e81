#pragma once
// Seeded layered floor layouts for the route search, shared by its tests and its
// benchmark, and the full enumeration the search must agree with.
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "scene/PathFinding.h"
#include "scene/SceneData.h"

namespace farsail::testing {

// F floors 60 degrees apart (each 1000 wide, angles base+10 .. base+40), B bridges of
// width 6 from each floor but the last to the next one at random centres; begin on
// floor 0 and end on the top floor, both at random x.
struct RouteLayout {
    std::shared_ptr<std::vector<std::shared_ptr<SecneFloorData>>> floors;
    std::vector<std::vector<float>> centres;  // bridge centres per floor (all but the last)
    engine::Vec2 begin, end;
};

inline std::shared_ptr<OneFloorData> RouteBounds(float left, float right, float down, float up) {
    auto b = std::make_shared<OneFloorData>();
    b->leftPos->x = left;
    b->rightPos->x = right;
    b->downPos->x = down;
    b->upPos->x = up;
    return b;
}

// grid > 0 rounds every x to a multiple of grid, so that routes tie often.
inline RouteLayout MakeRouteLayout(int floors, int bridges, unsigned seed, float grid = 0) {
    constexpr float kSector = 60;
    constexpr float kLength = 1000;
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(10, kLength - 10);
    auto x = [&] {
        const float v = uniform(random);
        return grid > 0 ? std::round(v / grid) * grid : v;
    };
    RouteLayout layout;
    layout.floors = std::make_shared<std::vector<std::shared_ptr<SecneFloorData>>>();
    for (int i = 0; i < floors; ++i) {
        const float base = kSector * static_cast<float>(i);
        auto floor = std::make_shared<SecneFloorData>();
        floor->floor = RouteBounds(0, kLength, base + 10, base + 40);
        floor->rotaAngle = kSector;
        if (i + 1 < floors) {
            floor->bridges = std::make_shared<std::vector<std::shared_ptr<OneFloorData>>>();
            layout.centres.emplace_back();
            for (int b = 0; b < bridges; ++b) {
                const float c = x();
                floor->bridges->push_back(RouteBounds(c - 3, c + 3, base + 40, base + 70));
                layout.centres.back().push_back(c);
            }
        }
        layout.floors->push_back(floor);
    }
    layout.begin = engine::Vec2{x(), 25};
    layout.end = engine::Vec2{x(), kSector * static_cast<float>(floors - 1) + 25};
    return layout;
}

// The search as a full enumeration: every branch followed to its end with its own copy
// of the route, each finished route costed whole, the first of the cheapest kept. Same
// node order, end test and waypoints as PathFinding::Finding; the end is taken as given
// (already corrected) and the start node is the caller's. The walk keeps its own stack,
// depth first in node order, so a layout of any depth fits.
class ExhaustiveRoutes {
public:
    using Vec2 = engine::Vec2;
    using Route = PathFinding::Route;

    // The chosen route (empty when none reaches the end) and how many reached it.
    Route Find(const PathTree& start, Vec2 begin, Vec2 end, bool up) {
        m_begin = begin;
        m_found = false;
        m_count = 0;
        m_best.clear();
        std::vector<Branching> stack;
        Enter(stack, start, {}, end, up, true);
        while (!stack.empty()) {
            Branching& top = stack.back();
            const auto& nexts = up ? top.node->childs : top.node->parents;
            if (top.next == nexts.size()) {
                stack.pop_back();
                continue;
            }
            const PathTree& next = *nexts[top.next++];
            if (top.next == nexts.size()) {
                // The last branch takes the route itself, so a chain holds one route, not
                // one per floor.
                Route route = std::move(top.route);
                stack.pop_back();
                Enter(stack, next, std::move(route), end, up, false);
            } else {
                Enter(stack, next, top.route, end, up, false);
            }
        }
        return m_best;
    }
    std::size_t Count() const { return m_count; }

private:
    // A node reached by a route, with its next branch to follow.
    struct Branching {
        const PathTree* node;
        Route route;
        std::size_t next;
    };

    // The route arrives at `node`: offered when the node holds the end, else the node's
    // waypoints are added and it waits on the stack for its branches.
    void Enter(std::vector<Branching>& stack, const PathTree& node, Route route, Vec2 end, bool up,
               bool isBegin) {
        if (node.rect.z <= end.y && end.y <= node.rect.w) {
            const float x = end.x < node.rect.x ? node.rect.x : (end.x > node.rect.y ? node.rect.y : end.x);
            route.push_back(Vec2{x, end.y});
            Offer(std::move(route));
            return;
        }
        node.SetPos(route, up, isBegin);
        stack.push_back({&node, std::move(route), 0});
    }
    void Offer(Route route) {
        ++m_count;
        float cost = 0;
        float previous = m_begin.x;
        for (const Vec2& p : route) {
            cost += std::fabs(p.x - previous);
            previous = p.x;
        }
        if (!m_found || cost < m_bestCost) {
            m_found = true;
            m_bestCost = cost;
            m_best = std::move(route);
        }
    }

    Vec2 m_begin;
    bool m_found = false;
    float m_bestCost = 0;
    std::size_t m_count = 0;
    Route m_best;
};

// The route-node counts (floors + bridges) the benchmark is measured at, per shape.
struct RouteShape {
    const char* name;  // chain (one bridge per floor), two_floors, three_floors
    int floors, bridges;
};
inline std::vector<RouteShape> BenchmarkRouteShapes() {
    std::vector<RouteShape> shapes;
    for (int nodes : {100, 1000, 10000}) {
        // one bridge per floor: 2F - 1 nodes; two floors: 2 + B; three floors: 3 + 2B.
        shapes.push_back({"chain", nodes / 2, 1});
        shapes.push_back({"two_floors", 2, nodes - 2});
        shapes.push_back({"three_floors", 3, (nodes - 3) / 2});
    }
    return shapes;
}
inline unsigned RouteSeed(const RouteShape& shape) {
    return 1000u * static_cast<unsigned>(shape.floors) + static_cast<unsigned>(shape.bridges);
}

}  // namespace farsail::testing
