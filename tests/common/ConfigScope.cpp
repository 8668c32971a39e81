/*
 * Swaps process-wide services, settings and SDK state for test ones, then undoes the swap when the
 * scope ends. The constructor copies the settings before its body installs the fakes, and the
 * destructor writes those copies back last. Since the settings are statics, overlapping scopes
 * restore them correctly only if the newest ends first.
 */
#include "common/ConfigScope.h"

#include "platform/android/FakeCrossAdapter.h"
#include "platform/android/FakeJava.h"
#include "platform/android/FakeSecondBridge.h"
#include "platform/base/PlatformService.h"
#include "sdk/AndroidClassName.h"
#include "sdk/OmSdk.h"
#include "sdk/adapter/SDK.h"
#include "util/GameTools.h"

namespace farsail::testing {

// Members initialise in their declared order, not the order written here: m_dir must stay ahead of
// host, and java ahead of the two fakes built on it.
ConfigScope::ConfigScope()
    : host(std::make_shared<boot::HeadlessConfigHost>(m_dir.path())),
      java(std::make_shared<android::FakeJava>()),
      bridge(std::make_unique<android::FakeSecondBridge>(*java)),
      cross(std::make_unique<android::FakeCrossAdapter>(*java)),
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
    // Throws if a folder cannot be made, so a test stops here rather than running without it.
    std::filesystem::create_directories(host->PersistentDataPath());
    std::filesystem::create_directories(host->StreamingAssetsPath());
}

ConfigScope::~ConfigScope() {
    ForgetSdk();
    OmSdk::Instance().clear();
    // Both fakes were built on *java, so they go first; the java member itself outlives this body.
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
    // Indexes follow the order of the constructor's m_classes list; change both together.
    Tarvo::Android::AndroidClassName::CrosserClassName = m_classes[0];
    Tarvo::Android::AndroidClassName::CallbackClassName = m_classes[1];
    Tarvo::Android::AndroidClassName::OrderInfoClassName = m_classes[2];
    Tarvo::Android::AndroidClassName::UserInfoClassName = m_classes[3];
}

void ConfigScope::ForgetSdk() {
    Tempra::Adapter::SDK::Reset();
    OmSdk::SetServiceManager(nullptr);
    OmSdk::userid.reset();
    OmSdk::userToken.reset();
    // This flag and sdkInit are not saved, so they keep these values after the scope.
    OmSdk::isDeviceFirstLogin = true;
    Config::sdkInit = false;
}

}  // namespace farsail::testing
