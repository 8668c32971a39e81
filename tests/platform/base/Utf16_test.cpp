#include "platform/base/Utf16.h"

#include <gtest/gtest.h>

namespace u = farsail::utf16;

struct LengthCase {
    const char* text;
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
    EXPECT_EQ(u::IndexOf("a😀远b", "远"), 3u);
    EXPECT_EQ(u::IndexOf("远帆远帆", "帆", 2), 3u);
    EXPECT_EQ(u::IndexOf("abc", "x"), u::npos);
    EXPECT_EQ(u::LastIndexOf("远帆远帆", "远"), 2u);
    EXPECT_EQ(u::CharAt("アイ", 1), u'イ');
    EXPECT_EQ(u::CharAt("😀", 0), char16_t(0xD83D));
    EXPECT_EQ(u::CharAt("a", 3), u'\0');
}

TEST(Utf16, CutPairAndBadBytesBecomeReplacement) {
    const std::string replacement = "\xEF\xBF\xBD";
    EXPECT_EQ(u::Substring("😀", 0, 1), replacement);
    EXPECT_EQ(u::ToUtf8(std::u16string(1, char16_t(0xDC00))), replacement);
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
