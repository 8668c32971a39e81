// The unlock gate on a 60-row unlock table whose rows hold two-condition strings.
//   BM_GateBesideEvaluator: IsUIOpenSystem of every row beside the condition evaluator
//     (TaskData.MultiAndAssert) run directly on the same strings; "peer/ours" is the
//     evaluator's time over the gate's, so close to 1 means the gate adds little.
//   BM_AnnouncementPass: one InitUnLock and one LvChangeOpenUnLockUIs pass over the
//     table (pictures only, so no request is sent); time per pass.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "AlternatingPair.h"
#include "TableRow.h"
#include "data/AllValueData.h"
#include "data/generated/TreeData_Root.gen.h"
#include "features/TaskData.h"
#include "features/guides/UnLockMgr.h"
#include "platform/base/PlatformService.h"
#include "tables/TableTextSource.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"

namespace {

constexpr int kRows = 60;
// Written in decimal at the head of the message that loads the items, in front of a separator and
// the JSON.
constexpr std::int32_t kItemlist = 1631601920;

// Keeps the condition strings beside the table made from them: first[i] and second[i] belong to
// the row with id i + 1. The evaluator side reads the vectors and the gate side goes by row id, so
// the two must stay in step.
struct Fixture {
    std::vector<std::string> first, second;
    Fixture() {
        auto tables = std::make_shared<farsail::tables::MemoryTableTextSource>();
        std::string rows;
        for (int i = 0; i < kRows; ++i) {
            // Index 13, for example, gets "1_103_6|1_203_1" here and "1_301_1|1_100_1" as its
            // second string.
            first.push_back("1_" + std::to_string(100 + i % 10) + "_" + std::to_string(i % 7) + "|1_" +
                            std::to_string(200 + i % 5) + "_" + std::to_string(i % 3));
            second.push_back("1_" + std::to_string(300 + i % 4) + "_1|1_100_1");
            // The separator goes in front of each row but the first, so the text does not end with
            // one.
            rows += (i ? "\xE2\x8B\x9A\r\n" : "") +
                    farsail::bench::Row<Table::unlock>({{"id", std::to_string(1 + i)},
                                                        {"unlock_class", "3"},
                                                        {"ArgOther", "UI" + std::to_string(i)},
                                                        {"OpenCondition1", first.back()},
                                                        {"OpenCondition2", second.back()},
                                                        {"LockImage", "pic|" + std::to_string(i)}});
        }
        tables->Set("unlock", rows);
        farsail::PlatformService<farsail::tables::TableTextSource>::Install(tables);
        TableCache::Instance().clear();
        AllValueData::Instance().rootData = std::make_shared<TreeData::Root>();
        std::string items = "{";
        // These keys are the multiples of ten from 100 to 290, with Num from 0 to 5: i = 10 gives
        // key 200 with Num 4. The loop after this one adds only ids that are not multiples of ten,
        // so no key appears twice in the object.
        for (int i = 0; i < 20; ++i) {
            const int id = 100 + i * 10;
            items += (i ? "," : "") + std::string("\"") + std::to_string(id) +
                     "\":{\"Key\":" + std::to_string(id) + ",\"Num\":" + std::to_string(i % 6) + "}";
        }
        for (int id : {101, 102, 103, 104, 105, 106, 107, 108, 109, 201, 202, 203, 204, 301, 302, 303}) {
            items += ",\"" + std::to_string(id) + "\":{\"Key\":" + std::to_string(id) +
                     ",\"Num\":" + std::to_string(id % 5) + "}";
        }
        items += "}";
        (void)AllValueData::Instance().SetDataByServerJson(std::to_string(kItemlist) + "\xE2\x9C\x9F" + items,
                                                           "bench");
    }
};

// Built on the first call and then shared: whichever benchmark runs first pays for the set-up,
// before its own timed loop starts.
Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

void BM_GateBesideEvaluator(benchmark::State& state) {
    Fixture& f = TheFixture();
    TaskData& data = TaskData::Instance();
    farsail::bench::Pair pair;
    int open = 0;
    for (auto _ : state) {
        pair.Run(
            [&] {
                for (int i = 0; i < kRows; ++i) {
                    open += UnLockMgr::IsUIOpenSystem(1 + i) ? 1 : 0;
                }
            },
            [&] {
                for (int i = 0; i < kRows; ++i) {
                    // The second string is evaluated only when the first one does not hold. The
                    // whole || expression is the condition of the ?:, so a row adds at most 1.
                    open +=
                        data.MultiAndAssert(f.first[i], nullptr) || data.MultiAndAssert(f.second[i], nullptr)
                            ? 1
                            : 0;
                }
            });
    }
    benchmark::DoNotOptimize(open);
    pair.ReportBoth(state, kRows);
}
BENCHMARK(BM_GateBesideEvaluator);

void BM_AnnouncementPass(benchmark::State& state) {
    TheFixture();
    UnLockMgr& mgr = UnLockMgr::Instance();
    std::size_t announced = 0;
    for (auto _ : state) {
        // Both containers are emptied in each iteration, so every pass starts without the names
        // left by the one before and uinameKeys.size() counts this pass alone. The clearing is
        // part of the measured time.
        mgr.uinameKeys.clear();
        mgr.openLockCondition.clear();
        mgr.InitUnLock();
        mgr.LvChangeOpenUnLockUIs(false, nullptr);
        announced += mgr.uinameKeys.size();
    }
    benchmark::DoNotOptimize(announced);
    state.counters["announced per pass"] =
        benchmark::Counter(static_cast<double>(announced) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_AnnouncementPass);

}  // namespace
