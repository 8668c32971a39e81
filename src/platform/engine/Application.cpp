#include "platform/engine/Application.h"

#include <pwd.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/base/FileUtil.h"

namespace farsail::engine {
namespace {

// The user's home: $HOME, else the home the password database gives the user; "" for none.
std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    int error = 0;
    while ((error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (1u << 20)) {
        buffer.resize(buffer.size() * 2);
    }
    if (error != 0 || found == nullptr || found->pw_dir == nullptr) {
        return std::string();
    }
    return found->pw_dir;
}

// The user's data folder ($XDG_DATA_HOME when it is an absolute path, else
// ~/.local/share), then "farsail". Tests (FARSAIL_TEST set) get a folder of their own under
// the temp folder, never one of the user's.
std::string DefaultRoot() {
    if (const char* root = std::getenv("FARSAIL_DATA_ROOT"); root != nullptr && *root != '\0') {
        return root;
    }
    if (std::getenv("FARSAIL_TEST") == nullptr) {
        if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/') {
            return (std::filesystem::path(data) / "farsail").string();
        }
        if (const std::string home = HomeFolder(); !home.empty()) {
            return (std::filesystem::path(home) / ".local/share/farsail").string();
        }
    }
    // A temporary folder that is not there (TMPDIR naming no folder) leaves the usual one: only
    // paths are set here, and a failure shows up when something is written below them.
    const farsail::Result<std::filesystem::path> temp = farsail::TemporaryFolder();
    const std::filesystem::path folder = temp ? *temp : std::filesystem::path("/tmp");
    return (folder / ("farsail-" + std::to_string(getpid()))).string();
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
