// The input listener's filters: fingers, locks, the repeat guard, long presses, late
// releases, sounds, the shrink animation and the world-object colliders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "common/LookupsScope.h"
#include "features/guides/GuideMgr.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/ui/RectTransform.h"
#include "resources/MusicMgr.h"
#include "scene/ItemPosData.h"
#include "scene/SceneMainData.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIClickEffect.h"
#include "ui/WindowFixture.h"

namespace farsail::testing {
namespace {

using engine::SceneObject;
namespace input = engine::ui::input;

// Calls the pointer methods directly instead of going through the event system, and reads the
// outcome from the shared list `seen`. The locks and hooks are static, so the fixture resets them
// around each test.
class ListenerInput : public EngineFixture {
protected:
    void SetUp() override { ClearFlags(); }
    void TearDown() override {
        ClearFlags();
        // Touches are global input state; without this the two fingers of one test would still be
        // down in the next.
        input::QueueTouches({});
    }
    static void ClearFlags() {
        ClearInputLocks();
        // A test may install a hook that captures its own locals, so it has to be gone before they
        // could be used again.
        SceneMainData::EmptyClose = nullptr;
        GuideMgr::Instance().clear();
    }
    // A button with a listener that records its actions; `effect` adds a click effect.
    EventTriggerListener* Button(const std::string& name, bool effect = false, bool lockWithListener = true) {
        SceneObject* o = Make(name);
        o->AddComponent<engine::ui::RectTransform>();
        if (effect) {
            // With the flag false, the click effect lifts the listener's ordinary locks for its
            // button.
            o->AddComponent<UIClickEffect>()->isLockByEventListen = lockWithListener;
        }
        EventTriggerListener* l = EventTriggerListener::Get(o);
        // The handlers capture the fixture, not the button, and write the object they are given.
        // An entry therefore also proves that the right object was passed.
        l->onClick = [this](SceneObject* s) { seen.push_back("click " + s->Name()); };
        l->onDown = [this](SceneObject* s) { seen.push_back("down " + s->Name()); };
        l->onUp = [this](SceneObject* s) { seen.push_back("up " + s->Name()); };
        return l;
    }
    // Keeps the order of a real tap. For a button without a press action the single "up" entry
    // comes from the click and not from the pointer-up.
    void Tap(EventTriggerListener* l) {
        l->OnPointerDown(e);
        l->OnPointerUp(e);
        l->OnPointerClick(e);
    }
    int Clicks() const {
        int n = 0;
        // rfind with position 0 matches only at the start, so it works as a prefix test and counts
        // no other entries.
        for (const std::string& s : seen) n += s.rfind("click ", 0) == 0 ? 1 : 0;
        return n;
    }

    // Must be declared before the audio member, which is built from it; members are constructed in
    // the order of declaration.
    LookupsScope tables;
    SceneStateScope sceneState;
    InterfaceAudio audio{tables};
    engine::ui::PointerEventData e;
    std::vector<std::string> seen;
};

TEST_F(ListenerInput, TwoFingersDoNothing) {
    EventTriggerListener* l = Button("b", true);
    input::QueueTouches({{.fingerId = 0, .position = {1, 1}, .deltaPosition = {}},
                         {.fingerId = 1, .position = {5, 5}, .deltaPosition = {}}});
    // Queued touches count only once a frame has run.
    RunFrames(1);
    ASSERT_EQ(input::TouchCount(), 2);
    Tap(l);
    l->OnPointerExit(e);
    l->OnPointerEnter(e);
    EXPECT_TRUE(seen.empty());
    // The refusal covers the click sound too, not just the handlers.
    EXPECT_EQ(InterfaceAudio::Plays(1), 0);
    // The same listener must work again with one finger, so the refusal left no state behind.
    input::QueueTouches({{.fingerId = 0, .position = {1, 1}, .deltaPosition = {}}});
    RunFrames(1);
    Tap(l);
    EXPECT_EQ(seen, (std::vector<std::string>{"down b", "up b", "click b"}));
}

TEST_F(ListenerInput, AcceptedClickRunsItsStepsInOrder) {
    EventTriggerListener* l = Button("b");
    // Extra actions kept apart from onClick; they run after it, last in the expected order.
    l->oldClick.push_back([this](SceneObject*) { seen.push_back("guide step"); });
    // An element the soft guide has swelled: the press stops the guide before the hook runs.
    SceneObject* swelled = Make("swelled");
    swelled->GetTransform().SetLocalScale({1.15f, 1.15f, 1});
    // LastItem and LastScale run in parallel: the scale at an index is the one to give back to the
    // element at that index.
    GuideMgr::Instance().LastItem.emplace_back(swelled);
    GuideMgr::Instance().LastScale.push_back({1, 1, 1});
    bool restoredBeforeHook = false;
    SceneMainData::EmptyClose = [&, this](engine::Ref<SceneObject> s) {
        seen.push_back("empty " + s->Name());
        // Records the scale at the moment the hook runs. Checking it after the click could not
        // tell whether the guide stopped before or after the hook.
        restoredBeforeHook = swelled->GetTransform().LocalScale().x == 1.0f;
    };
    SceneMainData::TipsTaskHand = true;
    // Any value other than 0 would do; it makes the reset by the click visible.
    SceneMainData::OurItemPos->idleTaskIndex = 3;
    l->OnPointerClick(e);
    EXPECT_EQ(seen, (std::vector<std::string>{"up b", "empty b", "click b", "guide step"}));
    EXPECT_TRUE(restoredBeforeHook);
    EXPECT_TRUE(GuideMgr::Instance().LastItem.empty());
    EXPECT_FALSE(SceneMainData::TipsTaskHand);
    EXPECT_EQ(SceneMainData::OurItemPos->idleTaskIndex, 0);
    EXPECT_TRUE(log.Contains("Click:b"));
}

TEST_F(ListenerInput, LocksRefuseTapsUnlessTheClickEffectWaivesThem) {
    // Under one and the same lock, only a click effect with lockWithListener false lets the tap
    // through. The plain button and the effect that keeps the lock both stay silent.
    struct Case {
        const char* name;
        bool effect;
        bool lockWithListener;
        bool runs;
    } cases[] = {{"plain", false, true, false}, {"locked", true, true, false}, {"waived", true, false, true}};
    EventTriggerListener::IsCallingServer = true;
    for (const Case& c : cases) {
        seen.clear();
        Tap(Button(c.name, c.effect, c.lockWithListener));
        EXPECT_EQ(Clicks(), c.runs ? 1 : 0) << c.name;
        // A refused tap may leave no entry at all, so the down action is checked along with the
        // click.
        EXPECT_EQ(!seen.empty(), c.runs) << c.name;
    }
}

TEST_F(ListenerInput, EscortRefusesEveryClickWithItsToast) {
    // The effect waives the ordinary locks, yet the escort still refuses the click, so the waiver
    // does not reach this flag.
    EventTriggerListener* l = Button("b", true, false);
    EventTriggerListener::IsFollowing = true;
    l->OnPointerClick(e);
    EXPECT_EQ(Clicks(), 0);
    EXPECT_EQ(tables.Toasts(), (std::vector<std::string>{"护送中,无法行动..."}));
}

TEST_F(ListenerInput, SecondTapWithinNineFramesIsRefused) {
    EventTriggerListener* l = Button("b");
    Tap(l);
    RunFrames(1);
    Tap(l);
    // Counted from the accepted tap, the later ones fall on frames 1, 9 and 10. The first two are
    // refused and the third is accepted, so a refused tap does not start the wait anew.
    RunFrames(8);
    Tap(l);
    EXPECT_EQ(Clicks(), 1);
    RunFrames(1);
    Tap(l);
    EXPECT_EQ(Clicks(), 2);
}

TEST_F(ListenerInput, HeldPressFiresAfterPointFourSecondsThenRepeatsAndIsNoClick) {
    EventTriggerListener* l = Button("b");
    std::vector<float> fired;
    // Setting a press action changes the button: holding fires it repeatedly, and the extra
    // actions run on the press instead of on the click.
    l->onPress = [&](SceneObject*) { fired.push_back(engine.Time().time); };
    int guide = 0;
    l->oldClick.push_back([&](SceneObject*) { ++guide; });
    l->OnPointerDown(e);
    EXPECT_EQ(guide, 1) << "a press with a press action runs the extra actions";
    EXPECT_TRUE(EventTriggerListener::isPointerDown);
    // Released just before the third repeat would come at one second.
    RunFor(0.95f);
    l->OnPointerUp(e);
    EXPECT_FALSE(EventTriggerListener::isPointerDown);
    ASSERT_EQ(fired.size(), 2u) << ::testing::PrintToString(fired);
    EXPECT_NEAR(fired[0], 0.4f, 0.04f);
    EXPECT_NEAR(fired[1], 0.7f, 0.04f);
    RunFor(1.0f);
    EXPECT_EQ(fired.size(), 2u) << "released: no more presses";
    l->OnPointerClick(e);
    // The hold has used up the press, so the click that follows the release runs neither onClick
    // nor the extra actions again.
    EXPECT_EQ(Clicks(), 0);
    EXPECT_EQ(guide, 1);
}

TEST_F(ListenerInput, AOneSecondHoldFiresTwice) {
    EventTriggerListener* l = Button("b");
    std::vector<float> fired;
    l->onPress = [&](SceneObject*) { fired.push_back(engine.Time().time); };
    // Measured from here, so the bound below does not depend on what the clock showed before the
    // press.
    const float start = engine.Time().time;
    l->OnPointerDown(e);
    RunFor(1.0f);
    l->OnPointerUp(e);
    ASSERT_EQ(fired.size(), 2u) << ::testing::PrintToString(fired);
    // Each repeat comes one frame after the 0.3 s wait ends.
    EXPECT_GT(fired[1] - fired[0], 0.3f + 0.5f * kFrameTime);
    EXPECT_LT(fired[0] - start, 0.45f);
}

TEST_F(ListenerInput, SlidingOffAndBackIsAClickOnlyWithinTheValidTime) {
    // 0.1 s away still counts as a click and 0.3 s does not; the limit lies somewhere between the
    // two.
    struct Case {
        float away;
        bool click;
    } cases[] = {{0.1f, true}, {0.3f, false}};
    for (const Case& c : cases) {
        seen.clear();
        EventTriggerListener* l = Button("b", true);
        RunFrames(1);
        l->OnPointerDown(e);
        l->OnPointerExit(e);
        RunFor(c.away);
        l->OnPointerEnter(e);
        l->OnPointerClick(e);
        EXPECT_EQ(Clicks(), c.click ? 1 : 0) << c.away;
    }
}

TEST_F(ListenerInput, ExitAndEnterActionsRunOnlyWhenFree) {
    EventTriggerListener* l = Button("b");
    l->onExit = [this](SceneObject*) { seen.push_back("exit"); };
    l->onEnter = [this](SceneObject*) { seen.push_back("enter"); };
    l->OnPointerExit(e);
    l->OnPointerEnter(e);
    // Set only after the first pair has run, so a list that still holds one exit and one enter
    // shows that the locked pair added nothing.
    EventTriggerListener::IsLock = true;
    l->OnPointerExit(e);
    l->OnPointerEnter(e);
    EXPECT_EQ(seen, (std::vector<std::string>{"exit", "enter"}));
}

TEST_F(ListenerInput, PressMarksAScrollDragExceptOnWorldObjects) {
    EventTriggerListener* ui = Button("b");
    ui->OnPointerDown(e);
    EXPECT_TRUE(SceneMainData::isDragScroll);
    // The flag is static and still true from the press above; without the reset the world object's
    // check could not pass.
    SceneMainData::isDragScroll = false;
    EventTriggerListener* world = EventTriggerListener::Get3D(Make("npc"));
    world->OnPointerDown(e);
    EXPECT_FALSE(SceneMainData::isDragScroll);
}

TEST_F(ListenerInput, ClickSoundTwoForTheActiveButtonNames) {
    // Three names match exactly and play sound 2. The last begins with a matching name but plays
    // sound 1 like "close", so the comparison is not by prefix.
    for (const char* name : {"_recharge", "_active", "_bonu", "close", "_rechargeX"}) {
        Button(name)->OnPointerDown(e);
    }
    EXPECT_EQ(InterfaceAudio::Plays(2), 3);
    EXPECT_EQ(InterfaceAudio::Plays(1), 2);
}

TEST_F(ListenerInput, FreeIgnoresTheBuyLockAndLogsTheSetFlagsInOrder) {
    // Stays set to the end, yet blocks nothing and never appears in the log.
    EventTriggerListener::isBuyLock = true;
    EXPECT_TRUE(EventTriggerListener::isFree());
    EXPECT_TRUE(log.Lines().empty());
    // The flags are set in the reverse of the expected log order, so the lines must follow the
    // order in which isFree looks at them and not the order of setting.
    EventTriggerListener::IsSceneChanging = true;
    EventTriggerListener::isGuideLock = true;
    EventTriggerListener::IsUIChanging = true;
    EventTriggerListener::IsCallingServer = true;
    EventTriggerListener::IsLock = true;
    EventTriggerListener::IsFollowing = true;
    EXPECT_FALSE(EventTriggerListener::isFree());
    std::vector<std::string> lines;
    for (const auto& line : log.Lines()) lines.push_back(line.message);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"IsFollowing:true", "IsLock:true", "IsCallingServer:true",
                                        "IsUIChanging:true", "isGuideLock:true", "IsSceneChanging:true"}));
}

TEST_F(ListenerInput, ShrinkTakesEightFramesAndPutsTheElementBack) {
    EventTriggerListener* l = Button("b");
    auto* rect = engine::ui::RectTransform::Of(l->Owner());
    // Anchors, pivot and scale all get values the animation has to change or keep, so an
    // incomplete restore would show.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetPivot({0, 1});
    l->Owner()->GetTransform().SetLocalScale({2, 2, 2});
    l->StartRoutine(l->ChangeImageBlack());
    RunFrames(7);
    // The scale runs below 1 although the element started at 2, and the pivot sits in the middle
    // meanwhile. The eighth frame brings back the saved values, not defaults.
    EXPECT_NEAR(l->Owner()->GetTransform().LocalScale().x, 0.86f, 1e-4f);
    EXPECT_EQ(rect->Pivot().x, 0.5f);
    RunFrames(1);
    EXPECT_EQ(l->Owner()->GetTransform().LocalScale().x, 2.0f);
    EXPECT_EQ(rect->Pivot().x, 0.0f);
    EXPECT_EQ(rect->Pivot().y, 1.0f);
    EXPECT_EQ(rect->AnchorMax().x, 1.0f);
}

TEST_F(ListenerInput, WorldObjectsGetTheirColliders) {
    // The getters share one signature, so a plain function pointer picks the one to test, with the
    // box each has to create.
    struct Case {
        const char* name;
        EventTriggerListener* (*get)(SceneObject*);
        engine::Vec3 center;
        engine::Vec3 size;
    } cases[] = {
        {"plain", &EventTriggerListener::Get3D, {0, 0, 0}, {1, 1, 1}},
        {"skeleton", &EventTriggerListener::GetNoSkel3D, {19, 84, -1}, {210, 171, 1}},
        {"level", &EventTriggerListener::GetLevelSkel3D, {19, -50, 0}, {300, 600, 1}},
    };
    for (const Case& c : cases) {
        SceneObject* o = Make(c.name);
        EventTriggerListener* l = c.get(o);
        ASSERT_NE(l, nullptr);
        EXPECT_TRUE(l->is3D) << c.name;
        auto* box = o->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr) << c.name;
        EXPECT_EQ(box->center.y, c.center.y) << c.name;
        EXPECT_EQ(box->center.z, c.center.z) << c.name;
        EXPECT_EQ(box->size.x, c.size.x) << c.name;
        EXPECT_EQ(box->size.y, c.size.y) << c.name;
        // A second call on the same object must find the existing collider and not add another.
        c.get(o);
        EXPECT_EQ(o->GetComponents<engine::BoxCollider>().size(), 1u) << c.name;
    }
    SceneObject* kept = Make("kept");
    // A collider made beforehand keeps its size of 7; the getter's default of 1 applies only when
    // it has to create one.
    kept->AddComponent<engine::BoxCollider>()->size = {7, 7, 7};
    EventTriggerListener::Get3D(kept);
    EXPECT_EQ(kept->GetComponent<engine::BoxCollider>()->size.x, 7.0f);
}

}  // namespace
}  // namespace farsail::testing
