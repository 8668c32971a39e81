/*
 * Exercises the startup component of the login scene: its init, the re-login reset, the removal of
 * downloaded bundles, and the choice between a store dialog and the login window. The fixture
 * builds the scene and steps frames, while Take hands over the login window calls recorded since
 * it was last asked. GameBeginTest covers init and reset; BeginTest adds a native warning dialog,
 * so a test can read its text and send an answer. Flags in Config, GameTools and the managers are
 * global, so each test sets those it depends on before it acts.
 */
#include "boot/GameBegin.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "boot/GameProcess.h"
#include "boot/GameRuningData.h"
#include "boot/Launch.h"
#include "boot/StartupFixture.h"
#include "common/MemoryBundles.h"
#include "data/AllValueData.h"
#include "data/CacheData.h"
#include "data/generated/TreeData.gen.h"
#include "features/activity/ActivityCenter.h"
#include "features/badges/HotCenter.h"
#include "features/badges/HotRote.h"
#include "features/bag/ItemMgrMain.h"
#include "features/world/CrossAreaAccessor.h"
#include "features/world/ExploreData.h"
#include "features/world/SceneFeast.h"
#include "features/world/UnionData.h"
#include "net/ServerMono.h"
#include "platform/base/AssetSource.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/script/NativeRegistry.h"
#include "resources/ABData.h"
#include "resources/AssetPath.h"
#include "resources/MusicMgr.h"
#include "scene/SceneMainData.h"
#include "scene/SkelMoveInShip.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/TableCache.gen.h"
#include "tools/DebugConsole.h"
#include "triggers/StoryAndAISystem.h"
#include "ui/BaseBehaviour.h"
#include "ui/ComponentMgr.h"
#include "util/MonoTool.h"
#include "util/SensitiveMgr.h"
#include "util/toolbox/GameMono.h"

namespace {

namespace fs = std::filesystem;
using farsail::engine::LogLevel;
using farsail::engine::Ref;
using farsail::engine::SceneObject;
using GameVersionSpace::HotMgr;

class GameBeginTest : public farsail::testing::StartupFixture {
protected:
    // Index of the first log line containing `fragment`, or -1.
    int LineOf(const std::string& fragment) {
        auto lines = log.Lines();
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].message.find(fragment) != std::string::npos)
                return static_cast<int>(i);
        }
        return -1;
    }
};

// Each setting starts at the opposite of what is expected afterwards, such as multi-touch on, a
// scene change in progress and a pending scene name, so a step that did nothing would fail its
// check.
TEST_F(GameBeginTest, InitPreparesTheSceneAndChainsTheStepsAtTheEndOfTheFrame) {
    Config::IsUseScriptRunTime = false;
    farsail::engine::ui::input::SetMultiTouchEnabled(true);
    EventTriggerListener::IsSceneChanging = true;
    GameTools::GotoSceneName = "1001";
    Config::IsHaveDebug = true;  // keeps the engine log on, so the steps' lines are seen
    // The file says 7 and the setting 3, so the later check can pass only if the load reads the
    // file again. It must be written before LoadLoginScene.
    WriteFile(Config::ConfigJsonPath(), R"({"ChannelId": 7})");
    Config::ServerChannel = 3;
    engine.App().screenWidth = 1334;
    engine.App().screenHeight = 750;
    // When this returns, init has run and so have the steps chained to the end of the frame, which
    // the sleep timeout and canvas checks rely on.
    LoadLoginScene("UILoginPhone");
    ASSERT_NE(begin, nullptr);
    EXPECT_EQ(begin->initCalls, 1);
    EXPECT_FALSE(farsail::engine::ui::input::MultiTouchEnabled());
    EXPECT_EQ(UIManager::CurrentGo.Get(), begin->uiLogin.Get())
        << "the window manager starts on the login window";
    ASSERT_NE(GameTools::SingleGo, nullptr);
    EXPECT_NE(GameTools::SingleGo->GetComponent<GameProcess>(), nullptr);
    EXPECT_FALSE(EventTriggerListener::IsSceneChanging);
    EXPECT_EQ(engine.Time().targetFrameRate, Config::Frame());
    EXPECT_EQ(SceneMainData::FirstSceneName, "UILoginPhone");
    EXPECT_TRUE(Config::IsUseScriptRunTime);
    EXPECT_TRUE(GameTools::GotoSceneName.empty());
    EXPECT_EQ(Config::ServerChannel, 7) << "the channel is read again";
    EXPECT_EQ(Take(), "") << "no re-login: no reset call";
    EXPECT_EQ(engine.App().sleepTimeout, farsail::engine::kSleepNever)
        << "GameSet ran at the end of the frame";
    const int set = LineOf("游戏设置中");
    const int sync = LineOf("资源同步中");
    // LineOf gives -1 for a missing line, and the comparison below would still pass with it, so
    // the first index has to be proven valid.
    ASSERT_GE(set, 0);
    EXPECT_GT(sync, set);
    EXPECT_TRUE(GameRuningData::Instance().isSetCanvasSize);
    // The overlay canvas spans the screen.
    EXPECT_EQ(GameRuningData::Instance().CanvasSize, (farsail::engine::Vec2{1334, 750}));
    EXPECT_EQ(farsail::engine::ui::RectTransform::Of(&begin->uiLogin->GetTransform())->SizeDelta(),
              (farsail::engine::Vec2{1334, 750}))
        << "the login window gets the canvas size";
    // The load switched script mode on in a global, so it is switched off again for the tests that
    // follow.
    Config::IsUseScriptRunTime = false;
}

// Three scene names turn script mode on. TestScene leaves the flag alone, which takes two rows to
// show: false stays false and true stays true.
TEST_F(GameBeginTest, ScriptModeByTheSceneName) {
    struct Case {
        const char* scene;
        bool before, after;
    };
    for (const Case& c : {Case{"ScriptRunTime", false, true}, Case{"UILoginPhone", false, true},
                          Case{"UILoginPhoneHot", false, true}, Case{"TestScene", false, false},
                          Case{"TestScene", true, true}}) {
        Config::IsUseScriptRunTime = c.before;
        LoadLoginScene(c.scene);
        EXPECT_EQ(Config::IsUseScriptRunTime, c.after) << c.scene;
        EXPECT_TRUE(Config::IsOpenHot()) << c.scene;
    }
    Config::IsUseScriptRunTime = false;
}

// This flag attaches the console but does not keep the engine log on; the tests here that need the
// log set IsHaveDebug instead.
TEST_F(GameBeginTest, TheRealDebugFlagAloneLeavesTheConsoleAndADisabledLog) {
    Config::IsHaveDebugReal = true;
    LoadLoginScene("TestScene");
    EXPECT_NE(GameTools::SingleGo->GetComponent<DebugConsole>(), nullptr);
    EXPECT_FALSE(farsail::engine::Log::Enabled());
}

// The index cycles from 0 to 4, so 4 goes back to 0 while 2 goes to 3. The re-login flag is set in
// each round, so no round depends on what the previous reset did to it.
TEST_F(GameBeginTest, CheckIndexWrapsPastFour) {
    GameBegin* b = BuildLoginScene("Holder");
    for (auto [before, after] : {std::pair{4, 0}, std::pair{2, 3}, std::pair{0, 1}}) {
        Config::CheckIndex = before;
        GameTools::IsReLogin = true;
        b->ReLoginClearData();
        EXPECT_EQ(Config::CheckIndex, after) << before;
    }
    Config::CheckIndex = 2;
    GameTools::IsReLogin = false;
    b->ReLoginClearData();
    EXPECT_EQ(Config::CheckIndex, 2) << "no re-login, no change";
}

// Records the state before the reset, then checks what was replaced, kept or destroyed. Holding
// the old shared pointers matters: a dropped object stays allocated, so its successor cannot get
// the same address and an unequal pointer really means a new instance.
TEST_F(GameBeginTest, TheReLoginResetDropsAndDestroysItsListAndKeepsTheRest) {
    GameBegin* b = BuildLoginScene("Holder");
    RunFrames(1);
    Take();
    // Dropped singletons: a fresh object on the next use.
    auto component = ComponentMgr::Shared();
    auto running = GameRuningData::Shared();
    auto items = ItemMgrMain::Shared();
    auto story = StoryAndAISystem::Shared();
    auto ship = SkelInShipMgr::Shared();
    auto hotRote = HotRote::Shared();
    auto activity = ActivityCenter::Shared();
    auto cross = CrossAreaAccessor::Shared();
    auto tables = TableMgr::Shared();
    // Gives the old manager something to lose. It is inspected through this pointer afterwards,
    // when TableMgr::Shared() already returns another object.
    tables->NewBattleArrayTab.emplace(7, nullptr);
    auto cache = TableCache::Shared();
    // Kept singletons.
    auto values = AllValueData::Shared();
    auto server = ServerMono::Shared();
    auto profiles = CacheData::Shared();
    auto explore = ExploreData::Shared();
    explore->IsFirstOpen = false;
    auto unions = UnionData::Shared();
    // Content is planted in the kept caches because an equal pointer alone would not reveal an
    // object that was kept but emptied.
    unions->SetUnion({std::make_shared<TreeData::Unionsone>()});
    auto feast = SceneFeast::Shared();
    feast->talks.insert_or_assign(12, true);
    // Destroyed components.
    Ref<MonoTool> scheduler(&MonoTool::Instance());
    // A Ref compares equal to null once its object is destroyed, so it can be tested after the
    // reset, where a raw pointer would dangle.
    Ref<GameMono> toolbox(&GameMono::Instance());
    Ref<SensitiveMgr> words(&SensitiveMgr::Instance());
    Ref<MusicMgr> music(&MusicMgr::Instance());
    Ref<Launch> host(&Launch::Instance());
    Ref<ABData> preload(&ABData::Instance());
    Ref<GameProcess> process(&GameProcess::Instance());
    // Kept across scene loads until now.
    SceneObject* keptObject = Make("kept");
    keptObject->SetActive(false);
    // Added while the object is inactive, so that the activation on the next line happens with the
    // component already in place.
    keptObject->AddComponent<DonotDestroy>();
    keptObject->SetActive(true);
    Ref<SceneObject> kept(keptObject);
    UIManager::GoingToName = "UIMain";
    HotCenter::Instance().CanCheck = true;

    GameTools::IsReLogin = true;
    b->ReLoginClearData();

    EXPECT_NE(ComponentMgr::Shared(), component);
    EXPECT_NE(GameRuningData::Shared(), running);
    EXPECT_NE(ItemMgrMain::Shared(), items);
    EXPECT_NE(StoryAndAISystem::Shared(), story);
    EXPECT_NE(SkelInShipMgr::Shared(), ship);
    EXPECT_NE(HotRote::Shared(), hotRote);
    EXPECT_NE(ActivityCenter::Shared(), activity);
    EXPECT_NE(CrossAreaAccessor::Shared(), cross);
    EXPECT_NE(TableMgr::Shared(), tables);
    EXPECT_TRUE(tables->NewBattleArrayTab.empty()) << "emptied before the manager was dropped";
    EXPECT_NE(TableCache::Shared(), cache);
    EXPECT_EQ(AllValueData::Shared(), values);
    EXPECT_EQ(ServerMono::Shared(), server);
    EXPECT_EQ(UnionData::Shared(), unions);
    EXPECT_EQ(UnionData::Instance().dic.size(), 1u) << "the union cache carries over";
    EXPECT_EQ(SceneFeast::Shared(), feast);
    EXPECT_EQ(SceneFeast::Instance().talks.size(), 1u);
    EXPECT_EQ(CacheData::Shared(), profiles);
    EXPECT_EQ(ExploreData::Shared(), explore);
    EXPECT_FALSE(ExploreData::Instance().IsFirstOpen) << "the exploration log is not fetched again";
    for (bool gone : {scheduler == nullptr, toolbox == nullptr, words == nullptr, music == nullptr,
                      host == nullptr, preload == nullptr}) {
        EXPECT_TRUE(gone);
    }
    // GameProcess holds the list of kept objects; the reset empties that list and destroys the
    // object made above, but leaves the holder alone.
    EXPECT_TRUE(process != nullptr) << "the lifecycle owner stays";
    EXPECT_TRUE(kept == nullptr);
    EXPECT_TRUE(GameProcess::Instance().DonotDestoryGos.empty());
    EXPECT_TRUE(UIManager::GoingToName.empty());
    EXPECT_FALSE(HotCenter::Instance().CanCheck) << "the badge checks start again with the next login";
    // Recorded calls are joined with semicolons, so the bare name means that this one call was
    // made and no other.
    EXPECT_EQ(Take(), "ReLoginSetData");
}

// The packaged version 5 is ahead of the downloaded 3, so the downloaded asset folder goes. The
// store.json next to it and the target of the link inside it must survive.
TEST_F(GameBeginTest, ReasonZeroDeletesOnlyTheDownloadedFolderAndChecksAgainWithoutAHandler) {
    const fs::path persistent = config.host->PersistentDataPath();
    const fs::path streaming = config.host->StreamingAssetsPath();
    WriteFile(streaming / "asset" / "version.txt", "version,5\nversionTime,1\n");
    WriteFile(persistent / "asset" / "version.txt", "version,3\nversionTime,1\n");
    WriteFile(persistent / "asset" / "res" / "x", "old bundle");
    WriteFile(persistent / "store.json", "kept");
    const fs::path outside = config.root() / "outside";
    WriteFile(outside / "precious", "keep me");
    fs::create_directory_symlink(outside, persistent / "asset" / "link");

    Config::IsHaveDebug = true;  // keeps the engine log on
    GameBegin* b = BuildLoginScene("Holder");
    RunFrames(1);
    EXPECT_FALSE(fs::exists(persistent / "asset"));
    EXPECT_TRUE(fs::exists(persistent / "store.json"));
    EXPECT_TRUE(fs::exists(outside / "precious")) << "a link inside is removed, never followed";
    // Baseline for the last check of the test, which expects the log to have grown after the wait.
    const size_t firstChecks = log.Count(LogLevel::Error);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "OutVersion.versionId:3"));
    // The first check reads version 3 from the folder. Once the folder is gone the version reads
    // as 0, so a 0 in the log marks the second check and must not appear yet.
    EXPECT_FALSE(log.Contains(LogLevel::Error, "OutVersion.versionId:0"));
    // The two waits bracket the delay: nothing after 1.9 s, done after a further 0.2 s.
    RunFor(1.9f);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "OutVersion.versionId:0")) << "not before 2 s";
    RunFor(0.2f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "OutVersion.versionId:0")) << "the second check ran";
    EXPECT_GT(log.Count(LogLevel::Error), firstChecks);
    (void)b;
}

// The host's root points to a folder that was never created, and the delete must answer false and
// log its refusal.
TEST_F(GameBeginTest, TheDeleteRemovesNothingWithoutAPersistentFolder) {
    config.host->root = config.root() / "nowhere";
    EXPECT_FALSE(GameBegin::DeleteDownloadedBundles());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "不删除"));
}

// Global because the dialog is created from its registered name and the test never holds the
// instance. Component clears it for each case.
std::vector<std::string> g_warnParams;

// Serves as the warning dialog: it notes the parameter it was opened with and asks for the
// fade-out, leaving the answer to the test.
class NativeWarnTip : public BaseBehaviour {
public:
    void BaseInit() override {
        g_warnParams.push_back(param);
        UIManager::FadeOut();
    }
};

// The registered name must be the one under which Begin opens the dialog and Answer closes it. The
// result has no meaning of its own; it lets SetUp run this as the initialiser of a static.
bool RegisterWarnTip() {
    farsail::script::NativeClassBuilder<NativeWarnTip>("UIWarnTip")
        .Base("BaseBehaviour")
        .As<BaseBehaviour>()
        .Register("HotFix");
    return true;
}

class BeginTest : public farsail::testing::StartupFixture {
protected:
    void SetUp() override {
        // A function-local static is initialised once per process, so the class is registered a
        // single time however many tests run, and before the base SetUp starts the fixture.
        static bool registered = RegisterWarnTip();
        (void)registered;
        StartupFixture::SetUp();
        Config::IsUseScriptRunTime = false;
        // These two fields sit on a singleton and outlive a test, so a version left by one would
        // open a dialog in the next.
        HotMgr::Instance().StoreAppVersion.clear();
        HotMgr::Instance().StoreAppForceUpdate = false;
        // Provides the bundle from which the dialog is loaded, with a template named like the
        // registered class.
        farsail::testing::OpenBundle(
            "res/prefab/uiprefab/uiwarntip",
            {farsail::testing::TemplateAsset("UIWarnTip", R"({"name": "UIWarnTip"})")});
        g_warnParams.clear();
    }
    // A fresh scene for each case: the objects of the one before are gone.
    GameBegin* Component(const std::string& holder) {
        // Copied first, because destroying a root changes the list being walked. As Refs, entries
        // that vanish together with another root read as null instead of dangling.
        std::vector<Ref<SceneObject>> roots(engine.Roots().begin(), engine.Roots().end());
        for (auto& root : roots) engine.DestroyImmediate(root.Get());
        // The window manager's state is static and would still refer to windows of the destroyed
        // scene, so it is cleared before the next one is built.
        Launch::CloseAllUI();
        UIManager::Clear();
        UIManager::OpenTipNames.clear();
        g_warnParams.clear();
        GameBegin* b = BuildLoginScene(holder);
        // One frame lets the new scene start, and Take discards the calls made by that, so a test
        // sees only what follows from Begin.
        RunFrames(1);
        Take();
        return b;
    }
    std::string StoreVersion(const std::string& version, bool forced) {
        HotMgr::Instance().StoreAppVersion = version;
        HotMgr::Instance().StoreAppForceUpdate = forced;
        return version;
    }
    // The dialog that opened (its parameter), after the frames it takes to appear.
    std::string Dialog() {
        RunFrames(2);
        // A non-fatal check, so the code goes on when no dialog came; the test for an empty list
        // then keeps back() from being called on it.
        EXPECT_EQ(g_warnParams.size(), 1u);
        return g_warnParams.empty() ? std::string() : g_warnParams.back();
    }
    // Closes the dialog with the chosen result, then runs a frame in which the waiting startup
    // step acts on it.
    void Answer(const std::string& result) {
        UIManager::CloseTip(result, "UIWarnTip");
        RunFrames(1);
    }
};

// Two ways of having nothing to offer, no store version and one equal to the running version, both
// skip the dialog even though the update is marked as forced.
TEST_F(BeginTest, NoStoreDialogOpensTheLoginWindowInTheSameFrame) {
    auto source = std::make_shared<farsail::MemoryAssetSource>();
    // The first number of the row is the key, which is why the table is later asked for 7.
    source->tables["spineposcache"] = "7:120:60:0";
    for (const std::string& version : {std::string(), config.host->appVersion}) {
        GameTools::skelPos.reset();
        GameBegin* b = Component("Holder");
        // After the update's start, which installs the bundle source.
        farsail::PlatformService<farsail::AssetSource>::Install(source);
        StoreVersion(version, true);
        GameTools::IsReLogin = true;
        b->Begin();
        // No frame runs between Begin and this check, so the window must have been initialised
        // inside Begin itself.
        EXPECT_EQ(Take(), "UILogin.BaseInit:") << "store version \"" << version << "\"";
        EXPECT_FALSE(Config::isInGameBegin);
        EXPECT_FALSE(GameTools::IsReLogin);
        EXPECT_TRUE(GameTools::SingleGo->KeptAcrossLoads())
            << "the audio start keeps the carrier across loads";
        ASSERT_TRUE(GameTools::skelPos) << "the skeleton anchor table is loaded";
        EXPECT_EQ(GameTools::skelPos->count(7), 1u);
        // As many frames as Dialog waits for a dialog to appear, so an empty list here means that
        // none was opened.
        RunFrames(2);
        EXPECT_TRUE(g_warnParams.empty());
    }
    GameTools::skelPos.reset();
}

// Both answers lead to one quit request, and the game stays in its begin state without a login
// window.
TEST_F(BeginTest, TheForcedDialogLeadsOnlyToTheStore) {
    for (const char* answer : {"0", "1"}) {
        GameBegin* b = Component("Holder");
        StoreVersion("9.9.9", true);
        // The counter runs on through the loop, so each case compares with its value just before
        // Begin.
        const int quits = config.host->quitRequests;
        b->Begin();
        const std::string param = Dialog();
        // The parameter is joined with underscores: a flag, the message, then the two captions.
        // The flag is false for a forced update and true for an optional one.
        EXPECT_EQ(param.rfind("false_新版本内容已开放更新，请务必前往更新新版本", 0), 0u) << param;
        EXPECT_NE(param.find("_下次更新_前往更新"), std::string::npos) << param;
        Answer(answer);
        EXPECT_EQ(config.host->quitRequests, quits + 1) << answer;
        EXPECT_TRUE(Config::isInGameBegin) << answer;
        EXPECT_EQ(Take(), "") << "no login window after answer " << answer;
    }
}

// Only "1" quits. "0" and an empty result both open the login window and end the begin state,
// which otherwise stays set.
TEST_F(BeginTest, TheOptionalDialogQuitsOnOneAndOtherwiseOpensTheLoginWindow) {
    struct Case {
        const char* answer;
        bool quits;
    };
    for (const Case& c : {Case{"1", true}, Case{"0", false}, Case{"", false}}) {
        GameBegin* b = Component("Holder");
        StoreVersion("9.9.9", false);
        const int quits = config.host->quitRequests;
        b->Begin();
        const std::string param = Dialog();
        EXPECT_EQ(param.rfind("true_新版本内容已开放更新，请尽快前往更新新版本哦", 0), 0u) << param;
        EXPECT_EQ(Take(), "") << "nothing before the answer";
        Answer(c.answer);
        EXPECT_EQ(config.host->quitRequests, quits + (c.quits ? 1 : 0)) << c.answer;
        // The answer's frame also runs the window's first update.
        EXPECT_EQ(Take(), c.quits ? "" : "UILogin.BaseInit:;UILogin.Update:1") << c.answer;
        EXPECT_EQ(Config::isInGameBegin, c.quits) << c.answer;
    }
}

// The holder name UILoadRes changes the route: Begin names UILogin as the next window instead of
// binding the one in the scene. The assert shows that such a window was there, so its absence is
// not the reason.
TEST_F(BeginTest, OnTheLoadingWindowTheLoginOpensThroughTheWindowManager) {
    GameBegin* b = Component("UILoadRes");
    ASSERT_NE(b->uiLogin, nullptr);
    b->Begin();
    EXPECT_EQ(UIManager::GoingToName, "UILogin");
    EXPECT_EQ(Take(), "") << "not bound in place";
}

}  // namespace
