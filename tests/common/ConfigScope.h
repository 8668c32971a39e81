#pragma once
// For the life of the object: a headless settings host rooted in a fresh temp
// folder, an in-memory Java side with the second publisher's bridge under the
// default class names (its meta-data answers settable) and the first publisher's
// Java adapter (built-in answers), and the settings the start-up readers change put
// back afterwards. The SDK access and facade forget their manager and platform at
// both ends, so each scope starts a fresh call layer over its own Java side.
#include <filesystem>
#include <memory>
#include "platform/base/PlatformService.h"

#include "boot/Config.h"
#include "boot/ConfigHost.h"
#include "common/TempDir.h"
#include "platform/android/FakeCrossAdapter.h"
#include "platform/android/FakeJava.h"
#include "platform/android/FakeSecondBridge.h"
#include "sdk/AndroidClassName.h"
#include "sdk/OmSdk.h"
#include "sdk/adapter/SDK.h"
#include "util/GameTools.h"

namespace farsail::testing {

class ConfigScope {
public:
    ConfigScope()
        : host(std::make_shared<boot::HeadlessConfigHost>(m_dir.path())),
          m_language(Config::language),
          m_readPrivacy(Config::ReadPrivacy),
          m_readUserPri(Config::ReadUserPri),
          m_channel(Config::ServerChannel),
          m_emoji(Config::IosEmojiText),
          m_tabName(Config::modifyTabName),
          m_planTest(GameTools::isPlanTest),
          m_classes{Tarvo::Android::AndroidClassName::CrosserClassName,
                    Tarvo::Android::AndroidClassName::CallbackClassName,
                    Tarvo::Android::AndroidClassName::OrderInfoClassName,
                    Tarvo::Android::AndroidClassName::UserInfoClassName} {
        farsail::PlatformService<farsail::boot::ConfigHost>::Install(host);
        farsail::PlatformService<farsail::android::JavaInterop>::Install(java);
        cross->UseBuiltInAnswers();
        ForgetSdk();
        std::filesystem::create_directories(host->PersistentDataPath());
        std::filesystem::create_directories(host->StreamingAssetsPath());
    }
    ~ConfigScope() {
        ForgetSdk();
        OmSdk::Instance().clear();
        cross.reset();
        bridge.reset();
        farsail::PlatformService<farsail::android::JavaInterop>::Reset();
        farsail::PlatformService<farsail::boot::ConfigHost>::Reset();
        Config::language = m_language;
        Config::ReadPrivacy = m_readPrivacy;
        Config::ReadUserPri = m_readUserPri;
        Config::ServerChannel = m_channel;
        Config::IosEmojiText = m_emoji;
        Config::modifyTabName = m_tabName;
        GameTools::isPlanTest = m_planTest;
        Tarvo::Android::AndroidClassName::CrosserClassName = m_classes[0];
        Tarvo::Android::AndroidClassName::CallbackClassName = m_classes[1];
        Tarvo::Android::AndroidClassName::OrderInfoClassName = m_classes[2];
        Tarvo::Android::AndroidClassName::UserInfoClassName = m_classes[3];
    }
    ConfigScope(const ConfigScope&) = delete;
    ConfigScope& operator=(const ConfigScope&) = delete;

    const std::filesystem::path& root() const { return m_dir.path(); }

    // The SDK's process-wide state as a fresh run has it.
    static void ForgetSdk() {
        Tempra::Adapter::SDK::Reset();
        OmSdk::SetServiceManager(nullptr);
        OmSdk::userid.reset();
        OmSdk::userToken.reset();
        OmSdk::isDeviceFirstLogin = true;
        Config::sdkInit = false;
    }

private:
    TempDir m_dir;

public:
    std::shared_ptr<boot::HeadlessConfigHost> host;
    std::shared_ptr<android::FakeJava> java = std::make_shared<android::FakeJava>();
    std::unique_ptr<android::FakeSecondBridge> bridge = std::make_unique<android::FakeSecondBridge>(*java);
    std::unique_ptr<android::FakeCrossAdapter> cross = std::make_unique<android::FakeCrossAdapter>(*java);

private:
    Language m_language;
    bool m_readPrivacy;
    bool m_readUserPri;
    int m_channel;
    std::string m_emoji;
    std::string m_tabName;
    bool m_planTest;
    std::string m_classes[4];
};

}  // namespace farsail::testing
