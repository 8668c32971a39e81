/*
 * Checks the task badges for side missions, daily missions and the daily activity score. A test
 * adds table rows, calls HotInit to build the nodes, sets progress and owned items, and then runs
 * CheckSideTask or CheckDailyTask. Passing an id checks one task, while -1 sweeps over them. The
 * two forms share caches inside the HotRote singleton, so the order of calls within a test is part
 * of what is being tested.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/LookupsScope.h"
#include "data/generated/TreeData_Our.gen.h"
#include "features/badges/HotRote.h"

namespace {

using Tree = HotRote::Tree;

// HotInit is not called here because the task nodes come from table rows, which each test has to
// add first.
class TaskBadgeTest : public ::testing::Test {
protected:
    TaskBadgeTest() { HotRote::Instance().clear(); }
    ~TaskBadgeTest() override { HotRote::Instance().clear(); }
    static HotRote& rote() { return HotRote::Instance(); }
    static int32_t Badge(const std::string& group, const std::string& id) {
        Tree node = HotRote::NodeAt(rote().TaskTree, {group, id});
        EXPECT_TRUE(node) << group << "/" << id;
        return node ? node->hotNum() : -1;
    }
    // ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper, so
    // the calling test carries on.
    static void Preset(const std::string& group, const std::string& id, int32_t count) {
        Tree node = HotRote::NodeAt(rote().TaskTree, {group, id});
        ASSERT_TRUE(node) << group << "/" << id;
        node->hotNum(count);
    }
    // One side_mission step of line `type`; steps of a line are numbered in table order.
    void Step(int32_t id, int32_t type, const std::string& condition, const std::string& unionUnlock = "") {
        // A condition such as "1_100_5" is met by owning 5 of item 100. `unionUnlock` names an
        // extra unlock id that the step depends on.
        lookups.AddRowOf<Table::side_mission>(id, {{"task_type", std::to_string(type)},
                                                   {"condition", condition},
                                                   {"OpenCondition", "0"},
                                                   {"Union", unionUnlock}});
    }
    // `level` is the number of finished steps, so the step under check is level + 1.
    void Done(int32_t type, int32_t level) {
        auto entry = std::make_shared<TreeData::MissionsMapone>();
        entry->Key(type);
        entry->Level(level);
        lookups.root->Our()->Mission()->Missions()->MissionsMap()->Put(std::to_string(type), entry);
    }
    void Daily(int32_t id, int64_t score, int64_t state) {
        auto entry = std::make_shared<TreeData::DailyMissionMapone>();
        entry->Key(id);
        entry->Score(score);
        entry->State(state);
        lookups.root->Our()->Mission()->DailyMission()->DailyMissionMap()->Put(std::to_string(id), entry);
    }
    // The condition asks for an item 999 that no test here owns, which keeps the unlock closed. An
    // unlock without a row counts as open, as the union test shows before it calls this.
    void Close(int32_t unlock) { lookups.AddRowOf<Table::unlock>(unlock, {{"OpenCondition1", "1_999_1"}}); }

    farsail::testing::LookupsScope lookups;
};

// With level 1 the second step decides: it needs 5 of item 100, so 5 items give 1 and 4 give 0.
// The cache holds the step number looked at, and it is written even past the end: level 3 of three
// steps stores 4.
TEST_F(TaskBadgeTest, SideLineNextStepOpenAndMet) {
    Step(5001, 5, "1_100_1");
    Step(5002, 5, "1_100_5");
    Step(5003, 5, "1_100_9");
    rote().HotInit();
    struct Case {
        int32_t level;
        int64_t items;
        int32_t badge;
    } cases[] = {
        {3, 50, 0},  // every step done
        {1, 5, 1},   // step 2 met
        {1, 4, 0},   // step 2 not met
        {0, 1, 1},   // step 1
        {2, 9, 1},
    };
    for (const Case& c : cases) {
        Done(5, c.level);
        lookups.Own(100, c.items);
        rote().CheckSideTask(5);
        EXPECT_EQ(Badge("1", "5"), c.badge) << c.level << "/" << c.items;
        EXPECT_EQ(rote().CheckSideTask_Cache.at(5), c.level + 1);
    }
}

TEST_F(TaskBadgeTest, SideSweepStopsAtTheFirstRaisedLine) {
    Step(6001, 6, "1_100_9");
    Step(7001, 7, "1_100_1");
    Step(8001, 8, "1_100_1");
    rote().HotInit();
    lookups.Own(100, 2);
    Preset("1", "6", 4);
    Preset("1", "8", 4);
    rote().CheckSideTask(-1);
    EXPECT_EQ(Badge("1", "6"), 0);
    EXPECT_EQ(Badge("1", "7"), 1);
    EXPECT_EQ(Badge("1", "8"), 4) << "not reached by this sweep";
    EXPECT_TRUE(rote().CheckSideTask_Cache.empty()) << "a sweep stores nothing";

    // A line computed by a single check at the same step is skipped by the sweep.
    rote().CheckSideTask(7);
    Preset("1", "7", 4);
    rote().CheckSideTask(-1);
    EXPECT_EQ(Badge("1", "7"), 4);
    EXPECT_EQ(Badge("1", "8"), 1);
    Done(7, 1);  // the line moved on: its cache entry no longer matches
    rote().CheckSideTask(-1);
    EXPECT_EQ(Badge("1", "7"), 0) << "every step done";
}

TEST_F(TaskBadgeTest, ClosedUnionStepDropsItsCacheEntry) {
    Step(9001, 9, "1_100_1", "77");
    Step(9101, 91, "1_100_1", "x");
    rote().HotInit();
    lookups.Own(100, 5);
    rote().CheckSideTask(9);
    EXPECT_EQ(Badge("1", "9"), 1) << "union unlock open";
    EXPECT_EQ(rote().CheckSideTask_Cache.count(9), 1u);
    Close(77);
    rote().CheckSideTask(9);
    EXPECT_EQ(Badge("1", "9"), 0);
    EXPECT_EQ(rote().CheckSideTask_Cache.count(9), 0u);
    rote().CheckSideTask(91);
    EXPECT_EQ(Badge("1", "91"), 0) << "a union text that is no number never opens";
    Preset("1", "9", 3);
    rote().CheckSideTask(-1);
    EXPECT_EQ(Badge("1", "9"), 0) << "evaluated again by the sweep";
}

// The nodes are built while the gates are still open, and the item conditions are met. Any
// evaluation would therefore replace a preset 3, for the single form as well as for the sweep.
TEST_F(TaskBadgeTest, LockedTaskFamiliesChangeNothing) {
    Step(5001, 5, "1_100_1");
    lookups.AddRowOf<Table::daily_mission>(1, {{"condition", "1_100_1"}});
    lookups.AddRowOf<Table::daily_mission_system>(1, {{"awards", "1&a"}});
    rote().HotInit();
    lookups.Own(100, 5);
    Daily(1, 0, 0);
    Close(9);
    Close(10);
    Preset("1", "5", 3);
    Preset("3", "1", 3);
    Preset("3", "active", 3);
    for (int32_t arg : {-1, 5}) {
        rote().CheckSideTask(arg);
    }
    for (int32_t arg : {-1, 1}) {
        rote().CheckDailyTask(arg);
    }
    EXPECT_EQ(Badge("1", "5"), 3);
    EXPECT_EQ(Badge("3", "1"), 3);
    EXPECT_EQ(Badge("3", "active"), 3);
}

// Score is the total at which counting began. With a total of 20 and a score of 5, 15 have been
// added since, which meets the 15 required; a score of 6 leaves 14 and fails. State 1 means
// claimed and gives 0 even when the condition is met.
TEST_F(TaskBadgeTest, DailyTaskCountsFromItsScoreWhileNotClaimed) {
    // Kind 2 counts item 100's total added: 20.
    lookups.AddRowOf<Table::daily_mission>(1, {{"condition", "2_100_15"}});
    rote().HotInit();
    lookups.Own(100, 0, 20);
    struct Case {
        int64_t score;
        int64_t state;
        int32_t badge;
    } cases[] = {{5, 0, 1}, {5, 1, 0}, {6, 0, 0}, {0, 0, 1}};
    for (const Case& c : cases) {
        Daily(1, c.score, c.state);
        rote().CheckDailyTask(1);
        EXPECT_EQ(Badge("3", "1"), c.badge) << c.score << "/" << c.state;
        EXPECT_EQ(rote().CheckDailyTask_Cache.at(1).Score, c.score);
        EXPECT_EQ(rote().CheckDailyTask_Cache.at(1).State, c.state);
    }
}

// Task 2 has 20 - 9 = 11 of 15 and drops to 0, task 4 is met and ends the first sweep. On the
// second sweep tasks 2 and 4 match their cached score and state, so they are skipped without
// ending it. The preset 7 marks nodes that were not written.
TEST_F(TaskBadgeTest, DailySweepSkipsAndStops) {
    for (int32_t id : {1, 2, 3, 4, 5}) {
        lookups.AddRowOf<Table::daily_mission>(id,
                                               {{"condition", "2_100_15"}, {"lockId", id == 1 ? "88" : "0"}});
    }
    rote().HotInit();
    lookups.Own(100, 0, 20);
    Close(88);
    Daily(1, 0, 0);  // met but locked
    Daily(2, 9, 0);  // not met
    // 3: no entry
    Daily(4, 0, 0);  // met
    Daily(5, 0, 0);  // met, after the stop
    for (const char* id : {"1", "2", "3", "4", "5"}) {
        Preset("3", id, 7);
    }
    rote().CheckDailyTask(-1);
    const int32_t first[] = {7, 0, 7, 1, 7};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Badge("3", std::to_string(i + 1)), first[i]) << "first sweep, task " << i + 1;
    }
    // Unchanged entries are skipped: task 5 is reached now.
    Preset("3", "2", 7);
    Preset("3", "4", 7);
    rote().CheckDailyTask(-1);
    const int32_t second[] = {7, 7, 7, 7, 1};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Badge("3", std::to_string(i + 1)), second[i]) << "second sweep, task " << i + 1;
    }
    rote().CheckDailyTask(1);
    EXPECT_EQ(Badge("3", "1"), 1) << "a single check ignores the lock";
}

// Bit 0 of the claimed mask belongs to the lowest threshold. A score of 55 with 0b001 has 50
// reached and unclaimed, so the badge is 1, while 0b011 leaves only the unreached 80. A score of
// exactly 80 counts as reached.
TEST_F(TaskBadgeTest, ActivityScoreBadgeByThresholdAndClaimedBits) {
    lookups.AddRowOf<Table::daily_mission_system>(1, {{"awards", "20&1_5^50&1_6^80&1_7"}});
    rote().HotInit();
    struct Case {
        int32_t score;
        int32_t claimed;
        int32_t badge;
    } cases[] = {
        {55, 0b011, 0},  // 20 and 50 claimed, 80 not reached
        {55, 0b001, 1},  // 50 reached and unclaimed
        {19, 0b000, 0}, {80, 0b011, 1}, {80, 0b111, 0},
    };
    for (const Case& c : cases) {
        lookups.root->Our()->Mission()->DailyMission()->Score(c.score);
        lookups.root->Our()->Mission()->DailyMission()->GetAwardState(c.claimed);
        rote().CheckDailyTask(-1);
        EXPECT_EQ(Badge("3", "active"), c.badge) << c.score << "/" << c.claimed;
    }
}

}  // namespace
