/*
 * Checks how skeleton figures are bound to world objects and portraits, how their effects are
 * attached, and how animation locks behave. Bundles built in memory stand for the figures and
 * effects, so a test decides which assets can be found by opening or leaving out a bundle. Most
 * paths go through SkelLoad, which picks the data asset and starts the idle animation; SkelTool
 * then plays on the state that this created, so loading has to come before playing. HotMgr,
 * Config, GameTools and SceneMainData hold static state that the tests change and must put back.
 */
#include "resources/SkelLoad.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boot/Config.h"
#include "common/EngineFixture.h"
#include "common/LookupsScope.h"
#include "common/MemoryBundles.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Material.h"
#include "platform/engine/Particles.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/Template.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "resources/HotMgr.h"
#include "resources/MusicMgr.h"
#include "resources/ResourceComponentTypes.h"
#include "resources/SkelTool.h"
#include "scene/SceneMainData.h"
#include "tables/manager/TableMgr.h"
#include "ui/UIDepth.h"
#include "util/GameTools.h"

namespace {

using farsail::engine::AssetKind;
using farsail::engine::LogLevel;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec3;
using farsail::skeleton::SkeletonAnimation;
using farsail::skeleton::SkeletonGraphic;

// A figure's data asset in the bundle of its asset base name (kind folder, id, id).
void Figure(const std::string& kind, const std::string& id) {
    // For "middle" and "140006" the asset is "140006_SkeletonData" and the path is
    // Res/Spine/middle/140006/140006_SkeletonData.
    const std::string name = id + "_SkeletonData";
    // Every figure gets the same skeleton text, so the animations are alike and the asset name is
    // the one thing that tells which figure was loaded. That is why the tests compare Name().
    farsail::testing::OpenBundle(
        GameTools::GetBundlePath("Res/Spine/" + kind + "/" + id + "/" + name),
        {{name, AssetKind::SkeletonData,
          farsail::testing::FixtureText(
              "bundles/source/Res/Spine/middle/140006/140006_SkeletonData.skeleton.json"),
          ""}});
}

void Effect(const std::string& assetPath) {
    // The template inside is named after the last part of the path, so a loaded effect can be
    // recognised by its object names.
    farsail::testing::OpenBundle(
        GameTools::GetBundlePath(assetPath),
        {farsail::testing::EffectTemplateAsset(GameTools::GetLastPathName(assetPath))});
}

class SkelLoadTest : public farsail::testing::EngineFixture {
protected:
    void SetUp() override {
        // 140006 and 100001 are also the fallbacks for missing middle and big figures. No bundle
        // is opened for the small kind, and the fallback test relies on that gap.
        Figure("middle", "140006");
        Figure("big", "100001");
        Figure("middle", "110400");
        // The effect that the rage state puts under "newmiddle"; the rage test expects exactly one
        // child there.
        Effect("Res/effect/prefab/buff/ef_buff_boss_kuangbao");
    }
    void TearDown() override {
        GameVersionSpace::HotMgr::Instance().clear();
        // The clothes test ends with a pass that may leave the switch off, so it is put back to on
        // for the next test.
        Config::IsSkelUseClothes = true;
        // Anchor heights set by one test would move the anchors of figures in later ones.
        GameTools::skelPos.reset();
    }
    // A world figure with its three anchors.
    SceneObject* WorldFigure(const std::string& name = "boss") {
        SceneObject* go = Make(name);
        // LoadMeshSkel moves "top" and "down" by height, and the rage state needs "middle"; a
        // figure without "middle" gets an error instead.
        for (const char* anchor : {"top", "middle", "down"}) {
            Make(anchor, go);
        }
        go->GetTransform().Find("middle")->SetLocalScale({2, 2, 2});
        go->AddComponent<SkeletonAnimation>();
        return go;
    }
    static SkeletonAnimation& Anim(SceneObject* go) { return *go->GetComponent<SkeletonAnimation>(); }
    static std::string Current(SkeletonAnimation& a) {
        // An empty track 0 reads as "none", so a failed expectation prints a word instead of
        // reading through a null entry.
        auto entry = a.State()->GetCurrent(0);
        return entry ? entry->AnimationName() : "none";
    }

    farsail::testing::LookupsScope tables;
};

TEST_F(SkelLoadTest, ClothesFolderOnlyWithTheSwitchAndAListedFigure) {
    auto& hot = GameVersionSpace::HotMgr::Instance();
    hot.AbDatas = std::make_shared<GameVersionSpace::HotMgr::Records>();
    // Lists the clothes variant of 140007 under a lower-case key. 140006 has no such entry, which
    // gives the cases below a listed and an unlisted figure.
    hot.AbDatas->insert({"res/spine/middle1/140007/140007_skeletondata", std::make_shared<ABOne>()});
    struct Case {
        bool clothes;
        const char* path;
        const char* base;
    } cases[] = {
        {true, "Res/Spine/middle/140007", "Res/Spine/middle1/140007/140007"},
        {true, "Res/Spine/middle/140006", "Res/Spine/middle/140006/140006"},
        {false, "Res/Spine/middle/140007", "Res/Spine/middle/140007/140007"},
    };
    for (const Case& c : cases) {
        Config::IsSkelUseClothes = c.clothes;
        EXPECT_EQ(SkelLoad::ModifyPath(c.path), c.base) << c.path << " " << c.clothes;
    }
}

TEST_F(SkelLoadTest, WorldBindingPlaysIdlePlacesAnchorsAndRebindsOnlyByRestarting) {
    // TearDown resets this pointer, so the table is created here before a line is parsed into it.
    GameTools::skelPos = std::make_shared<farsail::OrderedMap<int32_t, GameTools::SkelHeights>>();
    // The line starts with the figure id. Of the three heights after it, the first ends up as the
    // y of "top" (3) and the last as the y of "down" (1).
    ASSERT_TRUE(GameTools::ParseSkelPos("140006:3:2:1").ok());
    SceneObject* go = WorldFigure();
    SkelLoad::LoadMeshSkel(&go->GetTransform(), "middle/140006", 1.5f, BossState::none);
    SkeletonAnimation& anim = Anim(go);
    ASSERT_NE(anim.skeletonDataAsset, nullptr);
    EXPECT_EQ(anim.skeletonDataAsset->Name(), "140006_SkeletonData");
    EXPECT_FLOAT_EQ(anim.timeScale, 1.5f);
    EXPECT_EQ(Current(anim), "idle");
    EXPECT_TRUE(anim.State()->GetCurrent(0)->Loop());
    EXPECT_FLOAT_EQ(go->GetTransform().Find("top")->LocalPosition().y, 3);
    EXPECT_FLOAT_EQ(go->GetTransform().Find("down")->LocalPosition().y, 1);

    // Keeps the state's address. Binding the same figure again must leave this object in place,
    // because a rebuilt state would have a different one.
    farsail::skeleton::AnimationState* state = anim.State();
    // Moves the figure away from idle first, so that finding idle after the second load proves a
    // restart.
    SkelTool::PlayAni(&anim, "noratt", false);
    SkelLoad::LoadMeshSkel(&go->GetTransform(), "middle/140006", 1, BossState::none);
    EXPECT_EQ(anim.State(), state);  // not built again
    EXPECT_EQ(Current(anim), "idle");

    // Another figure replaces it.
    SkelLoad::LoadMeshSkel(&go->GetTransform(), "middle/110400", 1, BossState::none);
    // The old asset is already bound at this point, so the name shows that a different id does
    // replace it.
    EXPECT_EQ(anim.skeletonDataAsset->Name(), "110400_SkeletonData");
}

TEST_F(SkelLoadTest, MissingFiguresFallBackOnceToTheDefaultOfTheirKind) {
    SceneObject* go = WorldFigure();
    // No bundle exists for middle/555 or big/7, so the default of the same kind is bound: 140006
    // for middle and 100001 for big.
    SkelLoad::LoadMeshSkel(&go->GetTransform(), "middle/555", 1, BossState::none);
    EXPECT_EQ(Anim(go).skeletonDataAsset->Name(), "140006_SkeletonData");
    SkelLoad::LoadMeshSkel(&go->GetTransform(), "big/7", 1, BossState::none);
    EXPECT_EQ(Anim(go).skeletonDataAsset->Name(), "100001_SkeletonData");

    SceneObject* small = WorldFigure("small");
    SkelLoad::LoadMeshSkel(&small->GetTransform(), "small/9", 1, BossState::none);
    // The default for the small kind is small/140006, which has no bundle either. The search ends
    // there with no asset bound.
    EXPECT_EQ(Anim(small).skeletonDataAsset, nullptr);
    // The count covers the whole test. The two successful fallbacks above log no error, and the
    // failed default logs one, so it is not tried again and again.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Res/Spine/small/140006"));

    int calls = 0;
    // "ship" is not among the known kinds, so the callback is not run at all, not even with null
    // arguments.
    SkelLoad::BuildSkeletonDataAsset("ship/3", [&](auto*, auto*) { ++calls; });  // no kind word
    EXPECT_EQ(calls, 0);
}

TEST_F(SkelLoadTest, RageStateScalesAndReusesNewmiddle) {
    // The scale of the rage effect depends on the current scene, whose name is read as a number.
    // An empty scene called "2003" is enough for that.
    engine.RegisterScene("2003", [](farsail::engine::Engine&) {});
    ASSERT_TRUE(engine.LoadSceneAsync("2003").ok());
    RunFrames(1);
    // Stops here if the scene did not become current; the scales below would otherwise fail for a
    // misleading reason.
    ASSERT_EQ(SceneMainData::CurrentSceneNameInt(), 2003);
    struct Case {
        int32_t id;
        Vec3 scale;
    } cases[] = {{110400, {30, 30, 30}}, {140006, {240, 240, 240}}};
    // Both ids are measured inside scene 2003, where 110400 gets scale 30 and 140006 gets 240.
    for (const Case& c : cases) {
        SceneObject* go = WorldFigure();
        SkelLoad::LoadBossSkelRageState(&go->GetTransform(), c.id);
        Transform* rage = go->GetTransform().Find("newmiddle");
        // Stops the test before the null transform would be read below.
        ASSERT_NE(rage, nullptr) << c.id;
        EXPECT_FLOAT_EQ(rage->LocalScale().x, c.scale.x) << c.id;
        UIDepth* depth = rage->Owner().GetComponent<UIDepth>();
        ASSERT_NE(depth, nullptr);
        // The depth orders a world effect at 101, not an interface element, hence isUI is false.
        EXPECT_FALSE(depth->isUI);
        EXPECT_EQ(depth->order, 101);
        ASSERT_EQ(rage->ChildCount(), 1);
        auto* particles = rage->Child(0)->Owner().GetComponent<farsail::engine::ParticleSystem>();
        // Remembers the play count before hiding, because the later check needs a real increase
        // and not just a playing system.
        const int plays = particles->PlayCount();

        SkelLoad::StopBossSkelRageState(&go->GetTransform());
        // Stopping hides the object but keeps it, which is what makes the reuse below possible.
        EXPECT_FALSE(rage->Owner().ActiveSelf());
        // Opening the rage state through a normal load has to find the hidden "newmiddle" again.
        // One child and a higher play count mean the old effect was restarted, not a second one
        // created.
        SkelLoad::LoadMeshSkel(&go->GetTransform(), "middle/" + std::to_string(c.id), 1, BossState::open);
        EXPECT_TRUE(rage->Owner().ActiveSelf());
        EXPECT_EQ(rage->ChildCount(), 1);
        EXPECT_GT(particles->PlayCount(), plays);
        // Find() gives back one match, so a duplicate "newmiddle" would go unnoticed. Counting the
        // children by name reveals it.
        int middles = 0;
        for (int i = 0; i < go->GetTransform().ChildCount(); ++i) {
            middles += go->GetTransform().Child(i)->Owner().Name() == "newmiddle" ? 1 : 0;
        }
        EXPECT_EQ(middles, 1);
        // The close state hides the effect through the same load call, without a separate stop.
        SkelLoad::LoadMeshSkel(&go->GetTransform(), "middle/" + std::to_string(c.id), 1, BossState::close);
        EXPECT_FALSE(rage->Owner().ActiveSelf());
    }

    // Outside scene 2003 the big boss gets its fixed scale.
    engine.RegisterScene("2004", [](farsail::engine::Engine&) {});
    ASSERT_TRUE(engine.LoadSceneAsync("2004").ok());
    RunFrames(1);
    SceneObject* go = WorldFigure();
    SkelLoad::LoadBossSkelRageState(&go->GetTransform(), 110400);
    // The fixed scale is not uniform: 250 on x and 150 on y, compared with 30 inside scene 2003.
    EXPECT_FLOAT_EQ(go->GetTransform().Find("newmiddle")->LocalScale().x, 250);
    EXPECT_FLOAT_EQ(go->GetTransform().Find("newmiddle")->LocalScale().y, 150);

    // An object without a "middle" anchor has nowhere to hold the effect. The failure is logged
    // and no half-made child stays behind.
    SceneObject* bare = Make("bare");
    SkelLoad::LoadBossSkelRageState(&bare->GetTransform(), 110400);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "狂暴状态找不到middle位置"));
    EXPECT_EQ(bare->GetTransform().ChildCount(), 0);
}

TEST_F(SkelLoadTest, BoneEffectsGoUnderTheirFollowers) {
    // Slashes in the figure and bone path become underscores in the effect name: middle/140006
    // with root/body/arm gives middle_140006_root_body_arm.
    Effect("Res/effect/prefab/spineFX/middle_140006_root_body_arm");
    // The path table is optional and has to be created before an entry can go in.
    TableMgr::Instance().skelEffectPaths.emplace();
    // Two bones are listed but just the arm has an effect bundle. The arm then shows the normal
    // case and root/body the logged one.
    TableMgr::Instance().skelEffectPaths->insert({"middle/140006", {"root/body/arm", "root/body"}});
    SceneObject* go = WorldFigure();
    SkelLoad::LoadMeshSkel(&go->GetTransform(), "middle/140006", 1, BossState::none);
    auto* utility = go->GetComponent<farsail::skeleton::SkeletonUtility>();
    ASSERT_NE(utility, nullptr);
    // The follower is looked up by its full bone path, and the effect must be its single child.
    SceneObject* arm = utility->FindBoneObject("root/body/arm");
    ASSERT_NE(arm, nullptr);
    ASSERT_EQ(arm->GetTransform().ChildCount(), 1);
    EXPECT_EQ(arm->GetTransform().Child(0)->Owner().Name(), "middle_140006_root_body_arm(Clone)");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "找不到:middle_140006_root_body"));
    // Another figure without an entry gets no followers.
    SceneObject* other = WorldFigure("other");
    SkelLoad::LoadMeshSkel(&other->GetTransform(), "big/100001", 1, BossState::none);
    EXPECT_EQ(other->GetComponent<farsail::skeleton::SkeletonUtility>(), nullptr);
}

TEST_F(SkelLoadTest, PortraitsShowTheirSkinOrFashionEffect) {
    Figure("lihui", "350001");
    Figure("lihui", "1300021");
    Figure("lihui", "1300031");
    Effect("Res/effect/prefab/hero/skinfx");
    Effect("Res/effect/prefab/lihui/fashionfx");
    Effect("Res/effect/prefab/lihui/basefx");
    // The skin row is keyed by the figure id itself, so lihui/350001 finds "skinfx" directly.
    tables.AddRowOf<Table::hero_skin>(350001, {{"EffectName", "skinfx"}});
    tables.AddRowOf<Table::fashion>(380001, {{"spineId", "0"}, {"EffectName", "basefx"}});
    // 380005 and 380007 carry the same spineId. "otherfx" has no bundle, so taking the earlier row
    // would leave the portrait without its effect and fail the case.
    tables.AddRowOf<Table::fashion>(380005, {{"spineId", "2"}, {"EffectName", "otherfx"}});
    tables.AddRowOf<Table::fashion>(380007, {{"spineId", "2"}, {"EffectName", "fashionfx"}});
    SceneMainData::OpenTipNames = {"UIHero"};  // one pop-up open
    struct Case {
        const char* path;
        const char* effect;
        int order;
    } cases[] = {
        {"lihui/350001", "skinfx", 100},
        {"lihui/1300021", "fashionfx", 700},  // the last matching row
        {"lihui/1300031", "basefx", 700},     // no match: row 380001
    };
    // For 1300021 the rows with spineId 2 match and the later one wins, giving "fashionfx".
    // 1300031 matches neither, so row 380001 supplies "basefx". Both fashion cases sort at 700,
    // while the skin effect sorts at 100.
    for (const Case& c : cases) {
        SceneObject* go = Make("portrait");
        SkeletonGraphic* graphic = go->AddComponent<SkeletonGraphic>();
        SkelLoad::LoadUISkel(&go->GetTransform(), c.path, false);
        ASSERT_NE(graphic->skeletonDataAsset, nullptr) << c.path;
        EXPECT_TRUE(graphic->Valid());
        EXPECT_EQ(graphic->GetSkeleton()->Skin(), "default");
        Transform* effect = go->GetTransform().Find("EFName");
        ASSERT_NE(effect, nullptr) << c.path;
        // The holder is called "EFName" whatever it contains, so the child named after the effect
        // tells which one was loaded.
        EXPECT_NE(effect->Find(std::string(c.effect) + "_part"), nullptr) << c.path;
        EXPECT_EQ(effect->Owner().GetComponent<UIDepth>()->order, c.order) << c.path;
        auto* renderer = effect->Owner().GetComponent<farsail::engine::Renderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->sortingOrder, c.order);
        // The layer is expected with one pop-up open, as set up above.
        EXPECT_EQ(renderer->sortingLayerName, "Tip2");

        // The shown figure again: nothing, unless a reload is asked for.
        farsail::engine::Ref<SceneObject> shown(&effect->Owner());
        farsail::skeleton::AnimationState* state = graphic->State();
        SkelLoad::LoadUISkel(&go->GetTransform(), c.path, false);
        // Same state and same effect object: showing a figure that is already shown costs nothing.
        EXPECT_EQ(graphic->State(), state);
        EXPECT_NE(shown, nullptr);
        // With the reload flag the same path destroys the old effect and makes a new holder of the
        // same name.
        SkelLoad::LoadUISkel(&go->GetTransform(), c.path, true);
        EXPECT_EQ(shown, nullptr);  // the effect was replaced
        EXPECT_NE(go->GetTransform().Find("EFName"), nullptr);
    }
    // The list is static and this fixture's TearDown does not touch it, so it is emptied here.
    SceneMainData::OpenTipNames.clear();
}

TEST_F(SkelLoadTest, PlaysHonourTheLock) {
    SceneObject* go = WorldFigure();
    SkelLoad::LoadMeshSkel(&go->GetTransform(), "middle/140006", 1, BossState::none);
    SkeletonAnimation& anim = Anim(go);
    Transform* item = &go->GetTransform();

    SkelTool::PlayLockAni(item, "noratt", false);
    SkelTool::PlayAni(item, "idle", true);  // ignored while locked
    EXPECT_EQ(Current(anim), "noratt");
    SkelTool::PlayLockAni(&anim, "idle", true);  // locked already: nothing
    EXPECT_EQ(Current(anim), "noratt");

    std::vector<std::string> entries;
    // Records which entry each play hands back; a null entry would show up as "null".
    auto keep = [&](std::shared_ptr<farsail::skeleton::TrackEntry> e) {
        entries.push_back(e ? e->AnimationName() : "null");
    };
    // The number of plays separates a real replay from a call that merely changes the speed.
    const size_t plays = anim.State()->Plays().size();
    // "noratt" is already current and replace is false, so neither a play nor a callback happens.
    SkelTool::PlayOpenLockAni(item, "noratt", false, false, keep, 2.0f);  // same name: only the time scale
    EXPECT_FLOAT_EQ(anim.timeScale, 2.0f);
    EXPECT_EQ(anim.State()->Plays().size(), plays);
    EXPECT_TRUE(entries.empty());
    SkelTool::PlayOpenLockAni(item, "noratt", false, true, keep, 1.0f);  // replace: plays again, still locked
    EXPECT_EQ(anim.State()->Plays().size(), plays + 1);
    EXPECT_TRUE(anim.State()->Locked());
    // This form plays in spite of the lock and then leaves the state open, so the ordinary play
    // after it works again.
    SkelTool::PlayOpenAni(item, "idle", true, keep);  // unlocks
    EXPECT_FALSE(anim.State()->Locked());
    EXPECT_EQ(Current(anim), "idle");
    SkelTool::PlayAni(&anim, "noratt", false);
    EXPECT_EQ(Current(anim), "noratt");
    // Two calls reached the callback: the replacing one and the unlocking one. The speed-only call
    // is absent.
    EXPECT_EQ(entries, (std::vector<std::string>{"noratt", "idle"}));

    // Interface plays.
    SceneObject* ui = Make("ui");
    SkeletonGraphic* graphic = ui->AddComponent<SkeletonGraphic>();
    // The graphic has no data asset yet and therefore no state. The play is reported as an error
    // instead of failing on null.
    SkelTool::PlayUIAni(&ui->GetTransform(), "idle", true);  // no state yet
    EXPECT_TRUE(log.Contains(LogLevel::Error, "加载动画报错"));
    SkelLoad::LoadUISkel(&ui->GetTransform(), "middle/140006", false);
    SkelTool::PlayUIAni(&ui->GetTransform(), "noratt", false);
    EXPECT_EQ(graphic->State()->GetCurrent(0)->AnimationName(), "noratt");

    // The same message was logged a few lines above, and without clearing it the next check would
    // pass by itself.
    log.Clear();
    SkelTool::PlayAni(&Make("plain")->GetTransform(), "idle", true);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "加载动画报错"));
}

TEST_F(SkelLoadTest, IdsShadowsAndTemplateFactories) {
    struct Case {
        int32_t id;
        int32_t expected;
    } cases[] = {{110400, 1400}, {7, 7}, {12, 12}, {123, 1}, {-110400, -1400}};
    // The results fit dropping the second and third digit: 110400 loses 1 and 0 and becomes 1400,
    // and 123 becomes 1. Ids of one or two digits stay as they are, and a negative id keeps its
    // sign.
    for (const Case& c : cases) {
        EXPECT_EQ(SkelLoad::GetNewSkelId(c.id), c.expected) << c.id;
    }

    // The list is static, so it is emptied first to make the count of one meaningful, and again
    // afterwards to release the asset.
    SkelLoad::skelAltasAssets.clear();
    SkelLoad::LoadSkelShadow();
    ASSERT_EQ(SkelLoad::skelAltasAssets.size(), 1u);
    ASSERT_EQ(SkelLoad::skelAltasAssets[0]->materials.size(), 1u);
    EXPECT_EQ(SkelLoad::skelAltasAssets[0]->materials[0]->Shader(), "UI/Default");
    SkelLoad::skelAltasAssets.clear();

    // The component types must be registered before the template text is read, because the text
    // refers to them by name.
    farsail::resources::RegisterResourceComponentTypes();
    farsail::Result<farsail::engine::Template*> scene = farsail::engine::Template::FromJson(
        "scene",
        R"({"name": "scene", "components": [{"type": "FirstBgmPlay"}, {"type": "SetStopBgm", "enabled": false},
                                                     {"type": "SkelBoneAddMesh"}]})");
    ASSERT_TRUE(scene.ok()) << scene.error();
    SceneObject* made = scene.value()->Instantiate();
    EXPECT_NE(made->GetComponent<FirstBgmPlay>(), nullptr);
    ASSERT_NE(made->GetComponent<SetStopBgm>(), nullptr);
    // "enabled": false still creates the component, just switched off.
    EXPECT_FALSE(made->GetComponent<SetStopBgm>()->Enabled());
    EXPECT_NE(made->GetComponent<SkelBoneAddMesh>(), nullptr);
    // Resetting must not add a SkeletonUtility, which the next line confirms.
    made->GetComponent<SkelBoneAddMesh>()->Reset();  // nothing in the game
    EXPECT_EQ(made->GetComponent<farsail::skeleton::SkeletonUtility>(), nullptr);
}

}  // namespace
