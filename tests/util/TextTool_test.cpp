/*
 * Tests the parsing and formatting half of TextTool: separated lists, maps and vectors first, then
 * counters kept in text, numerals, durations and dates. Parsers that can fail return a Result,
 * which Ok and Err unwrap so that one line can check a value or an error message. The cases matter
 * most for empty, missing and out-of-range input, because closely related calls treat these
 * differently.
 */
#include "util/TextTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/FakeTranslations.h"
#include "common/LogCapture.h"
#include "platform/base/Separators.h"
#include "platform/base/Utf16.h"

using TextVector2 = farsail::engine::Vec2;
using TextVector3 = farsail::engine::Vec3;
using farsail::testing::FakeTranslations;

namespace {

// A failed result is recorded with its error and replaced by an empty T, so the test runs on to
// its next check. The result is taken by value so the content can be moved out.
template <typename T>
T Ok(farsail::Result<T> result) {
    EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error());
    return result.ok() ? std::move(result).value() : T{};
}

// The opposite of Ok: success is the failure. It then returns an empty string, so a search for
// words in the message fails too.
template <typename T>
std::string Err(const farsail::Result<T>& result) {
    EXPECT_FALSE(result.ok());
    return result.ok() ? std::string() : result.error();
}

}  // namespace

// ---- flat lists ----

TEST(TextToolSeparators, FlatListsAndTheirEmptyTextRules) {
    using V = std::vector<int32_t>;
    // An empty piece counts as 0, also after a closing separator. An empty or missing text is
    // different: it has no pieces and gives an empty list, not {0}.
    EXPECT_EQ(Ok(TextTool::SplitToInt("3||5", '|')), (V{3, 0, 5}));
    EXPECT_EQ(Ok(TextTool::SplitToInt("7|", '|')), (V{7, 0}));
    EXPECT_EQ(Ok(TextTool::SplitToInt("", '|')), V{});
    EXPECT_EQ(Ok(TextTool::SplitToInt(std::nullopt, '|')), V{});
    // Blanks around a number and a leading plus sign are accepted.
    EXPECT_EQ(Ok(TextTool::SplitToInt(" -4 |+2", '|')), (V{-4, 2}));
    EXPECT_FALSE(TextTool::SplitToInt("1↕2⋚3", u'↕').ok()) << "⋚ is no separator here";
    EXPECT_EQ(Ok(TextTool::SplitToInt("1↕2", u'↕')), (V{1, 2}));

    EXPECT_EQ(Ok(TextTool::SplitToLong("9000000000_-1", '_')), (std::vector<int64_t>{9000000000LL, -1}));
    EXPECT_EQ(Ok(TextTool::SplitToLong("", '_')), std::vector<int64_t>{});
    // The 64-bit form has no zero for an empty piece and refuses it. The message counts items from
    // 0, so "1_" fails at item 1.
    EXPECT_NE(Err(TextTool::SplitToLong("1_", '_')).find("item 1"), std::string::npos);

    EXPECT_EQ(Ok(TextTool::SplitToFloat("1.5|-2e2| 3 ", '|')), (std::vector<float>{1.5f, -200.0f, 3.0f}));
    // Floats refuse an empty piece as well.
    EXPECT_FALSE(TextTool::SplitToFloat("1.5|", '|').ok());

    EXPECT_EQ(Ok(TextTool::ToListInt("1^2^3", '^')), (V{1, 2, 3}));
    // The ToList calls refuse an empty or missing text, where the SplitTo calls return an empty
    // list.
    EXPECT_FALSE(TextTool::ToListInt("", '|').ok());
    EXPECT_FALSE(TextTool::ToListInt(std::nullopt, '|').ok());
    EXPECT_EQ(Ok(TextTool::ToListLong("5/6", '/')), (std::vector<int64_t>{5, 6}));
    EXPECT_FALSE(TextTool::ToListFloat("", '|').ok());
}

TEST(TextToolSeparators, EverySeparatorSplitsWithEmptyPieces) {
    namespace sep = farsail::sep;
    for (char16_t c : {sep::kItem, sep::kField, sep::kKeyValue, sep::kEntry, sep::kCoordinate, sep::kStep,
                       sep::kStepAward, sep::kStoryPart, sep::kCell, sep::kRow, sep::kStream, sep::kBody}) {
        // Some separators take several bytes in UTF-8. Doubling one makes an empty middle piece,
        // and the neighbouring multi-byte character shows that a cut never lands inside a
        // character.
        std::string s = farsail::utf16::UnitToUtf8(c);
        EXPECT_EQ(TextTool::SplitToString("远" + s + s + "1", c), (std::vector<std::string>{"远", "", "1"}))
            << s;
        EXPECT_EQ(Ok(TextTool::SplitToInt("4" + s + s + "7", c)), (std::vector<int32_t>{4, 0, 7})) << s;
        EXPECT_EQ(TextTool::CutFirstByChar("a" + s + "b" + s + "c", c), "b" + s + "c") << s;
    }
}

TEST(TextToolSeparators, MalformedNumbersAreReported) {
    // The second piece is the bad one each time, so the error has to name item 1. 2147483648 is
    // one past the largest 32-bit value. The last case holds a blank, which is refused although a
    // truly empty piece reads as 0.
    const char* bad[] = {"1|x", "1|1.5", "1|2147483648", "1|--2", "1|+-2", "1|1 2", "1|0x10", "1| "};
    for (const char* text : bad) {
        auto result = TextTool::SplitToInt(text, '|');
        ASSERT_FALSE(result.ok()) << text;
        EXPECT_NE(result.error().find("SplitToInt"), std::string::npos);
        EXPECT_NE(result.error().find("item 1"), std::string::npos) << result.error();
    }
    EXPECT_EQ(Ok(TextTool::SplitToInt("-2147483648|2147483647", '|')),
              (std::vector<int32_t>{INT32_MIN, INT32_MAX}));
}

// One-byte separators are sought byte by byte, longer ones by the text search: the same
// text split at '|' and '_' or at two three-byte separators must give the same numbers,
// and the same error once the separators in it are written back.
TEST(TextToolSeparators, OneByteSeparatorsReadAsLongOnes) {
    const std::string wide = farsail::utf16::UnitToUtf8(farsail::sep::kCell);  // a three-byte separator
    const std::string wide2 = farsail::utf16::UnitToUtf8(farsail::sep::kRow);
    // Turns the one-byte separators into the wide ones and leaves other characters as they are.
    auto widen = [&](std::string text) {
        std::string out;
        for (char c : text) {
            out += c == '|' ? wide : (c == '_' ? wide2 : std::string(1, c));
        }
        return out;
    };
    // Undoes widen on error messages, so errors from both forms can be compared as text.
    auto narrow = [&](std::string text) {
        for (const auto& [from, to] :
             {std::pair{wide, std::string("|")}, std::pair{wide2, std::string("_")}}) {
            // The search resumes at the replaced spot. It cannot loop there, since the one-byte
            // replacement never contains the wide separator.
            for (size_t at = 0; (at = text.find(from, at)) != std::string::npos;) {
                text.replace(at, from.size(), to);
            }
        }
        return text;
    };
    // A mix of valid numbers, values that fit one type but not another, and texts that are no
    // number, so the comparison also reaches the error paths.
    const char* items[] = {"0",           "7",          "-12",   "+3",   " 4",     "5 ", "2147483647",
                           "-2147483648", "2147483648", "1.5",   "-2e3", "x",      "",   "0x1",
                           "1,000",       " ",          "99999", "-0",   "3.25e-2"};
    // The fixed seed repeats the same texts on every run, so a failure can be reproduced. Unsigned
    // arithmetic wraps by definition, and the shift drops the low bits, which repeat quickly in
    // this kind of generator.
    uint32_t seed = 2024;
    auto next = [&](uint32_t bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    // Each round builds 1 to 6 lists of 1 to 4 fields and reads them in both spellings.
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const uint32_t lists = 1 + next(6);
        for (uint32_t l = 0; l < lists; ++l) {
            const uint32_t fields = 1 + next(4);
            for (uint32_t f = 0; f < fields; ++f) {
                // Mostly well-formed items, so most texts read through to their end.
                text += next(8) == 0 ? items[next(std::size(items))] : std::to_string(next(100000));
                // A separator stands between fields and not after the last, so an empty piece
                // comes only from the empty entry in items.
                text += f + 1 < fields ? "_" : "";
            }
            text += l + 1 < lists ? "|" : "";
        }
        const std::string wideText = widen(text);
        auto nested = TextTool::ToListListInt(text, '|', '_');
        auto nestedWide = TextTool::ToListListInt(wideText, farsail::sep::kCell, farsail::sep::kRow);
        ASSERT_EQ(nested.ok(), nestedWide.ok()) << text;
        if (nested.ok()) {
            EXPECT_EQ(*nested, *nestedWide) << text;
        } else {
            EXPECT_EQ(nested.error(), narrow(nestedWide.error())) << text;
        }
        std::string flat = text;
        // With one kind of separator left, the same text also serves the flat parsers.
        std::replace(flat.begin(), flat.end(), '_', '|');
        auto floats = TextTool::SplitToFloat(flat, '|');
        auto floatsWide = TextTool::SplitToFloat(widen(flat), farsail::sep::kCell);
        ASSERT_EQ(floats.ok(), floatsWide.ok()) << flat;
        if (floats.ok()) {
            EXPECT_EQ(*floats, *floatsWide) << flat;
        } else {
            EXPECT_EQ(floats.error(), narrow(floatsWide.error())) << flat;
        }
        auto ints = TextTool::SplitToInt(flat, '|');
        auto intsWide = TextTool::SplitToInt(widen(flat), farsail::sep::kCell);
        ASSERT_EQ(ints.ok(), intsWide.ok()) << flat;
        if (ints.ok()) {
            EXPECT_EQ(*ints, *intsWide) << flat;
        }
    }
}

TEST(TextToolSeparators, StringsKeepEveryPiece) {
    EXPECT_EQ(TextTool::SplitToString("a||b", '|'), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(TextTool::SplitToString("a|", '|'), (std::vector<std::string>{"a", ""}));
    // No pieces at all, whereas "a|" keeps its empty second piece.
    EXPECT_TRUE(TextTool::SplitToString("", '|').empty());
    EXPECT_EQ(TextTool::SplitToString2("1_2|3", '|', '_'),
              (std::vector<std::vector<std::string>>{{"1", "2"}, {"3"}}));
    // Each empty outer piece becomes a list holding one empty string rather than an empty list.
    EXPECT_EQ(TextTool::SplitToString2("1_2||", '|', '_'),
              (std::vector<std::vector<std::string>>{{"1", "2"}, {""}, {""}}));
    EXPECT_TRUE(TextTool::SplitToString2(std::nullopt, '|', '_').empty());
}

TEST(TextToolSeparators, NestedListsAndMaps) {
    EXPECT_EQ(Ok(TextTool::ToListListInt("1_2|3", '|', '_')),
              (std::vector<std::vector<int32_t>>{{1, 2}, {3}}));
    // The numeric form refuses the empty outer piece that the text form above keeps.
    EXPECT_FALSE(TextTool::ToListListInt("1_2|", '|', '_').ok());

    // The first number is the key and the second the value; blanks around them are allowed. The 9
    // is parsed and then dropped, so a bad third piece still fails the call, as checked below.
    auto map = Ok(TextTool::ToMapInt("2_20| 1 _ 10 _9", '|', '_'));
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.begin()->first, 2) << "filled in the order of the text";
    EXPECT_EQ(map.at(2), 20);
    EXPECT_EQ(map.at(1), 10);
    // A repeated key is an error rather than an overwrite, in this map and in the text map below.
    EXPECT_NE(Err(TextTool::ToMapInt("1_10|1_20", '|', '_')).find("repeated key 1"), std::string::npos);
    EXPECT_FALSE(TextTool::ToMapInt("1_10|2", '|', '_').ok()) << "entry without value";
    EXPECT_FALSE(TextTool::ToMapInt("1_10_x", '|', '_').ok()) << "further numbers are still parsed";

    auto texts = Ok(TextTool::ToMap("a:1|b:2", '|', ':'));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts.at("a"), "1");
    EXPECT_EQ(texts.at("b"), "2");
    // Fields after the value are ignored.
    EXPECT_EQ(Ok(TextTool::ToMap("a:1:9", '|', ':')).at("a"), "1");
    EXPECT_TRUE(Ok(TextTool::ToMap("", '|', ':')).empty());
    EXPECT_FALSE(TextTool::ToMap("a:1|a:2", '|', ':').ok());
    EXPECT_FALSE(TextTool::ToMap("a:1|b", '|', ':').ok());
}

TEST(TextToolSeparators, VectorsAndPoints) {
    // The outer parentheses are removed before the split, and they may be absent, as in the next
    // check.
    EXPECT_EQ(Ok(TextTool::StringToVector3("(1.5, 2,-3)")), (TextVector3{1.5f, 2, -3}));
    EXPECT_EQ(Ok(TextTool::StringToVector3("4#5#6", '#')), (TextVector3{4, 5, 6}));
    // Three numbers are accepted and the third is left out; too few are refused.
    EXPECT_EQ(Ok(TextTool::StringToVector2("(1,2,3)")), (TextVector2{1, 2}));
    EXPECT_EQ(Ok(TextTool::StringToVector3Base("1:2.5:-1")), (TextVector3{1, 2.5f, -1}));
    EXPECT_FALSE(TextTool::StringToVector3Base("(1:2:3)").ok()) << "parentheses stay";
    EXPECT_EQ(Ok(TextTool::ToVector2("7_8")), (TextVector2{7, 8}));
    EXPECT_FALSE(TextTool::StringToVector3("(1,2)").ok());
    EXPECT_FALSE(TextTool::StringToVector2(std::nullopt).ok());

    // A third number in a point is dropped, and a point with a single number fails the whole list.
    EXPECT_EQ(Ok(TextTool::SplitToPos("1_2|3.5_4_9")), (std::vector<TextVector2>{{1, 2}, {3.5f, 4}}));
    EXPECT_TRUE(Ok(TextTool::SplitToPos("")).empty());
    EXPECT_FALSE(TextTool::SplitToPos("1_2|3").ok());

    EXPECT_EQ(Ok(TextTool::SitStrGetPos("sit(3.5,-2)")), (TextVector2{3.5f, -2}));
    EXPECT_EQ(Ok(TextTool::SitStrGetPos("4,5")), (TextVector2{4, 5}));
    // The last closed pair of parentheses wins. In the next text the second pair never closes, so
    // the first one is used; with no parentheses the whole text is read.
    EXPECT_EQ(Ok(TextTool::SitStrGetPos("a(1,1)b(6,7)c")), (TextVector2{6, 7}));
    EXPECT_EQ(Ok(TextTool::SitStrGetPos("(9,9) then (8,8")), (TextVector2{9, 9}));
    EXPECT_FALSE(TextTool::SitStrGetPos("sit()").ok());
}

TEST(TextToolSeparators, SmallTextOperations) {
    // Without a separator nothing is cut, so the result cannot tell "not found" from a text with
    // nothing to remove.
    EXPECT_EQ(TextTool::CutFirstByChar("abc", '|'), "abc");
    EXPECT_EQ(TextTool::CutFirstByChar("a|b|c", '|'), "b|c");
    EXPECT_EQ(TextTool::CutFirstByChar("a|", '|'), "");
    // Each "|♩-1" goes together with its leading separator, so no empty entry remains.
    EXPECT_EQ(TextTool::CutNoUse("1|♩-1|2|♩-1"), "1|2");
    // Only the pair "\r\n" shrinks to "\n"; a lone "\r" stays.
    EXPECT_EQ(TextTool::Cufeed("a\r\nb\rc\n"), "a\nb\rc\n");
    EXPECT_EQ(TextTool::CutLinefeed("a\\nb\\t\\x41\\u8fdc\\ud83d\\ude00\\.\\\\\\q"), "a\nb\tA远😀.\\\\q");

    // Unreadable, missing and too large texts give -1, so a caller cannot tell them from a real
    // "-1".
    struct Case {
        std::optional<std::string_view> text;
        int32_t value;
    } cases[] = {{"-12", -12},       {"+7", 7}, {"1.5", -1},        {"", -1},
                 {std::nullopt, -1}, {"-", -1}, {"99999999999", -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(TextTool::ToInt(c.text), c.value) << c.text.value_or("<null>");
    }
}

TEST(TextToolSeparators, StoryKeys) {
    // The second and third parts are padded to two digits and joined to the first: 1, 02 and 13
    // make "10213". A part that already has two digits is kept.
    EXPECT_EQ(Ok(TextTool::GetStoryId("1-2-13")), "10213");
    EXPECT_EQ(Ok(TextTool::GetStoryId("3-10-5")), "31005");
    EXPECT_EQ(Ok(TextTool::GetStoryId("1-05-3")), "100503");
    EXPECT_EQ(Ok(TextTool::GetStoryId("")), "0");
    EXPECT_EQ(Ok(TextTool::GetStoryId(std::nullopt)), "0");
    EXPECT_FALSE(TextTool::GetStoryId("1-x-3").ok());
    EXPECT_FALSE(TextTool::GetStoryId("1-2").ok());
    EXPECT_EQ(Ok(TextTool::GetStoryIdInt("1-2-3")), 10203);
    EXPECT_EQ(Ok(TextTool::GetStoryIdInt("")), 0);
    // The parts join to 9999999999, which does not fit. The result is 0, the same as for an empty
    // text, and not an error.
    EXPECT_EQ(Ok(TextTool::GetStoryIdInt("999-99-99999")), 0) << "beyond 32 bits";
    // Reads the key from the right: two digits for the last part, two for the middle, the rest for
    // the first. So 123405 splits into 12, 34 and 05.
    EXPECT_EQ(TextTool::GetStrStoryId(10213), "1-2-13");
    EXPECT_EQ(TextTool::GetStrStoryId(123405), "12-34-5");
    EXPECT_EQ(TextTool::GetStrStoryId(Ok(TextTool::GetStoryIdInt("12-3-40"))), "12-3-40");
}

// ---- counters ----

TEST(TextToolCounters, AlphabetRoundTripsAndReads) {
    const auto& symbols = TextTool::NumIndex();
    ASSERT_EQ(symbols.size(), 70u);
    std::string all;
    // Each step writes value v at index v, one past the present end, so the text grows into the
    // complete alphabet in order.
    for (int v = 0; v < 70; ++v) {
        all = Ok(TextTool::StringSetOne(all, v, v));
    }
    // The order is the stored format: moving a symbol would change the meaning of saved texts. The
    // digits are 0 to 9 and the letters a to z are 10 to 35. 'P' stands early, at 41, 'J' is
    // absent, and 'O' is the highest at 69.
    EXPECT_EQ(all, "0123456789abcdefghijklmnopqrstuvwxyz!#$%&P()*+,-.:;<=>?@ABCDEFGHIKLMNO");
    for (int v = 0; v < 70; ++v) {
        EXPECT_EQ(TextTool::StringGetOne(all, v), v) << symbols[static_cast<size_t>(v)];
    }
    EXPECT_EQ(TextTool::StringGetOne("0a", 1), 10);
    // An index past the end reads as 0, and so does a character outside the alphabet, as the next
    // checks show.
    EXPECT_EQ(TextTool::StringGetOne("0a", 2), 0);
    EXPECT_EQ(TextTool::StringGetOne("J", 0), 0);
    EXPECT_EQ(TextTool::StringGetOne("Z\"'/远", 0), 0);
    EXPECT_EQ(TextTool::StringGetOne("远a", 1), 10) << "indexes count UTF-16 units";
    EXPECT_EQ(TextTool::StringGetOne("P", 0), 41);
    EXPECT_EQ(TextTool::StringGetOne("O", 0), 69);
}

TEST(TextToolCounters, SetOnePadsAndCapsValues) {
    // The gap before the index is filled with "0", so unset counters read as 0.
    EXPECT_EQ(Ok(TextTool::StringSetOne("", 3, 1)), "0001");
    EXPECT_EQ(Ok(TextTool::StringSetOne("abc", 1, 69)), "aOc");
    // 69 is the largest value one symbol can hold; 70 is stored as 0 and not as the maximum.
    EXPECT_EQ(Ok(TextTool::StringSetOne("abc", 1, 70)), "a0c");
    EXPECT_EQ(Ok(TextTool::StringSetOne("远Zc", 2, 1)), "远Z1") << "non-symbols stay";
    // 4096 is the highest index accepted, and the text then has one character more. The bound
    // keeps a stray index from growing the text without limit.
    EXPECT_EQ(Ok(TextTool::StringSetOne("", 4096, 1)).size(), 4097u);
    EXPECT_FALSE(TextTool::StringSetOne("abc", -1, 1).ok());
    EXPECT_FALSE(TextTool::StringSetOne("abc", 4097, 1).ok());
    EXPECT_FALSE(TextTool::StringSetOne("abc", 1000000000, 1).ok());
    EXPECT_FALSE(TextTool::StringSetOne("abc", 0, -1).ok());
}

TEST(TextToolCounters, CounterLists) {
    EXPECT_EQ(Ok(TextTool::StringGetOneCont("5|0|12", 2)), 12);
    EXPECT_EQ(Ok(TextTool::StringGetOneCont("5|0|12", 1)), 0);
    // An index past the last entry reads as 0.
    EXPECT_EQ(Ok(TextTool::StringGetOneCont("5|0|12", 3)), 0);
    // An entry that is no number, or that has leading zeros or a minus sign, reads as 0. A number
    // too large for 32 bits is an error instead.
    EXPECT_EQ(Ok(TextTool::StringGetOneCont("5|x|007|-3", 1)), 0);
    EXPECT_EQ(Ok(TextTool::StringGetOneCont("5|x|007|-3", 2)), 0);
    EXPECT_EQ(Ok(TextTool::StringGetOneCont("5|x|007|-3", 3)), 0);
    EXPECT_FALSE(TextTool::StringGetOneCont("1|99999999999", 1).ok());

    EXPECT_EQ(Ok(TextTool::StringSetOneCont("5|7", 1, 9)), "5|9");
    // Missing entries up to the index are filled with "0", as "5|0|0|2" shows.
    EXPECT_EQ(Ok(TextTool::StringSetOneCont("5", 3, 2)), "5|0|0|2");
    EXPECT_EQ(Ok(TextTool::StringSetOneCont("", 0, 4)), "4");
    // An empty text counts as one empty entry, so that entry stays empty in front of the new one.
    EXPECT_EQ(Ok(TextTool::StringSetOneCont("", 1, 4)), "|4");
    EXPECT_EQ(Ok(TextTool::StringSetOneCont("1|2", 0, -3)), "-3|2");
    EXPECT_FALSE(TextTool::StringSetOneCont("5", -1, 2).ok());
    EXPECT_FALSE(TextTool::StringSetOneCont("5", 4097, 2).ok());
}

TEST(TextToolCounters, FlagBits) {
    // 5 is 101 in binary, so bits 0 and 2 are set and bit 1 is not.
    EXPECT_TRUE(TextTool::IntGetOne(5, 0));
    EXPECT_FALSE(TextTool::IntGetOne(5, 1));
    EXPECT_TRUE(TextTool::IntGetOne(5, 2));
    EXPECT_TRUE(TextTool::IntGetOne(1 << 30, 30));
    EXPECT_FALSE(TextTool::IntGetOne(1 << 30, 29));
}

TEST(TextToolCounters, ChineseNumerals) {
    // Numbers are read in groups of four digits. 2147483647 splits into 21, 4748 and 3647, closed
    // by 亿, 万 and nothing. 10 to 19 drop the leading 一, yet 110 keeps it as 一百一十.
    struct Case {
        int number;
        const char* text;
    } cases[] = {
        {0, "零"},
        {7, "七"},
        {10, "十"},
        {15, "十五"},
        {20, "二十"},
        {105, "一百零五"},
        {110, "一百一十"},
        {1010, "一千零一十"},
        {10000, "一万"},
        {10001, "一万零一"},
        {12345, "一万二千三百四十五"},
        {100000, "十万"},
        {110000, "十一万"},
        {10100000, "一千零一十万"},
        {2147483647, "二十一亿四千七百四十八万三千六百四十七"},
        // Gaps in the ten-thousands: one 零 per gap, no 零 right before 万 or 亿, no empty 万.
        {1000000, "一百万"},
        {1000010, "一百万零一十"},
        {20000000, "二千万"},
        {100000000, "一亿"},
        {100001000, "一亿零一千"},
        {100000001, "一亿零一"},
        {100010000, "一亿零一万"},
        {1000000000, "十亿"},
        {1200000005, "十二亿零五"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextTool::NumberToChinese(c.number), c.text) << c.number;
    }
}

TEST(TextToolCounters, HourAndMinuteTexts) {
    {
        // Lives in its own block, so the Chinese setting is gone before the English one is
        // installed.
        FakeTranslations chinese(Language::chinese);
        EXPECT_EQ(TextTool::HourTurnToDays(5), "5小时");
        EXPECT_EQ(TextTool::HourTurnToDays(0), "0小时");
        EXPECT_EQ(TextTool::HourTurnToDays(-23), "-23小时");
        EXPECT_EQ(TextTool::HourTurnToDays(24), "1天");
        EXPECT_EQ(TextTool::HourTurnToDays(30), "1天6小时");
        // Division rounds toward zero, so -30 gives -1 day and -6 hours, and both parts carry the
        // sign. A part of 0 is left out, as with 24 and 120.
        EXPECT_EQ(TextTool::HourTurnToDays(-30), "-1天-6小时");
        EXPECT_EQ(TextTool::MinTurnToHour(90), "1小时30分钟");
        EXPECT_EQ(TextTool::MinTurnToHour(120), "2小时");
        EXPECT_EQ(TextTool::MinTurnToHour(59), "59分钟");
    }
    FakeTranslations english(Language::English);
    // Other languages look up each unit by its Chinese word, so the map needs these three keys.
    auto& game = english.Build(&TableMgr::gameMscs);
    game["天"] = "d";
    game["小时"] = "h";
    game["分钟"] = "min";
    EXPECT_EQ(TextTool::HourTurnToDays(30), "1d6h");
    EXPECT_EQ(TextTool::MinTurnToHour(61), "1h1min");
}

TEST(TextToolCounters, DateTimesOf1970Seconds) {
    using farsail::DateTime;
    // The times are seconds since 1970 with no time zone shift. -86401 is one second before a full
    // day earlier, so the day must round down to December 30; rounding toward zero would miss it.
    // The last two cases are the first and last moments that can be expressed.
    struct {
        int64_t time;
        DateTime at;
    } cases[] = {
        {1700000000, DateTime::FromCivil(2023, 11, 14, 22, 13, 20)},
        {0, DateTime::FromCivil(1970, 1, 1)},
        {-86401, DateTime::FromCivil(1969, 12, 30, 23, 59, 59)},
        {-62135596800, DateTime::FromCivil(1, 1, 1)},
        {253402300799, DateTime::FromCivil(9999, 12, 31, 23, 59, 59)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ok(TextTool::ToDateTime(c.time)), c.at) << c.time;
    }
    // Past the first or the last date-time, up to what 64 bits hold: refused, never wrapped.
    for (int64_t time : {int64_t{-62135596801}, int64_t{253402300800}, int64_t{1} << 40,
                         std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()}) {
        EXPECT_NE(Err(TextTool::ToDateTime(time)).find("outside the date-times of the years 1 to 9999"),
                  std::string::npos)
            << time;
    }
}
