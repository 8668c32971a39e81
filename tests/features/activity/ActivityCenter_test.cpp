/*
 * Checks the activity registry that ActivityCenter::Init builds from the tree's records and type
 * rows: which activities are open or closed, and the banners, tags, end times and texts read from
 * them. Tests put rows and records first and then call Init, because the index is made at that
 * moment. Afterwards IsClose and OpenActivity change the closed list, which the open checks
 * consult. Some answers, such as HasBuff, need no Init.
 */
#include "features/activity/ActivityCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/activity/ActivityFixture.h"
#include "features/activity/AutoActiveShow.h"
#include "scene/SceneMainData.h"

namespace farsail::testing {
namespace {

using ActivityCenterTest = ActivityFixture;
using Keys = std::vector<std::string>;

ActivityCenter& Center() {
    return ActivityCenter::Instance();
}

// The group for notice 17 lists type 41, then 19, then 4, and the two type 4 activities keep the
// order in which they were put. 8:-1 has notice 3 but is closed, so it is in no group and its type
// has end time 0. The tag of 4:1:1 comes from its type row and that of 19:1:1 from the record.
TEST_F(ActivityCenterTest, InitIndexesClosesHiddenAndSetsBanners) {
    TypeRow(4, {{"ShowType", "4"}, {"Type", "1"}, {"Tag", "7"}, {"SceneNotice", "17"}});
    TypeRow(19, {{"ShowType", "2"}, {"Type", "2"}, {"SceneNotice", "17"}});
    TypeRow(41, {{"SceneNotice", "17"}});
    TypeRow(8, {{"SceneNotice", "3"}});
    TypeRow(6, {{"SceneNotice", "3"}});
    Put("4:1:1", 4, kRounds);
    auto gift = Put("19:1:1", 19, R"({"Items":[{"GiftClass":1}]})");
    gift->ActTag(55);
    // 19:1:1 needs a gift row for its class to count as open; an empty condition asks for nothing.
    lookups.AddRowOf<Table::active_gift_type>(1, {{"OpenCondition", ""}});
    Put("4:1:2", 4, kRounds);
    Put("41:1:1", 41);
    Put("8:-1", 8, "{}", kNow + 10, kNow + 20);  // hidden
    Put("6:1:1", 6);
    bool ranWithInit = false;
    Center().Init([&] { ranWithInit = Center().HasInit(); });
    EXPECT_TRUE(ranWithInit) << "the registry is ready when the callback runs";
    EXPECT_EQ(Center().CloseActivitys(), Keys{"8:-1"});
    EXPECT_EQ(Center().GetActivityeEndTimeByType(8), 0);
    EXPECT_EQ(Center().GetActivityeEndTimeByType(4), kNow + 100);
    EXPECT_EQ(Center().GetBannerSorts(), (std::vector<int32_t>{3, 17}));
    EXPECT_EQ(Center().GetNeedBanner().at(17), (Keys{"41:1:1", "19:1:1", "4:1:1", "4:1:2"}));
    EXPECT_EQ(Center().GetNeedBanner().at(3), Keys{"6:1:1"});
    EXPECT_EQ(Center().GetActivityTag("4:1:1"), 7);
    EXPECT_EQ(Center().GetActivityTag("19:1:1"), 55);
    EXPECT_EQ(Center().GetActivityTag("41:1:1"), 0);
    EXPECT_EQ(Center().GetActivityShowType("4:1:1"), 4);
    EXPECT_EQ(Center().GetActivityShowType("nope"), 0);
    EXPECT_EQ(Center().GetActivityType("19:1:1"), 19);
    EXPECT_TRUE(Center().hasActiveActive);
}

// The two numbers are matched with the first and last parts of a three-part key, so "4:9" never
// answers for (4, 9). GetKey also finds closed activities, and (9, 4) shows that the order
// matters. OpenActivity opens 4:1:9 although its start time is still ahead.
TEST_F(ActivityCenterTest, OpenMatchesSkipClosedKeysAndShortKeysNeverMatch) {
    Put("4:1:7", 4, kRounds);
    Put("4:1:9", 4, kRounds, kNow + 10, kNow + 20);
    Put("4:9", 4, kRounds);
    Center().Init(nullptr);
    EXPECT_FALSE(Center().IsOpenActive(4, 9));
    EXPECT_TRUE(Center().IsOpenActive(4, 7));
    EXPECT_EQ(Center().GetKey(4, 9), "4:1:9");
    EXPECT_EQ(Center().GetKey(9, 4), "");
    EXPECT_TRUE(Center().IsOpenActive("4:1:7"));
    EXPECT_FALSE(Center().IsOpenActive("4:1:9"));
    Center().OpenActivity("4:1:9");
    EXPECT_TRUE(Center().IsOpenActive(4, 9));
}

// An end time equal to now already counts as over. Once closed, the key stays on the list even
// when the time moves ahead again, and the badge is not checked a second time.
TEST_F(ActivityCenterTest, IsCloseClosesOnceAfterInitAndRechecksTheBadge) {
    TypeRow(6, {});
    auto record = Put("6:1:1", 6);
    Center().Init(nullptr);
    EXPECT_FALSE(Center().IsClose("6:1:1"));
    record->HideActivityTime(kNow);  // the stored model keeps this record
    EXPECT_TRUE(Center().IsClose("6:1:1"));
    EXPECT_EQ(Center().CloseActivitys(), Keys{"6:1:1"});
    EXPECT_EQ(AutoActiveRedPoint::Instance().checkedActives, Keys{"6:1:1"});
    record->HideActivityTime(kNow + 100);
    EXPECT_TRUE(Center().IsClose("6:1:1")) << "answered from the list";
    EXPECT_EQ(AutoActiveRedPoint::Instance().checkedActives.size(), 1u);
}

// "Items" is a number here, which makes 4:1:1 fail to load; it is closed and logged while Init
// goes on. 6:1:1 has no type row, which is logged as well, but it still opens.
TEST_F(ActivityCenterTest, BrokenEntryIsClosedAndTheRestInitialises) {
    TypeRow(4, {});
    Put("4:1:1", 4, R"({"Items":5})");
    Put("6:1:1", 6);
    Center().Init(nullptr);
    EXPECT_TRUE(Center().HasInit());
    EXPECT_EQ(Center().CloseActivitys(), Keys{"4:1:1"});
    EXPECT_TRUE(Center().IsOpenActive("6:1:1"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "4:1:1"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "找不到活动类型:6")) << "shown, no row";
    EXPECT_TRUE(ActivityTimer::Instance().hasRoutine) << "the timer started";
}

// With the editor flag set and the Battle scene loaded, Init returns without indexing anything or
// running its callback. The load is asynchronous, so two frames are stepped before Init is called.
TEST_F(ActivityCenterTest, EditorBattleSceneDoesNothing) {
    Put("6:1:1", 6);
    SceneMainData::isEditorTool = true;
    engine.RegisterScene("Battle", [](engine::Engine&) {});
    ASSERT_TRUE(engine.LoadSceneAsync("Battle").ok());
    engine.Step(1.0f / 60);
    engine.Step(1.0f / 60);
    bool ran = false;
    Center().Init([&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_FALSE(Center().HasInit());
    EXPECT_TRUE(Center().Activitys().empty());
}

// The result fits the seconds left until refresh divided by 86400, rounded up and held between 1
// and 7: 86400 gives 1, 86401 gives 2, thirty days give 7, and 0 gives 1.
TEST_F(ActivityCenterTest, EquipForgingDaysAtTheDayEdges) {
    const int64_t refresh = kNow + 6 * 3600;
    struct Case {
        int64_t time;
        int32_t days;
    } cases[] = {{refresh - 1, 1},
                 {refresh - 86400, 1},
                 {refresh - 86401, 2},
                 {refresh - 30 * 86400, 7},
                 {refresh, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(ActivityCenter::ActiveEquipForgingGetDays(c.time), c.days) << refresh - c.time;
    }
}

// Type 3 has the limits 1, 2, 1, and its BuyState "121" reaches each of them, so it is over
// although time is left. Type 5 is over because its end time equals now. Type 31 is not listed, so
// an end time of 0 does not count as expired.
TEST_F(ActivityCenterTest, TriggerGiftOverList) {
    lookups.AddRowOf<Table::active_trigger_gift>(1, {{"Type", "3"}, {"LimitBuy", "1"}});
    lookups.AddRowOf<Table::active_trigger_gift>(2, {{"Type", "3"}, {"LimitBuy", "2"}});
    lookups.AddRowOf<Table::active_trigger_gift>(3, {{"Type", "3"}, {"LimitBuy", "1"}});
    lookups.AddRowOf<Table::active_trigger_gift>(4, {{"Type", "5"}, {"LimitBuy", "1"}});
    const std::string ahead = std::to_string(kNow + 100);
    Put("24:1:1", 24, "{}", kNow - 100, kNow + 100,
        R"({"ActiveTriggerGiftDic":{"3":{"BuyState":"121","EndTime":)" + ahead +
            R"(},"5":{"BuyState":"0","EndTime":)" + std::to_string(kNow) +
            R"(},"31":{"BuyState":"","EndTime":0},"4":{"BuyState":"120","EndTime":)" + ahead + "}}}");
    Center().Init(nullptr);
    EXPECT_EQ(Center().GetTriggerGiftOverList(), (std::vector<int32_t>{3, 5}));
    auto limits = Center().GetTriggerGiftLimitBuyInfo();
    EXPECT_EQ(limits.at(3), (std::vector<int32_t>{1, 2, 1}));
}

// An activity counts for one view only: 6:1:1 for view 0, and the growth rank 17:1:1, whose rank
// row 2 has isCross 1, for view 1. The lists are emptied in between so that 6:1:1 cannot answer
// for view 0 again.
TEST_F(ActivityCenterTest, HasActiveActiveByView) {
    TypeRow(6, {{"ShowType", "4"}});
    TypeRow(17, {{"ShowType", "4"}});
    lookups.AddRowOf<Table::growth_rank>(2, {{"isCross", "1"}, {"OpenCondition", ""}});
    Put("6:1:1", 6);
    Center().Init(nullptr);
    EXPECT_TRUE(Center().HasActiveActive(0));
    EXPECT_FALSE(Center().HasActiveActive(1)) << "not a growth rank";
    ActivityFixture::Reset();
    lookups.root->Activity()->Activitys()->assign({});
    lookups.root->Activity()->ActivityData()->ActivityDataList()->assign({});
    auto rank = Put("17:1:1", 17);
    rank->RankId(2);
    Center().Init(nullptr);
    EXPECT_FALSE(Center().HasActiveActive(0));
    EXPECT_TRUE(Center().HasActiveActive(1));
}

// The first time is the end of the activity and the second the end of its display. Both past means
// finished; only the first past counts down the display. The last two checks compare just the
// start of the text, as the rest is the remaining time.
TEST_F(ActivityCenterTest, BuffsSystemKeysAndTimeTexts) {
    auto record = Put("6:1:1", 6, "{}", kNow + 10, kNow + 20);
    record->BuffId(6);
    EXPECT_TRUE(Center().HasBuff(6)) << "the tree's list, also before Init";
    EXPECT_FALSE(Center().HasBuff(7));
    EXPECT_EQ(Center().GetSystemActivityId(8), "8:-1");
    EXPECT_EQ(Center().GetActivityShowTimeText(kNow - 1, kNow - 1), "活动已结束");
    EXPECT_EQ(Center().GetActivityShowTimeText(kNow - 1, kNow + 60).rfind("展示剩余时间:", 0), 0u);
    EXPECT_EQ(Center().GetActivityShowTimeText(kNow + 60, kNow + 90).rfind("活动剩余时间:", 0), 0u);
}

// Before Init the changers do nothing. The lists are cleared after Init so that only checks caused
// by the two later calls are counted, one in each list.
TEST_F(ActivityCenterTest, RechargeChangersRecheckAfterInit) {
    Put("8:-1", 8);
    Put("10:1:1", 10);
    Center().RechargeDayChanger(1);
    Center().RechargeValueChanger(1);
    EXPECT_TRUE(AutoActiveRedPoint::Instance().checked_ActiveBuysReturn.empty());
    Center().Init(nullptr);
    auto& badges = AutoActiveRedPoint::Instance();
    badges.checked_ActiveBuysReturn.clear();
    badges.checked_ActiveOneDayBuyReturn.clear();
    Center().RechargeDayChanger(1);
    Center().RechargeValueChanger(1);
    ASSERT_EQ(badges.checked_ActiveBuysReturn.size(), 1u);
    EXPECT_EQ(badges.checked_ActiveBuysReturn[0], AutoActive::Instance().ActiveBuysReturn("8:-1"));
    ASSERT_EQ(badges.checked_ActiveOneDayBuyReturn.size(), 1u);
}

}  // namespace
}  // namespace farsail::testing
