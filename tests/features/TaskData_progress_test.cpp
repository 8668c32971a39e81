/*
 * Checks how a task's counters, display records and completion are worked out from the player's
 * mission state, and how the current story tab is found. The fixture supplies task rows with
 * condition texts, and its helpers build table rows and the JSON of mission groups. A task's type
 * and id select a group, whose counters then act as progress or baseline when the conditions are
 * evaluated. The tab tests rely on the story manager's lists of passed tabs and on the task rows
 * that follow them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/LogCapture.h"
#include "features/tasks/TaskFixture.h"
#include "tables/rows/TableMenu.gen.h"

namespace farsail::testing {
namespace {

using Dic = TaskData::Dic;

class ProgressTest : public TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        // The row id is the kind, the first field of a condition. Its two flags decide what a
        // display record reports for that kind.
        texts->Set("assert_type",
                   Rows({RowOf<Table::assert_type>({{"id", "2"}, {"IsProp", "1"}, {"IsNeedProp", "0"}}),
                         RowOf<Table::assert_type>({{"id", "14"}, {"IsProp", "0"}, {"IsNeedProp", "1"}})}));
        texts->Set("monster", Rows({RowOf<Table::monster>({{"id", "300"}, {"Scenelink", "12"}}),
                                    RowOf<Table::monster>({{"id", "301"}, {"Scenelink", ""}})}));
        texts->Set("main", Rows({Task("main", 10101, "2_100_5|14_300_3"), Task("main", 10102, "")}));
        texts->Set("side", Rows({Task("side", 20003, "13_200_10")}));
        texts->Set("pub", Rows({Task("pub", 30001, "2_100_999")}));
        texts->Set("side_mission",
                   Rows({RowOf<Table::side_mission>({{"id", "50001"}, {"condition", "14_9_2"}})}));
        Apply({{keys::kItemlist, R"({"100":{"Key":100,"Add":6},"200":{"Key":200,"Add":50}})"}});
    }
    // Builds a Table::main row whichever table is named, so the side and pub rows share its
    // columns and differ in TableName.
    static std::string Task(const std::string& table, int id, const std::string& condition) {
        return RowOf<Table::main>(
            {{"id", std::to_string(id)}, {"condition", condition}, {"TableName", table}});
    }
    // Returns one member of a MissionsMap without outer braces, so callers join several with
    // commas and add the braces themselves.
    static std::string Group(int key, const std::string& counters, int state = 0) {
        return "\"" + std::to_string(key) + "\":{\"Key\":" + std::to_string(key) +
               ",\"State\":" + std::to_string(state) + ",\"MissionsArg\":{" + counters + "}}";
    }
};

TEST_F(ProgressTest, GroupKeysPerType) {
    Apply({{keys::kMission,
            "{\"StoryMission\":{\"MissionsMap\":{" + Group(2, R"("3083":{"Key":3083,"Value":4})") +
                "}},\"PubMissions\":{\"MissionsMap\":{" + Group(3, R"("1":{"Key":1,"Value":11})") +
                "}},\"Missions\":{\"MissionsMap\":{" + Group(0, R"("1":{"Key":1,"Value":10})") + "," +
                Group(5, R"("1":{"Key":1,"Value":15})") + "}},\"UBMissions\":{\"MissionsMap\":{" +
                Group(4, R"("1":{"Key":1,"Value":14})") + "}},\"UMMissions\":{\"MissionsMap\":{" +
                Group(6, R"("1":{"Key":1,"Value":16})") + "}}}"}});
    struct Case {
        TaskType type;
        std::int32_t id;
        Dic dic;
    };
    // The group is the id divided by 10000, rounded down, so 69999 reads group 6. Side task 30003
    // finds nothing, because group 3 exists only under PubMissions and side tasks look in
    // StoryMission. Main and day tasks read group 0 of Missions whatever their id, which is why
    // 99999 gives the counter 10.
    const std::vector<Case> cases = {
        {TaskType::side, 20003, {{3083, 4}}},     {TaskType::side, 30003, {}},
        {TaskType::pub, 30001, {{1, 11}}},        {TaskType::systemside, 50001, {{1, 15}}},
        {TaskType::unionBuild, 40009, {{1, 14}}}, {TaskType::unionManage, 69999, {{1, 16}}},
        {TaskType::main, 10101, {{1, 10}}},       {TaskType::day, 99999, {{1, 10}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(data().GetCurIdArg(c.type, c.id), c.dic) << static_cast<int>(c.type) << " " << c.id;
    }
    EXPECT_EQ(data().GetNewMissionCurIdArg(root().Our()->Mission()->Missions()->MissionsMap().get(), 50123),
              (Dic{{1, 15}}));
    EXPECT_TRUE(data().GetNewMissionCurIdArg(nullptr, 50123).empty());
    // Comes last because it changes the divisor for systemside ids, and the cases above need it to
    // yield group 5.
    TableMgr::Instance().TaskSideBase = 0;
    EXPECT_EQ(data().GetCurIdArg(TaskType::systemside, 50001), (Dic{{1, 10}})) << "a base of 0 gives group 0";
}

TEST_F(ProgressTest, DisplayRecordsAndCompletion) {
    Apply({{keys::kMission,
            "{\"StoryMission\":{\"MissionsMap\":{" + Group(2, R"("200":{"Key":200,"Value":35})") +
                "}},\"Missions\":{\"MissionsMap\":{" + Group(0, R"("300":{"Key":300,"Value":3})") + "}}}"}});
    // Each piece of the condition text gives one record, in text order. CurrentNum is not capped
    // at MaxNum: item 100 shows 6 of 5. PropId is filled only for a kind with IsProp, so the
    // monster piece reports 0.
    auto records = data().GetResultData(TaskType::main, 10101);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->GoSceneId, 0);
    EXPECT_TRUE(records[0]->IsProp);
    EXPECT_FALSE(records[0]->IsNeedProp);
    EXPECT_EQ(records[0]->PropId, 100);
    EXPECT_EQ(records[0]->CurrentNum, 6);
    EXPECT_EQ(records[0]->MaxNum, 5);
    EXPECT_EQ(records[1]->GoSceneId, 12) << "the scene of monster 300";
    EXPECT_FALSE(records[1]->IsProp);
    EXPECT_TRUE(records[1]->IsNeedProp);
    EXPECT_EQ(records[1]->PropId, 0);
    EXPECT_EQ(records[1]->CurrentNum, 3);
    EXPECT_EQ(records[1]->MaxNum, 3);
    EXPECT_TRUE(data().AssertCondition(TaskType::main, 10101));

    // Side task 20003: total gained of item 200 minus the counter 35.
    auto side = data().GetResultData(TaskType::side, 20003);
    ASSERT_EQ(side.size(), 1u);
    EXPECT_EQ(side[0]->CurrentNum, 15);
    EXPECT_TRUE(data().AssertCondition(TaskType::side, 20003));
    Apply({{keys::kMission,
            "{\"StoryMission\":{\"MissionsMap\":{" + Group(2, R"("200":{"Key":200,"Value":41})") + "}}}"}});
    // The counter is now 41, so 50 - 41 = 9 falls short of the 10 needed.
    EXPECT_FALSE(data().AssertCondition(TaskType::side, 20003));

    EXPECT_TRUE(data().AssertCondition(TaskType::pub, 30001)) << "pub tasks are always done";
    EXPECT_TRUE(data().GetResultData(TaskType::main, 10102).empty());
    EXPECT_TRUE(data().AssertCondition(TaskType::main, 10102)) << "no condition text";
    EXPECT_TRUE(data().AssertCondition(TaskType::main, 77777)) << "no row";
    EXPECT_FALSE(data().AssertCondition(TaskType::systemside, 50001)) << "the side_mission row's condition";

    // Monster 301 has no Scenelink: -1, as the single-monster look-up answers (the level
    // rule over MonsterScene applies to links of several scenes).
    TableMgr::Instance().MonsterScene.emplace();
    TableMgr::Instance().MonsterScene->insert_or_assign(1, 100);
    TableMgr::Instance().MonsterScene->insert_or_assign(20, 200);
    TableMgr::Instance().MonsterScene->insert_or_assign(40, 400);
    // Level 25 lies between the keys 20 and 40, so a lookup by level would have rows to choose
    // from. The -1 shows that an empty link does not reach them.
    SceneMainData::OurRoleLv = 25;
    EXPECT_EQ(SceneMainData::GetMonsterSceneId({14, 301, 1}), -1);
    EXPECT_EQ(SceneMainData::GetMonsterSceneId({14, 999, 1}), 0) << "unknown monster";
    EXPECT_EQ(SceneMainData::GetMonsterSceneId({2, 300, 1}), 0) << "other kind";
}

// In the first round item 100 has Add but no Num, so the unlock condition 1_100_1 fails. Closed
// types still appear with an empty list, while main is absent until Missions has group 0.
TEST_F(ProgressTest, AllTasks) {
    texts->Set("unlock", Rows({RowOf<Table::unlock>({{"id", "11"}, {"OpenCondition1", "1_100_1"}})}));
    Apply({{keys::kMission, "{\"PubMissions\":{\"MissionsMap\":{" + Group(30001, "", 1) +
                                "}},\"UBMissions\":{\"MissionsMap\":{" + Group(40001, "", 0) +
                                "}},\"UMMissions\":{\"MissionsMap\":{" + Group(50001, "", 2) + "}}}"}});
    auto all = data().GetAllTask();
    std::vector<TaskType> types;
    for (const auto& [type, tasks] : all) {
        types.push_back(type);
        EXPECT_TRUE(tasks.empty()) << static_cast<int>(type) << ": no pub unlock, no union, no main entry";
    }
    EXPECT_EQ(types, (std::vector<TaskType>{TaskType::pub, TaskType::side, TaskType::unionBuild,
                                            TaskType::unionManage}));
    EXPECT_FALSE(MainStoyrMgr::Instance().isPubInit);

    Apply({{keys::kItemlist, R"({"100":{"Key":100,"Num":1}})"},
           {keys::kMyUnionId, R"("u1")"},
           {keys::kMission, "{\"Missions\":{\"MissionsMap\":{" + Group(0, "") +
                                "}},\"PubMissions\":{\"MissionsMap\":{" + Group(30001, "", 1) +
                                "}},\"UBMissions\":{\"MissionsMap\":{" + Group(40001, "", 0) +
                                "}},\"UMMissions\":{\"MissionsMap\":{" + Group(50001, "", 2) + "}}}"}});
    all = data().GetAllTask();
    EXPECT_TRUE(MainStoyrMgr::Instance().isPubInit);
    // Main is listed under key 0 with 2, although the State of group 0 is 0. The three types below
    // carry the State of their own entry.
    EXPECT_EQ(all.at(TaskType::main).at(0), 2);
    EXPECT_EQ(all.at(TaskType::pub).at(30001), 1);
    EXPECT_EQ(all.at(TaskType::unionBuild).at(40001), 0);
    EXPECT_EQ(all.at(TaskType::unionManage).at(50001), 2);
    EXPECT_TRUE(all.at(TaskType::side).empty());
}

TEST_F(ProgressTest, TabConditions) {
    MainStoyrMgr& story = MainStoyrMgr::Instance();
    story.storyData.OverIndexs.emplace();
    (*story.storyData.OverIndexs)[TaskType::main][10101] = {1010101, 1010102};
    texts->Set("main", Rows({Task("main", 1010102, ""), Task("main", 1010103, "")}));
    Apply({{keys::kOnMainTaskId, "10101"}});
    SceneMainData::OurRoleLv = 31;
    struct Case {
        std::string text;
        std::int32_t result;
    };
    // The number before # is returned when the rest holds, otherwise -1. The last field is the
    // comparison, and the two kinds run in opposite directions. For kind 2, 0 needs the level 31
    // above the given number and 2 needs it below. For kind 1, 0 needs the given tab above the
    // current one, 1010103, and 2 needs it below. In both, 1 means equal.
    const std::vector<Case> cases = {
        {"7#2_30_0", 7},
        {"7#2_31_0", -1},
        {"7#2_31_1", 7},
        {"7#2_32_2", 7},
        {"7#2_30_2", -1},
        {"7#2_30_3", -1},
        {"9#1_0_1010103_1", 9},  // the tab after the last passed
        {"9#1_0_1010104_0", 9},
        {"9#1_0_1010102_2", 9},
        {"9#1_0_1010103_2", -1},
        {"9#3_0_0", -1},
        {"", -1},
        {"72_30_0", -1},
        {"7#2_30", -1},
        {"7#1_0_5", -1},
        {"x#2_30_0", -1},
        {"7#2_a_0", -1},
        {"7#", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(data().GetCondition(c.text), c.result) << c.text;
    }
    EXPECT_EQ(data().GetCondition(std::nullopt), -1);
}

TEST_F(ProgressTest, TaskConditionsOfOtherTypes) {
    MainStoyrMgr& story = MainStoyrMgr::Instance();
    {
        LogCapture log;
        // Types other than main accept only the equality comparison, 1. Asking for 0 fails and
        // logs this exact message.
        EXPECT_FALSE(data().CheckTaskCondition(TaskType::side, 101, 0));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "非主线任务, 只能有等于!"));
    }
    // Without story progress no tab can be found, so the list must exist even though it stays
    // empty.
    story.storyData.OverIndexs.emplace();
    // No tasks of the type: the tab of task 0.
    EXPECT_TRUE(data().CheckTaskCondition(TaskType::side, 101, 1));
    EXPECT_FALSE(data().CheckTaskCondition(TaskType::side, 102, 1));
    // The first task in progress decides.
    story.AllTaskSer[1] = {{20001, 1}, {20003, 0}, {20004, 0}};
    // 20001 is skipped because its state is 1. 20003 is the first with state 0, and its default
    // tab is 20003 * 10000 + 101 = 200030101.
    EXPECT_TRUE(data().CheckTaskCondition(TaskType::side, 200030101, 1));
    story.AllTaskSer[1] = {{20001, 1}};
    EXPECT_TRUE(data().CheckTaskCondition(TaskType::side, 101, 1)) << "none in progress: task 0";
}

TEST_F(ProgressTest, CurrentTabIds) {
    EXPECT_EQ(data().GetOnTaskTabId(TaskType::main, 12), -1) << "no story progress";
    MainStoyrMgr& story = MainStoyrMgr::Instance();
    story.storyData.OverIndexs.emplace();
    texts->Set("main", Rows({Task("main", 1010102, ""), Task("main", 1010105, "")}));
    Apply({{keys::kOnMainTaskId, "10101"}});
    struct Case {
        TaskType type;
        std::int32_t id;
        std::int32_t tab;
    };
    (*story.storyData.OverIndexs)[TaskType::main][10101] = {1010101, 1010102};
    (*story.storyData.OverIndexs)[TaskType::side][10101] = {777};
    (*story.storyData.OverIndexs)[TaskType::pub][10101] = {};
    (*story.storyData.OverIndexs)[TaskType::unionBuild][20202] = {1};
    // Without passed tabs for the current main task 10101, the tab is the id followed by 0101, so
    // 12 gives 120101 and -3 gives -30101. The limit is 2147483647: 214748 gives 2147480101 and
    // still fits, while 214749 would give 2147490101 and yields -1. Main skips from 1010102 to
    // 1010105, since the next row counts and not the next number.
    const std::vector<Case> cases = {
        {TaskType::main, 12, 1010105},   // the tab that follows the last passed one
        {TaskType::side, 12, 777},       // no next tab known
        {TaskType::pub, 12, 120101},     // an empty list
        {TaskType::unionBuild, 0, 101},  // not the current main task
        {TaskType::unionManage, -3, -30101}, {TaskType::day, 214748, 2147480101},
        {TaskType::day, 214749, -1},  // beyond 32 bits
        {TaskType::day, 2000000000, -1},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(data().GetOnTaskTabId(c.type, c.id), c.tab) << static_cast<int>(c.type) << " " << c.id;
        // Each result of -1 logs one error and a found tab logs none. The capture is created anew
        // in each round, so the counts do not add up.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.tab == -1 ? 1u : 0u) << c.id;
    }
}

}  // namespace
}  // namespace farsail::testing
