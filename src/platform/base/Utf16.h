#pragma once
// UTF-16 code-unit view of UTF-8 text.
//
// Text is stored as UTF-8 everywhere; wherever the game counts, indexes or cuts
// text it does so in UTF-16 code units, so "アイ" has length 2 and "😀" length 2.
// Every such count goes through these helpers. Indexes past the end are clamped
// by the callers' own rules; these functions never throw on bad UTF-8: an
// invalid byte reads as U+FFFD, a lone surrogate is written back as U+FFFD.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace farsail::utf16 {

inline constexpr size_t npos = static_cast<size_t>(-1);

// UTF-8 -> UTF-16 code units (invalid bytes become U+FFFD).
std::u16string FromUtf8(std::string_view text);
// UTF-16 code units -> UTF-8 (lone surrogates become U+FFFD).
std::string ToUtf8(std::u16string_view units);

// Number of UTF-16 code units of the text.
size_t Length(std::string_view text);

// Code unit at index (0 when out of range).
char16_t CharAt(std::string_view text, size_t index);

// Substring by code units: [start, start + count), count clamped to the end.
// A cut inside a surrogate pair keeps the lone half, written as U+FFFD.
std::string Substring(std::string_view text, size_t start, size_t count = npos);

// Index of needle in code units, from the code unit `from` on; npos when absent.
size_t IndexOf(std::string_view text, std::string_view needle, size_t from = 0);
size_t LastIndexOf(std::string_view text, std::string_view needle);

// Calls fn(char16_t unit, size_t index) for every code unit in order.
template <typename Fn>
void ForEachUnit(std::string_view text, Fn&& fn) {
    std::u16string units = FromUtf8(text);
    for (size_t i = 0; i < units.size(); ++i) {
        fn(units[i], i);
    }
}

// One code unit as UTF-8 (a lone surrogate gives U+FFFD).
std::string UnitToUtf8(char16_t unit);

// Replaces in place every encoded surrogate (bytes ED A0..BF xx, which a JSON escape
// of a lone surrogate decodes to) by U+FFFD, the same three bytes long. The count replaced.
size_t MendSurrogates(char* text, size_t size);
inline size_t MendSurrogates(std::string& text) {
    return MendSurrogates(text.data(), text.size());
}

// Mending text to valid UTF-8: every invalid sequence and encoded surrogate becomes U+FFFD,
// exactly as ToUtf8(FromUtf8(text)) gives it, without a UTF-16 copy. MeasureMend reads the
// text once for the mended length and the count of replacements (none: the text is clean,
// a U+FFFD of its own kept); MendUtf8 writes the mended text in one pass into room reserved
// for exactly that length.
struct Utf8Mend {
    size_t bytes = 0;
    size_t replaced = 0;
};
Utf8Mend MeasureMend(std::string_view text);
std::string MendUtf8(std::string_view text, const Utf8Mend& measured);
inline std::string MendUtf8(std::string_view text) {
    return MendUtf8(text, MeasureMend(text));
}

// Decodes one code point at byte offset `pos`, advancing pos; U+FFFD on bad input.
char32_t DecodeUtf8(std::string_view text, size_t& pos);
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace farsail::utf16
