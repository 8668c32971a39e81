#pragma once
// The one insertion-ordered map of the program. Iteration follows the order in
// which keys were first added; erase keeps the order of the rest (no swap with
// the last entry), and a re-inserted key goes to the end.
#include <functional>
#include <utility>
#include <vector>

#include <tsl/ordered_map.h>

namespace farsail {

template <typename K, typename V, typename Hash = std::hash<K>, typename Eq = std::equal_to<K>>
using OrderedMap =
    tsl::ordered_map<K, V, Hash, Eq, std::allocator<std::pair<K, V>>, std::vector<std::pair<K, V>>>;

}  // namespace farsail
