/*
 * Checks translation lookup, text cutting, path handling, character tests and the file helpers
 * used by tooling. Translation tests install a fake language first and then add dictionaries one
 * at a time, because a dictionary that is not built yet and a key that is not in it are separate
 * situations, both of which must hand back the source text. Text tests are mostly pure calls whose
 * lengths and positions count UTF-16 units although the strings are UTF-8. The file test works in
 * a temporary directory, and its steps depend on the files left by the steps before.
 */
#include "util/StringTool.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "common/ConfigScope.h"
#include "common/FailingFileCalls.h"
#include "common/FakeTranslations.h"
#include "common/LogCapture.h"
#include "common/TempDir.h"
#include "platform/base/FileUtil.h"

using farsail::engine::LogLevel;
using farsail::testing::FakeTranslations;
using farsail::testing::LogCapture;

// ---- translation ----

TEST(StringToolTranslation, TitleReplacedInSimplifiedChineseExceptChannels9And10) {
    // The title occurs twice, so replacing just the first occurrence would fail the test.
    const std::string text = "欢迎来到远帆纪事，远帆纪事等你";
    struct Case {
        int channel;
        std::string expected;
    } cases[] = {
        {1, "欢迎来到潮声谣，潮声谣等你"}, {9, text}, {10, text}, {11, "欢迎来到潮声谣，潮声谣等你"}};
    for (const auto& c : cases) {
        FakeTranslations fake(Language::chinese, c.channel);
        // This entry has exactly the text looked up as its key, so any dictionary read would show
        // in the result.
        fake.Build(&TableMgr::gameMscs)[text] = "dictionary is not read in simplified Chinese";
        EXPECT_EQ(StringTool::ChangeTextStr(text), c.expected) << c.channel;
    }
}

// The lookup has to go by whether the key exists, not by whether the value is empty: "空" is found
// and gives "", while the title is not found and comes back as it went in.
TEST(StringToolTranslation, OtherLanguagesUseGameDictionaryAndKeepTitle) {
    for (Language language : {Language::FChinese, Language::English}) {
        FakeTranslations fake(language, 1);
        EXPECT_EQ(StringTool::ChangeTextStr("远帆纪事"), "远帆纪事") << "no dictionary yet";
        fake.Build(&TableMgr::gameMscs)["确定"] = "OK";
        fake.Build(&TableMgr::gameMscs)["空"] = "";
        EXPECT_EQ(StringTool::ChangeTextStr("确定"), "OK");
        EXPECT_EQ(StringTool::ChangeTextStr("空"), "") << "an empty translation is shown as empty";
        EXPECT_EQ(StringTool::ChangeTextStr("远帆纪事"), "远帆纪事");
    }
}

TEST(StringToolTranslation, NullGivesEmptyEverywhere) {
    for (Language language : {Language::chinese, Language::FChinese, Language::English}) {
        FakeTranslations fake(language, 1);
        // Without RepeatIds, ChangeConfigStr hands back its text early, so the table is built to
        // put these calls past that condition.
        fake.Build(&TableMgr::RepeatIds);
        EXPECT_EQ(StringTool::ChangeTextStr(std::nullopt), "");
        EXPECT_EQ(StringTool::ChangeConfigStr(std::nullopt, "a_1_name"), "");
        EXPECT_EQ(StringTool::ChangeConfigStr("", "a_1_name"), "");
        EXPECT_EQ(StringTool::ChangePrefabStr(std::nullopt), "");
        EXPECT_EQ(StringTool::ChangeGuideStr(std::nullopt), "");
        EXPECT_EQ(StringTool::ChangeActiveStr(std::nullopt), "");
    }
}

// The redirect is a single step: hero_1_name leads to hero_2_name and its text "Second", although
// hero_2_name has a redirect of its own. hero_3_name has no redirect and is looked up directly;
// hero_9_name is in neither table and falls back to the source text.
TEST(StringToolTranslation, ConfigRedirectsOnceThroughRepeatIds) {
    FakeTranslations fake(Language::English);
    auto& repeat = fake.Build(&TableMgr::RepeatIds);
    repeat["hero_1_name"] = "hero_2_name";
    repeat["hero_2_name"] = "hero_3_name";
    auto& config = fake.Build(&TableMgr::configMscs);
    config["hero_2_name"] = "Second";
    config["hero_3_name"] = "Third";
    EXPECT_EQ(StringTool::ChangeConfigStr("英雄", "hero_1_name"), "Second");
    EXPECT_EQ(StringTool::ChangeConfigStr("英雄", "hero_3_name"), "Third");
    EXPECT_EQ(StringTool::ChangeConfigStr("英雄", "hero_9_name"), "英雄");
}

// RepeatIds is the gate: the config entry already exists at the first call, yet it is used only
// after RepeatIds has been built.
TEST(StringToolTranslation, ConfigBeforeTablesReturnsTextAndLogsNothing) {
    LogCapture log;
    {
        FakeTranslations fake(Language::English);
        fake.Build(&TableMgr::configMscs)["a_1_b"] = "never";
        EXPECT_EQ(StringTool::ChangeConfigStr("pub text", "a_1_b"), "pub text");
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        fake.Build(&TableMgr::RepeatIds);
        EXPECT_EQ(StringTool::ChangeConfigStr("pub text", "a_1_b"), "never");
        EXPECT_EQ(StringTool::ChangeConfigStr("pub", "x"), "pub");
    }
    // The count was still zero before RepeatIds was built, so both errors arise after that point.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "dd"));
}

// The last two lookups use a key held by another dictionary and must miss, which shows that the
// three are not searched together. Unlike the game dictionary, these are read in simplified
// Chinese too.
TEST(StringToolTranslation, PrefabGuideActiveUseTheirOwnDictionary) {
    FakeTranslations fake(Language::chinese);
    EXPECT_EQ(StringTool::ChangePrefabStr("背包"), "背包");
    fake.Build(&TableMgr::prefabMscs)["背包"] = "Bag";
    fake.Build(&TableMgr::guideMscs)["点击"] = "Tap";
    fake.Build(&TableMgr::activeConfigMscs)["活动"] = "Event";
    EXPECT_EQ(StringTool::ChangePrefabStr("背包"), "Bag");
    EXPECT_EQ(StringTool::ChangeGuideStr("点击"), "Tap");
    EXPECT_EQ(StringTool::ChangeActiveStr("活动"), "Event");
    EXPECT_EQ(StringTool::ChangeGuideStr("背包"), "背包");
    EXPECT_EQ(StringTool::ChangeActiveStr("点击"), "点击");
}

// The template with its raw placeholders is the dictionary key, so arguments must go in after the
// lookup. Doubled braces in a template come out as single ones.
TEST(StringToolTranslation, FormattingFillsAfterTranslation) {
    FakeTranslations fake(Language::English);
    EXPECT_EQ(StringTool::ChangeTextStr1("{0}解锁", 5), "5解锁");
    fake.Build(&TableMgr::gameMscs)["{0}级{1}"] = "Lv {0} {1} {{ok}}";
    EXPECT_EQ(StringTool::ChangeTextStr2("{0}级{1}", -12, "x"), "Lv -12 x {ok}");
    // Placeholders may be reordered and repeated: {2} is True, {1} is 2, {0} is a, and {1} is 2
    // again. A bool prints with a capital letter.
    EXPECT_EQ(StringTool::ChangeTextStr3("{2}{1}{0}{1}", "a", 2LL, true), "True2a2");
}

// One bad placeholder does not spoil the rest: {1} has no argument and {x is not closed, so both
// stay as typed while {0} is still filled.
TEST(StringToolTranslation, BadPlaceholderKeptAndLogged) {
    LogCapture log;
    FakeTranslations fake(Language::chinese);
    EXPECT_EQ(StringTool::ChangeTextStr1("{1}和{0}{x", 7), "{1}和7{x");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "{1}和{0}{x"));
}

// ---- cutting and splitting ----

TEST(StringToolText, CuttingCountsUtf16Units) {
    // A count equal to the length empties the text, but a larger one leaves it whole.
    EXPECT_EQ(StringTool::CutLast("abc", 3), "");
    EXPECT_EQ(StringTool::CutLast("abc", 4), "abc");
    // The emoji is a surrogate pair, so cutting two units removes exactly that one character.
    EXPECT_EQ(StringTool::CutLast("远帆😀", 2), "远帆");
    EXPECT_EQ(StringTool::CutBeginLast("\"远帆\""), "远帆");
    EXPECT_EQ(StringTool::CutBeginLast(""), "");
    EXPECT_EQ(StringTool::CutBeginLast("\"\""), "");
}

// The number says how many pieces to drop from the end, and the separator after the kept part
// stays. Dropping all three is valid and silent; dropping four is an error that returns the input.
TEST(StringToolText, CutDirKeepsLeadingPieces) {
    LogCapture log;
    EXPECT_EQ(StringTool::CutDir("a/b/c", 1), "a/b/");
    EXPECT_EQ(StringTool::CutDir("a/b/c", 3), "");
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(StringTool::CutDir("a/b/c", 4), "a/b/c");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "裁剪长度大于最大长度"));
}

TEST(StringToolText, SpitFamily) {
    EXPECT_EQ(StringTool::GetSpit("a_b_c", '_', 1), "a_b");
    EXPECT_EQ(StringTool::GetSpit("a_b_c", '_', 3), "");
    EXPECT_EQ(StringTool::GetSpitUpLast("a_b_c", '_'), "a_b");
    // Pieces from the index onward are each followed by the separator, including the last.
    EXPECT_EQ(StringTool::GetSpitByIndex("a|b|c", 1, '|'), "b|c|");
    EXPECT_EQ(StringTool::GetSpitByIndex("a|b|c", 3, '|'), "");
    // Both results are the text's UTF-16 length plus two: 3 + 2 here, and 2 + 2 below, where the
    // Chinese character counts as one unit.
    EXPECT_EQ(StringTool::GetSpitLen("a|b", '|'), 5);
    EXPECT_EQ(StringTool::GetSpitLen("远|", '|'), 4);
    EXPECT_EQ(StringTool::GetSpitLast("x/y/z.png", '/'), "z.png");
    EXPECT_EQ(StringTool::GetSpitLast("a|", '|'), "");
    EXPECT_EQ(StringTool::GetSpitLastDir("x/y/z.png", '/'), "y");
    EXPECT_EQ(StringTool::GetSpitLastDirAndFile("x/y/z.png", '/'), "y/z.png");
    // The separator is one UTF-16 unit but three bytes in UTF-8, so splitting by bytes would not
    // work.
    EXPECT_EQ(StringTool::GetSpitLastDirAndFile("甲↕乙↕丙", u'↕'), "乙↕丙");
}

TEST(StringToolText, TrimRemovesUnicodeWhiteSpace) {
    EXPECT_EQ(StringTool::Trim(" \t\u3000a b\u00A0\r\n"), "a b");
    EXPECT_EQ(StringTool::Trim("   "), "");
    EXPECT_EQ(StringTool::Trim("远"), "远");
}

// ---- file names and asset paths ----

TEST(StringToolText, FileNamesAndPaths) {
    // The name ends at the first dot, not the last, so .tar.gz goes as a whole.
    EXPECT_EQ(StringTool::GetFileNameByPath("a\\b\\c.tar.gz"), "c");
    EXPECT_EQ(StringTool::GetFileNameByPath("a/b/noext"), "noext");
    EXPECT_EQ(StringTool::GetFileNameByPatHhaveEnd("a\\b\\c.png"), "c.png");
    EXPECT_EQ(StringTool::CutPathByLast("a/b/c.png", 7), "a/b");
    EXPECT_EQ(StringTool::CutPathHaveBegin("x/Assets/Res/a", "Res"), "Res/a");
    EXPECT_EQ(StringTool::AddFileUpDir("a/b/c.png"), "a/b/UICommon_b_c.png");
    EXPECT_EQ(StringTool::GetEngineAssetPath(" D:\\proj\\Assets\\Res\\a.png "), "Assets/Res/a.png");
    // A path without an Assets part gets it put in front, where the previous one is cut down to
    // it.
    EXPECT_EQ(StringTool::GetEngineAssetPath("Res/a.png"), "Assets/Res/a.png");
    EXPECT_EQ(StringTool::GetEngineAssetPathByLower("/p/assets/Res/a.png"), "Assets/Res/a.png");
    EXPECT_EQ(StringTool::GetEngineAssetPathLow("/P/Assets/Res/A.png"), "assets/res/a.png");
    farsail::testing::ConfigScope scope;
    // The data path already ends in Assets, so the one that starts the engine path must not appear
    // twice.
    scope.host->dataPath = "/data/proj/Assets";
    EXPECT_EQ(StringTool::GetFullPathByEnginePath("Assets\\Res\\a.png"), "/data/proj/Assets/Res/a.png");
}

TEST(StringToolText, RemoveChineseCleansMarkedPieces) {
    EXPECT_EQ(StringTool::RemoveChinese("ui\\a_b-c#d\\图_1-2#3.png\\x_1-2#3.png\\plain.png"),
              "/ui/a/图.png/x_1-2#3.png/plain.png");
    EXPECT_EQ(StringTool::RemoveChinese("a_b-c#d_e/图#x-y_z.png"), "/a_b-c#d/图#x-y.png");
    EXPECT_EQ(StringTool::RemoveLastChinese("a_b/c_d"), "a_b/c");
    EXPECT_EQ(StringTool::RemoveLastChinese("a_b/图_1.png"), "a_b/图.png");
    EXPECT_EQ(StringTool::RemoveLastChinese("a_b/x_1.png"), "a_b/x_1.png");
    EXPECT_EQ(StringTool::RemoveLastChinese("a/plain"), "a/plain");
}

// ---- character classes ----

TEST(StringToolText, CharacterClasses) {
    EXPECT_TRUE(StringTool::isChinese(u'\u4E00'));
    EXPECT_TRUE(StringTool::isChinese(u'\u9FA5'));
    EXPECT_FALSE(StringTool::isChinese(u'\u9FA6'));
    EXPECT_TRUE(StringTool::isHaveChinese("ab远"));
    EXPECT_FALSE(StringTool::isHaveChinese("abc、"));
    // GetChinese returns everything from the first Chinese character on, so the trailing c is
    // included; CutChinese returns what stands before it. Without Chinese both give an empty text.
    EXPECT_EQ(StringTool::GetChinese("ab远帆c"), "远帆c");
    EXPECT_EQ(StringTool::GetChinese("abc"), "");
    EXPECT_EQ(StringTool::CutChinese("😀ab远帆c"), "😀ab");
    EXPECT_EQ(StringTool::CutChinese("abc"), "");
    // This tests for Korean Hangul; Chinese characters do not count.
    EXPECT_TRUE(StringTool::IsHan("x한y"));
    EXPECT_FALSE(StringTool::IsHan("远帆😀"));
    EXPECT_EQ(StringTool::RemoveNum("a1b22远3"), "ab远");
    EXPECT_EQ(StringTool::GetNum("a1b22远3"), "1223");
}

// IsInt checks the form alone, so a lone sign and leading zeros pass. IsNum is narrower and
// refuses signs, "0" and "012". Full-width digits fail both.
TEST(StringToolText, IntAndNumTests) {
    struct Case {
        std::optional<std::string_view> text;
        bool isInt;
        bool isNum;
    } cases[] = {{std::nullopt, false, false}, {"", false, false},    {"-", true, false},
                 {"+12", true, false},         {"012", true, false},  {"0", true, false},
                 {"120", true, true},          {"1.5", false, false}, {"12 ", false, false},
                 {"１２", false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(StringTool::IsInt(c.text), c.isInt) << c.text.value_or("<null>");
        EXPECT_EQ(StringTool::IsNum(c.text), c.isNum) << c.text.value_or("<null>");
    }
}

// ---- white space, markers, digest, join ----

TEST(StringToolText, SpacesAndLineBreaks) {
    {
        FakeTranslations english(Language::English);
        EXPECT_EQ(StringTool::ChangeSpace("a b\u3000c"), "a b\u3000c");
    }
    FakeTranslations chinese(Language::chinese);
    EXPECT_EQ(StringTool::ChangeSpace("a b\u3000c"), "a\u00A0b\u00A0c");
    EXPECT_EQ(StringTool::ChangeSpaceFlag("a b c"), "a♣b♣c");
    // The two typed characters /n and a real line break both become two line breaks, so the next
    // text ends up with two pairs.
    EXPECT_EQ(StringTool::ChangeLineN("a/nb"), "a\n\nb");
    EXPECT_EQ(StringTool::ChangeLineN("a\nb/n"), "a\n\nb\n\n");
    EXPECT_EQ(StringTool::AddKuoHao("宝箱"), "【宝箱】");
}

TEST(StringToolText, SubstringsBetweenLiteralMarkers) {
    EXPECT_EQ(StringTool::SubstringSingle("x[a]y[b\n]z", "[", "]"), "a");
    // No match gives the same empty text as an empty pair of markers would.
    EXPECT_EQ(StringTool::SubstringSingle("nothing", "[", "]"), "");
    EXPECT_EQ(StringTool::SubstringMultiple("x[a]y[b\n]z[]", "[", "]"),
              (std::vector<std::string>{"a", "b\n", ""}));
    // Markers are literal text, not patterns.
    EXPECT_EQ(StringTool::SubstringSingle("a.*b(c)d.*e", ".*", ".*"), "b(c)d");
    EXPECT_EQ(StringTool::SubstringMultiple("<<远>>帆<<纪>>", "<<", ">>"),
              (std::vector<std::string>{"远", "纪"}));
}

TEST(StringToolText, Md5AndJoin) {
    EXPECT_EQ(StringTool::MD5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(StringTool::MD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    std::vector<int> none;
    EXPECT_EQ(StringTool::Join(",", none, [](int v) { return std::to_string(v); }), "");
    std::vector<int> three{1, 2, 3};
    // The function runs on each element before joining, and the separator goes only between
    // elements.
    EXPECT_EQ(StringTool::Join("、", three, [](int v) { return std::to_string(v * 2); }), "2、4、6");
}

// ---- tooling files ----

TEST(StringToolFiles, SaveCopyListAndCompare) {
    farsail::testing::TempDir dir;
    LogCapture log;
    std::string root = dir.path().string();
    // The directories do not exist yet, so saving has to create them.
    StringTool::SaveFile(root + "/A/ui/one.prefab", "1");
    StringTool::SaveFile(root + "/A/two.prefab", "2");
    StringTool::SaveFile(root + "/B/ui/one.prefab", "1");
    StringTool::SaveFile(root + "/B/ui/three.prefab", "3");
    StringTool::SaveFile(root + "/B/ui/three.prefab.meta", "m");
    StringTool::SaveFile(root + "/B/z.txt", "t");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "createFile:"));

    EXPECT_EQ(StringTool::GetAllFileNameNoToLower(root + "/B", ".prefab"),
              (std::vector<std::string>{root + "/B/ui/one.prefab", root + "/B/ui/three.prefab"}));
    // Lists files of the first tree that the second lacks: one.prefab is in both, three.prefab
    // only in B.
    EXPECT_EQ(StringTool::GetNoHaveFilePathsIn(root + "/B", root + "/A"),
              (std::vector<std::string>{root + "/B/ui/three.prefab"}));

    StringTool::CopyFile(root + "/B/z.txt", root + "/B/y.txt");
    std::ifstream copied(root + "/B/y.txt");
    std::string content;
    copied >> content;
    EXPECT_EQ(content, "t");
    // Cleared so that a message from the first copy cannot satisfy the check on the second.
    log.Clear();
    StringTool::CopyFile(root + "/B/z.txt", root + "/B/y.txt");
    EXPECT_TRUE(log.Contains(LogLevel::Info, root + "/B/z.txt:" + root + "/B/y.txt")) << "no overwrite";

    // A full disk: the save keeps the old file and says so; the copy leaves no file.
    {
        farsail::testing::DiskFull full;
        log.Clear();
        StringTool::SaveFile(root + "/B/z.txt", "new");
        EXPECT_TRUE(log.Contains(LogLevel::Error, "No space left on device"));
        StringTool::CopyFile(root + "/B/z.txt", root + "/B/x.txt");
        EXPECT_TRUE(log.Contains(LogLevel::Info, root + "/B/z.txt:" + root + "/B/x.txt"));
    }
    EXPECT_EQ(*farsail::ReadFileBytes(root + "/B/z.txt"), "t");
    EXPECT_FALSE(std::filesystem::exists(root + "/B/x.txt"));

    // Deletes the contents but leaves the directory itself in place.
    StringTool::DelDirectory(root + "/B");
    EXPECT_TRUE(std::filesystem::is_directory(root + "/B"));
    EXPECT_TRUE(std::filesystem::is_empty(root + "/B"));
}
