#pragma once
// The points where the server value intake meets its neighbours: the task caches,
// the value handlers, the badge call into the scripts and the toast queue (the
// world scene's per-key hooks are SceneMainData's own, called directly). Each is a plain function slot so that the owning
// subsystem installs its own operation once it exists, and tests install
// recorders that see the order of the calls.
//
// An empty slot is skipped, except:
//   - valueHandler: empty runs the handler registry (AllValueData::SetOneData);
//   - callScript defaults to Launch::CallHotFixFun(function, "MainCallFix", {});
//   - showMessage defaults to the program's toast seam (lookups::PresentationOf().ShowToast)
//     with the text translated (StringTool::ChangeTextStr), as Msg.Show does,
//     or an information line while no toast host is installed.
// After SceneMainData's after-hook of a pair the intake makes the script call of that
// step itself: while the open full window (UIManager::OpenUIName) is "UIMain",
// "CheckSideTask" follows every applied pair, hooked key or not.
//
// A slot that fails (a returned error or a thrown exception) ends the intake like
// any other error of a pair. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/Result.h"

namespace farsail {

struct IntakeHooks {
    using PairHook = std::function<Result<void>(std::int32_t key, std::string_view value)>;

    // TaskData.RefreshTaskDataMain: rebuilds the task caches before a value lands.
    PairHook refreshTaskDataMain;
    // Stands in for the value handler of the key; empty: the handler registry
    // (AllValueData::SetOneData).
    PairHook valueHandler;
    // Calls a function of the scripts' "MainCallFix" with no arguments.
    std::function<Result<void>(const std::string& function)> callScript;
    // Msg.Show: translates and queues a toast.
    std::function<void(const std::string& text)> showMessage;

    // The installed hooks (the defaults above until something sets them).
    static IntakeHooks& Current();
    // Back to the defaults.
    static void Reset();
};

}  // namespace farsail
