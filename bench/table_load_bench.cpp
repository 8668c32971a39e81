// Reading a large table text: 100 000 rows of 20 cells in the explore_scene_npc_type
// format (ints and texts, some Chinese), straight from memory.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "AlternatingPair.h"

#include "tables/TableReader.h"
#include "tables/rows/Rows.gen.h"
#include "platform/base/NumberFormat.h"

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

// The peer: a plain split on the two separators and std::from_chars into the same row
// classes, one make_shared per row, into the same table class.
farsail::tables::TablePtr<Table::explore_scene_npc_type> PlainRead(std::string_view text) {
    using Row = Table::explore_scene_npc_type;
    using farsail::tables::CellKind;
    const farsail::tables::RowFormat& format = Row::Format();
    auto table = std::make_shared<farsail::tables::TableDict<Row>>();
    std::vector<std::string_view> cells;
    auto split = [](std::string_view s, std::string_view flag, auto&& each) {
        size_t start = 0;
        while (true) {
            size_t at = s.find(flag, start);
            each(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
            if (at == std::string_view::npos) {
                return;
            }
            start = at + flag.size();
        }
    };
    split(text, "\xE2\x8B\x9A", [&](std::string_view rowText) {
        if (rowText.substr(0, 2) == "\r\n") {
            rowText.remove_prefix(2);
        }
        if (rowText.empty()) {
            return;
        }
        cells.clear();
        split(rowText, "\xE2\x86\x95", [&](std::string_view cell) { cells.push_back(cell); });
        if (cells.size() < static_cast<size_t>(format.cellCount)) {
            return;
        }
        auto row = std::make_shared<Row>();
        ITable& base = *row;
        for (const auto& column : format.columns) {
            std::string_view cell = cells[static_cast<size_t>(column.cell)];
            const char* end = cell.data() + cell.size();
            switch (column.kind) {
                case CellKind::Int:
                    std::from_chars(cell.data(), end, base.*column.i32);
                    break;
                case CellKind::Long:
                    std::from_chars(cell.data(), end, base.*column.i64);
                    break;
                case CellKind::Float:
                    std::from_chars(cell.data(), end, base.*column.f32);
                    break;
                case CellKind::Text:
                    (base.*column.str).assign(cell);
                    break;
            }
        }
        int32_t key = 0;
        std::from_chars(cells[0].data(), cells[0].data() + cells[0].size(), key);
        table->TryAdd(key, std::move(row));
    });
    return table;
}

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Ours and the peer in turn ("ours ns", "peer ns" per row, "peer/ours"), with the page
// faults of ours per run and the bytes ours adds, over the text's bytes.
void BM_ReadTableTextBesidePlainSplit(benchmark::State& state) {
    const std::string& text = SyntheticTable();
    farsail::bench::Pair pair;
    double rows = 0;
    double faults = 0;
    for (auto _ : state) {
        const long before = MinorFaults();
        farsail::tables::TablePtr<Table::explore_scene_npc_type> ours;
        pair.ours += farsail::bench::Pair::Time(
            [&] { ours = farsail::tables::ReadTableText<Table::explore_scene_npc_type>(text, {"explore_scene_npc_type"}); });
        faults += static_cast<double>(MinorFaults() - before);
        rows = static_cast<double>(ours->size());
        ours.reset();
        pair.peer += farsail::bench::Pair::Time([&] {
            auto peer = PlainRead(text);
            benchmark::DoNotOptimize(peer->size());
        });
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
        auto table = farsail::tables::ReadTableText<Table::explore_scene_npc_type>(text, {"explore_scene_npc_type"});
        const std::size_t after = mallinfo2().uordblks;
        ratio = static_cast<double>(after - before) / static_cast<double>(text.size());
        benchmark::DoNotOptimize(table->size());
    }
    state.counters["added/text"] = ratio;
}
BENCHMARK(BM_TableMemoryOverText)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
