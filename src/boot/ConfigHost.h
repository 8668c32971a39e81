#pragma once
// What the settings take from the platform: the application folders and facts,
// the packaged-file read of the channel configuration, the store intents and
// quitting. (The Android meta-data is read through the channel bridge itself,
// Tarvo::SDK::getMetaDataInt.)
//
// The default host takes the folders and application facts from the current
// engine and records the Android requests it cannot serve (no Android layer
// yet). The headless host answers from its own fields and records every request,
// so tests read what the settings asked for. The Android layer installs its own
// host as the platform service once it exists.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Result.h"

namespace farsail::boot {

class ConfigHost {
public:
    virtual ~ConfigHost() = default;
    // The default service (platform/base/PlatformService.h): an EngineConfigHost.
    static std::shared_ptr<ConfigHost> MakeDefault();

    virtual std::string PersistentDataPath() = 0;
    virtual std::string StreamingAssetsPath() = 0;
    // The application data folder (the project's Assets folder in the editor).
    virtual std::string DataPath() = 0;
    virtual std::string AppVersion() = 0;
    virtual std::string AppIdentifier() = 0;
    // Whole content of a packaged file, as the engine's request for local files
    // delivers it; nothing when the file cannot be read.
    virtual std::optional<std::string> ReadPackagedFile(const std::string& path) = 0;
    // The current Android activity; null off Android.
    virtual std::shared_ptr<void> CurrentActivity() = 0;
    // Starts an ACTION_VIEW intent for `uri`, restricted to `package`, on the current activity.
    virtual void StartViewIntent(const std::string& uri, const std::string& package) = 0;
    virtual void OpenUrl(const std::string& url) = 0;
    virtual void Quit() = 0;
    // The static integer field `field` of the Java class `javaClass` (the Android SDK
    // level is "SDK_INT" of "android.os.Build$VERSION"); an error when it cannot be read.
    virtual Result<int> GetStaticInt(const std::string& javaClass, const std::string& field) = 0;
    // Calls the parameterless Java method `method` on the current Android activity.
    virtual void CallActivity(const std::string& method) = 0;
};

// Folders, version, identifier, URLs and quitting through the current engine's
// application facts (their defaults when no engine exists yet); no meta-data, no
// activity, intents recorded.
class EngineConfigHost : public ConfigHost {
public:
    std::string PersistentDataPath() override;
    std::string StreamingAssetsPath() override;
    std::string DataPath() override;
    std::string AppVersion() override;
    std::string AppIdentifier() override;
    std::optional<std::string> ReadPackagedFile(const std::string& path) override;
    std::shared_ptr<void> CurrentActivity() override { return nullptr; }
    void StartViewIntent(const std::string& uri, const std::string& package) override;
    void OpenUrl(const std::string& url) override;
    void Quit() override;
    // Answers sdkLevel for "SDK_INT" of "android.os.Build$VERSION"; other fields fail.
    Result<int> GetStaticInt(const std::string& javaClass, const std::string& field) override;
    // No activity off Android: nothing is called.
    void CallActivity(const std::string& method) override {}

    std::vector<std::string> viewIntents;  // uri, recorded
    int sdkLevel = 33;
};

// Stand-in host: settable facts, folders below one root, requests recorded.
class HeadlessConfigHost : public ConfigHost {
public:
    explicit HeadlessConfigHost(std::filesystem::path root);

    std::string PersistentDataPath() override { return (root / "persistent").string(); }
    std::string StreamingAssetsPath() override { return (root / "streaming").string(); }
    std::string DataPath() override { return dataPath.empty() ? (root / "data").string() : dataPath; }
    std::string AppVersion() override { return appVersion; }
    std::string AppIdentifier() override { return appIdentifier; }
    std::optional<std::string> ReadPackagedFile(const std::string& path) override;
    std::shared_ptr<void> CurrentActivity() override { return activity; }
    void StartViewIntent(const std::string& uri, const std::string& package) override;
    void OpenUrl(const std::string& url) override { openedUrls.push_back(url); }
    void Quit() override { ++quitRequests; }
    // Answers sdkLevel for "SDK_INT" of "android.os.Build$VERSION" (nothing: the read fails).
    Result<int> GetStaticInt(const std::string& javaClass, const std::string& field) override;
    void CallActivity(const std::string& method) override { activityCalls.push_back(method); }

    struct ViewIntent {
        std::string uri;
        std::string package;
    };

    std::filesystem::path root;
    std::string dataPath;  // empty: root / "data"
    std::string appVersion = "1.0.0";
    std::string appIdentifier = "com.yuanfan.game";
    std::shared_ptr<void> activity;
    std::vector<ViewIntent> viewIntents;
    std::vector<std::string> openedUrls;
    int quitRequests = 0;
    std::optional<int> sdkLevel = 33;
    std::vector<std::string> staticIntReads;  // "class.field", recorded
    std::vector<std::string> activityCalls;
};

}  // namespace farsail::boot
