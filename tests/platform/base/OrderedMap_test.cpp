#include "platform/base/OrderedMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::vector<std::string> Keys(const farsail::OrderedMap<std::string, int>& map) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : map) {
        keys.push_back(key);
    }
    return keys;
}
}  // namespace

TEST(OrderedMap, KeepsInsertionOrderAcrossEraseAndReinsert) {
    farsail::OrderedMap<std::string, int> map;
    for (const char* key : {"30", "10", "20", "40"}) {
        map[key] = std::stoi(key);
    }
    map.erase("10");
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"30", "20", "40"}));
    map["10"] = 11;
    map["30"] = 31;  // update keeps the place
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"30", "20", "40", "10"}));
    EXPECT_EQ(map.at("30"), 31);
    EXPECT_EQ(map.count("99"), 0u);
}
