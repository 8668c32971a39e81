#pragma once
// Small text rules the settings build their paths with.
#include <cstdint>
#include <string>
#include <string_view>

namespace farsail::boot {

// Every "table" in `path` followed by Config::modifyTabName (unchanged while it is empty).
std::string ModifyTableWord(std::string_view path);

// Decimal text of an integer, through the program's number formatter.
std::string DecimalText(int32_t value);

}  // namespace farsail::boot
