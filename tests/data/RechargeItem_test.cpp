#include "data/RechargeItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "common/LookupsScope.h"

namespace {

TEST(RechargeItem, ANewRecordHasTargetZeroAndNoAwardText) {
    const RechargeItem level;
    EXPECT_EQ(level.Target, 0.0f);
    EXPECT_EQ(level.Awards, std::nullopt) << "no text at all, not the empty text";
}

// One level per row in table order, the condition's part for the configured currency (1)
// read; a level whose condition cannot be read keeps its place and is never reached.
TEST(RechargeItem, TheTableGivesOneLevelPerRow) {
    farsail::testing::LookupsScope lookups;
    struct Row {
        const char* condition;
        const char* awards;
        float target;
    } rows[] = {
        {"2#1_1_1_1|1#1_1_60_2", "12_5|7_1", 30.0f},
        {"1#1_1_7_2", "", 3.5f},
        {"1#1_1_1_3", "9_1", 1.0f / 3.0f},
        // Both numbers are rounded to float before the division, not only the quotient.
        {"1#1_1_16777217_10", "9_6", 1677721.625f},
        {"1#1_1_33554431_16777217", "9_7", 2.0f},
        {"1#1_6", "9_2", INFINITY},      // fewer than four numbers
        {"1#1_1_6_0", "9_3", INFINITY},  // a zero divisor
        {"1#1_1_x_1", "9_4", INFINITY},  // a number that does not read
        {"2#1_1_6_1", "9_5", INFINITY},  // no part for the configured currency
    };
    int32_t id = 1;
    for (const Row& r : rows) {
        lookups.AddRowOf<Table::recharge_total_award>(id++,
                                                      {{"Condition", r.condition}, {"awards", r.awards}});
    }
    const std::vector<RechargeItem> levels = RechargeItem::FromTable();
    ASSERT_EQ(levels.size(), std::size(rows));
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].Target, rows[i].target) << rows[i].condition;
        EXPECT_EQ(levels[i].Awards, std::optional<std::string>(rows[i].awards)) << rows[i].condition;
    }
}

}  // namespace
