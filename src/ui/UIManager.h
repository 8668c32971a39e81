#pragma once
// UIManager: the window manager's static state and short-cuts.
//
// So far it holds what the rest of the client uses: the interface root, the name of
// the window being gone to, the open window and pop-ups, the PC layout flag, the two
// cameras, the waiting indicator and the confirmation dialog "UIWarnTip". The window
// table and the pop-up layer come with the window layer; until then a dialog opens
// only when the interface root exists, no window change runs and the quick-game
// window is not current, and an opened dialog is kept in `openTips` with its close
// callback, which whoever stands for the pop-up's logic (the tests) runs with the
// close result. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/RectTransform.h"

class UIManager {
public:
    using GameObject = farsail::engine::SceneObject;
    using CloseCallback = std::function<void(const std::string& result)>;

    // The interface root; the retry notice and the start-up object are its children.
    static inline farsail::engine::Ref<GameObject> Root;
    // The window being gone to; "" when none.
    static inline std::string GoingToName;
    // The template name of the open full window ("" before the first one opens).
    static inline std::string OpenUIName;
    // The names of the open pop-up windows, oldest first; the world scene's
    // SceneMainData::OpenTipNames itself (one list).
    static std::vector<std::string>& OpenTipNames;
    // The channel runs the PC layout (set from the channel row by the table manager).
    static inline bool isPC = false;
    // The camera of the interface canvas "UICanvas"; turns screen points into points of
    // interface rectangles. Missing until the interface has started.
    static inline farsail::engine::Ref<farsail::engine::ui::Camera> UICamera;
    // The world camera. Missing until the interface has started.
    static inline farsail::engine::Ref<farsail::engine::ui::Camera> MainCamera;
    // The layer that holds talk bubbles over world-scene speakers. Missing until the
    // interface has started.
    static inline farsail::engine::Ref<farsail::engine::ui::RectTransform> SceneTalkParent;
    // The waiting indicator ("CanvasWarn/wait"); may be missing.
    static inline farsail::engine::Ref<GameObject> wait;

    // Shows or hides the waiting indicator. Clears EventTriggerListener::IsCallingServer
    // in every case; with an indicator object, when hiding a reply of `messageName`
    // (not empty) slower than GameTools::ShowWaitMilliSeconds, records the slow
    // request with the slow-request report (its failures are ignored).
    static void Wait(bool bWait, const std::string& messageName = "", int32_t Milliseconds = 0);

    // The dialog "UIWarnTip" with one button ("false_" + msc) or with two captions
    // ("false_" + msc + "_" + left + "_" + right). msc goes to the error log first, also
    // when the dialog cannot open. True when the dialog opened; `callback` runs only
    // then, with the close result ("1" on confirmation).
    static bool ShowSureWarn(const std::string& msc, CloseCallback callback);
    static bool ShowSureWarn(const std::string& msc, const std::string& leftBtnName,
                             const std::string& rightBtnName, CloseCallback callback);

    // ---- what was asked, in order
    struct WaitCall {
        bool show = false;
        std::string messageName;
        int32_t milliseconds = 0;
    };
    static inline std::vector<WaitCall> waitCalls;
    struct OpenedTip {
        std::string name;   // "UIWarnTip"
        std::string param;  // the parameter text
        CloseCallback callback;
    };
    static inline std::vector<OpenedTip> openTips;

    // Forgets the recorded calls and resets the senders' state above (Root, GoingToName,
    // OpenUIName, wait); OpenTipNames and isPC stay.
    static void Clear();

private:
    static bool OpenTip(const std::string& name, const std::string& param, CloseCallback callback);
};
