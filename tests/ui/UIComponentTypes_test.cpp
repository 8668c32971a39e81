/*
 * Checks that window templates written as JSON can build both the engine's UI components and the
 * game's own behaviours once the types are registered. SetUp does the registration, Instantiate
 * turns a JSON text into live objects, and the tests then read the components back. One test
 * covers a full window whose components depend on each other, the other covers fields that cannot
 * be read.
 */
#include "ui/UIComponentTypes.h"

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "platform/engine/Template.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/Text.h"
#include "ui/Msg.h"
#include "ui/UIClickEffect.h"
#include "ui/UIClickSound.h"
#include "ui/UIDepth.h"
#include "ui/widgets/NewImage.h"
#include "ui/widgets/NewText.h"

namespace {

using farsail::engine::Color;
using farsail::engine::SceneObject;
using farsail::engine::Template;
namespace kit = farsail::engine::ui;

class UIComponentTypesTest : public farsail::testing::EngineFixture {
protected:
    // The types must be known before a template is instantiated, since the JSON names its
    // components by type text alone.
    void SetUp() override { farsail::ui::RegisterUIComponentTypes(); }

    // EXPECT_TRUE records a failed parse along with its error but does not stop the test, so null
    // is returned and the callers end with ASSERT_NE.
    SceneObject* Instantiate(const char* json) {
        auto made = Template::FromJson("UIBag", json);
        EXPECT_TRUE(made) << (made ? "" : made.error());
        return made ? (*made)->Instantiate() : nullptr;
    }
};

TEST_F(UIComponentTypesTest, AWindowTemplateCarriesTheKitAndTheWindowBehaviours) {
    // The order inside a component list counts: Canvas comes before UIDepth, and NewImage before
    // the UIClickEffect that collects it.
    SceneObject* window = Instantiate(R"({"name": "UIBag", "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "sortingLayerName": "Tip2"},
        {"type": "GraphicRaycaster"},
        {"type": "CanvasGroup", "alpha": 0.5},
        {"type": "UIDepth", "order": 50},
        {"type": "UIClickSound"}],
      "children": [
        {"name": "close", "components": [{"type": "RectTransform"},
            {"type": "NewImage", "color": [0.2, 0.4, 0.6, 1]},
            {"type": "UIClickEffect", "isLockByEventListen": false}]},
        {"name": "title", "components": [{"type": "RectTransform"},
            {"type": "Text", "text": "背包", "fontSize": 30}, {"type": "Outline", "effectDistance": [2, -2]}]},
        {"name": "tip", "components": [{"type": "RectTransform"}, {"type": "NewText", "isGrey": true}]},
        {"name": "list", "components": [{"type": "RectTransform"},
            {"type": "VerticalLayoutGroup", "spacing": 8}, {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}]},
        {"name": "toasts", "components": [{"type": "Msg", "enabled": false}]}]})");
    ASSERT_NE(window, nullptr);
    kit::Canvas* canvas = window->GetComponent<kit::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->SortingLayerName(), "Tip2");
    // The Canvas entry names no order, so 50 can only have come from UIDepth. The layer name Tip2
    // from the Canvas entry survives that step.
    EXPECT_EQ(canvas->SortingOrder(), 50) << "the depth applied on enable";
    EXPECT_TRUE(canvas->OverrideSorting());
    EXPECT_NE(window->GetComponent<kit::GraphicRaycaster>(), nullptr);
    EXPECT_FLOAT_EQ(window->GetComponent<kit::CanvasGroup>()->alpha, 0.5f);
    EXPECT_EQ(window->GetComponent<UIDepth>()->order, 50);
    EXPECT_NE(window->GetComponent<UIClickSound>(), nullptr);

    SceneObject* close = &window->GetTransform().Find("close")->Owner();
    NewImage* image = close->GetComponent<NewImage>();
    ASSERT_NE(image, nullptr);
    UIClickEffect* effect = close->GetComponent<UIClickEffect>();
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->isLockByEventListen);
    // The template does not list any images for the effect, so this entry comes from the effect's
    // own set-up finding the NewImage on the same object.
    ASSERT_EQ(effect->NeedChangeColorImages.size(), 1u);
    EXPECT_EQ(effect->NeedChangeColorImages[0].Get(), image);
    // Had the set-up run before the colour was read from the JSON, oldColor would hold the image's
    // default and a release would restore the wrong colour.
    EXPECT_EQ(image->oldColor, (Color{0.2f, 0.4f, 0.6f, 1})) << "set up after the fields were read";

    SceneObject* title = &window->GetTransform().Find("title")->Owner();
    EXPECT_EQ(title->GetComponent<kit::Text>()->GetText(), "背包");
    EXPECT_EQ(title->GetComponent<kit::Text>()->FontSize(), 30);
    EXPECT_FLOAT_EQ(title->GetComponent<kit::Outline>()->effectDistance.x, 2);
    EXPECT_TRUE(window->GetTransform().Find("tip")->Owner().GetComponent<NewText>()->isGrey);
    SceneObject* list = &window->GetTransform().Find("list")->Owner();
    EXPECT_FLOAT_EQ(list->GetComponent<kit::VerticalLayoutGroup>()->spacing, 8);
    // Enum fields are given by name in the JSON, here "PreferredSize".
    EXPECT_EQ(list->GetComponent<kit::ContentSizeFitter>()->VerticalFit(),
              kit::ContentSizeFitter::FitMode::PreferredSize);
    // The "enabled" key is not a field of Msg's own data but sets the component's enabled state.
    EXPECT_FALSE(window->GetTransform().Find("toasts")->Owner().GetComponent<Msg>()->Enabled());
}

TEST_F(UIComponentTypesTest, AFieldOfTheWrongTypeLeavesTheComponentOut) {
    // Two kinds of bad value are tried: "high" is text where a number is needed, and "Huge" is
    // text as expected but names no fit mode. Either one drops just its component, and the window
    // object is still made.
    SceneObject* window = Instantiate(R"({"name": "UIBag", "components": [
        {"type": "UIDepth", "order": "high"}, {"type": "ContentSizeFitter", "verticalFit": "Huge"}]})");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetComponent<UIDepth>(), nullptr);
    EXPECT_EQ(window->GetComponent<kit::ContentSizeFitter>(), nullptr);
}

}  // namespace
