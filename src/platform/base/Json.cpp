#include "platform/base/Json.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include "platform/base/Concat.h"
#include "platform/base/NumberFormat.h"

namespace farsail {

namespace {

// The length of the number token at text[at] ('-' or a digit) and whether its decimal
// magnitude (the exponent of its leading digit) reaches 308, the least a number read as
// ±infinity has.
size_t NumberToken(std::string_view text, size_t at, bool& huge) {
    size_t i = at;
    if (i < text.size() && text[i] == '-') {
        ++i;
    }
    int64_t leading = -1;  // decimal exponent of the leading digit, before the exponent part
    bool nonZero = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (nonZero || text[i] != '0') {
            nonZero = true;
            ++leading;
        }
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            if (!nonZero && text[i] == '0') {
                --leading;
            } else {
                nonZero = true;
            }
        }
    }
    int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negative = text[i] == '-';
            ++i;
        }
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            exponent = std::min<int64_t>(exponent * 10 + (text[i] - '0'), 1000000);
        }
        exponent = negative ? -exponent : exponent;
    }
    huge = nonZero && leading + exponent >= 308;
    return std::max<size_t>(i - at, 1);
}

// One pass over the text outside strings: the nesting depth, and the offsets and lengths
// of the number tokens that may lie past the double range.
struct Survey {
    size_t depth = 0;
    std::vector<std::pair<size_t, size_t>> hugeNumbers;
};

Survey SurveyText(std::string_view text, bool numbers) {
    Survey survey;
    size_t depth = 0;
    ForEachOutsideStrings(text, [&](size_t i) {
        const char c = text[i];
        if (c == '[' || c == '{') {
            survey.depth = std::max(survey.depth, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        } else if (numbers && (c == '-' || (c >= '0' && c <= '9'))) {
            bool huge = false;
            const size_t length = NumberToken(text, i, huge);
            if (huge) {
                survey.hugeNumbers.emplace_back(i, length);
            }
            return i + length - 1;
        }
        return i;
    });
    return survey;
}

// Takes the one number of a token parsed alone.
struct NumberCatch : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, NumberCatch> {
    double value = 0;
    bool Double(double d) {
        value = d;
        return true;
    }
};

}  // namespace

size_t JsonDepth(std::string_view text) {
    return SurveyText(text, false).depth;
}

bool NumberBeyondDoubleRange(std::string_view token) {
    rapidjson::MemoryStream memory(token.data(), token.size());
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(memory);
    NumberCatch number;
    rapidjson::Reader reader;
    const rapidjson::ParseResult read = reader.Parse(stream, number);
    return read.Code() == rapidjson::kParseErrorNumberTooBig || (read && !std::isfinite(number.value));
}

namespace {

// The code unit of the four hex digits at text[at..at+4), or -1.
int HexUnit(const char* text, size_t size, size_t at) {
    if (at + 4 > size) {
        return -1;
    }
    const ParseResult<uint32_t> unit = ParseHex(std::string_view(text + at, 4));
    return unit ? static_cast<int>(*unit) : -1;
}

bool IsHigh(int unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLow(int unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

namespace {

// The lone surrogate escapes of the text, each rewritten as "\uFFFD" when `mend` is set.
template <bool mend, class Char>
size_t LoneSurrogateEscapes(Char* text, size_t size) {
    size_t mended = 0;
    size_t i = 0;
    while (i < size) {
        const void* hit = std::memchr(text + i, '\\', size - i);
        if (hit == nullptr) {
            break;
        }
        i = static_cast<size_t>(static_cast<const char*>(hit) - text);
        if (i + 1 >= size || text[i + 1] != 'u') {
            i += 2;  // another escape (an escaped backslash among them)
            continue;
        }
        const int unit = HexUnit(text, size, i + 2);
        if (IsHigh(unit) && i + 7 < size && text[i + 6] == '\\' && text[i + 7] == 'u' &&
            IsLow(HexUnit(text, size, i + 8))) {
            i += 12;  // a pair
            continue;
        }
        if (IsHigh(unit) || IsLow(unit)) {
            if constexpr (mend) {
                std::memcpy(text + i + 2, "FFFD", 4);
            }
            ++mended;
        }
        i += 6;
    }
    return mended;
}

}  // namespace

size_t MendLoneSurrogateEscapes(char* text, size_t size) {
    return LoneSurrogateEscapes<true>(text, size);
}

Result<void> ParseJsonBounded(std::string_view text, rapidjson::Document& doc, bool& numberTooBig,
                              size_t maxDepth, size_t maxBytes) {
    numberTooBig = false;
    if (text.size() > maxBytes) {
        return Error{"json: text of " + std::to_string(text.size()) + " bytes exceeds the limit"};
    }
    const Survey survey = SurveyText(text, true);
    if (survey.depth > maxDepth) {
        return Error{"json: nesting deeper than " + std::to_string(maxDepth)};
    }
    // The parser itself stops at a lone high surrogate escape but turns a lone low one into
    // ill-formed UTF-8: both are mended on a copy before the parse.
    if (LoneSurrogateEscapes<false>(text.data(), text.size()) > 0) {
        std::string mended(text);
        MendLoneSurrogateEscapes(mended.data(), mended.size());
        doc.Parse(mended.data(), mended.size());
    } else {
        doc.Parse(text.data(), text.size());
    }
    if (doc.HasParseError()) {
        numberTooBig = doc.GetParseError() == rapidjson::kParseErrorNumberTooBig;
        return Error{std::string("json: ") + rapidjson::GetParseError_En(doc.GetParseError()) +
                     " at offset " + std::to_string(doc.GetErrorOffset())};
    }
    // The parser reads a number just past the range ("2e308") as ±infinity, which no JSON
    // number stands for: refused as the grammar refuses "1e309".
    for (const auto& [at, length] : survey.hugeNumbers) {
        if (NumberBeyondDoubleRange(text.substr(at, length))) {
            numberTooBig = true;
            return Error{Concat("json: ", rapidjson::GetParseError_En(rapidjson::kParseErrorNumberTooBig),
                                " at offset ", std::to_string(at))};
        }
    }
    return Ok();
}

Result<void> ParseJsonBounded(std::string_view text, rapidjson::Document& doc, size_t maxDepth,
                              size_t maxBytes) {
    bool numberTooBig = false;
    return ParseJsonBounded(text, doc, numberTooBig, maxDepth, maxBytes);
}

Result<void> ParseJsonObject(std::string_view text, rapidjson::Document& doc, size_t maxDepth,
                             size_t maxBytes) {
    if (Result<void> parsed = ParseJsonBounded(text, doc, maxDepth, maxBytes); !parsed) {
        return parsed;
    }
    if (!doc.IsObject()) {
        return Error{"json: not an object"};
    }
    return Ok();
}

}  // namespace farsail
