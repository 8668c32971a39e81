/*
 * Feeds npc, main and main_talk rows to InitStoryMainNpcPos and checks where NPCs are placed, from
 * which task and until which task. A talk row belongs to the main task whose id is its own without
 * the last digit, so talk 101010 belongs to task 10101. Its two texts hold bar-separated entries,
 * and the tests follow single entries from there into the maps keyed by scene and task. The last
 * test builds the two entry records straight from text, without tables.
 */
#include <gtest/gtest.h>

#include "tables/manager/LookupFixture.h"

namespace farsail::tables {
namespace {

using testing::RowOf;
using testing::Rows;

class NpcPlacementsTest : public testing::LookupFixture {};

// An npcCtr entry such as "1_50_0,0_1,1_10104" holds NPC 50, a start and an end position and the
// task it is kept until, optionally followed by a scene. A sceneTra entry such as
// "2_60_8_1,2_10105" holds NPC 60, scene 8, one position and that task.
std::string Talk(int32_t id, const std::string& npcCtr, const std::string& sceneTra) {
    return RowOf<Table::main_talk>(
        {{"id", std::to_string(id)}, {"npcCtr", npcCtr}, {"sceneTra", sceneTra}, {"TableName", "main_talk"}});
}

std::string Main(int32_t id, const std::string& overplace, const std::string& open) {
    return RowOf<Table::main>(
        {{"id", std::to_string(id)}, {"overplace", overplace}, {"open", open}, {"TableName", "main"}});
}

TEST_F(NpcPlacementsTest, StoryMainNpcPositions) {
    // The bracketed tail is cut from a name, for ASCII and full-width brackets alike, except for
    // 传送门(1), which stays whole. NPC 4 is then cut to the same name as NPC 1, and the first id is
    // kept.
    texts->Set("npc", Rows({RowOf<Table::npc>({{"id", "1"}, {"name", "商人(甲)"}}),
                            RowOf<Table::npc>({{"id", "2"}, {"name", "船长（乙）"}}),
                            RowOf<Table::npc>({{"id", "3"}, {"name", "传送门(1)"}}),
                            RowOf<Table::npc>({{"id", "4"}, {"name", "商人(丙)"}})}));
    // Tasks 10102 and 10103 are both handed in at NPC 50. Only 10101 has an open text, whose part
    // before "#" gives scene 5.
    texts->Set("main", Rows({Main(10101, "", "5#x"), Main(10102, "50", ""), Main(10103, "50", ""),
                             Main(10104, "", "")}));
    // In the first talk the entry of NPC 51 has no save id, that of 52 has 0, and the last has NPC
    // 0, which leaves only NPC 50 to be placed. The literal is split after \xA1 because the digit
    // 2 would otherwise be read as part of the hex escape.
    texts->Set("main_talk",
               Rows({Talk(101010,
                          "1_50_0,0_1,1_10104|2_51_0,0_1,1_\xE2\x80\xA1"
                          "2_52_0,0_1,1_0|2_0_0,0_1,1_10104",
                          ""),
                     Talk(101011, "", "1_0_9_3,4"), Talk(101020, "", "1_0_9_3,4|2_60_8_1,2_10105"),
                     Talk(101030, "1_70_0,0_1,1_10104", ""), Talk(101040, "1_80_0,0_1,1_10105", "")}));
    // Must be in place before the Init call: task 10103 has no open text, so its NPC 70 gets scene
    // 700 from here, through hand-in NPC 50.
    AllScenePathFind::Instance().AllScenePos[0][50] = 700;  // NPC 50 stands in scene 700
    TableMgr& mgr = Mgr();
    mgr.InitStoryMainNpcPos();

    struct Name {
        std::string name;
        int32_t key;
    };
    for (const Name& n : {Name{"商人", 1}, Name{"船长", 2}, Name{"传送门(1)", 3}}) {
        ASSERT_TRUE(mgr.npcNameMap.contains(n.name)) << n.name;
        EXPECT_EQ(mgr.npcNameMap.at(n.name), n.key) << n.name;
    }
    EXPECT_EQ(mgr.npcNameMap.size(), 3u);

    // Only the entry with a save id, an NPC and a scene (from the task's open text) is placed.
    ASSERT_EQ(mgr.StoryMainNpcPos.at(5).at(10104).size(), 1u);
    const auto& e = mgr.StoryMainNpcPos.at(5).at(10104)[0];
    EXPECT_EQ(e->npcId, 50);
    EXPECT_EQ(e->BeginMainId, 10101);
    EXPECT_EQ(e->endPos, (engine::Vec2{1, 1}));
    EXPECT_EQ(mgr.StoryMainNpcPos.at(700).at(10104)[0]->npcId, 70) << "scene of the hand-in NPC";
    EXPECT_EQ(mgr.StoryMainNpcPos.size(), 2u);
    // Claims: both hand-in tasks between 10101 and 10104 point at the entry, which gets its scene.
    EXPECT_EQ(mgr.npcTaskFind.size(), 2u);
    // These compare pointers, so both tasks must share the one placed record; an equal copy would
    // fail.
    EXPECT_EQ(mgr.npcTaskFind.at(10102), e);
    EXPECT_EQ(mgr.npcTaskFind.at(10103), e);
    EXPECT_EQ(e->SceneId, 5);
    // Keyed by the task an NPC is kept until, in the order of the talks. NPC 80 also names 10105
    // but has no scene, so only 60, from a scene placement, is listed there.
    EXPECT_EQ(mgr.mainStoryOverNpcMoveOur.at(10104), (std::vector<int32_t>{50, 70}));
    EXPECT_EQ(mgr.mainStoryOverNpcMoveOur.at(10105), (std::vector<int32_t>{60}));
    EXPECT_EQ(mgr.mainStoryStartNpcMoveOur.at(10101).size(), 1u);
    EXPECT_FALSE(mgr.mainStoryStartNpcMoveOur.contains(10104)) << "no scene: the entry is ignored";

    // Scene placements: the player's own only outside the first task and with talk 1.
    EXPECT_EQ(mgr.StoryOurScenePos.size(), 1u);
    // NPC 0 marks the player's own placement. The one in talk 101011 belongs to the first task and
    // is dropped, the one in 101020 gives scene 9 under task 10102.
    EXPECT_EQ(mgr.StoryOurScenePos.at(10102)->sceneId, 9);
    const auto& p = mgr.StoryNpcScenePos.at(8).at(10105);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0]->Pos, (engine::Vec2{1, 2}));
    EXPECT_EQ(p[0]->SaveToMainId, 10105);
}

TEST_F(NpcPlacementsTest, MalformedEntriesAreSkippedWithTheirTalk) {
    texts->Set("npc", Rows({RowOf<Table::npc>({{"id", "50"}, {"name", "甲"}})}));
    texts->Set("main", Rows({Main(10101, "", "5#x")}));
    // Five entries are broken: a first field that is no number (51), a missing position (52),
    // positions without a comma (53 and 61) and too few fields (62). The first entry of each text
    // is well formed and has to survive its neighbours.
    texts->Set("main_talk",
               Rows({Talk(101010, "1_50_0,0_1,1_10104|x_51_0,0_1,1_10104|1_52_0,0_10104|1_53_0,0_1_10104",
                          "1_60_8_1,2_10105|1_61_8_1_10105|1_62_8")}));
    farsail::testing::LogCapture log;
    TableMgr& mgr = Mgr();
    mgr.InitStoryMainNpcPos();
    ASSERT_EQ(mgr.StoryMainNpcPos.at(5).at(10104).size(), 1u);
    EXPECT_EQ(mgr.StoryMainNpcPos.at(5).at(10104)[0]->npcId, 50);
    ASSERT_EQ(mgr.StoryNpcScenePos.at(8).at(10105).size(), 1u);
    EXPECT_EQ(mgr.StoryNpcScenePos.at(8).at(10105)[0]->npcId, 60);
    size_t named = 0;
    for (const auto& line : log.Lines()) {
        // Counting only errors that name the talk row ties each skipped entry to its source and
        // ignores unrelated messages.
        if (line.level == engine::LogLevel::Error &&
            line.message.find("main_talk 101010") != std::string::npos) {
            ++named;
        }
    }
    EXPECT_EQ(named, 5u) << "one line per skipped entry";
}

TEST(NpcRecordsTest, EntryTexts) {
    struct Case {
        std::string text;
        int32_t save;
        int32_t scene;
    };
    // A missing or empty save field gives -1, and a missing scene gives 0. Even the single field
    // "1" has to yield a record with these defaults.
    const Case cases[] = {
        {"1_2_0,0_1,1", -1, 0}, {"1_2_0,0_1,1__", -1, 0}, {"1_2_0,0_1,1_9_4", 9, 4}, {"1", -1, 0}};
    for (const Case& c : cases) {
        TableMgr::TaskNpcCtrData d(c.text, 3);
        EXPECT_EQ(d.SaveToMainId, c.save) << c.text;
        EXPECT_EQ(d.SceneId, c.scene) << c.text;
        EXPECT_EQ(d.BeginMainId, 3);
    }
    EXPECT_EQ(TableMgr::TaskNpcSceneCtrData("1_2_3_1,1_9", 0).SaveToMainId, 9);
    // The fifth field is still 9 here, but the sixth one makes the whole save id fall back to -1.
    EXPECT_EQ(TableMgr::TaskNpcSceneCtrData("1_2_3_1,1_9_x", 0).SaveToMainId, -1)
        << "only with exactly five fields";
}

}  // namespace
}  // namespace farsail::tables
