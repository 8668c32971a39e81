/*
 * Posts to a loopback HTTPS server and checks which request each callback receives, on which
 * thread and in which frame. A request completes independently of the frame loop and its callback
 * runs in a later frame, so the tests wait for completion and then step one frame. Replies to
 * /slow block on a shared future until a test or TearDown fulfils the promise, which keeps one
 * request in flight while another finishes.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "common/EngineFixture.h"
#include "common/LoopbackHttpsServer.h"
#include "util/MonoTool.h"
#include "util/TimeTool.h"

namespace {

using namespace std::chrono_literals;
using farsail::WebRequest;
using farsail::WebRequestResult;
using farsail::testing::CannedReply;
using farsail::testing::EngineFixture;
using farsail::testing::LoopbackHttpsServer;
using farsail::testing::ReceivedRequest;
using Request = std::shared_ptr<WebRequest>;

constexpr auto kCompletion = 20s;

class CallServerTest : public EngineFixture {
protected:
    void SetUp() override { WebRequest::SetDefaultCaFile(server.CaFile()); }
    void TearDown() override {
        // Unblocks any handler still waiting on /slow, so the server need not sit out the bounded
        // wait when a test ends early.
        release.set_value();
        WebRequest::SetDefaultCaFile({});
    }
    // Steps one frame once the request has completed (bounded wait).
    void FrameAfter(const Request& request) {
        // A failed ASSERT leaves this helper but not the calling test, so the tests check the
        // received request again before they dereference it.
        ASSERT_NE(request, nullptr);
        ASSERT_TRUE(request->WaitForCompletion(kCompletion));
        RunFrames(1);
    }

    MonoTool& mono = MonoTool::Instance();
    std::promise<void> release;
    // Declaration order matters: this is built from `release`, and the server below, whose handler
    // reads it, is destroyed first.
    std::shared_future<void> released = release.get_future().share();
    // "/slow…" replies only once the test releases it.
    LoopbackHttpsServer server{[this](const ReceivedRequest& r) {
        if (r.target.rfind("/slow", 0) == 0) {
            released.wait_for(kCompletion);
        }
        return CannedReply{200, {}, "reply of " + r.target};
    }};
};

TEST_F(CallServerTest, EachCallbackGetsItsOwnRequestOnTheMainThread) {
    Request gotA, gotB;
    std::thread::id callbackThread;
    auto a = mono.CallServer(server.Url("/fast"), "{\"n\":1}", "tok", [&](Request r) {
        gotA = r;
        callbackThread = std::this_thread::get_id();
    });
    // Taken while the routine is still running, since the handle is what leads to the request.
    Request requestA = mono.RequestOf(a);
    auto b = mono.CallServer(server.Url("/slow"), "{\"n\":2}", "tok", [&](Request r) { gotB = r; });
    Request requestB = mono.RequestOf(b);
    EXPECT_EQ(mono.www, requestB);
    EXPECT_NE(requestA, requestB);

    FrameAfter(requestA);
    ASSERT_EQ(gotA, requestA);
    EXPECT_EQ(gotA->Data(), "reply of /fast");
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_EQ(gotB, nullptr);
    EXPECT_EQ(mono.www, requestB);
    EXPECT_FALSE(a.Running());

    release.set_value();
    // Setting a promise twice throws, hence the replacement. `released` still refers to the old,
    // fulfilled state, so /slow stays open.
    release = {};  // TearDown releases a fresh promise
    FrameAfter(requestB);
    ASSERT_EQ(gotB, requestB);
    EXPECT_EQ(gotB->Data(), "reply of /slow");
    EXPECT_EQ(mono.www, requestB);  // keeps naming the latest after it ended
}

TEST_F(CallServerTest, TimeOutAbortsTheRequestThatTimedOutNotTheNewest) {
    Request gotA, gotB;
    auto a = mono.CallServer(server.Url("/slow"), "{}", "", [&](Request r) { gotA = r; });
    auto b = mono.CallServer(server.Url("/fast"), "{}", "", [&](Request r) { gotB = r; });
    Request requestA = mono.RequestOf(a);
    Request requestB = mono.RequestOf(b);  // taken now: b may finish in the same frame as a
    requestA->Dispose();                   // what the transport's watch does for its own post
    // An aborted request counts as completed too, so this wait ends without /slow being released.
    FrameAfter(requestA);
    ASSERT_EQ(gotA, requestA);
    EXPECT_EQ(gotA->Result(), WebRequestResult::Aborted);

    FrameAfter(requestB);
    ASSERT_EQ(gotB, requestB);
    // The comparison above would also pass if both pointers were null.
    ASSERT_NE(gotB, nullptr);
    EXPECT_EQ(gotB->Result(), WebRequestResult::Success);
    EXPECT_EQ(gotB->Data(), "reply of /fast");
}

TEST_F(CallServerTest, StoppedPostNeverCallsBack) {
    int callbacks = 0;
    auto h = mono.CallServer(server.Url("/fast"), "{}", "tok", [&](Request) { ++callbacks; });
    // Kept before the stop, because afterwards the handle no longer leads to the request.
    Request request = mono.www;
    TimeTool::Stop(h);
    EXPECT_EQ(mono.RequestOf(h), nullptr);
    FrameAfter(request);
    RunFrames(3);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(request->Result(), WebRequestResult::Success);  // it was sent; only the callback is gone
}

TEST_F(CallServerTest, PlainHttpIsRefusedAndReportedThroughTheCallback) {
    Request got;
    mono.CallServer("http://127.0.0.1:" + std::to_string(server.Port()) + "/Game/X", "{}", "tok",
                    [&](Request r) { got = r; });
    EXPECT_EQ(got, nullptr);  // never inside the start call
    // There is no completion to wait for: the refusal is ready by the next frame, and the server
    // has seen no request.
    RunFrames(1);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->Result(), WebRequestResult::Refused);
    EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
