/*
 * Checks how two kinds of underscore-separated text become NPC data: movements (talk, npc, begin,
 * end, then optional save id and scene) and placements (talk, npc, scene, position, then optional
 * save id). Valid texts go through both the constructor and Parse, which must agree. Malformed
 * ones show the difference: Parse refuses the whole text, while the constructor keeps what it can
 * read.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "features/tasks/TaskNpcCtrData.h"

namespace {

using farsail::engine::Vec2;

TEST(TaskNpcCtrDataTest, Movements) {
    struct Case {
        std::string text;
        int talk;
        int npc;
        Vec2 begin;
        Vec2 end;
        int save;
        int scene;
    };
    // Fields count from 0. In "2_3001_0,0_5,0__12" field 4 is empty, so the save id stays -1, yet
    // field 5 is still read as scene 12.
    const std::vector<Case> cases = {
        {"1_3001_10.5,0_20,0", 1, 3001, {10.5f, 0}, {20, 0}, -1, 0},
        {"2_3001_0,0_5,0__12", 2, 3001, {0, 0}, {5, 0}, -1, 12},  // empty field 4
        {"2_3001_0,0_5,0_10104", 2, 3001, {0, 0}, {5, 0}, 10104, 0},
        {"2_3001_0,0_5,0_10104_", 2, 3001, {0, 0}, {5, 0}, 10104, 0},  // empty field 5
        {"3_7_-1.5,2_4,-3_9_8", 3, 7, {-1.5f, 2}, {4, -3}, 9, 8},
    };
    for (const Case& c : cases) {
        for (const TaskNpcCtrData& d :
             {TaskNpcCtrData(c.text, 10101), *TaskNpcCtrData::Parse(c.text, 10101)}) {
            EXPECT_EQ(d.talkId, c.talk) << c.text;
            EXPECT_EQ(d.npcId, c.npc) << c.text;
            EXPECT_EQ(d.beginPos, c.begin) << c.text;
            EXPECT_EQ(d.endPos, c.end) << c.text;
            EXPECT_EQ(d.SaveToMainId, c.save) << c.text;
            EXPECT_EQ(d.SceneId, c.scene) << c.text;
            EXPECT_EQ(d.BeginMainId, 10101) << c.text;
        }
    }
    // Without a second argument the begin id is 0.
    const TaskNpcCtrData plain("1_2_0,0_1,1");
    EXPECT_EQ(plain.BeginMainId, 0);
    const TaskNpcCtrData none;
    EXPECT_EQ(none.SaveToMainId, -1);
    EXPECT_EQ(none.beginPos, (Vec2{0, 0}));
}

TEST(TaskNpcCtrDataTest, Placements) {
    struct Case {
        std::string text;
        int scene;
        Vec2 pos;
        int save;
    };
    // The save id counts only when the text has exactly five fields and the fifth is not empty.
    const std::vector<Case> cases = {
        {"1_3002_5_3,4_120", 5, {3, 4}, 120},
        {"1_3002_5_3,4_120_9", 5, {3, 4}, -1},  // six fields: no save id
        {"1_3002_5_3,4", 5, {3, 4}, -1},
        {"1_3002_5_3,4_", 5, {3, 4}, -1},
    };
    for (const Case& c : cases) {
        for (const TaskNpcSceneCtrData& d :
             {TaskNpcSceneCtrData(c.text, 10102), *TaskNpcSceneCtrData::Parse(c.text, 10102)}) {
            EXPECT_EQ(d.talkId, 1) << c.text;
            EXPECT_EQ(d.npcId, 3002) << c.text;
            EXPECT_EQ(d.sceneId, c.scene) << c.text;
            EXPECT_EQ(d.Pos, c.pos) << c.text;
            EXPECT_EQ(d.SaveToMainId, c.save) << c.text;
            EXPECT_EQ(d.BeginMainId, 10102) << c.text;
        }
    }
}

TEST(TaskNpcCtrDataTest, MalformedEntriesAreRefusedByParse) {
    // Covers too few fields, ids that are not numbers, and positions that are empty or do not have
    // exactly two numeric parts, such as "0" or "1,1,2".
    for (const std::string text : {"1", "1_2_0,0", "x_2_0,0_1,1", "1_y_0,0_1,1", "1_2_0_1,1", "1_2_0,0_1,1,2",
                                   "1_2_a,0_1,1", "1_2__1,1"}) {
        EXPECT_FALSE(TaskNpcCtrData::Parse(text, 1)) << text;
        TaskNpcCtrData kept(text, 1);  // the constructor keeps defaults for what it cannot read
        EXPECT_EQ(kept.SaveToMainId, -1) << text;
    }
    // For a placement even an empty first field is refused, as is a position with nothing after
    // its comma.
    for (const std::string text : {"1_2_3", "1_2_z_3,4", "1_2_3_4", "1_2_3_4,", "_2_3_3,4"}) {
        EXPECT_FALSE(TaskNpcSceneCtrData::Parse(text, 1)) << text;
    }
    // An unreadable first field does not stop the constructor from reading the later ones.
    EXPECT_EQ(TaskNpcCtrData("x_5_1,2_3,4", 0).npcId, 5);
}

}  // namespace
