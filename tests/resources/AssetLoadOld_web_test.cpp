/*
 * Exercises the loader's deferred work: streamed texts, bundle files opened in a later frame,
 * downloads, retries and screen captures. Requests go to a loopback HTTPS server owned by the
 * fixture, and its certificate file is installed as the default before each test. Results arrive
 * only while frames run, so a test starts a load, steps frames until its callback or log line
 * appears, and then checks. Methods that return a routine do nothing until MonoTool starts it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/ConfigScope.h"
#include "common/EngineFixture.h"
#include "common/LoopbackHttpsServer.h"
#include "common/MemoryBundles.h"
#include "platform/base/FileUtil.h"
#include "platform/base/WebRequest.h"
#include "platform/engine/Bundle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "platform/engine/Texture.h"
#include "resources/AssetLoadOld.h"
#include "resources/AssetPath.h"
#include "util/GameTools.h"
#include "util/MonoTool.h"

namespace {

namespace fs = std::filesystem;
using farsail::WebRequest;
using farsail::engine::AssetBundle;
using farsail::engine::LogLevel;
using farsail::engine::Reachability;
using farsail::testing::CannedReply;
using farsail::testing::LoopbackHttpsServer;
using farsail::testing::ReceivedRequest;

// Shared state is the default CA file and GameTools::needDel, where the loader registers bundles.
// TearDown resets both, so later tests see neither this server's certificate nor bundles from
// here.
class WebLoadTest : public farsail::testing::EngineFixture {
protected:
    // Without this the HTTPS requests would fail on the server's certificate. The server is a
    // member, so it already exists when SetUp runs.
    void SetUp() override { WebRequest::SetDefaultCaFile(server.CaFile()); }
    void TearDown() override {
        WebRequest::SetDefaultCaFile({});
        GameTools::needDel.clear();
    }
    // Steps frames until `done` answers true, giving the loopback server real time in
    // between; false when it never does (bounded).
    bool RunUntil(const std::function<bool()>& done) {
        // At most 2000 rounds with a 5 ms sleep each, so a condition that never comes true costs
        // at least 10 seconds before false is returned. A frame runs before each check, so even a
        // condition that already holds costs one frame.
        for (int i = 0; i < 2000; ++i) {
            RunFrames(1);
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // A bundle file named `name` holding one template, written at `path`.
    static void WriteBundleFile(const fs::path& path, const std::string& name,
                                const std::string& templateName) {
        fs::create_directories(path.parent_path());
        farsail::Result<void> written = farsail::engine::WriteBundle(
            path.string(), name,
            {farsail::testing::TemplateAsset(templateName, R"({"name": ")" + templateName + "\"}")});
        // Fatal only for this helper. The calling test goes on and fails later, when it looks for
        // the bundle.
        ASSERT_TRUE(written.ok()) << written.error();
    }
    // Returns a count, not a yes or no, so a test can wait for exactly one failure or notice each
    // further one.
    size_t ErrorLines(const std::string& fragment) const {
        size_t n = 0;
        for (const auto& line : log.Lines()) {
            if (line.level == LogLevel::Error && line.message.find(fragment) != std::string::npos) {
                ++n;
            }
        }
        return n;
    }

    farsail::testing::ConfigScope config;
    AssetLoadOld& loader = AssetLoadOld::Instance();
    // The reply depends only on the request target: two fixed failures, and otherwise a body that
    // repeats the target, so "/hello" is answered with "body of /hello". A test can thus tell
    // which request it got an answer to.
    LoopbackHttpsServer server{[](const ReceivedRequest& r) {
        if (r.target == "/missing") {
            return CannedReply{404, {}, "no such page"};
        }
        if (r.target == "/broken") {
            return CannedReply{500, {}, "server trouble"};
        }
        return CannedReply{200, {}, "body of " + r.target};
    }};
};

TEST_F(WebLoadTest, StreamTextOfFilesAndAddressesComesInALaterFrame) {
    const fs::path file = config.root() / "streaming" / "asset" / "note.txt";
    ASSERT_TRUE(farsail::WriteFileAtomic(file, "packaged text").ok());
    struct Case {
        std::string path;
        std::string text;
        bool logged;
    } cases[] = {
        {file.string(), "packaged text", false},
        {"file://" + file.string(), "packaged text", false},
        {(config.root() / "nothing.txt").string(), "", true},
        {server.Url("/hello"), "body of /hello", false},
        {server.Url("/broken"), "server trouble", true},  // the failed request's body
    };
    for (const Case& c : cases) {
        log.Clear();
        // Optional, because an empty text is a valid answer: the missing file hands over "". Only
        // an unset value means that the callback has not run.
        std::optional<std::string> got;
        loader.LoadStreamAssetText(c.path, [&](const std::string& text) { got = text; });
        EXPECT_FALSE(got.has_value()) << c.path;
        ASSERT_TRUE(RunUntil([&] { return got.has_value(); })) << c.path;
        EXPECT_EQ(*got, c.text) << c.path;
        // Failures are logged with the path as given. The 500 reply counts as a failure even
        // though its body is handed over.
        EXPECT_EQ(log.Contains(LogLevel::Error, "path" + c.path), c.logged) << c.path;
    }
    // A logged address keeps its secrets out of the log.
    log.Clear();
    bool done = false;
    // The file does not exist, so the load fails and logs its address. The line keeps the query up
    // to "token=" and drops the value.
    const std::string secretPath = (config.root() / "gone.txt").string() + "?token=s3cret";
    loader.LoadStreamAssetText(secretPath, [&](const std::string&) { done = true; });
    ASSERT_TRUE(RunUntil([&] { return done; }));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "path" + (config.root() / "gone.txt?token=").string()));
    EXPECT_FALSE(log.Contains("s3cret"));
}

// Covers the places a bundle can come from: the registry, which answers within the call, then the
// downloaded folder, the packaged folder, and a bundle already open under the name.
TEST_F(WebLoadTest, DeferredBundleFileLoad) {
    // A bundle registered under the path is handed over within the call.
    AssetBundle* kept = farsail::testing::OpenBundle(
        "res/kept", {farsail::testing::TemplateAsset("kept", R"({"name": "kept"})")});
    // This is the call that registers the bundle, whatever its name suggests. The bundle stays
    // open, and the same pointer comes back below without a frame being run.
    GameTools::ClearAssetBundle(kept);
    AssetBundle* got = nullptr;
    loader.LoadFromFileAsync("res/kept", [&](AssetBundle* b) { got = b; });
    EXPECT_EQ(got, kept);

    // Otherwise the downloaded copy, else the packaged one, in a later frame.
    WriteBundleFile(fs::path(AssetPath::PackagedBundlePath()) / "res/only_packaged", "res/only_packaged",
                    "P");
    // The same bundle name in both folders with different templates inside, so the template's name
    // shows which file was opened. "NewOne" below means the downloaded copy wins.
    WriteBundleFile(fs::path(AssetPath::PackagedBundlePath()) / "res/both", "res/both", "OldOne");
    WriteBundleFile(fs::path(AssetPath::AssetBundlePath()) / "res/both", "res/both", "NewOne");
    std::vector<std::string> names;
    auto record = [&](AssetBundle* b) {
        // LoadAssetBundle also registers the bundle it reads. front() needs at least one template,
        // which each bundle file written here has.
        names.push_back(b == nullptr ? "null" : loader.LoadAssetBundle(b).front()->Name());
    };
    // Written with a capital but found as "res/only_packaged": the path is lower-cased first.
    loader.LoadFromFileAsync("Res/only_packaged", record);
    loader.DowLoadFormAsync("res/both", record);
    loader.LoadFromFileAsync("res/none", record);
    EXPECT_TRUE(names.empty());
    RunFrames(1);
    // One frame completes all three, in the order they were started. The name found nowhere still
    // calls back, with null.
    EXPECT_EQ(names, (std::vector<std::string>{"P", "NewOne", "null"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "加载错误:res/none"));
    // LoadAssetBundle registered what it read.
    EXPECT_EQ(GameTools::needDel.count("res/both"), 1u);

    // A bundle already open under its name is handed back, not opened again.
    AssetBundle* open = nullptr;
    // Searches the engine's own list of open bundles, so the pointer compared below does not come
    // from the loader.
    for (AssetBundle* b : AssetBundle::AllLoaded()) {
        if (b->Name() == "res/only_packaged") {
            open = b;
        }
    }
    ASSERT_NE(open, nullptr);
    log.Clear();
    AssetBundle* again = nullptr;
    loader.LoadFromFileAsync("res/only_packaged", [&](AssetBundle* b) { again = b; });
    RunFrames(1);
    EXPECT_EQ(again, open);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(WebLoadTest, BundleAndByteDownloads) {
    const fs::path file = config.root() / "dl" / "res_x";
    WriteBundleFile(file, "res/x", "X");
    MonoTool& mono = MonoTool::Instance();

    AssetBundle* bundle = nullptr;
    bool called = false;
    // DownLoadWWW only returns a routine, so it has to be handed to StartRoutine. A plain file
    // path works as an address.
    mono.StartRoutine(loader.DownLoadWWW(file.string(), [&](AssetBundle* b) {
        bundle = b;
        called = true;
    }));
    ASSERT_TRUE(RunUntil([&] { return called; }));
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->Name(), "res/x");

    // A failing address: two lines, then null.
    for (const std::string& url : {(config.root() / "gone").string(), server.Url("/broken")}) {
        log.Clear();
        called = false;
        mono.StartRoutine(loader.DownLoadWWW(url, [&](AssetBundle* b) {
            bundle = b;
            called = true;
        }));
        ASSERT_TRUE(RunUntil([&] { return called; })) << url;
        // `bundle` still holds the first download when the loop starts, so null here shows that
        // the callback itself passed null.
        EXPECT_EQ(bundle, nullptr) << url;
        EXPECT_EQ(log.Count(LogLevel::Error), 2u) << url;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "加载错误:" + url)) << url;
    }

    // An unset entry marks a failed download, which an empty body could not be told from
    // otherwise.
    std::vector<std::optional<std::string>> bytes;
    auto keep = [&](const std::optional<std::string>& b) { bytes.push_back(b); };
    log.Clear();
    mono.StartRoutine(loader.DownLoadStreamAsset(server.Url("/bytes"), keep));
    mono.StartRoutine(loader.DownLoadStreamAsset(server.Url("/missing"), keep));
    ASSERT_TRUE(RunUntil([&] { return bytes.size() == 2; }));
    EXPECT_TRUE(log.Contains("加载文件:" + server.Url("/bytes")));
    // For this routine the error line carries the HTTP status, where DownLoadWWW logs the address.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "加载错误:HTTP 404"));
    // The two complete in either order.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), std::optional<std::string>("body of /bytes")), 1);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), std::nullopt), 1);
}

TEST_F(WebLoadTest, TextDownloadHandsTheRequestAndTheCallersPath) {
    std::shared_ptr<WebRequest> got;
    std::string path;
    loader.DownLoadFromUrlText(server.Url("/page"), [&](std::shared_ptr<WebRequest> r, const std::string& p) {
        // Keeps a share of the request beyond the callback, so its data can still be read in the
        // checks below.
        got = r;
        path = p;
    });
    ASSERT_TRUE(RunUntil([&] { return got != nullptr; }));
    EXPECT_EQ(got->Data(), "body of /page");
    EXPECT_EQ(path, server.Url("/page"));
}

TEST_F(WebLoadTest, TextDownloadFailures) {
    // Reachable network: logged, never called back, never tried again.
    bool called = false;
    loader.DownLoadFromUrlText(server.Url("/broken"), [&](auto, const std::string&) { called = true; });
    // Waits for the log line, since no callback will come to wait for.
    ASSERT_TRUE(RunUntil([&] { return ErrorLines("HTTP 500") == 1; }));
    // Leaves time for a second attempt to show. The request count must still be 1 afterwards.
    RunFor(40);
    EXPECT_FALSE(called);
    EXPECT_EQ(server.Requests().size(), 1u);

    // No network and a 404: called back without a request.
    engine.App().reachability = Reachability::NotReachable;
    // Starts as a request that is never sent, so that null below can only have been written by the
    // callback. `path` starts empty and serves as the signal that the callback ran.
    std::shared_ptr<WebRequest> got = std::make_shared<WebRequest>("https://x", "GET");
    std::string path;
    loader.DownLoadFromUrlText(server.Url("/missing"),
                               [&](std::shared_ptr<WebRequest> r, const std::string& p) {
                                   got = r;
                                   path = p;
                               });
    ASSERT_TRUE(RunUntil([&] { return !path.empty(); }));
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(path, server.Url("/missing"));
}

TEST_F(WebLoadTest, OfflineTextDownloadWaitsLongerBetweenRuns) {
    engine.App().reachability = Reachability::NotReachable;
    // Only https is sent: this address fails at once, in the frame each run starts.
    const std::string url = "http://127.0.0.1/plain";
    bool called = false;
    loader.DownLoadFromUrlText(url, [&](auto, const std::string&) { called = true; });
    std::vector<float> failedAt;
    // 60 * 70 frames are about 70 seconds of engine time at 60 frames a second. The seventh
    // failure falls at 61 s and the next would come at 91 s, so exactly seven are seen.
    for (int frame = 0; frame < 60 * 70; ++frame) {
        RunFrames(1);
        // A loop, not a single check, so the list keeps pace with the log even if one frame adds
        // several lines.
        while (ErrorLines(url) > failedAt.size()) {
            failedAt.push_back(static_cast<float>(engine.RealtimeSinceStartup()));
        }
    }
    // Runs fail at 0, 1, 3, 7, 15, 31 and 61 s (a run fails within a few frames of its start).
    ASSERT_EQ(failedAt.size(), 7u);
    // The wait doubles from 1 s and is capped at 30: after 16 comes 30 and not 32. The sum is 61,
    // the time of the last failure.
    const float expected[] = {1, 2, 4, 8, 16, 30};
    // Compares gaps between failures rather than absolute times, so a delay common to all runs
    // cancels out. Three frames of tolerance cover the rest.
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(failedAt[i + 1] - failedAt[i], expected[i], 3 * kFrameTime) << i;
    }
    EXPECT_FALSE(called);
}

TEST_F(WebLoadTest, TwoCapturesInOneFrameWriteTheSameFileInTurn) {
    using farsail::engine::Color32;
    using farsail::engine::FrameBuffer;
    using farsail::engine::Texture2D;
    MonoTool& mono = MonoTool::Instance();
    std::vector<Texture2D*> shots;
    std::vector<std::string> fileAtCall;
    const fs::path file = config.root() / "persistent" / "Screenshot.png";
    auto keep = [&](Texture2D* t) {
        shots.push_back(t);
        // Read inside the callback, because the second capture overwrites the file in the same
        // frame. An unreadable file is stored as an empty string, which would fail the decoding
        // below.
        farsail::Result<std::string> bytes = farsail::ReadFileBytes(file);
        fileAtCall.push_back(bytes.ok() ? bytes.value() : "");
    };
    mono.StartRoutine(loader.CaptureRect({0, 0, 3.7f, 2.2f}, keep));
    // Covers x 2 to 3 and y 1 to 2 of the screen and overlaps the first capture at (2, 1).
    mono.StartRoutine(loader.CaptureRect({2, 1, 2, 2}, keep));
    EXPECT_TRUE(shots.empty());
    // The frame is painted before its end, when the captures read it.
    FrameBuffer::Paint(0, 0, Color32{10, 20, 30, 255});
    FrameBuffer::Paint(2, 1, Color32{200, 100, 50, 255});
    FrameBuffer::Paint(3, 2, Color32{1, 2, 3, 255});
    RunFrames(1);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0]->Width(), 3);  // sides truncated
    EXPECT_EQ(shots[0]->Height(), 2);
    EXPECT_EQ(shots[0]->Format(), farsail::engine::TextureFormat::RGB24);
    EXPECT_EQ(shots[0]->GetPixel32(0, 0).g, 20);
    // Screen pixel (2, 1) is the last column and row of this 3 by 2 capture. The same pixel is (0,
    // 0) in the second one.
    EXPECT_EQ(shots[0]->GetPixel32(2, 1).r, 200);

    // Each capture replaced the file before its callback; the second's is the last.
    ASSERT_EQ(fileAtCall.size(), 2u);
    EXPECT_NE(fileAtCall[0], fileAtCall[1]);
    Texture2D decoded;
    ASSERT_TRUE(decoded.LoadImage(fileAtCall[1]).ok());
    ASSERT_EQ(decoded.Width(), 2);
    EXPECT_EQ(decoded.GetPixel32(0, 0).r, 200);
    // Position (1, 1) in the capture is (2+1, 1+1) = (3, 2) on screen, the pixel painted last.
    EXPECT_EQ(decoded.GetPixel32(1, 1).b, 3);
    // This is (3, 1) on screen, which was never painted and reads as zero.
    EXPECT_EQ(decoded.GetPixel32(1, 0).r, 0);

    // The full-screen form covers the screen.
    engine.App().screenWidth = 8;
    engine.App().screenHeight = 6;
    shots.clear();
    // Needs no StartRoutine, unlike CaptureRect. The picture still arrives only at the end of the
    // next frame.
    loader.CaptureFullScreen(nullptr, keep);
    RunFrames(1);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]->Width(), 8);
    EXPECT_EQ(shots[0]->Height(), 6);
}

// Only templates are returned: the text between A and B is passed over and their order is kept, so
// B is at index 1. A null bundle gives an empty list.
TEST_F(WebLoadTest, LoadAssetBundleAndSetStrRight) {
    AssetBundle* bundle =
        farsail::testing::OpenBundle("res/two", {farsail::testing::TemplateAsset("A", R"({"name": "A"})"),
                                                 {"words", farsail::engine::AssetKind::Text, "hi", ""},
                                                 farsail::testing::TemplateAsset("B", R"({"name": "B"})")});
    std::vector<farsail::engine::Template*> templates = loader.LoadAssetBundle(bundle);
    ASSERT_EQ(templates.size(), 2u);
    EXPECT_EQ(templates[1]->Name(), "B");
    EXPECT_EQ(GameTools::needDel.at("res/two").Get(), bundle);
    EXPECT_TRUE(loader.LoadAssetBundle(nullptr).empty());
    EXPECT_EQ(loader.SetStrRight("anything"), "");
}

}  // namespace
