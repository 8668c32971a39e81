#pragma once
// Text layout with a deterministic stand-in font, and the text graphic.
//
// Stand-in font: every glyph is a box one font size high; its advance is half the
// size for code points below U+0080 (ASCII, space included) and the whole size for
// every other code point, unless the font gives a code point its own advance (per
// unit of size). Lines are `size * lineSpacing` apart; a line is as high as its
// largest glyph.
//
// The one vertex model of the kit: the generator emits four vertices (top-left,
// top-right, bottom-right, bottom-left) for every visible glyph only. Spaces, tabs,
// line breaks and rich-text tags take space or change state but emit no vertices,
// so a mesh's quad k is the k-th visible glyph, and its triangle stream holds six
// vertices per visible glyph. Per character the generator reports which quad it
// became (or -1) and per line the range of quads it holds, so mesh effects that
// work per character or per line (letter spacing, inline emoji pictures) map
// characters to quads through these tables instead of counting characters.
//
// Character indexes are UTF-16 code units of the text as given (tags included).
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Layout.h"

namespace farsail::engine::ui {

class Font {
public:
    explicit Font(std::string name = "StandIn", int defaultSize = 14)
        : m_name(std::move(name)), m_size(defaultSize) {}
    // The kit's shared stand-in font.
    static const std::shared_ptr<Font>& Default();

    const std::string& Name() const { return m_name; }
    int DefaultSize() const { return m_size; }
    // Advance of a code point at a font size (size 0: the default size).
    float Advance(char32_t codePoint, float size = 0) const;
    // Gives a code point its own advance, in units of the font size.
    void SetAdvanceFactor(char32_t codePoint, float factor) { m_factors[codePoint] = factor; }
    // Glyph requests are counted (what was asked for is recorded for tests).
    void RequestCharactersInTexture(const std::string& text, int size = 0);
    int Requests() const { return m_requests; }

private:
    std::string m_name;
    int m_size;
    std::unordered_map<char32_t, float> m_factors;
    int m_requests = 0;
};

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextGenerationSettings {
    std::shared_ptr<Font> font;
    Color color{1, 1, 1, 1};
    int fontSize = 14;
    float lineSpacing = 1;
    bool richText = true;
    float scaleFactor = 1;  // pixels per canvas unit; extents and sizes are multiplied by it
    TextAnchor textAnchor = TextAnchor::UpperLeft;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    Vec2 generationExtents;  // the rectangle size (0 = unbounded on that axis)
    Vec2 pivot{0.5f, 0.5f};
};

struct UICharInfo {
    Vec2 cursorPos;  // left edge and line top, pixels relative to the pivot
    float charWidth = 0;
    int index = 0;  // UTF-16 index in the text
    int quad = -1;  // the quad it drew, or -1
    int line = 0;
};

struct UILineInfo {
    int startCharIdx = 0;  // UTF-16 index of the line's first character
    float height = 0;
    float topY = 0;
    int firstQuad = 0;
    int quadCount = 0;
    float width = 0;  // advance sum of the line, trailing spaces excluded
};

class TextGenerator {
public:
    // Lays the text out; false when the font is missing (nothing generated).
    bool Populate(const std::string& text, const TextGenerationSettings& settings);
    // Widest line without wrapping, in pixels.
    float GetPreferredWidth(const std::string& text, const TextGenerationSettings& settings);
    // Height of all lines wrapped at the settings' width, in pixels.
    float GetPreferredHeight(const std::string& text, const TextGenerationSettings& settings);

    const std::vector<UIVertex>& Verts() const { return m_verts; }
    const std::vector<UICharInfo>& Characters() const { return m_chars; }
    const std::vector<UILineInfo>& Lines() const { return m_lines; }
    int VertexCount() const { return static_cast<int>(m_verts.size()); }
    int CharacterCountVisible() const { return static_cast<int>(m_verts.size() / 4); }
    int FontSizeUsedForBestFit() const { return m_sizeUsed; }
    // Bounds of the generated glyph boxes (pixels).
    Rect RectExtents() const { return m_extents; }

private:
    std::vector<UIVertex> m_verts;
    std::vector<UICharInfo> m_chars;
    std::vector<UILineInfo> m_lines;
    int m_sizeUsed = 0;
    Rect m_extents;
};

class Text : public Copyable<Text, Graphic>, public LayoutElementSource {
public:
    const std::string& GetText() const { return m_text; }
    // A new text marks the mesh and the layout dirty.
    void SetText(const std::string& text);
    const std::shared_ptr<Font>& GetFont() const { return m_font; }
    void SetFont(std::shared_ptr<Font> font) { Change(m_font, std::move(font)); }
    int FontSize() const { return m_fontSize; }
    void SetFontSize(int size) { Change(m_fontSize, size); }
    float LineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float v) { Change(m_lineSpacing, v); }
    TextAnchor Alignment() const { return m_alignment; }
    void SetAlignment(TextAnchor a) { Change(m_alignment, a); }
    bool SupportRichText() const { return m_richText; }
    void SetSupportRichText(bool v) { Change(m_richText, v); }
    bool ResizeTextForBestFit() const { return m_bestFit; }
    void SetResizeTextForBestFit(bool v) { Change(m_bestFit, v); }
    int ResizeTextMinSize() const { return m_minSize; }
    void SetResizeTextMinSize(int v) { Change(m_minSize, v); }
    int ResizeTextMaxSize() const { return m_maxSize; }
    void SetResizeTextMaxSize(int v) { Change(m_maxSize, v); }
    HorizontalWrapMode HorizontalOverflow() const { return m_hWrap; }
    void SetHorizontalOverflow(HorizontalWrapMode v) { Change(m_hWrap, v); }
    VerticalWrapMode VerticalOverflow() const { return m_vWrap; }
    void SetVerticalOverflow(VerticalWrapMode v) { Change(m_vWrap, v); }

    // The canvas's scale factor (1 without a canvas).
    float PixelsPerUnit() const;
    // The element's settings for laying its text out in extents (canvas units).
    TextGenerationSettings GetGenerationSettings(Vec2 extents) const;
    // The generator of the last mesh build (mesh effects on the object read the layout
    // of the mesh they rewrite here), and the one the layout queries use.
    TextGenerator& CachedTextGenerator() { return m_generator; }
    TextGenerator& CachedTextGeneratorForLayout() { return m_layoutGenerator; }

    // The laid-out text's size without wrapping, in canvas units.
    float PreferredWidth() const override;
    float PreferredHeight() const override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    template <class T>
    void Change(T& field, T v) {
        if (field != v) {
            field = std::move(v);
            SetVerticesDirty();
            SetLayoutDirty();
        }
    }

    std::string m_text;
    std::shared_ptr<Font> m_font = Font::Default();
    int m_fontSize = 14;
    float m_lineSpacing = 1;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_richText = true;
    bool m_bestFit = false;
    int m_minSize = 10;
    int m_maxSize = 40;
    HorizontalWrapMode m_hWrap = HorizontalWrapMode::Wrap;
    VerticalWrapMode m_vWrap = VerticalWrapMode::Truncate;
    TextGenerator m_generator;
    mutable TextGenerator m_layoutGenerator;
};

// Code points of UTF-8 text with their UTF-16 indexes (bad bytes read as U+FFFD).
struct CodePoint {
    char32_t value;
    int index;        // UTF-16 units before it
    size_t byte = 0;  // UTF-8 offset
};
// The code points of UTF-8 text with their UTF-16 index and byte offset; a byte that does not decode reads as
// U+FFFD.
std::vector<CodePoint> DecodeUtf8(const std::string& text);

}  // namespace farsail::engine::ui
