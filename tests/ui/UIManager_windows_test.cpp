// Windows and the back stack: opening by name, the reveal, going back, the canvas size,
// the unlock gate, the window music and the input lock around every change.
#include <gtest/gtest.h>

#include <functional>

#include "boot/GameRuningData.h"
#include "ui/WindowFixture.h"

namespace farsail::testing {
namespace {

// Drives UIManager's window calls and checks the current window, the back stack, the bound logic,
// the music and the input lock. Tests serve templates, start a scene with a root window, open
// others by name and run a frame so that the copy is made, bound and revealed. UIBack then walks
// the stack down, making closed windows again and showing the kept "UIMain" object. The manager's
// state is static and outlives a scene start in part, so loops over cases reset fields such as
// GoingToName themselves.
class UIManagerWindows : public WindowFixture {};

TEST_F(UIManagerWindows, NameFormsOpenTheirWindowAndLeaveTheirParts) {
    // How a name is taken apart: after "#" comes the index, and it takes the whole rest, so
    // "UIShop#2//UIHero" gives "2//UIHero". A single "/" names a pop-up for the window. A double
    // one puts the first window on the stack and opens the second.
    struct Case {
        const char* name;
        const char* window;
        const char* index;
        const char* tipName;
        // Expected names on the back stack from the bottom to the top.
        std::vector<std::string> stack;
    } cases[] = {
        {"UIShop#3", "UIShop", "3", "", {"UIMain", "UIShop"}},
        {"UIShop/UIHero", "UIShop", "", "UIHero", {"UIMain", "UIShop"}},
        {"UIHero//UIShop", "UIShop", "", "", {"UIMain", "UIHero", "UIShop"}},
        {"UIShop", "UIShop", "", "", {"UIMain", "UIShop"}},
        {"UIShop#2//UIHero", "UIShop", "2//UIHero", "", {"UIMain", "UIShop"}},
    };
    Serve({"UIShop", "UIHero"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A request for the name asked for last is ignored, so a name left from the case before
        // could block this one.
        UIManager::GoingToName.clear();
        StartScene();
        Open(c.name);
        EXPECT_EQ(UIManager::OpenUIName, c.window);
        EXPECT_EQ(UIManager::CurrentGo->Name(), c.window);
        EXPECT_TRUE(UIManager::CurrentGo->ActiveSelf());
        EXPECT_EQ(UIManager::OpenIndex, c.index);
        EXPECT_EQ(UIManager::OpenTipName, c.tipName);
        EXPECT_EQ(StackNames(), c.stack);
        EXPECT_TRUE(EventTriggerListener::isFree());
    }
}

// UIHero was only put on the stack, without an object of its own. Going back therefore has to make
// it from its template for the first time.
TEST_F(UIManagerWindows, BackFromADoubleSlashOpeningLandsOnTheEntryBelow) {
    Serve({"UIShop", "UIHero"});
    StartScene();
    Open("UIHero//UIShop");
    UIManager::UIBack();
    RunFrames(1);
    EXPECT_EQ(UIManager::OpenUIName, "UIHero");
    EXPECT_EQ(UIManager::CurrentGo->Name(), "UIHero");
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"UIMain", "UIHero"}));
    // The window that was left gets one more frame to be destroyed before it is looked for.
    RunFrames(1);
    EXPECT_EQ(Child(root, "UIShop"), nullptr);
}

TEST_F(UIManagerWindows, OpeningBindsThenRevealsAndClosesTheReplacedWindow) {
    Serve({"UIShop", "UIHero"});
    engine::SceneObject* main = StartScene();
    bool revealed = false;
    UIManager::OpenUI("UIShop", "p1", [&] { revealed = true; });
    // The lock is taken inside OpenUI, before the copy exists, so further requests in the same
    // frame are refused.
    EXPECT_TRUE(EventTriggerListener::IsUIChanging);
    EXPECT_EQ(Child(root, "UIShop"), nullptr) << "the copy is made at the end of the frame";
    RunFrames(1);
    EXPECT_TRUE(revealed);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"UIShop.BaseInit:p1"}));
    EXPECT_TRUE(GuideMgr::Instance().IsHaveOpenNewUI);
    // "UIMain" is only hidden and kept; the stack records it under the new window.
    EXPECT_TRUE(main->Alive());
    // Hidden rather than destroyed, so the same object can be shown again on the way back.
    EXPECT_FALSE(main->ActiveSelf());
    EXPECT_EQ(UIManager::UIMain.Get(), main);
    EXPECT_EQ((*UIManager::Cache)[0].go.Get(), main);
    // A Ref and not a plain pointer: it turns null when the object is destroyed, which is how the
    // check after the first step back tells a new copy from the old one.
    engine::Ref<engine::SceneObject> shop = UIManager::CurrentGo;
    // Sibling indices count from 0, so the new window stands third under the canvas root. Order
    // among siblings decides what is drawn over what.
    EXPECT_EQ(shop->GetTransform().SiblingIndex(), 2);

    Open("UIHero");
    // The order matters: the new window is bound before the logic of the replaced one is told to
    // go, so BaseInit can still meet the old window.
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"UIHero.BaseInit:", "UIShop.Destory"}));
    RunFrames(1);
    EXPECT_EQ(Child(root, "UIShop"), nullptr) << "a replaced window other than UIMain is closed";
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"UIMain", "UIShop", "UIHero"}));

    // Back re-creates the closed window from its template; back again shows the same main
    // object and binds its logic anew.
    UIManager::UIBack();
    RunFrames(1);
    EXPECT_EQ(UIManager::CurrentGo->Name(), "UIShop");
    EXPECT_EQ(shop.Get(), nullptr) << "a new copy, the first one was destroyed";
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"UIShop.BaseInit:", "UIHero.Destory"}));
    // No frame is run after this step: the main object was kept, so it is current at once, whereas
    // the step before had to wait for a copy.
    UIManager::UIBack();
    EXPECT_EQ(UIManager::CurrentGo.Get(), main);
    EXPECT_TRUE(main->ActiveSelf());
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"UIMain.BaseInit:", "UIShop.Destory"}));
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"UIMain"}));
    EXPECT_TRUE(EventTriggerListener::isFree());
}

// One reveal has to wake two separate guide systems, and each needs its own number of frames to
// get through. The checks between the frames pin down that order.
TEST_F(UIManagerWindows, RevealLetsBothWaitingGuidesGoOn) {
    Serve({"UIShop"});
    StartScene();
    // A forced guide waiting for a window (one step, no marker anywhere) and a soft chain
    // without markers, whose end is held by the window being bound.
    GuideManager& forced = GuideManager::Instance();
    // The state is written directly instead of starting a real guide: running, waiting for a new
    // window, with a file name and one blank step.
    forced.Start = true;
    forced.WaitNewUI = true;
    forced.nowCsvFile = "g";
    forced.lines.resize(1);
    GuideMgr& soft = GuideMgr::Instance();
    soft.Begin(7);
    UIManager::OpenUI("UIShop", "");
    RunFrames(1);
    ASSERT_EQ(UIManager::CurrentGo->Name(), "UIShop");
    EXPECT_TRUE(soft.IsHaveOpenNewUI);
    EXPECT_FALSE(soft.WaitIE.Empty()) << "the soft guide collects again after the reveal";
    // The forced guide has been woken but not yet finished; its search for markers takes later
    // frames.
    EXPECT_FALSE(forced.isFinish);
    RunFrames(2);
    EXPECT_TRUE(forced.isFinish) << "the binding pass ran after the reveal and found no marker";
    EXPECT_FALSE(soft.IsHaveOpenNewUI) << "collected again";
    RunFrames(3);
    EXPECT_FALSE(soft.isGuiding) << "nothing to play: the chain ended";
    // A chain that ends with nothing to play must still give up its input lock.
    EXPECT_FALSE(EventTriggerListener::IsLock);
}

// The root entry can't be left. The callback runs all the same, so a caller that waits for the way
// back is not stuck.
TEST_F(UIManagerWindows, BackWithOnlyTheRootEntryRunsTheCallbackAndChangesNothing) {
    engine::SceneObject* main = StartScene();
    int ran = 0;
    UIManager::UIBack("", [&] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(UIManager::CurrentGo.Get(), main);
    EXPECT_EQ(UIManager::OpenUIName, "UIMain");
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"UIMain"}));
    EXPECT_EQ(InterfaceAudio::Plays(5), 0) << "no back sound";
}

// Going back to a name drops entries until it is on top. In the first case UIHeroMain is not
// there, so the walk stops at UIMain; in the second there is no UIMain either and the bottom entry
// is left; in the third only UIHero is dropped.
TEST_F(UIManagerWindows, NamedBackWithoutThatEntryStopsAtUIMainOrTheBottom) {
    struct Case {
        const char* root;
        std::vector<const char*> opened;
        std::vector<std::string> left;
    } cases[] = {
        {"UILogin", {"UIMain", "UIShop", "UIHero"}, {"UILogin", "UIMain"}},
        {"UILogin", {"UIShop", "UIHero"}, {"UILogin"}},
        {"UILogin", {"UIShop", "UIHeroMain", "UIHero"}, {"UILogin", "UIShop", "UIHeroMain"}},
    };
    Serve({"UILogin", "UIMain", "UIShop", "UIHero", "UIHeroMain"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opened.size());
        UIManager::GoingToName.clear();
        StartScene(c.root);
        for (const char* name : c.opened) Open(name);
        // The target is the same for each case; only the stack below it differs.
        UIManager::UIBack("UIHeroMain");
        RunFrames(1);
        EXPECT_EQ(StackNames(), c.left);
        EXPECT_EQ(UIManager::OpenUIName, c.left.back());
        EXPECT_EQ(UIManager::CurrentGo->Name(), c.left.back());
        EXPECT_TRUE(EventTriggerListener::isFree());
    }
}

// The failure is known inside the call: lock and toast are settled before a frame runs. The name
// stays recorded, which is why the second request brings no second toast.
TEST_F(UIManagerWindows, MissingTemplateToastsReleasesTheLockAndKeepsTheName) {
    engine::SceneObject* main = StartScene();
    UIManager::OpenUI("UINowhere");
    EXPECT_FALSE(EventTriggerListener::IsUIChanging);
    EXPECT_EQ(UIManager::GoingToName, "UINowhere");
    EXPECT_EQ(tables.Toasts(), (std::vector<std::string>{"功能开发中"}));
    RunFrames(1);
    UIManager::OpenUI("UINowhere");
    RunFrames(1);
    EXPECT_EQ(tables.Toasts(), (std::vector<std::string>{"功能开发中"})) << "asking again does nothing";
    EXPECT_EQ(UIManager::CurrentGo.Get(), main);
    EXPECT_TRUE(EventTriggerListener::isFree());
}

// A request made during a change is not queued. It records its name and logs, but UIHero does not
// open later when the change ends.
TEST_F(UIManagerWindows, RequestDuringAChangeOnlyLogsAndTheCurrentWindowIsNotReopened) {
    Serve({"UIShop", "UIHero"});
    StartScene();
    // Keeps UIShop bound but unrevealed, so the change lasts until FadeOut.
    HoldReveal().insert("UIShop");
    Open("UIShop");
    EXPECT_TRUE(EventTriggerListener::IsUIChanging);
    UIManager::OpenUI("UIHero");
    EXPECT_TRUE(log.Contains("正在打开"));
    EXPECT_EQ(UIManager::GoingToName, "UIHero");
    UIManager::FadeOut();
    EXPECT_TRUE(EventTriggerListener::isFree());
    // The window already current: nothing opens and the lock is released.
    UIManager::GoingToName.clear();
    TakeEvents();
    UIManager::OpenUI("UIShop");
    RunFrames(1);
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_TRUE(EventTriggerListener::isFree());
}

// Normally the window's logic asks for the reveal. With no logic for the name there is nobody to
// do so; the manager logs an error and reveals the window itself, or the lock would stay taken.
TEST_F(UIManagerWindows, WindowWithoutLogicIsRevealedByTheManager) {
    Serve("UIPlain");
    StartScene();
    Open("UIPlain");
    ASSERT_NE(Child(root, "UIPlain"), nullptr);
    EXPECT_TRUE(Child(root, "UIPlain")->ActiveSelf());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "UIPlain"));
    EXPECT_TRUE(EventTriggerListener::isFree());
}

// The flag is set between the request and the end of the frame. The copy must not be put into a
// scene that is going away, yet the lock has to be released and the old window stays current.
TEST_F(UIManagerWindows, TemplateArrivingDuringASceneChangeIsDroppedAndReleasesTheLock) {
    Serve("UIShop");
    engine::SceneObject* main = StartScene();
    UIManager::OpenUI("UIShop");
    EventTriggerListener::IsSceneChanging = true;
    RunFrames(1);
    EXPECT_EQ(Child(root, "UIShop"), nullptr);
    EXPECT_FALSE(EventTriggerListener::IsUIChanging);
    EXPECT_EQ(UIManager::CurrentGo.Get(), main);
    // The next scene start clears the scene change (the start-up scenes do) and the manager.
    EventTriggerListener::IsSceneChanging = false;
    StartScene("UILogin");
    EXPECT_TRUE(EventTriggerListener::isFree());
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"UILogin"}));
}

// A pop-up closed by CloseAllTip before its object is made, the change lock released in the
// same frame (as an error reply does) and a window change begun: the pop-up's dropped making
// leaves the lock to that change until the window's logic reveals it.
TEST_F(UIManagerWindows, ADroppedPopUpMakingLeavesTheLockOfALaterWindowChange) {
    Serve({"UIShop", "UIHero", "UITipA", "UITipC"});
    struct Case {
        const char* name;
        // Puts the case's windows on the stack before anything is held; it runs while reveals
        // still go through.
        std::function<void()> before;
        std::function<void()> change;
        const char* window;
    } cases[] = {
        {"opening", [] {}, [] { UIManager::OpenUI("UIShop"); }, "UIShop"},
        {"going back to a window made again",
         [this] {
             Open("UIHero");
             Open("UIShop");
             RunFrames(1);
             // Makes sure that the step back has to create a copy. With the old object still there
             // the case would not have a making that is due later. The assertion ends the lambda
             // only.
             ASSERT_EQ(Child(root, "UIHero"), nullptr) << "the back step makes it again";
         },
         [] { UIManager::UIBack(); }, "UIHero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIManager::GoingToName.clear();
        // Cleared before the windows of the setup are opened, or a name held in the case before
        // would leave one of them unrevealed and the lock taken.
        HoldReveal().clear();
        StartScene();
        c.before();
        HoldReveal() = {c.window};
        UIManager::OpenTip("UITipA");
        UIManager::CloseAllTip();
        // Stands for an outside release of the lock: the pop-up's making is still due, but the
        // window change can begin and takes the lock.
        EventTriggerListener::IsUIChanging = false;
        c.change();
        RunFrames(2);
        // Both makings have had their turn by now. A lock released by the dropped pop-up would
        // show here as false.
        EXPECT_TRUE(EventTriggerListener::IsUIChanging);
        // Checks the effect as well as the flag: while the window change holds the lock, a new
        // pop-up gets neither an object nor a name.
        UIManager::OpenTip("UITipC");
        RunFrames(2);
        EXPECT_EQ(Child(tipShow, "UITipC"), nullptr);
        EXPECT_TRUE(UIManager::OpenTipNames.empty());
        ASSERT_EQ(UIManager::CurrentGo->Name(), c.window);
        // Current already, but inactive until its held logic is replaced by the FadeOut below.
        EXPECT_FALSE(UIManager::CurrentGo->ActiveSelf());
        UIManager::FadeOut();
        EXPECT_TRUE(UIManager::CurrentGo->ActiveSelf());
        RunFrames(1);
        EXPECT_TRUE(EventTriggerListener::isFree());
    }
}

// The limit is a width of 100: 99 is replaced by the fallback 1334 by 750, height included, while
// 100 is kept with its own height of 720.
TEST_F(UIManagerWindows, SceneStartMeasuresTheCanvasOnceWithAFallbackForNarrowOnes) {
    struct Case {
        float width;
        engine::Vec2 expected;
    } cases[] = {{1280, {1280, 720}}, {99, {1334, 750}}, {100, {100, 720}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // Forces a new measurement for each case; without the reset the first size would stay for
        // the others.
        UIManager::isSetCanvasSize = false;
        engine::ui::RectTransform::Of(root)->SetSizeDelta({c.width, 720});
        StartScene();
        EXPECT_EQ(UIManager::CanvasSize().x, c.expected.x);
        EXPECT_EQ(UIManager::CanvasSize().y, c.expected.y);
        // Here the measured width is kept as it is, also for 99, where the manager itself uses the
        // fallback.
        EXPECT_EQ(GameRuningData::Instance().CanvasSize.x, c.width);
    }
    // Measured once per run: a later scene keeps the size.
    engine::ui::RectTransform::Of(root)->SetSizeDelta({2000, 900});
    StartScene();
    // Still the 100 of the last case: the flag was not reset, so the canvas of 2000 by 900 is not
    // looked at.
    EXPECT_EQ(UIManager::CanvasSize().x, 100);
}

// A scene start collects the parts that the rest of the manager works with. They are found in the
// canvas, so a changed hierarchy or name would show up here.
TEST_F(UIManagerWindows, SceneStartTakesTheCanvasPartsAndPlaysTheSceneMusic) {
    auto* grey = engine.Adopt(std::make_unique<engine::Material>());
    // The material is placed on the pop-up layer's image because the scene start takes
    // GameTools::grey from there.
    tipShow->GetComponent<engine::ui::Image>()->SetMaterial(grey);
    engine::SceneObject* first = Make("UILogin(Clone)", root);
    MusicMgr::Instance().StopBgm();
    UIManager::InitNavigations(first);
    EXPECT_EQ(UIManager::Root.Get(), root);
    EXPECT_EQ(GameTools::Root.Get(), root);
    // The two records differ: the current name keeps the "(Clone)" ending of the object, while the
    // stack stores the name without it, since that is what a template is looked up by.
    EXPECT_EQ(UIManager::OpenUIName, "UILogin(Clone)");
    EXPECT_EQ(StackNames(), (std::vector<std::string>{"UILogin"}));
    EXPECT_EQ(UIManager::wait->Name(), "wait");
    EXPECT_EQ(Child(UIManager::wait.Get(), "text")->GetComponent<engine::ui::Text>()->GetText(),
              "稍等一下哦....");
    ASSERT_NE(UIManager::SceneTalkParent.Get(), nullptr);
    EXPECT_EQ(root->GetTransform().Child(0), &UIManager::SceneTalkParent->Owner()->GetTransform());
    EXPECT_EQ(UIManager::SceneTalkParent->Owner()->Name(), "SceneTalkParent");
    EXPECT_EQ(UIManager::TipShow.Get(), tipShow);
    EXPECT_EQ(UIManager::TipMask.Get(), mask);
    EXPECT_EQ(GameTools::grey.Get(), grey);
    EXPECT_NE(UIManager::TipMaskDepth.Get(), nullptr);
    EXPECT_NE(UIManager::TipMaskCanvasGroup.Get(), nullptr);
    EXPECT_EQ(InterfaceAudio::Music(), "scenemusic");
    // Silent again before the second start, so the check can tell music that was not started from
    // music that was left playing.
    MusicMgr::Instance().StopBgm();
    UIManager::InitNavigations(first, false);
    EXPECT_EQ(InterfaceAudio::Music(), "");
}

TEST_F(UIManagerWindows, LockedWindowShowsItsConditionsAndChangesNothing) {
    // Row 7 asks for the condition "9_1", and the row added next holds the text shown for it. The
    // toast is that text with the ending for unlocking: "<A>" becomes "<A>解锁".
    tables.AddRow("unlock", 11, 7, {{5, "9_1"}, {6, ""}});
    tables.AddRowOf<Table::active_task_type>(1, {{"Demo", "9_1"}, {"DemoShow", "<A>"}});
    ASSERT_FALSE(UnLockMgr::IsUIOpenSystem(7));
    Serve("UIShop");
    StartScene();
    UnLockMgr::Instance().UINeedLock["UIShop"] = 7;
    UIManager::OpenUI("UIShop");
    RunFrames(1);
    EXPECT_EQ(tables.Toasts(), (std::vector<std::string>{"<A>解锁"}));
    EXPECT_EQ(UIManager::OpenUIName, "UIMain");
    // Unlike a missing template, a locked window does not leave its name recorded. The same
    // request can be made again as soon as the gate opens, as happens below.
    EXPECT_EQ(UIManager::GoingToName, "");
    EXPECT_EQ(InterfaceAudio::Plays(4), 0);
    // An id without an unlock row is open.
    UnLockMgr::Instance().UINeedLock["UIShop"] = 8;
    Open("UIShop");
    EXPECT_EQ(UIManager::OpenUIName, "UIShop");
}

// Covers three outcomes when a window's music stops: the scene music returns over UIMain, nothing
// happens for a window without music rows, and silence follows over another window.
TEST_F(UIManagerWindows, WindowMusicOnOpeningAndStoppedOnTheWayBack) {
    tables.AddRowOf<Table::uibgm>(1, {{"UIName", "UIShop"}, {"bgm", "12"}});
    tables.AddRowOf<Table::uibgm>(2, {{"UIName", "UIHero"}, {"bgm", "13"}});
    tables.AddRowOf<Table::uibgm>(3, {{"UIName", "UIShop"}, {"bgm", "14"}});
    Serve({"UIShop", "UIHero"});
    // Starts without scene music, so the tracks heard afterwards come from the windows.
    StartScene("UIMain", false);
    Open("UIShop");
    // Both rows of the window play, in table order: the last one is heard.
    EXPECT_EQ(InterfaceAudio::Music(), "m14");
    // Sound 4 goes with opening and sound 5 with going back; each must play once for its own step.
    EXPECT_EQ(InterfaceAudio::Plays(4), 1);
    EXPECT_EQ(InterfaceAudio::Plays(5), 0);
    UIManager::UIBack();
    EXPECT_EQ(InterfaceAudio::Plays(5), 1);
    // The window's music stops and, back on "UIMain", the scene's music returns.
    EXPECT_EQ(InterfaceAudio::Music(), "scenemusic");
    // Plays a track of UIHero while UIMain is current, so the stop can be seen bringing the scene
    // music back without a window being closed.
    MusicMgr::Instance().PlayBgm(13);
    UIManager::StopMusByClose("UIHero");
    EXPECT_EQ(InterfaceAudio::Music(), "scenemusic");
    Open("UIHero");
    EXPECT_EQ(InterfaceAudio::Music(), "m13");
    UIManager::StopMusByClose("UIBag");
    EXPECT_EQ(InterfaceAudio::Music(), "m13") << "a window without music rows stops nothing";
    // UIShop has music rows, though the track playing is UIHero's. The stop goes by whether the
    // named window has rows, not by which track is heard, and so ends "m13" too.
    UIManager::StopMusByClose("UIShop");
    EXPECT_EQ(InterfaceAudio::Music(), "") << "not over UIMain: no scene music";
}

// The last two cases show what takes precedence: a pop-up over UIMain makes the answer false, but
// during a story it is true even for UIShop with a pop-up open.
TEST_F(UIManagerWindows, MainScreenIsTheMainWindowsWithoutPopUpsOrAStory) {
    StartScene();
    struct Case {
        const char* window;
        bool story;
        bool popUp;
        bool main;
    } cases[] = {{"UIMain", false, false, true},           {"UIAceBattleMain", false, false, true},
                 {"UIBigMonsterMain", false, false, true}, {"UIShop", false, false, false},
                 {"UIMain", false, true, false},           {"UIShop", true, true, true}};
    for (const Case& c : cases) {
        // The static fields are written directly; IsInMainUI reads only state, so no window has to
        // be opened.
        UIManager::OpenUIName = c.window;
        SceneMainData::isInSceneStory = c.story;
        UIManager::OpenTipNames.clear();
        if (c.popUp)
            UIManager::OpenTipNames.push_back("UITipA");
        EXPECT_EQ(UIManager::IsInMainUI(), c.main) << c.window << c.story << c.popUp;
    }
}

// BaseInit runs before the callbacks are set, so window logic must not rely on them there. The
// test window notes what it saw during BaseInit, and that flag has to be false.
TEST_F(UIManagerWindows, InitUIAttachesTheCloseAndRefreshCallbacksAfterBaseInit) {
    Serve("UIPanel");
    StartScene();
    engine::SceneObject* panel = Make("UIPanel", root);
    int refreshed = 0;
    std::string closed;
    std::shared_ptr<BaseBehaviour> ui = UIManager::InitUI(
        panel, "x", [&](const std::string& r) { closed = r; }, nullptr, [&] { ++refreshed; });
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(std::static_pointer_cast<TestWindow>(ui)->_CallBackSeenAtInit);
    // Both callbacks are fired by hand, which shows that each landed in its own slot and that the
    // close result is passed on.
    ui->CloseBack("1");
    ui->_Refresh();
    EXPECT_EQ(closed, "1");
    EXPECT_EQ(refreshed, 1);
}

// Here the copy is handed over inside the call, with no frame to wait for. It is inactive under
// the root and has the template's plain name, so the receiver has to show it.
TEST_F(UIManagerWindows, LoadOutPrefabCopiesAtOnceAndTheFadesRunTheirAction) {
    Serve("UIShop");
    StartScene();
    engine::SceneObject* got = nullptr;
    UIManager::LoadOutPrefab("UIShop", [&](engine::SceneObject* copy) { got = copy; });
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->Name(), "UIShop");
    EXPECT_FALSE(got->ActiveSelf());
    EXPECT_EQ(got->GetTransform().Parent(), &root->GetTransform());
    bool called = false;
    // With no template the callback is not run at all, so a caller can't use it as a sign that the
    // call is over.
    UIManager::LoadOutPrefab("UINowhere", [&](engine::SceneObject*) { called = true; });
    EXPECT_FALSE(called);
    int ran = 0;
    UIManager::FadeIn([&] { ++ran; });
    UIManager::FadeOutByOpen([&] { ++ran; });
    // A null action is accepted and adds nothing: ran is 2, from the two calls before it.
    UIManager::FadeIn(nullptr);
    EXPECT_EQ(ran, 2);
}

// The steps run in one scene and build on each other, so their order matters: the pop-up closed in
// one step is the one opened in the step before. A lock left behind would also spoil the steps
// that follow.
TEST_F(UIManagerWindows, InputIsFreeAgainAfterEveryChange) {
    Serve({"UIShop", "UIHero", "UITipA"});
    StartScene();
    struct Step {
        const char* what;
        std::function<void()> run;
    } steps[] = {
        {"open", [&] { Open("UIShop"); }},
        {"open of a missing template", [&] { Open("UINowhere"); }},
        {"open during a scene change",
         [&] {
             UIManager::OpenUI("UIHero");
             // The window was accepted but not yet copied when the scene change begins. The flag
             // is taken back after the frame, so the check afterwards looks at the lock the
             // opening took.
             EventTriggerListener::IsSceneChanging = true;
             RunFrames(1);
             EventTriggerListener::IsSceneChanging = false;
         }},
        {"back",
         [&] {
             UIManager::UIBack();
             RunFrames(1);
         }},
        {"pop-up open", [&] { Tip("UITipA"); }},
        {"pop-up close",
         [&] {
             UIManager::CloseTip();
             RunFrames(1);
         }},
        {"close refused during a change",
         [&] {
             // The pop-up stays unrevealed, so the first close is refused; after FadeOut and a
             // frame the second one is accepted.
             HoldReveal().insert("UITipA");
             Tip("UITipA");
             UIManager::CloseTip();
             UIManager::FadeOut();
             RunFrames(1);
             UIManager::CloseTip();
         }},
        {"scene start",
         [&] {
             // Leaves a window change unfinished on purpose: the scene start has to clear it, and
             // its pending copy must not take or keep the lock later.
             UIManager::OpenUI("UIShop");
             StartScene("UIMain");
         }},
    };
    for (const Step& step : steps) {
        step.run();
        EXPECT_TRUE(EventTriggerListener::isFree()) << step.what;
        RunFrames(1);
        // Checked a second time because copies are made at the end of a frame: a late making could
        // disturb a lock that looked free right after the step.
        EXPECT_TRUE(EventTriggerListener::isFree()) << step.what << ", a frame later";
    }
}

}  // namespace
}  // namespace farsail::testing
