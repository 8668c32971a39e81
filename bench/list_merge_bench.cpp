// List merge of a server delta into a stored list: n stored records with distinct
// keys, a delta of n records of which half replace stored ones, a quarter remove
// stored ones and a quarter are new. The records are built
// outside the timing; the merge is the index build, the n steps and the compaction.
#include <benchmark/benchmark.h>

#include <memory>

#include "data/TreeData.h"
#include "data/ValueHandlers.h"

namespace {

std::shared_ptr<TreeData::BossRankListone> Record(std::int32_t key) {
    auto r = std::make_shared<TreeData::BossRankListone>();
    r->Key(key);
    return r;
}

void Fill(farsail::TreeListBase& stored, farsail::TreeListBase& delta, std::int32_t n) {
    for (std::int32_t k = 0; k < n; ++k) {
        stored.RawAppend(Record(k));
    }
    for (std::int32_t i = 0; i < n; ++i) {
        if (i % 4 < 2) {
            delta.RawAppend(Record(i));  // replaces a stored record
        } else if (i % 4 == 2) {
            delta.RawAppend(Record(-i));  // removes one
        } else {
            delta.RawAppend(Record(n + i));  // appended
        }
    }
}

void BM_ListMergeIntKeys(benchmark::State& state) {
    auto n = static_cast<std::int32_t>(state.range(0));
    const auto& cls = farsail::TreeMeta::Info<TreeData::BossRankListone>();
    for (auto _ : state) {
        state.PauseTiming();
        farsail::TreeListBase stored;
        farsail::TreeListBase delta;
        Fill(stored, delta, n);
        state.ResumeTiming();
        auto r = farsail::MergeListRecords(&stored, delta, cls);
        benchmark::DoNotOptimize(r.ok());
        state.PauseTiming();
        stored.clear();
        delta.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetComplexityN(n);
}
BENCHMARK(BM_ListMergeIntKeys)->Arg(10000)->Arg(30000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond)->Complexity();

std::shared_ptr<TreeData::EptTempone> TextRecord(std::string key) {
    auto r = std::make_shared<TreeData::EptTempone>();
    r->Key(std::move(key));
    return r;
}

void BM_ListMergeTextKeys(benchmark::State& state) {
    auto n = static_cast<std::int32_t>(state.range(0));
    const auto& cls = farsail::TreeMeta::Info<TreeData::EptTempone>();
    for (auto _ : state) {
        state.PauseTiming();
        farsail::TreeListBase stored;
        farsail::TreeListBase delta;
        for (std::int32_t k = 0; k < n; ++k) {
            stored.RawAppend(TextRecord("user:" + std::to_string(k)));
        }
        for (std::int32_t i = 0; i < n; ++i) {
            std::string key = "user:" + std::to_string(i % 4 == 3 ? n + i : i);
            delta.RawAppend(TextRecord(i % 4 == 2 ? "-" + key : key));
        }
        state.ResumeTiming();
        auto r = farsail::MergeListRecords(&stored, delta, cls);
        benchmark::DoNotOptimize(r.ok());
        state.PauseTiming();
        stored.clear();
        delta.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetComplexityN(n);
}
BENCHMARK(BM_ListMergeTextKeys)->Arg(10000)->Arg(30000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
