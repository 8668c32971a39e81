#include "util/SensitiveMgr.h"

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "platform/base/AssetSource.h"
#include "platform/base/PlatformService.h"
#include "platform/base/Utf16.h"

using farsail::engine::LogLevel;

namespace {

// A fresh engine and an in-memory asset source holding the word list.
class SensitiveMgrTest : public farsail::testing::EngineFixture {
protected:
    void SetUp() override { farsail::PlatformService<farsail::AssetSource>::Install(assets); }
    void TearDown() override { farsail::PlatformService<farsail::AssetSource>::Reset(); }

    SensitiveMgr& FilterWith(const std::string& list) {
        assets->tabjson["SensitiveFilter"] = list;
        SensitiveMgr& mgr = SensitiveMgr::Instance();
        mgr.Init();
        return mgr;
    }

    std::shared_ptr<farsail::MemoryAssetSource> assets = std::make_shared<farsail::MemoryAssetSource>();
};

TEST_F(SensitiveMgrTest, MasksWordsByTheScanRules) {
    SensitiveMgr& mgr = FilterWith("ab_1|abcd_2|c_3|bd_4");
    EXPECT_EQ(assets->requests, std::vector<std::string>{"SensitiveFilter"});
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"ab", "**"},
        {"xaby", "x**y"},
        {"abcd", "****"},
        {"abc", "**c"},  // the text ends inside the longer candidate: the recorded word is masked
        {"a b", "***"},  // a skipped character inside a word is masked with it
        {" ab", " **"},  // and never begins one
        {"a&b|", "***|"},
        {"a\xEF\xBC\x86"
         "b",
         "***"},       // full-width '&'
        {"ac", "a*"},  // c is found when the candidate a fails
        {"xcx", "x*x"},
        {"abd", "**d"},  // bd begins inside the masked word and is not found
        {"abab", "****"},
        {"AB", "AB"},      // case-sensitive
        {"ａｂ", "ａｂ"},  // no width folding
        {"", ""},
        {"xyz", "xyz"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mgr.SensitiveFilter(c.in), c.out) << "input \"" << c.in << "\"";
    }
}

TEST_F(SensitiveMgrTest, MasksOneStarPerUtf16CodeUnit) {
    SensitiveMgr& mgr = FilterWith("海盗_1|😀船_2");
    EXPECT_EQ(mgr.SensitiveFilter("大海盗来了"), "大**来了");
    EXPECT_EQ(mgr.SensitiveFilter("看😀船!"), "看***!");  // a surrogate pair is two units
    // Text that contains no word keeps its exact bytes, invalid ones included.
    EXPECT_EQ(mgr.SensitiveFilter("ok\xFF"), "ok\xFF");
}

TEST_F(SensitiveMgrTest, WordListEntriesFollowTheListFormat) {
    EXPECT_EQ(farsail::sensitive::ParseWordList("ab_1|ab_1_2|x|xy|_9|cd_|ef_1\n|||g_h"),
              (std::vector<std::string>{"ab", "", "cd", "ef", "g"}));
    // An entry of one code unit is ignored even when it is several bytes long.
    EXPECT_EQ(farsail::sensitive::ParseWordList("海|😀_"), std::vector<std::string>{"😀"});

    SensitiveMgr& mgr = FilterWith("ab_1_2|x|y_1|z");
    EXPECT_EQ(mgr.SensitiveFilter("ab x y z"), "ab x * z");
}

TEST_F(SensitiveMgrTest, AddingSkipsSpacesAndRepeats) {
    SensitiveMgr& mgr = SensitiveMgr::Instance();
    mgr.SensitiveRootAddWord("a b");
    mgr.SensitiveRootAddWord("a b");
    mgr.SensitiveRootAddWord("   ");  // marks only the root: matches nothing
    EXPECT_EQ(mgr.hasAddStr.size(), 2u);
    EXPECT_EQ(mgr.SensitiveFilter("ab"), "**");
    EXPECT_EQ(mgr.SensitiveFilter("   x"), "   x");
    EXPECT_EQ(mgr.SensitiveRoot->subNodes.size(), 1u);
}

TEST_F(SensitiveMgrTest, MissingWordListIsLoggedAndFiltersNothing) {
    SensitiveMgr& missing = SensitiveMgr::Instance();
    missing.Init();
    EXPECT_TRUE(missing.isInit);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Res/tabjson/SensitiveFilter"));
    EXPECT_EQ(missing.SensitiveFilter("ab"), "ab");

    missing.Clear();
    log.Clear();
    SensitiveMgr& empty = FilterWith("");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Res/tabjson/SensitiveFilter"));
    EXPECT_EQ(empty.SensitiveFilter("ab"), "ab");
}

TEST_F(SensitiveMgrTest, InitBuildsOnceAndARebuildTakesEveryWordAgain) {
    SensitiveMgr& mgr = FilterWith("ab_1");
    assets->tabjson["SensitiveFilter"] = "cd_1";
    mgr.Init();  // already built: the list is not read again
    EXPECT_EQ(mgr.SensitiveFilter("ab cd"), "** cd");
    EXPECT_EQ(assets->requests.size(), 1u);

    assets->tabjson["SensitiveFilter"] = "ab_1|cd_1";
    mgr.InitSensitive();
    EXPECT_EQ(mgr.SensitiveFilter("ab cd"), "** **");
}

TEST_F(SensitiveMgrTest, ReloginResetGivesAFreshComponentThatBuildsAgain) {
    SensitiveMgr& first = FilterWith("ab_1");
    farsail::engine::SceneObject* carrier = first.Owner();
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(carrier->Name(), "Single");
    first.Clear();

    assets->tabjson["SensitiveFilter"] = "cd_1";
    SensitiveMgr& second = SensitiveMgr::Instance();
    EXPECT_FALSE(second.isInit);
    EXPECT_EQ(second.SensitiveFilter("ab cd"), "ab cd");
    second.Init();
    EXPECT_EQ(second.SensitiveFilter("ab cd"), "ab **");
    EXPECT_EQ(second.Owner(), carrier);
}

TEST_F(SensitiveMgrTest, AWordAddedAfterAFilterIsFoundByTheNext) {
    SensitiveMgr& mgr = SensitiveMgr::Instance();
    mgr.SensitiveRootAddWord("ab");
    EXPECT_EQ(mgr.SensitiveFilter("ab cd"), "** cd");
    mgr.SensitiveRootAddWord("cd");
    EXPECT_EQ(mgr.SensitiveFilter("ab cd"), "** **");
}

// The filter on UTF-8 text gives what masking the text's code units through the
// node trie gives, for texts of words, near-words, skipped characters, surrogate
// pairs (whole and cut) and invalid bytes.
TEST_F(SensitiveMgrTest, FilterAgreesWithMaskingTheUnitsThroughTheNodeTrie) {
    SensitiveMgr& mgr = SensitiveMgr::Instance();
    const std::vector<std::string> words = {"海盗", "海盗船", "😀船", "a😀", "ab", "b", "\xED\xA0\xBD", "盗"};
    for (const std::string& w : words) {
        mgr.SensitiveRootAddWord(w);
    }
    const std::vector<std::string> pieces = {
        "海", "盗",   "船",           "😀",        "😁",           "a", "b", " ", "&", "｜",
        "x",  "\xFF", "\xED\xA0\xBD", "\xF0\x9F", "\xEF\xBF\xBD"};
    uint32_t seed = 12345;
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        for (int k = 0; k < 1 + round % 9; ++k) {
            seed = seed * 1103515245u + 12345u;
            text += pieces[(seed >> 16) % pieces.size()];
        }
        std::u16string units = farsail::utf16::FromUtf8(text);
        std::string expected =
            farsail::sensitive::MaskWords(*mgr.SensitiveRoot, units) ? farsail::utf16::ToUtf8(units) : text;
        ASSERT_EQ(mgr.SensitiveFilter(text), expected) << "text \"" << text << "\"";
    }
}

// Nodes put into the trie directly may hold half a surrogate pair: the filter then
// masks that half and writes the other as U+FFFD, as the text of the units would.
TEST_F(SensitiveMgrTest, AWordEndingInHalfAPairWritesTheOtherHalfAsReplacement) {
    SensitiveMgr& mgr = SensitiveMgr::Instance();
    auto a = std::make_shared<FilterNope>();
    auto high = std::make_shared<FilterNope>();
    high->setEndWord(true);
    a->addSubNode(u'\xD83D', high);
    mgr.SensitiveRoot->addSubNode(u'a', a);
    EXPECT_EQ(mgr.SensitiveFilter("xa😀y"), "x**\xEF\xBF\xBDy");
}

}  // namespace
