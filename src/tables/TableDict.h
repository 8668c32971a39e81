#pragma once
// A table in memory: row key -> row, enumerated in the order of the table text.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <tsl/ordered_map.h>

namespace farsail::tables {

// Same type as the shared insertion-ordered map of util (OrderedMap<int32_t, shared_ptr<R>>).
template <typename R>
using TableDict = tsl::ordered_map<int32_t, std::shared_ptr<R>, std::hash<int32_t>, std::equal_to<int32_t>,
                                   std::allocator<std::pair<int32_t, std::shared_ptr<R>>>,
                                   std::vector<std::pair<int32_t, std::shared_ptr<R>>>>;

template <typename R>
using TablePtr = std::shared_ptr<TableDict<R>>;

}  // namespace farsail::tables
