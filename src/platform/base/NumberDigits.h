#pragma once
// The plain forms of the number reader (digit runs, ASCII decimals) and the narrowing of a
// read decimal to float, inline for the list and map readers that read thousands of short
// items a call, and the short form of the float writer's "R". Part of the one number reader
// (NumberFormat.h):
// a text of 1..digits10 decimal digits reads the same in every culture.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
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

// "digits[.digits]" of at most 15 digits in all, as a double: the digits as an integer are
// exact (below 2^53) and so is the power of ten, so one division rounds once, correctly, and
// gives what a correctly rounded reader gives. False for every other text.
inline bool ReadShortDecimal(const char* p, const char* end, double& out) {
    static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (end - p > 16 || p == end) {
        return false;
    }
    std::uint64_t digits = 0;
    int count = 0;
    int fraction = -1;  // digits after the point; -1: no point
    for (; p != end; ++p) {
        const auto digit = static_cast<unsigned>(static_cast<unsigned char>(*p) - '0');
        if (digit <= 9) {
            digits = digits * 10 + digit;
            ++count;
            fraction += fraction >= 0 ? 1 : 0;
        } else if (*p == '.' && fraction < 0 && count > 0) {
            fraction = 0;
        } else {
            return false;
        }
    }
    if (count > 15 || fraction == 0) {
        return false;  // "1." and longer digit runs: the full reader
    }
    out = static_cast<double>(digits) / kPow10[fraction < 0 ? 0 : fraction];
    return true;
}

// "[sign]digits[.digits][e[sign]digits]" with the ASCII signs and point, read in place;
// false for every other text (blanks, groups, symbols, a value beyond the range), which
// the full reader decides. Zero reads as +0.
inline bool ReadPlainDouble(std::string_view text, double& out) {
    const char* p = text.data();
    const char* end = p + text.size();
    bool negative = false;
    if (p != end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    if (p == end || !((*p >= '0' && *p <= '9') || *p == '.')) {
        return false;
    }
    if (double value = 0; ReadShortDecimal(p, end, value)) {
        out = value == 0 ? 0.0 : (negative ? -value : value);
        return true;
    }
    double value = 0;
    auto r = std::from_chars(p, end, value);
    if (r.ec != std::errc() || r.ptr != end || std::isinf(value)) {
        return false;
    }
    out = value == 0 ? 0.0 : (negative ? -value : value);
    return true;
}

// A read double as float; false when it lies beyond the float range (an overflow).
// Zero reads as +0.
inline bool NarrowToFloat(double value, float& out) {
    // The least magnitude that rounds past the largest float (half a unit above it): checked
    // before the cast, which is only defined for values the float range holds.
    constexpr double kFloatOverflow = 0x1.ffffffp127;
    if (std::isfinite(value) && std::fabs(value) >= kFloatOverflow) {
        return false;
    }
    const auto narrowed = static_cast<float>(value);
    out = narrowed == 0 ? 0.0f : narrowed;
    return true;
}

// Whether `value` lies exactly halfway between two adjacent floats (0 and the least one, the
// largest one and the first magnitude past the range among them). Only there can a decimal
// and its correctly rounded double narrow to different floats: a decimal near such a point
// but not on it reads as the point itself, whose tie goes to the even float, which may not
// be the one nearer the decimal.
inline bool IsFloatMidpoint(double value) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value) & ~(std::uint64_t{1} << 63);
    const int exponent = static_cast<int>(bits >> 52) - 1023;  // |value| = 1.f * 2^exponent
    if (exponent < -150 || exponent > 127) {
        return false;  // below half the least float, past the range, infinite or NaN
    }
    // Binary digits after the point a float keeps at this exponent: 23, fewer below 2^-126,
    // where its unit stays 2^-149.
    const int kept = exponent >= -126 ? 23 : exponent + 149;
    const int dropped = 52 - kept;  // 29 .. 53
    const std::uint64_t significand = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    return (significand & ((std::uint64_t{1} << dropped) - 1)) == std::uint64_t{1} << (dropped - 1);
}

// The float nearest the decimal `text` whose correctly rounded double `value` is a float
// midpoint (IsFloatMidpoint); as NarrowToNearestFloat. Defined with the full reader
// (NumberFormat.cpp).
bool NarrowMidpoint(double value, std::string_view text, float& out);

// `value`, the correctly rounded double of the decimal `text` ("[sign]digits[.digits]
// [e[sign]digits]", as ReadPlainDouble and the JSON readers take it), as the float nearest
// that decimal, rounding once: the double narrowed, except on a float midpoint, where the
// text's own digits decide. False when the decimal rounds past the float range (an overflow).
// Zero reads as +0.
inline bool NarrowToNearestFloat(double value, std::string_view text, float& out) {
    if (IsFloatMidpoint(value)) [[unlikely]] {
        return NarrowMidpoint(value, text, out);
    }
    return NarrowToFloat(value, out);
}

}  // namespace farsail::number

namespace farsail {

// Format(value, "R") in the invariant culture, written into `out`, which has room for
// kRoundTripRoom bytes; the length written. For writers of many numbers (the JSON store
// form): most floats take a short path that makes no string. Defined with Format
// (NumberFormat.cpp).
inline constexpr std::size_t kRoundTripRoom = 32;
std::size_t FormatRoundTrip(float value, char* out);

}  // namespace farsail
