/*
 * Runs the skill steps that put banners and numbers on the screen, and reads and writes the stored
 * HUD nodes, checking the scene objects, texts and callbacks that result. SetUp builds two cameras
 * and a HUD root; a banner is a copy of a bundle's template hung under that root, where Banners
 * finds it again. Animations move on as the tests run frames, so exact frame counts are part of
 * what is expected. Cameras, root and test mode sit in statics and singletons, which TearDown has
 * to put back.
 */
#include <filesystem>
#include <fstream>
#include <iterator>

#include "TriggersFixture.h"
#include "common/MemoryBundles.h"
#include "common/TempDir.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "triggers/curve/CurveData.h"
#include "triggers/skill/kinds/HudKinds.h"
#include "triggers/skill/kinds/MotionKinds.h"
#include "triggers/skill/kinds/TimingTrigger.h"
#include "ui/UIComponentTypes.h"
#include "ui/UIManager.h"

namespace farsail::testing {
namespace {

using engine::SceneObject;
using engine::Vec3;

// The bundle holding this template is opened under the lower-case path with a res/ prefix, while
// steps ask for it by this mixed-case name.
constexpr const char* kBanner = "Prefab/HUD/skillname";

class HudKindsTest : public TriggersFixture {
protected:
    void SetUp() override {
        TriggersFixture::SetUp();
        // The templates name their components as strings such as "Text", so the interface types
        // are registered before a template is opened or copied.
        ui::RegisterUIComponentTypes();
        SkillSystem::Instance().Init(false);
        // The template has no CanvasGroup. The one that Alpha reads is put on the copy by the code
        // that shows the banner.
        OpenBundle("res/prefab/hud/skillname", {TemplateAsset("skillname", R"({"name": "skillname",
                       "children": [{"name": "skilltext", "components": [{"type": "Text"}]}]})")});
        // World camera: 60 pixels a unit on 800 x 600; interface camera 100 units to the
        // right at 30 pixels a unit, looking at the interface root.
        engine.App().screenWidth = 800;
        engine.App().screenHeight = 600;
        SceneObject* main = Unit("main", Vec3(0, 0, -10));
        main->AddComponent<engine::ui::Camera>()->SetMain(true);
        SceneObject* uiCam = Unit("ui", Vec3(100, 0, -10));
        auto* uiCamera = uiCam->AddComponent<engine::ui::Camera>();
        // This is half the visible height in units: 600 pixels / (2 * 10) gives the 30 pixels a
        // unit that the position checks count on.
        uiCamera->orthographicSize = 10;
        UIManager::UICamera = uiCamera;
        root = Make("Root");
        engine::ui::AddRect(*root).SetSizeDelta({40, 40});
        root->GetTransform().SetPosition(Vec3(100, 0, 0));
        UIManager::Root = root;
        SkillSystem::Instance().HudParent = root;

        core = std::make_shared<SkillCore>();
        core->SkillId = 1001;
        core->IsHeroOrEnemy(true);
        core->SkillName = "怒涛";
        caster = Unit("caster", Vec3(1, 0, 0));
        core->Our(SkillCore::Unit(caster));
    }
    void TearDown() override {
        // Both statics refer to objects of this test's scene, so they are cleared before the base
        // fixture takes it down.
        UIManager::UICamera = nullptr;
        UIManager::Root = nullptr;
        SkillSystem::Instance().IsSkillTest = false;
        TriggersFixture::TearDown();
    }

    // The banners now under the HUD parent.
    std::vector<SceneObject*> Banners() const {
        // Child order is the order of creation, which the test-mode test relies on to tell its two
        // banners apart. Ask again after running frames, since a finished banner is destroyed and
        // an old pointer to it is no longer valid.
        std::vector<SceneObject*> out;
        for (int i = 0; i < root->GetTransform().ChildCount(); ++i) {
            out.push_back(&root->GetTransform().Child(i)->Owner());
        }
        return out;
    }
    static std::string TextOf(SceneObject* banner) {
        return banner->GetTransform().Find("skilltext")->Owner().GetComponent<engine::ui::Text>()->GetText();
    }
    static float Alpha(SceneObject* banner) { return banner->GetComponent<engine::ui::CanvasGroup>()->alpha; }

    SceneObject* root = nullptr;
    SceneObject* caster = nullptr;
    std::shared_ptr<SkillCore> core;
};

TEST_F(HudKindsTest, BannerRisesFadesAndGoesAtItsLastStep) {
    int done = 0;
    // The caster stands at (1, 0) and the offset adds one unit up, which gives the world point (1,
    // 1).
    ShowSkillNameTrigger::ShowOne(kBanner, "暴击", core->Our(), Vec3(0, 1, 0), [&done] { ++done; });
    std::vector<SceneObject*> banners = Banners();
    ASSERT_EQ(banners.size(), 1u);
    SceneObject* banner = banners[0];
    EXPECT_EQ(TextOf(banner), "暴击");
    // World (1, 1) is 60 pixels right and up of the screen centre: 2 interface units
    // from the root's centre; the first step has already risen 1.5.
    const Vec3 first = banner->GetTransform().LocalPosition();
    EXPECT_NEAR(first.x, 2, 1e-3);
    EXPECT_NEAR(first.y, 3.5, 1e-3);

    struct Step {
        int step;     // steps made so far
        float alpha;  // alpha after that step
    };
    // ShowOne makes the first step itself, so a step number is one more than the frames run: 47
    // frames lead to step 48. Each step adds 1.5 to the height, which puts step 48 at 2 + 72 = 74.
    // From step 48 on alpha is (96 - step) / 48, for example 36/48 at step 60.
    int made = 1;
    for (const Step& s :
         std::vector<Step>{{48, 1.0f}, {49, 47.0f / 48}, {60, 36.0f / 48}, {79, 17.0f / 48}}) {
        SCOPED_TRACE(s.step);
        RunFrames(s.step - made);
        made = s.step;
        ASSERT_EQ(Banners().size(), 1u);
        EXPECT_NEAR(Alpha(banner), s.alpha, 1e-4);
        EXPECT_NEAR(banner->GetTransform().LocalPosition().y, 2 + 1.5f * s.step, 1e-3);
        EXPECT_EQ(done, 0);
    }
    // Step 80 removes the banner while its alpha is still about a third; the fade is never seen to
    // reach zero. The callback belongs to this same step, and the further frames show that it runs
    // once.
    RunFrames(1);
    EXPECT_TRUE(Banners().empty());
    EXPECT_EQ(done, 1);
    RunFrames(5);
    EXPECT_EQ(done, 1);
}

TEST_F(HudKindsTest, BannerDestroyedMeanwhileNeverCallsBack) {
    int done = 0;
    ShowSkillNameTrigger::ShowOne(kBanner, "x", core->Our(), Vec3(), [&done] { ++done; });
    RunFrames(10);
    engine.DestroyImmediate(Banners().at(0));
    // More than the 80 steps of a full run, so a callback that was merely late would have been
    // counted.
    RunFrames(100);
    EXPECT_EQ(done, 0);
}

TEST_F(HudKindsTest, SkillNameChildrenStartOnlyAfterTheBanner) {
    TriggerValues values;
    values["prefabName"] = std::make_shared<TriggerTen>("", "string", false, 0.0f, kBanner);
    values["posy"] = std::make_shared<TriggerTen>("", "float", false, 1.0f, "");
    auto step = std::make_shared<ShowSkillNameTrigger>();
    step->Init(values);
    int reports = 0;
    step->Execute(core, std::make_shared<TriggerRuningData>(), Counter(reports));
    ASSERT_EQ(Banners().size(), 1u);
    EXPECT_EQ(TextOf(Banners()[0]), "怒涛");
    // One step inside Execute and 78 frames make step 79, the last one with a banner. The next
    // frame ends it and lets the step report, which is what holds the children back.
    RunFrames(78);
    EXPECT_EQ(reports, 0);
    RunFrames(1);
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(Banners().empty());
}

TEST_F(HudKindsTest, UndeliveredBannerTemplateReportsAtOnce) {
    TriggerValues values;
    values["prefabName"] = std::make_shared<TriggerTen>("", "string", false, 0.0f, "Prefab/HUD/none");
    auto step = std::make_shared<ShowSkillNameTrigger>();
    step->Init(values);
    int reports = 0;
    // No frame is run before the check: without a template there is no animation to wait for, so
    // the report has to come from within Execute or the steps after it would never start.
    step->Execute(core, std::make_shared<TriggerRuningData>(), Counter(reports));
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(Banners().empty());
    EXPECT_TRUE(log.Contains("找不到预制:Prefab/HUD/none"));
}

TEST_F(HudKindsTest, TestModeBannersOfTimingAndEnd) {
    SkillSystem& system = SkillSystem::Instance();
    system.IsSkillTest = true;
    int events = 0;
    system.TimingEvent = [&events] { ++events; };
    int reports = 0;
    // In test mode the timing step shows its banner and reports inside Execute, and TimingEvent
    // stays uncalled.
    std::make_shared<TimingTrigger>()->Execute(core, std::make_shared<TriggerRuningData>(), Counter(reports));
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(events, 0);
    BackTrigger::ShowOverStr(core->Our());
    std::vector<SceneObject*> banners = Banners();
    ASSERT_EQ(banners.size(), 2u);
    EXPECT_EQ(TextOf(banners[0]), "时机");
    EXPECT_EQ(TextOf(banners[1]), "结束");
    // Both 100 units above the caster: far above the root's centre.
    EXPECT_GT(banners[0]->GetTransform().LocalPosition().y, 40);

    system.IsSkillTest = false;
    BackTrigger::ShowOverStr(core->Our());
    EXPECT_EQ(Banners().size(), 2u) << "outside test mode no banner";
}

TEST_F(HudKindsTest, DormantHudNumberRoutine) {
    OpenBundle("res/prefab/hud/number",
               {TemplateAsset("number", R"({"name": "number", "components": [{"type": "Text"}]})")});
    TriggerValues values;
    values["prefabName"] = std::make_shared<TriggerTen>("", "string", false, 0.0f, "Prefab/HUD/number");
    auto hud = std::make_shared<ShowHUDTrigger>();
    hud->Init(values);
    EXPECT_EQ(hud->isHpOrMp, "血量");
    int reports = 0;
    // Execute only makes the copy, without a parent, and reports; the number and its animation
    // wait for a separate ShowNumber call.
    hud->Execute(core, nullptr, Counter(reports));
    EXPECT_EQ(reports, 1);
    SceneObject* copy = hud->hud.Get();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform().Parent(), nullptr);
    int done = 0;
    hud->ShowNumber([&done] { ++done; });
    const auto number = ParseInt64(copy->GetComponent<engine::ui::Text>()->GetText());
    ASSERT_TRUE(number.has_value());
    // Only the range of three digits is checked, since the number is not fixed.
    EXPECT_GE(*number, 100);
    EXPECT_LE(*number, 999);
    // After 99 frames the number is already invisible but not finished. The callback needs the
    // hundredth frame, by which the copy has risen 200.
    RunFrames(99);
    EXPECT_EQ(done, 0);
    EXPECT_NEAR(copy->GetComponent<engine::ui::CanvasGroup>()->alpha, 0, 1e-4);
    RunFrames(1);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(copy->GetComponent<engine::ui::CanvasGroup>()->alpha, 0);
    EXPECT_NEAR(copy->GetTransform().LocalPosition().y, 200, 1e-3);
}

// ------------------------------------------------------------------ stored HUD nodes

TEST_F(HudKindsTest, HudNodeRectangleKeepsItsHeight) {
    auto node = HUDNode::ReadSkill(5, "治疗");
    EXPECT_EQ(node->rect(), (engine::Rect{20, 20, 150, 380}));
    // The height of 12 is dropped and 380 stays, while x, y and width are taken over.
    node->set_rect(engine::Rect{7, 8, 90, 12});
    EXPECT_EQ(node->rect(), (engine::Rect{7, 8, 90, 380}));
    EXPECT_FLOAT_EQ(node->rectH, 380);
    EXPECT_FLOAT_EQ(node->rectX, 7);
}

TEST_F(HudKindsTest, StoredHudNodesAreReadAndSaved) {
    // The values differ from the defaults, such as "上" against "中" and 300 against 20, so a node
    // that fell back to its defaults could not pass for one that was read.
    HUDNode stored(1, "暴击");
    stored.tem->stringValue = "上";
    stored.curveData->time = 0.75f;
    stored.rectX = 300;
    Store("Res/Skill/hud/1", stored);
    assets->assets["Res/Skill/hud/2"] = "not a node";

    SkillSystem& system = SkillSystem::Instance();
    const auto& nodes = system.hudDatas();
    // There is one node for each state, whether or not anything is stored for it.
    ASSERT_EQ(nodes.size(), system.states.size());
    const HUDNode& read = *nodes.at(1);
    EXPECT_EQ(read.nodeName, "暴击");
    EXPECT_EQ(read.tem->Text(), "上");
    ASSERT_TRUE(read.curveData);
    EXPECT_FLOAT_EQ(read.curveData->time, 0.75f);
    EXPECT_FLOAT_EQ(read.rectX, 300);
    // Unreadable bytes and absent nodes: the defaults of that state.
    EXPECT_EQ(nodes.at(2)->nodeName, "闪避");
    EXPECT_EQ(nodes.at(2)->tem->Text(), "中");
    EXPECT_EQ(nodes.at(3)->nodeName, "格挡");

    // Saving goes below dataPath, so that is pointed at a temporary folder and the subfolder is
    // made first. The file gets the extension .bytes, which the asset keys above do without.
    TempDir dir;
    engine.App().dataPath = dir.path().string();
    std::filesystem::create_directories(dir / "Res/Skill/hud");
    ASSERT_TRUE(stored.SaveToFile().ok());
    std::ifstream in(dir / "Res/Skill/hud/1.bytes", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto back = SerializeHelper1::MemoryToInstance<HUDNode>(bytes);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ((*back)->Id, 1);
    EXPECT_EQ((*back)->tem->Text(), "上");
    EXPECT_FLOAT_EQ((*back)->rectX, 300);
}

}  // namespace
}  // namespace farsail::testing
