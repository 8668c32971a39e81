#pragma once
// A scene with the interface canvas the window manager expects ("Canvas/UICanvas" with the
// waiting indicator, the pop-up layer "TipShow" and its shade), window templates served as
// bundles under "Res/Prefab/UIPrefab/", and window logic classes linked under "HotFix".
//
// Logic classes (TestWindow): BaseInit records "<object name>.BaseInit:<param>" and reveals
// the window (UIManager::FadeOut) unless its name is in `holdReveal`; Destory and the close
// callback record "<name>.Destory" and "<name>.Close:<result>". Names without a registered
// class (see kLinkedWindows) have no logic. Every test starts with the manager, the locks,
// the audio record and the world-scene state at their start values.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "boot/Config.h"
#include "boot/Launch.h"
#include "common/EngineFixture.h"
#include "common/LookupsScope.h"
#include "common/MemoryBundles.h"
#include "features/guides/GuideManager.h"
#include "features/guides/GuideMgr.h"
#include "features/guides/UnLockMgr.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/script/NativeRegistry.h"
#include "resources/MusicMgr.h"
#include "scene/SceneMainData.h"
#include "ui/BaseBehaviour.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIManager.h"
#include "util/GameTools.h"

namespace farsail::testing {

// Every input lock and the press flag back to false.
inline void ClearInputLocks() {
    EventTriggerListener::IsLock = false;
    EventTriggerListener::IsFollowing = false;
    EventTriggerListener::IsCallingServer = false;
    EventTriggerListener::IsUIChanging = false;
    EventTriggerListener::IsSceneChanging = false;
    EventTriggerListener::isGuideLock = false;
    EventTriggerListener::isBuyLock = false;
    EventTriggerListener::isPointerDown = false;
}

// The audio manager started over small tables: interface sounds 1, 2, 4 and 5, each on
// the channel of its own number; window music 12, 13 and 14 ("m12" ...); the music of
// scene 1000 (the active scene of the tests reads as 1000) "scenemusic".
class InterfaceAudio {
public:
    explicit InterfaceAudio(LookupsScope& tables) {
        for (int id : {1, 2, 4, 5}) {
            const std::string path = "s" + std::to_string(id);
            tables.AddRowOf<Table::sound>(id,
                                          {{"path", path}, {"volume", "1"}, {"channel", std::to_string(id)}});
            Clip("Res/music/sound/" + path);
        }
        for (int id : {12, 13, 14, 20}) {
            const std::string path = id == 20 ? std::string("scenemusic") : "m" + std::to_string(id);
            tables.AddRowOf<Table::bgm>(id, {{"path", path}, {"volume", "1"}, {"isLoop", "1"}});
            Clip("Res/music/bg/" + path);
        }
        tables.AddRowOf<Table::scene>(1000, {{"bgm", "20"}});
        MusicMgr::Instance().Init(false);
    }
    ~InterfaceAudio() { MusicMgr::Instance().Clear(); }
    InterfaceAudio(const InterfaceAudio&) = delete;
    InterfaceAudio& operator=(const InterfaceAudio&) = delete;

    // How often interface sound `id` has played.
    static int Plays(int id) {
        auto& channels = MusicMgr::Instance().SoundAudios;
        if (!channels || !channels->contains(id))
            return 0;
        return channels->at(id)->audio->PlayCount();
    }
    // The path of the main music held now ("" after StopBgm).
    static std::string Music() { return MusicMgr::Instance().MainBgAudio->bgName; }

private:
    static void Clip(const std::string& assetPath) {
        OpenBundle(GameTools::GetBundlePath(assetPath),
                   {{GameTools::GetLastPathName(assetPath), engine::AssetKind::AudioClip, "pcm",
                     R"({"length": 1})"}});
    }
};

inline std::vector<std::string>& WindowEvents() {
    static std::vector<std::string> events;
    return events;
}
inline std::set<std::string>& HoldReveal() {
    static std::set<std::string> names;
    return names;
}

class TestWindow : public BaseBehaviour {
public:
    void BaseInit() override {
        const std::string name = boot::NameOf(transform);
        WindowEvents().push_back(name + ".BaseInit:" + param);
        _CallBackSeenAtInit = static_cast<bool>(_CallBack);
        if (!HoldReveal().contains(name)) {
            UIManager::FadeOut();
        }
    }
    void Destory() override { WindowEvents().push_back(m_name() + ".Destory"); }
    bool _CallBackSeenAtInit = false;

private:
    std::string m_name() const {
        const std::string n = boot::NameOf(transform);
        return n.empty() ? std::string("?") : n;
    }
};

inline const std::vector<std::string>& LinkedWindows() {
    static const std::vector<std::string> names = {"UIMain",
                                                   "UILogin",
                                                   "UIShop",
                                                   "UIHero",
                                                   "UIBag",
                                                   "UIHeroMain",
                                                   "UITipA",
                                                   "UITipB",
                                                   "UITipC",
                                                   "UIPropFromTip",
                                                   "UIGetNewFashionTip",
                                                   "UIAwardNorTip",
                                                   "UIRechargeMain",
                                                   "UIFullA",
                                                   "UIFullB",
                                                   "UIActiveSiegePirate",
                                                   "UIActiveSiegePirateEditor",
                                                   "UIPanel",
                                                   "UIWarnTip",
                                                   "UIUseItemHaveSetNumTip",
                                                   "UIInputTip",
                                                   "UISelectTip",
                                                   "UIScreenShoot",
                                                   "UIFilterPanelTip",
                                                   "UIActiveSevenDay",
                                                   "UIActivePublicTestGift"};
    return names;
}

inline bool RegisterTestWindows() {
    for (const std::string& name : LinkedWindows()) {
        script::NativeClassBuilder<TestWindow>(name)
            .Base("BaseBehaviour")
            .template As<BaseBehaviour>()
            .Register("HotFix");
    }
    return true;
}

class WindowFixture : public EngineFixture {
protected:
    void SetUp() override {
        static bool registered = RegisterTestWindows();
        (void)registered;
        Reset();
        BuildCanvas();
    }
    void TearDown() override { Reset(); }

    static void Reset() {
        Launch::ResetStatics();
        Config::IsUseScriptRunTime = false;
        UIManager::Clear();
        UIManager::OpenTipNames.clear();
        UIManager::isSetCanvasSize = false;
        UIManager::CanvasSize({0, 0});
        ClearInputLocks();
        UnLockMgr::Instance().clear();
        GuideMgr::Instance().clear();
        GuideManager::Instance().clear();
        SceneMainData::canRecharge = false;
        SceneMainData::isInSceneStory = false;
        SceneMainData::ForceOpenTip.clear();
        SceneMainData::canForceOpen.clear();
        SceneMainData::EmptyClose = nullptr;
        SceneMainData::isDragScroll = false;
        WindowEvents().clear();
        HoldReveal().clear();
    }

    void BuildCanvas() {
        engine::SceneObject* canvas = Make("Canvas");
        root = Make("UICanvas", canvas);
        root->AddComponent<engine::ui::Canvas>();
        root->AddComponent<engine::ui::RectTransform>()->SetSizeDelta({1280, 720});
        engine::SceneObject* warn = Make("CanvasWarn", root);
        engine::SceneObject* waitObject = Make("wait", warn);
        Make("text", waitObject)->AddComponent<engine::ui::Text>();
        tipShow = Make("TipShow", root);
        tipShow->AddComponent<engine::ui::Image>();
        mask = Make("TipMask", tipShow);
        mask->AddComponent<engine::ui::Canvas>();
        mask->AddComponent<engine::ui::CanvasGroup>();
    }

    // Serves a window template named `name` (one object, or with the children given).
    void Serve(const std::string& name, const std::string& children = "[]") {
        OpenBundle("res/prefab/uiprefab/" + ToLower(name),
                   {TemplateAsset(name, R"({"name": ")" + name + R"(", "children": )" + children + "}")});
    }
    void Serve(std::initializer_list<const char*> names) {
        for (const char* n : names) Serve(n);
    }
    static std::string ToLower(std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }

    // The scene's root window "UIMain" and a manager started on it.
    engine::SceneObject* StartScene(const std::string& rootName = "UIMain", bool music = true) {
        engine::SceneObject* first = Make(rootName, root);
        UIManager::InitNavigations(first, music);
        return first;
    }

    // Opens and lets the frame end (the copy is made at the end of the frame).
    void Open(const std::string& name, const std::string& param = "") {
        UIManager::OpenUI(name, param);
        RunFrames(1);
    }
    // The copy is made at the end of the next frame and its reveal ends at the end of the one after.
    void Tip(const std::string& name, const std::string& param = "", UIManager::CloseCallback cb = {}) {
        UIManager::OpenTip(name, param, std::move(cb));
        RunFrames(2);
    }

    std::vector<std::string> StackNames() const {
        std::vector<std::string> names;
        if (UIManager::Cache) {
            for (const auto& entry : *UIManager::Cache) names.push_back(entry.prefabName);
        }
        return names;
    }
    engine::SceneObject* Child(engine::SceneObject* parent, const std::string& name) const {
        engine::Transform* t = parent->GetTransform().Find(name);
        return t != nullptr ? &t->Owner() : nullptr;
    }
    std::vector<std::string> TakeEvents() {
        std::vector<std::string> e = WindowEvents();
        WindowEvents().clear();
        return e;
    }
    std::string ShadeLayer() const { return mask->GetComponent<engine::ui::Canvas>()->SortingLayerName(); }

    LookupsScope tables;
    SceneStateScope sceneState;
    InterfaceAudio audio{tables};
    engine::SceneObject* root = nullptr;
    engine::SceneObject* tipShow = nullptr;
    engine::SceneObject* mask = nullptr;
};

}  // namespace farsail::testing
