#include "platform/base/NumberFormat.h"
#include "platform/base/NumberDigits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

// Theory of operation: every value becomes a Digits record (sign, up to 20
// significant digits, decimal point position), which the format then rounds
// half away from zero and writes. Binary values get their digits in one
// correctly rounded step at the type's precision; ties decided on the exact
// expansion, so the result never depends on the C library or the locale.

namespace farsail {

// [SECTION] Culture

const NumberFormat& NumberFormat::Invariant() {
    static const NumberFormat invariant;
    return invariant;
}

namespace {
NumberFormat& CurrentCulture() {
    static NumberFormat current;
    return current;
}
}  // namespace

const NumberFormat& NumberFormat::Current() {
    return CurrentCulture();
}
void NumberFormat::SetCurrent(const NumberFormat& culture) {
    CurrentCulture() = culture;
}

namespace {

// [SECTION] Digit records

constexpr int kMaxDigits = 20;
// Digit buffers are wider than any digit string so runs of digits are copied with
// fixed-size moves (no library call for a handful of bytes).
constexpr int kDigitBuffer = 48;
constexpr size_t kDigitRun = 24;  // >= kMaxDigits + 1
constexpr int kFloatPrecision = 7;
constexpr int kDoublePrecision = 15;

struct Digits {
    char d[kDigitBuffer] = {};  // significant digits, NUL-terminated, no trailing zeros
    int count = 0;              // strlen(d)
    int scale = 0;              // value = 0.d1d2d3... * 10^scale
    bool negative = false;
};

// Reads "d.ddde+XX" as written by to_chars into digits and decimal exponent; *count
// (when given) gets the number of digits in the text. The exponent is the text's tail,
// so it is found from the end and the digits are copied in one piece.
int SplitScientific(const char* begin, const char* end, char* digits, int maxDigits, int* count = nullptr) {
    const char* e = end;
    while (e != begin && e[-1] != 'e') {
        --e;
    }
    const char* mantissaEnd = e == begin ? end : e - 1;
    int all = 0;
    if (mantissaEnd != begin) {
        digits[0] = *begin;
        all = 1;
        if (mantissaEnd - begin > 2) {  // "d." then the fraction
            const int fraction = static_cast<int>(mantissaEnd - begin - 2);
            std::memcpy(digits + 1, begin + 2, static_cast<size_t>(std::min(fraction, maxDigits - 1)));
            all += fraction;
        }
    }
    if (count) {
        *count = all;
    }
    int exponent = 0;
    if (e != begin) {
        const bool negative = *e == '-';
        for (const char* p = e + 1; p != end; ++p) {
            exponent = exponent * 10 + (*p - '0');
        }
        exponent = negative ? -exponent : exponent;
    }
    return exponent;
}

Digits FromBinaryExact(double v, int precision);

// Keeps the first `precision` digits, rounded up when the next one is 5 or more (a
// carry out of the first digit gives "1" and one more in the exponent); the count kept.
int KeepDigits(char* digits, int precision, int& exponent) {
    int count = precision;
    if (digits[precision] >= '5') {
        while (count > 0 && digits[count - 1] == '9') {
            --count;
        }
        if (count == 0) {
            digits[0] = '1';
            count = 1;
            ++exponent;
        } else {
            ++digits[count - 1];
        }
    }
    return count;
}

// The exponent frexp gives a normal finite v (v = m * 2^e, 0.5 <= m < 1), from its bits.
template <typename T>
int NormalBinaryExponent(T v) {
    if constexpr (sizeof(T) == sizeof(uint32_t)) {
        return static_cast<int>((std::bit_cast<uint32_t>(v) >> 23) & 0xff) - 126;
    } else {
        return static_cast<int>((std::bit_cast<uint64_t>(v) >> 52) & 0x7ff) - 1022;
    }
}

// v's digits from its shortest text that reads back as v (to_chars), when rounding
// that text gives v's own rounding: a text of more than `precision` digits lies on
// the same side of every rounding midpoint as v unless it is a midpoint itself
// (precision + 1 digits ending in 5); a shorter text is v's rounding when v's ulp is
// below the spacing of precision-digit decimals. False: take the exact way.
template <typename T>
bool FromShortest(T v, int precision, Digits& n) {
    char buf[48];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    char digits[kDigitBuffer];
    int count = 0;
    int exponent = SplitScientific(buf, r.ptr, digits, kMaxDigits + 1, &count);
    if (count > kMaxDigits) {
        return false;
    }
    if (count > precision) {
        if (count == precision + 1 && digits[precision] == '5') {
            return false;
        }
        count = KeepDigits(digits, precision, exponent);
    } else {
        if (v < std::numeric_limits<T>::min()) {
            return false;  // subnormal: the ulp below is not its own
        }
        const int binaryExponent = NormalBinaryExponent(v);
        // ulp = 2^ulpExponent must stay below 10^(exponent - precision + 1).
        int ulpExponent = binaryExponent - std::numeric_limits<T>::digits;
        constexpr double kLog10Of2 = 0.30102999566398120;
        if (!(static_cast<double>(ulpExponent) * kLog10Of2 <
              static_cast<double>(exponent - precision + 1) - 1e-6)) {
            return false;
        }
    }
    while (count > 0 && digits[count - 1] == '0') {
        --count;
    }
    std::memcpy(n.d, digits, sizeof n.d);
    n.d[count] = 0;
    n.count = count;
    n.scale = exponent + 1;
    return true;
}

// |v| (finite) to `precision` significant digits, correctly rounded with ties away from zero.
template <typename T>
Digits FromBinary(T value, int precision) {
    Digits n;
    n.negative = std::signbit(value);
    value = std::fabs(value);
    if (value == 0) {
        return n;
    }
    if (!FromShortest(value, precision, n)) {
        const bool negative = n.negative;
        n = FromBinaryExact(static_cast<double>(value), precision);
        n.negative = negative;
    }
    return n;  // one record, built in place
}

// v > 0 and finite; the digits from the exact expansion where needed.
Digits FromBinaryExact(double v, int precision) {
    Digits n;
    // A few extra digits decide the rounding; only a "5000..." tail needs the exact expansion.
    constexpr int kExtra = 4;
    char buf[64];
    char digits[kDigitBuffer];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precision + kExtra);
    int exponent = SplitScientific(buf, r.ptr, digits, precision + kExtra + 1);
    bool tailZero = true;
    for (int i = precision + 1; i <= precision + kExtra; ++i) {
        tailZero = tailZero && digits[i] == '0';
    }
    if (digits[precision] == '5' && tailZero) {
        char exact[1200];  // a double's exact expansion has at most 767 significant digits
        auto e = std::to_chars(exact, exact + sizeof exact, v, std::chars_format::scientific, 1100);
        exponent = SplitScientific(exact, e.ptr, digits, precision + 1);
    }
    int count = KeepDigits(digits, precision, exponent);
    while (count > 0 && digits[count - 1] == '0') {
        --count;
    }
    std::memcpy(n.d, digits, sizeof n.d);
    n.d[count] = 0;
    n.count = count;
    n.scale = exponent + 1;
    return n;
}

Digits FromInteger(uint64_t magnitude, bool negative) {
    Digits n;
    n.negative = negative;
    if (magnitude == 0) {
        n.negative = false;
        return n;
    }
    char buf[kDigitBuffer];
    auto r = std::to_chars(buf, buf + kMaxDigits, magnitude);
    int count = static_cast<int>(r.ptr - buf);
    n.scale = count;
    while (count > 0 && buf[count - 1] == '0') {
        --count;
    }
    std::memcpy(n.d, buf, sizeof n.d);
    n.d[count] = 0;
    n.count = count;
    return n;
}

// Keeps `pos` digits from the start (pos may be <= 0), half away from zero; a
// result of zero loses its sign.
void RoundDigits(Digits& n, int pos) {
    if (n.count > 0 && pos >= n.count) {
        return;  // nothing to cut (the digits carry no trailing zeros)
    }
    char* dig = n.d;
    int i = 0;
    while (i < pos && dig[i] != 0) {
        ++i;
    }
    if (i == pos && pos >= 0 && dig[i] >= '5') {
        while (i > 0 && dig[i - 1] == '9') {
            --i;
        }
        if (i > 0) {
            ++dig[i - 1];
        } else {
            ++n.scale;
            dig[0] = '1';
            i = 1;
        }
    } else {
        while (i > 0 && dig[i - 1] == '0') {
            --i;
        }
    }
    if (i == 0) {
        n.scale = 0;
        n.negative = false;
    }
    dig[i] = 0;
    n.count = i;
}

// The value read back from its digits, for the round-trip test of "R".
double ToDouble(const Digits& n) {
    char buf[kMaxDigits + 16] = "0.";
    size_t len = 2 + static_cast<size_t>(n.count);
    std::memcpy(buf + 2, n.d, len - 2);
    buf[len++] = 'e';
    auto r = std::to_chars(buf + len, buf + sizeof buf, n.scale);
    double value = 0;
    std::from_chars(buf, r.ptr, value);
    return n.negative ? -value : value;
}

// Output of the writers: a stack buffer that spills into a string only for long texts,
// so a number is copied into its std::string once.
class Sink {
public:
    Sink& operator+=(char c) {
        if (m_len == sizeof m_buf) {
            Spill();
        }
        m_buf[m_len++] = c;
        return *this;
    }
    Sink& operator+=(const std::string& s) {
        return s.size() == 1 ? *this += s[0] : Append(s.data(), s.size());
    }
    Sink& append(size_t count, char c) {
        for (; count > 0; --count) {
            *this += c;
        }
        return *this;
    }
    Sink& append(const char* begin, const char* end) {
        return Append(begin, static_cast<size_t>(end - begin));
    }
    Sink& Append(const char* p, size_t n) {
        if (n > sizeof m_buf - m_len) {
            Spill();
            if (n > sizeof m_buf) {
                m_spilled.append(p, n);
                return *this;
            }
        }
        std::memcpy(m_buf + m_len, p, n);
        m_len += n;
        return *this;
    }
    // A run of digits out of a Digits record: its buffer has kDigitRun bytes readable
    // from any digit, so the run is moved with one fixed-size copy.
    Sink& AppendDigits(const char* p, size_t n) {
        if (m_len + kDigitRun > sizeof m_buf) {
            return Append(p, n);
        }
        std::memcpy(m_buf + m_len, p, kDigitRun);
        m_len += n;
        return *this;
    }
    std::string Take() {
        if (m_spilled.empty()) {
            return std::string(m_buf, m_len);
        }
        Spill();
        return std::move(m_spilled);
    }

private:
    void Spill() {
        m_spilled.append(m_buf, m_len);
        m_len = 0;
    }
    char m_buf[128];
    size_t m_len = 0;
    std::string m_spilled;
};

// [SECTION] Writers

void AppendExponent(Sink& out, int value, char expChar, int minDigits, const NumberFormat& nf) {
    out += expChar;
    if (value < 0) {
        out += nf.negativeSign;
        value = -value;
    } else {
        out += nf.positiveSign;
    }
    char buf[12];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    for (int pad = minDigits - static_cast<int>(r.ptr - buf); pad > 0; --pad) {
        out += '0';
    }
    out.append(buf, r.ptr);
}

void FormatGeneral(Sink& out, const Digits& n, int maxDigits, char expChar, const NumberFormat& nf) {
    int digPos = n.scale;
    bool scientific = false;
    if (digPos > maxDigits || digPos < -3) {
        digPos = 1;
        scientific = true;
    }
    // Whole runs are appended at once: a character at a time keeps the length in memory.
    const char* dig = n.d;
    const int len = n.count;
    int rest = len;
    if (digPos > 0) {
        const int whole = std::min(digPos, len);
        out.AppendDigits(dig, static_cast<size_t>(whole));
        out.append(static_cast<size_t>(digPos - whole), '0');
        dig += whole;
        rest -= whole;
        digPos = 0;
    } else {
        out += '0';
    }
    if (rest > 0 || digPos < 0) {
        out += nf.decimalSeparator;
        out.append(static_cast<size_t>(-digPos), '0');
        out.AppendDigits(dig, static_cast<size_t>(rest));
    }
    if (scientific) {
        AppendExponent(out, n.scale - 1, expChar, 2, nf);
    }
}

void FormatFixed(Sink& out, const Digits& n, int decimals, bool groups, const NumberFormat& nf) {
    int digPos = n.scale;
    const char* dig = n.d;
    if (digPos > 0) {
        int len = n.count;
        if (!groups) {
            int copied = std::min(digPos, len);
            out.AppendDigits(dig, static_cast<size_t>(copied));
            out.append(static_cast<size_t>(digPos - copied), '0');
        } else {
            for (int i = 0; i < digPos; ++i) {
                if (i > 0 && (digPos - i) % 3 == 0) {
                    out += nf.groupSeparator;
                }
                out += i < len ? dig[i] : '0';
            }
        }
        dig += std::min(digPos, len);
    } else {
        out += '0';
    }
    if (decimals > 0) {
        out += nf.decimalSeparator;
        if (digPos < 0) {
            int zeros = std::min(-digPos, decimals);
            out.append(zeros, '0');
            decimals -= zeros;
        }
        for (; decimals > 0; --decimals) {
            out += *dig != 0 ? *dig++ : '0';
        }
    }
}

void FormatScientific(Sink& out, const Digits& n, int digits, char expChar, const NumberFormat& nf) {
    const char* dig = n.d;
    out += *dig != 0 ? *dig++ : '0';
    if (digits != 1) {
        out += nf.decimalSeparator;
    }
    while (--digits > 0) {
        out += *dig != 0 ? *dig++ : '0';
    }
    AppendExponent(out, n.d[0] == 0 ? 0 : n.scale - 1, expChar, 3, nf);
}

// [SECTION] Format texts

struct Spec {
    char kind = 'G';  // upper-case format letter; 0 for a text that is no standard format
    bool lower = false;
    int digits = -1;  // -1: none given
};

Spec ParseSpec(std::string_view format) {
    Spec spec;
    if (format.empty()) {
        return spec;
    }
    char ch = format[0];
    bool letter = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    size_t i = 1;
    int digits = -1;
    while (letter && i < format.size() && i < 3 && format[i] >= '0' && format[i] <= '9') {
        digits = (digits < 0 ? 0 : digits * 10) + (format[i++] - '0');
    }
    if (!letter || i != format.size()) {
        spec.kind = 0;
        return spec;
    }
    spec.lower = ch >= 'a';
    spec.kind = static_cast<char>(spec.lower ? ch - 'a' + 'A' : ch);
    spec.digits = digits;
    return spec;
}

Spec Unsupported(std::string_view format) {
    assert(false && "unsupported number format text");
    (void)format;
    return Spec{};
}

std::string WriteDigits(Digits& n, Spec spec, int precision, const NumberFormat& nf) {
    Sink out;
    int digits = spec.digits;
    char expChar = spec.lower ? 'e' : 'E';
    switch (spec.kind) {
        case 'F':
        case 'N':
            if (digits < 0) {
                digits = 2;
            }
            RoundDigits(n, n.scale + digits);
            if (n.negative) {
                out += nf.negativeSign;
            }
            FormatFixed(out, n, digits, spec.kind == 'N', nf);
            break;
        case 'E':
            digits = (digits < 0 ? 6 : digits) + 1;
            RoundDigits(n, digits);
            if (n.negative) {
                out += nf.negativeSign;
            }
            FormatScientific(out, n, digits, expChar, nf);
            break;
        default:  // 'G'
            if (digits < 1) {
                digits = precision;
            }
            RoundDigits(n, digits);
            if (n.negative) {
                out += nf.negativeSign;
            }
            FormatGeneral(out, n, digits, expChar, nf);
            break;
    }
    return out.Take();
}

// precision: the type's digits (7 or 15); widePrecision: what "R" and long formats use (9 or 17).
template <typename T>
std::string FormatBinary(T value, std::string_view format, const NumberFormat& nf, int precision,
                         int widePrecision) {
    Spec spec = ParseSpec(format);
    if (spec.kind != 'G' && spec.kind != 'F' && spec.kind != 'N' && spec.kind != 'E' && spec.kind != 'R') {
        spec = Unsupported(format);
    }
    if (std::isnan(value)) {
        return nf.nanSymbol;
    }
    if (std::isinf(value)) {
        return value < 0 ? nf.negativeInfinity : nf.positiveInfinity;
    }
    if (spec.kind == 'R') {
        Digits n = FromBinary(value, precision);
        if (static_cast<T>(ToDouble(n)) != value) {
            n = FromBinary(value, widePrecision);
            precision = widePrecision;
        }
        return WriteDigits(n, Spec{'G', false, -1}, precision, nf);
    }
    int digitsNeeded = spec.kind == 'E' ? spec.digits + 1 : spec.digits;
    int generated =
        (spec.kind == 'E' || spec.kind == 'G') && digitsNeeded > precision ? widePrecision : precision;
    Digits n = FromBinary(value, generated);
    return WriteDigits(n, spec, precision, nf);
}

// The integer type's width (for "X") and digits (the default precision of "G").
struct IntegerType {
    int bits;
    int precision;
};
constexpr IntegerType kInt32{32, 10};
constexpr IntegerType kInt64{64, 19};
constexpr IntegerType kUInt64{64, 20};

// "00".."99": two digits a step for the 32-bit writer.
constexpr auto kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

int DecimalLength(uint32_t v) {
    int n = 1;
    while (true) {
        if (v < 10) {
            return n;
        }
        if (v < 100) {
            return n + 1;
        }
        if (v < 1000) {
            return n + 2;
        }
        if (v < 10000) {
            return n + 3;
        }
        v /= 10000;
        n += 4;
    }
}

// The common "G" of a 32-bit value: the sign (a one-character one) and the digits, written
// in place into a string made at its widest (a constant size, so it is filled inline in
// the small-string room) and then cut to length; no scratch buffer copied out.
std::string FormatPlain32(uint32_t magnitude, bool negative, char sign) {
    constexpr size_t kWidest = 11;  // "-2147483648"
    const int digits = DecimalLength(magnitude);
    std::string out(kWidest, '\0');
    char* p = out.data();
    if (negative) {
        *p++ = sign;
    }
    char* end = p + digits;
    char* const last = end;
    while (magnitude >= 100) {
        const uint32_t pair = magnitude % 100;
        magnitude /= 100;
        end -= 2;
        std::memcpy(end, kDigitPairs.data() + 2 * pair, 2);
    }
    if (magnitude >= 10) {
        std::memcpy(end - 2, kDigitPairs.data() + 2 * magnitude, 2);
    } else {
        end[-1] = static_cast<char>('0' + magnitude);
    }
    out.resize(static_cast<size_t>(last - out.data()));
    return out;
}

std::string FormatInteger(uint64_t magnitude, bool negative, IntegerType type, std::string_view format,
                          const NumberFormat& nf) {
    if (format.empty() && (!negative || nf.negativeSign.size() == 1)) {  // the common "G": sign and digits
        char buf[kMaxDigits + 1];
        buf[0] = negative ? nf.negativeSign[0] : 0;
        auto r = std::to_chars(buf + 1, buf + sizeof buf, magnitude);
        return negative ? std::string(buf, r.ptr) : std::string(buf + 1, r.ptr);
    }
    Spec spec = ParseSpec(format);
    if (spec.kind != 'G' && spec.kind != 'F' && spec.kind != 'N' && spec.kind != 'E' && spec.kind != 'D' &&
        spec.kind != 'X') {
        spec = Unsupported(format);
    }
    if (spec.kind == 'G' && spec.digits < 1) {
        spec.kind = 'D';
    }
    if (spec.kind == 'D') {
        char buf[kMaxDigits];
        auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
        Sink out;
        if (negative) {
            out += nf.negativeSign;
        }
        out.append(static_cast<size_t>(std::max(0, spec.digits - static_cast<int>(r.ptr - buf))), '0');
        out.append(buf, r.ptr);
        return out.Take();
    }
    if (spec.kind == 'X') {
        uint64_t pattern = negative ? ~magnitude + 1 : magnitude;  // two's complement over `bits`
        if (type.bits < 64) {
            pattern &= (uint64_t{1} << type.bits) - 1;
        }
        char buf[16];
        auto r = std::to_chars(buf, buf + sizeof buf, pattern, 16);
        std::string out(std::max(0, spec.digits - static_cast<int>(r.ptr - buf)), '0');
        for (const char* p = buf; p != r.ptr; ++p) {
            out += spec.lower || *p < 'a' ? *p : static_cast<char>(*p - 'a' + 'A');
        }
        return out;
    }
    Digits n = FromInteger(magnitude, negative);
    return WriteDigits(n, spec, type.precision, nf);
}

uint64_t Magnitude(int64_t v) {
    return v < 0 ? ~static_cast<uint64_t>(v) + 1 : static_cast<uint64_t>(v);
}

}  // namespace

std::string Format(float value, std::string_view format, const NumberFormat& nf) {
    return FormatBinary(value, format, nf, kFloatPrecision, 9);
}
namespace {

// The "R" text of a finite float when its shortest round-trip digits are that text: at most
// 7 digits in the fixed-point range; 0 when the full formatter must decide.
std::size_t ShortRoundTrip(float value, char* out) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    if ((bits & 0x7FFFFFFFu) == 0) {
        out[0] = '0';  // either sign: a zero carries none
        return 1;
    }
    // Powers of ten: exact as doubles from 10^0 on; below, only first guesses of the exponent.
    static constexpr double kPow10[] = {1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1,  1e2, 1e3,
                                        1e4,  1e5,  1e6,  1e7,  1e8,  1e9, 1e10, 1e11};
    auto pow10 = [](int e) { return kPow10[e + 5]; };
    const double magnitude = std::fabs(static_cast<double>(value));
    if (!(magnitude >= 9e-5 && magnitude < 1e7)) {
        return 0;  // beyond the fixed-point range of the 7-digit text (NaN and infinities too)
    }
    int exponent = 6;
    while (exponent > -5 && magnitude < pow10(exponent)) {
        --exponent;
    }
    // The 7 significant digits, correctly rounded: the scaled value is the exact product
    // rounded once (relative error below 2^-53), so its nearest integer is the exact one's
    // unless the product lies next to a half, which the full formatter decides.
    std::int64_t digits = 0;
    double scaled = 0;
    for (int pass = 0;; ++pass) {
        scaled = magnitude * pow10(6 - exponent);
        digits = static_cast<std::int64_t>(std::nearbyint(scaled));
        if (digits >= 10000000 && pass < 2) {
            ++exponent;
        } else if (digits < 1000000 && pass < 2) {
            --exponent;
        } else {
            break;
        }
    }
    if (digits < 1000000 || digits >= 10000000 || exponent < -4 || exponent > 6 ||
        std::fabs(scaled - std::floor(scaled) - 0.5) < 1e-6) {
        return 0;
    }
    // "R" keeps the 7 digits when they read back as the float (the digits as a double,
    // correctly rounded, then to float), else writes 9: the full formatter's case.
    if (static_cast<float>(static_cast<double>(digits) / pow10(6 - exponent)) != std::fabs(value)) {
        return 0;
    }
    char mantissa[8];
    for (int i = 6; i >= 0; --i) {
        mantissa[i] = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }
    int count = 7;
    while (count > 1 && mantissa[count - 1] == '0') {
        --count;
    }
    std::size_t n = 0;
    if (value < 0) {
        out[n++] = '-';
    }
    if (exponent >= 0) {
        for (int i = 0; i <= exponent; ++i) {
            out[n++] = i < count ? mantissa[i] : '0';
        }
        if (count > exponent + 1) {
            out[n++] = '.';
            for (int i = exponent + 1; i < count; ++i) {
                out[n++] = mantissa[i];
            }
        }
    } else {
        out[n++] = '0';
        out[n++] = '.';
        for (int i = -1; i > exponent; --i) {
            out[n++] = '0';
        }
        for (int i = 0; i < count; ++i) {
            out[n++] = mantissa[i];
        }
    }
    return n;
}

}  // namespace

std::size_t FormatRoundTrip(float value, char* out) {
    if (std::size_t n = ShortRoundTrip(value, out)) {
        return n;
    }
    const std::string text = Format(value, "R");
    const std::size_t n = std::min(text.size(), kRoundTripRoom);
    std::memcpy(out, text.data(), n);
    return n;
}

std::string Format(double value, std::string_view format, const NumberFormat& nf) {
    return FormatBinary(value, format, nf, kDoublePrecision, 17);
}
std::string Format(int32_t value, std::string_view format, const NumberFormat& nf) {
    if (format.empty() && (value >= 0 || nf.negativeSign.size() == 1)) {
        const uint32_t magnitude =
            value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
        return FormatPlain32(magnitude, value < 0, value < 0 ? nf.negativeSign[0] : '\0');
    }
    return FormatInteger(Magnitude(value), value < 0, kInt32, format, nf);
}
std::string Format(uint32_t value, std::string_view format, const NumberFormat& nf) {
    if (format.empty()) {
        return FormatPlain32(value, false, '\0');
    }
    return FormatInteger(value, false, kInt32, format, nf);
}
std::string Format(int64_t value, std::string_view format, const NumberFormat& nf) {
    return FormatInteger(Magnitude(value), value < 0, kInt64, format, nf);
}
std::string Format(uint64_t value, std::string_view format, const NumberFormat& nf) {
    return FormatInteger(value, false, kUInt64, format, nf);
}

// [SECTION] Parsers

namespace {

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool Eat(std::string_view& text, std::string_view token) {
    if (token.empty() || text.empty() || text.front() != token.front() ||
        text.substr(0, token.size()) != token) {
        return false;
    }
    text.remove_prefix(token.size());
    return true;
}

// Optional sign, positive sign tested first; returns true for a negative sign.
bool EatSign(std::string_view& text, const NumberFormat& nf) {
    if (Eat(text, nf.positiveSign)) {
        return false;
    }
    return Eat(text, nf.negativeSign);
}

template <typename T>
ParseResult<T> ParseInteger(std::string_view text, const NumberFormat& nf) {
    bool negative = false;
    if (!text.empty() && text.front() == '-' && nf.negativeSign.size() == 1 && nf.negativeSign[0] == '-' &&
        nf.positiveSign != "-" && text.size() > 1 && IsDigit(text[1]) && IsDigit(text.back())) {
        negative = true;
        text.remove_prefix(1);
    } else if (text.empty() || !IsDigit(text.front()) || !IsDigit(text.back())) {  // blanks or a sign to take
        text = Trim(text);
        negative = EatSign(text, nf);
    }
    if (text.empty()) {
        return {};
    }
    using U = std::make_unsigned_t<T>;
    if (text.size() <= static_cast<size_t>(std::numeric_limits<T>::digits10)) {  // cannot overflow
        U value = 0;
        if (!number::ReadPlainDigits(text, value)) {
            return {};
        }
        return {negative ? static_cast<T>(U(0) - value) : static_cast<T>(value), ParseError::None};
    }
    const U limit = negative ? U(std::numeric_limits<T>::max()) + 1 : U(std::numeric_limits<T>::max());
    U value = 0;
    bool overflow = false;
    for (char c : text) {
        if (!IsDigit(c)) {
            return {};
        }
        U digit = static_cast<U>(c - '0');
        if (value > (limit - digit) / 10) {
            overflow = true;
        } else {
            value = value * 10 + digit;
        }
    }
    if (overflow) {
        return {T{}, ParseError::Overflow};
    }
    T result = negative ? static_cast<T>(U(0) - value) : static_cast<T>(value);
    return {result, ParseError::None};
}

}  // namespace

ParseResult<int32_t> ParseInt32(std::string_view text, const NumberFormat& nf) {
    return ParseInteger<int32_t>(text, nf);
}
ParseResult<int64_t> ParseInt64(std::string_view text, const NumberFormat& nf) {
    return ParseInteger<int64_t>(text, nf);
}

namespace {

// The plain form "[sign]digits[.digits][e[sign]digits]" read by from_chars in place, for
// cultures whose signs and point are the ASCII ones; false for every other text, which
// the full reader below then decides (groups, symbols, ranges).
bool HasPlainSigns(const NumberFormat& nf) {
    auto isChar = [](const std::string& s, char c) { return s.size() == 1 && s[0] == c; };
    if (!isChar(nf.decimalSeparator, '.') || !isChar(nf.negativeSign, '-') || !isChar(nf.positiveSign, '+')) {
        return false;
    }
    if (!nf.groupSeparator.empty()) {
        char g = nf.groupSeparator[0];
        if (IsDigit(g) || g == '.' || g == 'e' || g == 'E' || g == '+' || g == '-') {
            return false;
        }
    }
    return true;
}

bool ParsePlainDouble(std::string_view text, const NumberFormat& nf, double& out) {
    if (&nf != &NumberFormat::Invariant() && !HasPlainSigns(nf)) {  // the invariant culture's are
        return false;
    }
    return number::ReadPlainDouble(text, out);
}

// The quick path of the double and float readers: a text without blanks at its ends, in the
// plain form.
bool ReadPlainForm(std::string_view text, const NumberFormat& nf, double& out) {
    return !text.empty() && !IsBlank(text.front()) && !IsBlank(text.back()) &&
           ParsePlainDouble(text, nf, out);
}

// The full reader: every form the culture allows. `buf` gets the decimal's significant
// digits as "[-]0.<digits>e<exponent>" (a dropped tail kept visible to the rounding) when
// the value is read from them.
ParseResult<double> ParseDecimal(std::string_view text, const NumberFormat& nf, std::string& buf) {
    std::string_view rest = Trim(text);
    if (rest == nf.positiveInfinity) {
        return {std::numeric_limits<double>::infinity(), ParseError::None};
    }
    if (rest == nf.negativeInfinity) {
        return {-std::numeric_limits<double>::infinity(), ParseError::None};
    }
    if (rest == nf.nanSymbol) {
        return {std::numeric_limits<double>::quiet_NaN(), ParseError::None};
    }
    bool negative = EatSign(rest, nf);
    // Significant digits go into "0.<digits>e<exponent>" for from_chars.
    constexpr size_t kKeep = 800;
    buf = negative ? "-0." : "0.";
    int64_t pointPos = 0;  // decimal exponent of the digits kept so far
    bool anyDigit = false;
    bool nonZero = false;
    size_t kept = 0;
    auto takeDigit = [&](char c, bool fraction) {
        anyDigit = true;
        if (!nonZero && c == '0') {
            pointPos -= fraction ? 1 : 0;
            return;
        }
        nonZero = true;
        if (kept < kKeep) {
            buf += c;
            ++kept;
        } else if (c != '0' && buf.back() == '0') {
            buf.back() = '1';  // keeps a dropped tail visible to the rounding
        }
        pointPos += fraction ? 0 : 1;
    };
    while (!rest.empty()) {
        if (IsDigit(rest.front())) {
            takeDigit(rest.front(), false);
            rest.remove_prefix(1);
        } else if (anyDigit && Eat(rest, nf.groupSeparator)) {
        } else {
            break;
        }
    }
    if (Eat(rest, nf.decimalSeparator)) {
        while (!rest.empty() && IsDigit(rest.front())) {
            takeDigit(rest.front(), true);
            rest.remove_prefix(1);
        }
    }
    if (!anyDigit) {
        return {};
    }
    int64_t exponent = 0;
    if (!rest.empty() && (rest.front() == 'e' || rest.front() == 'E')) {
        std::string_view afterE = rest.substr(1);
        bool negExp = EatSign(afterE, nf);
        if (!afterE.empty() && IsDigit(afterE.front())) {
            while (!afterE.empty() && IsDigit(afterE.front())) {
                exponent = std::min<int64_t>(exponent * 10 + (afterE.front() - '0'), 100000);
                afterE.remove_prefix(1);
            }
            exponent = negExp ? -exponent : exponent;
            rest = afterE;
        }
    }
    if (!rest.empty()) {
        return {};
    }
    if (!nonZero) {
        return {0.0, ParseError::None};
    }
    int64_t decimalExponent = pointPos + exponent;
    if (decimalExponent > 400) {
        return {0.0, ParseError::Overflow};
    }
    if (decimalExponent < -400) {
        return {0.0, ParseError::None};
    }
    buf += 'e';
    buf += std::to_string(decimalExponent);
    double value = 0;
    auto r = std::from_chars(buf.data(), buf.data() + buf.size(), value);
    if (r.ec == std::errc::result_out_of_range) {
        if (decimalExponent > 0) {
            return {0.0, ParseError::Overflow};
        }
        return {0.0, ParseError::None};
    }
    if (std::isinf(value)) {
        return {0.0, ParseError::Overflow};
    }
    return {value == 0 ? 0.0 : value, ParseError::None};
}

}  // namespace

ParseResult<double> ParseDouble(std::string_view text, const NumberFormat& nf) {
    if (double value = 0; ReadPlainForm(text, nf, value)) {
        return {value, ParseError::None};
    }
    std::string buf;
    return ParseDecimal(text, nf, buf);
}

bool number::NarrowMidpoint(double value, std::string_view text, float& out) {
    // The library's float conversion rounds the decimal itself, once.
    const char* begin = text.data() + (!text.empty() && text.front() == '+' ? 1 : 0);
    const char* end = text.data() + text.size();
    float narrowed = 0;
    const auto r = std::from_chars(begin, end, narrowed);
    if (r.ec == std::errc::result_out_of_range) {
        if (std::fabs(value) < 1) {
            out = 0.0f;  // at most half the least float: 0, as every value too small for a float
            return true;
        }
        return false;  // at least half a unit past the largest float
    }
    if (r.ec != std::errc() || r.ptr != end) {
        return NarrowToFloat(value, out);  // no text of the plain form: the double decides
    }
    out = narrowed == 0 ? 0.0f : narrowed;
    return true;
}

bool number::ReadJsonDouble(std::string_view token, double& out) {
    double value = 0;
    // The plain reader takes nearly every token; a value it leaves (one that underflows or
    // leaves the range) is judged by the full reader, which rounds any digit count correctly.
    if (!ReadPlainDouble(token, value)) {
        const ParseResult<double> full = ParseDouble(token);
        if (!full) {
            return false;
        }
        value = full.value;
    }
    out = value == 0 && !token.empty() && token.front() == '-' ? -0.0 : value;
    return true;
}

ParseResult<float> ParseFloat(std::string_view text, const NumberFormat& nf) {
    // Rounded once, to the float nearest the decimal: the double narrowed, its text deciding
    // on a float midpoint (the plain text itself, or the digits the full reader gathered).
    float value = 0;
    bool inRange = true;
    if (double plain = 0; ReadPlainForm(text, nf, plain)) {
        inRange = number::NarrowToNearestFloat(plain, text, value);
    } else {
        std::string buf;
        const ParseResult<double> d = ParseDecimal(text, nf, buf);
        if (!d) {
            return {0.0f, d.error};
        }
        inRange = number::NarrowToNearestFloat(d.value, buf, value);
    }
    if (!inRange) {
        return {0.0f, ParseError::Overflow};
    }
    return {value, ParseError::None};
}

// [SECTION] Rounding helpers

namespace {
constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
}

double RoundHalfEven(double value, int digits) {
    assert(digits >= 0 && digits <= 15);
    if (!(std::fabs(value) < 1e16)) {
        return value;
    }
    double scaled = value * kPow10[digits];
    double r = std::round(scaled);
    if (std::fabs(scaled - std::trunc(scaled)) == 0.5) {
        r = 2.0 * std::round(scaled / 2.0);
    }
    return r / kPow10[digits];
}

double RoundAwayFromZero(double value, int digits) {
    assert(digits >= 0 && digits <= 15);
    if (!(std::fabs(value) < 1e16)) {
        return value;
    }
    return std::round(value * kPow10[digits]) / kPow10[digits];
}

// [SECTION] Decimal conversion

Decimal7Result ToDecimal7(float value) {
    constexpr int kMaxScale = 28;
    Decimal7Result result;
    if (!std::isfinite(value)) {
        return result;
    }
    double dbl = std::fabs(static_cast<double>(value));
    int binaryExponent = 0;
    std::frexp(dbl, &binaryExponent);  // dbl = m * 2^binaryExponent, m in [0.5, 1)
    if (dbl == 0 || binaryExponent < -94) {
        result.ok = true;
        return result;
    }
    if (binaryExponent > 96) {
        return result;
    }
    // Scale to 7 integer digits; 19728 / 65536 is about log10(2).
    int power = 6 - ((binaryExponent * 19728) >> 16);
    if (power >= 0) {
        power = std::min(power, kMaxScale);
        dbl *= std::pow(10.0, power);
    } else if (power != -1 || dbl >= 1e7) {
        dbl /= std::pow(10.0, -power);
    } else {
        power = 0;
    }
    if (dbl < 1e6 && power < kMaxScale) {
        dbl *= 10;
        ++power;
    }
    auto mantissa = static_cast<int64_t>(dbl);
    double fraction = dbl - static_cast<double>(mantissa);
    if (fraction > 0.5 || (fraction == 0.5 && (mantissa & 1) != 0)) {
        ++mantissa;
    }
    if (mantissa == 0) {
        result.ok = true;
        return result;
    }
    if (power < 0 && static_cast<double>(mantissa) * std::pow(10.0, -power) >= 7.9228162514264338e28) {
        return result;
    }
    while (power > 0 && mantissa % 10 == 0) {
        mantissa /= 10;
        --power;
    }
    result.value.mantissa = value < 0 ? -mantissa : mantissa;
    result.value.exponent = -power;
    result.ok = true;
    return result;
}

float CutToPlaces(float value, int places) {
    static constexpr float kStep[] = {1.0f, 0.1f, 0.01f, 0.001f, 0.0001f, 1e-5f, 1e-6f, 1e-7f};
    assert(places >= 0 && places <= 7);
    Decimal7Result d = ToDecimal7(value);
    assert(d.ok);
    int shift = d.value.exponent + places;
    float whole = 0;
    if (shift >= 0) {
        whole = static_cast<float>(static_cast<double>(d.value.mantissa) * std::pow(10.0, shift));
    } else {
        int64_t m = d.value.mantissa;
        for (int i = 0; i < -shift && m != 0; ++i) {
            m /= 10;  // toward zero
        }
        whole = static_cast<float>(m);
    }
    return whole * kStep[places];
}

namespace {

template <typename Char>
ParseResult<uint32_t> ParseHexDigits(std::basic_string_view<Char> digits) {
    ParseResult<uint32_t> result;
    if (digits.empty() || digits.size() > 8) {
        return result;
    }
    uint32_t value = 0;
    for (Char c : digits) {
        const int digit = HexDigitValue(static_cast<char32_t>(c));
        if (digit < 0) {
            return result;
        }
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    result.value = value;
    result.error = ParseError::None;
    return result;
}

}  // namespace

ParseResult<uint32_t> ParseHex(std::string_view digits) {
    return ParseHexDigits(digits);
}
ParseResult<uint32_t> ParseHex(std::u16string_view digits) {
    return ParseHexDigits(digits);
}

}  // namespace farsail
