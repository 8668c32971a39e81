// List merge (and map merge) of a server delta into a stored collection: n stored records with distinct
// keys, a delta of n records of which half replace stored ones, a quarter remove
// stored ones and a quarter are new. The records are built
// outside the timing; the merge is the index build, the n steps and the compaction.
#include <benchmark/benchmark.h>

#include <memory>

#include <string>

#include "data/AllValueData.h"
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
BENCHMARK(BM_ListMergeIntKeys)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Arg(300000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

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
BENCHMARK(BM_ListMergeTextKeys)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Arg(300000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The whole value handler of Our.Temp1.BossRank.BossRankList: reading the delta's JSON text
// into records, then the merge into a list of n records.
void BM_ListHandlerFromJson(benchmark::State& state) {
    auto n = static_cast<std::int32_t>(state.range(0));
    constexpr std::int32_t kBossRankList = 473935616;
    std::string json = "[";
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t key = i % 4 < 2 ? i : (i % 4 == 2 ? -i : n + i);
        json += (i ? "," : "") + std::string("{\"Key\":") + std::to_string(key) + ",\"RoleSerId\":\"s" +
                std::to_string(i) + "\",\"Score\":" + std::to_string(i * 7) + "}";
    }
    json += "]";
    AllValueData data;
    for (auto _ : state) {
        state.PauseTiming();
        data.rootData = std::make_shared<TreeData::Root>();
        auto& list = *data.rootData->Our()->Temp1()->BossRank()->BossRankList();
        for (std::int32_t k = 0; k < n; ++k) {
            list.push_back(Record(k));
        }
        state.ResumeTiming();
        auto r = data.SetOneData(kBossRankList, json);
        benchmark::DoNotOptimize(r.ok());
        state.PauseTiming();
        data.rootData.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(json.size()));
    state.SetComplexityN(n);
}
BENCHMARK(BM_ListHandlerFromJson)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// The map merge at the same sizes: half of the delta replaces stored entries, a quarter
// removes some, a quarter adds new ones.
void BM_MapMerge(benchmark::State& state) {
    auto n = static_cast<std::int32_t>(state.range(0));
    const auto& cls = farsail::TreeMeta::Info<TreeData::Itemlistone>();
    for (auto _ : state) {
        state.PauseTiming();
        farsail::TreeMapBase stored;
        farsail::TreeMapBase delta;
        for (std::int32_t k = 0; k < n; ++k) {
            (void)stored.RawInsert(std::to_string(k), std::make_shared<TreeData::Itemlistone>());
        }
        for (std::int32_t i = 0; i < n; ++i) {
            auto e = std::make_shared<TreeData::Itemlistone>();
            e->Key(i % 4 == 2 ? -1 : 1);
            (void)delta.RawInsert(std::to_string(i % 4 == 3 ? n + i : i), e);
        }
        state.ResumeTiming();
        auto r = farsail::MergeMapEntries(&stored, delta, cls);
        benchmark::DoNotOptimize(r.ok());
        state.PauseTiming();
        stored.clear();
        delta.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetComplexityN(n);
}
BENCHMARK(BM_MapMerge)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
