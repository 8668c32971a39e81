// The route search inside a scene (PathFinding::Finding) against Boost.Graph's
// astar_search and dijkstra_shortest_paths on the same graph, timed alternately in
// the same loop. Layouts are seeded and layered: F floors, each with B bridges to the
// floor above at random x; the search goes from floor 0 to the top floor. The Boost
// graph has the start, both waypoints of every bridge and the end as vertices, and one
// edge per step a route can take, weighted |dx|; A* uses |x - end x| as its heuristic.
// Every pair of runs checks that both find the same cost.
//   counters: "boost/ours" (Boost's time divided by ours; above 1: ours is faster),
//             "routes" (the candidate routes the exhaustive search enumerates).
// Sizes whose single search passes 100 ms are left out.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "scene/PathFinding.h"
#include "scene/SceneData.h"
#include "scene/SceneMainData.h"

namespace {

using farsail::engine::Vec2;
using Clock = std::chrono::steady_clock;
using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                    boost::property<boost::edge_weight_t, float>>;

constexpr float kSector = 60;
constexpr float kLength = 1000;

struct Layout {
    std::shared_ptr<std::vector<std::shared_ptr<SecneFloorData>>> floors;
    std::vector<std::vector<float>> centres;  // bridge centres per floor (all but the last)
    Vec2 begin, end;
};

std::shared_ptr<OneFloorData> Bounds(float left, float right, float down, float up) {
    auto b = std::make_shared<OneFloorData>();
    b->leftPos->x = left;
    b->rightPos->x = right;
    b->downPos->x = down;
    b->upPos->x = up;
    return b;
}

Layout MakeLayout(int floors, int bridges, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> x(10, kLength - 10);
    Layout layout;
    layout.floors = std::make_shared<std::vector<std::shared_ptr<SecneFloorData>>>();
    for (int i = 0; i < floors; ++i) {
        const float base = kSector * static_cast<float>(i);
        auto floor = std::make_shared<SecneFloorData>();
        floor->floor = Bounds(0, kLength, base + 10, base + 40);
        floor->rotaAngle = kSector;
        if (i + 1 < floors) {
            floor->bridges = std::make_shared<std::vector<std::shared_ptr<OneFloorData>>>();
            layout.centres.emplace_back();
            for (int b = 0; b < bridges; ++b) {
                const float c = x(random);
                floor->bridges->push_back(Bounds(c - 3, c + 3, base + 40, base + 70));
                layout.centres.back().push_back(c);
            }
        }
        layout.floors->push_back(floor);
    }
    layout.begin = Vec2{x(random), 25};
    layout.end = Vec2{x(random), kSector * static_cast<float>(floors - 1) + 25};
    return layout;
}

struct BoostGraph {
    Graph graph;
    std::vector<float> xs;  // x of every vertex
    std::size_t start = 0, end = 0;
};

BoostGraph MakeGraph(const Layout& layout) {
    BoostGraph g;
    auto vertex = [&](float x) {
        g.xs.push_back(x);
        return boost::add_vertex(g.graph);
    };
    auto edge = [&](std::size_t a, std::size_t b) {
        boost::add_edge(a, b, std::fabs(g.xs[b] - g.xs[a]), g.graph);
    };
    g.start = vertex(layout.begin.x);
    std::vector<std::size_t> previousUps = {g.start};
    for (const std::vector<float>& floor : layout.centres) {
        std::vector<std::size_t> ups;
        for (float c : floor) {
            const std::size_t down = vertex(c);
            const std::size_t up = vertex(c);
            for (std::size_t from : previousUps) {
                edge(from, down);
            }
            edge(down, up);
            ups.push_back(up);
        }
        previousUps = ups;
    }
    g.end = vertex(layout.end.x);
    for (std::size_t from : previousUps) {
        edge(from, g.end);
    }
    return g;
}

float RouteCost(Vec2 begin, const PathFinding::Route& route) {
    float cost = 0, previous = begin.x;
    for (const Vec2& p : route) {
        cost += std::fabs(p.x - previous);
        previous = p.x;
    }
    return cost;
}

float Dijkstra(const BoostGraph& g) {
    std::vector<float> distance(boost::num_vertices(g.graph));
    boost::dijkstra_shortest_paths(g.graph, g.start, boost::distance_map(distance.data()));
    return distance[g.end];
}

struct FoundEnd {};
class StopAtEnd : public boost::default_astar_visitor {
public:
    explicit StopAtEnd(std::size_t end) : m_end(end) {}
    void examine_vertex(std::size_t v, const Graph&) const {
        if (v == m_end) {
            throw FoundEnd{};
        }
    }

private:
    std::size_t m_end;
};

float AStar(const BoostGraph& g) {
    std::vector<float> distance(boost::num_vertices(g.graph));
    const float endX = g.xs[g.end];
    auto heuristic = [&](std::size_t v) { return std::fabs(g.xs[v] - endX); };
    try {
        boost::astar_search(g.graph, g.start, heuristic,
                            boost::distance_map(distance.data()).visitor(StopAtEnd(g.end)));
    } catch (const FoundEnd&) {
    }
    return distance[g.end];
}

template <class F>
double Time(F&& f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct World {
    World() {
        farsail::engine::Log::SetEcho(false);
        SceneMainData::sceneType = tableMenu::scene_type::MainCity;
        SceneMainData::isPlayingStoryC = false;
    }
    farsail::engine::Engine engine;
};

void Check(bool same, const char* what) {
    if (!same) {
        std::fprintf(stderr, "route_finding_bench: %s found another cost\n", what);
        std::abort();
    }
}

void BM_Finding(benchmark::State& state, bool aStar) {
    World world;
    const int floors = static_cast<int>(state.range(0));
    const int bridges = static_cast<int>(state.range(1));
    const Layout layout = MakeLayout(floors, bridges, 1000u * static_cast<unsigned>(floors) + bridges);
    const BoostGraph graph = MakeGraph(layout);
    PathFinding& finder = PathFinding::Instance();
    finder.Init(false, layout.floors, nullptr);
    double ours = 0, boost = 0;
    for (auto _ : state) {
        PathFinding::Route route;
        ours += Time([&] { route = finder.Finding(layout.begin, layout.end, false, false); });
        float other = 0;
        boost += Time([&] { other = aStar ? AStar(graph) : Dijkstra(graph); });
        Check(std::fabs(RouteCost(layout.begin, route) - other) <= 1e-2f * (1 + other), aStar ? "A*" : "Dijkstra");
    }
    state.counters["boost/ours"] = ours > 0 ? boost / ours : 0;
    state.counters["ours us"] = ours * 1e6 / static_cast<double>(state.iterations());
    state.counters["boost us"] = boost * 1e6 / static_cast<double>(state.iterations());
    state.counters["routes"] = static_cast<double>(finder.allPoses.size());
}

// Registers the sizes whose one search stays within 100 ms (growing F per B until one passes).
bool RegisterSizes() {
    World world;
    for (int bridges = 1; bridges <= 6; ++bridges) {
        for (int floors = 2; floors <= 8; ++floors) {
            const Layout layout = MakeLayout(floors, bridges, 1000u * static_cast<unsigned>(floors) + bridges);
            PathFinding& finder = PathFinding::Instance();
            finder.Init(false, layout.floors, nullptr);
            const double once = Time([&] { benchmark::DoNotOptimize(finder.Finding(layout.begin, layout.end, false, false)); });
            if (once > 0.1) {
                break;
            }
            benchmark::RegisterBenchmark("Finding_vs_Dijkstra", [](benchmark::State& s) { BM_Finding(s, false); })
                ->Args({floors, bridges})
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark("Finding_vs_AStar", [](benchmark::State& s) { BM_Finding(s, true); })
                ->Args({floors, bridges})
                ->Unit(benchmark::kMicrosecond);
        }
    }
    return true;
}

const bool registered = RegisterSizes();

}  // namespace
