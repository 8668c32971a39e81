#include "tables/CellParse.h"

#include <cstddef>
#include <cstdint>

#include "platform/base/NumberFormat.h"

namespace farsail::tables {

namespace {

// A cell of an optional '-' and at most `digits` decimal digits, read straight; false
// for anything else (blanks, '+', groups, longer numbers), which takes the full parser.
template <typename T, std::size_t digits>
bool PlainDigits(std::string_view text, T& out) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) {
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > digits) {
        return false;
    }
    std::uint64_t value = 0;
    for (char c : text) {
        const auto digit = static_cast<unsigned>(static_cast<unsigned char>(c) - '0');
        if (digit > 9) {
            return false;
        }
        value = value * 10 + digit;
    }
    out = negative ? static_cast<T>(-static_cast<std::int64_t>(value)) : static_cast<T>(value);
    return true;
}

}  // namespace

bool ParseCellInt32(std::string_view text, int32_t& out) {
    if (PlainDigits<int32_t, 9>(text, out)) {
        return true;
    }
    ParseResult<int32_t> result = ParseInt32(text);
    if (result) {
        out = *result;
    }
    return result.has_value();
}

bool ParseCellInt64(std::string_view text, int64_t& out) {
    if (PlainDigits<int64_t, 18>(text, out)) {
        return true;
    }
    ParseResult<int64_t> result = ParseInt64(text);
    if (result) {
        out = *result;
    }
    return result.has_value();
}

bool ParseCellFloat(std::string_view text, float& out) {
    // Up to 9 digits the int is exact, so rounding it to float is what reading it as a double and
    // narrowing does; a zero of either sign reads as +0 as the full parser gives it.
    if (int32_t whole = 0; PlainDigits<int32_t, 9>(text, whole)) {
        out = static_cast<float>(whole);
        return true;
    }
    ParseResult<float> result = ParseFloat(text);
    if (result) {
        out = *result;
    }
    return result.has_value();
}

std::string KeyText(int32_t key) {
    return Format(key);
}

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
