/*
 * Drives TreeMapBase with random edits and mirrors each one in a plain vector of pairs, whose
 * linear scan is simple enough to serve as the truth. After each step both are compared by order,
 * by value pointer and by key lookup. A second test checks that a copied map shares neither
 * entries nor key positions with its source.
 */
#include "data/TreeCollections.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// The reference: pairs in insertion order, found by a scan.
using Model = std::vector<std::pair<std::string, std::shared_ptr<void>>>;

// Returns -1 for an absent key, as IndexOf does, so the two results can be compared directly.
std::ptrdiff_t Find(const Model& model, const std::string& key) {
    for (std::size_t i = 0; i < model.size(); ++i) {
        if (model[i].first == key)
            return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

void ExpectSame(const farsail::TreeMapBase& map, const Model& model, int keySpace, int step) {
    ASSERT_EQ(map.size(), model.size()) << "step " << step;
    for (std::size_t i = 0; i < model.size(); ++i) {
        ASSERT_EQ(map.KeyAt(i), model[i].first) << "step " << step;
        ASSERT_EQ(map.RawAt(i), model[i].second) << "step " << step;
    }
    // Asks for the whole key space, absent keys included, so a position left over from an erased
    // key or not shifted after an erase shows up.
    for (int k = 0; k < keySpace; ++k) {
        const std::string key = "k" + std::to_string(k);
        ASSERT_EQ(map.IndexOf(key), Find(model, key)) << key << " at step " << step;
    }
}

}  // namespace

// Random puts, inserts and erases on small and large maps, checked against a plain
// list after every step.
TEST(TreeMapBase, KeepsInsertionOrderAndFindsEveryKeyAtEverySize) {
    for (int keySpace : {5, 40, 300}) {
        // A fixed seed per key space makes a failing step repeatable.
        std::mt19937 rng(static_cast<unsigned>(keySpace));
        farsail::TreeMapBase map;
        Model model;
        for (int step = 0; step < 3000; ++step) {
            const std::string key = "k" + std::to_string(rng() % static_cast<unsigned>(keySpace));
            auto value = std::make_shared<int>(step);
            const unsigned op = rng() % 100;
            // The roll picks the edit: 45% put, 25% insert, 15% erase by key, then rarer ones. On
            // an empty model, rolls 85 to 92 fall on to EraseMarked and 98 falls on to clear,
            // which avoids a modulo by zero.
            if (op < 45) {
                map.RawPut(key, value);
                if (auto at = Find(model, key); at >= 0) {
                    // Putting an existing key swaps the value and keeps its position.
                    model[static_cast<std::size_t>(at)].second = value;
                } else {
                    model.emplace_back(key, value);
                }
            } else if (op < 70) {
                const bool added = map.RawInsert(key, value);
                // The model must be searched before it is changed, since it tells whether the key
                // was new.
                EXPECT_EQ(added, Find(model, key) < 0) << key;
                if (added)
                    model.emplace_back(key, value);
            } else if (op < 85) {
                const bool erased = map.Erase(key);
                const auto at = Find(model, key);
                EXPECT_EQ(erased, at >= 0) << key;
                if (at >= 0)
                    model.erase(model.begin() + at);
            } else if (op < 93 && !model.empty()) {
                const std::size_t at = rng() % model.size();
                map.EraseAt(at);
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
            } else if (op < 98) {
                // The mask has 0 to size + 1 flags: entries past a short mask are kept, and a
                // surplus flag has no effect.
                std::vector<std::uint8_t> marked(rng() % (model.size() + 2));
                for (auto& m : marked) m = rng() % 4 == 0;
                map.EraseMarked(marked);
                Model kept;
                for (std::size_t i = 0; i < model.size(); ++i) {
                    if (i >= marked.size() || !marked[i])
                        kept.push_back(model[i]);
                }
                model = std::move(kept);
            } else if (op < 99 && !model.empty()) {
                const std::size_t at = rng() % model.size();
                map.RawSetAt(at, value);
                model[at].second = value;
            } else {
                map.clear();
                model.clear();
            }
            ExpectSame(map, model, keySpace, step);
            // A fatal assertion leaves only ExpectSame, so the loop has to stop itself.
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
}

TEST(TreeMapBase, ACopyIsIndependentAndFindsItsOwnKeys) {
    farsail::TreeMapBase map;
    for (int i = 0; i < 50; ++i) map.RawPut("k" + std::to_string(i), std::make_shared<int>(i));
    farsail::TreeMapBase copy = map;
    copy.Erase("k3");
    copy.RawPut("new", nullptr);
    EXPECT_EQ(map.size(), 50u);
    EXPECT_EQ(map.IndexOf("k3"), 3);
    EXPECT_EQ(map.IndexOf("new"), -1);
    EXPECT_EQ(copy.IndexOf("k3"), -1);
    // Erasing k3 moves k4 from 4 to 3 and leaves 49 entries, so "new" lands at 49. It is found
    // although its value is null.
    EXPECT_EQ(copy.IndexOf("k4"), 3);
    EXPECT_EQ(copy.IndexOf("new"), 49);
}
