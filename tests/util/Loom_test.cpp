/*
 * Checks how queued actions travel from any thread to the frame loop. Tests queue lambdas,
 * directly or from producer threads that are joined first, then step frames and compare the
 * strings those lambdas recorded. Immediate actions run in the next frame, while delayed ones wait
 * until the game clock, which gains 1/60 s per frame times the time scale, reaches their due time.
 * The join before stepping matters, because it puts the producers' items in the queue before the
 * frame looks at it.
 */
#include "util/Loom.h"

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/EngineFixture.h"

namespace {

using farsail::engine::LogLevel;
using farsail::testing::EngineFixture;

class LoomTest : public EngineFixture {
protected:
    void SetUp() override { Loom::Instance().Init(); }
    std::vector<std::string> ran;  // main thread only
};

TEST_F(LoomTest, ImmediateActionsRunInQueueOrderAcrossThreads) {
    Loom::QueueOnMainThread([&] { ran.push_back("main"); });
    std::vector<std::thread> producers;
    for (int p = 0; p < 3; ++p) {
        producers.emplace_back([this, p] {
            for (int i = 0; i < 50; ++i) {
                Loom::QueueOnMainThread(
                    [this, p, i] { ran.push_back(std::to_string(p) + ":" + std::to_string(i)); });
            }
        });
    }
    // After the join the queue holds 1 + 3 * 50 = 151 actions, so a single frame must run the
    // whole batch.
    for (auto& t : producers) t.join();
    EXPECT_TRUE(ran.empty());  // nothing runs off the frame loop
    RunFrames(1);
    ASSERT_EQ(ran.size(), 151u);
    EXPECT_EQ(ran.front(), "main");
    // Each producer's actions keep their order.
    for (int p = 0; p < 3; ++p) {
        // Counts the matches for one producer, so a gap or swap within that producer fails while
        // interleaving between producers stays free.
        int next = 0;
        for (const auto& r : ran) {
            if (r.rfind(std::to_string(p) + ":", 0) == 0) {
                EXPECT_EQ(r, std::to_string(p) + ":" + std::to_string(next++));
            }
        }
        EXPECT_EQ(next, 50);
    }
}

TEST_F(LoomTest, ActionQueuedWhileRunningWaitsForTheNextFrame) {
    Loom::QueueOnMainThread([&] {
        ran.push_back("first");
        // Queued while its own batch is running. If the frame also drained new entries, an action
        // that requeues itself would keep the frame from ending.
        Loom::QueueOnMainThread([&] { ran.push_back("second"); });
    });
    RunFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    RunFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST_F(LoomTest, ThrowingActionDoesNotLoseTheRestOfItsBatch) {
    Loom::QueueOnMainThread([&] { ran.push_back("a"); });
    Loom::QueueOnMainThread([] { throw std::runtime_error("bad command"); });
    // An int is not a std::exception, so a handler for that type alone would let it escape. It
    // accounts for the third logged exception.
    Loom::QueueOnMainThread([] { throw 7; });
    Loom::QueueOnMainThread([&] { ran.push_back("b"); });
    Loom::QueueOnMainThread([&] { throw std::logic_error("late"); }, 0.1f);
    Loom::QueueOnMainThread([&] { ran.push_back("c"); }, 0.1f);
    RunFrames(7);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "bad command"));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "late"));
    EXPECT_EQ(log.Count(LogLevel::Exception), 3u);
}

TEST_F(LoomTest, DelayedActionsRunOnceTheGameClockReachesTheirDueTime) {
    RunFrames(6);  // the game clock is at 0.1
    Loom::QueueOnMainThread([&] { ran.push_back("half"); }, 0.5f);
    Loom::QueueOnMainThread([&] { ran.push_back("tenth"); }, 0.1f);
    // Due at 0.1 + 0.2 = 0.3. Its empty action leaves no string, but it still has to be gone for
    // the delayed count to reach 0.
    std::thread producer([] { Loom::QueueOnMainThread([] {}, 0.2f); });
    producer.join();
    RunFrames(5);  // 0.1 + 5/60 < 0.2
    EXPECT_TRUE(ran.empty());
    RunFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"tenth"}));
    RunFrames(23);  // 0.1 + 29/60 < 0.6
    EXPECT_EQ(ran.size(), 1u);
    RunFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"tenth", "half"}));
    EXPECT_EQ(Loom::Instance().DelayedCount(), 0u);

    // At time scale 2 the game clock runs twice as fast.
    engine.SetTimeScale(2.0f);
    Loom::QueueOnMainThread([&] { ran.push_back("scaled"); }, 0.5f);
    // Each frame now adds 2/60, so 15 frames make up the 0.5 delay.
    RunFrames(15);
    EXPECT_EQ(ran.back(), "scaled");
}

TEST_F(LoomTest, DelayedItemsFromAnotherThreadKeepTheirOrder) {
    std::thread producer([this] {
        for (int i = 0; i < 20; ++i) {
            // No frame passes while these are queued and the delays are equal, so just the queue
            // order can separate them.
            Loom::QueueOnMainThread([this, i] { ran.push_back(std::to_string(i)); }, 0.05f);
        }
    });
    producer.join();
    RunFrames(6);
    ASSERT_EQ(ran.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(ran[i], std::to_string(i));
    }
}

}  // namespace
