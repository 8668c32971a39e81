// The built-in badge registrations behind the server value intake: fixture tables that
// give a badge forest of about 10 000 nodes (pieces, gifts, heroes, handbook items, daily
// tasks, side lines, draws), HotCenter::Init with every built-in check, and a stream of
// 1 000 value pairs (hero, item and mission nodes) through AllValueData::SetDataByServerJson
// with the script side played natively: after every applied pair CheckSomething with
// SceneMainData::CheckSomeOneId, and for an item pair also with the item's id, as the
// script assembly passes item ids.
// The peer recomputes every badge on every pair (HotRote::CheckHotRote), what a client
// without a key registry must do. "ours, no caches" empties the skip-unchanged caches of
// the task sweeps and the draw counts before every pair, so each sweep recomputes
// everything.
// Counters: checks run per pair, the registry's Init time and the per-pair times.
#include <benchmark/benchmark.h>

#include "AlternatingPair.h"
#include "TableRow.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boot/Launch.h"
#include "data/AllValueData.h"
#include "data/generated/TreeData.gen.h"
#include "features/badges/HotCenter.h"
#include "features/badges/HotRote.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Log.h"
#include "platform/script/NativeRegistry.h"
#include "scene/SceneMainData.h"
#include "tables/TableTextSource.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "tables/rows/TableMenu.gen.h"

namespace {

using farsail::bench::Pair;
using farsail::bench::Row;

constexpr int kPairs = 1000;
constexpr int kHeroes = 400;
constexpr int kPieces = 2000;
constexpr int kProps = 2000;
constexpr int kHandbookItems = 1500;
constexpr int kDaily = 200;
constexpr int kSideLines = 60;
constexpr int kStepsPerLine = 5;
constexpr int kDraws = 40;
// The pair mark stands between a key and its value, the stream mark on both sides of a stream, and
// the row mark after each table row.
const std::string kPairMark = "\xE2\x9C\x9F";
const std::string kStreamMark = "\xE2\x99\x82";
const std::string kRowMark = "\xE2\x8B\x9A";

// PairAt writes these node keys in decimal at the front of a pair, the negative one with its minus
// sign.
constexpr int32_t kHaveHeroDic = 1501018624;
constexpr int32_t kItemlist = 1631601920;
constexpr int32_t kDailyScore = -1788871680;
constexpr int32_t kSectionId = 1853573248;

// Joins count generated rows, each closed by the row mark, and stores them under the class name
// that R's format gives, so the type argument alone decides which table is filled.
template <typename R>
void Fill(farsail::tables::MemoryTableTextSource& texts, int count,
          const std::function<std::string(int)>& row) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += row(i) + kRowMark;
    }
    texts.Set(std::string(R::Format().className), text);
}

std::shared_ptr<farsail::tables::MemoryTableTextSource> Tables() {
    auto texts = std::make_shared<farsail::tables::MemoryTableTextSource>();
    Fill<Table::hero>(*texts, kHeroes, [](int i) {
        return Row<Table::hero>({{"id", std::to_string(1000 + i)},
                                 {"hero_quality", "3"},
                                 {"Piece", std::to_string(90000 + i)},
                                 {"race", std::to_string(1 + i % 4)}},
                                "0");
    });
    Fill<Table::hero_quality>(*texts, 1, [](int) {
        return Row<Table::hero_quality>(
            {{"id", "3"}, {"MaxStar", "5"}, {"piece", "3_40"}, {"needItems", "8001_2"}}, "0");
    });
    Fill<Table::hero_up_star>(*texts, 5, [](int i) {
        return Row<Table::hero_up_star>(
            {{"id", std::to_string(i)}, {"levelPiece", "3_10"}, {"needItems", "3#8004_2"}}, "0");
    });
    // The target repeats after 400 pieces, so each hero has five: 20000, 20400, 20800, 21200 and
    // 21600 all name hero 1000.
    Fill<Table::piece>(*texts, kPieces, [](int i) {
        return Row<Table::piece>({{"id", std::to_string(20000 + i)},
                                  {"piece_type", std::to_string(1 + i % 5)},
                                  {"TargetId", std::to_string(1000 + i % kHeroes) + "_1"},
                                  {"useNum", "10"},
                                  {"CanCompose", "1"}},
                                 "0");
    });
    Fill<Table::prop>(*texts, kProps, [](int i) {
        return Row<Table::prop>({{"id", std::to_string(40000 + i)}, {"prop_type", i % 2 ? "2" : "1"}}, "0");
    });
    Fill<Table::handbook_detailed>(*texts, kHandbookItems, [](int i) {
        return Row<Table::handbook_detailed>(
            {{"id", std::to_string(60000 + i)}, {"handbook_type", std::to_string(1 + i % 3)}}, "0");
    });
    // The conditions name items 40000 to 40199, part of the id range that the item pairs push, so
    // the stream can change what these missions look at.
    Fill<Table::daily_mission>(*texts, kDaily, [](int i) {
        return Row<Table::daily_mission>(
            {{"id", std::to_string(1 + i)}, {"condition", "2_" + std::to_string(40000 + i) + "_5"}}, "0");
    });
    Fill<Table::daily_mission_system>(*texts, 1, [](int) {
        return Row<Table::daily_mission_system>({{"id", "1"}, {"awards", "20&1_1^50&1_1^80&1_1"}}, "0");
    });
    // Five rows in succession share a task type. Row 7 has id 5007, type 2 and condition
    // "1_40007_3", and pair 1 of the stream pushes that same item 40007.
    Fill<Table::side_mission>(*texts, kSideLines * kStepsPerLine, [](int i) {
        return Row<Table::side_mission>({{"id", std::to_string(5000 + i)},
                                         {"task_type", std::to_string(1 + i / kStepsPerLine)},
                                         {"condition", "1_" + std::to_string(40000 + i % 50) + "_3"},
                                         {"OpenCondition", "0"},
                                         {"Union", ""}},
                                        "0");
    });
    Fill<Table::draw_card>(*texts, kDraws, [](int i) {
        return Row<Table::draw_card>(
            {{"id", std::to_string(1 + i)}, {"drawTen", std::to_string(40000 + i) + "_10"}}, "0");
    });
    // Ten chapters of seven sections: row 8 is id 9, chapter 2, section 2. The stream sends
    // sections 1 to 60 at most, so each has a row here.
    Fill<Table::level>(*texts, 70, [](int i) {
        return Row<Table::level>({{"id", std::to_string(1 + i)},
                                  {"chapter", std::to_string(1 + i / 7)},
                                  {"section", std::to_string(1 + i % 7)}},
                                 "0");
    });
    return texts;
}

// Switches and counters shared by the benchmark and the script callback. everyBadge wins over
// dropCaches, and checks grows only on the registry path.
struct Harness {
    bool everyBadge = false;
    bool dropCaches = false;
    int64_t checks = 0;
    int32_t itemId = 0;  // the item of the pair being applied, 0 for none
};

// The registered callback takes no arguments, so it reaches the harness through this pointer. It
// points at a local of the benchmark and must be null again before that function returns; null
// makes the callback do nothing.
Harness* g_harness = nullptr;

// Looks the key up with find so that counting does not add an empty entry for a key without
// checks.
int64_t ListSize(int32_t key) {
    auto found = HotCenter::Instance().HotCheckFuncs.find(key);
    return found == HotCenter::Instance().HotCheckFuncs.end()
               ? 0
               : static_cast<int64_t>(found->second.checks.size());
}

void PlayScriptSide() {
    if (g_harness == nullptr) {
        return;
    }
    if (g_harness->everyBadge) {
        HotRote::Instance().CheckHotRote();
        return;
    }
    // Emptied on each call, so the sweeps of one pair cannot reuse what the pair before it stored.
    if (g_harness->dropCaches) {
        HotRote& rote = HotRote::Instance();
        rote.CheckSideTask_Cache.clear();
        rote.CheckDailyTask_Cache.clear();
        rote.oldDrawTreeData->clear();
    }
    const int32_t key = SceneMainData::CheckSomeOneId;
    g_harness->checks += ListSize(key);
    HotCenter::Instance().CheckSomething(key);
    // An item pair runs two lists, the one under the node key and the one under the item's own id,
    // and both count towards checks per pair.
    if (g_harness->itemId != 0) {
        g_harness->checks += ListSize(g_harness->itemId);
        HotCenter::Instance().CheckSomething(g_harness->itemId);
    }
}

struct MainCallFix {};
bool RegisterScripts() {
    farsail::script::NativeClassBuilder<MainCallFix>("MainCallFix")
        .Static("CheckSideTask", [] {})
        .Static("HotCenterCheckSomething", [] { PlayScriptSide(); })
        .Register("HotFix");
    return true;
}

// Pair i: a hero record, an item count, the daily score or the level section, in turn.
struct OnePair {
    std::string text;
    int32_t item = 0;
};

// The text depends on i alone, so all passes apply the same 1 000 pairs. Pair 1 sets item 40007 to
// 1, and pair 4 sends hero 1004 with star 4.
OnePair PairAt(int i) {
    switch (i % 4) {
        case 0: {
            const std::string hero = std::to_string(1000 + i % kHeroes);
            return {std::to_string(kHaveHeroDic) + kPairMark + "{\"" + hero + "\":{\"Key\":" + hero +
                    ",\"Star\":" + std::to_string(i % 5) + ",\"Qua\":3}}"};
        }
        case 1: {
            const int32_t item = 40000 + (i * 7) % kProps;
            const std::string id = std::to_string(item);
            return {std::to_string(kItemlist) + kPairMark + "{\"" + id + "\":{\"Key\":" + id +
                        ",\"Num\":" + std::to_string(i % 13) + "}}",
                    item};
        }
        case 2:
            return {std::to_string(kDailyScore) + kPairMark + std::to_string(i % 100)};
        default:
            return {std::to_string(kSectionId) + kPairMark + std::to_string(1 + i % 60)};
    }
}

// Applies pair i as its own stream (the script side runs after it).
void Apply(AllValueData& data, Harness& harness, int i) {
    OnePair pair = PairAt(i);
    // The callback runs inside SetDataByServerJson and reads itemId there, so it must be set
    // before the call. Clearing it afterwards keeps the id from leaking into a later call.
    harness.itemId = pair.item;
    benchmark::DoNotOptimize(data.SetDataByServerJson(kStreamMark + pair.text + kStreamMark, "push"));
    harness.itemId = 0;
}

void BM_BuiltinBadgeIntake(benchmark::State& state) {
    farsail::engine::Log::SetEcho(false);
    // The library may call this function several times while it settles the iteration count; the
    // static makes the registration happen once.
    static bool scripts = RegisterScripts();
    (void)scripts;
    // The fixture source goes in before the table cache is emptied, so tables read from here on
    // come from the fixtures.
    farsail::PlatformService<farsail::tables::TableTextSource>::Install(Tables());
    TableCache::Instance().clear();
    AllValueData& data = AllValueData::Instance();
    data.rootData = std::make_shared<TreeData::Root>();
    Launch::ResetStatics();
    HotRote::Instance().clear();
    // clear() frees the instance, so each later call asks Instance() again instead of keeping a
    // reference across it.
    HotCenter::Instance().clear();
    HotRote::Instance().HotInit();
    const double initSeconds = Pair::Time([] { HotCenter::Instance().Init(); });
    HotCenter::Instance().CanCheck = true;

    Harness harness;
    g_harness = &harness;
    // An untimed pass along the registry path. checksPerPair is taken right after it because the
    // timed passes go on adding to harness.checks.
    for (int i = 0; i < kPairs; ++i) {
        Apply(data, harness, i);
    }
    const double checksPerPair = static_cast<double>(harness.checks) / kPairs;

    Pair pair;
    double noCaches = 0;
    for (auto _ : state) {
        pair.Run(
            [&] {
                // Each side sets the flag itself, so the result does not depend on which of the
                // two runs first.
                harness.everyBadge = false;
                for (int i = 0; i < kPairs; ++i) {
                    Apply(data, harness, i);
                }
            },
            [&] {
                harness.everyBadge = true;
                for (int i = 0; i < kPairs; ++i) {
                    Apply(data, harness, i);
                }
            });
        // The peer may have run last and left everyBadge set, and then the callback would return
        // before reaching the cache clearing.
        harness.everyBadge = false;
        harness.dropCaches = true;
        // Timed on its own, outside the pair, so this third variant does not enter the peer/ours
        // ratio.
        noCaches += Pair::Time([&] {
            for (int i = 0; i < kPairs; ++i) {
                Apply(data, harness, i);
            }
        });
        harness.dropCaches = false;
    }
    pair.ReportBoth(state, kPairs);
    const double pairs = static_cast<double>(kPairs) * static_cast<double>(state.iterations());
    // Seconds become nanoseconds per pair: 0.004 s over two iterations is 4e6 ns for 2 000 pairs,
    // or 2 000 ns each.
    state.counters["no caches ns"] = pairs > 0 ? noCaches * 1e9 / pairs : 0;
    state.counters["checks/pair"] = checksPerPair;
    state.counters["Init ms"] = initSeconds * 1e3;
    // The pointer goes first, so the callback finds no harness during the teardown below. The
    // caches are emptied before the fixture source is removed.
    g_harness = nullptr;
    HotCenter::Instance().clear();
    HotRote::Instance().clear();
    TableMgr::Instance().clear();
    TableCache::Instance().clear();
    farsail::PlatformService<farsail::tables::TableTextSource>::Reset();
    data.rootData = nullptr;
}
BENCHMARK(BM_BuiltinBadgeIntake)->Unit(benchmark::kMillisecond);

}  // namespace
