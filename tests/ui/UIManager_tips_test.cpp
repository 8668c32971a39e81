// Pop-up windows: the layers of the shade and the pop-ups, closing, full-screen pop-ups,
// the skin chain of award pop-ups, the gates and the embedded windows.
#include <gtest/gtest.h>

#include <functional>

#include "data/generated/TreeData_OurTemp.gen.h"
#include "platform/engine/Bundle.h"
#include "scene/JoystickController.h"
#include "ui/UIDepth.h"
#include "ui/UIToolMain.h"
#include "ui/WindowFixture.h"

namespace farsail::testing {
namespace {

// Drives UIManager's pop-up calls against a prepared scene and checks what they leave behind.
// SetUp serves the templates and starts a scene; a test then opens pop-ups by name, runs frames so
// that the objects get made, and compares several records that must agree: OpenTipNames, the
// children of tipShow, the sorting layers, the shade and the EventTriggerListener lock. That lock
// gates opening and closing, so many tests end by checking that it is free again. SkinChain builds
// on the same fixture and adds award entries, which turn an opening of the award list into a chain
// of skin pop-ups.
std::vector<std::string>& LockDescCalls() {
    // The list lives in a function-local static, so the script function, registered once for the
    // whole run, and every test reach the same one. SetUp empties it, or calls from an earlier
    // test would be counted.
    static std::vector<std::string> calls;
    return calls;
}

// Empty tag type: NativeClassBuilder needs a type to hang the static function on, and no instance
// is made here.
struct MainCallFixStatics {};

bool RegisterLockDesc() {
    script::NativeClassBuilder<MainCallFixStatics>("MainCallFix")
        .Static("LockDesc", [] { LockDescCalls().push_back(std::to_string(SceneMainData::LockId)); })
        .Register("HotFix");
    return true;
}

// Adds to the window fixture a running scene, a fixed set of pop-up templates and helpers that
// inspect the pop-up layer.
class UIManagerTips : public WindowFixture {
protected:
    void SetUp() override {
        // SetUp runs before each test, but the static initialiser runs once, so the script class
        // is registered a single time per process.
        static bool registered = RegisterLockDesc();
        (void)registered;
        WindowFixture::SetUp();
        LockDescCalls().clear();
        // Only these names have templates in this fixture. "UINowhere" is left out on purpose by
        // the test of a missing template, so do not add it here.
        Serve({"UITipA", "UITipB", "UITipC", "UIPropFromTip", "UIGetNewFashionTip", "UIAwardNorTip",
               "UIRechargeMain", "UIFullA", "UIFullB", "UIShop"});
        main = StartScene();
    }
    // Gives "missing" instead of failing when the pop-up has no object, so an EXPECT_EQ on the
    // layer shows that in its message. An object that is found must carry a Canvas.
    std::string LayerOf(const std::string& tip) {
        engine::SceneObject* o = Child(tipShow, tip);
        return o != nullptr ? o->GetComponent<engine::ui::Canvas>()->SortingLayerName() : "missing";
    }
    // Appends one award to the shared table data; entries keep the order of the calls, and that
    // order decides which skin is presented first. An endTime other than 0 marks an award that
    // expires.
    void Award(int32_t id, int32_t realTime = 0, int32_t endTime = 0) {
        auto entry = std::make_shared<TreeData::Awardsone>();
        entry->Id(id);
        entry->RealTime(realTime);
        entry->EndTime(endTime);
        tables.root->Our()->Temp()->Awards()->push_back(entry);
    }
    // How many objects under the pop-up layer carry the name.
    int CopiesOf(const std::string& tip) const {
        // Child finds one object of a name, so it can't tell one copy from two. Counting over the
        // direct children shows a duplicate that a close would leave behind.
        int n = 0;
        for (int i = 0; i < tipShow->GetTransform().ChildCount(); ++i) {
            n += tipShow->GetTransform().Child(i)->Owner().Name() == tip ? 1 : 0;
        }
        return n;
    }
    // Closes the top pop-up as its logic would, with `result`, and lets the frame end.
    void CloseTop(const std::string& result = "0") {
        UIManager::CloseTip(result, "");
        RunFrames(1);
    }
    // The window under the pop-ups, made in SetUp. Its active state tells whether a full-screen
    // pop-up is hiding it.
    engine::SceneObject* main = nullptr;
};

// The layer number is the count of open pop-ups plus one: one gives "Tip2" for the shade and the
// pop-up, two give "Tip3". The earlier pop-up keeps its own layer, so the raised shade covers it.
TEST_F(UIManagerTips, EachOpenPopUpRaisesTheShadeAndItselfOneLayer) {
    Tip("UITipA");
    EXPECT_EQ(UIManager::OpenTipNames, (std::vector<std::string>{"UITipA"}));
    EXPECT_EQ(ShadeLayer(), "Tip2");
    EXPECT_EQ(LayerOf("UITipA"), "Tip2");
    EXPECT_TRUE(mask->ActiveSelf());
    EXPECT_TRUE(Child(tipShow, "UITipA")->ActiveSelf());
    EXPECT_TRUE(main->ActiveSelf()) << "a pop-up does not replace the window";
    Tip("UITipB");
    EXPECT_EQ(ShadeLayer(), "Tip3");
    EXPECT_EQ(LayerOf("UITipB"), "Tip3");
    EXPECT_EQ(LayerOf("UITipA"), "Tip2");
    // The shade lies directly below the top pop-up.
    const int last = tipShow->GetTransform().ChildCount() - 1;
    // With two pop-ups the children are UITipA, the shade and UITipB, so last is 2 and the shade
    // is expected at 1. Sibling order is checked besides the layer, because both say what lies on
    // top.
    EXPECT_EQ(&tipShow->GetTransform().Child(last)->Owner(), Child(tipShow, "UITipB"));
    EXPECT_EQ(&tipShow->GetTransform().Child(last - 1)->Owner(), mask);
    EXPECT_TRUE(EventTriggerListener::isFree());
}

// Three open pop-ups put the shade on "Tip4"; after one close two are left, so the shade and
// UITipB must both be on "Tip3".
TEST_F(UIManagerTips, ClosingTheTopOfThreeMovesTheShadeDownAndReRaisesTheMiddle) {
    std::string result;
    Tip("UITipA");
    Tip("UITipB");
    Tip("UITipC", "", [&](const std::string& r) { result = r; });
    EXPECT_EQ(ShadeLayer(), "Tip4");
    // Silence first: the scene music heard after the close can then only have been started by the
    // close.
    MusicMgr::Instance().StopBgm();
    // Taken as a base, so that the check below counts just the sound of this close and not earlier
    // plays.
    const int backSounds = InterfaceAudio::Plays(5);
    CloseTop("1");
    EXPECT_EQ(result, "1");
    EXPECT_EQ(ShadeLayer(), "Tip3");
    EXPECT_EQ(LayerOf("UITipB"), "Tip3");
    EXPECT_EQ(Child(tipShow, "UITipC"), nullptr);
    EXPECT_EQ(UIManager::OpenTipNames, (std::vector<std::string>{"UITipA", "UITipB"}));
    const int last = tipShow->GetTransform().ChildCount() - 1;
    EXPECT_EQ(&tipShow->GetTransform().Child(last)->Owner(), Child(tipShow, "UITipB"));
    // The window below is "UIMain": its scene music comes back.
    EXPECT_EQ(InterfaceAudio::Music(), "scenemusic");
    EXPECT_EQ(InterfaceAudio::Plays(5), backSounds + 1);
    EXPECT_TRUE(TakeEvents().back() == "UITipC.Destory");
}

// The shade normally goes with the last pop-up. Passing false as the last argument of CloseTip
// leaves it shown although the count has dropped to 0.
TEST_F(UIManagerTips, TheLastCloseHidesTheShadeUnlessAskedNotTo) {
    Tip("UITipA");
    CloseTop();
    EXPECT_FALSE(mask->ActiveSelf());
    EXPECT_FALSE(UIManager::isLastOpenTip);
    Tip("UITipA");
    UIManager::CloseTip("0", "", nullptr, true, false);
    EXPECT_TRUE(mask->ActiveSelf());
    EXPECT_EQ(UIManager::TipCount(), 0);
}

// The last argument of OpenTip makes a pop-up full-screen, which hides the window below. The
// window must stay hidden as long as one such pop-up is open, whichever closes first.
TEST_F(UIManagerTips, TwoFullScreenPopUpsShowTheWindowAgainOnlyWhenBothAreClosed) {
    UIManager::OpenTip("UIFullA", "", {}, {}, {}, true);
    RunFrames(2);
    EXPECT_FALSE(main->ActiveSelf());
    UIManager::OpenTip("UIFullB", "", {}, {}, {}, true);
    RunFrames(2);
    // Closes by name the lower of the two, not the top one. UIFullB is still open, so showing the
    // window here would be too early.
    UIManager::CloseTip("0", "UIFullA");
    EXPECT_FALSE(main->ActiveSelf());
    UIManager::CloseTip("0", "UIFullB");
    EXPECT_TRUE(main->ActiveSelf());
}

// A name can stay in OpenTipNames after its object is gone. The close must skip such a name and
// settle on the next pop-up that still has an object.
TEST_F(UIManagerTips, ClosingWhenTheNextPopUpLostItsObjectGoesOnBelowIt) {
    Tip("UITipA");
    Tip("UITipB");
    Tip("UITipC");
    // Destroys only the object; the name "UITipB" stays in the middle of the list. Closing UITipC
    // then has to drop two names, which leaves one pop-up and the shade on "Tip2".
    engine.DestroyImmediate(Child(tipShow, "UITipB"));
    bool ran = false;
    UIManager::CloseTip("0", "", [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(UIManager::OpenTipNames, (std::vector<std::string>{"UITipA"}));
    EXPECT_EQ(ShadeLayer(), "Tip2");
    // With none left the shade goes, as after a last close.
    engine.DestroyImmediate(Child(tipShow, "UITipA"));
    Tip("UITipC");
    // The name is put in by hand at the bottom, so that UITipC lies over a name that has no
    // object. Closing UITipC must then empty the list and not look for something to raise.
    UIManager::OpenTipNames.insert(UIManager::OpenTipNames.begin(), "UITipA");
    CloseTop();
    EXPECT_TRUE(UIManager::OpenTipNames.empty());
    EXPECT_FALSE(mask->ActiveSelf());
}

// The two cases treat the callback differently: with nothing open it still runs, so a caller
// waiting for the close goes on, but a close refused during a change drops it.
TEST_F(UIManagerTips, ClosingIsRefusedDuringAChangeAndLogsWithNothingOpen) {
    bool ran = false;
    UIManager::CloseTip([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(log.Contains("没有可关闭的Tip"));
    // A held name means the window logic binds but does not reveal itself, so the change stays in
    // progress until the test calls FadeOut.
    HoldReveal().insert("UITipA");
    Tip("UITipA");
    ran = false;
    UIManager::CloseTip([&] { ran = true; });
    EXPECT_FALSE(ran);
    // The refused close must leave the pop-up open as well as skip the callback.
    EXPECT_EQ(UIManager::TipCount(), 1);
    EXPECT_TRUE(log.Contains("EventTriggerListener.IsUIChanging:True"));
    // Does the reveal that was held back; after one more frame the lock is free and the same close
    // goes through.
    UIManager::FadeOut();
    RunFrames(1);
    EXPECT_TRUE(EventTriggerListener::isFree());
    UIManager::CloseTip([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(EventTriggerListener::isFree());
}

// This pop-up is not stacked: opening it again or opening another pop-up takes its place, so the
// list holds one name throughout.
TEST_F(UIManagerTips, AnotherOpeningReplacesThePropSourcePopUp) {
    Tip("UIPropFromTip");
    Tip("UIPropFromTip");
    EXPECT_EQ(UIManager::OpenTipNames, (std::vector<std::string>{"UIPropFromTip"}));
    // The replaced copy gets a further frame to disappear before the children are counted.
    RunFrames(1);
    EXPECT_EQ(tipShow->GetTransform().ChildCount(), 2) << "the shade and one copy";
    Tip("UITipA");
    EXPECT_EQ(UIManager::OpenTipNames, (std::vector<std::string>{"UITipA"}));
    // An opening already open does nothing.
    TakeEvents();
    Tip("UITipA");
    EXPECT_TRUE(TakeEvents().empty());
}

// While canRecharge is not set the opening leaves no name and binds no logic. Once it is set the
// same call works, so the refused attempt must leave nothing that blocks it.
TEST_F(UIManagerTips, RechargePopUpsWaitForRecharging) {
    Tip("UIRechargeMain");
    EXPECT_EQ(UIManager::TipCount(), 0);
    EXPECT_TRUE(TakeEvents().empty());
    SceneMainData::canRecharge = true;
    Tip("UIRechargeMain");
    EXPECT_EQ(UIManager::OpenTipNames, (std::vector<std::string>{"UIRechargeMain"}));
}

TEST_F(UIManagerTips, LockedPopUpRunsTheScriptExplanationUnlessOpenedWith21) {
    tables.AddRow("unlock", 11, 7, {{5, "9_1"}, {6, ""}});
    // Guards the setup: if system 7 counted as open, the gate would not be tested at all.
    ASSERT_FALSE(UnLockMgr::IsUIOpenSystem(7));
    // Ties the pop-up's name to the unlock id; the gate looks the name up here and the id in the
    // unlock table.
    UnLockMgr::Instance().UINeedLock["UITipA"] = 7;
    Tip("UITipA");
    // The recorded text is "7", so LockId held the id of the closed system when the script was
    // called.
    EXPECT_EQ(LockDescCalls(), (std::vector<std::string>{"7"}));
    EXPECT_EQ(UIManager::TipCount(), 0);
    // The parameter "21" passes the gate although system 7 is still locked. The call count staying
    // at 1 shows that the script was not run again.
    Tip("UITipA", "21");
    EXPECT_EQ(LockDescCalls().size(), 1u);
    EXPECT_EQ(UIManager::OpenTipNames, (std::vector<std::string>{"UITipA"}));
}

// A failed load has to undo what the opening began: no name stays in the list and the lock is
// released, or later openings would be refused.
TEST_F(UIManagerTips, MissingTemplateToastsAndReleasesTheLock) {
    Tip("UINowhere");
    EXPECT_EQ(tables.Toasts(), (std::vector<std::string>{"功能开发中"}));
    EXPECT_EQ(UIManager::TipCount(), 0);
    EXPECT_TRUE(EventTriggerListener::isFree());
}

// The name enters the list at once, while the object is made only later. When the scene changes in
// between, the object is dropped and the name must go with it.
TEST_F(UIManagerTips, PopUpArrivingDuringASceneChangeLeavesNoGhostName) {
    UIManager::OpenTip("UITipA");
    EXPECT_EQ(UIManager::OpenTipNames, (std::vector<std::string>{"UITipA"}));
    // Set after the opening was accepted and before a frame has run, so the change meets a pop-up
    // that is listed but not yet made.
    EventTriggerListener::IsSceneChanging = true;
    RunFrames(2);
    EventTriggerListener::IsSceneChanging = false;
    EXPECT_EQ(Child(tipShow, "UITipA"), nullptr);
    EXPECT_TRUE(UIManager::OpenTipNames.empty());
    EXPECT_TRUE(EventTriggerListener::isFree());
    // Opening again is the real proof: an opening of a name still listed does nothing, so a
    // leftover name would keep UITipA from coming up.
    Tip("UITipA");
    EXPECT_EQ(UIManager::OpenTipNames, (std::vector<std::string>{"UITipA"}));
}

// The fourth argument receives the made object and the fifth is the fade action. The fade action
// runs first, so it can't count on anything the other one sets up.
TEST_F(UIManagerTips, OpeningHandsTheObjectToOverAndRunsTheFadeActionsInOrder) {
    std::vector<std::string> seen;
    UIManager::OpenTip(
        "UITipA", "p", {}, [&](engine::SceneObject* o) { seen.push_back("over " + o->Name()); },
        [&] { seen.push_back("fade"); });
    RunFrames(2);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"UITipA.BaseInit:p"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"fade", "over UITipA"}));
}

TEST_F(UIManagerTips, PopUpOpeningWhileForcedPopUpsWaitHoldsTheirRunner) {
    // One waiting entry is enough. Its action does nothing and does not call the function it is
    // given.
    SceneMainData::ForceOpenTip.push_back(
        std::make_shared<const std::function<void(std::function<void()>)>>([](std::function<void()>) {}));
    HoldReveal().insert("UITipA");
    Tip("UITipA");
    // With a forced pop-up waiting, the opening raises this flag and keeps it up until the reveal,
    // so that the two do not open at the same time.
    EXPECT_TRUE(UIManager::WaitForceOpenUI);
    UIManager::FadeOut();
    EXPECT_FALSE(UIManager::WaitForceOpenUI);
}

// Closing the last pop-up over the main window hands over to the queue of forced pop-ups, which
// takes the entry out and runs it once.
TEST_F(UIManagerTips, ClosingTheLastPopUpOverTheMainWindowStartsTheNextForcedOne) {
    int ran = 0;
    auto action =
        std::make_shared<const std::function<void(std::function<void()>)>>([&](std::function<void()> done) {
            // Reports completion at once, so the whole hand-over is finished within the close and
            // the lock can be checked straight after it.
            ++ran;
            done();
        });
    SceneMainData::ForceOpenTip.push_back(action);
    // The permission is keyed by the shared pointer itself, so the map and the queue must hold the
    // same pointer; a second one made from an equal lambda would not match.
    SceneMainData::canForceOpen[action] = true;
    Tip("UITipA");
    // Both flags are put into a known state by hand: the runner is not held, and TipsTaskHand is
    // set so that its clearing can be seen.
    UIManager::WaitForceOpenUI = false;
    SceneMainData::TipsTaskHand = true;
    CloseTop();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(SceneMainData::ForceOpenTip.empty());
    EXPECT_FALSE(SceneMainData::TipsTaskHand);
    EXPECT_TRUE(EventTriggerListener::isFree());
}

// Mixes a normal and a full-screen pop-up, so both lists have to be emptied and the window shown
// again. The result callbacks stay silent, unlike with CloseTip.
TEST_F(UIManagerTips, CloseAllTipClosesEveryPopUpWithoutResults) {
    std::vector<std::string> results;
    Tip("UITipA", "", [&](const std::string& r) { results.push_back(r); });
    UIManager::OpenTip("UIFullA", "", {}, {}, {}, true);
    RunFrames(2);
    // Set beforehand so that the check below shows CloseAllTip resetting it.
    SceneMainData::isOpenRoleInfo = true;
    UIManager::CloseAllTip();
    RunFrames(1);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(UIManager::OpenTipNames.empty());
    EXPECT_TRUE(UIManager::FullNames.empty());
    EXPECT_TRUE(main->ActiveSelf());
    EXPECT_FALSE(mask->ActiveSelf());
    EXPECT_FALSE(SceneMainData::isOpenRoleInfo);
    EXPECT_EQ(Child(tipShow, "UITipA"), nullptr);
    EXPECT_EQ(UIManager::GoingToName, "");
}

// CloseAllTip between a pop-up's template arriving and the end of that frame.
TEST_F(UIManagerTips, AFullScreenPopUpClosedBeforeItsObjectIsMadeLeavesTheWindowShown) {
    UIManager::OpenTip("UIFullA", "", {}, {}, {}, true);
    UIManager::CloseAllTip();
    RunFrames(2);
    EXPECT_EQ(Child(tipShow, "UIFullA"), nullptr);
    EXPECT_TRUE(UIManager::FullNames.empty());
    EXPECT_TRUE(main->ActiveSelf());
    EXPECT_TRUE(EventTriggerListener::isFree());
    // It opens and closes as ever afterwards.
    UIManager::OpenTip("UIFullA", "", {}, {}, {}, true);
    RunFrames(2);
    EXPECT_FALSE(main->ActiveSelf());
    CloseTop();
    EXPECT_TRUE(main->ActiveSelf());
}

// The making that was under way must be dropped for good. If it still went through, the next
// opening would add a second object, of which a close removes one.
TEST_F(UIManagerTips, APopUpClosedBeforeItsObjectIsMadeIsOneObjectWhenOpenedAgain) {
    UIManager::OpenTip("UITipA");
    UIManager::CloseAllTip();
    RunFrames(2);
    EXPECT_EQ(CopiesOf("UITipA"), 0);
    EXPECT_TRUE(TakeEvents().empty()) << "no logic was bound";
    EXPECT_TRUE(EventTriggerListener::isFree());
    Tip("UITipA");
    EXPECT_EQ(CopiesOf("UITipA"), 1);
    CloseTop();
    EXPECT_EQ(CopiesOf("UITipA"), 0);
    EXPECT_TRUE(UIManager::OpenTipNames.empty());
    EXPECT_FALSE(mask->ActiveSelf());
}

// Opened, all closed, the change lock released (as an error reply, the re-login path or a
// guide step does) and opened again, all in one frame: one object, which its close reaches.
TEST_F(UIManagerTips, APopUpOpenedAgainInTheFrameOfCloseAllTipIsOneObject) {
    UIManager::OpenTip("UITipA");
    UIManager::CloseAllTip();
    // Releases the lock by hand; without it the second opening would be refused as falling into a
    // change.
    EventTriggerListener::IsUIChanging = false;
    UIManager::OpenTip("UITipA");
    RunFrames(2);
    EXPECT_EQ(CopiesOf("UITipA"), 1);
    EXPECT_EQ(UIManager::OpenTipNames, (std::vector<std::string>{"UITipA"}));
    ASSERT_NE(Child(tipShow, "UITipA"), nullptr);
    EXPECT_TRUE(Child(tipShow, "UITipA")->ActiveSelf());
    EXPECT_TRUE(mask->ActiveSelf());
    EXPECT_EQ(ShadeLayer(), "Tip2");
    EXPECT_TRUE(EventTriggerListener::isFree());
    CloseTop();
    EXPECT_EQ(CopiesOf("UITipA"), 0);
    EXPECT_TRUE(UIManager::OpenTipNames.empty());
    EXPECT_FALSE(mask->ActiveSelf());
    EXPECT_TRUE(EventTriggerListener::isFree());
}

// A making dropped at the end of the frame while, in that frame, the change lock was released
// (as an error reply, the re-login path or a guide step does) and a later pop-up began to
// open: that one keeps the lock until its logic reveals it, also when it has the same name.
TEST_F(UIManagerTips, ADroppedMakingLeavesTheLockOfALaterOpening) {
    // Leaves a making that is due at the end of the frame but whose pop-up is no longer wanted.
    auto closedBeforeMade = [] {
        UIManager::OpenTip("UITipA");
        UIManager::CloseAllTip();
    };
    // Leaves a window change whose copy can't be made: the template was found when OpenUI ran, and
    // its bundle is unloaded with its assets before the copy is due.
    auto windowTemplateGone = [] {
        UIManager::OpenUI("UIShop");
        for (engine::AssetBundle* bundle : engine::AssetBundle::AllLoaded()) {
            if (bundle->Name() == "res/prefab/uiprefab/uishop") {
                bundle->Unload(true);
            }
        }
    };
    struct Case {
        const char* name;
        std::function<void()> startAndDrop;
        const char* later;
    } cases[] = {
        {"pop-up A closed, then B", closedBeforeMade, "UITipB"},
        {"pop-up A closed, then A", closedBeforeMade, "UITipA"},
        {"window without its template, then B", windowTemplateGone, "UITipB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assignment replaces the whole set, so a name held in the case before does not stay held.
        HoldReveal() = {c.later};
        c.startAndDrop();
        // Frees the lock as if the first change were over, although its making is still pending.
        // The next opening then takes the lock for itself.
        EventTriggerListener::IsUIChanging = false;
        UIManager::OpenTip(c.later);
        RunFrames(2);
        // After these frames the dropped making has been dealt with. The lock still being set
        // shows that it did not release what now belongs to the later pop-up.
        EXPECT_TRUE(EventTriggerListener::IsUIChanging);
        // Tries the lock in practice: a third opening must be refused, so it leaves neither an
        // object nor a name.
        UIManager::OpenTip("UITipC");
        RunFrames(2);
        EXPECT_EQ(CopiesOf("UITipC"), 0);
        EXPECT_EQ(UIManager::OpenTipNames, (std::vector<std::string>{c.later}));
        // Fatal, because the lines below use the object; it also catches a second copy in the case
        // where both openings have the same name.
        ASSERT_EQ(CopiesOf(c.later), 1);
        engine::SceneObject* later = Child(tipShow, c.later);
        // Made but not revealed: its logic is held, so the object has to stay inactive until
        // FadeOut.
        EXPECT_FALSE(later->ActiveSelf());
        UIManager::FadeOut();
        ASSERT_TRUE(later->ActiveSelf());
        EXPECT_TRUE(mask->ActiveSelf());
        EXPECT_EQ(LayerOf(c.later), "Tip2");
        RunFrames(1);
        EXPECT_TRUE(EventTriggerListener::isFree());
        // Besides checking that the close reaches the pop-up, this empties the list for the next
        // case, which runs in the same scene.
        CloseTop();
        EXPECT_TRUE(UIManager::OpenTipNames.empty());
        EXPECT_FALSE(mask->ActiveSelf());
    }
}

// An open pop-up has priority: the first call closes it and leaves the window alone. With no
// pop-up open the same call steps back from UIShop to UIMain.
TEST_F(UIManagerTips, CloseUIOrTipClosesThePopUpOrGoesBack) {
    Tip("UITipA");
    UIManager::CloseUIOrTip(nullptr);
    EXPECT_EQ(UIManager::TipCount(), 0);
    Open("UIShop");
    UIManager::CloseUIOrTip(nullptr);
    EXPECT_EQ(UIManager::OpenUIName, "UIMain");
}

TEST_F(UIManagerTips, ShadeClickClosesTheTopPopUpWithNothingChosen) {
    std::string result = "unset";
    Tip("UITipA", "", [&](const std::string& r) { result = r; });
    engine::ui::PointerEventData e;
    // Sends the press and then the click, the order in which a real tap on the shade arrives.
    EventTriggerListener::Get(mask)->OnPointerDown(e);
    EventTriggerListener::Get(mask)->OnPointerClick(e);
    EXPECT_EQ(result, "0");
    EXPECT_EQ(UIManager::TipCount(), 0);
}

// A finger may still be down when a pop-up closes. Both kinds of joystick are set as pressed, and
// the last close must clear each of them.
TEST_F(UIManagerTips, LastCloseReleasesTheJoysticks) {
    auto* stick = Make("stick")->AddComponent<JoystickController>();
    auto* stick5300 = Make("stick5300")->AddComponent<JoystickController5300>();
    stick->isCickDown(true);
    stick5300->isCickDown(true);
    Tip("UITipA");
    CloseTop();
    EXPECT_FALSE(stick->isCickDown());
    EXPECT_FALSE(stick5300->isCickDown());
}

// An embedded window is copied under a holder and stays out of the list of open pop-ups. A holder
// that already has a child gets no second copy.
TEST_F(UIManagerTips, EmbeddedWindowGoesIntoAnEmptyHolderOnly) {
    engine::SceneObject* holder = Make("holder", main);
    int opened = 0;
    UIManager::OpenTipIn("UIShop", holder, "in", [&] { ++opened; });
    // The call itself adds nothing; the copy appears once the frame has run, so a caller can't use
    // the child straight away.
    EXPECT_EQ(holder->GetTransform().ChildCount(), 0);
    RunFrames(1);
    ASSERT_EQ(holder->GetTransform().ChildCount(), 1);
    engine::SceneObject* copy = &holder->GetTransform().Child(0)->Owner();
    EXPECT_EQ(copy->Name(), "UIShop(Clone)");
    // The copy stays inactive after its logic was bound.
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"UIShop(Clone).BaseInit:in"}));
    EXPECT_EQ(opened, 0) << "the callback is the logic's open callback";
    // The holder is filled now: no copy and no new binding, but the callback runs, so opened goes
    // from 0 to 1.
    UIManager::OpenTipIn("UIShop", holder, "again", [&] { ++opened; });
    RunFrames(1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(holder->GetTransform().ChildCount(), 1);
    EXPECT_TRUE(UIManager::OpenTipNames.empty());
}

// Sets up award data for the chain in which opening the award list first presents each new skin on
// its own.
class SkinChain : public UIManagerTips {
protected:
    void SetUp() override {
        UIManagerTips::SetUp();
        // A temporary buff classed by prop type over the skin 380005.
        tables.AddRowOf<Table::prop_type>(
            9, {{"name", "临时buff道具"}, {"minId", "380005"}, {"maxIdId", "380006"}});
        // Checks what the tests take for granted: these ids are skins by icon type. 380005 is one
        // too, but its prop type says buff, which makes it the case where the two classifications
        // disagree.
        for (int32_t id : {380001, 380002, 380003, 380005}) {
            ASSERT_EQ(UIToolMain::GetCheckIconTypeName(id), "主角皮肤") << id;
        }
        ASSERT_EQ(UIToolMain::CheckGetPropType(380005), "临时buff道具");
    }
    // The pop-ups opened so far, with their parameters, in order.
    std::vector<std::string> Opened() {
        std::vector<std::string> out;
        for (const std::string& e : TakeEvents()) {
            if (e.find(".BaseInit:") != std::string::npos)
                out.push_back(e);
        }
        return out;
    }
    // `tip` is the one open pop-up, revealed: shown above the shade, both on the layer of one
    // pop-up, and nothing is changing any more.
    void ExpectAloneOnTop(const std::string& tip) {
        EXPECT_EQ(UIManager::OpenTipNames, (std::vector<std::string>{tip}));
        engine::SceneObject* object = Child(tipShow, tip);
        // Ends this helper only; the calling test goes on with its next line.
        ASSERT_NE(object, nullptr) << tip;
        EXPECT_TRUE(object->ActiveSelf()) << tip;
        EXPECT_TRUE(mask->ActiveSelf()) << tip;
        const int last = tipShow->GetTransform().ChildCount() - 1;
        EXPECT_EQ(&tipShow->GetTransform().Child(last)->Owner(), object) << tip;
        EXPECT_EQ(&tipShow->GetTransform().Child(last - 1)->Owner(), mask) << tip;
        EXPECT_EQ(LayerOf(tip), "Tip2") << tip;
        EXPECT_EQ(ShadeLayer(), "Tip2") << tip;
        EXPECT_TRUE(EventTriggerListener::isFree()) << tip;
    }
    // The top pop-up closes, and with it the last one: its object goes and the shade hides.
    void ExpectLastCloseReaches(const std::string& tip) {
        CloseTop();
        EXPECT_TRUE(UIManager::OpenTipNames.empty()) << tip;
        EXPECT_EQ(Child(tipShow, tip), nullptr) << tip;
        EXPECT_FALSE(mask->ActiveSelf()) << tip;
    }
};

// Opening the award list brings up the first skin instead, with id and real time joined: 380001
// and 11 give "380001_11". Closing it leads to 380002; 320001 is no skin and is passed over. After
// the second skin nothing more opens.
TEST_F(SkinChain, TwoNewSkinsArePresentedInTurnWithoutTheAwardList) {
    Award(380001, 11);
    Award(320001);
    Award(380002, 22);
    Tip("UIAwardNorTip");
    EXPECT_EQ(Opened(), (std::vector<std::string>{"UIGetNewFashionTip.BaseInit:380001_11"}));
    CloseTop();
    // The close itself opens the next pop-up, whose object needs further frames before its binding
    // shows up in the events.
    RunFrames(1);
    EXPECT_EQ(Opened(), (std::vector<std::string>{"UIGetNewFashionTip.BaseInit:380002_22"}));
    ExpectAloneOnTop("UIGetNewFashionTip");
    ExpectLastCloseReaches("UIGetNewFashionTip");
    RunFrames(1);
    EXPECT_TRUE(Opened().empty());
}

// With a single skin beside another award, the list that was asked for comes back once the skin is
// closed. It must be a full pop-up with layer, shade and lock in order, not just a listed name.
TEST_F(SkinChain, TheAwardListReopenedAfterOneSkinIsShownOnTopAndCloses) {
    Award(380001, 11);
    Award(320001);
    Tip("UIAwardNorTip");
    EXPECT_EQ(Opened(), (std::vector<std::string>{"UIGetNewFashionTip.BaseInit:380001_11"}));
    ExpectAloneOnTop("UIGetNewFashionTip");
    CloseTop();
    RunFrames(1);
    EXPECT_EQ(Opened(), (std::vector<std::string>{"UIAwardNorTip.BaseInit:"}));
    ExpectAloneOnTop("UIAwardNorTip");
    ExpectLastCloseReaches("UIAwardNorTip");
    RunFrames(1);
    EXPECT_TRUE(Opened().empty());
}

TEST_F(SkinChain, OneSkinThenTheAwardListAgain) {
    Award(380001, 11);
    Award(320001);
    Tip("UIAwardNorTip");
    EXPECT_EQ(Opened(), (std::vector<std::string>{"UIGetNewFashionTip.BaseInit:380001_11"}));
    CloseTop();
    RunFrames(1);
    EXPECT_EQ(Opened(), (std::vector<std::string>{"UIAwardNorTip.BaseInit:"}));
    // With the award list emptied meanwhile nothing is reopened.
    CloseTop();
    // Opening an unrelated pop-up makes the chain forget that 380001 was presented, so the award
    // list below starts with the skin again.
    Tip("UITipA");
    CloseTop();
    // Throws away the openings made so far, so that the next comparison sees only the new one.
    Opened();
    Tip("UIAwardNorTip");
    EXPECT_EQ(Opened(), (std::vector<std::string>{"UIGetNewFashionTip.BaseInit:380001_11"}));
    // Emptied while the skin is still shown: its close then finds no award left to list.
    tables.root->Our()->Temp()->Awards()->clear();
    CloseTop();
    RunFrames(1);
    EXPECT_TRUE(Opened().empty());
    EXPECT_EQ(UIManager::TipCount(), 0);
}

// The reopening happens inside the close of the skin, so CloseAllTip meets an award list that is
// named but has no object yet.
TEST_F(SkinChain, TheAwardListReopenedAsCloseAllTipRunsIsNotMade) {
    Award(380001, 11);
    Award(320001);
    Tip("UIAwardNorTip");
    EXPECT_EQ(Opened(), (std::vector<std::string>{"UIGetNewFashionTip.BaseInit:380001_11"}));
    // The skin's close reopens the award list; all pop-ups close in the same frame.
    UIManager::CloseTip("0", "");
    ASSERT_EQ(UIManager::OpenTipNames, (std::vector<std::string>{"UIAwardNorTip"}));
    UIManager::CloseAllTip();
    RunFrames(2);
    EXPECT_TRUE(Opened().empty());
    EXPECT_EQ(CopiesOf("UIAwardNorTip"), 0);
    EXPECT_TRUE(UIManager::OpenTipNames.empty());
    EXPECT_FALSE(mask->ActiveSelf());
    EXPECT_TRUE(EventTriggerListener::isFree());
    // The next award list is a pop-up that its close reaches.
    Tip("UIAwardNorTip");
    EXPECT_EQ(Opened(), (std::vector<std::string>{"UIAwardNorTip.BaseInit:"}));
    ExpectAloneOnTop("UIAwardNorTip");
    ExpectLastCloseReaches("UIAwardNorTip");
}

// Each award is left out for its own reason: 380001 has the end time 99, 380005 is classed as a
// buff, and 320001 is not a skin. With no skin to present, the award list opens directly.
TEST_F(SkinChain, ExpiringSkinsAndBuffEntriesGetNoSkinPopUp) {
    Award(380001, 11, 99);
    Award(380005, 55);
    Award(320001);
    Tip("UIAwardNorTip");
    EXPECT_EQ(Opened(), (std::vector<std::string>{"UIAwardNorTip.BaseInit:"}));
}

// Without UITipA in between the skin would count as presented already. Opening UITipA resets that,
// so the second award list brings up 380001 once more.
TEST_F(SkinChain, OtherPopUpsForgetThePresentedSkins) {
    Award(380001, 11);
    Tip("UIAwardNorTip");
    EXPECT_EQ(Opened(), (std::vector<std::string>{"UIGetNewFashionTip.BaseInit:380001_11"}));
    CloseTop();
    Tip("UITipA");
    CloseTop();
    Tip("UIAwardNorTip");
    EXPECT_EQ(Opened(),
              (std::vector<std::string>{"UITipA.BaseInit:", "UIGetNewFashionTip.BaseInit:380001_11"}));
}

}  // namespace
}  // namespace farsail::testing
