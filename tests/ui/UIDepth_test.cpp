#include "ui/UIDepth.h"

#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/ui/Canvas.h"
#include "scene/SceneMainData.h"

namespace {

using farsail::engine::Renderer;
using farsail::engine::SceneObject;
using farsail::engine::ui::Canvas;
using farsail::engine::ui::GraphicRaycaster;

class UIDepthTest : public farsail::testing::UiFixture {
protected:
    SceneObject* root = nullptr;
    void SetUp() override {
        root = ScreenCanvas();
        SceneMainData::OpenTipNames.clear();
    }
    void TearDown() override { SceneMainData::OpenTipNames.clear(); }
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
    depth->SetAddDepth(3000);
    EXPECT_EQ(depth->order, 3042);
    EXPECT_EQ(canvas->SortingOrder(), 3042);
    EXPECT_EQ(o->GetComponents<Canvas>().size(), 1u);
}

TEST_F(UIDepthTest, SetDepthLayoutPutsTheSubtreeOnOneLayer) {
    SceneObject* o = Make("o", root);
    SceneObject* inner = Make("inner", o);
    inner->AddComponent<Canvas>();
    SceneObject* effect = Make("effect", inner);
    Renderer* renderer = effect->AddComponent<Renderer>();
    UIDepth* depth = o->AddComponent<UIDepth>();

    struct Case {
        int32_t num;
        const char* layer;
    } cases[] = {{4, "Tip4"}, {0, "Default"}};
    for (const Case& c : cases) {
        depth->SetDepthLayout(c.num);
        EXPECT_EQ(o->GetComponent<Canvas>()->SortingLayerName(), c.layer);
        EXPECT_TRUE(inner->GetComponent<Canvas>()->OverrideSorting());
        EXPECT_EQ(inner->GetComponent<Canvas>()->SortingLayerName(), c.layer);
        EXPECT_EQ(renderer->sortingLayerName, c.layer);
    }
    EXPECT_EQ(root->GetComponent<Canvas>()->SortingLayerName(), "Default");
}

TEST_F(UIDepthTest, RendererModeSortsEveryRendererOnTheTipLayer) {
    SceneObject* o = Make("o", root);
    UIDepth* depth = o->AddComponent<UIDepth>();
    ASSERT_NE(o->GetComponent<Canvas>(), nullptr) << "canvas mode applied on enable";
    SceneObject* hidden = Make("hidden", o);
    Renderer* inner = hidden->AddComponent<Renderer>();
    hidden->SetActive(false);
    Renderer* own = o->AddComponent<Renderer>();

    depth->isUI = false;
    struct Case {
        int32_t order, tips;
        const char* layer;
    } cases[] = {{5, 0, "Default"}, {7, 2, "Tip3"}, {9, 1, "Tip2"}};
    for (const Case& c : cases) {
        depth->SetDepth(c.order, c.tips);
        for (Renderer* r : {inner, own}) {
            EXPECT_EQ(r->sortingOrder, c.order);
            EXPECT_EQ(r->sortingLayerName, c.layer);
        }
        EXPECT_EQ(o->GetComponent<Canvas>(), nullptr) << "the canvas is removed";
        EXPECT_EQ(o->GetComponent<GraphicRaycaster>(), nullptr) << "and its raycaster";
    }
    // Without a count the open pop-ups count.
    SceneMainData::OpenTipNames = {"UIBag", "UIShop"};
    depth->SetDepth(11);
    EXPECT_EQ(own->sortingLayerName, "Tip3");
    depth->AddSetDepth(4);
    EXPECT_EQ(depth->order, 15);
    EXPECT_EQ(inner->sortingOrder, 15);
    depth->SetDepthByTipCount(0);
    EXPECT_EQ(own->sortingLayerName, "Default");
    EXPECT_EQ(own->sortingOrder, 15);
}

TEST_F(UIDepthTest, SetAddDepthKeepsTheRemainderOfTheOldOrder) {
    struct Case {
        int32_t old, depth, expected;
    } cases[] = {{1105, 2000, 2105}, {37, 2000, 2037}, {-1105, 2000, 1895}, {0, 3000, 3000}};
    SceneObject* o = Make("o", root);
    UIDepth* depth = o->AddComponent<UIDepth>();
    for (const Case& c : cases) {
        depth->SetDepth(c.old);
        depth->SetAddDepth(c.depth);
        EXPECT_EQ(depth->order, c.expected) << c.old;
        EXPECT_EQ(o->GetComponent<Canvas>()->SortingOrder(), c.expected) << c.old;
    }
}

TEST_F(UIDepthTest, EnableReappliesAndAnUpdateFlagAppliesOnce) {
    SceneObject* o = Make("o", root);
    UIDepth* depth = o->AddComponent<UIDepth>();
    depth->SetDepth(30);
    Canvas* canvas = o->GetComponent<Canvas>();
    canvas->SetSortingOrder(1);
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(canvas->SortingOrder(), 30) << "re-applied on enable";

    depth->isEnableSet = false;
    canvas->SetSortingOrder(1);
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(canvas->SortingOrder(), 1) << "not without isEnableSet";

    depth->order = 40;
    depth->isUpData = true;
    RunFrames(1);
    EXPECT_EQ(canvas->SortingOrder(), 40);
    EXPECT_FALSE(depth->isUpData);
    canvas->SetSortingOrder(1);
    RunFrames(2);
    EXPECT_EQ(canvas->SortingOrder(), 1) << "applied once only";
}

TEST_F(UIDepthTest, SortingLayerAndEffectDepthReachEveryCanvasAndRenderer) {
    SceneObject* o = Make("o", root);
    UIDepth* depth = o->AddComponent<UIDepth>();
    SceneObject* inner = Make("inner", o);
    Canvas* innerCanvas = inner->AddComponent<Canvas>();
    innerCanvas->SetSortingOrder(3);
    Renderer* effect = Make("effect", inner)->AddComponent<Renderer>();
    depth->SetUIAndEffectDepth(120);
    EXPECT_EQ(o->GetComponent<Canvas>()->SortingOrder(), 120);
    EXPECT_EQ(effect->sortingOrder, 120);
    EXPECT_EQ(effect->sortingLayerName, "Default");
    EXPECT_EQ(innerCanvas->SortingOrder(), 3);
    depth->SetSortingLayer("Tip2");
    EXPECT_EQ(innerCanvas->SortingLayerName(), "Tip2");
    EXPECT_TRUE(innerCanvas->OverrideSorting());
    EXPECT_EQ(innerCanvas->SortingOrder(), 3) << "canvas orders unchanged";
    EXPECT_EQ(effect->sortingLayerName, "Tip2");
    EXPECT_EQ(effect->sortingOrder, 120);
}

}  // namespace
