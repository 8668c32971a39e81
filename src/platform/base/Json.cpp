#include "platform/base/Json.h"

#include <algorithm>
#include <string>

#include <rapidjson/error/en.h>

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

Result<void> ParseJsonBounded(std::string_view text, rapidjson::Document& doc, size_t maxDepth,
                              size_t maxBytes) {
    if (text.size() > maxBytes) {
        return Error{"json: text of " + std::to_string(text.size()) + " bytes exceeds the limit"};
    }
    if (JsonDepth(text) > maxDepth) {
        return Error{"json: nesting deeper than " + std::to_string(maxDepth)};
    }
    doc.Parse(text.data(), text.size());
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
