#pragma once
// Number reading and writing of table cells: the program's strict parsers and
// formatter in the invariant culture, whatever the device's culture is. Every
// numeric cell of every table goes through these functions.
#include <cstdint>
#include <string>
#include <string_view>

namespace farsail::tables {

// Optional white space (blanks, tabs, line breaks) around an optional sign and
// decimal digits; overflow fails. A row's last cell may carry the file's line break.
[[nodiscard]] bool ParseCellInt32(std::string_view text, int32_t& out);
[[nodiscard]] bool ParseCellInt64(std::string_view text, int64_t& out);
// Decimal notation with '.', ',' groups and an exponent accepted, as the
// invariant culture reads floats.
[[nodiscard]] bool ParseCellFloat(std::string_view text, float& out);

// Decimal text of a row key, as translation ids spell it.
std::string KeyText(int32_t key);

// True when the text is an optional sign followed by nothing but decimal digits
// (a sign alone passes); the test StoryExcel keys make.
bool IsIntText(std::string_view text);

}  // namespace farsail::tables
