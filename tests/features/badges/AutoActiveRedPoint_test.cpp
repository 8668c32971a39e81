/*
 * Checks the badge counts that activity data produces, from table rows and JSON records down to
 * the numbers on the HotRote nodes. A test adds its type rows and records first, then Init()
 * brings up models and nodes; later edits to a model's ActivityData are followed by CheckActive
 * with the activity key. The number before the first colon of a key is the activity type, and its
 * ShowType goes with where the count is read: 2 BonuTree, 3 RechargeTree, 4 ActiveTree, 5 Alone().
 * Models, trees and last-seen values sit in singletons, so one check can affect the next.
 */
#include "features/badges/AutoActiveRedPoint.h"
#include "common/FakeClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/badges/ActivityBadgesFixture.h"
#include "features/badges/HotRote.h"
#include "scene/SceneMainData.h"

namespace farsail::testing {
namespace {

using farsail::testing::kHour;

TEST_F(ActivityBadgesTest, FreeBuyOpensOncePerGameDayWhileRoundsAreLeft) {
    TypeRow(4, {{"ShowType", "2"}});
    // The rounds are out of order on purpose: the largest is 3 but the last entry is 2. The final
    // case, at round 2, still expects 1, which would fail if the limit were taken from the last
    // entry.
    const char* config = R"({"Items":[{"Round":1},{"Round":3},{"Round":2}]})";
    struct Case {
        int64_t lastBuy;
        int32_t round;
        int32_t want;
    } cases[] = {
        {kNow - kHour, 1, 0},       // bought earlier today
        {kNow - 20 * kHour, 1, 1},  // before today's reset
        {kNow - 20 * kHour, 3, 0},  // largest round reached
        {0, 2, 1},
    };
    Put("4:1:1", 4, config);
    Init();
    auto model = AutoActive::Instance().ActiveFreebuy("4:1:1");
    ASSERT_TRUE(model);
    // Neighbouring cases differ in LastBuyTime or Round, and they have to: a check that finds the
    // values of the previous one skips, and the count of the previous case would be read again.
    for (const Case& c : cases) {
        model->ActivityData->LastBuyTime(c.lastBuy);
        model->ActivityData->Round(c.round);
        AutoActiveRedPoint::Instance().CheckActive("4:1:1");
        EXPECT_EQ(Bonu("4:1:1"), c.want) << c.lastBuy << " round " << c.round;
    }
}

// The last-seen values are one record for the whole kind, not one per key. A repeat for the same
// key with the same values therefore skips, while checking another activity of that kind in
// between overwrites the record and forces a recompute.
TEST_F(ActivityBadgesTest, UnchangedDataSkipsAndTwoActivitiesOfOneKindAlternate) {
    TypeRow(4, {{"ShowType", "2"}});
    const char* config = R"({"Items":[{"Round":2}]})";
    Put("4:1:1", 4, config, kNow - 100, kNow + 100, R"({"Round":0,"LastBuyTime":0})");
    Put("4:1:2", 4, config, kNow - 100, kNow + 100, R"({"Round":2,"LastBuyTime":0})");
    Init();
    auto& badges = AutoActiveRedPoint::Instance();
    auto node = HotRote::NodeAt(HotRote::Instance().BonuTree, {"0", "4:1:1"});
    ASSERT_TRUE(node);
    badges.CheckActive("4:1:1");
    ASSERT_EQ(node->hotNum(), 1);
    node->hotNum(5);  // a mark the skip must leave alone
    badges.CheckActive("4:1:1");
    EXPECT_EQ(node->hotNum(), 5) << "same values as last seen";
    // 4:1:2 leaves round 2 in the shared record. The round 0 of 4:1:1 then differs from it, so the
    // next check replaces the mark 5 with 1. The second activity shows 0 because its round has
    // reached the limit of 2.
    badges.CheckActive("4:1:2");
    badges.CheckActive("4:1:1");
    EXPECT_EQ(node->hotNum(), 1) << "the other activity's values were last seen";
    EXPECT_EQ(Bonu("4:1:2"), 0);

    // A re-login drops the last-seen record: the same values recompute.
    node->hotNum(5);
    badges.clear();
    AutoActiveRedPoint::Instance().CheckActive("4:1:1");
    EXPECT_EQ(node->hotNum(), 1);
}

TEST_F(ActivityBadgesTest, DispatchIgnoresTypesWithoutModelAndTheEditorTool) {
    TypeRow(4, {{"ShowType", "2"}});
    Put("4:1:1", 4, kRounds);
    Init();
    auto node = HotRote::NodeAt(HotRote::Instance().BonuTree, {"0", "4:1:1"});
    ASSERT_TRUE(node);
    ASSERT_EQ(node->hotNum(), 1);
    auto& badges = AutoActiveRedPoint::Instance();
    // Keys of types that have no model here, a key whose type is not a number and an empty key
    // must all pass through without a crash. The root total of 1 afterwards shows that none of
    // them added to the tree.
    for (const char* key : {"1:1:1", "3:1:1", "29:1:1", "31:1:1", "45:1:1", "x:1:1", ""}) {
        badges.CheckActive(key);
    }
    EXPECT_EQ(HotRote::Instance().BonuTree->hotNum(), 1);

    // Dropping the last-seen record first leaves the editor flag as the only reason for the 7 to
    // survive; otherwise the plain skip on equal values would give the same result.
    AutoActiveRedPoint::Instance().clear();
    node->hotNum(7);
    SceneMainData::isEditorTool = true;
    AutoActiveRedPoint::Instance().CheckActive("4:1:1");
    EXPECT_EQ(node->hotNum(), 7);
    // The flag is static and would carry over into later tests. The recompute that follows, with
    // no clear() in between, also shows that a check under the flag does not record the values:
    // had it done so, this one would skip and leave 7.
    SceneMainData::isEditorTool = false;
    AutoActiveRedPoint::Instance().CheckActive("4:1:1");
    EXPECT_EQ(node->hotNum(), 1);
    AutoActiveRedPoint::Instance().CheckActive("4:1:9");  // no model under that key: nothing
    EXPECT_EQ(node->hotNum(), 1);
}

TEST_F(ActivityBadgesTest, FailedOpenConditionKeepsCountsAndMissingNodesAreNotCreated) {
    // Fresh data with rounds left would show 1.
    TypeRow(4, {{"ShowType", "2"}, {"OpenCondition", "1_31_1"}});
    // The node exists after Init() even though the open condition fails, so the test can put a
    // mark on it. The mark 3 tells the outcomes apart: a recompute would write 1, a reset 0, and
    // only an early return keeps 3.
    Put("4:1:1", 4, kRounds);
    Init();
    auto node = HotRote::NodeAt(HotRote::Instance().BonuTree, {"0", "4:1:1"});
    ASSERT_TRUE(node);
    node->hotNum(3);
    AutoActiveRedPoint::Instance().CheckActive("4:1:1");
    EXPECT_EQ(node->hotNum(), 3);
}

TEST_F(ActivityBadgesTest, ActivityWithoutNodeGetsNone) {
    TypeRow(4, {{"ShowType", "2"}});
    Put("4:1:1", 4, kRounds);
    Init();
    HotRote::Instance().InitBonu();
    // Only the children go, so the root is still there while the path down to the activity is not.
    // Rounds are left, so a count of 1 is due, and the check has to drop it rather than build a
    // node for it.
    HotRote::Instance().BonuTree->childs.clear();
    // Without this the check could stop at the comparison with the last-seen values and would not
    // show what happens at the node lookup.
    AutoActiveRedPoint::Instance().clear();
    AutoActiveRedPoint::Instance().CheckActive("4:1:1");
    EXPECT_TRUE(HotRote::Instance().BonuTree->childs.empty());
    EXPECT_EQ(AutoActiveRedPoint::Instance().ActiveFreebuyData.round, 0);
    EXPECT_EQ(AutoActiveRedPoint::Instance().ActiveFreebuyData.lastBuyTime, 0)
        << "the check ran up to its node";
}

// One sale gift counted and the others not, per kind that walks SaleGift.
TEST_F(ActivityBadgesTest, SaleGiftKindsCountFreeUnsoldGifts) {
    // One gift list serves four kinds, and the kinds differ in which gifts they accept. In the
    // state strings the position is the gift Id, starting at 0: "0001" means one sale of Id 3, and
    // Ids 4 and 5, past the end of the string, count as unsold. The list is a JSON fragment
    // without outer braces, so that type 26 can append its dice target.
    Free(501);
    Paid(502);
    // Id 1: free, sold 0 of 1. Id 2: paid. Id 3: free, sold out. Id 4: free, OtherValue -1.
    // Id 5: free, OtherValue 1.
    const std::string gifts =
        R"("SaleGift":{"1":{"Id":1,"RechargeId":501,"BuyLimit":1},"2":{"Id":2,"RechargeId":502,"BuyLimit":1},)"
        R"("3":{"Id":3,"RechargeId":501,"BuyLimit":1},"4":{"Id":4,"RechargeId":501,"BuyLimit":1,"OtherValue":-1},)"
        R"("5":{"Id":5,"RechargeId":501,"BuyLimit":1,"OtherValue":1}})";
    TypeRow(27, {{"ShowType", "2"}});
    TypeRow(28, {{"ShowType", "2"}});
    TypeRow(30, {{"ShowType", "5"}});
    TypeRow(26, {{"ShowType", "5"}});
    Put("27:1:1", 27, "{" + gifts + "}", kNow - 100, kNow + 100, R"({"BuyGiftState":"0001"})");
    // Counts as a '|' list here, and no recharge-type test: ids 1, 2 and 4 are unsold.
    Put("28:1:1", 28, "{" + gifts + "}", kNow - 100, kNow + 100, R"({"BuyGiftState":"0|0|0|1|0"})");
    Put("30:1:1", 30, "{" + gifts + "}", kNow - 100, kNow + 100, R"({"BuyState":"0001"})");
    Put("26:1:1", 26, "{" + gifts + R"(,"UseTargetDice":3})", kNow - 100, kNow + 100,
        R"({"BuyState":"0001","DiceUse":3})");
    Init();
    // Of the free gifts, Id 1 remains: Id 3 is sold out, and Ids 4 and 5 drop out because their
    // OtherValue is not 0.
    EXPECT_EQ(Bonu("27:1:1"), 1);
    EXPECT_EQ(Bonu("28:1:1"), 2) << "OtherValue 0 only: ids 1 and 2 unsold (2 is not free, still counts)";
    // This kind accepts Id 4 with OtherValue -1 as well as Id 1, giving 2, but still leaves out Id
    // 5 with OtherValue 1.
    EXPECT_EQ(Alone({"ActiveEveryOneOrb"}), 2) << "OtherValue -1 counts";
    EXPECT_EQ(Alone({"ActiveShipRisk", "Gift"}), 1);
    EXPECT_EQ(Alone({"ActiveShipRisk", "Dice"}), 1);

    auto risk = AutoActive::Instance().ActiveShipRisk("26:1:1");
    // One below the target of 3 turns the dice badge off, while the 3 used before turned it on, so
    // reaching the target exactly is enough.
    risk->ActivityData->DiceUse(2);
    AutoActiveRedPoint::Instance().CheckActive("26:1:1");
    EXPECT_EQ(Alone({"ActiveShipRisk", "Dice"}), 0);

    // Hidden: the node of the kind, or of the activity, is set to 0.
    SetNow(kNow + 1000);
    // Both activities end at kNow + 100 and the clock now stands at kNow + 1000. Only the clock
    // has moved since the counts above, so the zeros have to come from the time window and not
    // from a change in the data.
    AutoActiveRedPoint::Instance().CheckActive("26:1:1");
    AutoActiveRedPoint::Instance().CheckActive("27:1:1");
    EXPECT_EQ(Alone({"ActiveShipRisk"}), 0);
    EXPECT_EQ(Bonu("27:1:1"), 0);
}

// Child "0" holds the gifts and child "1" adds two separate conditions, the use target reached and
// bullets in stock. The gift has a limit of 2 and no sale at position 1 of its state, yet it
// counts once: unsold gifts are counted, not the purchases left on them.
TEST_F(ActivityBadgesTest, SiegePirateTargetsCountBulletsAndUse) {
    Free(501);
    TypeRow(21, {{"ShowType", "5"}});
    Put("21:1:1", 21, R"({"SaleGift":{"1":{"Id":1,"RechargeId":501,"BuyLimit":2}},"UseTargetBullet":10})",
        kNow - 100, kNow + 100, R"({"BuyState":"1","BulletUse":10})");
    Init();
    EXPECT_EQ(Alone({"ActiveSiegePirate", "0"}), 1);
    EXPECT_EQ(Alone({"ActiveSiegePirate", "1"}), 1) << "target reached, no bullets owned";
    // Owning 4 raises the count from 1 to 2 and not to 5, so the stock counts as a yes or no.
    lookups.Own(329004, 4);
    AutoActiveRedPoint::Instance().CheckActive("21:1:1");
    EXPECT_EQ(Alone({"ActiveSiegePirate", "1"}), 2);
}

TEST_F(ActivityBadgesTest, QuotaTablesCountUnderTheirGroupNode) {
    Free(501);
    Paid(502);
    for (int32_t type : {13, 14, 15, 16}) {
        // Parent "2" places these activities below a group node named "-2", which is why the paths
        // read further down have one more step than those of the other recharge activities.
        TypeRow(type, {{"ShowType", "3"}, {"Parent", "2"}});
    }
    // The tables mark a free row in different ways: this one by Value 0, the others by a
    // RechargeId whose recharge row is of the free kind. Row 2 with Value 5 is out, row 3 is sold
    // out, and row 1 is left.
    lookups.AddRowOf<Table::active_diamond_day_gift>(1, {{"Value", "0"}, {"Quota", "1"}});
    lookups.AddRowOf<Table::active_diamond_day_gift>(2, {{"Value", "5"}, {"Quota", "1"}});
    lookups.AddRowOf<Table::active_diamond_day_gift>(3, {{"Value", "0"}, {"Quota", "1"}});
    lookups.AddRowOf<Table::active_super_val_day>(1, {{"RechargeId", "501"}, {"Quota", "2"}});
    lookups.AddRowOf<Table::active_super_val_day>(2, {{"RechargeId", "502"}, {"Quota", "2"}});
    lookups.AddRowOf<Table::active_super_val_month>(1, {{"RechargeId", "501"}, {"Quota", "1"}});
    lookups.AddRowOf<Table::active_super_val_month>(2, {{"RechargeId", "501"}, {"Quota", "1"}});
    lookups.AddRowOf<Table::active_super_val_week>(1, {{"RechargeId", "501"}, {"Quota", "1"}, {"Ver", "2"}});
    lookups.AddRowOf<Table::active_super_val_week>(2, {{"RechargeId", "501"}, {"Quota", "1"}, {"Ver", "3"}});
    Put("13:1:1", 13, "{}", kNow - 100, kNow + 100, R"({"BuyState":"0001"})");  // row 3 sold out
    // Row 1 has one sale against a quota of 2, so it still counts. Row 2 is unsold but paid, which
    // makes the total 1.
    Put("14:1:1", 14, "{}", kNow - 100, kNow + 100, R"({"BuyState":"01"})");
    Put("15:1:1", 15, "{}", kNow - 100, kNow + 100, R"({"BuyState":"01"})");  // row 1 sold out
    // Both week rows are free and unsold, so without the match on Ver the count would be 2. Ver 3
    // leaves row 2 alone.
    Put("16:1:1", 16, "{}", kNow - 100, kNow + 100, R"({"BuyState":"","Ver":3})");
    Init();
    auto& tree = HotRote::Instance().RechargeTree;
    EXPECT_EQ(Count(tree, {"0", "-2", "13:1:1"}), 1);
    EXPECT_EQ(Count(tree, {"0", "-2", "14:1:1"}), 1);
    EXPECT_EQ(Count(tree, {"0", "-2", "15:1:1"}), 1);
    EXPECT_EQ(Count(tree, {"0", "-2", "16:1:1"}), 1) << "only the data's version";
}

// Gifts are grouped by GiftClass, with one child node per class under the activity. A class needs
// a row in active_gift_type to get a node at all, and its own open condition must hold before its
// gifts count; Count() reads -1 where no node exists.
TEST_F(ActivityBadgesTest, GiftClassesCountAndStaleClassesZero) {
    Free(501);
    TypeRow(19, {{"ShowType", "3"}});
    lookups.AddRowOf<Table::active_gift_type>(7, {{"OpenCondition", ""}});
    lookups.AddRowOf<Table::active_gift_type>(8, {{"OpenCondition", "1_31_1"}});
    Put("19:1:1", 19,
        R"({"Items":[{"Id":1,"RechargeId":501,"BuyLimit":1,"GiftClass":7},)"
        R"({"Id":2,"RechargeId":501,"BuyLimit":1,"GiftClass":7},)"
        R"({"Id":3,"RechargeId":501,"BuyLimit":1,"GiftClass":8},)"
        R"({"Id":4,"RechargeId":501,"BuyLimit":1,"GiftClass":9}]})",
        kNow - 100, kNow + 100, R"({"BuyState":"00"})");
    Init();
    auto& tree = HotRote::Instance().RechargeTree;
    EXPECT_EQ(Count(tree, {"0", "19:1:1", "7"}), 2);
    EXPECT_EQ(Count(tree, {"0", "19:1:1", "8"}), 0) << "class whose open condition fails";
    EXPECT_EQ(Count(tree, {"0", "19:1:1", "9"}), -1) << "class without a row";
    auto model = AutoActive::Instance().ActiveGift("19:1:1");
    // Positions 1 and 2 mark both gifts of class 7 as sold. With nothing left to count in that
    // class, its node must still be written, or the earlier 2 would stay on it and in the activity
    // total.
    model->ActivityData->BuyState("011");
    AutoActiveRedPoint::Instance().CheckActive("19:1:1");
    EXPECT_EQ(Count(tree, {"0", "19:1:1", "7"}), 0) << "no longer counted, still zeroed";
    EXPECT_EQ(Count(tree, {"0", "19:1:1"}), 0);
}

// The comparison is for inequality. With the state "0210", row 1 has 2 sales against a limit of 1
// and counts, while row 2 has exactly 1 and does not. Rows 3 and 4 are unsold, which also differs
// from their limit, but they fail on the price and on the absent recharge row.
TEST_F(ActivityBadgesTest, NewComerCountsRowsWhoseLimitDiffersFromTheSoldCount) {
    Free(501);
    Free(502, 6);
    TypeRow(32, {{"ShowType", "3"}});
    lookups.AddRowOf<Table::active_new_comer>(1,
                                              {{"RechargeId", "501"}, {"LimitBuy", "1"}});  // sold 2: differs
    lookups.AddRowOf<Table::active_new_comer>(2, {{"RechargeId", "501"}, {"LimitBuy", "1"}});  // sold 1
    lookups.AddRowOf<Table::active_new_comer>(3, {{"RechargeId", "502"}, {"LimitBuy", "1"}});  // priced
    lookups.AddRowOf<Table::active_new_comer>(4,
                                              {{"RechargeId", "599"}, {"LimitBuy", "1"}});  // no recharge row
    Put("32:1:1", 32, "{}", kNow - 100, kNow + 100, R"({"BuyState":"0210"})");
    Init();
    EXPECT_EQ(Count(HotRote::Instance().RechargeTree, {"0", "32:1:1"}), 1);
}

// BuyState is indexed by a row's place among the rows of its own Type, not by the row id. Rows 1
// and 3 share type 3 and have ordinals 0 and 1, so "10" marks row 1 as sold and row 3 as open.
// Read by id, the same string would leave both open and give 2.
TEST_F(ActivityBadgesTest, TriggerGiftsCountPerTypeOrdinalUntilTheirEnd) {
    Free(501);
    TypeRow(24, {{"ShowType", "5"}});
    lookups.AddRowOf<Table::active_trigger_gift>(1,
                                                 {{"RechargeId", "501"}, {"LimitBuy", "1"}, {"Type", "3"}});
    lookups.AddRowOf<Table::active_trigger_gift>(2,
                                                 {{"RechargeId", "501"}, {"LimitBuy", "1"}, {"Type", "4"}});
    lookups.AddRowOf<Table::active_trigger_gift>(3,
                                                 {{"RechargeId", "501"}, {"LimitBuy", "1"}, {"Type", "3"}});
    lookups.AddRowOf<Table::active_trigger_gift>(4,
                                                 {{"RechargeId", "501"}, {"LimitBuy", "1"}, {"Type", "5"}});
    // Type 3: ordinal 0 sold, ordinal 1 unsold. Type 4 ended. Type 5 absent from the data.
    Put("24:1:1", 24, "{}", kNow - 100, kNow + 100,
        R"({"ActiveTriggerGiftDic":{"3":{"BuyState":"10","EndTime":)" + Format(kNow + 50) +
            R"(},"4":{"BuyState":"","EndTime":)" + Format(kNow - 50) + "}}}");
    Init();
    AutoActiveRedPoint::Instance().CheckActive("24:1:1");
    EXPECT_EQ(Alone({"ActiveTriggerGift"}), 1);
}

// Each task type has its own child node and its own last-seen values. The marks 9 and 8 are out of
// reach for a recompute, since a type with a single step can only give 0 or 1, so a surviving mark
// proves that its type was left alone.
TEST_F(ActivityBadgesTest, TaskTypesRecomputeOnlyWhenTheirValuesChange) {
    TypeRow(18, {{"ShowType", "4"}});
    // Type 2: one step, 5 of item 30 held; type 3: one step, 1 held.
    const std::string config =
        R"({"Tasks":{"a":{"Id":1,"Type":2,"Condition":[1,30,5]},"b":{"Id":2,"Type":3,"Condition":[1,30,1]}}})";
    const std::string data = R"({"BuyState":"","BeginData":{"2":{"Value":0},"3":{"Value":0}}})";
    lookups.Own(30, 5);
    Put("18:1:1", 18, config, kNow - 100, kNow + 100, data);
    Init();
    auto& tree = HotRote::Instance().ActiveTree;
    auto node = HotRote::NodeAt(tree, {"0", "18:1:1"});
    ASSERT_TRUE(node);
    EXPECT_EQ(Count(tree, {"0", "18:1:1", "2"}), 1);
    EXPECT_EQ(Count(tree, {"0", "18:1:1", "3"}), 1);

    // A rebuilt model with equal values: a new map object, yet no type changed.
    node->Child("2")->hotNum(9);
    ASSERT_TRUE(AutoActive::Instance().SetData(Record("18:1:1", 18, config), Entry("18:1:1", data)));
    EXPECT_EQ(Count(tree, {"0", "18:1:1", "2"}), 9);

    // The type-2 step claimed: only that type is recomputed.
    node->Child("3")->hotNum(8);
    // Position 2 of the state belongs to task type 2 and not to the task with Id 2, which is of
    // type 3. That is why child "2" drops to 0 while child "3" keeps its mark.
    AutoActive::Instance().ActiveTask("18:1:1")->ActivityData->BuyState("001");
    AutoActiveRedPoint::Instance().CheckActive("18:1:1");
    EXPECT_EQ(Count(tree, {"0", "18:1:1", "2"}), 0);
    EXPECT_EQ(Count(tree, {"0", "18:1:1", "3"}), 8);

    // A pending type recomputes that type once, with nothing else changed, and is cleared.
    auto& badges = AutoActiveRedPoint::Instance();
    // Nothing in the data has changed, so without the pending type the mark 8 would stay. The
    // reset to 0 matters as well: a value left in place would force the recompute again on later
    // checks.
    badges.needCheckType_ActiveTask = 3;
    badges.CheckActive("18:1:1");
    EXPECT_EQ(Count(tree, {"0", "18:1:1", "3"}), 1);
    EXPECT_EQ(badges.needCheckType_ActiveTask, 0);

    // Hidden: the activity's subtree is zeroed.
    SetNow(kNow + 1000);
    badges.CheckActive("18:1:1");
    EXPECT_EQ(Count(tree, {"0", "18:1:1", "3"}), 0);
    EXPECT_EQ(tree->hotNum(), 0);
}

// Child "0" is the daily claim and child "1" the purchase part, and each has its own skip rule. A
// LastGetTime of 0 is not treated as an unchanged value, so the daily part is worked out again on
// every such check.
TEST_F(ActivityBadgesTest, ShiAceDailyPartNeverSkipsWithoutAClaim) {
    TypeRow(6, {{"ShowType", "3"}});
    Put("6:1:1", 6, "{}", kNow - 100, kNow + 100, R"({"No":1,"LastGetTime":0,"HaveGet":1})");
    Init();
    auto node = HotRote::NodeAt(HotRote::Instance().RechargeTree, {"0", "6:1:1"});
    ASSERT_TRUE(node);
    EXPECT_EQ(node->Child("0")->hotNum(), 1);
    EXPECT_EQ(node->Child("1")->hotNum(), 0);
    node->Child("0")->hotNum(4);
    node->Child("1")->hotNum(4);
    AutoActiveRedPoint::Instance().CheckActive("6:1:1");
    EXPECT_EQ(node->Child("0")->hotNum(), 1) << "zero last-get time recomputes";
    EXPECT_EQ(node->Child("1")->hotNum(), 4) << "purchase part skips on an unchanged HaveGet";
    auto data = AutoActive::Instance().ActiveShiAce("6:1:1")->ActivityData;
    // A claim one hour ago falls within the current game day, which turns the daily badge off.
    // HaveGet going from 1 to 0 is a change, so the purchase part stops skipping and shows 1.
    data->LastGetTime(kNow - kHour);
    data->HaveGet(0);
    AutoActiveRedPoint::Instance().CheckActive("6:1:1");
    EXPECT_EQ(node->Child("0")->hotNum(), 0) << "claimed today";
    EXPECT_EQ(node->Child("1")->hotNum(), 1);
}

// Version 1 covers seven login days, and the count goes on in version 2: login day 9 is day 9 - 7
// = 2 there, so days 1 and 2 are open.
TEST_F(ActivityBadgesTest, LoginDaysCountTheVersionOfTheEffectiveDay) {
    TypeRow(11, {{"ShowType", "3"}});
    for (int32_t i = 1; i <= 7; ++i) {
        lookups.AddRowOf<Table::active_login_days_award>(i, {{"Ver", "1"}, {"NeedDay", Format(i)}});
    }
    for (int32_t i = 1; i <= 3; ++i) {
        lookups.AddRowOf<Table::active_login_days_award>(10 + i, {{"Ver", "2"}, {"NeedDay", Format(i)}});
    }
    Put("11:1:1", 11);
    Init();
    struct Case {
        int32_t isBuy, loginDay, getState, want;
    } cases[] = {
        {0, 9, 0, 0},  // not bought
        {1, 9, 0, 2},  // version 2, day 2
        {1, 9, 1, 1},  // its day 1 claimed
        {1, 3, 2, 2},  // version 1, days 1 and 3 open
    };
    auto data = AutoActive::Instance().ActiveLoginDaysAward("11:1:1")->ActivityData;
    for (const Case& c : cases) {
        data->IsBuy(c.isBuy);
        data->LoginDay(c.loginDay);
        // GetState is a bit mask over the days of the version. Value 1 marks day 1 as claimed, and
        // value 2 marks day 2, which leaves days 1 and 3 out of three.
        data->GetState(c.getState);
        AutoActiveRedPoint::Instance().CheckActive("11:1:1");
        EXPECT_EQ(Count(HotRote::Instance().RechargeTree, {"0", "11:1:1"}), c.want)
            << c.isBuy << " " << c.loginDay << " " << c.getState;
    }
}

// Each TabId gets a child node with the number of its entries that have an award and are unread.
// State is indexed by entry Id, so "00001" marks Id 4 as read and empties tab 7, while Ids 1 and 2
// give tab 5 its 2.
TEST_F(ActivityBadgesTest, WalkthroughTabsCountUnreadAwardsAndResetToZero) {
    TypeRow(40, {{"ShowType", "2"}});
    Put("40:1:1", 40,
        R"({"Content":[{"Id":1,"TabId":5,"Award":[[1,1]]},{"Id":2,"TabId":5,"Award":[[1,1]]},)"
        R"({"Id":3,"TabId":6},{"Id":4,"TabId":7,"Award":[[1,1]]}]})",
        kNow - 100, kNow + 100, R"({"State":"00001"})");
    Init();
    auto& tree = HotRote::Instance().BonuTree;
    EXPECT_EQ(Count(tree, {"0", "40:1:1", "5"}), 2);
    EXPECT_EQ(Count(tree, {"0", "40:1:1", "6"}), 0) << "no award";
    EXPECT_EQ(Count(tree, {"0", "40:1:1", "7"}), 0) << "read";
    // Ids 1 to 4 are now read. Tab 5 has nothing left to count and must be written back to 0,
    // which also takes its 2 out of the activity node above.
    AutoActive::Instance().ActiveWalkthrough("40:1:1")->ActivityData->State("01111");
    AutoActiveRedPoint::Instance().CheckActive("40:1:1");
    EXPECT_EQ(Count(tree, {"0", "40:1:1", "5"}), 0);
    EXPECT_EQ(Count(tree, {"0", "40:1:1"}), 0);
}

TEST_F(ActivityBadgesTest, MorePowerShowsAReachedUnclaimedDay) {
    TypeRow(42, {{"ShowType", "5"}});
    Put("42:1:1", 42, R"({"Items":[{"Id":1,"Day":1},{"Id":2,"Day":3}]})", kNow - 100, kNow + 100,
        R"({"State":"01","LoginTimes":2})");
    Init();
    EXPECT_EQ(Alone({"ActiveMorePower"}), 0) << "day 1 claimed, day 3 not reached";
    // Day 3 opens at exactly 3 logins, so the bound is inclusive. Item 2 lies past the end of the
    // state "01" and counts as unclaimed.
    AutoActive::Instance().ActiveMorePower("42:1:1")->ActivityData->LoginTimes(3);
    AutoActiveRedPoint::Instance().CheckActive("42:1:1");
    EXPECT_EQ(Alone({"ActiveMorePower"}), 1);
}

// The test is static and reads only the recharge table, so a lookup scope is enough and no
// activity or node is set up. Id 3 has no row and must come out as not free.
TEST(FreeGift, RechargeTypeTenOnly) {
    LookupsScope lookups;
    lookups.AddRowOf<Table::recharge>(1, {{"recharge_type", "10"}});
    lookups.AddRowOf<Table::recharge>(2, {{"recharge_type", "3"}});
    EXPECT_TRUE(AutoActiveRedPoint::IsFreeGift(1));
    EXPECT_FALSE(AutoActiveRedPoint::IsFreeGift(2));
    EXPECT_FALSE(AutoActiveRedPoint::IsFreeGift(3));
}

}  // namespace
}  // namespace farsail::testing
