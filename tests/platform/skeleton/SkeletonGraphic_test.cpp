/*
 * Plays a skeleton inside a UI rectangle and checks its playback, the mesh it draws and its fields
 * after template loading and cloning. The fixture builds one small data asset in memory and a
 * canvas, and the tests share both. A component gets its asset first and is then initialised,
 * which creates the animation state and starts the chosen animation. Frames move playback on,
 * while the mesh changes through an explicit rebuild.
 */
#include <string>

#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "platform/engine/Template.h"
#include "platform/skeleton/SkeletonGraphic.h"

namespace farsail::skeleton {
namespace {

using engine::SceneObject;
using testing::UiFixture;

class SkeletonGraphicTest : public UiFixture {
protected:
    void SetUp() override {
        data = engine::NewAsset<SkeletonDataAsset>("100001_SkeletonData");
        data->skins = {"default"};
        data->bones = {{"root", -1, 0, 0, 0, 1, 1}};
        data->animations = {{"idle", 1.0f, {}}, {"show", 0.5f, {{"atk", 0.25f, 0, 0, ""}}}};
        canvas = ScreenCanvas();
    }
    SkeletonDataAsset* data = nullptr;
    SceneObject* canvas = nullptr;
};

TEST_F(SkeletonGraphicTest, PlaysOnTheFrameClockAndDrawsOverItsRectangle) {
    engine::ui::RectTransform& rt =
        Element("lihui", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100});
    auto* g = Obj(rt)->AddComponent<SkeletonGraphic>();
    EXPECT_FALSE(g->Valid());
    g->skeletonDataAsset = data;
    g->startingAnimation = "idle";
    g->startingLoop = true;
    // The asset and starting fields are set beforehand because initialising reads them. Passing
    // false still builds here, since the component is not valid yet.
    g->Initialize(false);
    ASSERT_TRUE(g->Valid());
    EXPECT_EQ(g->State()->GetCurrent(0)->AnimationName(), "idle");

    // The Lock kind leaves the state locked, so the Ordinary request below returns null and "show"
    // stays on the track. Had "idle" replaced it, neither counter would reach 1.
    auto entry = g->State()->Play(PlayKind::Lock, "show", false);
    ASSERT_NE(entry, nullptr);
    int hits = 0, done = 0;
    entry->event.Add([&](AnimationState&, TrackEntry&, const Event& e) { hits += e.name == "atk"; });
    entry->complete.Add([&](AnimationState&, TrackEntry&) { ++done; });
    EXPECT_EQ(g->State()->Play(PlayKind::Ordinary, "idle", true), nullptr);  // locked
    // Thirty frames of 1/60 s make 0.5 s, the full length of "show"; its "atk" at 0.25 s falls on
    // frame 15.
    RunFrames(30);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(done, 1);

    g->GetSkeleton()->color.a = 0.5f;
    g->SetVerticesDirty();
    g->Rebuild();
    const auto& mesh = g->GetMesh();
    // A centred 200 by 100 rectangle runs from -100 to 100 and from -50 to 50, so vertex 0 lies on
    // the left edge and vertex 2 on the top one. Alpha 0.5 becomes 127.5 of 255 and rounds to 128.
    ASSERT_EQ(mesh.vertices.size(), 4u);
    EXPECT_NEAR(mesh.vertices[0].x, -100, 1e-3);
    EXPECT_NEAR(mesh.vertices[2].y, 50, 1e-3);
    EXPECT_EQ(mesh.colors[0].a, 128);
    g->Clear();
    g->Rebuild();
    EXPECT_TRUE(g->GetMesh().vertices.empty());
}

TEST_F(SkeletonGraphicTest, TemplateRectTransformsAndGraphicsKeepTheirFields) {
    // Types are registered before the JSON is read, as the template names its components by type
    // string.
    RegisterComponentTypes();
    farsail::Result<engine::Template*> read =
        engine::Template::FromJson("UIHero", R"({"name": "UIHero", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
          "children": [{"name": "spine", "components": [
            {"type": "RectTransform", "sizeDelta": [300, 400], "anchoredPosition": [10, -20]},
            {"type": "SkeletonGraphic", "startingAnimation": "show", "color": [1, 1, 1, 0.25], "raycastTarget": false}]}]})");
    ASSERT_TRUE(read.ok()) << read.error();
    engine::Template* t = *read;
    SceneObject* ui = t->Instantiate(&canvas->GetTransform());
    SceneObject& spine = ui->GetTransform().Find("spine")->Owner();
    EXPECT_EQ(spine.GetComponents<engine::ui::RectTransform>().size(), 1u);
    auto* rt = engine::ui::RectTransform::Of(&spine);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->SizeDelta(), engine::Vec2(300, 400));
    EXPECT_EQ(rt->AnchoredPosition(), engine::Vec2(10, -20));
    EXPECT_EQ(engine::ui::RectTransform::Of(ui)->AnchorMax(), engine::Vec2(1, 1));
    auto* g = spine.GetComponent<SkeletonGraphic>();
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->raycastTarget);
    EXPECT_FLOAT_EQ(g->GetColor().a, 0.25f);
    g->skeletonDataAsset = data;
    g->Initialize(true);
    EXPECT_EQ(g->State()->GetCurrent(0)->AnimationName(), "show");
    // A clone builds its own skeleton.
    SceneObject* copy = engine.Clone(spine, &ui->GetTransform());
    auto* g2 = copy->GetComponent<SkeletonGraphic>();
    // Initialize is not called on the clone: it arrives valid, with the asset reference carried
    // over.
    ASSERT_TRUE(g2->Valid());
    EXPECT_NE(g2->State(), g->State());
}

}  // namespace
}  // namespace farsail::skeleton
