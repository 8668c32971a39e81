// RegexTool: number colouring and "\uXXXX" unescaping.
//
// ChangeNumColor works on a list of segments instead of writing placeholder
// characters into the text: an item that has been coloured becomes a sealed
// segment that later, shorter items cannot match into, which is what the
// placeholders were for, without any character the description could hold
// and without a limit on the number of items.
#include <algorithm>
#include <cassert>

#include "platform/base/NumberFormat.h"
#include "platform/base/Utf16.h"
#include "platform/engine/Log.h"
#include "util/ColorTool.h"
#include "util/RegexTool.h"

namespace {

farsail::Regex MustCompile(std::string_view pattern) {
    auto compiled = farsail::Regex::Compile(pattern);
    assert(compiled.ok() && "built-in pattern compiles");
    return std::move(*compiled);
}

struct Segment {
    std::string text;
    int item = -1;  // index into the item list once sealed, -1 while plain
};

// Splits every plain segment at the occurrences of items[index], left to right.
void Seal(std::vector<Segment>& segments, const std::vector<std::string>& items, int index) {
    const std::string& item = items[static_cast<size_t>(index)];
    std::vector<Segment> out;
    out.reserve(segments.size() + 2);
    for (Segment& segment : segments) {
        if (segment.item >= 0) {
            out.push_back(std::move(segment));
            continue;
        }
        size_t from = 0;
        for (size_t at = segment.text.find(item); at != std::string::npos;
             at = segment.text.find(item, from)) {
            if (at > from) {
                out.push_back({segment.text.substr(from, at - from), -1});
            }
            out.push_back({item, index});
            from = at + item.size();
        }
        if (from < segment.text.size()) {
            out.push_back({segment.text.substr(from), -1});
        }
    }
    segments = std::move(out);
}

}  // namespace

const std::vector<std::string> RegexTool::spcstr = {"‡", "㉿", "☋", "☍", "☌", "◪", "◔", "@",  "↕",
                                                    "↔", "⊱",  "⋛", "⋌", "⋚", "⊰", "¬", "￢", "▔",
                                                    "†", "◮",  "◁", "☝", "☞", "◑", "♂", "☀",  "¤"};

namespace {
// Built at first use, so that callers running during start-up never meet an unbuilt pattern.
const farsail::Regex& EscapePattern() {
    static const farsail::Regex pattern = MustCompile(R"((?i)\\[uU]([0-9a-f]{4}))");
    return pattern;
}
}  // namespace

const farsail::Regex RegexTool::regutf8 = EscapePattern();

std::string RegexTool::ChangeNumColor(std::string_view str) {
    if (str.empty() || str.find("<color") != std::string_view::npos) {
        return std::string(str);
    }
    static const farsail::Regex percent = MustCompile("[0-9]+(.[0-9]+)?%");
    static const farsail::Regex integer = MustCompile("[0-9]+");
    static const farsail::Regex decimal = MustCompile("[0-9]+[.][0-9]+");
    static const farsail::Regex bracket = MustCompile("[[].*?[]]");

    std::vector<std::vector<std::string>> found;
    for (const farsail::Regex* pattern : {&percent, &decimal, &integer, &bracket}) {
        auto matches = pattern->FindAll(str);
        if (!matches) {
            farsail::engine::Log::Error("ChangeNumColor: " + matches.error());
            return std::string(str);
        }
        std::vector<std::string> texts;
        for (const farsail::RegexMatch& m : *matches) {
            texts.emplace_back(m.Group(str));
        }
        found.push_back(std::move(texts));
    }
    const std::vector<std::string>& percents = found[0];

    std::vector<std::string> red = percents;
    red.insert(red.end(), found[1].begin(), found[1].end());
    for (const std::string& number : found[2]) {
        bool partOfPercent = std::any_of(percents.begin(), percents.end(), [&](const std::string& p) {
            return std::string_view(p).substr(0, p.size() - 1) == number;
        });
        if (!partOfPercent) {
            red.push_back(number);
        }
    }
    std::stable_sort(red.begin(), red.end(), [](const std::string& a, const std::string& b) {
        return farsail::utf16::Length(a) > farsail::utf16::Length(b);
    });

    std::vector<std::string> items = red;
    items.insert(items.end(), found[3].begin(), found[3].end());
    std::vector<Segment> segments{{std::string(str), -1}};
    for (size_t k = 0; k < items.size(); ++k) {
        Seal(segments, items, static_cast<int>(k));
    }

    std::string out;
    out.reserve(str.size() * 2);
    for (const Segment& segment : segments) {
        if (segment.item < 0) {
            out += segment.text;
        } else if (static_cast<size_t>(segment.item) < red.size()) {
            out += ColorTool::ChangeRed(segment.text);
        } else {
            out += ColorTool::ChangeOrange(segment.text);
        }
    }
    return out;
}

std::string RegexTool::ToUTF8(std::string_view str) {
    auto matches = EscapePattern().FindAll(str);
    if (!matches) {
        farsail::engine::Log::Error("ToUTF8: " + matches.error());
        return std::string(str);
    }
    if (matches->empty()) {
        return std::string(str);
    }
    std::u16string units;
    units.reserve(str.size());
    size_t from = 0;
    for (const farsail::RegexMatch& m : *matches) {
        units += farsail::utf16::FromUtf8(str.substr(from, m.Begin() - from));
        std::string_view digits = m.Group(str, 1);
        // The pattern matched four hexadecimal digits.
        units.push_back(static_cast<char16_t>(farsail::ParseHex(digits).value));
        from = m.End();
    }
    units += farsail::utf16::FromUtf8(str.substr(from));
    return farsail::utf16::ToUtf8(units);
}

namespace {

// The UTF-16 unit of the four hexadecimal digits at `at`, when there are four.
bool HexUnit(std::string_view str, size_t at, char16_t& unit) {
    if (at + 4 > str.size()) {
        return false;
    }
    const farsail::ParseResult<uint32_t> value = farsail::ParseHex(str.substr(at, 4));
    if (!value) {
        return false;
    }
    unit = static_cast<char16_t>(*value);
    return true;
}

}  // namespace

std::string RegexTool::ToUTF8Json(std::string_view str) {
    std::string out;
    out.reserve(str.size());
    size_t i = 0;
    while (i < str.size()) {
        if (str[i] != '\\' || i + 1 >= str.size()) {
            out.push_back(str[i++]);
            continue;
        }
        char16_t unit = 0;
        if (str[i + 1] != 'u' || !HexUnit(str, i + 2, unit)) {
            // Any other escape (\\ \" \n ...) is copied whole, so its second
            // character never starts an escape of its own.
            out.append(str.substr(i, 2));
            i += 2;
            continue;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            char16_t low = 0;
            if (i + 12 <= str.size() && str[i + 6] == '\\' && str[i + 7] == 'u' && HexUnit(str, i + 8, low) &&
                low >= 0xDC00 && low <= 0xDFFF) {
                farsail::utf16::AppendUtf8(out, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (low - 0xDC00));
                i += 12;
                continue;
            }
        }
        const bool keep = unit < 0x20 || unit == '"' || unit == '\\' || (unit >= 0xD800 && unit <= 0xDFFF);
        if (keep) {
            out.append(str.substr(i, 6));
        } else {
            farsail::utf16::AppendUtf8(out, unit);
        }
        i += 6;
    }
    return out;
}
