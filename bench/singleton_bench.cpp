// Singleton look-ups: managers are reached through Instance() on every call path.
#include <benchmark/benchmark.h>

#include "boot/Single2.h"
#include "boot/SingleMono2.h"
#include "platform/engine/Engine.h"

namespace {

// Times one Instance() call plus a counter increment, for a Single2 type and for a SingleMono2
// type used while an engine is alive.
struct Manager : Single2<Manager> {
    int calls = 0;
};

struct Scheduler : SingleMono2<Scheduler> {
    int calls = 0;
};

void BM_Single2Instance(benchmark::State& state) {
    for (auto _ : state) {
        ++Manager::Instance().calls;
    }
    benchmark::DoNotOptimize(Manager::Instance().calls);
}
BENCHMARK(BM_Single2Instance);

void BM_SingleMono2Instance(benchmark::State& state) {
    farsail::engine::Engine engine;
    // A look-up that searched the scene would show its cost against these 1000 objects.
    for (int i = 0; i < 1000; ++i) {
        engine.CreateObject("filler");
    }
    for (auto _ : state) {
        ++Scheduler::Instance().calls;
    }
    benchmark::DoNotOptimize(Scheduler::Instance().calls);
}
BENCHMARK(BM_SingleMono2Instance);

}  // namespace
