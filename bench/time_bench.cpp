// Time texts that countdowns write every half second, the game-day cut, and the
// scheduler's cost per frame with many waits and repeats, plus a Loom hand-off batch.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "util/GameTime.h"
#include "util/Loom.h"
#include "util/MonoTool.h"
#include "util/TimeTool.h"

namespace {

void BM_CutTimeNowToEnd(benchmark::State& state) {
    const farsail::DateTime end = TimeTool::SerUtcTime().AddSeconds(2 * 86400 + 3725);
    for (auto _ : state) {
        benchmark::DoNotOptimize(TimeTool::CutTimeNowToEnd(end));
    }
}
BENCHMARK(BM_CutTimeNowToEnd);

void BM_GetStampString(benchmark::State& state) {
    int64_t t = 1700000000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GameTime::GetStampString(t++, true, true));
    }
}
BENCHMARK(BM_GetStampString);

void BM_GetDayBeginTime(benchmark::State& state) {
    int64_t t = 1700000000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GameTime::GetDayBeginTime(t += 977));
    }
}
BENCHMARK(BM_GetDayBeginTime);

// One frame with 1000 repeats every frame and 1000 short waits restarted as they end.
void BM_SchedulerFrame(benchmark::State& state) {
    farsail::engine::Log::SetEcho(false);
    farsail::engine::Engine engine;
    MonoTool& mono = MonoTool::Instance();
    int ticks = 0;
    for (int i = 0; i < 1000; ++i) {
        mono.UpdateCall([&] { ++ticks; });
    }
    std::function<void()> rewait = [&] { mono.Wait(0.05f, rewait); };
    for (int i = 0; i < 1000; ++i) {
        mono.Wait(0.05f, rewait);
    }
    for (auto _ : state) {
        engine.Step(1.0f / 60);
    }
    benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_SchedulerFrame)->Unit(benchmark::kMicrosecond);

// 1000 immediate and 100 delayed actions handed over and run in one frame.
void BM_LoomBatch(benchmark::State& state) {
    farsail::engine::Log::SetEcho(false);
    farsail::engine::Engine engine;
    Loom::Instance().Init();
    int ran = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            Loom::QueueOnMainThread([&] { ++ran; });
        }
        for (int i = 0; i < 100; ++i) {
            Loom::QueueOnMainThread([&] { ++ran; }, 0.001f);
        }
        engine.Step(1.0f / 60);
        engine.Step(1.0f / 60);
    }
    benchmark::DoNotOptimize(ran);
}
BENCHMARK(BM_LoomBatch)->Unit(benchmark::kMicrosecond);

}  // namespace
