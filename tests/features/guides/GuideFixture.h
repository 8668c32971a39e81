#pragma once
// The forced guide's overlay and a small window with marked buttons, over the window
// manager's test scene: "CanvasWarn/guide" (mask image) holding "guidedesc" (layout,
// size fitter, text "guidedesc"), "guidehand" (image, animation player) and "guidearrow"
// (grid whose first child "arrow" is the template); the scene's input dispatcher; guide
// texts served from memory.
#include <memory>
#include <string>
#include <vector>

#include "common/SilentScripts.h"
#include "features/guides/GuideManager.h"
#include "features/guides/GuideMgr.h"
#include "platform/base/AssetSource.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Layout.h"
#include "ui/UIDepth.h"
#include "ui/WindowFixture.h"

namespace farsail::testing {

// One step line with the given description and arrow count; positions from `pos`.
inline std::string GuideLineText(const std::string& desc, int arrows = 3,
                                 const std::string& pos = "(10,20)") {
    return desc + "_" + pos + "_(30,40)_(0,0,90)_" + std::to_string(arrows) + "_(50,60)_(0,0,180)";
}

class GuideFixture : public WindowFixture {
protected:
    void SetUp() override {
        // The test windows link classes under the script assembly; the server value intake
        // of the other tests in this program then needs its script calls answered.
        RegisterSilentScripts();
        WindowFixture::SetUp();
        PlatformService<AssetSource>::Install(source);
        window = StartScene();
        engine::SceneObject* warn = Child(root, "CanvasWarn");
        mask = Make("guide", warn);
        mask->AddComponent<engine::ui::RectTransform>();
        mask->AddComponent<engine::ui::Image>();
        desc = Make("guidedesc", mask);
        desc->AddComponent<engine::ui::RectTransform>();
        desc->AddComponent<engine::ui::VerticalLayoutGroup>()->SetEnabled(false);
        desc->AddComponent<engine::ui::ContentSizeFitter>()->SetEnabled(false);
        Make("guidedesc", desc)->AddComponent<engine::ui::Text>();
        hand = Make("guidehand", mask);
        hand->AddComponent<engine::ui::RectTransform>();
        hand->AddComponent<engine::ui::Image>()->SetEnabled(false);
        hand->AddComponent<engine::Animator>()->SetEnabled(false);
        arrows = Make("guidearrow", mask);
        arrows->AddComponent<engine::ui::RectTransform>();
        Make("arrow", arrows)->AddComponent<engine::ui::RectTransform>();
        mask->SetActive(false);
        engine::SceneObject* dispatcherObject = Make("EventSystem");
        dispatcher = dispatcherObject->AddComponent<engine::ui::EventSystem>();
        SceneMainData::_eventSystem = dispatcher;
        GuideManager::Instance().clear();
        GuideMgr::Instance().clear();
    }
    void TearDown() override {
        GuideManager::Instance().clear();
        GuideMgr::Instance().clear();
        SceneMainData::_eventSystem = nullptr;
        SceneMainData::Begin = nullptr;
        SceneMainData::End = nullptr;
        PlatformService<AssetSource>::Reset();
        WindowFixture::TearDown();
    }

    // A pressable button under `parent` whose presses are counted in `presses`.
    engine::SceneObject* Button(const std::string& name, engine::SceneObject* parent = nullptr) {
        engine::SceneObject* b = Make(name, parent != nullptr ? parent : window);
        b->AddComponent<engine::ui::RectTransform>();
        b->AddComponent<engine::ui::Image>();
        EventTriggerListener::Get(b)->onClick = [this](engine::SceneObject* s) {
            presses.push_back(s->Name());
        };
        return b;
    }
    // A marker of guide `file` at `sort` on `element`.
    CompelGuideOne* Mark(engine::SceneObject* element, const std::string& file, int sort) {
        auto* m = element->AddComponent<CompelGuideOne>();
        m->CsvFile = file;
        m->sort = sort;
        return m;
    }
    // The player presses `element` through its input listener.
    void Press(engine::SceneObject* element) {
        RunFrames(10);  // past the listener's repeat guard
        engine::ui::PointerEventData e;
        EventTriggerListener::Get(element)->OnPointerClick(e);
    }
    // The order and layer an element draws with ("" without an own canvas).
    static std::string Drawn(engine::SceneObject* element) {
        auto* canvas = element->GetComponent<engine::ui::Canvas>();
        if (canvas == nullptr)
            return "";
        return std::to_string(canvas->SortingOrder()) + "@" + canvas->SortingLayerName();
    }
    static int ActiveChildren(engine::SceneObject* parent) {
        int n = 0;
        for (int i = 0; i < parent->GetTransform().ChildCount(); ++i) {
            n += parent->GetTransform().Child(i)->Owner().ActiveSelf() ? 1 : 0;
        }
        return n;
    }
    GuideManager& guide() { return GuideManager::Instance(); }

    std::shared_ptr<MemoryAssetSource> source = std::make_shared<MemoryAssetSource>();
    engine::SceneObject* window = nullptr;
    engine::SceneObject* mask = nullptr;
    engine::SceneObject* desc = nullptr;
    engine::SceneObject* hand = nullptr;
    engine::SceneObject* arrows = nullptr;
    engine::ui::EventSystem* dispatcher = nullptr;
    std::vector<std::string> presses;
};

}  // namespace farsail::testing
