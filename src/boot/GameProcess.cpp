/*
 * Handles what outlives a single scene: saving on application events, the Android back key,
 * objects kept across scene loads, and the way back to the login. Saving is left to the script
 * function "Exit", and returning to login means shutting down network and scheduled work before
 * the first scene is loaded.
 */
#include "boot/GameProcess.h"

#include "boot/Config.h"
#include "boot/ConfigHost.h"
#include "boot/Launch.h"
#include "net/CheckNetWorkLog.h"
#include "net/GameServerNetwork.h"
#include "net/ServerMono.h"
#include "net/SocketMgr.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/EventSystem.h"
#include "resources/MusicMgr.h"
#include "scene/SceneMainData.h"
#include "tools/DebugConsole.h"
#include "util/GameTools.h"
#include "util/MonoTool.h"
#include "util/TimeTool.h"

namespace {

// Failures end in the log and are not passed on, so shutdown and pause handling continue without
// the script side.
void CallMain(const char* fun) {
    farsail::Result<void> called = Launch::CallHotFixFun(fun, "MainCallFix", {});
    if (!called) {
        farsail::engine::Log::Error(std::string("MainCallFix.") + fun + ": " + called.error());
    }
}

}  // namespace

void GameProcess::SetDebug() {
    const bool debug = Config::IsHaveDebugReal || Config::IsHaveDebug;
    if (debug && GameTools::SingleGo != nullptr) {
        GameTools::SingleGo->GetOrAddComponent<DebugConsole>();
    }
    farsail::engine::Log::SetEnabled(debug);
}

void GameProcess::SaveData() {
    CallMain("Exit");
}

void GameProcess::ClearDonotDestory() {
    // Moved out first, so code that runs during destruction can touch the member list without
    // disturbing this loop.
    std::vector<farsail::engine::Ref<farsail::engine::SceneObject>> gos = std::move(DonotDestoryGos);
    DonotDestoryGos.clear();
    for (auto& go : gos) {
        farsail::engine::Engine::Get().DestroyImmediate(go.Get());
    }
}

void GameProcess::ReLogin() {
    ++reLoginCalls;
    farsail::engine::Log::Info("GameProcess.ReLogin: 重新登录");
    SocketMgr::Instance().CloseAndReset();
    SceneMainData::isInGame = false;
    SceneMainData::isInGamePlaying = false;
    GameServerNetwork::Init();
    MonoTool& scheduler = MonoTool::Instance();
    if (scheduler.www) {
        scheduler.www->Dispose();
    }
    ServerMono& sender = ServerMono::Instance();
    sender.set_isLoading(false);
    TimeTool::Stop(sender.CallIE);
    // Has to come before the scene change; routines that the change starts on this scheduler would
    // otherwise be stopped as well.
    scheduler.StopAllRoutines();
    SceneMainData::gotoSceneBase(SceneMainData::FirstSceneName);
}

void GameProcess::OnUpdate() {
    if (UpdateEvent) {
        // A copy: the hook may replace itself.
        std::function<void()> hook = UpdateEvent;
        hook();
    }
    // The key is forwarded only when usingSDK is 1.
    if (farsail::engine::ui::input::GetKeyDown("escape") && Config::usingSDK == 1) {
        farsail::PlatformService<farsail::boot::ConfigHost>::Get().CallActivity("onBackPressed");
    }
}

void GameProcess::OnAppPause(bool paused) {
    if (!paused) {
        MonoTool::Instance().WaitTwoFrame([] { MusicMgr::Instance().RePlayBgm(); });
    }
    // Runs on pause and on resume; only the music restart depends on the direction.
    SaveData();
}

void GameProcess::OnAppFocus(bool focused) {
    SaveData();
}

void GameProcess::OnAppQuit() {
    // Saves before the socket is closed, so the script's exit code runs ahead of the disconnect.
    SaveData();
    SocketMgr::Instance().CloseAndReset();
    CheckNetWorkLog::Instance().CallSer();
}

void DonotDestroy::OnCreate() {
    farsail::engine::SceneObject* self = Owner();
    // Enters the object in the list that ClearDonotDestory empties, so it survives scene loads but
    // not a re-login reset.
    GameProcess::Instance().DonotDestoryGos.emplace_back(self);
    GameTools::DontDestroyOnLoad(self);
}
