/*
 * Checks that the greying helpers of TranTool change materials, text colours, gradients and
 * outlines below an element, and that restoring undoes it. The fixture builds root, button and
 * label nested in that order and publishes a grey material through the static GameTools::grey,
 * which the greyed images are then compared with. Text is greyed by colour and flagged with
 * isGrey, while images normally get the material, so the tests check the two separately. Many
 * tests grey first and restore afterwards on the same objects, so the order of calls within a test
 * matters. Box and award states, which build on greying, come last.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/MemoryBundles.h"
#include "common/UiFixture.h"
#include "platform/engine/Bundle.h"
#include "platform/engine/Material.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "ui/EventTriggerListener.h"
#include "ui/widgets/NewImage.h"
#include "ui/widgets/NewText.h"
#include "util/GameTools.h"
#include "util/toolbox/TranTool.h"

namespace {

using farsail::engine::Color;
using farsail::engine::Material;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::ui::Image;
using farsail::engine::ui::Outline;

using farsail::testing::ExpectColor;

class TranToolGrey : public farsail::testing::UiFixture {
protected:
    void SetUp() override {
        greyMaterial = farsail::engine::NewAsset<Material>("grey");
        // The material has to be published before a test greys anything, because the helpers take
        // it from this static.
        GameTools::grey = greyMaterial;
        root = Obj(Element("root", nullptr));
        button = Obj(Element("button", root));
        label = Obj(Element("label", button));
        rootImage = root->AddComponent<Image>();
        buttonImage = button->AddComponent<Image>();
        text = label->AddComponent<NewText>();
        text->SetColor(first);
        gradient = label->AddComponent<Gradient>();
        outline = label->AddComponent<Outline>();
    }
    // The static outlives the fixture, so without this reset a later test would start with the
    // material of this one.
    void TearDown() override { GameTools::grey = nullptr; }
    static Transform* T(SceneObject* o) { return &o->GetTransform(); }

    // Three different channels, so a restored colour cannot be confused with a grey, whose
    // channels are equal.
    const Color first{0.9f, 0.5f, 0.25f, 1};
    Material* greyMaterial = nullptr;
    SceneObject* root = nullptr;
    SceneObject* button = nullptr;
    SceneObject* label = nullptr;
    Image* rootImage = nullptr;
    Image* buttonImage = nullptr;
    NewText* text = nullptr;
    Gradient* gradient = nullptr;
    Outline* outline = nullptr;
};

using GreyOp = void (*)(Transform*, bool, std::string_view, bool);

// Both helpers share one contract but use different text greys, 60/255 and 56/255. The second row
// starts from what the first row restored, so a helper that leaves something grey also disturbs
// the next row.
TEST_F(TranToolGrey, GreyThenRestoreGivesTheFirstColourBack) {
    struct Case {
        const char* name;
        GreyOp op;
        float grey;
    } cases[] = {
        {"SetAllGrey", &TranTool::SetAllGrey, 60.0f / 255.0f},
        {"SetAllGreyNoBg", &TranTool::SetAllGreyNoBg, 56.0f / 255.0f},
    };
    for (const Case& c : cases) {
        c.op(T(root), true, "", true);
        EXPECT_TRUE(text->isGrey) << c.name;
        ExpectColor(text->GetColor(), Color{c.grey, c.grey, c.grey, 1}, c.name);
        EXPECT_EQ(rootImage->GetMaterial(), greyMaterial) << c.name;
        EXPECT_EQ(buttonImage->GetMaterial(), greyMaterial) << c.name;
        EXPECT_FALSE(gradient->Enabled()) << c.name;
        EXPECT_FALSE(outline->Enabled()) << c.name;
        // A second greying must not record the grey as the colour to return to.
        c.op(T(root), true, "", true);
        // A single restore has to undo both greyings. Had the second one saved the current colour,
        // the text would come back as 60/255 grey instead of 0.9, 0.5, 0.25.
        c.op(T(root), false, "", true);
        EXPECT_FALSE(text->isGrey) << c.name;
        ExpectColor(text->GetColor(), first, c.name);
        EXPECT_EQ(rootImage->GetMaterial(), nullptr) << c.name;
        EXPECT_TRUE(gradient->Enabled()) << c.name;
        EXPECT_TRUE(outline->Enabled()) << c.name;
    }
}

// The material and the disabled gradient are set by hand, so isGrey was never raised and no text
// colour was saved. Restoring must then keep the current text colour, yet it still clears the
// image material and turns the gradient on, whoever changed them.
TEST_F(TranToolGrey, RestoringANeverGreyedElementKeepsTextColoursButClearsMaterials) {
    buttonImage->SetMaterial(greyMaterial);
    gradient->SetEnabled(false);
    text->SetColor(Color{0.1f, 0.2f, 0.3f, 1});
    TranTool::SetAllGrey(T(root), false);
    ExpectColor(text->GetColor(), Color{0.1f, 0.2f, 0.3f, 1}, "text");
    EXPECT_EQ(buttonImage->GetMaterial(), nullptr);
    EXPECT_TRUE(gradient->Enabled());
}

// The path is resolved from the given transform. The button and the label below it turn grey,
// while root, the starting point, keeps its empty material.
TEST_F(TranToolGrey, PathNamesTheElementAndOnlyItsSubtreeChanges) {
    TranTool::SetAllGrey(T(root), true, "button");
    EXPECT_EQ(rootImage->GetMaterial(), nullptr);
    EXPECT_EQ(buttonImage->GetMaterial(), greyMaterial);
    EXPECT_TRUE(text->isGrey);
}

TEST_F(TranToolGrey, InactiveImagesAreGreyedOnlyBySetAllGrey) {
    SceneObject* hidden = Obj(Element("hidden", root));
    auto* hiddenImage = hidden->AddComponent<Image>();
    hidden->SetActive(false);
    // SetAllGreyNoBg goes first because SetAllGrey does reach the hidden image, and its material
    // would spoil the check for none.
    TranTool::SetAllGreyNoBg(T(root), true);
    EXPECT_EQ(hiddenImage->GetMaterial(), nullptr);
    TranTool::SetAllGrey(T(root), true);
    hidden->SetActive(true);
    EXPECT_EQ(hiddenImage->GetMaterial(), greyMaterial);
}

// The exemption depends on the element name, and for "bg" also on the helper: SetAllGreyNoBg skips
// it, SetAllGrey does not.
TEST_F(TranToolGrey, ExemptNamesKeepTheirLooks) {
    struct Case {
        const char* name;
        GreyOp op;
        bool imageGreyed;
    } cases[] = {
        {"guidehand", &TranTool::SetAllGrey, false},  {"guidedesc", &TranTool::SetAllGreyNoBg, false},
        {"guidearrow", &TranTool::SetAllGrey, false}, {"bg", &TranTool::SetAllGreyNoBg, false},
        {"bg", &TranTool::SetAllGrey, true},
    };
    for (const Case& c : cases) {
        SceneObject* o = Obj(Element(c.name, button));
        auto* image = o->AddComponent<Image>();
        c.op(T(root), true, "", true);
        EXPECT_EQ(image->GetMaterial() == greyMaterial, c.imageGreyed) << c.name;
        c.op(T(root), false, "", true);
        // Removed at once so that the next row finds just its own element below the button; the
        // name "bg" is used by two rows.
        engine.DestroyImmediate(o);
    }
    // The exemption covers more than the image: text, gradient and outline on an element with such
    // a name stay as they were too.
    SceneObject* guide = Obj(Element("guidearrow", button));
    auto* guideText = guide->AddComponent<NewText>();
    guideText->SetColor(first);
    auto* guideGradient = guide->AddComponent<Gradient>();
    auto* guideOutline = guide->AddComponent<Outline>();
    TranTool::SetAllGrey(T(root), true);
    EXPECT_FALSE(guideText->isGrey);
    ExpectColor(guideText->GetColor(), first, "guide text");
    EXPECT_TRUE(guideGradient->Enabled());
    EXPECT_TRUE(guideOutline->Enabled());
}

// What exempts the button here is the sprite it shows, as the same element is greyed in the other
// tests. SetAllGrey is called first, since SetAllGreyNoBg has no such exception and leaves the
// material on the button.
TEST_F(TranToolGrey, LockedSkillIconGetsNoGreyMaterialFromSetAllGrey) {
    farsail::engine::AssetBundle* bundle = farsail::testing::OpenBundle(
        "locked", {farsail::testing::PngTexture("Icon_JiNengWeiJieSuo", 4, 4),
                   farsail::testing::SpriteAsset("Icon_JiNengWeiJieSuo", "Icon_JiNengWeiJieSuo", 4, 4)});
    // The pointer is used in the next statement, so the test has to stop here if the bundle did
    // not open.
    ASSERT_NE(bundle, nullptr);
    auto* sprite = bundle->LoadAsset<farsail::engine::Sprite>("Icon_JiNengWeiJieSuo");
    ASSERT_NE(sprite, nullptr);
    buttonImage->SetSprite(sprite);
    TranTool::SetAllGrey(T(root), true);
    EXPECT_EQ(buttonImage->GetMaterial(), nullptr);
    EXPECT_EQ(rootImage->GetMaterial(), greyMaterial);
    TranTool::SetAllGreyNoBg(T(root), true);
    EXPECT_EQ(buttonImage->GetMaterial(), greyMaterial);
}

TEST_F(TranToolGrey, OutlinesStayOnWhenOutlineGreyIsOff) {
    // The last argument governs outlines alone; the gradient is switched off and the text greyed
    // regardless.
    TranTool::SetAllGrey(T(root), true, "", false);
    EXPECT_TRUE(outline->Enabled());
    EXPECT_FALSE(gradient->Enabled());
    EXPECT_TRUE(text->isGrey);
}

// Greying with no published material still replaces what the image had, so the button loses the
// material set by hand. Text does not depend on the material and turns grey as usual.
TEST_F(TranToolGrey, WithoutAGreyMaterialImagesGetNone) {
    GameTools::grey = nullptr;
    buttonImage->SetMaterial(greyMaterial);
    TranTool::SetAllGrey(T(root), true);
    EXPECT_EQ(buttonImage->GetMaterial(), nullptr);
    EXPECT_TRUE(text->isGrey);
}

TEST_F(TranToolGrey, ImageColourGreyTintsNewImagesAndLeavesMaterials) {
    SceneObject* icon = Obj(Element("icon", button));
    auto* image = icon->AddComponent<NewImage>();
    image->SetColor(Color{0.2f, 0.4f, 0.6f, 0.8f});
    TranTool::SetImageColorGrey(T(root), true);
    // This helper tints with 126/255, about 0.494, and sets alpha to 1, so the original alpha of
    // 0.8 must be saved along with the colour for the restore.
    const float g = 126.0f / 255.0f;
    ExpectColor(image->GetColor(), Color{g, g, g, 1}, "grey");
    EXPECT_TRUE(image->isGrey);
    EXPECT_EQ(image->GetMaterial(), nullptr);
    EXPECT_FALSE(text->isGrey);
    TranTool::SetImageColorGrey(T(root), false);
    ExpectColor(image->GetColor(), Color{0.2f, 0.4f, 0.6f, 0.8f}, "restored");
    EXPECT_FALSE(image->isGrey);
}

TEST_F(TranToolGrey, SingleImageGreyAndTransparency) {
    TranTool::SetGrey(T(button), true);
    EXPECT_EQ(buttonImage->GetMaterial(), greyMaterial);
    TranTool::SetImageGrey(T(root), false, "button");
    EXPECT_EQ(buttonImage->GetMaterial(), nullptr);
    TranTool::SetImageGrey(rootImage, true);
    EXPECT_EQ(rootImage->GetMaterial(), greyMaterial);

    // A colour other than white shows that the restore remembers nothing: after the call with
    // false the button is opaque white, not 0.3 grey at half alpha.
    buttonImage->SetColor(Color{0.3f, 0.3f, 0.3f, 0.5f});
    TranTool::SetImageTransparent(T(root), true);
    ExpectColor(rootImage->GetColor(), Color{0, 0, 0, 0}, "clear root");
    ExpectColor(buttonImage->GetColor(), Color{0, 0, 0, 0}, "clear button");
    TranTool::SetImageTransparent(T(root), false);
    ExpectColor(rootImage->GetColor(), Color{1, 1, 1, 1}, "opaque root");
    ExpectColor(buttonImage->GetColor(), Color{1, 1, 1, 1}, "opaque button");
    // Only the named image changes, and 0.25 becomes its alpha while the colour stays white. The
    // call with false brings alpha back to 1.
    TranTool::SetImageOneTransparent(T(root), true, "button", 0.25f);
    ExpectColor(buttonImage->GetColor(), Color{1, 1, 1, 0.25f}, "one");
    ExpectColor(rootImage->GetColor(), Color{1, 1, 1, 1}, "root untouched");
    TranTool::SetImageOneTransparent(T(root), false, "button");
    ExpectColor(buttonImage->GetColor(), Color{1, 1, 1, 1}, "one back");
}

// State 0 shows the closed box in grey, 1 shows it in normal colours, 2 shows the open box and 3
// hides both. The rows run on one box, so row 1 also proves that the grey of row 0 is taken off
// again.
TEST_F(TranToolGrey, BoxStatesShowTheirChildren) {
    SceneObject* box = Obj(Element("box", nullptr));
    SceneObject* closed = Obj(Element("close", box));
    SceneObject* opened = Obj(Element("open", box));
    auto* closedImage = closed->AddComponent<Image>();
    struct Case {
        int state;
        bool closedShown, closedGrey, openShown;
    } cases[] = {
        {0, true, true, false},
        {1, true, false, false},
        {2, false, false, true},
        {3, false, false, false},
    };
    for (const Case& c : cases) {
        TranTool::SetBoxState(T(box), c.state);
        EXPECT_EQ(closed->ActiveSelf(), c.closedShown) << c.state;
        EXPECT_EQ(closedImage->GetMaterial() == greyMaterial, c.closedGrey) << c.state;
        EXPECT_EQ(opened->ActiveSelf(), c.openShown) << c.state;
    }
    SceneObject* clicked = nullptr;
    TranTool::SetBoxState(T(box), 1, "close", "open", [&](SceneObject* go) { clicked = go; });
    EventTriggerListener* listener = EventTriggerListener::Get(box);
    ASSERT_TRUE(listener->onClick);
    listener->onClick(box);
    EXPECT_EQ(clicked, box);
    // Cleared so that the second click has to set it again. The call for state 2 passes no
    // callback and must leave the earlier one in place.
    clicked = nullptr;
    TranTool::SetBoxState(T(box), 2);
    ASSERT_TRUE(listener->onClick);
    listener->onClick(box);
    EXPECT_EQ(clicked, box);
}

// The path picks the label that receives the wording, while the greying covers the whole of root.
// State 2 comes first, so that state 1 has a grey to undo.
TEST_F(TranToolGrey, AwardStateGreysAndNamesTheButton) {
    TranTool::SetAwardState(T(root), 2, "button/label");
    EXPECT_EQ(text->GetText(), "已领取");
    EXPECT_EQ(rootImage->GetMaterial(), greyMaterial);
    EXPECT_TRUE(text->isGrey);
    TranTool::SetAwardState(T(root), 1, "button/label");
    EXPECT_EQ(text->GetText(), "领取");
    EXPECT_EQ(rootImage->GetMaterial(), nullptr);
    ExpectColor(text->GetColor(), first, "restored");
}

}  // namespace
