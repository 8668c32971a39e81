// Reading a large table text: 100 000 rows of 20 cells in the explore_scene_npc_type
// format (ints and texts, some Chinese), straight from memory.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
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

// The peer: the direct reader a good engineer writes for this one table. One pass over
// the text with memchr for the separators' lead byte (both are three-byte UTF-8), each
// row's cells straight into the row class held by value (one std::from_chars per number
// cell into its field, text cells assigned), the rows' room reserved once from the text's
// size and the first row's length, and a key index (the first row of a key kept).
struct PlainTable {
    std::vector<Table::explore_scene_npc_type> rows;
    std::unordered_map<int32_t, uint32_t> index;
};

// A number cell into its field; an empty cell leaves the field at 0, a bad one fails the row.
template <typename T>
bool PlainNumber(std::string_view cell, T& field) {
    if (cell.empty()) {
        return true;
    }
    auto [ptr, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), field);
    return ec == std::errc() && ptr == cell.data() + cell.size();
}

PlainTable PlainRead(std::string_view text) {
    using Row = Table::explore_scene_npc_type;
    constexpr size_t kCells = 20;
    PlainTable table;
    std::string_view cells[kCells];
    const char* p = text.data();
    const char* const end = p + text.size();
    bool reserved = false;
    while (p < end) {
        // One row: its cells (at most kCells) up to the row separator or the end of the text.
        const char* rowStart = p;
        const char* cell = p;
        size_t count = 0;
        const char* rowEnd = end;
        while (true) {
            const char* q =
                end - p >= 3
                    ? static_cast<const char*>(std::memchr(p, 0xE2, static_cast<size_t>(end - p - 2)))
                    : nullptr;
            if (q == nullptr) {
                p = end;
                break;
            }
            if (q[1] == '\x86' && q[2] == '\x95') {  // cell separator
                if (count < kCells) {
                    cells[count] = std::string_view(cell, static_cast<size_t>(q - cell));
                }
                ++count;
                p = cell = q + 3;
            } else if (q[1] == '\x8B' && q[2] == '\x9A') {  // row separator
                rowEnd = q;
                p = q + 3;
                if (end - p >= 2 && p[0] == '\r' && p[1] == '\n') {
                    p += 2;
                }
                break;
            } else {
                p = q + 1;
            }
        }
        if (count < kCells) {
            cells[count] = std::string_view(cell, static_cast<size_t>(rowEnd - cell));
        }
        ++count;
        if (count < kCells || cells[0].empty()) {
            continue;
        }
        if (!reserved) {
            const size_t rows = text.size() / std::max<size_t>(1, static_cast<size_t>(p - rowStart));
            table.rows.reserve(rows + rows / 16 + 1);
            table.index.reserve(rows + rows / 16 + 1);
            reserved = true;
        }
        Row& row = table.rows.emplace_back();
        bool ok = PlainNumber(cells[0], row.id);
        row._name.assign(cells[1]);
        row.EnumKey.assign(cells[2]);
        row.clickbox.assign(cells[3]);
        row.Arg.assign(cells[4]);
        ok = PlainNumber(cells[5], row.IsFirstBloodAward) && ok;
        ok = PlainNumber(cells[6], row.IsMonster) && ok;
        ok = PlainNumber(cells[7], row.usePorp) && ok;
        ok = PlainNumber(cells[8], row.usePs) && ok;
        row.prefabname.assign(cells[9]);
        ok = PlainNumber(cells[10], row.explore_type) && ok;
        ok = PlainNumber(cells[11], row.DayTimes) && ok;
        ok = PlainNumber(cells[12], row.Per) && ok;
        row.RefreshInterval.assign(cells[13]);
        row.AssistAward.assign(cells[14]);
        row._DayDesc.assign(cells[15]);
        ok = PlainNumber(cells[16], row.Show) && ok;
        ok = PlainNumber(cells[17], row.npc_fight_type) && ok;
        row.reward.assign(cells[18]);
        ok = PlainNumber(cells[19], row.sort) && ok;
        if (!ok || !table.index.try_emplace(row.id, static_cast<uint32_t>(table.rows.size() - 1)).second) {
            table.rows.pop_back();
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
// per row, "peer/ours"). Both read into fresh memory: before each side, outside the
// timing, the tables of the last run are gone and the allocator hands its free pages back
// to the system (malloc_trim), so each side faults in the pages it writes (the peer's one
// large row vector is mapped afresh by the allocator anyway; ours would otherwise land in
// the blocks the last run freed). "ours faults", "peer faults": minor page faults per read.
void BM_ReadTableTextBesidePlainSplit(benchmark::State& state) {
    const std::string& text = SyntheticTable();
    farsail::bench::Pair pair;
    double rows = 0;
    double oursFaults = 0;
    double peerFaults = 0;
    // Runs `read` on fresh memory, timed, adding its faults to `faults`.
    auto fresh = [](double& seconds, double& faults, auto&& read) {
        malloc_trim(0);
        const long before = MinorFaults();
        seconds += farsail::bench::Pair::Time(read);
        faults += static_cast<double>(MinorFaults() - before);
    };
    for (auto _ : state) {
        farsail::tables::TablePtr<Table::explore_scene_npc_type> ours;
        PlainTable peer;
        farsail::bench::InTurn(
            pair.oursFirst,
            [&] {
                fresh(pair.ours, oursFaults, [&] {
                    ours = farsail::tables::ReadTableText<Table::explore_scene_npc_type>(
                        text, {"explore_scene_npc_type"});
                });
            },
            [&] {
                fresh(pair.peer, peerFaults, [&] {
                    peer = PlainRead(text);
                    benchmark::DoNotOptimize(peer.rows.data());
                });
            });
        if (peer.rows.size() != ours->size()) {
            state.SkipWithError("the peer read another row count");
            return;
        }
        rows = static_cast<double>(ours->size());
        // Both tables are dropped here, outside the timing.
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["rows"] = rows;
    state.counters["ours faults"] = oursFaults / runs;
    state.counters["peer faults"] = peerFaults / runs;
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
