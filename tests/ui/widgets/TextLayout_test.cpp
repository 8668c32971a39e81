/*
 * Checks two text components by rebuilding real text objects and reading back what they changed.
 * The spacing tests draw the same string with and without the component and compare the meshes
 * quad by quad, then look at the width handed to a layout element and at the case of a graphic
 * that is no text. The rotation tests set the global client language, fill in the fields of an
 * inactive object and then activate it, because activation is the moment at which the layout is
 * applied. The line spacing is read one frame after that.
 */
#include "ui/widgets/TextLayout.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/Text.h"
#include "ui/widgets/NewText.h"
#include "ui/widgets/WidgetFixture.h"

namespace {

using farsail::engine::LogLevel;
using farsail::engine::SceneObject;
using farsail::engine::TextAnchor;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::ui::LayoutElement;
using farsail::engine::ui::RectTransform;
using farsail::engine::ui::Text;

class TextLayoutTest : public farsail::testing::WidgetFixture {
protected:
    // The x of every quad's first vertex of `text` drawn with the alignment, without and
    // with a spacing of 2.
    std::pair<std::vector<float>, std::vector<float>> Spaced(const std::string& text, TextAnchor anchor) {
        // Index 0 holds the plain run and index 1 the spaced run. Both use a fresh object, so the
        // spacing cannot leak into the plain measurement.
        std::vector<float> xs[2];
        for (int spaced = 0; spaced < 2; ++spaced) {
            SceneObject* o = Obj(Element("t", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 100}));
            Text* t = o->AddComponent<Text>();
            t->SetAlignment(anchor);
            t->SetText(text);
            if (spaced == 1) {
                o->AddComponent<TextSpacing1>()->Spacing = 2;
            }
            t->Rebuild();
            const auto& verts = t->GetMesh().vertices;
            // A glyph has four vertices, so stepping by 4 visits the first vertex of each quad.
            // Characters that draw nothing have no quad and leave no entry here.
            for (size_t v = 0; v < verts.size(); v += 4) {
                // The first and the last vertex of a quad share their x before the shift. They
                // still share it afterwards if both were moved by the same amount, which catches a
                // shift that stretches the glyph.
                EXPECT_FLOAT_EQ(verts[v].x, verts[v + 3].x) << "the quad moves whole";
                xs[spaced].push_back(verts[v].x);
            }
        }
        return {xs[0], xs[1]};
    }
};

TEST_F(TextLayoutTest, SpacingShiftsEachDrawnCharacterByItsPlaceInTheLine) {
    struct Case {
        const char* text;
        TextAnchor anchor;
        std::vector<float> shifts;  // per drawn glyph
    };
    // A character's shift is its index in the line times the spacing, less an amount set by the
    // alignment. For "abc" the left shifts 0, 2, 4 lose 3 when centred and 6 when aligned right.
    // In the tag case "a" has index 3 and "b" index 8, since the three characters of the opening
    // tag and the four of the closing one are counted, hence 6 and 16.
    const Case cases[] = {
        {"abc", TextAnchor::UpperLeft, {0, 2, 4}},
        {"abc", TextAnchor::MiddleCenter, {-3, -1, 1}},
        {"abc", TextAnchor::LowerRight, {-6, -4, -2}},
        // The space counts as a character but draws nothing, so nothing of it moves.
        {"a b", TextAnchor::UpperLeft, {0, 4}},
        // Two lines: each counts from its own start; the last one without its break.
        {"ab\ncd", TextAnchor::UpperLeft, {0, 2, 0, 2}},
        {"ab\ncd", TextAnchor::UpperCenter, {-1, 1, -1, 1}},
        {"ab\ncd", TextAnchor::UpperRight, {-2, 0, -2, 0}},
        // Tags count as characters of their line.
        {"<b>a</b>b", TextAnchor::UpperLeft, {6, 16}},
    };
    for (const Case& c : cases) {
        auto [plain, spaced] = Spaced(c.text, c.anchor);
        // Both sizes are asserted before the loop, because it indexes the two vectors by the
        // length of the expected list.
        ASSERT_EQ(plain.size(), c.shifts.size()) << c.text;
        ASSERT_EQ(spaced.size(), c.shifts.size()) << c.text;
        for (size_t i = 0; i < c.shifts.size(); ++i) {
            EXPECT_NEAR(spaced[i] - plain[i], c.shifts[i], 1e-4f) << c.text << " glyph " << i;
        }
    }
}

TEST_F(TextLayoutTest, SpacingReportsTheWidthToTheLayoutElement) {
    struct Case {
        TextAnchor anchor;
        float width;
    };
    // Three advances of 7 at the default size, then the last shift (left) or the first
    // and the last shift together (centre, right).
    for (const Case& c : {Case{TextAnchor::UpperLeft, 21 + 4}, Case{TextAnchor::MiddleCenter, 21 - 3 + 1},
                          Case{TextAnchor::UpperRight, 21 - 6 - 2}}) {
        // The expected widths are 25 for left, 19 for centre and 13 for right. They follow from
        // the shifts of "abc" in the test above: 0 to 4, -3 to 1 and -6 to -2.
        SceneObject* o = Obj(Element("t", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 100}));
        Text* t = o->AddComponent<Text>();
        t->SetFontSize(20);  // advances are measured at the font's default size
        t->SetAlignment(c.anchor);
        t->SetText("abc");
        // The layout element has to be on the same object before the rebuild, as the spacing
        // writes the preferred width into it while the mesh is made.
        auto* element = o->AddComponent<LayoutElement>();
        o->AddComponent<TextSpacing1>()->Spacing = 2;
        t->Rebuild();
        EXPECT_FLOAT_EQ(element->PreferredWidth(), c.width) << static_cast<int>(c.anchor);
    }
}

// A plain graphic stands in for the text. The component must log an error and hand the quad on as
// it came, so the first corner is still at (-50, -50) and no vertex is lost.
TEST_F(TextLayoutTest, SpacingWithoutATextLogsAndLeavesTheMesh) {
    SceneObject* o = Obj(Element("image", canvas));
    auto* g = o->AddComponent<farsail::engine::ui::Graphic>();
    o->AddComponent<TextSpacing1>();
    g->Rebuild();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Missing Text component"));
    ASSERT_EQ(g->GetMesh().vertices.size(), 4u);
    farsail::testing::ExpectNear(g->GetMesh().vertices[0], Vec3{-50, -50, 0});
}

// In English a turned label is laid out upright: the size 200 x 40 becomes 40 x 200 and the angle
// becomes 0 or 180. The angle depends on the direction together with the sign of the y scale, so
// mirroring the object swaps the two results. UnRotation keeps both the size and the 90 degrees.
// The two Chinese settings ignore the direction and the English values altogether.
TEST_F(TextLayoutTest, RotationAppliesTheLayoutOfTheClientLanguage) {
    struct Case {
        Language language;
        TextRotation::RDEnum direction;
        float scaleY;
        // Zero means unset. The English cases with 0 end at 0.7 and the one with 0.9 ends at 0.9.
        float englishLineSpacing;
        int fontSize;
        Vec2 size;
        float angleZ;
        float lineSpacing;
    };
    using RD = TextRotation::RDEnum;
    // The template: font 30, 200 x 40, turned by 90, line spacing 1.2 (0.7 for an English NewText).
    const Case cases[] = {
        {Language::English, RD::Clockwise, 1, 0, 24, {40, 200}, 0, 0.7f},
        {Language::English, RD::AntiClockwise, 1, 0, 24, {40, 200}, 180, 0.7f},
        {Language::English, RD::Clockwise, -1, 0, 24, {40, 200}, 180, 0.7f},
        {Language::English, RD::AntiClockwise, -1, 0.9f, 24, {40, 200}, 0, 0.9f},
        {Language::English, RD::UnRotation, 1, 0, 24, {200, 40}, 90, 0.7f},
        {Language::chinese, RD::Clockwise, 1, 0.9f, 30, {200, 40}, 90, 1.2f},
        {Language::FChinese, RD::AntiClockwise, -1, 0, 30, {200, 40}, 90, 1.2f},
    };
    for (const Case& c : cases) {
        // The language is global and has to be set before the object is activated. The fixture
        // puts the earlier value back after the test.
        Config::language = c.language;
        SceneObject* o = Pending("t", {200, 40});
        o->GetTransform().SetLocalPosition({10, 20, 0});
        o->GetTransform().SetLocalEulerAngles({0, 0, 90});
        o->GetTransform().SetLocalScale({1, c.scaleY, 1});
        NewText* text = o->AddComponent<NewText>();
        text->SetFontSize(30);
        text->SetLineSpacing(1.2f);
        text->SetAlignment(TextAnchor::MiddleLeft);
        TextRotation* r = o->AddComponent<TextRotation>();
        r->RotationDirection = c.direction;
        r->EnglishFontSize = 24;
        r->EnglishLineSpacing = c.englishLineSpacing;
        Activate(o);
        const std::string label = std::to_string(static_cast<int>(c.language)) + "/" +
                                  std::to_string(static_cast<int>(c.direction)) + "/" +
                                  std::to_string(c.scaleY);
        EXPECT_EQ(text->FontSize(), c.fontSize) << label;
        farsail::testing::ExpectNear(RectTransform::Of(o)->SizeDelta(), c.size);
        const float z = o->GetTransform().LocalEulerAngles().z;
        // Adding 360 before taking the remainder lets an angle reported as -180 compare equal to
        // 180.
        EXPECT_NEAR(std::fmod(z + 360.0f, 360.0f), c.angleZ, 1e-3f) << label;
        // Swapping width and height must not move the label, so the position is the same in all
        // cases.
        farsail::testing::ExpectNear(o->GetTransform().LocalPosition(), Vec3{10, 20, 0});
        EXPECT_EQ(text->Alignment(), TextAnchor::MiddleLeft) << label;
        // The component has recorded the template's alignment as its Chinese value during
        // activation, although the test did not set that field.
        EXPECT_EQ(r->chineseAlignment, TextRotation::MyAnchor::MiddleLeft);
        RunFrames(1);
        EXPECT_FLOAT_EQ(text->LineSpacing(), c.lineSpacing) << label;
    }
}

// Unset English fields are filled from the template during activation, whichever language is
// active. The text here is a plain Text, not a NewText, so the line spacing stays 1.1 in English
// too.
TEST_F(TextLayoutTest, RotationKeepsTheTemplateWhenEveryEnglishValueIsUnset) {
    for (Language language : {Language::English, Language::chinese}) {
        Config::language = language;
        SceneObject* o = Pending("t", {120, 30});
        o->GetTransform().SetLocalPosition({5, -7, 0});
        Text* text = o->AddComponent<Text>();
        text->SetFontSize(22);
        text->SetLineSpacing(1.1f);
        text->SetAlignment(TextAnchor::LowerRight);
        TextRotation* r = o->AddComponent<TextRotation>();
        r->RotationDirection = TextRotation::RDEnum::UnRotation;
        Activate(o);
        RunFrames(1);
        EXPECT_EQ(r->EnglishFontSize, r->chineseFontSize);
        EXPECT_EQ(r->EnglishSize, r->chineseSize);
        EXPECT_EQ(r->EnglishPos, r->chinesePos);
        EXPECT_EQ(r->EnglishQuaternion, r->chineseQuaternion);
        EXPECT_EQ(r->EnglishAlignment, TextRotation::MyAnchor::LowerRight);
        EXPECT_FLOAT_EQ(r->EnglishLineSpacing, 1.1f);
        EXPECT_EQ(text->FontSize(), 22);
        farsail::testing::ExpectNear(RectTransform::Of(o)->SizeDelta(), Vec2{120, 30});
        farsail::testing::ExpectNear(o->GetTransform().LocalPosition(), Vec3{5, -7, 0});
        EXPECT_EQ(text->Alignment(), TextAnchor::LowerRight);
        EXPECT_FLOAT_EQ(text->LineSpacing(), 1.1f);
    }
}

}  // namespace
