#pragma once
// Shared by the lookup files of TableMgr: the cached tables, number reading
// that never throws, splitting, and adding to a map with "first wins, a
// repeat is logged" (the rule for keys that the data must keep unique).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/NumberFormat.h"
#include "platform/base/Result.h"
#include "platform/base/TextSplit.h"
#include "platform/engine/Log.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"

namespace farsail::tables::lookups {

inline TableCache& Cache() {
    return TableCache::Instance();
}

// Decimal int, or `fallback` for an empty or malformed text.
inline int32_t IntOr(std::string_view text, int32_t fallback = 0) {
    farsail::ParseResult<int32_t> v = farsail::ParseInt32(text);
    return v.has_value() ? v.value : fallback;
}

inline float FloatOr(std::string_view text, float fallback = 0) {
    farsail::ParseResult<float> v = farsail::ParseFloat(text);
    return v.has_value() ? v.value : fallback;
}

inline std::vector<std::string_view> Split(std::string_view text, char16_t separator) {
    return farsail::text::Split(text, separator);
}

// The text before the first `c` (the whole text when there is none).
inline std::string_view Before(std::string_view text, char c) {
    return text.substr(0, text.find(c));
}

// Adds key -> value unless the key is there; a repeat is logged with `what`.
template <typename Map, typename Key, typename Value>
void AddFirst(Map& map, const Key& key, Value&& value, std::string_view what) {
    if (!map.emplace(key, std::forward<Value>(value)).second) {
        std::string keyText;
        if constexpr (std::is_integral_v<Key>) {
            keyText = farsail::Format(static_cast<int64_t>(key));
        } else {
            keyText = std::string(key);
        }
        farsail::engine::Log::Error(std::string(what) + ": repeated key " + keyText + ", the first row kept");
    }
}

}  // namespace farsail::tables::lookups
