/*
 * Checks how EnmuTool maps task types and tab names to numbers, tables, marks and colours. SetUp
 * gives each task table and talk table a single row with its own id, so the id a lookup returns
 * tells which table it chose. Types without a table of their own get no task table but fall back
 * to the talk table and mark of main.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TaskFixture.h"
#include "common/FakeTranslations.h"
#include "features/tasks/EnmuTool.h"
#include "tables/rows/TableMenu.gen.h"
#include "util/ColorTool.h"
#include "util/StringTool.h"

namespace farsail::testing {
namespace {

class EnmuToolTest : public TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        // One row per task table and talk table, told apart by its id.
        const std::vector<std::pair<std::string, int>> tasks = {
            {"main", 1}, {"side", 2}, {"pub", 3}, {"unionbuild", 4}, {"unionmanage", 5}};
        for (const auto& [name, id] : tasks) {
            texts->Set(name, Rows({RowOf<Table::main>({{"id", std::to_string(id)}, {"TableName", name}})}));
            texts->Set(name + "_talk", Rows({RowOf<Table::main_talk>({{"id", std::to_string(id * 10)},
                                                                      {"TableName", name + "_talk"}})}));
        }
        // The ten colours get different names so that the palette helpers used in MarksAndColours
        // can give different markup.
        std::vector<std::string> colours;
        for (int i = 1; i <= 10; ++i) {
            colours.push_back(
                RowOf<Table::basecolor>({{"id", std::to_string(i)}, {"name", "C" + std::to_string(i)}}));
        }
        texts->Set("basecolor", Rows(colours));
    }
    // The id of the only row of a task or talk table; 0 for none.
    template <typename T>
    static int Only(const T& table) {
        // A table with several rows also gives 0, and since the ids set above start at 1, 0 cannot
        // be mistaken for a real row.
        return table && table->size() == 1 ? table->begin()->first : 0;
    }
};

TEST_F(EnmuToolTest, TabNamesAndNumbers) {
    EXPECT_EQ(EnmuTool::TaskTabNames(), (std::vector<std::string>{"main", "side", "pub", "systemside",
                                                                  "unionbuild", "unionmanage", "day"}));
    struct Case {
        std::string name;
        std::int32_t type;
    };
    // Names are matched with their case, so "unionBuild" is unknown here although the enumerator
    // is spelled that way. The numbers are not the positions in the tab list: day is last of seven
    // but has 10.
    const std::vector<Case> cases = {{"main", 0},       {"side", 1},        {"pub", 2},
                                     {"systemside", 3}, {"unionbuild", 4},  {"unionmanage", 5},
                                     {"day", 10},       {"unionBuild", -1}, {"Main", -1},
                                     {"", -1},          {"unionManage", -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(EnmuTool::GetTaskTypeByTabName(c.name), c.type) << c.name;
        EXPECT_EQ(EnmuTool::IsTaskTabName(c.name), c.type >= 0) << c.name;
    }
    // The inner call turns the type into its number and the outer overload turns that number back,
    // so each type must survive the round trip.
    for (TaskType type : kAllTaskTypes) {
        EXPECT_EQ(EnmuTool::GetTaskTypeInt(EnmuTool::GetTaskTypeInt(type)), type);
    }
    EXPECT_EQ(EnmuTool::GetTaskTypeInt(TaskType::day), 10);
}

TEST_F(EnmuToolTest, TablesByTypeAndByName) {
    struct Case {
        TaskType type;
        int task;
        int talk;
    };
    // 7 belongs to no tab name and stands for an unknown type; it must behave like systemside and
    // day, with no task table and main's talk table.
    const std::vector<Case> cases = {
        {TaskType::main, 1, 10},       {TaskType::side, 2, 20},           {TaskType::pub, 3, 30},
        {TaskType::systemside, 0, 10}, {TaskType::unionBuild, 4, 40},     {TaskType::unionManage, 5, 50},
        {TaskType::day, 0, 10},        {static_cast<TaskType>(7), 0, 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Only(EnmuTool::GetTaskTab(c.type)), c.task) << static_cast<int>(c.type);
        EXPECT_EQ(Only(EnmuTool::GetTaskTalkTab(c.type)), c.talk) << static_cast<int>(c.type);
    }
    struct Named {
        std::string name;
        int task;
    };
    // The spelling is the reverse of GetTaskTypeByTabName: "unionBuild" finds its table and
    // "unionbuild" finds none, so a union tab name cannot be passed on here unchanged.
    const std::vector<Named> named = {{"main", 1},        {"side", 2},        {"pub", 3},
                                      {"unionBuild", 4},  {"unionManage", 5}, {"unionbuild", 0},
                                      {"unionmanage", 0}, {"systemside", 0},  {"day", 0}};
    for (const Named& n : named) {
        EXPECT_EQ(Only(EnmuTool::GetTaskTabStr(n.name)), n.task) << n.name;
    }
}

TEST_F(EnmuToolTest, MarksAndColours) {
    FakeTranslations english(Language::English);
    auto& game = english.Build(&TableMgr::gameMscs);
    // The Chinese marks are the lookup keys. Giving each one a different text shows which key a
    // task type used.
    game["(剧)"] = "[M]";
    game["(成)"] = "[S]";
    game["(酒)"] = "[P]";
    game["(建)"] = "[B]";
    game["(经)"] = "[U]";
    struct Case {
        TaskType type;
        std::string mark;
        std::string coloured;
    };
    // The colour wraps the mark together with the text. Day shares main's mark but side's green,
    // while systemside and the unknown type 8 get main's mark and no colour at all.
    const std::vector<Case> cases = {
        {TaskType::main, "[M]", ColorTool::ChangeYellow2("[M]x")},
        {TaskType::side, "[S]", ColorTool::ChangeGreen("[S]x")},
        {TaskType::pub, "[P]", ColorTool::ChangePurple("[P]x")},
        {TaskType::systemside, "[M]", "[M]x"},
        {TaskType::unionBuild, "[B]", ColorTool::ChangeOrange("[B]x")},
        {TaskType::unionManage, "[U]", "<color=#9FC8FFFF>[U]x</color>"},
        {TaskType::day, "[M]", ColorTool::ChangeGreen("[M]x")},
        {static_cast<TaskType>(8), "[M]", "[M]x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EnmuTool::GetTaskChinese(c.type), c.mark) << static_cast<int>(c.type);
        EXPECT_EQ(EnmuTool::SetColorByTaskType("x", c.type), c.coloured) << static_cast<int>(c.type);
    }
    // The palette entries are told apart.
    EXPECT_NE(ColorTool::ChangeYellow2("x"), ColorTool::ChangeGreen("x"));
    // If two of these helpers gave the same markup, the cases above would still pass with their
    // colours swapped.
    EXPECT_NE(ColorTool::ChangePurple("x"), ColorTool::ChangeOrange("x"));
}

}  // namespace
}  // namespace farsail::testing
