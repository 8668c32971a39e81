// Scalar parse of the value handlers and the registry fill. The merges are in
// ValueMerge.cpp, the handlers themselves in the generated ValueHandlers.gen.cpp.
#include "data/ValueHandlers.h"

#include <cassert>

#include "platform/base/NumberFormat.h"
#include "platform/base/Utf16.h"
#include "util/StringTool.h"

namespace farsail {

namespace {

constexpr std::size_t kQuotedUnits = 80;

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The value as it may appear in an error: at most 80 UTF-16 units.
std::string Quoted(std::string_view json) {
    std::string shown = utf16::Length(json) > kQuotedUnits ? utf16::Substring(json, 0, kQuotedUnits) + "..."
                                                           : std::string(json);
    return "'" + shown + "'";
}

template <typename T>
Result<T> Checked(ParseResult<T> parsed, std::string_view json, const char* type) {
    if (parsed) {
        return parsed.value;
    }
    return Error{Quoted(json) + (parsed.error == ParseError::Overflow ? " is out of range for " : " is no ") +
                 type};
}

// Blanks, an optional sign, digits with an optional '.' fraction (".5" and "5." read like
// the runtime reads them), an optional exponent, blanks; no group separators, no named
// values (NaN, Infinity).
bool IsPlainDecimal(std::string_view text) {
    std::size_t i = 0;
    std::size_t n = text.size();
    while (i < n && IsBlank(text[i])) {
        ++i;
    }
    while (n > i && IsBlank(text[n - 1])) {
        --n;
    }
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t digits = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return false;
    }
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        std::size_t exponent = 0;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            ++i;
            ++exponent;
        }
        if (exponent == 0) {
            return false;
        }
    }
    return i == n;
}

}  // namespace

Result<std::int32_t> ParseIntValue(std::string_view json) {
    return Checked(ParseInt32(json), json, "32-bit integer");
}

Result<std::int64_t> ParseLongValue(std::string_view json) {
    return Checked(ParseInt64(json), json, "64-bit integer");
}

Result<float> ParseFloatValue(std::string_view json) {
    if (!IsPlainDecimal(json)) {
        return Error{Quoted(json) + " is no float"};
    }
    return Checked(ParseFloat(json), json, "float");
}

Result<std::string> CutTextValue(std::string_view json) {
    // The text is never quoted back: it may be a credential.
    if (utf16::Length(json) == 1) {
        return Error{"a text value of one character has no quotes to cut"};
    }
    return StringTool::CutBeginLast(json);
}

Error ValueError(std::int32_t key, const char* path, std::string_view what) {
    return Error{std::string(path) + " (" + Format(key) + "): " + std::string(what)};
}

Error MissingNode(std::int32_t key, const char* path) {
    return ValueError(key, path, "a node on its path is missing");
}

void FillValueHandlers(ValueHandlerMap& registry) {
    registry.clear();
    auto rows = ValueHandlerRows();
    registry.reserve(rows.size());
    for (const auto& row : rows) {
        [[maybe_unused]] bool added = registry.emplace(row.key, row.apply).second;
        assert(added && "a node key is registered twice");
    }
}

}  // namespace farsail
