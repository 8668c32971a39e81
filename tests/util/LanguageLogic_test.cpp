/*
 * Checks that LanguageLogic saves its id map and reads it back through the asset source, and that
 * a missing or damaged asset gives an empty map. Saving writes to disk while Read asks the
 * installed source, so the round trip has to carry the bytes from one to the other.
 */
#include "util/LanguageLogic.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/ConfigScope.h"
#include "common/LogCapture.h"
#include "platform/base/AssetSource.h"
#include "platform/base/PlatformService.h"

namespace {

class LanguageLogicTest : public ::testing::Test {
protected:
    // Read looks up the installed source, so it must be in place before a test body runs.
    void SetUp() override { farsail::PlatformService<farsail::AssetSource>::Install(source); }
    void TearDown() override { farsail::PlatformService<farsail::AssetSource>::Reset(); }

    std::shared_ptr<farsail::MemoryAssetSource> source = std::make_shared<farsail::MemoryAssetSource>();
};

TEST_F(LanguageLogicTest, MissingAssetGivesEmptyRepeatIds) {
    EXPECT_TRUE(LanguageLogic::Read()->RepeatIds.empty());
    ASSERT_FALSE(source->requests.empty());
    EXPECT_NE(source->requests.back().find("Res/table/language/LanguageLogic"), std::string::npos);
}

TEST_F(LanguageLogicTest, SavedAssetReadsBackInOrder) {
    farsail::testing::ConfigScope scope;
    LanguageLogic asset;
    // 9 goes in before 1, so a map that sorted its keys would fail the order check below.
    asset.RepeatIds["hero_9_name"] = "hero_2_name";
    asset.RepeatIds["hero_1_name"] = "hero_2_name";
    ASSERT_TRUE(asset.SaveToFile().ok());

    std::ifstream in(scope.host->DataPath() + "/Res/table/language/LanguageLogic.bytes", std::ios::binary);
    ASSERT_TRUE(in.good());
    std::stringstream bytes;
    bytes << in.rdbuf();
    // The source knows the asset by its path without the .bytes ending that the file on disk has.
    source->assets["Res/table/language/LanguageLogic"] = bytes.str();

    auto read = LanguageLogic::Read();
    ASSERT_EQ(read->RepeatIds.size(), 2u);
    EXPECT_EQ(read->RepeatIds.begin()->first, "hero_9_name");
    EXPECT_EQ(read->RepeatIds.at("hero_1_name"), "hero_2_name");
}

TEST_F(LanguageLogicTest, DamagedAssetGivesEmptyRepeatIdsAndLogs) {
    farsail::testing::LogCapture log;
    source->assets["Res/table/language/LanguageLogic"] = "not an asset";
    EXPECT_TRUE(LanguageLogic::Read()->RepeatIds.empty());
    // The map alone can't tell damage from absence; the error line names the asset.
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Error, "Res/table/language/LanguageLogic"));
}

}  // namespace
