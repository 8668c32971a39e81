// [rich text] Colour and size wrappers, tag removal, line wrapping and the
// neutralising of players' texts.
#include <cassert>

#include "boot/Config.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/Utf16.h"
#include "platform/engine/Log.h"
#include "util/RegexTool.h"
#include "util/StringTool.h"

namespace {

std::string Wrap(std::string_view open, std::string_view str) {
    std::string out;
    out.reserve(open.size() + str.size() + 8);
    out += open;
    out += str;
    out += "</color>";
    return out;
}

bool StartsAt(const std::u16string& text, size_t at, std::u16string_view prefix) {
    return at <= text.size() && text.size() - at >= prefix.size() &&
           std::u16string_view(text).substr(at, prefix.size()) == prefix;
}

// Length of the colour tag that starts at `at` (up to and including its '>'),
// 0 when no complete opening or closing colour tag starts there.
size_t ColourTagAt(const std::u16string& text, size_t at) {
    if (!StartsAt(text, at, u"<color") && !StartsAt(text, at, u"</colo")) {
        return 0;
    }
    size_t close = text.find(u'>', at);
    return close == std::u16string::npos ? 0 : close - at + 1;
}

}  // namespace

const std::array<std::string, 6> StringTool::typecolor = {"e5e5e5",   "6cd973",   "7C8DFFFF",
                                                          "E37AFFFF", "FFC162FF", "FF5151FF"};

std::string StringTool::ChangeColor(std::string_view str, std::string_view color) {
    return Wrap("<color=#" + std::string(color) + ">", str);
}

std::string StringTool::ChangeSize(std::string_view str, int32_t size) {
    return "<size=" + farsail::Format(size) + ">" + std::string(str) + "</size>";
}

std::string StringTool::ChangeSize(int32_t str, int32_t size) {
    return ChangeSize(farsail::Format(str), size);
}

std::string StringTool::ChangeColorByQuality(std::string_view str, uint32_t quality) {
    assert(quality >= 1 && quality <= typecolor.size() && "quality is 1 to 6");
    return ChangeColor(str, typecolor[quality - 1]);
}

std::string StringTool::ChangeColorByType(std::string_view str, std::string_view /*itemId*/, int32_t type) {
    assert(type >= 1 && type <= static_cast<int32_t>(typecolor.size()) && "type is 1 to 6");
    return ChangeColor(str, typecolor[static_cast<size_t>(type - 1)]);
}

std::string StringTool::ChangeColorByIndex(std::string_view str, int32_t index) {
    switch (index) {
        case 0:
            return ChangeOne(str);
        case 1:
            return ChangeTwo(str);
        case 2:
            return ChangeThree(str);
        default:
            return std::string(str);
    }
}

std::string StringTool::ChangeGreyColor(std::string_view str) {
    return Wrap("<color=#898989>", str);
}
std::string StringTool::ChangeGrey(std::string_view str) {
    return Wrap("<color=#7E7E7E>", str);
}
std::string StringTool::ChangeGreenColor(std::string_view str) {
    return Wrap("<color=#ade2a7>", str);
}
std::string StringTool::ChangeGreenColor1(std::string_view str) {
    return Wrap("<color=#009159>", str);
}
std::string StringTool::ChangeGreenColor2(std::string_view str) {
    return Wrap("<color=#06A500>", str);
}
std::string StringTool::ChangeGreen1Color(std::string_view str) {
    return Wrap("<color=#00FF01FF>", str);
}
std::string StringTool::ChangeQingColor(std::string_view str) {
    return Wrap("<color=#9094A7FF>", str);
}
std::string StringTool::ChangeWhiteColor(std::string_view str) {
    return Wrap("<color=#FFFFFFFF>", str);
}
std::string StringTool::ChangeRedColor(std::string_view str) {
    return Wrap("<color=#ff7679>", str);
}
std::string StringTool::ChangeYellowColor(std::string_view str) {
    return Wrap("<color=#fff68d>", str);
}
std::string StringTool::ChangeYellowName(std::string_view str) {
    return Wrap("<color=#ef8803>", str);
}
std::string StringTool::ChangeYellowColor02(std::string_view str) {
    return Wrap("<color=#ef8803>", str);
}
std::string StringTool::ChangeBlueColor(std::string_view str) {
    return Wrap("<color=#7689ff>", str);
}
std::string StringTool::ChangeBlueColor1(std::string_view str) {
    return Wrap("<color=#373f63>", str);
}
std::string StringTool::ChangeBuleColor(std::string_view str) {
    return Wrap("<color=#9FC8FFFF>", str);
}
std::string StringTool::ChangeBrownColor(std::string_view str) {
    return Wrap("<color=#433313>", str);
}
std::string StringTool::ChangePupleColor(std::string_view str) {
    return Wrap("<color=#d776ff>", str);
}
std::string StringTool::ChangeOrangeColor(std::string_view str) {
    return Wrap("<color=#ffb376>", str);
}
std::string StringTool::ChangeFadeColor(std::string_view str) {
    return Wrap("<color=#00000000>", str);
}
std::string StringTool::ChangeOne(std::string_view str) {
    return Wrap("<color=#FFFD7BFF>", str);
}
std::string StringTool::ChangeTwo(std::string_view str) {
    return Wrap("<color=#85CDFFFF>", str);
}
std::string StringTool::ChangeThree(std::string_view str) {
    return Wrap("<color=#81FF97FF>", str);
}

std::string StringTool::RemoveColor(farsail::NullableText str) {
    if (!str) {
        return {};
    }
    if (str->empty()) {
        return std::string(*str);
    }
    // One scan; a tag found is removed everywhere at once, and the scan looks
    // again at the same place, so adjacent tags all go. A "<color" without a
    // '>' is left as text.
    std::u16string text = farsail::utf16::FromUtf8(*str);
    size_t i = 0;
    while (i < text.size()) {
        size_t length = ColourTagAt(text, i);
        if (length == 0) {
            ++i;
            continue;
        }
        std::u16string tag = text.substr(i, length);
        std::u16string rest;
        rest.reserve(text.size());
        size_t from = 0;
        for (size_t at = text.find(tag); at != std::u16string::npos; at = text.find(tag, from)) {
            rest.append(text, from, at - from);
            from = at + tag.size();
        }
        rest.append(text, from, std::u16string::npos);
        text = std::move(rest);
    }
    return farsail::utf16::ToUtf8(text);
}

std::string StringTool::RemoveRichText(std::string_view str) {
    static const farsail::Result<farsail::Regex> pattern =
        farsail::Regex::Compile(R"(<([a-z]+)[ ]*.*?>(.*?)</\1>)");
    assert(pattern.ok());
    auto replaced =
        pattern->Replace(str, [str](const farsail::RegexMatch& m) { return std::string(m.Group(str, 2)); });
    if (!replaced) {
        farsail::engine::Log::Error("RemoveRichText: " + replaced.error());
        return std::string(str);
    }
    return std::move(*replaced);
}

std::string StringTool::InsertLine(std::string_view str, int32_t online) {
    assert(online >= 2 && "at least two visible characters per line");
    const size_t perLine = static_cast<size_t>(online);
    const bool english = Config::language == Language::English;
    std::u16string text = farsail::utf16::FromUtf8(str);
    size_t due = perLine;
    size_t lineStart = 0;
    for (size_t i = 0; i < text.size() && due < text.size(); ++i) {
        // Colour tags are not visible characters: skip them and push the break on.
        while (text.size() - i >= 7) {
            size_t length = ColourTagAt(text, i);
            if (length == 0) {
                break;
            }
            i += length;
            due += length;
        }
        if (i >= text.size() || due >= text.size()) {
            break;
        }
        if (i + 1 != due) {
            continue;
        }
        // A closing tag right after the line's last character stays on the line.
        if (text.size() - i > 9 && StartsAt(text, i + 1, u"</color>")) {
            i += 8;
            due += 8;
        }
        // A line never ends with '【' or with '【' and one more character, unless
        // that would leave the line empty.
        size_t at = due;
        if (text[at - 1] == u'【') {
            at -= 1;
        } else if (text[at - 2] == u'【') {
            at -= 2;
        }
        if (at <= lineStart) {
            at = due;
        }
        if (english) {
            size_t space = text.find(u' ', at);
            at = space == std::u16string::npos ? text.size() : space;
        }
        if (at >= text.size()) {
            break;  // the break would be the text's last character
        }
        text.insert(at, 1, u'\n');
        lineStart = at + 1;
        due = lineStart + perLine;
        i = at;  // the walk goes on with the first character of the new line
    }
    return farsail::utf16::ToUtf8(text);
}

namespace farsail {

std::string StripRichTextTags(std::string_view text) {
    static const Result<Regex> tag =
        Regex::Compile(R"(</?(?:color|size|b|i|material|quad)\b[^>]*>)", RegexOptions{.ignoreCase = true});
    assert(tag.ok());
    std::string out(text);
    // Removing a tag can join the text around it into a new tag ("<co<b>lor=red>"):
    // repeat until nothing is left to remove. Every round shortens the text.
    while (true) {
        auto stripped = tag->Replace(out, [](const RegexMatch&) { return std::string(); });
        if (!stripped) {
            // The budget ran out on a hostile text: show no markup at all.
            engine::Log::Warning("rich text: " + stripped.error() + "; '<' and '>' dropped");
            std::string plain;
            for (char c : out) {
                if (c != '<' && c != '>') {
                    plain.push_back(c);
                }
            }
            return plain;
        }
        if (stripped->size() == out.size()) {
            return out;
        }
        out = std::move(*stripped);
    }
}

}  // namespace farsail
