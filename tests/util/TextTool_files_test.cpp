/*
 * Exercises TextTool's file access, MD5 text and gzip reply decoding against real bytes. Inputs
 * with byte order marks or odd line ends are placed on disk with WriteRaw, which bypasses the code
 * under test, while written files are read back with ReadFileBytes where exact bytes matter. The
 * reply tests pack their bodies with GzipCompress and check both which bodies are accepted and how
 * large a decoded text may become.
 */
#include "util/TextTool.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <vector>

#include "common/LogCapture.h"
#include "common/TempDir.h"
#include "platform/base/Compression.h"
#include "platform/base/FileUtil.h"
#include "platform/engine/Engine.h"

using farsail::testing::LogCapture;
using farsail::testing::TempDir;

namespace {

// Needs an existing folder, since it creates none and reports no failure. The bytes go out
// unchanged, so a test can store a byte order mark or invalid text.
void WriteRaw(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Gathers what the callback receives, in order. The error text is streamed only when the
// expectation fails, so error() is not asked of a successful result.
std::vector<std::string> Lines(const std::string& path) {
    std::vector<std::string> lines;
    auto result = TextTool::ReadStringByLine(path, [&](const std::string& line) { lines.push_back(line); });
    EXPECT_TRUE(result.ok()) << result.error();
    return lines;
}

TEST(TextToolFiles, WriteCreatesFoldersAndReplacesWholeContentWithoutBom) {
    TempDir dir;
    const std::string path = (dir / "a/b/c.txt").string();
    ASSERT_TRUE(TextTool::WriteByUTF8(path, "a much longer first text").ok());
    // The second text is 6 bytes against the 24 of the first. A write that did not truncate would
    // leave the tail of the longer text behind it.
    ASSERT_TRUE(TextTool::WriteByUTF8(path, "远帆").ok());
    auto bytes = farsail::ReadFileBytes(path);
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(*bytes, "远帆");

    // Bytes that are not UTF-8 (here a lone surrogate's encoding) are written as U+FFFD.
    ASSERT_TRUE(TextTool::WriteByUTF8(path, "x\xED\xA0\x80y").ok());
    std::string written = *farsail::ReadFileBytes(path);
    EXPECT_EQ(written.front(), 'x');
    EXPECT_EQ(written.back(), 'y');
    // Asks for at least one U+FFFD but leaves open how many of them stand for the three bad bytes.
    EXPECT_NE(written.find("\xEF\xBF\xBD"), std::string::npos);
    EXPECT_EQ(written.find("\xED\xA0"), std::string::npos);

    // A regular file takes the place of the folder, so the folder cannot be created and the write
    // has to fail.
    WriteRaw(dir / "blocker", "file");
    EXPECT_FALSE(TextTool::WriteByUTF8((dir / "blocker/x.txt").string(), "t").ok());
}

TEST(TextToolFiles, ReadTrimsAndAMissingFileLogsOnce) {
    TempDir dir;
    WriteRaw(dir / "t.txt", "\xEF\xBB\xBF  abc\n");
    // The mark goes as well as the blanks; trimming that stopped at the mark would leave the two
    // spaces behind it.
    EXPECT_EQ(TextTool::ReadByUTF8((dir / "t.txt").string()), "abc");
    // The leading bytes are U+3000, the ideographic space, which counts as blank at the ends. The
    // space between the two characters stays.
    WriteRaw(dir / "u.txt", "\xE3\x80\x80 内 容\t\r\n");
    EXPECT_EQ(TextTool::ReadByUTF8((dir / "u.txt").string()), "内 容");

    // Installed after the successful reads, so the single line counted below belongs to the
    // missing file.
    LogCapture log;
    const std::string missing = (dir / "none.txt").string();
    EXPECT_EQ(TextTool::ReadByUTF8(missing), "");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].message, "路径不存在:" + missing);
    EXPECT_EQ(log.Lines()[0].level, farsail::engine::LogLevel::Info);
    // ReadText reports a missing file in its result, where ReadByUTF8 logs and returns an empty
    // string.
    EXPECT_FALSE(TextTool::ReadText(missing).ok());
}

TEST(TextToolFiles, LinesEndAtEveryTerminator) {
    TempDir dir;
    struct Case {
        const char* bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\r\nb\n", {"a", "b"}},         {"", {}},     {"a\rb\r\n\nc", {"a", "b", "", "c"}},
        {"\xEF\xBB\xBFhead\n", {"head"}}, {"\n", {""}},
    };
    // "\r\n" ends one line, not two, while "\r" and "\n" each end a line by themselves. A
    // terminator at the end adds no further line: "a\r\nb\n" gives two lines, "\n" gives one empty
    // line and an empty file gives none.
    for (const auto& c : cases) {
        WriteRaw(dir / "l.txt", c.bytes);
        EXPECT_EQ(Lines((dir / "l.txt").string()), c.lines) << c.bytes;
    }
    // The callback fails the test if it runs, so a missing file must be reported without a line
    // being delivered.
    auto missing = TextTool::ReadStringByLine((dir / "none").string(), [](const std::string&) { FAIL(); });
    EXPECT_FALSE(missing.ok());
}

TEST(TextToolFiles, TableTextsGoUnderTheDataFolder) {
    TempDir dir;
    farsail::engine::Engine engine;
    // The engine is not passed to TextTool, so the data root set here reaches it through shared
    // state. The table name keeps its subfolder and gains the ".txt" ending.
    engine.App().SetDataRoot(dir.path().string());
    ASSERT_TRUE(TextTool::WriteByUTF8ByTablePath("hero/HeroUp", "1|2").ok());
    EXPECT_EQ(TextTool::ReadByUTF8((dir / "data/Res/table/hero/HeroUp.txt").string()), "1|2");
}

TEST(TextToolFiles, Md5IsUpperCaseHexOfTheUtf8Bytes) {
    EXPECT_EQ(TextTool::MD5Setting(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(TextTool::MD5Setting("The quick brown fox jumps over the lazy dog"),
              "9E107D9D372BB6826BD81D3542A419D6");
    // Pins the encoding: the three UTF-8 bytes of this character are hashed, and its two UTF-16
    // bytes would give another digest.
    EXPECT_EQ(TextTool::MD5Setting("远"), "6619176B571BE85F7970FA92C84F0AEB");
}

}  // namespace

namespace {

TEST(TextToolFiles, GzipBodiesDecodeOnlyWhenMarkedGzip) {
    const std::string text = "远帆纪事 reply";
    const std::string packed = farsail::GzipCompress(text);
    struct Case {
        const char* name;
        std::optional<std::string> encoding;
        std::string body;
        std::optional<std::string> expected;  // nothing: refused
    };
    // The header alone decides whether a body is unpacked, whatever its letter case; with no
    // header or another encoding the body is returned as it came. The cut body loses three of the
    // eight bytes that close a gzip stream, its checksum and length, so it must be refused even
    // though the packed data itself is complete.
    const Case cases[] = {
        {"gzip", std::string("gzip"), packed, text},
        {"any case", std::string("GZip"), packed, text},
        {"no header", std::nullopt, "plain", std::string("plain")},
        {"another encoding", std::string("br"), "as sent", std::string("as sent")},
        {"marked but not gzip", std::string("gzip"), "plain", std::nullopt},
        {"cut short", std::string("gzip"), packed.substr(0, packed.size() - 3), std::nullopt},
    };
    for (const Case& c : cases) {
        farsail::Result<std::string> got = TextTool::GzipToString(c.encoding, c.body, "https://host/x?k=v");
        // Stops the test on a mismatch, so neither the result nor the expected text is read below
        // when it holds nothing.
        ASSERT_EQ(got.ok(), c.expected.has_value()) << c.name;
        if (got) {
            EXPECT_EQ(*got, *c.expected) << c.name;
        }
    }
    // The text is 18 bytes long and the cap 17, so the limit applies to the unpacked size.
    EXPECT_FALSE(TextTool::GzipToString(std::string("gzip"), packed, "https://host/", text.size() - 1).ok());
}

}  // namespace

namespace {

TEST(TextToolFiles, AReplyToMendIsHeldToTheCapAndMendedIntoRoomForExactlyItsText) {
    // Latin-1 text: every 64th byte is not UTF-8 and mends to three bytes.
    std::string latin(3u << 20, 'a');
    // 0xE9 opens a three-byte UTF-8 sequence, but an 'a' or the end of the text follows it, so
    // each one is invalid alone. The last byte of the text is one of them.
    for (size_t i = 63; i < latin.size(); i += 64) latin[i] = '\xE9';
    // Each bad byte grows from one to three. For 3145728 bytes that is 49152 replacements and
    // 98304 more bytes, 3244032 in total.
    const size_t mended = latin.size() + 2 * (latin.size() / 64);
    const std::string packed = farsail::GzipCompress(latin);
    struct Case {
        const char* name;
        std::optional<std::string> encoding;
        // A reference, so the cases do not copy the large texts; latin and packed must outlive the
        // table.
        const std::string& body;
        size_t cap;
        bool accepted;
    };
    const Case cases[] = {
        {"plain, the mended text at the cap", std::nullopt, latin, mended, true},
        {"plain, one byte over", std::nullopt, latin, mended - 1, false},
        {"gzip, the mended text at the cap", std::string("gzip"), packed, mended, true},
        // The inflated text fits; mended it would not.
        {"gzip, inflated at the cap", std::string("gzip"), packed, latin.size(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        farsail::Result<std::string> got =
            TextTool::GzipToString(c.encoding, c.body, "https://host/r", c.cap);
        ASSERT_EQ(got.ok(), c.accepted) << (got ? "" : got.error());
        if (!got) {
            // The message must state the cap, which tells this refusal from a failed unpacking.
            EXPECT_NE(got.error().find("more than the limit of " + std::to_string(c.cap)), std::string::npos)
                << got.error();
            continue;
        }
        EXPECT_EQ(got->size(), mended);
        // The room the mend reserved: the mended text, never a doubling past it.
        EXPECT_EQ(got->capacity(), mended);
        // Covers the first replacement: 63 letters, three bytes of U+FFFD and four letters make 70
        // bytes.
        EXPECT_EQ(got->substr(0, 70), std::string(63, 'a') + "\xEF\xBF\xBD" + "aaaa");
    }
    // A clean text is held to the cap too.
    EXPECT_FALSE(TextTool::GzipToString(std::nullopt, "abcdef", "https://host/r", 5).ok());
    EXPECT_EQ(TextTool::GzipToString(std::nullopt, "abcdef", "https://host/r", 6).value_or("?"), "abcdef");
}

}  // namespace
