// [numbers] Tiered amounts, percentages and one-character codes.
#include <algorithm>
#include <cassert>

#include "boot/Config.h"
#include "platform/base/NumberFormat.h"
#include "util/StringTool.h"

using farsail::Format;

namespace {

// Shortens amounts with a unit suffix, formats ratios as percentages and converts small numbers to
// and from one character. The configured language picks the units: thousands and millions for
// English, 万 and 亿 or their art-font letters otherwise. The ChangeNum overloads share the tier
// choice but differ in decimals, so the argument's type affects the text.
bool English() {
    return Config::language == Language::English;
}

// The suffix points to a string literal, so a Tier can be copied and returned freely.
struct Tier {
    uint64_t divisor = 1;
    const char* suffix = "";
};

// The tier of a non-negative amount of 100000 or more.
Tier TierOf(uint64_t num) {
    // The larger unit starts late: English keeps K up to 99999999 and uses M from 100000000, other
    // languages keep 万 up to 999999999.
    if (English()) {
        return num < 100000000 ? Tier{1000, "K"} : Tier{1000000, "M"};
    }
    return num < 1000000000 ? Tier{10000, "万"} : Tier{100000000, "亿"};
}

// Single-precision quotient cut to two decimals through its 7-digit decimal.
std::string Abbreviated(uint64_t num) {
    if (num < 100000) {
        return Format(num);
    }
    Tier tier = TierOf(num);
    // 123456 gives 12.3456 and then "12.34万", or "123.45K" in English; the decimals are cut, not
    // rounded.
    float quotient = static_cast<float>(num) / static_cast<float>(tier.divisor);
    return Format(farsail::CutToPlaces(quotient, 2)) + tier.suffix;
}

std::string Divided(int64_t num, bool english, const char* englishSuffix, const char* otherSuffix) {
    return english ? Format(num / 1000) + englishSuffix : Format(num / 10000) + otherSuffix;
}

}  // namespace

std::string StringTool::ChangeNum(uint64_t num) {
    return Abbreviated(num);
}

std::string StringTool::ChangeNum(int64_t num) {
    // Negative amounts are printed in full, since the cast would turn them into huge unsigned
    // ones.
    return num < 0 ? Format(num) : Abbreviated(static_cast<uint64_t>(num));
}

std::string StringTool::ChangeNum(int32_t num) {
    if (num < 100000) {
        return Format(num);
    }
    Tier tier = TierOf(static_cast<uint64_t>(num));
    // Integer division drops the decimals here: 123456 gives "12万", where the 64-bit overloads
    // give "12.34万".
    return Format(static_cast<uint64_t>(num) / tier.divisor) + tier.suffix;
}

farsail::Result<std::string> StringTool::ChangeNum(std::string_view num) {
    auto parsed = farsail::ParseInt64(num);
    if (!parsed) {
        return farsail::Error{"StringTool.ChangeNum: \"" + std::string(num) + "\" is not a 64-bit integer"};
    }
    return ChangeNum(*parsed);
}

std::string StringTool::ChangeNumW(int64_t num) {
    return num < 100000 ? Format(num) : Divided(num, English(), "K", "万");
}

std::string StringTool::ChangeNumWArt(int64_t num) {
    return num < 100000 ? Format(num) : Divided(num, English(), "k", "w");
}

std::string StringTool::ChangeNumTenWArt(int64_t num) {
    return num < 1000000 ? Format(num) : Divided(num, English(), "k", "w");
}

std::string StringTool::ChangeNumTenWArtCut(int64_t num) {
    // The mirror of ChangeNumTenWArt for losses: only amounts of -1000000 or lower are shortened,
    // so -1000000 gives "-100w", or "-1000k" in English.
    return num > -1000000 ? Format(num) : Divided(num, English(), "k", "w");
}

std::string StringTool::ToPTC(double num) {
    // Exact 1 and 0 must be tested first, or the limits below would show them as "99.99%" and
    // "0.01%". Those limits keep an almost full or almost empty share from reading as complete or
    // nothing.
    if (num == 1) {
        return "100%";
    }
    if (num == 0) {
        return "0";
    }
    if (num > static_cast<double>(0.9999f)) {
        return "99.99%";
    }
    if (num < static_cast<double>(0.0001f)) {
        return "0.01%";
    }
    return Format(num * 100, "F2") + "%";
}

std::string StringTool::ModifyToPercent(float num) {
    std::string text = Format(num * 100.0f);
    // Cuts at the decimal point without rounding, so 12.7 shows as "12%". Text without a point is
    // kept whole.
    return text.substr(0, text.find('.')) + "%";
}

std::string StringTool::ModifyToPercentKeepNum(float num, int few) {
    assert(few >= 0 && few <= 15 && "ModifyToPercentKeepNum: decimals outside 0..15");
    // Caps the ratio at 1, so 1.5 shows as "100%"; there is no lower cap.
    float percent = std::min(num, 1.0f) * 100.0f;
    return Format(farsail::RoundHalfEven(static_cast<double>(percent), std::clamp(few, 0, 15))) + "%";
}

std::string StringTool::IntToOneChar(int num) {
    if (num <= 9) {
        return Format(num);
    }
    if (num <= 35) {
        // 10 to 35 map to a to z and 36 to 61 to A to Z; a number above 61 gives an empty string.
        return std::string(1, static_cast<char>('a' + (num - 10)));
    }
    if (num <= 61) {
        return std::string(1, static_cast<char>('A' + (num - 36)));
    }
    return {};
}

int StringTool::OneCharToInt(std::string_view num) {
    if (num.empty()) {
        return 0;
    }
    char c = num[0];
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a';
    }
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    return 0;
}

uint64_t StringTool::TouLong(uint32_t num) {
    return num;
}

uint64_t StringTool::TouLong(int32_t num) {
    // Widening to signed 64 bits first extends the sign, so -1 becomes 18446744073709551615.
    return static_cast<uint64_t>(static_cast<int64_t>(num));
}

bool StringTool::IsFloat(farsail::NullableText value) {
    return value.has_value() && farsail::ParseFloat(*value).has_value();
}
