#pragma once
// LogoSceneOver: the logo scene's one component, on the full-screen splash image; its
// parent's child "warn" holds the notice every start shows.
//
// When it wakes it clears the re-login flag, sets the frame rate, reads the channel
// configuration, the user profile and the Android SDK level, and picks the channel's
// splash (channel 5 "Image/quarnflash", 18 "Image/teslin_flash"). When it starts it
// starts the publisher SDK on channels 9 and 10 on a phone, waits 1 s and the tracking
// consent on iOS channel 10, fades the splash in (0.014 alpha a frame), then the notice,
// waits 0.5 s and loads "UILoginPhone". Main thread only.
#include <string>

#include "platform/base/Result.h"
#include "platform/engine/Object.h"

namespace farsail::engine::ui {
class RawImage;
}

class LogoSceneOver : public farsail::engine::Copyable<LogoSceneOver> {
public:
    farsail::engine::Ref<farsail::engine::ui::RawImage> image;
    farsail::engine::Ref<farsail::engine::SceneObject> warnTran;
    // Built-in texture of the channel splash; empty when the channel has none.
    std::string rawImagePath;

    static void LoadConifgJson();
    static void LoadUserProfile();
    // Config::AndroidSDKInt from "SDK_INT" of "android.os.Build$VERSION"; the failure is
    // handed back.
    [[nodiscard]] static farsail::Result<void> GetAndroidSDKInitAndPermission();
    void Splash();
    void ShowWarn();
    void OverScene();
    // The device language as a Language into Config::SystemisZh_Hans and Config::language.
    static void GetSystemLanguage();
    // HEAD to `address` (the build's probe address by default) with a 3000 ms time-out,
    // waited for here: OK sets Config::isAndroidConnGoogle, a failure logs "TimeOut".
    static void CanGetGoogle(const std::string& address = {});

protected:
    void OnCreate() override;
    void OnStart() override;
};
