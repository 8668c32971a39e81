/*
 * Checks the badges of the sign-in, level and SVIP activities, types 7, 12 and 44, and the parsing
 * of the sign-in award list. The fixture tests add table rows and an activity, call Init, then
 * change the model and read the BonuTree after CheckActive. The sign-in check also writes back to
 * the model, so its sign count is both input and result. SignDayRows is static and is tested on
 * its own, without an activity.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/FakeClock.h"
#include "data/generated/TreeData_Local.gen.h"
#include "features/badges/ActivityBadgesFixture.h"
#include "features/badges/AutoActiveRedPoint.h"
#include "features/badges/HotRote.h"

namespace farsail::testing {
namespace {

using farsail::testing::kHour;
using ShowType = AutoActiveRedPoint::AwardShowType;

// The sign count is reduced to its place in the cycle of 7 days: 8 becomes 1. A multiple of 7
// stays 7 while the last sign-in is from today, so 14 gives 7, and becomes 0 on a later day. Child
// "0" shows whether a day can be signed now, and child "1" counts the keep awards that are reached
// and unclaimed.
TEST_F(ActivityBadgesTest, SignInNormalisesTheSignCountIntoTheModel) {
    TypeRow(7, {{"ShowType", "2"}});
    lookups.AddRowOf<Table::active_signday_system>(
        1, {{"DayAward", "1#1_10^2#1_20^3#1_30^4#1_40^5#1_50^6#1_60^7#1_70"},
            {"KeepAward", "2#1_1^5#1_1^7#1_1"}});
    Put("7:1:1", 7, "{}", kNow - 100, kNow + 100, R"({"CountState":1})");  // the first keep award claimed
    Init();
    auto data = AutoActive::Instance().ActiveSignDay("7:1:1")->ActivityData;
    struct Case {
        int32_t signTimes;
        bool signedToday;
        int32_t wantTimes, wantDay, wantKeep;
    } cases[] = {
        {7, false, 0, 1, 0},                                          // a finished cycle starts again
        {3, true, 3, 0, 0},                                           // day 4 waits for tomorrow
        {0, false, 0, 1, 0}, {0, true, 0, 0, 0}, {8, true, 1, 0, 0},  // one past the cycle is its first day
        {14, true, 7, 0, 2},                                          // keep awards at 5 and 7
        {6, false, 6, 1, 1},                                          // day 7 open; keep award at 5
    };
    for (const Case& c : cases) {
        // Set again for every case, because the check before it may have replaced the count with
        // the normalised one.
        data->SignTimes(c.signTimes);
        data->LastSignTime(c.signedToday ? kNow - kHour : kNow - 20 * kHour);
        AutoActiveRedPoint::Instance().CheckActive("7:1:1");
        SCOPED_TRACE(Format(c.signTimes) + (c.signedToday ? " today" : " yesterday"));
        // With 3 signed days the keep award at 2 is reached, but bit 0 of CountState claims it, so
        // the third case expects no keep award.
        EXPECT_EQ(data->SignTimes(), c.wantTimes);
        EXPECT_EQ(Count(HotRote::Instance().BonuTree, {"0", "7:1:1", "0"}), c.wantDay);
        EXPECT_EQ(Count(HotRote::Instance().BonuTree, {"0", "7:1:1", "1"}), c.wantKeep);
    }
}

TEST(SignDayRows, StatesAndAwardsPerDay) {
    LookupsScope lookups;
    // "^" splits days, "#" splits a day from its awards, "|" splits awards and "_" splits an item
    // id from its amount. Day 1 thus gives 10 of item 1 and 5 of item 2, and day 4 has no awards.
    const std::string list = "1#1_10|2_5^2#3_1^x#1_1^4";
    struct Case {
        bool signedToday;
        // One day is signed. Day 2 can be taken only if that sign-in was not today, and day 4
        // stays closed in both cases.
        std::vector<ShowType> want;
    } cases[] = {
        {false, {ShowType::IsReceived, ShowType::CanReceiv, ShowType::NoReceiv}},
        {true, {ShowType::IsReceived, ShowType::NoReceiv, ShowType::NoReceiv}},
    };
    for (const Case& c : cases) {
        auto rows = AutoActiveRedPoint::SignDayRows(list, 1, c.signedToday);
        ASSERT_EQ(rows.size(), 3u) << "a day that is not a number gives no row";
        std::vector<ShowType> states;
        for (const auto& row : rows) {
            states.push_back(row.showType);
        }
        EXPECT_EQ(states, c.want) << c.signedToday;
        // The row's id is the day number from the text and not its position, as the dropped entry
        // shows.
        EXPECT_EQ(rows[2].id, 4);
    }
    auto rows = AutoActiveRedPoint::SignDayRows(list, 1, false);
    ASSERT_EQ(rows[0].item.size(), 2u);
    EXPECT_EQ(rows[0].item[1]->id, 2);
    EXPECT_EQ(rows[0].item[1]->num, 5);
    EXPECT_TRUE(rows[2].item.empty());
}

TEST_F(ActivityBadgesTest, SignInWithoutDayAwardsLeavesItsNodesAndLogsOnce) {
    TypeRow(7, {{"ShowType", "2"}});
    lookups.AddRowOf<Table::active_signday_system>(1, {{"DayAward", ""}, {"KeepAward", "1#1_1"}});
    Put("7:1:1", 7, "{}", kNow - 100, kNow + 100, R"({"SignTimes":3})");
    Init();
    auto node = HotRote::NodeAt(HotRote::Instance().BonuTree, {"0", "7:1:1"});
    ASSERT_TRUE(node);
    // 4 and 5 are markers. Both must survive, although the keep award list is filled in: an empty
    // day list stops the update of both nodes and of the sign count.
    node->Child("0")->hotNum(4);
    node->Child("1")->hotNum(5);
    AutoActiveRedPoint::Instance().CheckActive("7:1:1");
    AutoActiveRedPoint::Instance().CheckActive("7:1:1");
    EXPECT_EQ(node->Child("0")->hotNum(), 4);
    EXPECT_EQ(node->Child("1")->hotNum(), 5);
    EXPECT_EQ(AutoActive::Instance().ActiveSignDay("7:1:1")->ActivityData->SignTimes(), 3);
    // The log is not cleared after Init, so a single line must cover Init and both checks.
    size_t logged = 0;
    for (const auto& line : log.Lines()) {
        logged += line.message.find("sign-in") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(logged, 1u);
}

TEST_F(ActivityBadgesTest, LevelOverCountsStateCharactersPerPeriod) {
    TypeRow(12, {{"ShowType", "2"}});
    // 410026 supplies the level that LevelId is compared with. At 1 only the first row is reached,
    // so period 2 has nothing to count yet.
    lookups.AddRowOf<Table::active_level_over_lof>(1, {{"LevelId", "1"}, {"Period", "1"}});
    lookups.AddRowOf<Table::active_level_over_lof>(2, {{"LevelId", "9"}, {"Period", "2"}});
    lookups.Own(410026, 1);
    Put("12:1:1", 12);
    Init();
    auto& tree = HotRote::Instance().BonuTree;
    HotRote::NodeAt(tree, {"0", "12:1:1", "2"})->hotNum(5);
    // The state text is indexed by row id and the bought text by period, both from 0, so the
    // character at position 1 decides for row 1 and period 1.
    struct Case {
        const char* getState;
        const char* isBuy;
        int32_t want;
    } cases[] = {
        {"00", "", 1},  {"00", "01", 1},  // '0' counts in any period
        {"01", "", 0},  {"01", "01", 1},  // '1' only in a bought period
        {"02", "", 0},  {"02", "01", 0},  // '2' in none
        {"0", "00", 1},                   // past the state text; '0' is not bought
    };
    auto data = AutoActive::Instance().ActiveLevelOverLOF("12:1:1")->ActivityData;
    for (const Case& c : cases) {
        data->GetState(c.getState);
        data->IsBuy(c.isBuy);
        AutoActiveRedPoint::Instance().CheckActive("12:1:1");
        EXPECT_EQ(Count(tree, {"0", "12:1:1", "1"}), c.want) << c.getState << " / " << c.isBuy;
    }
    EXPECT_EQ(Count(tree, {"0", "12:1:1", "2"}), 5) << "a period without a reached row keeps its node";
    // The activity's data stays as the last case left it. Row 2 is past the end of the state text
    // "0", which counts like '0', so reaching level 9 is enough to show it.
    lookups.Own(410026, 9);
    AutoActiveRedPoint::Instance().CheckActive("12:1:1");
    EXPECT_EQ(Count(tree, {"0", "12:1:1", "2"}), 1) << "a new level reaches the second row";
}

TEST_F(ActivityBadgesTest, SvipShowsUntilClickedOrHidden) {
    TypeRow(44, {{"ShowType", "2"}});
    Put("44:1:1", 44);
    Init();
    auto data = AutoActive::Instance().ActiveSvip("44:1:1")->ActivityData;
    // Only the value 1 hides the activity; 2 still shows it. The click mark lives in the local
    // data and not in the activity's own.
    struct Case {
        int32_t isHidden, clicked, want;
    } cases[] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {2, 0, 1}};
    for (const Case& c : cases) {
        data->IsHidden(c.isHidden);
        lookups.root->Local()->ActiveSvipClick(c.clicked);
        AutoActiveRedPoint::Instance().CheckActive("44:1:1");
        EXPECT_EQ(Bonu("44:1:1"), c.want) << c.isHidden << " " << c.clicked;
    }
    // The last case left the badge at 1, so the 0 comes from the clock alone.
    SetNow(kNow + 1000);
    AutoActiveRedPoint::Instance().CheckActive("44:1:1");
    EXPECT_EQ(Bonu("44:1:1"), 0);
}

}  // namespace
}  // namespace farsail::testing
