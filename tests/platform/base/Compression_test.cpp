/*
 * Round-trips text through GzipCompress and Inflate, and checks that Inflate fails on output over
 * its cap and on corrupt or truncated input.
 */
#include "platform/base/Compression.h"

#include <gtest/gtest.h>

using farsail::GzipCompress;
using farsail::Inflate;

TEST(Compression, InflatesGzipWithinTheCap) {
    std::string text(100000, 'x');
    text += "远帆纪事";
    auto out = Inflate(GzipCompress(text));
    ASSERT_TRUE(out.ok()) << out.error();
    EXPECT_EQ(*out, text);
}

TEST(Compression, RefusesOutputOverTheCap) {
    // A run of equal bytes packs very small, so it is the inflated size, 1048576 bytes against
    // 4096, that meets the cap.
    std::string bomb = GzipCompress(std::string(1 << 20, '\0'));
    auto out = Inflate(bomb, 4096);
    ASSERT_FALSE(out.ok());
    EXPECT_NE(out.error().find("exceeds the limit"), std::string::npos);
    EXPECT_TRUE(Inflate(bomb, 1 << 20).ok());  // exactly at the cap is fine
}

TEST(Compression, ReportsCorruptAndTruncatedData) {
    std::string packed = GzipCompress("hello hello hello hello");
    EXPECT_FALSE(Inflate(packed.substr(0, packed.size() / 2)).ok());
    EXPECT_FALSE(Inflate("not compressed at all").ok());
    EXPECT_FALSE(Inflate("").ok());
}
