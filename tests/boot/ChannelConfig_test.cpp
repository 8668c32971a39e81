/*
 * Drives ReadChannelConfig with a packaged JSON file and fake Java bridges, then checks the
 * channel number, the emoji text and the four Java class names left in static settings. Each test
 * opens a ConfigScope, writes the file with Package, runs the read and inspects those globals. The
 * scope has to come first, because Package asks Config for a path that depends on the scope's
 * host. A full read takes the class names from the file before it queries the meta-data, so the
 * fakes also record which bridge was asked.
 */
#include "boot/ChannelConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/ConfigScope.h"
#include "common/LogCapture.h"
#include "platform/android/FakeCrossAdapter.h"
#include "platform/android/FakeJava.h"
#include "platform/android/FakeSecondBridge.h"
#include "sdk/AndroidClassName.h"

namespace {

using farsail::boot::ChannelRead;
using farsail::boot::ReadChannelConfig;
using farsail::testing::ConfigScope;
using farsail::testing::LogCapture;
using Tarvo::Android::AndroidClassName;

// kCrosser and kCallback are expected where the Path is refused or not read, so a case that lists
// them asserts that the bridge did not move.
const std::string kCrosser = "com.kv.Tide.Tarvo.Bridge.Bridge";
const std::string kCallback = "com.kv.Tide.Tarvo.Interface.ICallback";
// The order and user names are less mobile than the bridge: Quarn_2 and teslin keep these two, and
// only porvane replaces them.
const std::string kOrder = "com.tarvo.game.tvsdk.model.TVOrder";
const std::string kUser = "com.tarvo.game.tvsdk.model.TVRoleData";

// The temporary stream closes at the end of the statement, so the file is complete before the read
// starts. Binary mode hands the parser exactly these bytes.
void Package(const std::string& text) {
    std::ofstream(Config::ConfigJsonPath(), std::ios::binary) << text;
}

// The bridge of a rewritten Path, answering beside the default one.
farsail::android::FakeSecondBridge::ClassNames NamesFor(const std::string& path) {
    if (path.empty()) {
        return {};
    }
    farsail::android::FakeSecondBridge::ClassNames names;
    // Must match the pattern the read builds from Path, or its query finds no class: Quarn_2 gives
    // com.kv.Tide.Quarn_2.Bridge.Bridge.
    names.bridge = "com.kv.Tide." + path + ".Bridge.Bridge";
    names.callback = "com.kv.Tide." + path + ".Interface.ICallback";
    return names;
}

TEST(ChannelConfig, FullReadTakesChannelBridgeAndEmoji) {
    ConfigScope scope;
    farsail::android::FakeSecondBridge named(*scope.java, NamesFor("Quarn_2"));
    Package(R"({"ChannelId":9,"IosEmojiText":"xy","Path":"Quarn_2"})");
    ReadChannelConfig(ChannelRead::Full);
    EXPECT_EQ(Config::ServerChannel, 9);
    EXPECT_EQ(Config::IosEmojiText, "xy");
    EXPECT_EQ(AndroidClassName::CrosserClassName, "com.kv.Tide.Quarn_2.Bridge.Bridge");
    EXPECT_EQ(AndroidClassName::CallbackClassName, "com.kv.Tide.Quarn_2.Interface.ICallback");
    EXPECT_EQ(AndroidClassName::OrderInfoClassName, kOrder);
    EXPECT_EQ(AndroidClassName::UserInfoClassName, kUser);
    // The meta-data is read through the bridge class the file just named.
    EXPECT_EQ(named.MetaDataIntQueries(), std::vector<std::string>{"kv_channel_id"});
    EXPECT_TRUE(scope.bridge->MetaDataIntQueries().empty());
    // The persistent copy is gone afterwards.
    EXPECT_FALSE(std::filesystem::exists(Config::ConfigJsonLoadPath()));
}

// A plain name replaces bridge and callback, while a name with a dot or a semicolon is refused
// with one logged error. The channel is 3 in each row, so a refused Path does not abort the rest
// of the read.
TEST(ChannelConfig, BridgePathRules) {
    struct Case {
        const char* path;
        std::string crosser, callback, order, user;
        bool logged;
    };
    const Case cases[] = {
        {"", kCrosser, kCallback, kOrder, kUser, false},
        {"porvane", "com.kv.Tide.porvane.Bridge.Bridge", "com.kv.Tide.porvane.Interface.ICallback",
         "com.tarvo.game.qx_sdk.model.TVOrder", "com.tarvo.game.qx_sdk.model.TVRoleData", false},
        {"teslin", "com.kv.Tide.teslin.Bridge.Bridge", "com.kv.Tide.teslin.Interface.ICallback", kOrder,
         kUser, false},
        {"a.b", kCrosser, kCallback, kOrder, kUser, true},
        {"x;Runtime", kCrosser, kCallback, kOrder, kUser, true},
    };
    for (const Case& c : cases) {
        ConfigScope scope;
        LogCapture log;
        std::optional<farsail::android::FakeSecondBridge> named;
        // Refused rows must end on the default class, so they get no second bridge. Being declared
        // after scope, the fake is destroyed first, while the Java fake it was built on still
        // lives.
        if (!c.logged && *c.path != '\0') {
            named.emplace(*scope.java, NamesFor(c.path));
        }
        Package(std::string(R"({"ChannelId":3,"Path":")") + c.path + "\"}");
        ReadChannelConfig(ChannelRead::Full);
        EXPECT_EQ(AndroidClassName::CrosserClassName, c.crosser) << c.path;
        EXPECT_EQ(AndroidClassName::CallbackClassName, c.callback) << c.path;
        EXPECT_EQ(AndroidClassName::OrderInfoClassName, c.order) << c.path;
        EXPECT_EQ(AndroidClassName::UserInfoClassName, c.user) << c.path;
        EXPECT_EQ(log.Count(farsail::engine::LogLevel::Error), c.logged ? 1u : 0u) << c.path;
        EXPECT_EQ(Config::ServerChannel, 3) << c.path;
    }
}

// The meta-data number wins only when it is positive: against ChannelId 9, an absent value, 0 and
// -4 keep 9. The last row gives 5, so the override is not a maximum of the two.
TEST(ChannelConfig, MetaDataOverride) {
    struct Case {
        std::optional<int> meta;
        int channel;
    };
    const Case cases[] = {{std::nullopt, 9}, {0, 9}, {-4, 9}, {12, 12}, {5, 5}};
    for (const Case& c : cases) {
        ConfigScope scope;
        scope.bridge->SetMetaDataInt("kv_channel_id", c.meta);
        Package(R"({"ChannelId":9})");
        ReadChannelConfig(ChannelRead::Full);
        EXPECT_EQ(Config::ServerChannel, c.channel);
    }
}

// The override still applies here, 18 over 9. Because porvane is ignored, the query goes to the
// default bridge and no second one is needed.
TEST(ChannelConfig, ChannelOnlyLeavesBridgeAndEmoji) {
    ConfigScope scope;
    const std::string emoji = Config::IosEmojiText;
    scope.bridge->SetMetaDataInt("kv_channel_id", 18);
    Package(R"({"ChannelId":9,"IosEmojiText":"xy","Path":"porvane"})");
    ReadChannelConfig(ChannelRead::ChannelOnly);
    EXPECT_EQ(Config::ServerChannel, 18);
    EXPECT_EQ(Config::IosEmojiText, emoji);
    EXPECT_EQ(AndroidClassName::CrosserClassName, kCrosser);
    EXPECT_EQ(AndroidClassName::OrderInfoClassName, kOrder);
}

// A file that cannot be used as a whole changes nothing and stops the read before the meta-data
// query. An absent file is silent; a present but unusable one logs a single error.
TEST(ChannelConfig, MissingOrInvalidFileKeepsSettings) {
    const char* texts[] = {nullptr, "{\"ChannelId\":", "{\"ChannelId\":\"9\"}", "7", "{\"Path\":5}"};
    for (const char* text : texts) {
        ConfigScope scope;
        LogCapture log;
        // 4 differs from the 9 in the texts and the 77 in the stale copy, so a value leaking from
        // either would show.
        Config::ServerChannel = 4;
        if (text) {
            Package(text);
        }
        // A stale copy from an earlier run is removed first.
        std::ofstream(Config::ConfigJsonLoadPath()) << R"({"ChannelId":77})";
        ReadChannelConfig(ChannelRead::Full);
        EXPECT_EQ(Config::ServerChannel, 4) << (text ? text : "no file");
        EXPECT_EQ(log.Count(farsail::engine::LogLevel::Error), text ? 1u : 0u);
        EXPECT_TRUE(scope.bridge->MetaDataIntQueries().empty());
        EXPECT_FALSE(std::filesystem::exists(Config::ConfigJsonLoadPath()));
    }
}

// Unlike an unusable file, a valid one without ChannelId overwrites the earlier 4 with 0.
TEST(ChannelConfig, MissingChannelIdSetsZero) {
    ConfigScope scope;
    Config::ServerChannel = 4;
    Package(R"({"Path":""})");
    ReadChannelConfig(ChannelRead::Full);
    EXPECT_EQ(Config::ServerChannel, 0);
}

}  // namespace

namespace {

// The Path is well formed, but no bridge is registered for it, so the query throws. The error is
// logged and the file's 9 stands; a fallback to the default bridge would show up as 12.
TEST(ChannelConfig, ABridgeClassMissingFromThePackageKeepsTheFileChannel) {
    ConfigScope scope;
    LogCapture log;
    scope.bridge->SetMetaDataInt("kv_channel_id", 12);  // the default class: not the one asked
    Package(R"({"ChannelId":9,"Path":"absent"})");
    ReadChannelConfig(ChannelRead::Full);
    EXPECT_EQ(Config::ServerChannel, 9);
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Error, "java.lang.ClassNotFoundException"));
    EXPECT_TRUE(scope.bridge->MetaDataIntQueries().empty());
}

}  // namespace
