// The route search inside a scene (PathFinding::Finding) against Boost.Graph's
// astar_search and dijkstra_shortest_paths on the same graph, timed in the same loop,
// the side that runs first alternating per iteration. Layouts are the tests' seeded
// layered ones (tests/scene/RouteLayouts.h): one bridge per floor, two floors with many
// bridges, three floors with many bridges, each at 100, 1 000 and 10 000 route nodes;
// the search goes from floor 0 to the top floor. The Boost graph has the start, both
// waypoints of every bridge and the end as vertices, and one edge per step a route can
// take, weighted |dx|; A* uses |x - end x| as its heuristic and stops at the end. Every
// pair of runs checks that both find the same cost (the tests check the route itself
// against the full enumeration on these layouts).
//   counters: "boost/ours" (Boost's time divided by ours; above 1: ours is faster),
//             "kept" (the routes the search kept, each the cheapest when found).
// Below them, route finding between scenes on seeded scene graphs and its table set-up
// (see there).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#include <boost/graph/breadth_first_search.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include "AlternatingPair.h"
#include "TableRow.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "scene/AllScenePathFind.h"
#include "scene/PathFinding.h"
#include "scene/RouteLayouts.h"
#include "scene/SceneData.h"
#include "scene/SceneMainData.h"
#include "tables/TableTextSource.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "tables/rows/TableMenu.gen.h"

namespace {

using farsail::engine::Vec2;
using Clock = std::chrono::steady_clock;
using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                    boost::property<boost::edge_weight_t, float>>;

using farsail::testing::RouteLayout;
using farsail::testing::RouteShape;

struct BoostGraph {
    Graph graph;
    std::vector<float> xs;  // x of every vertex
    std::size_t start = 0, end = 0;
};

BoostGraph MakeGraph(const RouteLayout& layout) {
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

void BM_Finding(benchmark::State& state, const RouteShape& shape, bool aStar) {
    World world;
    const RouteLayout layout =
        farsail::testing::MakeRouteLayout(shape.floors, shape.bridges, farsail::testing::RouteSeed(shape));
    const BoostGraph graph = MakeGraph(layout);
    PathFinding& finder = PathFinding::Instance();
    finder.Init(false, layout.floors, nullptr);
    double ours = 0, boost = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        PathFinding::Route route;
        float other = 0;
        auto runOurs = [&] {
            ours += Time([&] { route = finder.Finding(layout.begin, layout.end, false, false); });
        };
        auto runBoost = [&] { boost += Time([&] { other = aStar ? AStar(graph) : Dijkstra(graph); }); };
        farsail::bench::InTurn(oursFirst, runOurs, runBoost);
        Check(std::fabs(RouteCost(layout.begin, route) - other) <= 1e-2f * (1 + other),
              aStar ? "A*" : "Dijkstra");
    }
    state.counters["boost/ours"] = ours > 0 ? boost / ours : 0;
    state.counters["ours us"] = ours * 1e6 / static_cast<double>(state.iterations());
    state.counters["boost us"] = boost * 1e6 / static_cast<double>(state.iterations());
    state.counters["kept"] = static_cast<double>(finder.allPoses.size());
    state.counters["nodes"] = static_cast<double>(finder.allpath.size());
}

bool RegisterSizes() {
    for (const RouteShape& shape : farsail::testing::BenchmarkRouteShapes()) {
        const std::string name = std::string(shape.name) + "/" + std::to_string(shape.floors) + "x" +
                                 std::to_string(shape.bridges);
        benchmark::RegisterBenchmark(("Finding_vs_Dijkstra/" + name).c_str(), [shape](benchmark::State& s) {
            BM_Finding(s, shape, false);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("Finding_vs_AStar/" + name).c_str(), [shape](benchmark::State& s) {
            BM_Finding(s, shape, true);
        })->Unit(benchmark::kMicrosecond);
    }
    return true;
}

const bool registered = RegisterSizes();

// ---------------------------------------------------------------- between scenes
// Seeded scene graphs of N scenes: a random tree (each scene linked from an earlier one)
// plus N/2 extra portal links, ids from 10000. AllScenePathFind::Finding (depth first,
// the first chain found) against Boost's breadth_first_search and dijkstra_shortest_paths
// (unit weights) over the same links, both directions, as the search walks them.
//   counters: "boost/ours" per peer, "ours us", "extra hops" (how much longer the first
//   chain found is than the shortest: a reported figure, not a goal).

using SceneGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                                         boost::property<boost::edge_weight_t, int>>;

struct Scenes {
    SceneGraph graph;
    int begin = 0, end = 0;
};

Scenes MakeScenes(int count, unsigned seed) {
    std::mt19937 random(seed);
    Scenes s;
    s.graph = SceneGraph(static_cast<std::size_t>(count));
    AllScenePathFind& finder = AllScenePathFind::Instance();
    finder.AllSceneNodes.clear();
    std::vector<PathNode*> nodes;
    for (int i = 0; i < count; ++i) {
        auto node = std::make_shared<PathNode>();
        node->sceneId = 10000 + i;
        nodes.push_back(node.get());
        finder.AllSceneNodes.insert_or_assign(node->sceneId, node);
    }
    auto link = [&](int a, int b) {
        if (a == b ||
            std::find(nodes[a]->childs.begin(), nodes[a]->childs.end(), nodes[b]) != nodes[a]->childs.end()) {
            return;
        }
        nodes[a]->childs.push_back(nodes[b]);
        nodes[b]->parents.push_back(nodes[a]);
        boost::add_edge(static_cast<std::size_t>(a), static_cast<std::size_t>(b), 1, s.graph);
    };
    for (int i = 1; i < count; ++i) {
        link(std::uniform_int_distribution<int>(0, i - 1)(random), i);
    }
    for (int e = 0; e < count / 2; ++e) {
        link(std::uniform_int_distribution<int>(0, count - 1)(random),
             std::uniform_int_distribution<int>(0, count - 1)(random));
    }
    s.begin = 0;
    s.end = count - 1;
    return s;
}

int BfsHops(const Scenes& s) {
    std::vector<int> hops(boost::num_vertices(s.graph), -1);
    hops[static_cast<std::size_t>(s.begin)] = 0;
    boost::breadth_first_search(
        s.graph, static_cast<std::size_t>(s.begin),
        boost::visitor(boost::make_bfs_visitor(boost::record_distances(hops.data(), boost::on_tree_edge()))));
    return hops[static_cast<std::size_t>(s.end)];
}

int DijkstraHops(const Scenes& s) {
    std::vector<int> distance(boost::num_vertices(s.graph));
    boost::dijkstra_shortest_paths(s.graph, static_cast<std::size_t>(s.begin),
                                   boost::distance_map(distance.data()));
    return distance[static_cast<std::size_t>(s.end)];
}

void BM_SceneFinding(benchmark::State& state, bool dijkstra) {
    World world;
    const int count = static_cast<int>(state.range(0));
    const Scenes scenes = MakeScenes(count, 77u + static_cast<unsigned>(count));
    AllScenePathFind& finder = AllScenePathFind::Instance();
    double ours = 0, boost = 0;
    std::size_t chain = 0;
    int shortest = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        std::vector<std::int32_t> found;
        auto runOurs = [&] {
            ours += Time([&] { found = finder.Finding(10000 + scenes.begin, 10000 + scenes.end); });
        };
        auto runBoost = [&] {
            boost += Time([&] { shortest = dijkstra ? DijkstraHops(scenes) : BfsHops(scenes); });
        };
        farsail::bench::InTurn(oursFirst, runOurs, runBoost);
        chain = found.size();
        if (found.empty() || found.back() != 10000 + scenes.end) {
            std::fprintf(stderr, "route_finding_bench: no chain between scenes\n");
            std::abort();
        }
    }
    state.counters["boost/ours"] = ours > 0 ? boost / ours : 0;
    state.counters["ours us"] = ours * 1e6 / static_cast<double>(state.iterations());
    state.counters["boost us"] = boost * 1e6 / static_cast<double>(state.iterations());
    state.counters["extra hops"] = static_cast<double>(chain) - shortest;
    AllScenePathFind::Instance().clear();
}

BENCHMARK_CAPTURE(BM_SceneFinding, vs_bfs, false)
    ->Arg(50)
    ->Arg(500)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFinding, vs_dijkstra, true)
    ->Arg(50)
    ->Arg(500)
    ->Arg(5000)
    ->Unit(benchmark::kMicrosecond);

// Init over a 500-row scene table: each scene lists two NPCs, a building and two portals.
void BM_SceneInit(benchmark::State& state) {
    World world;
    auto texts = std::make_shared<farsail::tables::MemoryTableTextSource>();
    auto rows = [](const std::vector<std::string>& list) {
        std::string out;
        for (std::size_t i = 0; i < list.size(); ++i) out += (i ? "\xE2\x8B\x9A\r\n" : "") + list[i];
        return out;
    };
    std::vector<std::string> scenes, portals, events, npcs, buildings;
    constexpr int kScenes = 500;
    for (int i = 0; i < kScenes; ++i) {
        const int id = 10000 + i;
        const std::string p1 = farsail::Format(2 * i + 1), p2 = farsail::Format(2 * i + 2);
        scenes.push_back(farsail::bench::Row<Table::scene>(
            {{"id", farsail::Format(id)},
             {"npcIds", farsail::Format(3 * i + 1) + "_" + farsail::Format(3 * i + 2)},
             {"buidings", farsail::Format(i + 1)},
             {"protaIIds", p1 + "_" + p2},
             {"scene_type", "1"}}));
        portals.push_back(
            farsail::bench::Row<Table::portal>({{"id", p1}, {"gotoScene", farsail::Format(100000 + i)}}));
        portals.push_back(
            farsail::bench::Row<Table::portal>({{"id", p2}, {"gotoScene", farsail::Format(200000 + i)}}));
        events.push_back(farsail::bench::Row<Table::fun_event>(
            {{"id", farsail::Format(100000 + i)}, {"param", farsail::Format(10000 + (i + 1) % kScenes)}}));
        events.push_back(farsail::bench::Row<Table::fun_event>(
            {{"id", farsail::Format(200000 + i)}, {"param", farsail::Format(10000 + (i * 7) % kScenes)}}));
        npcs.push_back(
            farsail::bench::Row<Table::npc>({{"id", farsail::Format(3 * i + 1)}, {"npc_event", "0"}}));
        npcs.push_back(
            farsail::bench::Row<Table::npc>({{"id", farsail::Format(3 * i + 2)}, {"npc_event", "0"}}));
        buildings.push_back(
            farsail::bench::Row<Table::building>({{"id", farsail::Format(i + 1)}, {"fun_event", "0"}}));
    }
    texts->Set("scene", rows(scenes));
    texts->Set("portal", rows(portals));
    texts->Set("fun_event", rows(events));
    texts->Set("npc", rows(npcs));
    texts->Set("building", rows(buildings));
    farsail::PlatformService<farsail::tables::TableTextSource>::Install(texts);
    TableCache::Instance().clear();
    TableCache::Instance().sceneTable();
    for (auto _ : state) {
        AllScenePathFind::Instance().Init();
        benchmark::DoNotOptimize(AllScenePathFind::Instance().AllSceneNodes.size());
    }
    state.counters["nodes"] = static_cast<double>(AllScenePathFind::Instance().AllSceneNodes.size());
    AllScenePathFind::Instance().clear();
    TableCache::Instance().clear();
    farsail::PlatformService<farsail::tables::TableTextSource>::Reset();
}
BENCHMARK(BM_SceneInit)->Unit(benchmark::kMicrosecond);

}  // namespace
