#include "net/XXTea.h"

#include <gtest/gtest.h>

namespace {

TEST(XXTeaTest, WordCipherMatchesThePublishedVector) {
    // All-zero key and two all-zero words.
    std::vector<uint32_t> words{0, 0};
    XXTea::Encrypt(words, {0, 0, 0, 0});
    EXPECT_EQ(words, (std::vector<uint32_t>{0x053704ABu, 0x575D8C80u}));
}

TEST(XXTeaTest, ByteFormSizes) {
    struct Case {
        size_t in;
        size_t out;
    };
    for (const Case c : {Case{1, 8}, Case{4, 8}, Case{5, 12}, Case{0, 0}}) {
        EXPECT_EQ(XXTea::Encrypt2(std::string(c.in, 'a'), "key").size(), c.out) << c.in;
    }
}

TEST(XXTeaTest, ByteFormPacksDataAndKeyLittleEndianWithALengthWord) {
    // One data byte: the words {0x61, 1}; key "abcde": {0x64636261, 0x65, 0, 0}.
    std::vector<uint32_t> words{0x61u, 1u};
    XXTea::Encrypt(words, {0x64636261u, 0x65u, 0u, 0u});
    std::string expected;
    for (uint32_t w : words) {
        for (int b = 0; b < 4; ++b) {
            expected.push_back(static_cast<char>((w >> (8 * b)) & 0xFF));
        }
    }
    EXPECT_EQ(XXTea::Encrypt2("a", "abcde"), expected);
}

TEST(XXTeaTest, KeyTexts) {
    const std::string data = "{\"cmd\":1}";
    // 5 to 8 bytes: two key words, then zero words.
    EXPECT_EQ(XXTea::Encrypt2(data, "abcde"), XXTea::Encrypt2(data, std::string("abcde\0\0\0", 8)));
    EXPECT_NE(XXTea::Encrypt2(data, "abcde"), XXTea::Encrypt2(data, "abcdf"));
    // 17 bytes or more: the first 16.
    EXPECT_EQ(XXTea::Encrypt2(data, "0123456789abcdefXYZ"), XXTea::Encrypt2(data, "0123456789abcdef"));
    // Empty: the build's default key.
    EXPECT_EQ(XXTea::Encrypt2(data, ""), XXTea::Encrypt2(data, "7f3c9e1d5b8a2604"));
}

}  // namespace
