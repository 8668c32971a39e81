#pragma once
// Number <-> text, the one formatter and the strict parsers of the whole program.
//
// The texts are fixed digit for digit (the server and the tables compare them):
//   - A float is first turned into 7 significant decimal digits, a double into
//     15 (correctly rounded from the binary value); every further rounding of a
//     format ("F2", "N0", "E3", "G4") rounds that digit string half away from
//     zero. So 2.675 "F2" gives "2.68" and 12345678f gives "1.234568E+07".
//   - "G" (the default): scientific when the decimal exponent is >= the
//     precision or < -4, trailing zeros dropped, exponent "E+07"/"E-05" (at
//     least two digits); "E<n>" writes at least three ("1.23E+004").
//   - "R": the 7 (15) digit text when it reads back as the same value, else 9 (17).
//   - "F<n>", "N<n>" (groups of three), "E<n>", "G<n>"; integers also "D<n>"
//     (zero-padded) and "X<n>"/"x<n>" (two's complement hexadecimal).
//   - A value that rounds to zero carries no sign: -0.0 and -0.001 "F2" give
//     "0" and "0.00". NaN and the infinities are the culture's symbols.
// Every call takes a culture (NumberFormat); the default is the invariant one
// ('.' decimal point, ',' groups). NumberFormat::Current() is the device
// culture for the few texts that follow it; it starts as the invariant one.
// An unknown format text is a programmer error: asserted, then written as "G".
#include <cstdint>
#include <string>
#include <string_view>

namespace farsail {

struct NumberFormat {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    std::string negativeSign = "-";
    std::string positiveSign = "+";
    std::string nanSymbol = "NaN";
    std::string positiveInfinity = "Infinity";
    std::string negativeInfinity = "-Infinity";

    static const NumberFormat& Invariant();
    // The device culture; main thread only.
    static const NumberFormat& Current();
    static void SetCurrent(const NumberFormat& culture);
};

std::string Format(float value, std::string_view format = {},
                   const NumberFormat& nf = NumberFormat::Invariant());
std::string Format(double value, std::string_view format = {},
                   const NumberFormat& nf = NumberFormat::Invariant());
std::string Format(int32_t value, std::string_view format = {},
                   const NumberFormat& nf = NumberFormat::Invariant());
std::string Format(uint32_t value, std::string_view format = {},
                   const NumberFormat& nf = NumberFormat::Invariant());
std::string Format(int64_t value, std::string_view format = {},
                   const NumberFormat& nf = NumberFormat::Invariant());
std::string Format(uint64_t value, std::string_view format = {},
                   const NumberFormat& nf = NumberFormat::Invariant());

enum class ParseError : uint8_t { None, Format, Overflow };

template <typename T>
struct [[nodiscard]] ParseResult {
    T value{};
    ParseError error = ParseError::Format;

    bool has_value() const { return error == ParseError::None; }
    explicit operator bool() const { return has_value(); }
    const T& operator*() const { return value; }
};

// Integers: optional blanks (space, \t..\r) around, an optional leading sign
// directly before one or more decimal digits; no groups, point or exponent.
// A value outside the type's range is ParseError::Overflow.
ParseResult<int32_t> ParseInt32(std::string_view text, const NumberFormat& nf = NumberFormat::Invariant());
ParseResult<int64_t> ParseInt64(std::string_view text, const NumberFormat& nf = NumberFormat::Invariant());

// Floats: optional blanks around, optional sign, digits with group separators
// after the first digit ("1,000" is 1000), optional fraction after the decimal
// separator, optional exponent ('e'/'E', optional sign, digits); or exactly the
// culture's NaN/infinity symbols. The value is the one nearest the decimal, whatever
// its digit count (a float rounded once, not through the double:
// number::NarrowToNearestFloat). A value beyond the type's range is Overflow; one too
// small for it reads as 0. Zero always reads as +0.
ParseResult<double> ParseDouble(std::string_view text, const NumberFormat& nf = NumberFormat::Invariant());
ParseResult<float> ParseFloat(std::string_view text, const NumberFormat& nf = NumberFormat::Invariant());

namespace number {
// A JSON number's text, its grammar already checked ("-"? digits, then an optional fraction
// and exponent), as the correctly rounded double of its exact decimal value, whatever its
// length or exponent: "0e999999" is 0, "1e-400" is 0, and a zero keeps its sign ("-0.0",
// "-1e-400" read as -0). False when the value rounds to ±infinity, which no JSON number
// stands for. The one conversion of every JSON reader's numbers.
bool ReadJsonDouble(std::string_view token, double& out);
}  // namespace number

// The value 0-15 of one hexadecimal digit ('0'-'9', 'a'-'f', 'A'-'F'); -1 for any other
// character or code unit.
constexpr int HexDigitValue(char32_t c) {
    if (c >= '0' && c <= '9') {
        return static_cast<int>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<int>(c - 'a') + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<int>(c - 'A') + 10;
    }
    return -1;
}

// The whole text as 1 to 8 hexadecimal digits (no sign, prefix or blanks); anything else
// is ParseError::Format (the digits of text escapes and of "#RRGGBB" colours).
ParseResult<uint32_t> ParseHex(std::string_view digits);
ParseResult<uint32_t> ParseHex(std::u16string_view digits);

// Rounds to `digits` (0..15) decimal places; values of 1e16 and more are
// returned unchanged. Ties go to the even neighbour / away from zero.
double RoundHalfEven(double value, int digits);
double RoundAwayFromZero(double value, int digits);

// A float as the runtime's decimal type holds it: at most 7 significant digits
// (the scaled value rounded half to even), value = mantissa * 10^exponent.
struct Decimal7 {
    int64_t mantissa = 0;  // signed, |mantissa| < 10^7
    int exponent = 0;      // >= -28
};
struct [[nodiscard]] Decimal7Result {
    Decimal7 value;
    bool ok = false;  // false: NaN, infinite or beyond the decimal range (about 7.9e28)
};
Decimal7Result ToDecimal7(float value);

// The float cut toward zero to `places` decimals through its 7-digit decimal:
// trunc(decimal * 10^places) as float, times 10^-places as float. 1234.5678f
// gives 1234.56 (cut); 12345.678f gives 12345.68 (rounded to 7 digits first).
// Precondition: 0 <= places <= 7 and ToDecimal7(value).ok.
float CutToPlaces(float value, int places);

}  // namespace farsail
