// Reading a large table text: 100 000 rows of 20 cells in the explore_scene_npc_type
// format (ints and texts, some Chinese), straight from memory.
#include <benchmark/benchmark.h>

#include <string>

#include "tables/TableReader.h"
#include "tables/rows/Rows.gen.h"
#include "util/NumberFormat.h"

namespace {

using farsail::Format;

const std::string& SyntheticTable() {
    static const std::string text = [] {
        const std::string rowFlag = "\xE2\x8B\x9A";
        const std::string cellFlag = "\xE2\x86\x95";
        std::string out;
        for (int i = 0; i < 100000; ++i) {
            std::string cells[20] = {Format(100000 + i),
                                     "普通海兽" + Format(i % 97),
                                     "Normal" + Format(i % 40),
                                     "box_1",
                                     "1_2_3",
                                     "1",
                                     "0",
                                     "300001",
                                     "5",
                                     "prefab_sea_monster",
                                     "1",
                                     Format(i % 10),
                                     "50",
                                     "3600",
                                     "300001_2|300002_5",
                                     "每日可挑战",
                                     "1",
                                     "2",
                                     "320001_100",
                                     Format(i % 1000)};
            for (int c = 0; c < 20; ++c) {
                out += cells[c];
                if (c < 19)
                    out += cellFlag;
            }
            out += rowFlag;
            out += "\r\n";
        }
        return out;
    }();
    return text;
}

void BM_ReadTableText(benchmark::State& state) {
    const std::string& text = SyntheticTable();
    size_t rows = 0;
    for (auto _ : state) {
        auto table =
            farsail::tables::ReadTableText<Table::explore_scene_npc_type>(text, {"explore_scene_npc_type"});
        rows = table->size();
        benchmark::DoNotOptimize(table);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(rows));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ReadTableText)->Unit(benchmark::kMillisecond);

}  // namespace
