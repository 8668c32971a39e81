#pragma once
// Keys of the data-tree nodes that several tests write and read (schema/tree/nodes.txt).
#include <cstdint>

namespace farsail::testing::node_keys {

inline constexpr std::int32_t kTempNum = 1393916928;   // Our.Temp.Num, int
inline constexpr std::int32_t kTempId = -186721536;    // Our.Temp.Id, int
inline constexpr std::int32_t kTemp = -914545536;      // Our.Temp, node
inline constexpr std::int32_t kItemlist = 1631601920;  // Our.Item.Itemlist, map-int

}  // namespace farsail::testing::node_keys
