/*
 * Checks how task rows and the done state are worked out from a configuration, the claim digits
 * and the item counts. Tasks of one Type form a chain in Id order, and the character of the buy
 * state at index Type tells how many of them are claimed, which selects the current task. Each
 * test first sets the counts with lookups.Own, since progress is read from there at the moment of
 * the call. The server tasks differ: their counts come from a map in the data tree, or from a held
 * item named by the task-type row.
 */
#include "features/activity/ActivityTask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/TreeJson.h"
#include "features/activity/ActivityFixture.h"
#include "tables/rows/AwardData.h"

namespace farsail::testing {
namespace {

using ActivityTaskTest = ActivityFixture;

// A configuration that does not map is recorded as a failure, and an empty task map is returned so
// that the test can go on.
ActivityTask::Tasks Tasks(const std::string& json) {
    auto config = activity::ReadConfig<Activity::ActiveTask>(json);
    EXPECT_TRUE(config) << config.error();
    return config ? config.value()->Tasks() : ActivityTask::Tasks{};
}

// With "001" the digit at index 2 is 1, so one task of type 2 is claimed and the second by Id,
// task 11, is current. A group other than 0 narrows the chain before the digit is applied: in
// group 4 task 11 is the first and only task, so the digit 0 selects it and 1 means nothing is
// left.
TEST_F(ActivityTaskTest, CheckOneTaskTakesTheNextTaskOfTheChain) {
    // Kind 1 (items held) of item 30: chain of type 2 with targets 5, 10, 20 (ids out of order).
    auto tasks = Tasks(
        R"({"Tasks":{"x":{"Id":12,"Type":2,"Condition":[1,30,20]},)"
        R"("y":{"Id":10,"Type":2,"Condition":[1,30,5]},"z":{"Id":11,"Type":2,"Condition":[1,30,10],"Group":4},)"
        R"("w":{"Id":13,"Type":3,"Condition":[1,30,1]}}})");
    struct Case {
        std::string buyState;
        int64_t held;
        int32_t group;
        bool done;
    } cases[] = {
        {"", 5, 0, true},                              // past the end: digit 0, first task (target 5)
        {"", 4, 0, false},     {"001", 7, 0, false},   // task 11, target 10
        {"001", 10, 0, true},  {"003", 99, 0, false},  // claimed to the end
        {"000", 10, 4, true},                          // only group 4: task 11
        {"001", 99, 4, false},                         // group 4 claimed
    };
    for (const Case& c : cases) {
        // The held count is set before each call because the check reads the current one.
        lookups.Own(30, c.held);
        EXPECT_EQ(ActivityTask::Instance().CheckOneTask(2, tasks, nullptr, c.buyState, c.group), c.done)
            << c.buyState << " held " << c.held << " group " << c.group;
    }
    // With no task map at all the answer is false.
    EXPECT_FALSE(ActivityTask::Instance().CheckOneTask(2, ActivityTask::Tasks{}, nullptr, "", 0));
}

TEST_F(ActivityTaskTest, BaselineOfTheTypeGoesUnderTheConditionArgument) {
    // Kind 13 counts the item gained since the baseline: gained 15, baseline 6 -> 9.
    auto tasks = Tasks(
        R"({"Tasks":{"a":{"Id":1,"Type":2,"Condition":[13,30,9]},"b":{"Id":2,"Type":5,"Condition":[13,30,10]}}})");
    auto data = TreeJson::Read<TreeData::ActiveTask>(
        R"({"BeginData":{"2":{"Key":2,"Value":6},"5":{"Key":5,"Value":6}}})");
    ASSERT_TRUE(data) << data.error();
    // Nothing is held and 15 were gained in total, so a check that looked at the held count would
    // find 0 and fail the next line. 15 - 6 = 9 meets the target 9 of type 2 but not the target 10
    // of type 5.
    lookups.Own(30, 0, 15);
    EXPECT_TRUE(ActivityTask::Instance().CheckOneTask(2, tasks, data.value()->BeginData(), "", 0));
    EXPECT_FALSE(ActivityTask::Instance().CheckOneTask(5, tasks, data.value()->BeginData(), "", 0))
        << "9 < 10";
    // The full 15 counts without a baseline, which passes the target of 10.
    EXPECT_TRUE(ActivityTask::Instance().CheckOneTask(5, tasks, nullptr, "", 0)) << "no baseline: 0";
}

ActivityTask::ServerTasks ServerTasks(const std::string& json) {
    auto config = activity::ReadConfig<Activity::ActiveTask>(json);
    EXPECT_TRUE(config) << config.error();
    return config ? config.value()->ServerTasks() : ActivityTask::ServerTasks{};
}

// Collects the keys in the order in which the container yields them. Comparing the result with a
// list therefore checks the order of the rows as well as which rows exist.
template <typename RowMap>
std::vector<int32_t> KeysOf(const RowMap& rows) {
    std::vector<int32_t> keys;
    for (const auto& [key, row] : rows) {
        keys.push_back(key);
    }
    return keys;
}

// Kind 1 (items held) of item 30: chain of type 2 with targets 5, 10, 20 (ids out of order).
constexpr const char* kChain =
    R"({"Tasks":{"x":{"Id":12,"Type":2,"Condition":[1,30,20],"TypeName":"T2","Score":4294967297,"Awards":"5_1"},)"
    R"("y":{"Id":10,"Type":2,"Condition":[1,30,5],"TypeName":"T2","Awards":"5_3|6_2"},)"
    R"("z":{"Id":11,"Type":2,"Condition":[1,30,10],"TypeName":"T2","Score":7,"Awards":"6_9"}}})";

// Each chain gives one row, keyed by its type. Once the digit reaches the length of the chain, the
// last task stays on show as claimed, so "009" gives the same task as "003". The score of task 12
// is 4294967297, or 2^32 + 1, which leaves 1 when cut to 32 bits.
TEST_F(ActivityTaskTest, GetTaskItemsShowsTheCurrentTaskOfTheChain) {
    auto tasks = Tasks(kChain);
    struct Case {
        std::string buyState;
        int64_t held;
        int32_t id;
        int64_t cur;
        int64_t max;
        // 0 is not reached yet, 1 is reached but not claimed, 2 is claimed.
        int32_t state;
    } cases[] = {
        {"001", 7, 11, 7, 10, 0},   {"001", 12, 11, 10, 10, 1},  // progress capped at the target
        {"003", 0, 12, 0, 20, 2},                                // claimed to the end: last task
        {"003", 99, 12, 20, 20, 2},  // claimed stays claimed whatever the progress
        {"", 5, 10, 5, 5, 1},        // position past the end reads 0
        {"009", 1, 12, 1, 20, 2},
    };
    for (const Case& c : cases) {
        lookups.Own(30, c.held);
        auto rows = ActivityTask::Instance().GetTaskItems(0, tasks, nullptr, c.buyState, "red");
        // Fatal, because the next line takes the row of type 2 and at() would throw if it were
        // missing.
        ASSERT_EQ(KeysOf(rows), std::vector<int32_t>{2}) << c.buyState;
        const TaskItem& row = *rows.at(2);
        EXPECT_EQ(row.CurId, c.id) << c.buyState << " held " << c.held;
        EXPECT_EQ(row.ConditionCurNum, c.cur) << c.buyState << " held " << c.held;
        EXPECT_EQ(row.ConditionMaxNum, c.max) << c.buyState << " held " << c.held;
        EXPECT_EQ(row.State, c.state) << c.buyState << " held " << c.held;
        EXPECT_EQ(row.Type, 2);
        EXPECT_EQ(row.Title, "T2");
    }
    // The row of task 11 carries its own condition text, score and awards.
    lookups.Own(30, 3);
    auto rows = ActivityTask::Instance().GetTaskItems(0, tasks, nullptr, "001", "");
    const TaskItem& row = *rows.at(2);
    // The condition list [1,30,10] is joined with underscores. The awards text "6_9" below splits
    // the same way into id 6 and number 9.
    EXPECT_EQ(row.Condition, "1_30_10");
    EXPECT_EQ(row.Score, 7);
    ASSERT_EQ(row.Awards.size(), 1u);
    EXPECT_EQ(row.Awards[0]->id, 6);
    EXPECT_EQ(row.Awards[0]->num, 9);
    EXPECT_NE(row.Name.find("3"), std::string::npos) << row.Name;
    // Task 12's score is cut to 32 bits.
    EXPECT_EQ(ActivityTask::Instance().GetTaskItems(0, tasks, nullptr, "002", "").at(2)->Score, 1);
    EXPECT_TRUE(ActivityTask::Instance().GetTaskItems(0, ActivityTask::Tasks{}, nullptr, "", "").empty());
}

// Rows that can be claimed come first, then unfinished ones, then claimed ones, which is the order
// 1, 0, 2 of the states. Rows of equal state keep the order of their chains, as 2, 4, 5 do.
TEST_F(ActivityTaskTest, GetTaskItemsOrdersRowsByStateAndFiltersBySubType) {
    // Chains 1..4 (first tasks in that order) whose rows come out in state 0, 1, 2, 1;
    // chain 5 has sub-type 8.
    auto tasks = Tasks(R"({"Tasks":{"a":{"Id":1,"Type":1,"SType":7,"Condition":[1,30,50]},)"
                       R"("b":{"Id":2,"Type":2,"SType":7,"Condition":[1,30,5]},)"
                       R"("c":{"Id":3,"Type":3,"SType":7,"Condition":[1,30,50]},)"
                       R"("d":{"Id":4,"Type":4,"SType":7,"Condition":[1,30,1]},)"
                       R"("e":{"Id":5,"Type":5,"SType":8,"Condition":[1,30,1]}}})");
    // 10 held reaches the targets 5 and 1 but not 50. In the buy state "0001" only index 3 holds a
    // 1, so chain 3 is claimed although its target of 50 is not met.
    lookups.Own(30, 10);
    struct Case {
        int32_t sType;
        std::vector<int32_t> order;
    } cases[] = {
        {0, {2, 4, 5, 1, 3}},
        {7, {2, 4, 1, 3}},
        {8, {5}},
        {9, {}},
    };
    // Sub-type 0 applies no filter, and a sub-type that no task has gives an empty result.
    for (const Case& c : cases) {
        auto rows = ActivityTask::Instance().GetTaskItems(c.sType, tasks, nullptr, "0001", "");
        EXPECT_EQ(KeysOf(rows), c.order) << "sub-type " << c.sType;
    }
}

// Groups are tried in rising order, and the first with a task whose digit is still 0 is shown. For
// "011" the digits at index 1 and 2 are both 1, so group 1 is finished and group 2 follows. When
// no group qualifies, the last one is shown, so the list does not go empty after everything is
// claimed.
TEST_F(ActivityTaskTest, GetTaskItemsByGroupChoosesTheFirstUnfinishedGroup) {
    // Groups 1, 2, 3 with task types 1-2, 3-4 and 5; targets 5 (type 1, 3, 5), 50 (types 2, 4).
    auto tasks = Tasks(R"({"Tasks":{"a":{"Id":1,"Type":1,"Group":1,"Condition":[1,30,5]},)"
                       R"("b":{"Id":2,"Type":2,"Group":1,"Condition":[1,30,50]},)"
                       R"("c":{"Id":4,"Type":4,"Group":2,"Condition":[1,30,50]},)"
                       R"("d":{"Id":3,"Type":3,"Group":2,"Condition":[1,30,5]},)"
                       R"("e":{"Id":5,"Type":5,"Group":3,"Condition":[1,30,5]}}})");
    // Reaches the targets of 5 but not those of 50, so an unclaimed row is in state 1 or 0
    // depending on its type alone.
    lookups.Own(30, 10);
    struct Case {
        std::string buyState;
        std::vector<int32_t> order;  // row keys (task types) in result order
        std::vector<int32_t> states;
    } cases[] = {
        {"", {1, 2}, {1, 0}},      // group 1 has digit-0 tasks
        {"01", {2, 1}, {0, 2}},    // type 2 of group 1 still at 0
        {"011", {3, 4}, {1, 0}},   // group 1 done: group 2
        {"0111", {4, 3}, {0, 2}},  // group 2 still has a 0 digit (type 4)
        {"01111", {5}, {1}},       // group 2 passed over too: the last group
        {"011111", {5}, {2}},      // group 3 whatever its digits
    };
    for (const Case& c : cases) {
        auto rows = ActivityTask::Instance().GetTaskItemsByGroup(tasks, nullptr, c.buyState, "");
        std::vector<int32_t> states;
        for (const auto& [key, row] : rows) {
            states.push_back(row->State);
            // GetTaskItems does fill this text, so code that takes rows from both calls has to
            // allow for none.
            EXPECT_FALSE(row->Condition.has_value()) << "not set by the group list";
        }
        EXPECT_EQ(KeysOf(rows), c.order) << c.buyState;
        EXPECT_EQ(states, c.states) << c.buyState;
    }
    EXPECT_TRUE(ActivityTask::Instance().GetTaskItemsByGroup(ActivityTask::Tasks{}, nullptr, "", "").empty());
}

// Every task of one type gets a row, keyed by task id instead of by type. Claimed levels show
// their full target whatever is held: with 7 held, "003" still gives 5, 10 and 20. The other
// levels show the progress capped at their target.
TEST_F(ActivityTaskTest, PreViewTaskItemsShowsTheWholeChain) {
    // Chain of type 2, levels 1..3, targets 5, 10, 20; progress 7; one task claimed.
    auto tasks = Tasks(R"({"Tasks":{"c":{"Id":12,"Type":2,"Level":3,"IsSerial":0,"Condition":[1,30,20]},)"
                       R"("a":{"Id":10,"Type":2,"Level":1,"Condition":[1,30,5]},)"
                       R"("b":{"Id":11,"Type":2,"Level":2,"Condition":[1,30,10]},)"
                       R"("d":{"Id":9,"Type":3,"Level":1,"Condition":[1,30,1]}}})");
    // The same chain with level 3 marked as serial. A serial level shows 0 until the one before it
    // is claimed, so the 7 held items count for level 2 but not yet for level 3.
    auto serial = Tasks(R"({"Tasks":{"c":{"Id":12,"Type":2,"Level":3,"IsSerial":1,"Condition":[1,30,20]},)"
                        R"("a":{"Id":10,"Type":2,"Level":1,"Condition":[1,30,5]},)"
                        R"("b":{"Id":11,"Type":2,"Level":2,"Condition":[1,30,10]}}})");
    lookups.Own(30, 7);
    struct Case {
        const ActivityTask::Tasks* tasks;
        std::string buyState;
        std::vector<int64_t> cur;
        // Level 1 with target 5 is reached in the case with the empty buy state but still shows 0,
        // where GetTaskItems would give 1.
        std::vector<int32_t> states;
    } cases[] = {
        {&tasks, "001", {5, 7, 7}, {2, 0, 0}},
        {&serial, "001", {5, 7, 0}, {2, 0, 0}},
        {&serial, "", {5, 7, 0}, {0, 0, 0}},  // level 1 next: 7 capped at 5; only level 3 is serial
        {&tasks, "003", {5, 10, 20}, {2, 2, 2}},
    };
    for (const Case& c : cases) {
        auto rows = ActivityTask::Instance().PreViewTaskItems(2, *c.tasks, nullptr, c.buyState);
        ASSERT_EQ(KeysOf(rows), (std::vector<int32_t>{10, 11, 12})) << c.buyState;
        std::vector<int64_t> cur;
        std::vector<int32_t> states;
        for (const auto& [id, row] : rows) {
            cur.push_back(row->ConditionCurNum);
            states.push_back(row->State);
            EXPECT_EQ(row->Type, 2);
        }
        EXPECT_EQ(cur, c.cur) << c.buyState;
        EXPECT_EQ(states, c.states) << c.buyState;
    }
    EXPECT_EQ(ActivityTask::Instance().PreViewTaskItems(2, tasks, nullptr, "").at(12)->ConditionMaxNum, 20);
    // The configuration has no task of type 7, so there is nothing to list.
    EXPECT_TRUE(ActivityTask::Instance().PreViewTaskItems(7, tasks, nullptr, "").empty());
}

// The second number of a condition names a task-type row, and its param2 decides where the
// progress comes from. Type 41 with "3_329004" takes the 17 held items, while type 42 with
// "4_329004" and type 40 without param2 take the Score sent for the task's id. Remain is the Value
// of the same entry.
TEST_F(ActivityTaskTest, GetServerTaskItemsReadsTheServerMapAndHeldItems) {
    lookups.AddRowOf<Table::active_task_type>(40, {});
    lookups.AddRowOf<Table::active_task_type>(41, {{"param2", "3_329004"}});
    lookups.AddRowOf<Table::active_task_type>(42, {{"param2", "4_329004"}});
    auto tasks = ServerTasks(R"({"ServerTasks":{"p":{"Id":3,"SType":1,"Condition":[1,40,9],"Awards":"5_2"},)"
                             R"("q":{"Id":1,"SType":1,"Condition":[1,41,9]},)"
                             R"("r":{"Id":2,"SType":2,"Condition":[1,42,9]},)"
                             R"("s":{"Id":4,"SType":1,"Condition":[1,43,9]}}})");
    auto server = TreeJson::Read<TreeData::ActivityTaskTemp>(
        R"({"ServerTask":{"1":{"Key":1,"Value":4,"Score":70},"2":{"Key":2,"Value":5,"Score":6},)"
        R"("3":{"Key":3,"Value":2,"Score":8}}})");
    ASSERT_TRUE(server) << server.error();
    // The call receives only a sub-type and the tasks, so the server's counts have to be in the
    // data tree before it.
    lookups.root->Activity()->ActivityTemp()->ActivityTaskTemp(server.value());
    lookups.Own(329004, 17);
    struct Case {
        int32_t sType;
        std::vector<int32_t> ids;  // task 4's task-type row is missing: never listed
        std::vector<int32_t> remain;
        // Progress is not capped at the target here: 17 held against 9 reads 17/9, where
        // GetTaskItems would stop at the target.
        std::vector<std::string> progress;  // "(progress/target)" in the row text
    } cases[] = {
        {0, {1, 2, 3}, {4, 5, 2}, {"17/9", "6/9", "8/9"}},
        {1, {1, 3}, {4, 2}, {"17/9", "8/9"}},
        {5, {}, {}, {}},
    };
    for (const Case& c : cases) {
        auto rows = ActivityTask::Instance().GetServerTaskItems(c.sType, tasks);
        EXPECT_EQ(KeysOf(rows), c.ids) << "sub-type " << c.sType;
        std::vector<int32_t> remain;
        size_t i = 0;
        for (const auto& [id, row] : rows) {
            remain.push_back(row->Remain);
            EXPECT_EQ(row->CurId, id);
            EXPECT_FALSE(row->Title.has_value());
            // Keeps the index inside the expected list when more rows come back than planned, so
            // that the key comparison above reports the surplus instead of a read past the end.
            if (i < c.progress.size()) {
                EXPECT_NE(row->Name.find(c.progress[i]), std::string::npos)
                    << row->Name << " for " << c.progress[i];
            }
            ++i;
        }
        EXPECT_EQ(remain, c.remain) << "sub-type " << c.sType;
    }
    auto rows = ActivityTask::Instance().GetServerTaskItems(0, tasks);
    ASSERT_EQ(rows.at(3)->Awards.size(), 1u);
    EXPECT_EQ(rows.at(3)->Awards[0]->num, 2);
    // Without the server map remain and progress read 0; the held item still counts.
    lookups.root->Activity()->ActivityTemp()->ActivityTaskTemp(
        std::make_shared<TreeData::ActivityTaskTemp>());
    // The rows are built anew at each call, so the replaced server map takes effect only through
    // this second call.
    rows = ActivityTask::Instance().GetServerTaskItems(0, tasks);
    EXPECT_EQ(rows.at(3)->Remain, 0);
    EXPECT_NE(rows.at(1)->Name.find("17/9"), std::string::npos) << rows.at(1)->Name;
}

}  // namespace
}  // namespace farsail::testing
