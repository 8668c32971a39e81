/*
 * Checks how a version table is read from text and written back, and how the startup check chooses
 * between the packaged table and the downloaded one. The VersionClass tests work on strings alone.
 * The fixture tests write version files first, then run InitVersion through a few frames and read
 * the outcome from GameTools::VersionId and GameVersion's localVersion. Both outlive a test, so
 * the fixture puts them back afterwards.
 */
#include "resources/GameVersion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/ConfigScope.h"
#include "common/EngineFixture.h"
#include "platform/base/FileUtil.h"
#include "resources/AssetPath.h"
#include "util/GameTools.h"

namespace {

namespace fs = std::filesystem;
using GameVersionSpace::GameVersion;
using GameVersionSpace::VersionClass;

TEST(VersionClassTest, ParsesLinesHeaderKeysAndNote) {
    // The first line ends in CR LF and the others in LF; the id still reads as 12, so the carriage
    // return must not stay in the value.
    VersionClass table(
        "version,12\r\nversionTime,1700000000\r\nres/a,aaa,10\nres/b,bbb\nres/c,ccc,x\nlonely\n"
        "res/a,again,3\ntail text");
    EXPECT_EQ(table.id, 12);
    EXPECT_EQ(table.timestamp, 1700000000);
    EXPECT_EQ(table.dict.count("versionTime"), 0u);  // taken out of the table
    // The "version" line stays in the table as an entry, so code that walks dict meets it among
    // the resources.
    ASSERT_EQ(table.dict.count("version"), 1u);
    ASSERT_EQ(table.dict.count("res/a"), 1u);
    EXPECT_EQ(table.dict.at("res/a")->md5, "aaa");  // the first line of a name stays
    EXPECT_EQ(table.dict.at("res/a")->length, 10);
    EXPECT_TRUE(table.dict.at("res/a")->isIn);
    EXPECT_EQ(table.dict.at("res/b")->length, 0);  // no third field
    EXPECT_EQ(table.dict.at("res/c")->length, 0);  // a third field that is no number
    EXPECT_EQ(table.dict.count("lonely"), 0u);
    // The last line has no comma and no line end, which makes it the note. "lonely" has no comma
    // either, but a line follows it, so it is dropped.
    EXPECT_EQ(table.note, "tail text");
}

TEST(VersionClassTest, HeaderValuesThatAreNoNumbersAndMissingHeaders) {
    struct Case {
        const char* text;
        int32_t id;
        int64_t timestamp;
    } cases[] = {
        {"res/a,aaa,1\n", 0, 0},
        {"version,abc\nversionTime,soon\n", 0, 0},
        {"version,7\n", 7, 0},
        {"versionTime,99\nversion,3\n", 3, 99},
    };
    // A header that is absent or not a number reads as 0 and does not reject the table; the two
    // headers may come in either order.
    for (const Case& c : cases) {
        VersionClass table(c.text);
        EXPECT_EQ(table.id, c.id) << c.text;
        EXPECT_EQ(table.timestamp, c.timestamp) << c.text;
    }
}

TEST(VersionClassTest, TextFormLeavesSizesOutAndNeverDoublesTheLastLine) {
    // Without a final line end the last line is an entry, not the note.
    VersionClass table("versionTime,5\nversion,2\nres/a,aaa,10\nres/b,bbb,20");
    EXPECT_EQ(table.note, "");
    const std::string text = table.ToString();
    // The text form puts "version" first and "versionTime" second whatever the input order was,
    // and ends the last entry with a line end.
    EXPECT_EQ(text, "version,2\nversionTime,5\nres/a,aaa\nres/b,bbb\n");

    VersionClass again(text);
    EXPECT_EQ(again.ToString(), text);
    ASSERT_EQ(again.dict.size(), 3u);  // version, res/a, res/b
    // The sizes 10 and 20 were lost in the text form, so reading it again gives 0 throughout.
    for (const auto& [name, one] : again.dict) {
        EXPECT_EQ(one->length, 0) << name;
    }
    VersionClass noted("version,1\nres/a,aaa\nfree words");
    // The absent timestamp is written out as 0. The note goes last without a line end, so it would
    // be read as a note again.
    EXPECT_EQ(noted.ToString(), "version,1\nversionTime,0\nres/a,aaa\nfree words");
}

class GameVersionTest : public farsail::testing::EngineFixture {
protected:
    void TearDown() override {
        GameVersion::Instance().clear();
        GameTools::SetVersionId(m_versionId);
    }
    static void Write(const fs::path& path, const std::string& text) {
        // ASSERT_TRUE leaves only this function, so a failed write is reported but the calling
        // test goes on.
        ASSERT_TRUE(farsail::WriteFileAtomic(path, text).ok());
    }
    fs::path Packaged() const {
        return fs::path(AssetPath::GetStreamingAssetsPath()) / "asset" / "version.txt";
    }
    fs::path Downloaded() const { return fs::path(AssetPath::AssetBundlePath()) / "version.txt"; }

    // Runs the check to its end; false when its callback never came.
    bool Check() {
        bool done = false;
        GameVersion::Instance().InitVersion([&] { done = true; });
        EXPECT_FALSE(done);  // the packaged file is read in a later frame
        // Three frames are the limit; a check that needs more counts as one whose callback never
        // came.
        RunFrames(3);
        return done;
    }

    farsail::testing::ConfigScope config;
    // Read while the fixture is built, before a test body can change it, and written back by
    // TearDown.
    int32_t m_versionId = GameTools::VersionId();
};

TEST_F(GameVersionTest, PackagedTableAloneSetsItsId) {
    Write(Packaged(), "version,40\nversionTime,100\nres/a,aaa,1\n");
    ASSERT_TRUE(Check());
    EXPECT_EQ(GameTools::VersionId(), 40);
    EXPECT_EQ(GameVersion::Instance().localVersion.dict.count("res/a"), 1u);
}

TEST_F(GameVersionTest, OlderDownloadedTableLosesItsVersionFileOnly) {
    Write(Packaged(), "version,40\nversionTime,100\n");
    Write(Downloaded(), "version,41\nversionTime,90\nres/a,aaa,1\n");
    // A bundle beside the version file, to show that the clean-up of an older table (90 against
    // 100) deletes the version file and nothing else.
    const fs::path bundle = fs::path(AssetPath::AssetBundlePath()) / "res" / "a";
    Write(bundle, "bundle bytes");
    ASSERT_TRUE(Check());
    EXPECT_EQ(GameTools::VersionId(), 40);
    EXPECT_FALSE(fs::exists(Downloaded()));
    EXPECT_TRUE(fs::exists(bundle));
}

TEST_F(GameVersionTest, EqualTimestampsKeepThePackagedIdAndTheDownloadedFile) {
    Write(Packaged(), "version,40\nversionTime,100\n");
    Write(Downloaded(), "version,41\nversionTime,100\n");
    ASSERT_TRUE(Check());
    EXPECT_EQ(GameTools::VersionId(), 40);
    // A tie is treated as neither newer nor older: the id 41 is not taken, yet the file is not
    // deleted.
    EXPECT_TRUE(fs::exists(Downloaded()));
}

TEST_F(GameVersionTest, NewerDownloadedTableMarksWhatItAddsOrChanges) {
    // The packaged file has no "versionTime" line: timestamp 0, any stamped table wins.
    Write(Packaged(), "version,40\nres/same,m1,1\nres/changed,m2,1\n");
    Write(Downloaded(), "version,45\nversionTime,7\nres/same,m1,1\nres/changed,m9,1\nres/added,m3,1\n");
    ASSERT_TRUE(Check());
    EXPECT_EQ(GameTools::VersionId(), 45);
    const VersionClass& table = GameVersion::Instance().localVersion;
    EXPECT_EQ(table.id, 45);
    // isIn means the packaged copy has the same MD5: m1 equals m1, m2 differs from m9, and
    // "res/added" is not packaged at all.
    EXPECT_TRUE(table.dict.at("res/same")->isIn);
    EXPECT_FALSE(table.dict.at("res/changed")->isIn);
    EXPECT_FALSE(table.dict.at("res/added")->isIn);

    GameVersion::Instance().SaveVersionTxt();
    farsail::Result<std::string> saved = farsail::ReadFileBytes(Downloaded());
    ASSERT_TRUE(saved.ok());
    // Saving replaces the file with the text form, so the sizes it held before are gone.
    EXPECT_EQ(saved.value(), "version,45\nversionTime,7\nres/same,m1\nres/changed,m9\nres/added,m3\n");
}

TEST_F(GameVersionTest, MissingPackagedFileIsLoggedAndCountsAsEmpty) {
    // Neither file was written, and the callback must come all the same, with the id at 0.
    ASSERT_TRUE(Check());
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Error, "path" + Packaged().string()));
    EXPECT_EQ(GameTools::VersionId(), 0);
}

}  // namespace
