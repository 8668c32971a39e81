// Serialised asset storage and key-value files: the byte tables, story and skill
// graphs and point files are decoded through here while scenes and battles load.
#include <benchmark/benchmark.h>
#include "platform/base/PlatformService.h"

#include <memory>

#include "platform/base/AssetSource.h"
#include "platform/base/NumberFormat.h"
#include "util/PathTool.h"
#include "util/SerializeHelper1.h"

namespace {

// A byte-table-shaped asset: row key -> (id, name, weight, award list).
struct Table {
    struct Row {
        int32_t id = 0;
        std::string name;
        float weight = 0;
        std::vector<int32_t> awards;
    };
    std::vector<Row> rows;

    static constexpr std::string_view kAssetTag = "BenchTable";
    // Each count is written ahead of its elements, and the id goes out twice, as map key and as
    // field 0. Row 100002 becomes key 100002, then an array of 4: 100002, its name, 0.5 and the
    // array 2, 3, 4.
    void PackAsset(farsail::asset::Writer& w) const {
        w.Map(rows.size());
        for (const Row& r : rows) {
            w.Int(r.id);
            w.Array(4);
            w.Int(r.id);
            w.Str(r.name);
            w.Float(r.weight);
            w.Array(r.awards.size());
            for (int32_t a : r.awards) {
                w.Int(a);
            }
        }
    }
    // Reads the map's values only, taking the id from field 0, and keeps the stored order. Rows
    // are appended without clearing, so the table should start empty.
    void UnpackAsset(const farsail::asset::Node& n) {
        size_t size = n.MapSize();
        rows.reserve(size);
        for (size_t i = 0; i < size; ++i) {
            farsail::asset::Node v = n.Value(i);
            // Must agree with the Array(4) in PackAsset; a field added there needs a new index
            // here too.
            v.ExpectFields(4);
            Row r;
            r.id = v.Field(0, "id").Int32();
            r.name = v.Field(1, "name").Str();
            r.weight = v.Field(2, "weight").Float();
            farsail::asset::Node awards = v.Field(3, "awards");
            for (size_t j = 0; j < awards.ArraySize(); ++j) {
                r.awards.push_back(awards.At(j).Int32());
            }
            rows.push_back(std::move(r));
        }
    }
};

std::string SampleTable() {
    Table t;
    for (int32_t i = 0; i < 20000; ++i) {
        // Weights are multiples of 0.25 up to 4999.75, which a float holds exactly.
        t.rows.push_back(
            {100000 + i, "港口补给" + farsail::Format(i), 0.25f * static_cast<float>(i), {i, i + 1, i + 2}});
    }
    return SerializeHelper1::FormatInstanceToMemory(t);
}

void BM_DecodeByteTable(benchmark::State& state) {
    // Encoded once before the loop, so only decoding is timed; throughput counts encoded bytes.
    const std::string bytes = SampleTable();
    for (auto _ : state) {
        auto t = SerializeHelper1::MemoryToInstance<Table>(bytes);
        benchmark::DoNotOptimize(t);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeByteTable)->Unit(benchmark::kMillisecond);

void BM_ReadKeyValueFile(benchmark::State& state) {
    auto source = std::make_shared<farsail::MemoryAssetSource>();
    std::string text;
    for (int32_t i = 0; i < 10000; ++i) {
        // Entries are joined by "|" with none before the first; i = 2 appends "|2↕1_6.5#12.25#2".
        text += (i ? "|" : "") + farsail::Format(i) + "↕1_" + farsail::Format(i * 3) + ".5#12.25#2";
    }
    // Copied, not moved: text.size() is still needed for the throughput below.
    source->tables["monsterPoint1001"] = text;
    farsail::PlatformService<farsail::AssetSource>::Install(source);
    for (auto _ : state) {
        // Emptied every round so that the list does not grow with the iteration count.
        source->requests.clear();
        benchmark::DoNotOptimize(PathTool::ReadToDicStr("monsterPoint1001"));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    // Uninstalls the in-memory source, so benchmarks run later in this process do not read from
    // it.
    farsail::PlatformService<farsail::AssetSource>::Reset();
}
BENCHMARK(BM_ReadKeyValueFile)->Unit(benchmark::kMillisecond);

}  // namespace
