/*
 * Plays the logo scene from its first frame to the login scene and checks the timing of splash and
 * notice, the SDK calls made on the way, and the failure paths. Channel() writes the channel file
 * and sets the platform, after which loading "Logo" builds the scene and wakes the component.
 * Run() records the frame of each stage, and SdkCalls() reads what reached the fake adapter. The
 * adapter's call log grows through a test, so a test with several runs has to remember where each
 * began.
 */
#include "boot/LogoSceneOver.h"

#include <gtest/gtest.h>

#include <regex>

#include "boot/StartupFixture.h"
#include "platform/android/FakeCrossAdapter.h"
#include "platform/android/FakeSecondBridge.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Image.h"
#include "sdk/OmSdk.h"

namespace {

using farsail::engine::LogLevel;
using farsail::engine::Platform;
using farsail::engine::SceneObject;

// When each stage of the sequence was seen, in frames counted from the logo scene's first.
struct Timeline {
    // A stage that was not seen keeps -1, so a missing stage cannot pass for a frame number.
    int splashHidden = -1;  // the splash ended (the notice begins in that frame)
    int noticeShown = -1;   // the notice reached full alpha
    int loginScene = -1;    // "UILoginPhone" is active
};

class LogoTest : public farsail::testing::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        // The builder runs when the scene loads, so the members below are refilled on each load
        // and are unset before the first.
        engine.RegisterScene("Logo", [this](farsail::engine::Engine& e) {
            SceneObject* cam = e.CreateObject("Main Camera");
            cam->AddComponent<farsail::engine::ui::Camera>()->SetMain(true);
            SceneObject* logo = e.CreateObject("Logo");
            splash = e.CreateObject("splash", &logo->GetTransform());
            warn = e.CreateObject("warn", &logo->GetTransform());
            // The component is added while the splash is inactive and wakes at SetActive(true).
            // Its pointer is stored before that, so a case can still inspect the component when
            // the wake fails.
            splash->SetActive(false);
            splash->AddComponent<farsail::engine::ui::RawImage>();
            component = splash->AddComponent<LogoSceneOver>();
            splash->SetActive(true);
        });
        // The SDK facade keeps its once-per-instance state from case to case otherwise.
        OmSdk::Instance().clear();
    }
    // Call this before loading the scene. Channel(5, ...) writes {"ChannelId": 5} to the config
    // path.
    void Channel(int fileChannel, Platform platform) {
        WriteFile(Config::ConfigJsonPath(), R"({"ChannelId": )" + std::to_string(fileChannel) + "}");
        engine.App().platform = platform;
    }
    // Loads the logo scene and steps until the login scene is active (at most 400 frames).
    Timeline Run() {
        Timeline t;
        // Registered here and not in SetUp, so that the missing-scene case, which does not call
        // Run(), finds no login scene.
        engine.RegisterScene("UILoginPhone", [](farsail::engine::Engine&) {});
        EXPECT_TRUE(engine.LoadSceneAsync("Logo").ok());
        for (int frame = 1; frame <= 400 && t.loginScene < 0; ++frame) {
            RunFrames(1);
            // The reference turns null when the logo scene is unloaded, hence the test before
            // ActiveSelf(). The first inactive frame is kept and later ones are ignored.
            if (t.splashHidden < 0 && splash != nullptr && !splash->ActiveSelf())
                t.splashHidden = frame;
            // The notice object is built without a CanvasGroup; until the sequence adds one, the
            // notice has not begun.
            auto* group = warn != nullptr ? warn->GetComponent<farsail::engine::ui::CanvasGroup>() : nullptr;
            if (t.noticeShown < 0 && group != nullptr && group->alpha >= 1)
                t.noticeShown = frame;
            if (engine.ActiveSceneName() == "UILoginPhone")
                t.loginScene = frame;
        }
        return t;
    }
    // The calls that reached the SDK's services, as "alias.method" (service look-ups and
    // promise subscriptions left out), from the first `from` on.
    std::vector<std::string> SdkCalls(size_t from = 0) const {
        // An entry with an empty alias is not a service call and is skipped; the others are
        // joined, for instance as "CrashService.setCustomKey".
        std::vector<std::string> out;
        auto calls = config.cross->Calls();
        for (size_t i = from; i < calls.size(); ++i) {
            if (!calls[i].alias.empty())
                out.push_back(calls[i].alias + "." + calls[i].method);
        }
        return out;
    }

    // The two references notice when their object is destroyed, but the raw component pointer does
    // not: use it only while the logo scene is loaded.
    farsail::engine::Ref<SceneObject> splash;
    farsail::engine::Ref<SceneObject> warn;
    LogoSceneOver* component = nullptr;
};

// BaseInit fetches the manager without a call; then AndroidInitSucc, isHasGoogle and the
// two base crash keys of SetBaseCrashdata.
const std::vector<std::string> kSdkStart = {"PackageService.initializeSDK",
                                            "DeviceService.isSupportGoogleServices",
                                            "CrashService.setCustomKey", "CrashService.setCustomKey"};

TEST_F(LogoTest, ChannelFiveFadesTheSplashThenTheNoticeThenLoadsTheLoginScene) {
    Channel(5, Platform::Android);
    // Set to true first, so that the check after the run proves the sequence resets it.
    GameTools::IsReLogin = true;
    Timeline t = Run();
    EXPECT_FALSE(GameTools::IsReLogin);
    EXPECT_EQ(engine.Time().targetFrameRate, Config::Frame());
    EXPECT_EQ(Config::AndroidSDKInt, 33);
    EXPECT_EQ(t.splashHidden, 72) << "72 frames of splash";
    // The notice begins in the frame the splash ends, so that frame counts for both, hence the +
    // 1: 143 - 72 + 1 = 72. The login scene then follows at 143 + 31 = 174.
    EXPECT_EQ(t.noticeShown - t.splashHidden + 1, 72) << "72 frames of notice";
    // 0.5 s at 60 frames a second, then the load activates in the next frame.
    EXPECT_EQ(t.loginScene - t.noticeShown, 31);
    EXPECT_TRUE(SdkCalls().empty());
    auto* camera = farsail::engine::ui::Camera::Main();
    EXPECT_EQ(camera, nullptr) << "the logo scene is gone";
}

TEST_F(LogoTest, ChannelsAndPlatforms) {
    struct Case {
        const char* name;
        int file;
        // An empty value means no channel in the meta-data, so the file decides. When both are
        // present the meta-data wins: 5 over a file saying 9 gives the splash and no SDK calls.
        std::optional<int> meta;
        Platform platform;
        std::vector<std::string> sdk;
        // Without a splash image the splash is already hidden in the first frame, so the expected
        // frame is 1 instead of 72.
        bool splash;
    };
    const Case cases[] = {
        {"channel 9 on Android", 9, std::nullopt, Platform::Android, kSdkStart, false},
        {"channel 9 on a desktop", 9, std::nullopt, Platform::LinuxPlayer, {}, false},
        {"channel 9 in the editor", 9, std::nullopt, Platform::WindowsEditor, {}, false},
        {"meta-data 5 over a file saying 9", 9, 5, Platform::Android, {}, true},
        {"channel 18 on a desktop", 18, std::nullopt, Platform::LinuxPlayer, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Marks the end of the earlier rows' calls, so that SdkCalls(before) returns this row's
        // alone.
        const size_t before = config.cross->Calls().size();
        OmSdk::Instance().clear();
        // Written for every row, empty ones too; otherwise the 5 of the fourth row would still
        // hold in the channel 18 row.
        config.bridge->SetMetaDataInt("kv_channel_id", c.meta);
        Channel(c.file, c.platform);
        Timeline t = Run();
        EXPECT_EQ(SdkCalls(before), c.sdk);
        EXPECT_EQ(t.splashHidden, c.splash ? 72 : 1);
        EXPECT_GT(t.loginScene, 0);
    }
}

TEST_F(LogoTest, IosChannelTenWaitsASecondAndTheConsentBeforeTheSplash) {
    Channel(10, Platform::IPhone);
    // Not yet decided: the consent view opens and its listener answers later.
    config.cross->Respond("DeviceService", "getTrackingAuthorizationStatus",
                          farsail::android::FakeCrossAdapter::Responder::Result("0"));
    ASSERT_TRUE(engine.LoadSceneAsync("Logo").ok());
    RunFrames(1);
    EXPECT_EQ(SdkCalls(), kSdkStart);
    // 0.9 s and then 0.2 s more put the one-second wait between the two checks without depending
    // on the exact frame.
    RunFor(0.9f);
    EXPECT_EQ(SdkCalls().size(), 4u) << "no consent before 1 s";
    RunFor(0.2f);
    std::vector<std::string> consent(kSdkStart);
    consent.push_back("DeviceService.getTrackingAuthorizationStatus");
    consent.push_back("DeviceService.showAuthorizeIDFAView");
    EXPECT_EQ(SdkCalls(), consent);
    RunFrames(30);
    EXPECT_TRUE(splash->ActiveSelf()) << "the splash waits for the answer";
    EXPECT_EQ(warn->GetComponent<farsail::engine::ui::CanvasGroup>(), nullptr) << "no notice yet";
    auto calls = config.cross->Calls();
    // The call and its argument count are asserted before args[0] is read, since an assertion that
    // fails ends the test there.
    ASSERT_EQ(calls.back().method, "showAuthorizeIDFAView");
    ASSERT_EQ(calls.back().args.size(), 1u);
    std::smatch id;
    const std::string listener = calls.back().args[0].value_or("");
    // The listener travels as JSON text with its object id under "__ref". The id may be negative,
    // so the pattern allows a minus sign, and group 1 is the number that the answer is sent to.
    ASSERT_TRUE(std::regex_search(listener, id, std::regex("\"__ref\":(-?[0-9]+)"))) << listener;
    config.cross->CallEngine(std::stoll(id[1]), "call", {"3"});
    RunFrames(2);
    EXPECT_FALSE(splash->ActiveSelf()) << "channel 10 has no splash image: the notice follows at once";
    EXPECT_NE(warn->GetComponent<farsail::engine::ui::CanvasGroup>(), nullptr);
}

TEST_F(LogoTest, AFailedSdkLevelReadEndsTheWakeBeforeTheSplashChoice) {
    Channel(5, Platform::Android);
    // An empty level makes the SDK level read fail. The empty rawImagePath below shows that the
    // wake stopped before a splash was chosen.
    config.host->sdkLevel = std::nullopt;
    ASSERT_TRUE(engine.LoadSceneAsync("Logo").ok());
    RunFrames(1);
    ASSERT_NE(component, nullptr);
    EXPECT_TRUE(component->rawImagePath.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "SDK_INT"));
}

TEST_F(LogoTest, AMissingLoginSceneIsAnErrorLine) {
    Channel(0, Platform::LinuxPlayer);
    ASSERT_TRUE(engine.LoadSceneAsync("Logo").ok());
    RunFrames(1);
    // Called directly to skip both fades. The load error is expected within the next frame.
    component->OverScene();
    RunFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "UILoginPhone"));
}

TEST_F(LogoTest, SystemLanguage) {
    // Plain "Chinese" names neither script and falls to English, just as "French" does.
    for (auto [device, language] :
         {std::pair{"ChineseTraditional", Language::FChinese},
          std::pair{"ChineseSimplified", Language::chinese}, std::pair{"Chinese", Language::English},
          std::pair{"French", Language::English}}) {
        engine.App().systemLanguage = device;
        LogoSceneOver::GetSystemLanguage();
        EXPECT_EQ(Config::language, language) << device;
        EXPECT_EQ(Config::SystemisZh_Hans, language) << device;
    }
    // The loop leaves both static settings at English; they are put back so that this does not
    // carry over.
    Config::language = Language::chinese;
    Config::SystemisZh_Hans = Language::chinese;
}

TEST_F(LogoTest, TheProbeLogsTimeOutWhenNothingAnswers) {
    Config::isAndroidConnGoogle = false;
    // No frames are run before the checks, so the probe has to finish, time-out included, inside
    // this call.
    LogoSceneOver::CanGetGoogle("https://127.0.0.1:9/");
    EXPECT_FALSE(Config::isAndroidConnGoogle);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "TimeOut"));
}

}  // namespace
