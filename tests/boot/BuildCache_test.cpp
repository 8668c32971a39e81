/*
 * Checks that build settings are read, written and used as start-up needs them. An in-memory asset
 * source is installed as the platform service before each test and reset afterwards, so a test
 * chooses the bytes that ReadData finds under "BuildSet". Absent or damaged bytes must lead to a
 * usable record, while intact ones must come back field by field. The file tests go through the
 * data path of the test's own host instead. One table-driven test covers how the server channel is
 * taken from the version text.
 */
#include "boot/BuildCache.h"

#include <gtest/gtest.h>

#include <random>

#include "boot/Config.h"
#include "common/ConfigScope.h"
#include "common/LogCapture.h"
#include "platform/base/AssetSource.h"
#include "platform/base/PlatformService.h"

namespace {

using farsail::testing::ConfigScope;
using farsail::testing::LogCapture;

class BuildCacheTest : public ::testing::Test {
protected:
    void SetUp() override { farsail::PlatformService<farsail::AssetSource>::Install(source); }
    void TearDown() override { farsail::PlatformService<farsail::AssetSource>::Reset(); }

    ConfigScope scope;
    // Shared with the installed service, so a test can fill builtins after SetUp and look at
    // requests later. GoogleTest builds a new fixture for each test, so nothing carries over.
    std::shared_ptr<farsail::MemoryAssetSource> source = std::make_shared<farsail::MemoryAssetSource>();
};

TEST_F(BuildCacheTest, MissingAssetGivesDefaults) {
    std::shared_ptr<BuildCache> build = BuildCache::ReadData();
    ASSERT_NE(build, nullptr);
    EXPECT_EQ(build->difUseDefaltChannel, "变化蓝本");
    EXPECT_EQ(build->altasIndex, 1);
    EXPECT_EQ(build->buildIndex, 3);
    EXPECT_TRUE(build->isAndroid);
    EXPECT_TRUE(build->apkVersion.empty());
    EXPECT_TRUE(build->channels.empty());
    // Also pins the number of requests: one, by bare name without folder or extension.
    EXPECT_EQ(source->requests, std::vector<std::string>{"BuildSet"});
}

TEST_F(BuildCacheTest, BuiltInAssetRoundTrip) {
    BuildCache written;
    // The values differ from the defaults, so a field lost on the way would show; isAndroid, for
    // one, is true by default.
    written.apkVersion = "18_1.0.5";
    written.resVersion = 41;
    written.hotIndex = -2;
    written.isAndroid = false;
    written.channels = {{"9", true}, {"10", false}};
    source->builtins["BuildSet"] = SerializeHelper1::FormatInstanceToMemory(written);

    std::shared_ptr<BuildCache> read = BuildCache::ReadData();
    EXPECT_EQ(read->apkVersion, "18_1.0.5");
    EXPECT_EQ(read->resVersion, 41);
    EXPECT_EQ(read->hotIndex, -2);
    EXPECT_FALSE(read->isAndroid);
    ASSERT_EQ(read->channels.size(), 2u);
    // "9" must still come first. Sorting the keys as text would put "10" ahead, so this checks
    // that insertion order survives.
    EXPECT_EQ(read->channels.begin()->first, "9");
    EXPECT_FALSE(read->channels.at("10"));
}

TEST_F(BuildCacheTest, BrokenAssetGivesDefaultsAndALogLine) {
    LogCapture log;
    source->builtins["BuildSet"] = std::string("\x93\xa4", 2);
    std::shared_ptr<BuildCache> read = BuildCache::ReadData();
    // 3 is the default, which shows that ReadData fell back and did not return null.
    EXPECT_EQ(read->buildIndex, 3);
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Error, "BuildSet"));
}

// Damaged build settings never stop start-up: every truncation and a seeded run
// of byte mutations read as some record or as the defaults, without a crash.
TEST_F(BuildCacheTest, DamagedAssetsReadCleanly) {
    LogCapture log;
    BuildCache written;
    written.apkVersion = "18_1.0.5";
    written.channels = {{"9", true}, {"18", false}};
    const std::string valid = SerializeHelper1::FormatInstanceToMemory(written);
    // Stops short of the full size, so each input is a true prefix, the empty one included. The
    // empty apkVersion shows that no partly read record gets through.
    for (size_t len = 0; len < valid.size(); ++len) {
        source->builtins["BuildSet"] = valid.substr(0, len);
        EXPECT_EQ(BuildCache::ReadData()->apkVersion, "") << len;
    }
    // The fixed seed repeats the same mutations on each run, so a failure can be reproduced.
    std::mt19937 random(1103);
    for (int round = 0; round < 3000; ++round) {
        // Each round starts from the valid bytes, so at most one byte differs.
        std::string bytes = valid;
        bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
        source->builtins["BuildSet"] = bytes;
        // A changed byte can still form a valid record with another value, so only a non-null
        // result can be required.
        EXPECT_NE(BuildCache::ReadData(), nullptr);
    }
}

TEST_F(BuildCacheTest, WriteDataSavesWhereTheToolingReads) {
    BuildCache build;
    build.scrVersion = 12;
    ASSERT_TRUE(build.WriteData().ok());
    // Reads the file directly and not through ReadData, which would ask the in-memory source.
    auto back =
        SerializeHelper1::FileToInstance<BuildCache>(scope.host->DataPath() + "/Resources/BuildSet.bytes");
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ((*back)->scrVersion, 12);
}

TEST_F(BuildCacheTest, ChannelFromTheBuild) {
    struct Case {
        int before;
        const char* apkVersion;
        int after;
        bool logged;
    };
    // A channel of 0 is filled from the number before '_', so "18_1.0.5" gives 18; a channel
    // already set to 9 stays. "7" shows that the '_' is optional. The last three have no usable
    // number, 99999999999 being too large for 32 bits, and must leave 0 and log one error.
    const Case cases[] = {
        {0, "18_1.0.5", 18, false}, {9, "18_1.0.5", 9, false}, {0, "7", 7, false},
        {0, "", 0, true},           {0, "v18_1", 0, true},     {0, "99999999999_1", 0, true},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the error counts apart.
        LogCapture log;
        Config::ServerChannel = c.before;
        BuildCache build;
        build.apkVersion = c.apkVersion;
        farsail::boot::TakeChannelFromBuild(build);
        EXPECT_EQ(Config::ServerChannel, c.after) << c.apkVersion;
        EXPECT_EQ(log.Count(farsail::engine::LogLevel::Error), c.logged ? 1u : 0u) << c.apkVersion;
    }
}

TEST_F(BuildCacheTest, XmlForm) {
    BuildCache build;
    build.apkVersion = "9_2.0";
    build.channels = {{"9", true}};
    const std::string name = scope.host->DataPath() + "/Resources/BuildSet.bytes";
    ASSERT_TRUE(SerializeHelper1::XMLInstaceToFile(build, name).ok());
    auto back = SerializeHelper1::XMLFileToInstance<BuildCache>(name);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ((*back)->apkVersion, "9_2.0");
    EXPECT_TRUE((*back)->channels.at("9"));
    // buildIndex was never set here, so this checks that a default also survives the XML form.
    EXPECT_EQ((*back)->buildIndex, 3);
}

}  // namespace
