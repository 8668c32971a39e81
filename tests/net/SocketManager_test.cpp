#include "net/SocketManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "NetFixture.h"
#include "common/LoopbackSocketServers.h"
#include "data/generated/TreeData_All.gen.h"
#include "data/generated/TreeData_Our.gen.h"
#include "net/XXTea.h"
#include "util/GameTools.h"
#include "util/MonoTool.h"

namespace {

using farsail::engine::LogLevel;
using farsail::testing::LoopbackTcpServer;
using farsail::testing::NetTest;
using namespace std::chrono_literals;

using farsail::testing::kCompletion;

std::string BigEndian(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    return {static_cast<char>(u >> 24), static_cast<char>((u >> 16) & 0xFF),
            static_cast<char>((u >> 8) & 0xFF), static_cast<char>(u & 0xFF)};
}
// A reply header: nine bytes the client does not read, length, command id, four more.
std::string ReplyHead(int32_t length, int32_t commandId) {
    return std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9) + BigEndian(length) + BigEndian(commandId) +
           std::string("\x0A\x0B\x0C\x0D", 4);
}
std::string Reply(int32_t commandId, const std::string& body) {
    return ReplyHead(static_cast<int32_t>(body.size()) + 8, commandId) + body;
}

struct Frame {
    int32_t command;
    std::string body;
};
// The request frames of a received byte stream.
std::vector<Frame> Frames(const std::string& bytes) {
    std::vector<Frame> out;
    size_t at = 0;
    auto word = [&](size_t i) {
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            v = (v << 8) | static_cast<unsigned char>(bytes[i + k]);
        }
        return static_cast<int32_t>(v);
    };
    while (at + 17 <= bytes.size()) {
        const int32_t length = word(at + 9);
        const size_t body = static_cast<size_t>(length - 4);
        if (at + 17 + body > bytes.size()) {
            break;
        }
        out.push_back({word(at + 13), bytes.substr(at + 17, body)});
        at += 17 + body;
    }
    return out;
}

class SocketManagerTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        auto& r = root();
        r.All()->ServerAddress()->PushSer(tcp.Address());
        r.Our()->Account()->Token("tok");
        r.Our()->Role()->UserId("u9");
        r.Our()->Role()->SerId(3);
        r.All()->Team()->MyTeam()->TeamId("t1");
        r.All()->Union()->MyUnionId("un");
        NetMgr::ForgetAddress();
        SocketManager::Instance().clear();
        SocketManager::m_bIsConnect = false;
    }
    void TearDown() override {
        SocketManager::Instance().ClearNet();
        SocketManager::Instance().clear();
        NetMgr::CloseSocket();
        NetMgr::ForgetAddress();
        SocketManager::m_bIsConnect = false;
        NetTest::TearDown();
    }
    SocketManager& manager() { return SocketManager::Instance(); }

    // One check that connects, then the 0.5 s connect check: reading runs, the login is sent.
    void ConnectChannel() {
        const int before = tcp.Connections();
        ASSERT_TRUE(manager().Reconnect().ok());
        ASSERT_TRUE(tcp.WaitForConnections(before + 1, kCompletion));
        ASSERT_TRUE(Pump([] { return SocketManager::m_bIsConnect.load(); }));
        RunFor(0.55f);
        ASSERT_FALSE(manager()._NetMgr->IsNeedReconnect());
    }
    size_t FramesReceived(size_t count) {
        const auto end = std::chrono::steady_clock::now() + kCompletion;
        while (Frames(tcp.Received()).size() < count && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(1ms);
        }
        return Frames(tcp.Received()).size();
    }
    size_t LinesWith(const std::string& text) const {
        size_t n = 0;
        for (const auto& line : log.Lines()) {
            n += line.message.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    LoopbackTcpServer tcp;
    std::vector<std::string> got;
    SocketManager::Callback collect = [this](const std::string& text) { got.push_back(text); };
};

TEST(NetMgrTest, TheRequestFrameOfABody) {
    const std::string frame = NetMgr::packMsg("0123456789", 102);
    const std::string expected = std::string("\x14\x0F\x08\x12\x00", 5) + std::string(4, '\0') +
                                 std::string("\x00\x00\x00\x0E", 4) + std::string("\x00\x00\x00\x66", 4) +
                                 "0123456789";
    EXPECT_EQ(frame, expected);
}

TEST_F(SocketManagerTest, TheAddressIsParsedOnceForTheRun) {
    root().All()->ServerAddress()->PushSer("127.0.0.1:7001");
    EXPECT_EQ(NetMgr::M_Host(), "127.0.0.1");
    EXPECT_EQ(NetMgr::M_Port(), 7001);
    root().All()->ServerAddress()->PushSer("10.1.1.1:8000");
    EXPECT_EQ(NetMgr::M_Host(), "127.0.0.1");
    EXPECT_EQ(NetMgr::M_Port(), 7001);
    // Unusable addresses fail inside Init, to the caller.
    for (const char* bad : {"localhost:7001", "127.0.0.1", "127.0.0.1:port"}) {
        NetMgr::ForgetAddress();
        root().All()->ServerAddress()->PushSer(bad);
        NetMgr net;
        EXPECT_FALSE(net.Init().ok()) << bad;
    }
}

TEST_F(SocketManagerTest, LogsInAndHandsRepliesToTheirCallbacksOnTheMainThread) {
    manager().RegCmd(7, collect);
    ConnectChannel();
    ASSERT_EQ(FramesReceived(1), 1u);
    const Frame login = Frames(tcp.Received())[0];
    EXPECT_EQ(login.command, 102);
    EXPECT_EQ(login.body,
              "{\"Token\":\"tok\",\"UserId\":\"u9\",\"ChannelMap\":\"{\\\"3:Online\\\":\\\"Online\\\","
              "\\\"3:CurScene\\\":\\\"\\\",\\\"3:Team\\\":\\\"t1\\\",\\\"3:Cave\\\":\\\"\\\",\\\"3:Union\\\":"
              "\\\"un\\\",\\\"3:Auction\\\":\\\"\\\",\\\"3:PirateShipyard\\\":null}\"}");
    EXPECT_FALSE(manager().bak.has_value());  // the login is never kept for ReSend

    // A header with length 13 and a 5-byte body; the login reply's callback logs "ddd".
    ASSERT_TRUE(tcp.Send(Reply(7, "hello") + Reply(102, "{}")));
    ASSERT_TRUE(Pump([&] { return !got.empty() && log.Contains(LogLevel::Error, "ddd"); }));
    EXPECT_EQ(got, std::vector<std::string>{"hello"});
}

TEST_F(SocketManagerTest, HeaderAndBodyInPiecesAreHandedOverWhole) {
    manager().RegCmd(9, collect);
    ConnectChannel();
    const std::string body =
        "\xE4\xB8\xAD\xE6\x96\x87"
        "ab";  // "中文ab"
    const std::string frame = Reply(9, body);
    // Cut inside the header, at its end, and inside the first character of the body.
    for (const auto& [from, to] : {std::pair<size_t, size_t>{0, 7}, {7, 21}, {21, 22}, {22, frame.size()}}) {
        ASSERT_TRUE(tcp.Send(frame.substr(from, to - from)));
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(Pump([&] { return !got.empty(); }));
    EXPECT_EQ(got, std::vector<std::string>{body});
}

TEST_F(SocketManagerTest, AnEmptyBodyStopsReading) {
    manager().RegCmd(9, collect);
    ConnectChannel();
    ASSERT_TRUE(tcp.Send(ReplyHead(8, 9) + Reply(9, "later")));
    ASSERT_TRUE(Pump([&] { return log.Contains(LogLevel::Error, "Net Manager m_nReceiveLength <= 0"); }));
    EXPECT_TRUE(manager()._NetMgr->IsNeedReconnect());
    for (int i = 0; i < 50; ++i) {
        engine.Step(0);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(got.empty());
}

TEST_F(SocketManagerTest, LengthsBelowEightOrPastTheCapAreRefused) {
    manager().RegCmd(9, collect);
    for (int32_t length : {7, 0, -5, 0x7FFFFFFF}) {
        const size_t before = LinesWith("Net Manager m_nReceiveLength <= 0");
        ConnectChannel();
        ASSERT_TRUE(tcp.Send(ReplyHead(length, 9)));
        ASSERT_TRUE(Pump([&] { return LinesWith("Net Manager m_nReceiveLength <= 0") > before; })) << length;
        EXPECT_TRUE(manager()._NetMgr->IsNeedReconnect()) << length;
    }
    EXPECT_TRUE(got.empty());
}

TEST_F(SocketManagerTest, ThePeerClosingEndsReceptionAndTheNextCheckReconnects) {
    ConnectChannel();
    tcp.CloseNewest();
    ASSERT_TRUE(Pump([&] { return manager()._NetMgr->IsNeedReconnect(); }));
    ConnectChannel();
    EXPECT_EQ(tcp.Connections(), 2);
    EXPECT_EQ(LinesWith("连接中..."), 2u);
}

TEST_F(SocketManagerTest, ReSendRepeatsTheFirstStoredRequest) {
    ConnectChannel();
    manager().SendMessage("{\"a\":1}", 5, collect);
    manager().SendMessage("{\"b\":2}", 6, collect);
    manager().ReSend();
    ASSERT_EQ(FramesReceived(4), 4u);
    const std::vector<Frame> frames = Frames(tcp.Received());
    EXPECT_EQ(frames[1].command, 5);
    EXPECT_EQ(frames[2].command, 6);
    EXPECT_EQ(frames[3].command, 5);
    EXPECT_EQ(frames[3].body, "{\"a\":1}");
    // The encrypted form sends the XXTEA bytes as the body.
    manager().SendByteMessage("{\"c\":3}", 8, collect);
    ASSERT_EQ(FramesReceived(5), 5u);
    EXPECT_EQ(Frames(tcp.Received())[4].body, XXTea::Encrypt2("{\"c\":3}", "Korvelo"));
}

TEST_F(SocketManagerTest, CallbacksFirstOneWinsAndUnknownCommandsAreLogged) {
    std::vector<std::string> second;
    manager().RegCmd(5, collect);
    manager().RegCmd(5, [&](const std::string& t) { second.push_back(t); });
    SocketManager::RecvMessage(5, "x");
    SocketManager::RecvMessage(7, "body-7");
    RunFrames(1);
    EXPECT_EQ(got, std::vector<std::string>{"x"});
    EXPECT_TRUE(second.empty());
    const auto lines = log.Lines();
    auto at =
        std::find_if(lines.begin(), lines.end(), [](const auto& l) { return l.message == "推送其他数据"; });
    ASSERT_NE(at, lines.end());
    ASSERT_GE(lines.end() - at, 3);
    EXPECT_EQ((at + 1)->message, "7");
    EXPECT_EQ((at + 2)->message, "body-7");
}

TEST_F(SocketManagerTest, WhileNotConnectedSendsRegisterNothing) {
    manager().SendMessage("{}", 9, collect);
    EXPECT_FALSE(manager()._FuncList.contains(9));
    EXPECT_FALSE(manager().bak.has_value());
    std::vector<std::string> later;
    manager().RegCmd(9, [&](const std::string& t) { later.push_back(t); });
    SocketManager::RecvMessage(9, "y");
    RunFrames(1);
    EXPECT_EQ(later, std::vector<std::string>{"y"});
    EXPECT_TRUE(got.empty());
}

TEST_F(SocketManagerTest, TheDailyResetNeverReLogsInWhileTheResetTimeIsZero) {
    root().All()->Global()->RefreshTime(0);
    manager().ResetDay();
    EXPECT_FALSE(GameTools::IsReLogin);
    root().All()->Global()->RefreshTime(farsail::testing::kNowMs / 1000 - 1);
    manager().ResetDay();
    EXPECT_TRUE(GameTools::IsReLogin);
    EXPECT_EQ(GameProcess::reLoginCalls, 1);
}

TEST_F(SocketManagerTest, TheCheckRunsAtOnceAndEndsOnAnUnusableAddress) {
    manager().Begin();
    EXPECT_EQ(LinesWith("连接中..."), 1u);
    ASSERT_TRUE(Pump([] { return SocketManager::m_bIsConnect.load(); }));
    RunFor(5.1f);
    // Connected by now: the second check leaves the connection alone.
    EXPECT_EQ(LinesWith("连接中..."), 1u);
    EXPECT_TRUE(manager().Co.Running());
    manager().StopCheck();
    EXPECT_FALSE(manager().Co.Running());

    manager().ClearNet();
    NetMgr::ForgetAddress();
    root().All()->ServerAddress()->PushSer("localhost:1");
    manager().Begin();
    EXPECT_FALSE(manager().Co.Running());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a numeric IPv4 address"));
}

}  // namespace
