// List merge (and map merge) of a server delta into a stored collection: n stored records with distinct
// keys, a delta of n records of which half replace stored ones, a quarter remove
// stored ones and a quarter are new. The records are built
// outside the timing; the merge is the index build, the n steps and the compaction.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "AlternatingPair.h"

#include <string>
#include <string_view>

#include "data/AllValueData.h"
#include "data/TreeData.h"
#include "data/ValueHandlers.h"

namespace {

std::shared_ptr<TreeData::BossRankListone> Record(std::int32_t key) {
    auto r = std::make_shared<TreeData::BossRankListone>();
    r->Key(key);
    return r;
}

// How the record keys lie: a dense range of ids, ids spread at a fixed stride (no dense
// range: the hashed index), or spread without order (a bijective scramble of the ids).
enum Keys : std::int64_t { kDense = 0, kStrided = 1, kScrambled = 2 };

std::int32_t KeyOf(std::int32_t id, std::int64_t keys) {
    switch (keys) {
        case kStrided:
            return 1000 + id * 37;
        case kScrambled:
            return static_cast<std::int32_t>((static_cast<std::uint32_t>(id) * 2654435761u) & 0x7FFFFFFFu);
        default:
            return id;
    }
}

void Fill(farsail::TreeListBase& stored, farsail::TreeListBase& delta, std::int32_t n, std::int64_t keys) {
    for (std::int32_t k = 0; k < n; ++k) {
        stored.RawAppend(Record(KeyOf(k, keys)));
    }
    for (std::int32_t i = 0; i < n; ++i) {
        if (i % 4 < 2) {
            delta.RawAppend(Record(KeyOf(i, keys)));  // replaces a stored record
        } else if (i % 4 == 2) {
            delta.RawAppend(Record(-KeyOf(i, keys)));  // removes one
        } else {
            delta.RawAppend(Record(KeyOf(n + i, keys)));  // appended
        }
    }
}

// The peer: the same merge written plainly over a vector of records and a
// std::unordered_map from key to position (replace, remove, append, then compact).
void PlainMerge(std::vector<std::shared_ptr<TreeData::BossRankListone>>& stored,
                const std::vector<std::shared_ptr<TreeData::BossRankListone>>& delta) {
    std::unordered_map<std::int32_t, std::size_t> index;
    index.reserve(stored.size() + delta.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        index.emplace(stored[i]->Key(), i);
    }
    std::vector<std::uint8_t> dead(stored.size(), 0);
    for (const auto& record : delta) {
        std::int32_t key = record->Key();
        if (key < 0) {
            auto found = index.find(-key);
            if (found != index.end()) {
                dead[found->second] = 1;
                index.erase(found);
            }
            continue;
        }
        auto [it, added] = index.try_emplace(key, stored.size());
        if (added) {
            stored.push_back(record);
            dead.push_back(0);
        } else {
            stored[it->second] = record;
        }
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (!dead[i]) {
            stored[kept++] = std::move(stored[i]);
        }
    }
    stored.resize(kept);
}

// Ours and the plain merge alternately on the same records; "ours ns" is the time per record.
void BM_ListMergeIntKeys(benchmark::State& state) {
    auto n = static_cast<std::int32_t>(state.range(0));
    const std::int64_t keys = state.range(1);
    const auto& cls = farsail::TreeMeta::Info<TreeData::BossRankListone>();
    farsail::bench::Pair pair;
    bool oursFirst = true;
    for (auto _ : state) {
        state.PauseTiming();
        farsail::TreeListBase stored;
        farsail::TreeListBase delta;
        Fill(stored, delta, n, keys);
        std::vector<std::shared_ptr<TreeData::BossRankListone>> plainStored;
        std::vector<std::shared_ptr<TreeData::BossRankListone>> plainDelta;
        for (std::size_t i = 0; i < stored.size(); ++i) {
            plainStored.push_back(std::static_pointer_cast<TreeData::BossRankListone>(stored.RawAt(i)));
        }
        for (std::size_t i = 0; i < delta.size(); ++i) {
            plainDelta.push_back(std::static_pointer_cast<TreeData::BossRankListone>(delta.RawAt(i)));
        }
        state.ResumeTiming();
        // The side that runs second finds the records in the cache: the order alternates.
        auto ours = [&] {
            pair.ours += farsail::bench::Pair::Time([&] {
                auto r = farsail::MergeListRecords(&stored, delta, cls);
                benchmark::DoNotOptimize(r.ok());
            });
        };
        auto peer = [&] {
            pair.peer += farsail::bench::Pair::Time([&] { PlainMerge(plainStored, plainDelta); });
        };
        farsail::bench::InTurn(oursFirst, ours, peer);
        state.PauseTiming();
        if (stored.size() != plainStored.size()) {
            state.SkipWithError("the merges disagree");
        }
        stored.clear();
        delta.clear();
        plainStored.clear();
        plainDelta.clear();
        state.ResumeTiming();
    }
    pair.ReportBoth(state, n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ListMergeIntKeys)
    ->ArgsProduct({{3000, 10000, 30000, 100000, 300000}, {kDense, kStrided, kScrambled}})
    ->ArgNames({"n", "keys"})
    ->Unit(benchmark::kMillisecond);

std::shared_ptr<TreeData::EptTempone> TextRecord(std::string key) {
    auto r = std::make_shared<TreeData::EptTempone>();
    r->Key(std::move(key));
    return r;
}

// The plain text-key merge: the same steps over a std::unordered_map from the records'
// key texts (views) to positions.
void PlainTextMerge(std::vector<std::shared_ptr<TreeData::EptTempone>>& stored,
                    const std::vector<std::shared_ptr<TreeData::EptTempone>>& delta) {
    std::unordered_map<std::string_view, std::size_t> index;
    index.reserve(stored.size() + delta.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        index.emplace(stored[i]->Key(), i);
    }
    std::vector<std::uint8_t> dead(stored.size(), 0);
    std::vector<std::shared_ptr<TreeData::EptTempone>> replaced;  // the index views their keys
    for (const auto& record : delta) {
        std::string_view key = record->Key();
        if (!key.empty() && key[0] == '-') {
            auto found = index.find(key.substr(1));
            if (found != index.end()) {
                dead[found->second] = 1;
                index.erase(found);
            }
            continue;
        }
        auto [it, added] = index.try_emplace(key, stored.size());
        if (added) {
            stored.push_back(record);
            dead.push_back(0);
        } else {
            replaced.push_back(std::move(stored[it->second]));
            stored[it->second] = record;
        }
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (!dead[i]) {
            stored[kept++] = std::move(stored[i]);
        }
    }
    stored.resize(kept);
}

void BM_ListMergeTextKeys(benchmark::State& state) {
    auto n = static_cast<std::int32_t>(state.range(0));
    const auto& cls = farsail::TreeMeta::Info<TreeData::EptTempone>();
    farsail::bench::Pair pair;
    bool oursFirst = true;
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
        std::vector<std::shared_ptr<TreeData::EptTempone>> plainStored;
        std::vector<std::shared_ptr<TreeData::EptTempone>> plainDelta;
        for (std::size_t i = 0; i < stored.size(); ++i) {
            plainStored.push_back(std::static_pointer_cast<TreeData::EptTempone>(stored.RawAt(i)));
        }
        for (std::size_t i = 0; i < delta.size(); ++i) {
            plainDelta.push_back(std::static_pointer_cast<TreeData::EptTempone>(delta.RawAt(i)));
        }
        state.ResumeTiming();
        auto ours = [&] {
            pair.ours += farsail::bench::Pair::Time([&] {
                auto r = farsail::MergeListRecords(&stored, delta, cls);
                benchmark::DoNotOptimize(r.ok());
            });
        };
        auto peer = [&] {
            pair.peer += farsail::bench::Pair::Time([&] { PlainTextMerge(plainStored, plainDelta); });
        };
        farsail::bench::InTurn(oursFirst, ours, peer);
        state.PauseTiming();
        if (stored.size() != plainStored.size()) {
            state.SkipWithError("the merges disagree");
        }
        stored.clear();
        delta.clear();
        plainStored.clear();
        plainDelta.clear();
        state.ResumeTiming();
    }
    pair.ReportBoth(state, n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ListMergeTextKeys)
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Arg(300000)
    ->Unit(benchmark::kMillisecond);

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
