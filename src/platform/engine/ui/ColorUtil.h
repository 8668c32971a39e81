#pragma once
// Colour and text-encoding helpers of the interface kit.
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace farsail::engine::ui {

// Reads "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits of either case) or one of
// the named colours (case-insensitive): red, cyan, blue, darkblue, lightblue, purple,
// yellow, lime, fuchsia, white, silver, grey, gray, black, orange, brown, maroon,
// green, olive, navy, teal, aqua, magenta. Missing alpha is opaque. Anything else
// (no '#' before digits, other lengths, other characters) fails and gives nothing.
std::optional<Color> ParseHtmlColor(std::string_view text);
// The flag form: true and `color` set on success, false and `color` untouched otherwise.
bool TryParseHtmlString(std::string_view text, Color& color);
// "RRGGBB" / "RRGGBBAA" of a colour, upper-case hex.
std::string ToHtmlStringRGB(Color color);
std::string ToHtmlStringRGBA(Color color);

// Bytes of the text in GB2312; characters GB2312 cannot hold count one byte each
// (the encoder writes '?' for them), as do malformed UTF-8 bytes.
size_t Gb2312ByteLength(std::string_view utf8);

}  // namespace farsail::engine::ui
