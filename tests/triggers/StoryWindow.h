#pragma once
// The story dialogue window "UIStory" as the window layer opens it (on the pop-up layer of
// WarnTipLayer): a logic class that keeps the parameter of every opening and the open
// window, whose answer is handed to the window's close callback as the script window does.
// Use inside an EngineFixture test, after the script host is prepared.
#include <string>
#include <vector>

#include "common/MemoryBundles.h"
#include "common/WarnTipLayer.h"
#include "platform/script/NativeRegistry.h"
#include "ui/BaseBehaviour.h"
#include "ui/UIManager.h"

namespace farsail::testing {

class StoryWindow {
public:
    // The parameters of the openings so far, in order.
    static std::vector<std::string>& Params() {
        static std::vector<std::string> params;
        return params;
    }

    static void Build() {
        static bool registered = Register();
        (void)registered;
        WarnTipLayer::Build();
        Params().clear();
        Open() = nullptr;
        for (engine::AssetBundle* open : engine::AssetBundle::AllLoaded()) {
            if (open->Name() == kBundle) return;
        }
        OpenBundle(kBundle, {TemplateAsset("UIStory", R"({"name": "UIStory"})")});
    }

    static bool IsOpen() {
        for (const std::string& name : UIManager::OpenTipNames) {
            if (name == "UIStory") return true;
        }
        return false;
    }

    // The player's answer, as the window hands it back. False when no window is open.
    static bool Answer(const std::string& text) {
        if (Open() == nullptr) return false;
        BaseBehaviour* window = Open();
        window->CloseBack(text);
        return true;
    }

private:
    static constexpr const char* kBundle = "res/prefab/uiprefab/uistory";
    static BaseBehaviour*& Open() {
        static BaseBehaviour* open = nullptr;
        return open;
    }
    class Window : public BaseBehaviour {
    public:
        void BaseInit() override {
            Params().push_back(param);
            Open() = this;
            UIManager::FadeOut();
        }
        void Destory() override {
            if (Open() == this) Open() = nullptr;
        }
    };
    static bool Register() {
        script::NativeClassBuilder<Window>("UIStory").Base("BaseBehaviour").template As<BaseBehaviour>().Register(
            "HotFix");
        return true;
    }
};

}  // namespace farsail::testing
