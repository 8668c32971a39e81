/*
 * Checks which badge checks ActivityCenter::Init registers in HotCenter and what they do when run.
 * Each test puts type rows and activities in place, calls Init, then counts the checks stored
 * under a key that comes from a condition, and some tests run them. A check that ran shows in the
 * checked lists of AutoActiveRedPoint, or by an activity having reopened. Rows have to be there
 * before Init, since registration reads their conditions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/activity/ActivityCenter.h"
#include "features/activity/ActivityFixture.h"
#include "features/badges/HotCenter.h"
#include "features/badges/HotRote.h"

namespace farsail::testing {
namespace {

class ActivityChecksTest : public ActivityFixture {
protected:
    // HotCenter is a singleton that outlives a test, so it is emptied before and after; leftover
    // checks would raise the counts and could run against another test's data.
    ActivityChecksTest() { HotCenter::Instance().clear(); }
    ~ActivityChecksTest() override { HotCenter::Instance().clear(); }

    static size_t Count(int32_t key) {
        auto& funcs = HotCenter::Instance().HotCheckFuncs;
        auto it = funcs.find(key);
        return it == funcs.end() ? 0 : it->second.checks.size();
    }
    // Runs the checks under key in stored order. It loops over a copy, so a check that registers
    // others cannot invalidate the iteration. A missing key fails the test but ends only this
    // helper, as ASSERT_NE returns from the function it stands in.
    static void RunAll(int32_t key) {
        auto& funcs = HotCenter::Instance().HotCheckFuncs;
        auto it = funcs.find(key);
        ASSERT_NE(it, funcs.end()) << key;
        const std::vector<HotCheck> checks = it->second.checks;
        for (const HotCheck& check : checks) {
            check();
        }
    }
    static int32_t FriendKey() { return HotCenter::KeysOfCondition(17, 3049).at(0); }
};

// Three tasks give two checks: a and b share type 1 and differ only in their last number, while c
// has type 2. The activity that has not started adds none. The checks are stored in the order type
// 1, type 2.
TEST_F(ActivityChecksTest, OneTaskCheckPerDistinctConditionTextEachSettingItsType) {
    TypeRow(18, {{"ShowType", "4"}});
    Put("18:1:1", 18,
        R"({"Tasks":{"a":{"Type":1,"Condition":[17,3049,10]},"b":{"Type":1,"Condition":[17,3049,20]},)"
        R"("c":{"Type":2,"Condition":[17,3049,5]}}})");
    Put("18:1:2", 18, R"({"Tasks":{"a":{"Type":3,"Condition":[17,3049,1]}}})", kNow + 10,
        kNow + 20);  // closed
    ActivityCenter::Instance().Init(nullptr);
    ASSERT_EQ(Count(FriendKey()), 2u);
    auto& badges = AutoActiveRedPoint::Instance();
    badges.checked_ActiveTask.clear();
    const HotCheck first = HotCenter::Instance().HotCheckFuncs[FriendKey()].checks[0];
    const HotCheck second = HotCenter::Instance().HotCheckFuncs[FriendKey()].checks[1];
    // Each check hands its task type to the badge check, which recomputes only that type's
    // node (nothing else changed) and clears the request.
    auto node = HotRote::NodeAt(HotRote::Instance().ActiveTree, {"0", "18:1:1"});
    ASSERT_TRUE(node && node->Child("1") && node->Child("2"));
    // Both nodes get the wrong value 9 on purpose. Recomputing gives 0, so a node still at 9 was
    // not touched by the check that ran.
    node->Child("1")->hotNum(9);
    node->Child("2")->hotNum(9);
    first();
    EXPECT_EQ(node->Child("1")->hotNum(), 0);
    EXPECT_EQ(node->Child("2")->hotNum(), 9);
    EXPECT_EQ(badges.needCheckType_ActiveTask, 0);
    second();
    EXPECT_EQ(node->Child("2")->hotNum(), 0);
    EXPECT_EQ(badges.needCheckType_ActiveTask, 0);
    ASSERT_EQ(badges.checked_ActiveTask.size(), 2u);
    EXPECT_EQ(badges.checked_ActiveTask[0], AutoActive::Instance().ActiveTask("18:1:1"))
        << "the model looked up when run";
}

TEST_F(ActivityChecksTest, BackGiftTasksTwiceAndReopeningOnlyAtValueOne) {
    TypeRow(20, {{"OpenCondition", "1_30_1"}});
    Put("20:1:1", 20, R"({"Tasks":{"a":{"Type":1,"Condition":[17,3049,1]}}})");
    Put("20:1:2", 20, R"({"Tasks":{"a":{"Type":1,"Condition":[17,3049,1]}}})", kNow + 10,
        kNow + 20);  // closed
    ActivityCenter::Instance().Init(nullptr);
    EXPECT_EQ(Count(FriendKey()), 3u) << "open: from both steps; closed: from the reopening step";
    // Key 30 (kind 1, argument 30): open: badge-only + reopening + unlock; closed: reopening.
    EXPECT_EQ(Count(30), 4u);
    auto& badges = AutoActiveRedPoint::Instance();
    // 0 and 2 lie on both sides of 1, so a test for "at least 1" would fail at 2. The value 1 has
    // to come last: it reopens 20:1:2, which the loop expects to be closed.
    for (int64_t held : {0, 2}) {
        lookups.Own(30, held);
        badges.checked_ActiveBackGift.clear();
        badges.checkedActives.clear();
        RunAll(30);
        // The badge-only check, and the unlock registration's CheckActive dispatching to it.
        EXPECT_EQ(badges.checked_ActiveBackGift.size(), 2u) << "no reopening check, at " << held;
        EXPECT_EQ(badges.checkedActives, std::vector<std::string>{"20:1:1"}) << held;
        EXPECT_FALSE(ActivityCenter::Instance().IsOpenActive("20:1:2"));
    }
    lookups.Own(30, 1);
    RunAll(30);
    EXPECT_TRUE(ActivityCenter::Instance().IsOpenActive("20:1:2")) << "reopened at exactly 1";
}

// Gift rows 1 and 2 both have a 2_12 condition and differ only in the last number, so an open gift
// activity registers one check under 12, plus one under 40 for the second part of row 2. The
// unlock check under 31 leads to a recheck of 4:1:1.
TEST_F(ActivityChecksTest, GiftRowsSharingAPrefixSiegeItemAndUnlockAfter) {
    TypeRow(19, {});
    TypeRow(21, {});
    TypeRow(4, {{"OpenCondition", "1_31_1"}});
    lookups.AddRowOf<Table::active_gift_type>(1, {{"OpenCondition", "2_12_1"}});
    lookups.AddRowOf<Table::active_gift_type>(2, {{"OpenCondition", "2_12_3|1_40_1"}});
    Put("19:1:1", 19, R"({"Items":[{"GiftClass":3}]})", kNow - 100, kNow + 100);
    Put("21:1:1", 21);
    Put("4:1:1", 4, kRounds);
    ActivityCenter::Instance().Init(nullptr);
    // 19:1:1 is closed (no gift class 3 row), so only its open condition would count.
    EXPECT_EQ(Count(12), 0u);
    EXPECT_EQ(Count(329004), 1u);
    AutoActiveRedPoint::Instance().checkedActives.clear();
    RunAll(31);
    EXPECT_EQ(AutoActiveRedPoint::Instance().checkedActives, std::vector<std::string>{"4:1:1"});
    RunAll(329004);
    EXPECT_EQ(AutoActiveRedPoint::Instance().checked_ActiveSiegePirate.size(), 2u)
        << "once at build, once now";

    // An open gift activity: one check under kind 2 argument 12 for both rows.
    HotCenter::Instance().clear();
    lookups.AddRowOf<Table::active_gift_type>(3, {{"OpenCondition", ""}});
    // The tree still holds the first activities, so its lists are emptied too. Otherwise Init
    // would read 19:1:1 again, whose gift class 3 now has a row.
    ActivityFixture::Reset();
    lookups.root->Activity()->Activitys()->assign({});
    lookups.root->Activity()->ActivityData()->ActivityDataList()->assign({});
    Put("19:1:2", 19, R"({"Items":[{"GiftClass":3}]})");
    ActivityCenter::Instance().Init(nullptr);
    EXPECT_EQ(Count(12), 1u);
    EXPECT_EQ(Count(40), 1u);
}

// The kind "x" is not a number, so nothing is stored under 33 and the text is logged as an error.
// 6:1:1 is put first to show that the failure does not stop 7:1:1.
TEST_F(ActivityChecksTest, MalformedOpenConditionRegistersNothingAndIsLogged) {
    TypeRow(6, {{"OpenCondition", "x_33_1"}});
    TypeRow(7, {{"OpenCondition", "1_34_1"}});
    Put("6:1:1", 6);
    Put("7:1:1", 7);
    ActivityCenter::Instance().Init(nullptr);
    EXPECT_EQ(Count(33), 0u);
    EXPECT_EQ(Count(34), 1u) << "the next activity still registers";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "x_33_1"));
}

}  // namespace
}  // namespace farsail::testing
