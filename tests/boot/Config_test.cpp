/*
 * Checks the static Config settings: their defaults, the paths derived from the host's folders,
 * the store and quit requests, and the way a stored user profile is applied. Most tests open a
 * ConfigScope and change its host's facts before calling Config, which computes the results from
 * them; the host also records requests instead of carrying them out. One test runs on an Engine
 * without a scope, to cover the host used by default.
 */
#include "boot/Config.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/ConfigScope.h"
#include "common/LogCapture.h"
#include "common/TempDir.h"
#include "platform/engine/Engine.h"
#include "util/GameTools.h"

namespace {

using farsail::testing::ConfigScope;
using farsail::testing::LogCapture;

// The stream is a temporary, so the file is flushed and closed before the next statement reads it.
// The folder must already exist, since opening a stream creates none.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Runs without a scope and reads the live statics, so it holds only while no earlier test leaves a
// changed setting behind.
TEST(Config, Defaults) {
    EXPECT_EQ(Config::language, Language::chinese);
    EXPECT_EQ(Config::Dollar, Dollarsign::Rmb);
    ASSERT_EQ(Config::DollarSign.size(), 4u);
    // Two different characters that look alike: Rmb uses the half-width sign U+00A5, Yen the
    // full-width U+FFE5. Unifying them in an edit breaks one of the checks.
    EXPECT_EQ(Config::DollarSign.at(Dollarsign::Rmb), "¥");
    EXPECT_EQ(Config::DollarSign.at(Dollarsign::Yen), "￥");
    EXPECT_EQ(Config::DollarSign.at(Dollarsign::Won), "₩");
    EXPECT_EQ(Config::usingSDK, 1);
    EXPECT_TRUE(Config::isFirstLogin);
    EXPECT_TRUE(Config::IsSkelUseClothes);
    EXPECT_TRUE(Config::needNotification);
    EXPECT_EQ(Config::Frame(), 60);
    EXPECT_EQ(Config::HeroMaxStarLv, 15);
    EXPECT_EQ(Config::EquitMaxLv, 15);
    // Two Arabic letters followed by a space; the space is part of the compared value.
    EXPECT_EQ(Config::IosEmojiText, "\u0635\u0636\u0020");
    EXPECT_EQ(Config::CheckingSerNames[0], "CheckVersion");
    EXPECT_EQ(Config::CheckingSerNames[4], "LvUp");
    EXPECT_EQ(Config::FirebaseUninstallToken, "-1");
    EXPECT_EQ(Config::MarketShop, "com.android.vending");
    EXPECT_EQ(Config::buildSet, nullptr);
    EXPECT_EQ(Config::HttoAddress, Config::GetHttpAddress());
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // address has this prefix.
    EXPECT_EQ(Config::HttoAddress.rfind("https://", 0), 0u);
    EXPECT_EQ(Config::HttoAddress.back(), '/');
}

// 3 and -1 lie outside the three named languages and are reachable only through the cast. They
// must give an empty name rather than a failed lookup.
TEST(Config, CurrentLanguageName) {
    ConfigScope scope;
    const std::pair<int, const char*> cases[] = {
        {0, "chinese"}, {1, "FChinese"}, {2, "English"}, {3, ""}, {-1, ""}};
    for (auto [value, name] : cases) {
        Config::language = static_cast<Language>(value);
        EXPECT_EQ(Config::GetCurLanguage(), name) << value;
    }
}

// The setter does store false in _isOpenHot, but the getter answers true regardless, so the stored
// value cannot be learned through IsOpenHot.
TEST(Config, OpenHotAlwaysReadsTrue) {
    Config::SetIsOpenHot(false);
    EXPECT_TRUE(Config::IsOpenHot());
    EXPECT_FALSE(Config::_isOpenHot);
}

TEST(Config, AppVersionText) {
    ConfigScope scope;
    scope.host->appVersion = "1.2.3";
    EXPECT_EQ(Config::GetAppVersion(), "tv1.2.3/");
}

TEST(Config, RunTimePaths) {
    ConfigScope scope;
    const std::string persistent = scope.host->PersistentDataPath();
    EXPECT_EQ(Config::UserProfileLoadPath(), persistent + "/UserProfile");
    EXPECT_EQ(Config::ConfigJsonPath(),
              scope.host->StreamingAssetsPath() + "/5f77312b66acaa37bd9de3836daa5d4bc91cb22e");
    EXPECT_EQ(Config::ConfigJsonLoadPath(), persistent + "/5f77312b66acaa37bd9de3836daa5d4bc91cb22e");
    EXPECT_EQ(Config::DataCenterJsonPath(), persistent + "/DataCenter/CenterJson.txt");
    // The number is appended as plain signed decimal without padding, so -2 gives
    // normonsterPoint-2.
    EXPECT_EQ(Config::MonsterPointReadPath(1001), "monsterPoint1001");
    EXPECT_EQ(Config::MonsterPointReadPathNor(-2), "normonsterPoint-2");
    EXPECT_EQ(Config::TableBytesPath(), "Res/tableByte/tab");

    EXPECT_EQ(Config::TablePath(), "Res/table/");
    // The suffix goes directly after "table", before the slash. The engine path follows it, while
    // the guide path stays in the plain folder.
    Config::modifyTabName = "_tw";
    EXPECT_EQ(Config::TablePath(), "Res/table_tw/");
    EXPECT_EQ(Config::EngineTabPath(), "Res/table_tw/");
    EXPECT_EQ(Config::GuidePath(), "Res/table/guide/");
}

TEST(Config, ToolPathsOfTheCheckout) {
    ConfigScope scope;
    // The tool paths are cut from this folder: without its last segment it is the client folder,
    // without the last two it is the checkout root that holds plan, world and serverdoc.
    scope.host->dataPath = "/w/proj/client/Assets";
    EXPECT_EQ(Config::ClientPath(), "/w/proj/client/");
    EXPECT_EQ(Config::ClintFatherPath(), "/w/proj/");
    EXPECT_EQ(Config::PlanPath(), "/w/proj/plan/");
    EXPECT_EQ(Config::DataCenterPath(), "/w/proj/client/Assets/Res/DataCenter/center.bin");
    EXPECT_EQ(Config::StoryAndAIIdCache(), "/w/proj/client/AssetsRes/Cache/StoryAndAIIdCache.txt");
    EXPECT_EQ(Config::AndroidPath(), "/w/proj/serverdoc/AndroidAB");
    EXPECT_EQ(Config::MainStoryPath(), "/w/proj/world/世界观文档/story_剧情表.xlsx");

    // The suffix reaches the monster files but not the skeleton position cache, which stays in the
    // plain table folder.
    Config::modifyTabName = "2";
    EXPECT_EQ(Config::MonsterPointWritePath(7), "/w/proj/client/Assets/Res/table2/monsterPoint7.txt");
    EXPECT_EQ(Config::MonsterTypeWritePath(), "/w/proj/client/Assets/Res/table2/monsterType.txt");
    EXPECT_EQ(Config::SkelPosCachePath(), "/w/proj/client/Assets/Res/table/spineposcache.txt");

    EXPECT_EQ(Config::PlanTablePath(), "/w/proj/serverdoc/config");
    EXPECT_EQ(Config::SercerdocPath(), "/w/proj/serverdoc");
    // One flag moves both the config and the Language folder from serverdoc to tryserverdoc.
    GameTools::isPlanTest = true;
    EXPECT_EQ(Config::PlanTablePath(), "/w/proj/tryserverdoc/config");
    EXPECT_EQ(Config::LanguagePath(), "/w/proj/tryserverdoc/Language");
}

// The cut counts path segments, and ClintFatherPath drops two. "a" has one, so the cut is refused,
// logged, and the path comes back unchanged. "a/b" has exactly two, so nothing is left and no text
// is returned.
TEST(Config, ShortDataFolderLeavesTheCutPathAlone) {
    ConfigScope scope;
    LogCapture log;
    scope.host->dataPath = "a";
    EXPECT_EQ(Config::ClintFatherPath(), "a");
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Error, "裁剪长度大于最大长度"));
    scope.host->dataPath = "a/b";
    EXPECT_EQ(Config::ClintFatherPath(), "");
}

// The channel decides whether a jump happens: 10 makes no request, 9 opens the market page of the
// app's own identifier.
TEST(Config, StoreJumps) {
    ConfigScope scope;
    Config::ServerChannel = 10;
    Config::JumpToStore();
    EXPECT_TRUE(scope.host->viewIntents.empty());
    Config::ServerChannel = 9;
    Config::JumpToStore();
    // A fatal check, because the next lines index the list and would read past its end if it were
    // empty.
    ASSERT_EQ(scope.host->viewIntents.size(), 1u);
    EXPECT_EQ(scope.host->viewIntents[0].uri, "market://details?id=" + scope.host->appIdentifier);
    EXPECT_EQ(scope.host->viewIntents[0].package, "com.android.vending");
    Config::QuitGame();
    EXPECT_EQ(scope.host->quitRequests, 1);
}

TEST(Config, DefaultHostReadsTheEnginesFacts) {
    // Declared before the engine and therefore destroyed after it, so the folder object outlives
    // the engine that points into it.
    farsail::testing::TempDir dir;
    farsail::engine::Engine engine;
    engine.App().SetDataRoot(dir.path().string());
    engine.App().version = "2.4.0";
    EXPECT_EQ(Config::UserProfileLoadPath(), engine.App().persistentDataPath + "/UserProfile");
    EXPECT_EQ(Config::ConfigJsonPath(),
              engine.App().streamingAssetsPath + "/5f77312b66acaa37bd9de3836daa5d4bc91cb22e");
    EXPECT_EQ(Config::DataCenterPath(), engine.App().dataPath + "/Res/DataCenter/center.bin");
    EXPECT_EQ(Config::GetAppVersion(), "tv2.4.0/");
    Config::JumptoAppleStore();
    ASSERT_EQ(engine.App().openedUrls.size(), 1u);
    EXPECT_EQ(engine.App().openedUrls[0].rfind("itms-apps://", 0), 0u);
    Config::QuitGame();
    EXPECT_TRUE(engine.App().quitRequested);
}

// Two kinds of absence behave differently. A member missing from a valid object takes the record's
// default, so ReadPrivacy drops from true to false. A missing or unusable file changes nothing: in
// the cut-off text, Language 1 is readable before the break, yet English stays.
TEST(Config, UserProfile) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file
        Language language;
        bool readPrivacy;
        bool readUserPri;
        bool logged;
    };
    // Settings before each read: English, both consents given.
    const Case cases[] = {
        {"missing file keeps settings", nullptr, Language::English, true, true, false},
        {"all members", R"({"Language":1,"ReadPrivacy":false,"ReadUserPri":true})", Language::FChinese, false,
         true, false},
        {"missing member takes the record default", R"({"Language":2,"ReadUserPri":true})", Language::English,
         false, true, false},
        {"invalid JSON keeps settings", R"({"Language":1,)", Language::English, true, true, true},
        {"wrong member kind keeps settings", R"({"Language":"1"})", Language::English, true, true, true},
        {"not an object keeps settings", "[1]", Language::English, true, true, true},
    };
    for (const Case& c : cases) {
        ConfigScope scope;
        LogCapture log;
        // Set again in each row, after the scope opens. Starting both consents at true makes a
        // fall to false visible.
        Config::language = Language::English;
        Config::ReadPrivacy = true;
        Config::ReadUserPri = true;
        if (c.text) {
            WriteFile(Config::UserProfileLoadPath(), c.text);
        }
        Config::LoadUserProfile();
        EXPECT_EQ(Config::language, c.language) << c.name;
        EXPECT_EQ(Config::ReadPrivacy, c.readPrivacy) << c.name;
        EXPECT_EQ(Config::ReadUserPri, c.readUserPri) << c.name;
        // The missing file is the one silent failure; the three unusable texts log one error each.
        EXPECT_EQ(log.Count(farsail::engine::LogLevel::Error), c.logged ? 1u : 0u) << c.name;
    }
}

}  // namespace
