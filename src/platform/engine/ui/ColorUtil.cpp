/*
 * Turns colour text into Color values and back, and measures how many bytes UTF-8 text takes in
 * GB2312. Parsing branches on the first character: '#' leads to hex digits, anything else to a
 * search of the name table. The byte count runs the text through an iconv converter held per
 * thread, so threads share no conversion state, but each call must leave the converter reset for
 * the next one.
 */
#include "platform/engine/ui/ColorUtil.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Graphic.h"

namespace farsail::engine::ui {

namespace {

struct NamedColor {
    const char* name;
    Color color;
};

// Names must be written in lower case, since ParseHtmlColor folds only the input. Note that
// "green" is the half-bright shade, while "lime" is full green.
constexpr NamedColor kNamed[] = {
    {"red", {1, 0, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"blue", {0, 0, 1, 1}},
    {"darkblue", {0, 0, 160 / 255.0f, 1}},
    {"lightblue", {173 / 255.0f, 216 / 255.0f, 230 / 255.0f, 1}},
    {"purple", {128 / 255.0f, 0, 128 / 255.0f, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"lime", {0, 1, 0, 1}},
    {"fuchsia", {1, 0, 1, 1}},
    {"white", {1, 1, 1, 1}},
    {"silver", {192 / 255.0f, 192 / 255.0f, 192 / 255.0f, 1}},
    {"grey", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
    {"gray", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
    {"black", {0, 0, 0, 1}},
    {"orange", {1, 165 / 255.0f, 0, 1}},
    {"brown", {165 / 255.0f, 42 / 255.0f, 42 / 255.0f, 1}},
    {"maroon", {128 / 255.0f, 0, 0, 1}},
    {"green", {0, 128 / 255.0f, 0, 1}},
    {"olive", {128 / 255.0f, 128 / 255.0f, 0, 1}},
    {"navy", {0, 0, 128 / 255.0f, 1}},
    {"teal", {0, 128 / 255.0f, 128 / 255.0f, 1}},
    {"aqua", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
};

// Folds ASCII letters only and ignores the locale, so other bytes compare exactly.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    if (text[0] != '#') {
        for (const NamedColor& named : kNamed) {
            std::string_view name(named.name);
            // Equal lengths are required first, which rules out prefix matches and keeps text[i]
            // in range below.
            if (name.size() != text.size()) {
                continue;
            }
            bool same = true;
            for (size_t i = 0; i < name.size() && same; ++i) {
                same = Lower(text[i]) == name[i];
            }
            if (same) {
                return named.color;
            }
        }
        return std::nullopt;
    }
    std::string_view hex = text.substr(1);
    std::vector<int> digits;
    for (char c : hex) {
        int d = farsail::HexDigitValue(static_cast<unsigned char>(c));
        if (d < 0) {
            return std::nullopt;
        }
        digits.push_back(d);
    }
    // Dividing by the largest digit value maps the full range onto 0 to 1: "#F80" gives 15/15,
    // 8/15 and 0/15, the same colour as "#FF8800", because 136/255 equals 8/15.
    auto channel = [](int value, int max) { return static_cast<float>(value) / static_cast<float>(max); };
    switch (digits.size()) {
        case 3:
        case 4: {
            Color c{channel(digits[0], 15), channel(digits[1], 15), channel(digits[2], 15), 1};
            if (digits.size() == 4) {
                c.a = channel(digits[3], 15);
            }
            return c;
        }
        case 6:
        case 8: {
            // Joins two digits into one byte, high digit first: "80" becomes 8 * 16 + 0 = 128. The
            // index counts digits, hence the steps of two.
            auto pair = [&](size_t i) { return digits[i] * 16 + digits[i + 1]; };
            Color c{channel(pair(0), 255), channel(pair(2), 255), channel(pair(4), 255), 1};
            if (digits.size() == 8) {
                c.a = channel(pair(6), 255);
            }
            return c;
        }
        // A lone "#" ends up here too, with no digits.
        default:
            return std::nullopt;
    }
}

bool TryParseHtmlString(std::string_view text, Color& color) {
    std::optional<Color> parsed = ParseHtmlColor(text);
    if (!parsed) {
        return false;
    }
    // Assigned only after a successful parse, so a caller can preset a default colour.
    color = *parsed;
    return true;
}

std::string ToHtmlStringRGB(Color color) {
    Color32 c = Color32::From(color);
    // Room for six digits and the terminator; alpha is dropped.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", c.r, c.g, c.b);
    return buf;
}

std::string ToHtmlStringRGBA(Color color) {
    Color32 c = Color32::From(color);
    char buf[10];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return buf;
}

namespace {

// One encoder per thread, opened on first use (opening costs far more than a name).
struct Gb2312Encoder {
    iconv_t cd = iconv_open("GB2312", "UTF-8");
    // A failed iconv_open returns -1 rather than a null handle, and that value must not be closed.
    ~Gb2312Encoder() {
        if (cd != reinterpret_cast<iconv_t>(-1)) {
            iconv_close(cd);
        }
    }
};

}  // namespace

// Counts output bytes without keeping the text. An ASCII letter, a Chinese character that GB2312
// holds and a four-byte emoji give 1 + 2 + 1 = 4.
size_t Gb2312ByteLength(std::string_view utf8) {
    thread_local Gb2312Encoder encoder;
    iconv_t cd = encoder.cd;
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        kEngineLog.Error("GB2312 encoder is not available; counting UTF-8 bytes");
        return utf8.size();
    }
    size_t total = 0;
    // iconv takes a non-const input pointer but only reads through it.
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char buffer[256];
    while (inLeft > 0) {
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
        // Added before the result is examined, because iconv may have written some characters
        // before it stopped with an error.
        total += sizeof buffer - outLeft;
        if (rc != static_cast<size_t>(-1)) {
            continue;
        }
        // The output buffer is full. iconv has already advanced the input pointer, so the next
        // pass resumes there and reuses the buffer.
        if (errno == E2BIG) {
            continue;
        }
        // Unencodable or malformed: one replacement byte, skip the code point (or byte).
        total += 1;
        // iconv leaves the input pointer at the character it stopped on, whose lead byte tells its
        // UTF-8 length: 0xE4 means three bytes, 0xF0 four.
        auto lead = static_cast<unsigned char>(*in);
        size_t skip = lead < 0x80           ? 1
                      : (lead >> 5) == 0x6  ? 2
                      : (lead >> 4) == 0xE  ? 3
                      : (lead >> 3) == 0x1E ? 4
                                            : 1;
        // Text that ends inside a character is counted byte by byte, and the loop below must not
        // read past the end.
        if (errno == EINVAL || skip > inLeft) {
            skip = 1;
        }
        for (size_t i = 1; i < skip; ++i) {
            // A byte that is no continuation byte may start the next valid character, so only the
            // lead byte is skipped.
            if ((static_cast<unsigned char>(in[i]) & 0xC0) != 0x80) {
                skip = 1;
                break;
            }
        }
        in += skip;
        inLeft -= skip;
    }
    char* out = buffer;
    size_t outLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &out, &outLeft);  // flushes and resets the shift state
    total += sizeof buffer - outLeft;
    return total;
}

}  // namespace farsail::engine::ui
