#include "features/activity/ActivityTask.h"

#include <gtest/gtest.h>

#include <string>

#include "data/TreeJson.h"
#include "features/activity/ActivityFixture.h"

namespace farsail::testing {
namespace {

using ActivityTaskTest = ActivityFixture;

ActivityTask::Tasks Tasks(const std::string& json) {
    auto config = activity::ReadConfig<Activity::ActiveTask>(json);
    EXPECT_TRUE(config) << config.error();
    return config ? config.value()->Tasks() : ActivityTask::Tasks{};
}

TEST_F(ActivityTaskTest, CheckOneTaskTakesTheNextTaskOfTheChain) {
    // Kind 1 (items held) of item 30: chain of type 2 with targets 5, 10, 20 (ids out of order).
    auto tasks = Tasks(R"({"Tasks":{"x":{"Id":12,"Type":2,"Condition":[1,30,20]},)"
                       R"("y":{"Id":10,"Type":2,"Condition":[1,30,5]},"z":{"Id":11,"Type":2,"Condition":[1,30,10],"Group":4},)"
                       R"("w":{"Id":13,"Type":3,"Condition":[1,30,1]}}})");
    struct Case {
        std::string buyState;
        int64_t held;
        int32_t group;
        bool done;
    } cases[] = {
        {"", 5, 0, true},     // past the end: digit 0, first task (target 5)
        {"", 4, 0, false},
        {"001", 7, 0, false},  // task 11, target 10
        {"001", 10, 0, true},
        {"003", 99, 0, false},  // claimed to the end
        {"000", 10, 4, true},   // only group 4: task 11
        {"001", 99, 4, false},  // group 4 claimed
    };
    for (const Case& c : cases) {
        lookups.Own(30, c.held);
        EXPECT_EQ(ActivityTask::Instance().CheckOneTask(2, tasks, nullptr, c.buyState, c.group), c.done)
            << c.buyState << " held " << c.held << " group " << c.group;
    }
    EXPECT_FALSE(ActivityTask::Instance().CheckOneTask(2, ActivityTask::Tasks{}, nullptr, "", 0));
}

TEST_F(ActivityTaskTest, BaselineOfTheTypeGoesUnderTheConditionArgument) {
    // Kind 13 counts the item gained since the baseline: gained 15, baseline 6 -> 9.
    auto tasks = Tasks(R"({"Tasks":{"a":{"Id":1,"Type":2,"Condition":[13,30,9]},"b":{"Id":2,"Type":5,"Condition":[13,30,10]}}})");
    auto data = TreeJson::Read<TreeData::ActiveTask>(R"({"BeginData":{"2":{"Key":2,"Value":6},"5":{"Key":5,"Value":6}}})");
    ASSERT_TRUE(data) << data.error();
    lookups.Own(30, 0, 15);
    EXPECT_TRUE(ActivityTask::Instance().CheckOneTask(2, tasks, data.value()->BeginData(), "", 0));
    EXPECT_FALSE(ActivityTask::Instance().CheckOneTask(5, tasks, data.value()->BeginData(), "", 0)) << "9 < 10";
    EXPECT_TRUE(ActivityTask::Instance().CheckOneTask(5, tasks, nullptr, "", 0)) << "no baseline: 0";
}

}  // namespace
}  // namespace farsail::testing
