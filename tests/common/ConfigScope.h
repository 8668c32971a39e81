#pragma once
// For the life of the object: a headless settings host rooted in a fresh temp
// folder, an in-memory Java side with the second publisher's bridge under the
// default class names (its meta-data answers settable) and the first
// publisher's Java adapter (built-in answers), and the settings the start-up
// readers change put back afterwards. The SDK access and facade forget their
// manager and platform at both ends, so each scope starts a fresh call layer
// over its own Java side. A test that drives the Java side includes the fakes
// it uses (platform/android).
#include <filesystem>
#include <memory>
#include <string>

#include "boot/Config.h"
#include "boot/ConfigHost.h"
#include "common/TempDir.h"

namespace farsail::android {
class FakeCrossAdapter;
class FakeJava;
class FakeSecondBridge;
}  // namespace farsail::android

namespace farsail::testing {

class ConfigScope {
public:
    ConfigScope();
    ~ConfigScope();
    ConfigScope(const ConfigScope&) = delete;
    ConfigScope& operator=(const ConfigScope&) = delete;

    const std::filesystem::path& root() const { return m_dir.path(); }

    // The SDK's process-wide state as a fresh run has it.
    static void ForgetSdk();

private:
    TempDir m_dir;

public:
    std::shared_ptr<boot::HeadlessConfigHost> host;
    std::shared_ptr<android::FakeJava> java;
    std::unique_ptr<android::FakeSecondBridge> bridge;
    std::unique_ptr<android::FakeCrossAdapter> cross;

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
