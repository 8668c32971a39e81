/*
 * Checks the text written for floats, doubles and integers, the reading of such text back, and the
 * rounding helpers beside them. Most tests walk a table of input and expected result, while the
 * broader ones sweep generated values against a second opinion: std::to_chars, std::from_chars,
 * std::to_string or another writer of the same library. Results that must match to the last bit,
 * the sign of zero included, are compared with memcmp, since == takes 0.0 and -0.0 as equal. The
 * tests stand alone except for the current culture, which one of them changes and puts back.
 */
#include "platform/base/NumberFormat.h"
#include "platform/base/NumberDigits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace farsail {
namespace {

constexpr float kFloatMax = std::numeric_limits<float>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One row: Format(value, format) must give text. An empty format asks for the default text.
struct FloatCase {
    float value;
    const char* format;
    const char* text;
};

TEST(NumberFormatTest, FloatTexts) {
    // The default text carries at most seven significant digits and turns to an exponent at 1E+07
    // and at 1E-05; 1234567 and 0.0001 are still written plainly. 16777217 has no float of its own
    // and the literal becomes 16777216, which is why "R" shows that number and the default text
    // shows 1.677722E+07. "R" goes past seven digits only where seven would read back as another
    // float, as with 3.40282347E+38. A minus sign is dropped when the digits left are zeros:
    // -0.001 as "F2" is 0.00.
    const FloatCase cases[] = {
        {12345678.0f, "", "1.234568E+07"},
        {0.00001f, "", "1E-05"},
        {0.0001f, "", "0.0001"},
        {0.1f, "", "0.1"},
        {0.6f, "G", "0.6"},
        {16777217.0f, "", "1.677722E+07"},
        {1234567.0f, "", "1234567"},
        {10000000.0f, "", "1E+07"},
        {1e10f, "", "1E+10"},
        {120.0f, "", "120"},
        {2.5f, "", "2.5"},
        {-2.7f, "", "-2.7"},
        {-0.0f, "", "0"},
        {1234566.5f, "", "1234567"},  // exact tie at the 7th digit: away from zero
        {12345678.0f, "g", "1.234568e+07"},
        {kFloatMax, "", "3.402823E+38"},
        {kFloatMax, "R", "3.40282347E+38"},
        {16777217.0f, "R", "16777216"},
        {0.1f, "R", "0.1"},
        {2.675f, "F2", "2.68"},  // 7 digits first: 2.675000
        {1.9999999f, "F6", "2.000000"},
        {12345678.0f, "F6", "12345680.000000"},
        {-0.4f, "F6", "-0.400000"},
        {1.5f, "F1", "1.5"},
        {0.0f, "F1", "0.0"},
        {-0.001f, "F2", "0.00"},
        {12345.678f, "E2", "1.23E+004"},
        {12345.678f, "G3", "1.23E+04"},
        {12345.678f, "G9", "12345.6777"},
        {std::numeric_limits<float>::quiet_NaN(), "", "NaN"},
        {std::numeric_limits<float>::infinity(), "F2", "Infinity"},
        {-std::numeric_limits<float>::infinity(), "", "-Infinity"},
    };
    // EXPECT rather than ASSERT, so that one wrong row does not hide the rows after it; the value
    // and format in the message tell which row failed.
    for (const auto& c : cases) {
        EXPECT_EQ(Format(c.value, c.format), c.text) << c.value << " \"" << c.format << "\"";
    }
}

struct DoubleCase {
    double value;
    const char* format;
    const char* text;
};

TEST(NumberFormatTest, DoubleTexts) {
    // Doubles get fifteen digits where floats get seven, so the exponent starts at 1E+15. 0.1 +
    // 0.2 shows both sides of "R": fifteen digits give 0.3, which reads back as a different
    // double, so seventeen are written. 5e-324 keeps its fifteen digits because they do read back.
    // Rounding comes before grouping: 999.5 as "N0" carries to 1000 and only then gains its
    // separator. A 0.1f widened to double shows the float's error, 0.100000001490116.
    const DoubleCase cases[] = {
        {123456789.0, "", "123456789"},
        {1.0 / 3, "", "0.333333333333333"},
        {0.1 + 0.2, "", "0.3"},
        {0.1 + 0.2, "R", "0.30000000000000004"},
        {static_cast<double>(0.1f), "", "0.100000001490116"},
        {123456789012345.0, "", "123456789012345"},
        {1e15, "", "1E+15"},
        {1e-5, "", "1E-05"},
        {-0.0, "", "0"},
        {2.675, "F2", "2.68"},  // 15 digits first: 2.67500000000000
        {50.0, "F2", "50.00"},
        {0.005, "F2", "0.01"},
        {-0.001, "F2", "0.00"},
        {-1234567.891, "N2", "-1,234,567.89"},
        {999.5, "N0", "1,000"},
        {1234.5, "E", "1.234500E+003"},
        {1234.5, "e3", "1.235e+003"},
        {0.0, "E2", "0.00E+000"},
        {1234.5, "G3", "1.23E+03"},
        {0.1, "G17", "0.10000000000000001"},
        {std::numeric_limits<double>::max(), "R", "1.7976931348623157E+308"},
        {5e-324, "R", "4.94065645841247E-324"},
        {-kInf, "N2", "-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Format(c.value, c.format), c.text) << c.value << " \"" << c.format << "\"";
    }
}

TEST(NumberFormatTest, IntegerTexts) {
    // The literal 2147483648 does not fit an int, so the least value is built by a subtraction.
    // Its magnitude has no positive int32_t either, so a writer that simply negates the value
    // would overflow here.
    EXPECT_EQ(Format(int32_t{-2147483647 - 1}), "-2147483648");
    EXPECT_EQ(Format(int32_t{5}, "D2"), "05");
    // The precision of "D" counts digits and not the sign: -5 as "D2" is three characters long.
    EXPECT_EQ(Format(int32_t{-5}, "D2"), "-05");
    EXPECT_EQ(Format(int32_t{123}, "D2"), "123");
    EXPECT_EQ(Format(int32_t{1234567}, "N0"), "1,234,567");
    EXPECT_EQ(Format(int32_t{-1234567}, "N0"), "-1,234,567");
    EXPECT_EQ(Format(int32_t{5}, "F2"), "5.00");
    // "G" writes an exponent of at least two digits and "E" one of at least three, so the same
    // 12345 gives E+04 here and E+004 in the next line.
    EXPECT_EQ(Format(int32_t{12345}, "G2"), "1.2E+04");
    EXPECT_EQ(Format(int32_t{12345}, "E2"), "1.23E+004");
    EXPECT_EQ(Format(int32_t{255}, "x8"), "000000ff");
    // Hexadecimal shows the two's complement bits at the width of the argument's type: -1 gives
    // eight digits as int32_t and sixteen as int64_t. Widening the value before formatting would
    // change the text.
    EXPECT_EQ(Format(int32_t{-1}, "X"), "FFFFFFFF");
    EXPECT_EQ(Format(int64_t{-1}, "X"), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(Format(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(Format(std::numeric_limits<uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(Format(uint32_t{4294967295u}), "4294967295");
    EXPECT_EQ(Format(int64_t{0}, "N2"), "0.00");
}

// The default text of a 32-bit value is written by its own short writer; the "D" writer
// (the general integer path) must give the same text for every value, in cultures with a
// one-character sign, a longer one and none.
TEST(NumberFormatTest, DefaultIntegerTextIsTheDigitText) {
    // Zero, both signs, changes of digit count and the two ends of int32_t.
    std::vector<int64_t> values = {0, 1, -1, 9, -9, 10, -10, 99, 100, 2147483647, -2147483647 - 1};
    // Adds both neighbours of each power of ten, where the digit count changes, such as 99, 100
    // and 101. The counter is 64 bits wide because the last step takes it to 10^10, past the range
    // of int32_t, before the condition ends the loop.
    for (int64_t p = 10; p <= 1000000000; p *= 10) {
        values.insert(values.end(), {p - 1, p, p + 1, -(p - 1), -p, -(p + 1)});
    }
    uint32_t seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The shift of 0 to 30 bits varies the magnitude. Unshifted 32-bit values would nearly all
        // have nine or ten digits, leaving the short lengths hardly tested.
        values.push_back(static_cast<int32_t>(seed) >> (i % 31));
    }
    NumberFormat tilde;
    tilde.negativeSign = "~";
    NumberFormat minusSign;
    minusSign.negativeSign = "\xE2\x88\x92";
    NumberFormat noSign;
    noSign.negativeSign = "";
    // The signs are one, three and zero bytes long. With the empty sign a negative number reads
    // like its magnitude, and both writers must still agree on it.
    const NumberFormat* cultures[] = {&NumberFormat::Invariant(), &tilde, &minusSign, &noSign};
    for (const NumberFormat* nf : cultures) {
        for (int64_t v : values) {
            const auto i32 = static_cast<int32_t>(v);
            ASSERT_EQ(Format(i32, "", *nf), Format(i32, "D", *nf)) << v;
            // The conversion wraps modulo 2^32, so negative entries become large unsigned values:
            // -1 turns into 4294967295. This is how the upper half of uint32_t is reached.
            const auto u32 = static_cast<uint32_t>(v);
            ASSERT_EQ(Format(u32, "", *nf), Format(u32, "D", *nf)) << u32;
        }
    }
    // The loop above shows only that two of the library's writers agree, and they could share a
    // mistake; std::to_string is an independent reference.
    for (int64_t v : values) {
        ASSERT_EQ(Format(static_cast<int32_t>(v)), std::to_string(static_cast<int32_t>(v)));
        ASSERT_EQ(Format(static_cast<uint32_t>(v)), std::to_string(static_cast<uint32_t>(v)));
    }
}

// Short decimals are read by one exact division; the text must read as the correctly
// rounded reader (std::from_chars) reads it, for every length and point position, and
// narrow to the same float.
TEST(NumberFormatTest, PlainDecimalsReadAsTheCorrectlyRoundedReader) {
    uint64_t seed = 99;
    // A linear congruential step modulo 2^64. The low bits of such a generator repeat after short
    // periods, so the result is taken from the top 31 bits. The fixed seed gives the same texts on
    // each run.
    auto next = [&](uint64_t bound) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return (seed >> 33) % bound;
    };
    // 9007199254740993 is 2^53 + 1, the first whole number that no double holds, so it cannot be
    // read by converting its digits exactly. The other rows cover a bare point at either end,
    // needless zeros, signs and an exponent.
    const char* fixed[] = {"0",
                           "0.0",
                           "-0.0",
                           "1.",
                           "12.5",
                           "0.1",
                           "999999999999999",
                           "9007199254740993",
                           "0.3e1",
                           "-1234.56",
                           "+7.25",
                           ".5",
                           "00012.0500",
                           "123456789012345.6"};
    std::vector<std::string> texts(std::begin(fixed), std::end(fixed));
    for (int i = 0; i < 50000; ++i) {
        std::string text = next(4) == 0 ? "-" : "";
        // One to seventeen digits, on both sides of the limit: fifteen digits always fit the 53
        // bits of a double, while seventeen may not.
        const uint64_t digits = 1 + next(17);
        const uint64_t point = next(digits + 1);  // digits before the point; all: none
        for (uint64_t d = 0; d < digits; ++d) {
            // A point drawn as 0 writes no separator either, because of the d > 0 test. With three
            // digits, a point of 1 gives a text like 4.07, while 0 and 3 both give a plain 407.
            if (d == point && d > 0) {
                text += '.';
            }
            text += static_cast<char>('0' + next(10));
        }
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        double plain = 0;
        const bool read = number::ReadPlainDouble(text, plain);
        // std::from_chars does not accept a leading plus, so the reference starts after it.
        const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
        double exact = 0;
        auto r = std::from_chars(begin, text.data() + text.size(), exact);
        // Both readers must agree on refusal too. The reference counts as a success only if it
        // consumed the whole text, because std::from_chars stops without an error at the first
        // character it cannot use.
        ASSERT_EQ(read, r.ec == std::errc() && r.ptr == text.data() + text.size()) << text;
        if (!read) {
            continue;
        }
        // ReadPlainDouble gives a positive zero for "-0.0" where std::from_chars keeps the sign.
        // The comparison below is by bits, so the reference's zero loses its sign first.
        exact = exact == 0 ? 0.0 : exact;
        ASSERT_EQ(std::memcmp(&plain, &exact, sizeof plain), 0) << text << " " << plain << " " << exact;
        float narrowed = 0;
        ASSERT_TRUE(number::NarrowToFloat(plain, narrowed)) << text;
        EXPECT_EQ(narrowed, static_cast<float>(exact)) << text;
    }
}

TEST(NumberFormatTest, CultureSeparators) {
    NumberFormat comma;
    comma.decimalSeparator = ",";
    comma.groupSeparator = ".";
    EXPECT_EQ(Format(0.6f, "", comma), "0,6");
    EXPECT_EQ(Format(1234567.891, "N2", comma), "1.234.567,89");
    // The decimal separator appears only when a fraction is written; 1E-05 has a single digit and
    // looks the same in this culture.
    EXPECT_EQ(Format(0.00001f, "", comma), "1E-05");
    auto parsed = ParseFloat("0,6", comma);
    // Fatal on failure, because the next line dereferences the result.
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, 0.6f);
    EXPECT_FALSE(ParseFloat("0,6,1", comma));
    EXPECT_EQ(*ParseFloat("1.000,5", comma), 1000.5f);

    EXPECT_EQ(NumberFormat::Current().decimalSeparator, ".");
    // SetCurrent changes state that outlives this test. Nothing between here and the reset below
    // may return early, which is why the check in between is an EXPECT: an ASSERT that failed
    // would leave the comma culture to the tests that follow.
    NumberFormat::SetCurrent(comma);
    EXPECT_EQ(Format(2.5f, "", NumberFormat::Current()), "2,5");
    EXPECT_EQ(Format(2.5f), "2.5");  // invariant unless a culture is passed
    NumberFormat::SetCurrent(NumberFormat::Invariant());
}

// One text read at two widths. value is compared only for a width whose expected error is None, so
// the rows refused at both carry 0 as a filler.
struct IntParseCase {
    const char* text;
    int64_t value;
    ParseError int32Error;
    ParseError int64Error;
};

TEST(NumberFormatTest, IntegerParsing) {
    constexpr auto kOk = ParseError::None;
    constexpr auto kBad = ParseError::Format;
    constexpr auto kBig = ParseError::Overflow;
    // The error depends on the shape of the text first. Only a well-formed integer can be
    // Overflow, however long it is; 12.0 is Format although its value is whole. Blanks are
    // accepted around the number but not between sign and digits. 2147483648 is the row where the
    // widths part: too big for 32 bits, fine for 64.
    const IntParseCase cases[] = {
        {" 42 ", 42, kOk, kOk},
        {"\t12\r\n", 12, kOk, kOk},
        {"+7", 7, kOk, kOk},
        {"-12", -12, kOk, kOk},
        {"007", 7, kOk, kOk},
        {"-2147483648", -2147483648LL, kOk, kOk},
        {"2147483648", 2147483648LL, kBig, kOk},
        {"9223372036854775807", std::numeric_limits<int64_t>::max(), kBig, kOk},
        {"-9223372036854775808", std::numeric_limits<int64_t>::min(), kBig, kOk},
        {"9223372036854775808", 0, kBig, kBig},
        {"99999999999999999999999", 0, kBig, kBig},
        {"4.2", 0, kBad, kBad},
        {"12.0", 0, kBad, kBad},
        {"1e2", 0, kBad, kBad},
        {"1,000", 0, kBad, kBad},
        {"", 0, kBad, kBad},
        {"   ", 0, kBad, kBad},
        {"+", 0, kBad, kBad},
        {"-", 0, kBad, kBad},
        {"- 5", 0, kBad, kBad},
        {"+-5", 0, kBad, kBad},
        {"5-", 0, kBad, kBad},
        {"\"5\"", 0, kBad, kBad},
        {"12a", 0, kBad, kBad},
    };
    for (const auto& c : cases) {
        auto i32 = ParseInt32(c.text);
        auto i64 = ParseInt64(c.text);
        EXPECT_EQ(i32.error, c.int32Error) << '"' << c.text << '"';
        EXPECT_EQ(i64.error, c.int64Error) << '"' << c.text << '"';
        // The error checks above do not stop the test, so a value is looked at only if there is
        // one.
        if (i32) {
            EXPECT_EQ(*i32, c.value) << '"' << c.text << '"';
        }
        if (i64) {
            EXPECT_EQ(*i64, c.value) << '"' << c.text << '"';
        }
    }
}

struct FloatParseCase {
    // An owning string, because some rows are put together at run time from long runs of zeros.
    std::string text;
    double value;  // expected after rounding to float
    ParseError error;
};

TEST(NumberFormatTest, HexParsing) {
    struct Case {
        std::string_view text;
        bool ok;
        uint32_t value;
    };
    // One to eight hex digits in either case and nothing else: no sign, blank or prefix. Leading
    // zeros count toward the length, and a ninth digit is refused rather than cut off.
    const Case cases[] = {
        {"0", true, 0},
        {"7f", true, 0x7f},
        {"00E9", true, 0xe9},
        {"aBcD", true, 0xabcd},
        {"ffffffff", true, 0xffffffffu},
        {"", false, 0},
        {"123456789", false, 0},
        {"12g4", false, 0},
        {"+1", false, 0},
        {"-1", false, 0},
        {" 1", false, 0},
        {"0x1", false, 0},
        {"\xc3\xa9", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        const ParseResult<uint32_t> narrow = ParseHex(c.text);
        // Copies each byte into one UTF-16 unit so that both overloads see the same row. Bytes
        // above 0x7F become units outside the hex digits as well, whether char is signed or not,
        // so the last row is refused in both forms.
        const std::u16string wide(c.text.begin(), c.text.end());
        const ParseResult<uint32_t> units = ParseHex(std::u16string_view(wide));
        EXPECT_EQ(narrow.has_value(), c.ok);
        EXPECT_EQ(units.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(*narrow, c.value);
            EXPECT_EQ(*units, c.value);
        }
    }
    // A code unit that only looks like a digit once cut to a byte is not one.
    EXPECT_FALSE(ParseHex(std::u16string_view(u"\u0141")).has_value());
    EXPECT_EQ(HexDigitValue(U'F'), 15);
    // The characters from here on are direct neighbours of the digit ranges: g follows f, / and :
    // enclose 0 to 9, @ precedes A and the backquote precedes a. An off-by-one in a range check
    // shows up here.
    EXPECT_EQ(HexDigitValue(U'g'), -1);
    EXPECT_EQ(HexDigitValue(U'/'), -1);
    EXPECT_EQ(HexDigitValue(U':'), -1);
    EXPECT_EQ(HexDigitValue(U'@'), -1);
    EXPECT_EQ(HexDigitValue(U'`'), -1);
}

TEST(NumberFormatTest, FloatParsing) {
    constexpr auto kOk = ParseError::None;
    constexpr auto kBad = ParseError::Format;
    constexpr auto kBig = ParseError::Overflow;
    // Group separators are skipped between whole digits wherever they stand, so 1,,0.5 is 10.5,
    // but one before the first digit or after the decimal point is refused. A value too small for
    // a float becomes 0 without an error, while one too large is Overflow. The row of 309 digits
    // with e-308 would pass the range of a double if its digits were converted before the exponent
    // was applied; the whole value is only 2.
    const FloatParseCase cases[] = {
        {"1.5", 1.5, kOk},
        {"1", 1.0, kOk},
        {"1e-3", 0.001, kOk},
        {" -2.5 ", -2.5, kOk},
        {"+.5", 0.5, kOk},
        {"5.", 5.0, kOk},
        {"1E+07", 1e7, kOk},
        {"1,000", 1000.0, kOk},  // the float style takes group separators
        {"1,,0.5", 10.5, kOk},
        {"3.4028235E+38", kFloatMax, kOk},
        {"1e-50", 0.0, kOk},
        {"Infinity", kInf, kOk},
        {" -Infinity ", -kInf, kOk},
        {"1e39", 0, kBig},
        {"3.4028236E+38", 0, kBig},
        {".", 0, kBad},
        {"", 0, kBad},
        {"1e", 0, kBad},
        {"1e+", 0, kBad},
        {",5", 0, kBad},
        {"1.5,3", 0, kBad},
        {"+-1", 0, kBad},
        {"0x10", 0, kBad},
        {"nan", 0, kBad},
        {"1.5f", 0, kBad},
        // "0." and more than 19 digits, a 309-digit integer with a negative exponent.
        {"0.100000000000000000000", 0x1.99999ap-4, kOk},
        {"-0.2500000000000000000000000e1", -2.5, kOk},
        {"0.3402823570000000000000e39", 0, kBig},
        {"2" + std::string(308, '0') + "e-308", 2.0, kOk},
        {"2" + std::string(308, '0') + "e-1", 0, kBig},
    };
    for (const auto& c : cases) {
        auto parsed = ParseFloat(c.text);
        EXPECT_EQ(parsed.error, c.error) << '"' << c.text << '"';
        if (parsed) {
            EXPECT_EQ(*parsed, static_cast<float>(c.value)) << '"' << c.text << '"';
        }
    }
    // Kept out of the table because NaN compares unequal to itself and EXPECT_EQ would fail. Case
    // matters: the lower-case form is refused in the table above.
    auto nan = ParseFloat("NaN");
    ASSERT_TRUE(nan);
    EXPECT_TRUE(std::isnan(*nan));
    auto negZero = ParseFloat("-0");
    ASSERT_TRUE(negZero);
    // ParseFloat drops the sign of a zero. An equality check could not see this, as -0.0f == 0.0f.
    EXPECT_FALSE(std::signbit(*negZero));
}

// A float read from a decimal is the float nearest that decimal. Where the decimal's
// correctly rounded double lies exactly halfway between two floats, narrowing that double
// would round a second time, to the even neighbour; the decimal's own digits decide
// instead, in the range, below the least float and at the largest one.
TEST(NumberFormatTest, FloatsReadAsTheFloatNearestTheirDecimal) {
    constexpr float kRefused = -1234.5f;  // marks a refused text
    // 1 + 2^-24 and 1 + 3 * 2^-24 (halfway between 1 + 2^-23 and 1 + 2^-22), 2^-150 (half the
    // least float) and 2^128 - 2^103 (half a unit above the largest float), exactly.
    const std::string half = "1.000000059604644775390625";
    const std::string halfOdd = "1.000000178813934326171875";
    const std::string halfMin =
        "7."
        "0064923216240853546186479164495806564013097093825788587853414194489554134293030074331909418106079101"
        "5625e-"
        "46";
    const std::string halfMax = "340282356779733661637539395458142568448";
    // Thirty zeros move a deciding last digit far past the seventeen digits that identify a
    // double, so a reader that drops late digits would take the text for an exact tie.
    const std::string tail(30, '0');
    struct Case {
        std::string text;
        float value;  // kRefused: refused
    };
    // An exact tie goes to the even neighbour: half goes down to 1 and halfOdd goes up to 1 +
    // 2^-22. 1.0000000596046448 lies a little above half, yet its nearest double is half itself;
    // narrowing that double would give 1, while the decimal belongs to the float above.
    // 1.0000001788139343 is the mirror case, a little below halfOdd. At the top, halfMax ties to
    // 2^128, which is no finite float and is refused, while one unit less in its last digit reads
    // as the largest float.
    const Case cases[] = {
        {half, 1.0f},
        {half + tail + "1", 0x1.000002p+0f},
        {"1.0000000596046448", 0x1.000002p+0f},
        {"-1.0000000596046448", -0x1.000002p+0f},
        {halfOdd, 0x1.000004p+0f},
        {"1.0000001788139343", 0x1.000002p+0f},
        {"0.100000005215406417846679687499999999999999999", 0x1.99999ap-4f},
        {halfMin, 0.0f},
        {"7.0064923216240854e-46", std::numeric_limits<float>::denorm_min()},
        {"7.0064923216240853e-46", 0.0f},
        {"-7.0064923216240854e-46", -std::numeric_limits<float>::denorm_min()},
        {halfMax, kRefused},
        {halfMax.substr(0, halfMax.size() - 1) + "7", kFloatMax},
        {"3.4028235677973366e38", kFloatMax},
        {"-3.4028235677973366e38", -kFloatMax},
        {"3.4028235677973367e38", kRefused},
        {"0.34028235677973366" + tail + "e39", kFloatMax},
    };
    NumberFormat grouped;
    grouped.decimalSeparator = ",";
    grouped.groupSeparator = " ";
    for (const Case& c : cases) {
        const ParseResult<float> parsed = ParseFloat(c.text);
        ASSERT_EQ(parsed.has_value(), c.value != kRefused) << c.text.substr(0, 60);
        if (c.value == kRefused) {
            EXPECT_EQ(parsed.error, ParseError::Overflow) << c.text.substr(0, 60);
            continue;
        }
        EXPECT_EQ(std::memcmp(&parsed.value, &c.value, sizeof c.value), 0)
            << c.text.substr(0, 60) << ": " << std::hexfloat << parsed.value << " for " << c.value;
        // The culture's own form (groups, its decimal separator, blanks) reads the same float.
        std::string local = " " + c.text + " ";
        std::replace(local.begin(), local.end(), '.', ',');
        // The group separator may go in only if another whole digit follows the first one; in 1,5
        // it would land right before the decimal separator. A text without a decimal separator
        // passes as well, since find then returns npos, which is larger than any position. The
        // 39-digit integer row takes this path and becomes "3 4028...".
        if (const size_t at = local.find_first_of("0123456789"); local.find(',') > at + 1) {
            local.insert(at + 1, " ");  // a group separator after the first digit
        }
        const ParseResult<float> cultured = ParseFloat(local, grouped);
        ASSERT_TRUE(cultured.has_value()) << local.substr(0, 60);
        EXPECT_EQ(std::memcmp(&cultured.value, &c.value, sizeof c.value), 0) << local.substr(0, 60);
        // The JSON readers' way: the correctly rounded double and the text, narrowed together.
        double read = 0;
        // Starts at a value that no accepted row expects, so a call that reports success without
        // writing its result is caught.
        float narrowed = kRefused;
        ASSERT_TRUE(number::ReadJsonDouble(c.text, read)) << c.text.substr(0, 60);
        // The text goes along with the double because a double lying exactly between two floats no
        // longer tells on which side of the midpoint the decimal was.
        ASSERT_TRUE(number::NarrowToNearestFloat(read, c.text, narrowed)) << c.text.substr(0, 60);
        EXPECT_EQ(std::memcmp(&narrowed, &c.value, sizeof c.value), 0) << c.text.substr(0, 60);
    }
}

// Texts just above, just below and exactly at the midpoints between random floats of every
// exponent read as the float the library's own float conversion takes from them.
TEST(NumberFormatTest, MidpointTextsReadAsTheLibrarysFloat) {
    uint64_t seed = 20261229;
    auto next = [&] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(seed >> 32);
    };
    for (int i = 0; i < 20000; ++i) {
        // Drawing the bit pattern rather than the value spreads the samples over the exponents.
        // The remainder also keeps the sign bit clear and leaves room for a finite float above.
        const uint32_t bits = next() % 0x7f7fffffu;  // a finite float below the largest
        float low = 0;
        std::memcpy(&low, &bits, sizeof low);
        const float high = std::nextafter(low, std::numeric_limits<float>::infinity());
        // Two neighbouring floats share a spacing, so their midpoint needs just one bit more than
        // a float has, and the 53 bits of a double hold it without rounding. Even below the least
        // float the midpoint, 2^-150, is an ordinary double.
        const double midpoint = (static_cast<double>(low) + high) / 2;  // exact in a double
        char exact[256];
        // Each midpoint is a whole multiple of 2^-150 and so ends by the 150th decimal place. 200
        // digits after the point therefore print it exactly, and the surplus consists of zeros.
        auto r = std::to_chars(exact, exact + sizeof exact, midpoint, std::chars_format::scientific, 200);
        std::string digits(exact, r.ptr);
        // The exponent is set aside so that digits can be appended to the mantissa.
        const std::string exponent = digits.substr(digits.find('e'));
        digits.resize(digits.find('e'));
        while (digits.back() == '0') {
            digits.pop_back();
        }
        std::string below = digits;
        size_t last = below.size() - 1;
        while (below[last] == '0' || below[last] == '.') {
            --last;
        }
        // Lowers the last nonzero digit and fills up with nines, giving a decimal just under the
        // midpoint: 1.25 becomes 1.24 followed by twenty nines. The digit is not '0' at this
        // point, so the subtraction stays within the digits.
        --below[last];
        below.resize(last + 1);
        below += "99999999999999999999";
        for (const std::string& text :
             {digits + exponent, digits + "00000000000000000001" + exponent, below + exponent}) {
            float expected = 0;
            const auto want = std::from_chars(text.data(), text.data() + text.size(), expected);
            // The reference may report out of range only between 0 and the least float, where the
            // text can round to zero. Anywhere else that error would mean a badly built text.
            ASSERT_TRUE(want.ec == std::errc() || (want.ec == std::errc::result_out_of_range && low == 0))
                << text;
            // std::from_chars reports the underflow as an error, whereas ParseFloat returns 0 for
            // it, so the expectation is set to what ParseFloat must give.
            expected = want.ec == std::errc() ? expected : 0.0f;  // below half the least float
            const ParseResult<float> parsed = ParseFloat(text);
            ASSERT_TRUE(parsed.has_value()) << text;
            ASSERT_EQ(std::memcmp(&parsed.value, &expected, sizeof expected), 0)
                << text << ": " << std::hexfloat << parsed.value << " for " << expected;
        }
    }
}

TEST(NumberFormatTest, DoubleParsing) {
    EXPECT_EQ(*ParseDouble("0.1"), 0.1);
    EXPECT_EQ(*ParseDouble("123456789012345678901234567890"), 1.2345678901234568e29);
    EXPECT_EQ(*ParseDouble("1.7976931348623157e308"), std::numeric_limits<double>::max());
    // The decimal lies beyond the halfway point between the largest double and 2^1024, so it
    // rounds to infinity and is refused; the text ending in 57 above rounds to the largest double.
    EXPECT_EQ(ParseDouble("1.7976931348623159e308").error, ParseError::Overflow);
    EXPECT_EQ(ParseDouble("1e309").error, ParseError::Overflow);
    EXPECT_EQ(*ParseDouble("1e-400"), 0.0);
    EXPECT_EQ(*ParseDouble("4.9406564584124654e-324"), 5e-324);
    // An exponent too large for a 32-bit integer must not wrap to a small one. With zero digits,
    // as in the next line, its size does not matter and the result is 0.
    EXPECT_EQ(ParseDouble("1e3000000000000").error, ParseError::Overflow);
    EXPECT_EQ(*ParseDouble("0.000e3000000000000"), 0.0);
}

// JSON number texts read as the correctly rounded double of their exact decimal value, at
// every edge of the range and past any digit count; only a value rounding to infinity is
// refused.
TEST(NumberFormatTest, JsonNumbersReadCorrectlyRounded) {
    constexpr double kRefused = -1234.5;  // marks a refused text
    const double kMax = std::numeric_limits<double>::max();
    const double kTrueMin = std::numeric_limits<double>::denorm_min();
    // 2^1024 - 2^971 (the largest double) and 2^1024 - 2^970 (half a unit above it, where
    // the tie goes to the even 2^1024, infinity), as their 309-digit integers.
    const std::string largest =
        "1797693134862315708145274237317043567980705675258449965989174768031572607800285387605895586327668781"
        "71540458"
        "9535143824642343213268894641827684675467035375169860499105765512820762454900903893289440758685084551"
        "33942304"
        "583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368";
    const std::string halfAbove =
        "1797693134862315807937289714053034150799341327100378269361737789804449682927647509466490179775872070"
        "96330286"
        "4166928879109465555478519404026306574886715058206819089020007083836762738548458177115317644757302700"
        "69855571"
        "366959622842914819860834936475292719074168444365510704342711559699508093042880177904174497792";
    // One less in the 309th digit turns the tie into a value below it, which must round down to
    // the largest double.
    std::string belowHalf = halfAbove;
    belowHalf.back() = '1';
    // 1 + 2^-53, halfway between 1 and the next double: the tie goes to the even 1; a last
    // digit past the 900th decides it upward, trailing zeros do not.
    const std::string tie = "1.00000000000000011102230246251565404236316680908203125";
    // 2^-1075, half the least subnormal: the tie goes to the even 0.
    const std::string halfTrueMin =
        "2."
        "4703282292062327208828439643411068618252990130716238221279284125033775363510437593264991818081799618"
        "989828"
        "2347722858865463328355177969898199387398005390939063150356595155702263922908583924491051844359318028"
        "49936536"
        "1525003193704576782492193656236698636584807570015857692699037063119282795585513329278343384093519780"
        "15531246"
        "5972635795746227664652728272200563740064854999770965994704540208281662262378573934507363390079677619"
        "30577506"
        "7401763246736009689513405355374585166611342237666786041621596804619144672918403005300575308490487653"
        "91711386"
        "5916462395249126236538818796362393732804238910186723484976682350898633885879256283027559956575244555"
        "07255189"
        "3136908362547791869486679949683240497058210285131854513962138377228261454376934125320985913276672363"
        "28125e-3"
        "24";
    struct Case {
        std::string text;
        double value;  // kRefused: refused
    };
    // Zeros keep their sign here, unlike in ParseFloat: -0.0, -0e400 and the underflowing -1e-400
    // all give -0.0. 1.7976931348623158e308 is above the largest double but below the halfway
    // point, so it is accepted. For halfTrueMin the last five characters, e-324, are cut off and a
    // further digit 1 is put before the exponent, which lifts the value just over the tie to the
    // least subnormal. 2.2250738585072011e-308 and the row after it fall on either side of the
    // border between subnormal and normal doubles.
    const Case cases[] = {
        {"0", 0.0},
        {"-0.0", -0.0},
        {"0e999999", 0.0},
        {"-0e400", -0.0},
        {"0.000e309", 0.0},
        {"197537.20919826542", 0x1.81d09ac7023e3p+17},
        {"8400.8113111374940864e-17", 0x1.7a56c29a5728ap-44},
        {"123456789012345678901234567890", 0x1.8ee90ff6c373ep+96},
        {"9007199254740993", 9007199254740992.0},
        {"1.7976931348623157e308", kMax},
        {"1.7976931348623158e308", kMax},
        {largest, kMax},
        {belowHalf, kMax},
        {halfAbove, kRefused},
        {"1.7976931348623159e308", kRefused},
        {"1e309", kRefused},
        {"-1e400", kRefused},
        {"4.9406564584124654e-324", kTrueMin},
        {"2.4703282292062328e-324", kTrueMin},
        {"2.4703282292062327e-324", 0.0},
        {halfTrueMin, 0.0},
        {halfTrueMin.substr(0, halfTrueMin.size() - 5) + "1e-324", kTrueMin},
        {"2.2250738585072011e-308", 0x0.fffffffffffffp-1022},
        {"2.2250738585072012e-308", 0x1p-1022},
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {tie, 1.0},
        {tie + std::string(900, '0'), 1.0},
        {tie + std::string(900, '0') + "1", 0x1.0000000000001p+0},
        {"-" + tie + std::string(900, '0') + "1", -0x1.0000000000001p+0},
        // "0." and more than 19 digits; a 309-digit integer brought back by a negative exponent.
        {"0.100000000000000000000", 0.1},
        {"-0.1000000000000000000000e-2", -0.001},
        {"2" + std::string(308, '0') + "e-1", 2e307},
        {largest + "0e-1", kMax},
        {halfAbove + "0000e-4", kRefused},
        {"2" + std::string(309, '0') + "e-1", kRefused},
    };
    for (const Case& c : cases) {
        double value = kRefused;
        const bool read = number::ReadJsonDouble(c.text, value);
        ASSERT_EQ(read, c.value != kRefused) << c.text.substr(0, 60);
        if (read) {
            // By bits, because == would let a lost minus sign on zero pass.
            EXPECT_EQ(std::memcmp(&value, &c.value, sizeof value), 0)
                << c.text.substr(0, 60) << ": " << std::hexfloat << value << " for " << c.value;
        }
    }
}

// Reference digits: the exact binary expansion cut to `digits` significant
// digits, half away from zero, written as "d.ddd" + "E+XXX".
std::string ExactScientific(double v, int digits) {
    char exact[1200];
    // The exact decimal expansion of a double has at most 767 significant digits, so 1100 places
    // after the point involve no rounding and the rest are zeros. The sign is left out here and
    // written at the end.
    auto r = std::to_chars(exact, exact + sizeof exact, std::fabs(v), std::chars_format::scientific, 1100);
    std::string mantissa;
    const char* p = exact;
    for (; *p != 'e'; ++p) {
        if (*p != '.') {
            mantissa += *p;
        }
    }
    int exponent = std::stoi(std::string(p + 1, static_cast<const char*>(r.ptr)));
    // The digits are exact, so the first one dropped decides alone: 5 or more means at least half.
    // digits must be smaller than the number of digits printed above.
    bool up = mantissa[digits] >= '5';
    mantissa.resize(digits);
    // Carries the round-up leftwards for as long as it meets nines. If up is still set after the
    // loop, the mantissa was all nines: 999999999999999.5 cut to fifteen digits leaves fifteen
    // zeros, and the block below turns them into a 1 with fourteen zeros and raises the exponent
    // from 14 to 15.
    for (int i = digits - 1; up && i >= 0; --i) {
        up = mantissa[i] == '9';
        mantissa[i] = up ? '0' : static_cast<char>(mantissa[i] + 1);
    }
    if (up) {
        mantissa.insert(mantissa.begin(), '1');
        mantissa.pop_back();
        ++exponent;
    }
    std::string out = v < 0 ? "-" : "";
    out += mantissa[0];
    out += '.';
    out += mantissa.substr(1);
    out += exponent < 0 ? "E-" : "E+";
    std::string e = std::to_string(std::abs(exponent));
    // Pads the exponent to three digits, as the "E" format does: 7 becomes 007 and 308 stays as it
    // is.
    out += std::string(e.size() < 3 ? 3 - e.size() : 0, '0') + e;
    return out;
}

TEST(NumberFormatTest, DigitsMatchExactExpansion) {
    // Floats across the whole range, plus exact ties at the 7th digit.
    for (uint32_t bits = 0x00000001u; bits < 0x7f800000u; bits += 0x00012345u) {
        float v;
        std::memcpy(&v, &bits, sizeof v);
        ASSERT_EQ(Format(v, "E6"), ExactScientific(v, 7)) << bits;
    }
    for (float v : {1234566.5f, 1234567.5f, 9999999.5f, 0.5f, 8388607.5f}) {
        EXPECT_EQ(Format(v, "E6"), ExactScientific(v, 7)) << v;
    }
    // The same walk for doubles, about 46,000 patterns. The values are negated, which takes the
    // sign through both writers.
    for (uint64_t bits = 0x0000000000000001ull; bits < 0x7ff0000000000000ull; bits += 0x0000b60b60b60b61ull) {
        double v;
        std::memcpy(&v, &bits, sizeof v);
        ASSERT_EQ(Format(-v, "E14"), ExactScientific(-v, 15)) << bits;
    }
    for (double v : {123456789012344.5, 999999999999999.5, 0.5}) {
        EXPECT_EQ(Format(v, "E14"), ExactScientific(v, 15)) << v;
    }
}

TEST(NumberFormatTest, RoundTripTextsReadBack) {
    // Includes values whose short text is not enough, such as a third and the largest float, and a
    // subnormal, where few bits are left and a wrong last digit soon names another number.
    const float floats[] = {0.1f, 1.0f / 3, 16777217.0f, 3.14159265f, 1e-38f, kFloatMax, -7.5e-45f};
    for (float v : floats) {
        EXPECT_EQ(*ParseFloat(Format(v, "R")), v) << Format(v, "R");
    }
    const double doubles[] = {0.1, 1.0 / 3, 2.0 / 3e300, 123456789.123456789, -5e-324};
    for (double v : doubles) {
        EXPECT_EQ(*ParseDouble(Format(v, "R")), v) << Format(v, "R");
    }
}

// The written form of "R" gives Format's bytes for every float: the short path takes the
// shortest digits only where they are the 7-digit text, and hands the rest over.
TEST(NumberFormatTest, WrittenRoundTripIsFormatR) {
    // A failed ASSERT leaves only the lambda, so the loops go on with the next value. Comparing
    // texts instead of numbers also lets NaN patterns be checked.
    auto check = [](float v) {
        char buf[kRoundTripRoom];
        const std::size_t n = FormatRoundTrip(v, buf);
        // The string is built from the returned length, so a wrong count fails just as a wrong
        // character does.
        ASSERT_EQ(std::string(buf, n), Format(v, "R")) << std::hexfloat << v;
    };
    // Every bit pattern step through the whole range (all exponents, both signs).
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFull; bits += 40009) {
        float v = 0;
        const auto b = static_cast<std::uint32_t>(bits);
        std::memcpy(&v, &b, sizeof v);
        check(v);
    }
    // The usual values (quarters, tenths, whole numbers) and the edges of the fixed range:
    // 1e-4 and 1e7 with their neighbours, powers of two (uneven gaps) and their neighbours.
    for (int i = -100000; i <= 100000; ++i) {
        check(0.25f * static_cast<float>(i));
        check(0.1f * static_cast<float>(i));
        check(static_cast<float>(i) * 97.0f);
    }
    for (float edge : {1e-4f, 1e-5f, 1e7f, 9999999.0f, 0.6f, 0.4f, 1.0f}) {
        float v = edge;
        // Fifty steps toward zero and, below, fifty upward, so both sides of each edge are covered
        // and not just the edge itself.
        for (int k = 0; k < 50; ++k) {
            check(v);
            check(-v);
            v = std::nextafter(v, 0.0f);
        }
        v = edge;
        for (int k = 0; k < 50; ++k) {
            check(v);
            v = std::nextafter(v, kFloatMax);
        }
    }
    // Below a power of two floats lie half as far apart as above it: next to 1 the gaps are 2^-24
    // and 2^-23. The decimals that read back as the power therefore reach less far down than up,
    // which a search for the shortest digits has to respect.
    for (int e = -30; e <= 30; ++e) {
        const float p = std::ldexp(1.0f, e);
        check(p);
        check(std::nextafter(p, 0.0f));
        check(std::nextafter(p, kFloatMax));
    }
    check(-0.0f);
    check(kFloatMax);
}

TEST(NumberFormatTest, Rounding) {
    EXPECT_EQ(RoundHalfEven(2.5, 0), 2.0);
    EXPECT_EQ(RoundHalfEven(3.5, 0), 4.0);
    EXPECT_EQ(RoundHalfEven(-2.5, 0), -2.0);
    // 0.125 is exact in binary and so a true tie at two places; a value such as 0.135 is not, and
    // would test its own representation error instead of the rule.
    EXPECT_EQ(RoundHalfEven(0.125, 2), 0.12);
    EXPECT_EQ(RoundHalfEven(2.6, 0), 3.0);
    EXPECT_EQ(RoundAwayFromZero(2.5, 0), 3.0);
    EXPECT_EQ(RoundAwayFromZero(-2.5, 0), -3.0);
    EXPECT_EQ(RoundAwayFromZero(0.125, 2), 0.13);
    // Doubles near 1e17 are 16 apart, so there is no fraction to round and the value must come
    // back unchanged.
    EXPECT_EQ(RoundHalfEven(1e17 + 1, 2), 1e17 + 1);
    // A float percentage rounded to two decimals and written as a double.
    EXPECT_EQ(Format(RoundHalfEven(static_cast<double>(0.12345f * 100.0f), 2)), "12.35");
}

TEST(NumberFormatTest, SevenDigitDecimal) {
    struct Case {
        float value;
        double decimal;
    };
    // The float is cut to seven significant digits and held as mantissa times a power of ten:
    // 16777217.0f becomes 16777220. A value too small for the type, 1e-30f, gives 0 and still
    // counts as ok, whereas one too large is reported as not ok.
    const Case cases[] = {
        {1234.5678f, 1234.568}, {12345.678f, 12345.68},  {0.1f, 0.1},   {-2.5f, -2.5},
        {1e10f, 1e10},          {16777217.0f, 16777220}, {1e-30f, 0.0}, {0.0f, 0.0},
    };
    for (const auto& c : cases) {
        Decimal7Result d = ToDecimal7(c.value);
        ASSERT_TRUE(d.ok) << c.value;
        EXPECT_LT(std::llabs(d.value.mantissa), 10000000) << c.value;
        // Scaling by a negative power of ten is inexact in binary, so the comparison allows a few
        // units in the last place.
        EXPECT_DOUBLE_EQ(static_cast<double>(d.value.mantissa) * std::pow(10.0, d.value.exponent), c.decimal)
            << c.value;
    }
    EXPECT_FALSE(ToDecimal7(1e30f).ok);
    EXPECT_FALSE(ToDecimal7(std::numeric_limits<float>::quiet_NaN()).ok);
}

TEST(NumberFormatTest, CutToTwoPlaces) {
    struct Case {
        float amount;
        float divisor;
        const char* text;
    };
    // The quotient is rounded to seven digits first and then cut: 1234.5678 becomes 1234.568 and
    // then 1234.56. With five digits before the point the rounding itself already ends at the
    // second decimal, so 12345.678 gives 12345.68. The default text shows no trailing zeros, hence
    // 20 and not 20.00.
    const Case cases[] = {
        {12345678.0f, 10000.0f, "1234.56"},  // cut, not rounded up
        {12345678.0f, 1000.0f, "12345.68"},  // 7 digits round 12345.678 first
        {123456.0f, 10000.0f, "12.34"},
        {123456.0f, 1000.0f, "123.45"},
        {200000.0f, 10000.0f, "20"},
        {999999999.0f, 10000.0f, "100000"},  // the amount is 1E+09 as a float
        {123456789.0f, 1000000.0f, "123.45"},
        {1234567890.0f, 100000000.0f, "12.34"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Format(CutToPlaces(c.amount / c.divisor, 2)), c.text) << c.amount << " / " << c.divisor;
    }
    // The cut goes toward zero; rounding down would give -1.24.
    EXPECT_EQ(Format(CutToPlaces(-1.239f, 2)), "-1.23");
}

}  // namespace
}  // namespace farsail
