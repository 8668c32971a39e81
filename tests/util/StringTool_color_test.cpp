/*
 * Checks the helpers that add rich-text tags, remove them and break lines around them, mostly by
 * comparing whole output strings. Tests that depend on table rows or on the language set these up
 * through a scope object before the first call. The loops over cases print the input, so a failure
 * names its row.
 */
#include <gtest/gtest.h>

#include "common/ConfigScope.h"
#include "common/LookupsScope.h"
#include "util/ColorTool.h"
#include "util/StringTool.h"

using farsail::testing::LookupsScope;

TEST(StringToolRichText, Wrappers) {
    EXPECT_EQ(StringTool::ChangeColor("a", "123456"), "<color=#123456>a</color>");
    EXPECT_EQ(StringTool::ChangeSize("a", 30), "<size=30>a</size>");
    // The number overload has to keep the sign.
    EXPECT_EQ(StringTool::ChangeSize(-7, 30), "<size=30>-7</size>");
    EXPECT_EQ(StringTool::ChangeColorByQuality("a", 3), "<color=#7C8DFFFF>a</color>");
    EXPECT_EQ(StringTool::ChangeColorByQuality("a", 1), "<color=#e5e5e5>a</color>");
    EXPECT_EQ(StringTool::ChangeColorByType("a", "1001", 6), "<color=#FF5151FF>a</color>");
    // Index 0 is the same as ChangeOne, and an index without a colour, here 5, returns the text
    // without a tag instead of failing.
    EXPECT_EQ(StringTool::ChangeColorByIndex("a", 0), StringTool::ChangeOne("a"));
    EXPECT_EQ(StringTool::ChangeColorByIndex("a", 2), "<color=#81FF97FF>a</color>");
    EXPECT_EQ(StringTool::ChangeColorByIndex("a", 5), "a");
    EXPECT_EQ(StringTool::ChangeFadeColor("a"), "<color=#00000000>a</color>");
    // Compared with each other rather than with a literal, so the shared colour may change but the
    // two must stay equal.
    EXPECT_EQ(StringTool::ChangeYellowName("a"), StringTool::ChangeYellowColor02("a"));
}

TEST(ColorToolTable, CodeFromBaseColorRows) {
    LookupsScope scope;
    // The rows have to be there before the first call. The codes c1, c10 and c9 show which row
    // each helper reads.
    scope.FillBaseColors();
    EXPECT_EQ(ColorTool::ChangeGreen("x str"), "<color=#c1>x str</color>");
    EXPECT_EQ(ColorTool::ChangeWhite("a"), "<color=#c10>a</color>");
    EXPECT_EQ(ColorTool::ChangeRed2("a"), "<color=#c9>a</color>");
}

TEST(StringToolRichText, RemoveColor) {
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"<color=#ff0000>红</color>字", "红字"},
        {"<color=#1>a</color><color=#2>b</color>", "ab"},
        {"x<color=#1>a</color>y<color=#1>b</color>", "xayb"},
        {"<color=#1>a", "a"},
        {"a<color b", "a<color b"},
        {"<size=3>a</size>", "<size=3>a</size>"},
    };
    for (auto c : cases) {
        EXPECT_EQ(StringTool::RemoveColor(std::string_view(c.in)), c.out) << c.in;
    }
    // A missing text and an empty one both give an empty string.
    EXPECT_EQ(StringTool::RemoveColor(std::nullopt), "");
    EXPECT_EQ(StringTool::RemoveColor(std::string_view("")), "");
}

TEST(StringToolRichText, RemoveRichTextOnePass) {
    EXPECT_EQ(StringTool::RemoveRichText("a<b>x</b>c<size=4>y</size>"), "axcy");
    EXPECT_EQ(StringTool::RemoveRichText("<color=#f>t</color>"), "t");
    EXPECT_EQ(StringTool::RemoveRichText("<B>x</B>"), "<B>x</B>") << "upper-case names are left";
    // The outer pair is removed and the inner one is left. StripRichTextTags, tested below,
    // removes nested tags as well.
    EXPECT_EQ(StringTool::RemoveRichText("<b><i>x</i></b>"), "<i>x</i>") << "one pass only";
}

TEST(StringToolRichText, InsertLineSkipsColourTags) {
    farsail::testing::ConfigScope config;
    // The break rule depends on the language: Chinese breaks after a number of visible characters,
    // English only at spaces.
    Config::language = Language::chinese;
    EXPECT_EQ(StringTool::InsertLine("一二三四五六七", 3), "一二三\n四五六\n七");
    // A text that fits exactly gets no trailing break.
    EXPECT_EQ(StringTool::InsertLine("一二三", 3), "一二三");
    // The tag's characters are not counted; the closing tag stays on its line.
    EXPECT_EQ(StringTool::InsertLine("一<color=#ff7679>二三</color>四五六七", 3),
              "一<color=#ff7679>二三</color>\n四五六\n七");
    // The second visible character fills the line, yet the break waits until after "</color>", so
    // each tag pair stays on one line.
    EXPECT_EQ(StringTool::InsertLine("<color=#1>一二</color><color=#2>三四</color>五六", 2),
              "<color=#1>一二</color>\n<color=#2>三四</color>\n五六");
}

// A break that would leave '【' last on a line, or part it from the term after it, moves in front
// of the bracket. In the last case '【' already starts the line, so the break comes after "【剑"; the
// next line is then only "】", since the following '【' moves down.
TEST(StringToolRichText, InsertLineKeepsBracketWithItsTerm) {
    farsail::testing::ConfigScope config;
    Config::language = Language::chinese;
    // Nineteen characters of three bytes each, so a bracket appended to them is visible character
    // 20.
    std::string line;
    for (int i = 0; i < 19; ++i) {
        line += "字";
    }
    // '【' at visible position 20: the break goes before it.
    EXPECT_EQ(StringTool::InsertLine(line + "【剑】尾", 20), line + "\n【剑】尾");
    // '【' at visible position 19.
    std::string short18 = line.substr(0, 18 * 3);
    // 18 * 3 = 54 bytes keep 18 whole characters. The bracket is then number 19 and "剑" number 20,
    // which would leave "】" for the next line.
    EXPECT_EQ(StringTool::InsertLine(short18 + "【剑】尾", 20), short18 + "\n【剑】尾");
    // A '【' at a line's start stays there rather than leaving an empty line.
    EXPECT_EQ(StringTool::InsertLine("【剑】【剑】", 2), "【剑\n】\n【剑\n】");
}

TEST(StringToolRichText, InsertLineInEnglishBreaksAtSpaces) {
    farsail::testing::ConfigScope config;
    Config::language = Language::English;
    // The width is a minimum here: after three characters the line runs on to the next space,
    // which then starts the new line.
    EXPECT_EQ(StringTool::InsertLine("abcd efgh ijkl", 3), "abcd\n efgh\n ijkl");
    EXPECT_EQ(StringTool::InsertLine("abcdefgh", 3), "abcdefgh") << "no space: no break at the end";
    // The space after "ab" comes before the width is reached, and the break does not go back to
    // it.
    EXPECT_EQ(StringTool::InsertLine("ab cdefghij", 5), "ab cdefghij");
}

// Unlike RemoveRichText, this takes tags in any case and nested ones. Taking "<b>" out of
// "<co<b>lor=#f>x" forms a new colour tag, which has to go too. Brackets that form no known tag,
// as in "a <3 b > c" or "<bold>", stay.
TEST(StripRichTextTags, PlayerTextCannotCarryMarkup) {
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"<color=#ff0000>王</color>", "王"},
        {"<SIZE=80>big</size>", "big"},
        {"<b><i>x</i></b>", "x"},
        {"<co<b>lor=#f>x", "x"},
        {"<quad material=1 size=20>", ""},
        {"a <3 b > c", "a <3 b > c"},
        {"[power]", "[power]"},
        {"<bold>", "<bold>"},
    };
    for (auto c : cases) {
        EXPECT_EQ(farsail::StripRichTextTags(c.in), c.out) << c.in;
    }
}
