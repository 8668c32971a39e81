/*
 * Tests the life of the TableMgr singleton and the small helpers around it. Init runs a fixed list
 * of steps, reports them to an observer, does nothing when called again, and goes on after a step
 * that throws; clear() replaces the manager so that the steps can run anew. Further tests cover
 * menu texts, punctuation lists, path checks, award texts and the code text tables. Table texts
 * and the step observer must be set before Init, because they take effect while the steps run.
 */
#include "tables/manager/TableMgr.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/LogCapture.h"
#include "tables/TableBytes.h"
#include "tables/manager/TableMgrFixture.h"
#include "tables/rows/AwardData.h"
#include "util/StringTool.h"

namespace farsail::tables {
namespace {

using testing::Cells;
using testing::Rows;

class TableMgrTest : public testing::TableMgrFixture {};

TEST_F(TableMgrTest, InitRunsItsStepsOnceInTheFixedOrder) {
    std::vector<std::string> seen;
    // The observer survives clear(): the count reaches 114, twice 57, without setting it again.
    SetInitStepObserver([&](std::string_view step) { seen.emplace_back(step); });
    TableMgr::Instance().Init();
    ASSERT_EQ(seen.size(), 57u);
    const std::vector<std::string> head(seen.begin(), seen.begin() + 6);
    EXPECT_EQ(head, (std::vector<std::string>{"InitGameMscs", "InitConfigMscs", "InitPrefabMscs",
                                              "InitGuideMscs", "InitStoryMscs", "InitSceneClickBoxes"}));
    EXPECT_EQ(seen[33], "GetPropName");
    EXPECT_EQ(seen[47], "InitExploreData");
    EXPECT_EQ(seen[48], "InitExploreId");
    EXPECT_EQ(seen[49], "InitBattleId");
    EXPECT_EQ(seen.back(), "InitHeroExamPos");
    const std::vector<std::string_view> names = TableMgr::InitStepNames();
    // Compares with the manager's own list, so a step added there must also be counted in the 57
    // above and may move the positions checked.
    EXPECT_EQ(seen, std::vector<std::string>(names.begin(), names.end()));
    EXPECT_EQ(TableMgr::Instance().SceneExploreKinds(), (std::vector<int32_t>{1, 2, 3, 10, 11, 12}));

    TableMgr::Instance().Init();
    EXPECT_EQ(seen.size(), 57u) << "a second Init is a no-op";
    EXPECT_EQ(TableMgr::Instance().VortexExploreKinds(), (std::vector<int32_t>{9, 7}));

    // The re-login reset: a new manager starts uninitialised and runs every step again.
    TableMgr::Instance().NewBattleArrayTab.clear();
    // A reference taken before this call must not be used after it, which is why Instance() is
    // called again in each statement.
    TableMgr::Instance().clear();
    EXPECT_FALSE(TableMgr::Instance().gameMscs.has_value());
    TableMgr::Instance().Init();
    EXPECT_EQ(seen.size(), 114u);
}

TEST_F(TableMgrTest, AFailingStepIsLoggedAndTheLaterStepsStillRun) {
    texts->Set("explore/exploreTable", "1-5:explore/e_1,");
    // Fails the third step. The fourth, InitGuideMscs, and the much later InitExploreId must still
    // leave their results, which the checks on guideMscs and ExploreIndex show.
    SetInitStepObserver([](std::string_view step) {
        if (step == "InitPrefabMscs") {
            throw std::runtime_error("empty asset");
        }
    });
    farsail::testing::LogCapture log;
    TableMgr& mgr = TableMgr::Instance();
    mgr.Init();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "InitPrefabMscs"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "empty asset"));
    EXPECT_FALSE(mgr.prefabMscs.has_value());
    EXPECT_TRUE(mgr.guideMscs.has_value());
    ASSERT_EQ(mgr.ExploreIndex().size(), 1u);
    EXPECT_EQ(mgr.ExploreIndex()[0].path, "explore/e_1");
}

TEST_F(TableMgrTest, ConstructorDefaults) {
    TableMgr& mgr = TableMgr::Instance();
    EXPECT_EQ(mgr.TaskSideBase, 10000);
    EXPECT_EQ(TableMgr::exclusiveInsMaxStar, 15);
    // One condition for the whole group: it fails if a single member already has a value.
    EXPECT_FALSE(mgr.gameMscs || mgr.configMscs || mgr.RepeatIds || mgr.StoryChinese || mgr.LinkHeros ||
                 mgr.CutString || mgr.TotalItem);
    EXPECT_TRUE(mgr.NewBattleArrayTab.empty() && mgr.PropNames.empty() && mgr.HeroExamPos.empty());
    EXPECT_EQ(TableMgr::TableByteReadPath(), "Res/tablebyte/");
    EXPECT_EQ(TableMgr::ColumnsFlag, "\xE2\x8B\x9A\r\n");
    EXPECT_EQ(TableMgr::RowFlagChar, u'\u2195');
}

TEST_F(TableMgrTest, GetMenuNameReadsTablesAndLiteralLists) {
    // The second row has blanks and line breaks around its key and name; they must be trimmed for
    // 3 and 三 to come out.
    texts->Set("menu_t", Rows({Cells({"5", "五"}), Cells({" \r\n3", "三 "}) + "\n"}));
    TableMgr& mgr = TableMgr::Instance();

    auto literal = mgr.GetMenuName("1_A|2_B", false);
    ASSERT_EQ(literal.size(), 2u);
    EXPECT_EQ(literal.at(1), "A");
    EXPECT_EQ(literal.at(2), "B");

    auto table = mgr.GetMenuName("menu_t", true);
    std::vector<std::pair<int32_t, std::string>> entries(table.begin(), table.end());
    // A table puts the entry -2 in front and keeps row order, 5 before 3; the literal list above
    // gets no such entry.
    EXPECT_EQ(entries, (std::vector<std::pair<int32_t, std::string>>{{-2, "全部"}, {5, "五"}, {3, "三"}}));

    farsail::testing::LogCapture log;
    auto bad = mgr.GetMenuName("x_A|1_B|1_C|nokey", false);
    ASSERT_EQ(bad.size(), 1u) << "bad key, repeated key and an item without text are left out";
    EXPECT_EQ(bad.at(1), "B");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "bad key \"x\""));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "repeated key 1"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "item without text \"nokey\""));
}

TEST_F(TableMgrTest, GetCharLstStopsAtTheFirstRepeat) {
    struct Case {
        std::string text;
        std::u16string want;
    };
    // In a,b.c,d the second comma is a repeat and adds nothing, so the result has two characters.
    const Case cases[] = {
        {"a,b.c,d", u",."},    {"no punctuation", u""}, {"你好，世界！「引」", u"，！「」"},
        {"a_b-c(d)", u"_-()"}, {"$+<=>^`|~", u""},  // symbols, not punctuation
    };
    for (const Case& c : cases) {
        std::vector<char16_t> got = TableMgr::GetCharLst(c.text);
        EXPECT_EQ(std::u16string(got.begin(), got.end()), c.want) << c.text;
    }
}

TEST(TablePaths, DataPathsStayInTheirFolder) {
    struct Case {
        const char* path;
        bool safe;
    };
    // A path must start with the folder and name something below it; empty, . and .. parts, a
    // trailing slash, backslashes and drive colons are refused.
    const Case cases[] = {
        {"battle/a", true},     {"battle/scene/scene_3/scene_3^21-30", true},
        {"battle/", false},     {"battle//", false},
        {"battle/../x", false}, {"battle/./x", false},
        {"battle/a/", false},   {"explore/a", false},
        {"battle\\a", false},   {"battle/c:/x", false},
        {"/battle/a", false},   {"", false},
    };
    farsail::testing::LogCapture log;
    for (const Case& c : cases) {
        EXPECT_EQ(IsSafeTablePath(c.path, "battle/"), c.safe) << c.path;
    }
}

TEST(AwardData, ToStrAndConstructors) {
    EXPECT_EQ(AwardData().ToStr(), "0_0");
    AwardData award(5, -1, 12.5f, true);
    EXPECT_EQ(award.ToStr(), "5_-1");
    EXPECT_TRUE(award.goAution);
    EXPECT_FALSE(award.showTime || award.isDouble || award.isSpc);
    EXPECT_EQ(award.realTime + award.endTime, 0);
    award.showTime = true;
    award.realTime = 24;
    award.odds = 3;
    // The text is made of the id and the number; time, odds and flags do not change it.
    EXPECT_EQ(award.ToStr(), "5_-1");
    EXPECT_EQ(AwardData(320002, 500, 0, false).ToStr(), "320002_500");
}

TEST(CodeStrMgr, LookupsNeverFailAndLoadsEmptyTheSameTable) {
    EXPECT_EQ(CodeStrMgr::GetCodeStr("hero", 1), "");
    // The address is kept to check below that loading empties this very map instead of replacing
    // it, so references to it stay valid.
    CodeStrMgr::CodeMap* table = &CodeStrMgr::CodeStr();
    (*table)["hero"]["-3"] = "负";
    (*table)["hero"]["4"] = "四";
    // Codes are looked up by their decimal text: the number -3 finds the key "-3".
    EXPECT_EQ(CodeStrMgr::GetCodeStr("hero", -3), "负");
    EXPECT_EQ(CodeStrMgr::GetCodeStr("hero", 5), "");
    CodeStrMgr::LoadHan();
    EXPECT_EQ(CodeStrMgr::GetCodeStr("hero", 4), "");
    EXPECT_EQ(&CodeStrMgr::CodeStr(), table);
    (*table)["x"]["1"] = "y";
    CodeStrMgr::LoadChinese();
    EXPECT_TRUE(CodeStrMgr::CodeStr().empty());
}

TEST(HeroLinkData, StartsWithAnEmptyListAndNoTexts) {
    HeroLinkData data;
    EXPECT_TRUE(data.lindIds.empty());
    EXPECT_FALSE(data.name || data.msc);
}

}  // namespace
}  // namespace farsail::tables
