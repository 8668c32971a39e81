// The resource update end to end: bundles packed from small folders, the loopback
// HTTPS server as game server ("Game/CheckVersion") and resource server ("/res/...").
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "boot/Config.h"
#include "common/ConfigScope.h"
#include "common/EngineFixture.h"
#include "common/LoopbackHttpsServer.h"
#include "net/CryptionTool.h"
#include "net/ServerMonoSide.h"
#include "platform/base/Digest.h"
#include "platform/base/FileUtil.h"
#include "platform/base/Limits.h"
#include "platform/base/PlatformService.h"
#include "platform/base/WebRequest.h"
#include "platform/engine/BundlePacker.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "resources/ABData.h"
#include "resources/AssetLoadOld.h"
#include "resources/AssetPath.h"
#include "resources/HotMgr.h"
#include "tools/offline/DevServer.h"
#include "util/MonoTool.h"
#include "util/TextTool.h"

namespace fs = std::filesystem;
using farsail::engine::LogLevel;
using farsail::testing::CannedReply;
using farsail::testing::ReceivedRequest;
using GameVersionSpace::HotMgr;

namespace {

// A file that cannot be read gives an empty string, the same as an empty file; fs::exists tells
// the two apart.
std::string ReadAll(const fs::path& path) {
    auto bytes = farsail::ReadFileBytes(path);
    return bytes ? *bytes : std::string();
}

// A set of names the test changes while the server's threads read it.
class LockedNames {
public:
    // Lets a test write `notFound = {...}` while server threads call count(); the whole set
    // changes under one lock, so a reader sees the old names or the new ones.
    LockedNames& operator=(std::initializer_list<std::string> names) {
        std::lock_guard lock(m_mutex);
        m_names = names;
        return *this;
    }
    void clear() {
        std::lock_guard lock(m_mutex);
        m_names.clear();
    }
    size_t count(const std::string& name) const {
        std::lock_guard lock(m_mutex);
        return m_names.count(name);
    }

private:
    // Mutable because the const count() has to lock it too.
    mutable std::mutex m_mutex;
    std::set<std::string> m_names;
};

// Writes each relative path with its text below root.
void WriteTree(const fs::path& root, const std::map<std::string, std::string>& files) {
    for (const auto& [path, text] : files) {
        fs::create_directories((root / path).parent_path());
        ASSERT_TRUE(farsail::WriteFileAtomic(root / path, text));
    }
}

// Table texts t00..t13 of a version: tNN holds "<prefix>NN".
std::map<std::string, std::string> Tables(const std::string& changedPrefix, int changedUpTo) {
    // Tables("server", 10) gives "server0" to "server10" for t00 to t10 and "pack11" to "pack13"
    // for the rest; -1 leaves all of them at "pack". The number in the text is not padded, so t03
    // holds "server3". Equal texts pack to equal bundles, which is why unchanged tables are not
    // downloaded.
    std::map<std::string, std::string> files;
    for (int i = 0; i < 14; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Res/table/t%02d.txt", i);
        files[name] = (i <= changedUpTo ? changedPrefix : std::string("pack")) + std::to_string(i);
    }
    return files;
}

class HotUpdateTest : public farsail::testing::EngineFixture {
protected:
    void SetUp() override {
        // The client has to accept the loopback server's certificate before the first request. The
        // server is a member, so it already runs when SetUp is called.
        farsail::WebRequest::SetDefaultCaFile(server.CaFile());
        Config::HttoAddress = server.Url("/");
        Config::usingSDK = 0;
        CryptionTool::ServiceKey = "0123456789abcdef";
        // The manager, the loader and the loaded manifest outlive a test and would otherwise carry
        // its tables and bundles into the next one.
        HotMgr::Instance().clear();
        AssetLoadOld::Instance().clear();
        AssetPath::AssetDep = nullptr;
        ABOne::DownloadTimeout = std::chrono::milliseconds(20000);
        packaged = config.host->StreamingAssetsPath() + "/asset";
        downloaded = AssetPath::AssetBundlePath();
    }
    void TearDown() override {
        // Comes first: a reply held by stallAfter would keep a server thread waiting for up to 20
        // seconds.
        release();
        HotMgr::Instance().clear();
        AssetLoadOld::Instance().clear();
        AssetPath::AssetDep = nullptr;
        ABOne::DownloadTimeout = std::chrono::milliseconds(20000);
        CryptionTool::RestoreSettings();
        Config::HttoAddress = m_address;
        Config::usingSDK = m_usingSdk;
        farsail::WebRequest::SetDefaultCaFile({});
    }

    // Packs files into folder as version `versionId`.
    void Pack(const std::map<std::string, std::string>& files, const fs::path& folder, int versionId) {
        // A new source folder for each call, so files of an earlier pack cannot slip into a later
        // version.
        const fs::path source = scratch.path() / ("src" + std::to_string(++m_packs));
        WriteTree(source, files);
        farsail::engine::PackOptions options{source.string(), folder.string(), versionId, "20261227"};
        auto packed = farsail::engine::PackFolder(options);
        ASSERT_TRUE(packed.ok()) << packed.error();
    }

    // The loading view with its four parts.
    farsail::engine::SceneObject* View() {
        auto* view = Make("UILoadRes");
        auto* middle = Make("middle", view);
        msc = Make("msc", middle)->AddComponent<farsail::engine::ui::Text>();
        size = Make("size", middle)->AddComponent<farsail::engine::ui::Text>();
        fg = Make("fg", middle)->AddComponent<farsail::engine::ui::Image>();
        // Starts at 0, so the value of 1 seen after an update must have been set by it.
        fg->SetFillAmount(0);
        net = Make("net", middle);
        // Hidden at first; the test of a refused version reply waits for it to appear.
        net->SetActive(false);
        return view;
    }

    // Runs frames until done() holds (bounded); a version request in flight is waited for
    // first, so its frame count never runs out while the server works.
    void RunUntil(const std::function<bool()>& done) {
        // The bound keeps a stuck update from hanging the test run: 20000 rounds of at least a
        // millisecond give it some twenty seconds.
        for (int i = 0; i < 20000 && !done(); ++i) {
            if (auto www = ServerMonoMain::Instance().www; www && !www->IsDone()) {
                ASSERT_TRUE(www->WaitForCompletion(std::chrono::seconds(20)));
            }
            RunFrames(1);
            // Downloads and saves run on other threads in real time, so frames alone could use up
            // the rounds before they finish.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The loop may also have ended at its bound, so the condition is checked once more.
        ASSERT_TRUE(done());
    }

    // Starts the update and runs it to its continuation (or its fail callback).
    void RunUpdate(farsail::engine::SceneObject* view = nullptr) {
        // Reset for tests that update twice; with the old result still set, RunUntil would return
        // at once.
        finished = false;
        failReason = -1;
        HotMgr::Instance().Init(
            view != nullptr ? view : Make("Other"), [this] { finished = true; },
            [this](int reason) { failReason = reason; });
        // Either ending stops the wait, so the caller must check which of the two came.
        RunUntil([this] { return finished || failReason >= 0; });
    }

    // Bundle names the resource server was asked for, in no particular order.
    std::multiset<std::string> Fetched() const {
        // A multiset, so a bundle asked for twice shows up twice. The target "/res/res/table/t03"
        // becomes "res/table/t03"; the version file is counted like a bundle.
        std::multiset<std::string> names;
        for (const ReceivedRequest& r : server.Requests()) {
            if (r.target.rfind("/res/", 0) == 0)
                names.insert(r.target.substr(5));
        }
        return names;
    }
    size_t VersionChecks() const {
        return static_cast<size_t>(
            std::count_if(server.Requests().begin(), server.Requests().end(),
                          [](const ReceivedRequest& r) { return r.target == "/Game/CheckVersion"; }));
    }

    std::string LoadedText(const std::string& table) {
        // Stays in place if the callback does not run before LoadTableText returns, so such a load
        // fails the comparison with a readable text.
        std::string text = "<no callback>";
        AssetLoadOld::Instance().LoadTableText(table, [&text](const std::string& t) { text = t; });
        return text;
    }

    void release() {
        {
            std::lock_guard lock(m_mutex);
            // Set under the lock the waiting replies use, so none can miss it between its check
            // and its wait. It stays true for the rest of the test, and later replies are no
            // longer held.
            m_released = true;
        }
        m_signal.notify_all();
    }

    farsail::testing::ConfigScope config;
    farsail::testing::TempDir scratch;
    fs::path packaged;
    fs::path downloaded;
    // Built from scratch, so it must be declared after it.
    fs::path serverFiles = scratch.path() / "server";
    std::atomic<bool> isNeedLoad{true};
    bool finished = false;
    int failReason = -1;
    farsail::engine::ui::Text* msc = nullptr;
    farsail::engine::ui::Text* size = nullptr;
    farsail::engine::ui::Image* fg = nullptr;
    farsail::engine::SceneObject* net = nullptr;

public:
    // Resource replies: the file, unless a rule below says otherwise.
    LockedNames notFound;                 // names answered with 404
    LockedNames corrupted;                // names answered with other bytes
    LockedNames serverError;              // names answered with 500
    LockedNames truncated;                // names answered with the first half of the file
    std::atomic<int> servedVersionId{0};  // see the version check above
    std::atomic<int> servedBundles{0};
    std::atomic<int> stallAfter{-1};     // bundle replies after this many are held until release()
    std::atomic<bool> gatherTen{false};  // hold bundle replies until ten are in flight
    std::atomic<int> inFlight{0};
    std::atomic<int> maxInFlight{0};
    // Set when a bundle is requested while a version file already lies in the download folder. It
    // has a meaning only on a first start, since later ones begin with such a file.
    std::atomic<bool> versionSavedEarly{false};
    std::mutex m_mutex;
    std::condition_variable m_signal;
    bool m_released = false;
    bool m_gathered = false;  // ten were in flight once

    // Declared after the rules, counters and locks its handler uses, so it is destroyed before
    // them.
    farsail::testing::LoopbackHttpsServer server{[this](const ReceivedRequest& r) -> CannedReply {
        if (r.target == "/Game/CheckVersion") {
            // With a served version id the answer is the development server's: new
            // resources exist when the client's id is below it.
            const bool needLoad = servedVersionId > 0
                                      ? farsail::tools::LocalVersionIdOf(r.body) < servedVersionId
                                      : isNeedLoad.load();
            return {200,
                    {},
                    std::string(R"({"Code":0,"Data":{"isSucc":true,"isNeedLoad":)") +
                        (needLoad ? "true" : "false") + R"(,"serVersionId":2,"storeAppVersion":"",)" +
                        R"("forceUpdate":0,"hotResUrl":")" + server.Url("/res/") +
                        R"(","publicity":"notice","publicityStartTime":5,"publicityEndTime":9,)" +
                        R"("dailyPublicity":[{"Id":"d1","Title":"t","Priority":2}]}})"};
        }
        if (r.target.rfind("/res/", 0) != 0)
            return {404, {}, ""};
        const std::string name = r.target.substr(5);
        // Answered ahead of the counters, so inFlight, servedBundles and stallAfter concern
        // bundles only, and the version file is never held.
        if (name == "version.txt")
            return {200, {}, ReadAll(serverFiles / name)};
        if (fs::exists(downloaded / "version.txt"))
            versionSavedEarly = true;
        const int now = ++inFlight;
        // Raises the maximum without a lock. A failed exchange reloads `seen`, so the loop ends
        // either with `now` stored or with a value at least as high put there by another thread.
        for (int seen = maxInFlight; now > seen && !maxInFlight.compare_exchange_weak(seen, now);) {
        }
        // Counts from 0: with stallAfter at 4, replies 0 to 3 pass and the fifth is the first one
        // held.
        const int order = servedBundles++;
        {
            std::unique_lock lock(m_mutex);
            if (gatherTen) {
                // Wakes the replies already waiting, so that they count again with this one
                // included.
                m_signal.notify_all();
                m_signal.wait_for(lock, std::chrono::seconds(5),
                                  [this] { return inFlight >= 10 || m_gathered; });
                // Lets the remaining replies through once ten have met; fewer than ten are left
                // then, and they would wait in vain. After five seconds the gate opens anyway and
                // maxInFlight shows the lower number.
                m_gathered = true;
                m_signal.notify_all();
            }
            if (stallAfter >= 0 && order >= stallAfter) {
                m_signal.wait_for(lock, std::chrono::seconds(20), [this] { return m_released; });
            }
        }
        // Counted down before the reply is sent, so inFlight measures replies being prepared, not
        // bytes still on the wire.
        --inFlight;
        if (notFound.count(name) > 0)
            return {404, {}, "missing"};
        if (corrupted.count(name) > 0)
            return {200, {}, "tampered bytes"};
        if (serverError.count(name) > 0)
            return {500, {}, "server error"};
        if (truncated.count(name) > 0) {
            const std::string whole = ReadAll(serverFiles / name);
            // The status is 200 and the bytes are real, so the client can notice the cut only by
            // comparing with what its table lists.
            return {200, {}, whole.substr(0, whole.size() / 2)};
        }
        return {200, {}, ReadAll(serverFiles / name)};
    }};

private:
    int m_packs = 0;
    // Taken when the fixture is built, before SetUp points the address at the loopback server;
    // TearDown puts it back.
    std::string m_address = Config::HttoAddress;
    int m_usingSdk = Config::usingSDK;
};

// The names t00..tNN (and more) as bundle names.
std::multiset<std::string> TableBundles(int upTo, std::initializer_list<const char*> more) {
    // `upTo` is included: TableBundles(10, ...) with three more names gives 14.
    std::multiset<std::string> names(more.begin(), more.end());
    for (int i = 0; i <= upTo; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "res/table/t%02d", i);
        names.insert(name);
    }
    return names;
}

TEST_F(HotUpdateTest, FirstStartDownloadsExactlyTheChangedBundlesTenAtATimeAndSavesTheVersionFileLast) {
    Pack(Tables("pack", -1), packaged, 1);
    auto serverTables = Tables("server", 10);
    serverTables["Res/table/fresh.txt"] = "only on the server";
    Pack(serverTables, serverFiles, 2);
    // Needs at least ten bundles to fetch. There are 13 here: eleven tables, "fresh" and the
    // manifest.
    gatherTen = true;

    RunUpdate(View());

    ASSERT_TRUE(finished);
    // t00..t10 changed, "fresh" is new, and the manifest lists one bundle more.
    EXPECT_EQ(Fetched(), TableBundles(10, {"res/table/fresh", "velmora", "version.txt"}));
    // Exactly ten: the gate proves that ten requests run side by side, and with 13 bundles waiting
    // an eleventh would have shown.
    EXPECT_EQ(maxInFlight.load(), 10);
    // The version file has to come last. Written earlier, it would describe bundles that an
    // interrupted start never received.
    EXPECT_FALSE(versionSavedEarly);
    EXPECT_EQ(ReadAll(downloaded / "version.txt"), ReadAll(serverFiles / "version.txt"));
    for (const char* name : {"res/table/t03", "res/table/fresh", "velmora"}) {
        EXPECT_EQ(ReadAll(downloaded / name), ReadAll(serverFiles / name)) << name;
    }
    // Unchanged tables are not copied to the downloads; the loader takes them from the package, as
    // the text of t12 shows below.
    EXPECT_FALSE(fs::exists(downloaded / "res/table/t12"));

    auto& hot = HotMgr::Instance();
    EXPECT_EQ(hot.VersionId, 2);
    EXPECT_EQ(hot.Publicity, "notice");
    ASSERT_EQ(hot.DailyPublicityList.size(), 1u);
    EXPECT_EQ(hot.DailyPublicityList[0].Priority, 2);
    int64_t total = 0;
    // Only records marked as loaded count, so the total is what this start downloaded.
    for (const auto& [name, record] : *hot.AbDatas) total += record->isLoaded ? record->size : 0;
    EXPECT_EQ(msc->GetText(), "加载资源中(" + TextTool::ToMStr(total) + ")");
    EXPECT_EQ(size->GetText(), "已加载" + TextTool::ToMStr(total));
    EXPECT_FLOAT_EQ(fg->FillAmount(), 1.0f);
    EXPECT_FALSE(net->ActiveSelf());

    // The manifest is loaded and the loader reads changed bundles from the downloads.
    EXPECT_NE(AssetPath::AssetDep.Get(), nullptr);
    EXPECT_EQ(LoadedText("t03"), "server3");
    EXPECT_EQ(LoadedText("t12"), "pack12");
    EXPECT_EQ(LoadedText("fresh"), "only on the server");
}

TEST_F(HotUpdateTest, SecondStartWithoutNewResourcesFetchesNothingAndReadsTheDownloads) {
    Pack(Tables("pack", -1), packaged, 1);
    Pack(Tables("server", 1), serverFiles, 2);
    RunUpdate();
    ASSERT_TRUE(finished);
    const std::string saved = ReadAll(downloaded / "version.txt");
    // Stands for a restart: the manager forgets everything, while the download folder keeps its
    // files.
    HotMgr::Instance().clear();
    const size_t before = server.Requests().size();
    isNeedLoad = false;

    RunUpdate();

    ASSERT_TRUE(finished);
    // One more request in all, so neither the version file nor a bundle was asked for.
    EXPECT_EQ(server.Requests().size(), before + 1);  // the version request only
    EXPECT_EQ(HotMgr::Instance().VersionId, 2);
    EXPECT_EQ(ReadAll(downloaded / "version.txt"), saved);
    EXPECT_EQ(LoadedText("t01"), "server1");
    // t02 is the same in both versions and was never downloaded, so it still comes from the
    // package.
    EXPECT_EQ(LoadedText("t02"), "pack2");
}

TEST_F(HotUpdateTest, APackageAsNewAsTheDownloadsCallsTheFailCallbackAndStops) {
    Pack(Tables("pack", -1), packaged, 3);
    fs::create_directories(downloaded);
    // The same id as the package, 3 against 3: equal is enough to stop.
    ASSERT_TRUE(farsail::WriteFileAtomic(downloaded / "version.txt", "version,3\nversionTime,1\n"));

    RunUpdate();

    // The reason is 0, which is why failReason starts at -1. The update stops before it asks the
    // server for a version.
    EXPECT_EQ(failReason, 0);
    EXPECT_FALSE(finished);
    EXPECT_EQ(VersionChecks(), 0u);
}

TEST_F(HotUpdateTest, ABundleTheServerDropsLosesItsDownloadedCopy) {
    Pack(Tables("pack", -1), packaged, 1);
    Pack(Tables("server", 1), serverFiles, 2);
    RunUpdate();
    ASSERT_TRUE(fs::exists(downloaded / "res/table/t01"));
    HotMgr::Instance().clear();
    auto next = Tables("server", 0);
    next.erase("Res/table/t01.txt");
    // Version 3 is packed into an empty folder, so the server cannot hand out a bundle left from
    // version 2.
    fs::remove_all(serverFiles);
    Pack(next, serverFiles, 3);

    RunUpdate();

    ASSERT_TRUE(finished);
    EXPECT_FALSE(fs::exists(downloaded / "res/table/t01"));
    // The package still lists t01, so the record falls back to it after the copy is deleted.
    EXPECT_TRUE(HotMgr::Instance().AbDatas->at("res/table/t01")->isIn);
}

TEST_F(HotUpdateTest, AFailedBundleKeepsItsOldLineSoTheNextStartFetchesItAgain) {
    Pack(Tables("pack", -1), packaged, 1);
    Pack(Tables("server", 1), serverFiles, 2);
    // The server now compares ids: it reports new resources while the client sends an id below 2.
    // A start that ends incomplete must therefore keep a lower id, or the next one would not be
    // offered the rest.
    servedVersionId = 2;
    RunUpdate();
    ASSERT_TRUE(finished);
    // The version 2 table is read before the next update rewrites the file; it supplies the MD5
    // that t01 must keep.
    auto oldOut = std::make_shared<ABOne>();
    oldOut->LoadEnd(ReadAll(downloaded / "version.txt"), true);
    HotMgr::Instance().clear();
    fs::remove_all(serverFiles);
    auto v3 = Tables("again", 2);
    v3["Res/table/late.txt"] = "late text";
    Pack(v3, serverFiles, 3);
    servedVersionId = 3;
    // One bundle with an older downloaded copy and one that exists nowhere else: the two ways a
    // failed download can leave the set.
    notFound = {"res/table/t01", "res/table/late"};

    RunUpdate();

    ASSERT_TRUE(finished);
    auto saved = std::make_shared<ABOne>();
    saved->LoadEnd(ReadAll(downloaded / "version.txt"), true);
    auto server3 = std::make_shared<ABOne>();
    server3->LoadEnd(ReadAll(serverFiles / "version.txt"), true);
    // The set on disk is not version 3's: the file keeps the id it started from, marked.
    EXPECT_EQ(saved->versionId, 2);
    EXPECT_TRUE(saved->IsIncompleteSet());
    EXPECT_EQ(HotMgr::Instance().VersionId, 2);
    EXPECT_EQ(saved->GetResVersion("res/table/t02")->md5, server3->GetResVersion("res/table/t02")->md5);
    // t01 keeps the line of the copy it still has; "late" had none, so it has no line.
    EXPECT_EQ(saved->GetResVersion("res/table/t01")->md5, oldOut->GetResVersion("res/table/t01")->md5);
    EXPECT_EQ(saved->GetVersionDic().count("res/table/late"), 0u);
    // This run reads what the kept lines describe: the old copy, the package.
    EXPECT_EQ(LoadedText("t01"), "server1");
    EXPECT_EQ(LoadedText("t02"), "again2");
    // "late" is in neither the downloads nor the package, so there is nothing to load, and the
    // loader must say so with a null bundle.
    EXPECT_EQ(AssetLoadOld::Instance().LoadFromFile("res/table/late"), nullptr);

    HotMgr::Instance().clear();
    notFound.clear();
    const auto fetchedBefore = Fetched();
    RunUpdate();
    ASSERT_TRUE(finished);
    auto fetchedNow = Fetched();
    // The server's request list keeps growing, so the names of the earlier starts are taken out.
    // Erasing by iterator removes one occurrence; erasing by name would remove this start's
    // request as well.
    for (const auto& name : fetchedBefore) fetchedNow.erase(fetchedNow.find(name));
    EXPECT_EQ(fetchedNow, (std::multiset<std::string>{"res/table/t01", "res/table/late", "version.txt"}));
    EXPECT_EQ(LoadedText("t01"), "again1");
    EXPECT_EQ(LoadedText("late"), "late text");
    // Byte for byte the server's file, so the kept line and the old id have been replaced.
    EXPECT_EQ(ReadAll(downloaded / "version.txt"), ReadAll(serverFiles / "version.txt"));
}

// Refuses to move a finished save onto one file name (the disk write of that bundle fails).
class RefusingRename : public farsail::FileSystemCalls {
public:
    std::string refused;
    int Rename(const char* from, const char* to) override {
        // Compares the last path part only: "t02" matches the save of res/table/t02 and leaves the
        // other files alone.
        if (fs::path(to).filename() == refused) {
            // Set as a failing rename would set it, because the message told for the file is made
            // from errno and ends in "Permission denied".
            errno = EACCES;
            return -1;
        }
        return FileSystemCalls::Rename(from, to);
    }
};

TEST_F(HotUpdateTest, ABundleWhoseSaveFailsCountsAsFailedAndIsFetchedAgainNextStart) {
    Pack(Tables("pack", -1), packaged, 1);
    Pack(Tables("server", 3), serverFiles, 2);
    servedVersionId = 2;
    {
        // The replacement lasts to the end of this block, so the second start below uses the
        // normal file calls again.
        farsail::PlatformServiceScope<farsail::FileSystemCalls, RefusingRename> calls(
            std::make_shared<RefusingRename>());
        calls->refused = "t02";
        RunUpdate();
    }
    ASSERT_TRUE(finished);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "write failed"));
    // A bundle gets its real name only by the final rename, so a refused one leaves nothing under
    // that name.
    EXPECT_FALSE(fs::exists(downloaded / "res/table/t02"));
    auto saved = std::make_shared<ABOne>();
    saved->LoadEnd(ReadAll(downloaded / "version.txt"), true);
    auto server2 = std::make_shared<ABOne>();
    server2->LoadEnd(ReadAll(serverFiles / "version.txt"), true);
    // The failed bundle had no downloaded copy before, so it has no line; the others are the server's.
    EXPECT_EQ(saved->GetVersionDic().count("res/table/t02"), 0u);
    // The id is the package's still; the mark keeps the next start from dropping the downloads.
    EXPECT_EQ(saved->versionId, 1);
    EXPECT_TRUE(saved->IsIncompleteSet());
    for (const char* name : {"res/table/t00", "res/table/t01", "res/table/t03"}) {
        EXPECT_EQ(saved->GetResVersion(name)->md5, server2->GetResVersion(name)->md5) << name;
        EXPECT_EQ(ReadAll(downloaded / name), ReadAll(serverFiles / name)) << name;
    }
    // The failed bundle has no line and no copy, so this run reads the packaged text, while t03
    // beside it already reads the new one.
    EXPECT_EQ(LoadedText("t02"), "pack2");
    EXPECT_EQ(LoadedText("t03"), "server3");

    HotMgr::Instance().clear();
    const auto fetchedBefore = Fetched();
    RunUpdate();
    ASSERT_TRUE(finished);
    auto fetchedNow = Fetched();
    for (const auto& name : fetchedBefore) fetchedNow.erase(fetchedNow.find(name));
    // Only the failed bundle and the version file: t00, t01 and t03 are recognised by their saved
    // lines and not fetched again.
    EXPECT_EQ(fetchedNow, (std::multiset<std::string>{"res/table/t02", "version.txt"}));
    EXPECT_EQ(failReason, -1);
    EXPECT_EQ(LoadedText("t02"), "server2");
    EXPECT_EQ(ReadAll(downloaded / "version.txt"), ReadAll(serverFiles / "version.txt"));
}

TEST_F(HotUpdateTest, TheFilesNotSavedAreNamedWithWhyAndTheStartGoesOn) {
    Pack(Tables("pack", -1), packaged, 1);
    Pack(Tables("server", 3), serverFiles, 2);
    servedVersionId = 2;
    struct Case {
        const char* refused;  // the file name whose replace is refused
        std::string unsaved;  // the name told
    };
    const Case cases[] = {
        {"", ""},
        {"t02", "res/table/t02"},
        {"version.txt", "version.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        // Each case begins as a first start; files left by the previous case would mean less to
        // download and other failures.
        fs::remove_all(downloaded);
        HotMgr::Instance().clear();
        AssetLoadOld::Instance().clear();
        {
            farsail::PlatformServiceScope<farsail::FileSystemCalls, RefusingRename> calls(
                std::make_shared<RefusingRename>());
            calls->refused = c.refused;
            RunUpdate();
        }
        ASSERT_TRUE(finished);
        const std::vector<FailedSave>& unsaved = HotMgr::Instance().UnsavedFiles();
        if (c.unsaved.empty()) {
            EXPECT_TRUE(unsaved.empty());
            continue;
        }
        ASSERT_EQ(unsaved.size(), 1u);
        // A bundle is told by its full bundle name, not by the bare file name that was refused.
        EXPECT_EQ(unsaved[0].name, c.unsaved);
        EXPECT_NE(unsaved[0].why.find("cannot replace "), std::string::npos) << unsaved[0].why;
        EXPECT_NE(unsaved[0].why.find(": Permission denied"), std::string::npos) << unsaved[0].why;
        // A failed bundle does not keep the version file from being written; only its own refusal
        // does.
        EXPECT_EQ(fs::exists(downloaded / "version.txt"), c.unsaved != "version.txt");
    }
}

// Fails one call of the bundle saves: ENOSPC on the writes of every temporary but the
// version file's (the disk is full for the bundles), or the sync of one folder.
class DiskFaults : public farsail::FileSystemCalls {
public:
    bool fullForBundles = false;
    std::string unsyncedFolder;
    std::multiset<std::string> folderSyncs;

    int Open(const char* path, int flags, mode_t mode) override {
        const int fd = FileSystemCalls::Open(path, flags, mode);
        std::lock_guard lock(m_mutex);
        // Write gets only a descriptor, so the kind of file is noted here. Descriptor numbers are
        // reused, and each successful open overwrites the old entry. A name such as
        // ".version.txt.tmp-1" marks the version file's temporary.
        if (fd >= 0)
            m_versionFile[fd] = fs::path(path).filename().string().rfind(".version.txt.tmp-", 0) == 0;
        return fd;
    }
    ssize_t Write(int fd, const void* data, size_t size) override {
        {
            std::lock_guard lock(m_mutex);
            // A descriptor without an entry reads as false and so counts as a bundle.
            if (fullForBundles && !m_versionFile[fd]) {
                errno = ENOSPC;
                return -1;
            }
        }
        // Done outside the lock, so saves on several threads do not wait for one another.
        return FileSystemCalls::Write(fd, data, size);
    }
    int SyncFolder(const char* folder) override {
        const std::string name = fs::path(folder).filename().string();
        {
            std::lock_guard lock(m_mutex);
            // Recorded before the fault is checked, so the failed attempt counts too and a repeat
            // makes it at least two.
            folderSyncs.insert(name);
            if (name == unsyncedFolder) {
                unsyncedFolder.clear();  // once
                errno = EIO;
                return -1;
            }
        }
        return FileSystemCalls::SyncFolder(folder);
    }

private:
    std::mutex m_mutex;
    std::map<int, bool> m_versionFile;
};

TEST_F(HotUpdateTest, AfterAFailedBundleTheNextStartFetchesExactlyWhatIsMissingAndEveryFileMatchesItsLine) {
    // Each case runs two starts: the first with a fault, the second without. fetchedNext holds
    // what the second may ask for, no more and no less.
    struct Case {
        const char* name;
        std::function<void(HotUpdateTest&, DiskFaults&)> arrange;  // for the first start only
        std::multiset<std::string> fetchedNext;                    // by the second start
    };
    const std::multiset<std::string> t02 = {"res/table/t02", "version.txt"};
    // The four bad replies cost one bundle each, so the next start asks for t02 and the version
    // file. On a full disk t00 to t03 are all missing; the manifest is not among them, because the
    // list of bundles is the same in both versions. After the failed folder sync the set is
    // complete under id 2, so not even the version file is requested.
    const Case cases[] = {
        {"corrupted", [](HotUpdateTest& t, DiskFaults&) { t.corrupted = {"res/table/t02"}; }, t02},
        {"truncated", [](HotUpdateTest& t, DiskFaults&) { t.truncated = {"res/table/t02"}; }, t02},
        {"404", [](HotUpdateTest& t, DiskFaults&) { t.notFound = {"res/table/t02"}; }, t02},
        {"500", [](HotUpdateTest& t, DiskFaults&) { t.serverError = {"res/table/t02"}; }, t02},
        {"full disk", [](HotUpdateTest&, DiskFaults& d) { d.fullForBundles = true; },
         TableBundles(3, {"version.txt"})},
        // The file holds the new bytes: it keeps the new line, nothing is fetched again.
        {"folder sync", [](HotUpdateTest&, DiskFaults& d) { d.unsyncedFolder = "table"; }, {}},
    };
    Pack(Tables("pack", -1), packaged, 1);
    Pack(Tables("server", 3), serverFiles, 2);
    servedVersionId = 2;
    for (const Case& c : cases) {
        // The packs are shared by the cases; only the download folder and the loaded state are set
        // back.
        fs::remove_all(downloaded);
        HotMgr::Instance().clear();
        AssetLoadOld::Instance().clear();
        bool retried = false;
        {
            farsail::PlatformServiceScope<farsail::FileSystemCalls, DiskFaults> calls(
                std::make_shared<DiskFaults>());
            c.arrange(*this, *calls);
            RunUpdate();
            ASSERT_TRUE(finished) << c.name;
            // A folder left unsynced is synced again by the save of the version file.
            retried = calls->folderSyncs.count("table") >= 2;
        }
        if (std::string(c.name) == "folder sync") {
            EXPECT_TRUE(retried) << c.name;
        }
        // The rules last until they are cleared, and the second start has to meet a server that
        // answers normally.
        corrupted.clear();
        truncated.clear();
        notFound.clear();
        serverError.clear();

        HotMgr::Instance().clear();
        AssetLoadOld::Instance().clear();
        const auto fetchedBefore = Fetched();
        RunUpdate();
        ASSERT_TRUE(finished) << c.name;
        EXPECT_EQ(failReason, -1) << c.name;
        auto fetchedNow = Fetched();
        for (const auto& name : fetchedBefore) fetchedNow.erase(fetchedNow.find(name));
        EXPECT_EQ(fetchedNow, c.fetchedNext) << c.name;

        // The set is the server's, and every bundle reads the bytes its line names.
        auto saved = std::make_shared<ABOne>();
        saved->LoadEnd(ReadAll(downloaded / "version.txt"), true);
        EXPECT_EQ(ReadAll(downloaded / "version.txt"), ReadAll(serverFiles / "version.txt")) << c.name;
        EXPECT_EQ(HotMgr::Instance().VersionId, 2) << c.name;
        for (const auto& [name, record] : *HotMgr::Instance().AbDatas) {
            // Reads the copy that the record points to, so a wrong isIn flag shows up as a wrong
            // MD5.
            const std::string bytes = ReadAll(record->isIn ? packaged / name : downloaded / name);
            EXPECT_EQ(farsail::Md5Hex(bytes), saved->GetResVersion(name)->md5) << c.name << ": " << name;
        }
        EXPECT_EQ(LoadedText("t02"), "server2") << c.name;
    }
}

TEST_F(HotUpdateTest, AServerVersionFileOverTheCapIsNotReceivedPastItAndNothingIsDownloaded) {
    Pack(Tables("pack", -1), packaged, 1);
    Pack(Tables("server", 3), serverFiles, 2);
    servedVersionId = 2;
    // Valid lines beyond the byte cap.
    std::string text = ReadAll(serverFiles / "version.txt");
    // Stops with the first line that passes the cap, so the file is over it by less than one line.
    // The padding keeps the format of a table, which leaves the size as the only reason to refuse
    // it.
    for (int i = 0; text.size() <= farsail::limits::kMaxVersionFileBytes; ++i) {
        text += "res/pad/p" + std::to_string(i) + ",,0\n";
    }
    ASSERT_TRUE(farsail::WriteFileAtomic(serverFiles / "version.txt", text));

    RunUpdate();

    // The update still continues into the game: without a usable server table it stays on the
    // package, at id 1 and with the packaged texts.
    ASSERT_TRUE(finished);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "larger than the download limit"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "服务端版本文件不能为空!"));
    // Only the version file was asked for: no bundle.
    EXPECT_GE(Fetched().count("version.txt"), 1u);
    // All names asked for are "version.txt"; the number is left open, since the file may be
    // requested more than once.
    EXPECT_EQ(Fetched().size(), Fetched().count("version.txt"));
    EXPECT_FALSE(fs::exists(downloaded / "version.txt"));
    EXPECT_EQ(HotMgr::Instance().VersionId, 1);
    EXPECT_EQ(LoadedText("t01"), "pack1");
}

TEST_F(HotUpdateTest, StoppingMidwayLeavesNoTornFileAndTheNextStartCompletes) {
    Pack(Tables("pack", -1), packaged, 1);
    Pack(Tables("server", 13), serverFiles, 2);
    // Four bundles are answered and the rest held, so the stop comes with finished and unfinished
    // downloads side by side.
    stallAfter = 4;
    HotMgr::Instance().Init(
        Make("Other"), [this] { finished = true; }, nullptr);
    // The fifth request is the first one held, so from here on the update cannot complete.
    RunUntil([this] { return servedBundles >= 5; });
    // The update stops: the scheduler and the manager go, their requests are dropped.
    MonoTool::Instance().Clear();
    HotMgr::Instance().clear();
    // The held replies now go out to requests that have been dropped; the two frames after it
    // would show a continuation that runs by mistake.
    release();
    RunFrames(2);

    EXPECT_FALSE(finished);
    EXPECT_FALSE(fs::exists(downloaded / "version.txt"));
    // The saves run beside the downloads: the folder may not exist yet when the update stops.
    std::error_code noFolder;
    // With the error code, an absent folder gives an empty walk where the plain form would throw.
    for (const auto& entry : fs::recursive_directory_iterator(downloaded, noFolder)) {
        if (!entry.is_regular_file())
            continue;
        // A save still in flight writes its temporary; only finished files carry the name.
        const std::string file = entry.path().filename().string();
        // Temporaries look like ".t02.tmp-" and may be partly written, so they are not compared.
        if (file.rfind('.', 0) == 0 && file.find(".tmp-") != std::string::npos)
            continue;
        // The path below the download folder is the bundle name, which finds the same file on the
        // server side.
        const std::string name = fs::relative(entry.path(), downloaded).generic_string();
        EXPECT_EQ(ReadAll(entry.path()), ReadAll(serverFiles / name)) << name;
    }

    stallAfter = -1;
    // With no version file on disk this counts as a first start again, and it has to end with the
    // server's complete set.
    RunUpdate();
    ASSERT_TRUE(finished);
    EXPECT_EQ(ReadAll(downloaded / "version.txt"), ReadAll(serverFiles / "version.txt"));
    EXPECT_EQ(LoadedText("t13"), "server13");
}

TEST_F(HotUpdateTest, AVersionReplyWithoutDataTakesTheFailureContinuation) {
    Pack(Tables("pack", -1), packaged, 1);
    Pack(Tables("server", 1), serverFiles, 2);
    // Answers any request with a code and no Data member, which CheckVersionDataBack refuses.
    farsail::testing::LoopbackHttpsServer bare{[](const ReceivedRequest&) {
        return CannedReply{200, {}, R"({"Code":3})"};
    }};
    // This server has its own certificate, so the trusted file changes along with the address.
    farsail::WebRequest::SetDefaultCaFile(bare.CaFile());
    Config::HttoAddress = bare.Url("/");
    HotMgr::Instance().Init(
        View(), [this] { finished = true; }, nullptr);
    // The "net" part of the view is shown when the reply is refused; the delay measured below
    // starts about here.
    RunUntil([this] { return net->ActiveSelf(); });
    const auto hotBefore = HotMgr::Shared();
    // Just past the 1.6 s delay, so the change of manager has to have happened by now.
    RunFor(1.7f);

    EXPECT_FALSE(finished);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "version reply is not a version record"));
    // 1.6 s later the update manager was dropped (the scene "FirstLogin" runs it again).
    EXPECT_NE(HotMgr::Shared(), hotBefore);
    EXPECT_TRUE(Fetched().empty());
}

// ---------------------------------------------------------------- one download

class BundleDownloadTest : public HotUpdateTest {
protected:
    // A record of `name` to download from the server, listed with the file's size and MD5.
    std::shared_ptr<ABOne> Record(const std::string& name, const std::string& body) {
        // The body is served as it is, without packing, so size and MD5 can be taken from the
        // string itself.
        WriteTree(serverFiles, {{name, body}});
        HotMgr::Instance().HotResURL = server.Url("/res/");
        auto record = std::make_shared<ABOne>();
        record->basePath(name);
        record->isNeedUrlDownLoad = true;
        record->size = static_cast<int64_t>(body.size());
        // Equal to the real size here; the test of the download limit lowers it afterwards.
        record->expectedSize = record->size;
        record->md5 = farsail::Md5Hex(body);
        return record;
    }
    // Counts lines where log.Contains would only tell that one exists; the number of retries is
    // checked with it.
    size_t ErrorLines(const std::string& fragment) const {
        size_t n = 0;
        for (const auto& line : log.Lines()) {
            if (line.level == LogLevel::Error && line.message.find(fragment) != std::string::npos)
                ++n;
        }
        return n;
    }
    // Downloads the record; the bytes handed on, or "<none>".
    std::string Download(const std::shared_ptr<ABOne>& record) {
        // Kept apart from `got`, so a callback with no bytes differs from one that never came.
        // Both are captured by reference, so the wait below has to see the callback before this
        // function returns.
        bool called = false;
        std::string got;
        record->DownLoad(
            [&](const std::optional<std::string>& bytes) {
                called = true;
                got = bytes ? *bytes : "<none>";
            },
            false);
        // The save of a good body finishes on its worker after the callback.
        RunUntil([&called] { return called && !ABOne::SavesPending(); });
        return got;
    }
};

TEST_F(BundleDownloadTest, AttemptsAndOutcomes) {
    struct Case {
        const char* name;
        std::function<void(BundleDownloadTest&)> arrange;
        int attempts;
        bool saved;
        const char* finalLog;  // error line after the last attempt, or "" for none
    };
    // A 404 is final after one attempt, while wrong bytes and time-outs are tried five times. Only
    // those that use up their attempts log the closing error line.
    const Case cases[] = {
        {"success", [](BundleDownloadTest&) {}, 1, true, ""},
        {"404 is tried once", [](BundleDownloadTest& t) { t.notFound = {"res/x"}; }, 1, false, ""},
        {"wrong MD5 is retried and never saved", [](BundleDownloadTest& t) { t.corrupted = {"res/x"}; }, 5,
         false, "下载失败:"},
        {"time-out is tried five times",
         [](BundleDownloadTest& t) {
             // Short enough that five time-outs take under a second; set back at the end of the
             // loop.
             ABOne::DownloadTimeout = std::chrono::milliseconds(150);
             // Holds all bundle replies, so each attempt runs into the time-out. The held server
             // threads are let go by TearDown.
             t.stallAfter = 0;
         },
         5, false, "下载失败:"},
    };
    for (const Case& c : cases) {
        fs::remove_all(downloaded);
        auto record = Record("res/x", "bundle bytes");
        c.arrange(*this);
        // Requests from earlier cases for the same name are still on the server's list, so the
        // difference is what counts.
        const size_t before = Fetched().count("res/x");
        log.Clear();

        const std::string got = Download(record);

        EXPECT_EQ(static_cast<int>(Fetched().count("res/x") - before), c.attempts) << c.name;
        EXPECT_EQ(record->loadNum, c.attempts) << c.name;
        EXPECT_EQ(fs::exists(downloaded / "res/x"), c.saved) << c.name;
        EXPECT_EQ(got, c.saved ? "bundle bytes" : "<none>") << c.name;
        EXPECT_FALSE(record->thisBytes) << c.name << ": bytes are freed";
        // Logged before each new attempt: five attempts give four lines, a single one gives none.
        EXPECT_EQ(ErrorLines("下载失败重新下载:"), static_cast<size_t>(c.attempts - 1)) << c.name;
        if (*c.finalLog != '\0') {
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.finalLog)) << c.name;
        }
        notFound.clear();
        corrupted.clear();
        stallAfter = -1;
        ABOne::DownloadTimeout = std::chrono::milliseconds(20000);
    }
}

TEST_F(BundleDownloadTest, APlainHttpAddressIsRefusedAndCountsAsFailed) {
    auto record = Record("res/x", "bundle bytes");
    // The same server, port and path with only the scheme changed. It replaces the address the
    // record would use otherwise.
    record->urlPath = "http://127.0.0.1:" + std::to_string(server.Port()) + "/res/res/x";
    EXPECT_EQ(Download(record), "<none>");
    // The request never reached the server: it was refused before it was sent.
    EXPECT_EQ(Fetched().count("res/x"), 0u);
    EXPECT_FALSE(fs::exists(downloaded / "res/x"));
}

TEST_F(BundleDownloadTest, ABodyLargerThanTheListedSizeIsCutOff) {
    auto record = Record("res/x", "bundle bytes that are longer than listed");
    // The body has 40 bytes against a listed size of 4. Its MD5 is the right one, so only the size
    // can cause the failure.
    record->expectedSize = 4;
    record->size = 4;
    EXPECT_EQ(Download(record), "<none>");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "larger than the download limit"));
}

}  // namespace
