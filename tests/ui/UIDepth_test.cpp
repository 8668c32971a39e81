/*
 * Checks how UIDepth places an object in the drawing order. SetDepth and SetAddDepth set the
 * sorting order on a canvas that is added when needed, while SetDepthLayout puts the object and
 * everything below it on a named sorting layer.
 */
#include "ui/UIDepth.h"

#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/ui/Canvas.h"

namespace {

using farsail::engine::Renderer;
using farsail::engine::SceneObject;
using farsail::engine::ui::Canvas;
using farsail::engine::ui::GraphicRaycaster;

class UIDepthTest : public farsail::testing::UiFixture {
protected:
    SceneObject* root = nullptr;
    void SetUp() override { root = ScreenCanvas(); }
};

TEST_F(UIDepthTest, SetDepthGivesAnOverridingCanvasThatStillTakesPresses) {
    SceneObject* o = Make("o", root);
    UIDepth* depth = o->AddComponent<UIDepth>();
    depth->SetDepth(160);
    Canvas* canvas = o->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_NE(o->GetComponent<GraphicRaycaster>(), nullptr);
    EXPECT_TRUE(canvas->OverrideSorting());
    EXPECT_EQ(canvas->SortingOrder(), 160);
    EXPECT_EQ(depth->order, 160);

    // The stored order plus a new depth: depth + previous mod 1000.
    depth->SetDepth(2042);
    // 2042 mod 1000 is 42, and 3000 + 42 gives 3042, so the object keeps its offset within the
    // thousand when the base changes.
    depth->SetAddDepth(3000);
    EXPECT_EQ(depth->order, 3042);
    EXPECT_EQ(canvas->SortingOrder(), 3042);
    // Later calls reuse the canvas made by the first one.
    EXPECT_EQ(o->GetComponents<Canvas>().size(), 1u);
}

TEST_F(UIDepthTest, SetDepthLayoutPutsTheSubtreeOnOneLayer) {
    SceneObject* o = Make("o", root);
    SceneObject* inner = Make("inner", o);
    // The nested canvas and the renderer below it show that the layer reaches deeper than direct
    // children.
    inner->AddComponent<Canvas>();
    SceneObject* effect = Make("effect", inner);
    Renderer* renderer = effect->AddComponent<Renderer>();
    UIDepth* depth = o->AddComponent<UIDepth>();

    struct Case {
        int32_t num;
        const char* layer;
    } cases[] = {{4, "Tip4"}, {0, "Default"}};
    // Going from 4 to 0 also shows that a layer can be taken back to Default.
    for (const Case& c : cases) {
        depth->SetDepthLayout(c.num);
        EXPECT_EQ(o->GetComponent<Canvas>()->SortingLayerName(), c.layer);
        EXPECT_TRUE(inner->GetComponent<Canvas>()->OverrideSorting());
        EXPECT_EQ(inner->GetComponent<Canvas>()->SortingLayerName(), c.layer);
        EXPECT_EQ(renderer->sortingLayerName, c.layer);
    }
    // The parent's canvas lies outside the subtree and keeps its layer.
    EXPECT_EQ(root->GetComponent<Canvas>()->SortingLayerName(), "Default");
}

}  // namespace
