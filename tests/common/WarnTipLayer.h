#pragma once
// The confirmation dialog "UIWarnTip" as the window layer opens it: an interface root with
// the pop-up layer "TipShow" and its shade, the dialog's window template, and a logic class
// that keeps the parameter text of every dialog opened. The player's answer closes the
// dialog through the window manager, which hands the result to the close callback.
// Use inside an EngineFixture test (the objects belong to the test's scene).
#include <string>
#include <vector>

#include "boot/Config.h"
#include "common/MemoryBundles.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/script/NativeRegistry.h"
#include "ui/BaseBehaviour.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIManager.h"

namespace farsail::testing {

class WarnTipLayer {
public:
    // The parameter texts of the dialogs opened so far, in order.
    static std::vector<std::string>& Params() {
        static std::vector<std::string> params;
        return params;
    }

    // Builds the interface root and the pop-up layer as UIManager's statics and serves the
    // dialog's template. The dialog then opens at the end of the frame it is asked in.
    // Links the dialog's logic class; call before the test runs anything of the script
    // host (the host reads its classes once).
    static void RegisterLogic() {
        static bool registered = Register();
        (void)registered;
    }

    static void Build() {
        RegisterLogic();
        Config::IsUseScriptRunTime = false;
        Params().clear();
        engine::Engine& engine = engine::Engine::Get();
        engine::SceneObject* root = engine.CreateObject("UIRoot");
        root->AddComponent<engine::ui::Canvas>();
        root->AddComponent<engine::ui::RectTransform>();
        engine::SceneObject* layer = engine.CreateObject("TipShow", &root->GetTransform());
        layer->AddComponent<engine::ui::Image>();
        engine::SceneObject* shade = engine.CreateObject("TipMask", &layer->GetTransform());
        UIManager::Root = root;
        UIManager::TipShow = layer;
        UIManager::TipMask = shade;
        UIManager::TipMaskDepth = shade->AddComponent<engine::ui::Canvas>();
        UIManager::TipMaskCanvasGroup = shade->AddComponent<engine::ui::CanvasGroup>();
        for (engine::AssetBundle* open : engine::AssetBundle::AllLoaded()) {
            if (open->Name() == kBundle)
                return;
        }
        OpenBundle(kBundle, {TemplateAsset("UIWarnTip", R"({"name": "UIWarnTip"})")});
    }

    // Whether the dialog is open now.
    static bool IsOpen() {
        for (const std::string& name : UIManager::OpenTipNames) {
            if (name == "UIWarnTip")
                return true;
        }
        return false;
    }

    // The player's answer: closes the dialog with `result`. Precondition: its opening has
    // ended (two frames after the ask).
    static void Answer(const std::string& result) { UIManager::CloseTip(result, "UIWarnTip"); }

private:
    static constexpr const char* kBundle = "res/prefab/uiprefab/uiwarntip";
    class Dialog : public BaseBehaviour {
    public:
        void BaseInit() override {
            Params().push_back(param);
            UIManager::FadeOut();
        }
    };
    static bool Register() {
        script::NativeClassBuilder<Dialog>("UIWarnTip")
            .Base("BaseBehaviour")
            .template As<BaseBehaviour>()
            .Register("HotFix");
        return true;
    }
};

}  // namespace farsail::testing
