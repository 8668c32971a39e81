// Pop-up windows of the window manager: opening with the skin chain and the gate, the
// reveal and the depth update, closing, and embedded windows.
#include <algorithm>

#include "boot/Launch.h"
#include "data/AllValueData.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_OurTemp.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "features/guides/GuideManager.h"
#include "features/guides/GuideMgr.h"
#include "features/guides/UnLockMgr.h"
#include "platform/base/Concat.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "resources/MusicMgr.h"
#include "scene/JoystickController.h"
#include "scene/SceneData.h"
#include "scene/SceneMainData.h"
#include "scene/SceneMove.h"
#include "tools/GameLog.h"
#include "ui/BaseBehaviour.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIDepth.h"
#include "ui/UIManager.h"
#include "ui/UIToolMain.h"
#include "util/GameTools.h"
#include "util/MonoTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Log;
using farsail::engine::Vec3;

namespace {
// OpenTip closes this pop-up before it handles any new request, and CloseTip closes it along with
// any other pop-up.
constexpr const char* kPropFromTip = "UIPropFromTip";
constexpr const char* kFashionTip = "UIGetNewFashionTip";
constexpr const char* kAwardTip = "UIAwardNorTip";

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Removes the first match only, which is enough because OpenTip refuses a name that is already
// listed. An absent name changes nothing.
void EraseName(std::vector<std::string>& names, const std::string& name) {
    auto found = std::find(names.begin(), names.end(), name);
    if (found != names.end()) {
        names.erase(found);
    }
}

const char* FlagText(bool flag) {
    return flag ? "True" : "False";
}

// Every link of the data tree is tested, so null means that some part of it is not there yet. The
// shared pointer keeps the list alive while the caller walks it.
std::shared_ptr<farsail::TreeList<TreeData::Awardsone>> Awards() {
    const auto& root = AllValueData::Instance().rootData;
    if (!root || !root->Our() || !root->Our()->Temp()) {
        return nullptr;
    }
    return root->Our()->Temp()->Awards();
}

// An award with Id 5001 and RealTime 7200 gives "5001_7200".
std::string SkinParam(const TreeData::Awardsone& award) {
    return farsail::Format(award.Id()) + "_" + farsail::Format(award.RealTime());
}

// Runs `then` after the callback that was there.
UIManager::CloseCallback Chain(UIManager::CloseCallback first, std::function<void()> then) {
    // Only `first` gets the close result. Chains nest, so adding A and then B to a callback runs
    // the callback, then A, then B.
    return [first = std::move(first), then = std::move(then)](const std::string& result) {
        if (first) {
            first(result);
        }
        then();
    };
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Opening
// ---------------------------------------------------------------------------

void UIManager::SkinChain(std::string& name, std::string& param, CloseCallback& callback) {
    // Rewrites name, param and callback in place. OpenTip calls it before the lock gate and the
    // duplicate test, so both judge the window that will really open.
    const bool award = name == kAwardTip || name == "UIRechargeAwardTip";
    if (!award && name != kFashionTip) {
        // ShowFashion remembers the skins already shown or queued during a run of award pop-ups. A
        // request for any other window ends the run, after which the same skins qualify again.
        ShowFashion.clear();
        return;
    }
    auto awards = Awards();
    if (!awards) {
        return;
    }
    // An entry qualifies when it is one of the three skin kinds, has an EndTime of 0 and has not
    // been taken in this run. The last condition keeps the chain from showing a skin twice.
    auto qualifies = [](const TreeData::Awardsone& entry) {
        const std::string kind = UIToolMain::GetCheckIconTypeName(entry.Id());
        return (kind == "主角皮肤" || kind == "英雄皮肤" || kind == "船皮肤") && entry.EndTime() == 0 &&
               std::find(ShowFashion.begin(), ShowFashion.end(), entry.Id()) == ShowFashion.end();
    };
    // The follow-up goes through OpenTip and so enters SkinChain again under the skin pop-up's
    // name. Each skin pop-up thereby queues the next one, which is why the loops below stop after
    // queuing a single follow-up.
    auto openLater = [](std::string skinParam) {
        return [skinParam = std::move(skinParam)] { OpenTip(kFashionTip, skinParam); };
    };
    if (!award) {
        for (size_t i = 0; i < awards->size(); ++i) {
            std::shared_ptr<TreeData::Awardsone> entry = (*awards)[i];
            if (entry && qualifies(*entry)) {
                // Noted now rather than when the skin is shown, so that the next pass through
                // SkinChain skips it and moves on to the one after.
                ShowFashion.push_back(entry->Id());
                callback = Chain(std::move(callback), openLater(SkinParam(*entry)));
                break;
            }
        }
        return;
    }
    // The first qualifying skin takes the place of the award pop-up and the second is queued
    // behind it. With skins A, B and C in the list, A opens, B follows when A closes, and opening
    // B queues C.
    bool turned = false;
    for (size_t i = 0; i < awards->size(); ++i) {
        std::shared_ptr<TreeData::Awardsone> entry = (*awards)[i];
        if (!entry || UIToolMain::CheckGetPropType(entry->Id()) == "临时buff道具" || !qualifies(*entry)) {
            continue;
        }
        ShowFashion.push_back(entry->Id());
        if (!turned) {
            turned = true;
            name = kFashionTip;
            param = SkinParam(*entry);
            continue;
        }
        callback = Chain(std::move(callback), openLater(SkinParam(*entry)));
        break;
    }
    // One skin among other awards: the award list shows again after the skin.
    if (turned && ShowFashion.size() == 1 && awards->size() >= 2) {
        // The list is read again at closing time because it may have changed by then. The reopened
        // award pop-up is not turned into the skin once more, since that skin is already in
        // ShowFashion.
        callback = Chain(std::move(callback), [] {
            auto now = Awards();
            if (now && !now->empty()) {
                OpenTip(kAwardTip, "", {});
            }
        });
    }
}

// Passing false keeps the pop-up out of FullNames, so the window behind it stays visible.
void UIManager::OpenTipNoHaveBig(const std::string& name, const std::string& param, CloseCallback callback,
                                 ObjectAction over, Action fadeoutcallback) {
    OpenTip(name, param, std::move(callback), std::move(over), std::move(fadeoutcallback), false);
}

void UIManager::OpenTip(const std::string& tipName, const std::string& tipParam, CloseCallback callback,
                        ObjectAction over, Action fadeoutcallback, bool isFullTip) {
    if ((tipName == "UIPayMainTip" || tipName == "UIRechargeMain") && !SceneMainData::canRecharge) {
        return;
    }
    if (Contains(OpenTipNames, kPropFromTip)) {
        // This also covers a request for the same pop-up: the old one is closed first, so the new
        // request is not refused as already listed. During a running change the close does
        // nothing, and the request itself is turned away further down.
        CloseTip("", kPropFromTip, {}, true, true);
    }
    std::string name = tipName;
    std::string param = tipParam;
    SkinChain(name, param, callback);

    auto gate = UnLockMgr::Instance().UINeedLock.find(name);
    if (gate != UnLockMgr::Instance().UINeedLock.end() && param != "21" &&
        !UnLockMgr::IsUIOpenSystem(gate->second)) {
        // LockDesc is called without arguments, so the lock's id has to be stored before the call.
        // The requested pop-up does not open, and its callbacks are dropped.
        SceneMainData::LockId = gate->second;
        farsail::Result<void> shown = Launch::CallHotFixFun("LockDesc", "MainCallFix", {});
        if (!shown) {
            Log::Error("MainCallFix.LockDesc: " + shown.error());
        }
        return;
    }
    if (!SceneMainData::ForceOpenTip.empty()) {
        WaitForceOpenUI = true;
    }
    if (GoingToName == name) {
        return;
    }
    if (EventTriggerListener::IsUIChanging) {
        Log::Info("正在打开");
        return;
    }
    // Names must be unique in the list, because FindTip, CloseTip and tipRequests identify a
    // pop-up by nothing but its name.
    if (Contains(OpenTipNames, name)) {
        return;
    }
    PlayWindowMusic(name);
    Log::Info(std::string("EventTriggerListener.IsUIChanging :") +
              FlagText(EventTriggerListener::IsUIChanging));
    // The number identifies this one opening. It is kept in tipRequests and in the delayed call,
    // so TipCreated can tell whether a later opening has taken over the same name.
    const std::uint64_t change = TakeChange();
    // Stays true until TipCreated has made or dropped the object. Meanwhile CloseTip must not take
    // a listed name without an object for a lost pop-up.
    isLastOpenBigTip = true;
    isLastOpenTip = true;
    // There is a single slot, so each accepted opening replaces the fade-out callback of the one
    // before, even with an empty one.
    FadeOutCallBack = std::move(fadeoutcallback);

    // The template load completes inside the call, so the sound and the log line may come first.
    MusicMgr::Instance().PlaySound(4);
    if (GameTools::isOpenLog) {
        GameLog::Log("跳转弹窗名字:" + name);
    }
    farsail::engine::Ref<farsail::engine::Template> prefab = WindowTemplate(name);
    if (!prefab) {
        isLastOpenBigTip = false;
        return;
    }
    // Listed before the object exists, so a second request in the same frame is refused and
    // CloseAllTip can cancel this one by clearing the list.
    OpenTipNames.push_back(name);
    tipRequests[name] = change;
    // `mutable` lets the two callbacks be moved out of the closure; in a const closure std::move
    // would only copy them. The template is kept as a Ref and looked up when the call runs, so it
    // may be null by then.
    MonoTool::Instance().WaitEndFrame([name, change, prefab, param, callback = std::move(callback),
                                       over = std::move(over), isFullTip]() mutable {
        TipCreated(name, change, prefab.Get(), param, std::move(callback), std::move(over), isFullTip);
    });
}

void UIManager::TipCreated(const std::string& name, std::uint64_t change, farsail::engine::Template* prefab,
                           const std::string& param, CloseCallback callback, ObjectAction over,
                           bool isFullTip) {
    // Opened again after a CloseAllTip in the same frame: the later opening owns the listed
    // name and the change it started, and only its object is made. This one leaves both.
    if (auto latest = tipRequests.find(name); latest != tipRequests.end() && latest->second != change) {
        // Say the first opening took number 7 and a later one of the same name took 8. The first
        // delayed call finds 8 in tipRequests and leaves here; the second finds its own number and
        // makes the object.
        return;
    }
    GameObject* layer = TipShow.Get();
    // A pop-up closed before its object exists (CloseAllTip in the frame its template
    // arrived) is not made either: made late it would carry no listed name, so no close
    // could reach it, and a full-screen one would hide the window for good.
    if (EventTriggerListener::IsSceneChanging || prefab == nullptr || layer == nullptr ||
        !Contains(OpenTipNames, name)) {
        // The pop-up is not made: its name and the change it started go with it. When the lock
        // was let go meanwhile and another change began, the lock is that one's.
        EraseName(OpenTipNames, name);
        DropChange(change);
        isLastOpenBigTip = false;
        return;
    }
    GameObject* copy = prefab->Instantiate(&layer->GetTransform());
    copy->GetTransform().SetLocalPosition(Vec3{0, 0, 0});
    copy->GetTransform().SetLocalEulerAngles(Vec3{0, 0, 0});
    // FindTip compares object names with listed names, so the copy must carry the plain one:
    // "UIInputTip(Clone)" becomes "UIInputTip". With the suffix left on, no close could find the
    // object.
    std::string plain = copy->Name();
    if (size_t at = plain.find("(Clone)"); at != std::string::npos) {
        plain.erase(at, 7);
    }
    copy->SetName(plain);
    // The copy stays hidden until TipRevealed switches it on, after its depth and the shade are
    // set.
    copy->SetActive(false);
    // UpdateDepth and TipRevealed work on ChooseTip, so it has to point to the new copy before
    // anything can reveal it.
    ChooseTip = copy;
    std::shared_ptr<BaseBehaviour> ui = InitUI(copy, param, std::move(callback));
    isLastOpenBigTip = false;
    if (over) {
        over(copy);
    }
    if (isFullTip) {
        // The window behind is hidden for as long as at least one name is in FullNames.
        // ShowCurrentWhenNoFullTip brings it back after the last one is erased.
        FullNames.push_back(name);
        TranTool::SetActive(CurrentGo.Get(), false);
    }
    if (!ui) {
        // Nothing would ever reveal a pop-up without logic: show it now.
        Log::Error("弹窗没有逻辑类,直接显示:" + name);
        FadeOut();
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Reveal and depth
// ---------------------------------------------------------------------------

bool UIManager::JudgeHideMask() {
    // Tells whether the shade should move to the top pop-up, and remembers that pop-up in lastName
    // when it does. Asking can therefore change the next answer: with lastName "UIBagMain" and
    // kPropFromTip on top the first call returns true, and a second returns false because lastName
    // is now kPropFromTip.
    const std::string top = OpenTipNames.empty() ? std::string() : OpenTipNames.back();
    if ((top == "UIActivePropFromTip" || top == kPropFromTip) && lastName != "UIBagMain") {
        return false;
    }
    lastName = top;
    return true;
}

void UIManager::UpdateDepth(bool reveal) {
    GameObject* top = ChooseTip.Get();
    farsail::engine::ui::Canvas* shade = TipMaskDepth.Get();
    if (top == nullptr || shade == nullptr) {
        return;
    }
    // The count already includes the top pop-up. With two open, the shade goes to the layer "Tip3"
    // and the pop-up gets depth 3.
    const int32_t n = TipCount();
    if (JudgeHideMask()) {
        shade->SetOverrideSorting(true);
        shade->SetSortingLayerName("Tip" + farsail::Format(n + 1));
    }
    top->GetOrAddComponent<UIDepth>()->SetDepthLayout(n + 1);
    // Nested depth components, inactive ones included, are set only at the reveal. When a close
    // brings a lower pop-up back to the top, just its root is set again.
    if (reveal) {
        for (UIDepth* depth : top->GetComponentsInChildren<UIDepth>(true)) {
            depth->SetDepthLayout(n + 1);
        }
    }
}

void UIManager::TipRevealed(Action callback) {
    GameObject* mask = TipMask.Get();
    GameObject* top = ChooseTip.Get();
    if (mask == nullptr || top == nullptr) {
        // With nothing to reveal, the change must still end here, or every later opening and
        // closing would be refused. The callback does not run.
        EventTriggerListener::IsUIChanging = false;
        return;
    }
    UpdateDepth(true);
    mask->SetActive(true);
    // The order of these two calls matters: the shade goes last first, then the pop-up, which
    // leaves the shade directly before the pop-up among the siblings.
    mask->GetTransform().SetAsLastSibling();
    top->GetTransform().SetAsLastSibling();
    top->SetActive(true);
    GuideMgr::Instance().ContinueBegin();
    GuideManager::Instance().ContinueGuide();
    // The change lasts until the end of the frame, so requests made during the reveal are still
    // refused. The flag is cleared before the callback, which may therefore open or close a pop-up
    // itself.
    MonoTool::Instance().WaitEndFrame([callback = std::move(callback)] {
        EventTriggerListener::IsUIChanging = false;
        if (callback) {
            callback();
        }
    });
}

// ---------------------------------------------------------------------------
// [SECTION] Closing
// ---------------------------------------------------------------------------

UIManager::GameObject* UIManager::FindTip(const std::string& name) {
    // Dying objects are skipped because a pop-up that was just closed can still hang under the
    // layer with the same name as its successor. Null means no live object, which is also the case
    // between OpenTip and TipCreated.
    GameObject* layer = TipShow.Get();
    if (layer == nullptr || name.empty()) {
        return nullptr;
    }
    Transform& parent = layer->GetTransform();
    for (int i = 0; i < parent.ChildCount(); ++i) {
        GameObject& child = parent.Child(i)->Owner();
        if (child.Name() == name && !child.Dying()) {
            return &child;
        }
    }
    return nullptr;
}

void UIManager::ShowCurrentWhenNoFullTip() {
    if (FullNames.empty()) {
        TranTool::SetActive(CurrentGo.Get(), true);
    }
}

void UIManager::CloseTip(Action callback) {
    CloseTip("", "", std::move(callback), true, true);
}

void UIManager::CloseTip(const std::string& str, const std::string& tipname, Action callback,
                         bool isUseCloseBack, bool closeTipMask) {
    // A close during a running change is dropped and `callback` does not run. This differs from
    // the case with no pop-up open, where it runs at once.
    if (EventTriggerListener::IsUIChanging) {
        Log::Info(farsail::Concat("EventTriggerListener.IsUIChanging:", FlagText(true)));
        return;
    }
    GoingToName.clear();
    if (TipCount() == 0) {
        Log::Info("没有可关闭的Tip");
        if (callback) {
            callback();
        }
        return;
    }
    // An empty tipname stands for the topmost pop-up. The name is copied because the list entry it
    // comes from is erased below.
    const std::string name = tipname.empty() ? OpenTipNames.back() : tipname;
    // The comparison with kPropFromTip ends the recursion: the inner call closes that pop-up
    // itself and does not come back here.
    if (name != kPropFromTip && Contains(OpenTipNames, kPropFromTip)) {
        CloseTip("", kPropFromTip, {}, true, true);
    }
    StopMusByClose(name);
    // The name leaves both lists before the object is closed, so a close callback that opens a
    // pop-up, even the same one, already sees the new state.
    EraseName(OpenTipNames, name);
    if (Contains(FullNames, name)) {
        EraseName(FullNames, name);
        ShowCurrentWhenNoFullTip();
    }
    if (name == "UIStory") {
        if (GuideManager::Instance().nowCsvFile == "unionGuide") {
            GuideManager::Instance().continueGuide = false;
        }
        SceneNpcData::StopLookAt();
    }
    MusicMgr::Instance().PlaySound(5);
    if (GameObject* closing = FindTip(name)) {
        Launch::CloseUI(closing, name, str, isUseCloseBack);
    }

    // A pop-up below whose object is gone is dropped, so the shade follows the real top. But
    // while a pop-up is being opened (a close callback may open one), the top is that one,
    // whose object is made only at the end of the frame: it stays, and its reveal raises it.
    while (TipCount() > 0 && !isLastOpenBigTip && FindTip(OpenTipNames.back()) == nullptr) {
        // With A, B and C listed, closing C while B has no object drops B as well and makes A the
        // top. The name is copied because pop_back destroys the entry.
        const std::string lost = OpenTipNames.back();
        Log::Error("弹窗对象已不存在:" + lost);
        OpenTipNames.pop_back();
        if (Contains(FullNames, lost)) {
            EraseName(FullNames, lost);
            ShowCurrentWhenNoFullTip();
        }
    }
    if (TipCount() > 0) {
        GameObject* top = FindTip(OpenTipNames.back());
        ChooseTip = top;
        if (top == nullptr) {
            // The new top is still being made: its reveal sets the shade and the layers, and
            // the close ends here, without `callback`.
            return;
        }
        UpdateDepth(false);
        top->GetTransform().SetAsLastSibling();
        for (auto* canvas : top->GetComponentsInChildren<farsail::engine::ui::Canvas>(false)) {
            canvas->SetOverrideSorting(true);
        }
        if (OpenTipNames.back() == "UIMpvpMiddle") {
            TranTool::SetActive(TipMask.Get(), false);
        }
    } else {
        // From here on CloseUIOrTip goes back a window instead of closing a pop-up.
        isLastOpenTip = false;
        ChooseTip = {};
        // A caller that passes false keeps the shade on although no pop-up is left.
        if (closeTipMask) {
            TranTool::SetActive(TipMask.Get(), false);
        }
        if (JoystickController* stick = JoystickController::Instance()) {
            stick->isCickDown(false);
        }
        if (JoystickController5300* stick = JoystickController5300::Instance()) {
            stick->isCickDown(false);
        }
    }
    // Runs last, when the lists, the shade and the depth are settled, so it sees the final state
    // and may open the next pop-up.
    if (callback) {
        callback();
    }
}

void UIManager::CloseUIOrTip(Action callback) {
    if (isLastOpenTip) {
        CloseTip(std::move(callback));
    } else {
        UIBack("", std::move(callback));
    }
}

void UIManager::CloseAllTip() {
    // The scene parts are restored before the shade is tested, so this happens even when there is
    // no shade. Unlike CloseTip, this method does not wait for a running change; TipCreated deals
    // with an opening that is cancelled this way.
    if (SceneMove* view = SceneMove::Instance()) {
        view->SetActiveOpenUI(true);
        for (GameObject* part : {view->skelgrid.Get(), view->otherPlayer.Get()}) {
            if (part != nullptr && !part->ActiveSelf()) {
                part->SetActive(true);
            }
        }
    }
    if (TipMask.Get() == nullptr) {
        return;
    }
    StopMusByClose(GoingToName);
    GoingToName.clear();
    SceneMainData::isOpenRoleInfo = false;
    // Walks a copy, since closing an object may run code that changes OpenTipNames and would
    // invalidate the iteration.
    const std::vector<std::string> open = OpenTipNames;
    for (const std::string& name : open) {
        if (name == "UIBagMain") {
            SceneMainData::newProp.clear();
            SceneMainData::newEquip.clear();
            SceneMainData::newIns.clear();
        }
        if (GameObject* tip = FindTip(name)) {
            Launch::CloseUI(tip, name, "", false);
        }
        EraseName(FullNames, name);
        ShowCurrentWhenNoFullTip();
    }
    // An opening still waiting for the end of the frame no longer finds its name after this, and
    // TipCreated then makes no object for it.
    OpenTipNames.clear();
    TranTool::SetActive(TipMask.Get(), false);
    isLastOpenTip = false;
}

// Only forgets the pending target and hides the shade. The pop-up objects, OpenTipNames and
// FullNames stay as they are.
void UIManager::CloseAllOldTip() {
    GoingToName.clear();
    TranTool::SetActive(TipMask.Get(), false);
}

// ---------------------------------------------------------------------------
// [SECTION] Embedded windows
// ---------------------------------------------------------------------------

void UIManager::OpenTipIn(const std::string& name, GameObject* father, const std::string& param,
                          Action callback, Action refresh) {
    // An embedded window is never entered in OpenTipNames and takes no change number, so CloseTip
    // and CloseAllTip do not reach it. Its lifetime is tied to the parent it is placed under.
    if (father == nullptr) {
        return;
    }
    // Any child counts as the window being there already: `callback` runs at once, while param and
    // refresh go unused.
    if (father->GetTransform().ChildCount() > 0) {
        if (callback) {
            callback();
        }
        return;
    }
    farsail::engine::Ref<farsail::engine::Template> prefab = WindowTemplate(name);
    if (!prefab) {
        return;
    }
    // The parent may be destroyed before the end of the frame, so it is kept as a Ref and looked
    // up again there. If it or the template is gone, nothing is made and `callback` is dropped.
    farsail::engine::Ref<GameObject> holder = father;
    MonoTool::Instance().WaitEndFrame(
        [prefab, holder, param, callback = std::move(callback), refresh = std::move(refresh)]() mutable {
            farsail::engine::Template* t = prefab.Get();
            GameObject* parent = holder.Get();
            if (t == nullptr || parent == nullptr) {
                return;
            }
            GameObject* copy = t->Instantiate(&parent->GetTransform());
            // A copy with a RectTransform is placed relative to its anchors; any other copy goes
            // to the parent's origin.
            if (auto* rect = farsail::engine::ui::RectTransform::Of(copy)) {
                rect->SetAnchoredPosition(farsail::engine::Vec2{0, 0});
            } else {
                copy->GetTransform().SetLocalPosition(Vec3{0, 0, 0});
            }
            copy->SetActive(false);
            InitUI(copy, param, {}, std::move(callback), std::move(refresh));
        });
}
