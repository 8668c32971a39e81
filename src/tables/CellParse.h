#pragma once
// Number reading and writing of table cells: the program's strict parsers and
// formatter in the invariant culture, whatever the device's culture is. Every
// numeric cell of every table goes through these functions.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace farsail::tables {

namespace detail {

// A cell of an optional '-' and at most `digits` decimal digits, read straight (inline: the
// table reader reads most number cells so); false for anything else (blanks, '+', groups,
// longer numbers), which takes the full parser.
template <typename T, std::size_t digits>
inline bool PlainCellDigits(std::string_view text, T& out) {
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

// The full parsers behind the plain forms.
[[nodiscard]] bool FullCellInt32(std::string_view text, int32_t& out);
[[nodiscard]] bool FullCellInt64(std::string_view text, int64_t& out);
[[nodiscard]] bool FullCellFloat(std::string_view text, float& out);

}  // namespace detail

// Optional white space (blanks, tabs, line breaks) around an optional sign and
// decimal digits; overflow fails. A row's last cell may carry the file's line break.
[[nodiscard]] inline bool ParseCellInt32(std::string_view text, int32_t& out) {
    return detail::PlainCellDigits<int32_t, 9>(text, out) || detail::FullCellInt32(text, out);
}
[[nodiscard]] inline bool ParseCellInt64(std::string_view text, int64_t& out) {
    return detail::PlainCellDigits<int64_t, 18>(text, out) || detail::FullCellInt64(text, out);
}
// Decimal notation with '.', ',' groups and an exponent accepted, as the
// invariant culture reads floats.
[[nodiscard]] inline bool ParseCellFloat(std::string_view text, float& out) {
    // Up to 9 digits the int is exact, so rounding it to float is what reading it as a double and
    // narrowing does; a zero of either sign reads as +0 as the full parser gives it.
    if (int32_t whole = 0; detail::PlainCellDigits<int32_t, 9>(text, whole)) {
        out = static_cast<float>(whole);
        return true;
    }
    return detail::FullCellFloat(text, out);
}

// Decimal text of a row key, as translation ids spell it.
std::string KeyText(int32_t key);

// True when the text is an optional sign followed by nothing but decimal digits
// (a sign alone passes); the test StoryExcel keys make.
bool IsIntText(std::string_view text);

}  // namespace farsail::tables
