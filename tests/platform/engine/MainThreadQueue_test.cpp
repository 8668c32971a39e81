/*
 * Posts actions to the engine's hand-off queue and runs frames to see when and in what order they
 * execute. Worker threads only post; the action bodies run on the thread that calls RunFrames, so
 * the vectors they fill need no lock. The last test instead suspends a routine on a condition and
 * steps frames until it resumes.
 */
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/EngineFixture.h"

namespace farsail::engine {
namespace {

using testing::EngineFixture;
using HandOffTest = EngineFixture;

TEST_F(HandOffTest, KeepsEachProducersOrderWhileTheMainThreadDrains) {
    constexpr int kProducers = 4;
    constexpr int kPerProducer = 2000;
    std::vector<std::pair<int, int>> received;  // main thread only
    std::atomic<int> finished{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < kPerProducer; ++i) {
                engine.HandOff().Post([&received, p, i] { received.emplace_back(p, i); });
            }
            finished.fetch_add(1);
        });
    }
    while (finished.load() < kProducers) {
        RunFrames(1);  // drains while producers are still posting
    }
    for (auto& t : producers) {
        t.join();
    }
    // A producer raises finished after its last Post, so by now nothing more can arrive and one
    // frame empties the queue.
    RunFrames(1);
    ASSERT_EQ(received.size(), static_cast<size_t>(kProducers * kPerProducer));
    // Producers may interleave freely; only the order within one producer is fixed, so one counter
    // is kept for each.
    std::vector<int> next(kProducers, 0);
    for (auto [p, i] : received) {
        ASSERT_EQ(i, next[p]) << "producer " << p;
        ++next[p];
    }
}

TEST_F(HandOffTest, ActionsPostedWhileDrainingWaitForTheNextFrame) {
    std::vector<int> order;
    engine.HandOff().Post([&] {
        order.push_back(1);
        engine.HandOff().Post([&] { order.push_back(3); });
    });
    engine.HandOff().Post([&] { order.push_back(2); });
    RunFrames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    RunFrames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(HandOffTest, AThrowingActionIsLoggedAndTheRestOfTheBatchRuns) {
    std::vector<int> order;
    engine.HandOff().Post([] { throw std::runtime_error("boom"); });
    // An int is not a std::exception, so only a catch-all handler stops it.
    engine.HandOff().Post([] { throw 7; });
    engine.HandOff().Post([&] { order.push_back(1); });
    RunFrames(1);
    EXPECT_EQ(order, (std::vector<int>{1}));
    EXPECT_EQ(log.Count(LogLevel::Exception), 2u);
}

TEST_F(HandOffTest, NamedUntilAwaiterKeepsOwningCaptures) {
    struct Waiter : Behaviour {
        bool done = false;
        int polls = 0;
        Routine Run() {
            std::string label(64, 'x');  // owns heap memory
            // The lambda owns a copy of label, which must survive inside the named awaiter through
            // three polls.
            WaitUntil ready{[label, this] { return ++polls >= 3 && label.size() == 64; }};
            co_await ready;
            done = true;
        }
    };
    auto* waiter = Make("waiter")->AddComponent<Waiter>();
    waiter->StartRoutine(waiter->Run());
    RunFrames(5);
    EXPECT_TRUE(waiter->done);
}

}  // namespace
}  // namespace farsail::engine
