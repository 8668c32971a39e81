#pragma once
// UIManager: the static window manager.
//
// Theory of operation
// - A window is a template under "Res/Prefab/UIPrefab/" named like its logic class. OpenUI
//   loads it, places a hidden copy under the interface root `Root` at the end of the
//   frame, has the script host bind its logic (InitUI) and pushes it on the back stack
//   `Cache`; the window's logic reveals it by calling FadeOut, which shows it and closes
//   the window it replaced ("UIMain" is only hidden). UIBack walks the stack down again,
//   re-creating a window from its template unless its object still lives.
// - A pop-up (OpenTip) opens over the current window under the pop-up layer `TipShow`;
//   its reveal (FadeOut with isLastOpenTip) lays the shade `TipMask` behind it and puts
//   both on the sorting layer "Tip" + (open pop-ups + 1). CloseTip hands the close result
//   to its logic and re-raises the one below. The names of the open pop-ups are
//   SceneMainData::OpenTipNames, oldest first.
// - While a window or pop-up change runs, EventTriggerListener::IsUIChanging is set; every
//   path releases it once it is over, also when a template is missing, when it arrives
//   during a scene change, or when the window has no logic class (the manager then
//   reveals it itself). Each change takes the lock with a serial of its own; a making that
//   is dropped releases the lock only while no later change holds it (the lock may be let
//   go from outside, by an error reply for one, and a new change begun in the same frame).
//   GoingToName keeps the target of the last request so a repeated request is ignored
//   until a back step, a pop-up close or CloseAllTip changes it.
// - The window layer drives the audio: the `uibgm` music of a window on opening and
//   interface sound 4, sound 5 and StopMusByClose on going back or closing a pop-up.
// - Dialogs and short-cuts (UIManager_dialogs.cpp) open named pop-ups with a parameter
//   text in a fixed shape and read their close results ("1" confirms, "0" is none).
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/OrderedMap.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/RectTransform.h"

class BaseBehaviour;
namespace TreeData {
class GiveTemp;
}
namespace farsail::engine {
class Template;
}
namespace farsail::engine::ui {
class Canvas;
class CanvasGroup;
}  // namespace farsail::engine::ui

class UIManager {
public:
    using GameObject = farsail::engine::SceneObject;
    using Transform = farsail::engine::Transform;
    using Node = farsail::engine::Ref<GameObject>;
    using Action = std::function<void()>;
    using CloseCallback = std::function<void(const std::string& result)>;
    using ObjectAction = std::function<void(GameObject*)>;

    // One entry of the back stack.
    class ViewData {
    public:
        std::string prefabName;  // template name of the window of this entry
        std::string backparam;   // carried for the window logic
        bool isOpenMoney = false;
        Node go;  // the window's object once another window was opened over it
    };

    // ---- windows and the back stack
    // The back stack, bottom first (back() is the current window); a new one at every
    // InitNavigations, missing before the first.
    static inline std::shared_ptr<std::vector<ViewData>> Cache;
    // The interface canvas; every window is a child of it.
    static inline Node Root;
    // The camera of the interface canvas "UICanvas"; missing until the interface has started.
    static inline farsail::engine::Ref<farsail::engine::ui::Camera> UICamera;
    // The world camera; missing until the interface has started.
    static inline farsail::engine::Ref<farsail::engine::ui::Camera> MainCamera;
    // The holder of talk bubbles over world-scene speakers, first child of Root; missing
    // until the interface has started.
    static inline farsail::engine::Ref<farsail::engine::ui::RectTransform> SceneTalkParent;
    // The current full window.
    static inline Node CurrentGo;
    // The root window after InitNavigations; later the hidden main window.
    static inline Node UIMain;
    // The template name of the current window ("" before the first one opens).
    static inline std::string OpenUIName;
    // Target of the last open or back request; "" when none.
    static inline std::string GoingToName;
    // The part after '#' and after '/' of the last OpenUI name.
    static inline std::string OpenIndex;
    static inline std::string OpenTipName;
    // Run once by the next FadeOut, before anything else.
    static inline Action FadeOutCallBack;
    // The last opening was a pop-up: FadeOut reveals the pop-up.
    static inline bool isLastOpenTip = false;
    // A named back request walks the stack down to that name.
    static inline bool isHaveReturnName = true;
    // Set by pop-up openings while forced pop-ups are queued; cleared by FadeOut.
    static inline bool WaitForceOpenUI = false;
    // CanvasSize has been measured once in this run.
    static inline bool isSetCanvasSize = false;
    // The channel runs the PC layout (set from the channel row by the table manager).
    static inline bool isPC = false;
    // Read and written by the window logic only.
    static inline bool FirstLogin = true;

    // ---- pop-up layer
    static inline Node TipShow;
    static inline Node TipMask;
    static inline farsail::engine::Ref<farsail::engine::ui::CanvasGroup> TipMaskCanvasGroup;
    static inline farsail::engine::Ref<farsail::engine::ui::Canvas> TipMaskDepth;
    // Open pop-ups that cover the whole screen; while any is open CurrentGo is hidden.
    static inline std::vector<std::string> FullNames;
    // The names of the open pop-up windows, oldest first; SceneMainData::OpenTipNames itself.
    static std::vector<std::string>& OpenTipNames;
    // The number of open pop-ups.
    static int32_t TipCount();

    // The waiting indicator ("CanvasWarn/wait"); may be missing.
    static inline Node wait;

    // ---- windows
    // Per-scene start: new back stack and pop-up list, the canvas and its camera, the
    // waiting text, the talk holder, the canvas size (measured once; below 100 units wide
    // it is (1334, 750)), the pop-up anchors and, with isAddMusic, the scene music.
    // `mainTabId` has no effect.
    static void InitNavigations(GameObject* go, bool isAddMusic = true, int32_t mainTabId = -1);
    // Root = "Canvas/UICanvas", else the object "UICanvas"; UICamera its canvas's camera.
    static void SetUICamera();
    static farsail::engine::Vec2 CanvasSize() { return _canvasSize; }
    static void CanvasSize(farsail::engine::Vec2 size) { _canvasSize = size; }
    // Opens a full window by name ("A#i", "B//A", "A/B" forms); `callback` runs when the
    // window is revealed.
    static void OpenUI(const std::string& name, const std::string& openparam = "", Action callback = {});
    // Loads a window template; at the end of the frame, unless a scene change runs, hands a
    // hidden copy under Root to `callback`. A missing template shows "功能开发中". A copy not
    // made ends the change under way at the call, unless a later change holds the lock.
    static void LoadPrefab(const std::string& name, ObjectAction callback);
    // The same at once, without the end-of-frame wait and the scene-change test.
    static void LoadOutPrefab(const std::string& name, ObjectAction callback);
    // Places `go` under `target` at the origin, scale 1, without "(Clone)", inactive.
    static void AddToPerent(GameObject* go, Transform* target);
    // Binds the window logic of `go`; `callback` and `refresh` are attached after BaseInit.
    static std::shared_ptr<BaseBehaviour> InitUI(GameObject* go, const std::string& pranm,
                                                 CloseCallback callback = {}, Action openCallBack = {},
                                                 Action refresh = {});
    // The reveal the logic of a freshly bound window calls; the two flags have no effect.
    static void FadeOut(Action callback = {}, bool isbackConnent = false, bool isShowGuide = true);
    static void FadeIn(Action callback);
    static void FadeOutByOpen(Action calback);
    // Goes back one window, or with a name down to that window (stopping at "UIMain" or at
    // the bottom entry).
    static void UIBack(const std::string& backname = "", Action callback = {});
    static void UIBack(Action callback);
    // Whether the player sees a main screen.
    static bool IsInMainUI();
    // Plays the active scene's music; `mainTabId` has no effect.
    static void AddMusicUI(int32_t mainTabId = -1);
    // Stops the `uibgm` music of a window left; the scene music when "UIMain" is on top.
    static void StopMusByClose(const std::string& name);

    // ---- pop-ups
    // Opens a pop-up: `callback` becomes its close callback, `over` gets its object right
    // after binding, `fadeoutcallback` runs at the start of its reveal, `isFullTip` hides the
    // current window while it is open.
    static void OpenTip(const std::string& name, const std::string& param = "", CloseCallback callback = {},
                        ObjectAction over = {}, Action fadeoutcallback = {}, bool isFullTip = false);
    static void OpenTipNoHaveBig(const std::string& name, const std::string& param = "",
                                 CloseCallback callback = {}, ObjectAction over = {},
                                 Action fadeoutcallback = {});
    // Closes the named pop-up, or the top one for "", handing `str` to its close callback
    // when isUseCloseBack; `closeTipMask` hides the shade when none remains. When the new top
    // is a pop-up still being made (its close callback opened it), the close ends there,
    // without `callback`.
    static void CloseTip(const std::string& str = "0", const std::string& tipname = "", Action callback = {},
                         bool isUseCloseBack = true, bool closeTipMask = true);
    static void CloseTip(Action callback);
    // The top pop-up when the last opening was one, otherwise one window back.
    static void CloseUIOrTip(Action callback);
    // Closes every open pop-up without close results; one whose object is not made yet (its
    // template arrived this frame) is then never made.
    static void CloseAllTip();
    // Empties GoingToName and hides the shade.
    static void CloseAllOldTip();
    // Whether the top pop-up may move the shade (records it as the last that did).
    static bool JudgeHideMask();
    // Loads a window template into the empty holder `father`; with a child already there
    // only `callback` runs.
    static void OpenTipIn(const std::string& name, GameObject* father, const std::string& param = "",
                          Action callback = {}, Action refresh = {});

    // ---- waiting indicator, dialogs and short-cuts (UIManager_dialogs.cpp)
    // Shows or hides the waiting indicator. Clears EventTriggerListener::IsCallingServer
    // in every case; with an indicator object, when hiding a reply of `messageName`
    // (not empty) slower than GameTools::ShowWaitMilliSeconds, records the slow
    // request with the slow-request report (its failures are ignored).
    static void Wait(bool bWait, const std::string& messageName = "", int32_t Milliseconds = 0);

    // The dialog "UIWarnTip", opened as a pop-up with the parameter "false_" + msc (one
    // button) or "true_" + msc (two buttons), with the captions: + "_" + left + "_" + right.
    // Texts go as given (callers translate them). ShowSureWarn writes msc to the error log
    // first, also when the dialog cannot open. Nothing opens while "UIActiveEyeQuickGame"
    // is the current window, while a window change runs, without the window layer, or
    // while the dialog is already open; then no callback ever runs. True when the dialog
    // opened; `callback` gets the close result ("1" on confirmation).
    static bool ShowSureWarn(const std::string& msc, CloseCallback callback);
    static bool ShowSureWarn(const std::string& msc, const std::string& leftBtnName,
                             const std::string& rightBtnName, CloseCallback callback, ObjectAction over = {},
                             Action fadeoutcallback = {});
    static bool ShowWarn(const std::string& msc, CloseCallback callback);
    static bool ShowWarn(const std::string& msc, const std::string& leftBtnName,
                         const std::string& rightBtnName, CloseCallback callback, ObjectAction over = {},
                         Action fadeoutcallback = {});
    // ShowWarn whose callback gets true only for the result "1".
    static bool ShowWarnBool(const std::string& msc, std::function<void(bool)> callback);

    // "UIInputTip"; `callback` gets the entered text.
    static void GetInputStr(CloseCallback callback);
    // "UIAwardNorTip", only when Our.Temp.Awards holds an award.
    static void CheckAward(CloseCallback callback);
    // "UIScreenShoot".
    static void ShowScreenShoot();
    // The filter pop-up "UISelectTip" over `_inDatas`; on close `fliteLst` gets flitLst for
    // the result "1", else an empty list.
    using FilterCallback = std::function<void(const std::vector<int32_t>& filter)>;
    static void OpenFilter(const farsail::OrderedMap<std::string, std::string>& _inDatas,
                           FilterCallback fliteLst);
    // flitLst = a new empty list.
    static void FilterInit();
    // The number picker "UIUseItemHaveSetNumTip" for the stamina item 300064 (ShowAddPs)
    // or `propid` (ShowAddById). A result of "0" (or one that is no number) sends nothing;
    // otherwise Our.Temp.Num = the result, Our.Temp.BagUseType = 3 and "Game/BagUse" goes
    // out with the item id. After its reply ShowAddPs runs `callback`; ShowAddById runs
    // ExploreData::OpenLog and then `callback` for the items 300076..300090, and nothing
    // more for other items.
    static void ShowAddPs(Action callback);
    static void ShowAddById(int32_t propid, const std::string& title, Action callback);
    // Does nothing.
    static void OpenServerOutTimeTip(const std::string& param, CloseCallback callback);

    // ---- notices
    // The gift notice "CanvasWarn/gift" for `data` (Our.Temp.GiveTemp): index 2 a skin, 1 a
    // blessing, 0 flowers; `callback` then gets the notice. Other players' texts are shown
    // without their rich-text tags. Any other index shows only the notice's "mask" and runs
    // no callback.
    static void ShowGift(int32_t index, const TreeData::GiveTemp& data,
                         std::function<void(Transform*)> callback = {});
    // The announcement bar "CanvasWarn/allnotice": scrolls descs[0]; when it has scrolled
    // through it is removed and the next one starts; hidden when none waits.
    static void ShowAllPeople();
    // False in the loading scene and while "UIGetNewHeroTip", "UIGetNewMgHeroTip" or
    // "UIPubDrawTip" is open.
    static bool ShowAllNotice();

    // Announcements waiting for the bar; the first is the one shown.
    static inline std::vector<std::string> descs;
    // An announcement is scrolling.
    static inline bool IsScrollPlay = false;
    // The input of the filter pop-up "UISelectTip".
    static inline farsail::OrderedMap<std::string, std::string> FliterTipUseDatas;
    // The filter's result, filled by the filter pop-up's logic.
    static inline std::vector<int32_t> flitLst;

    // Every Wait request, in order (the indicator's history).
    struct WaitCall {
        bool show = false;
        std::string messageName;
        int32_t milliseconds = 0;
    };
    static inline std::vector<WaitCall> waitCalls;

    // Forgets the recorded calls and resets the window state (the back stack, the current
    // and replaced windows, the pop-up anchors and lists, the names and flags above);
    // OpenTipNames, isPC and the canvas size stay.
    static void Clear();

private:
    static bool OpenWarnTip(const std::string& param, CloseCallback callback, ObjectAction over,
                            Action fadeoutcallback);
    static void UseItem(int32_t propid, const std::string& param, std::function<void(int32_t id)> after);
    static void PlayWindowMusic(const std::string& name);
    // Sets the change lock for a new change and returns its serial.
    static std::uint64_t TakeChange();
    // The end of `change` when its making is dropped: the lock is released unless a later
    // change holds it.
    static void DropChange(std::uint64_t change);
    // The window template of `name`; when it is missing the change is over: IsUIChanging is
    // released, "功能开发中" shown and null returned.
    static farsail::engine::Template* WindowTemplate(const std::string& name);
    static void SkinChain(std::string& name, std::string& param, CloseCallback& callback);
    static void TipRevealed(Action callback);
    static void UpdateDepth(bool reveal);
    static GameObject* FindTip(const std::string& name);
    static void TipCreated(const std::string& name, std::uint64_t change, farsail::engine::Template* prefab,
                           const std::string& param, CloseCallback callback, ObjectAction over,
                           bool isFullTip);
    static void ShowCurrentWhenNoFullTip();

    static inline farsail::engine::Vec2 _canvasSize{0, 0};
    static inline Node oldGo;
    static inline bool isLastOpenBigTip = false;
    // Every window or pop-up change the manager starts takes the change lock with the next
    // serial. A change belongs to the lock only while no later one has taken it: the lock
    // is free whenever a change is taken, so a later serial means this change was let go.
    static inline std::uint64_t changeSerial = 0;
    // Per listed name the serial of the latest opening that listed it, whose object alone is made.
    static inline std::unordered_map<std::string, std::uint64_t> tipRequests;
    static inline Node ChooseTip;
    static inline std::vector<int32_t> ShowFashion;
    static inline std::string lastName;
};
