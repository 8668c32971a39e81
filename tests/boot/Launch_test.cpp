// The script host on both backends: the managed runtime running the C# test assembly (script
// mode) and the classes linked under "HotFix" (builds without script mode).
#include "boot/Launch.h"

#include <gtest/gtest.h>

#include "boot/LaunchDelegates.gen.h"
#include "common/LogCapture.h"
#include "common/MemoryBundles.h"
#include "common/ScriptHostFixture.h"
#include "platform/base/AssetSource.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Engine.h"
#include "scene/ItemPosData.h"
#include "scene/SceneMainData.h"
#include "tables/manager/TableMgr.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIManager.h"
#include "util/BuffPool.h"

namespace farsail::testing {
namespace {

// One run of the shared tests. Both backends must leave the same events apart from Destory, and
// the flag covers that difference.
struct BackendCase {
    const char* name;
    HostBackend backend;
    bool destoryRunsClassCode;  // the reflection path runs the class's own Destory
};

class LaunchTest : public ::testing::TestWithParam<BackendCase> {
protected:
    void SetUp() override {
        // The host has to be ready before Init, which loads the script classes from it.
        PrepareScriptHost(GetParam().backend);
        launch = engine.CreateObject("Single")->AddComponent<Launch>();
        launch->Init();
        // Drops whatever the start-up recorded, so a test begins with an empty record.
        Take();
    }
    void TearDown() override { ResetScriptHost(); }
    std::string Take() { return TakeScriptEvents(GetParam().backend); }
    // The event expected when a window is told to close: "UILogin.Destory" on the native backend,
    // and an empty text on the managed one, where the adaptor keeps the call to itself.
    std::string Destory(const char* window) const {
        return GetParam().destoryRunsClassCode ? std::string(window) + ".Destory" : std::string();
    }

    boot::TransformRef Window(const std::string& name) { return engine.CreateObject(name); }
    void Frame() { engine.Step(1.0f / 60); }
    // Takes the object away at once and past Launch, unlike CloseUI, after which it lives until
    // the end of the frame.
    void DestroyNow(const boot::TransformRef& t) { engine.DestroyImmediate(t.Get()); }

    // A member of the fixture, so it is still alive while TearDown resets the script host.
    engine::Engine engine;
    Launch* launch = nullptr;
};

TEST_P(LaunchTest, BindsTheWindowClassNamedLikeTheObjectAndUpdatesItUntilClosed) {
    bool opened = false;
    // The "(Clone)" ending is dropped to find the class, and the shortened name is also the key in
    // OnUIs.
    boot::TransformRef login = Window("UILogin(Clone)");
    std::shared_ptr<BaseBehaviour> ui = Launch::InitUI(login, "", "p1", [&] { opened = true; });
    ASSERT_TRUE(ui);
    EXPECT_EQ(Take(), "UILogin.BaseInit:p1");
    EXPECT_EQ(ui->param, "p1");
    // InitUI just stores the callback; it runs when the window calls for it.
    ui->OpenCallBack();
    EXPECT_TRUE(opened);
    EXPECT_EQ(Launch::OnUIs["UILogin"], ui);

    Frame();
    Frame();
    EXPECT_EQ(Take(), "UILogin.Update:1;UILogin.Update:2");

    // The last argument is false, so the close callback is not asked for.
    Launch::CloseUI(login, "UILogin", "", false);
    EXPECT_EQ(Take(), Destory("UILogin"));
    // The object goes at the end of this frame, so its update still runs once.
    EXPECT_TRUE(login != nullptr);
    Frame();
    EXPECT_TRUE(login == nullptr);
    EXPECT_EQ(Take(), "UILogin.Update:3");
    Frame();
    EXPECT_EQ(Take(), "");
    EXPECT_FALSE(Launch::OnUIs.contains("UILogin"));
}

TEST_P(LaunchTest, CallsScriptFunctionsByNameAndHandsFailuresBack) {
    EXPECT_TRUE(Launch::CallHotFixFun("ReLoginSetData", "MainCallFix", {}).ok());
    EXPECT_TRUE(Launch::CallHotFixFun("Exit", "MainCallFix", {}).ok());
    EXPECT_EQ(Take(), "ReLoginSetData;Exit");
    // An unknown function or class comes back as a failed result and does not throw.
    EXPECT_FALSE(Launch::CallHotFixFun("NoSuchFunction", "MainCallFix", {}).ok());
    EXPECT_FALSE(Launch::CallHotFixFun("Exit", "NoSuchClass", {}).ok());
}

TEST_P(LaunchTest, WindowDestroyedWithoutCloseIsPurgedWhenTheNextWindowIsBound) {
    boot::TransformRef login = Window("UILogin(Clone)");
    ASSERT_TRUE(Launch::InitUI(login, "", "", nullptr));
    // Destroyed without CloseUI, so Launch still holds the window's entry and learns of the loss
    // later.
    DestroyNow(login);
    Take();

    ASSERT_TRUE(Launch::InitUI(Window("UIShop(Clone)"), "", "", nullptr));
    // The purge comes before the new window is bound. On the native backend the old window's
    // Destory is therefore recorded ahead of UIShop.BaseInit.
    EXPECT_EQ(Take(),
              Destory("UILogin").empty() ? "UIShop.BaseInit" : Destory("UILogin") + ";UIShop.BaseInit");
    // Emptied, the name stays until the next purge.
    ASSERT_TRUE(Launch::OnUIs.contains("UILogin"));
    EXPECT_EQ(Launch::OnUIs["UILogin"], nullptr);
    // The second purge finds the entry already emptied and removes the name as well.
    ASSERT_TRUE(Launch::InitUI(Window("UIShop(Clone)"), "", "", nullptr));
    EXPECT_FALSE(Launch::OnUIs.contains("UILogin"));
}

TEST_P(LaunchTest, BindingTwiceReplacesWithoutTellingTheFirstAndBothUpdate) {
    boot::TransformRef first = Window("UILogin(Clone)");
    boot::TransformRef second = Window("UILogin(Clone)");
    auto a = Launch::InitUI(first, "", "", nullptr);
    auto b = Launch::InitUI(second, "", "", nullptr);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    // The table has one place per class name, and the later window takes it without the first one
    // hearing of it.
    EXPECT_EQ(Launch::OnUIs["UILogin"], b);
    EXPECT_EQ(Take(), "UILogin.BaseInit:;UILogin.BaseInit:");
    Frame();
    // Updates belong to the object and not to the name, so the replaced window goes on. Both
    // counts are 1 because each window counts its own frames.
    EXPECT_EQ(Take(), "UILogin.Update:1;UILogin.Update:1");
    DestroyNow(first);
    Frame();
    // The second window's count moves on to 2, while the destroyed one is silent.
    EXPECT_EQ(Take(), "UILogin.Update:2");
}

TEST_P(LaunchTest, PerFramePassStaysIntactWhenUpdatesBindAndCloseWindows) {
    boot::TransformRef opener = Window("Opener");
    boot::TransformRef victim = Window("Victim");
    boot::TransformRef gone = Window("Gone");
    boot::TransformRef login = Window("UILogin(Clone)");
    std::vector<std::string> ran;
    bool first = true;
    // This update changes the list while Launch is walking it: it binds a window, closes one and
    // destroys another. The flag limits that to the first frame.
    Launch::AddUpdate(opener, [&] {
        ran.push_back("opener");
        if (!first)
            return;
        first = false;
        ASSERT_TRUE(Launch::InitUI(login, "", "", nullptr));
        Launch::CloseUI(victim, "Victim", "", false);
        DestroyNow(gone);
    });
    Launch::AddUpdate(victim, [&] { ran.push_back("victim"); });
    Launch::AddUpdate(gone, [&] { ran.push_back("gone"); });
    Frame();
    // The window bound meanwhile waits for the next frame; a destroyed one is skipped at once; the
    // closed one still runs, its object going at the end of the frame.
    EXPECT_EQ(ran, (std::vector<std::string>{"opener", "victim"}));
    EXPECT_EQ(Take(), "UILogin.BaseInit:");
    ran.clear();
    Frame();
    // The closed window's object went at the end of the previous frame, so the opener is the one
    // left here besides the login window, which records its events elsewhere.
    EXPECT_EQ(ran, std::vector<std::string>{"opener"});
    EXPECT_EQ(Take(), "UILogin.Update:1");

    boot::TransformRef closer = Window("Closer");
    boot::TransformRef late = Window("Late");
    // Drops the opener and the login window, so the second half starts with an empty list.
    Launch::CloseAllUI();
    Launch::AddUpdate(closer, [&] {
        ran.push_back("closer");
        // The list is emptied from inside one of its own entries. The running function has to
        // finish undisturbed, and "late", which comes after it, must not run in this same frame.
        Launch::CloseAllUI();
    });
    Launch::AddUpdate(late, [&] { ran.push_back("late"); });
    ran.clear();
    Frame();
    EXPECT_EQ(ran, std::vector<std::string>{"closer"});
    Frame();
    // The vector was not cleared since the last check, so a single entry means that nothing ran in
    // the second frame.
    EXPECT_EQ(ran, std::vector<std::string>{"closer"});
    EXPECT_EQ(Take(), "");
}

TEST_P(LaunchTest, CloseAllUIStopsEveryUpdateWithoutTellingTheWindows) {
    // Looked up by the object's own name: an object named like its class.
    boot::TransformRef login = Window("UILogin");
    auto ui = Launch::InitUI(login, "", "", nullptr);
    ASSERT_TRUE(ui);
    EXPECT_EQ(Launch::GetComponent(login), ui);
    Take();
    Launch::CloseAllUI();
    Frame();
    // Empty on both backends: the windows get neither an update nor a Destory, unlike with
    // CloseUI.
    EXPECT_EQ(Take(), "");
    EXPECT_TRUE(Launch::OnUIs.empty());
    // The object still exists, but its window is no longer known, and the lookup throws instead of
    // returning null.
    EXPECT_THROW(Launch::GetComponent(login), std::out_of_range);
}

TEST_P(LaunchTest, CloseRunsTheCloseCallbackWhenAsked) {
    boot::TransformRef login = Window("UILogin(Clone)");
    auto ui = Launch::InitUI(login, "", "", nullptr);
    ASSERT_TRUE(ui);
    std::string closedWith;
    ui->_CallBack = [&](const std::string& s) { closedWith = s; };
    // With true as the last argument the third one is handed to the window's callback. The object
    // is still removed at the end of the frame.
    Launch::CloseUI(login, "UILogin", "ok", true);
    EXPECT_EQ(closedWith, "ok");
    Frame();
    EXPECT_TRUE(login == nullptr);
}

TEST_P(LaunchTest, ClosingOverTheMainWindowWithoutTipsDropsTheTaskHand) {
    struct {
        const char* openUI;
        std::vector<std::string> tips;
        int hand;  // the task hand after the close
    } cases[] = {{"UIMain", {}, 0}, {"UIMain", {"UIWarnTip"}, 3}, {"UIBag", {}, 3}};
    for (const auto& c : cases) {
        UIManager::OpenUIName = c.openUI;
        UIManager::OpenTipNames = c.tips;
        // Set again for each case, since a case that drops the hand would leave nothing for the
        // next one to lose.
        SceneMainData::TipsTaskHand = true;
        SceneMainData::OurItemPos->idleTaskIndex = 3;
        boot::TransformRef shop = Window("UIShop(Clone)");
        // This window was not bound through InitUI. Closing it works all the same, and the check
        // of the task hand still takes place.
        Launch::CloseUI(shop, "UIShop", "", false);
        EXPECT_EQ(SceneMainData::TipsTaskHand, c.hand != 0) << c.openUI;
        EXPECT_EQ(SceneMainData::OurItemPos->idleTaskIndex, c.hand) << c.openUI;
    }
    // These are statics and would otherwise carry over into later tests.
    UIManager::OpenUIName.clear();
    UIManager::OpenTipNames.clear();
    SceneMainData::TipsTaskHand = false;
    SceneMainData::OurItemPos->idleTaskIndex = 0;
}

TEST_P(LaunchTest, PcRatioScalesTheWindowAndTheModeIgnoresTheName) {
    // The ratio is looked up under the object's full name, with "(Clone)", unlike the script
    // class.
    TableMgr::Instance().pcUIRatio["UILogin(Clone)"] = 0.75f;
    boot::TransformRef login = Window("UILogin(Clone)");
    boot::TransformRef shop = Window("UIShop(Clone)");
    ASSERT_TRUE(Launch::InitUI(login, "", "", nullptr));
    Launch::InitUI(shop, "", "", nullptr);
    // Emptied only after both windows are bound, because the ratio is read during the binding.
    TableMgr::Instance().clear();
    engine::Vec3 scale = login->GetTransform().LocalScale();
    EXPECT_EQ(scale.x, 0.75f);
    EXPECT_EQ(scale.y, 0.75f);
    EXPECT_EQ(scale.z, 0.75f);
    EXPECT_EQ(shop->GetTransform().LocalScale().x, 1.0f) << "a window without a ratio keeps its scale";
    bool mode = GetParam().backend == HostBackend::Managed;
    // The answer depends on the backend alone, so an empty name and an unknown one give the same
    // result.
    for (const char* name : {"", "UILogin", "anything"}) EXPECT_EQ(Launch::IsUseHotFix(name), mode);
}

TEST_P(LaunchTest, WindowOpenedByTheManagerRunsItsLogicAndRevealsItself) {
    engine::SceneObject* canvas = engine.CreateObject("UICanvas");
    UIManager::InitNavigations(engine.CreateObject("UIMain", &canvas->GetTransform()), false);
    // The manager loads the window from this bundle by its path, so the bundle has to be open
    // before OpenUI is called.
    OpenBundle("res/prefab/uiprefab/uilogin", {TemplateAsset("UILogin", R"({"name": "UILogin"})")});
    UIManager::OpenUI("UILogin", "reveal");
    Frame();
    EXPECT_EQ(Take(), "UILogin.BaseInit:reveal");
    engine::SceneObject* window = UIManager::CurrentGo.Get();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Name(), "UILogin");
    // After the first frame the window is bound but still hidden, and input counts as changing.
    // Both end with its first update.
    EXPECT_FALSE(window->ActiveSelf());
    EXPECT_TRUE(EventTriggerListener::IsUIChanging);
    Frame();
    // Its first update asks for the reveal.
    EXPECT_EQ(Take(), "UILogin.Update:1");
    EXPECT_TRUE(window->ActiveSelf());
    EXPECT_TRUE(EventTriggerListener::isFree());
    Frame();
    EXPECT_EQ(Take(), "UILogin.Update:2");
    // The manager's state is static and would keep pointing at objects of this test's engine.
    UIManager::Clear();
    UIManager::OpenTipNames.clear();
}

INSTANTIATE_TEST_SUITE_P(Backends, LaunchTest,
                         ::testing::Values(BackendCase{"Managed", HostBackend::Managed, false},
                                           BackendCase{"Native", HostBackend::Native, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- script mode only ----

class ScriptModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        PrepareScriptHost(HostBackend::Managed);
        // Init is left to the tests, so that they can swap the bundles or start capturing the log
        // before the assembly is loaded.
        launch = engine.CreateObject("Single")->AddComponent<Launch>();
    }
    void TearDown() override { ResetScriptHost(); }
    boot::TransformRef Window(const std::string& name) { return engine.CreateObject(name); }
    void Frame() { engine.Step(1.0f / 60); }
    engine::Engine engine;
    Launch* launch = nullptr;
};

TEST_F(ScriptModeTest, TypeTableHoldsScriptClassesButNoEditorWindows) {
    launch->Init();
    EXPECT_TRUE(Launch::hotAllTypes.contains("UILogin"));
    EXPECT_TRUE(Launch::hotAllTypes.contains("MainCallFix"));
    for (const char* absent : {"SkillEditorWindow", "UIDataEditor", "PlainValue", "IThing", "Colour"}) {
        EXPECT_FALSE(Launch::hotAllTypes.contains(absent)) << absent;
    }
    LogCapture log;
    EXPECT_EQ(Launch::InitUI(Window("SkillEditorWindow"), "", "", nullptr), nullptr);
    EXPECT_EQ(Launch::InitUI(Window("UINope(Clone)"), "", "", nullptr), nullptr);
    // In script mode a name missing from the type table gives null without a log line or an entry
    // in OnUIs. Native mode logs errors for the same request.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(Launch::OnUIs.empty());
}

TEST_F(ScriptModeTest, FailingBaseInitIsLoggedAndLeavesTheEntryWithoutUpdate) {
    launch->Init();
    LogCapture log;
    EXPECT_EQ(Launch::InitUI(Window("UIBroken(Clone)"), "", "", nullptr), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "界面:UIBroken System.InvalidOperationException: broken window"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
    // The entry is made before BaseInit runs and stays after the failure, but no update is
    // registered, so the next frame records nothing.
    EXPECT_TRUE(Launch::OnUIs.contains("UIBroken"));
    Frame();
    EXPECT_EQ(TakeScriptEvents(HostBackend::Managed), "");
}

TEST_F(ScriptModeTest, FailingUpdateIsLoggedAndEndsThatFramesPass) {
    launch->Init();
    // The order matters: the failing window is bound first, so its error also costs the login
    // window its update in that frame.
    ASSERT_TRUE(Launch::InitUI(Window("UIFlaky(Clone)"), "", "", nullptr));
    ASSERT_TRUE(Launch::InitUI(Window("UILogin(Clone)"), "", "", nullptr));
    TakeScriptEvents(HostBackend::Managed);
    {
        LogCapture log;
        Frame();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "flaky update"));
    }
    EXPECT_EQ(TakeScriptEvents(HostBackend::Managed), "");
    Frame();
    // The failure did not unregister anything, and both run in the next frame. The login window is
    // at 1 and not 2, which proves that it was skipped before.
    EXPECT_EQ(TakeScriptEvents(HostBackend::Managed), "UIFlaky.Update;UILogin.Update:1");
}

TEST_F(ScriptModeTest, ScriptDerivedFromScriptWindowRunsItsOwnOverrides) {
    launch->Init();
    ASSERT_TRUE(Launch::InitUI(Window("UILoginChild"), "", "", nullptr));
    Frame();
    // The child brings its own BaseInit and inherits Update, so the second event carries the
    // parent's name.
    EXPECT_EQ(TakeScriptEvents(HostBackend::Managed), "UILoginChild.BaseInit;UILogin.Update:1");
}

TEST_F(ScriptModeTest, DelegateBridgeIsRegisteredInOrderWithTheCounts) {
    launch->Init();
    const auto& r = Launch::scriptDomain->Delegates();
    EXPECT_EQ(r.Actions().size(), 93u);
    EXPECT_EQ(r.Functions().size(), 198u);
    EXPECT_EQ(r.ConvertorTargets().size(), 151u);
    // The generated constants must agree with what was really registered, so adding or removing a
    // signature changes both this group and the one above.
    EXPECT_EQ(boot::kDelegateActionSignatureCount, 93u);
    EXPECT_EQ(boot::kDelegateFunctionSignatureCount, 198u);
    EXPECT_EQ(boot::kDelegateConvertorCount, 151u);

    // The UI event convertor of the start-up, then LaunchRegister, LaunchRegisterqz and the core list.
    const auto& log = r.Log();
    // Guards the reads by index below.
    ASSERT_GT(log.size(), 100u);
    EXPECT_EQ(log[0].text, "engine action");
    EXPECT_EQ(log[1].text, "(TreeData.MLstone)");
    // Gives the position of the first entry with this text, or the size of the log if there is
    // none.
    auto first = [&](const std::string& text) {
        return std::find_if(log.begin(), log.end(), [&](const auto& e) { return e.text == text; }) -
               log.begin();
    };
    EXPECT_LT(first("comparison(Activity.ActiveMorePowerItem)"), first("(action(list(int)), transform)"));
    EXPECT_LT(first("predicate(TreeData.RechargeOrdersone)"), first("(bool)"));
    size_t core = first("(bool)");
    // Fixes the order inside the core list: this signature stands 32 places after "(bool)".
    EXPECT_EQ(log[core + 32].text, "(array of string arrays)");
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const auto& e) { return e.text == "engine action"; }),
              2);
    // The log starts with a convertor, which is not in the list of actions, so the first action is
    // the log's second entry.
    EXPECT_EQ(r.Actions().front().Text(), "(TreeData.MLstone)");
    EXPECT_EQ(r.ConvertorTargets().back(), "BuffPool.CreateHandle(scene object)");
}

TEST_F(ScriptModeTest, ScriptComparisonCrossesTheBridgeUnchanged) {
    launch->Init();
    auto& domain = *Launch::scriptDomain;
    auto made = domain.InvokeStatic("Probe", "MakeComparison", 0, {});
    ASSERT_TRUE(made.ok());
    auto callable = domain.AsCallable(made.value());
    ASSERT_TRUE(callable);
    auto converted = domain.Delegates().Convert(*callable, "comparison(int)");
    ASSERT_TRUE(converted.ok()) << converted.error();
    // The result is -7 and not the usual -1, so a bridge that reduced a comparison to its sign
    // would be noticed.
    EXPECT_EQ((script::TypedCallback<int32_t, int32_t, int32_t>(converted.value())(5, 6)), -7);

    auto predicate = domain.AsCallable(domain.InvokeStatic("Probe", "MakePredicate", 0, {}).value());
    // The converted callback takes the types named in this text, and the typed wrapper below has
    // to use the same ones: a bool result and one string.
    auto asPredicate = domain.Delegates().Convert(*predicate, "predicate(string)");
    ASSERT_TRUE(asPredicate.ok()) << asPredicate.error();
    EXPECT_TRUE((script::TypedCallback<bool, std::string>(asPredicate.value())("yes")));
    EXPECT_FALSE((script::TypedCallback<bool, std::string>(asPredicate.value())("no")));
}

TEST_F(ScriptModeTest, ScriptsReachTheHostEntryPoints) {
    launch->Init();
    EXPECT_TRUE(Launch::CallHotFixFun("ExitThroughHost", "MainCallFix", {}).ok());
    // The script leaves through a host entry point, and the record shows the same "Exit" that a
    // direct call leaves.
    EXPECT_EQ(TakeScriptEvents(HostBackend::Managed), "Exit");
}

TEST_F(ScriptModeTest, StartUpRegistersTheWindowAndRoutineAdaptorsButNoTypeBinder) {
    launch->Init();
    ASSERT_TRUE(Launch::scriptDomain);
    const script::ScriptDomain& domain = *Launch::scriptDomain;
    EXPECT_NE(domain.FindAdaptor("BaseBehaviour"), nullptr);
    EXPECT_NE(domain.FindAdaptor("System.Collections.IEnumerator"), nullptr);
    const char* binder = "System.Runtime.Serialization.SerializationBinder";
    EXPECT_EQ(domain.FindAdaptor(binder), nullptr);
    // ProbeBinder is in the test assembly, and it works once a test registers the adaptor itself.
    // Here its absence alone makes the call fail.
    EXPECT_FALSE(Launch::scriptDomain->InstantiateAdapted("ProbeBinder", binder).ok());
}

TEST_F(ScriptModeTest, GotoSceneHandsTheCallbackToTheOneParameterSceneBack) {
    launch->Init();
    script::ScriptDomain& domain = *Launch::scriptDomain;
    auto callback = domain.InvokeStatic("Probe", "MakeSceneCallback", 0, {});
    ASSERT_TRUE(callback.ok()) << callback.error();
    EXPECT_TRUE(Launch::GotoScene(callback.value()).ok());
    // The scene function is entered first and then runs the callback it was given.
    EXPECT_EQ(TakeScriptEvents(HostBackend::Managed), "GotoSceneBack(callback);scene callback");

    // The script's failure comes back to the caller.
    auto failing = domain.InvokeStatic("Probe", "MakeFailingSceneCallback", 0, {});
    ASSERT_TRUE(failing.ok()) << failing.error();
    farsail::Result<void> failed = Launch::GotoScene(failing.value());
    ASSERT_FALSE(failed.ok());
    // The text of the script's error survives the way back. The record below shows that the scene
    // function had already been entered when the callback failed.
    EXPECT_NE(failed.error().find("scene callback failed"), std::string::npos) << failed.error();
    EXPECT_EQ(TakeScriptEvents(HostBackend::Managed), "GotoSceneBack(callback)");
}

TEST_F(ScriptModeTest, CallsBeforeAnyAssemblyAreLoggedNoOps) {
    // Has to come before Init, which reads the bundles.
    ServeScriptBundles(std::nullopt, std::nullopt);  // bundles without their text assets
    LogCapture log;
    launch->Init();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "找不到:Res/hotscript/HotFixDll"));
    // Only the missing assembly is reported; the symbols that are missing with it are not.
    EXPECT_FALSE(log.Contains("HotfixPdb"));
    EXPECT_EQ(Launch::scriptDomain, nullptr);
    EXPECT_TRUE(Launch::hotAllTypes.empty());
    // The call reports success although nothing ran. A caller can tell the difference only from
    // the warning in the log.
    EXPECT_TRUE(Launch::CallHotFixFun("Exit", "MainCallFix", {}).ok());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "MainCallFix.Exit called before the script assembly is loaded"));
    EXPECT_TRUE(Launch::GotoScene({}).ok());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "SceneMgr.GotoSceneBack called before the script assembly is loaded"));
    EXPECT_EQ(Launch::InitUI(Window("UILogin(Clone)"), "", "", nullptr), nullptr);
}

TEST_F(ScriptModeTest, AssemblyThatFailsToLoadIsRefusedAndTheTypeTableStaysEmpty) {
    // The bundles hold both assets this time, but their content is no assembly, so the load fails
    // after the file was found.
    ServeScriptBundles("not an ass", "not an ass");
    LogCapture log;
    launch->Init();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "refused the script assembly"));
    EXPECT_TRUE(Launch::hotAllTypes.empty());
    // As with a missing assembly, a later call is a no-op that reports success.
    EXPECT_TRUE(Launch::CallHotFixFun("Exit", "MainCallFix", {}).ok());
}

TEST_F(ScriptModeTest, InitRunsOncePerInstanceAndANewInstanceLoadsAFreshDomain) {
    launch->Init();
    // Holding the old domain keeps it alive, so the new one cannot get the same address and the
    // inequality below is meaningful.
    auto firstDomain = Launch::scriptDomain;
    launch->Init();
    EXPECT_EQ(Launch::scriptDomain, firstDomain);
    // The run-once rule belongs to the instance, while scriptDomain is static. A second component
    // therefore replaces the domain for everyone.
    Launch* next = engine.CreateObject("Single")->AddComponent<Launch>();
    next->Init();
    EXPECT_NE(Launch::scriptDomain, firstDomain);
    // The new domain receives the full bridge once, neither missing nor doubled.
    EXPECT_EQ(Launch::scriptDomain->Delegates().ConvertorTargets().size(), 151u);
    EXPECT_TRUE(Launch::CallHotFixFun("ReLoginSetData", "MainCallFix", {}).ok());
    EXPECT_EQ(TakeScriptEvents(HostBackend::Managed), "ReLoginSetData");
}

TEST(NativeMode, MissingClassIsLoggedAndNoDelegatesAreRegistered) {
    PrepareScriptHost(HostBackend::Native);
    engine::Engine engine;
    LogCapture log;
    EXPECT_EQ(Launch::InitUI(engine.CreateObject("UINope(Clone)"), "", "", nullptr), nullptr);
    // An unknown class is an error here and leaves two lines, the second one naming the window
    // without "(Clone)".
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "UI BaseBehaviour is no exist"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "打开界面失败:UINope"));
    ASSERT_TRUE(Launch::hotFixAssembly);
    // The linked classes need no bridge for delegates, so its log stays empty, and scriptDomain is
    // not set in this mode.
    EXPECT_TRUE(Launch::hotFixAssembly->Delegates().Log().empty());
    EXPECT_EQ(Launch::scriptDomain, nullptr);
    // There is no fixture to do this, so it is done by hand while the engine is still alive.
    ResetScriptHost();
}

TEST(NativeMode, GotoSceneFailsWithoutScriptMode) {
    PrepareScriptHost(HostBackend::Native);
    farsail::Result<void> r = Launch::GotoScene({});
    // Native mode answers with a failure, whereas script mode without an assembly logs a warning
    // and reports success.
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error().find("script mode is off"), std::string::npos) << r.error();
    ResetScriptHost();
}

}  // namespace
}  // namespace farsail::testing
