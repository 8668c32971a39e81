/*
 * Turns short strings into glyph quads and compares the layout with numbers worked out by hand,
 * using a font in which a Latin letter or a space is half the font size wide and a Chinese
 * character the full size. Preferred sizes can be read straight after the setters, but the
 * generator's vertices and the graphic's mesh are read after Canvas::ForceUpdateCanvases, which
 * brings them up to date. A mesh effect then uses the generator's character table to find and move
 * single glyphs in the finished mesh. The colour parser and the GB2312 length helper are tested
 * alone, without a scene.
 */
#include "platform/engine/ui/Text.h"

#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/ColorUtil.h"

namespace farsail::testing {
namespace {

using engine::Color;
using engine::Color32;
using engine::TextAnchor;
using engine::Vec2;
using engine::Vec3;
using namespace engine::ui;

class TextTest : public UiFixture {
protected:
    // Each call builds its own world-space canvas with the text as its child, so texts made in one
    // test do not share a canvas. With the default size the rectangle runs from (-50, 20) at the
    // upper left to (50, -20), which is where the expected vertex positions come from.
    Text& MakeText(const std::string& s, Vec2 size = {100, 40}, int fontSize = 20) {
        auto* canvas = Make("canvas");
        canvas->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
        auto* o = Make("text", canvas);
        auto* t = o->AddComponent<Text>();
        RectTransform::Of(o)->SetSizeDelta(size);
        t->SetFontSize(fontSize);
        t->SetText(s);
        return *t;
    }
};

TEST_F(TextTest, PreferredWidthAndHeightWithTheStandInFont) {
    struct Case {
        const char* text;
        float lineSpacing;
        float width;
        float height;  // wrapped at the rectangle width 100
    };
    // At size 20 a Latin letter is 10 wide, so "ab\ncdef" is as wide as its longer line, 4 * 10 =
    // 40, and two lines high. Line spacing 0.5 adds half a line for the second one: 20 + 10 = 30.
    // Preferred width ignores wrapping (13 * 10 = 130 for the two words), while preferred height
    // counts the wrapped lines. Tags take no room, and empty text still has the height of one
    // line.
    const Case cases[] = {
        {"abc", 1, 30, 20},
        {"中文", 1, 40, 20},
        {"a b", 1, 30, 20},
        {"ab\ncdef", 1, 40, 40},
        {"ab\ncd", 0.5f, 20, 30},
        {"aaaaaa bbbbbb", 1, 130, 40},  // wraps after the space at width 100
        {"中文中文中文", 1, 120, 40},   // wide characters break anywhere
        {"<color=red>ab</color>", 1, 20, 20},
        {"", 1, 0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Text& t = MakeText(c.text);
        t.SetLineSpacing(c.lineSpacing);
        EXPECT_FLOAT_EQ(t.PreferredWidth(), c.width);
        EXPECT_FLOAT_EQ(t.PreferredHeight(), c.height);
        // The text's parent is the canvas from MakeText, so this removes what the case built; t
        // must not be used after it.
        engine.DestroyImmediate(&t.Owner()->GetTransform().Parent()->Owner());
    }
    // The advance factor is a fraction of the font size: 20 * 0.25 = 5 for each "i", so 10 for
    // two, where the default font would give 20.
    auto font = std::make_shared<Font>("Wide");
    font->SetAdvanceFactor('i', 0.25f);
    Text& t = MakeText("ii");
    t.SetFont(font);
    EXPECT_FLOAT_EQ(t.PreferredWidth(), 10);
}

TEST_F(TextTest, FourVerticesPerVisibleGlyphAndQuadTables) {
    Text& t = MakeText("a b\ncd");
    Canvas::ForceUpdateCanvases();
    TextGenerator& gen = t.CachedTextGenerator();
    ASSERT_EQ(gen.VertexCount(), 16);
    const auto& chars = gen.Characters();
    ASSERT_EQ(chars.size(), 6u);
    // One entry for each character of "a b\ncd". The space and the line break stay in the table
    // with quad -1, so positions in the string and in the table agree while quads are numbered
    // over drawn glyphs alone.
    const int quads[] = {0, -1, 1, -1, 2, 3};
    for (size_t i = 0; i < chars.size(); ++i) {
        EXPECT_EQ(chars[i].quad, quads[i]) << i;
        EXPECT_EQ(chars[i].index, static_cast<int>(i));
    }
    ASSERT_EQ(gen.Lines().size(), 2u);
    EXPECT_EQ(gen.Lines()[0].firstQuad, 0);
    EXPECT_EQ(gen.Lines()[0].quadCount, 2);
    EXPECT_EQ(gen.Lines()[1].firstQuad, 2);
    // The line break at index 3 belongs to the first line, so the second starts at character 4
    // ("c") but at quad 2.
    EXPECT_EQ(gen.Lines()[1].startCharIdx, 4);
    // Upper-left in a 100 x 40 rectangle around its centre; glyphs in TL, TR, BR, BL order.
    const auto& v = gen.Verts();
    EXPECT_EQ(v[0].position, (Vec3{-50, 20, 0}));
    EXPECT_EQ(v[1].position, (Vec3{-40, 20, 0}));
    EXPECT_EQ(v[2].position, (Vec3{-40, 0, 0}));
    EXPECT_EQ(v[3].position, (Vec3{-50, 0, 0}));
    // Quad 1 is "b": it starts after "a" and the space, at -50 + 10 + 10 = -30.
    EXPECT_EQ(v[4].position, (Vec3{-30, 20, 0}));  // after the space
    EXPECT_EQ(v[8].position, (Vec3{-50, 0, 0}));   // second line
    // The graphic's mesh: one quad per glyph, six stream vertices each.
    EXPECT_EQ(t.GetMesh().vertices.size(), 16u);
    // The four corners of a quad are shared by its two triangles, so 4 glyphs give 16 vertices but
    // 4 * 6 = 24 indexes.
    EXPECT_EQ(t.GetMesh().triangles.size(), 24u);
}

TEST_F(TextTest, AlignmentAnchorsTable) {
    struct Case {
        TextAnchor anchor;
        Vec3 firstTopLeft;
    };
    // "ab" is 20 wide and 20 high in a 100 x 40 rectangle centred on its pivot.
    const Case cases[] = {
        {TextAnchor::UpperLeft, {-50, 20, 0}},    {TextAnchor::UpperCenter, {-10, 20, 0}},
        {TextAnchor::UpperRight, {30, 20, 0}},    {TextAnchor::MiddleLeft, {-50, 10, 0}},
        {TextAnchor::MiddleCenter, {-10, 10, 0}}, {TextAnchor::MiddleRight, {30, 10, 0}},
        {TextAnchor::LowerLeft, {-50, 0, 0}},     {TextAnchor::LowerCenter, {-10, 0, 0}},
        {TextAnchor::LowerRight, {30, 0, 0}},
    };
    // The free room is 80 across and 20 down. Left, centre and right therefore start at -50, -50 +
    // 40 = -10 and -50 + 80 = 30; upper, middle and lower have their top at 20, 10 and 0.
    Text& t = MakeText("ab");
    for (const Case& c : cases) {
        // One text serves all nine anchors, so a change of alignment alone has to make the
        // generator lay the text out again.
        t.SetAlignment(c.anchor);
        Canvas::ForceUpdateCanvases();
        EXPECT_EQ(t.CachedTextGenerator().Verts()[0].position, c.firstTopLeft) << static_cast<int>(c.anchor);
    }
}

TEST_F(TextTest, RichTextTruncationBestFitAndUtf16Indexes) {
    Text& t = MakeText("<color=#FF0000>a</color><size=10>b</size>");
    Canvas::ForceUpdateCanvases();
    TextGenerator& gen = t.CachedTextGenerator();
    ASSERT_EQ(gen.VertexCount(), 8);
    EXPECT_EQ(gen.Verts()[0].color, (Color32{255, 0, 0, 255}));
    // The colour ends with its closing tag, so "b" is back to the text's own white.
    EXPECT_EQ(gen.Verts()[4].color, (Color32{255, 255, 255, 255}));
    EXPECT_FLOAT_EQ(gen.Verts()[4].position.y - gen.Verts()[7].position.y, 10);  // sized glyph
    t.SetSupportRichText(false);
    // Without rich text the tags are drawn as plain characters: 15 + 1 + 8 + 9 + 1 + 7 = 41. They
    // need 410 units, more than two lines of 100 can hold, so wrapping is turned off to keep them
    // all visible.
    t.SetHorizontalOverflow(HorizontalWrapMode::Overflow);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(gen.CharacterCountVisible(), 41);

    // Two lines need 40 units and the rectangle has 30. Truncation drops the whole second line and
    // leaves one quad; vertical overflow brings it back.
    Text& cut = MakeText("a\nb", {100, 30});
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(cut.CachedTextGenerator().VertexCount(), 4);  // the second line does not fit
    cut.SetVerticalOverflow(VerticalWrapMode::Overflow);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(cut.CachedTextGenerator().VertexCount(), 8);

    // Ten letters at size 20 are exactly 100 wide and one line high, so 20 is the largest size
    // that fits, although the maximum is 40.
    Text& fit = MakeText("aaaaaaaaaa", {100, 20});
    fit.SetResizeTextForBestFit(true);
    fit.SetResizeTextMinSize(10);
    fit.SetResizeTextMaxSize(40);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(fit.CachedTextGenerator().FontSizeUsedForBestFit(), 20);
    // At size 10 the rectangle holds two lines of 20 letters, and this string is longer than 40.
    // Nothing in the range fits, and the result stops at the minimum size.
    fit.SetText("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(fit.CachedTextGenerator().FontSizeUsedForBestFit(), 10);

    // The emoji is one entry in the table but two UTF-16 units, so "a" is the second character and
    // has index 2. The index field counts units of the string, not entries.
    Text& emoji = MakeText("😀a");
    Canvas::ForceUpdateCanvases();
    ASSERT_EQ(emoji.CachedTextGenerator().Characters().size(), 2u);
    EXPECT_EQ(emoji.CachedTextGenerator().Characters()[1].index, 2);
}

TEST_F(TextTest, CanvasScaleFactorScalesGenerationAndMesh) {
    auto* canvasObj = Make("canvas");
    auto* canvas = canvasObj->AddComponent<Canvas>();
    // MakeText returns the text alone, so the canvas is built here to set its scale. Layout is
    // done in pixels, with the font at 40 and the rectangle at 200 x 80, and the results are
    // divided by the scale afterwards.
    canvas->SetScaleFactor(2);
    auto* o = Make("text", canvasObj);
    auto* t = o->AddComponent<Text>();
    RectTransform::Of(o)->SetSizeDelta({100, 40});
    t->SetFontSize(20);
    t->SetText("ab");
    EXPECT_FLOAT_EQ(t->PreferredWidth(), 20);  // 40 pixels at scale 2
    Canvas::ForceUpdateCanvases();
    // Right edge of "a": -100 + 20 = -80 pixels, which becomes -40 in the mesh.
    EXPECT_FLOAT_EQ(t->CachedTextGenerator().Verts()[1].position.x, -80);  // pixels
    EXPECT_FLOAT_EQ(t->GetMesh().vertices[1].x, -40);                      // canvas units
}

// ---------------------------------------------------------------- colour helpers

TEST(ColorUtil, HtmlColourParseTable) {
    struct Case {
        const char* text;
        bool ok;
        Color color;
    };
    // Three and four digit forms repeat each digit: "#F008" has alpha 0x88 = 136 / 255 = 8 / 15,
    // and "#FF00" is yellow with alpha 0, not a shortened six digit colour. Names match in any
    // case, and hex needs the leading "#".
    const Case cases[] = {
        {"#FF8000", true, {1, 128 / 255.0f, 0, 1}},
        {"#ff800080", true, {1, 128 / 255.0f, 0, 128 / 255.0f}},
        {"#F00", true, {1, 0, 0, 1}},
        {"#F008", true, {1, 0, 0, 8 / 15.0f}},
        {"red", true, {1, 0, 0, 1}},
        {"Grey", true, {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
        {"FF0000", false, {}},
        {"#FF00", true, {1, 1, 0, 0}},
        {"#FF000", false, {}},
        {"#GG0000", false, {}},
        {"", false, {}},
        {"#", false, {}},
        {"rouge", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Start values that no row expects, so the else branch can tell that a failed parse left
        // the output untouched.
        Color out{0.1f, 0.2f, 0.3f, 0.4f};
        EXPECT_EQ(TryParseHtmlString(c.text, out), c.ok);
        if (c.ok) {
            EXPECT_NEAR(out.r, c.color.r, 1e-6f);
            EXPECT_NEAR(out.g, c.color.g, 1e-6f);
            EXPECT_NEAR(out.b, c.color.b, 1e-6f);
            EXPECT_NEAR(out.a, c.color.a, 1e-6f);
        } else {
            EXPECT_EQ(out, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
        }
    }
    // 0.5 * 255 = 127.5 is rounded up to 128, which is 80 in hex; cutting it off would give 7F.
    EXPECT_EQ(ToHtmlStringRGB({1, 0.5f, 0, 1}), "FF8000");
    EXPECT_EQ(ToHtmlStringRGBA({1, 0.5f, 0, 0}), "FF800000");
}

TEST(ColorUtil, Gb2312ByteLengths) {
    EXPECT_EQ(Gb2312ByteLength(""), 0u);
    EXPECT_EQ(Gb2312ByteLength("abc"), 3u);
    // Chinese characters count two bytes each and ASCII one, whatever their length in UTF-8: 4 * 2
    // = 8 here, and 2 * 2 + 2 = 6 on the next line.
    EXPECT_EQ(Gb2312ByteLength("远帆纪事"), 8u);
    EXPECT_EQ(Gb2312ByteLength("船长A1"), 6u);
    EXPECT_EQ(Gb2312ByteLength("😀a"), 2u);  // not in GB2312: one replacement byte
    // The literal is split because a hex escape takes in every hex digit that follows, and "a" is
    // one.
    EXPECT_EQ(Gb2312ByteLength("\xff"
                               "a"),
              2u);  // malformed byte counts one
}

}  // namespace
}  // namespace farsail::testing

namespace farsail::testing {
namespace {

using engine::Vec3;
using namespace engine::ui;

// Letter spacing written on the kit's vertex model: every character (spaces included)
// widens the line by `spacing`; the character -> quad table finds each glyph's quad.
class SpacingEffect : public engine::Copyable<SpacingEffect, BaseMeshEffect> {
public:
    float spacing = 2;
    // Expects a Text on the same object and a mesh whose quads are still in the generator's order.
    // The mesh is unpacked to six vertices a quad, the glyphs are moved, and the stream is written
    // back.
    void ModifyMesh(VertexHelper& vh) override {
        auto* text = Owner()->GetComponent<Text>();
        std::vector<UIVertex> stream;
        vh.GetUIVertexStream(stream);
        int lineStart = 0;
        int line = -1;
        const auto& chars = text->CachedTextGenerator().Characters();
        for (size_t i = 0; i < chars.size(); ++i) {
            // Checked before characters without a quad are skipped, so a line that begins with a
            // space still counts from that space.
            if (chars[i].line != line) {
                line = chars[i].line;
                lineStart = static_cast<int>(i);
            }
            if (chars[i].quad < 0) {
                continue;
            }
            // The shift grows with the position in the line: in "a b\ncd" with spacing 2, "b"
            // moves by 2 * 2 = 4 and "d" by 2 * (5 - 4) = 2.
            float shift = spacing * static_cast<float>(static_cast<int>(i) - lineStart);
            // All six vertices of the quad move by the same amount, or the glyph would be
            // stretched.
            for (int k = 0; k < 6; ++k) {
                stream[static_cast<size_t>(chars[i].quad * 6 + k)].position.x += shift;
            }
        }
        // Without the clear, the unshifted glyphs would remain in the mesh beside the shifted
        // ones.
        vh.Clear();
        vh.AddUIVertexTriangleStream(stream);
    }
};

class TextModelTest : public UiFixture {};

TEST_F(TextModelTest, LetterSpacingAndEmojiQuadNumbersOnTheOneModel) {
    auto* canvas = Make("canvas");
    canvas->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    auto* o = Make("text", canvas);
    auto* t = o->AddComponent<Text>();
    RectTransform::Of(o)->SetSizeDelta({200, 100});
    t->SetFontSize(20);
    t->SetText("a b\ncd");
    o->AddComponent<SpacingEffect>();
    Canvas::ForceUpdateCanvases();
    const Mesh& mesh = t->GetMesh();
    // There are 24 vertices here and not 16, because the effect writes its stream back with no
    // corners shared between triangles.
    ASSERT_EQ(mesh.vertices.size(), 24u);           // four glyphs, six stream vertices each
    EXPECT_FLOAT_EQ(mesh.vertices[0].x, -100);      // a: first character, no shift
    EXPECT_FLOAT_EQ(mesh.vertices[6].x, -80 + 4);   // b: third character of its line
    EXPECT_FLOAT_EQ(mesh.vertices[12].x, -100);     // c: first of the second line
    EXPECT_FLOAT_EQ(mesh.vertices[18].x, -90 + 2);  // d

    // Emoji placeholders: the quad of a character is its index less the spaces and
    // line breaks (and tags) before it, which is what the table reports.
    t->SetText("x \xe0\xaf\xb7\xe0\xb5\xb6 y\n\xe0\xaf\xb7\xe0\xb5\xb6 ");
    Canvas::ForceUpdateCanvases();
    const auto& chars = t->CachedTextGenerator().Characters();
    ASSERT_EQ(chars.size(), 10u);
    EXPECT_EQ(chars[2].quad, 1);  // first placeholder glyph
    EXPECT_EQ(chars[3].quad, 2);
    // Index 7 less two spaces and one line break is quad 4. Six of the ten characters are drawn,
    // which gives the generator's 6 * 4 = 24 vertices.
    EXPECT_EQ(chars[7].quad, 4);  // after "x", 2 glyphs, "y": spaces and the break draw nothing
    EXPECT_EQ(chars[8].quad, 5);
    EXPECT_EQ(t->CachedTextGenerator().VertexCount(), 24);
}

}  // namespace
}  // namespace farsail::testing
