/*
 * Drives the start-up as a chain of callbacks spread over several frames. The part inside Init
 * runs at once and prepares global settings; the rest waits for the end of the frame and then for
 * the resource managers, so the scene object may be gone by the time a step returns. For that
 * reason the steps hold a Ref to the component and stop quietly when it has become null. State
 * shared with the rest of the client lives in Config, GameTools, UIManager and the singletons,
 * which a re-login clears before they are filled again.
 */
#include "boot/GameBegin.h"

#include <filesystem>
#include <system_error>

#include "boot/Config.h"
#include "boot/ConfigHost.h"
#include "boot/GameProcess.h"
#include "boot/GameRuningData.h"
#include "boot/Launch.h"
#include "boot/SingleMono2.h"
#include "features/TaskData.h"
#include "features/activity/ActivityCenter.h"
#include "features/activity/ActivityTimer.h"
#include "features/activity/AutoActive.h"
#include "features/badges/AutoActiveRedPoint.h"
#include "features/badges/HotCenter.h"
#include "features/badges/HotRote.h"
#include "features/bag/ItemMgrMain.h"
#include "features/guides/GuideManager.h"
#include "features/guides/GuideMgr.h"
#include "features/guides/UnLockMgr.h"
#include "features/heroes/GameMath.h"
#include "features/tasks/TaskDataMain.h"
#include "features/world/CrossAreaAccessor.h"
#include "net/PushEvent.h"
#include "net/ServerMonoSide.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "resources/ABData.h"
#include "resources/AssetLoad.h"
#include "resources/AssetLoadOld.h"
#include "resources/AssetPath.h"
#include "resources/GameVersion.h"
#include "resources/HotMgr.h"
#include "resources/MusicMgr.h"
#include "scene/AllScenePathFind.h"
#include "scene/FollowRole.h"
#include "scene/PathFinding.h"
#include "scene/SceneHigh.h"
#include "scene/SceneMainData.h"
#include "scene/SkelMoveInShip.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/TableCache.gen.h"
#include "tools/DebugConsole.h"
#include "triggers/MainStoyrMgr.h"
#include "triggers/StoryAndAISystem.h"
#include "triggers/StoryAndAITriggerMgr.h"
#include "triggers/curve/CurveMgr.h"
#include "ui/ComponentMgr.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIManager.h"
#include "ui/widgets/ScreenTool.h"
#include "util/GameTime.h"
#include "util/GameTools.h"
#include "util/Loom.h"
#include "util/MonoTool.h"
#include "util/SensitiveMgr.h"
#include "util/StringTool.h"
#include "util/toolbox/GameMono.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Engine;
using farsail::engine::Log;
using farsail::engine::Ref;
using farsail::engine::SceneObject;

void GameBegin::OnCreate() {
    Init();
}

void GameBegin::Init() {
    ++initCalls;
    ScreenTool::Init();
    Config::LoadUserProfile();
    farsail::engine::ui::input::SetMultiTouchEnabled(false);
    // Without a login window placed in the scene, the object that carries this component serves as
    // the navigation root.
    SceneObject* navigationRoot = uiLogin != nullptr ? uiLogin.Get() : Owner();
    UIManager::InitNavigations(navigationRoot, true, -1);
    GameProcess::Instance().SetDebug();
    // Must stay ahead of SetFirstUI and LoadConifgJson: the reset clears HotMgr and MonoTool, so a
    // channel configuration read earlier or an end-of-frame callback queued earlier would be
    // exposed to that clearing.
    ReLoginClearData();
    EventTriggerListener::IsSceneChanging = false;
    Engine::Get().SetTargetFrameRate(Config::Frame());
    SetFirstUI();
    GameTools::GotoSceneName.clear();
    GameVersionSpace::HotMgr::Instance().LoadConifgJson();

    // Captured instead of the raw pointer, because each later step may run after a scene change
    // has destroyed this component. Every level of the chain tests it again, since time can pass
    // between any two of them.
    Ref<GameBegin> self(this);
    MonoTool::Instance().WaitEndFrame([self] {
        if (self == nullptr) {
            return;
        }
        self->GameSet();
        self->LoadServerRes([self] {
            if (self == nullptr) {
                return;
            }
            self->AssetLoadInit([self] {
                if (self == nullptr) {
                    return;
                }
                self->PreLoadPrefab([self] {
                    if (self != nullptr) {
                        self->Begin();
                    }
                });
            });
        });
    });
}

// Does nothing on a first start. The flag is not lowered here but in Begin, so if Init runs again
// before the chain has reached Begin, the whole reset is repeated and CheckIndex moves on once
// more.
void GameBegin::ReLoginClearData() {
    if (!GameTools::IsReLogin) {
        return;
    }
    Config::CheckIndex += 1;
    // Keeps CheckIndex cycling through 0 to 4: 3 becomes 4, and 4 becomes 5 and then wraps to 0.
    if (Config::CheckIndex > 4) {
        Config::CheckIndex = 0;
    }
    ClearSingle();
    GameProcess::Instance().ClearDonotDestory();
    // The script side is told only after the native singletons are cleared, Launch among them. A
    // failure is logged and the start-up goes on.
    farsail::Result<void> called = Launch::CallHotFixFun("ReLoginSetData", "MainCallFix", {});
    if (!called) {
        Log::Error("MainCallFix.ReLoginSetData: " + called.error());
    }
}

// Needs no component, hence static. A new singleton with per-login state has to be added here, or
// its data from the former login lives on into the next.
void GameBegin::ClearSingle() {
    UIManager::GoingToName.clear();                     // 1
    SceneMainData::Clear();                             // 2
    ComponentMgr::Instance().clear();                   // 3
    AssetLoadOld::Instance().clear();                   // 4
    GameVersionSpace::GameVersion::Instance().clear();  // 5
    GameVersionSpace::HotMgr::Instance().clear();       // 6
    SensitiveMgr::Instance().Clear();                   // 7
    GameMath::Instance().clear();                       // 8
    GameRuningData::Instance().clear();                 // 9
    PushEvent::Instance().clear();                      // 10
    AllScenePathFind::Instance().clear();               // 11
    CurveMgr::Instance().clear();                       // 12
    GuideManager::Instance().clear();                   // 13
    GuideMgr::Instance().clear();                       // 14
    ItemMgrMain::Instance().clear();                    // 15
    SceneHigh::Instance().clear();                      // 16
    SkelInShipMgr::Instance().clear();                  // 17
    TaskDataMain::Instance().clear();                   // 18
    UnLockMgr::Instance().clear();                      // 19
    MainStoyrMgr::Instance().clear();                   // 20
    StoryAndAISystem::Instance().clear();               // 21
    StoryAndAITriggerMgr::Instance().clear();           // 22
    // Cleared on its own as well, ahead of the table manager that holds it.
    TableMgr::Instance().NewBattleArrayTab.clear();     // 23
    TableMgr::Instance().clear();
    TableCache::Instance().clear();          // 24
    HotRote::Instance().clear();             // 25
    TaskData::Instance().clear();            // 26
    ActivityCenter::Instance().clear();      // 27
    AutoActive::Instance().clear();          // 28
    AutoActiveRedPoint::Instance().clear();  // 29
    GameMono::Instance().Clear();            // 30
    // Init relies on this happening before it queues its end-of-frame work on the same scheduler.
    MonoTool::Instance().Clear();            // 31
    ABData::Instance().Clear();              // 32
    AssetLoad::Instance().Clear();           // 33
    GameTime::Instance().Clear();            // 34
    Launch::Instance().Clear();              // 35
    FollowRole::Instance().Clear();          // 36
    Loom::Instance().Clear();                // 37
    MusicMgr::Instance().Clear();            // 38
    PathFinding::Instance().Clear();         // 39
    ServerMonoChat::Instance().Clear();      // 40
    ServerMonoPos::Instance().Clear();       // 41
    ServerMonoPushPos::Instance().Clear();   // 42
    CrossAreaAccessor::Instance().clear();   // 43
    // The two managers that stay but hold per-login state: the badge check registrations
    // and the activity timer's tick and affairs start afresh with the next login.
    HotCenter::Instance().ReLoginReset();
    ActivityTimer::Instance().ReLoginReset();
}

void GameBegin::SetFirstUI() {
    Engine& engine = Engine::Get();
    // Looked up only while unset, so a later run keeps the object found first.
    // GameProcess::SetDebug uses the same reference, and on a first run it can still be null
    // there, which is why the console is attached again below.
    if (GameTools::SingleGo == nullptr) {
        GameTools::SingleGo = engine.FindActive("Single");
    }
    const std::string scene = engine.ActiveSceneName();
    // GameProcess::ReLogin loads this scene to get back to the login, so it has to be set before
    // any re-login.
    SceneMainData::FirstSceneName = scene;
    // The scene name picks the script mode. "ScriptRunTime" leaves the hot-update switch as it
    // was, the two phone scenes set it off or on, and any other scene changes neither setting.
    if (scene == "ScriptRunTime") {
        Config::IsUseScriptRunTime = true;
    } else if (scene == "UILoginPhone") {
        Config::IsUseScriptRunTime = true;
        Config::SetIsOpenHot(false);
    } else if (scene == "UILoginPhoneHot") {
        Config::IsUseScriptRunTime = true;
        Config::SetIsOpenHot(true);
    }
    if (Config::IsHaveDebug && GameTools::SingleGo != nullptr) {
        GameTools::SingleGo->GetOrAddComponent<DebugConsole>();
    }
    // In Init this comes after GameProcess::SetDebug, so the log state that remains depends on
    // IsHaveDebug alone.
    Log::SetEnabled(Config::IsHaveDebug);

    Ref<GameBegin> self(this);
    // The canvas values are global and are set even if this component is gone by then; self is
    // needed only for the login window's anchor.
    MonoTool::Instance().WaitEndFrame([self] {
        GameRuningData& running = GameRuningData::Instance();
        SceneObject* canvas = Engine::Get().FindActive("UICanvas");
        auto* rect =
            canvas != nullptr ? farsail::engine::ui::RectTransform::Of(&canvas->GetTransform()) : nullptr;
        // Outside the supported screen range the canvas size is a fixed development size.
        // Otherwise it is measured, and the measured width also becomes DevelopMaxWidth: a canvas
        // 1600 wide sets both to 1600.
        if (ScreenTool::isOutMaxScreen) {
            running.CanvasSize = {ScreenTool::DevelopMaxWidth, ScreenTool::DevelopHeigh};
        } else if (ScreenTool::isOutMinScreen) {
            running.CanvasSize = {ScreenTool::DevelopMinWidth, ScreenTool::DevelopHeigh};
        } else if (rect != nullptr) {
            running.CanvasSize = rect->Size();
            ScreenTool::DevelopMaxWidth = running.CanvasSize.x;
        }
        if (rect != nullptr) {
            ScreenTool::DefaultWidth = rect->Size().x;
        }
        // Set in every case, even when no "UICanvas" was found and CanvasSize kept its former
        // value. The flag says that this step has run, not that a size was measured.
        running.isSetCanvasSize = true;
        if (self != nullptr && self->uiLogin != nullptr) {
            GameTools::SetAnchor(&self->uiLogin->GetTransform());
        }
    });
}

void GameBegin::GameSet() {
    Log::Info("游戏设置中");
    Engine::Get().App().sleepTimeout = farsail::engine::kSleepNever;
}

// Compares normalised paths before anything is deleted, because the removal is recursive.
// Normalising resolves ".." first, so "files/asset/../save" counts as "files/save" and is refused.
// The error_code overloads are used so that file system failures become a log line and false
// instead of an exception.
bool GameBegin::DeleteDownloadedBundles() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path persistent = fs::path(AssetPath::GetPersistentDataPath()).lexically_normal();
    const fs::path folder = fs::path(AssetPath::AssetBundlePath()).lexically_normal();
    fs::path expected = (persistent / "asset").lexically_normal();
    fs::path given = folder;
    // A trailing slash survives normalising and would make equal folders differ: "files/asset/"
    // has no file name part, so its parent "files/asset" is taken.
    if (!given.has_filename()) {
        given = given.parent_path();
    }
    if (!expected.has_filename()) {
        expected = expected.parent_path();
    }
    // An empty persistent path is refused too, since "asset" would then be relative to the working
    // directory.
    if (persistent.empty() || given != expected || !fs::is_directory(persistent, ec)) {
        Log::Error("资源目录不在存储目录里, 不删除: " + folder.string());
        return false;
    }
    // Looks at the entry itself without following a link, so a dangling link still counts as
    // present and is removed. A folder that does not exist is a success.
    const fs::file_status status = fs::symlink_status(given, ec);
    if (status.type() == fs::file_type::not_found) {
        return true;
    }
    // remove_all removes links themselves and never descends through them.
    fs::remove_all(given, ec);
    if (ec) {
        Log::Error("删除资源目录失败: " + given.string() + " " + ec.message());
        return false;
    }
    return true;
}

// Tries the resource update and, on failure reason 0, once more from a clean state. Any other
// reason returns without calling the callback from here.
void GameBegin::LoadServerRes(Action callback) {
    Log::Info("资源同步中");
    // Shared, so the first attempt and the delayed retry end in the same completion function.
    auto done = std::make_shared<Action>([callback] {
        Log::Info("资源同步完成1");
        if (callback) {
            callback();
        }
    });
    Ref<GameBegin> self(this);
    auto fail = [self, done](int reason) {
        if (reason != 0) {
            return;
        }
        // The result is not used: the retry follows even when the folder was refused or could not
        // be removed. The in-memory bundle data is cleared with it, so the managers do not keep
        // entries for deleted files.
        DeleteDownloadedBundles();
        AssetLoad::Instance().Clear();
        ABData::Instance().Clear();
        GameVersionSpace::HotMgr::Instance().clear();
        // Gives the retry a two second delay. If the component disappears meanwhile, the chain
        // ends here and callback is not called.
        MonoTool::Instance().Wait(2.0f, [self, done] {
            if (self == nullptr) {
                return;
            }
            // The empty failure handler limits this to a single retry; a second failure does not
            // come back to this function.
            GameVersionSpace::HotMgr::Instance().Init(farsail::boot::TransformRef(self->Owner()),
                                                      [done] { (*done)(); }, {});
        });
    };
    GameVersionSpace::HotMgr::Instance().Init(
        farsail::boot::TransformRef(Owner()), [done] { (*done)(); }, fail);
}

void GameBegin::AssetLoadInit(Action callback) {
    ABData::Instance().PreLoad(callback);
}

// Loads nothing itself and calls on within the same call, so Begin follows directly on the end of
// AssetLoadInit.
void GameBegin::PreLoadPrefab(Action callback) {
    if (callback) {
        callback();
    }
}

void GameBegin::Begin() {
    Log::Info("开始游戏");
    // Stays true while an update prompt is open; it is lowered just before the login window opens.
    Config::isInGameBegin = true;
    // Ends the re-login: from here on, another Init skips the reset until the flag is raised
    // again.
    GameTools::IsReLogin = false;
    MusicMgr::Instance().Init(false);
    SensitiveMgr::Instance().Init();
    GameTools::AddSkelPos();
    Launch::Instance().Init();
    UIManager::GoingToName.clear();

    GameVersionSpace::HotMgr& hot = GameVersionSpace::HotMgr::Instance();
    const std::string appVersion = farsail::PlatformService<farsail::boot::ConfigHost>::Get().AppVersion();
    // Compares text, not version order, so any difference prompts: "1.0" against "1.0.0" does, and
    // so does an app newer than the store. An empty store version skips the check.
    if (!hot.StoreAppVersion.empty() && hot.StoreAppVersion != appVersion) {
        const std::string left = StringTool::ChangeTextStr("下次更新");
        const std::string right = StringTool::ChangeTextStr("前往更新");
        // The handler ignores which answer it gets, so each one leads to the store and then quits.
        // The login window is not opened on this path.
        if (hot.StoreAppForceUpdate) {
            UIManager::ShowSureWarn(
                StringTool::ChangeTextStr(
                    "新版本内容已开放更新，请务必前往更新新版本，否则将无法进入游戏！！！"),
                left, right,
                [](const std::string&) {
                    Config::JumpToStore();
                    Config::QuitGame();
                },
                {}, [] { TranTool::SetActive(UIManager::TipMask.Get(), false); });
            return;
        }
        Ref<GameBegin> self(this);
        UIManager::ShowWarn(
            StringTool::ChangeTextStr("新版本内容已开放更新，请尽快前往更新新版本哦！！！"), left, right,
            [self](const std::string& answer) {
                // Only "1" leaves for the store. Every other answer continues the login, provided
                // the component still exists when the player answers.
                if (answer == "1") {
                    Config::JumpToStore();
                    Config::QuitGame();
                    return;
                }
                Config::isInGameBegin = false;
                if (self != nullptr) {
                    self->OpenLoginWindow();
                }
            },
            [](SceneObject*) {
                SceneObject* tipShow = UIManager::TipShow.Get();
                farsail::engine::Transform* mask =
                    tipShow != nullptr ? tipShow->GetTransform().Find("mask") : nullptr;
                TranTool::SetActive(mask != nullptr ? &mask->Owner() : nullptr, false);
            });
        return;
    }
    Config::isInGameBegin = false;
    OpenLoginWindow();
}

void GameBegin::OpenLoginWindow() {
    // On the loading window there is no scene-placed login to fill, so the window manager opens
    // one by name. Otherwise uiLogin, which may be null, is handed to the script host.
    if (Owner() != nullptr && Owner()->Name() == "UILoadRes") {
        UIManager::OpenUI("UILogin", "", {});
        return;
    }
    Launch::InitUI(farsail::boot::TransformRef(uiLogin.Get()), "UILogin", "", {});
}
