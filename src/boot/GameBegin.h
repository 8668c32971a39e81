#pragma once
// GameBegin: carries the client from the login scene to the login window. It sits on the
// login scene's start-up object, or on the resource loading window "UILoadRes" (then the
// resource update shows its progress there and the login window opens through the window
// manager).
//
// Init runs when the component wakes and whenever the lost-connection retry asks: screen,
// profile, input, window manager, debug switches, the re-login reset when a re-login is
// flagged, script mode by the scene's name, the channel read again; at the end of the frame
// the chain GameSet -> LoadServerRes -> AssetLoadInit -> PreLoadPrefab -> Begin, each
// step calling the next exactly once. Begin starts audio, the word filter, the skeleton
// anchor table and the script host, checks the store version and opens "UILogin".
// Main thread only.
#include <functional>

#include "platform/engine/Object.h"

class GameBegin : public farsail::engine::Copyable<GameBegin> {
public:
    using Action = std::function<void()>;

    // The login window placed in the scene; may be missing.
    farsail::engine::Ref<farsail::engine::SceneObject> uiLogin;

    void Init();
    void ReLoginClearData();
    // The re-login reset of the singletons and caches, in its fixed order.
    static void ClearSingle();
    void SetFirstUI();
    void GameSet();
    void LoadServerRes(Action callback);
    void AssetLoadInit(Action callback);
    void PreLoadPrefab(Action callback);
    void Begin();

    // Deletes the downloaded bundle folder (AssetPath::AssetBundlePath) with its content,
    // only when it is the folder "asset" directly inside the persistent folder; links in
    // it are removed, never followed. False (logged) when it is not that folder.
    static bool DeleteDownloadedBundles();

    // Runs of Init on this component.
    int initCalls = 0;

protected:
    void OnCreate() override;

private:
    void OpenLoginWindow();
};
