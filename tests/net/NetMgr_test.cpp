// Framing of the TCP command channel's reply stream.
#include "net/NetMgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Limits.h"

namespace {

using Reader = NetMgr::ReplyReader;

// A reply header: five marker bytes, four zero bytes, big-endian length and command id,
// four more bytes.
std::string Header(int32_t length, int32_t commandId) {
    // The explicit 9 is needed because the literal holds zero bytes; without it the string would
    // end after the fourth byte.
    std::string out("\x14\x0F\x08\x12\x00\x00\x00\x00\x00", 9);
    for (int32_t v : {length, commandId}) {
        // Highest byte first: 1001 is written as 00 00 03 E9. The cast to unsigned makes negative
        // ids plain bit patterns, so -2 becomes FF FF FF FE.
        for (int shift = 24; shift >= 0; shift -= 8) {
            out.push_back(static_cast<char>((static_cast<uint32_t>(v) >> shift) & 0xFFu));
        }
    }
    return out + std::string(4, '\x00');
}

std::string Frame(const std::string& body, int32_t commandId) {
    // The length field counts 8 more than the body, so "hello" is announced as 13. The whole
    // header takes 9 + 8 + 4 = 21 bytes.
    return Header(static_cast<int32_t>(body.size()) + 8, commandId) + body;
}

// Feeds the stream in pieces of at most `piece` bytes, as reads hand them over.
std::vector<Reader::Reply> Feed(Reader& reader, std::string_view stream, size_t piece) {
    std::vector<Reader::Reply> replies;
    // An ended reader wants 0 bytes, so without the Ended() check take would be 0 and the loop
    // would never finish.
    while (!stream.empty() && !reader.Ended()) {
        // Capped at Wanted() because Take ignores bytes beyond that, and remove_prefix would then
        // drop them from the stream.
        const size_t take = std::min({piece, stream.size(), reader.Wanted()});
        if (auto reply = reader.Take(stream.substr(0, take))) {
            replies.push_back(*reply);
        }
        stream.remove_prefix(take);
    }
    return replies;
}

TEST(NetMgrReplyReader, RepliesAreTheSameHoweverTheStreamArrives) {
    const std::string stream = Frame("{\"a\":1}", 1001) + Frame("x", 7) + Frame(std::string(300, 'q'), -2);
    const std::vector<Reader::Reply> expected = {{1001, "{\"a\":1}"}, {7, "x"}, {-2, std::string(300, 'q')}};
    // 20, 21 and 22 lie just below, at and above the header size, where a mix-up between header
    // and body would show.
    for (size_t piece : {size_t{1}, size_t{2}, size_t{20}, size_t{21}, size_t{22}, stream.size()}) {
        Reader reader;
        EXPECT_EQ(Feed(reader, stream, piece), expected) << "pieces of " << piece;
        EXPECT_FALSE(reader.Ended());
        EXPECT_EQ(reader.Wanted(), static_cast<size_t>(NetMgr::RecviceHeadLength));
    }
}

TEST(NetMgrReplyReader, WantedIsWhatTheHeaderOrBodyStillLacks) {
    Reader reader;
    EXPECT_EQ(reader.Wanted(), 21u);
    const std::string frame = Frame("hello", 3);
    EXPECT_FALSE(reader.Take(std::string_view(frame).substr(0, 10)));
    // 10 of the 21 header bytes are in, so 11 remain. Once they arrive, the length 13 gives a body
    // of 5.
    EXPECT_EQ(reader.Wanted(), 11u);
    EXPECT_FALSE(reader.Take(std::string_view(frame).substr(10, 11)));
    EXPECT_EQ(reader.Wanted(), 5u);
    // Bytes past what is wanted are not taken.
    auto reply = reader.Take(frame.substr(21) + "extra");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->body, "hello");
    EXPECT_EQ(reader.Wanted(), 21u);
}

TEST(NetMgrReplyReader, AHeaderWithoutABodyOrPastTheCapEndsTheStream) {
    const int64_t cap = static_cast<int64_t>(farsail::limits::kMaxPushMessageBytes);
    struct Case {
        const char* name;
        int64_t length;
        bool ends;
    };
    // The body size is the length less 8: 8 leaves nothing and ends the stream, 9 leaves one byte,
    // cap + 8 is just allowed and cap + 9 is one too many.
    const Case cases[] = {
        {"no body", 8, true},   {"zero", 0, true},
        {"negative", -1, true}, {"past the cap", cap + 9, true},
        {"one byte", 9, false}, {"at the cap", cap + 8, false},
    };
    for (const Case& c : cases) {
        Reader reader;
        EXPECT_FALSE(reader.Take(Header(static_cast<int32_t>(c.length), 1))) << c.name;
        EXPECT_EQ(reader.Ended(), c.ends) << c.name;
        if (c.ends) {
            // Ending is final: a valid frame offered afterwards yields no reply.
            EXPECT_EQ(reader.Wanted(), 0u) << c.name;
            EXPECT_FALSE(reader.Take(Frame("later", 2))) << c.name << ": nothing is taken afterwards";
        } else {
            EXPECT_EQ(reader.Wanted(), static_cast<size_t>(c.length - 8)) << c.name;
        }
    }
}

}  // namespace
