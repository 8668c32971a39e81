/*
 * Checks a pool that reuses objects through create, get and free callbacks, and a ring queue of
 * fixed length. The pool tests record the callbacks in one list of events, so they verify order as
 * well as results. The ring tests add and take items to cover wrapping, overwriting of the oldest
 * items, clearing and lengths outside the accepted range.
 */
#include "util/BuffPool.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/LogCapture.h"
#include "util/ArrayLoop.h"

namespace {

using farsail::engine::LogLevel;
using Item = std::shared_ptr<std::string>;

// events and created are declared before pool, so they are built before it and outlive it; the
// callbacks reach them through this.
struct PoolFixture : ::testing::Test {
    std::vector<std::string> events;
    int created = 0;
    BuffPool<Item> pool{[this] {
                            // The running number in the name tells a new object from a reused one:
                            // the first is "o0", the second "o1".
                            auto item = std::make_shared<std::string>("o" + std::to_string(created++));
                            events.push_back("create " + *item);
                            return item;
                        },
                        [this](const Item& t) { events.push_back("get " + *t); },
                        [this](const Item& t) { events.push_back("free " + *t); }};
};

TEST_F(PoolFixture, ReusesTheEarliestFreedObjectFirst) {
    Item a = pool.GetOne();
    Item b = pool.GetOne();
    pool.Free(a);
    pool.Free(b);
    // The object freed first comes back first, and the get callback runs again for it although
    // nothing is created.
    EXPECT_EQ(pool.GetOne(), a);
    EXPECT_EQ(pool.GetOne(), b);
    EXPECT_EQ(created, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"create o0", "get o0", "create o1", "get o1", "free o0",
                                                "free o1", "get o0", "get o1"}));
}

TEST_F(PoolFixture, FreeOfAForeignObjectChangesNothing) {
    farsail::testing::LogCapture log;
    Item a = pool.GetOne();
    // The pool never handed out this object, so Free logs an error and skips the free callback;
    // the last event stays "get o0".
    pool.Free(std::make_shared<std::string>("stranger"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "缓存池释放失败!"));
    EXPECT_EQ(pool.lst.size(), 1u);
    EXPECT_TRUE(pool.freeIds.empty());
    EXPECT_EQ(events.back(), "get o0");
}

TEST_F(PoolFixture, ForEachSkipsFreeObjectsAndFreeAllForgets) {
    Item a = pool.GetOne();
    Item b = pool.GetOne();
    Item c = pool.GetOne();
    pool.Free(b);
    std::vector<Item> inUse;
    pool.ForEach([&](const Item& t) { inUse.push_back(t); });
    EXPECT_EQ(inUse, (std::vector<Item>{a, c}));

    events.clear();
    // o1 was already freed, so only o0 and o2 get the free callback. FreeAll keeps nothing for
    // reuse: the next GetOne creates o3, and lst then holds that one object.
    pool.FreeAll();
    EXPECT_EQ(events, (std::vector<std::string>{"free o0", "free o2"}));
    Item d = pool.GetOne();
    EXPECT_EQ(*d, "o3");
    EXPECT_EQ(pool.lst.size(), 1u);
}

std::vector<std::string> Drain(ArrayLoop<std::string>& ring) {
    std::vector<std::string> out;
    // The check before each Out matters, because Out on an empty ring logs an error and returns a
    // default value.
    while (!ring.isEmpty()) {
        out.push_back(ring.Out());
    }
    return out;
}

TEST(ArrayLoop, FirstInFirstOut) {
    ArrayLoop<std::string> ring(3);
    EXPECT_TRUE(ring.isEmpty());
    ring.Add("a");
    ring.Add("b");
    EXPECT_EQ(Drain(ring), (std::vector<std::string>{"a", "b"}));
    ring.Add("c");
    ring.Add("d");
    ring.Add("e");
    EXPECT_EQ(Drain(ring), (std::vector<std::string>{"c", "d", "e"}));
    // Taking an item resets its slot to a default value, so the ring does not hold on to what it
    // has handed out.
    EXPECT_TRUE(ring.Ts == std::vector<std::string>(3));
}

TEST(ArrayLoop, StaysInOrderAcrossWraps) {
    ArrayLoop<int> ring(3);
    std::vector<int> out;
    int next = 0;
    // Interleaved adds and takes wrap the write position many times ahead of the read one.
    for (int round = 0; round < 20; ++round) {
        ring.Add(next++);
        ring.Add(next++);
        out.push_back(ring.Out());
        // Two items go in per round but only three come out per two rounds, so the ring fills up.
        // Round 3 adds 6 and 7 while 4 and 5 are still inside, which drops 4.
        if (round % 2 == 1) {
            out.push_back(ring.Out());
        }
    }
    while (!ring.isEmpty()) {
        out.push_back(ring.Out());
    }
    // A full ring drops its oldest items; what comes out is increasing and ends with the newest.
    ASSERT_FALSE(out.empty());
    for (size_t i = 1; i < out.size(); ++i) {
        // The strict comparison catches a repeated item as well as a wrong order.
        EXPECT_LT(out[i - 1], out[i]);
    }
    EXPECT_EQ(out.back(), next - 1);
}

TEST(ArrayLoop, FullRingKeepsTheNewestItems) {
    ArrayLoop<std::string> ring(3);
    for (const char* t : {"a", "b", "c", "d", "e"}) {
        ring.Add(t);
    }
    EXPECT_EQ(ring.Count(), 3);
    EXPECT_EQ(Drain(ring), (std::vector<std::string>{"c", "d", "e"}));
}

TEST(ArrayLoop, ClearAfterAWrap) {
    ArrayLoop<std::string> ring(2);
    ring.Add("a");
    ring.Add("b");
    (void)ring.Out();
    // With length 2 and one item taken, this add reuses the first slot, so Clear meets a ring that
    // has wrapped.
    ring.Add("c");
    ring.Clear();
    EXPECT_TRUE(ring.isEmpty());
    ring.Add("x");
    EXPECT_EQ(Drain(ring), (std::vector<std::string>{"x"}));
}

TEST(ArrayLoop, RejectsAbsurdLengths) {
    farsail::testing::LogCapture log;
    ArrayLoop<int> none(0);
    ArrayLoop<int> negative(-5);
    ArrayLoop<int> huge(1 << 30);
    // A length below 1 becomes 1 and one above kMaxLen becomes kMaxLen; each correction logs one
    // error, three in total.
    EXPECT_EQ(none.Len, 1);
    EXPECT_EQ(negative.Len, 1);
    EXPECT_EQ(huge.Len, ArrayLoop<int>::kMaxLen);
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    none.Add(4);
    EXPECT_EQ(none.Out(), 4);
    EXPECT_EQ(none.Out(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 4u);
}

}  // namespace

namespace {

TEST(BuffPool, AMissingHandlerFailsAtItsFirstUse) {
    // The null handler becomes an empty std::function, which the constructor accepts; only calling
    // it throws.
    BuffPool<int> pool([] { return 1; }, [](const int&) {}, nullptr);
    int one = pool.GetOne();
    EXPECT_THROW(pool.Free(one), std::bad_function_call);
}

}  // namespace
