// The per-frame cost of running animation steps (one step per running animation per
// frame), and the map ordering that list screens run over their rows.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "util/ListTool.h"
#include "util/toolbox/AnimationSteps.h"

namespace {

// 256 running pulse animations, each stepped once per iteration (one frame's work).
void BM_AnimationStepsPerFrame(benchmark::State& state) {
    farsail::engine::Engine engine;
    std::vector<farsail::anim::Animation> running;
    for (int i = 0; i < 256; ++i) {
        auto* o = engine.CreateObject("cell" + std::to_string(i));
        running.push_back(farsail::anim::SmallToBig(o->GetTransform(), -1e30f, 1e-6f, nullptr));
    }
    for (auto _ : state) {
        for (auto& a : running) {
            benchmark::DoNotOptimize(a.step());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(running.size()));
}
BENCHMARK(BM_AnimationStepsPerFrame);

// ListTool::Sort of a 1000-row map by a score.
void BM_ListToolSortMap(benchmark::State& state) {
    farsail::OrderedMap<int32_t, int32_t> rows;
    unsigned seed = 7;
    for (int i = 0; i < 1000; ++i) {
        seed = seed * 1103515245u + 12345u;
        rows.emplace(i, static_cast<int32_t>(seed % 10000));
    }
    auto byScore = [](const std::pair<int32_t, int32_t>& a, const std::pair<int32_t, int32_t>& b) {
        return a.second - b.second;
    };
    for (auto _ : state) {
        auto sorted = ListTool::Sort(rows, byScore);
        benchmark::DoNotOptimize(sorted.size());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ListToolSortMap);

}  // namespace
