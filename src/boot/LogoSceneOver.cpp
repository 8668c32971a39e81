/*
 * Takes the game from the logo to the login scene as a chain of callbacks. Waking loads the
 * settings and picks the splash path; starting may bring up the publisher SDK and then enters
 * Splash, ShowWarn and OverScene, each reached when the fade or wait before it ends. The language
 * and network probes stand apart from this chain.
 */
#include "boot/LogoSceneOver.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "boot/BuildSettings.h"
#include "boot/ChannelConfig.h"
#include "boot/Config.h"
#include "boot/ConfigHost.h"
#include "platform/base/PlatformService.h"
#include "platform/base/WebRequest.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Image.h"
#include "sdk/OmSdk.h"
#include "util/GameTools.h"
#include "util/MonoTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Engine;
using farsail::engine::Log;
using farsail::engine::Platform;
using farsail::engine::Ref;

namespace {
// At this step a fade from 0 to 1 takes 72 frames, as 71 steps reach only 0.994.
constexpr float kFadeSpeed = 0.014f;
}  // namespace

void LogoSceneOver::OnCreate() {
    GameTools::IsReLogin = false;
    Engine::Get().SetTargetFrameRate(Config::Frame());
    image = Owner()->GetComponent<farsail::engine::ui::RawImage>();
    farsail::engine::Transform* parent = GetTransform().Parent();
    farsail::engine::Transform* warn = parent != nullptr ? parent->Find("warn") : nullptr;
    warnTran = warn != nullptr ? &warn->Owner() : nullptr;
    LoadConifgJson();
    LoadUserProfile();
    farsail::Result<void> level = GetAndroidSDKInitAndPermission();
    if (!level) {
        // Not caught by the wake: it ends here, before the splash choice.
        Log::Exception("LogoSceneOver: " + level.error());
        return;
    }
    if (Config::ServerChannel == 5) {
        rawImagePath = "Image/quarnflash";
    } else if (Config::ServerChannel == 18) {
        rawImagePath = "Image/teslin_flash";
    }
}

void LogoSceneOver::OnStart() {
    const Platform platform = Engine::Get().App().platform;
    const bool phone = platform == Platform::Android || platform == Platform::IPhone;
    const int channel = Config::ServerChannel;
    if ((channel == 9 || channel == 10) && phone) {
        OmSdk& sdk = OmSdk::Instance();
        sdk.BaseInit();
        sdk.AndroidInitSucc();
        sdk.isHasGoogle();
        sdk.SetBaseCrashdata();
    }
    // The callbacks run later, when this component may be gone, so they hold a Ref and test it
    // before use.
    Ref<LogoSceneOver> self(this);
    if (platform == Platform::IPhone && channel == 10) {
        MonoTool::Instance().Wait(1.0f, [self] {
            OmSdk::Instance().IosIDFAInit([self] {
                if (self != nullptr) {
                    self->Splash();
                }
            });
        });
        // Splash is left to the consent callback; falling through would start it twice.
        return;
    }
    Splash();
}

void LogoSceneOver::LoadConifgJson() {
    farsail::boot::ReadChannelConfig(farsail::boot::ChannelRead::Full);
}

void LogoSceneOver::LoadUserProfile() {
    std::error_code ec;
    // The error_code overload does not throw when the file is missing or cannot be removed, so the
    // profile is still loaded.
    std::filesystem::remove(Config::ConfigJsonLoadPath(), ec);
    Config::LoadUserProfile();
}

farsail::Result<void> LogoSceneOver::GetAndroidSDKInitAndPermission() {
    farsail::Result<int> level = farsail::PlatformService<farsail::boot::ConfigHost>::Get().GetStaticInt(
        "android.os.Build$VERSION", "SDK_INT");
    if (!level) {
        return farsail::Error{level.error()};
    }
    Config::AndroidSDKInt = *level;
    return farsail::Ok();
}

void LogoSceneOver::Splash() {
    // Empty for a channel without a splash, and also when OnCreate stopped at a failed SDK level;
    // the notice then comes at once.
    if (rawImagePath.empty()) {
        ShowWarn();
        return;
    }
    auto* texture = farsail::engine::Resources::Load<farsail::engine::Texture2D>(rawImagePath);
    if (image != nullptr) {
        image->SetTexture(texture);
    }
    Ref<LogoSceneOver> self(this);
    TranTool::AlphaShow(&GetTransform(), kFadeSpeed, [self] {
        if (self != nullptr) {
            self->ShowWarn();
        }
    });
}

// Hides the splash object before the notice fades in. The 0.5 s wait is started by the fade's
// callback, so it counts from the end of the fade.
void LogoSceneOver::ShowWarn() {
    Owner()->SetActive(false);
    if (auto* camera = farsail::engine::ui::Camera::Main()) {
        camera->backgroundColor = farsail::engine::Color{1, 1, 1, 1};
    }
    Ref<LogoSceneOver> self(this);
    TranTool::AlphaShow(warnTran != nullptr ? &warnTran->GetTransform() : nullptr, kFadeSpeed, [self] {
        MonoTool::Instance().Wait(0.5f, [self] {
            if (self != nullptr) {
                self->OverScene();
            }
        });
    });
}

void LogoSceneOver::OverScene() {
    // The load's activation is not held here, unlike in LoadScene. A load that cannot start is
    // logged and not tried again.
    auto load = Engine::Get().LoadSceneAsync("UILoginPhone");
    if (!load) {
        Log::Error("找不到场景:UILoginPhone " + load.error());
    }
}

// A language other than the two Chinese ones becomes English, and both settings get the same
// value.
void LogoSceneOver::GetSystemLanguage() {
    const std::string& lang = Engine::Get().App().systemLanguage;
    Language language = Language::English;
    if (lang == "ChineseTraditional") {
        language = Language::FChinese;
    } else if (lang == "ChineseSimplified") {
        language = Language::chinese;
    }
    Config::SystemisZh_Hans = language;
    Config::language = language;
}

void LogoSceneOver::CanGetGoogle(const std::string& address) {
    farsail::WebRequest request(address.empty() ? std::string(farsail::build::kGoogleProbeAddress) : address,
                                "HEAD");
    request.SetTimeout(std::chrono::milliseconds(3000));
    request.Send();
    // Blocks the caller for up to 3500 ms, 500 more than the request's own limit, so the request
    // can time out by itself first. A reply other than 200 is also logged as "TimeOut", and a
    // failure leaves the flag as it was.
    request.WaitForCompletion(std::chrono::milliseconds(3500));
    if (request.IsDone() && request.Result() == farsail::WebRequestResult::Success &&
        request.ResponseCode() == 200) {
        Config::isAndroidConnGoogle = true;
        return;
    }
    Log::Error("TimeOut");
}
