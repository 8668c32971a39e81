/*
 * Follows a server call from CallServer through the queue to its reply, over a real sender and a
 * local server. One request is out at a time; the others wait, mainly in a PendingCallMap whose
 * slot order decides who goes next. The state in a reply decides whether the callback runs,
 * whether input locks are released and whether the queue goes on. Tests set the canned reply, make
 * calls, then let Settle or Answer work them off. Queue, locks and dialogs are static, so cases
 * that share a test reset them.
 */
#include "net/GameServerNetwork.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "NetFixture.h"

namespace {

using farsail::testing::CannedReply;
using farsail::testing::kStateKey;
using farsail::testing::NetTest;
using farsail::testing::ReceivedRequest;
using farsail::testing::StateReply;
using farsail::testing::Stream;
using farsail::testing::WarnTipLayer;

// ---------------------------------------------------------------- the pending map alone

TEST(PendingCallMapTest, FreedSlotsAreReusedMostRecentFirstAndInitForgetsThem) {
    // The map runs in slot order, not in order of arrival. Freeing 0 and then 1 makes 1 the first
    // to be reused, so D lands in slot 1, E in slot 0 and F in the new slot 3, which reads E, D,
    // C, F.
    PendingCallMap map;
    auto add = [&](const std::string& route) { EXPECT_TRUE(map.TryAdd(CallServerData(route, "", nullptr))); };
    add("A");
    add("B");
    add("C");
    EXPECT_TRUE(map.ContainsKey("B"));
    // A route can wait only once, and the later call is refused without touching the data of the
    // first.
    EXPECT_FALSE(map.TryAdd(CallServerData("B", "second", nullptr)));
    EXPECT_EQ(map.at("B").data, "") << "the first stays";
    EXPECT_EQ(map.size(), 3u);
    EXPECT_EQ(map.First().messageName, "A");
    map.Remove("A");  // frees 0
    map.Remove("B");  // frees 1
    add("D");         // slot 1
    add("E");         // slot 0
    add("F");         // slot 3, after the highest used
    EXPECT_EQ(map.Routes(), (std::vector<std::string>{"E", "D", "C", "F"}));
    EXPECT_EQ(map.First().messageName, "E");
    EXPECT_FALSE(map.Remove("A"));
    // After Clear slots are handed out from the start again, so G precedes H. TakeFirst also
    // removes what it returns, which leaves H alone.
    map.Clear();
    add("G");
    add("H");
    EXPECT_EQ(map.TakeFirst().messageName, "G");
    EXPECT_EQ(map.First().messageName, "H");
    EXPECT_EQ(map.size(), 1u);
}

// ---------------------------------------------------------------- the queue over the real sender

class QueueTest : public NetTest {
protected:
    // Calls `route` with a callback that records `label`.
    void Call(const std::string& route, const std::string& label) {
        GameServerNetwork::CallServer(route, "{\"n\":\"" + label + "\"}",
                                      [this, label](const std::string&) { callbacks.push_back(label); });
    }
    // One reply: the newest post completes and its reply is handled.
    void Answer() { FrameAfter(MonoTool::Instance().www); }

    // Labels in the order their callbacks ran; a call that was dropped or refused leaves none.
    std::vector<std::string> callbacks;
};

// The first call goes out at once and no longer counts as waiting, so the same route may queue
// behind it, while a second waiting copy is dropped. Common/GetUsers calls are all kept, and
// Common/GetUnions overtakes the requests in the map.
TEST_F(QueueTest, RequestsGoOutInQueueOrder) {
    // Steps: "Route#label" calls, "|" lets the request in flight be answered.
    struct Case {
        const char* name;
        const char* steps;
        std::vector<std::string> sent;
        std::vector<std::string> called;
    };
    // In the fifth case A and B wait in slots 0 and 1 behind X. The reply to X sends A and frees
    // slot 0, which C takes, so C goes before B. In the last case A and then B have left, so D
    // gets slot 1, E gets slot 0, and E goes first.
    const Case cases[] = {
        {"a waiting duplicate is dropped",
         "Hero/A#a Hero/LvUp#1 Hero/LvUp#2",
         {"Hero/A", "Hero/LvUp"},
         {"a", "1"}},
        {"the same route in flight waits", "Hero/LvUp#1 Hero/LvUp#2", {"Hero/LvUp", "Hero/LvUp"}, {"1", "2"}},
        {"every GetUsers is sent in order",
         "Hero/A#a Common/GetUsers#u1 Common/GetUsers#u2 Common/GetUsers#u3",
         {"Hero/A", "Common/GetUsers", "Common/GetUsers", "Common/GetUsers"},
         {"a", "u1", "u2", "u3"}},
        {"GetUnions goes ahead of map requests",
         "Hero/X#x Hero/A#a Hero/B#b Common/GetUnions#g",
         {"Hero/X", "Common/GetUnions", "Hero/A", "Hero/B"},
         {"x", "g", "a", "b"}},
        {"C takes A's freed slot",
         "Hero/X#x Hero/A#a Hero/B#b | Hero/C#c",
         {"Hero/X", "Hero/A", "Hero/C", "Hero/B"},
         {"x", "a", "c", "b"}},
        {"E takes A's slot, D takes B's",
         "Hero/X#x Hero/A#a Hero/B#b | | Hero/D#d Hero/E#e",
         {"Hero/X", "Hero/A", "Hero/B", "Hero/E", "Hero/D"},
         {"x", "a", "b", "e", "d"}},
    };
    // The server's list grows over all cases; only the routes from this position on belong to the
    // current one.
    size_t seen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameServerNetwork::Init();  // each case from fresh slots
        callbacks.clear();
        std::istringstream steps(c.steps);
        for (std::string step; steps >> step;) {
            if (step == "|") {
                Answer();
            } else {
                Call(step.substr(0, step.find('#')), step.substr(step.find('#') + 1));
            }
        }
        Settle();
        std::vector<std::string> routes = ReceivedRoutes();
        EXPECT_EQ(std::vector<std::string>(routes.begin() + static_cast<long>(seen), routes.end()), c.sent);
        seen = routes.size();
        EXPECT_EQ(callbacks, c.called);
        EXPECT_FALSE(GameServerNetwork::isCalling);
        EXPECT_FALSE(EventTriggerListener::IsCallingServer);
    }
}

// Input must stay locked across the change from A to B, as a gap would let the player act between
// two queued requests.
TEST_F(QueueTest, SendingLocksInputUntilTheLastReplyIsHandled) {
    Call("Hero/A", "a");
    Call("Hero/B", "b");
    EXPECT_TRUE(GameServerNetwork::isCalling);
    EXPECT_TRUE(EventTriggerListener::IsCallingServer);
    EXPECT_EQ(GameServerNetwork::OnCallData.messageName, "Hero/A");
    Answer();
    EXPECT_TRUE(EventTriggerListener::IsCallingServer) << "B went out";
    EXPECT_EQ(GameServerNetwork::OnCallData.messageName, "Hero/B");
    Settle();
    EXPECT_FALSE(EventTriggerListener::IsCallingServer);
    EXPECT_FALSE(GameServerNetwork::isCalling);
    EXPECT_EQ(GameServerNetwork::OnCallData.messageName, "Hero/B") << "never cleared";
}

TEST_F(QueueTest, ReplyStateDecidesCallbackLocksAndWhetherTheQueueGoesOn) {
    struct Case {
        int state;
        bool callback;
        bool goesOn;
        bool locksReleased;
    };
    // Three groups: 1 and 7 run the callback and go on; 0 and 3 skip it, release the locks and go
    // on; 8 and 9 skip it and stop the queue.
    const Case cases[] = {
        {1, true, true, false}, {7, true, true, false},   {0, false, true, true},
        {3, false, true, true}, {8, false, false, false}, {9, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.state));
        // States 8 and 9 leave the queue stopped, so the next round could not send without this.
        ResetShared();
        WithWindowLayer();
        callbacks.clear();
        const size_t before = server.Requests().size();
        // Only Hero/A gets the state under test. Hero/B always succeeds, so its label shows
        // whether the queue went on.
        reply = [&c](const ReceivedRequest& r) {
            return CannedReply{200, {}, StateReply(r.target == "/Hero/A" ? c.state : 1)};
        };
        Call("Hero/A", "a");
        Call("Hero/B", "b");
        // Set by hand, so that a release by the reply can be told from a lock that was never
        // there.
        EventTriggerListener::IsLock = true;
        // A window change would keep the dialogs of 8 and 9 from opening: set only where
        // the reply is to release it.
        EventTriggerListener::IsUIChanging = c.locksReleased;
        Settle();
        std::vector<std::string> expected;
        if (c.callback) {
            expected.push_back("a");
        }
        if (c.goesOn) {
            expected.push_back("b");
        }
        EXPECT_EQ(callbacks, expected);
        EXPECT_EQ(server.Requests().size() - before, c.goesOn ? 2u : 1u);
        EXPECT_EQ(EventTriggerListener::IsLock, !c.locksReleased);
        RunFrames(2);  // a dialog opens at the end of the frame it was asked in
        EXPECT_FALSE(EventTriggerListener::IsUIChanging);
        EXPECT_EQ(OpenTipParams().size(), c.goesOn ? 0u : 1u) << "the notice or the update dialog";
        EXPECT_EQ(GameServerNetwork::isCalling, !c.goesOn) << "stopped after 8 and 9";
    }
}

TEST_F(QueueTest, StateEightShowsTheReloginNoticeWhoseConfirmResetsTheQueue) {
    WithWindowLayer();
    reply = [](const ReceivedRequest&) { return CannedReply{200, {}, StateReply(8)}; };
    Call("Hero/A", "a");
    Call("Hero/B", "b");
    Settle();
    RunFrames(2);
    ASSERT_EQ(OpenTipParams(), std::vector<std::string>{"false_检查到有版本更新, 请重新登录!"});
    EXPECT_TRUE(GameTools::IsReLogin);
    EXPECT_EQ(GameProcess::reLoginCalls, 0) << "only on confirmation";
    // Only Hero/B still waits; Hero/A left the map when it was sent.
    EXPECT_EQ(GameServerNetwork::dicCallServerDatas.size(), 1u);
    // Confirming logs in again and empties the queue, so neither callback ever runs.
    WarnTipLayer::Answer("1");
    EXPECT_EQ(GameProcess::reLoginCalls, 1);
    EXPECT_FALSE(GameServerNetwork::isCalling);
    EXPECT_TRUE(GameServerNetwork::dicCallServerDatas.empty());
    EXPECT_TRUE(callbacks.empty());
}

// With no dialog there is nobody to confirm, and the stopped queue would stay stopped. The new
// login therefore starts by itself, releases the lock and leaves a warning in the log.
TEST_F(QueueTest, ReloginNoticeThatCannotOpenReLogsInAtOnce) {
    // No window layer: the dialog cannot open.
    reply = [](const ReceivedRequest&) { return CannedReply{200, {}, StateReply(8)}; };
    Call("Hero/A", "a");
    Call("Hero/B", "b");
    EventTriggerListener::IsLock = true;
    Settle();
    RunFrames(2);
    EXPECT_TRUE(OpenTipParams().empty());
    EXPECT_EQ(GameProcess::reLoginCalls, 1);
    EXPECT_FALSE(EventTriggerListener::IsLock);
    EXPECT_FALSE(GameServerNetwork::isCalling);
    EXPECT_TRUE(GameServerNetwork::dicCallServerDatas.empty());
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Warning, "重新登录"));
}

TEST_F(QueueTest, StateNineStopsTheQueueUntilInit) {
    WithWindowLayer();
    Config::ServerChannel = 9;
    reply = [](const ReceivedRequest&) { return CannedReply{200, {}, StateReply(9)}; };
    Call("Hero/A", "a");
    Settle();
    RunFrames(2);
    ASSERT_EQ(
        OpenTipParams(),
        std::vector<std::string>{
            "false_新版本内容已开放更新，请务必前往更新新版本，否则将无法进入游戏！！！_下次更新_前往更新"});
    // isCalling stays true after state 9, so this call is accepted into the map but never sent.
    Call("Hero/C", "c");
    RunFrames(3);
    EXPECT_EQ(ReceivedRoutes(), std::vector<std::string>{"Hero/A"}) << "stopped: later calls only queue";
    EXPECT_TRUE(GameServerNetwork::dicCallServerDatas.ContainsKey("Hero/C"));

    WarnTipLayer::Answer("0");  // whatever the player chooses
    EXPECT_EQ(config.host->quitRequests, 1);
    EXPECT_EQ(config.host->viewIntents.size(), 1u) << "the store page";
    EXPECT_TRUE(GameServerNetwork::isCalling);

    // Init ends the stop and also forgets Hero/C, which is why the routes below hold only Hero/A
    // and Hero/D.
    GameServerNetwork::Init();
    reply = [](const ReceivedRequest&) { return CannedReply{200, {}, StateReply(1)}; };
    Call("Hero/D", "d");
    EXPECT_TRUE(GameServerNetwork::isCalling) << "sent at once";
    Settle();
    EXPECT_EQ(ReceivedRoutes(), (std::vector<std::string>{"Hero/A", "Hero/D"}));
    EXPECT_EQ(callbacks, std::vector<std::string>{"d"});
}

// Unlike the notice of state 8, this dialog has no fallback: the queue stays stopped and the
// request to open is repeated until a window layer exists.
TEST_F(QueueTest, ForcedUpdateDialogIsTriedEveryFrameUntilItOpens) {
    reply = [](const ReceivedRequest&) { return CannedReply{200, {}, StateReply(9)}; };
    Call("Hero/A", "a");
    Call("Hero/B", "b");
    Settle();
    RunFrames(5);
    EXPECT_TRUE(OpenTipParams().empty());
    EXPECT_TRUE(GameServerNetwork::isCalling);
    WithWindowLayer();
    RunFrames(2);
    EXPECT_EQ(OpenTipParams().size(), 1u);
    // More frames after the opening show that the repeating has ended.
    RunFrames(5);
    EXPECT_EQ(OpenTipParams().size(), 1u) << "opened once";
    EXPECT_EQ(ReceivedRoutes(), std::vector<std::string>{"Hero/A"});
}

// Hero/A leaves state 1 in the tree. If the empty reply of Hero/B were judged by that old value,
// "b" would be called; it counts as failed instead, and Hero/C still goes out.
TEST_F(QueueTest, EmptyReplyIsAFailedReplyNotTheEarlierState) {
    reply = [](const ReceivedRequest& r) {
        return CannedReply{200, {}, r.target == "/Hero/B" ? std::string() : StateReply(1)};
    };
    Call("Hero/A", "a");
    Call("Hero/B", "b");
    Call("Hero/C", "c");
    EventTriggerListener::IsUIChanging = true;
    Settle();
    EXPECT_EQ(callbacks, (std::vector<std::string>{"a", "c"}));
    EXPECT_FALSE(EventTriggerListener::IsUIChanging);
    EXPECT_EQ(root().SerBack()->State(), 1);
}

// Replies to these routes are not read into the tree. The 3 in the text would forbid the callback,
// but the 7 left by Hero/A is what counts, so it runs and gets the raw text.
TEST_F(QueueTest, SenceRoutesDecideByTheStateTheLastReplyLeft) {
    reply = [](const ReceivedRequest& r) {
        return CannedReply{200, {}, r.target == "/Sence/Move" ? StateReply(3) : StateReply(7)};
    };
    std::string received;
    Call("Hero/A", "a");
    GameServerNetwork::CallServer("Sence/Move", "{}", [&](const std::string& text) { received = text; });
    Settle();
    EXPECT_EQ(received, StateReply(3)) << "the raw text, the tree untouched";
    EXPECT_EQ(root().SerBack()->State(), 7);
}

// An exception from a callback must not leave the queue locked: it is logged, and the next request
// goes out as after any other reply.
TEST_F(QueueTest, ThrowingCallbackIsContainedAndTheQueueGoesOn) {
    GameServerNetwork::CallServer("Hero/A", "{}",
                                  [](const std::string&) { throw std::runtime_error("boom"); });
    GameServerNetwork::CallServer("Hero/B", "{}", nullptr);  // no callback: nothing to call
    Call("Hero/C", "c");
    Settle();
    EXPECT_EQ(ReceivedRoutes(), (std::vector<std::string>{"Hero/A", "Hero/B", "Hero/C"}));
    EXPECT_EQ(callbacks, std::vector<std::string>{"c"});
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Exception, "boom"));
    EXPECT_FALSE(GameServerNetwork::isCalling);
}

}  // namespace
