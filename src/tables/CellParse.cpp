/*
 * Wraps the platform number parsers so that they report success as a bool and leave out untouched
 * on failure. The ParseCell functions come here only when the short plain form does not fit:
 * "2147483647" has ten digits, so ParseCellInt32 needs FullCellInt32.
 */
#include "tables/CellParse.h"

#include <cstddef>
#include <cstdint>

#include "platform/base/NumberFormat.h"

namespace farsail::tables {

namespace detail {

bool FullCellInt32(std::string_view text, int32_t& out) {
    ParseResult<int32_t> result = ParseInt32(text);
    if (result) {
        out = *result;
    }
    return result.has_value();
}

bool FullCellInt64(std::string_view text, int64_t& out) {
    ParseResult<int64_t> result = ParseInt64(text);
    if (result) {
        out = *result;
    }
    return result.has_value();
}

bool FullCellFloat(std::string_view text, float& out) {
    ParseResult<float> result = ParseFloat(text);
    if (result) {
        out = *result;
    }
    return result.has_value();
}

}  // namespace detail

std::string KeyText(int32_t key) {
    return Format(key);
}

// Range is not checked: "99999999999" passes here and then overflows in ParseCellInt32.
bool IsIntText(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    size_t i = (text.front() == '+' || text.front() == '-') ? 1 : 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
}

}  // namespace farsail::tables
