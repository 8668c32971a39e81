/*
 * Checks how TaskData turns a condition such as "17_3098_5" into display text, a jump target or a
 * template id. SetUp fills small text tables, and the tests compare the answers of data() with
 * them. A condition can match a Demo pattern, whose letters stand for values; without a match, its
 * leading number picks the text and names come from tables such as hero or monster. The pattern
 * cache outlives table changes until InitActiveTaskTypeCache runs again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/FakeTranslations.h"
#include "common/LogCapture.h"
#include "features/guides/GuideMgr.h"
#include "features/tasks/TaskFixture.h"
#include "tables/rows/TableMenu.gen.h"
#include "util/ColorTool.h"

namespace farsail::testing {
namespace {

class TaskTextsTest : public TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        GuideMgr::Instance().clear();
        // Builds one pattern row. Demo is the pattern to match and DemoShow its text, where "xxx"
        // is the place of the progress and "yyy" that of the done mark; active replaces DemoShow
        // in activity texts.
        auto pattern = [](int id, const std::string& demo, const std::string& show,
                          const std::string& active = "", int gotoId = 0, const std::string& param = "") {
            return RowOf<Table::active_task_type>({{"id", std::to_string(id)},
                                                   {"Demo", demo},
                                                   {"DemoShow", show},
                                                   {"ActiveShow", active},
                                                   {"GotoId", std::to_string(gotoId)},
                                                   {"param", param}});
        };
        // Rows 2, 11 and 12 reduce to one cache key, although their last fields are the letters N
        // and D. Row 11 has the text "old", so a title showing it means that the wrong row won.
        texts->Set("active_task_type",
                   Rows({pattern(1, "1_10", "主角达到10级xxxyyy", "活动10级xxx", 5, "p1"),
                         pattern(2, "17_3098_N", "登录N天xxx"), pattern(3, "12_N_M", "N升到M星xxx"),
                         pattern(4, "17_3063_Q", "拥有Q英雄xxx"), pattern(5, "1_410025_N", "探索Nxxx"),
                         pattern(6, "17_3095_N_M", "充值N/Mxxx"), pattern(7, "17_3001_A_B_C", "普通A_B_Cxxx"),
                         pattern(8, "1_410026_N", "通关N关xxx"), pattern(9, "3_N", "星N", "", 7, "p3"),
                         pattern(10, "17_3104_N", "做完Nxxx"),
                         // A later row with the same key replaces the earlier one.
                         pattern(11, "17_3098_D", "old"), pattern(12, "17_3098_N", "登录N天xxx")}));
        texts->Set("hero", Rows({RowOf<Table::hero>({{"id", "1001"}, {"name", "安妮"}})}));
        texts->Set("hero_quality", Rows({RowOf<Table::hero_quality>({{"id", "4"}, {"name", "紫色"}})}));
        texts->Set("prop", Rows({RowOf<Table::prop>({{"id", "101"}, {"name", "金币"}})}));
        // Ids up to 99999 are task items where item names are read by id range.
        texts->Set("taskitem", Rows({RowOf<Table::taskitem>({{"id", "101"}, {"name", "金币"}})}));
        texts->Set("monster", Rows({RowOf<Table::monster>({{"id", "3000"}, {"name", "海蛇"}})}));
        texts->Set(
            "level",
            Rows({RowOf<Table::level>({{"id", "301"}, {"chapter", "3"}, {"section", "2"}, {"gate", "1"}})}));
        // Id 7 is in side_mission and in side under different titles, so a lookup in the wrong
        // table changes the expected text.
        texts->Set("side_mission", Rows({RowOf<Table::side_mission>({{"id", "7"}, {"title", "寻宝"}})}));
        texts->Set("side",
                   Rows({RowOf<Table::main>({{"id", "7"}, {"title", "支线七"}, {"TableName", "side"}})}));
        texts->Set("role_core_value",
                   Rows({RowOf<Table::role_core_value>(
                       {{"id", "55"}, {"name", "战力"}, {"GotoId", "12"}, {"param", "rc"}})}));
        texts->Set("role_action_once",
                   Rows({RowOf<Table::role_action_once>(
                       {{"id", "8"}, {"name", "签到"}, {"GotoId", "44"}, {"prarm", "ra"}})}));
        texts->Set("assert_type",
                   Rows({RowOf<Table::assert_type>({{"id", "15"}, {"GotoId", "9"}, {"param", "77"}})}));
    }
};

// A lock title shows progress 0 of 1 whatever amount the condition asks for: 14_3000_5 wants five
// kills and still reads "(0/1)".
TEST_F(TaskTextsTest, LockTitlesThroughPatternsAndFallbacks) {
    struct Case {
        std::string condition;
        std::string text;
    };
    // In 12_1001_5 the N turns 1001 into the hero name "安妮", while M stays the number 5. In
    // 17_3063_4 the Q reads quality 4 as "紫色", and in 1_410026_301 the N reads level 301 as
    // chapter, section and gate, "3-2-1". 17_3095 does not use its row's text and divides instead:
    // 6480 / 10 = 648. 17_3001 has a special text for 5_5_3, but 5_6_3 just fills the pattern.
    const std::vector<Case> cases = {
        // Full match; "yyy" empty while not done.
        {"1_10", "主角达到10级(0/1)"},
        // Found after dropping fields: the placeholders from the kept field on take names or numbers.
        {"12_1001_5", "安妮升到5星(0/1)"},
        {"17_3063_4", "拥有紫色英雄(0/1)"},
        {"17_3104_7", "做完寻宝(0/1)"},
        {"1_410026_301", "通关3-2-1关(0/1)"},
        // The later row of one key wins; these two Demos never show the progress.
        {"17_3098_5", "登录5天"},
        {"1_410025_9", "探索9"},
        // The special texts.
        {"17_3095_6480_10", "累计充值金额648(0/1)"},
        {"17_3001_5_5_3", "消灭3只5级普通海兽(0/1)"},
        {"17_3001_5_6_3", "普通5_6_3(0/1)"},
        // No pattern: the fallback of the kind.
        {"1_410092_7", "完成支线任务支线七(0/1)"},
        {"1_55_3", "战力(0/1)"},
        {"13_55_3", "战力(0/1)"},
        {"2_101_5", "累计获得金币道具(0/1)"},
        {"3_4_2", "获得4星英雄(0/1)"},
        {"4_4_2", "获得紫色英雄数量(0/1)"},
        {"5_10_2", "10级英雄数量(0/1)"},
        {"6_5", "英雄数量(0/1)"},
        {"7_101_5", "累计消耗金币道具(0/1)"},
        {"12_1001", "开发中12_1001"},
        {"14_3000_5", "击败5只海蛇(0/1)"},
        {"23_40", "英雄最高等级达(0/1)级"},
        {"24_7", "完成支线任务寻宝(0/1)"},
        {"25_8", "签到(0/1)"},
        {"26_1001_30", "安妮达到30级(0/1)"},
        {"27_1001_900", "安妮战力达到900(0/1)"},
        {"9_100_3", "开发中9_100_3"},
        // Too few fields for the kind's text, or no condition at all.
        {"14_3000", "开发中14_3000"},
        {"9_x", "开发中9_x"},
        {"", "开发中"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(data().GetLockTitle(c.condition), c.text) << c.condition;
    }
}

// A missing name leaves a gap in the text and the rest of the title still appears. The three
// titles need hero 999 twice and monster 4000 once, so two warnings show that the repeated id
// stayed quiet.
TEST_F(TaskTextsTest, MissingNamedRowsReadEmptyAndAreLoggedOncePerId) {
    LogCapture log;
    EXPECT_EQ(data().GetLockTitle("26_999_30"), "达到30级(0/1)");
    EXPECT_EQ(data().GetLockTitle("27_999_5"), "战力达到5(0/1)");
    EXPECT_EQ(data().GetLockTitle("14_4000_2"), "击败2只(0/1)");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u) << "hero 999 once, monster 4000 once";
}

// An unfinished count is red; a finished one is green and followed by the done mark. The "yyy"
// slot adds the mark by itself, so 1_10 at 3/3 shows it twice with progress and once without. 6_5
// has no such slot, so 4/3 without progress leaves only "英雄数量". An empty condition gives an empty
// text here, unlike in GetLockTitle.
TEST_F(TaskTextsTest, ProgressColourAndDoneMark) {
    const std::string red = "<color=#EC4242>(2/3)</color>";
    const std::string green = ColorTool::ChangeGreen("(3/3)") + "(已完成)";
    struct Case {
        std::string condition;
        std::int64_t cur;
        std::int64_t max;
        bool showprocess;
        bool side;  // GetSideDesc, else GetActiveDesc
        std::string text;
    };
    const std::vector<Case> cases = {
        {"6_5", 2, 3, true, true, "英雄数量" + red},
        {"6_5", 2, 3, false, true, "英雄数量"},
        {"6_5", 3, 3, true, true, "英雄数量" + green},
        {"6_5", 4, 3, false, true, "英雄数量"},
        {"1_10", 3, 3, true, true, "主角达到10级" + green + "(已完成)"},
        {"1_10", 3, 3, false, true, "主角达到10级(已完成)"},
        {"", 1, 2, true, true, ""},
        // Activity texts: the activity column, no progress, never done.
        {"1_10", 1, 2, true, false, "活动10级"},
        {"1_10", 5, 2, true, false, "活动10级"},
        {"6_5", 5, 2, true, false, "英雄数量"},
    };
    for (const Case& c : cases) {
        const std::string text = c.side ? data().GetSideDesc(c.condition, c.cur, c.max, c.showprocess)
                                        : data().GetActiveDesc(c.condition, c.cur, c.max);
        EXPECT_EQ(text, c.text) << c.condition << " " << c.cur << "/" << c.max << " side " << c.side;
    }
    EXPECT_EQ(data().GetActiveTaskNameDesc({6, 5}, 12345, 20000, {}, true, false, true),
              "英雄数量(" + StringTool::ChangeNum(std::int64_t{12345}) + "/" +
                  StringTool::ChangeNum(std::int64_t{20000}) + ")");
}

// The Chinese source text, placeholders included, is the key into gameMscs. A translation has to
// keep "{0}" and "xxx", because 648 and "(0/1)" go into those places. The row text of 1_10 has no
// entry here, so only its mark changes.
TEST_F(TaskTextsTest, ProgramTextsAreTranslatedAtDisplayTime) {
    FakeTranslations english(Language::English);
    auto& game = english.Build(&TableMgr::gameMscs);
    game["开发中"] = "WIP:";
    game["(已完成)"] = "[done]";
    game["英雄数量{0}"] = "Heroes{0}";
    game["累计充值金额{0}xxx"] = "Recharge {0}xxx";
    EXPECT_EQ(data().GetLockTitle("9_100_3"), "WIP:9_100_3");
    EXPECT_EQ(data().GetLockTitle("17_3095_6480_10"), "Recharge 648(0/1)");
    EXPECT_EQ(data().GetSideDesc("6_5", 1, 1, false), "Heroes");
    EXPECT_EQ(data().GetSideDesc("1_10", 1, 1, false), "主角达到10级[done]");
}

// A side task shows live progress: item 101 has an Add of 2, so 2_101_5 reads 2/5. With an empty
// condition the awards decide: row 2 has some and reads as done, row 3 has none and stays empty,
// as does id 9, which has no row.
TEST_F(TaskTextsTest, TaskTitles) {
    texts->Set(
        "side",
        Rows({RowOf<Table::main>(
                  {{"id", "1"}, {"condition", "2_101_5"}, {"awards", "A"}, {"TableName", "side"}}),
              RowOf<Table::main>({{"id", "2"}, {"condition", ""}, {"awards", "A"}, {"TableName", "side"}}),
              RowOf<Table::main>({{"id", "3"}, {"condition", ""}, {"awards", ""}, {"TableName", "side"}})}));
    Apply({{keys::kItemlist, R"({"101":{"Key":101,"Add":2}})"}});
    EXPECT_EQ(data().GetTitle(TaskType::side, 1), "累计获得金币道具(2/5)");
    EXPECT_EQ(data().GetTitle(TaskType::side, 2), "已完成");
    EXPECT_EQ(data().GetTitle(TaskType::side, 3), "");
    EXPECT_EQ(data().GetTitle(TaskType::side, 9), "");
}

// GetGotoId returns the target and also writes GuideMgr.param as a side effect; without a target
// it returns empty and leaves param alone. For 14_3000_5 the parameter is the monster id, and for
// 15_1 the leading 15 is the assert_type id.
TEST_F(TaskTextsTest, GotoTargetsAndTheGuideParameter) {
    struct Case {
        std::string condition;
        std::string gotoId;
        std::string param;  // GuideMgr.param afterwards ("keep" when untouched)
    };
    const std::vector<Case> cases = {
        {"1_10", "5", "p1"},     // the pattern of the two leading fields
        {"3_5_1", "7", "p3"},    // kind 3 compares one leading field
        {"1_55_3", "12", "rc"},  // role_core_value
        {"16_55_1", "12", "rc"}, {"14_3000_5", "36", "3000"}, {"25_8", "44", "ra"},  // role_action_once
        {"15_1", "9", "77"},                                                         // assert_type fallback
        {"25_99", "", "keep"},                                                       // no row anywhere
        {"9_x", "", "keep"},                                                         // no condition
        {"", "", "keep"},
    };
    for (const Case& c : cases) {
        // Set again for each case, or the value written by the case before could hide a missing
        // write.
        GuideMgr::Instance().param = "keep";
        EXPECT_EQ(data().GetGotoId(c.condition), c.gotoId) << c.condition;
        EXPECT_EQ(GuideMgr::Instance().param, c.param) << c.condition;
    }
}

// Kind 3 matches on its first number alone, so {3} and {3, 99, 1} both find row 9, while {1} is
// too short to find row 1. For 17, 3098 the answer is row 2, the earliest of three, whereas the
// pattern cache keeps row 12. Zero means no match.
TEST_F(TaskTextsTest, TemplateIdsByLeadingFields) {
    struct Case {
        std::vector<std::int64_t> list;
        std::int32_t id;
    };
    const std::vector<Case> cases = {
        {{3, 99, 1}, 9}, {{3}, 9}, {{1, 10, 4}, 1}, {{17, 3098, 2}, 2},
        {{1, 11}, 0},    {{1}, 0}, {{}, 0},         {{5, 1}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(data().GetTplId(c.list), c.id) << ::testing::PrintToString(c.list);
    }
    EXPECT_EQ(data().GetTempId({1, 2}, 3), 0);
}

// In a cache key each letter field becomes "*" and numbers stay, so 17_3098_N and 17_3098_D share
// "17_3098_*" and the last row, 12, holds it.
TEST_F(TaskTextsTest, PatternCacheKeysAndRebuild) {
    data().InitActiveTaskTypeCache();
    const auto& cache = *data().activeTaskTypeCache;
    EXPECT_EQ(cache.at("17_3098_*"), 12);
    EXPECT_EQ(cache.at("17_3001_*_*_*"), 7);
    EXPECT_EQ(cache.at("1_10"), 1);
    // Kept until rebuilt explicitly.
    texts->Set("active_task_type",
               Rows({RowOf<Table::active_task_type>({{"id", "1"}, {"Demo", "6_N"}, {"DemoShow", "新xxx"}})}));
    // Clearing TableCache does not touch the pattern cache: 6_5 keeps its fallback text until the
    // rebuild picks up the new 6_N row.
    TableCache::Instance().clear();
    EXPECT_EQ(data().GetLockTitle("6_5"), "英雄数量(0/1)");
    data().InitActiveTaskTypeCache();
    EXPECT_EQ(data().GetLockTitle("6_5"), "新(0/1)");
}

}  // namespace
}  // namespace farsail::testing
