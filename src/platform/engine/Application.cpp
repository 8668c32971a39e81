#include "platform/engine/Application.h"

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace farsail::engine {
namespace {

// Tests (FARSAIL_TEST set) get a folder of their own under the temp folder, never the home.
std::string DefaultRoot() {
    if (const char* root = std::getenv("FARSAIL_DATA_ROOT"); root != nullptr && *root != '\0') {
        return root;
    }
    if (std::getenv("FARSAIL_TEST") == nullptr) {
        if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
            return (std::filesystem::path(home) / ".local/share/farsail").string();
        }
    }
    // A temporary folder that is not there (TMPDIR naming no folder) leaves the usual one: only
    // paths are set here, and a failure shows up when something is written below them.
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) {
        temp = "/tmp";
    }
    return (temp / ("farsail-" + std::to_string(getpid()))).string();
}

}  // namespace

AppFacts::AppFacts() {
    SetPaths(DefaultRoot());
}

void AppFacts::SetPaths(const std::string& root) {
    std::filesystem::path base(root);
    dataRoot = base.string();
    persistentDataPath = (base / "persistent").string();
    streamingAssetsPath = (base / "streaming").string();
    dataPath = (base / "data").string();
}

void AppFacts::SetDataRoot(const std::string& root) {
    SetPaths(root);
    // The folders exist as on a device; a failure shows up when something is written there.
    std::error_code ignored;
    std::filesystem::create_directories(persistentDataPath, ignored);
    std::filesystem::create_directories(streamingAssetsPath, ignored);
    std::filesystem::create_directories(dataPath, ignored);
}

}  // namespace farsail::engine
