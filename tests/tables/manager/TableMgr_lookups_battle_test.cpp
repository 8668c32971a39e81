/*
 * Checks three TableMgr lookups that have to pick a file or row from several: battle awards by id
 * range, exploration file paths by kind, and the exploration pirate by scene, kind and level. Each
 * test puts its texts or asset bytes into the fixture's memory sources before the Init call that
 * reads them, and queries afterwards. Counted requests tell an answer from memory from a new read,
 * and captured log lines tell a plain miss from an error.
 */
#include <gtest/gtest.h>

#include "tables/manager/LookupFixture.h"
#include "tables/rows/TableMenu.gen.h"

namespace farsail::tables {
namespace {

using testing::RowOf;
using testing::Rows;

class BattleLookupsTest : public testing::LookupFixture {
protected:
    // Counts requests for exactly this path since the test began, as SetUp installs a new text
    // source for each test.
    size_t Reads(const std::string& path) const {
        return static_cast<size_t>(std::count(texts->Requests().begin(), texts->Requests().end(), path));
    }
};

TEST_F(BattleLookupsTest, AwardsByRangeCachedAndCopied) {
    // Range ends are inclusive: 1000 still belongs to award/a and 1001 is the first id of award/b.
    texts->Set("award/path", "1_1000:award/a\r\n1001_2000:award/b\r\n");
    texts->Set("award/a", "1000:300001_5|300002_1\n7:300003_2\n7:300009_9\n");
    texts->Set("award/b", "1500:300004_1");
    TableMgr& mgr = Mgr();
    mgr.InitBattleAward();

    auto first = mgr.GetBattleAward(1000);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]->ToStr(), "300001_5");
    EXPECT_EQ(Reads("award/a"), 1u) << "the CR of the index line is dropped";
    auto seven = mgr.GetBattleAward(7);
    ASSERT_EQ(seven.size(), 1u);
    EXPECT_EQ(seven[0]->ToStr(), "300003_2") << "the first entry of a repeated id";
    EXPECT_EQ(Reads("award/a"), 1u) << "the other battles of the file come from memory";
    EXPECT_EQ(mgr.GetBattleAward(7)[0]->ToStr(), "300003_2") << "the same answer on every call";

    // A caller's bonus changes its copy only.
    first[0]->num *= 2;
    // The caller's copy now says 10, while a new query still gives the 5 of "300001_5".
    EXPECT_EQ(mgr.GetBattleAward(1000)[0]->num, 5);

    // An id its file does not name: empty, and the file is read again next time.
    EXPECT_TRUE(mgr.GetBattleAward(1999).empty());
    // 1999 lies in 1001_2000, so award/b is opened, but that file lists just 1500; two misses make
    // two reads.
    EXPECT_TRUE(mgr.GetBattleAward(1999).empty());
    EXPECT_EQ(Reads("award/b"), 2u);
    // Answered from what the earlier reads of award/b left in memory, so the count stays at 2.
    EXPECT_EQ(mgr.GetBattleAward(1500).size(), 1u);
    EXPECT_EQ(Reads("award/b"), 2u);

    farsail::testing::LogCapture log;
    // 5000 lies in neither range, so no file can be chosen: the list is empty and the error names
    // the id.
    EXPECT_TRUE(mgr.GetBattleAward(5000).empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ERROR:5000"));
}

TEST_F(BattleLookupsTest, ExploreFilePathsByKind) {
    texts->Set("explore_scene_npc_type",
               Rows({RowOf<Table::explore_scene_npc_type>({{"id", "4"}, {"EnumKey", "Treasure"}})}));
    TableMgr& mgr = Mgr();
    mgr.Init();
    struct Case {
        int32_t type;
        std::string order;
        std::string diff;
        std::string want;
    };
    // Level spans come from the modifyNorLv steps the fixture sets: kind 7 has step 10, so diff 2
    // gives 2*10+1 to 3*10, "21-30". Kind 2 has no step and appends the diff itself, "Scene_3"
    // plus "4". An empty diff adds no span. Kind 4 takes its folder and file name from the EnumKey
    // cell.
    const Case cases[] = {
        {1, "3", "0", "explore/Scene/Scene_3/Scene_3^1-50"},
        {1, "3", "1", "explore/Scene/Scene_3/Scene_3^51-100"},
        {2, "3", "4", "explore/Scene/Scene_3/Scene_34"},
        {7, "4", "2", "explore/Vortex/Vortex_4_7/Vortex_4_7^21-30"},
        {9, "4", "", "explore/Vortex/Vortex_4_9/Vortex_4_9"},
        {4, "6", "1", "explore/Treasure/Treasure^11-20"},
        {10, "8", "0", "explore/Scene/Scene_8/Scene_8^1-15"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mgr.TypeExploreData(c.type, c.order, c.diff), c.want) << c.type << " " << c.diff;
    }
}

TEST_F(BattleLookupsTest, ExplorePirateOfSceneKindAndLevel) {
    ExploreLogic logic;
    // Both ids fall in the 40-50 split file, but p_1 holds a row for 42 alone, which makes level 4
    // the listed level without a row.
    logic.ExploreLvPirate[5][1][3] = 42;
    logic.ExploreLvPirate[5][1][4] = 43;
    assets->assets[testing::ExploreLogicAssetPath()] = testing::ExploreLogicBytes(logic);
    texts->Set("explore/exploreTable", "40-50:explore/p_1,");
    texts->Set("explore/p_1", Rows({RowOf<Table::explore_pirate>({{"id", "42"}, {"Lv", "3"}})}));
    TableMgr& mgr = Mgr();
    mgr.Init();

    auto row = mgr.GetExplorePirate(5, 1, 3);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Lv, 3);
    farsail::testing::LogCapture log;
    // One wrong key at each depth of the nested map: scene 6, kind 2, level 9. These stay ahead of
    // level 4, which does log and would spoil the check for an empty log.
    EXPECT_EQ(mgr.GetExplorePirate(6, 1, 3), nullptr);
    EXPECT_EQ(mgr.GetExplorePirate(5, 2, 3), nullptr);
    EXPECT_EQ(mgr.GetExplorePirate(5, 1, 9), nullptr);
    EXPECT_TRUE(log.Lines().empty()) << "a level not listed is no fault";
    EXPECT_EQ(mgr.GetExplorePirate(5, 1, 4), nullptr) << "listed, but no split file holds it";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "找不到探险Id:43"));
}

}  // namespace
}  // namespace farsail::tables
