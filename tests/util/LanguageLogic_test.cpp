#include "util/LanguageLogic.h"

#include <gtest/gtest.h>

TEST(LanguageLogic, ReadsTheAssetPathOrGivesEmptyDefault) {
    LanguageLogic::SetReader({});
    EXPECT_TRUE(LanguageLogic::Read().RepeatIds.empty());

    std::string asked;
    LanguageLogic::SetReader([&](std::string_view path) -> std::optional<LanguageLogic> {
        asked = std::string(path);
        LanguageLogic asset;
        asset.RepeatIds["hero_1_name"] = "hero_2_name";
        return asset;
    });
    LanguageLogic read = LanguageLogic::Read();
    EXPECT_EQ(asked, "Res/table/language/LanguageLogic");
    ASSERT_EQ(read.RepeatIds.size(), 1u);
    EXPECT_EQ(read.RepeatIds.at("hero_1_name"), "hero_2_name");

    LanguageLogic::SetReader([](std::string_view) { return std::optional<LanguageLogic>(); });
    EXPECT_TRUE(LanguageLogic::Read().RepeatIds.empty()) << "missing asset";
    LanguageLogic::SetReader({});
}
