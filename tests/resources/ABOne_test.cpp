/*
 * Tests the record that describes one resource file: how its name becomes local paths and a
 * download address, how a version table is parsed and written, and when bytes are kept or saved.
 * Setting the base path comes first, because the paths used for reading, saving and error messages
 * derive from it. Bytes then arrive either directly through LoadEnd or from disk through
 * DownLoadLocal, whose second argument marks a version file. The name and address tests also
 * depend on process-wide settings, which the fixture prepares and the tests adjust.
 */
#include "resources/ABOne.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <filesystem>
#include <fstream>

#include "platform/base/FileUtil.h"

#include "boot/Config.h"
#include "common/ConfigScope.h"
#include "common/LogCapture.h"
#include "platform/base/Concat.h"
#include "platform/base/Digest.h"
#include "platform/base/Limits.h"
#include "resources/AssetPath.h"
#include "resources/HotConfig.h"
#include "resources/HotMgr.h"

namespace fs = std::filesystem;
using farsail::engine::LogLevel;

namespace {

class ABOneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // HotMgr is a single shared instance, so it is cleared before and after a test to keep a
        // version id or address from leaking into the next one.
        GameVersionSpace::HotMgr::Instance().clear();
        Config::ServerChannel = 3;
    }
    void TearDown() override { GameVersionSpace::HotMgr::Instance().clear(); }

    farsail::testing::ConfigScope scope;
    farsail::testing::LogCapture logs;
};

// The base path must be set before LoadEnd, as errors found while parsing name the file. The true
// flag has the text parsed as a version table.
ABOne VersionRecord(const std::string& text) {
    ABOne record;
    record.basePath("version.txt");
    record.LoadEnd(text, true);
    return record;
}

TEST_F(ABOneTest, NamingAndLanguageVariants) {
    struct Case {
        const char* name;
        Language language;
        const char* stored;
        const char* fileName;  // end of inPath, outPath and urlPath
    };
    // The stored name loses ".c" even in the middle of a path, so "res/a.cfg/b" turns into
    // "res/afg/b". In the artaart cases the file name is the stored name plus a language ending,
    // ".c" for chinese. The ending is added even where the name already has it, giving
    // "y.english.english"; names elsewhere get none.
    const Case cases[] = {
        {"res/a.cfg/b", Language::chinese, "res/afg/b", "res/afg/b"},
        {"x/artaart/y.c", Language::chinese, "x/artaart/y", "x/artaart/y.c"},
        {"x/artaart/y.c", Language::English, "x/artaart/y", "x/artaart/y.english"},
        {"x/artaart/y", Language::FChinese, "x/artaart/y", "x/artaart/y.fchinese"},
        {"x/artaart/y.english", Language::English, "x/artaart/y.english", "x/artaart/y.english.english"},
        {"res/plain.english", Language::English, "res/plain.english", "res/plain.english"},
    };
    // Version id 5 and the fixture's channel 3 form the "/3/5/asset/" part of the download
    // address.
    GameVersionSpace::HotMgr::Instance().VersionId = 5;
    for (const auto& c : cases) {
        // The language has to be set before the base path, since the paths are worked out from it
        // at that moment.
        Config::language = c.language;
        ABOne record;
        record.basePath(c.name);
        EXPECT_EQ(record.basePath(), c.stored) << c.name;
        EXPECT_EQ(record.inPath, scope.host->StreamingAssetsPath() + "/asset/" + c.fileName) << c.name;
        EXPECT_EQ(record.outPath, AssetPath::AssetBundlePath() + c.fileName) << c.name;
        EXPECT_EQ(record.urlPath, farsail::Concat(HotConfig::DownURL, "/3/5/asset/", c.fileName)) << c.name;
    }
}

TEST_F(ABOneTest, DownloadAddressFromTheVersionReply) {
    GameVersionSpace::HotMgr::Instance().HotResURL = "https://cdn.example/r/";
    // Backslashes become forward slashes, and the result is appended to the base address, which
    // already ends in a slash.
    EXPECT_EQ(ABOne::GetDownLoadURL("res\\ui\\bag"), "https://cdn.example/r/res/ui/bag");
}

TEST_F(ABOneTest, VersionTableParse) {
    // One text mixes Windows line ends, a blank line, a missing size and a surplus field. None of
    // these is an error: the blank line adds no row, a missing size reads as 0 and the fourth
    // field is ignored.
    ABOne record =
        VersionRecord("version,42\r\nversionTime,1700000000\r\nres/a,aa,10\nres/b,bb\n\nres/c,cc,3,extra\n");
    const auto& table = record.GetVersionDic();
    ASSERT_EQ(table.size(), 5u);
    EXPECT_EQ(record.versionId, 42);
    std::vector<std::string> keys;
    for (const auto& [key, line] : table) keys.push_back(key);
    // Keys come back in file order, not sorted, and the two version lines are rows of the table as
    // well.
    EXPECT_EQ(keys, (std::vector<std::string>{"version", "versionTime", "res/a", "res/b", "res/c"}));
    EXPECT_EQ(record.GetResVersion("res/a")->md5, "aa");
    EXPECT_EQ(record.GetResVersion("res/a")->size, 10);
    EXPECT_EQ(record.GetResVersion("res/b")->size, 0);
    EXPECT_EQ(record.GetResVersion("res/c")->size, 3);
    // A missing key gives an empty entry instead of null, so a caller can read its digest and size
    // directly.
    const auto absent = record.GetResVersion("res/none");
    ASSERT_NE(absent, nullptr);
    EXPECT_TRUE(absent->md5.empty());
    EXPECT_EQ(absent->size, 0);
    EXPECT_EQ(logs.Count(LogLevel::Error), 0u);
}

TEST_F(ABOneTest, UntrustedVersionLinesAreLeftOut) {
    struct Case {
        const char* text;
        std::vector<std::string> keys;
        int32_t versionId;
        const char* logged;
    };
    // One line is bad in each text: a size with trailing letters, a version that is not a number,
    // a path that climbs out with "..", an absolute path and a repeated key. That line is dropped
    // and logged with its number, while its neighbours stay. Without a readable version line the
    // id is 0.
    const Case cases[] = {
        {"version,1\nres/a,aa,12x\nres/b,bb,2\n", {"version", "res/b"}, 1, "line 2"},
        {"version,v1\nres/b,bb,2\n", {"res/b"}, 0, "line 1"},
        {"version,1\n../evil,aa,1\nres/b,bb,2\n", {"version", "res/b"}, 1, "line 2"},
        {"version,1\n/abs/evil,aa,1\n", {"version"}, 1, "line 2"},
        {"version,1\nres/b,first,2\nres/b,second,3\n", {"version", "res/b"}, 1, "line 3"},
    };
    for (const auto& c : cases) {
        // The error count below must be exactly 1, so messages from the previous case have to go
        // first.
        logs.Clear();
        ABOne record = VersionRecord(c.text);
        std::vector<std::string> keys;
        for (const auto& [key, line] : record.GetVersionDic()) keys.push_back(key);
        EXPECT_EQ(keys, c.keys) << c.text;
        EXPECT_EQ(record.versionId, c.versionId) << c.text;
        EXPECT_EQ(logs.Count(LogLevel::Error), 1u) << c.text;
        EXPECT_TRUE(logs.Contains(LogLevel::Error, c.logged)) << c.text;
        EXPECT_TRUE(logs.Contains(LogLevel::Error, "version.txt")) << c.text;
    }
    // Of two lines with the same key the first wins: the digest stays "first".
    ABOne dup = VersionRecord("version,1\nres/b,first,2\nres/b,second,3\n");
    EXPECT_EQ(dup.GetResVersion("res/b")->md5, "first");
}

TEST_F(ABOneTest, WrittenVersionTextParsesBack) {
    ABOne source = VersionRecord("version,9\nversionTime,77\nres/a,aa,10\nres/b,bb,0\n");
    const std::string text = WriteVersionText(source.GetVersionDic());
    // The written text equals the source exactly. An explicit size of 0 is written out, while the
    // two version lines get no size field.
    EXPECT_EQ(text, "version,9\nversionTime,77\nres/a,aa,10\nres/b,bb,0\n");
    ABOne again = VersionRecord(text);
    EXPECT_EQ(again.versionId, 9);
    EXPECT_EQ(again.GetResVersion("res/a")->size, 10);
}

TEST_F(ABOneTest, DownloadedVersionFileAbsentGivesEmptyTableWithinTheCall) {
    ABOne record;
    record.basePath("version.txt");
    bool called = false;
    // A downloaded version file that does not exist counts as an empty one: the callback receives
    // an empty string, not an absent value. Checking the flag right after the call proves that the
    // callback ran before the call returned.
    record.DownLoadLocal(
        [&](const std::optional<std::string>& bytes) {
            called = true;
            ASSERT_TRUE(bytes.has_value());
            EXPECT_TRUE(bytes->empty());
        },
        true);
    EXPECT_TRUE(called);
    EXPECT_TRUE(record.isLoaded);
    EXPECT_TRUE(record.GetVersionDic().empty());
    EXPECT_EQ(record.versionId, 0);
}

TEST_F(ABOneTest, PackagedAndDownloadedReads) {
    ABOne packaged;
    packaged.isIn = true;
    packaged.basePath("version.txt");
    ASSERT_TRUE(farsail::WriteFileAtomic(packaged.inPath, "version,4\n"));
    // With isIn set, the bytes come from inPath. A null callback is accepted, and the table is
    // still parsed.
    packaged.DownLoadLocal(nullptr, true);
    EXPECT_EQ(packaged.versionId, 4);

    ABOne missing;
    missing.isIn = true;
    missing.basePath("res/none");
    // Starting from a filled value makes the check meaningful: it can turn empty only if the
    // callback ran and passed no bytes.
    std::optional<std::string> got = std::string("sentinel");
    missing.DownLoadLocal([&](const std::optional<std::string>& bytes) { got = bytes; }, false);
    EXPECT_FALSE(got.has_value());
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "path:" + missing.inPath));
}

TEST_F(ABOneTest, DownloadedBundleIsSavedOnlyWhenSizeAndDigestMatch) {
    const std::string body = "bundle-bytes";
    struct Case {
        const char* name;
        int64_t size;
        std::string md5;
        bool saved;
    };
    // The last case pairs the right digest with a size one too large, so the size check alone must
    // reject it.
    const Case cases[] = {
        {"match", static_cast<int64_t>(body.size()), farsail::Md5Hex(body), true},
        {"wrong digest", static_cast<int64_t>(body.size()), farsail::Md5Hex("other"), false},
        {"wrong size", static_cast<int64_t>(body.size()) + 1, farsail::Md5Hex(body), false},
    };
    for (const auto& c : cases) {
        ABOne record;
        record.basePath(std::string("res/") + c.name);
        // An older file is put in place first, to show that a rejected download leaves it
        // untouched and an accepted one replaces it.
        ASSERT_TRUE(farsail::WriteFileAtomic(record.outPath, "old"));
        record.size = c.size;
        record.md5 = c.md5;
        // This flag marks the bytes as coming from the network. LoadEnd must clear it whether or
        // not they pass the checks.
        record.isNeedUrlDownLoad = true;
        record.LoadEnd(body, false);
        EXPECT_FALSE(record.isNeedUrlDownLoad) << c.name;
        std::ifstream in(record.outPath, std::ios::binary);
        const std::string onDisk((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(onDisk, c.saved ? body : "old") << c.name;
        EXPECT_EQ(record.thisBytes.has_value(), c.saved) << c.name;
    }
}

TEST_F(ABOneTest, SaveToAndDel) {
    ABOne record;
    record.basePath("res/deep/one");
    // Saving before bytes have been loaded creates no file.
    record.SaveTo();
    EXPECT_FALSE(fs::exists(record.outPath));
    record.LoadEnd(std::string("xyz"), false);
    record.SaveTo();
    ASSERT_TRUE(fs::exists(record.outPath));
    EXPECT_TRUE(logs.Contains(LogLevel::Info, "createFile:" + record.outPath));
    record.Del();
    EXPECT_FALSE(fs::exists(record.outPath));
}

TEST_F(ABOneTest, AVersionFileOverTheCapIsRefusedWholeBeforeItIsParsed) {
    using farsail::limits::kMaxVersionFileBytes;
    using farsail::limits::kMaxVersionFileLines;
    // Lines of the smallest kind: the line cap bites long before the byte cap.
    auto lines = [](size_t count) {
        // The version line counts towards the total, so the loop starts at 1. Keys are numbered
        // because repeated ones would be dropped and logged. An empty digest with no size is still
        // a valid row.
        std::string text = "version,7\n";
        for (size_t i = 1; i < count; ++i) text += "a" + std::to_string(i) + ",\n";
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
        std::string said;  // in the error, or "" when the file is accepted
    };
    // Two lines are far below the line cap, so only the byte cap can refuse this text. The parts
    // around the filler add 10 + 6 + 3 bytes, putting it 19 over.
    std::string big = "version,7\nres/a," + std::string(kMaxVersionFileBytes, 'm') + ",1\n";
    const Case cases[] = {
        {"at the line cap", lines(kMaxVersionFileLines), ""},
        {"one line more", lines(kMaxVersionFileLines + 1),
         "more than the limit of " + std::to_string(kMaxVersionFileLines) + " lines"},
        {"one long line over the byte cap", big,
         "bytes, more than the limit of " + std::to_string(kMaxVersionFileBytes)},
    };
    for (const Case& c : cases) {
        logs.Clear();
        ABOne record = VersionRecord(c.text);
        if (c.said.empty()) {
            EXPECT_EQ(logs.Count(LogLevel::Error), 0u) << c.name;
            EXPECT_EQ(record.versionId, 7) << c.name;
            // A text exactly at the cap is accepted whole, and its version line is one of the
            // rows, so the table size equals the cap.
            EXPECT_EQ(record.GetVersionDic().size(), kMaxVersionFileLines) << c.name;
            continue;
        }
        EXPECT_EQ(logs.Count(LogLevel::Error), 1u) << c.name;
        EXPECT_TRUE(logs.Contains(LogLevel::Error, "version file " + record.outPath + " refused: "))
            << c.name;
        EXPECT_TRUE(logs.Contains(LogLevel::Error, c.said)) << c.name;
        // Refused before the parse: no bytes kept, no table built, no version id.
        EXPECT_FALSE(record.thisBytes) << c.name;
        EXPECT_TRUE(record.GetVersionDic().empty()) << c.name;
        EXPECT_EQ(record.versionId, 0) << c.name;
    }
}

TEST_F(ABOneTest, ADownloadedVersionFileOverTheCapIsNotRead) {
    // A sparse file of 1 GiB: reading it would take that much memory.
    const std::string file = AssetPath::AssetBundlePath() + "version.txt";
    // The stream does not create folders, so the directory has to exist before the file is opened.
    fs::create_directories(AssetPath::AssetBundlePath());
    {
        std::ofstream out(file, std::ios::binary);
        out << "version,2\n";
    }
    // The file keeps a valid version line at its head, so parsing even the beginning would put a
    // row in the table.
    fs::resize_file(file, 1ull << 30);
    struct rusage before {};
    getrusage(RUSAGE_SELF, &before);

    ABOne record;
    record.basePath("version.txt");
    bool called = false;
    record.DownLoadLocal(
        [&](const std::optional<std::string>& bytes) {
            // The callback still runs on a refusal but gets no value, which sets a refused file
            // apart from an absent one with its empty string.
            called = true;
            EXPECT_FALSE(bytes.has_value());
        },
        true);

    struct rusage after {};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_TRUE(called);
    // One line, kept as the last refusal for the tools that tell how a start went.
    const std::string refusal = "version file " + file +
                                " refused: 1073741824 bytes, more than the limit of " +
                                std::to_string(farsail::limits::kMaxVersionFileBytes);
    EXPECT_EQ(logs.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, refusal));
    EXPECT_EQ(ABOne::LastVersionRefusal(), refusal);
    EXPECT_TRUE(record.GetVersionDic().empty());
    // The resident size reported here is a peak in KiB, so the difference is how far the peak
    // rose. Reading the whole file would add about 1,048,576 KiB, far over the 65,536 allowed.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "peak grew by more than 64 MiB (in KiB)";
}

}  // namespace
