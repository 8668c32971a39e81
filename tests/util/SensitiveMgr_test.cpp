#include "util/SensitiveMgr.h"

#include <gtest/gtest.h>

#include "common/LogCapture.h"

using farsail::engine::LogLevel;
using farsail::testing::LogCapture;

namespace {

// Installs an in-memory word list for the lifetime of the object.
class WordList {
public:
    explicit WordList(std::optional<std::string> text) {
        farsail::sensitive::SetWordListSource([this](std::string_view path) {
            requested = std::string(path);
            return m_text;
        });
        m_text = std::move(text);
    }
    ~WordList() { farsail::sensitive::SetWordListSource({}); }
    void Set(std::optional<std::string> text) { m_text = std::move(text); }
    std::string requested;

private:
    std::optional<std::string> m_text;
};

SensitiveMgr FilterWith(const std::string& list) {
    WordList words(list);
    SensitiveMgr mgr;
    mgr.Init();
    return mgr;
}

}  // namespace

TEST(SensitiveMgr, MasksWordsByTheScanRules) {
    WordList words("ab_1|abcd_2|c_3|bd_4");
    SensitiveMgr mgr;
    mgr.Init();
    EXPECT_EQ(words.requested, "SensitiveFilter");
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

TEST(SensitiveMgr, MasksOneStarPerUtf16CodeUnit) {
    SensitiveMgr mgr = FilterWith("海盗_1|😀船_2");
    EXPECT_EQ(mgr.SensitiveFilter("大海盗来了"), "大**来了");
    EXPECT_EQ(mgr.SensitiveFilter("看😀船!"), "看***!");  // a surrogate pair is two units
    // Text that contains no word keeps its exact bytes, invalid ones included.
    EXPECT_EQ(mgr.SensitiveFilter("ok\xFF"), "ok\xFF");
}

TEST(SensitiveMgr, WordListEntriesFollowTheListFormat) {
    EXPECT_EQ(farsail::sensitive::ParseWordList("ab_1|ab_1_2|x|xy|_9|cd_|ef_1\n|||g_h"),
              (std::vector<std::string>{"ab", "", "cd", "ef", "g"}));
    // An entry of one code unit is ignored even when it is several bytes long.
    EXPECT_TRUE(farsail::sensitive::ParseWordList("海|😀_").size() == 1);

    SensitiveMgr mgr = FilterWith("ab_1_2|x|y_1|z");
    EXPECT_EQ(mgr.SensitiveFilter("ab x y z"), "ab x * z");
}

TEST(SensitiveMgr, AddingSkipsSpacesAndRepeats) {
    SensitiveMgr mgr;
    mgr.SensitiveRootAddWord("a b");
    mgr.SensitiveRootAddWord("a b");
    mgr.SensitiveRootAddWord("   ");  // marks only the root: matches nothing
    EXPECT_EQ(mgr.hasAddStr.size(), 2u);
    EXPECT_EQ(mgr.SensitiveFilter("ab"), "**");
    EXPECT_EQ(mgr.SensitiveFilter("   x"), "   x");
    EXPECT_EQ(mgr.SensitiveRoot->subNodes.size(), 1u);
}

TEST(SensitiveMgr, MissingWordListIsLoggedAndFiltersNothing) {
    for (const std::optional<std::string>& list :
         {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        WordList words(list);
        LogCapture log;
        SensitiveMgr mgr;
        mgr.Init();
        EXPECT_TRUE(mgr.isInit);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Res/tabjson/SensitiveFilter"));
        EXPECT_EQ(mgr.SensitiveFilter("ab"), "ab");
    }
    LogCapture log;
    SensitiveMgr withoutSource;
    withoutSource.Init();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "SensitiveFilter"));
}

TEST(SensitiveMgr, InitBuildsOnceAndARebuildTakesEveryWordAgain) {
    WordList words("ab_1");
    SensitiveMgr mgr;
    mgr.Init();
    words.Set("cd_1");
    mgr.Init();  // already built: the list is not read again
    EXPECT_EQ(mgr.SensitiveFilter("ab cd"), "** cd");

    words.Set("ab_1|cd_1");
    mgr.InitSensitive();
    EXPECT_EQ(mgr.SensitiveFilter("ab cd"), "** **");
}
