/*
 * Holds the UTF-8 and UTF-16 helpers to one rule: lengths, indexes and counts are in 16-bit code
 * units, not bytes or characters. Fixed cases pin that arithmetic and the turning of malformed
 * input into U+FFFD. Mending, which repairs UTF-8 directly, is then compared with decoding and
 * encoding again, on named cases and on short byte strings. A measurement taken first gives the
 * result's size and is handed to the mending call.
 */
#include "platform/base/Utf16.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace u = farsail::utf16;

struct LengthCase {
    const char* text;
    // Counted in UTF-16 units: an emoji beyond U+FFFF takes 2, while the three bytes E2 9C 9F are
    // the one unit U+271F.
    size_t length;
};

TEST(Utf16, LengthCountsCodeUnits) {
    const LengthCase cases[] = {
        {"", 0}, {"abc", 3}, {"アイ", 2}, {"😀", 2}, {"远帆纪事", 4}, {"a😀b", 4}, {"\xE2\x9C\x9F", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(u::Length(c.text), c.length) << c.text;
        EXPECT_EQ(u::FromUtf8(c.text).size(), c.length) << c.text;
    }
}

TEST(Utf16, SubstringIndexAndCharAtUseUnits) {
    EXPECT_EQ(u::Substring("远帆纪事", 1, 2), "帆纪");
    EXPECT_EQ(u::Substring("a😀b", 1, 2), "😀");
    EXPECT_EQ(u::Substring("a😀b", 3), "b");
    EXPECT_EQ(u::Substring("abc", 5), "");
    // The letter is unit 0 and the emoji units 1 and 2, so the match is at 3.
    EXPECT_EQ(u::IndexOf("a😀远b", "远"), 3u);
    EXPECT_EQ(u::IndexOf("远帆远帆", "帆", 2), 3u);
    EXPECT_EQ(u::IndexOf("abc", "x"), u::npos);
    EXPECT_EQ(u::LastIndexOf("远帆远帆", "远"), 2u);
    EXPECT_EQ(u::CharAt("アイ", 1), u'イ');
    // The high surrogate of U+1F600: 0x1F600 - 0x10000 = 0xF600, whose upper ten bits are 0x3D,
    // and 0xD800 + 0x3D = 0xD83D.
    EXPECT_EQ(u::CharAt("😀", 0), char16_t(0xD83D));
    EXPECT_EQ(u::CharAt("a", 3), u'\0');
}

TEST(Utf16, CutPairAndBadBytesBecomeReplacement) {
    const std::string replacement = "\xEF\xBF\xBD";
    EXPECT_EQ(u::Substring("😀", 0, 1), replacement);
    EXPECT_EQ(u::ToUtf8(std::u16string(1, char16_t(0xDC00))), replacement);
    // The literal is split because b is a hex digit and would otherwise join the \xFF escape.
    EXPECT_EQ(u::FromUtf8("a\xFF"
                          "b"),
              u"a\uFFFDb");
    EXPECT_EQ(u::FromUtf8("\xE8\xBF"), u"\uFFFD");      // truncated sequence
    EXPECT_EQ(u::FromUtf8("\xC0\xAF"), u"\uFFFD");      // overlong '/'
    EXPECT_EQ(u::FromUtf8("\xED\xA0\x80"), u"\uFFFD");  // encoded surrogate
}

TEST(Utf16, RoundTripKeepsText) {
    for (const char* text : {"远帆纪事", "アイウ", "😀🚢", "mixed 潮声谣 ⋚↕✟♂"}) {
        EXPECT_EQ(u::ToUtf8(u::FromUtf8(text)), text);
    }
    std::u16string seen;
    u::ForEachUnit("a😀", [&](char16_t unit, size_t index) {
        EXPECT_EQ(index, seen.size());
        seen.push_back(unit);
    });
    EXPECT_EQ(seen, u"a\U0001F600");
}

TEST(Utf16, MendingInOnePassGivesWhatTheRoundTripGives) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        const char* name;
        std::string text;
        std::string mended;
        size_t replaced;
    };
    const Case cases[] = {
        {"clean", "远帆 😀 ok", "远帆 😀 ok", 0},
        {"a U+FFFD of its own stays", "a" + fffd + "b", "a" + fffd + "b", 0},
        {"a stray byte",
         "a\xFF"
         "b",
         "a" + fffd + "b", 1},
        {"Latin-1 text", "caf\xE9 cr\xE8me", "caf" + fffd + " cr" + fffd + "me", 2},
        {"cut at the end", "x\xE8\xBF", "x" + fffd, 1},
        {"overlong", "\xC0\xAF/", fffd + "/", 1},
        {"encoded surrogates, a pair of them too", "\xED\xA0\x80\xED\xB0\x80", fffd + fffd, 2},
        {"a bad byte inside a sequence", "\xE8\x41", fffd + "A", 1},
        {"empty", "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const u::Utf8Mend measured = u::MeasureMend(c.text);
        EXPECT_EQ(measured.replaced, c.replaced);
        EXPECT_EQ(measured.bytes, c.mended.size());
        const std::string mended = u::MendUtf8(c.text, measured);
        EXPECT_EQ(mended, c.mended);
        EXPECT_EQ(mended, u::ToUtf8(u::FromUtf8(c.text)));
        if (c.replaced > 0) {
            // Room for exactly the result: no growth past it.
            EXPECT_EQ(mended.capacity(), std::max(mended.size(), std::string().capacity()));
        }
    }
}

TEST(Utf16, MendingAgreesWithTheRoundTripOnEveryShortByteString) {
    // Every string of up to three bytes from a set that reaches each decoder branch.
    const unsigned char pick[] = {0x41, 0x7F, 0x80, 0xBF, 0xC0, 0xC2, 0xDF, 0xE0, 0xE8,
                                  0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 0xA0, 0x9F, 0xBD};
    std::string text;
    for (unsigned char a : pick) {
        for (unsigned char b : pick) {
            for (unsigned char c : pick) {
                text = {static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)};
                // The prefixes of the 18 * 18 * 18 = 5832 triples also cover the strings of one
                // and two bytes.
                for (size_t n = 1; n <= 3; ++n) {
                    const std::string part = text.substr(0, n);
                    ASSERT_EQ(u::MendUtf8(part), u::ToUtf8(u::FromUtf8(part))) << a << " " << b << " " << c;
                }
            }
        }
    }
}
