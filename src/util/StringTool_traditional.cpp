// [traditional Chinese] The simplified-to-traditional conversion, on ICU's transform.
#include <cstdint>
#include <memory>

#include <unicode/translit.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>

#include "platform/base/Utf16.h"
#include "platform/engine/Log.h"
#include "util/StringTool.h"

namespace {

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// UTF-16 units of the character that starts at `at`: 2 for a surrogate pair, 1 otherwise
// (a lone surrogate counts alone).
size_t WidthAt(std::u16string_view units, size_t at) {
    return IsHighSurrogate(units[at]) && at + 1 < units.size() && IsLowSurrogate(units[at + 1]) ? 2 : 1;
}

// Whether every character of `result` has the length of the character of `source` at the
// same place, so that the two line up character by character.
bool LinesUp(std::u16string_view source, std::u16string_view result) {
    if (source.size() != result.size()) {
        return false;
    }
    for (size_t at = 0; at < source.size();) {
        const size_t width = WidthAt(source, at);
        if (WidthAt(result, at) != width) {
            return false;
        }
        at += width;
    }
    return true;
}

// ICU's simplified-to-traditional transform, built once per thread (a transform object is
// not shared between threads); null when ICU lacks it, which is logged once.
const icu::Transliterator* Traditional() {
    thread_local const std::unique_ptr<icu::Transliterator> transform = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(
            icu::Transliterator::createInstance("Simplified-Traditional", UTRANS_FORWARD, status));
        if (U_FAILURE(status) || !made) {
            farsail::engine::Log::Error(std::string("ICU has no Simplified-Traditional transform: ") +
                                        u_errorName(status));
            return std::unique_ptr<icu::Transliterator>();
        }
        return made;
    }();
    return transform.get();
}

std::u16string ToTraditionalUnits(std::u16string_view units) {
    const icu::Transliterator* transform = Traditional();
    if (transform == nullptr || units.size() > static_cast<size_t>(INT32_MAX)) {
        return std::u16string(units);
    }
    icu::UnicodeString text(units.data(), static_cast<int32_t>(units.size()));
    transform->transliterate(text);
    return std::u16string(text.getBuffer(), static_cast<size_t>(text.length()));
}

}  // namespace

namespace farsail {

std::string TransformKeepingLength(std::string_view text,
                                   const std::function<std::u16string(std::u16string_view)>& transform) {
    const std::u16string units = utf16::FromUtf8(text);
    if (units.empty()) {
        return std::string();
    }
    std::u16string whole = transform(units);
    if (LinesUp(units, whole)) {
        return utf16::ToUtf8(whole);
    }
    std::u16string out;
    out.reserve(units.size());
    for (size_t at = 0; at < units.size();) {
        const size_t width = WidthAt(units, at);
        const std::u16string_view one = std::u16string_view(units).substr(at, width);
        const std::u16string alone = transform(one);
        out += alone.size() == width ? std::u16string_view(alone) : one;
        at += width;
    }
    return utf16::ToUtf8(out);
}

}  // namespace farsail

std::string StringTool::ToTraditional(std::string_view origin) {
    return farsail::TransformKeepingLength(origin, ToTraditionalUnits);
}
