/*
 * Converts between UTF-8 and UTF-16 one code point at a time, with DecodeUtf8 reading and
 * AppendUtf8 writing. Length counts units while walking the bytes, but indexing, cutting and
 * searching build a full UTF-16 copy on each call, so their cost grows with the whole text.
 * Mending walks the text with one shared routine, first to measure and then to write. The
 * functions keep no state between calls.
 */
#include "platform/base/Utf16.h"

namespace farsail::utf16 {

// Reads the first byte unchecked, so pos must lie inside the text. Each call moves pos by at least
// one byte, which is what ends the callers' loops.
char32_t DecodeUtf8(std::string_view text, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    // Smallest code point that needs this many bytes. C0 80 decodes to 0, below 0x80, so this
    // overlong form is rejected at the end.
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++pos;
        return 0xFFFD;
    }
    // A text ending in E2 86 gives one U+FFFD for both bytes, not one for each.
    if (pos + extra >= text.size()) {
        // Not enough bytes left: consume what continues and report one replacement.
        size_t i = pos + 1;
        while (i < text.size() && (byte(i) & 0xC0) == 0x80) {
            ++i;
        }
        pos = i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        unsigned char b = byte(pos + k);
        if ((b & 0xC0) != 0x80) {
            // The byte that broke the sequence is left for the next call: E2 41 42 reads as
            // U+FFFD, "A", "B".
            pos += k;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    pos += extra + 1;
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0xFFFD;
    }
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) {
        cp = 0xFFFD;
    }
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // U+2195 splits into 2, 6 and 0x15, written as E2 86 95.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp <= 0x10FFFF) {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        // Recurses only once, since U+FFFD takes the three-byte branch.
        AppendUtf8(out, 0xFFFD);
    }
}

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Calls run(start, length) for each stretch of the text that stays as it is and mend()
// for each sequence that becomes U+FFFD, in order.
template <typename Run, typename Mend>
void WalkMend(std::string_view text, Run&& run, Mend&& mend) {
    size_t pos = 0;
    size_t kept = 0;  // start of the stretch kept so far
    while (pos < text.size()) {
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const size_t at = pos;
        // A U+FFFD properly encoded in the text decodes to the same value as bad input, so the
        // bytes are compared to keep it inside the stretch.
        if (DecodeUtf8(text, pos) == 0xFFFD && text.substr(at, pos - at) != kReplacement) {
            run(kept, at - kept);
            mend();
            kept = pos;
        }
    }
    run(kept, text.size() - kept);
}

}  // namespace

Utf8Mend MeasureMend(std::string_view text) {
    Utf8Mend measured;
    // For the bytes 61 FF 62 the stretches add 1 and 1 and the replacement 3: 5 bytes, 1 replaced.
    WalkMend(
        text, [&](size_t, size_t length) { measured.bytes += length; },
        [&] {
            measured.bytes += kReplacement.size();
            ++measured.replaced;
        });
    return measured;
}

// The measurement must come from this same text: a replaced count of 0 returns a plain copy
// without looking for bad sequences.
std::string MendUtf8(std::string_view text, const Utf8Mend& measured) {
    if (measured.replaced == 0) {
        return std::string(text);
    }
    std::string out;
    out.reserve(measured.bytes);
    WalkMend(
        text, [&](size_t start, size_t length) { out.append(text.substr(start, length)); },
        [&] { out.append(kReplacement); });
    return out;
}

std::u16string FromUtf8(std::string_view text) {
    std::u16string out;
    // Enough for any input, as a code point never has more UTF-16 units than UTF-8 bytes.
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = DecodeUtf8(text, pos);
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600 here, whose upper bits give D83D and whose low ten bits give
            // DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string ToUtf8(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char16_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            char32_t cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            AppendUtf8(out, cp);
            ++i;
        } else {
            AppendUtf8(out, u);  // lone surrogates become U+FFFD
        }
    }
    return out;
}

size_t Length(std::string_view text) {
    size_t n = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        unsigned char b = static_cast<unsigned char>(text[pos]);
        if (b < 0x80) {
            ++pos;
            ++n;
            continue;
        }
        char32_t cp = DecodeUtf8(text, pos);
        // Counts as FromUtf8 would produce: a pair above U+FFFF, otherwise one unit, also for a
        // replacement.
        n += cp >= 0x10000 ? 2 : 1;
    }
    return n;
}

char16_t CharAt(std::string_view text, size_t index) {
    std::u16string units = FromUtf8(text);
    return index < units.size() ? units[index] : u'\0';
}

std::string Substring(std::string_view text, size_t start, size_t count) {
    std::u16string units = FromUtf8(text);
    // Needed before substr, which throws when start is past the end.
    if (start >= units.size()) {
        return {};
    }
    return ToUtf8(std::u16string_view(units).substr(start, count));
}

size_t IndexOf(std::string_view text, std::string_view needle, size_t from) {
    std::u16string hay = FromUtf8(text);
    std::u16string pin = FromUtf8(needle);
    // A from equal to the length is let through, so an empty needle is still found at the end.
    if (from > hay.size()) {
        return npos;
    }
    size_t at = hay.find(pin, from);
    return at == std::u16string::npos ? npos : at;
}

size_t LastIndexOf(std::string_view text, std::string_view needle) {
    std::u16string hay = FromUtf8(text);
    std::u16string pin = FromUtf8(needle);
    size_t at = hay.rfind(pin);
    return at == std::u16string::npos ? npos : at;
}

std::string UnitToUtf8(char16_t unit) {
    std::string out;
    AppendUtf8(out, unit);
    return out;
}

size_t MendSurrogates(char* text, size_t size) {
    size_t mended = 0;
    // Written as i + 2 < size because size - 2 would wrap around for texts shorter than two bytes.
    for (size_t i = 0; i + 2 < size; ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const auto second = static_cast<unsigned char>(text[i + 1]);
        const auto third = static_cast<unsigned char>(text[i + 2]);
        // ED followed by 80..9F encodes ordinary characters up to U+D7FF, so the second byte
        // decides.
        if (lead == 0xED && second >= 0xA0 && second <= 0xBF && third >= 0x80 && third <= 0xBF) {
            text[i] = static_cast<char>(0xEF);
            text[i + 1] = static_cast<char>(0xBF);
            text[i + 2] = static_cast<char>(0xBD);
            ++mended;
            i += 2;
        }
    }
    return mended;
}

}  // namespace farsail::utf16
