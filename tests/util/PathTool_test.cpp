/*
 * Checks PathTool's reading and writing of key-value texts, in which "|" separates the pieces and
 * "_" the key from the value, and its walks over folders. The fixture installs an in-memory asset
 * source, and a test puts a text into its tables before it reads that name through PathTool. The
 * string readers skip and log bad pieces, while the integer readers refuse the whole text. The
 * tests without the fixture work on real files in a temporary folder.
 */
#include "util/PathTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/LogCapture.h"
#include "common/TempDir.h"
#include "platform/base/AssetSource.h"
#include "platform/base/FileUtil.h"
#include "platform/base/PlatformService.h"

namespace {

namespace fs = std::filesystem;
using farsail::engine::LogLevel;
using farsail::testing::LogCapture;
using farsail::testing::TempDir;

// The installed source is shared by the whole process, so it is reset after each test. The fixture
// keeps its own pointer to it, which lets a test change the tables between two reads.
class KeyValue : public ::testing::Test {
protected:
    void SetUp() override { farsail::PlatformService<farsail::AssetSource>::Install(source); }
    void TearDown() override { farsail::PlatformService<farsail::AssetSource>::Reset(); }

    std::shared_ptr<farsail::MemoryAssetSource> source = std::make_shared<farsail::MemoryAssetSource>();
    TempDir dir;
};

TEST_F(KeyValue, ReadTextEntries) {
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, std::string>> entries;
        size_t errors;
        std::vector<std::string> skipped;  // the pieces skipped, as they stand
        const char* rewritten;             // the entries, then the skipped pieces
    };
    // A piece without "_" and a repeated key are errors, and the first value of a key wins:
    // "1_2|1_5" keeps 2. An empty key or value is valid. A third part is dropped without an error,
    // so "k_v_w" is written back as "k_v". Skipped pieces move to the end, which turns "a|b_|_c"
    // into "b_|_c|a".
    const Case cases[] = {
        {"1_2|3_4", {{"1", "2"}, {"3", "4"}}, 0, {}, "1_2|3_4"},
        {"1_2|1_5", {{"1", "2"}}, 1, {"1_5"}, "1_2|1_5"},
        {"1_2|", {{"1", "2"}}, 1, {""}, "1_2|"},
        {"k_v_w", {{"k", "v"}}, 0, {}, "k_v"},
        {"a|b_|_c", {{"b", ""}, {"", "c"}}, 1, {"a"}, "b_|_c|a"},
        {"5↕1_10.5#3.25#2", {{"5↕1", "10.5#3.25#2"}}, 0, {}, "5↕1_10.5#3.25#2"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        source->tables["monsterPoint1001"] = c.text;
        PathTool::StrMap read = PathTool::ReadToDicStr("monsterPoint1001");
        // Copied into a vector so that the order of the entries is compared as well.
        std::vector<std::pair<std::string, std::string>> got(read.begin(), read.end());
        EXPECT_EQ(got, c.entries) << c.text;
        // Counted before the second read, which would log the same errors again.
        EXPECT_EQ(log.Count(LogLevel::Error), c.errors) << c.text;
        std::vector<std::string> skipped;
        read = PathTool::ReadToDicStr("monsterPoint1001", &skipped);
        EXPECT_EQ(skipped, c.skipped) << c.text;
        EXPECT_EQ(PathTool::DicStrText(read, skipped), c.rewritten) << c.text;
    }
}

TEST_F(KeyValue, PiecesAsTheyStand) {
    // Mirrors the fields of PathTool::DicPiece to get a comparison. `entry` says the piece has a
    // key and a value; `taken` is false as well for an entry whose key came earlier.
    struct Piece {
        std::string text;
        bool entry;
        std::string key;
        std::string value;
        bool taken;
        bool operator==(const Piece&) const = default;
    };
    struct Case {
        const char* text;
        std::vector<Piece> pieces;
        const char* valued;  // every entry's value replaced by "V"
    };
    // The value ends at the second "_", and what follows stays in place when the value is
    // replaced: "k_v_w" becomes "k_V_w". In the third case no "|" stands between two records, so
    // they form one piece and the second record's key ends up in the value.
    const Case cases[] = {
        {"k_v_w|a", {{"k_v_w", true, "k", "v", true}, {"a", false, "", "", false}}, "k_V_w|a"},
        {"0↕1_1.5#10#1_note|0↕2_3_4#0",
         {{"0↕1_1.5#10#1_note", true, "0↕1", "1.5#10#1", true}, {"0↕2_3_4#0", true, "0↕2", "3", true}},
         "0↕1_V_note|0↕2_V_4#0"},
        {"1↕1_4#5#0.0↕2_7.25#3#2",
         {{"1↕1_4#5#0.0↕2_7.25#3#2", true, "1↕1", "4#5#0.0↕2", true}},
         "1↕1_V_7.25#3#2"},
        {"1_2|1_5|",
         {{"1_2", true, "1", "2", true}, {"1_5", true, "1", "5", false}, {"", false, "", "", false}},
         "1_V|1_V|"},
        {"_|__", {{"_", true, "", "", true}, {"__", true, "", "", false}}, "_V|_V_"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        source->tables["monsterPoint1001"] = c.text;
        std::vector<Piece> got;
        std::vector<std::string> texts;
        std::vector<std::string> valued;
        for (const PathTool::DicPiece& piece : PathTool::ReadDicPieces("monsterPoint1001")) {
            got.push_back({piece.text, piece.entry, piece.key, piece.value, piece.taken});
            texts.push_back(piece.text);
            valued.push_back(PathTool::WithValue(piece, "V"));
        }
        EXPECT_EQ(got, c.pieces) << c.text;
        // Joining the untouched texts must give back the input exactly, including the empty piece
        // after a trailing "|".
        EXPECT_EQ(PathTool::DicPiecesText(texts), c.text);
        // A repeated key gets the new value too, since it is still an entry; pieces that are no
        // entries stay unchanged.
        EXPECT_EQ(PathTool::DicPiecesText(valued), c.valued);
        // Logged as the entry reader logs them.
        const size_t errors = log.Count(LogLevel::Error);
        (void)PathTool::ReadToDicStr("monsterPoint1001");
        // The log now holds both readers' errors, so equal behaviour means twice the first count.
        EXPECT_EQ(log.Count(LogLevel::Error), 2 * errors) << c.text;
    }
    source->tables["empty"] = "";
    // An empty text has no pieces at all, rather than one empty piece.
    EXPECT_TRUE(PathTool::ReadDicPieces("empty").empty());
    EXPECT_TRUE(PathTool::ReadDicPieces("nothing").empty());
}

TEST_F(KeyValue, MissingTextAssets) {
    LogCapture log;
    EXPECT_TRUE(PathTool::ReadToDicStr("nothing").empty());
    // An unknown name is passed over silently; a known one with empty text logs a line, as checked
    // below.
    EXPECT_EQ(log.Lines().size(), 0u);
    source->tables["empty"] = "";
    EXPECT_TRUE(PathTool::ReadToDicStr("empty").empty());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "找不到:empty"));
}

TEST_F(KeyValue, WriteInInsertionOrder) {
    const std::string path = (dir / "Res/table/spineEffect.txt").string();
    PathTool::StrMap datas;
    // "c" goes in before "a", so a map sorted by key would give a different text.
    datas.emplace("c", "d");
    datas.emplace("a", "b");
    ASSERT_TRUE(PathTool::WriteByDicStr(path, datas).ok());
    EXPECT_EQ(*farsail::ReadFileBytes(path), "c_d|a_b");
    // Writing no entries empties the file and does not leave the earlier content.
    ASSERT_TRUE(PathTool::WriteByDicStr(path, {}).ok());
    EXPECT_EQ(*farsail::ReadFileBytes(path), "");
    // Pieces kept as read follow the entries, joined the same way.
    EXPECT_EQ(PathTool::DicStrText(datas, {"x", ""}), "c_d|a_b|x|");
    // With no entries there is no separator in front of the pieces; the "|" here only parts the
    // empty piece from "y".
    EXPECT_EQ(PathTool::DicStrText({}, {"", "y"}), "|y");
}

TEST_F(KeyValue, IntegerFileRoundTripAndErrors) {
    const std::string path = (dir / "ints.txt").string();
    PathTool::IntMap datas;
    datas.emplace(10, -3);
    // The largest 32-bit value must survive the round trip; one more, 2147483648, is among the
    // refused texts below.
    datas.emplace(-7, 2147483647);
    ASSERT_TRUE(PathTool::WriteByDic(path, datas).ok());
    EXPECT_EQ(*farsail::ReadFileBytes(path), "10_-3|-7_2147483647");
    auto back = PathTool::ReadToDic(path);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, datas);

    // One bad piece spoils the whole file here: a repeated key, a part that is not an integer or
    // is empty, a missing "_", a trailing "|", or a number out of range.
    const char* bad[] = {"1_2|1_3", "1_x", "1", "1_2|", "2147483648_1", "1.5_2", "_2"};
    for (const char* text : bad) {
        ASSERT_TRUE(farsail::WriteFileAtomic(path, text).ok());
        EXPECT_FALSE(PathTool::ReadToDic(path).ok()) << text;
    }
    // Only white space counts as an empty file, not as a bad piece.
    ASSERT_TRUE(farsail::WriteFileAtomic(path, "  \n").ok());
    auto blank = PathTool::ReadToDic(path);
    ASSERT_TRUE(blank.ok());
    EXPECT_TRUE(blank->empty());

    LogCapture log;
    auto missing = PathTool::ReadToDic((dir / "none.txt").string());
    ASSERT_TRUE(missing.ok());
    EXPECT_TRUE(missing->empty());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "路径不存在:"));
    // Reading a missing file gives an empty map and must not create the file.
    EXPECT_FALSE(fs::exists(dir / "none.txt"));
}

TEST_F(KeyValue, InvertedReading) {
    source->tables["taskFindPos"] = "10_1|11_1|12_2";
    auto read = PathTool::ReadToDicChangeByValue("taskFindPos");
    ASSERT_TRUE(read.ok()) << read.error();
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ(read->begin()->first, 1);
    // Values become keys, and the keys that shared a value are gathered in reading order: 10_1 and
    // 11_1 give 1 with 10 and 11.
    EXPECT_EQ(read->at(1), (std::vector<int32_t>{10, 11}));
    EXPECT_EQ(read->at(2), (std::vector<int32_t>{12}));

    source->tables["taskFindPos"] = "";
    auto empty = PathTool::ReadToDicChangeByValue("taskFindPos");
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->empty());

    source->tables["taskFindPos"] = "10_1|x";
    EXPECT_FALSE(PathTool::ReadToDicChangeByValue("taskFindPos").ok());
}

TEST_F(KeyValue, GuideRecord) {
    source->guides["g1"] = "a_b\nc_d";
    // The text comes back as stored, line break included, without being split into entries.
    EXPECT_EQ(PathTool::GuideRecord("g1"), "a_b\nc_d");
    EXPECT_EQ(PathTool::GuideRecord("g2"), "");
}

TEST(PathToolFolders, WalkSkipsMetaAndSvn) {
    TempDir dir;
    for (const char* file : {"a.txt", "a.txt.meta", "b/c.txt", "b/c.meta", ".svn/x.txt", "b/d/e.txt"}) {
        ASSERT_TRUE(farsail::WriteFileAtomic(dir / file, "x").ok());
    }
    // A folder can carry the skipped ending too; it is passed over by the walk but still listed by
    // GetLstDirOnlyThis.
    fs::create_directories(dir / "f.meta");
    std::vector<std::string> events;
    const std::string root = dir.path().string();
    // Cuts off the root and the slash after it, so the callbacks must receive paths that begin
    // with the root as it was passed in.
    auto rel = [&](const std::string& p) { return p.substr(root.size() + 1); };
    ASSERT_TRUE(PathTool::GetAllFileName(
                    root, [&](const std::string& d) { events.push_back("dir " + rel(d)); },
                    [&](const std::string& f) { events.push_back("file " + rel(f)); })
                    .ok());
    // A folder is reported before its content, and its files before its subfolders. Nothing below
    // ".svn" appears.
    EXPECT_EQ(events,
              (std::vector<std::string>{"file a.txt", "dir b", "file b/c.txt", "dir b/d", "file b/d/e.txt"}));

    auto all = PathTool::GetAllFileNameOnlyThis(root, nullptr);
    ASSERT_TRUE(all.ok());
    // The two are a.txt and a.txt.meta; files in subfolders are not included.
    EXPECT_EQ(all->size(), 2u);  // unfiltered
    auto names = PathTool::GetLstDirOnlyThis(root);
    ASSERT_TRUE(names.ok());
    EXPECT_EQ(*names, (std::vector<std::string>{".svn", "b", "f.meta"}));
    std::vector<std::string> dirs;
    ASSERT_TRUE(PathTool::GetAllDirectoriesNameOnlyThis(root, [&](const std::string& d) {
                    dirs.push_back(rel(d));
                }).ok());
    EXPECT_EQ(dirs, (std::vector<std::string>{".svn", "b"}));
    EXPECT_FALSE(PathTool::GetAllFileName(root + "/missing", nullptr, nullptr).ok());
}

TEST(PathToolFolders, CreateDirAndFileKeepsContent) {
    TempDir dir;
    const std::string path = (dir / "x/y/z.txt").string();
    ASSERT_TRUE(PathTool::CreateDirAndFile(path).ok());
    EXPECT_EQ(*farsail::ReadFileBytes(path), "");
    ASSERT_TRUE(farsail::WriteFileAtomic(path, "kept").ok());
    // A second call on an existing file succeeds and must not empty it.
    ASSERT_TRUE(PathTool::CreateDirAndFile(path).ok());
    EXPECT_EQ(*farsail::ReadFileBytes(path), "kept");
}

TEST(PathToolFolders, EditorPathCutters) {
    // Both functions reduce a path to one folder name; in the second path another folder lies
    // between "hero" and the file.
    EXPECT_EQ(PathTool::GetImagePath("Assets/Res/Image/ChangeImage/hero/a.png"), "hero");
    EXPECT_EQ(PathTool::GetSkelPath("Assets/Res/Spine/hero/middle/a.json"), "hero");
}

}  // namespace
