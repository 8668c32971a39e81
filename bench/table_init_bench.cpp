// TableMgr start-up over a fixture set sized like the shipped game: all 320
// registry tables (200 rows each, made from each row class's column list) and
// translation tables of 100 000 (translateAll), 20 000 (gamemsg) and 5 000 rows
// (the others), all served from memory. Init runs for English, the language
// with the most entries; ReadAllTab reads the 320 tables whole.
#include <benchmark/benchmark.h>
#include "platform/base/PlatformService.h"

#include <map>
#include <memory>
#include <string>

#include "boot/Config.h"
#include "platform/base/NumberFormat.h"
#include "tables/RowFormat.h"
#include "tables/TableTextSource.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/RowList.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "tables/rows/TableName.gen.h"

namespace {

using farsail::Format;
using farsail::tables::CellKind;
using farsail::tables::RowFormat;

// Separators of the table text format. Both builders below put them only between cells and between
// rows, so a text ends right after its last cell, with no trailing row mark.
const std::string kCell = "\xE2\x86\x95";
const std::string kRow = "\xE2\x8B\x9A\r\n";

// Makes a text of `rows` rows with `format.cellCount` cells each. Cell positions that no column
// claims still get a filler, so the later cells keep their index.
std::string MakeRows(const RowFormat& format, int rows) {
    std::string out;
    for (int r = 0; r < rows; ++r) {
        if (r) {
            out += kRow;
        }
        for (int16_t cell = 0; cell < format.cellCount; ++cell) {
            if (cell) {
                out += kCell;
            }
            const farsail::tables::Column* column = nullptr;
            // The scan runs to the end, so if two columns name the same cell the later one decides
            // its kind; null means no column reads this cell.
            for (const auto& c : format.columns) {
                if (c.cell == cell) {
                    column = &c;
                }
            }
            // Tested before the column's kind: the first cell is the row's key and must differ
            // from row to row, so it counts from 1 whatever its column says.
            if (cell == 0) {
                out += Format(r + 1);
            } else if (column == nullptr) {
                out += "-";
            } else if (column->kind == CellKind::Text) {
                // Row index 7, cell 3 gives "文本_7_3". The text differs by row and cell until the
                // row index reaches 500, where it starts to repeat.
                out += "文本_" + Format(r % 500) + "_" + Format(static_cast<int32_t>(cell));
            } else if (column->kind == CellKind::Float) {
                out += "1.5";
            } else {
                // Every kind other than text and float gets a whole number from 0 to 999.
                out += Format(r % 1000);
            }
        }
    }
    return out;
}

// Cell 0 is numbered first, so `keyCell` 0 means the row number is the key and no "hero_" cell is
// written. With `keyCell` 1 the first row starts "1", "hero_0_name", "中文文本0_2".
std::string Translation(int rows, int cells, int keyCell) {
    std::string out;
    for (int r = 0; r < rows; ++r) {
        if (r) {
            out += kRow;
        }
        for (int c = 0; c < cells; ++c) {
            if (c) {
                out += kCell;
            }
            if (c == 0) {
                out += Format(r + 1);
            } else if (c == keyCell) {
                out += "hero_" + Format(r) + "_name";
            } else {
                out += "中文文本" + Format(r) + "_" + Format(c);
            }
        }
    }
    return out;
}

std::shared_ptr<farsail::tables::MemoryTableTextSource> Fixtures() {
    // Built on the first call and shared by both benchmarks. The static pointer keeps the texts
    // alive after a benchmark resets the service.
    static const auto source = [] {
        std::map<std::string_view, const RowFormat*> formats;
        farsail::tables::ForEachRowClass(
            [&]<typename R>() { formats[R::Format().className] = &R::Format(); });
        auto texts = std::make_shared<farsail::tables::MemoryTableTextSource>();
        for (const farsail::tables::TableInfo& info : farsail::tables::AllTables()) {
            // `at` throws for a row class missing from the list, so a mismatch stops the run
            // instead of leaving a table out.
            texts->Set(std::string(info.asset), MakeRows(*formats.at(info.rowClass), 200));
        }
        texts->Set("translateAll", Translation(100000, 5, 1));
        texts->Set("gamemsg", Translation(20000, 5, 0));
        texts->Set("msgsinprefab", Translation(5000, 5, 0));
        texts->Set("guidemsg", Translation(5000, 4, 0));
        texts->Set("storychinese", Translation(5000, 5, 0));
        // These two use another layout: an id range, a colon and a name, each entry closed by a
        // comma and a line break.
        texts->Set("battle/battleTable", "1-1000:battle/b_1,\r\n1001-2000:battle/b_2,\r\n");
        texts->Set("explore/exploreTable", "1-1000:explore/e_1,\r\n");
        return texts;
    }();
    return source;
}

void BM_TableMgrInit(benchmark::State& state) {
    farsail::PlatformService<farsail::tables::TableTextSource>::Install(Fixtures());
    // The language is global state, so it is saved here and put back after the loop for whatever
    // runs next in the process.
    const Language language = Config::language;
    Config::language = Language::English;
    size_t entries = 0;
    for (auto _ : state) {
        // Emptying both singletons is kept off the clock, and each timed Init starts from cleared
        // state.
        state.PauseTiming();
        TableCache::Instance().clear();
        TableMgr::Instance().clear();
        state.ResumeTiming();
        TableMgr::Instance().Init();
        entries = TableMgr::Instance().configMscs->size();
    }
    state.counters["configMscs"] = static_cast<double>(entries);
    Config::language = language;
    TableMgr::Instance().clear();
    TableCache::Instance().clear();
    farsail::PlatformService<farsail::tables::TableTextSource>::Reset();
}
BENCHMARK(BM_TableMgrInit)->Unit(benchmark::kMillisecond);

void BM_ReadAllTab(benchmark::State& state) {
    farsail::PlatformService<farsail::tables::TableTextSource>::Install(Fixtures());
    for (auto _ : state) {
        TableCache::Instance().ReadAllTab();
    }
    state.counters["tables"] = farsail::tables::kTableNameCount;
    // The cache is a singleton that outlives this function; it is emptied so the tables don't stay
    // in memory during later benchmarks.
    TableCache::Instance().clear();
    farsail::PlatformService<farsail::tables::TableTextSource>::Reset();
}
BENCHMARK(BM_ReadAllTab)->Unit(benchmark::kMillisecond);

}  // namespace
