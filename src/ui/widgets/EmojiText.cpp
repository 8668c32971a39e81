/*
 * Turns emoji names in a text into placeholder glyphs and covers those glyphs with pictures when
 * the mesh is built. BuildEmojiIndexDict fills the shared table and raises a generation number;
 * Refresh compares that number and the source text with its cached ones and, if either differs,
 * remakes the layout text together with the list of placeholder positions. Measuring and mesh
 * building both get their string from emojiText, so they work on the same glyphs. The mesh build
 * must call it before it reads m_placed, because that call is what brings the list up to date.
 */
#include "ui/widgets/EmojiText.h"

#include <algorithm>
#include <vector>

#include "platform/base/AssetSource.h"
#include "platform/base/Concat.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/PlatformService.h"
#include "platform/base/Utf16.h"
#include "platform/engine/Log.h"
#include "util/RegexTool.h"

using farsail::engine::Log;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::ui::TextGenerator;
using farsail::engine::ui::UICharInfo;
using farsail::engine::ui::UIVertex;
using farsail::engine::ui::VertexHelper;

namespace {

constexpr const char* kEmojiList = "other/emoji";
constexpr std::string_view kOpen = "【";
constexpr std::string_view kClose = "】";
// Raised every time the shared table is rebuilt, so cached layout texts are made again.
uint64_t g_tableGeneration = 0;

// Compiled once, on first use. A null result makes Refresh treat the text as plain. At least one
// ASCII letter or digit is needed, so "【】" is no match.
const farsail::Regex* EmojiPattern() {
    static const farsail::Result<farsail::Regex> pattern = farsail::Regex::Compile("【[a-z0-9A-Z]+】");
    return pattern.ok() ? &pattern.value() : nullptr;
}

const farsail::Regex* FileNamePattern() {
    static const farsail::Result<farsail::Regex> pattern =
        farsail::Regex::Compile(R"((\[)([a-z0-9A-Z]+)(\]))");
    return pattern.ok() ? &pattern.value() : nullptr;
}

// The pieces are views into text, which must outlive them. Empty pieces are kept, so field numbers
// stay fixed: "a", tab, tab, "b" gives three fields.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(sep, start);
        out.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) {
            return out;
        }
        start = at + 1;
    }
}

}  // namespace

// ---------------------------------------------------------------- the shared table

void EmojiText::BuildEmojiIndexDict() {
    m_EmojiIndexDict.clear();
    // Raised before the load can fail, so texts laid out with the old table are remade even when
    // the new one stays empty.
    ++g_tableGeneration;
    std::optional<std::string> list =
        farsail::PlatformService<farsail::AssetSource>::Get().LoadBuiltinText(kEmojiList);
    if (!list || list->empty()) {
        Log::Warning(farsail::Concat("EmojiText: the emoji list \"", kEmojiList, "\" is missing or empty"));
        return;
    }
    const farsail::Regex* namePattern = FileNamePattern();
    std::vector<std::string_view> lines = Split(*list, '\n');
    // Starts at 1 to pass over the header; the log adds 1 because people count lines from 1.
    for (size_t n = 1; n < lines.size(); ++n) {
        std::string_view line = lines[n];
        // Splitting at the line feed leaves the carriage return of a CRLF ending, which would
        // otherwise stay in the last field.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            continue;
        }
        const std::string where = farsail::Concat("EmojiText: \"", kEmojiList, "\" line ",
                                                  farsail::Format(static_cast<int32_t>(n + 1)));
        std::vector<std::string_view> fields = Split(line, '\t');
        if (fields.size() < 7) {
            Log::Warning(where + " has fewer than 7 fields; skipped");
            continue;
        }
        float values[4];
        bool parsed = true;
        for (int k = 0; k < 4; ++k) {
            farsail::ParseResult<float> v = farsail::ParseFloat(fields[static_cast<size_t>(3 + k)]);
            // Once one field fails, parsed stays false and the whole line is dropped below.
            parsed = parsed && v.has_value();
            values[k] = parsed ? *v : 0;
        }
        if (!parsed) {
            Log::Warning(where + " holds a rectangle that is not four numbers; skipped");
            continue;
        }
        std::string name(fields[1]);
        // Refresh looks up the whole match with its brackets, so the key must have the same form:
        // "[a]" is stored as "【a】".
        if (namePattern != nullptr) {
            farsail::Result<std::string> replaced =
                namePattern->Replace(name, [&name](const farsail::RegexMatch& m) {
                    return std::string(kOpen) + std::string(m.Group(name, 2)) + std::string(kClose);
                });
            if (replaced.ok()) {
                name = std::move(replaced.value());
            }
        }
        if (!m_EmojiIndexDict.emplace(name, EmojiInfo{values[0], values[1], values[2], values[3]}).second) {
            Log::Warning(where + " repeats the emoji " + name + "; the first entry is kept");
        }
    }
}

std::string EmojiText::LookupName(std::string_view match) {
    // Guards the unsigned subtraction below, which would wrap for a match shorter than the two
    // brackets.
    if (match.size() < kOpen.size() + kClose.size()) {
        return std::string(match);
    }
    std::string_view inner = match.substr(kOpen.size(), match.size() - kOpen.size() - kClose.size());
    const bool numeric = inner.size() >= 2 &&
                         std::all_of(inner.begin(), inner.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!numeric) {
        return std::string(match);
    }
    farsail::ParseResult<int32_t> n = farsail::ParseInt32(inner);
    char letter = 0;
    // The name holds digits only, so a failed parse means that the number does not fit 32 bits.
    if (!n.has_value()) {
        letter = 'V';
    } else if (*n >= 10 && *n <= 35) {
        // 12 + 87 is 99, the code of 'c', so "【12】" is looked up as "【c】"; in the next range 36 +
        // 29 is 65, 'A'. A number outside both, such as 99, is returned unchanged.
        letter = static_cast<char>(*n + 87);
    } else if (*n >= 36 && *n <= 61) {
        letter = static_cast<char>(*n + 29);
    } else {
        return std::string(match);
    }
    return std::string(kOpen) + letter + std::string(kClose);
}

// ---------------------------------------------------------------- layout text

void EmojiText::Refresh() const {
    // m_fresh forces the first build; after that a changed text or a rebuilt table does.
    if (m_fresh && m_source == GetText() && m_generation == g_tableGeneration) {
        return;
    }
    m_source = GetText();
    m_generation = g_tableGeneration;
    m_fresh = true;
    m_layout.clear();
    m_placed.clear();
    const farsail::Regex* pattern = EmojiPattern();
    farsail::Result<std::vector<farsail::RegexMatch>> matches =
        pattern != nullptr && !m_EmojiIndexDict.empty()
            ? pattern->FindAll(m_source)
            : farsail::Result<std::vector<farsail::RegexMatch>>(std::vector<farsail::RegexMatch>{});
    if (!matches.ok() || matches->empty()) {
        m_layout = m_source;
        return;
    }
    std::string_view source = m_source;
    size_t copied = 0;
    // Counted in UTF-16 units, not bytes, to match the index of the generator's characters. For
    // "hi【a】【b】" with both names known the placeholders start at 2 and 5, as each takes 3 units.
    size_t units = 0;  // UTF-16 length of m_layout
    for (const farsail::RegexMatch& m : *matches) {
        auto it = m_EmojiIndexDict.find(LookupName(m.Group(source)));
        if (it == m_EmojiIndexDict.end()) {
            // copied is not moved here, so the unknown name is taken over as text with the next
            // piece or with the tail.
            continue;
        }
        std::string_view before = source.substr(copied, m.Begin() - copied);
        m_layout.append(before);
        units += farsail::utf16::Length(before);
        // Stores a copy of the rectangle, so a later clear of the shared table leaves no dangling
        // entry.
        m_placed.push_back({it->second, static_cast<int>(units)});
        m_layout.append(kPlaceholder);
        units += farsail::utf16::Length(kPlaceholder);
        copied = m.End();
    }
    m_layout.append(source.substr(copied));
}

const std::string& EmojiText::emojiText() const {
    Refresh();
    return m_layout;
}

float EmojiText::PreferredWidth() const {
    const farsail::engine::Rect r = GetPixelAdjustedRect();
    return const_cast<EmojiText*>(this)->CachedTextGeneratorForLayout().GetPreferredWidth(
               emojiText(), GetGenerationSettings({r.width, r.height})) /
           PixelsPerUnit();
}

float EmojiText::PreferredHeight() const {
    const farsail::engine::Rect r = GetPixelAdjustedRect();
    return const_cast<EmojiText*>(this)->CachedTextGeneratorForLayout().GetPreferredHeight(
               emojiText(), GetGenerationSettings({r.width, r.height})) /
           PixelsPerUnit();
}

// ---------------------------------------------------------------- mesh

void EmojiText::OnCreate() {
    farsail::engine::ui::Text::OnCreate();
    BuildEmojiIndexDict();
}

void EmojiText::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    const std::shared_ptr<farsail::engine::ui::Font>& font = GetFont();
    if (font == nullptr) {
        return;
    }
    const std::string& layout = emojiText();
    const farsail::engine::Rect rect = GetPixelAdjustedRect();
    TextGenerator& gen = CachedTextGenerator();
    gen.Populate(layout, GetGenerationSettings({rect.width, rect.height}));
    const std::vector<UIVertex>& verts = gen.Verts();
    if (verts.empty()) {
        return;
    }
    const float unit = 1.0f / PixelsPerUnit();
    const Vec2 first{verts.front().position.x * unit, verts.front().position.y * unit};
    // The shift that puts the first vertex on the pixel grid; it is applied to the whole text,
    // which then moves as one.
    const Vec2 offset = PixelAdjustPoint(first) - first;
    const int quads = static_cast<int>(verts.size() / 4);

    // The picture of each placeholder by the quad of its first glyph, and where the build
    // stops because a placeholder's glyphs are missing (-1: nowhere; quads: after the last).
    std::unordered_map<int, const EmojiInfo*> pictures;
    int missingAt = -1;
    const bool snapped = offset.x != 0 || offset.y != 0;
    if (SupportRichText() && !snapped) {
        const std::vector<UICharInfo>& chars = gen.Characters();
        // The characters are in text order; a character on a line cut off is absent.
        auto quadOf = [&chars](int index) {
            // The binary search finds the first character at or after index, so equality must
            // still be tested: a missing index would otherwise yield its successor's quad.
            auto at = std::lower_bound(chars.begin(), chars.end(), index,
                                       [](const UICharInfo& c, int i) { return c.index < i; });
            return at != chars.end() && at->index == index ? at->quad : -1;
        };
        for (const Placed& p : m_placed) {
            const int q = quadOf(p.index);
            if (q < 0) {
                // The first glyph has no quad: the quads that exist are all drawn and the warning
                // follows the loop.
                missingAt = quads;
                break;
            }
            // Both glyphs need neighbouring quads, since the picture reads the vertices of the
            // second one too. With 10 quads and the first glyph in quad 9, the build stops there
            // and quads 0 to 8 remain.
            if (q + 1 >= quads || quadOf(p.index + 1) != q + 1) {
                missingAt = q;
                break;
            }
            pictures.emplace(q, &p.info);
        }
    }
    for (int q = 0; q < quads; ++q) {
        const size_t i = static_cast<size_t>(q) * 4;
        if (q == missingAt) {
            Log::Warning("出现异常表情");
            return;
        }
        auto it = pictures.empty() ? pictures.end() : pictures.find(q);
        if (it == pictures.end()) {
            for (size_t k = 0; k < 4; ++k) {
                m_TempVerts[k] = verts[i + k];
                m_TempVerts[k].position = m_TempVerts[k].position * unit;
                if (snapped) {
                    m_TempVerts[k].position.x += offset.x;
                    m_TempVerts[k].position.y += offset.y;
                }
            }
            vh.AddUIVertexQuad(m_TempVerts);
            continue;
        }
        const EmojiInfo& info = *it->second;
        const UIVertex& TL = verts[i];
        const UIVertex& TR = verts[i + 1];
        const UIVertex& BR = verts[i + 2];
        const UIVertex& BL = verts[i + 3];
        const UIVertex& TL2 = verts[i + 4];
        const UIVertex& TR2 = verts[i + 5];
        // Requested first so that the font has the space glyph when its advance is read.
        font->RequestCharactersInTexture(" ");
        const float space = font->Advance(' ');
        // S is the side of the square. Two glyphs 20 wide and a space of 10 give 0.95 * 50 = 47.5,
        // and w, half of the 5 percent margin of S, is 1.1875.
        const float S = ICON_SCALE_OF_DOUBLE_SYMBOLE *
                        ((TR.position.x - TL.position.x) + (TR2.position.x - TL2.position.x) + space);
        const float w = S * (1 - ICON_SCALE_OF_DOUBLE_SYMBOLE) * 0.5f;
        const float o = (S - (TR.position.y - BR.position.y)) * 0.5f;
        // The right corners start from the first glyph's right edge, so its width is taken off:
        // 47.5 + 1.1875 - 20 = 28.6875. For a glyph 30 high o is 8.75, which widens the height to
        // 47.5 as well; the + 10 in moves raises the picture.
        const float r = S + w - (TR.position.x - TL.position.x);
        const UIVertex* corners[4] = {&BL, &BR, &TR, &TL};
        const Vec2 moves[4] = {{w, -o + 10}, {r, -o + 10}, {r, o + 10}, {w, o + 10}};
        // Each side is drawn in by 1/64 of the rectangle, so its outermost edge is not sampled.
        // With x 0.25 and width 0.125, u runs from about 0.252 to 0.373.
        const float a = info.size_w / 64;
        const float b = info.size_h / 64;
        const Vec2 uv1[4] = {{info.x + a, info.y + b},
                             {info.x + info.size_w - a, info.y + b},
                             {info.x + info.size_w - a, info.y + info.size_h - b},
                             {info.x + a, info.y + info.size_h - b}};
        for (size_t k = 0; k < 4; ++k) {
            m_TempVerts[k] = *corners[k];
            Vec3 p = corners[k]->position;
            p.x += moves[k].x;
            p.y += moves[k].y;
            // No pixel offset is added, because pictures exists only for text that needs no
            // snapping.
            m_TempVerts[k].position = p * unit;
            m_TempVerts[k].uv1 = uv1[k];
        }
        vh.AddUIVertexQuad(m_TempVerts);
        // Together with the loop's own step this goes on at q + 2.
        ++q;  // the second placeholder glyph is covered by the picture
    }
    if (missingAt == quads) {
        Log::Warning("出现异常表情");
    }
}
