#pragma once
// Translated text cells of the row classes.
//
// A translated column keeps the designers' text in `_<column>` and reads it back
// through `<column>()`, which asks the installed translator for the text under the
// id "<table>_<key>_<column>". Until translation is installed (at start-up, by the
// translation front-end) the stored text is returned, as it is while no
// translation data exists.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace farsail::tables {

using ConfigTextTranslator =
    std::function<std::string(const std::string& text, const std::string& translateId)>;

// Installs the translator (an empty function restores the stored-text default).
void SetConfigTextTranslator(ConfigTextTranslator translator);

// "" for an empty text; otherwise the translation of `text` under "<prefix>_<key>_<column>".
std::string TranslateCell(const std::string& text, std::string_view prefix, int32_t key,
                          std::string_view column);

}  // namespace farsail::tables
