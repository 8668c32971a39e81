/*
 * Hands HotMgr version tables built from strings and checks which bundles CompareVersion wants to
 * download, read from the package or delete. The packaged, downloaded and server tables go into
 * InVersion, OutVersion and SerVersion and must be set before the comparison, which leaves one
 * record per bundle in AbDatas. Resource lookups use those records once they exist. The last test
 * feeds version replies to the same singleton, which the fixture clears before and after each
 * test.
 */
#include "resources/HotMgr.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>

#include "common/ConfigScope.h"
#include "common/LogCapture.h"

namespace fs = std::filesystem;
using farsail::engine::LogLevel;
using GameVersionSpace::HotMgr;

namespace {

// Gives the text to LoadEnd as if it had just been loaded, so no file is read. The result also has
// its outPath set, which DecisionMatrix needs to find the download folder.
std::shared_ptr<ABOne> VersionFile(const std::string& text) {
    auto file = std::make_shared<ABOne>();
    file->basePath("version.txt");
    file->LoadEnd(text, true);
    return file;
}

// Table(2, "b") gives "version,2", "versionTime,1" and "res/x,b,5"; with an empty MD5 the res/x
// line is left out.
std::string Table(int versionId, const std::string& md5, const std::string& extraLine = {}) {
    std::string text = "version," + std::to_string(versionId) + "\nversionTime,1\n";
    if (!md5.empty())
        text += "res/x," + md5 + ",5\n";
    return text + extraLine;
}

class HotMgrTest : public ::testing::Test {
protected:
    // Cleared on both sides because the manager is shared with other tests in the same program.
    void SetUp() override { HotMgr::Instance().clear(); }
    void TearDown() override { HotMgr::Instance().clear(); }

    farsail::testing::ConfigScope scope;
    farsail::testing::LogCapture logs;
};

TEST_F(HotMgrTest, DecisionMatrix) {
    struct Case {
        const char* name;
        std::string p;     // packaged MD5 ("" = not listed)
        std::string q;     // downloaded MD5
        bool outHasBytes;  // the downloaded version file has bytes
        bool server;       // a server table exists
        std::string r;     // server MD5
        int serverVersion;
        bool download, isIn, del;
    };
    // With a server table, a bundle is fetched when its server MD5 differs from the copy in use:
    // the package's on a first start, the downloaded one once a downloaded version file has bytes.
    // That is why "a" is fetched again over a downloaded "b" although the package has it. isIn
    // says whether the result equals the package. Without a server table nothing is fetched and
    // the downloaded MD5 alone decides isIn.
    const Case cases[] = {
        {"first start, server as package", "a", "", false, true, "a", 3, false, true, false},
        {"first start, server changed", "a", "", false, true, "b", 3, true, false, false},
        {"downloaded is current", "a", "b", true, true, "b", 3, false, false, false},
        {"server back to package refreshes the copy", "a", "b", true, true, "a", 3, true, true, false},
        {"downloads lack it, server as package", "a", "", true, true, "a", 3, true, true, false},
        {"server dropped it", "a", "b", true, true, "", 3, false, true, true},
        {"server dropped it, version id 0", "a", "b", true, true, "", 0, false, true, false},
        {"no server, downloaded differs", "a", "b", true, false, "", 0, false, false, false},
        {"no server, downloaded same", "a", "a", true, false, "", 0, false, true, false},
        {"no server, downloaded lacks it", "a", "", true, false, "", 0, false, true, false},
        {"new bundle only on server", "", "", false, true, "n", 3, true, false, false},
    };
    for (const auto& c : cases) {
        auto& hot = HotMgr::Instance();
        hot.InVersion = VersionFile(Table(1, c.p));
        // With bytes but no MD5 for res/x, the downloaded table lists only res/other, which gives
        // the "downloads lack it" cases.
        hot.OutVersion = VersionFile(c.outHasBytes ? Table(2, c.q, "res/other,o,1\n") : std::string());
        hot.SerVersion = c.server ? VersionFile(Table(c.serverVersion, c.r)) : nullptr;
        // A copy is written for each case, also where no table lists a download, so that its
        // absence afterwards can only come from CompareVersion.
        auto copy = fs::path(hot.InVersion->outPath).parent_path() / "res/x";
        fs::create_directories(copy.parent_path());
        std::ofstream(copy) << "copy";

        hot.CompareVersion();

        ASSERT_TRUE(hot.AbDatas) << c.name;
        ASSERT_EQ(hot.AbDatas->count("res/x"), 1u) << c.name;
        const auto& record = *hot.AbDatas->at("res/x");
        EXPECT_EQ(record.isNeedUrlDownLoad, c.download) << c.name;
        EXPECT_EQ(record.isIn, c.isIn) << c.name;
        EXPECT_EQ(record.isNeedDel, c.del) << c.name;
        // A dropped bundle loses its copy only under a server version id other than 0: id 3
        // deletes it, id 0 leaves it on disk.
        EXPECT_EQ(fs::exists(copy), !c.del) << c.name;
        EXPECT_EQ(logs.Contains(LogLevel::Error, "needDel:res/x"), c.del) << c.name;
        // Without this, the "needDel" line of one case would still be found in the next, which
        // expects none.
        logs.Clear();
    }
}

TEST_F(HotMgrTest, NamesInGatheringOrderWithTheFirstListedSize) {
    auto& hot = HotMgr::Instance();
    hot.InVersion = VersionFile("version,1\nversionTime,1\nres/a,a,1\n");
    hot.OutVersion = VersionFile("");
    // The server lists res/b first, but the packaged names are gathered before it, so res/a leads.
    // res/a keeps the packaged size 1, not 9, while its MD5 is the server's "c".
    hot.SerVersion = VersionFile("version,2\nversionTime,1\nres/b,b,2\nres/a,c,9\n");

    hot.CompareVersion();

    std::vector<std::string> names;
    for (const auto& [name, record] : *hot.AbDatas) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"res/a", "res/b"}));
    EXPECT_EQ(hot.AbDatas->at("res/a")->size, 1);
    EXPECT_EQ(hot.AbDatas->at("res/b")->size, 2);
    EXPECT_EQ(hot.AbDatas->at("res/a")->md5, "c");
    EXPECT_TRUE(logs.Contains("比较"));
}

TEST_F(HotMgrTest, IsHaveResWithAndWithoutRecords) {
    auto& hot = HotMgr::Instance();
    // With no records the lookup goes to the file under the data path, so role 7 is found and role
    // 8 is not.
    const fs::path asset = fs::path(scope.host->DataPath()) / "Res/Spine/role/7/7_SkeletonData.asset";
    fs::create_directories(asset.parent_path());
    std::ofstream(asset) << "x";
    EXPECT_TRUE(hot.IsHaveSkel("role", "7"));
    EXPECT_FALSE(hot.IsHaveSkel("role", "8"));

    // Once records exist they alone decide: role 8 is found by its lower-case bundle name, and
    // role 7 is not, though its file is still on disk.
    hot.InVersion = VersionFile("version,1\nversionTime,1\nres/spine/role/8/8_skeletondata,a,1\n");
    hot.CompareVersion();
    EXPECT_TRUE(hot.IsHaveSkel("role", "8"));
    EXPECT_FALSE(hot.IsHaveSkel("role", "7"));
}

}  // namespace

namespace {

TEST_F(HotMgrTest, AVersionReplyIsTakenWholeOrNotAtAll) {
    HotMgr& hot = HotMgr::Instance();
    hot.Publicity = "old";
    hot.HotResURL = "https://old/";
    // Two entries that a reply must not clear unless it is accepted.
    hot.DailyPublicityList.resize(2);
    // Refused are text that is no JSON, a root that is no object, and a Data member that is
    // absent, an array or null. The result is then empty and the earlier fields stay.
    for (const char* refused :
         {"", "not json", "[]", R"({"Code":0})", R"({"Data":[]})", R"({"Data":null})"}) {
        EXPECT_FALSE(hot.CheckVersionDataBack(refused).has_value()) << refused;
        EXPECT_EQ(hot.Publicity, "old") << refused;
        EXPECT_EQ(hot.HotResURL, "https://old/") << refused;
        EXPECT_EQ(hot.DailyPublicityList.size(), 2u) << refused;
    }
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "version reply is not a version record"));

    // The list holds one object and the number 7; forceUpdate is given as the number 1 and must
    // read as true.
    const std::optional<bool> read = hot.CheckVersionDataBack(
        R"({"Data":{"isNeedLoad":true,"hotResUrl":"https://cdn/","publicity":"p","publicityStartTime":5,)"
        R"("dailyPublicity":[{"Id":"a","Priority":3,"EndTime":9},7],"storeAppVersion":"9.9.9","forceUpdate":1}})");
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(*read);
    EXPECT_EQ(hot.HotResURL, "https://cdn/");
    EXPECT_EQ(hot.Publicity, "p");
    EXPECT_EQ(hot.PublicityStartTime, 5);
    ASSERT_EQ(hot.DailyPublicityList.size(), 1u);  // the entry that is no object is left out
    EXPECT_EQ(hot.DailyPublicityList[0].Id, "a");
    EXPECT_EQ(hot.DailyPublicityList[0].Priority, 3);
    EXPECT_EQ(hot.DailyPublicityList[0].EndTime, 9);
    EXPECT_EQ(hot.StoreAppVersion, "9.9.9");
    EXPECT_TRUE(hot.StoreAppForceUpdate);
    // An empty Data object is still accepted. It yields false, meaning nothing to load, which
    // callers must tell apart from the empty optional of a refused reply.
    EXPECT_EQ(hot.CheckVersionDataBack(R"({"Data":{}})"), std::optional<bool>(false));
}

}  // namespace
