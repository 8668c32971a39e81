/*
 * Supplies the non-template half of the mapper: number text for WriteValue, and the parse step and
 * error messages that FromJson and ReadValue return.
 */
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
    // 3 formats as "3" and becomes "3.0"; 1e20 gives "1E+20", which a suffix would break.
    if (text.find_first_of(".E") == std::string::npos) {
        text += ".0";
    }
    // RawValue copies the text unchecked, so NaN and the infinities must have returned above.
    w.RawValue(text.data(), text.size(), rapidjson::kNumberType);
}

}  // namespace

void WriteFloat(JsonWriter& w, float value) {
    WriteNumberText(w, value);
}
void WriteDouble(JsonWriter& w, double value) {
    WriteNumberText(w, value);
}

// Recurses to the root first, so every parent must still be alive; index 2 under key "items" gives
// "$.items[2]".
std::string JsonPath::Render() const {
    std::string head = parent != nullptr ? parent->Render() : std::string("$");
    // An empty map key has a parent, so it still renders, as "$.".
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

// A NaN in doc marks an out-of-range number, which ReadValue must test for before using it.
Result<void> ParseForReading(std::string_view text, rapidjson::Document& doc) {
    return ParseJsonBounded(text, doc, HugeNumbers::AsNaN);
}

}  // namespace farsail::json
