// The whole client replayed frame by frame: the start-up against the development server
// (version check, the server set's bundles, the preload and the login window), then a
// recorded session of game-server replies, pushes and a request that never gets a reply.
// Every frame is one step of the fake clock, and before each step the network is settled:
// every transfer in flight has completed, except those whose recorded reply is not due yet
// (the server holds those until their frame). So each reply is handed over at a fixed
// frame, and the data tree and the scene hash the same on every run.
//
// The recording is tests/fixtures/replay/session.txt with the files it names; the hashes
// it must end on are tests/fixtures/replay/hashes.txt. A change of the client that changes
// what the session leaves behind changes them: the failure message prints the new lines.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "boot/Launch.h"
#include "boot/StartupFixture.h"
#include "common/FakeClock.h"
#include "common/LoopbackHttpsServer.h"
#include "common/TempDir.h"
#include "data/AllValueData.h"
#include "data/TreeJson.h"
#include "data/generated/TreeData.gen.h"
#include "net/GameServerNetwork.h"
#include "net/ServerMono.h"
#include "net/SocketMgr.h"
#include "platform/base/Digest.h"
#include "platform/base/FileUtil.h"
#include "platform/base/TransfersInFlight.h"
#include "platform/base/WebRequest.h"
#include "resources/ABOne.h"
#include "tools/offline/DevServer.h"

namespace {

namespace fs = std::filesystem;
using farsail::testing::CannedReply;
using farsail::testing::LoopbackHttpsServer;
using farsail::testing::ReceivedRequest;

constexpr auto kBound = std::chrono::seconds(30);
constexpr int64_t kStartMs = 1700000000000;
const fs::path kRecording = fs::path(FARSAIL_TEST_DATA_DIR) / "replay";

// One line of the recorded session.
struct Event {
    int frame = 0;
    std::string kind;   // call, reply, channel, push, hash
    std::string route;  // of call and reply
    std::string body;   // the named file's bytes (call, reply, push)
};

// Reads the session; the files it names lie beside it. Lines starting with '#' are notes.
std::vector<Event> ReadSession(const fs::path& file) {
    const fs::path folder = file.parent_path();
    std::vector<Event> events;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream words(line);
        Event e;
        std::string name;
        words >> e.frame >> e.kind;
        if (e.kind == "call" || e.kind == "reply") {
            words >> e.route;
        }
        if (e.kind == "call" || e.kind == "reply" || e.kind == "push") {
            words >> name;
            e.body = farsail::ReadFileBytes(folder / name).value_or("<missing " + name + ">");
        }
        events.push_back(std::move(e));
    }
    return events;
}

// The game server of the replay: a recorded route is answered with its recorded reply,
// held until the reply's frame; a request of a route with no reply left is held until the
// client has given it up; everything else is the development server's answer.
class ReplayServer {
public:
    ReplayServer(const farsail::tools::DevServer& dev, const std::vector<Event>& events) : m_dev(dev) {
        for (const Event& e : events) {
            if (e.kind == "reply") {
                m_replies[e.route].push_back(e);
            } else if (e.kind == "call") {
                m_replies[e.route];  // a route of the recording, even without a reply
            }
        }
    }
    ~ReplayServer() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_signal.notify_all();
    }

    std::string CaFile() const { return m_http.CaFile(); }
    std::string BaseUrl() const { return m_http.Url("/"); }

    // Replies due by `frame` go out.
    void AtFrame(int frame) {
        {
            std::lock_guard lock(m_mutex);
            m_frame = frame;
        }
        m_signal.notify_all();
    }
    // Requests held with no reply to come are let go (the client has given them up).
    void Abandon() {
        {
            std::lock_guard lock(m_mutex);
            m_abandoned = true;
        }
        m_signal.notify_all();
    }
    // Requests the server holds and lets go no earlier than the next frame.
    int Held() const {
        std::lock_guard lock(m_mutex);
        return static_cast<int>(std::count_if(m_held.begin(), m_held.end(), [this](int due) {
            return due == kNever ? !m_abandoned : due > m_frame;
        }));
    }

private:
    CannedReply Answer(const ReceivedRequest& r) {
        const std::string route = r.target.substr(1, r.target.find('?') - 1);
        std::unique_lock lock(m_mutex);
        auto recorded = m_replies.find(route);
        const bool hasRoute = recorded != m_replies.end();
        if (!hasRoute) {
            lock.unlock();
            return m_dev.Answer(r);
        }
        std::optional<Event> reply;
        if (!recorded->second.empty()) {
            reply = recorded->second.front();
            recorded->second.pop_front();
        }
        const int due = reply ? reply->frame : kNever;
        m_held.push_back(due);
        m_signal.wait_for(lock, kBound,
                          [&] { return m_stopping || (reply ? m_frame >= reply->frame : m_abandoned); });
        m_held.erase(std::find(m_held.begin(), m_held.end(), due));
        if (!reply) {
            return CannedReply{504, {}, "given up"};
        }
        return CannedReply{200, {{"Content-Type", "text/plain; charset=utf-8"}}, reply->body};
    }

    const farsail::tools::DevServer& m_dev;
    mutable std::mutex m_mutex;
    std::condition_variable m_signal;
    std::map<std::string, std::deque<Event>> m_replies;
    static constexpr int kNever = INT_MAX;
    int m_frame = 0;
    std::vector<int> m_held;  // the due frame of every request held
    bool m_abandoned = false;
    bool m_stopping = false;
    LoopbackHttpsServer m_http{[this](const ReceivedRequest& r) { return Answer(r); }};
};

// The state a frame leaves: the data tree in its store form, then every scene object
// (depth first: name, active flag, local position, child count), the open windows and the
// replies the scripts' callbacks received.
std::string StateText(farsail::engine::Engine& engine, const std::vector<std::string>& callbacks) {
    std::string out;
    farsail::TreeJson::WriteRecord(AllValueData::Instance().rootData.get(),
                                   farsail::TreeMeta::Info<TreeData::Root>(), out);
    out += "\nscene " + engine.ActiveSceneName() + "\n";
    std::vector<std::pair<const farsail::engine::Transform*, int>> stack;
    for (auto it = engine.Roots().rbegin(); it != engine.Roots().rend(); ++it) {
        stack.emplace_back(&(*it)->GetTransform(), 0);
    }
    while (!stack.empty()) {
        auto [t, depth] = stack.back();
        stack.pop_back();
        const farsail::engine::SceneObject& o = t->Owner();
        const farsail::engine::Vec3 p = t->LocalPosition();
        out += std::string(static_cast<size_t>(depth), ' ') + o.Name() + (o.ActiveSelf() ? " on " : " off ");
        out.append(reinterpret_cast<const char*>(&p), sizeof p);
        out += " " + std::to_string(t->ChildCount()) + "\n";
        for (int i = t->ChildCount() - 1; i >= 0; --i) {
            stack.emplace_back(t->Child(i), depth + 1);
        }
    }
    for (const auto& [name, ui] : Launch::OnUIs) {
        out += "window " + name + "\n";
    }
    for (const std::string& text : callbacks) {
        out += "callback " + text + "\n";
    }
    return out;
}

class ClientReplay : public farsail::testing::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        m_usingSdk = Config::usingSDK;
    }
    void TearDown() override {
        Config::usingSDK = m_usingSdk;
        GameServerNetwork::Init();
        ServerMono::Instance().clear();
        farsail::WebRequest::SetDefaultCaFile({});
        StartupFixture::TearDown();
    }

    // Runs the session; the hash of every "hash" frame as "FRAME MD5" lines.
    std::string Replay(const std::vector<Event>& events) {
        auto started = farsail::tools::DevServer::Start(FARSAIL_CLIENT_SERVER_SET);
        EXPECT_TRUE(started) << started.error();
        if (!started) {
            return {};
        }
        std::unique_ptr<farsail::tools::DevServer> dev = std::move(*started);
        ReplayServer server(*dev, events);
        // One CA file for both: the replay server's and the development server's, which
        // serves the bundles below the version reply's address.
        const std::string trust = (m_dir / "trust.pem").string();
        {
            std::ofstream out(trust, std::ios::binary);
            out << farsail::ReadFileBytes(server.CaFile()).value_or("")
                << farsail::ReadFileBytes(dev->CaFile()).value_or("");
        }
        farsail::WebRequest::SetDefaultCaFile(trust);
        Config::HttoAddress = server.BaseUrl();
        Config::usingSDK = 0;
        // The packaged set, as farsail-client has it.
        fs::copy(FARSAIL_CLIENT_STREAMING, config.host->StreamingAssetsPath(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        AllValueData::Instance().clear();
        AllValueData::Instance().rootData = std::make_shared<TreeData::Root>();

        std::vector<std::string> callbacks;
        std::string hashes;
        int last = 0;
        for (const Event& e : events) {
            last = std::max(last, e.frame);
        }
        size_t next = 0;
        LoadLoginScene("UILoginPhone");
        for (int frame = 1; frame <= last; ++frame) {
            server.AtFrame(frame);
            for (; next < events.size() && events[next].frame == frame; ++next) {
                const Event& e = events[next];
                if (e.kind == "call") {
                    GameServerNetwork::CallServer(e.route, e.body,
                                                  [&callbacks, route = e.route](const std::string& text) {
                                                      callbacks.push_back(route + " " + text);
                                                  });
                } else if (e.kind == "channel") {
                    SocketMgr::Instance().Init();
                } else if (e.kind == "push") {
                    SocketMgr::Instance().OnMsgReceived().Post(e.body);
                }
            }
            if (!Settle(server)) {
                ADD_FAILURE() << "the network did not settle before frame " << frame;
                return hashes;
            }
            clock.AdvanceMs(kFrameMs);
            engine.Step(kFrameTime);
            if (ServerMono::Instance().isServerTimeOut) {
                server.Abandon();
            }
            for (const Event& e : events) {
                if (e.frame == frame && e.kind == "hash") {
                    hashes +=
                        std::to_string(frame) + " " + farsail::Md5Hex(StateText(engine, callbacks)) + "\n";
                }
            }
        }
        return hashes;
    }

    // Waits until every transfer in flight is one the server holds for a later frame and
    // every downloaded bundle is saved.
    static bool Settle(const ReplayServer& server) {
        const auto end = std::chrono::steady_clock::now() + kBound;
        while (farsail::TransfersInFlight() != static_cast<size_t>(server.Held()) || ABOne::SavesPending()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    static constexpr int64_t kFrameMs = 16;
    farsail::testing::FakeClock clock{kStartMs};
    farsail::testing::TempDir m_dir;
    int m_usingSdk = 0;
};

std::string StoredHashes() {
    return farsail::ReadFileBytes(kRecording / "hashes.txt").value_or("");
}

// Runs this program's one-run case in a process of its own on `session`; its hashes.
std::string ReplayInChild(const fs::path& session, const fs::path& out) {
    char self[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        return "<no program>";
    }
    const std::string command = "FARSAIL_REPLAY_SESSION=\"" + session.string() + "\" FARSAIL_REPLAY_OUT=\"" +
                                out.string() + "\" \"" + std::string(self, static_cast<size_t>(n)) +
                                "\" --gtest_filter=ClientReplay.TheRecordedSessionEndsOnTheStoredHashes"
                                " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "<the run failed>";
    }
    return farsail::ReadFileBytes(out).value_or("<no hashes>");
}

// One run of the recorded session (or of the session FARSAIL_REPLAY_SESSION names, its
// hashes then written to FARSAIL_REPLAY_OUT instead of compared).
TEST_F(ClientReplay, TheRecordedSessionEndsOnTheStoredHashes) {
    const char* other = std::getenv("FARSAIL_REPLAY_SESSION");
    const char* out = std::getenv("FARSAIL_REPLAY_OUT");
    const fs::path session = other != nullptr ? fs::path(other) : kRecording / "session.txt";
    const std::string hashes = Replay(ReadSession(session));
    if (out != nullptr) {
        std::ofstream(out, std::ios::binary) << hashes;
        return;
    }
    ASSERT_FALSE(hashes.empty());
    EXPECT_EQ(hashes, StoredHashes()) << "new hashes.txt:\n" << hashes;
}

TEST_F(ClientReplay, TwentyRunsGiveTheSameHashesAndAOneByteChangeOfAReplyChangesThem) {
    if (std::getenv("FARSAIL_REPLAY_SESSION") != nullptr) {
        GTEST_SKIP() << "a child run";
    }
    const std::string stored = StoredHashes();
    ASSERT_FALSE(stored.empty());
    for (int run = 0; run < 20; ++run) {
        EXPECT_EQ(ReplayInChild(kRecording / "session.txt", m_dir / "out.txt"), stored) << "run " << run;
    }
    // The login reply with one byte changed, in a copy of the recording.
    const fs::path changed = m_dir / "changed";
    fs::create_directories(changed);
    for (const auto& entry : fs::directory_iterator(kRecording)) {
        fs::copy_file(entry.path(), changed / entry.path().filename());
    }
    std::string login = farsail::ReadFileBytes(changed / "login-reply.stream").value_or("");
    const size_t at = login.find("远帆");
    ASSERT_NE(at, std::string::npos);
    login[at + 2] = static_cast<char>(login[at + 2] ^ 1);
    ASSERT_TRUE(farsail::WriteFileAtomic(changed / "login-reply.stream", login).ok());
    const std::string other = ReplayInChild(changed / "session.txt", m_dir / "changed.txt");
    EXPECT_NE(other, stored);
    EXPECT_EQ(std::count(other.begin(), other.end(), '\n'), std::count(stored.begin(), stored.end(), '\n'))
        << "the changed run still reaches every hash frame: " << other;
}

}  // namespace
