/*
 * Drives NewText, together with Gradient and TextDebug, on a test canvas. A test adds the
 * component to a new element and sets its fields, then reads its state back or runs frames and
 * inspects the built mesh. Mesh checks count four vertices per glyph: 0 and 1 on top, 2 and 3
 * below, 0 and 3 on the left. Config::language is global and takes effect when the text is
 * created, so tests that depend on it set it first.
 */
#include "ui/widgets/NewText.h"

#include <gtest/gtest.h>

#include "ui/widgets/WidgetFixture.h"

namespace {

using farsail::engine::Color;
using farsail::engine::Color32;
using farsail::engine::LogLevel;
using farsail::engine::SceneObject;
using farsail::engine::Vec3;
using farsail::engine::ui::Canvas;
using farsail::engine::ui::RectTransform;
using farsail::engine::ui::VerticalWrapMode;

class NewTextTest : public farsail::testing::WidgetFixture {};

TEST_F(NewTextTest, ColourMemoryHoldsTheFirstColourSeenThroughColor) {
    // Read first: the template colour is kept through later recolourings.
    SceneObject* a = Obj(Element("a", canvas));
    NewText* text = a->AddComponent<NewText>();
    const Color red{1, 0, 0, 1}, grey{0.5f, 0.5f, 0.5f, 1};
    // SetColor leaves the memory alone, hence the flag is still false; the read through Color()
    // captures red. The two writes after it leave oldColor at red because the first capture wins.
    text->SetColor(red);
    EXPECT_FALSE(text->isSetOldColor);
    EXPECT_EQ(text->Color(), red);
    text->Color(grey);
    text->Color({0, 0, 1, 1});
    EXPECT_EQ(text->oldColor, red);
    text->Color(text->oldColor);
    EXPECT_EQ(text->GetColor(), red) << "grey then oldColor restores exactly";

    // Write first: the colour before the write is the one kept.
    NewText* other = Obj(Element("b", canvas))->AddComponent<NewText>();
    other->SetColor({0.2f, 0.4f, 0.6f, 1});
    // With no read before it, this write has to capture the current value before replacing it;
    // capturing afterwards would store grey.
    other->Color(grey);
    EXPECT_EQ(other->oldColor, (Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(other->GetColor(), grey);
}

TEST_F(NewTextTest, KeyedTextIsLoggedAndSetOnlyForItsIndex) {
    NewText* text = Obj(Element("a", canvas))->AddComponent<NewText>();
    text->SetText("before");
    // Index 3 does not match the keyIndex the component starts with, so the text stays "before".
    // The log line, in the form text:index, is written whether or not the index matches.
    text->SetText("x", 3);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "x:3"));
    EXPECT_EQ(text->GetText(), "before");
    text->keyIndex = 3;
    text->SetText("y", 3);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "y:3"));
    EXPECT_EQ(text->GetText(), "y");
}

TEST_F(NewTextTest, CreationAppliesTheClientLanguageOnce) {
    struct Case {
        Language language;
        float lineSpacing;
        bool bestFit;
    };
    for (const Case& c : {Case{Language::English, 0.7f, true}, Case{Language::chinese, 1.0f, false},
                          Case{Language::FChinese, 1.0f, false}}) {
        Config::language = c.language;
        // Held back until Activate so that best fit is already true when the creation step runs:
        // the two Chinese settings then have something to switch off.
        SceneObject* o = Pending("t");
        NewText* text = o->AddComponent<NewText>();
        text->SetResizeTextForBestFit(true);
        Activate(o);
        EXPECT_FLOAT_EQ(text->LineSpacing(), c.lineSpacing) << static_cast<int>(c.language);
        EXPECT_EQ(text->ResizeTextForBestFit(), c.bestFit) << static_cast<int>(c.language);
        // Later changes by code stay.
        text->SetResizeTextForBestFit(true);
        // If the language settings were applied again on a later frame, best fit would be off here
        // for the Chinese cases.
        RunFrames(1);
        EXPECT_TRUE(text->ResizeTextForBestFit());
    }
}

// A best-fit text on a pixel-perfect canvas: the first vertex's snapping offset moves the
// whole text, so a text that fills its rectangle exactly no longer fits.
TEST_F(NewTextTest, BestFitStepsDownToTheLargestSizeThatFitsOrToTheMinimum) {
    canvas->GetComponent<Canvas>()->pixelPerfect = true;
    struct Case {
        float height;
        VerticalWrapMode vertical;
        int expectedSize;
        float top, bottom;  // of the built mesh
    };
    // 20 high at y + 0.3: size 20 fits the generator but snaps 0.3 down; 19 fits.
    // 5 high: nothing fits; the minimum size stays, overflowing (its top snaps 0.2 up).
    for (const Case& c : {Case{20, VerticalWrapMode::Truncate, 19, 9.7f, -9.3f},
                          Case{5, VerticalWrapMode::Overflow, 10, 2.7f, -7.3f}}) {
        Config::language = Language::English;
        // With a centred pivot and height 20 the top is at local 10, which the offset lifts to
        // 10.3. Snapping to 10 moves the text down 0.3, so size 20 would span 9.7 to -10.3 and
        // cross the lower edge at -10, while 19 ends at -9.3. At height 5 the top, 2.8, snaps to
        // 3: 2.7 locally, and -7.3 at the bottom for size 10.
        RectTransform& rt =
            Element("fit", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, c.height}, {0, 0.3f});
        SceneObject* o = Obj(rt);
        NewText* text = o->AddComponent<NewText>();
        // Creation under English sets 0.7, so this has to come after AddComponent.
        text->SetLineSpacing(1);
        text->SetText("A");
        text->SetResizeTextForBestFit(true);
        text->SetResizeTextMinSize(10);
        text->SetResizeTextMaxSize(40);
        text->SetVerticalOverflow(c.vertical);
        RunFrames(1);
        EXPECT_EQ(text->textDebugFontSize, c.expectedSize) << c.height;
        const auto& verts = text->GetMesh().vertices;
        ASSERT_EQ(verts.size(), 4u);
        EXPECT_NEAR(verts[0].y, c.top, 1e-3f) << c.height;
        EXPECT_NEAR(verts[3].y, c.bottom, 1e-3f) << c.height;
    }
}

TEST_F(NewTextTest, OverlayMarksEveryVertexOneFrameLaterAndLabelsTheSizes) {
    SceneObject* overlayObject = Obj(Element("overlay", canvas));
    TextDebug* overlay = overlayObject->AddComponent<TextDebug>();
    RectTransform& rt = Element("t", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {100, 50});
    NewText* text = Obj(rt)->AddComponent<NewText>();
    text->TextDebug = overlayObject;
    text->SetText("AB");
    // This frame builds the text mesh; the overlay's markers follow one frame later, so the two
    // can be compared only after a second frame.
    RunFrames(1);
    EXPECT_TRUE(overlay->vertexList.empty()) << "not before the next frame";
    RunFrames(1);
    const auto& verts = text->GetMesh().vertices;
    ASSERT_EQ(verts.size(), 8u);
    ASSERT_EQ(overlay->vertexList.size(), verts.size());
    // Around its pivot the rectangle runs from 0 to 100 in x and from -50 to 0 in y. Its centre is
    // (50, -25), and the shift is the negative of that.
    const Vec3 fix{-50, 25, 0};  // pivot (0, 1) of a 100 x 50 rectangle, to its centre
    farsail::testing::ExpectNear(overlay->fixPos, fix);
    for (size_t i = 0; i < verts.size(); ++i) {
        const auto& m = overlay->vertexList[i];
        farsail::testing::ExpectNear(m[0].position, verts[i] + fix);
        farsail::testing::ExpectNear(m[2].position, verts[i] + fix + Vec3{1, -1, 0});
        EXPECT_EQ(m[1].color, (Color32{0, 255, 0, 255}));
    }
    ASSERT_NE(overlay->cg.Get(), nullptr);
    auto* label = overlay->cg->GetComponent<farsail::engine::ui::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "0,14") << "no best fit: maximum 0, the font size";
    EXPECT_EQ(label->FontSize(), 20);
    RunFrames(1);
    EXPECT_EQ(overlay->GetMesh().vertices.size(), 4 * verts.size()) << "one quad per marker";

    text->SetText("ABC");
    // One frame for the new glyphs, one for the markers. Twelve entries and not twenty show that
    // the list is replaced, not appended to.
    RunFrames(2);
    EXPECT_EQ(overlay->vertexList.size(), 12u) << "markers rebuilt";
    EXPECT_EQ(overlayObject->GetTransform().ChildCount(), 1) << "the label is made once";
}

TEST_F(NewTextTest, GradientRunsFromTheFirstColourAtTheStartEdgeToTheSecondAtTheEnd) {
    const Color32 one{255, 0, 0, 255}, two{0, 0, 255, 255};
    struct Case {
        Gradient::Whole span;
        Gradient::GradientType type;
    };
    for (const Case& c : {Case{Gradient::Whole::Every, Gradient::GradientType::TopToDown},
                          Case{Gradient::Whole::Whole, Gradient::GradientType::LeftToRight}}) {
        SceneObject* o = Obj(Element("g", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 40}));
        NewText* text = o->AddComponent<NewText>();
        text->SetText("AB");
        Gradient* g = o->AddComponent<Gradient>();
        g->OneColor = one;
        g->TwoColor = two;
        g->m_Whole = c.span;
        g->m_GradientType = c.type;
        RunFrames(1);
        const auto& mesh = text->GetMesh();
        ASSERT_EQ(mesh.colors.size(), 8u);
        if (c.span == Gradient::Whole::Every) {
            // Every glyph: its top vertices (0, 1) the first colour, its bottom ones (2, 3) the second.
            for (size_t q = 0; q < 8; q += 4) {
                EXPECT_EQ(mesh.colors[q], one);
                EXPECT_EQ(mesh.colors[q + 1], one);
                EXPECT_EQ(mesh.colors[q + 2], two);
                EXPECT_EQ(mesh.colors[q + 3], two);
            }
        } else {
            // The whole text: the left edge of the first glyph one, the right edge of the last two,
            // the shared middle in between.
            EXPECT_EQ(mesh.colors[0], one);
            EXPECT_EQ(mesh.colors[3], one);
            EXPECT_EQ(mesh.colors[5], two);
            EXPECT_EQ(mesh.colors[6], two);
            // Halfway between 255 and 0 is 127.5, which rounds to 128. The first glyph's right
            // edge lies at the middle because both glyphs are equally wide.
            EXPECT_EQ(mesh.colors[1], (Color32{128, 0, 128, 255}));
        }
        farsail::engine::Engine::Get().DestroyImmediate(o);
    }
}

}  // namespace
