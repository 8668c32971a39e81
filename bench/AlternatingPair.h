#pragma once
// Alternating timer of a hot path (ours) and a peer doing the same work, both run in
// each iteration of the same loop, the side that goes first swapping every iteration
// (Run), so neither always finds the caches the other left; "peer/ours" is the peer's
// time divided by ours (above 1: ours is faster).
#include <benchmark/benchmark.h>

#include <chrono>

namespace farsail::bench {

// Runs both sides, the first of them swapping from call to call through `oursFirst`: for
// loops that keep their own clocks (several pairs, or timed parts inside each side).
template <class Ours, class Peer>
void InTurn(bool& oursFirst, Ours&& runOurs, Peer&& runPeer) {
    if (oursFirst) {
        runOurs();
        runPeer();
    } else {
        runPeer();
        runOurs();
    }
    oursFirst = !oursFirst;
}

struct Pair {
    using Clock = std::chrono::steady_clock;
    double ours = 0;
    double peer = 0;
    bool oursFirst = true;
    template <class F>
    static double Time(F&& f) {
        auto start = Clock::now();
        f();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    // Times both sides once, the first of them alternating from call to call.
    template <class Ours, class Peer>
    void Run(Ours&& runOurs, Peer&& runPeer) {
        InTurn(
            oursFirst, [&] { ours += Time(runOurs); }, [&] { peer += Time(runPeer); });
    }
    // Run with work between the sides that belongs to the side before it: between(true)
    // after ours, between(false) after the peer.
    template <class Ours, class Peer, class Between>
    void Run(Ours&& runOurs, Peer&& runPeer, Between&& between) {
        InTurn(
            oursFirst,
            [&] {
                ours += Time(runOurs);
                between(true);
            },
            [&] {
                peer += Time(runPeer);
                between(false);
            });
    }
    // Run where each side needs its own untimed set-up right before it.
    template <class PrepareOurs, class Ours, class PreparePeer, class Peer>
    void RunPrepared(PrepareOurs&& prepareOurs, Ours&& runOurs, PreparePeer&& preparePeer, Peer&& runPeer) {
        InTurn(
            oursFirst,
            [&] {
                prepareOurs();
                ours += Time(runOurs);
            },
            [&] {
                preparePeer();
                peer += Time(runPeer);
            });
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
