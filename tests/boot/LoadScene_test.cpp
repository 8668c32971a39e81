/*
 * Drives the loading screen frame by frame in a headless engine and checks its dial, progress bar,
 * tip text and scene load. The fixture resets the static inputs (scene ids, target name, fader), a
 * case changes some of them, and Screen() then builds and wakes the component. Inputs therefore
 * have to be in place before Screen() is called. The loading dots at the end need neither tables
 * nor scripts, so they run on the plain engine fixture.
 */
#include "boot/LoadScene.h"

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "boot/Launch.h"
#include "boot/StartupFixture.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/script/NativeRegistry.h"
#include "scene/SceneFading.h"
#include "scene/SceneMainData.h"
#include "tables/rows/Rows.gen.h"
#include "ui/BaseBehaviour.h"

namespace {

using farsail::engine::LogLevel;
using farsail::engine::SceneObject;

// Counts over all instances, so a case can tell how often the load window was bound without
// holding a pointer to it.
int g_loadBaseInits = 0;

class NativeLoadSceneBaseMono : public BaseBehaviour {
public:
    void BaseInit() override { ++g_loadBaseInits; }
};

// Puts the counting class in the native registry, so that binding the load window runs its
// BaseInit. The bool result exists to initialise a static in SetUp.
bool RegisterLoadWindow() {
    farsail::script::NativeClassBuilder<NativeLoadSceneBaseMono>("LoadSceneBaseMono")
        .Base("BaseBehaviour")
        .As<BaseBehaviour>()
        .Register("HotFix");
    return true;
}

class LoadSceneTest : public farsail::testing::StartupFixture {
protected:
    void SetUp() override {
        // A function-local static is initialised once per process, so the class is registered a
        // single time although SetUp runs for each case.
        static bool registered = RegisterLoadWindow();
        (void)registered;
        StartupFixture::SetUp();
        Config::IsUseScriptRunTime = false;
        g_loadBaseInits = 0;
        // The time-of-day case adds table rows for these two ids: 1001 is the old scene and 1002
        // the target.
        SceneMainData::OldNameInt = 1001;
        SceneMainData::GotoSceneId = 1002;
        SceneMainData::isGoingToStoryScene = false;
        GameTools::GotoSceneName = "1002";
        SceneFading::Instance = {};
        // Names not registered here are unknown to the engine, which the NoSuchScene case relies
        // on.
        for (const char* scene : {"1002", "Battle"})
            engine.RegisterScene(scene, [](farsail::engine::Engine&) {});
    }
    void TearDown() override {
        SceneFading::Instance = {};
        // The operation is held in a static and would otherwise stay set after this case's engine
        // has gone.
        GameTools::mAsyncOperation = nullptr;
        StartupFixture::TearDown();
    }
    void SceneTime(int id, int time) { tables.AddRowOf<Table::scene>(id, {{"time", std::to_string(time)}}); }
    SceneObject* Node(const std::string& name, SceneObject* parent) { return Make(name, parent); }
    farsail::engine::ui::Image* ImageNode(const std::string& name, SceneObject* parent) {
        return Node(name, parent)->AddComponent<farsail::engine::ui::Image>();
    }
    // The loading screen's objects and the component, woken at the end.
    LoadScene* Screen() {
        SceneObject* root = Make("LoadScene");
        // Kept inactive while the fields are filled, because activation wakes the component and it
        // must find its references set.
        root->SetActive(false);
        LoadScene* s = root->AddComponent<LoadScene>();
        s->slider = ImageNode("bar", root);
        s->LoadingText = Node("percent", root)->AddComponent<farsail::engine::ui::Text>();
        s->TalkText = Node("tip", root)->AddComponent<farsail::engine::ui::Text>();
        s->ship = Node("ship", root);
        // The start position matters to the finished-bar case: x = -300 mirrors to an end near
        // 300, and y = 10 has to stay unchanged.
        s->ship->GetTransform().SetLocalPosition({-300, 10, 0});
        s->Box = Node("box", root);
        s->Point = Node("point", root);
        // These names must match the three Find calls below, whose results are dereferenced
        // without a null check.
        for (const char* symbol : {"sun", "hun", "moon"}) ImageNode(symbol, s->Box.Get());
        s->Sun = &s->Box->GetTransform().Find("sun")->Owner();
        s->Hun = &s->Box->GetTransform().Find("hun")->Owner();
        s->Moon = &s->Box->GetTransform().Find("moon")->Owner();
        for (int i = 0; i < 3; ++i) s->Lights.emplace_back(Node("light" + std::to_string(i), root));
        s->Bg = Node("bg", root);
        s->Bg1 = Node("bg1", root);
        s->Mask = Node("mask", root);
        s->timeShow = Node("time", root);
        // Starts hidden so that the time-of-day case can see the screen switch it on.
        s->timeShow->SetActive(false);
        s->RotaTimeTran = Node("hand", s->timeShow.Get());
        s->RotaTimeTran1 = Node("hand1", s->timeShow.Get());
        s->timeIcon = Node("icon", s->timeShow.Get());
        s->timeIcon->AddComponent<farsail::engine::ui::Image>();
        root->SetActive(true);
        return s;
    }
};

// No scene rows are added here, so both times stay 0 and the screen does not use the time of day.
TEST_F(LoadSceneTest, WithoutTimesHeroModeTurnsTheDialFullyAndEndsOnThe91stFrame) {
    LoadScene* s = Screen();
    EXPECT_EQ(s->begin, 0);
    EXPECT_EQ(s->end, 0);
    EXPECT_FALSE(s->isUseTime);
    EXPECT_FLOAT_EQ(s->changespeed, 0.04f);
    EXPECT_FLOAT_EQ(s->needRota, 360);
    EXPECT_FALSE(s->Mask->ActiveSelf()) << "not a story scene";
    EXPECT_TRUE(s->Lights[0]->ActiveSelf());
    EXPECT_FALSE(s->Lights[1]->ActiveSelf());
    // Checking after 90 frames and again after one more pins the end to the 91st frame exactly; a
    // turn that ends early fails the first check, a late one the second.
    RunFrames(90);
    EXPECT_FALSE(s->isRotaOver);
    RunFrames(1);
    EXPECT_TRUE(s->isRotaOver);
    EXPECT_FLOAT_EQ(s->SunImage->GetColor().a, 1);
    EXPECT_FLOAT_EQ(s->MoonImage->GetColor().a, 0);
}

TEST_F(LoadSceneTest, DifferentTimesGiveTheTimeOfDayModeWithTheIconSwitchAtHalfTheLoad) {
    // The old scene gets time 0 and the target time 2; because they differ, the screen picks the
    // time-of-day mode.
    SceneTime(1001, 0);
    SceneTime(1002, 2);
    LoadScene* s = Screen();
    EXPECT_TRUE(s->isUseTime);
    EXPECT_FLOAT_EQ(s->changespeed, 0.02f);
    EXPECT_TRUE(s->timeShow->ActiveSelf());
    ASSERT_NE(s->cangroup, nullptr);
    float switchedAt = -1;
    // Steps single frames to catch the fill on both sides of the switch. If the icon is not
    // switched within 120 frames, switchedAt stays -1 and the check after the loop fails.
    for (int i = 0; i < 120 && switchedAt < 0; ++i) {
        const float before = s->curFill;
        RunFrames(1);
        if (s->isSetedTimeIcon) {
            switchedAt = s->curFill;
            // The 1e-4 tolerance absorbs float rounding in the summed fill: a previous value of
            // 0.43 passes, while 0.45 would mean the switch came a frame late.
            EXPECT_LT(before, 0.45f - 1e-4f) << "switched on the first step past 0.45";
        }
    }
    EXPECT_GE(switchedAt, 0.45f - 1e-4f);
    EXPECT_FLOAT_EQ(s->modify, 180);
    EXPECT_LT(s->cangroup->alpha, 0.5f + 1e-3f);
}

TEST_F(LoadSceneTest, ABlackFaderMakesTheBarJump) {
    // Three frames are enough to finish the bar under a black fader and too few under one that is
    // not black, so the same wait tells the two apart.
    for (bool black : {true, false}) {
        SceneObject* fader = Make("fader");
        SceneFading* f = fader->AddComponent<SceneFading>();
        f->isBlack = black;
        SceneFading::Instance = f;
        LoadScene* s = Screen();
        RunFrames(3);
        EXPECT_EQ(s->isOver, black) << (black ? "black" : "not black");
        // Both objects go at once, so the second pass starts without the first screen or its
        // fader.
        engine.DestroyImmediate(&s->GetTransform().Owner());
        engine.DestroyImmediate(fader);
    }
}

struct TipCase {
    const char* tips;
    std::vector<std::string> parts;
};

class LoadSceneTipTest : public LoadSceneTest, public ::testing::WithParamInterface<TipCase> {};

TEST_P(LoadSceneTipTest, TheTipIsOnePartOfTheTipText) {
    tables.AddRowOf<Table::system>(1, {{"tips", GetParam().tips}});
    const auto& parts = GetParam().parts;
    std::set<std::string> seen;
    // If three parts are equally likely, twelve screens showing the same one has a chance of 3 ×
    // (1/3)^12, about 1 in 177,000, so the random check below hardly ever fails by bad luck.
    for (int i = 0; i < 12; ++i) {
        LoadScene* s = Screen();
        const std::string shown = s->TalkText->GetText();
        EXPECT_NE(std::find(parts.begin(), parts.end(), shown), parts.end()) << "showed " << shown;
        seen.insert(shown);
        engine.DestroyImmediate(&s->GetTransform().Owner());
    }
    if (parts.size() > 1) {
        EXPECT_GT(seen.size(), 1u) << "the part is chosen at random";
    }
}

INSTANTIATE_TEST_SUITE_P(Tips, LoadSceneTipTest,
                         ::testing::Values(TipCase{"风平浪静", {"风平浪静"}},
                                           TipCase{"一|二|三", {"一", "二", "三"}}));

TEST_F(LoadSceneTest, TargetZeroLoadsTheBattleSceneWithTwoLogLines) {
    // The name "0" is not loaded as a scene; the screen logs it and falls back to "Battle".
    GameTools::GotoSceneName = "0";
    Screen();
    ASSERT_NE(GameTools::mAsyncOperation, nullptr);
    EXPECT_EQ(GameTools::mAsyncOperation->SceneName(), "Battle");
    EXPECT_FALSE(GameTools::mAsyncOperation->AllowActivation()) << "the activation is held";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "场景load出错.显示GameTools.GotoSceneName0"));
    auto lines = log.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& l) { return l.message == "0"; }));
}

TEST_F(LoadSceneTest, TheFinishedBarBindsTheLoadWindowOnce) {
    LoadScene* s = Screen();
    // 200 frames are well past the end of the bar, so a second binding of the window would show up
    // in the count.
    RunFrames(200);
    EXPECT_TRUE(s->isOver);
    EXPECT_EQ(s->LoadingText->GetText(), "100%");
    EXPECT_EQ(g_loadBaseInits, 1);
    const float x = s->ship->GetTransform().LocalPosition().x;
    EXPECT_GT(x, 250) << "the ship sailed to near the mirrored end (300)";
    EXPECT_LT(x, 300);
    EXPECT_FLOAT_EQ(s->ship->GetTransform().LocalPosition().y, 10);
    EXPECT_EQ(engine.ActiveSceneName(), "") << "the activation waits for the script window";
}

TEST_F(LoadSceneTest, AnUnknownTargetIsAnErrorLineAndTheBarStays) {
    GameTools::GotoSceneName = "NoSuchScene";
    LoadScene* s = Screen();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "找不到场景:NoSuchScene"));
    // With no load running the fill has to stay at exactly 0, however many frames pass.
    RunFrames(60);
    EXPECT_FALSE(s->isOver);
    EXPECT_FLOAT_EQ(s->curFill, 0);
}

class LoadingDotsTest : public farsail::testing::EngineFixture {};

TEST_F(LoadingDotsTest, TheDotsChangeEvery51Frames) {
    SceneObject* o = Make("dots");
    Make("label", o);
    auto* text = Make("text", o)->AddComponent<farsail::engine::ui::Text>();
    text->SetText("加载中");
    o->AddComponent<loading>();
    // Each change is checked on the frame before and on the frame itself: 50 and 51, 101 and 102,
    // 203 and 204. At 204 = 4 × 51 the three dots wrap round to one.
    const std::pair<int, const char*> expected[] = {{50, "加载中"}, {51, "."},    {101, "."}, {102, ".."},
                                                    {153, "..."},   {203, "..."}, {204, "."}};
    int frame = 0;
    for (const auto& [at, shown] : expected) {
        // The table holds absolute frame numbers, so only the difference is stepped: 50 frames,
        // then 1, then 50 again.
        RunFrames(at - frame);
        frame = at;
        EXPECT_EQ(text->GetText(), shown) << "frame " << at;
    }
}

}  // namespace
