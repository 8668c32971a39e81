#include "platform/base/Json.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <rapidjson/error/en.h>

#include "platform/base/NumberFormat.h"

namespace farsail {

size_t JsonDepth(std::string_view text) {
    size_t depth = 0;
    size_t deepest = 0;
    ForEachOutsideStrings(text, [&](size_t i) {
        const char c = text[i];
        if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
        return i;
    });
    return deepest;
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

size_t MendLoneSurrogateEscapes(char* text, size_t size) {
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
            std::memcpy(text + i + 2, "FFFD", 4);
            ++mended;
        }
        i += 6;
    }
    return mended;
}

Result<void> ParseJsonBounded(std::string_view text, rapidjson::Document& doc, size_t maxDepth,
                              size_t maxBytes) {
    if (text.size() > maxBytes) {
        return Error{"json: text of " + std::to_string(text.size()) + " bytes exceeds the limit"};
    }
    if (JsonDepth(text) > maxDepth) {
        return Error{"json: nesting deeper than " + std::to_string(maxDepth)};
    }
    doc.Parse(text.data(), text.size());
    if (doc.HasParseError() && doc.GetParseError() == rapidjson::kParseErrorStringUnicodeSurrogateInvalid) {
        std::string mended(text);
        if (MendLoneSurrogateEscapes(mended.data(), mended.size()) > 0) {
            doc.Parse(mended.data(), mended.size());
        }
    }
    if (doc.HasParseError()) {
        return Error{std::string("json: ") + rapidjson::GetParseError_En(doc.GetParseError()) +
                     " at offset " + std::to_string(doc.GetErrorOffset())};
    }
    return Ok();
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
