// The remote error log's hot path under bursts: eight threads handing entries to the
// log's handler, the frame thread's drain, and the dedupe hash. Peers in the same
// process, alternating: the engine's MainThreadQueue.Post of the same entries (and its
// drain doing the same per-entry work) and std::hash over the same texts.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "AlternatingPair.h"
#include "platform/engine/MainThreadQueue.h"
#include "tools/log/WLog.h"
#include "util/TimeTool.h"

namespace {

using farsail::engine::LogLevel;

constexpr int kThreads = 8;
constexpr int kPerThread = 125;  // one burst: 1000 entries, the hand-over queue's size
constexpr int kDistinct = 40;    // many repeats

struct Entry {
    std::string message;
    std::string stack;
    LogLevel level;
};

std::vector<Entry> Entries() {
    std::vector<Entry> out;
    const LogLevel kinds[] = {LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Exception,
                              LogLevel::Assert};
    for (int i = 0; i < kThreads * kPerThread; ++i) {
        const int d = i % kDistinct;
        out.push_back(Entry{"NullReferenceException: object " + std::to_string(d) + " was not set",
                            "at Game.Update () [0x000" + std::to_string(d) + "] in Update.cs:42",
                            kinds[d % 5]});
    }
    return out;
}

template <class F>
void OnEightThreads(const std::vector<Entry>& entries, F&& write) {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = t * kPerThread; i < (t + 1) * kPerThread; ++i) {
                write(entries[static_cast<size_t>(i)]);
            }
        });
    }
    for (std::thread& th : threads) {
        th.join();
    }
}

// Every text already answered a moment ago: the drain counts, filters, hashes and drops.
void Prime(WLog& log, const std::vector<Entry>& entries) {
    log._Log = log._Warning = log._Error = log._Assert = log._Exception = true;
    for (const Entry& e : entries) {
        log.RememberReply(WLog::Hash(WLog::EntryText(e.level, e.message, e.stack)),
                          TimeTool::SerNowUtcTimeInt());
    }
}

void BM_LogBurstHandOver(benchmark::State& state) {
    const std::vector<Entry> entries = Entries();
    WLog log;
    Prime(log, entries);
    farsail::engine::MainThreadQueue queue;
    std::unordered_map<size_t, int32_t> seen;
    farsail::bench::Pair hand;
    farsail::bench::Pair drain;
    bool oursFirst = true;
    for (auto _ : state) {
        auto runOurs = [&] {
            hand.ours += farsail::bench::Pair::Time([&] {
                OnEightThreads(entries,
                               [&](const Entry& e) { log.CaptureLogThread(e.message, e.stack, e.level); });
            });
            drain.ours += farsail::bench::Pair::Time([&] { log.Drain(); });
        };
        auto runPeer = [&] {
            hand.peer += farsail::bench::Pair::Time([&] {
                OnEightThreads(entries, [&](const Entry& e) {
                    queue.Post([&seen, message = e.message, stack = e.stack, level = e.level] {
                        const std::string text = WLog::EntryText(level, message, stack);
                        benchmark::DoNotOptimize(seen.find(std::hash<std::string>{}(text)));
                    });
                });
            });
            drain.peer += farsail::bench::Pair::Time([&] { queue.Drain(); });
        };
        // Each side hands over and drains in turn; which side goes first alternates.
        farsail::bench::InTurn(oursFirst, runOurs, runPeer);
    }
    hand.ReportBoth(state, kThreads * kPerThread);
    state.counters["drain peer/ours"] = drain.ours > 0 ? drain.peer / drain.ours : 0;
    state.counters["drain ours us/frame"] =
        state.iterations() > 0 ? drain.ours * 1e6 / static_cast<double>(state.iterations()) : 0;
    state.counters["drain peer us/frame"] =
        state.iterations() > 0 ? drain.peer * 1e6 / static_cast<double>(state.iterations()) : 0;
    benchmark::DoNotOptimize(log.count);
}
BENCHMARK(BM_LogBurstHandOver)->UseRealTime()->Iterations(100);  // 100 000 entries

void BM_DedupeHash(benchmark::State& state) {
    std::vector<std::string> texts;
    for (const Entry& e : Entries()) {
        texts.push_back(WLog::EntryText(e.level, e.message, e.stack));
    }
    farsail::bench::Pair pair;
    uint64_t sink = 0;
    for (auto _ : state) {
        pair.Run(
            [&] {
                for (const std::string& t : texts) {
                    sink += WLog::Hash(t);
                }
            },
            [&] {
                for (const std::string& t : texts) {
                    sink += std::hash<std::string_view>{}(t);
                }
            });
    }
    benchmark::DoNotOptimize(sink);
    pair.ReportBoth(state, static_cast<double>(texts.size()));
}
BENCHMARK(BM_DedupeHash);

}  // namespace
