/*
 * Answers the settings' platform questions in two ways. EngineConfigHost looks up the current
 * engine's facts at the moment of each call, while HeadlessConfigHost works from its own public
 * fields and keeps lists of what was asked. Both share one file reader and one class name for the
 * SDK level. Callers get strings by value, so a path already taken does not change when an engine
 * appears later.
 */
#include "boot/ConfigHost.h"

#include "platform/base/FileUtil.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace farsail::boot {
namespace {

// The current engine's facts, or the defaults while there is no engine.
engine::AppFacts& Facts() {
    if (engine::Engine* current = engine::Engine::Current()) {
        return current->App();
    }
    // Built once, on the first call without an engine, and shared by every later one, so a change
    // made through the returned reference stays for the rest of the process.
    static engine::AppFacts defaults;
    return defaults;
}

// Drops the reason of a failed read, so callers can tell only that there is no content, not why.
std::optional<std::string> ReadWholeFile(const std::string& path) {
    Result<std::string> bytes = ReadFileBytes(path);
    if (!bytes) {
        return std::nullopt;
    }
    return std::move(bytes).value();
}

}  // namespace

// ---- EngineConfigHost -------------------------------------------------------------------------

std::string EngineConfigHost::PersistentDataPath() {
    return Facts().persistentDataPath;
}
std::string EngineConfigHost::StreamingAssetsPath() {
    return Facts().streamingAssetsPath;
}
std::string EngineConfigHost::DataPath() {
    return Facts().dataPath;
}
std::string EngineConfigHost::AppVersion() {
    return Facts().version;
}
std::string EngineConfigHost::AppIdentifier() {
    return Facts().identifier;
}

std::optional<std::string> EngineConfigHost::ReadPackagedFile(const std::string& path) {
    return ReadWholeFile(path);
}

void EngineConfigHost::StartViewIntent(const std::string& uri, const std::string& package) {
    viewIntents.push_back(uri);
}

void EngineConfigHost::OpenUrl(const std::string& url) {
    Facts().OpenUrl(url);
}
void EngineConfigHost::Quit() {
    Facts().RequestQuit();
}

namespace {
constexpr const char* kBuildVersionClass = "android.os.Build$VERSION";
}  // namespace

Result<int> EngineConfigHost::GetStaticInt(const std::string& javaClass, const std::string& field) {
    // Both names must match exactly, including case; any other pair gives the error below.
    if (javaClass == kBuildVersionClass && field == "SDK_INT") {
        return sdkLevel;
    }
    return Error{"no Java field " + javaClass + "." + field};
}

// ---- HeadlessConfigHost -----------------------------------------------------------------------

HeadlessConfigHost::HeadlessConfigHost(std::filesystem::path rootFolder) : root(std::move(rootFolder)) {}

std::optional<std::string> HeadlessConfigHost::ReadPackagedFile(const std::string& path) {
    return ReadWholeFile(path);
}

Result<int> HeadlessConfigHost::GetStaticInt(const std::string& javaClass, const std::string& field) {
    // Recorded before the answer is chosen, so reads that fail are listed too.
    staticIntReads.push_back(javaClass + "." + field);
    // An empty sdkLevel takes the same error path as an unknown field, which lets a test play a
    // failed platform read.
    if (javaClass == kBuildVersionClass && field == "SDK_INT" && sdkLevel) {
        return *sdkLevel;
    }
    return Error{"no Java field " + javaClass + "." + field};
}

void HeadlessConfigHost::StartViewIntent(const std::string& uri, const std::string& package) {
    viewIntents.push_back({uri, package});
}

// ---- default host ---------------------------------------------------------------------------

std::shared_ptr<ConfigHost> ConfigHost::MakeDefault() {
    return std::make_shared<EngineConfigHost>();
}

}  // namespace farsail::boot
