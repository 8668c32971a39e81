#include "util/FileUtil.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <unistd.h>

namespace farsail {
namespace fs = std::filesystem;

namespace {

std::atomic<unsigned> g_tempCounter{0};

fs::path TempPathFor(const fs::path& path) {
    std::string name = "." + path.filename().string() + ".tmp" + std::to_string(::getpid()) + "_" +
                       std::to_string(g_tempCounter.fetch_add(1));
    return path.parent_path() / name;
}

bool SyncFile(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

Result<void> WriteFileAtomic(const fs::path& path, const std::function<bool(std::ostream&)>& writer) {
    std::error_code ec;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
        if (ec) {
            return Error{"cannot create folder " + path.parent_path().string() + ": " + ec.message()};
        }
    }
    fs::path temp = TempPathFor(path);
    bool written = false;
    std::string failure;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            return Error{"cannot write " + temp.string() + ": " + std::strerror(errno)};
        }
        try {
            written = writer(out);
        } catch (const std::exception& e) {
            failure = e.what();
        }
        out.flush();
        if (!out) {
            written = false;
            if (failure.empty()) {
                failure = "write error";
            }
        }
    }
    if (!written) {
        fs::remove(temp, ec);
        return Error{"write of " + path.string() + " aborted" + (failure.empty() ? "" : ": " + failure)};
    }
    SyncFile(temp);
    fs::rename(temp, path, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return Error{"cannot replace " + path.string() + ": " + ec.message()};
    }
    return Ok();
}

Result<void> WriteFileAtomic(const fs::path& path, std::string_view bytes) {
    return WriteFileAtomic(path, [bytes](std::ostream& out) {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out);
    });
}

Result<std::string> ReadFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Error{"cannot read " + path.string()};
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        return Error{"read error in " + path.string()};
    }
    return buffer.str();
}

Result<fs::path> SafeJoin(const fs::path& base, std::string_view relative) {
    const std::string shown(relative.substr(0, relative.find('\0')));
    if (relative.find('\0') != std::string_view::npos) {
        return Error{"path with a NUL character refused: " + shown};
    }
    if (relative.empty()) {
        return Error{"empty path refused"};
    }
    if (relative.front() == '/' || relative.front() == '\\' ||
        (relative.size() >= 2 && relative[1] == ':' && std::isalpha(static_cast<unsigned char>(relative[0])))) {
        return Error{"absolute path refused: " + shown};
    }
    fs::path out = base;
    size_t start = 0;
    bool any = false;
    while (start <= relative.size()) {
        size_t end = relative.find_first_of("/\\", start);
        if (end == std::string_view::npos) {
            end = relative.size();
        }
        std::string_view part = relative.substr(start, end - start);
        if (part == "..") {
            return Error{"path leaving its folder refused: " + shown};
        }
        if (!part.empty() && part != ".") {
            out /= std::string(part);
            any = true;
        }
        start = end + 1;
    }
    if (!any) {
        return Error{"path without a file or folder name refused: " + shown};
    }
    return out;
}

}  // namespace farsail
