#include "platform/base/JsonMapper.h"

#include <cmath>

#include "platform/base/NumberFormat.h"

namespace farsail::json {

namespace {

template <class F>
void WriteNumberText(JsonWriter& w, F value) {
    if (std::isnan(value)) {
        w.String("NaN");
        return;
    }
    if (std::isinf(value)) {
        w.String(value > 0 ? "Infinity" : "-Infinity");
        return;
    }
    std::string text = Format(value, "R");
    if (text.find_first_of(".E") == std::string::npos) {
        text += ".0";
    }
    w.RawValue(text.data(), text.size(), rapidjson::kNumberType);
}

}  // namespace

void WriteFloat(JsonWriter& w, float value) {
    WriteNumberText(w, value);
}
void WriteDouble(JsonWriter& w, double value) {
    WriteNumberText(w, value);
}

std::string JsonPath::Render() const {
    std::string head = parent != nullptr ? parent->Render() : std::string("$");
    if (parent == nullptr && key.empty() && !isIndex) {
        return head;
    }
    return isIndex ? head + "[" + std::to_string(index) + "]" : head + "." + std::string(key);
}

std::string Expected(const JsonPath& path, std::string_view what) {
    return "json: " + path.Render() + ": expected " + std::string(what);
}

std::string TooBig(const JsonPath& path, std::string_view type) {
    return "json: " + path.Render() + ": Number too big to be stored in " + std::string(type) + ".";
}

Result<void> ParseForReading(std::string_view text, rapidjson::Document& doc) {
    bool numberTooBig = false;
    Result<void> parsed = ParseJsonBounded(text, doc, numberTooBig);
    if (parsed || !numberTooBig) {
        return parsed;
    }
    // Once more over a copy in which each such number is "NaN". A 'N' or 'I' of the text
    // itself outside strings is no JSON (and would read as a placeholder): the first error stands.
    std::string copy;
    copy.reserve(text.size());
    size_t kept = 0;
    bool stray = false;
    ForEachOutsideStrings(text, [&](size_t i) {
        const char c = text[i];
        if (c == 'N' || c == 'I') {
            stray = true;
        }
        if (c != '-' && (c < '0' || c > '9')) {
            return i;
        }
        size_t end = i + 1;
        while (end < text.size() &&
               std::string_view("0123456789+-.eE").find(text[end]) != std::string_view::npos) {
            ++end;
        }
        if (NumberBeyondDoubleRange(text.substr(i, end - i))) {
            copy.append(text, kept, i - kept);
            copy += "NaN";
            kept = end;
        }
        return end - 1;
    });
    if (stray || kept == 0) {
        return parsed;
    }
    copy.append(text, kept);
    MendLoneSurrogateEscapes(copy.data(), copy.size());
    rapidjson::Document again;
    again.Parse<rapidjson::kParseNanAndInfFlag>(copy.data(), copy.size());
    if (again.HasParseError()) {
        return parsed;
    }
    doc.Swap(again);
    return Ok();
}

}  // namespace farsail::json
