// The window logic base and the three scene behaviours that open or bind a window by
// themselves.
#include "ui/BaseBehaviour.h"

#include <gtest/gtest.h>

#include "scene/SceneMove.h"
#include "ui/OpenUIScript.h"
#include "ui/WindowFixture.h"
#include "util/MonoTool.h"

namespace farsail::testing {
namespace {

// Adds nothing to WindowFixture; the name only groups these tests.
class WindowLogic : public WindowFixture {};

// Never ends by itself, so a routine made from it runs until it is stopped. The counter rises
// before the first wait, so starting the routine already gives 1 and each later frame adds one.
// The int is held by reference and must outlive the routine.
engine::Routine CountFrames(int& frames) {
    for (;;) {
        ++frames;
        co_await engine::NextFrame{};
    }
}

TEST_F(WindowLogic, CloseBackRunsTheCloseCallbackOnlyWhenSet) {
    BaseBehaviour logic;
    // With no callback set the call must simply return; the same call after the assignment has to
    // deliver its argument.
    logic.CloseBack("1");
    std::string got;
    logic._CallBack = [&](const std::string& r) { got = r; };
    logic.CloseBack("1");
    EXPECT_EQ(got, "1");
}

TEST_F(WindowLogic, BindingValuesAreStored) {
    BaseBehaviour logic;
    engine::SceneObject* window = Make("UIShop");
    int opened = 0;
    logic.BaseInitIL(window, "p", [&] { ++opened; });
    EXPECT_EQ(logic.gameObject(), window);
    EXPECT_EQ(logic.param, "p");
    logic.OpenCallBack();
    EXPECT_EQ(opened, 1);
    // The logic object outlives its window here. Its link must turn null when the window dies, not
    // keep pointing at it.
    engine.DestroyImmediate(window);
    EXPECT_EQ(logic.gameObject(), nullptr);
}

TEST_F(WindowLogic, RoutineStartedByAWindowOutlivesItUntilStopped) {
    engine::SceneObject* window = Make("UIShop");
    BaseBehaviour logic;
    logic.BaseInitIL(window, "", nullptr);
    int frames = 0;
    engine::RoutineHandle handle = BaseBehaviour::StartRoutine(CountFrames(frames));
    EXPECT_EQ(frames, 1);
    // The routine is not tied to the window: 1 from the start plus three frames after the
    // destruction gives 4. Whoever starts a routine has to keep the handle and stop it.
    engine.DestroyImmediate(window);
    RunFrames(3);
    EXPECT_EQ(frames, 4);
    EXPECT_TRUE(handle.Running());
    BaseBehaviour::StopRoutine(handle);
    RunFrames(3);
    EXPECT_EQ(frames, 4);
    EXPECT_FALSE(handle.Running());
}

TEST_F(WindowLogic, EndFrameRunsOnlyWhenStartedAndTheWaitsUseTheScheduler) {
    int ended = 0;
    // Building the routine runs none of its body; the frame that follows must leave the counter at
    // 0.
    engine::Routine unused = BaseBehaviour::EndFrame([&] { ++ended; });
    RunFrames(1);
    EXPECT_EQ(ended, 0);
    // Even a started routine holds its action back until the frame is run, hence 0 first and 1
    // after it.
    BaseBehaviour::StartRoutine(BaseBehaviour::EndFrame([&] { ++ended; }));
    EXPECT_EQ(ended, 0);
    RunFrames(1);
    EXPECT_EQ(ended, 1);
    int waited = 0;
    BaseBehaviour::WaitEndFrame([&] { ++waited; });
    // This wait adds 10 and the frame wait adds 1, so the sum tells which of them has run: 1 after
    // one frame, 11 once the half second is over.
    BaseBehaviour::Wait(0.5f, [&] { waited += 10; });
    RunFrames(1);
    EXPECT_EQ(waited, 1);
    RunFor(0.5f);
    EXPECT_EQ(waited, 11);
}

TEST_F(WindowLogic, InstantiateAndDestroyShortCuts) {
    engine::SceneObject* original = Make("cell");
    engine::SceneObject* parent = Make("grid");
    engine::SceneObject* copy = BaseBehaviour::Instantiate(*original, &parent->GetTransform());
    EXPECT_EQ(copy->GetTransform().Parent(), &parent->GetTransform());
    // The reference is taken before the destruction so it can show the timing: Destroy leaves the
    // object alive until the next frame, while DestroyImmediate empties the reference at once.
    engine::Ref<engine::SceneObject> later = copy;
    BaseBehaviour::Destroy(copy);
    EXPECT_NE(later.Get(), nullptr);
    RunFrames(1);
    EXPECT_EQ(later.Get(), nullptr);
    engine::Ref<engine::SceneObject> now = original;
    BaseBehaviour::DestroyImmediate(original);
    EXPECT_EQ(now.Get(), nullptr);
}

TEST_F(WindowLogic, OpenUIScriptBindsTheSiegeEditorOnlyAfterTheReveal) {
    struct Case {
        const char* window;
        bool editorBound;
    } cases[] = {{"UIActiveSiegePirate", true}, {"UIShop", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        // The name is static and would carry over from the case before.
        UIManager::GoingToName.clear();
        Serve(c.window);
        StartScene();
        HoldReveal().insert(c.window);
        // Taking the events also empties the record, so what StartScene left there does not mix
        // with the window's own events.
        TakeEvents();
        engine::SceneObject* carrier = Make("carrier");
        // The carrier stays inactive until its child and uiName are in place, because activating
        // it starts the opening right away.
        carrier->SetActive(false);
        Make("UIActiveSiegePirateEditor", carrier);
        carrier->AddComponent<OpenUIScript>()->uiName = c.window;
        carrier->SetActive(true);
        EXPECT_TRUE(EventTriggerListener::IsUIChanging) << "the opening started";
        RunFrames(1);
        EXPECT_EQ(TakeEvents(), (std::vector<std::string>{std::string(c.window) + ".BaseInit:"}));
        UIManager::FadeOut();
        std::vector<std::string> after = TakeEvents();
        // Both sides are booleans: the editor's binding must come first after the reveal for the
        // siege window and must not for the shop. The empty test guards the index.
        EXPECT_EQ(!after.empty() && after[0] == "UIActiveSiegePirateEditor.BaseInit:", c.editorBound);
    }
}

TEST_F(WindowLogic, LoadUIScriptBindsItsOwnObjectWithoutTouchingTheStack) {
    StartScene();
    HoldReveal().insert("panel");
    engine::SceneObject* panel = Make("panel");
    panel->AddComponent<LoadUIScript>()->uiName = "UIPanel";
    EXPECT_TRUE(TakeEvents().empty()) << "bound on its first frame";
    RunFrames(1);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"panel.BaseInit:"}));
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"UIMain"}));
    // Stops the test if the key is missing, so the lookup below never dereferences an entry that
    // is not there.
    ASSERT_TRUE(Launch::OnUIs.contains("UIPanel"));
    EXPECT_EQ(Launch::OnUIs["UIPanel"]->gameObject(), panel);
}

TEST_F(WindowLogic, LoadUIScript100BindsOnlyInScene100AndAlwaysTurnsTheBuildings) {
    HoldReveal().insert("panel");
    SceneMove* view = Make("drum")->AddComponent<SceneMove>();
    // A billboard of the floor above the player's: every frame turns it to the camera point.
    engine::SceneObject* part = Make("part");
    // Indexing alone creates an empty entry for the player's own floor; the billboard goes on the
    // floor above.
    view->AllNeedRaota[SceneMainData::FloorIndex()];
    view->AllNeedRaota[SceneMainData::FloorIndex() + 1][part] = engine::Vec3{};
    // The part stands at the origin, so a point at z -10 lies behind it and facing it means a half
    // turn, 180 degrees about y.
    view->RotaCamramPos = engine::Vec3{0, 0, -10};
    engine::SceneObject* panel = Make("panel");
    panel->AddComponent<LoadUIScript100>()->uiName = "UIPanel";
    RunFrames(1);
    EXPECT_NEAR(part->GetTransform().EulerAngles().y, 180, 1e-3) << "faces the camera point behind it";
    // Undoes the turn, so the second check can pass only if a later frame turns the part again.
    part->GetTransform().SetRotation(engine::Quat::Identity());
    RunFrames(2);
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_NEAR(part->GetTransform().EulerAngles().y, 180, 1e-3) << "turned again in later frames";

    // The scene builder makes its own panel, already carrying the script, so the binding is seen
    // from that scene's first frames.
    engine.RegisterScene("100", [](engine::Engine& e) {
        e.CreateObject("panel")->AddComponent<LoadUIScript100>()->uiName = "UIPanel";
    });
    ASSERT_TRUE(engine.LoadSceneAsync("100").ok());
    RunFrames(2);
    ASSERT_EQ(SceneMainData::CurrentSceneNameInt(), 100);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"panel.BaseInit:"}));
}

}  // namespace
}  // namespace farsail::testing
