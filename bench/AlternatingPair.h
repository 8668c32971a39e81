#pragma once
// Alternating timer of a hot path (ours) and a peer doing the same work, both run in
// each iteration of the same loop; "peer/ours" is the peer's time divided by ours
// (above 1: ours is faster).
#include <benchmark/benchmark.h>

#include <chrono>

namespace farsail::bench {

struct Pair {
    using Clock = std::chrono::steady_clock;
    double ours = 0;
    double peer = 0;
    template <class F>
    static double Time(F&& f) {
        auto start = Clock::now();
        f();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    void Report(benchmark::State& state, double itemsPerIteration) {
        state.counters["peer/ours"] = ours > 0 ? peer / ours : 0;
        state.counters["ours items/s"] =
            ours > 0 ? itemsPerIteration * static_cast<double>(state.iterations()) / ours : 0;
    }
    // Report plus both sides' nanoseconds per item, so one line reads "name ours peer ratio".
    void ReportBoth(benchmark::State& state, double itemsPerIteration) {
        Report(state, itemsPerIteration);
        double items = itemsPerIteration * static_cast<double>(state.iterations());
        state.counters["ours ns"] = items > 0 ? ours * 1e9 / items : 0;
        state.counters["peer ns"] = items > 0 ? peer * 1e9 / items : 0;
    }
};

}  // namespace farsail::bench
