#include <gtest/gtest.h>

#include <set>

#include "common/LogCapture.h"
#include "common/LookupsScope.h"
#include "util/RegexTool.h"

using farsail::testing::LookupsScope;

namespace {
std::string R(const std::string& s) {
    return "<color=#c5>" + s + "</color>";
}
std::string O(const std::string& s) {
    return "<color=#c4>" + s + "</color>";
}
}  // namespace

class ChangeNumColor : public ::testing::Test {
protected:
    // Members are built before the constructor body runs, so scope already exists here, and the
    // colours are filled before a test body starts.
    ChangeNumColor() { scope.FillBaseColors(); }
    LookupsScope scope;
};

TEST_F(ChangeNumColor, GroupsNumbersPercentagesAndBrackets) {
    // Text inside an existing colour tag stays unchanged. Brackets without a number are coloured
    // whole, but [持续3回合] gets only its 3 coloured. In 12%与12 the percentage takes the colour and
    // the bare 12 stays plain.
    struct {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"攻击<color=#1>10</color>", "攻击<color=#1>10</color>"},
        {"提高12.5%伤害", "提高" + R("12.5%") + "伤害"},
        {"12%与12", "" + R("12%") + "与12"},
        {"[铁甲]持续3回合", O("[铁甲]") + "持续" + R("3") + "回合"},
        {"[持续3回合]", "[持续" + R("3") + "回合]"},
        {"1.5倍，15次，5秒", R("1.5") + "倍，" + R("15") + "次，" + R("5") + "秒"},
        {"105与10与5", R("105") + "与" + R("10") + "与" + R("5")},
        {"无数字", "无数字"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RegexTool::ChangeNumColor(c.in), c.out) << c.in;
    }
}

TEST_F(ChangeNumColor, PlaceholderCharactersInTheTextAreKept) {
    // The old placeholders (and private-use characters) in a description do not disturb the colouring.
    std::string in = "‡㉿ 7 \xEE\x80\x80 [x]";
    EXPECT_EQ(RegexTool::ChangeNumColor(in), "‡㉿ " + R("7") + " \xEE\x80\x80 " + O("[x]"));
}

TEST_F(ChangeNumColor, ColoursEveryItemOfALongText) {
    farsail::testing::LogCapture log;
    std::string in;
    std::string expected;
    // Thirty numbers and two brackets make 32 items, more than the 27 strings in spcstr, so a
    // scheme needing one string per item would run out.
    for (int i = 100; i < 130; ++i) {
        in += std::to_string(i) + "、";
        expected += R(std::to_string(i)) + "、";
    }
    in += "[a][b]";
    expected += O("[a]") + O("[b]");
    EXPECT_EQ(RegexTool::ChangeNumColor(in), expected);
    EXPECT_EQ(log.Count(farsail::engine::LogLevel::Error), 0u);
}

TEST(RegexToolToUTF8, EscapesBecomeUnits) {
    // A lone high surrogate becomes U+FFFD, and an escape with fewer than four hex digits is
    // copied as it is.
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {R"(\u4e2d)", "中"},      {R"(\U4E2D文)", "中文"},         {R"(a\u4E2dz)", "a中z"},
        {R"(\ud83d\ude00)", "😀"}, {R"(\u4e2)", R"(\u4e2)"},        {R"(\u4e2g)", R"(\u4e2g)"},
        {R"(\\u0041)", R"(\A)"},  {R"(\ud83d!)", "\xEF\xBF\xBD!"}, {"plain", "plain"},
    };
    for (auto c : cases) {
        EXPECT_EQ(RegexTool::ToUTF8(c.in), c.out) << c.in;
    }
}

TEST(RegexToolToUTF8Json, DecodesOnlyRealEscapesAndKeepsTheJsonValid) {
    // A raw control character, quote or backslash would make the string invalid, and a lone
    // surrogate has no UTF-8 form, so these escapes are kept.
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        {R"({"n":"\u8fdc\u5e06"})", R"({"n":"远帆"})"},
        {R"({"n":"\ud83d\ude00"})", R"({"n":"😀"})"},
        {R"({"n":"\\u0041"})", R"({"n":"\\u0041"})"},  // a typed backslash stays escaped
        {R"({"n":"\\\u0041"})", R"({"n":"\\A"})"},     // an escaped backslash, then an escape
        {R"({"n":"\u000b\u001f\u0000"})", R"({"n":"\u000b\u001f\u0000"})"},  // control characters
        {R"({"n":"\u0022\u005c"})", R"({"n":"\u0022\u005c"})"},              // quote and backslash
        {R"({"n":"\ud83d!"})", R"({"n":"\ud83d!"})"},                        // a lone surrogate
        {R"({"n":"\ude00"})", R"({"n":"\ude00"})"},
        {R"({"n":"\U0041\u004"})", R"({"n":"\U0041\u004"})"},  // not JSON escapes
        {R"({"n":"\"\n"})", R"({"n":"\"\n"})"},
        {"plain", "plain"},
        {"\\", "\\"},
    };
    for (auto c : cases) {
        EXPECT_EQ(RegexTool::ToUTF8Json(c.in), c.out) << c.in;
    }
}

TEST(RegexToolPlaceholders, TheClassicList) {
    ASSERT_EQ(RegexTool::spcstr.size(), 27u);
    EXPECT_EQ(RegexTool::spcstr.front(), "‡");
    EXPECT_EQ(RegexTool::spcstr[7], "@");
    EXPECT_EQ(RegexTool::spcstr.back(), "¤");
    // A set drops repeats, so a size of 27 proves the strings distinct.
    EXPECT_EQ(std::set<std::string>(RegexTool::spcstr.begin(), RegexTool::spcstr.end()).size(), 27u);
}
