/*
 * Checks how numbers turn into display text: shortened amounts, percentages, one-character codes,
 * float recognition and megabyte sizes. The amount tests build tables of rows and hand them to one
 * runner, which installs fake translations for a language and then calls the formatter, so the
 * suffix follows the language in force at the time of the call. The remaining tests call the
 * converters directly and concentrate on rounding and the ends of ranges.
 */
#include <gtest/gtest.h>

#include "common/FakeTranslations.h"
#include "util/StringTool.h"
#include "util/TextTool.h"

using farsail::testing::FakeTranslations;

namespace {

// Simplified and traditional Chinese share one expected text, so a row cannot describe a formatter
// that treats them differently.
struct AmountCase {
    int64_t amount;
    const char* chinese;
    const char* english;
};

// The range is half open. Taking a plain function pointer means an overloaded function needs a
// captureless lambda to pick the overload.
void ExpectEach(const AmountCase* begin, const AmountCase* end, std::string (*fn)(int64_t)) {
    for (Language language : {Language::chinese, Language::FChinese, Language::English}) {
        FakeTranslations fake(language);
        for (const AmountCase* c = begin; c != end; ++c) {
            EXPECT_EQ(fn(c->amount), language == Language::English ? c->english : c->chinese)
                << c->amount << " language " << static_cast<int>(language);
        }
    }
}

}  // namespace

// The quotient is first rounded to seven significant digits, then cut to two decimals: 123456 /
// 10000 = 12.3456 gives 12.34, but 99999999 / 10000 = 9999.9999 has already rounded up to 10000.
TEST(StringToolNumbers, ChangeNumTiersCutAtTwoDecimalsOfTheSevenDigitText) {
    const AmountCase cases[] = {
        {99999, "99999", "99999"},
        {100000, "10万", "100K"},
        {123456, "12.34万", "123.45K"},
        {200000, "20万", "200K"},
        {12345678, "1234.56万", "12345.68K"},
        {99999999, "10000万", "100000K"},
        {100000000, "10000万", "100M"},
        {123456789, "12345.68万", "123.45M"},
        {999999999, "100000万", "1000M"},
        {1000000000, "10亿", "1000M"},
        {1234567890, "12.34亿", "1234.56M"},
        {-500000, "-500000", "-500000"},
        {0, "0", "0"},
    };
    ExpectEach(std::begin(cases), std::end(cases), [](int64_t v) { return StringTool::ChangeNum(v); });
    FakeTranslations chinese(Language::chinese);
    EXPECT_EQ(StringTool::ChangeNum(uint64_t{123456}), "12.34万");
    // The quotient, about 1.8E+11, no longer fits seven digits, so its exponent form is kept
    // whole.
    EXPECT_EQ(StringTool::ChangeNum(uint64_t{18446744073709551615u}), "1.844674E+11亿");
    EXPECT_EQ(*StringTool::ChangeNum(std::string_view(" 1234567890 ")), "12.34亿");
    EXPECT_FALSE(StringTool::ChangeNum(std::string_view("12万")).ok());
    EXPECT_FALSE(StringTool::ChangeNum(std::string_view("")).ok());
}

// Integer division drops the fraction: 123456 / 10000 is 12, where the 64-bit overload gives
// 12.34.
TEST(StringToolNumbers, ChangeNumOfIntUsesTheWholeQuotient) {
    const AmountCase cases[] = {
        {99999, "99999", "99999"},      {123456, "12万", "123K"},      {-500000, "-500000", "-500000"},
        {123456789, "12345万", "123M"}, {2147483647, "21亿", "2147M"},
    };
    ExpectEach(std::begin(cases), std::end(cases),
               [](int64_t v) { return StringTool::ChangeNum(static_cast<int32_t>(v)); });
}

TEST(StringToolNumbers, FixedDivisionForms) {
    const AmountCase w[] = {
        {99999, "99999", "99999"}, {123456, "12万", "123K"}, {-2000000, "-2000000", "-2000000"}};
    ExpectEach(std::begin(w), std::end(w), StringTool::ChangeNumW);
    const AmountCase art[] = {{99999, "99999", "99999"}, {123456, "12w", "123k"}};
    ExpectEach(std::begin(art), std::end(art), StringTool::ChangeNumWArt);
    const AmountCase tenW[] = {{999999, "999999", "999999"}, {1234567, "123w", "1234k"}};
    ExpectEach(std::begin(tenW), std::end(tenW), StringTool::ChangeNumTenWArt);
    // This form shortens negative amounts and leaves the positive one whole; the division
    // truncates toward zero, so -1234567 / 10000 gives -123.
    const AmountCase cut[] = {{5000000, "5000000", "5000000"},
                              {-999999, "-999999", "-999999"},
                              {-1000000, "-100w", "-1000k"},
                              {-1234567, "-123w", "-1234k"}};
    ExpectEach(std::begin(cut), std::end(cut), StringTool::ChangeNumTenWArtCut);
}

// ToPTC keeps near misses apart from the ends: 0.99995 stays at 99.99% and 0.00005 is raised to
// 0.01%.
TEST(StringToolNumbers, Percentages) {
    struct Case {
        double ratio;
        const char* text;
    } ptc[] = {{1, "100%"},        {0, "0"},           {0.99995, "99.99%"}, {0.99989, "99.99%"},
               {0.00005, "0.01%"}, {-0.5, "0.01%"},    {0.5, "50.00%"},     {0.12345, "12.35%"},
               {0.0001, "0.01%"},  {0.99984, "99.98%"}};
    for (const auto& c : ptc) {
        EXPECT_EQ(StringTool::ToPTC(c.ratio), c.text) << c.ratio;
    }
    // Truncates toward zero without a cap, while ModifyToPercentKeepNum below rounds and caps.
    EXPECT_EQ(StringTool::ModifyToPercent(0.125f), "12%");
    EXPECT_EQ(StringTool::ModifyToPercent(0.999f), "99%");
    EXPECT_EQ(StringTool::ModifyToPercent(1.5f), "150%");
    EXPECT_EQ(StringTool::ModifyToPercent(-0.125f), "-12%");
    EXPECT_EQ(StringTool::ModifyToPercentKeepNum(0.12345f, 2), "12.35%");
    EXPECT_EQ(StringTool::ModifyToPercentKeepNum(0.125f, 0), "12%") << "ties to even";
    EXPECT_EQ(StringTool::ModifyToPercentKeepNum(0.135f, 0), "14%");
    EXPECT_EQ(StringTool::ModifyToPercentKeepNum(3.0f, 1), "100%") << "capped at 1";
}

TEST(StringToolNumbers, OneCharCodesAndWidening) {
    struct Case {
        int num;
        const char* code;
    } cases[] = {{-3, "-3"}, {0, "0"}, {9, "9"}, {10, "a"}, {35, "z"}, {36, "A"}, {61, "Z"}, {62, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(StringTool::IntToOneChar(c.num), c.code) << c.num;
    }
    // Not the inverse of IntToOneChar: letters of either case count from 0, and in "7x" the x is
    // ignored.
    EXPECT_EQ(StringTool::OneCharToInt("7x"), 7);
    EXPECT_EQ(StringTool::OneCharToInt("a"), 0);
    EXPECT_EQ(StringTool::OneCharToInt("c"), 2);
    EXPECT_EQ(StringTool::OneCharToInt("A"), 0);
    EXPECT_EQ(StringTool::OneCharToInt("Z"), 25);
    EXPECT_EQ(StringTool::OneCharToInt("#"), 0);
    // The int is sign-extended, so -1 becomes 2^64 - 1.
    EXPECT_EQ(StringTool::TouLong(-1), 18446744073709551615u);
    EXPECT_EQ(StringTool::TouLong(4294967295u), 4294967295u);
}

TEST(StringToolNumbers, FloatTestAndMegabytes) {
    EXPECT_TRUE(StringTool::IsFloat("1.5"));
    EXPECT_TRUE(StringTool::IsFloat(" -2e3 "));
    EXPECT_FALSE(StringTool::IsFloat("1.5f"));
    EXPECT_FALSE(StringTool::IsFloat(""));
    EXPECT_FALSE(StringTool::IsFloat(std::nullopt));
    // A megabyte is 1048576 bytes here: 1100000 / 1048576 is about 1.049, hence 1.0.
    EXPECT_EQ(TextTool::ToMStr(1572864), "1.5M");
    EXPECT_EQ(TextTool::ToMStr(0), "0.0M");
    EXPECT_EQ(TextTool::ToMStr(1100000), "1.0M");
}

TEST(StringToolNumbers, FormatArgumentsUseTheFormatter) {
    FakeTranslations chinese(Language::chinese);
    EXPECT_EQ(StringTool::ChangeTextStr2("{0}/{1}", 1.5f, 0.1), "1.5/0.1");
    EXPECT_EQ(StringTool::ChangeTextStr1("{0}", uint64_t{18446744073709551615u}), "18446744073709551615");
}
