/*
 * Covers the exploration data TableMgr builds from the ExploreLogic asset and a few tables, and
 * the saving and reading of that record. The manager tests fill the memory sources first, then
 * call single Init steps and look at the maps these build. The save tests write below the data
 * path of a ConfigScope host. ExploreLogic::Read takes its bytes from the asset source, so the
 * round trip copies the saved file there by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/ConfigScope.h"
#include "tables/manager/LookupFixture.h"
#include "tables/rows/TableMenu.gen.h"

namespace farsail::tables {
namespace {

using testing::RowOf;
using testing::Rows;

class ExploreLookupsTest : public testing::LookupFixture {};

TEST_F(ExploreLookupsTest, RecordAssetsNpcTypesHonourLevelsAndIslands) {
    ExploreLogic logic;
    logic.ExploreLvPirate[5][1][3] = 7001;
    logic.ExplorNorLvCur[5][1][0] = {10, 20};
    logic.ExplorNorLastMax[5][1] = {30};
    // The key needs more than 32 bits; cut down to 32 it would become 0, so narrowing it on the
    // way would show.
    logic.ExplorePowerPirate[5][1][int64_t{1} << 40] = 2;
    assets->assets[testing::ExploreLogicAssetPath()] = testing::ExploreLogicBytes(logic);
    // Entries are split at '|' and each at '_' into key and value; "b_2" becomes b with the text
    // "2", not a number.
    assets->tables["explore/pretreatment/BattleExplore"] = "a_1|b_2";
    // Ids are grouped by explore_type in row order: type 2 collects 1 and 3, and the row with type
    // 0 joins no group.
    texts->Set("explore_scene_npc_type",
               Rows({RowOf<Table::explore_scene_npc_type>({{"id", "1"}, {"explore_type", "2"}}),
                     RowOf<Table::explore_scene_npc_type>({{"id", "2"}, {"explore_type", "0"}}),
                     RowOf<Table::explore_scene_npc_type>({{"id", "3"}, {"explore_type", "2"}})}));
    // FightSpeed runs 0, 0, 1, 1, 2, and an id is listed where the value rises: 3 and 5.
    // BreakBattle is first set on id 3, and id 4 does not replace it.
    texts->Set("honor_lv",
               Rows({RowOf<Table::honor_lv>({{"id", "1"}, {"FightSpeed", "0"}}),
                     RowOf<Table::honor_lv>({{"id", "2"}, {"FightSpeed", "0"}}),
                     RowOf<Table::honor_lv>({{"id", "3"}, {"FightSpeed", "1"}, {"BreakBattle", "1"}}),
                     RowOf<Table::honor_lv>({{"id", "4"}, {"FightSpeed", "1"}, {"BreakBattle", "1"}}),
                     RowOf<Table::honor_lv>({{"id", "5"}, {"FightSpeed", "2"}})}));
    texts->Set(
        "explore_island_award",
        Rows({RowOf<Table::explore_island_award>({{"id", "1"}, {"SceneId", "900"}, {"reward", "1_1"}})}));
    TableMgr& mgr = Mgr();
    mgr.InitExplorePirate();
    mgr.InitExploreNpcType();
    mgr.InitOpenBattleSpeedLv();
    mgr.InitExploreIsLandAward();

    EXPECT_EQ(mgr.ExploreLvPirate->at(5).at(1).at(3), 7001);
    EXPECT_EQ(mgr.ExplorNorLvCur->at(5).at(1).at(0), (std::vector<int32_t>{10, 20}));
    EXPECT_EQ(mgr.ExplorNorLastMax->at(5).at(1), (std::vector<int32_t>{30}));
    EXPECT_EQ(mgr.ExplorePowerPirate->at(5).at(1).at(int64_t{1} << 40), 2);
    EXPECT_EQ(mgr.BattleExplore->at("b"), "2");
    EXPECT_TRUE(mgr.LandCaveData->empty());
    EXPECT_EQ(mgr.ExploreNpcType->at(2), (std::vector<int32_t>{1, 3}));
    EXPECT_FALSE(mgr.ExploreNpcType->contains(0));
    EXPECT_EQ(*mgr.OpenBattleSpeedLv, (std::vector<int32_t>{3, 5}));
    EXPECT_EQ(mgr.OpenBattleBreakLv, 3);
    EXPECT_EQ(mgr.ExploreIsLandAward->at(900), "1_1");
    ASSERT_TRUE(mgr.ExploreIsCaveAward->contains(900));
    // The row fills just the reward cell, yet the scene gets a cave entry too, holding an empty
    // text.
    EXPECT_EQ(mgr.ExploreIsCaveAward->at(900), "");
}

TEST_F(ExploreLookupsTest, MissingOrDamagedRecordGivesEmptyMaps) {
    TableMgr& mgr = Mgr();
    // With no asset at all the maps still exist, so the dereferences below are valid.
    mgr.InitExplorePirate();
    EXPECT_TRUE(mgr.ExploreLvPirate->empty() && mgr.ExplorNorLvCur->empty() &&
                mgr.ExplorePowerPirate->empty());
    assets->assets[testing::ExploreLogicAssetPath()] = "not a record";
    farsail::testing::LogCapture log;
    // Starts again from a cleared manager, so the empty map below comes from the damaged bytes and
    // not from the first call.
    TableMgr::Instance().clear();
    TableMgr::Instance().InitExplorePirate();
    EXPECT_TRUE(TableMgr::Instance().ExploreLvPirate->empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ExploreLogic"));
}

TEST_F(ExploreLookupsTest, SavedRecordReadsBackWithItsOrderAndWideKeys) {
    farsail::testing::ConfigScope scope;
    ExploreLogic logic;
    // Scene 9 goes in ahead of 5 on purpose: a map sorted by key would give 5 first when read
    // back, and the order check below would fail.
    logic.ExploreLvPirate[9][2][40] = 7002;
    logic.ExploreLvPirate[5][1][3] = 7001;
    logic.ExplorNorLvCur[5][1][2] = {10, 20};
    logic.ExplorNorLastMax[5][3] = {30, 31};
    logic.ExplorePowerPirate[5][1][int64_t{1} << 40] = 2;
    // Nothing below makes sense without the file, so a failed save ends the test here.
    ASSERT_TRUE(logic.SaveToFile().ok());

    const std::string file = scope.host->DataPath() + "/Res/table/explore/pretreatment/ExploreLogic.bytes";
    // Binary mode keeps the bytes as written; text mode would translate line ends on Windows.
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in.good()) << file;
    std::stringstream bytes;
    bytes << in.rdbuf();
    assets->assets[testing::ExploreLogicAssetPath()] = bytes.str();

    std::shared_ptr<ExploreLogic> read = ExploreLogic::Read();
    ASSERT_EQ(read->ExploreLvPirate.size(), 2u);
    EXPECT_EQ(read->ExploreLvPirate.begin()->first, 9);  // insertion order kept
    EXPECT_EQ(read->ExploreLvPirate.at(5).at(1).at(3), 7001);
    EXPECT_EQ(read->ExploreLvPirate.at(9).at(2).at(40), 7002);
    EXPECT_EQ(read->ExplorNorLvCur.at(5).at(1).at(2), (std::vector<int32_t>{10, 20}));
    EXPECT_EQ(read->ExplorNorLastMax.at(5).at(3), (std::vector<int32_t>{30, 31}));
    EXPECT_EQ(read->ExplorePowerPirate.at(5).at(1).at(int64_t{1} << 40), 2);
}

TEST_F(ExploreLookupsTest, SaveThatCannotWriteReportsFailure) {
    farsail::testing::ConfigScope scope;
    // A folder stands where the file should be: the save cannot replace it.
    const std::filesystem::path file =
        std::filesystem::path(scope.host->DataPath()) / "Res/table/explore/pretreatment/ExploreLogic.bytes";
    // Creates the parent folders as well, so the save cannot fail merely because its folder is
    // absent.
    std::filesystem::create_directories(file);
    ExploreLogic logic;
    logic.ExploreLvPirate[2][2][2] = 22;
    farsail::testing::LogCapture log;
    EXPECT_FALSE(logic.SaveToFile().ok());
    // A failed save must leave what stood at the path in place.
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

TEST_F(ExploreLookupsTest, FirstSpeedRowIsListedItself) {
    // There is no earlier row to rise from, so id 1 is listed for its own FightSpeed of 1; id 2
    // has the same value and adds nothing.
    texts->Set("honor_lv", Rows({RowOf<Table::honor_lv>({{"id", "1"}, {"FightSpeed", "1"}}),
                                 RowOf<Table::honor_lv>({{"id", "2"}, {"FightSpeed", "1"}})}));
    Mgr().InitOpenBattleSpeedLv();
    EXPECT_EQ(*Mgr().OpenBattleSpeedLv, (std::vector<int32_t>{1}));
    // Neither row sets BreakBattle, so the level stays 0.
    EXPECT_EQ(Mgr().OpenBattleBreakLv, 0);
}

}  // namespace
}  // namespace farsail::tables
