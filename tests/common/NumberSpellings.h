#pragma once
// Longer JSON spellings of a number's text that stand for exactly the same decimal value,
// so a reader must take each as it takes the text itself: the digits after "0." padded
// past 19 digits, and the digits as an integer of 309 or more digits with a negative
// exponent.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace farsail::testing {

// A number's text ("-1.5E-07", "123.25", "7") as sign, significant digits and exponent:
// value = 0.<digits> * 10^exponent, the digits without leading or trailing zeros (none for
// a zero).
struct DecimalParts {
    bool negative = false;
    std::string digits;
    std::int64_t exponent = 0;
};

inline DecimalParts SplitDecimal(std::string_view text) {
    DecimalParts parts;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        parts.negative = text[i] == '-';
        ++i;
    }
    std::int64_t integerDigits = 0;  // digits before the point, leading zeros not counted
    bool point = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            point = true;
        } else if (parts.digits.empty() && text[i] == '0') {
            integerDigits -= point ? 1 : 0;
        } else {
            parts.digits += text[i];
            integerDigits += point ? 0 : 1;
        }
    }
    std::int64_t exponent = 0;
    if (i < text.size()) {
        ++i;
        const bool negative = i < text.size() && text[i] == '-';
        i += i < text.size() && (text[i] == '-' || text[i] == '+') ? 1 : 0;
        for (; i < text.size(); ++i) {
            exponent = exponent * 10 + (text[i] - '0');
        }
        exponent = negative ? -exponent : exponent;
    }
    while (!parts.digits.empty() && parts.digits.back() == '0') {
        parts.digits.pop_back();
    }
    parts.exponent = parts.digits.empty() ? 0 : integerDigits + exponent;
    return parts;
}

// "0." and the digits, then `zeros` zeros, then the exponent: "0.1" as "0.1000...0".
inline std::string FractionSpelling(std::string_view text, std::size_t zeros = 21) {
    const DecimalParts parts = SplitDecimal(text);
    std::string out = parts.negative ? "-0." : "0.";
    out += parts.digits.empty() ? "0" : parts.digits;
    out.append(zeros, '0');
    if (parts.exponent != 0) {
        out += "e" + std::to_string(parts.exponent);
    }
    return out;
}

// The digits as an integer of at least `integerDigits` (309 or more) digits and the
// exponent that brings it back: "2e307" as "2" + 308 zeros + "e-1". A zero as "0e-1".
inline std::string LongIntegerSpelling(std::string_view text, std::size_t integerDigits = 309) {
    const DecimalParts parts = SplitDecimal(text);
    if (parts.digits.empty()) {
        return parts.negative ? "-0e-1" : "0e-1";
    }
    std::string out = parts.negative ? "-" : "";
    out += parts.digits;
    const std::size_t length = parts.digits.size() < integerDigits ? integerDigits : parts.digits.size();
    out.append(length - parts.digits.size(), '0');
    return out + "e" + std::to_string(parts.exponent - static_cast<std::int64_t>(length));
}

}  // namespace farsail::testing
