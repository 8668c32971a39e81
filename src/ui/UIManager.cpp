/*
 * Runs the full-screen windows of a scene: it opens them from templates, reveals them, and walks
 * back through the ones opened before. InitNavigations prepares a scene by finding the root canvas
 * and starting the back stack. OpenUI takes the change lock, LoadPrefab makes a hidden copy at the
 * end of the frame, InitUI binds its logic, and FadeOut shows CurrentGo and closes or hides oldGo.
 * UIBack pops the stack and then follows the same path, or shows an object that still lives. The
 * steps share static state, so the order in which CurrentGo, oldGo and the lock are set matters.
 */
#include "ui/UIManager.h"

#include <algorithm>

#include "boot/GameRuningData.h"
#include "boot/Launch.h"
#include "features/guides/GuideManager.h"
#include "features/guides/GuideMgr.h"
#include "features/guides/UnLockMgr.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "resources/AssetLoadOld.h"
#include "resources/MusicMgr.h"
#include "scene/SceneMainData.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "ui/BaseBehaviour.h"
#include "ui/EventTriggerListener.h"
#include "ui/Msg.h"
#include "util/GameTools.h"
#include "util/MonoTool.h"
#include "util/StringTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Engine;
using farsail::engine::Log;
using farsail::engine::Vec2;
using farsail::engine::Vec3;

std::vector<std::string>& UIManager::OpenTipNames = SceneMainData::OpenTipNames;

namespace {
constexpr const char* kMainWindow = "UIMain";
constexpr const char* kClone = "(Clone)";

// Removes every occurrence, so "UIBag(Clone)(Clone)" becomes "UIBag" and the result can be used as
// a template name.
std::string WithoutClone(std::string name) {
    const std::string suffix = kClone;
    for (size_t at = name.find(suffix); at != std::string::npos; at = name.find(suffix)) {
        name.erase(at, suffix.size());
    }
    return name;
}

// Returns at least one part, so parts[0] exists even for an empty text, and a separator at the end
// gives an empty last part: "UIBag#" splits into "UIBag" and "".
std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t begin = 0;
    for (;;) {
        size_t at = text.find(separator, begin);
        parts.push_back(text.substr(begin, at == std::string::npos ? std::string::npos : at - begin));
        if (at == std::string::npos) {
            return parts;
        }
        begin = at + 1;
    }
}

std::string ActiveSceneName() {
    return Engine::Get().ActiveSceneName();
}

}  // namespace

int32_t UIManager::TipCount() {
    return static_cast<int32_t>(OpenTipNames.size());
}

// ---------------------------------------------------------------------------
// [SECTION] Scene start
// ---------------------------------------------------------------------------

void UIManager::SetUICamera() {
    Engine& engine = Engine::Get();
    GameObject* root = nullptr;
    if (GameObject* canvas = engine.FindActive("Canvas")) {
        if (Transform* child = canvas->GetTransform().Find("UICanvas")) {
            root = &child->Owner();
        }
    } else {
        root = engine.FindActive("UICanvas");
    }
    Root = root;
    GameTools::Root = root;
    farsail::engine::ui::Canvas* canvas =
        root != nullptr ? root->GetComponent<farsail::engine::ui::Canvas>() : nullptr;
    UICamera = canvas != nullptr ? canvas->worldCamera.Get() : nullptr;
}

void UIManager::InitNavigations(GameObject* go, bool isAddMusic, int32_t /*mainTabId*/) {
    Cache = std::make_shared<std::vector<ViewData>>();
    // Names left from the previous scene would keep TipCount above zero, and FadeOut would then
    // leave the shade on.
    OpenTipNames.clear();
    FullNames.clear();
    ChooseTip = {};
    oldGo = {};
    isLastOpenTip = false;
    isLastOpenBigTip = false;
    CurrentGo = go;
    UIMain = go;

    SetUICamera();
    GameObject* root = Root.Get();
    if (root != nullptr) {
        if (Transform* waitTran = root->GetTransform().Find("CanvasWarn/wait")) {
            wait = &waitTran->Owner();
            TranTool::SetText(waitTran, StringTool::ChangeTextStr("稍等一下哦...."), "text");
        }
        GameObject* talk = Engine::Get().CreateObject("SceneTalkParent", &root->GetTransform());
        auto* talkRect = talk->AddComponent<farsail::engine::ui::RectTransform>();
        talk->GetTransform().SetLocalPosition(Vec3{0, 0, 0});
        talk->GetTransform().SetLocalScale(Vec3{1, 1, 1});
        talk->GetTransform().SetAsFirstSibling();
        SceneTalkParent = talkRect;
    }
    MainCamera = farsail::engine::ui::Camera::Main();

    if (!isSetCanvasSize) {
        auto* rect = root != nullptr ? farsail::engine::ui::RectTransform::Of(root) : nullptr;
        _canvasSize = rect != nullptr ? rect->Size() : Vec2{0, 0};
        GameRuningData::Instance().CanvasSize = _canvasSize;
        isSetCanvasSize = true;
    }
    if (_canvasSize.x < 100) {
        _canvasSize = Vec2{1334, 750};
    }

    OpenUIName = go != nullptr ? go->Name() : std::string();

    Transform* tipShow = root != nullptr ? root->GetTransform().Find("TipShow") : nullptr;
    TipShow = tipShow != nullptr ? &tipShow->Owner() : nullptr;
    TipMask = {};
    TipMaskCanvasGroup = {};
    TipMaskDepth = {};
    if (tipShow != nullptr) {
        if (auto* image = tipShow->Owner().GetComponent<farsail::engine::ui::Image>()) {
            GameTools::grey = image->GetMaterial();
        }
        if (tipShow->ChildCount() > 0) {
            GameObject* mask = &tipShow->Child(0)->Owner();
            TipMask = mask;
            TipMaskCanvasGroup = mask->GetComponent<farsail::engine::ui::CanvasGroup>();
            TipMaskDepth = mask->GetComponent<farsail::engine::ui::Canvas>();
            // A press on the shade closes the top pop-up with the result "0", which is no
            // confirmation.
            EventTriggerListener::Get(mask)->onClick = [](GameObject*) { CloseTip("0", ""); };
        }
    }

    Cache = std::make_shared<std::vector<ViewData>>();
    // The scene's first window is the bottom entry, which UIBack never pops. Its object is left
    // out here; OpenUI records it once another window covers it.
    ViewData rootEntry;
    rootEntry.prefabName = WithoutClone(OpenUIName);
    Cache->push_back(rootEntry);

    // A new scene holds none of the old windows: no change of theirs is still under way.
    EventTriggerListener::IsUIChanging = false;
    if (isAddMusic) {
        AddMusicUI();
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Opening
// ---------------------------------------------------------------------------

void UIManager::PlayWindowMusic(const std::string& name) {
    // A window without a row in the table leaves the current music playing, and so does a missing
    // table.
    auto table = TableCache::Instance().uibgmTable();
    if (!table) {
        return;
    }
    for (const auto& [key, row] : *table) {
        if (row && row->UIName == name) {
            MusicMgr::Instance().PlayBgm(row->bgm);
        }
    }
}

void UIManager::OpenUI(const std::string& name, const std::string& openparam, Action callback) {
    // The unlock test comes before GoingToName is touched, so a window refused as locked can be
    // asked for again and explains itself each time.
    auto gate = UnLockMgr::Instance().UINeedLock.find(name);
    if (gate != UnLockMgr::Instance().UINeedLock.end() && !UnLockMgr::IsUIOpenSystem(gate->second)) {
        StringTool::LockDesc(gate->second, false);
        return;
    }
    if (GoingToName == name) {
        return;
    }
    GoingToName = name;
    if (EventTriggerListener::IsUIChanging) {
        Log::Info("正在打开");
        return;
    }
    ShowFashion.clear();
    TakeChange();
    FadeOutCallBack = std::move(callback);
    OpenIndex.clear();
    OpenTipName.clear();
    if (!Cache) {
        Cache = std::make_shared<std::vector<ViewData>>();
    }

    std::string window = name;
    // Set by the "B//A" form, which pushes an entry for B under A. From UIMain the stack becomes
    // UIMain, B, A; only UIMain receives CurrentGo, and going back from A creates B from its
    // template.
    bool coveredRecorded = false;
    if (name.find('#') != std::string::npos) {
        std::vector<std::string> parts = SplitAt(name, '#');
        window = parts[0];
        OpenIndex = parts[1];
    } else if (name.find("//") != std::string::npos) {
        std::string joined = name;
        joined.replace(joined.find("//"), 2, "#");
        std::vector<std::string> parts = SplitAt(joined, '#');
        // The covered window's object stays with its own entry, not with the one pushed here.
        if (!Cache->empty()) {
            Cache->back().go = CurrentGo;
        }
        ViewData below;
        below.prefabName = parts[0];
        Cache->push_back(below);
        window = parts[1];
        coveredRecorded = true;
    } else {
        std::vector<std::string> parts = SplitAt(name, '/');
        if (parts.size() > 1) {
            window = parts[0];
            OpenTipName = parts[1];
        }
    }

    PlayWindowMusic(window);
    MusicMgr::Instance().PlaySound(4);
    // The wanted window is already current: nothing is made, so nothing would reach FadeOut to
    // release the lock, and it is released here.
    if (OpenUIName == window) {
        EventTriggerListener::IsUIChanging = false;
        return;
    }
    EventTriggerListener::IsUIChanging = true;
    isLastOpenTip = false;
    if (GameTools::isOpenLog) {
        Log::Info("跳转界面名字:" + name);
    }
    LoadPrefab(window, [window, openparam, coveredRecorded](GameObject* copy) {
        OpenUIName = window;
        copy->SetActive(false);
        if (!Cache->empty() && !coveredRecorded) {
            // The entry still on top belongs to the window being covered; its object is noted so
            // that UIBack can show it again if it survives.
            Cache->back().go = CurrentGo;
        }
        // Both must be set before InitUI: the logic bound there calls FadeOut, which shows
        // CurrentGo and closes oldGo.
        oldGo = CurrentGo;
        CurrentGo = copy;
        std::shared_ptr<BaseBehaviour> ui = InitUI(copy, openparam);
        ViewData entry;
        entry.prefabName = copy->Name();
        copy->GetTransform().SetSiblingIndex(2);
        Cache->push_back(entry);
        if (!ui) {
            // Nothing would ever reveal a window without logic: show it now.
            Log::Error("界面没有逻辑类,直接显示:" + window);
            FadeOut();
        }
    });
}

std::uint64_t UIManager::TakeChange() {
    EventTriggerListener::IsUIChanging = true;
    return ++changeSerial;
}

// Suppose change 7 is waiting, the lock is let go from outside and change 8 starts: dropping 7
// finds the serial at 8 and leaves the lock to the newer change.
void UIManager::DropChange(std::uint64_t change) {
    if (change == changeSerial) {
        EventTriggerListener::IsUIChanging = false;
    }
}

farsail::engine::Template* UIManager::WindowTemplate(const std::string& name) {
    farsail::engine::Template* prefab = nullptr;
    // The result is read right after the call, so this relies on LoadUIPrefab running its callback
    // before it returns.
    AssetLoadOld::Instance().LoadUIPrefab(name, [&prefab](farsail::engine::Template* t) { prefab = t; });
    if (prefab == nullptr) {
        EventTriggerListener::IsUIChanging = false;
        Msg::Show("功能开发中");
    }
    return prefab;
}

void UIManager::LoadPrefab(const std::string& name, ObjectAction callback) {
    // A Ref rather than a raw pointer, since the template can go away during the wait; the
    // deferred code tests it again.
    farsail::engine::Ref<farsail::engine::Template> prefab = WindowTemplate(name);
    if (!prefab) {
        return;
    }
    // Read now, not at the end of the frame, when changeSerial may already belong to a later
    // change.
    const std::uint64_t change = changeSerial;
    MonoTool::Instance().WaitEndFrame([prefab, change, callback = std::move(callback)] {
        farsail::engine::Template* t = prefab.Get();
        if (EventTriggerListener::IsSceneChanging || t == nullptr) {
            // The scene is going away, or the template with it: the window is not made, and its
            // change is over, but not one that began after the lock was let go meanwhile.
            DropChange(change);
            return;
        }
        GameObject* root = Root.Get();
        GameObject* copy = t->Instantiate(root != nullptr ? &root->GetTransform() : nullptr);
        AddToPerent(copy, root != nullptr ? &root->GetTransform() : nullptr);
        if (callback) {
            callback(copy);
        }
    });
}

void UIManager::LoadOutPrefab(const std::string& name, ObjectAction callback) {
    // The callback is captured by reference, which holds only while the loader calls back before
    // returning. A missing template ends quietly, without a message and without touching the
    // change lock.
    AssetLoadOld::Instance().LoadUIPrefab(name, [&callback](farsail::engine::Template* t) {
        if (t == nullptr) {
            return;
        }
        GameObject* root = Root.Get();
        GameObject* copy = t->Instantiate(root != nullptr ? &root->GetTransform() : nullptr);
        AddToPerent(copy, root != nullptr ? &root->GetTransform() : nullptr);
        if (callback) {
            callback(copy);
        }
    });
}

void UIManager::AddToPerent(GameObject* go, Transform* target) {
    if (go == nullptr) {
        return;
    }
    go->SetName(WithoutClone(go->Name()));
    go->GetTransform().SetParent(target, false);
    go->GetTransform().SetLocalScale(Vec3{1, 1, 1});
    go->GetTransform().SetLocalPosition(Vec3{0, 0, 0});
    go->GetTransform().SetLocalEulerAngles(Vec3{0, 0, 0});
    go->SetActive(false);
}

std::shared_ptr<BaseBehaviour> UIManager::InitUI(GameObject* go, const std::string& pranm,
                                                 CloseCallback callback, Action openCallBack,
                                                 Action refresh) {
    GuideMgr::Instance().IsHaveOpenNewUI = true;
    // openCallBack goes into the binding itself, while the close and refresh callbacks are
    // attached afterwards, so logic that runs during the binding does not see them yet. With no
    // logic the result is null, those two are dropped, and OpenUI and UIBack reveal the window
    // themselves.
    std::shared_ptr<BaseBehaviour> ui = Launch::InitUI(go, "", pranm, std::move(openCallBack));
    if (ui) {
        ui->_CallBack = std::move(callback);
        ui->_Refresh = std::move(refresh);
    }
    return ui;
}

// ---------------------------------------------------------------------------
// [SECTION] Reveal
// ---------------------------------------------------------------------------

void UIManager::FadeOut(Action callback, bool /*isbackConnent*/, bool /*isShowGuide*/) {
    Log::Info("FadeOut");
    WaitForceOpenUI = false;
    if (FadeOutCallBack) {
        // Emptied before it runs, so a callback that leads to another FadeOut is not run twice,
        // and one stored during the call is not wiped afterwards.
        Action once = std::move(FadeOutCallBack);
        FadeOutCallBack = nullptr;
        once();
    }
    if (TipCount() == 0) {
        TranTool::SetActive(TipMask.Get(), false);
    }
    if (isLastOpenTip) {
        TipRevealed(std::move(callback));
        return;
    }
    if (GameObject* current = CurrentGo.Get()) {
        current->SetActive(true);
        GuideMgr::Instance().ContinueBegin();
        GuideManager::Instance().ContinueGuide();
    }
    GameObject* old = oldGo.Get();
    // The two are the same when a back step lands on the object already shown; closing it would
    // remove the window just revealed.
    if (old != nullptr && !(oldGo == CurrentGo)) {
        if (old->Name() != kMainWindow) {
            Launch::CloseUI(oldGo, old->Name(), "", false);
        } else {
            // The main window is only hidden, so the object recorded in its stack entry lives on
            // and UIBack can show it without loading.
            old->SetActive(false);
            UIMain = old;
        }
    }
    if (callback) {
        callback();
    }
    if (!isLastOpenBigTip) {
        MonoTool::Instance().WaitEndFrame([] { EventTriggerListener::IsUIChanging = false; });
    }
    oldGo = {};
    EventTriggerListener::IsUIChanging = false;
}

void UIManager::FadeIn(Action callback) {
    if (callback) {
        callback();
    }
}

void UIManager::FadeOutByOpen(Action calback) {
    if (calback) {
        calback();
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Back
// ---------------------------------------------------------------------------

void UIManager::UIBack(Action callback) {
    UIBack("", std::move(callback));
}

void UIManager::UIBack(const std::string& backname, Action callback) {
    if (GameObject* tipShow = TipShow.Get(); tipShow != nullptr && !tipShow->ActiveSelf()) {
        tipShow->SetActive(true);
    }
    OpenIndex.clear();
    // Saved before it is overwritten, because StopMusByClose needs the name of the window being
    // left.
    const std::string left = GoingToName;
    GoingToName = backname;
    if (!Cache || Cache->size() < 2 || EventTriggerListener::IsUIChanging) {
        if (callback) {
            callback();
        }
        return;
    }
    TakeChange();
    OpenUIName.clear();
    Log::Info(backname);
    MusicMgr::Instance().PlaySound(5);
    if (!backname.empty() && isHaveReturnName) {
        // The current entry is popped before any name is compared. With UIMain, A, B, C and the
        // name A, C and B go and A stays; a name not on the stack stops at UIMain or the bottom
        // entry.
        while (Cache->size() > 1) {
            Cache->pop_back();
            OpenUIName = Cache->back().prefabName;
            if (OpenUIName == kMainWindow || OpenUIName == backname) {
                break;
            }
        }
    } else {
        Cache->pop_back();
        OpenUIName = Cache->back().prefabName;
    }
    // Comes after the popping, since StopMusByClose looks at the new top of the stack to decide on
    // the scene music.
    StopMusByClose(left);

    GameObject* kept = Cache->back().go.Get();
    // No object lives for this entry, so the window is made anew, with an empty parameter. Its
    // entry is already on the stack and is not pushed again. The callback waits for the copy and
    // does not run if none is made.
    if (kept == nullptr) {
        Log::Info("返回界面(重新创建):" + OpenUIName);
        const std::string window = OpenUIName;
        LoadPrefab(window, [window, callback](GameObject* copy) {
            oldGo = CurrentGo;
            CurrentGo = copy;
            std::shared_ptr<BaseBehaviour> ui = InitUI(copy, "");
            if (callback) {
                callback();
            }
            if (!ui) {
                Log::Error("界面没有逻辑类,直接显示:" + window);
                FadeOut();
            }
        });
        return;
    }
    Log::Info("返回界面:" + kept->Name());
    oldGo = CurrentGo;
    kept->SetActive(true);
    CurrentGo = kept;
    isLastOpenTip = false;
    // The main window is bound again and its logic does the reveal; another window that still
    // lives is revealed directly.
    if (kept->Name() == kMainWindow) {
        if (!InitUI(kept, "")) {
            Log::Error("界面没有逻辑类,直接显示:" + kept->Name());
            FadeOut();
        }
    } else {
        FadeOut();
    }
    if (callback) {
        callback();
    }
}

void UIManager::StopMusByClose(const std::string& name) {
    if (auto table = TableCache::Instance().uibgmTable()) {
        for (const auto& [key, row] : *table) {
            if (row && row->UIName == name) {
                MusicMgr::Instance().StopBgm();
            }
        }
    }
    if (Cache && !Cache->empty() && Cache->back().prefabName == kMainWindow) {
        MusicMgr::Instance().PlaySceneChooseBgm(ActiveSceneName());
    }
}

bool UIManager::IsInMainUI() {
    // In a story scene the answer is true whatever is open; elsewhere one open pop-up is enough to
    // make it false.
    if (SceneMainData::isInSceneStory) {
        return true;
    }
    return (OpenUIName == kMainWindow || OpenUIName == "UIAceBattleMain" ||
            OpenUIName == "UIBigMonsterMain") &&
           TipCount() == 0;
}

void UIManager::AddMusicUI(int32_t /*mainTabId*/) {
    MusicMgr::Instance().PlaySceneChooseBgm(ActiveSceneName());
}

// changeSerial is not reset: if it started again, a copy still waiting for the end of the frame
// could match the serial of a new change and release a lock that is not its own.
void UIManager::Clear() {
    Cache.reset();
    Root = {};
    SceneTalkParent = {};
    CurrentGo = {};
    UIMain = {};
    oldGo = {};
    GoingToName.clear();
    OpenUIName.clear();
    OpenIndex.clear();
    OpenTipName.clear();
    FadeOutCallBack = nullptr;
    isLastOpenTip = false;
    isLastOpenBigTip = false;
    tipRequests.clear();
    isHaveReturnName = true;
    WaitForceOpenUI = false;
    TipShow = {};
    TipMask = {};
    TipMaskCanvasGroup = {};
    TipMaskDepth = {};
    ChooseTip = {};
    FullNames.clear();
    ShowFashion.clear();
    lastName.clear();
    wait = {};
    waitCalls.clear();
    descs.clear();
    IsScrollPlay = false;
    FliterTipUseDatas.clear();
    flitLst.clear();
}
