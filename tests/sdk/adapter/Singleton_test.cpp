// The adapter's lock-guarded singleton.
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "sdk/adapter/Singleton.h"

namespace {

struct Counted {
    static inline std::atomic<int> made{0};
    Counted() { ++made; }
};

struct Fragile {
    static inline std::atomic<int> attempts{0};
    Fragile() {
        if (++attempts == 1)
            throw std::runtime_error("first construction fails");
    }
};

TEST(Singleton, MadeOnceWhileThreadsRace) {
    using Tempra::GameLogic::Core::Singleton;
    std::vector<std::thread> threads;
    std::vector<Counted*> seen(8, nullptr);
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&seen, i] { seen[i] = &Singleton<Counted>::Instance(); });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(Counted::made.load(), 1);
    for (auto* p : seen) EXPECT_EQ(p, seen[0]);
}

TEST(Singleton, AThrowingConstructorLeavesItEmpty) {
    using Tempra::GameLogic::Core::Singleton;
    EXPECT_THROW(Singleton<Fragile>::Instance(), std::runtime_error);
    Fragile& made = Singleton<Fragile>::Instance();
    EXPECT_EQ(&made, &Singleton<Fragile>::Instance());
    EXPECT_EQ(Fragile::attempts.load(), 2);
}

}  // namespace
