/*
 * Feeds small hand-written tables to TableMgr and compares the lookups it builds for story lines,
 * achievements, side missions and task items. Where a test needs rows, it stores them in texts
 * before it takes the manager from Mgr(), then calls the Init or Get methods of the lookups and
 * reads the manager's fields. Empty tables are covered as well, since the walks leave different
 * traces for them.
 */
#include <gtest/gtest.h>

#include "tables/manager/LookupFixture.h"

namespace farsail::tables {
namespace {

using testing::RowOf;
using testing::Rows;

class StoryLookupsTest : public testing::LookupFixture {
protected:
    static std::string MainRows(const std::vector<int32_t>& keys) {
        std::vector<std::string> rows;
        for (int32_t k : keys) {
            rows.push_back(RowOf<Table::main>({{"id", std::to_string(k)}, {"TableName", "main"}}));
        }
        return Rows(rows);
    }
};

TEST_F(StoryLookupsTest, LastStoryIdsPerTaskType) {
    struct Case {
        std::string table;
        int32_t type;
        std::vector<int32_t> keys;
        std::vector<int32_t> want;
    };
    const std::vector<Case> cases = {
        {"main", 0, {10101, 10102, 20101, 20102}, {10102}},  // the final line's last key is missing
        {"pub", 2, {30001, 30002, 40001}, {0, 30002}},       // a first line other than 1 leads with 0
        {"side", 1, {5, 9, 10001}, {0, 9}},                  // short keys: the line is key / 10000
        {"unionbuild", 4, {}, {}},
    };
    for (const Case& c : cases) {
        texts->Set(c.table, MainRows(c.keys));
    }
    TableMgr& mgr = Mgr();
    mgr.GetStoryLastIds();
    for (const Case& c : cases) {
        EXPECT_EQ(mgr.LastStoryIds->at(c.type), c.want) << c.table;
    }
    // Types 3 and 10 got no rows here, yet have an empty list; at() would throw if the entry were
    // missing.
    EXPECT_TRUE(mgr.LastStoryIds->at(3).empty());
    EXPECT_TRUE(mgr.LastStoryIds->at(10).empty());
    std::vector<int32_t> types;
    for (const auto& [type, ids] : *mgr.LastStoryIds) {
        types.push_back(type);
    }
    EXPECT_EQ(types, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 10}));
}

TEST_F(StoryLookupsTest, SideLinesAchievementsMissionsNextMainAndItems) {
    texts->Set("side",
               Rows({RowOf<Table::main>({{"id", "10001"}, {"needMain", "7"}, {"TableName", "side"}}),
                     RowOf<Table::main>({{"id", "10002"}, {"TableName", "side"}}),
                     RowOf<Table::main>({{"id", "20001"}, {"needMain", "8"}, {"TableName", "side"}})}));
    texts->Set("achieve",
               Rows({RowOf<Table::achieve>({{"id", "1"}, {"achieve_type", "2"}, {"level", "1"}}),
                     RowOf<Table::achieve>({{"id", "2"}, {"achieve_type", "2"}, {"level", "1"}})}));
    // Missions are numbered from 1 within their task_type in row order: ids 5 and 7 share type 3,
    // so 7 is entry 2, while 6 is entry 1 of type 4.
    texts->Set("side_mission", Rows({RowOf<Table::side_mission>({{"id", "5"}, {"task_type", "3"}}),
                                     RowOf<Table::side_mission>({{"id", "6"}, {"task_type", "4"}}),
                                     RowOf<Table::side_mission>({{"id", "7"}, {"task_type", "3"}})}));
    // Item 300001 stands twice in the awards of 10101, so that task is listed twice; 10102 reaches
    // the item through collect 4, the id of the taskcollect row.
    texts->Set("main",
               Rows({RowOf<Table::main>(
                         {{"id", "10101"}, {"taskAwards", "300001_1|300001_2"}, {"TableName", "main"}}),
                     RowOf<Table::main>({{"id", "10102"}, {"collect", "4"}, {"TableName", "main"}})}));
    texts->Set("taskcollect", Rows({RowOf<Table::taskcollect>({{"id", "4"}, {"collectItem", "300001"}})}));
    TableMgr& mgr = Mgr();
    mgr.InitSideStoryLast();
    mgr.InitSideStoryFirst();
    mgr.InitSideStoryNeedMain();
    mgr.InitAchieveDatas();
    mgr.InitSideTaskDatas();
    mgr.InitMainNextTabId();
    mgr.InitTaskNearData();

    using Pairs = std::vector<std::pair<int32_t, int32_t>>;
    auto pairs = [](const IntMap<int32_t>& m) { return Pairs(m.begin(), m.end()); };
    EXPECT_EQ(pairs(*mgr.SideStoryLast), (Pairs{{1, 10002}, {2, 20001}}));
    EXPECT_EQ(pairs(*mgr.SideStoryFirst), (Pairs{{1, 10001}, {2, 20001}}));
    EXPECT_EQ(pairs(*mgr.SideStoryNeedMain), (Pairs{{1, 7}, {2, 8}}));
    EXPECT_EQ(mgr.achieveTable->at(2).at(1)->id, 2) << "the later row of a type and level";
    EXPECT_EQ(mgr.SideTaskTable->at(3).at(2)->id, 7);
    EXPECT_EQ(mgr.SideTaskTable->at(4).at(1)->id, 6);
    EXPECT_EQ(pairs(*mgr.MainNextTabId), (Pairs{{10101, 10102}}));
    EXPECT_EQ(mgr.TaskItemNearDatas->at(0).at(300001), (std::vector<int32_t>{10101, 10101, 10102}));
    EXPECT_FALSE(mgr.TaskItemNearDatas->contains(3)) << "systemside has no task table";
}

TEST_F(StoryLookupsTest, EmptySideTableWalks) {
    TableMgr& mgr = Mgr();
    mgr.InitSideStoryLast();
    mgr.InitSideStoryFirst();
    EXPECT_EQ(mgr.SideStoryLast->size(), 1u);
    EXPECT_EQ(mgr.SideStoryLast->at(1), 0);
    EXPECT_TRUE(mgr.SideStoryFirst->empty());
}

}  // namespace
}  // namespace farsail::tables
