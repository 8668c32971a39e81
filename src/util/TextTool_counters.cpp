// [counters] Counter texts, counter lists, flag bits, Chinese numerals, durations and
// date-times.
#include <algorithm>
#include <array>
#include <cassert>

#include "platform/base/Limits.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/TextSplit.h"
#include "platform/base/Utf16.h"
#include "platform/engine/Log.h"
#include "util/GameTime.h"
#include "util/TextTool.h"

using farsail::Error;

namespace {

// Symbol for each value 0..69; shared with the server character for character.
constexpr std::string_view kNumIndex =
    "0123456789"
    "abcdefghijklmnopqrstuvwxyz"
    "!#$%&"
    "P"
    "()*+,-.:;<=>?@"
    "ABCDEFGHI"
    "KLMNO";
// A symbol's position is its value, so adding, removing or moving one changes the meaning of
// stored counters. The check catches a changed count, but not a changed order.
static_assert(kNumIndex.size() == 70);

// NumCount: symbol -> value; -1 for characters that are not symbols.
std::array<int, 128>& NumCount() {
    // Every slot is -1 until InitNumCount runs, so readers must make sure that it has run.
    static std::array<int, 128> table = [] {
        std::array<int, 128> t{};
        t.fill(-1);
        return t;
    }();
    return table;
}

bool g_numCountFilled = false;

Error IndexError(std::string_view operation, int index) {
    return Error{"TextTool." + std::string(operation) + ": counter index " + farsail::Format(index) +
                 " outside 0.." + farsail::Format(farsail::limits::kMaxCounterIndex)};
}

// Indexed by the digit itself, 0 to 9; entry 0 also serves as the joining 零 and as the text for
// the number zero.
constexpr std::string_view kDigits[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};

// One group of four digits (1..9999) read with 千, 百, 十; one 零 for each gap
// between non-zero digits, none at the end.
std::string ReadGroup(int group) {
    static constexpr int kPlace[] = {1000, 100, 10, 1};
    static constexpr std::string_view kUnit[] = {"千", "百", "十", ""};
    std::string out;
    bool gap = false;
    for (int i = 0; i < 4; ++i) {
        int digit = group / kPlace[i] % 10;
        if (digit == 0) {
            // A zero counts as a gap only once something has been written, which drops leading
            // zeros. The 零 is written when the next non-zero digit arrives, so trailing zeros
            // leave none: 1020 gives 一千零二十, and 1002 gives 一千零二.
            gap = !out.empty();
            continue;
        }
        if (gap) {
            out += "零";
            gap = false;
        }
        out += kDigits[digit];
        out += kUnit[i];
    }
    return out;
}

std::string Duration(int value, int per, const char* larger, const char* smaller) {
    std::string smallUnit = StringTool::ChangeTextStr(smaller);
    // Below one larger unit, only the smaller one is shown, so 0 still gives a text. From there on
    // a zero remainder is left out: with per = 24, 48 shows just 2 larger units, while 49 shows 2
    // larger and 1 smaller.
    if (value > -per && value < per) {
        return farsail::Format(value % per) + smallUnit;
    }
    std::string out = farsail::Format(value / per) + StringTool::ChangeTextStr(larger);
    if (value % per != 0) {
        out += farsail::Format(value % per) + smallUnit;
    }
    return out;
}

}  // namespace

// The list is built on the first call and lives as long as the program, so the returned reference
// stays valid.
const std::vector<std::string>& TextTool::NumIndex() {
    static const std::vector<std::string> symbols = [] {
        std::vector<std::string> out;
        for (char c : kNumIndex) {
            out.emplace_back(1, c);
        }
        return out;
    }();
    return symbols;
}

void TextTool::InitNumCount() {
    std::array<int, 128>& table = NumCount();
    for (size_t value = 0; value < kNumIndex.size(); ++value) {
        int& slot = table[static_cast<unsigned char>(kNumIndex[value])];
        // Only empty slots are written, so calling this again leaves the table unchanged.
        if (slot < 0) {
            slot = static_cast<int>(value);
        }
    }
    g_numCountFilled = true;
}

// Reads the counter at a UTF-16 position, the same unit StringSetOne writes in. A position past
// the end and a character that is no symbol both read as 0, so a short text behaves as if padded
// with zeros. The symbol table is filled on first use.
int TextTool::StringGetOne(std::string_view str, int index) {
    if (!g_numCountFilled) {
        InitNumCount();
    }
    if (index < 0) {
        farsail::engine::Log::Warning("TextTool.StringGetOne: negative counter index " +
                                      farsail::Format(index));
        return 0;
    }
    char16_t unit = farsail::utf16::CharAt(str, static_cast<size_t>(index));
    // The table has 128 slots, so a unit of 128 or more has to be turned away before it is used as
    // an index.
    if (static_cast<size_t>(index) >= farsail::utf16::Length(str) || unit >= 128) {
        return 0;
    }
    return std::max(NumCount()[unit], 0);
}

TextTool::Parsed<std::string> TextTool::StringSetOne(std::string_view str, int index, int num) {
    // The upper bound also limits how far the padding below can lengthen the text.
    if (index < 0 || index > farsail::limits::kMaxCounterIndex) {
        return IndexError("StringSetOne", index);
    }
    if (num < 0) {
        return Error{"TextTool.StringSetOne: negative counter value " + farsail::Format(num)};
    }
    std::u16string units = farsail::utf16::FromUtf8(str);
    size_t at = static_cast<size_t>(index);
    if (units.size() < at + 1) {
        // Pads with '0', the symbol for zero, so the counters in between read as 0. Setting index
        // 4 of "12" to 10 first gives "12000" and then "1200a".
        units.resize(at + 1, u'0');
    }
    // Values of 70 and above have no symbol and are stored as '0'.
    units[at] = num < static_cast<int>(kNumIndex.size()) ? static_cast<char16_t>(kNumIndex[num]) : u'0';
    return farsail::utf16::ToUtf8(units);
}

// Reads item `index` of a list separated by "|". A missing item, or one that IsNum rejects, counts
// as 0; an item that IsNum accepts but ParseInt32 refuses is an error, so a stored count is not
// silently turned into 0.
TextTool::Parsed<int> TextTool::StringGetOneCont(std::string_view str, int index) {
    if (index < 0) {
        farsail::engine::Log::Warning("TextTool.StringGetOneCont: negative counter index " +
                                      farsail::Format(index));
        return 0;
    }
    std::vector<std::string_view> items = farsail::text::Split(str, u'|');
    if (static_cast<size_t>(index) >= items.size()) {
        return 0;
    }
    std::string_view item = items[static_cast<size_t>(index)];
    if (!StringTool::IsNum(item)) {
        return 0;
    }
    auto value = farsail::ParseInt32(item);
    if (!value) {
        return Error{"TextTool.StringGetOneCont: counter \"" + std::string(item) + "\" (item " +
                     farsail::Format(index) + ") does not fit 32 bits"};
    }
    return *value;
}

TextTool::Parsed<std::string> TextTool::StringSetOneCont(std::string_view str, int index, int num) {
    if (index < 0 || index > farsail::limits::kMaxCounterIndex) {
        return IndexError("StringSetOneCont", index);
    }
    std::vector<std::string_view> items = farsail::text::Split(str, u'|');
    std::string value = farsail::Format(num);
    size_t at = static_cast<size_t>(index);
    if (at < items.size()) {
        // The item becomes a view into `value`, which must therefore live until Join has copied
        // it.
        items[at] = value;
        return farsail::text::Join(items, "|");
    }
    std::string out(str);
    // Fills the positions between the last item and the new one with zeros: setting index 4 of
    // "5|7" to 9 gives "5|7|0|0|9".
    for (size_t i = items.size(); i < at; ++i) {
        out += "|0";
    }
    out += "|" + value;
    return out;
}

bool TextTool::IntGetOne(int n, int index) {
    assert(index >= 0 && index <= 30 && "IntGetOne: flag index outside 0..30");
    if (index < 0 || index > 31) {
        return false;
    }
    // Shifts the unsigned form, so a negative n is read as its plain bit pattern. For n = 5
    // (binary 101), index 2 is set and index 1 is not.
    return ((static_cast<uint32_t>(n) >> index) & 1u) != 0;
}

// Reads each group of four digits with ReadGroup and appends the group's unit. The largest int has
// 21 in the top group, so no group exceeds the four digits ReadGroup can take.
std::string TextTool::NumberToChinese(int number) {
    assert(number >= 0 && "NumberToChinese: negative number");
    if (number <= 0) {
        return std::string(kDigits[0]);
    }
    // Groups of four digits from the top: 亿, 万, units.
    const int groups[] = {number / 100000000, number / 10000 % 10000, number % 10000};
    static constexpr std::string_view kGroupUnit[] = {"亿", "万", ""};
    std::string out;
    bool skipped = false;  // a zero group after a non-zero one
    for (int i = 0; i < 3; ++i) {
        if (groups[i] == 0) {
            skipped = skipped || !out.empty();
            continue;
        }
        // A 零 joins two groups when a whole group between them was zero or when the lower one
        // lacks its thousands digit. 100001000 gives 一亿零一千, and 100010 gives 十万零一十.
        if (!out.empty() && (skipped || groups[i] < 1000)) {
            out += kDigits[0];
        }
        skipped = false;
        out += ReadGroup(groups[i]);
        out += kGroupUnit[i];
    }
    constexpr std::string_view kOneTen = "一十";
    // Only a leading 一十 is shortened: 15 reads 十五, but 115 keeps 一百一十五. The erase removes the
    // UTF-8 bytes of 一, not one byte.
    if (out.compare(0, kOneTen.size(), kOneTen) == 0) {
        out.erase(0, kDigits[1].size());
    }
    return out;
}

std::string TextTool::HourTurnToDays(int hour) {
    return Duration(hour, 24, "天", "小时");
}

std::string TextTool::MinTurnToHour(int Min) {
    return Duration(Min, 60, "小时", "分钟");
}

std::string TextTool::ToMStr(int64_t size) {
    // 1048576 is 1024 * 1024, so 1572864 bytes give "1.5M".
    float megabytes = static_cast<float>(size) * (1.0f / 1048576.0f);
    return farsail::Format(megabytes, "F1") + "M";
}

namespace {

// The Unix seconds of the first and the last whole second the date-times can hold.
constexpr int64_t kFirstDateTimeSecond =
    (farsail::kMinTicks - farsail::kUnixEpochTicks) / farsail::kTicksPerSecond;
// The division drops any part of a second, so this is the last second that begins inside the
// range.
constexpr int64_t kLastDateTimeSecond =
    (farsail::kMaxTicks - farsail::kUnixEpochTicks) / farsail::kTicksPerSecond;

}  // namespace

TextTool::Parsed<farsail::DateTime> TextTool::ToDateTime(int64_t time) {
    // The range is tested in seconds before the conversion, so no value outside the limits reaches
    // the date arithmetic.
    if (time < kFirstDateTimeSecond || time > kLastDateTimeSecond) {
        return Error{"ToDateTime: " + farsail::Format(time) +
                     " seconds after 1970 lie outside the date-times of the years 1 to 9999"};
    }
    // Despite the callee's name, the value handed over is in seconds, as the limits above are.
    return GameTime::GetDateTimeFrom1970Ticks(time);
}
