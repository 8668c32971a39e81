/*
 * Checks a lazily built singleton that can be dropped and built again. Instance() creates the
 * object on first use, clear() lets go of it, and Exists() tells whether one is held. State is
 * static per type, so tests clear what they create.
 */
#include "boot/Single2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Counter : Single2<Counter> {
    int value = 0;
};

// A type of its own, so no other test can have built its instance first.
struct Fresh : Single2<Fresh> {};

std::vector<std::string> g_events;

// A manager with its own clean-up before the base's drop.
struct Loader : Single2<Loader> {
    int bundles = 3;
    ~Loader() { g_events.push_back("destroyed"); }
    void clear() {
        g_events.push_back("unload " + std::to_string(bundles));
        bundles = 0;
        Single2<Loader>::clear();
    }
};

TEST(Single2, InstanceIsOneObjectUntilCleared) {
    Counter& first = Counter::Instance();
    EXPECT_EQ(&first, &Counter::Instance());
    first.value = 7;
    EXPECT_TRUE(Counter::Exists());

    // This second owner keeps the object alive after clear() drops the singleton's share.
    std::shared_ptr<Counter> held = Counter::Shared();
    Counter::Instance().clear();
    EXPECT_FALSE(Counter::Exists());

    // The dropped object is untouched and stays usable by its holder.
    EXPECT_EQ(held->value, 7);
    held->value = 8;
    EXPECT_EQ(Counter::Instance().value, 0);
    EXPECT_NE(&Counter::Instance(), held.get());
    Counter::Instance().clear();
}

TEST(Single2, ClearOnANeverUsedTypeBuildsAndDropsIt) {
    EXPECT_FALSE(Fresh::Exists());
    Fresh::Instance().clear();
    EXPECT_FALSE(Fresh::Exists());
}

TEST(Single2, DerivedClearCleansUpThenDrops) {
    g_events.clear();
    Loader::Instance().bundles = 5;
    Loader::Instance().clear();
    // The derived clean-up needs the object alive, so "unload 5" must come before "destroyed".
    EXPECT_EQ(g_events, (std::vector<std::string>{"unload 5", "destroyed"}));
    EXPECT_FALSE(Loader::Exists());
    EXPECT_EQ(Loader::Instance().bundles, 3);
    Loader::Instance().clear();
}

}  // namespace
