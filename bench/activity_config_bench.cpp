// Activity configurations mapped into their classes: 40 configurations of 2-40 KB
// (task kinds with up to 200 tasks, sale-gift and reward-list kinds), beside
// RapidJSON's plain DOM parse of the same texts in the same process, alternating (with
// its full-precision flag: ours reads every number correctly rounded).
//   BM_MapBesideDomParse: "MBps" is our mapping throughput, "us_per_activity" our time
//     per configuration, "ratio" the DOM parse time over ours.
#include <benchmark/benchmark.h>

#include <rapidjson/document.h>

#include <chrono>
#include <string>
#include <vector>

#include "ActivityTexts.h"
#include "AlternatingPair.h"
#include "features/activity/ActivityConfigs.gen.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string TaskConfig(int tasks) {
    std::string out = "{\"TitleMap\":{\"1\":{\"No\":1,\"Name\":\"第一页\",\"Start\":0}},\"Tasks\":{";
    for (int i = 1; i <= tasks; ++i) {
        out += (i > 1 ? "," : "") + farsail::bench::ActivityTaskText(i);
    }
    out += "},\"ValueNoMap\":{\"a\":{\"1\":2,\"3\":4}}}";
    return out;
}

struct Corpus {
    std::vector<std::string> tasks;  // Activity::ActiveTask
    std::vector<std::string> gifts;  // Activity::ActiveGift
    std::size_t bytes = 0;
    Corpus() {
        for (int i = 0; i < 30; ++i) {
            tasks.push_back(TaskConfig(10 + i * 190 / 29));
        }
        for (int i = 0; i < 10; ++i) {
            gifts.push_back(farsail::bench::ActivityGiftConfig(15 + i * 25, 1));
        }
        for (const auto& t : tasks) bytes += t.size();
        for (const auto& g : gifts) bytes += g.size();
    }
};

void BM_MapBesideDomParse(benchmark::State& state) {
    static const Corpus corpus;
    double ours = 0;
    double peer = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        auto runOurs = [&] {
            auto start = Clock::now();
            for (const auto& t : corpus.tasks) {
                auto read = farsail::activity::ReadConfig<Activity::ActiveTask>(t);
                benchmark::DoNotOptimize(read);
            }
            for (const auto& g : corpus.gifts) {
                auto read = farsail::activity::ReadConfig<Activity::ActiveGift>(g);
                benchmark::DoNotOptimize(read);
            }
            ours += std::chrono::duration<double>(Clock::now() - start).count();
        };
        auto runPeer = [&] {
            auto start = Clock::now();
            for (const auto& t : corpus.tasks) {
                rapidjson::Document doc;
                doc.Parse<rapidjson::kParseFullPrecisionFlag>(t.data(), t.size());
                benchmark::DoNotOptimize(doc);
            }
            for (const auto& g : corpus.gifts) {
                rapidjson::Document doc;
                doc.Parse<rapidjson::kParseFullPrecisionFlag>(g.data(), g.size());
                benchmark::DoNotOptimize(doc);
            }
            peer += std::chrono::duration<double>(Clock::now() - start).count();
        };
        // The side that runs first alternates.
        farsail::bench::InTurn(oursFirst, runOurs, runPeer);
    }
    const double n = static_cast<double>(state.iterations());
    const double activities = static_cast<double>(corpus.tasks.size() + corpus.gifts.size());
    state.counters["MBps"] = ours > 0 ? static_cast<double>(corpus.bytes) * n / ours / 1e6 : 0;
    state.counters["us_per_activity"] = n > 0 ? ours / n / activities * 1e6 : 0;
    state.counters["ratio"] = ours > 0 ? peer / ours : 0;
    state.counters["KB_total"] = static_cast<double>(corpus.bytes) / 1024.0;
}
BENCHMARK(BM_MapBesideDomParse)->Unit(benchmark::kMillisecond);

}  // namespace
