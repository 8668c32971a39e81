#pragma once
// The plain digit run of the integer reader, inline for the list and map readers that
// read thousands of short items a call. Part of the one number reader (NumberFormat.h):
// a text of 1..digits10 decimal digits reads the same in every culture.
#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>

namespace farsail::number {

// Reads `text` when it is 1..digits10 decimal digits (no sign, blank or separator,
// so it cannot overflow); false for every other text, which the full reader decides.
template <typename T>
inline bool ReadPlainDigits(std::string_view text, T& out) {
    using U = std::make_unsigned_t<T>;
    if (text.empty() || text.size() > static_cast<size_t>(std::numeric_limits<T>::digits10)) {
        return false;
    }
    U value = 0;
    for (char c : text) {
        const auto digit = static_cast<unsigned char>(c - '0');
        if (digit > 9) {
            return false;
        }
        value = static_cast<U>(value * 10 + digit);
    }
    out = static_cast<T>(value);
    return true;
}

}  // namespace farsail::number
