#pragma once
// Small text rules the settings build their paths with.
#include <cstdint>
#include <string>
#include <string_view>

namespace farsail::boot {

// Every "table" in `path` followed by Config::modifyTabName (unchanged while it is empty).
std::string ModifyTableWord(std::string_view path);

// `path` split at '/': the first (pieces - num) pieces, each followed by '/'; the empty text
// when fewer than one piece remains; `path` unchanged, with an error line, when it has
// fewer pieces than `num`.
std::string CutTrailingDirs(std::string_view path, int num);

// Decimal text of an integer, through the program's number formatter.
std::string DecimalText(int32_t value);

}  // namespace farsail::boot
