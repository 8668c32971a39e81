#pragma once
// The parsed form of one condition string: its '_'-separated whole numbers as
// 64-bit integers. The text -> fields mapping is pure, and the tables and the
// activity configurations repeat the same strings, so the parse is cached by text
// (process-wide; the cache empties itself when it reaches kMaxCachedConditions).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace farsail::tasks {

struct ParsedCondition {
    std::vector<std::int64_t> arr;
    bool ok = false;  // every field a whole number (the empty text has no fields and is not ok)
};

inline constexpr std::size_t kMaxCachedConditions = 1u << 16;

// The parse of `text`, from the cache when it was parsed before.
std::shared_ptr<const ParsedCondition> ParseCondition(std::string_view text);
// Empties the cache (the next parse of every text starts afresh).
void ClearConditionCache();
std::size_t CachedConditionCount();

// Whether `arr` holds every field that the value of its kind reads.
bool HasValueFields(const std::vector<std::int64_t>& arr);

}  // namespace farsail::tasks
