#pragma once
// A pop-up window of the script side as the window layer opens it (on the pop-up layer of
// WarnTipLayer): a logic class named `kName` that keeps the parameter of every opening and
// the open window, whose answer goes to the window's close callback as the script window
// hands it back. Use inside an EngineFixture test, after the script host is prepared.
#include <cctype>
#include <string>
#include <vector>

#include "common/MemoryBundles.h"
#include "common/WarnTipLayer.h"
#include "platform/script/NativeRegistry.h"
#include "ui/BaseBehaviour.h"
#include "ui/UIManager.h"

namespace farsail::testing {

template <const char* kName>
class TipWindow {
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
        std::string bundle = "res/prefab/uiprefab/";
        for (const char* c = kName; *c != '\0'; ++c) {
            bundle += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        }
        for (engine::AssetBundle* open : engine::AssetBundle::AllLoaded()) {
            if (open->Name() == bundle)
                return;
        }
        OpenBundle(bundle, {TemplateAsset(kName, std::string(R"({"name": ")") + kName + R"("})")});
    }

    static bool IsOpen() {
        for (const std::string& name : UIManager::OpenTipNames) {
            if (name == kName)
                return true;
        }
        return false;
    }

    // The player's answer, as the window hands it back. False when no window is open.
    static bool Answer(const std::string& text) {
        BaseBehaviour* window = Open();
        if (window == nullptr)
            return false;
        window->CloseBack(text);
        return true;
    }

private:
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
            if (Open() == this)
                Open() = nullptr;
        }
    };
    static bool Register() {
        script::NativeClassBuilder<Window>(kName)
            .Base("BaseBehaviour")
            .template As<BaseBehaviour>()
            .Register("HotFix");
        return true;
    }
};

inline constexpr char kStoryWindowName[] = "UIStory";
inline constexpr char kCreateRoleWindowName[] = "UICreateRole";
// The story dialogue window.
using StoryWindow = TipWindow<kStoryWindowName>;
// The role-creation window.
using CreateRoleWindow = TipWindow<kCreateRoleWindowName>;

}  // namespace farsail::testing
