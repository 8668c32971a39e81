/*
 * Tests the TextTool calls that read step lists such as "10&a^30&b", where '^' parts the steps and
 * '&' parts a threshold from its award. The same list feeds progress states and award lookups;
 * GetUseStr reads a related form with ranges in place of thresholds, and GetRate works on plain
 * numbers. Malformed lists must come back as failed results.
 */
#include <gtest/gtest.h>

#include "util/TextTool.h"

namespace {
// Thresholds 10, 30 and 60, so the steps are 10, 20 and 30 long.
constexpr std::string_view kSteps = "10&a^30&b^60&c";
}

TEST(TextToolSteps, ProcessState) {
    using State = std::array<int64_t, 4>;
    // The state holds a flag, the progress within the step, the step's length and its threshold.
    // For level 25 in step 1 that is 25 - 10 = 15 of 30 - 10 = 20, not reached, flag 0. At 30 or
    // above the progress stops at 20 and the flag is 1. An index of -1 or past the end means
    // finished: flag 2, the last step full and threshold 0.
    struct {
        int64_t lv;
        int32_t lastLevel;
        State state;
    } cases[] = {
        {25, 1, {0, 15, 20, 30}}, {35, 1, {1, 20, 20, 30}}, {30, 1, {1, 20, 20, 30}}, {5, 0, {0, 5, 10, 10}},
        {60, 2, {1, 30, 30, 60}}, {99, 3, {2, 30, 30, 0}},  {0, -1, {2, 30, 30, 0}},
    };
    for (auto c : cases) {
        auto state = TextTool::GetProcessState(kSteps, c.lv, c.lastLevel);
        ASSERT_TRUE(state.ok()) << state.error();
        EXPECT_EQ(*state, c.state) << c.lv << " " << c.lastLevel;
    }
    // The same values without the threshold.
    auto equip = TextTool::GetEquipOrInsProcessState(kSteps, 25, 1);
    ASSERT_TRUE(equip.ok());
    EXPECT_EQ(*equip, (std::array<int64_t, 3>{0, 15, 20}));
    EXPECT_EQ(*TextTool::GetEquipOrInsProcessState(kSteps, 0, 7), (std::array<int64_t, 3>{2, 30, 30}));
}

TEST(TextToolSteps, Awards) {
    EXPECT_EQ(*TextTool::GetProcessAwardByScore(kSteps, 30), "b");
    // The score has to equal a threshold; 20 lies between two of them and earns nothing.
    EXPECT_EQ(*TextTool::GetProcessAwardByScore(kSteps, 20), "");
    EXPECT_EQ(*TextTool::GetProcessAwardByScore("10&1001_1&x", 10), "1001_1");
    EXPECT_EQ(*TextTool::GetProcessAwardByIndex(kSteps, 0), "a");
    EXPECT_EQ(*TextTool::GetProcessAwardByIndex(kSteps, 2), "c");
    // An index past the end gives the last award.
    EXPECT_EQ(*TextTool::GetProcessAwardByIndex(kSteps, 5), "c");
}

TEST(TextToolSteps, MalformedListsAreReported) {
    EXPECT_FALSE(TextTool::GetProcessState("10&a^x&b", 1, 1).ok());
    EXPECT_FALSE(TextTool::GetProcessState("", 1, 0).ok());
    EXPECT_FALSE(TextTool::GetProcessAwardByScore("10^30&b", 10).ok()) << "step without award";
    EXPECT_FALSE(TextTool::GetProcessAwardByIndex("10&a^30", 1).ok());
    // The second range has no upper bound.
    EXPECT_FALSE(TextTool::GetUseStr("1_1&10^2&20", 1).ok());
    EXPECT_FALSE(TextTool::GetUseStr("1_x&10", 0).ok());
    EXPECT_FALSE(TextTool::GetUseStr("1_1", 0).ok());
}

TEST(TextToolSteps, UseStr) {
    // Ranges count uses from 1 with both ends included, while the argument is the number of uses
    // already made. After 4 uses the fifth is next and costs 20; after 5 the sixth costs 50. After
    // 99 no range is left, and the text is empty.
    constexpr std::string_view ranges = "1_1&10^2_5&20^6_99&50";
    struct {
        int32_t times;
        const char* value;
    } cases[] = {{0, "10"}, {1, "20"}, {4, "20"}, {5, "50"}, {98, "50"}, {99, ""}, {-1, ""}};
    for (auto c : cases) {
        auto value = TextTool::GetUseStr(ranges, c.times);
        ASSERT_TRUE(value.ok()) << value.error();
        EXPECT_EQ(*value, c.value) << c.times;
    }
}

TEST(TextToolSteps, Rate) {
    // Three gaps share the bar equally, however wide they are. For 20, the first gap gives 1/3 and
    // half of the second adds 1/6, so the rate is 0.5. Values outside the marks stop at 0 and 1.
    const std::vector<int32_t> marks = {0, 10, 30, 60};
    struct {
        int32_t now;
        float rate;
    } cases[] = {{0, 0.0f},      {5, 1.0f / 6}, {10, 1.0f / 3}, {20, 0.5f}, {30, 2.0f / 3},
                 {45, 5.0f / 6}, {60, 1.0f},    {61, 1.0f},     {-1, 0.0f}};
    for (auto c : cases) {
        EXPECT_FLOAT_EQ(TextTool::GetRate(marks, c.now), c.rate) << c.now;
    }
    EXPECT_FLOAT_EQ(TextTool::GetRate({}, 3), 0.0f);
}
