#pragma once
// The one JSON parse of the program. Every text from outside (server replies, pushes,
// local files, the engine's bundle indexes and templates) goes through it with a depth
// and a size cap, so a hostile text can neither exhaust the stack nor the memory.
#include <cstdint>
#include <string_view>

#include <rapidjson/document.h>

#include "platform/base/Limits.h"
#include "platform/base/Result.h"

namespace farsail {

// Deepest array/object nesting of the text (strings are skipped correctly).
size_t JsonDepth(std::string_view text);

// Calls visit(i) for each byte i of `text` outside JSON strings (quotes and escapes are
// string bytes); visit returns the index of the last byte it took (i, or further on).
template <class Visit>
void ForEachOutsideStrings(std::string_view text, Visit visit) {
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
            continue;
        }
        i = visit(i);
    }
}

// Rewrites in place every "\u" escape of a lone surrogate (a high one not followed by an
// escaped low one, a low one not preceded by an escaped high one) as "\uFFFD", the same six
// bytes, so that every reader takes it as U+FFFD, the rule of the UTF-16 helpers. An escaped
// backslash before "u" is no escape. The count rewritten.
size_t MendLoneSurrogateEscapes(char* text, size_t size);

// How the parse takes a number past the double range (one that rounds to ±infinity:
// "1e309", "2e308", a 400-digit integer).
enum class HugeNumbers : uint8_t {
    Refuse,  // the parse fails: "Number too big to be stored in double."
    // The number reads as a NaN placeholder (plain JSON has no NaN), for a reader that
    // refuses it only where it reads it. A text that fails further on fails with the
    // refusal of its first such number, the first fault of the text.
    AsNaN,
};

// Parses into `doc`; refuses texts nested deeper than maxDepth or larger than maxBytes.
// Every number reads as its correctly rounded value (number::ReadJsonDouble; an integer of
// at most 64 bits as that integer), whatever its length or exponent ("0e999999" is 0,
// "1.7976931348623158e308" the largest double); one past the double range is refused
// ("Number too big to be stored in double."). A lone surrogate escape, high or low, reads
// as U+FFFD.
Result<void> ParseJsonBounded(std::string_view text, rapidjson::Document& doc,
                              size_t maxDepth = limits::kMaxJsonDepth,
                              size_t maxBytes = limits::kMaxDownloadBytes);
// The same, a number past the double range taken as `huge` says.
Result<void> ParseJsonBounded(std::string_view text, rapidjson::Document& doc, HugeNumbers huge,
                              size_t maxDepth = limits::kMaxJsonDepth,
                              size_t maxBytes = limits::kMaxDownloadBytes);

// The same for a text that must be one JSON object.
Result<void> ParseJsonObject(std::string_view text, rapidjson::Document& doc,
                             size_t maxDepth = limits::kMaxJsonDepth,
                             size_t maxBytes = limits::kMaxDownloadBytes);

}  // namespace farsail
