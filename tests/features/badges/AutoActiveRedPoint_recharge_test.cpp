/*
 * Checks the badge counts of the recharge activities, types 8, 9, 10, 34 and 35, in HotRote's
 * RechargeTree. Each test adds a type row and an activity, calls Init, then changes the activity's
 * data or the owned amounts and calls CheckActive before reading the node. Most tests walk a table
 * of cases over one activity, so every case has to set all the values it depends on. Where a check
 * is expected to skip or to zero a node, a count is written into it by hand first.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/FakeClock.h"
#include "features/badges/ActivityBadgesFixture.h"

namespace farsail::testing {
namespace {

using farsail::testing::kHour;

class RechargeBadgesTest : public ActivityBadgesTest {
protected:
    int32_t Node(const std::string& key) { return Count(HotRote::Instance().RechargeTree, {"0", key}); }
    int32_t Node(const std::string& key, const std::string& child) {
        return Count(HotRote::Instance().RechargeTree, {"0", key, child});
    }
    // Adds v0, v1 and v2 rows with Ver 0, 1 and 2; the number of rows is the length of that stage
    // in days. Ids run on across the versions so that no row replaces another: 3, 2, 4 gives ids 1
    // to 3, 4 to 5 and 6 to 9.
    void Versions(int32_t v0, int32_t v1, int32_t v2) {
        int32_t id = 1;
        for (auto [ver, rows] : {std::pair{0, v0}, {1, v1}, {2, v2}}) {
            for (int32_t i = 0; i < rows; ++i) {
                lookups.AddRowOf<Table::active_buys_return>(id++, {{"Ver", Format(ver)}});
            }
        }
    }
};

// Day 8 is past the opening 3 days and the stage of 2, so it is the third day of the stage of 4
// and opens three slots. A stage's last day shows its slots only while the recharge is from today:
// day 5 gives 2, but 0 once the game day has changed. After day 9 the stage of 2 comes round
// again, so day 10 gives 1.
TEST_F(RechargeBadgesTest, BuysReturnSlotsFollowTheStagesOfTheRechargeDayCount) {
    TypeRow(8, {{"ShowType", "3"}});
    Versions(3, 2, 4);  // an opening stage of 3 days, then stages of 2 and 4 days in turn
    Put("8:1:1", 8);
    Init();
    auto data = AutoActive::Instance().ActiveBuysReturn("8:1:1")->ActivityData;
    struct Case {
        int64_t day;
        bool today;  // recharged during the current game day
        int32_t claimed;
        int32_t want;
    } cases[] = {
        {2, false, 0, 2}, {2, true, 0, 2},  {3, true, 0, 3},   {3, false, 0, 0},
        {4, false, 0, 1}, {5, true, 0, 2},  {5, false, 0, 0},  {6, false, 0, 1},
        {8, false, 0, 3}, {8, false, 1, 2}, {9, true, 0, 4},   {9, false, 0, 0},
        {10, true, 0, 1}, {11, true, 0, 2}, {11, false, 0, 0}, {15, true, 0, 4},
    };
    for (const Case& c : cases) {
        // The recharge day count is read as the owned amount of 410074, not from the activity's
        // own data.
        lookups.Own(410074, c.day);
        data->LastRechargeTime(c.today ? kNow - kHour : kNow - 20 * kHour);
        data->GetState(c.claimed);
        AutoActiveRedPoint::Instance().CheckActive("8:1:1");
        EXPECT_EQ(Node("8:1:1"), c.want)
            << "day " << c.day << (c.today ? " recharged" : "") << " claimed " << c.claimed;
    }

    // Unchanged values: the node keeps what it has.
    HotRote::NodeAt(HotRote::Instance().RechargeTree, {"0", "8:1:1"})->hotNum(9);
    AutoActiveRedPoint::Instance().CheckActive("8:1:1");
    EXPECT_EQ(Node("8:1:1"), 9);
}

TEST_F(RechargeBadgesTest, BuysReturnWithoutRepeatingStagesOpensNothingBeyondTheFirst) {
    TypeRow(8, {{"ShowType", "3"}});
    Versions(3, 0, 0);
    Put("8:1:1", 8);
    Init();
    // Cleared after Init, so that the count below covers the two checks in the loop only.
    log.Clear();
    // Two different days, so that the second check is not a repeat on unchanged values.
    for (int64_t day : {4, 5}) {
        lookups.Own(410074, day);
        AutoActiveRedPoint::Instance().CheckActive("8:1:1");
        EXPECT_EQ(Node("8:1:1"), 0) << day;
    }
    size_t lines = 0;
    for (const auto& line : log.Lines()) {
        lines += line.message.find("active_buys_return") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1u) << "logged once";
}

TEST_F(RechargeBadgesTest, OneBuyAwardIsNeverShownSoItsNodeIsZeroed) {
    TypeRow(9, {{"ShowType", "3"}});
    Put("9:1:1", 9);
    Init();
    // The group trees place only shown activities: a node with a count, placed by hand.
    auto group = HotRote::NodeAt(HotRote::Instance().RechargeTree, {"0"});
    ASSERT_TRUE(group);
    group->AddTree("9:1:1");
    group->Child("9:1:1")->hotNum(5);
    auto data = AutoActive::Instance().ActiveOneBuyAward("9:1:1")->ActivityData;
    data->Day(3);
    AutoActiveRedPoint::Instance().CheckActive("9:1:1");
    EXPECT_EQ(Node("9:1:1"), 0);
    // The root is read as well, because zeroing the node has to reach the totals above it.
    EXPECT_EQ(HotRote::Instance().RechargeTree->hotNum(), 0);
}

TEST_F(RechargeBadgesTest, OneDayBuyReturnCountsReachedUnclaimedAmounts) {
    TypeRow(10, {{"ShowType", "3"}});
    Put("10:1:1", 10, R"({"Items":[{"Id":1,"Amount":6},{"Id":2,"Amount":30},{"Id":3,"Amount":30.5}]})");
    Init();
    auto data = AutoActive::Instance().ActiveOneDayBuyReturn("10:1:1")->ActivityData;
    // An amount equal to the recharge value counts as reached: 30 reaches 6 and 30 but not 30.5.
    // Claims are bits starting at 0 for item 1, so 0b110 at 31 takes items 2 and 3 away and leaves
    // one.
    struct Case {
        float value;
        int32_t state;
        int32_t want;
    } cases[] = {{30, 0, 2}, {30, 1, 1}, {5.5f, 0, 0}, {31, 0b110, 1}};
    for (const Case& c : cases) {
        data->RechargeValue(c.value);
        data->GetState(c.state);
        AutoActiveRedPoint::Instance().CheckActive("10:1:1");
        EXPECT_EQ(Node("10:1:1"), c.want) << c.value << " " << c.state;
    }
    // The badge object keeps the value it last saw, here that of the final case.
    EXPECT_FLOAT_EQ(AutoActiveRedPoint::Instance().ActiveOneDayBuyReturnData.rechargeValue, 31);
}

TEST_F(RechargeBadgesTest, FlashRechargeItemsWaitForTheirPrerequisite) {
    TypeRow(34, {{"ShowType", "3"}});
    Put("34:1:1", 34,
        R"({"Items":[{"Id":1,"Amount":10},{"Id":2,"Amount":5,"IsLimit":1},{"Id":3,"Amount":5},)"
        R"({"Id":4,"Amount":1,"IsLimit":9}]})");
    Init();
    auto data = AutoActive::Instance().ActiveFlashRecharge("34:1:1")->ActivityData;
    struct Case {
        float value;
        const char* state;
        int32_t want;
    } cases[] = {
        {8, "", 2},  // 2 waits for 1's amount; 4 names no item
        {12, "", 4},
        {12, "01", 3},  // 1 claimed
        {0.5f, "", 0},
    };
    for (const Case& c : cases) {
        data->RechargeValue(c.value);
        data->GetState(c.state);
        AutoActiveRedPoint::Instance().CheckActive("34:1:1");
        EXPECT_EQ(Node("34:1:1"), c.want) << c.value << " " << c.state;
    }
}

TEST_F(RechargeBadgesTest, ContinuousRechargeCountsPerAmountStep) {
    TypeRow(35, {{"ShowType", "3"}});
    // Items are grouped by Type, the amount of the step, and Days is how many recharged days of at
    // least that amount an item needs. Step 6 appears twice with 6.5 in between, yet gets a single
    // child.
    Put("35:1:1", 35,
        R"({"Items":[{"Id":1,"Type":6,"Days":1},{"Id":3,"Type":6.5,"Days":1},{"Id":2,"Type":6,"Days":2},)"
        R"({"Id":4,"Type":30,"Days":1}]})");
    Init();
    auto data = AutoActive::Instance().ActiveContinuousRecharge("35:1:1")->ActivityData;
    // `days` holds one amount per day, split by "|". For "6.5|6" both days reach 6, so items 1 and
    // 2 count, while only one reaches 6.5. `state` is indexed by item id, so "011" claims items 1
    // and 2.
    struct Case {
        const char* name;
        const char* days;
        const char* state;
        int32_t six, sixAndHalf, thirty, node;
    } cases[] = {
        {"two days recharged", "6.5|6", "", 2, 1, 0, 1},
        {"the first step's items claimed", "6.5|6", "011", 0, 1, 0, 1},
        {"nothing recharged", "", "", 0, 0, 0, 0},
        {"a day that is not a number", "x|6", "", 1, 0, 0, 1},
        {"one day only", "40", "", 1, 1, 1, 1},
        {"every claim taken", "40|40", "01111", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        data->RechargeState(c.days);
        data->GetState(c.state);
        AutoActiveRedPoint::Instance().CheckActive("35:1:1");
        EXPECT_EQ(Node("35:1:1", "6"), c.six) << c.name;
        EXPECT_EQ(Node("35:1:1", "6.5"), c.sixAndHalf) << c.name;
        EXPECT_EQ(Node("35:1:1", "30"), c.thirty) << c.name;
        // The activity's own node is a flag and not the sum of its steps: "40" opens three steps,
        // and the node still shows 1.
        EXPECT_EQ(Node("35:1:1"), c.node) << c.name;
    }
    auto node = HotRote::NodeAt(HotRote::Instance().RechargeTree, {"0", "35:1:1"});
    EXPECT_EQ(node->childs.size(), 3u) << "the steps in the order they first appear";
    EXPECT_EQ(node->childs.begin()->first, "6");
}

}  // namespace
}  // namespace farsail::testing
