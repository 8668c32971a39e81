/*
 * Checks the press feedback of a button: ClickBig applies a first step at once and the later steps
 * follow frame by frame, while ClickSmall ends the press. Images are darkened by colour and put
 * back from their oldColor, and with ClickZoom set the object's scale is changed as well. The
 * tests hang their buttons under the fixture's screen canvas and move time on with RunFrames, so
 * the order of press, frames and release is what decides each result.
 */
#include "ui/UIClickEffect.h"

#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "ui/widgets/NewImage.h"
#include "ui/widgets/NewText.h"

namespace {

using farsail::engine::Color;
using farsail::engine::SceneObject;
using farsail::engine::Vec3;
using farsail::engine::ui::RectTransform;

class UIClickEffectTest : public farsail::testing::UiFixture {
protected:
    SceneObject* root = nullptr;
    void SetUp() override { root = ScreenCanvas(); }

    // Red alone stands for the brightness, since a press writes the step into the colour channels
    // and leaves alpha at 1.
    static float Level(const NewImage* image) { return image->GetColor().r; }
};

TEST_F(UIClickEffectTest, APressDarkensInEightStepsAndTheReleaseRestores) {
    SceneObject* button = Obj(Element("button", root));
    NewImage* image = button->AddComponent<NewImage>();
    const Color rest{0.5f, 0.6f, 0.7f, 1};
    image->SetColor(rest);
    // The effect has to be added after SetColor, because its set-up copies the image's current
    // colour into oldColor, which the release later restores.
    UIClickEffect* effect = button->AddComponent<UIClickEffect>();
    ASSERT_EQ(effect->NeedChangeColorImages.size(), 1u) << "the set-up takes the object's image";
    EXPECT_EQ(image->oldColor, rest);

    effect->ClickBig();
    // The first level is read before any frame has run, so it shows that ClickBig itself applies
    // 0.98. That is an absolute level and not a factor: 0.5 times 0.98 would give 0.49.
    std::vector<float> levels{Level(image)};
    // Eight levels need seven changes after the first, so ten frames leave room to notice a ninth.
    // Frames that change nothing add no entry.
    for (int frame = 0; frame < 10; ++frame) {
        RunFrames(1);
        if (Level(image) != levels.back()) {
            levels.push_back(Level(image));
        }
    }
    ASSERT_EQ(levels.size(), 8u);
    EXPECT_NEAR(levels.front(), 0.98f, 1e-5f);
    EXPECT_NEAR(levels.back(), 0.84f, 1e-5f);
    EXPECT_EQ(image->GetColor().a, 1);
    effect->ClickSmall();
    EXPECT_EQ(image->GetColor(), rest);
}

TEST_F(UIClickEffectTest, AMissingEntryEndsThePressAndTheReleaseSkipsItAndTransparentOnes) {
    SceneObject* button = Obj(Element("button", root));
    UIClickEffect* effect = button->AddComponent<UIClickEffect>();
    NewImage* kept = Make("kept", button)->AddComponent<NewImage>();
    NewImage* clear = Make("clear", button)->AddComponent<NewImage>();
    SceneObject* gone = Make("gone", button);
    NewImage* goneImage = gone->AddComponent<NewImage>();
    // The list is filled by hand because the images were added after the effect's set-up. The
    // order matters: the entry about to be destroyed comes last, so both others get the first step
    // before the press ends.
    effect->NeedChangeColorImages = {kept, clear, goneImage};
    kept->oldColor = {1, 1, 1, 1};
    clear->oldColor = {1, 1, 1, 0};
    engine.DestroyImmediate(gone);

    effect->ClickBig();
    // A press that went on would have taken both images below 0.98 within these frames.
    RunFrames(3);
    EXPECT_NEAR(Level(kept), 0.98f, 1e-5f) << "ended at the missing entry";
    EXPECT_NEAR(Level(clear), 0.98f, 1e-5f);
    effect->ClickSmall();
    EXPECT_EQ(kept->GetColor(), (Color{1, 1, 1, 1}));
    EXPECT_NEAR(Level(clear), 0.98f, 1e-5f) << "a transparent old colour is not restored";
}

TEST_F(UIClickEffectTest, AButtonWithOnlyAGreyedTextNeitherDarkensNorRestores) {
    SceneObject* button = Obj(Element("button", root));
    NewText* text = button->AddComponent<NewText>();
    UIClickEffect* effect = button->AddComponent<UIClickEffect>();
    ASSERT_EQ(effect->NeedChangeColorTexts.size(), 1u);
    EXPECT_TRUE(effect->NeedChangeColorImages.empty());
    const Color grey{0.235f, 0.235f, 0.235f, 1};
    text->SetColor(grey);
    // The old colour differs from the current one on purpose, so a restore shows up as red.
    text->oldColor = {1, 0, 0, 1};

    text->isGrey = true;
    EXPECT_TRUE(effect->isTextGrey());
    effect->ClickBig();
    RunFrames(3);
    effect->ClickSmall();
    EXPECT_EQ(text->GetColor(), grey);

    // The same press and release are repeated with only the grey flag changed, so the different
    // outcome comes from that flag.
    text->isGrey = false;
    effect->ClickBig();
    RunFrames(3);
    EXPECT_EQ(text->GetColor(), grey) << "only texts: no darkening";
    effect->ClickSmall();
    EXPECT_EQ(text->GetColor(), (Color{1, 0, 0, 1})) << "the release restores the text";
}

TEST_F(UIClickEffectTest, ZoomShrinksAroundTheCentreAndGrowsBackWhileHidden) {
    RectTransform& rect = Element("button", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 60}, {10, 20});
    SceneObject* button = Obj(rect);
    UIClickEffect* effect = button->AddComponent<UIClickEffect>();
    effect->ClickZoom = true;
    RunFrames(1);
    // The centre is taken before the press as a reference, because the press may change pivot and
    // position together as long as the button stays in place on screen.
    const Vec3 centre = UIClickEffect::GetInpectorEulers(rect);

    effect->ClickBig();
    farsail::testing::ExpectNear(rect.Pivot(), {0.5f, 0.5f});
    farsail::testing::ExpectNear(UIClickEffect::GetInpectorEulers(rect), centre, 0.5f);
    EXPECT_NEAR(button->GetTransform().LocalScale().x, 0.98f, 1e-5f);
    EXPECT_TRUE(effect->ischanged);
    // The scale runs through the same range as the colour, from 0.98 to 0.84, and the extra frames
    // show that it stops there.
    RunFrames(10);
    EXPECT_NEAR(button->GetTransform().LocalScale().x, 0.84f, 1e-5f);

    effect->ClickSmall();
    EXPECT_FALSE(effect->ischanged);
    // Hiding the button right after the release shows that growing back does not depend on the
    // object being active. Otherwise it would come back still shrunk.
    button->SetActive(false);
    RunFrames(10);
    EXPECT_EQ(button->GetTransform().LocalScale(), (Vec3{1, 1, 1})) << "finished while hidden";

    // A release without a press starts nothing.
    button->SetActive(true);
    // 0.7 lies outside the range of a press and differs from the full size, so any step started by
    // the release would overwrite it visibly.
    button->GetTransform().SetLocalScale({0.7f, 0.7f, 0.7f});
    effect->ClickSmall();
    RunFrames(5);
    EXPECT_EQ(button->GetTransform().LocalScale(), (Vec3{0.7f, 0.7f, 0.7f}));
}

}  // namespace
