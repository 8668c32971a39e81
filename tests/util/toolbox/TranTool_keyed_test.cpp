/*
 * Checks what TranTool's text, image, slider and effect-mask setters leave on widgets at or below
 * the transform they are given. SetUp builds the root and cell elements that the tests hang
 * widgets on. Text and image setters must write the index they are given into keyIndex; for text,
 * that number then decides whether a later indexed SetText still counts.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/MemoryBundles.h"
#include "common/UiFixture.h"
#include "platform/engine/Bundle.h"
#include "platform/engine/Texture.h"
#include "ui/UIDepth.h"
#include "ui/widgets/NewImage.h"
#include "ui/widgets/NewText.h"
#include "ui/widgets/SliderGrid.h"
#include "util/toolbox/TranTool.h"

namespace {

using farsail::engine::SceneObject;
using farsail::engine::Transform;

class TranToolKeyed : public farsail::testing::UiFixture {
protected:
    void SetUp() override {
        root = Obj(Element("root", nullptr));
        cell = Obj(Element("cell", root));
    }
    static Transform* T(SceneObject* o) { return &o->GetTransform(); }
    SceneObject* root = nullptr;
    SceneObject* cell = nullptr;
};

TEST_F(TranToolKeyed, TextSettersStampTheIndexSoLateUpdatesForTheOldOneAreIgnored) {
    auto* text = cell->AddComponent<NewText>();
    text->keyIndex = 1;
    TranTool::SetText(T(root), std::string("x"), 3, "cell");
    EXPECT_EQ(text->keyIndex, 3);
    EXPECT_EQ(text->GetText(), "x");
    // The index 1 no longer matches the stamped 3, so "late" is dropped; 3 matches and "now" gets
    // through.
    text->SetText("late", 1);
    EXPECT_EQ(text->GetText(), "x");
    text->SetText("now", 3);
    EXPECT_EQ(text->GetText(), "now");

    struct Case {
        const char* name;
        void (*set)(Transform*);
        const char* text;
        int index;
    } cases[] = {
        {"64-bit", [](Transform* t) { TranTool::SetText(t, int64_t{42}, 2, "cell"); }, "42", 2},
        {"64-bit large", [](Transform* t) { TranTool::SetText(t, int64_t{-9000000000}, 5, "cell"); },
         "-9000000000", 5},
        {"int", [](Transform* t) { TranTool::SetText(t, int32_t{7}, 4, "cell"); }, "7", 4},
    };
    // The cases share one widget, whose index goes 3, 2, 5, 4: a lower index must replace a higher
    // one too.
    for (const Case& c : cases) {
        c.set(T(root));
        EXPECT_EQ(text->GetText(), c.text) << c.name;
        EXPECT_EQ(text->keyIndex, c.index) << c.name;
    }
}

TEST_F(TranToolKeyed, ElementWithoutTheWidgetIsLeftAlone) {
    auto* plain = cell->AddComponent<farsail::engine::ui::Text>();
    plain->SetText("kept");
    // cell exists but holds a plain Text, while "nowhere" names no element; neither call may
    // change the plain text.
    TranTool::SetText(T(root), std::string("x"), 3, "cell");
    TranTool::SetText(T(root), std::string("x"), 3, "nowhere");
    EXPECT_EQ(plain->GetText(), "kept");
}

TEST_F(TranToolKeyed, ImageSetterStampsTheIndexAndLoadsTheSprite) {
    farsail::engine::AssetBundle* icons = farsail::testing::OpenBundle(
        "res/image/changeimage/icon/15",
        {farsail::testing::PngTexture("15", 8, 6), farsail::testing::SpriteAsset("15", "15", 8, 6)});
    ASSERT_NE(icons, nullptr);
    auto* image = cell->AddComponent<NewImage>();
    image->keyIndex = 9;
    TranTool::SetImage(T(root), std::string("icon/15"), 2, "cell", true);
    EXPECT_EQ(image->keyIndex, 2);
    ASSERT_NE(image->GetSprite(), nullptr);
    EXPECT_EQ(image->GetSprite()->Name(), "15");
    // Emptied so that a sprite left by the first call can't be taken for a result of the second,
    // whose lookup fails but still stamps 6.
    image->SetSprite(nullptr);
    TranTool::SetImage(T(cell), 15, 6);  // the int form names "15" below ChangeImage/
    EXPECT_EQ(image->keyIndex, 6);
    EXPECT_EQ(image->GetSprite(), nullptr);
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Error, "找不到图片:15"));
}

TEST_F(TranToolKeyed, SliderFillsWhateverTheIndex) {
    auto* slider = cell->AddComponent<NewSlider>();
    ASSERT_EQ(slider->keyIndex, -1);
    TranTool::SetSlider(T(root), 0.75f, 4, "cell");
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
    EXPECT_EQ(slider->keyIndex, -1);
}

TEST_F(TranToolKeyed, EffectMaskAddsTheTipCountToEveryDepthBelow) {
    SceneObject* hidden = Obj(Element("hidden", cell));
    auto* own = root->AddComponent<UIDepth>();
    auto* inner = hidden->AddComponent<UIDepth>();
    // Depths under an inactive object must be reached as well.
    hidden->SetActive(false);
    own->order = 3005;
    inner->order = 17;
    TranTool::AddEffectMask(T(root), 2);
    EXPECT_NE(root->GetComponent<ShaderMask>(), nullptr);
    EXPECT_EQ(own->order, 3005);
    EXPECT_EQ(inner->order, 17);
    // Only the true flag touches the orders. With count 2, 3005 becomes 2005 and 17 becomes 2017:
    // the last three digits stay and the thousands become the count.
    TranTool::AddEffectMask(T(root), 2, true);
    EXPECT_EQ(own->order, 2005);
    EXPECT_EQ(inner->order, 2017);
    EXPECT_EQ(root->GetComponents<ShaderMask>().size(), 1u);
    // No expectation follows: a null transform passes by simply returning.
    TranTool::AddEffectMask(nullptr, 2, true);
}

}  // namespace
