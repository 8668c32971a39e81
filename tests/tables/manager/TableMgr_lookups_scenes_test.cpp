/*
 * Checks the lookups around scenes, levels, monsters, screen ratios, exam positions and city war.
 * Most expectations come from rows that share a key, which shows whether values are grouped, kept
 * from the first row or left out. One test runs the monster-type writer, reads its file back and
 * hands the text to the reader, so both sides have to agree on the format. The last test calls
 * some Init methods twice and switches the shared server channel between calls, which the fixture
 * class puts back afterwards.
 */
#include <gtest/gtest.h>

#include "boot/Config.h"
#include "common/ConfigScope.h"
#include "platform/base/FileUtil.h"
#include "tables/manager/LookupFixture.h"
#include "tables/rows/TableMenu.gen.h"
#include "util/PathTool.h"

namespace farsail::tables {
namespace {

using testing::RowOf;
using testing::Rows;

// The channel is static and would leak into later tests. GoogleTest builds a new fixture object
// for each test, so the value is saved before the test body can change it.
class SceneLookupsTest : public testing::LookupFixture {
protected:
    void TearDown() override {
        Config::ServerChannel = m_channel;
        // The override hides the base version, so the shared cleanup has to be called by hand.
        testing::LookupFixture::TearDown();
    }
    int m_channel = Config::ServerChannel;
};

TEST_F(SceneLookupsTest, BoxesLevelsMonstersAndSeas) {
    // A box text holds up to three points here, joined by underscores, with colons between the
    // coordinates. Row 1 has only one point and is filled up to three with zero vectors.
    texts->Set(
        "explore_scene_npc_type",
        Rows({RowOf<Table::explore_scene_npc_type>({{"id", "1"}, {"clickbox", "1:2:3"}}),
              RowOf<Table::explore_scene_npc_type>({{"id", "2"}, {"clickbox", "1:2:3_4:5:6_7:8:9"}})}));
    texts->Set("level", Rows({RowOf<Table::level>({{"id", "11"}, {"chapter", "1"}, {"section", "2"}}),
                              RowOf<Table::level>({{"id", "12"}, {"chapter", "1"}, {"section", "1"}}),
                              RowOf<Table::level>({{"id", "13"}, {"chapter", "1"}, {"section", "2"}}),
                              RowOf<Table::level>({{"id", "21"}, {"chapter", "2"}, {"section", "1"}})}));
    // The link text is used whole as the key: "5_6" is a key of its own and does not add monster
    // 102 to scene 5. Monster 4 has no link and appears nowhere. The lists hold ModifyId values,
    // not row ids.
    texts->Set("monster",
               Rows({RowOf<Table::monster>({{"id", "1"}, {"ModifyId", "101"}, {"Scenelink", "5"}}),
                     RowOf<Table::monster>({{"id", "2"}, {"ModifyId", "102"}, {"Scenelink", "5_6"}}),
                     RowOf<Table::monster>({{"id", "3"}, {"ModifyId", "103"}, {"Scenelink", "5"}}),
                     RowOf<Table::monster>({{"id", "4"}, {"ModifyId", "104"}})}));
    // The lookup runs from island to sea, so 901 and 902 each lead to 900.
    texts->Set(
        "explore_area",
        Rows({RowOf<Table::explore_area>({{"id", "1"}, {"SceneId", "900"}, {"islandSceneId", "901|902"}})}));
    texts->Set("explore_type", Rows({RowOf<Table::explore_type>({{"id", "3"}, {"RankProp", "320001"}})}));
    texts->Set("place", Rows({RowOf<Table::place>({{"id", "1"}, {"ModifyId", "7"}})}));
    assets->tables["monsterType"] = "101_1|102_3";
    TableMgr& mgr = Mgr();
    mgr.InitSceneClickBoxes();
    mgr.InitLevelIds();
    mgr.InitSceneMonster();
    mgr.InitSceneMainSea();
    mgr.InitScoreIds();
    mgr.InitPicPlaceDatas();
    mgr.InitMonsterType();
    mgr.InitMonsterScene();

    using V = engine::Vec3;
    EXPECT_EQ(mgr.SceneClickBoxes->at(1), (std::vector<V>{{1, 2, 3}, {0, 0, 0}, {0, 0, 0}}));
    EXPECT_EQ(mgr.SceneClickBoxes->at(2)[2], (V{7, 8, 9}));
    // Chapters, then sections in the order of their first row.
    std::vector<std::pair<int32_t, std::vector<int32_t>>> chapter1(mgr.LevelIds->at(1).begin(),
                                                                   mgr.LevelIds->at(1).end());
    EXPECT_EQ(chapter1, (std::vector<std::pair<int32_t, std::vector<int32_t>>>{{2, {11, 13}}, {1, {12}}}));
    EXPECT_EQ(mgr.LevelIds->begin()->first, 1);
    EXPECT_EQ(mgr.MonsterInScene->at("5"), (std::vector<int32_t>{101, 103}));
    EXPECT_EQ(mgr.MonsterInScene->at("5_6"), (std::vector<int32_t>{102}));
    EXPECT_EQ(mgr.MonsterInScene->size(), 2u);
    EXPECT_EQ(mgr.SceneMainSea->at(902), 900);
    EXPECT_EQ(mgr.ScoreIds.at(320001), 3);
    EXPECT_EQ(mgr.ModifyPlaceData->at(7)->id, 1);
    EXPECT_EQ(mgr.MonsterType->at("102"), "3");
    // The map has to exist even when nothing was put into it, since it is reached through a
    // pointer.
    EXPECT_TRUE(mgr.MonsterScene->empty());
}

// The build-time writer of the monster types and the run-time reader agree.
TEST_F(SceneLookupsTest, MonsterTypesWrittenFromTheTablesReadBack) {
    farsail::testing::ConfigScope scope;
    // Line-ups 11 and 13 hold the same monster, 101, which lets two pirate rows with different
    // line-ups meet on one key.
    texts->Set("battle_array", Rows({RowOf<Table::battle_array>({{"id", "11"}, {"MonsterId", "101"}}),
                                     RowOf<Table::battle_array>({{"id", "12"}, {"MonsterId", "102"}}),
                                     RowOf<Table::battle_array>({{"id", "13"}, {"MonsterId", "101"}})}));
    // Only the first id of npcIds counts. Row 1 takes line-up 12 and gives 102_4, leaving 11
    // unused; row 5 takes 13 and gives 101_8; row 6 reaches 101 again with 9 and is dropped. Row 2
    // has no ids and adds nothing.
    texts->Set(
        "explore_pirate",
        Rows(
            {RowOf<Table::explore_pirate>(
                 {{"id", "1"}, {"explore_scene_npc_type", "4"}, {"npcIds", "12|11"}}),
             RowOf<Table::explore_pirate>({{"id", "2"}, {"explore_scene_npc_type", "5"}, {"npcIds", ""}}),
             RowOf<Table::explore_pirate>({{"id", "3"}, {"explore_scene_npc_type", "6"}, {"npcIds", "99"}}),
             RowOf<Table::explore_pirate>({{"id", "4"}, {"explore_scene_npc_type", "7"}, {"npcIds", "x|11"}}),
             RowOf<Table::explore_pirate>({{"id", "5"}, {"explore_scene_npc_type", "8"}, {"npcIds", "13"}}),
             RowOf<Table::explore_pirate>(
                 {{"id", "6"}, {"explore_scene_npc_type", "9"}, {"npcIds", "11"}})}));
    farsail::testing::LogCapture log;
    ASSERT_TRUE(Config::SaveMonsterTypeData());
    // Rows 3 (no line-up 99) and 4 (no number) are skipped with the row named; the first
    // value of monster 101 stays.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "3:99"));
    // The valid 11 after the bar does not rescue the row, as its first id cannot be read.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "4:x|11"));
    auto written = farsail::ReadFileBytes(Config::MonsterTypeWritePath());
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(*written, "102_4|101_8");

    // The bytes just written become the asset that the reader loads, so a change of separators on
    // one side alone breaks the test.
    assets->tables["monsterType"] = *written;
    TableMgr& mgr = Mgr();
    mgr.InitMonsterType();
    ASSERT_TRUE(mgr.MonsterType);
    std::vector<std::pair<std::string, std::string>> read(mgr.MonsterType->begin(), mgr.MonsterType->end());
    EXPECT_EQ(read, (std::vector<std::pair<std::string, std::string>>{{"102", "4"}, {"101", "8"}}));

    // Without pirate rows the file is written empty.
    texts->Set("explore_pirate", "");
    // The file still holds the pairs of the first run, so reading back an empty text proves that
    // it was overwritten and not left alone or appended to.
    ASSERT_TRUE(PathTool::WriteMonsterTypeByDic(Config::MonsterTypeWritePath()));
    written = farsail::ReadFileBytes(Config::MonsterTypeWritePath());
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, "");
}

TEST_F(SceneLookupsTest, PcRatiosExamPositionsAndCityWar) {
    // OsType 3 makes channel 7 a PC channel, and OsType 1 makes channel 8 something else. No row
    // has id 99.
    texts->Set("channel", Rows({RowOf<Table::channel>({{"id", "7"}, {"OsType", "3"}}),
                                RowOf<Table::channel>({{"id", "8"}, {"OsType", "1"}})}));
    texts->Set("pc_ui", Rows({RowOf<Table::pc_ui>({{"id", "1"}, {"uiname", "UIBag"}, {"ratio", "0.8"}}),
                              RowOf<Table::pc_ui>({{"id", "2"}, {"uiname", "UIBag"}, {"ratio", "0.5"}})}));
    // "3(1.5,2)" splits into the outer key 3 and the position (1.5, 2), under which the ids of
    // rows 1 and 2 are collected.
    texts->Set("hero_exam_task", Rows({RowOf<Table::hero_exam_task>({{"id", "1"}, {"BuildXY", "3(1.5,2)"}}),
                                       RowOf<Table::hero_exam_task>({{"id", "2"}, {"BuildXY", "3(1.5,2)"}}),
                                       RowOf<Table::hero_exam_task>({{"id", "3"}, {"BuildXY", "4(0,1)"}})}));
    // The type 1 levels are given out of order, as 10, 1 and 5, to show that the map walks them in
    // ascending order. Level 2 has type 2 and must not turn up among them.
    texts->Set("city_war_battle",
               Rows({RowOf<Table::city_war_battle>({{"id", "1"}, {"Lv", "10"}, {"BattleType", "1"}}),
                     RowOf<Table::city_war_battle>({{"id", "2"}, {"Lv", "1"}, {"BattleType", "1"}}),
                     RowOf<Table::city_war_battle>({{"id", "3"}, {"Lv", "5"}, {"BattleType", "1"}}),
                     RowOf<Table::city_war_battle>({{"id", "4"}, {"Lv", "2"}, {"BattleType", "2"}})}));
    TableMgr& mgr = Mgr();

    // InitPcUI reads the channel when it is called, so the channel is changed before each call.
    Config::ServerChannel = 7;
    mgr.InitPcUI();
    EXPECT_FLOAT_EQ(mgr.pcUIRatio.at("UIBag"), 0.8f) << "the first row of a name";
    EXPECT_TRUE(UIManager::isPC);
    // UIMain is not in the table. Whether this entry survives a call tells if the ratios were kept
    // or filled again.
    mgr.pcUIRatio["UIMain"] = 2;
    Config::ServerChannel = 8;
    mgr.InitPcUI();
    EXPECT_EQ(mgr.pcUIRatio.size(), 2u) << "not a PC channel: the ratios stay as they were";
    EXPECT_FALSE(UIManager::isPC);
    // The call for channel 8 left the flag false, so it is raised by hand; otherwise an untouched
    // flag could not be told from one set to false.
    UIManager::isPC = true;
    Config::ServerChannel = 99;
    mgr.InitPcUI();
    EXPECT_EQ(mgr.pcUIRatio.size(), 1u) << "no channel row: the ratios are filled again";
    EXPECT_TRUE(UIManager::isPC) << "no channel row: the flag is not set";

    mgr.InitHeroExamPos();
    EXPECT_EQ(mgr.HeroExamPos.at(3).at(engine::Vec2{1.5f, 2}), (std::vector<int32_t>{1, 2}));
    // A repeated call must not append the ids again, which would make the list four long.
    mgr.InitHeroExamPos();
    EXPECT_EQ(mgr.HeroExamPos.at(3).at(engine::Vec2{1.5f, 2}).size(), 2u);

    // No row above battle type 2: a second call still adds nothing.
    farsail::testing::LogCapture log;
    mgr.InitCityWarTable();
    mgr.InitCityWarTable();
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "CityWarNorMonster")) << "built once";
    std::vector<int32_t> levels;
    for (const auto& [lv, row] : mgr.CityWarNorMonster) {
        levels.push_back(lv);
    }
    EXPECT_EQ(levels, (std::vector<int32_t>{1, 5, 10}));
    EXPECT_TRUE(mgr.CityWarScene.empty());
}

}  // namespace
}  // namespace farsail::tables
