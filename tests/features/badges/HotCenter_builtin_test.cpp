/*
 * Checks what HotCenter::Init registers, key by key, for a given set of table rows. A test adds
 * its rows first, calls Init, and then compares each key's list with the expected one, in which
 * methods of HotRote are named and other checks are only told apart. HotCenter, HotRote and the
 * open window name are shared by the whole process, so the fixture clears them around each test.
 * The last test goes one step further: it runs the registered checks and reads the badge counts
 * they leave in the trees.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/LogCapture.h"
#include "common/LookupsScope.h"
#include "features/badges/HotCenter.h"
#include "features/badges/HotRote.h"
#include "ui/UIManager.h"

namespace {

// A condition of kind 1 carries its key directly, so the row text 1_410025_3 registers under this
// same number.
constexpr int32_t kRoleLevel = 410025;
constexpr int32_t kOurHandbook = 561769856;
constexpr int32_t kOurHero = -779870080;
constexpr int32_t kHaveHeroDic = 1501018624;

// One expected entry of a key's list: a method of HotRote, or a check that is none of
// the listed methods (a fixed routine or a per-row check).
using Expected = std::optional<HotCheck>;

// The members are built before the constructor body and destroyed after the destructor body, so
// both rounds of clearing happen while the lookups are in place.
class BuiltinRegistrationTest : public ::testing::Test {
protected:
    BuiltinRegistrationTest() {
        HotCenter::Instance().clear();
        HotRote::Instance().clear();
        UIManager::OpenUIName.clear();
    }
    ~BuiltinRegistrationTest() override {
        HotCenter::Instance().clear();
        HotRote::Instance().clear();
    }
    static HotCenter& center() { return HotCenter::Instance(); }
    template <auto Method>
    static Expected M() {
        // Equality goes by method and object, so a check built here equals the one Init
        // registered, as long as both are bound to the same HotRote instance.
        return HotCheck::Bound<Method>(&HotRote::Instance());
    }
    // Returns a reference, hence the static empty vector for a key without a list. A missing key
    // and an empty list look alike to the caller.
    static const std::vector<HotCheck>& List(int32_t key) {
        static const std::vector<HotCheck> none;
        auto found = center().HotCheckFuncs.find(key);
        return found == center().HotCheckFuncs.end() ? none : found->second.checks;
    }
    // The list of `key` matches `expected` position by position; the unnamed entries are
    // distinct from each other and from every method named.
    static void ExpectList(int32_t key, const std::vector<Expected>& expected) {
        const auto& list = List(key);
        // A size mismatch ends this helper at once, since the loops below index both vectors with
        // the same i. The calling test itself goes on.
        ASSERT_EQ(list.size(), expected.size()) << "key " << key;
        // Collected before the comparison so that an unnamed entry is also held against methods
        // that come later in the list.
        std::vector<HotCheck> methods;
        for (const Expected& e : expected) {
            if (e) {
                methods.push_back(*e);
            }
        }
        for (size_t i = 0; i < list.size(); ++i) {
            if (expected[i]) {
                EXPECT_TRUE(list[i] == *expected[i]) << "key " << key << " position " << i;
                continue;
            }
            for (const HotCheck& m : methods) {
                EXPECT_FALSE(list[i] == m) << "key " << key << " position " << i;
            }
            // Looking back only is enough to cover each pair once: with unnamed entries at 2, 3
            // and 7, the pairs compared are 3 with 2, 7 with 2 and 7 with 3.
            for (size_t j = 0; j < i; ++j) {
                if (!expected[j]) {
                    EXPECT_FALSE(list[i] == list[j]) << "key " << key << " positions " << j << ", " << i;
                }
            }
        }
    }
    // The 15 entries found under the role-level key when no table row adds to them. Positions
    // count from 0, which puts the daily sweep at 7 and CheckApplyTeamTree at 8.
    static std::vector<Expected> RoleLevelOrder() {
        return {M<&HotRote::CheckApplyFriendTree>(),
                M<&HotRote::CheckFriendLiveTree>(),
                std::nullopt,
                std::nullopt,  // achievements, handbooks
                M<&HotRote::CheckPicHero>(),
                M<&HotRote::CheckPicEquipTree>(),
                M<&HotRote::CheckPicInsTree>(),
                std::nullopt,  // daily sweep
                M<&HotRote::CheckApplyTeamTree>(),
                M<&HotRote::CheckRankList>(),
                M<&HotRote::CheckUnionTree>(),
                M<&HotRote::CheckAllHeroStar>(),
                M<&HotRote::CheckAllHeroEquip>(),
                M<&HotRote::CheckAllHeroLink>(),
                M<&HotRote::CheckDrawTree>()};
    }

    farsail::testing::LookupsScope lookups;
    farsail::testing::LogCapture log;
};

// No rows are added here, so the lists hold just the fixed registrations that Init makes whatever
// the tables contain.
TEST_F(BuiltinRegistrationTest, RoleLevelAndHandbookKeysRunInStepOrder) {
    center().Init();
    ExpectList(kRoleLevel, RoleLevelOrder());
    ExpectList(kOurHandbook, {std::nullopt, std::nullopt, std::nullopt, M<&HotRote::CheckPicHero>(),
                              M<&HotRote::CheckPicEquipTree>(), M<&HotRote::CheckPicInsTree>()});
    ExpectList(-689106432, {std::nullopt, M<&HotRote::CheckPicHero>()});  // Our.Temp.HandbookType
    ExpectList(1105706368, {M<&HotRote::CheckPicHero>()});
    ExpectList(643607424, {M<&HotRote::CheckLevelTree>()});
    ExpectList(-186721536, {M<&HotRote::CheckAwardPlayTree>(), std::nullopt});
    // Our.Mission: build tasks, growth tasks, side and daily sweeps.
    ExpectList(1148905984, {std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    ExpectList(32586240, {std::nullopt});   // Our.Mission.UBMissions
    ExpectList(807412736, {std::nullopt});  // Our.Mission.UMMissions
    for (int32_t key : {-242959872, -1512417408, -895034624}) {
        ExpectList(key, {M<&HotRote::CheckUnionTree>()});  // All.Union and the creation requests
    }
}

TEST_F(BuiltinRegistrationTest, ARowWatchedUnderTheRoleLevelTakesItsStepsPlace) {
    lookups.AddRowOf<Table::daily_mission>(1, {{"condition", "1_410025_3"}});
    center().Init();
    auto order = RoleLevelOrder();
    // Index 8 is right behind the daily sweep and before CheckApplyTeamTree. The row's check is
    // registered during the daily step, so it lands in the middle of the list and not at its end.
    order.insert(order.begin() + 8, std::nullopt);
    ExpectList(kRoleLevel, order);
}

TEST_F(BuiltinRegistrationTest, EqualRowTextsMergeOnlyWhereTheyShould) {
    // Rows 1 and 2 share achievement type 7 and become one check although their last numbers
    // differ; row 3 has type 8 and gets its own. That makes the two unnamed entries at the front
    // of both hero lists.
    lookups.AddRowOf<Table::achieve>(1, {{"condition", "3_5_10"}, {"achieve_type", "7"}});
    lookups.AddRowOf<Table::achieve>(2, {{"condition", "3_5_20"}, {"achieve_type", "7"}});
    lookups.AddRowOf<Table::achieve>(3, {{"condition", "3_5_30"}, {"achieve_type", "8"}});
    // Rows 11 and 13 merge because they share task type 5, even with different texts. Row 14
    // repeats the text of row 11 but has type 7, so it stays separate. Row 12 has no condition and
    // adds nothing under 410069.
    lookups.AddRowOf<Table::side_mission>(11, {{"condition", "1_410069_1"}, {"task_type", "5"}});
    lookups.AddRowOf<Table::side_mission>(12, {{"condition", ""}, {"task_type", "6"}});
    lookups.AddRowOf<Table::side_mission>(13, {{"condition", "1_410069_2"}, {"task_type", "5"}});
    lookups.AddRowOf<Table::side_mission>(14, {{"condition", "1_410069_1"}, {"task_type", "7"}});
    lookups.AddRowOf<Table::daily_mission>(1, {{"condition", "1_700_3"}});
    lookups.AddRowOf<Table::daily_mission>(2, {{"condition", "1_700_3"}});
    center().Init();
    // Kind 3 watches both hero keys: one check per achievement type, before the fixed ones
    // (the hero handbook, the piece sweep, equipment, links).
    for (int32_t key : {kOurHero, kHaveHeroDic}) {
        ExpectList(key, {std::nullopt, std::nullopt, M<&HotRote::CheckPicHero>(), std::nullopt,
                         M<&HotRote::CheckAllHeroEquip>(), M<&HotRote::CheckAllHeroLink>()});
    }
    ExpectList(410069, {std::nullopt, std::nullopt, std::nullopt});  // the sweep, lines 5 and 7
    ExpectList(700, {std::nullopt, std::nullopt});                   // daily rows never merge
}

TEST_F(BuiltinRegistrationTest, ItemKeysOfTheRowTables) {
    // Of the ten-draw price only the first pair gives a key: 501 gets a check and 502 none. The
    // row with an empty price registers nothing, not even under its own id 8.
    lookups.AddRowOf<Table::draw_card>(7, {{"drawTen", "501_10|502_5"}});
    lookups.AddRowOf<Table::draw_card>(8, {{"drawTen", ""}});
    // Only the prop with prop_type 2 is watched under its id; 802 with type 1 is not.
    lookups.AddRowOf<Table::prop>(801, {{"prop_type", "2"}});
    lookups.AddRowOf<Table::prop>(802, {{"prop_type", "1"}});
    lookups.AddRowOf<Table::piece>(701, {{"piece_type", "1"}});
    lookups.AddRowOf<Table::handbook_detailed>(61, {{"handbook_type", "1"}});
    // The key comes from the Piece column, 9001, and not from the hero's id.
    lookups.AddRowOf<Table::hero>(1001, {{"Piece", "9001"}});
    lookups.AddRowOf<Table::active_new_scoop_task>(5, {{"condition", "1_600_1"}});
    center().Init();
    struct Case {
        int32_t key;
        size_t checks;
    } cases[] = {{501, 1}, {502, 0}, {801, 1}, {802, 0}, {701, 1}, {61, 1}, {9001, 1}, {600, 1}, {8, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(List(c.key).size(), c.checks) << c.key;
    }
}

TEST_F(BuiltinRegistrationTest, LockConditionEntriesAddOnlyNewKeys) {
    // The role-level list already holds the methods this row would add, so its first condition
    // changes nothing there. The second one opens a new list under 300004.
    lookups.AddRowOf<Table::unlock>(24, {{"OpenCondition1", "1_410025_5|1_300004_2"}});
    lookups.AddRowOf<Table::unlock>(
        28, {{"OpenCondition1", "1_652_1|1_410025_1"}, {"OpenCondition2", "1_650_2"}});
    // Rows 66 and 67 are reached through the lockId of the play_daily rows below. Both name key
    // 650, yet only one entry results, because the two rows register the same routine.
    lookups.AddRowOf<Table::unlock>(66, {{"OpenCondition1", "1_650_1"}});
    lookups.AddRowOf<Table::unlock>(67, {{"OpenCondition1", "1_650_1"}, {"OpenCondition2", "1_651_1"}});
    lookups.AddRowOf<Table::play_daily>(1, {{"lockId", "66"}});
    lookups.AddRowOf<Table::play_daily>(2, {{"lockId", "67"}});
    center().Init();
    ExpectList(kRoleLevel, RoleLevelOrder());
    ExpectList(300004, {M<&HotRote::CheckAllHeroStar>(), M<&HotRote::CheckDrawTree>()});
    ExpectList(652, {M<&HotRote::CheckPicHero>()});
    ExpectList(650, {M<&HotRote::CheckPicHero>(), std::nullopt});  // one play-award routine for every row
    // The size is asserted first because the next line indexes into the list.
    ASSERT_EQ(List(651).size(), 1u);
    EXPECT_TRUE(List(650)[1] == List(651)[0]);
}

TEST_F(BuiltinRegistrationTest, UnreadableConditionsAreSkippedWithOneLineEach) {
    // Four ways to be unreadable: no separators at all, a kind that is not a number, a kind
    // without an id, and a good first entry followed by a broken second one.
    lookups.AddRowOf<Table::achieve>(4, {{"condition", "bad"}, {"achieve_type", "7"}});
    lookups.AddRowOf<Table::daily_mission>(9, {{"condition", "x_700_1"}});
    lookups.AddRowOf<Table::active_new_scoop_task>(3, {{"condition", "1"}});
    lookups.AddRowOf<Table::unlock>(25, {{"OpenCondition1", "1_300004_1|7"}});
    // Uses the same key as the unreadable row 9, so a count of 1 under 700 shows both that row 9
    // added nothing and that it did not stop the rows after it.
    lookups.AddRowOf<Table::daily_mission>(10, {{"condition", "1_700_1"}});
    center().Init();
    EXPECT_TRUE(log.Contains("achieve row 4"));
    EXPECT_TRUE(log.Contains("daily_mission row 9"));
    EXPECT_TRUE(log.Contains("active_new_scoop_task row 3"));
    EXPECT_TRUE(log.Contains("unlock row 25"));
    EXPECT_EQ(List(700).size(), 1u) << "the readable row still registers";
}

// Methods and shared routines equal their earlier registration and are refused the second time.
// Per-row checks equal no other, so each one is added again.
TEST_F(BuiltinRegistrationTest, ASecondInitAddsOnlyPerRowChecks) {
    lookups.AddRowOf<Table::daily_mission>(1, {{"condition", "1_700_3"}});
    lookups.AddRowOf<Table::draw_card>(7, {{"drawTen", "501_10"}});
    lookups.AddRowOf<Table::achieve>(1, {{"condition", "3_5_10"}, {"achieve_type", "7"}});
    center().Init();
    // The sizes are taken before the second Init, because List hands out the live list.
    const size_t roleLevel = List(kRoleLevel).size();
    const size_t hero = List(kOurHero).size();
    center().Init();
    EXPECT_EQ(List(kRoleLevel).size(), roleLevel);
    EXPECT_EQ(List(kOurHero).size(), hero + 1) << "the achievement row again";
    EXPECT_EQ(List(700).size(), 2u);
    EXPECT_EQ(List(501).size(), 2u);
}

TEST_F(BuiltinRegistrationTest, ItemChangesReachTheirBadges) {
    lookups.AddRowOf<Table::draw_card>(7, {{"drawTen", "501_10"}});
    lookups.AddRowOf<Table::prop>(801, {{"prop_type", "2"}});
    // Builds the trees whose nodes the checks write to and NodeAt looks up below.
    HotRote::Instance().HotInit();
    center().Init();
    // CheckSomething runs no check while this is false.
    center().CanCheck = true;
    lookups.Own(501, 12);
    lookups.Own(801, 1);
    center().CheckSomething(501);
    center().CheckSomething(801);
    // The node is named after the draw_card row. Owning 12 of item 501 covers the price of 10, and
    // the badge shows 1, not the amount owned.
    EXPECT_EQ(HotRote::NodeAt(HotRote::Instance().DrawTree, {"7"})->hotNum(), 1);
    EXPECT_EQ(HotRote::NodeAt(HotRote::Instance().BagTree, {"1", "801"})->hotNum(), 1);
    // The gift is now gone, but the key checked next does not carry the gift check, so the badge
    // keeps its earlier 1.
    lookups.Own(801, 0);
    center().CheckSomething(-951540608);  // Our.Item: no gift check there
    EXPECT_EQ(HotRote::NodeAt(HotRote::Instance().BagTree, {"1", "801"})->hotNum(), 1);
}

}  // namespace
