// The task conditions on a realistic player: 300 heroes wearing 3 000 equipment
// pieces, a bag of items, and a few thousand distinct condition strings of the kinds
// the achievement, side-task, daily-task and unlock tables hold.
//   BM_AssertCachedBesideUncached: every condition evaluated with TaskData.Assert,
//     the parse cache warm, beside the same pass with the cache emptied before each
//     condition; "ratio" is the uncached time over the cached time.
//   BM_RefreshBesideDomParse/0 and /1: RefreshTaskDataMain of the 3 000-piece
//     equipment map (0) and the 300-hero map (1), beside RapidJSON's plain DOM parse
//     of the same text (full precision, as ours rounds numbers correctly); "ratio" is
//     the DOM parse time over ours (per pair).
#include <benchmark/benchmark.h>

#include <rapidjson/document.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "data/AllValueData.h"
#include "data/generated/TreeData_Root.gen.h"
#include "features/TaskData.h"
#include "features/tasks/ConditionParse.h"
#include "features/tasks/TaskDataMain.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Log.h"
#include "tables/RowFormat.h"
#include "tables/TableTextSource.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"

namespace {

using Clock = std::chrono::steady_clock;

// Six pieces per hero make 1 800 worn ones, which leaves 1 200 of the 3 000 spare. Player checks
// its load against both numbers.
constexpr int kHeroes = 300;
constexpr int kPieces = 3000;
// These keys precede each map in the text given to SetDataByServerJson. The refresh benchmark
// passes the equipment and hero keys again, and each must stay paired with its own map's text.
constexpr std::int32_t kUserEquips = -416420480;
constexpr std::int32_t kHaveHeroDic = 1501018624;
constexpr std::int32_t kItemlist = 1631601920;

// One table row of R with the named cells set.
template <typename R>
std::string Row(std::initializer_list<std::pair<std::string_view, std::string>> values) {
    // Places values by each column's cell number, not by its position in the column list. Cells
    // without a value stay empty, and a name the format does not have is ignored without notice.
    const farsail::tables::RowFormat& format = R::Format();
    std::vector<std::string> cells(static_cast<std::size_t>(format.cellCount));
    for (const auto& [name, value] : values) {
        for (const auto& column : format.columns) {
            if (column.name == name) {
                cells[static_cast<std::size_t>(column.cell)] = value;
            }
        }
    }
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Empty cells still get their separator, so later cells keep their positions when the row
        // is read back.
        out += (i ? "\xE2\x86\x95" : "") + cells[i];
    }
    return out;
}

std::string Join(const std::vector<std::string>& rows) {
    std::string out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        out += (i ? "\xE2\x8B\x9A\r\n" : "") + rows[i];
    }
    return out;
}

// Builds the equipment map as JSON. Serials start at 100000 and the ids cycle through 500 to 517,
// the 18 equip rows that Player installs.
std::string EquipMap() {
    std::string out = "{";
    for (int i = 0; i < kPieces; ++i) {
        const int serial = 100000 + i;
        // Must agree with the EquipSerId values in HeroMap. Piece 15 has serial 100015 and wearer
        // 1000 + 15 / 6 = 1002; HeroMap gives hero 1002, where h is 2, the serial 100000 + 2 * 6 +
        // 3 in its fourth slot.
        const int wearer = i < kHeroes * 6 ? 1000 + i / 6 : 0;  // six worn per hero, the rest spare
        out += (i ? "," : "") + std::string("\"") + std::to_string(serial) +
               "\":{\"Key\":" + std::to_string(serial) + ",\"Id\":" + std::to_string(500 + i % 18) +
               ",\"Lv\":" + std::to_string(1 + i % 60) + ",\"State\":0,\"Race\":" + std::to_string(i % 4) +
               ",\"HeroId\":" + std::to_string(wearer) +
               ",\"Additions\":[{\"Key\":1,\"AddType\":2,\"ValueType\":1,\"Value\":12.5},{\"Key\":2,"
               "\"AddType\":5,"
               "\"ValueType\":0,\"Value\":30}],\"Exp\":" +
               std::to_string(i * 7) + ",\"AwakenLv\":" + std::to_string(i % 3) + "}";
    }
    return out + "}";
}

// Builds the hero map as JSON, with ids 1000 to 1299 that match the hero rows and six worn serials
// per hero, numbered without gaps across heroes.
std::string HeroMap() {
    std::string out = "{";
    for (int h = 0; h < kHeroes; ++h) {
        const int id = 1000 + h;
        out += (h ? "," : "") + std::string("\"") + std::to_string(id) + "\":{\"Key\":" + std::to_string(id) +
               ",\"Lv\":" + std::to_string(1 + h % 90) + ",\"Star\":" + std::to_string(1 + h % 7) +
               ",\"Qua\":" + std::to_string(3 + h % 3) +
               ",\"Hp\":120000,\"Att\":8000,\"Def\":5000,\"Power\":" + std::to_string(50000 + h * 131) +
               ",\"Equips\":{";
        for (int p = 0; p < 6; ++p) {
            out += (p ? "," : "") + std::string("\"") + std::to_string(p + 1) +
                   "\":{\"Key\":" + std::to_string(p + 1) +
                   ",\"EquipSerId\":" + std::to_string(100000 + h * 6 + p) + "}";
        }
        out += "},\"InsDic\":{},\"Fashion\":0}";
    }
    return out + "}";
}

// Distinct condition strings of the kinds the tables hold.
const std::vector<std::string>& Conditions() {
    // Built on the first call and kept, so the benchmark loop gets a reference and string building
    // stays out of the timing.
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out;
        // Gives 400 * 10 = 4 000 strings. Those starting with 3 repeat after 280 values of i and
        // those starting with 5 after 90, so 3 570 of them differ.
        for (int i = 0; i < 400; ++i) {
            out.push_back("1_" + std::to_string(410000 + i % 120) + "_" + std::to_string(1 + i));
            out.push_back("2_" + std::to_string(100000 + i) + "_" + std::to_string(10 + i));
            out.push_back("3_" + std::to_string(1 + i % 7) + "_" + std::to_string(1 + i % 40));
            out.push_back("5_" + std::to_string(1 + i % 90) + "_" + std::to_string(1 + i % 30));
            out.push_back("12_" + std::to_string(1000 + i % kHeroes) + "_" + std::to_string(1 + i % 7));
            out.push_back("17_3066_" + std::to_string(1 + i % 60) + "_" + std::to_string(1 + i));
            out.push_back("17_3069_" + std::to_string(1 + i % 60) + "_" + std::to_string(2 + i));
            out.push_back("13_" + std::to_string(100000 + i) + "_" + std::to_string(5 + i));
            out.push_back("14_" + std::to_string(3000 + i) + "_" + std::to_string(1 + i % 20));
            out.push_back("17_" + std::to_string(3000 + i % 40) + "_" + std::to_string(1 + i));
        }
        return out;
    }();
    return list;
}

// Sets up the tables first, then an empty tree, and only then applies the server text, so the rows
// are available while the maps are taken in.
struct Player {
    Player() {
        auto tables = std::make_shared<farsail::tables::MemoryTableTextSource>();
        std::vector<std::string> heroes, equips;
        for (int h = 0; h < kHeroes; ++h) {
            heroes.push_back(Row<Table::hero>({{"id", std::to_string(1000 + h)},
                                               {"hero_classify", std::to_string(1 + h % 4)},
                                               {"hero_quality", std::to_string(3 + h % 3)}}));
        }
        for (int e = 0; e < 18; ++e) {
            // Quality rises every six ids, from 3 to 5, while the part cycles through 1 to 6, so
            // each quality has one row for each part.
            equips.push_back(Row<Table::equip>({{"id", std::to_string(500 + e)},
                                                {"equip_type", std::to_string(1 + e % 4)},
                                                {"equip_part_type", std::to_string(1 + e % 6)},
                                                {"quality", std::to_string(3 + e / 6)},
                                                {"star", std::to_string(1 + e % 5)}}));
        }
        tables->Set("hero", Join(heroes));
        tables->Set("equip", Join(equips));
        tables->Set("back_prop", Row<Table::back_prop>({{"id", "1"}}));
        farsail::PlatformService<farsail::tables::TableTextSource>::Install(tables);
        TableCache::Instance().clear();
        AllValueData::Instance().rootData = std::make_shared<TreeData::Root>();
        std::string items = "{";
        for (int i = 0; i < 500; ++i) {
            // The second range continues with the same i, so the ids are 100000 to 100249 and then
            // 410250 to 410499.
            const int id = i < 250 ? 100000 + i : 410000 + i;
            items += (i ? "," : "") + std::string("\"") + std::to_string(id) +
                     "\":{\"Key\":" + std::to_string(id) + ",\"Num\":" + std::to_string(i * 3) +
                     ",\"Add\":" + std::to_string(i * 5) + ",\"Reduce\":1}";
        }
        items += "}";
        equipText = EquipMap();
        heroText = HeroMap();
        const std::string P = "\xE2\x9C\x9F";
        // The text alternates key and body with P between all parts: items, then equipment, then
        // heroes. A new map needs both its key and its body here.
        auto applied = AllValueData::Instance().SetDataByServerJson(
            std::to_string(kItemlist) + P + items + P + std::to_string(kUserEquips) + P + equipText + P +
                std::to_string(kHaveHeroDic) + P + heroText,
            "bench");
        // Compares the entry counts with the constants, so a map that arrived only in part is
        // reported as well as a refused text.
        if (!applied || TaskDataMain::Instance().userEquips.size() != kPieces ||
            TaskDataMain::Instance().haveHeros.size() != kHeroes) {
            farsail::engine::Log::Error("condition_bench: the player did not load");
        }
    }
    // Both texts are kept after loading because the refresh benchmark feeds them in again.
    std::string equipText;
    std::string heroText;
};

Player& ThePlayer() {
    // Built on first use and shared by both benchmarks, whichever runs first. Each calls this
    // before its loop, so the load is not timed.
    static Player player;
    return player;
}

// Times two passes over the same conditions in each iteration. Only the cached pass is reported as
// the iteration time; the uncached one shows in the counters.
void BM_AssertCachedBesideUncached(benchmark::State& state) {
    ThePlayer();
    TaskData& data = TaskData::Instance();
    const TaskData::Dic dic{{3001, 5}, {3010, 2}};
    const auto& conditions = Conditions();
    double cachedSeconds = 0;
    double uncachedSeconds = 0;
    int held = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (const std::string& c : conditions) {
            // Adding up the results, which DoNotOptimize reads at the end, keeps the calls from
            // being optimised away.
            held += data.Assert(c, &dic) ? 1 : 0;
        }
        auto t1 = Clock::now();
        for (const std::string& c : conditions) {
            // Emptying the cache before each condition makes even repeated strings parse again.
            // The cost of emptying counts as uncached time.
            farsail::tasks::ClearConditionCache();
            held += data.Assert(c, &dic) ? 1 : 0;
        }
        auto t2 = Clock::now();
        // The uncached pass leaves at most its last condition in the cache, so without this the
        // next iteration's cached pass would have to parse nearly everything.
        for (const std::string& c : conditions) {
            farsail::tasks::ParseCondition(c);  // warm again, outside the timing
        }
        cachedSeconds += std::chrono::duration<double>(t1 - t0).count();
        uncachedSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    benchmark::DoNotOptimize(held);
    // Counts one pass per iteration, which is what each of the two time sums covers. If the passes
    // took 2 ms and 10 ms, the ratio would be 5.
    const double evaluations =
        static_cast<double>(state.iterations()) * static_cast<double>(conditions.size());
    state.counters["conditions"] = static_cast<double>(conditions.size());
    // The value is already a rate, so the counter carries no rate flag that would divide it by
    // time again.
    state.counters["cached_per_second"] = benchmark::Counter(evaluations / cachedSeconds);
    state.counters["uncached_per_second"] = benchmark::Counter(evaluations / uncachedSeconds);
    state.counters["ratio"] = uncachedSeconds / cachedSeconds;
}
BENCHMARK(BM_AssertCachedBesideUncached)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RefreshBesideDomParse(benchmark::State& state) {
    Player& player = ThePlayer();
    // Argument 1 selects the hero map and 0 the equipment map; text and key have to switch
    // together.
    const bool heroes = state.range(0) == 1;
    const std::string& text = heroes ? player.heroText : player.equipText;
    const std::int32_t key = heroes ? kHaveHeroDic : kUserEquips;
    TaskData& data = TaskData::Instance();
    double oursSeconds = 0;
    double domSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        data.RefreshTaskDataMain(key, text);
        auto t1 = Clock::now();
        {
            // The inner block destroys the document before t2 is taken, so the DOM time includes
            // freeing the tree.
            rapidjson::Document doc;
            doc.Parse<rapidjson::kParseFullPrecisionFlag>(text.data(), text.size());
            benchmark::DoNotOptimize(doc.HasParseError());
        }
        auto t2 = Clock::now();
        oursSeconds += std::chrono::duration<double>(t1 - t0).count();
        domSeconds += std::chrono::duration<double>(t2 - t1).count();
        // Only our refresh counts as iteration time, so the bytes per second reported below
        // describe it and not the DOM parse.
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["entries"] = static_cast<double>(heroes ? TaskDataMain::Instance().haveHeros.size()
                                                           : TaskDataMain::Instance().userEquips.size());
    // The average DOM parse in milliseconds per iteration, in the same unit as the reported time
    // so that the two can be read side by side.
    state.counters["dom_ms"] = 1000 * domSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = domSeconds / oursSeconds;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RefreshBesideDomParse)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
