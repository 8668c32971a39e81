/*
 * Checks how condition texts such as 2_100_20 are evaluated against one player's data. Underscores
 * separate the fields: the first picks the kind, and a condition holds once the value read reaches
 * its target, usually the last field. The shared fixture writes table rows and player state, then
 * the tests pass texts to data() and compare both the number and the verdict. Kinds that count
 * from a baseline take it from a dictionary given by the caller, and kind 17 has no value without
 * one. A derived fixture adds areas and first-kill records for the area lookups.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/FakeClock.h"
#include "features/tasks/TaskFixture.h"
#include "tables/rows/TableMenu.gen.h"
#include "util/TimeTool.h"

namespace farsail::testing {
namespace {

using Dic = TaskData::Dic;
// Stands for a value that could not be worked out. It differs from 0, which is a real answer, as
// for an item never held.
constexpr std::int64_t kNo = TaskData::kNoValue;

class ConditionTest : public TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        texts->Set(
            "hero",
            Rows({RowOf<Table::hero>({{"id", "1001"}, {"hero_classify", "1"}, {"hero_quality", "5"}}),
                  RowOf<Table::hero>({{"id", "1002"}, {"hero_classify", "2"}, {"hero_quality", "4"}})}));
        // The two rows differ in quality and star, and in the state below only equip 11, of row
        // 501, is worn. A count that ignores a filter therefore comes out as 2 instead of 1.
        texts->Set("equip", Rows({RowOf<Table::equip>({{"id", "501"},
                                                       {"equip_type", "1"},
                                                       {"equip_part_type", "1"},
                                                       {"quality", "4"},
                                                       {"star", "2"}}),
                                  RowOf<Table::equip>({{"id", "502"},
                                                       {"equip_type", "1"},
                                                       {"equip_part_type", "2"},
                                                       {"quality", "3"},
                                                       {"star", "1"}})}));
        texts->Set("inscriptions",
                   Rows({RowOf<Table::inscriptions>(
                             {{"id", "601"}, {"prop_quality", "5"}, {"heroId", "1001"}, {"star", "3"}}),
                         RowOf<Table::inscriptions>(
                             {{"id", "602"}, {"prop_quality", "3"}, {"heroId", "0"}, {"star", "1"}})}));
        // The task_type 5 matches the Missions group whose Level is 2 in the state below.
        // 17_3104_5001 expects 50002, which is 5 * 10000 + 2.
        texts->Set("side_mission", Rows({RowOf<Table::side_mission>({{"id", "5001"}, {"task_type", "5"}})}));
        // Item 100 has a different number in each field, Num 5, Add 20 and Reduce 7, so kinds 1, 2
        // and 7 give a wrong result if they read the wrong one. Many expected values are worked
        // out from these figures, so changing one shifts several cases.
        Apply({{keys::kItemlist,
                R"({"100":{"Key":100,"Num":5,"Add":20,"Reduce":7},"200":{"Key":200,"Num":2}})"},
               {keys::kUserEquips,
                R"({"11":{"Key":11,"Id":501,"Lv":20,"HeroId":1001,"Additions":[{"Key":1},{"Key":2}]},)"
                R"("12":{"Key":12,"Id":502,"Lv":5,"HeroId":0}})"},
               {keys::kUserInss,
                R"({"21":{"Key":21,"Id":601,"Lv":7,"HeroId":1001},"22":{"Key":22,"Id":602,"Lv":1}})"},
               {keys::kHaveHeroDic,
                R"({"1001":{"Key":1001,"Lv":30,"Star":5,"Qua":5,"Power":9000,)"
                R"("Equips":{"1":{"Key":1,"EquipSerId":11}},"InsDic":{"1":{"Key":1,"InsSerId":21}}},)"
                R"("1002":{"Key":1002,"Lv":10,"Star":3,"Qua":4,"Power":100}})"},
               {keys::kRoleAction, R"("0102")"},
               {keys::kFriendList, R"([{"Key":"7"},{"Key":"8"}])"},
               {keys::kMyUnionId, R"("u1")"},
               {keys::kMission,
                R"({"DailyMission":{"Score":40},"Missions":{"MissionsMap":{"5":{"Key":5,"Level":2}}}})"},
               {keys::kOurBattleDic,
                R"({"1":{"Key":1,"OurBattleHeroList":[{"Key":1001},{"Key":1002},{"Key":77}]}})"},
               {keys::kRole, R"({"RechargeValue":648.0,"SerId":3})"},
               {keys::kHeroFirstDic, R"({"1001":{"Key":1001}})"},
               {keys::kPets, R"({"1":{"Key":1,"Lv":10,"Star":2},"2":{"Key":2,"Lv":3,"Star":5}})"},
               {keys::kInsStarNums, R"({"7":{"Key":7,"Num":4}})"},
               {keys::kAwardTimes, "3"}});
        data().overSide = {5001};
    }
};

// An unset dic makes the test pass a null pointer, which kind 17 treats differently from a
// dictionary without entries.
struct KindCase {
    std::string text;
    std::optional<Dic> dic;
    std::int64_t value;
    bool holds;
};

TEST_F(ConditionTest, EveryKindHeldAndNotHeld) {
    // Kinds 13 and 15 subtract the dictionary's entry for the item from a running total: 20 - 15 =
    // 5 for Add, 7 - 2 = 5 for Reduce. Kind 14 reads the entry alone. Kind 28 turns the amount
    // held into 1 or 0, so 2 of item 200 under a maximum of 3 gives 1. Kinds 9, 42 and 99 read
    // Num, as kind 1 does.
    const std::vector<KindCase> cases = {
        {"1_100_5", {}, 5, true},
        {"1_100_6", {}, 5, false},
        {"2_100_20", {}, 20, true},
        {"2_100_21", {}, 20, false},
        {"2_7_0", {}, 0, true},  // never held: 0 reaches 0
        {"3_4_1", {}, 1, true},
        {"3_4_2", {}, 1, false},
        {"4_5_1", {}, 1, true},
        {"4_4_2", {}, 1, false},
        {"5_10_2", {}, 2, true},
        {"5_11_2", {}, 1, false},
        {"6_2", {}, 2, true},
        {"6_3", {}, 2, false},
        {"7_100_7", {}, 7, true},
        {"7_100_8", {}, 7, false},
        {"12_1001_5", {}, 5, true},
        {"12_1001_6", {}, 5, false},
        {"12_9999_1", {}, 0, false},  // not owned
        {"13_100_5", Dic{{100, 15}}, 5, true},
        {"13_100_6", Dic{{100, 15}}, 5, false},
        {"13_100_20", {}, 20, true},  // without a dictionary the baseline reads 0
        {"14_300_3", Dic{{300, 3}}, 3, true},
        {"14_300_4", Dic{{300, 3}}, 3, false},
        {"15_100_5", Dic{{100, 2}}, 5, true},
        {"15_100_6", Dic{{100, 2}}, 5, false},
        {"23_30", {}, 30, true},
        {"23_31", {}, 30, false},
        {"24_5001_5001", {}, 5001, true},
        {"24_5002_1", {}, 0, false},
        {"25_3_2", {}, 2, true},
        {"25_3_3", {}, 2, false},
        {"25_40_0", {}, 0, true},  // past the end of the counter text
        {"26_1002_10", {}, 10, true},
        {"26_1002_11", {}, 10, false},
        {"27_1001_9000", {}, 9000, true},
        {"27_1001_9001", {}, 9000, false},
        {"28_200_3", {}, 1, true},
        {"28_200_2", {}, 1, true},
        {"28_200_1", {}, 0, false},  // 2 held is above the maximum 1
        {"28_999_3", {}, 0, false},  // none held
        {"9_100_5", {}, 5, true},
        {"9_100_6", {}, 5, false},
        {"99_200_2", {}, 2, true},
        {"42_200_3", {}, 2, false},
    };
    for (const KindCase& c : cases) {
        const Dic* dic = c.dic ? &*c.dic : nullptr;
        EXPECT_EQ(data().GetAssertValue(c.text, dic), c.value) << c.text;
        EXPECT_EQ(data().Assert(c.text, dic), c.holds) << c.text;
    }
}

// Evaluates each text with a dictionary and again with a null pointer. The dictionary may be
// empty, because even sub-kinds that need no entry from it have no value when the pointer is null.
TEST_F(ConditionTest, Kind17SubKindsNeedADictionary) {
    FakeClock clock(1'700'000'000'000);
    const std::int64_t now = TimeTool::SerNowUtcTimeInt();
    // The role's SerId is 3, so the second entry applies, found by SerId and not by Key: 6 full
    // days since opening plus 1 gives the 7 that 17_3098 expects. Picking the first entry would
    // give 31.
    Apply({{keys::kSerlst, "[{\"Key\":1,\"SerId\":2,\"OpenTime\":" + std::to_string(now - 30 * 86400) +
                               "},{\"Key\":2,\"SerId\":3,\"OpenTime\":" + std::to_string(now - 6 * 86400) +
                               "}]"}});
    const Dic empty;
    // 17_3092 adds the levels of the team's heroes, 30 + 10 = 40, and 17_3093 adds up stars, 5 + 3
    // = 8. With a fourth field 17_3095 multiplies RechargeValue, 648 * 10 = 6480. 17_3069_5_2
    // counts equips of level 5 or more, here levels 20 and 5.
    const std::vector<KindCase> cases = {
        {"17_3049_2", empty, 2, true},
        {"17_3050_1", empty, 1, true},
        {"17_3062_5_1", empty, 1, true},
        {"17_3062_3_1", empty, 0, false},  // star 3 but quality 4
        {"17_3063_4_1", empty, 1, true},
        {"17_3064_1", empty, 1, true},
        {"17_3065_5_1", empty, 1, true},
        {"17_3065_6_1", empty, 0, false},
        {"17_3066_20_1", empty, 1, true},
        {"17_3066_21_1", empty, 0, false},
        {"17_3067_2_1", empty, 1, true},
        {"17_3067_3_1", empty, 0, false},
        {"17_3068_7_1", empty, 1, true},
        {"17_3069_5_2", empty, 2, true},
        {"17_3069_6_2", empty, 1, false},  // worn or not
        {"17_3070_4_2_1", empty, 1, true},
        {"17_3070_4_3_1", empty, 0, false},
        {"17_3081_1", empty, 1, true},
        {"17_3082_40", empty, 40, true},
        {"17_3092_40", empty, 40, true},  // hero 77 of the team is not owned
        {"17_3093_9", empty, 8, false},
        {"17_3095_6480_10", empty, 6480, true},
        {"17_3095_649", empty, 648, false},  // three fields: RechargeValue truncated
        {"17_3096_1001_1", empty, 1, true},
        {"17_3096_1002_1", empty, 0, false},
        {"17_3098_7", empty, 7, true},
        {"17_3098_8", empty, 7, false},
        {"17_3099_5_3_1", empty, 1, true},
        {"17_3099_3_1_1", empty, 0, false},  // 602 is not worn
        {"17_3100_2", empty, 2, true},
        {"17_3101_5_1", empty, 1, true},
        {"17_3102_5_1", empty, 1, true},
        {"17_3102_6_1", empty, 0, false},
        {"17_3103_7_4", empty, 4, true},
        {"17_3103_8_1", empty, 0, false},
        {"17_3104_5001_50002", empty, 50002, true},
        {"17_3104_9999_1", empty, 0, false},  // no such side mission
        {"17_3105_3", empty, 3, true},
        {"17_3083_5", Dic{{3083, 4}}, 4, false},
        {"17_3083_4", Dic{{3083, 4}}, 4, true},
    };
    for (const KindCase& c : cases) {
        EXPECT_EQ(data().GetAssertValue(c.text, &*c.dic), c.value) << c.text;
        EXPECT_EQ(data().Assert(c.text, &*c.dic), c.holds) << c.text;
        EXPECT_EQ(data().GetAssertValue(c.text, nullptr), kNo) << c.text << " without a dictionary";
        EXPECT_FALSE(data().Assert(c.text, nullptr)) << c.text << " without a dictionary";
        // For these two sub-kinds the hero caches must give the same number as data(). rfind with
        // position 0 acts as a prefix test.
        if (c.text.rfind("17_3062", 0) == 0 || c.text.rfind("17_3092", 0) == 0) {
            EXPECT_EQ(heroes().GetAssertValue(c.text, &*c.dic), c.value) << c.text << " from the hero caches";
        }
    }
    EXPECT_EQ(heroes().GetAssertValue("17_3049_2", &empty), kNo) << "not a hero-cache sub-kind";
    EXPECT_EQ(heroes().GetAssertValue("1_100_5", nullptr), kNo);
}

// The first check runs before any server entry is applied, so its 0 means the opening time is
// unknown. With the entry in place, even 60 seconds since opening count as day 1.
TEST_F(ConditionTest, ServerDaysCountTheOpeningDayAsOne) {
    FakeClock clock(1'700'000'000'000);
    const std::int64_t now = TimeTool::SerNowUtcTimeInt();
    const Dic empty;
    EXPECT_EQ(data().GetAssertValue("17_3098_1", &empty), 0) << "no entry for the player's server";
    Apply({{keys::kSerlst, "[{\"Key\":1,\"SerId\":3,\"OpenTime\":" + std::to_string(now - 60) + "}]"}});
    EXPECT_EQ(data().GetAssertValue("17_3098_7", &empty), 1);
}

TEST_F(ConditionTest, Targets) {
    struct Case {
        std::string text;
        std::int64_t target;
        std::int64_t content;
    };
    // Kind 28 and 17_3094 answer yes or no, so their target is 1 whatever the last field says.
    // 17_3095 with four fields has 6480 as both target and content, while its three-field form has
    // target 600 and the sub-kind as content. With two fields, as in 6_4, the kind itself is the
    // content.
    const std::vector<Case> cases = {
        {"2_100001_50", 50, 100001},
        {"17_3094_30", 1, 3094},
        {"17_3095_6480_10", 6480, 6480},
        {"17_3095_600", 600, 3095},
        {"28_200_3", 1, 200},
        {"17_3065_4_10", 10, 4},
        {"6_4", 4, 6},
        {"", kNo, kNo},
        {"2_x_5", kNo, kNo},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(data().GetAssertCondition(c.text), c.target) << c.text;
        EXPECT_EQ(data().GetAssertContentCondition(c.text), c.content) << c.text;
        EXPECT_EQ(data().GetAssertConetenCondition(c.text), c.content) << c.text;
    }
    EXPECT_EQ(data().GetAssertCondition(std::vector<std::int64_t>{17, 3095}), kNo) << "no target field";
    EXPECT_EQ(data().GetAssertContentCondition(std::vector<std::int64_t>{5}), kNo);
}

// An absent or empty text means opposite things in the two calls: Assert holds, MultiAndAssert
// does not. Only an empty piece between other pieces of a list counts as held.
TEST_F(ConditionTest, ListsAndEmptyTexts) {
    EXPECT_TRUE(data().Assert(std::nullopt, nullptr));
    EXPECT_TRUE(data().Assert("", nullptr));
    EXPECT_FALSE(data().MultiAndAssert(std::nullopt, nullptr));
    EXPECT_FALSE(data().MultiAndAssert("", nullptr));
    EXPECT_TRUE(data().MultiAndAssert("2_100_1||6_1", nullptr)) << "the empty piece holds";
    EXPECT_FALSE(data().MultiAndAssert("2_100_1||6_3", nullptr));
    EXPECT_FALSE(data().MultiAndAssert("2_100_99|6_1", nullptr));
    // The caller's dictionary is ignored: every piece reads a fresh empty one, so the
    // baseline of kind 13 is 0 and kind 17 has a value.
    const Dic dic{{100, 15}, {3083, 9}};
    // With the caller's baseline the value is 20 - 15 = 5, short of 20. The list call on the next
    // line gets 20 - 0 = 20.
    EXPECT_FALSE(data().Assert("13_100_20", &dic));
    EXPECT_TRUE(data().MultiAndAssert("13_100_20", &dic));
    EXPECT_FALSE(data().MultiAndAssert("17_3083_9", &dic));
    EXPECT_TRUE(data().MultiAndAssert("17_3083_0|17_3081_1", nullptr));
}

// A slice takes the score off the value before comparing: 20 - 5 = 15 reaches 15, 20 - 6 = 14 does
// not. A text without a value stays at kNo instead of being reduced, and an empty text does not
// hold here, unlike in Assert.
TEST_F(ConditionTest, Slices) {
    struct Case {
        std::string text;
        std::int64_t score;
        std::int64_t value;
        bool holds;
    };
    const std::vector<Case> cases = {
        {"2_100_15", 5, 15, true}, {"2_100_15", 6, 14, false},   {"28_200_3", 0, 1, true},
        {"28_200_3", 1, 0, false}, {"17_3081_1", 0, kNo, false},  // kind 17: no dictionary
        {"", 0, kNo, false},       {"2_x_1", 0, kNo, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(data().GetAssertSliceValue(c.text, c.score), c.value) << c.text << " - " << c.score;
        EXPECT_EQ(data().AssertSlice(c.text, c.score), c.holds) << c.text << " - " << c.score;
    }
}

// Covers fields that are not numbers, missing or empty fields, a trailing separator and a number
// too long for 64 bits. The result has to be kNo and not 0, because a value of 0 would satisfy a
// target of 0.
TEST_F(ConditionTest, MalformedConditionsNeverHold) {
    const Dic empty;
    for (const std::string text : {"2_x_5", "2", "2_100_", "_", "17", "17_3070_4", "17_3095", "28_200",
                                   "2_100_5_", "2_99999999999999999999_0"}) {
        EXPECT_EQ(data().GetAssertValue(text, &empty), kNo) << text;
        EXPECT_FALSE(data().Assert(text, &empty)) << text;
        // 6_0 holds by itself, since 2 heroes reach 0, so the failure can only come from the
        // malformed piece.
        EXPECT_FALSE(data().MultiAndAssert(text + "|6_0", nullptr)) << text;
    }
    // An item id beyond 32 bits is well formed and simply not held.
    EXPECT_EQ(data().GetAssertValue("1_99999999999_1", nullptr), 0);
}

TEST_F(ConditionTest, ParsesAreCachedByText) {
    // The cache is reached through free functions and not through data(), so entries left by
    // earlier tests must go before the count below means anything.
    tasks::ClearConditionCache();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(data().Assert("2_100_20", nullptr));
        EXPECT_FALSE(data().Assert("2_100_21", nullptr));
    }
    // Six calls used two texts. A condition that fails is cached just like one that holds.
    EXPECT_EQ(tasks::CachedConditionCount(), 2u);
    // The cached parse still reads the tree at every call.
    Apply({{keys::kItemlist, R"({"100":{"Key":100,"Add":21}})"}});
    EXPECT_TRUE(data().Assert("2_100_21", nullptr));
}

class FirstKillTest : public ConditionTest {
protected:
    void SetUp() override {
        ConditionTest::SetUp();
        // Areas 1 and 2 have no unlock row (open); area 3 needs item 999.
        texts->Set("unlock", Rows({RowOf<Table::unlock>({{"id", "3"}, {"OpenCondition1", "1_999_1"}})}));
        texts->Set("explore_area",
                   Rows({RowOf<Table::explore_area>({{"id", "1"}, {"islandSceneId", "101|102"}}),
                         RowOf<Table::explore_area>({{"id", "3"}, {"islandSceneId", "301"}})}));
        // Keys are area:npcType or area:island:npcType. In Value the character at position lv,
        // counted from 0, says whether there was a first kill, so 0010 under 1:1 marks lv 2 only.
        Apply({{keys::kFirstKillMap, R"({"1:1":{"Key":1,"Value":"0010"},"3:1":{"Key":3,"Value":"0001"},)"
                                     R"("1:102:10":{"Key":1,"Value":"01"},"3:301:11":{"Key":3,"Value":"01"},)"
                                     R"("1:10":{"Key":1,"Value":"001"},"2:13":{"Key":2,"Value":"1"}})"}});
    }
};

// With no area named, a kill counts only in an area whose unlock condition holds. The player has
// no item 999, so neither 3:1 nor 3:301:11 counts.
TEST_F(FirstKillTest, OpenAreasOnly) {
    struct Case {
        std::int32_t lv;
        std::int32_t npcType;
        std::int32_t had;
    };
    const std::vector<Case> cases = {
        {2, 1, 1},  {1, 1, 0},  {3, 1, 0},  // area 3 is closed
        {1, 10, 1}, {2, 10, 1},             // island 102, then the area key 1:10
        {1, 11, 0},                         // island of the closed area
        {0, 13, 0},                         // npc type 13 never counts
    };
    for (const Case& c : cases) {
        EXPECT_EQ(data().GetHadFirstKill(c.lv, c.npcType), c.had) << c.lv << " " << c.npcType;
    }
    const Dic empty;
    // The third field is the lv. The answers match npc type 1 in the table above; type 10 has a
    // kill at lv 1, yet 17_3094_1 does not hold.
    EXPECT_TRUE(data().Assert("17_3094_2", &empty));
    EXPECT_FALSE(data().Assert("17_3094_1", &empty));
}

TEST_F(FirstKillTest, OneArea) {
    struct Case {
        std::int32_t lv;
        std::int32_t npcType;
        std::int32_t area;
        std::int32_t island;
        std::int32_t had;
    };
    // The island key is tried first: 1:102:10 holds 01, so lv 1 gives 1. Island 101 has no record,
    // so the area key 1:10 with 001 decides, giving 1 for lv 2 and 0 for lv 1.
    const std::vector<Case> cases = {
        {1, 10, 1, 102, 1}, {1, 10, 1, 0, 0}, {2, 10, 1, 101, 1},  // falls back to the area key
        {1, 10, 1, 101, 0}, {3, 1, 3, 0, 1},                       // the area is named: no unlock check
        {0, 13, 2, 0, 0},   {2, 1, 2, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(data().GetHadFirstKillWithSceneId(c.lv, c.npcType, c.area, c.island), c.had)
            << c.lv << " " << c.npcType << " " << c.area << " " << c.island;
    }
}

}  // namespace
}  // namespace farsail::testing
