/*
 * Checks Md5Hex and Md5Stream against known digests and against each other, in both letter cases.
 */
#include "platform/base/Digest.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

using farsail::HexCase;
using farsail::Md5Hex;
using farsail::Md5Stream;

TEST(Digest, KnownDigestsInBothCases) {
    struct Case {
        std::string bytes;
        const char* lower;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
    };
    // The case with a NUL inside has an explicit length of 3, so hashing must go by size and not
    // stop at the NUL.
    for (const Case& c : cases) {
        EXPECT_EQ(Md5Hex(c.bytes), c.lower) << c.bytes;
        std::string upper = c.lower;
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(Md5Hex(c.bytes, HexCase::Upper), upper) << c.bytes;
        Md5Stream stream;
        stream.Update(c.bytes);
        EXPECT_EQ(stream.FinishHex(), c.lower) << c.bytes;
    }
}

TEST(Digest, StreamInPiecesGivesTheDigestOfTheWholeAndStartsOverAfterwards) {
    std::mt19937 rng(11);
    std::string bytes(200003, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    const std::string whole = Md5Hex(bytes);
    Md5Stream stream;
    // The pieces lie around MD5's 64-byte block, and 200003 bytes leave 3 over after the last full
    // block. One stream serves all rounds, so each digest also depends on FinishHex having reset
    // it.
    for (size_t piece : {size_t{1}, size_t{63}, size_t{64}, size_t{65}, size_t{16384}}) {
        for (size_t at = 0; at < bytes.size(); at += piece) {
            stream.Update(std::string_view(bytes).substr(at, piece));
        }
        EXPECT_EQ(stream.FinishHex(), whole) << "pieces of " << piece;
    }
    stream.Update("");
    EXPECT_EQ(stream.FinishHex(HexCase::Upper), "D41D8CD98F00B204E9800998ECF8427E");
}
