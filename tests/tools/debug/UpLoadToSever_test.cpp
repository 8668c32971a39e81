/*
 * Checks a debug tool that unpacks a bundle archive into the persistent folder and posts a clear
 * request to a server. The fixture gives each test its own data root and a loopback HTTPS server
 * whose CA file becomes the default. The archive tests start the tool, wait on its Zip() job where
 * there is an archive, then look at the disk or the log. The posting tests run frames and read
 * what the server received.
 */
#include "tools/debug/UpLoadToSever.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/EngineFixture.h"
#include "common/LoopbackHttpsServer.h"
#include "common/TempDir.h"
#include "platform/base/FileUtil.h"
#include "resources/HotConfig.h"
#include "tools/debug/ZipParts.h"

namespace {

using farsail::engine::LogLevel;
using farsail::testing::CannedReply;
using farsail::testing::LoopbackHttpsServer;
using farsail::testing::ReceivedRequest;
using farsail::testing::TempDir;
namespace fs = std::filesystem;

class UpLoadToSeverTest : public farsail::testing::EngineFixture {
protected:
    void SetUp() override {
        engine.App().SetDataRoot(root.path().string());
        // Set through a static call, this outlasts the fixture; TearDown clears it so that a later
        // test does not keep the CA file of a server that is gone.
        farsail::WebRequest::SetDefaultCaFile(server.CaFile());
    }
    void TearDown() override { farsail::WebRequest::SetDefaultCaFile({}); }
    fs::path Archive() { return fs::path(engine.App().streamingAssetsPath) / "assetbundle.zip"; }
    fs::path Persistent() { return engine.App().persistentDataPath; }

    TempDir root;
    LoopbackHttpsServer server{[](const ReceivedRequest&) { return CannedReply{200, {}, "ok"}; }};
};

TEST_F(UpLoadToSeverTest, StartUnpacksTheBundleArchiveIntoThePersistentFolder) {
    farsail::testing::MakeZip(Archive(), {{"ab/one.bundle", "bytes-1"}, {"two.bundle", "bytes-2"}});
    UpLoadToSever tool;
    tool.BaseInit();
    tool.Zip().Wait();
    EXPECT_FALSE(tool.Zip().failed);
    EXPECT_EQ(farsail::ReadFileBytes(Persistent() / "ab/one.bundle").value_or(""), "bytes-1");
    EXPECT_EQ(farsail::ReadFileBytes(Persistent() / "two.bundle").value_or(""), "bytes-2");
}

TEST_F(UpLoadToSeverTest, ARefusedArchiveWritesNothing) {
    // The good entry stands first: its absence afterwards shows that nothing of the archive stays,
    // not merely that unpacking stopped at the bad entry. Seen from the persistent folder, the
    // second name points into its parent.
    farsail::testing::MakeZip(Archive(), {{"good.bundle", "x"}, {"../escape.bundle", "y"}});
    UpLoadToSever tool;
    tool.UpLoad();
    tool.Zip().Wait();
    EXPECT_TRUE(tool.Zip().failed);
    EXPECT_FALSE(fs::exists(Persistent() / "good.bundle"));
    EXPECT_FALSE(fs::exists(Persistent().parent_path() / "escape.bundle"));
}

TEST_F(UpLoadToSeverTest, AMissingArchiveWritesOneErrorLine) {
    UpLoadToSever tool;
    tool.UpLoad();
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "assetbundle.zip"));
}

TEST_F(UpLoadToSeverTest, ClearPostsTheFormAndFinishesOneFrameLater) {
    UpLoadToSever tool;
    int finished = 0;
    tool.ClearSeverData(server.Url("/upload"), [&] { ++finished; });
    EXPECT_EQ(finished, 0);
    RunFrames(1);
    EXPECT_EQ(finished, 1) << "without waiting for the answer";
    ASSERT_NE(tool.ClearRequest(), nullptr);
    ASSERT_TRUE(tool.ClearRequest()->WaitForCompletion(std::chrono::seconds(20)));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/upload");
    EXPECT_EQ(requests[0].body, "clear=true");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    // The post has completed by now, so these frames would show a completion that calls the
    // callback a second time.
    RunFrames(2);
    EXPECT_EQ(finished, 1);
}

TEST_F(UpLoadToSeverTest, AnEmptyOrPlainAddressSendsNothing) {
    // The built-in address of the build is a plain http one.
    for (const std::string& address :
         {std::string(), std::string("http://127.0.0.1:1/upload"), std::string(HotConfig::UpURL)}) {
        // Cleared for each address, so that the one error expected below belongs to this case
        // alone.
        log.Clear();
        UpLoadToSever tool;
        int finished = 0;
        // The built-in address goes through the overload that takes none. A refused address still
        // calls the callback one frame later.
        if (address == HotConfig::UpURL) {
            tool.ClearSeverData([&] { ++finished; });
        } else {
            tool.ClearSeverData(address, [&] { ++finished; });
        }
        EXPECT_EQ(tool.ClearRequest(), nullptr) << address;
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << address;
        RunFrames(1);
        EXPECT_EQ(finished, 1) << address;
    }
    EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
