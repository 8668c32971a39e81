/*
 * Builds a cell's translation id from prefix, key and column, then has StringTool translate the
 * text.
 */
#include "tables/TranslatedCell.h"

#include "tables/CellParse.h"
#include "util/StringTool.h"

namespace farsail::tables {

std::string TranslateCell(const std::string& text, std::string_view prefix, int32_t key,
                          std::string_view column) {
    if (text.empty()) {
        return std::string();
    }
    std::string id;
    // 13 covers two underscores and the longest int32 key, "-2147483648", with 11 characters.
    id.reserve(prefix.size() + column.size() + 13);
    id.append(prefix);
    id.push_back('_');
    id.append(KeyText(key));
    id.push_back('_');
    id.append(column);
    return StringTool::ChangeConfigStr(std::string_view(text), id);
}

}  // namespace farsail::tables
