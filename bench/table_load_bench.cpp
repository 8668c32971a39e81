// Reading a large table text: 100 000 rows of 20 cells in the explore_scene_npc_type
// format (ints and texts, some Chinese), straight from memory.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "AlternatingPair.h"

#include "platform/base/NumberFormat.h"
#include "tables/TableReader.h"
#include "tables/rows/Rows.gen.h"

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

// The peer: the fastest plain form of the same work. One pass with memchr for the
// separators' lead byte (both are three-byte UTF-8), std::from_chars into the same row
// classes held by value in one vector reserved for the rows counted first, and a key
// index (the first row of a key kept).
struct PlainTable {
    std::vector<Table::explore_scene_npc_type> rows;
    std::unordered_map<int32_t, uint32_t> index;
};

PlainTable PlainRead(std::string_view text) {
    using Row = Table::explore_scene_npc_type;
    using farsail::tables::CellKind;
    const farsail::tables::RowFormat& format = Row::Format();
    PlainTable table;
    // Room for every row at once: a first pass counts the row separators.
    size_t expected = 0;
    for (const char* at = text.data();
         (at = static_cast<const char*>(
              std::memchr(at, 0xE2, static_cast<size_t>(text.data() + text.size() - at)))) != nullptr;
         ++at) {
        expected += text.data() + text.size() - at >= 3 && at[1] == '\x8B' && at[2] == '\x9A' ? 1 : 0;
    }
    table.rows.reserve(expected + 1);
    table.index.reserve(expected + 1);
    constexpr size_t kMaxCells = 64;
    std::string_view cells[kMaxCells];
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        if (end - p >= 2 && p[0] == '\r' && p[1] == '\n') {
            p += 2;
        }
        // One row: cells up to the row separator (or the end of the text).
        size_t count = 0;
        const char* cell = p;
        const char* rowStart = p;
        const char* rowEnd = end;
        while (true) {
            const void* hit = std::memchr(p, 0xE2, static_cast<size_t>(end - p));
            const char* q = static_cast<const char*>(hit);
            if (q == nullptr || end - q < 3) {
                p = end;
                break;
            }
            if (q[1] == '\x86' && q[2] == '\x95') {  // cell separator
                if (count < kMaxCells) {
                    cells[count] = std::string_view(cell, static_cast<size_t>(q - cell));
                }
                ++count;
                p = cell = q + 3;
            } else if (q[1] == '\x8B' && q[2] == '\x9A') {  // row separator
                rowEnd = q;
                p = q + 3;
                break;
            } else {
                p = q + 1;
            }
        }
        if (rowEnd == rowStart) {
            continue;
        }
        if (count < kMaxCells) {
            cells[count] = std::string_view(cell, static_cast<size_t>(rowEnd - cell));
        }
        ++count;
        if (count < static_cast<size_t>(format.cellCount) || count > kMaxCells) {
            continue;
        }
        int32_t key = 0;
        std::from_chars(cells[0].data(), cells[0].data() + cells[0].size(), key);
        if (!table.index.try_emplace(key, static_cast<uint32_t>(table.rows.size())).second) {
            continue;
        }
        ITable& base = table.rows.emplace_back();
        for (const auto& column : format.columns) {
            std::string_view text = cells[static_cast<size_t>(column.cell)];
            const char* last = text.data() + text.size();
            switch (column.kind) {
                case CellKind::Int:
                    std::from_chars(text.data(), last, base.*column.i32);
                    break;
                case CellKind::Long:
                    std::from_chars(text.data(), last, base.*column.i64);
                    break;
                case CellKind::Float:
                    std::from_chars(text.data(), last, base.*column.f32);
                    break;
                case CellKind::Text:
                    (base.*column.str).assign(text);
                    break;
            }
        }
    }
    return table;
}

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Ours and the peer in turn, the side that goes first alternating ("ours ns", "peer ns"
// per row, "peer/ours"); both tables are dropped outside the timing, with the page
// faults of ours per run.
void BM_ReadTableTextBesidePlainSplit(benchmark::State& state) {
    const std::string& text = SyntheticTable();
    farsail::bench::Pair pair;
    double rows = 0;
    double faults = 0;
    for (auto _ : state) {
        farsail::tables::TablePtr<Table::explore_scene_npc_type> ours;
        PlainTable peer;
        long before = MinorFaults();
        pair.Run(
            [&] {
                ours = farsail::tables::ReadTableText<Table::explore_scene_npc_type>(
                    text, {"explore_scene_npc_type"});
            },
            [&] {
                peer = PlainRead(text);
                benchmark::DoNotOptimize(peer.rows.data());
            },
            [&](bool afterOurs) {
                if (afterOurs) {
                    faults += static_cast<double>(MinorFaults() - before);
                }
                before = MinorFaults();
            });
        if (peer.rows.size() != ours->size()) {
            state.SkipWithError("the peer read another row count");
            return;
        }
        rows = static_cast<double>(ours->size());
        // Both tables are dropped here, outside the timing.
    }
    state.counters["rows"] = rows;
    state.counters["faults"] = faults / static_cast<double>(state.iterations());
    pair.ReportBoth(state, rows);
}
BENCHMARK(BM_ReadTableTextBesidePlainSplit)->Unit(benchmark::kMillisecond);

// Bytes the table holds once read (heap growth while it is alive), over the text's bytes.
void BM_TableMemoryOverText(benchmark::State& state) {
    const std::string& text = SyntheticTable();
    double ratio = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const std::size_t before = mallinfo2().uordblks;
        auto table =
            farsail::tables::ReadTableText<Table::explore_scene_npc_type>(text, {"explore_scene_npc_type"});
        const std::size_t after = mallinfo2().uordblks;
        ratio = static_cast<double>(after - before) / static_cast<double>(text.size());
        benchmark::DoNotOptimize(table->size());
    }
    state.counters["added/text"] = ratio;
}
BENCHMARK(BM_TableMemoryOverText)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
