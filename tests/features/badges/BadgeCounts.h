#pragma once
// Reading and presetting one badge count below a root of the badge registry.
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "features/badges/HotRote.h"

namespace farsail::testing {

// The count of the node at `path`, or -1 (and a failure) when it is missing.
inline int32_t BadgeCount(const HotRote::Tree& root, std::initializer_list<std::string> path) {
    HotRote::Tree node = HotRote::NodeAt(root, path);
    EXPECT_TRUE(node);
    return node ? node->hotNum() : -1;
}

inline void PresetBadge(const HotRote::Tree& root, std::initializer_list<std::string> path, int32_t count) {
    HotRote::Tree node = HotRote::NodeAt(root, path);
    ASSERT_TRUE(node);
    node->hotNum(count);
}

}  // namespace farsail::testing
