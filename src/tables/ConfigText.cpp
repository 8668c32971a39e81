/*
 * Builds the translation id of a cell and asks the installed translator, which is held in one
 * process-wide slot. The slot has no lock, so it has to be set before other threads translate.
 */
#include "tables/ConfigText.h"

#include <utility>

#include "tables/CellParse.h"

namespace farsail::tables {
namespace {

ConfigTextTranslator& Translator() {
    static ConfigTextTranslator translator;
    return translator;
}

}  // namespace

void SetConfigTextTranslator(ConfigTextTranslator translator) {
    Translator() = std::move(translator);
}

std::string TranslateCell(const std::string& text, std::string_view prefix, int32_t key,
                          std::string_view column) {
    if (text.empty()) {
        return std::string();
    }
    const ConfigTextTranslator& translator = Translator();
    if (!translator) {
        return text;
    }
    std::string id;
    // 13 is two underscores plus the 11 characters of the longest int32, "-2147483648".
    id.reserve(prefix.size() + column.size() + 13);
    id.append(prefix);
    id.push_back('_');
    id.append(KeyText(key));
    id.push_back('_');
    id.append(column);
    return translator(text, id);
}

}  // namespace farsail::tables
