/*
 * Decodes UTF-8 text, lays it out in lines and emits one quad per visible glyph. Text gathers its
 * fields into settings for a TextGenerator, whose Populate runs DecodeUtf8, then LayOut (Tokenise
 * for tags, sizes and colours, BreakLines for wrapping), then places lines and quads around the
 * pivot. Layout works in pixels, that is units times the scale factor, and Text divides by the
 * same factor on the way out. Character indices count UTF-16 units, and tag characters keep their
 * entries with zero advance, so positions still map back to the source string.
 */
#include "platform/engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/ColorUtil.h"

namespace farsail::engine::ui {

// ---------------------------------------------------------------- decoding

std::vector<CodePoint> DecodeUtf8(const std::string& text) {
    std::vector<CodePoint> out;
    int index = 0;
    size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        // These defaults cover malformed input: a bad lead byte, a bad continuation byte or a
        // sequence cut off by the end yields U+FFFD and consumes one byte, so the loop still
        // advances and decoding resumes at the next byte.
        char32_t cp = 0xFFFD;
        size_t len = 1;
        if (b < 0x80) {
            cp = b;
        } else {
            size_t need = (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
            if (need != 0 && i + need <= text.size()) {
                // Keeps the payload bits of the lead byte, and each continuation byte then adds
                // six. For E2 82 AC, need is 3 and the mask 0x0F, so v goes 0x2, 0x82, 0x20AC.
                char32_t v = b & (0xFF >> (need + 1));
                bool ok = true;
                for (size_t k = 1; k < need; ++k) {
                    auto c = static_cast<unsigned char>(text[i + k]);
                    if ((c & 0xC0) != 0x80) {
                        ok = false;
                        break;
                    }
                    v = (v << 6) | (c & 0x3F);
                }
                if (ok) {
                    cp = v;
                    len = need;
                }
            }
        }
        out.push_back({cp, index, i});
        // Counts a surrogate pair as two: in "a", an emoji, "b" the indices are 0, 1 and 3, while
        // the byte offsets are 0, 1 and 5.
        index += cp >= 0x10000 ? 2 : 1;
        i += len;
    }
    return out;
}

// ---------------------------------------------------------------- font

const std::shared_ptr<Font>& Font::Default() {
    static const std::shared_ptr<Font> kFont = std::make_shared<Font>();
    return kFont;
}

float Font::Advance(char32_t codePoint, float size) const {
    // A size of zero or less falls back to the font's own size. Without a stored factor, ASCII
    // takes half the size and other characters all of it: at size 20, 10 and 20.
    float s = size > 0 ? size : static_cast<float>(m_size);
    auto it = m_factors.find(codePoint);
    if (it != m_factors.end()) {
        return s * it->second;
    }
    return codePoint < 0x80 ? s * 0.5f : s;
}

void Font::RequestCharactersInTexture(const std::string& text, int size) {
    ++m_requests;
}

// ---------------------------------------------------------------- layout

namespace {

struct Glyph {
    char32_t cp;
    int index;
    bool tag;    // part of a rich-text tag: no space, no vertices
    float size;  // pixels
    Color32 color = Color32::White();
    float advance = 0;
};

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}
bool IsBreak(char32_t c) {
    return c == '\n';
}
bool Visible(const Glyph& g) {
    return !g.tag && !IsSpace(g.cp) && !IsBreak(g.cp) && g.cp != '\r';
}
// A line may break on either side of such a character, without a space.
bool Wide(const Glyph& g) {
    return g.cp >= 0x2E80 && !IsSpace(g.cp);
}

// Treats 255 as one and truncates: 255 with 128 gives 128, 128 with 128 gives 64. The products are
// computed as int, so they do not wrap at 8 bits.
Color32 Multiply(Color32 a, Color32 b) {
    return {static_cast<uint8_t>(a.r * b.r / 255), static_cast<uint8_t>(a.g * b.g / 255),
            static_cast<uint8_t>(a.b * b.b / 255), static_cast<uint8_t>(a.a * b.a / 255)};
}

// Splits the text into glyphs, reading rich-text tags when enabled.
std::vector<Glyph> Tokenise(const std::vector<CodePoint>& cps, bool rich, float baseSize, float scale,
                            Color32 baseColor) {
    std::vector<Glyph> out;
    // The top of each stack is the current style. The base entries stay, because a pop needs a
    // matching name on `open`, so back() is valid throughout.
    std::vector<float> sizes{baseSize};
    std::vector<Color32> colors{baseColor};
    std::vector<std::string> open;
    size_t i = 0;
    // Looks for '>' within the next 63 characters. Another '<' or a non-ASCII character ends the
    // search, and the '<' is then ordinary text. On failure `body` may hold a partial tag, so it
    // is read only after success.
    auto tagAt = [&](size_t start, size_t& end, std::string& body) {
        if (cps[start].value != '<') {
            return false;
        }
        for (size_t k = start + 1; k < cps.size() && k < start + 64; ++k) {
            if (cps[k].value == '<') {
                return false;
            }
            if (cps[k].value == '>') {
                end = k;
                return true;
            }
            if (cps[k].value >= 0x80) {
                return false;
            }
            body.push_back(static_cast<char>(cps[k].value));
        }
        return false;
    };
    while (i < cps.size()) {
        size_t end = 0;
        std::string body;
        bool handled = false;
        if (rich && tagAt(i, end, body)) {
            // Bold and italic take part in the nesting only; size and colour stay as they are.
            if (body == "b" || body == "i") {
                open.push_back(body);
                handled = true;
            } else if ((body == "/b" || body == "/i") && !open.empty() && open.back() == body.substr(1)) {
                // Tags close in reverse order of opening. In "<b><size=30>x</b>" the innermost
                // open tag is size, so "</b>" is kept as visible text.
                open.pop_back();
                handled = true;
            } else if (body.rfind("color=", 0) == 0) {
                std::string value = body.substr(6);
                if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                    value = value.substr(1, value.size() - 2);
                }
                if (std::optional<Color> c = ParseHtmlColor(value)) {
                    // Tinted by the base colour, not by the enclosing tag's: an inner colour
                    // replaces the outer one, while a faded base alpha still fades both.
                    colors.push_back(Multiply(baseColor, Color32::From(*c)));
                    open.push_back("color");
                    handled = true;
                }
            } else if (body == "/color" && !open.empty() && open.back() == "color") {
                colors.pop_back();
                open.pop_back();
                handled = true;
            } else if (body.rfind("size=", 0) == 0) {
                char* stop = nullptr;
                std::string value = body.substr(5);
                long n = std::strtol(value.c_str(), &stop, 10);
                // Trailing characters, as in "20px", or a number outside 1..9999 reject the tag,
                // which then shows as text. The size is absolute, so best fit does not shrink text
                // inside such a tag.
                if (!value.empty() && stop != nullptr && *stop == '\0' && n > 0 && n < 10000) {
                    sizes.push_back(static_cast<float>(n) * scale);
                    open.push_back("size");
                    handled = true;
                }
            } else if (body == "/size" && !open.empty() && open.back() == "size") {
                sizes.pop_back();
                open.pop_back();
                handled = true;
            }
        }
        if (handled) {
            for (size_t k = i; k <= end; ++k) {
                out.push_back({cps[k].value, cps[k].index, true, sizes.back(), colors.back()});
            }
            i = end + 1;
            continue;
        }
        out.push_back({cps[i].value, cps[i].index, false, sizes.back(), colors.back()});
        ++i;
    }
    return out;
}

// Holds indices into the glyph list, so wrapping moves indices and leaves the glyphs in place.
// Alignment uses `width`, the preferred width uses `fullWidth`.
struct LaidLine {
    std::vector<size_t> glyphs;
    float width = 0;      // trailing spaces excluded
    float fullWidth = 0;  // every advance
    float size = 0;       // largest glyph size
};

std::vector<LaidLine> BreakLines(std::vector<Glyph>& glyphs, const Font& font, float wrapWidth,
                                 float baseSize) {
    for (Glyph& g : glyphs) {
        g.advance = (g.tag || IsBreak(g.cp) || g.cp == '\r') ? 0 : font.Advance(g.cp, g.size);
    }
    // Starts with one line, so empty text still has the height of one line.
    std::vector<LaidLine> lines(1);
    auto widthOf = [&](const std::vector<size_t>& ids, size_t from, size_t to) {
        float w = 0;
        for (size_t k = from; k < to; ++k) {
            w += glyphs[ids[k]].advance;
        }
        return w;
    };
    for (size_t gi = 0; gi < glyphs.size(); ++gi) {
        const Glyph& g = glyphs[gi];
        // Fetched anew for each glyph, because adding a line can reallocate the vector.
        LaidLine* line = &lines.back();
        if (IsBreak(g.cp)) {
            // The break stays on the line it ends, so a final '\n' leaves an empty line after it.
            line->glyphs.push_back(gi);
            lines.emplace_back();
            continue;
        }
        // Measured again each time, since a wrap may have carried glyphs over to this line.
        float current = widthOf(line->glyphs, 0, line->glyphs.size());
        // Spaces never start a wrap; they hang past the edge. Requiring a positive current width
        // leaves at least one advancing glyph on each wrapped line, so a glyph wider than the
        // limit gets a line to itself instead of wrapping forever.
        if (!g.tag && !IsSpace(g.cp) && current + g.advance > wrapWidth + 1e-4f && current > 0) {
            // Break at the last opportunity: after a space or around a wide character.
            std::vector<size_t>& ids = line->glyphs;
            size_t cut = ids.size();
            bool found = Wide(g) || glyphs[ids.back()].cp == ' ' || Wide(glyphs[ids.back()]);
            if (!found) {
                // Searches backwards for the latest break point. With advances of 10 and a limit
                // of 45, "ab cd" overflows at 'd'; the space at position 2 gives cut = 3, so 'c'
                // moves down and 'd' joins it. If no break point exists the word is split right
                // before the current glyph.
                for (size_t k = ids.size(); k-- > 1;) {
                    const Glyph& prev = glyphs[ids[k - 1]];
                    const Glyph& here = glyphs[ids[k]];
                    if (IsSpace(prev.cp) || Wide(here) || Wide(prev)) {
                        cut = k;
                        found = true;
                        break;
                    }
                }
            }
            LaidLine next;
            if (found && cut < ids.size()) {
                next.glyphs.assign(ids.begin() + static_cast<long>(cut), ids.end());
                ids.resize(cut);
            }
            lines.push_back(std::move(next));
            line = &lines.back();
        }
        line->glyphs.push_back(gi);
    }
    for (LaidLine& line : lines) {
        line.size = 0;
        size_t lastVisible = 0;
        bool any = false;
        for (size_t k = 0; k < line.glyphs.size(); ++k) {
            const Glyph& g = glyphs[line.glyphs[k]];
            line.fullWidth += g.advance;
            if (!g.tag) {
                line.size = std::max(line.size, g.size);
            }
            if (!g.tag && !IsSpace(g.cp) && !IsBreak(g.cp)) {
                lastVisible = k;
                any = true;
            }
        }
        // Ends at the last visible glyph, so right-aligned or centred text ignores the spaces left
        // behind by a wrap.
        line.width = any ? widthOf(line.glyphs, 0, lastVisible + 1) : 0;
        if (line.size == 0) {
            // Reached by lines that are empty or hold only tags; they keep a normal height.
            line.size = baseSize;
        }
    }
    return lines;
}

float BlockHeight(const std::vector<LaidLine>& lines, size_t count, float spacing) {
    float h = 0;
    for (size_t i = 0; i < count; ++i) {
        h += i + 1 < count ? lines[i].size * spacing : lines[i].size;
    }
    return h;
}

// The result of one layout attempt. `lines` keeps even the truncated lines, so readers must stop
// at `shown`; `fits` steers the best-fit search in Populate.
struct Layout {
    std::vector<Glyph> glyphs;
    std::vector<LaidLine> lines;
    size_t shown = 0;  // lines kept after truncation
    bool fits = true;
};

Layout LayOut(const std::vector<CodePoint>& cps, const TextGenerationSettings& s, int fontSize) {
    Layout l;
    float scale = s.scaleFactor > 0 ? s.scaleFactor : 1.0f;
    float size = static_cast<float>(fontSize) * scale;
    l.glyphs = Tokenise(cps, s.richText, size, scale, Color32::From(s.color));
    float width = s.generationExtents.x * scale;
    float height = s.generationExtents.y * scale;
    bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap && width > 0;
    // An infinite limit turns wrapping off without a separate path in BreakLines; only '\n' then
    // ends a line.
    float wrapWidth = wrap ? width : std::numeric_limits<float>::infinity();
    l.lines = BreakLines(l.glyphs, *s.font, wrapWidth, size);
    l.shown = l.lines.size();
    bool truncate = s.verticalOverflow == VerticalWrapMode::Truncate && height > 0;
    if (truncate || s.resizeTextForBestFit) {
        size_t keep = 0;
        // Counts the whole lines that fit: with size 20, spacing 1 and height 50, the heights 20
        // and 40 pass and 60 does not, so two are kept. The small tolerance absorbs float
        // rounding.
        while (keep < l.lines.size() && BlockHeight(l.lines, keep + 1, s.lineSpacing) <= height + 1e-3f) {
            ++keep;
        }
        l.fits = keep == l.lines.size() || height <= 0;
        if (truncate) {
            l.shown = keep;
        }
    }
    if (s.resizeTextForBestFit && width > 0) {
        // The height test alone is not enough: overflow mode does not wrap, and a single wide
        // glyph cannot be split, so a line may still be wider than the rectangle.
        for (const LaidLine& line : l.lines) {
            if (line.width > width + 1e-4f) {
                l.fits = false;
            }
        }
    }
    return l;
}

}  // namespace

bool TextGenerator::Populate(const std::string& text, const TextGenerationSettings& s) {
    // Emptied before the font check, so a failed call leaves no results of an earlier one.
    m_verts.clear();
    m_chars.clear();
    m_lines.clear();
    m_extents = {};
    m_sizeUsed = s.fontSize;
    if (s.font == nullptr) {
        return false;
    }
    std::vector<CodePoint> cps = DecodeUtf8(text);
    Layout l;
    if (s.resizeTextForBestFit) {
        int hi = std::max(s.resizeTextMinSize, s.resizeTextMaxSize);
        int lo = std::min(s.resizeTextMinSize, s.resizeTextMaxSize);
        m_sizeUsed = lo;
        bool fitted = false;
        // Tries the largest size first and takes the first that fits, as line breaks change with
        // the size. Each step is a full layout, so a wide size range costs time when the text is
        // long.
        for (int size = hi; size >= lo && !fitted; --size) {
            l = LayOut(cps, s, size);
            if (l.fits) {
                m_sizeUsed = size;
                fitted = true;
            }
        }
        if (!fitted) {
            // Nothing fitted, so the smallest size is used and the overflow modes decide what
            // shows.
            l = LayOut(cps, s, lo);
        }
    } else {
        l = LayOut(cps, s, s.fontSize);
    }
    float scale = s.scaleFactor > 0 ? s.scaleFactor : 1.0f;
    float width = s.generationExtents.x * scale;
    float height = s.generationExtents.y * scale;
    // The origin is the pivot, with y pointing up: for a width of 200 and height of 100 at pivot
    // (0.5, 0.5), left is -100 and top is 50.
    float left = -s.pivot.x * width;
    float top = (1 - s.pivot.y) * height;
    int anchor = static_cast<int>(s.textAnchor);
    // The anchor's number encodes column and row: 0 gives (0, 0), top left; 4 gives (0.5, 0.5),
    // centre; 8 gives (1, 1), bottom right. Reordering the enum would break this.
    float alignX = (anchor % 3) * 0.5f;
    float alignY = (anchor / 3) * 0.5f;
    float block = BlockHeight(l.lines, l.shown, s.lineSpacing);
    // Free height is shared out by alignY. When the block is taller than the rectangle the
    // difference is negative, and centred text sticks out equally at both ends.
    float lineTop = top - (height - block) * alignY;
    bool first = true;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (size_t li = 0; li < l.shown; ++li) {
        const LaidLine& line = l.lines[li];
        UILineInfo info;
        // An empty line has no glyph to take an index from, so it starts right after the last
        // recorded character: "abc\n" puts its second line at 4.
        info.startCharIdx = line.glyphs.empty() ? (li > 0 && !m_chars.empty() ? m_chars.back().index + 1 : 0)
                                                : l.glyphs[line.glyphs.front()].index;
        info.height = line.size * s.lineSpacing;
        info.topY = lineTop;
        info.firstQuad = static_cast<int>(m_verts.size() / 4);
        info.width = line.width;
        float x = left + (width - line.width) * alignX;
        float baseline = lineTop - line.size;
        for (size_t gi : line.glyphs) {
            const Glyph& g = l.glyphs[gi];
            UICharInfo ch;
            ch.cursorPos = {x, lineTop};
            ch.charWidth = g.advance;
            ch.index = g.index;
            ch.line = static_cast<int>(li);
            // Spaces, breaks and tags get a character entry but no quad, so character and quad
            // numbers differ.
            if (Visible(g)) {
                ch.quad = static_cast<int>(m_verts.size() / 4);
                float x1 = x + g.advance, y0 = baseline, y1 = baseline + g.size;
                UIVertex v;
                v.color = g.color;
                // Corners run top left, top right, bottom right, bottom left. OnPopulateMesh and
                // the quad counts rely on exactly four vertices per glyph.
                v.position = {x, y1, 0};
                v.uv0 = {0, 1};
                m_verts.push_back(v);
                v.position = {x1, y1, 0};
                v.uv0 = {1, 1};
                m_verts.push_back(v);
                v.position = {x1, y0, 0};
                v.uv0 = {1, 0};
                m_verts.push_back(v);
                v.position = {x, y0, 0};
                v.uv0 = {0, 0};
                m_verts.push_back(v);
                // The first quad seeds the extents; starting from zero would wrongly pull the
                // origin into them. Without visible glyphs they stay zero.
                if (first) {
                    minX = x, maxX = x1, minY = y0, maxY = y1;
                    first = false;
                } else {
                    minX = std::min(minX, x), maxX = std::max(maxX, x1);
                    minY = std::min(minY, y0), maxY = std::max(maxY, y1);
                }
            }
            m_chars.push_back(ch);
            x += g.advance;
        }
        info.quadCount = static_cast<int>(m_verts.size() / 4) - info.firstQuad;
        m_lines.push_back(info);
        lineTop -= line.size * s.lineSpacing;
    }
    m_extents = {minX, minY, maxX - minX, maxY - minY};
    return true;
}

float TextGenerator::GetPreferredWidth(const std::string& text, const TextGenerationSettings& settings) {
    if (settings.font == nullptr) {
        return 0;
    }
    TextGenerationSettings s = settings;
    // Works on a copy with wrapping and best fit off, so the result depends on the text and font
    // size, not on the current rectangle.
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.resizeTextForBestFit = false;
    Layout l = LayOut(DecodeUtf8(text), s, s.fontSize);
    float w = 0;
    for (const LaidLine& line : l.lines) {
        // Counts trailing spaces too, unlike the width used for alignment.
        w = std::max(w, line.fullWidth);
    }
    return w;
}

float TextGenerator::GetPreferredHeight(const std::string& text, const TextGenerationSettings& settings) {
    if (settings.font == nullptr) {
        return 0;
    }
    TextGenerationSettings s = settings;
    // The horizontal mode is kept, because the height depends on where lines wrap at the given
    // width.
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.resizeTextForBestFit = false;
    Layout l = LayOut(DecodeUtf8(text), s, s.fontSize);
    return BlockHeight(l.lines, l.lines.size(), s.lineSpacing);
}

// ---------------------------------------------------------------- text graphic

void Text::SetText(const std::string& text) {
    // Equal text marks nothing dirty, so setting the same string repeatedly causes no rebuild.
    if (text != m_text) {
        m_text = text;
        SetVerticesDirty();
        SetLayoutDirty();
    }
}

float Text::PixelsPerUnit() const {
    Canvas* canvas = GetCanvas();
    return canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
}

TextGenerationSettings Text::GetGenerationSettings(Vec2 extents) const {
    TextGenerationSettings s;
    s.font = m_font;
    s.color = GetColor();
    s.fontSize = m_fontSize;
    s.lineSpacing = m_lineSpacing;
    s.richText = m_richText;
    s.scaleFactor = PixelsPerUnit();
    s.textAnchor = m_alignment;
    s.resizeTextForBestFit = m_bestFit;
    s.resizeTextMinSize = m_minSize;
    s.resizeTextMaxSize = m_maxSize;
    s.horizontalOverflow = m_hWrap;
    s.verticalOverflow = m_vWrap;
    // Extents and font size are passed in units; the scale factor above turns both into pixels
    // during layout.
    s.generationExtents = extents;
    s.pivot = GetRectTransform().Pivot();
    return s;
}

float Text::PreferredWidth() const {
    TextGenerationSettings s = GetGenerationSettings({0, 0});
    return m_layoutGenerator.GetPreferredWidth(m_text, s) / PixelsPerUnit();
}

float Text::PreferredHeight() const {
    // The width limits wrapping, while the zero height is harmless because truncation and best fit
    // are switched off for this measurement.
    TextGenerationSettings s = GetGenerationSettings({GetPixelAdjustedRect().width, 0});
    return m_layoutGenerator.GetPreferredHeight(m_text, s) / PixelsPerUnit();
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    // Cleared before the font check, so text without a font draws nothing instead of keeping old
    // quads.
    vh.Clear();
    if (m_font == nullptr) {
        return;
    }
    Rect r = GetPixelAdjustedRect();
    m_generator.Populate(m_text, GetGenerationSettings({r.width, r.height}));
    // Brings pixel positions back to canvas units: at scale factor 2, a vertex at 100 lands at 50.
    float unit = 1.0f / PixelsPerUnit();
    const std::vector<UIVertex>& verts = m_generator.Verts();
    for (size_t i = 0; i + 3 < verts.size(); i += 4) {
        UIVertex quad[4];
        for (int k = 0; k < 4; ++k) {
            quad[k] = verts[i + static_cast<size_t>(k)];
            quad[k].position = quad[k].position * unit;
        }
        vh.AddUIVertexQuad(quad);
    }
}

}  // namespace farsail::engine::ui
