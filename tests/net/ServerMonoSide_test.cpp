#include "net/ServerMonoSide.h"

#include <gtest/gtest.h>

#include "NetFixture.h"
#include "boot/GameBegin.h"
#include "common/SilentListener.h"
#include "platform/base/Compression.h"
#include "util/TimeTool.h"

namespace {

using farsail::engine::LogLevel;
using farsail::testing::CannedReply;
using farsail::testing::kNowMs;
using farsail::testing::kServiceKey;
using farsail::testing::NetTest;
using farsail::testing::ReceivedRequest;
using farsail::testing::SilentListener;

class SideSenderTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        ServerMonoMain::Instance().Clear();
        ServerMonoPos::Instance().Clear();
        ServerMonoChat::Instance().Clear();
        ServerMonoPushPos::Instance().Clear();
    }
    // The interface root with the retry notice and the start-up object.
    void WithRetryNotice() {
        WithWindowLayer();
        tip = Make("UIWarnTip", UIManager::Root.Get());
        tip->SetActive(false);
        sure = Make("sure", Make("grid", Make("middle", tip)));
        // Asleep, so only the retry runs its Init.
        farsail::engine::SceneObject* loadRes = Make("UILoadRes", UIManager::Root.Get());
        loadRes->SetActive(false);
        begin = loadRes->AddComponent<GameBegin>();
    }
    // Runs frames until `request` has completed and its reply was handled.
    void Answered(const std::shared_ptr<farsail::WebRequest>& request) { FrameAfter(request); }

    farsail::engine::SceneObject* tip = nullptr;
    farsail::engine::SceneObject* sure = nullptr;
    GameBegin* begin = nullptr;
    std::vector<std::string> replies;
    int fails = 0;
};

// The game's own headers of a request, in the order received.
std::vector<std::pair<std::string, std::string>> SideGameHeaders(const ReceivedRequest& r) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [name, value] : r.headers) {
        if (name == "Content-Type" || name == "Accept-Encoding" || name == "token" || name == "apitime" ||
            name == "time") {
            out.emplace_back(
                name == "token" ? "token" : name,
                name == "token" ? CryptionTool::Decrypt(value, kServiceKey).value_or("?") : value);
        }
    }
    return out;
}

TEST_F(SideSenderTest, HeaderSetsInOrderWithTheTokenOfTheUrlWithoutVersionAndTheDeviceClock) {
    Config::usingSDK = 1;
    Config::AppVersion = "tv1.2.0/";
    TimeTool::DiffToSer = 12;  // the side senders use the device's own clock
    const std::string t = std::to_string(kNowMs / 1000);
    const std::string base = Config::HttoAddress;
    using Headers = std::vector<std::pair<std::string, std::string>>;
    const Headers gzip = {{"Content-Type", "application/json;charset=utf-8"}, {"Accept-Encoding", "gzip"}};
    const Headers plain = {{"Content-Type", "application/json;charset=utf-8"}};
    struct Case {
        const char* name;
        std::function<void()> post;
        std::function<std::shared_ptr<farsail::WebRequest>()> request;
        std::string route;
        bool acceptGzip;
    };
    auto none = [](const std::string&) {};
    const Case cases[] = {
        {"Main",
         [&] { ServerMonoMain::Instance().CallServerMessage("Game/CheckVersion", "{}", none, nullptr); },
         [] { return ServerMonoMain::Instance().www; }, "Game/CheckVersion", true},
        {"Pos", [&] { ServerMonoPos::Instance().CallServerMessage("Common/SyncPos", "{}", none); },
         [] { return ServerMonoPos::Instance().www; }, "Common/SyncPos", true},
        {"Chat", [&] { ServerMonoChat::Instance().CallServerMessage("Chat/Send", "{}", none); },
         [] { return ServerMonoChat::Instance().www; }, "Chat/Send", false},
        {"PushPos", [&] { ServerMonoPushPos::Instance().CallServerMessage("Common/PushPos", "{}", none); },
         [] { return ServerMonoPushPos::Instance().www; }, "Common/PushPos", false},
    };
    for (const std::string& token : {std::string("side-token"), std::string()}) {
        SceneMainData::Token = token;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " token '" + token + "'");
            c.post();
            FrameAfter(c.request());
            const ReceivedRequest r = server.Requests().back();
            EXPECT_EQ(r.target, "/tv1.2.0/" + c.route);
            Headers expected = c.acceptGzip ? gzip : plain;
            expected.emplace_back("token",
                                  token + "|" + base + c.route + "|" + t);  // also for an empty token
            expected.emplace_back("apitime", t);
            EXPECT_EQ(SideGameHeaders(r), expected);  // no "time"
        }
    }
    TimeTool::DiffToSer = 0;
}

TEST_F(SideSenderTest, VersionCheckOutcomes) {
    struct Case {
        const char* name;
        bool network;
        CannedReply answer;
        std::vector<std::string> replies;
        int fails;
    };
    const Case cases[] = {
        {"no network", false, {200, {}, "v"}, {}, 1},
        {"an HTML page", true, {200, {}, "<head><!DOCTYPE html>"}, {}, 1},
        {"status 500 is passed on", true, {500, {}, "busy"}, {"busy"}, 0},
        {"gzip", true, {200, {{"Content-Encoding", "gzip"}}, farsail::GzipCompress("ver 1")}, {"ver 1"}, 0},
        {"gzip that does not inflate", true, {200, {{"Content-Encoding", "gzip"}}, "ver 1"}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WithRetryNotice();
        Config::CheckIndex = 0;
        replies.clear();
        fails = 0;
        engine.App().reachability = c.network ? farsail::engine::Reachability::LocalAreaNetwork
                                              : farsail::engine::Reachability::NotReachable;
        reply = [&c](const ReceivedRequest&) { return c.answer; };
        ServerMonoMain::Instance().CallServerMessage(
            "Game/CheckVersion", "{}", [this](const std::string& text) { replies.push_back(text); },
            [this] { ++fails; });
        if (c.network) {
            FrameAfter(ServerMonoMain::Instance().www);
        }
        EXPECT_EQ(replies, c.replies);
        EXPECT_EQ(fails, c.fails);
        const bool failed = c.replies.empty();
        EXPECT_EQ(Config::CheckIndex, failed ? 1 : 0) << "the retry notice advances the index";
        EXPECT_EQ(tip->ActiveSelf(), failed);
        EXPECT_FALSE(ServerMonoMain::Instance().isLoading());
    }
}

TEST_F(SideSenderTest, VersionCheckTimesOutAfter700FramesAndALateReplyFailsAgain) {
    WithRetryNotice();
    ServerMonoMain::Instance().CallServerMessage(
        "Hold/CheckVersion", "{}", [this](const std::string& text) { replies.push_back(text); },
        [this] { ++fails; });
    std::shared_ptr<farsail::WebRequest> request = ServerMonoMain::Instance().www;
    RunFrames(699);
    EXPECT_EQ(Config::CheckIndex, 0);
    RunFrames(1);
    EXPECT_EQ(Config::CheckIndex, 1) << "retry notice";
    EXPECT_EQ(fails, 0) << "the time-out alone calls no failCallback";
    EXPECT_TRUE(ServerMonoMain::Instance().isServerTimeOut);
    Release();
    FrameAfter(request);
    EXPECT_EQ(Config::CheckIndex, 2) << "notice again";
    EXPECT_EQ(fails, 1);
    EXPECT_TRUE(replies.empty());
}

// A post that ends after the frame time-out ended by a reply or by the transport: the
// cause line tells which, with the reply's status or the transport's own reason.
TEST_F(SideSenderTest, APostEndingAfterTheTimeOutNamesAReplyOrTheTransportsReason) {
    SilentListener silent;  // a port that never speaks TLS: not one byte comes back
    CannedReply cut{200, {}, "version 1"};
    cut.cutAfter = 3;
    struct Case {
        const char* name;
        std::string address;
        std::string route;
        CannedReply answer;
        std::function<void()> end;  // ends the post after the time-out
        std::string cause;          // the last cause, the transport's error text after it
        bool transportReason;
    };
    const Case cases[] = {
        {"a late reply",
         Config::HttoAddress,
         "Hold/CheckVersion",
         {200, {}, "v"},
         [this] { Release(); },
         "Hold/CheckVersion: a reply after the time-out (HTTP status 200)",
         false},
        {"a late reply cut short", Config::HttoAddress, "Hold/CheckVersion", cut, [this] { Release(); },
         "Hold/CheckVersion: transfer error after the time-out, after HTTP status 200: ", true},
        {"no TLS, then a reset",
         silent.Url("/"),
         "Game/CheckVersion",
         {},
         [&silent] { silent.Close(); },
         "Game/CheckVersion: no reply after the time-out: ",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hold();
        Config::HttoAddress = c.address;
        reply = [&c](const ReceivedRequest&) { return c.answer; };
        ServerMonoMain::Instance().CallServerMessage(c.route, "{}", nullptr, [this] { ++fails; });
        std::shared_ptr<farsail::WebRequest> request = ServerMonoMain::Instance().www;
        RunFrames(700);
        EXPECT_EQ(ServerMonoMain::LastFailure(), c.route + ": no reply after 700 frames");
        c.end();
        FrameAfter(request);
        EXPECT_EQ(ServerMonoMain::LastFailure(), c.cause + (c.transportReason ? request->Error() : ""));
        if (c.transportReason) {
            EXPECT_FALSE(request->Error().empty());
        }
    }
    EXPECT_EQ(fails, 3);
}

TEST_F(SideSenderTest, RetryNoticeRestartsStartUpOneSecondAfterTheClick) {
    WithRetryNotice();
    ServerMonoMain::Instance().Rote();
    EXPECT_TRUE(tip->ActiveSelf());
    EventTriggerListener* listener = sure->GetComponent<EventTriggerListener>();
    ASSERT_NE(listener, nullptr);
    ASSERT_TRUE(listener->onClick);
    listener->onClick(sure);
    EXPECT_FALSE(tip->ActiveSelf());
    RunFor(0.9f);
    EXPECT_EQ(begin->initCalls, 0);
    RunFor(0.2f);
    EXPECT_EQ(begin->initCalls, 1);
    // Five retries from 0 bring the index back to 0.
    Config::CheckIndex = 0;
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        ServerMonoMain::Instance().Rote();
        seen.push_back(Config::CheckIndex);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 0}));
}

TEST_F(SideSenderTest, RetryNoticeWithoutItsObjectsOnlyAdvancesTheIndex) {
    ServerMonoMain::Instance().Rote();
    EXPECT_EQ(Config::CheckIndex, 1);
    WithWindowLayer();
    Make("UIWarnTip", UIManager::Root.Get());  // without "middle/grid/sure"
    ServerMonoMain::Instance().Rote();
    EXPECT_EQ(Config::CheckIndex, 2);
}

TEST_F(SideSenderTest, VersionCheckTimeOutDropsTheMainSendersRequestNotItsOwn) {
    WithRetryNotice();
    ServerMonoMain::Instance().CallServerMessage(
        "Hold/CheckVersion", "{}", [this](const std::string& text) { replies.push_back(text); },
        [this] { ++fails; });
    std::shared_ptr<farsail::WebRequest> own = ServerMonoMain::Instance().www;
    RunFrames(1);
    GameServerNetwork::CallServer("Hold/LvUp", "{}", nullptr);
    std::shared_ptr<farsail::WebRequest> queued = MonoTool::Instance().www;
    RunFrames(699);  // the version check's 700th frame, the queued request's 699th
    ASSERT_TRUE(queued->WaitForCompletion(farsail::testing::kCompletion));
    EXPECT_EQ(queued->Result(), farsail::WebRequestResult::Aborted) << "the main sender's request is dropped";
    EXPECT_FALSE(own->IsDone()) << "the check's own request still waits";
    // Long after the time-out the check has neither failed nor been posted again.
    RunFrames(3000);
    EXPECT_EQ(fails, 0);
    EXPECT_EQ(Config::CheckIndex, 1) << "one retry notice";
    Release();
    FrameAfter(own);
    EXPECT_EQ(own->Result(), farsail::WebRequestResult::Success);
    EXPECT_EQ(Config::CheckIndex, 2) << "the late reply shows the notice again";
    EXPECT_EQ(fails, 1) << "and calls failCallback";
    EXPECT_TRUE(replies.empty());
    int checks = 0;
    for (const std::string& route : ReceivedRoutes()) {
        checks += route == "Hold/CheckVersion" ? 1 : 0;
    }
    EXPECT_EQ(checks, 1) << "posted once";
}

TEST_F(SideSenderTest, PositionSyncPassesOnlyGoodRepliesAndEachPostGetsItsOwn) {
    struct Case {
        const char* name;
        CannedReply answer;
        bool delivered;
        int errorLines;
    };
    const Case cases[] = {
        {"200", {200, {}, "pos ok"}, true, 0},
        {"404", {404, {}, "missing"}, false, 1},
        {"an HTML page", {200, {}, "<!DOCTYPE html>"}, false, 1},
        {"gzip that does not inflate", {200, {{"Content-Encoding", "gzip"}}, "nope"}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        replies.clear();
        reply = [&c](const ReceivedRequest&) { return c.answer; };
        ServerMonoPos::Instance().CallServerMessage(
            "Common/SyncPos", "{}", [this](const std::string& text) { replies.push_back(text); });
        FrameAfter(ServerMonoPos::Instance().www);
        EXPECT_EQ(replies.size(), c.delivered ? 1u : 0u);
        EXPECT_EQ(log.Count(LogLevel::Error), static_cast<size_t>(c.errorLines));
    }

    replies.clear();
    reply = [](const ReceivedRequest& r) { return CannedReply{200, {}, "reply to " + r.body}; };
    auto record = [this](const std::string& text) { replies.push_back(text); };
    ServerMonoPos::Instance().CallServerMessage("Hold/SyncPos", R"({"n":1})", record);
    std::shared_ptr<farsail::WebRequest> first = ServerMonoPos::Instance().www;
    ServerMonoPos::Instance().CallServerMessage("Common/SyncPos", R"({"n":2})", record);
    FrameAfter(ServerMonoPos::Instance().www);
    Release();
    FrameAfter(first);
    EXPECT_EQ(replies, (std::vector<std::string>{R"(reply to {"n":2})", R"(reply to {"n":1})"}));
    EXPECT_FALSE(ServerMonoPos::Instance().isLoading());
}

TEST_F(SideSenderTest, ChatTimesOutAfter500FramesUnlessAnswered) {
    reply = [](const ReceivedRequest&) { return CannedReply{503, {}, "any body"}; };
    ServerMonoChat::Instance().CallServerMessage(
        "Chat/Send", "{}", [this](const std::string& text) { replies.push_back(text); });
    FrameAfter(ServerMonoChat::Instance().www);
    EXPECT_EQ(replies, std::vector<std::string>{"any body"});
    EventTriggerListener::IsLock = true;
    RunFrames(600);
    EXPECT_TRUE(EventTriggerListener::IsLock) << "an answered chat post never times out";

    ServerMonoChat::Instance().CallServerMessage(
        "Hold/Send", "{}", [this](const std::string& text) { replies.push_back(text); });
    RunFrames(499);
    EXPECT_TRUE(EventTriggerListener::IsLock);
    EventTriggerListener::IsCallingServer = true;
    RunFrames(1);
    EXPECT_FALSE(EventTriggerListener::IsLock);
    EXPECT_FALSE(EventTriggerListener::IsCallingServer);
    EXPECT_TRUE(ServerMonoChat::Instance().isServerTimeOut);
    Release();
    FrameAfter(ServerMonoChat::Instance().www);
    EXPECT_EQ(replies.size(), 1u) << "a reply after the time-out is dropped";
}

TEST_F(SideSenderTest, PushPosHandsOverAnyBody) {
    reply = [](const ReceivedRequest&) { return CannedReply{500, {}, "<!DOCTYPE html>"}; };
    ServerMonoPushPos::Instance().CallServerMessage(
        "Common/PushPos", "{}", [this](const std::string& text) { replies.push_back(text); });
    FrameAfter(ServerMonoPushPos::Instance().www);
    EXPECT_EQ(replies, std::vector<std::string>{"<!DOCTYPE html>"});
}

}  // namespace
