/*
 * Builds the translation dictionaries for three languages from shared tables and reads them
 * through the StringTool front ends. SetUp fills the tables and an asset of id redirections; a
 * test then picks Config::language and runs Init, which builds the dictionaries of that language.
 * The language must be set before Init, and a change needs clear() first, because a second Init on
 * the same manager does nothing. Rows with repeated, numeric and empty cells show which entries a
 * dictionary leaves out.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tables/manager/TableMgrFixture.h"
#include "util/LanguageLogic.h"
#include "util/SerializeHelper1.h"
#include "util/StringTool.h"

namespace farsail::tables {
namespace {

using testing::Cells;
using testing::Rows;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// An absent dictionary yields a marker pair, so that it cannot pass for an empty one.
Pairs Entries(const std::optional<TextMap>& map) {
    return map ? Pairs(map->begin(), map->end()) : Pairs{{"<absent>", ""}};
}

class TranslationTest : public testing::TableMgrFixture {
protected:
    void SetUp() override {
        TableMgrFixture::SetUp();
        // The last two cells of a row are the FChinese and the English text. Row 2 repeats the
        // text of row 1 and loses to it; rows 3 and 5 have a numeric and an empty source and are
        // left out; row 6 drops out in FChinese, where its text is 12, but stays in English.
        texts->Set("gamemsg",
                   Rows({Cells({"1", "你好", "", "妳好", "Hello"}), Cells({"2", "你好", "", "重複", "Dup"}),
                         Cells({"3", "100", "", "100", "x"}), Cells({"4", "空", "", "", ""}),
                         Cells({"5", "", "", "a", "b"}), Cells({"6", "数", "", "12", "Num"})}));
        // Keyed by id instead of source text: the second hero_3_name is ignored, and item_2_name
        // is left out for its empty source.
        texts->Set("translateAll", Rows({Cells({"1", "hero_3_name", "英雄", "英雄tw", "Hero"}),
                                         Cells({"2", "hero_3_name", "英雄2", "x", "Y"}),
                                         Cells({"3", "active_language_1_text", "活动", "活動", "Event"}),
                                         Cells({"4", "item_1_name", "道具", "", "-"}),
                                         Cells({"5", "item_2_name", "", "t", "e"}),
                                         Cells({"6", "item_3_name", "物", "物tw", ""})}));
        // Here a numeric source counts differently by language: 12 is kept in FChinese and left
        // out in English.
        texts->Set("msgsinprefab",
                   Rows({Cells({"1", "确定", "", "確定", "OK"}), Cells({"2", "12", "", "x", "y"}),
                         Cells({"3", "取消", "", "12", "Cancel"}), Cells({"4", "空", "", "", ""})}));
        texts->Set("guidemsg",
                   Rows({Cells({"1", "点击", "點擊", "Tap"}), Cells({"2", "点击", "又", "Again"})}));
        texts->Set("storychinese",
                   Rows({Cells({"1", "故事", "", "故事tw", "Story"}), Cells({"2", "无", "", "", ""}),
                         Cells({"3", "7", "", "x", "y"}), Cells({"4", "数字", "", "8", "Eight"})}));
        LanguageLogic logic;
        // The two entries form a chain, alias to hero to item, so that following more than one
        // link would show up in the result.
        logic.RepeatIds.emplace("alias_3_name", "hero_3_name");
        logic.RepeatIds.emplace("hero_3_name", "item_3_name");
        assets->assets["Res/table/language/LanguageLogic"] = SerializeHelper1::FormatInstanceToMemory(logic);
    }
};

struct LanguageCase {
    Language language;
    Pairs game, config, active, prefab, guide, story;
};

TEST_F(TranslationTest, EachLanguageBuildsItsDictionaries) {
    const LanguageCase cases[] = {
        {Language::chinese, {}, {}, {}, {}, {}, {{"<absent>", ""}}},
        {Language::FChinese,
         {{"你好", "妳好"}, {"空", ""}},
         {{"hero_3_name", "英雄tw"}, {"active_language_1_text", "活動"}, {"item_3_name", "物tw"}},
         {},
         {{"确定", "確定"}, {"12", "x"}},
         {{"点击", "點擊"}},
         {{"故事", "故事tw"}, {"无", ""}, {"7", "x"}}},
        {Language::English,
         {{"你好", "Hello"}, {"空", ""}, {"数", "Num"}},
         {{"hero_3_name", "Hero"}, {"active_language_1_text", "Event"}, {"item_3_name", ""}},
         {{"活动", "Event"}},
         {{"确定", "OK"}, {"取消", "Cancel"}, {"空", ""}},
         {{"点击", "Tap"}},
         {{"故事", "Story"}, {"无", ""}, {"数字", "Eight"}}},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        TableMgr::Instance().clear();
        Config::language = c.language;
        TableMgr& mgr = TableMgr::Instance();
        mgr.Init();
        EXPECT_EQ(Entries(mgr.gameMscs), c.game);
        EXPECT_EQ(Entries(mgr.configMscs), c.config);
        EXPECT_EQ(Entries(mgr.activeConfigMscs), c.active);
        EXPECT_EQ(Entries(mgr.prefabMscs), c.prefab);
        EXPECT_EQ(Entries(mgr.guideMscs), c.guide);
        EXPECT_EQ(Entries(mgr.StoryChinese), c.story);
        EXPECT_EQ(Entries(mgr.RepeatIds),
                  (Pairs{{"alias_3_name", "hero_3_name"}, {"hero_3_name", "item_3_name"}}))
            << "RepeatIds load in every language";
    }
}

TEST_F(TranslationTest, FrontEndsReadTheLiveManager) {
    Config::language = Language::English;
    EXPECT_EQ(StringTool::ChangeConfigStr(std::string_view("英雄"), "hero_3_name"), "英雄") << "before Init";
    TableMgr::Instance().Init();
    EXPECT_EQ(StringTool::ChangeTextStr(std::string_view("你好")), "Hello");
    EXPECT_EQ(StringTool::ChangeTextStr(std::string_view("未译")), "未译");
    // One redirection, never followed further.
    EXPECT_EQ(StringTool::ChangeConfigStr(std::string_view("英雄"), "alias_3_name"), "Hero");
    // Redirected to item_3_name, whose English text is empty; the empty text is returned, not the
    // original.
    EXPECT_EQ(StringTool::ChangeConfigStr(std::string_view("英雄"), "hero_3_name"), "");
    EXPECT_EQ(StringTool::ChangeActiveStr(std::string_view("活动")), "Event");
    EXPECT_EQ(StringTool::ChangePrefabStr(std::string_view("取消")), "Cancel");
    EXPECT_EQ(StringTool::ChangeGuideStr(std::string_view("点击")), "Tap");

    // After the re-login reset the dictionaries are gone until the next Init.
    TableMgr::Instance().clear();
    EXPECT_EQ(StringTool::ChangePrefabStr(std::string_view("取消")), "取消");
}

TEST_F(TranslationTest, MissingLanguageAssetRedirectsNothing) {
    assets->assets.clear();
    Config::language = Language::FChinese;
    TableMgr::Instance().Init();
    ASSERT_TRUE(TableMgr::Instance().RepeatIds.has_value());
    EXPECT_TRUE(TableMgr::Instance().RepeatIds->empty());
    // Without the redirection alias_3_name is not found, as no row of translateAll has that id,
    // and the text comes back unchanged.
    EXPECT_EQ(StringTool::ChangeConfigStr(std::string_view("英雄"), "alias_3_name"), "英雄");
}

}  // namespace
}  // namespace farsail::tables
