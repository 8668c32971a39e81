// The per-frame poll of calls from the Java side: the runner pass with nothing
// waiting (one "consume"), and with 1 000 queued calls to an engine action, against
// the in-memory Java side. Peer: the same 1 000 calls made directly on the action
// from a std::deque drained under a std::mutex.
#include <benchmark/benchmark.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AlternatingPair.h"

#include "platform/android/FakeCrossAdapter.h"
#include "platform/android/FakeJava.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "sdk/adapter/AheadSetting.h"
#include "sdk/adapter/Preset.h"
#include "sdk/cross/AndroidRemotePlatform.h"

namespace {

namespace KC = Kestrin::Cross;
using farsail::android::FakeCrossAdapter;
using farsail::android::FakeJava;
using farsail::android::JavaInterop;
using farsail::android::JText;
using Kestrin::Platform::RunOnMainThread;

// Members are built in declaration order and destroyed in reverse: the engine comes first and
// outlives the rest, and `java` must precede `adapter`, which is constructed from it.
struct Rig {
    farsail::engine::Engine engine;
    farsail::PlatformServiceScope<JavaInterop, FakeJava> java =
        farsail::PlatformServiceScope<JavaInterop, FakeJava>::Make();
    FakeCrossAdapter adapter{*java};
    std::shared_ptr<KC::Export::ICrossFacade> facade = Kestrin::Platform::AndroidRemotePlatform::Create();
    int64_t sum = 0;
    int64_t actionId = 0;
    // Captures `this`, so a Rig has to stay where it was built; both benchmarks keep it as a
    // local.
    std::function<void(int32_t)> action = [this](int32_t v) { sum += v; };
    std::vector<std::vector<JText>> params;

    Rig() {
        farsail::engine::Log::SetEcho(false);
        java->SetCallLogging(false);
        facade->BaseSettings({}, &Tempra::Adapter::AheadSetting::FromRemote,
                             &Tempra::Adapter::AheadSetting::ToRemote);
        auto context = dynamic_cast<KC::Export::DelegateCrossFacade&>(*facade).Context();
        // Called for its effect, with the returned text dropped. `actionId` stays 0, so the queued
        // calls reach this action only if it is the one held under id 0; the sum check in
        // BM_ThousandQueuedCalls would show otherwise.
        context->Converter()->ValueToString(KC::TypeOf<std::function<void(int32_t)>>(),
                                            KC::Box::Of<std::function<void(int32_t)>>(action));
        engine.Step(1.0f / 60);  // the runner starts
        for (int i = 0; i < 1000; ++i) {
            params.push_back({std::to_string(i)});
        }
    }
};

void BM_EmptyPass(benchmark::State& state) {
    Rig rig;
    RunOnMainThread& runner = RunOnMainThread::Instance();
    for (auto _ : state) {
        runner.Pass();
    }
    // Rate plus invert gives elapsed seconds per pass: 1 000 000 passes in 0.05 s come out as
    // 5e-8, that is 50 ns.
    state.counters["ns per frame"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EmptyPass);

void BM_ThousandQueuedCalls(benchmark::State& state) {
    Rig rig;
    RunOnMainThread& runner = RunOnMainThread::Instance();
    std::mutex lock;
    std::deque<std::function<void()>> queue;
    int64_t peerSum = 0;
    std::function<void(int32_t)> peerAction = [&](int32_t v) { peerSum += v; };
    farsail::bench::Pair pair;
    for (auto _ : state) {
        // Queueing on both sides stays outside pair.Run, so the pair's counters cover the draining
        // alone, while the benchmark's own time per iteration includes it.
        for (int i = 0; i < 1000; ++i) {
            rig.adapter.CallEngine(rig.actionId, "call", rig.params[static_cast<size_t>(i)]);
        }
        {
            // The inner block releases the lock before pair.Run; the peer locks the same
            // non-recursive mutex there and would otherwise deadlock.
            std::lock_guard guard(lock);
            for (int i = 0; i < 1000; ++i) {
                // `i` is copied because the call runs after this loop has ended.
                queue.push_back([&peerAction, i] { peerAction(i); });
            }
        }
        pair.Run([&] { runner.Pass(); },
                 [&] {
                     std::lock_guard guard(lock);
                     while (!queue.empty()) {
                         queue.front()();
                         queue.pop_front();
                     }
                 });
    }
    // Each iteration adds 0 + 1 + ... + 999 = 499 500 to both sums, so a call that was lost,
    // repeated or still queued after the last pass makes them differ.
    if (rig.sum != peerSum) {
        state.SkipWithError("the two sides did different work");
    }
    benchmark::DoNotOptimize(rig.sum);
    pair.ReportBoth(state, 1000);
}
BENCHMARK(BM_ThousandQueuedCalls);

}  // namespace
