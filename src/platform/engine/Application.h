#pragma once
// Application and device facts the game reads, all settable (tests pin them) and the
// requests the game makes of the device, recorded for whoever drives the engine.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace farsail::engine {

enum class Platform { Android, IPhone, WindowsEditor, LinuxPlayer };
enum class Reachability { NotReachable, CarrierDataNetwork, LocalAreaNetwork };

// Screen sleep timeouts: never sleep, or the system's setting.
constexpr int kSleepNever = -1;
constexpr int kSleepSystemSetting = -2;

// What the game reads of the application and the device; one per engine (Engine::App).
struct AppFacts {
    // Paths below the default root (see SetDataRoot), nothing created.
    AppFacts();
    // Points the three data folders below one root (<root>/persistent, <root>/streaming,
    // <root>/data) and creates them. The default root (paths set, folders not created) is
    // $FARSAIL_DATA_ROOT, else under the temp folder in tests (FARSAIL_TEST set), else
    // $XDG_DATA_HOME/farsail when that is an absolute path, else ~/.local/share/farsail (the
    // home from the password database when HOME is unset or empty).
    void SetDataRoot(const std::string& root);

    // The same paths without creating anything.
    void SetPaths(const std::string& root);

    // The folder the three data paths lie below.
    std::string dataRoot;
    std::string persistentDataPath;
    std::string streamingAssetsPath;
    std::string dataPath;
    Platform platform = Platform::Android;
    std::string systemLanguage = "ChineseSimplified";
    std::string version = "1.0.0";
    std::string identifier = "com.farsail.client";
    std::string deviceId = "headless-device";
    std::string deviceModel = "headless";
    // The kind of device: "Handheld" for a phone or tablet.
    std::string deviceType = "Handheld";
    Reachability reachability = Reachability::LocalAreaNetwork;
    int screenWidth = 1920;
    int screenHeight = 1080;
    // Pixels of the screen free of notches and bars, bottom-left origin.
    Rect safeArea{0, 0, 1920, 1080};
    // Seconds, or kSleepNever / kSleepSystemSetting.
    int sleepTimeout = kSleepSystemSetting;
    // The player keeps running while the application is in the background.
    bool runInBackground = true;
    // A development build: diagnostic lines of the game's layers are written.
    bool isDevelopmentBuild = false;

    // The rendering quality level, and whether its last change applied the expensive
    // changes (anti-aliasing and the like).
    int qualityLevel = 0;
    bool qualityExpensiveChanges = false;
    void SetQualityLevel(int level, bool applyExpensiveChanges) {
        qualityLevel = level;
        qualityExpensiveChanges = applyExpensiveChanges;
    }
    // The last screen-resolution request.
    struct ResolutionRequest {
        int width = 0;
        int height = 0;
        bool fullScreen = false;
        bool operator==(const ResolutionRequest&) const = default;
    };
    std::optional<ResolutionRequest> resolution;
    void SetResolution(int width, int height, bool fullScreen) {
        resolution = ResolutionRequest{width, height, fullScreen};
    }

    // Requests recorded.
    bool quitRequested = false;
    std::vector<std::string> openedUrls;
    void RequestQuit() { quitRequested = true; }
    void OpenUrl(std::string url) { openedUrls.push_back(std::move(url)); }
};

}  // namespace farsail::engine
