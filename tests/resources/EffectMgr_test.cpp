/*
 * Plays effects through EffectMgr's static calls in a scene built in memory and checks the
 * children that appear under an anchor transform. The fixture opens one bundle per effect name
 * before a test starts, so a play call can find its template by path. The tests then read the
 * clones' names, renderer order, layer and play counts. Removal after a delay is seen by moving
 * the clock with RunFor, so the order of plays and time steps within a test matters.
 */
#include "resources/EffectMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "common/MemoryBundles.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Particles.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/ui/Canvas.h"
#include "ui/UIDepth.h"
#include "util/GameTools.h"

namespace {

using farsail::engine::ParticleSystem;
using farsail::engine::Renderer;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec3;

// Opens a bundle under the name GameTools derives from the asset path, holding one effect
// template. In SetUp the last part of the path and `name` agree, so a play of "spark" finds a
// template that clones as "spark(Clone)".
void EffectBundle(const std::string& assetPath, const std::string& name) {
    farsail::testing::OpenBundle(GameTools::GetBundlePath(assetPath),
                                 {farsail::testing::EffectTemplateAsset(name)});
}

class EffectMgrTest : public farsail::testing::EngineFixture {
protected:
    void SetUp() override {
        EffectBundle("Res/effect/prefab/ui/spark", "spark");
        EffectBundle("Res/effect/prefab/ui/glow", "glow");
        EffectBundle("Res/effect/prefab/hero/shine", "shine");
        EffectBundle("Res/effect/prefab/hero/shine2", "shine2");
        EffectBundle("Res/effect/prefab/lihui/aura", "aura");
        EffectBundle("Res/effect/prefab/scene/smoke", "smoke");
        EffectBundle("Res/effect/prefab/buff/rage", "rage");
        // A raw pointer into the scene: a test that destroys the anchor must not use it
        // afterwards.
        anchor = &Make("anchor")->GetTransform();
    }
    // The anchor with a renderer-mode depth of `order`.
    void WithDepth(int order) {
        // Call this before the first play: the order set here is the one the tests expect on the
        // effect's renderer, for example 55 in the window test.
        UIDepth* depth = anchor->Owner().AddComponent<UIDepth>();
        depth->isUI = false;
        depth->order = order;
    }
    // Dereferences the component unchecked, so `effect` must be the clone itself and not a child
    // without a particle system.
    static int Plays(Transform& effect) { return effect.Owner().GetComponent<ParticleSystem>()->PlayCount(); }
    static Renderer& RendererOf(Transform& effect) { return *effect.Owner().GetComponent<Renderer>(); }

    Transform* anchor = nullptr;
};

TEST_F(EffectMgrTest, WindowEffectLoadsOnceThenRestarts) {
    WithDepth(55);
    EffectMgr::PlayerEffect(anchor, "spark", 2);
    ASSERT_EQ(anchor->ChildCount(), 1);
    Transform& effect = *anchor->Child(0);
    EXPECT_EQ(effect.Owner().Name(), "spark(Clone)");
    EXPECT_EQ(RendererOf(effect).sortingOrder, 55);
    EXPECT_EQ(RendererOf(effect).sortingLayerName, "Tip3");
    // Taken as a baseline because loading may already have played the system; the next call must
    // add exactly one to it.
    const int plays = Plays(effect);

    EffectMgr::PlayerEffect(anchor, "glow", 0);  // the name is ignored
    ASSERT_EQ(anchor->ChildCount(), 1);
    EXPECT_EQ(anchor->Child(0), &effect);
    EXPECT_EQ(Plays(effect), plays + 1);

    Transform* empty = &Make("empty")->GetTransform();
    // No bundle was opened under this name, so the call has to end without adding a child.
    EffectMgr::PlayerEffect(empty, "missing", 0);
    EXPECT_EQ(empty->ChildCount(), 0);
    EffectMgr::PlayerEffect(nullptr, "spark", 0);  // no anchor: nothing
}

TEST_F(EffectMgrTest, PositionedEffectVanishesAfterOneSecondThenLoadsAgain) {
    EffectMgr::PlayerEffect(anchor, "spark", Vec3{3, 4, 0}, false);
    ASSERT_EQ(anchor->ChildCount(), 1);
    // A Ref compares equal to nullptr once its object is destroyed, which a raw pointer would not
    // show.
    farsail::engine::Ref<SceneObject> first(&anchor->Child(0)->Owner());
    EXPECT_FLOAT_EQ(first->GetTransform().Position().x, 3);
    RunFor(0.5f);
    // This call does not extend the lifetime: the effect is gone at 0.5 + 0.6 = 1.1 s after
    // loading, though that is only 0.6 s after this restart.
    EffectMgr::PlayerEffect(anchor, "spark", Vec3{7, 1, 0}, false);  // restarts and moves only
    EXPECT_EQ(anchor->ChildCount(), 1);
    EXPECT_FLOAT_EQ(first->GetTransform().Position().x, 7);
    RunFor(0.6f);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(anchor->ChildCount(), 0);
    EffectMgr::PlayerEffect(anchor, "spark", Vec3{1, 1, 0}, true);  // loads again; looping stays
    ASSERT_EQ(anchor->ChildCount(), 1);
    RunFor(3);
    EXPECT_EQ(anchor->ChildCount(), 1);
}

TEST_F(EffectMgrTest, OneShotEffectsAreFreshCopiesWithTheirOwnLifetimes) {
    WithDepth(9);
    EffectMgr::PlayerEffectOnce(anchor, "spark", Vec3{1, 0, 0});
    EffectMgr::PlayerEffectOnce(anchor, "spark", Vec3{2, 0, 0});
    // Unlike PlayerEffect, which reuses the child it finds, the one-shot call adds a new child
    // even for the same name.
    ASSERT_EQ(anchor->ChildCount(), 2);
    EXPECT_EQ(RendererOf(*anchor->Child(1)).sortingOrder, 9);
    // Brackets the lifetime: both copies are still there at 1.2 s and gone at 1.6 s.
    RunFor(1.2f);
    EXPECT_EQ(anchor->ChildCount(), 2);
    RunFor(0.4f);
    EXPECT_EQ(anchor->ChildCount(), 0);

    // Scene effects: own scale and order, no canvas, gone after 2 s.
    EffectMgr::PlayerSceneEffect(anchor, "smoke", 2.5f, 321);
    ASSERT_EQ(anchor->ChildCount(), 1);
    Transform& smoke = *anchor->Child(0);
    EXPECT_FLOAT_EQ(smoke.LocalScale().y, 2.5f);
    EXPECT_EQ(RendererOf(smoke).sortingOrder, 321);
    EXPECT_EQ(smoke.Owner().GetComponent<farsail::engine::ui::Canvas>(), nullptr);
    EXPECT_FALSE(smoke.Owner().GetComponent<UIDepth>()->isUI);
    // An effect destroyed before its timer is left alone by it.
    EffectMgr::PlayerSceneEffect(anchor, "smoke", 1, 1);
    engine.DestroyImmediate(&anchor->Child(1)->Owner());
    // Both two-second timers run out here. The first removes its own smoke; the second belongs to
    // the copy destroyed by hand and must not touch anything else.
    RunFor(2.1f);
    EXPECT_EQ(anchor->ChildCount(), 0);
    EffectMgr::PlayerEffectOnce(anchor, "spark", Vec3{});
    // Destroying the anchor takes the child effect with it, while the one-shot timer is still
    // pending.
    engine.DestroyImmediate(&anchor->Owner());
    RunFor(2);  // the timer finds nothing to remove
}

TEST_F(EffectMgrTest, PlayEffectBaseHandsTheEffectAndRestartsOnlyWhenAsked) {
    // Collects what the callback receives. It runs on all three calls below, also on the one that
    // leaves the running effect alone, hence the final size of 3.
    std::vector<SceneObject*> handed;
    auto keep = [&](SceneObject* o) { handed.push_back(o); };
    EffectMgr::PlayerEffect(anchor, "spark", true, keep);
    ASSERT_EQ(handed.size(), 1u);
    Transform& effect = *anchor->Child(0);
    EXPECT_EQ(handed[0], &effect.Owner());
    const int plays = Plays(effect);
    // "glow" is not loaded, since the anchor already has an effect; the flag decides only whether
    // that effect restarts.
    EffectMgr::PlayEffectBase(anchor, "Res/effect/prefab/ui/glow", true, keep);
    EXPECT_EQ(Plays(effect), plays);  // running effect left alone
    EffectMgr::PlayEffectBase(anchor, "Res/effect/prefab/ui/glow", false, keep);
    EXPECT_EQ(Plays(effect), plays + 1);
    ASSERT_EQ(handed.size(), 3u);
    EXPECT_EQ(handed[2], &effect.Owner());

    Transform* buffed = &Make("buffed")->GetTransform();
    EffectMgr::PlayerBuffEffect(buffed, "rage", false);
    ASSERT_EQ(buffed->ChildCount(), 1);
    EXPECT_EQ(buffed->Child(0)->Owner().Name(), "rage(Clone)");

    EffectMgr::CloseEffect(buffed);
    // Closing hides the effect and keeps the object, so the next play can show the same child
    // again.
    EXPECT_FALSE(buffed->Child(0)->Owner().ActiveSelf());
    EffectMgr::PlayerBuffEffect(buffed, "rage", false);  // shown again by the next play
    EXPECT_TRUE(buffed->Child(0)->Owner().ActiveSelf());
}

TEST_F(EffectMgrTest, PortraitEffectsReplaceTheirEFNameChild) {
    // Both calls share one signature, so one loop covers them. They differ in folder and in depth
    // order, 100 for the hero folder and 700 for the other.
    struct Case {
        void (*play)(Transform*, std::string_view, int32_t);
        const char* first;
        const char* second;
        const char* folder;
        int order;
    } cases[] = {
        {&EffectMgr::PlayerHeroEffect, "shine", "shine2", "Res/effect/prefab/hero/", 100},
        {&EffectMgr::PlayerRoleEffect, "aura", "aura", "Res/effect/prefab/lihui/", 700},
    };
    for (const Case& c : cases) {
        Transform* portrait = &Make("portrait")->GetTransform();
        Make("frame", &portrait->Owner());  // another child stays
        c.play(portrait, c.first, 1);
        Transform* effect = portrait->Find("EFName");
        ASSERT_NE(effect, nullptr) << c.folder;
        // The third argument is not the scale itself: 1 comes out as 101.
        EXPECT_FLOAT_EQ(effect->LocalScale().x, 101) << c.folder;
        UIDepth* depth = effect->Owner().GetComponent<UIDepth>();
        ASSERT_NE(depth, nullptr);
        EXPECT_FALSE(depth->isUI);
        EXPECT_EQ(depth->order, c.order);
        EXPECT_EQ(RendererOf(*effect).sortingOrder, c.order);
        EXPECT_EQ(RendererOf(*effect).sortingLayerName, "Tip2");

        // Held across the second play to prove replacement. For "aura" both names are equal, so
        // even the same effect is built anew, and the old one is gone at once, without a frame in
        // between.
        farsail::engine::Ref<SceneObject> old(&effect->Owner());
        c.play(portrait, c.second, 0);
        EXPECT_EQ(old, nullptr) << c.folder;
        ASSERT_NE(portrait->Find("EFName"), nullptr);
        // "frame" and the new effect; a leftover of the old one would make it three.
        EXPECT_EQ(portrait->ChildCount(), 2);

        EffectMgr::CloseSpcLihuiEffect(portrait);
        EXPECT_FALSE(portrait->Find("EFName")->Owner().ActiveSelf());

        // A missing template: the old effect is gone all the same.
        c.play(portrait, "none", 0);
        EXPECT_EQ(portrait->Find("EFName"), nullptr);
        EXPECT_EQ(portrait->ChildCount(), 1);
        EXPECT_TRUE(
            log.Contains(farsail::engine::LogLevel::Error, std::string("没有特效") + c.folder + "none"));
    }
}

}  // namespace
