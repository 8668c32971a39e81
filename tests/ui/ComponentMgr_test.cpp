// Text styles from the style table, and the screenshot behaviour.
#include <gtest/gtest.h>

#include <filesystem>

#include "boot/Config.h"
#include "common/ConfigScope.h"
#include "common/EngineFixture.h"
#include "common/LookupsScope.h"
#include "common/TempDir.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Text.h"
#include "ui/ComponentMgr.h"
#include "ui/UIScale.h"
#include "ui/widgets/NewText.h"

namespace farsail::testing {
namespace {

using engine::Color;
using engine::Color32;
using engine::SceneObject;
namespace kit = engine::ui;

// Fills the style table with one row per combination of effects, then applies rows by name to a
// single label. Effects stay on the label between calls, which lets a test check what one style
// removes from another.
class TextStyles : public EngineFixture {
protected:
    void SetUp() override {
        Style(1, "plain", "#FF0000");
        // Two colours in one cell are joined by an underscore. The 2 and 3 are read back below as
        // Whole::Whole and LeftToRight.
        Style(2, "duo", "#FF0000_#0000FF", "2", "3");
        Style(3, "outlined", "#00FF00", "1", "1", "#112233");
        // The last cell is the outline offset, x and y joined by an underscore: 1_-2 becomes (1,
        // -2).
        Style(4, "offset", "#00FF00", "1", "1", "#112233", "1_-2");
        // Has a shadow but no outline, so it also shows that an empty outline cell removes an
        // earlier outline.
        Style(5, "shadowed", "#00FF00", "1", "1", "", "", "#44556611", "2_3");
        Style(6, "all", "#FF0000_#0000FF", "1", "1", "#000000", "", "#FFFFFF");
        label = Make("label");
        text = label->AddComponent<kit::Text>();
    }
    // The defaults describe a plain style, so a row spells out only the columns up to the last one
    // it needs. Cells are passed as text, as in the table.
    void Style(int id, const std::string& name, const std::string& code, const std::string& whole = "1",
               const std::string& type = "1", const std::string& outline = "",
               const std::string& outlineRang = "", const std::string& shadow = "",
               const std::string& shadowRang = "") {
        // The keys are views of string literals, which live for the whole program, so the map may
        // hold them without copies.
        std::map<std::string_view, std::string> cells = {
            {"name", name}, {"Code", code}, {"GradientWhole", whole}, {"GradientType", type}};
        // An empty cell of the table text reads as the empty text.
        cells["outline"] = outline;
        cells["outlineRang"] = outlineRang;
        cells["shadow"] = shadow;
        cells["shadowRang"] = shadowRang;
        tables.AddRowOf<Table::color_style>(id, cells);
    }
    void Apply(const std::string& name) { ComponentMgr::Instance().SetStyle(&label->GetTransform(), name); }
    // Outline is a kind of Shadow, so a search for shadows can return outlines as well. The cast
    // drops those and leaves the real shadows.
    std::vector<kit::Shadow*> PlainShadows() const {
        std::vector<kit::Shadow*> plain;
        for (kit::Shadow* s : label->GetComponents<kit::Shadow>()) {
            if (dynamic_cast<kit::Outline*>(s) == nullptr)
                plain.push_back(s);
        }
        return plain;
    }
    // The tolerance of 0.001 is below one step of an 8-bit channel (1/255, about 0.0039), so a
    // channel that is off by one still fails.
    static void ExpectColor(Color c, float r, float g, float b, float a) {
        EXPECT_NEAR(c.r, r, 1e-3f);
        EXPECT_NEAR(c.g, g, 1e-3f);
        EXPECT_NEAR(c.b, b, 1e-3f);
        EXPECT_NEAR(c.a, a, 1e-3f);
    }

    LookupsScope tables;
    SceneObject* label = nullptr;
    kit::Text* text = nullptr;
};

TEST_F(TextStyles, OneColourTurnsAFullyStyledTextIntoPlainColour) {
    Apply("all");
    // These three checks prove that every effect was present first; without them the later absence
    // would mean nothing.
    ASSERT_NE(label->GetComponent<Gradient>(), nullptr);
    ASSERT_NE(label->GetComponent<kit::Outline>(), nullptr);
    ASSERT_EQ(PlainShadows().size(), 1u);
    Apply("plain");
    EXPECT_EQ(label->GetComponent<Gradient>(), nullptr);
    EXPECT_EQ(label->GetComponent<kit::Outline>(), nullptr);
    EXPECT_TRUE(PlainShadows().empty());
    ExpectColor(text->GetColor(), 1, 0, 0, 1);
}

TEST_F(TextStyles, TwoColoursGiveWhiteTextUnderAGradient) {
    Apply("duo");
    // The red and blue end up in the gradient, not in the text's own colour, which has to be
    // white.
    ExpectColor(text->GetColor(), 1, 1, 1, 1);
    auto* gradient = label->GetComponent<Gradient>();
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->OneColor, (Color32{255, 0, 0, 255}));
    EXPECT_EQ(gradient->TwoColor, (Color32{0, 0, 255, 255}));
    EXPECT_EQ(gradient->m_Whole, Gradient::Whole::Whole);
    EXPECT_EQ(gradient->m_GradientType, Gradient::GradientType::LeftToRight);
}

TEST_F(TextStyles, OutlineOffsetsAndTheShadowAlpha) {
    struct Case {
        const char* style;
        engine::Vec2 distance;
    };
    // An empty offset cell falls back to (0.5, -0.5), while the filled one is used as written. The
    // second case runs on the label the first has already outlined.
    for (const Case c : {Case{"outlined", {0.5f, -0.5f}}, Case{"offset", {1, -2}}}) {
        SCOPED_TRACE(c.style);
        Apply(c.style);
        auto* outline = label->GetComponent<kit::Outline>();
        ASSERT_NE(outline, nullptr);
        EXPECT_EQ(outline->effectDistance, c.distance);
        ExpectColor(outline->effectColor, 0x11 / 255.f, 0x22 / 255.f, 0x33 / 255.f, 1);
    }
    Apply("shadowed");
    EXPECT_EQ(label->GetComponent<kit::Outline>(), nullptr);
    ASSERT_EQ(PlainShadows().size(), 1u);
    // The colour comes from the first six digits, but the alpha is 0.4 and not the cell's trailing
    // 11, which would be 17/255, about 0.07.
    ExpectColor(PlainShadows()[0]->effectColor, 0x44 / 255.f, 0x55 / 255.f, 0x66 / 255.f, 0.4f);
    EXPECT_EQ(PlainShadows()[0]->effectDistance, (engine::Vec2{2, 3}));
}

TEST_F(TextStyles, TwoStylesInTurnLeaveTheSecondsEffects) {
    Apply("all");
    Apply("outlined");
    EXPECT_EQ(label->GetComponent<Gradient>(), nullptr);
    // Both styles have an outline, so one component shows that the second style did not stack its
    // outline on the first.
    EXPECT_EQ(label->GetComponents<kit::Outline>().size(), 1u);
    EXPECT_TRUE(PlainShadows().empty());
    ExpectColor(text->GetColor(), 0, 1, 0, 1);
}

TEST_F(TextStyles, AnUnknownStyleIsLoggedAndChangesNothing) {
    Apply("duo");
    // A colour that no row contains, so any write by the unknown style would show.
    text->SetColor(Color{0.2f, 0.3f, 0.4f, 1});
    Apply("nosuch");
    // The log line joins the style name and the object's name with a colon.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "nosuch:label"));
    EXPECT_NE(label->GetComponent<Gradient>(), nullptr);
    ExpectColor(text->GetColor(), 0.2f, 0.3f, 0.4f, 1);
}

// Points the engine's data root at a directory owned by the test, so captures are counted from an
// empty start and land outside the real data folder.
class Screenshots : public EngineFixture {
protected:
    void SetUp() override { engine.App().SetDataRoot(dataRoot.path().string()); }
    ConfigScope config;
    TempDir dataRoot;
};

TEST_F(Screenshots, TheAKeySavesOneFilePerCapture) {
    SceneObject* holder = Make("shooter");
    holder->AddComponent<UIScale>();
    // Press and release go into separate frames. The release between the rounds makes the second
    // key-down a new press.
    for (int press = 0; press < 2; ++press) {
        kit::input::QueueKey("a", true);
        RunFrames(1);
        kit::input::QueueKey("a", false);
        RunFrames(1);
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Config::ScreenShotPath())) {
        names.push_back(entry.path().filename().string());
    }
    ASSERT_EQ(names.size(), 2u) << "two presses, two files";
    for (const std::string& name : names) {
        // Windows does not accept a colon in a file name, which a clock time would easily bring
        // in.
        EXPECT_EQ(name.find(':'), std::string::npos) << name;
        // The subtraction needs a name of at least four characters; with a shorter one substr
        // would throw.
        EXPECT_EQ(name.substr(name.size() - 4), ".png");
    }
    // The component stays on the object; only the object's inactivity may keep the third press
    // from adding a file.
    holder->SetActive(false);
    kit::input::QueueKey("a", true);
    RunFrames(2);
    size_t after = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Config::ScreenShotPath()))
        ++after;
    EXPECT_EQ(after, 2u) << "an inactive object captures nothing";
}

TEST_F(Screenshots, ACameraShotIsWrittenAsTheDataFoldersScreenshot) {
    SceneObject* holder = Make("shooter");
    auto* scale = holder->AddComponent<UIScale>();
    // The fractions are cut, not rounded: 10.7 by 6.2 gives 10 by 6, where rounding would give a
    // width of 11.
    engine::Texture2D* shot = scale->ScreenShot(nullptr, engine::Rect{0, 0, 10.7f, 6.2f});
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->Width(), 10);
    EXPECT_EQ(shot->Height(), 6);
    const std::filesystem::path file = engine.App().dataPath + "/Resources/screenshot.png";
    ASSERT_TRUE(std::filesystem::exists(file));
    const auto first = std::filesystem::file_size(file);
    // The path is fixed, so a second shot of another size must overwrite the file, and the changed
    // file size shows that it did.
    scale->ScreenShot(nullptr, engine::Rect{0, 0, 20, 20});
    EXPECT_NE(std::filesystem::file_size(file), first) << "replaced by the later shot";
}

}  // namespace
}  // namespace farsail::testing
