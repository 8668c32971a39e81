#pragma once
// Translated text cells of the row classes.
//
// A translated column keeps the designers' text in `_<column>` and reads it back
// through `<column>()`: StringTool::ChangeConfigStr of the text under the
// translation id "<prefix>_<key>_<column>", where the prefix is the table's name
// (or, for the task tables, the row's own TableName cell).
#include <cstdint>
#include <string>
#include <string_view>

namespace farsail::tables {

// "" for an empty text; otherwise the translation of `text` under "<prefix>_<key>_<column>".
std::string TranslateCell(const std::string& text, std::string_view prefix, int32_t key,
                          std::string_view column);

}  // namespace farsail::tables
