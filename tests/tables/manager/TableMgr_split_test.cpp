/*
 * Checks how TableMgr finds rows in tables split over several files and keeps them in its cache.
 * An index text maps id ranges to paths; a lookup takes a cached row if there is one, otherwise
 * looks through the files whose range holds the id, then the fallback file, and loads the whole
 * file it chose. InitBattleId must come before lookups by range, as it fills the index. The
 * request list of texts shows which files were read and how often.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/LogCapture.h"
#include "platform/base/Result.h"
#include "tables/manager/TableMgrFixture.h"

namespace farsail::tables {
namespace {

using testing::Rows;

constexpr int kCells = 18;  // battle_array and explore_pirate rows

// A split-file row: key and name, the other cells empty.
std::string Row(int32_t key, const std::string& name) {
    std::string row = testing::KeyRow(key, kCells);
    // Skips the key's digits and the three bytes between it and the second cell: for key 100 the
    // name goes in at byte 6.
    return row.insert(std::to_string(key).size() + 3, name);
}

class SplitTableTest : public testing::TableMgrFixture {
protected:
    size_t Reads(const std::string& path) const {
        const auto& r = texts->Requests();
        return static_cast<size_t>(std::count(r.begin(), r.end(), path));
    }
};

TEST_F(SplitTableTest, IndexEntriesWithATrailingCommaAndBadEntriesLeftOut) {
    // Entries end at a comma. The text after a second colon is dropped, and the piece after the
    // final comma is not logged. The six refused are x-5, -3-4, 7-8, 9-9, 10-11 and 12-13: bad
    // bounds, a path outside battle/, no path, or an empty path part.
    texts->Set("battle/battleTable",
               "1-100:battle/a,\r\n101-200:battle/b:extra,\r\nx-5:battle/c,-3-4:battle/d,7-8:../etc/p,"
               "9-9:explore/e,10-11,12-13:battle//f,\r\n");
    farsail::testing::LogCapture log;
    TableMgr& mgr = TableMgr::Instance();
    mgr.InitBattleId();
    ASSERT_EQ(mgr.BattleIndex().size(), 2u);
    EXPECT_EQ(mgr.BattleIndex()[0].n1, 1);
    EXPECT_EQ(mgr.BattleIndex()[0].n2, 100);
    EXPECT_EQ(mgr.BattleIndex()[0].path, "battle/a");
    EXPECT_EQ(mgr.BattleIndex()[1].path, "battle/b");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 6u) << "each bad entry logged once";
}

TEST_F(SplitTableTest, RowsLoadFromTheFileWhoseRangeHoldsTheId) {
    texts->Set("battle/battleTable", "1-100:battle/a,101-200:battle/b,50-10:battle/r,\r\n");
    texts->Set("battle/a", Rows({Row(1, "a1"), Row(100, "a100")}));
    // battle/b also holds key 100, outside its range; loading it for 101 must not replace a100.
    texts->Set("battle/b", Rows({Row(101, "b101"), Row(100, "b100")}));
    texts->Set("battle/r", Rows({Row(10, "r10"), Row(30, "r30")}));
    texts->Set("battle/other/other", Row(250, "other250"));
    TableMgr& mgr = TableMgr::Instance();
    mgr.InitBattleId();

    auto row = mgr.GetNewBATable(100);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->_name, "a100");
    EXPECT_EQ(Reads("battle/a"), 2u) << "found, then loaded";
    EXPECT_EQ(Reads("battle/b"), 0u);
    ASSERT_TRUE(mgr.GetNewBATable(101));
    EXPECT_EQ(mgr.GetNewBATable(100)->_name, "a100") << "the row loaded first keeps its key";

    // A reversed range holds its two ends only.
    EXPECT_EQ(mgr.ByIdBattle(10), "battle/r");
    // 30 lies between 10 and 50 and has a row in battle/r, yet is not one of the two ends, so the
    // fallback is named.
    EXPECT_EQ(mgr.ByIdBattle(30), "battle/other/other");
    EXPECT_EQ(mgr.ByIdBattle(150), "battle/other/other") << "in a range, not in its file";
    EXPECT_EQ(mgr.ByIdBattle(101), "") << "cached already";
    ASSERT_TRUE(mgr.GetNewBATable(250));
    // Paths stand in the order of loading; battle/r is missing because ByIdBattle names a file
    // without loading it.
    EXPECT_EQ(mgr.AddedNewBattleArrayPath,
              (std::vector<std::string>{"battle/a", "battle/b", "battle/other/other"}));
}

TEST_F(SplitTableTest, OverlappingRangesTryTheirFilesInIndexOrder) {
    texts->Set("battle/battleTable", "1-50:battle/x,1-50:battle/y,");
    texts->Set("battle/x", Row(1, "x1"));
    texts->Set("battle/y", Rows({Row(1, "y1"), Row(2, "y2")}));
    TableMgr& mgr = TableMgr::Instance();
    mgr.InitBattleId();
    // File x has no row 2, so y is loaded whole and brings y1 into the cache. Id 1 is then served
    // from there, and x is not read again.
    EXPECT_EQ(mgr.GetNewBATable(2)->_name, "y2");
    EXPECT_EQ(mgr.GetNewBATable(1)->_name, "y1");
    EXPECT_EQ(Reads("battle/x"), 1u);
}

TEST_F(SplitTableTest, AnUnknownIdIsLoggedEveryTimeAndTheFallbackReadOnce) {
    TableMgr& mgr = TableMgr::Instance();
    texts->Set("battle/other/other", Row(7, "o7"));
    farsail::testing::LogCapture log;
    EXPECT_EQ(mgr.GetNewBATable(999), nullptr);
    EXPECT_EQ(mgr.GetNewBATable(999), nullptr);
    size_t logged = 0;
    for (const auto& line : log.Lines()) {
        logged += line.message == "找不到战斗Id:999";
    }
    EXPECT_EQ(logged, 2u);
    EXPECT_EQ(Reads("battle/other/other"), 1u);
    EXPECT_TRUE(mgr.NewBattleArrayTab.contains(7));

    EXPECT_EQ(mgr.GetNewEPTable(5), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "找不到探险Id:5"));
    mgr.SetNewExplorePirateTabOne("", 0, false);
    EXPECT_TRUE(mgr.AddedNewExplorePiratePath.empty());
}

TEST_F(SplitTableTest, ExplicitLoadsOncePerPathAndTheEditorPathRecordsNothing) {
    texts->Set("battle/p", Rows({Row(1, "p1"), Row(2, "p2")}));
    TableMgr& mgr = TableMgr::Instance();
    mgr.GetBattleArrayTabOne(1, "battle/q", false);  // missing file: nothing
    texts->Set("battle/q", Row(1, "q1"));
    // The failed attempt left no mark, so the path loads once its text exists.
    ASSERT_EQ(mgr.GetBattleArrayTabOne(1, "battle/q", false)->_name, "q1");
    EXPECT_TRUE(mgr.AddedNewBattleArrayPath.empty()) << "GetBattleArrayTabOne keeps no path list";

    mgr.SetBattleArrayTabOne(0, "battle/p", true);
    EXPECT_EQ(Reads("battle/p"), 0u);
    EXPECT_TRUE(mgr.AddedNewBattleArrayPath.empty());
    mgr.SetBattleArrayTabOne(0, "battle/p", false);
    mgr.SetBattleArrayTabOne(0, "battle/p", false);
    EXPECT_EQ(Reads("battle/p"), 1u);
    // Key 1 came from battle/q first and keeps its row; battle/p adds just key 2.
    EXPECT_EQ(mgr.NewBattleArrayTab.at(1)->_name, "q1");
    EXPECT_EQ(mgr.NewBattleArrayTab.at(2)->_name, "p2");

    farsail::testing::LogCapture log;
    mgr.SetBattleArrayTabOne(0, "battle/../secret", false);
    mgr.SetNewExplorePirateTabOne("battle/p", 0, false);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
    EXPECT_EQ(Reads("battle/../secret"), 0u);
}

TEST_F(SplitTableTest, ClearBattleDataDropsTheLevelRowsAndForgetsTheFile) {
    const std::string level = TableMgr::TypeBattleData(4, "5", "2");
    ASSERT_EQ(level, "battle/level/level_5/level_5^2");
    texts->Set(level, Rows({Row(41, "l41"), Row(42, "l42")}));
    TableMgr& mgr = TableMgr::Instance();
    mgr.SetBattleArrayTabOne(0, level, false);
    ASSERT_EQ(mgr.NewBattleArrayTab.size(), 2u);
    mgr.ClearBattleData("5", "2");
    EXPECT_TRUE(mgr.NewBattleArrayTab.empty());
    // Works because ClearBattleData removed the path as well as the rows; otherwise the
    // once-per-path rule would skip this load.
    mgr.SetBattleArrayTabOne(0, level, false);
    EXPECT_EQ(mgr.NewBattleArrayTab.size(), 2u) << "the level's line-ups load again";
}

TEST(TypeBattleData, PathsByKind) {
    struct Case {
        int32_t type;
        const char* order;
        const char* lv;
        const char* want;
    };
    // Kinds 1 and 3 put the level in a band of ten by whole division: 25 / 10 = 2 gives 21-30, 30
    // / 10 = 3 gives 31-40, and 9 gives 1-10. A level that is no number gives an empty path.
    const Case cases[] = {
        {1, "3", "25", "battle/scene/scene_3/scene_3^21-30"},
        {1, "3", "30", "battle/scene/scene_3/scene_3^31-40"},
        {2, "1", "", "battle/vortex/vortex_1/vortex_1"},
        {3, "", "9", "battle/field/field^1-10"},
        {5, "1", "1", "battle/story/story"},
        {6, "", "", "battle/other/other"},
        {9, "1", "", "battle//"},
        {1, "3", "x", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TableMgr::TypeBattleData(c.type, c.order, c.lv), c.want) << c.type << " " << c.lv;
    }
}

}  // namespace
}  // namespace farsail::tables
