/*
 * Runs the SocketMgr singleton against a loopback WebSocket server and checks what it sends, what
 * it applies to the data tree and when it reconnects. SetUp puts the address and login values into
 * the tree before Init runs. Traffic is awaited with Pump or WaitCmd, while the ten-second
 * heartbeat and the five-second reconnect wait follow game time, which tests move with Advance. To
 * show that something was not sent, a test calls Probe before counting, since the probe arrives
 * behind all earlier messages. The manager and the scene statics outlive a test, so TearDown
 * clears both.
 */
#include "net/SocketMgr.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <chrono>
#include <thread>

#include "NetFixture.h"
#include "common/LoopbackSocketServers.h"
#include "data/generated/TreeData_All.gen.h"
#include "data/generated/TreeData_Our.gen.h"
#include "platform/base/Limits.h"
#include "scene/SceneMainData.h"
#include "util/GameTools.h"

namespace {

using farsail::engine::LogLevel;
using farsail::testing::LoopbackWebSocketServer;
using farsail::testing::NetTest;
using farsail::testing::WsMessage;
using namespace std::chrono_literals;

using farsail::testing::kCompletion;
constexpr const char* kSessionToken = "tok-5e55i0n";
constexpr std::int32_t kNameKey = 214198656;  // Our.Role.Name

std::string Cmd(const WsMessage& m) {
    rapidjson::Document doc;
    doc.Parse(m.data.c_str(), m.data.size());
    // The order of the checks matters: RapidJSON asserts on a lookup in a non-object or of a
    // missing member. A failed parse leaves a null document, which ends here as "?".
    if (!doc.IsObject() || !doc.HasMember("cmd") || !doc["cmd"].IsString()) {
        return "?";
    }
    return doc["cmd"].GetString();
}

size_t CountCmd(const std::vector<WsMessage>& all, const std::string& cmd) {
    size_t n = 0;
    for (const WsMessage& m : all) {
        // The conditional binds last, so the whole && is its condition: a text message adds 0 even
        // when its command matches.
        n += m.binary && Cmd(m) == cmd ? 1 : 0;
    }
    return n;
}

// A server packet: {seq, cmd, response{code, codeMsg, data}}.
std::string ServerPkg(const std::string& cmd, const std::string& dataJson = "null") {
    // dataJson goes in as it stands and must already be JSON; a string value needs its own quotes.
    return "{\"seq\":\"seq\",\"cmd\":\"" + cmd +
           "\",\"response\":{\"code\":0,\"codeMsg\":\"\",\"data\":" + dataJson + "}}";
}
// A push of a server value stream (JSON-escaped into the msg member).
std::string Push(const std::string& stream) {
    std::string escaped;
    // Quotes and backslashes get a backslash, so {"7":1} travels as {\"7\":1} and the client's
    // parse of the packet gives the stream back. Control characters are not escaped, so a stream
    // must not hold them raw.
    for (char c : stream) {
        if (c == '"' || c == '\\') {
            escaped += '\\';
        }
        escaped += c;
    }
    return ServerPkg("msg", "{\"target\":\"t\",\"msg\":\"" + escaped + "\"}");
}

class SocketMgrTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        auto& r = root();
        r.All()->ServerAddress()->PushSer(ws.Address());
        r.Our()->Account()->Token(kSessionToken);
        r.Our()->Role()->UserId("u9");
        r.Our()->Role()->SerId(3);
        r.All()->Team()->MyTeam()->TeamId("t1");
        r.All()->Team()->MyTeam()->CurCaveId("c1");
        r.All()->Union()->MyUnionId("un");
        // Static state that another test may have left, cleared here as well as in TearDown.
        SceneMainData::afterCallbacks.clear();
        SceneMainData::isGoToUnionWarIsland = false;
    }
    void TearDown() override {
        // The manager is cleared while the server and the tree still exist. The hooks go next
        // because CountHook's lambda holds this fixture's address and must not outlive it.
        SocketMgr::Instance().Clear();
        SceneMainData::afterCallbacks.clear();
        SceneMainData::isGoToUnionWarIsland = false;
        NetTest::TearDown();
    }
    SocketMgr& mgr() { return SocketMgr::Instance(); }

    // Game time in steps of 0.1 s.
    void Advance(float seconds) {
        // The small margin keeps rounding in the summed 0.1f from adding a step. Times between
        // steps round up: 10.05 s and 10.1 s both take 101 steps.
        for (float t = 0; t < seconds - 1e-4f; t += 0.1f) {
            engine.Step(0.1f);
        }
    }
    bool WaitCmd(const std::string& cmd, size_t count) {
        // The count is a total since the server started, so a caller waiting for a new message
        // must ask for one more than it has already seen.
        return ws.WaitForMessages([&](const auto& all) { return CountCmd(all, cmd) >= count; }, kCompletion);
    }
    // Every message the client sent before this call has reached the server once this returns.
    void Probe() {
        // Waiting for the running total matters: the second call needs two probes at the server,
        // as a fixed 1 would be met by the first.
        ++m_probes;
        mgr().SendMsg("{\"cmd\":\"probe\"}");
        ASSERT_TRUE(WaitCmd("probe", m_probes));
    }
    // Connected and logged in: the server has received the new connection's "102". The
    // client may see the handshake done before the server's side has taken the connection
    // as its newest, so the client's flag alone does not say the server can send on it.
    void Connect() {
        // Taken before Init, because a test that connects twice already has a "102" on record and
        // must wait for the second.
        const size_t logins = CountCmd(ws.Received(), "102");
        mgr().Init();
        ASSERT_TRUE(Pump([&] { return mgr().isInit.load(); }));
        ASSERT_TRUE(WaitCmd("102", logins + 1));
    }
    // The server's login reply, handled on the main thread: messages are handled in
    // order, so it has been once the marker push behind it is applied.
    void LoginReply() {
        ASSERT_TRUE(ws.Send(ServerPkg("102")));
        // A new name each time ("m1", then "m2"): with a repeated one the wait below would end
        // before the second reply was handled.
        const std::string marker = "m" + std::to_string(++m_markers);
        ASSERT_TRUE(ws.Send(Push(farsail::testing::Stream({{kNameKey, "\"" + marker + "\""}}))));
        ASSERT_TRUE(Pump([&] { return root().Our()->Role()->Name() == marker; }));
    }
    // The connection failed and has been closed and released: the 5 s wait runs.
    bool Dropped() {
        return Pump([&] { return !mgr().isInit.load() && mgr().clientWebSocket() == nullptr; });
    }
    size_t Reconnects() const {
        size_t n = 0;
        for (const auto& line : log.Lines()) {
            // The first attempt logs this line too, so a connection that never dropped counts 1
            // and its first reconnect makes 2.
            n += line.level == LogLevel::Error && line.message == "reconnecting" ? 1 : 0;
        }
        return n;
    }
    // Counts the calls of the after-callback hook of the token node.
    void CountHook() {
        SceneMainData::afterCallbacks.insert_or_assign(farsail::testing::kTokenKey,
                                                       [this](std::string_view) { ++hookCalls; });
    }
    void EnterScene(const std::string& name) {
        engine.RegisterScene(name, [](farsail::engine::Engine&) {});
        ASSERT_TRUE(engine.LoadSceneAsync(name).ok());
        // A frame of zero length lets the load take effect without moving game time.
        engine.Step(0);
    }

    LoopbackWebSocketServer ws;
    int hookCalls = 0;
    size_t m_probes = 0;
    int m_markers = 0;
};

TEST_F(SocketMgrTest, InitConnectsAndLogsInWithTheChannelMapInOrder) {
    mgr().Init();
    // The first attempt is logged inside Init itself, before a frame has run.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "reconnecting"));
    ASSERT_TRUE(Pump([&] { return mgr().isInit.load(); }));
    ASSERT_TRUE(WaitCmd("102", 1));
    const WsMessage login = ws.Received().front();
    EXPECT_TRUE(login.binary);
    // The map is JSON inside a JSON string, hence the escaped quotes. The compare is exact, so the
    // order of the channels counts, and so does the difference between an empty value and the null
    // of a ship key that was not set.
    const std::string map =
        "{\\\"3:Online\\\":\\\"Online\\\",\\\"3:CurScene\\\":\\\"\\\",\\\"3:Team\\\":\\\"t1\\\",\\\"3:"
        "Cave\\\":"
        "\\\"c1\\\",\\\"3:Union\\\":\\\"un\\\",\\\"Cross:Cross\\\":\\\"3\\\",\\\"Cross:Chat\\\":\\\"3\\\","
        "\\\"3:Auction\\\":\\\"\\\",\\\"3:PirateShipyard\\\":null}";
    EXPECT_EQ(login.data, std::string("{\"seq\":\"seq\",\"cmd\":\"102\",\"data\":{\"Token\":\"") +
                              kSessionToken + "\",\"UserId\":\"u9\",\"ChannelMap\":\"" + map + "\"}}");
    // Init while connected does nothing.
    mgr().Init();
    // Once the probe is in, a second login sent by the repeated Init would be in the counts below
    // as well.
    Probe();
    EXPECT_EQ(ws.Connections(), 1);
    EXPECT_EQ(CountCmd(ws.Received(), "102"), 1u);
    EXPECT_FALSE(log.Contains(kSessionToken));
}

TEST_F(SocketMgrTest, AMessageInPartsIsHandedToTheMainThreadOnceAndWhole) {
    std::mutex seenMutex;
    std::vector<size_t> seen;
    // The subscriber runs on the socket thread, so the list is shared under a mutex.
    mgr().OnMsgReceived().Subscribe([&](const std::string& bytes) {
        std::lock_guard lock(seenMutex);
        seen.push_back(bytes.size());
    });
    CountHook();
    Connect();
    const std::string value(2900, 'x');
    const std::string push =
        Push(farsail::testing::Stream({{farsail::testing::kTokenKey, "\"" + value + "\""}}));
    // Over 2048 bytes in parts of 1024 means at least three parts, yet the subscriber must see one
    // message of the full size.
    ASSERT_GT(push.size(), 2048u);
    ASSERT_TRUE(ws.Send(push, true, 1024));
    // Seen whole on the socket thread; the tree changes only once the main thread ran.
    const auto end = std::chrono::steady_clock::now() + kCompletion;
    // Polls by sleeping and not with Pump, which would let the main thread apply the push before
    // the check that the token is still the old one.
    for (;;) {
        {
            std::lock_guard lock(seenMutex);
            if (!seen.empty()) {
                break;
            }
        }
        ASSERT_LT(std::chrono::steady_clock::now(), end);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(root().Our()->Account()->Token(), kSessionToken);
    ASSERT_TRUE(Pump([&] { return root().Our()->Account()->Token() == value; }));
    Probe();
    std::lock_guard lock(seenMutex);
    EXPECT_EQ(seen, std::vector<size_t>{push.size()});
    EXPECT_EQ(hookCalls, 1);
}

TEST_F(SocketMgrTest, TextMessagesAndOtherCommandsAreIgnored) {
    CountHook();
    Connect();
    const std::string ignored = farsail::testing::Stream({{farsail::testing::kTokenKey, "\"ignored\""}});
    ASSERT_TRUE(ws.Send(Push(ignored), false));  // Text message
    for (const char* cmd : {"103", "104", "other"}) {
        ASSERT_TRUE(ws.Send(ServerPkg(cmd, "{\"target\":\"t\",\"msg\":\"" + ignored + "\"}")));
    }
    const std::string applied = farsail::testing::Stream({{farsail::testing::kTokenKey, "\"applied\""}});
    ASSERT_TRUE(ws.Send(Push(applied)));
    ASSERT_TRUE(Pump([&] { return root().Our()->Account()->Token() == "applied"; }));
    EXPECT_EQ(hookCalls, 1);
    // None of them started a heartbeat either.
    Advance(11);
    // Eleven game seconds exceed the ten of a beat, so a heartbeat loop would have sent its "103"
    // ahead of this probe.
    Probe();
    EXPECT_EQ(CountCmd(ws.Received(), "103"), 0u);
}

TEST_F(SocketMgrTest, HeartbeatTenGameSecondsAfterTheLoginReplyAndNoneWhilePaused) {
    Connect();
    LoginReply();
    // 9.8 s and then 0.4 s more put the beat between 9.8 and 10.2 game seconds.
    Advance(9.8f);
    Probe();
    EXPECT_EQ(CountCmd(ws.Received(), "103"), 0u);
    Advance(0.4f);
    ASSERT_TRUE(WaitCmd("103", 1));
    for (const WsMessage& m : ws.Received()) {
        if (Cmd(m) == "103") {
            EXPECT_EQ(m.data, "{\"seq\":\"seq\",\"cmd\":\"103\",\"data\":{\"UserId\":\"u9\"}}");
        }
    }
    // The frame loop's clock stands still: no beat however many frames run.
    engine.SetTimeScale(0);
    // 300 frames of 0.1 s would be 30 s, enough for three beats if the loop did not follow the
    // scaled clock.
    for (int i = 0; i < 300; ++i) {
        engine.Step(0.1f);
    }
    Probe();
    EXPECT_EQ(CountCmd(ws.Received(), "103"), 1u);
    engine.SetTimeScale(1);
    Advance(10.1f);
    EXPECT_TRUE(WaitCmd("103", 2));
    // A second login reply starts no second loop.
    LoginReply();
    // The running loop owes its third beat in this span. A loop started by the second reply would
    // reach its own ten seconds here too and make the count 4.
    Advance(10.05f);
    Probe();
    EXPECT_EQ(CountCmd(ws.Received(), "103"), 3u);
}

TEST_F(SocketMgrTest, ReconnectsFiveGameSecondsAfterTheServerCloses) {
    Connect();
    ASSERT_TRUE(ws.CloseNewest());
    ASSERT_TRUE(Dropped());
    // Between connections the run reconnects by itself: Init starts no second one.
    mgr().Init();
    // 4.8 s stays inside the five-second wait and the next 0.4 s crosses it, so the second
    // "reconnecting" must fall between the two checks.
    Advance(4.8f);
    EXPECT_EQ(Reconnects(), 1u);
    Advance(0.4f);
    EXPECT_EQ(Reconnects(), 2u);
    ASSERT_TRUE(ws.WaitForConnections(2, kCompletion));
    ASSERT_TRUE(Pump([&] { return mgr().isInit.load(); }));
    EXPECT_TRUE(WaitCmd("102", 2));
    // Longer than another wait: a run that is connected again must not start a further attempt.
    Advance(6);
    EXPECT_EQ(Reconnects(), 2u);
    EXPECT_EQ(ws.Connections(), 2);
}

TEST_F(SocketMgrTest, ChangesBeforeTheConnectionSendOneChangeAfterTheLoginReply) {
    mgr().ChangeChannel();
    mgr().ChangeChannel();
    // The change is held here until the login reply, and two requests leave one held change.
    EXPECT_NE(mgr().failFunc(), nullptr);
    Connect();
    mgr().IsOnAuction = true;  // the values of the moment of sending count
    mgr().ShipKey = "ship7";
    LoginReply();
    ASSERT_TRUE(WaitCmd("104", 1));
    // Without the probe a second "104" could still be on its way when the count is taken.
    Probe();
    EXPECT_EQ(CountCmd(ws.Received(), "104"), 1u);
    for (const WsMessage& m : ws.Received()) {
        if (Cmd(m) == "104") {
            EXPECT_NE(m.data.find("\\\"3:Auction\\\":\\\"Auction\\\""), std::string::npos) << m.data;
            EXPECT_NE(m.data.find("\\\"3:PirateShipyard\\\":\\\"ship7\\\""), std::string::npos) << m.data;
        }
    }
    // Connected, a change goes out at once.
    mgr().ChangeChannel();
    EXPECT_TRUE(WaitCmd("104", 2));
}

TEST_F(SocketMgrTest, APushWhoseIntakeReturnsNothingSkipsTheAfterCallbacks) {
    CountHook();
    Connect();
    ASSERT_TRUE(ws.Send(Push("")));
    ASSERT_TRUE(Pump([&] { return log.Contains("服务器返回为空!"); }));
    EXPECT_EQ(hookCalls, 0);
    // A packet that does not parse is logged; the channel goes on.
    ASSERT_TRUE(ws.Send("{not json"));
    ASSERT_TRUE(Pump([&] { return log.Contains(LogLevel::Error, "推送消息无法解析"); }));
    ASSERT_TRUE(ws.Send(Push(farsail::testing::Stream({{farsail::testing::kTokenKey, "\"after\""}}))));
    ASSERT_TRUE(Pump([&] { return root().Our()->Account()->Token() == "after"; }));
    EXPECT_EQ(hookCalls, 1);
    EXPECT_TRUE(mgr().isInit.load());
}

TEST_F(SocketMgrTest, TheDailyResetReLogsInOnceAndNeverBeforeTheServerSentIt) {
    Connect();
    LoginReply();
    // A refresh time of 0 stands for one the server has not sent, so the check made around the
    // heartbeat must not take it for a reset long past.
    root().All()->Global()->RefreshTime(0);
    Advance(10.1f);
    ASSERT_TRUE(WaitCmd("103", 1));
    EXPECT_FALSE(GameTools::IsReLogin);
    EXPECT_EQ(GameProcess::reLoginCalls, 0);
    // The refresh time is in seconds while the test clock is in milliseconds; 60 s before now
    // makes the reset due.
    root().All()->Global()->RefreshTime(farsail::testing::kNowMs / 1000 - 60);
    Advance(10.1f);
    ASSERT_TRUE(WaitCmd("103", 2));
    EXPECT_TRUE(GameTools::IsReLogin);
    EXPECT_EQ(GameProcess::reLoginCalls, 1);
    // The re-login closes the push channel: no further heartbeat, no second re-login.
    EXPECT_FALSE(mgr().isInit.load());
    Advance(10.1f);
    EXPECT_EQ(GameProcess::reLoginCalls, 1);
}

TEST_F(SocketMgrTest, CloseAndResetDuringTheReconnectWaitEndsTheRun) {
    Connect();
    ASSERT_TRUE(ws.CloseNewest());
    ASSERT_TRUE(Dropped());
    // Two seconds in, the run is still in its five-second wait. The ten seconds after the close
    // would cover the rest, so an unchanged count shows that the wait was ended and not merely
    // delayed.
    Advance(2);
    mgr().CloseAndReset();
    Advance(10);
    EXPECT_EQ(Reconnects(), 1u);
    EXPECT_EQ(ws.Connections(), 1);
    EXPECT_EQ(mgr().cts(), nullptr);
    EXPECT_EQ(mgr().clientWebSocket(), nullptr);
}

TEST_F(SocketMgrTest, InitAfterCloseAndResetReconnectsAndHandlesEachMessageOnce) {
    CountHook();
    Connect();
    mgr().CloseAndReset();
    ASSERT_TRUE(Pump([&] { return ws.Received().size() >= 1; }));
    Connect();
    ASSERT_EQ(ws.Connections(), 2);
    ASSERT_TRUE(ws.Send(Push(farsail::testing::Stream({{farsail::testing::kTokenKey, "\"once\""}}))));
    ASSERT_TRUE(Pump([&] { return root().Our()->Account()->Token() == "once"; }));
    Probe();
    // Extra frames give a handler left from the first run the time to apply the push again, which
    // would raise the hook count to 2.
    Advance(0.5f);
    EXPECT_EQ(hookCalls, 1);
    // The restarted run reconnects after a failure again.
    ASSERT_TRUE(ws.CloseNewest());
    ASSERT_TRUE(Dropped());
    Advance(5.2f);
    EXPECT_TRUE(ws.WaitForConnections(3, kCompletion));
}

TEST_F(SocketMgrTest, AnOversizedMessageDropsTheConnection) {
    std::atomic<int> seen{0};
    mgr().OnMsgReceived().Subscribe([&](const std::string&) { ++seen; });
    Connect();
    (void)ws.Send(std::string(farsail::limits::kMaxPushMessageBytes + 1, 'a'), true, 1 << 20);
    // The message is one byte over the limit. The client may close while parts are still being
    // sent, so the result of the send says nothing and the drop is what counts.
    ASSERT_TRUE(Dropped());
    EXPECT_EQ(seen.load(), 0);
    Advance(5.2f);
    EXPECT_TRUE(ws.WaitForConnections(2, kCompletion));
}

TEST_F(SocketMgrTest, WithoutAnAddressEachAttemptLogsAndWaits) {
    root().All()->ServerAddress()->PushSer("");
    mgr().Init();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "未获取到推送服务器地址"));
    Advance(5.2f);
    size_t lines = 0;
    for (const auto& line : log.Lines()) {
        lines += line.message == "未获取到推送服务器地址" ? 1 : 0;
    }
    // One line from Init and one after five seconds; a third would need ten.
    EXPECT_EQ(lines, 2u);
    EXPECT_FALSE(mgr().isInit.load());
}

TEST_F(SocketMgrTest, SceneChannelValues) {
    root().Our()->Level()->SectionId(12);
    EnterScene("5000");
    EXPECT_EQ(SocketMgr::GetSceneSerId(), "5000:12");
    EnterScene("3");
    EXPECT_EQ(SocketMgr::GetSceneSerId(), "3");
    // The flag replaces the number of scene "3" with 30000. It stays set for "harbour" below,
    // whose name is nevertheless given unchanged.
    SceneMainData::isGoToUnionWarIsland = true;
    EXPECT_EQ(SocketMgr::GetSceneSerId(), "30000");
    EnterScene("harbour");
    EXPECT_EQ(SocketMgr::GetSceneSerId(), "harbour");
    EXPECT_EQ(SocketMgr::BuildServerUniq("Team"), "3:Team");
}

}  // namespace
