#include "net/ServerMono.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "NetFixture.h"
#include "platform/base/Compression.h"
#include "platform/base/DateTime.h"
#include "util/TimeTool.h"

namespace {

using farsail::engine::LogLevel;
using farsail::testing::CannedReply;
using farsail::testing::kCompletion;
using farsail::testing::kNowMs;
using farsail::testing::kPasswordKey;
using farsail::testing::kServiceKey;
using farsail::testing::kStateKey;
using farsail::testing::kTokenKey;
using farsail::testing::NetTest;
using farsail::testing::ReceivedRequest;
using farsail::testing::StateReply;
using farsail::testing::Stream;
using farsail::testing::Text;
using farsail::testing::WarnTipLayer;

const std::string kLost = "false_网络连接中断,请重新登录!";

// The game's own headers of a request, in the order received.
std::vector<std::pair<std::string, std::string>> GameHeaders(const ReceivedRequest& r) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [name, value] : r.headers) {
        if (name == "Content-Type" || name == "Accept-Encoding" || name == "token" || name == "apitime" ||
            name == "time") {
            out.emplace_back(name, value);
        }
    }
    return out;
}

std::string Decrypted(const std::string& token) {
    return CryptionTool::Decrypt(token, kServiceKey).value_or("<not a token>");
}

class ServerMonoTest : public NetTest {
protected:
    // A queued request whose callback records its reply.
    void Queue(const std::string& route, const std::string& data = "{}") {
        GameServerNetwork::CallServer(route, data,
                                      [this](const std::string& text) { replies.push_back(text); });
    }
    ServerMono& sender() { return ServerMono::Instance(); }
    std::vector<std::string> replies;
};

TEST_F(ServerMonoTest, UrlHoldsTheAppVersionOnlyWithTheSdk) {
    Config::AppVersion = "tv1.2.0/";
    struct Case {
        int usingSDK;
        std::string target;
    };
    for (const Case& c : {Case{1, "/tv1.2.0/Hero/LvUp"}, Case{0, "/Hero/LvUp"}, Case{2, "/Hero/LvUp"}}) {
        Config::usingSDK = c.usingSDK;
        Queue("Hero/LvUp");
        Settle();
        EXPECT_EQ(server.Requests().back().target, c.target) << c.usingSDK;
    }
}

TEST_F(ServerMonoTest, MainHeadersInOrderWithTheTokenOfTheFullUrlAndTheServerClock) {
    Config::usingSDK = 1;
    Config::AppVersion = "tv1.2.0/";
    TimeTool::DiffToSer = 12;
    root().Our()->Account()->Token("session-77");
    Queue("Hero/LvUp", R"({"id":"\u8fdc\u5e06"})");
    Settle();
    TimeTool::DiffToSer = 0;
    const int32_t t = static_cast<int32_t>(kNowMs / 1000) + 12;
    const ReceivedRequest r = server.Requests().at(0);
    EXPECT_EQ(r.body, R"({"id":"远帆"})");
    auto headers = GameHeaders(r);
    ASSERT_EQ(headers.size(), 5u);
    EXPECT_EQ(headers[0],
              std::make_pair(std::string("Content-Type"), std::string("application/json;charset=utf-8")));
    EXPECT_EQ(headers[1], std::make_pair(std::string("Accept-Encoding"), std::string("gzip")));
    EXPECT_EQ(headers[2].first, "token");
    EXPECT_EQ(Decrypted(headers[2].second),
              "session-77|" + Config::HttoAddress + "tv1.2.0/Hero/LvUp|" + std::to_string(t));
    EXPECT_EQ(headers[3], std::make_pair(std::string("apitime"), std::to_string(t)));
    EXPECT_EQ(headers[4],
              std::make_pair(std::string("time"), std::to_string(farsail::kUnixEpochTicks +
                                                                 (kNowMs + 8 * 3600 * 1000LL) * 10'000)));
}

TEST_F(ServerMonoTest, LoginCarriesTheTemporaryPasswordTimeAndNoTokenBeforeOne) {
    CryptionTool::LoginTimeStr = "1699990000";
    Queue("Account/Login");
    Settle();
    auto headers = GameHeaders(server.Requests().at(0));
    ASSERT_EQ(headers.size(), 4u) << "no token header without a session token";
    EXPECT_EQ(headers[2], std::make_pair(std::string("apitime"), std::string("1699990000")));
}

TEST_F(ServerMonoTest, TheSeven_HundredthFrameWithoutAReplyFails) {
    WithWindowLayer();
    Queue("Hold/LvUp");
    Queue("Hero/Next");
    RunFrames(699);
    EXPECT_FALSE(WarnTipLayer::IsOpen());
    EXPECT_TRUE(sender().isLoading());
    EventTriggerListener::IsLock = true;
    RunFrames(1);
    EXPECT_TRUE(WarnTipLayer::IsOpen());
    EXPECT_FALSE(sender().isLoading());
    EXPECT_TRUE(sender().isServerTimeOut);
    EXPECT_FALSE(EventTriggerListener::IsLock);
    EXPECT_FALSE(EventTriggerListener::IsCallingServer);
    Release();
    RunFrames(3);
    EXPECT_EQ(OpenTipParams(), std::vector<std::string>{kLost});
    EXPECT_TRUE(replies.empty());
    EXPECT_TRUE(GameServerNetwork::isCalling) << "stopped until the re-login";
    EXPECT_TRUE(GameServerNetwork::dicCallServerDatas.ContainsKey("Hero/Next"));
}

TEST_F(ServerMonoTest, LogPostBesideTheQueuedRequestLeavesItsTimeOutAlone) {
    WithWindowLayer();
    Queue("Hold/LvUp");
    RunFrames(400);
    std::string logReply;
    sender().CallServerMessage("Log/Log", "{}", [&](const std::string& text) { logReply = text; });
    FrameAfter(MonoTool::Instance().www);
    EXPECT_EQ(logReply, StateReply(1));
    EXPECT_TRUE(sender().isLoading()) << "the queued request is still in flight";
    RunFrames(298);  // the queued request's 699th frame
    EXPECT_FALSE(WarnTipLayer::IsOpen());
    RunFrames(1);
    EXPECT_TRUE(WarnTipLayer::IsOpen());
    Release();
    RunFrames(3);
    EXPECT_EQ(OpenTipParams(), std::vector<std::string>{kLost});
    EXPECT_TRUE(replies.empty()) << "a late reply of a timed-out request is no success";
}

TEST_F(ServerMonoTest, ATimedOutPostCompletingLateChangesNothing) {
    // The held transfer is let go at a different point of each run, before or after its
    // completion is seen; the frame outcome must be the same every time.
    struct Outcome {
        bool isLock, isCallingServer, isUIChanging;
        std::vector<std::string> tips;
        size_t waitCalls;
        bool success;
        bool operator==(const Outcome&) const = default;
    };
    std::vector<Outcome> outcomes;
    for (int run = 0; run < 50; ++run) {
        SCOPED_TRACE(run);
        ResetShared();
        WithWindowLayer();
        log.Clear();
        replies.clear();
        Hold();
        Queue("Hold/LvUp");
        std::shared_ptr<farsail::WebRequest> request = MonoTool::Instance().www;
        RunFrames(ServerMono::kTimeOutFrames);
        ASSERT_TRUE(GameTools::IsReLogin) << "timed out";
        // What the window layer does after the failure path released the locks.
        EventTriggerListener::IsUIChanging = true;
        EventTriggerListener::IsLock = true;
        const int before = run % 5;
        RunFrames(before);
        Release();
        if (run % 2 == 0) {
            ASSERT_TRUE(request->WaitForCompletion(kCompletion));
        }
        RunFrames(5 - before);
        ASSERT_TRUE(request->WaitForCompletion(kCompletion));
        RunFrames(3);
        outcomes.push_back(Outcome{EventTriggerListener::IsLock, EventTriggerListener::IsCallingServer,
                                   EventTriggerListener::IsUIChanging, OpenTipParams(),
                                   UIManager::waitCalls.size(), log.Contains("返回成功！")});
        EXPECT_TRUE(replies.empty());
        EXPECT_FALSE(sender().isLoading());
    }
    const Outcome& first = outcomes.front();
    EXPECT_TRUE(first.isLock) << "no second failure path released the locks";
    EXPECT_EQ(first.tips, std::vector<std::string>{kLost}) << "one failure path";
    EXPECT_FALSE(first.success) << "no success line for a finished post";
    for (size_t i = 1; i < outcomes.size(); ++i) {
        EXPECT_TRUE(outcomes[i] == first) << "run " << i;
    }
}

TEST_F(ServerMonoTest, UnusableRepliesTakeTheFailurePath) {
    struct Case {
        const char* name;
        CannedReply answer;
        bool untrusted = false;
    };
    const Case cases[] = {
        {"an HTML page", {200, {}, "<html><!DOCTYPE html></html>"}},
        {"a body marked gzip that does not inflate", {200, {{"Content-Encoding", "gzip"}}, "not gzip"}},
        {"no HTTP reply: the certificate is not trusted", {200, {}, StateReply(1)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetShared();
        WithWindowLayer();
        replies.clear();
        reply = [&c](const ReceivedRequest&) { return c.answer; };
        farsail::WebRequest::SetDefaultCaFile(c.untrusted ? server.OtherCaFile() : server.CaFile());
        Queue("Hero/A");
        Queue("Hero/B");
        EventTriggerListener::IsUIChanging = false;
        Settle();
        RunFrames(2);
        EXPECT_TRUE(replies.empty());
        EXPECT_EQ(OpenTipParams(), std::vector<std::string>{kLost});
        EXPECT_TRUE(GameServerNetwork::dicCallServerDatas.ContainsKey("Hero/B")) << "nothing more sent";
        EXPECT_TRUE(GameServerNetwork::isCalling);
    }
    farsail::WebRequest::SetDefaultCaFile(server.CaFile());
}

TEST_F(ServerMonoTest, DuringAPurchaseTheFailurePathLeavesTheWaitingIndicatorAlone) {
    reply = [](const ReceivedRequest&) { return CannedReply{200, {}, "<!DOCTYPE html>"}; };
    for (bool buying : {false, true}) {
        ResetShared();
        EventTriggerListener::isBuyLock = buying;
        Queue("Hero/A");
        Settle();
        int hiddenWithoutRoute = 0;
        for (const UIManager::WaitCall& call : UIManager::waitCalls) {
            hiddenWithoutRoute += !call.show && call.messageName.empty() ? 1 : 0;
        }
        EXPECT_EQ(hiddenWithoutRoute, buying ? 0 : 1) << buying;
        EXPECT_TRUE(GameTools::IsReLogin);
    }
}

TEST_F(ServerMonoTest, RefusedConnectionIsNoReply) {
    WithWindowLayer();
    Config::HttoAddress = "https://127.0.0.1:1/";
    Queue("Hero/A");
    Settle();
    RunFrames(2);
    EXPECT_TRUE(replies.empty());
    EXPECT_EQ(OpenTipParams(), std::vector<std::string>{kLost});
}

TEST_F(ServerMonoTest, NoNetworkFailsWithoutPosting) {
    WithWindowLayer();
    engine.App().reachability = farsail::engine::Reachability::NotReachable;
    Queue("Hero/A");
    EXPECT_TRUE(WarnTipLayer::IsOpen()) << "asked for at once";
    EXPECT_FALSE(sender().isLoading());
    RunFrames(2);
    EXPECT_EQ(OpenTipParams(), std::vector<std::string>{kLost});
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(ServerMonoTest, Status500WithAValueStreamIsAppliedAndContinued) {
    reply = [](const ReceivedRequest& r) {
        return CannedReply{
            r.target == "/Hero/A" ? 500 : 200,
            {},
            Stream({{kStateKey, "1"}, {kTokenKey, Text(r.target == "/Hero/A" ? "from-500" : "x")}})};
    };
    Queue("Hero/A");
    GameServerNetwork::CallServer("Hero/B", "{}", [this](const std::string&) {
        replies.push_back("b saw " + root().Our()->Account()->Token());
    });
    RunFrames(0);
    FrameAfter(MonoTool::Instance().www);
    EXPECT_EQ(root().Our()->Account()->Token(), "from-500") << "applied";
    Settle();
    ASSERT_EQ(replies.size(), 2u) << "continued";
    EXPECT_EQ(replies[1], "b saw x");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "服务器连接异常, 请重启游戏!"));
}

TEST_F(ServerMonoTest, GzipRepliesAreInflatedExceptOnIos) {
    const std::string stream = Stream({{kStateKey, "1"}, {kTokenKey, Text("zipped")}});
    reply = [&](const ReceivedRequest&) {
        return CannedReply{200, {{"Content-Encoding", "GZIP"}}, farsail::GzipCompress(stream)};
    };
    Queue("Hero/A");
    Settle();
    EXPECT_EQ(replies, std::vector<std::string>{stream});
    EXPECT_EQ(root().Our()->Account()->Token(), "zipped");

    SceneMainData::isIos = true;
    Queue("Hero/B");
    Settle();
    ASSERT_EQ(replies.size(), 2u) << "on iOS the body is taken as it came";
    EXPECT_NE(replies[1], stream);
}

TEST_F(ServerMonoTest, ReloginRunsOncePerStartUpPass) {
    WithWindowLayer();
    reply = [](const ReceivedRequest&) { return CannedReply{200, {}, "<!DOCTYPE html>"}; };
    sender().CallServerMessage("Script/One", "{}", nullptr);
    Watch();
    sender().CallServerMessage("Script/Two", "{}", nullptr);
    Settle();
    RunFrames(2);
    EXPECT_EQ(OpenTipParams().size(), 1u);
    WarnTipLayer::Answer("1");     // the player confirms; the re-login runs
    GameTools::IsReLogin = false;  // the next start-up pass
    sender().CallServerMessage("Script/Three", "{}", nullptr);
    Settle();
    RunFrames(2);
    EXPECT_EQ(OpenTipParams().size(), 2u);
}

TEST_F(ServerMonoTest, ElapsedTimeGoesToTheWaitingIndicator) {
    struct Case {
        const char* name;
        bool queued;
        int64_t advanceMs;
    };
    for (const Case& c : {Case{"queued", true, 2500}, Case{"before the queue's first send", false, 2500},
                          Case{"fast", true, 120}}) {
        SCOPED_TRACE(c.name);
        ResetShared();
        log.Clear();
        Hold();
        if (c.queued) {
            Queue("Hold/A");
        } else {
            sender().CallServerMessage("Hold/A", "{}", nullptr);
        }
        std::shared_ptr<farsail::WebRequest> request = MonoTool::Instance().www;
        clock.AdvanceMs(c.advanceMs);
        RunFrames(1);
        const bool slow = c.advanceMs > GameTools::ShowWaitMilliSeconds;
        ASSERT_EQ(UIManager::waitCalls.size(), slow ? 1u : 0u);
        if (slow) {
            EXPECT_TRUE(UIManager::waitCalls[0].show);
            EXPECT_TRUE(sender().isWaiting);
        }
        Release();
        FrameAfter(request);
        ASSERT_FALSE(UIManager::waitCalls.empty());
        const UIManager::WaitCall last = UIManager::waitCalls.back();
        EXPECT_FALSE(last.show);
        EXPECT_EQ(last.messageName, "Hold/A");
        EXPECT_EQ(last.milliseconds, c.advanceMs);
        EXPECT_EQ(log.Contains(LogLevel::Error, "请求时间过长"), c.advanceMs > 700);
    }
}

TEST_F(ServerMonoTest, NoSecretReachesALogLineOrTheRequestLogger) {
    struct Recorder : IServerLog {
        std::vector<std::string> lines;
        void Log(const std::string& str, int32_t tag) override { lines.push_back(std::to_string(tag) + str); }
        void LogError(const std::string& str, int32_t tag) override { lines.push_back(str); }
    };
    auto recorder = std::make_shared<Recorder>();
    sender().logEvent = recorder;
    reply = [](const ReceivedRequest&) {
        return CannedReply{
            200,
            {},
            Stream(
                {{kStateKey, "1"}, {kTokenKey, Text("tok-secret-9")}, {kPasswordKey, Text("pw-secret-7")}})};
    };
    Queue("Account/Login", R"({"Username":"sailor","Password":"typed-secret-3","UserToken":"sdk-secret-5"})");
    Settle();
    // The next request carries the token in its header.
    reply = [](const ReceivedRequest&) { return CannedReply{500, {}, "<!DOCTYPE html> tok-secret-9"}; };
    Queue("Hero/A");
    Settle();
    ASSERT_EQ(root().Our()->Account()->Token(), "tok-secret-9");
    ASSERT_FALSE(recorder->lines.empty());
    EXPECT_EQ(recorder->lines[0].substr(0, 1), "1");
    std::vector<std::string> texts = recorder->lines;
    for (const auto& line : log.Lines()) {
        texts.push_back(line.message);
    }
    bool sawRequestLine = false;
    for (const std::string& text : texts) {
        sawRequestLine = sawRequestLine || text.find("上传消息:") != std::string::npos;
        for (const char* secret : {"tok-secret-9", "pw-secret-7", "typed-secret-3", "sdk-secret-5"}) {
            EXPECT_EQ(text.find(secret), std::string::npos) << text;
        }
    }
    EXPECT_TRUE(sawRequestLine);
    EXPECT_TRUE(log.Contains("sailor")) << "only the secrets are removed";
}

// A callback's error may quote the reply it failed on: its line goes through the clean-up too.
TEST_F(ServerMonoTest, AFailingCallbackLogsItsErrorWithoutSecrets) {
    ServerMono::RunContained("Hero/A",
                             [] { throw std::runtime_error(R"(bad reply {"Token":"cb-secret-1"})"); });
    EXPECT_TRUE(log.Contains("请求回调失败 Hero/A: bad reply"));
    EXPECT_FALSE(log.Contains("cb-secret-1"));
}

}  // namespace
