#include <atomic>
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
    RunFrames(1);
    ASSERT_EQ(received.size(), static_cast<size_t>(kProducers * kPerProducer));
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

}  // namespace
}  // namespace farsail::engine
