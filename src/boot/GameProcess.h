#pragma once
// GameProcess: ties the application's lifecycle to the script assembly. A component on
// the carrier "Single" for the whole run (the re-login reset keeps it).
//
// Every frame it runs the scripts' hook UpdateEvent (when set), then maps the back key
// (escape) to "onBackPressed" of the current Android activity while Config::usingSDK is
// 1. Pause (both ways), focus (both ways) and quit ask the scripts to save ("Exit" of
// "MainCallFix"); the return from the background replays the music two frames later;
// quit also closes the push channel and sends the slow-request report. ReLogin is the
// native half of a re-login (see there). DonotDestoryGos lists the objects that survive
// scene loads until the next re-login (DonotDestroy adds them; ClearDonotDestory ends
// them). Main thread only.
#include <functional>
#include <vector>

#include "boot/SingleMono2.h"
#include "platform/engine/Object.h"

class GameProcess : public SingleMono2<GameProcess> {
public:
    // The scripts' per-frame hook; native code never sets it.
    std::function<void()> UpdateEvent;
    std::vector<farsail::engine::Ref<farsail::engine::SceneObject>> DonotDestoryGos;
    // Declared for the script assembly; not used.
    int beginTime = 0;

    // Does nothing; the script assembly calls it.
    void Init() {}
    // Adds the debug console to "Single" when Config::IsHaveDebugReal or IsHaveDebug is
    // set, and enables the engine log exactly then.
    void SetDebug();
    // "Exit" of "MainCallFix": the scripts save their state.
    void SaveData();
    // Destroys every listed object now, in order (gone ones are skipped), then empties the list.
    void ClearDonotDestory();

    // The native half of a re-login, in this order: the push channel closes, the world
    // scene's in-game flags clear, the request queue empties, the scheduler's running post
    // is disposed of, the server sender stops loading and its call routine stops, every
    // scheduler routine stops, and the scripts are asked to go back to the first scene
    // ("GotoSceneBase" towards SceneMainData::FirstSceneName).
    static void ReLogin();

    // Re-logins run since the start of the process (or the last Clear).
    static inline int reLoginCalls = 0;
    static void Clear() { reLoginCalls = 0; }

protected:
    void OnUpdate() override;
    void OnAppPause(bool paused) override;
    void OnAppFocus(bool focused) override;
    void OnAppQuit() override;
};

// Carried by a scene object that must survive scene loads until the next re-login: when it
// wakes it lists its object with GameProcess and marks it to survive loads.
class DonotDestroy : public farsail::engine::Copyable<DonotDestroy> {
protected:
    void OnCreate() override;
};
