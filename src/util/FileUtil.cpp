/*
 * Replaces files through a temporary that is renamed over the target, and also reads files and
 * joins relative paths. FdOutBuffer turns FileSystemCalls::Write into a std::ostream for the
 * writer callback. WriteFileAtomic first sweeps old temporaries, then opens, writes, syncs, closes
 * and renames, in that order; a failure before the rename leaves the target untouched. The sweep
 * tells live temporaries from dead ones by the pid in the name and, for this process, by the
 * InFlight set, which g_inFlightMutex guards.
 */
#include "util/FileUtil.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <signal.h>
#include <sstream>
#include <streambuf>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/PlatformService.h"

namespace farsail {
namespace fs = std::filesystem;

std::shared_ptr<FileSystemCalls> FileSystemCalls::MakeDefault() {
    return std::make_shared<FileSystemCalls>();
}
int FileSystemCalls::Open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}
ssize_t FileSystemCalls::Write(int fd, const void* data, size_t size) {
    return ::write(fd, data, size);
}
int FileSystemCalls::Fsync(int fd) {
    return ::fsync(fd);
}
int FileSystemCalls::Close(int fd) {
    return ::close(fd);
}
int FileSystemCalls::Rename(const char* from, const char* to) {
    return ::rename(from, to);
}
int FileSystemCalls::SyncFolder(const char* folder) {
    int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    int synced = ::fsync(fd);
    // close may overwrite errno, and the caller reports the errno of the failed fsync, so it is
    // kept across the close.
    int saved = errno;
    ::close(fd);
    errno = saved;
    return synced;
}

namespace {

std::atomic<unsigned> g_tempCounter{0};

// Temporaries this process is writing now; a temporary of this process outside the set is stale.
std::mutex g_inFlightMutex;
// Callers hold g_inFlightMutex. Entries are folder / name as text, the same form the directory
// iterator yields in RemoveStaleTemporaries, so a plain string lookup matches.
std::set<std::string>& InFlight() {
    static std::set<std::string> names;
    return names;
}

// Keeps a temporary's name registered for the scope of one replace, early returns included, so a
// second replace of the same target on another thread does not delete it.
struct InFlightEntry {
    explicit InFlightEntry(std::string entry) : name(std::move(entry)) {
        std::lock_guard<std::mutex> lock(g_inFlightMutex);
        InFlight().insert(name);
    }
    ~InFlightEntry() {
        std::lock_guard<std::mutex> lock(g_inFlightMutex);
        InFlight().erase(name);
    }
    std::string name;
};

std::string TempPrefix(const fs::path& path) {
    return "." + path.filename().string() + ".tmp-";
}

// The process id of a temporary name "<prefix><pid>-<n>"; nothing for any other name.
std::optional<pid_t> TempOwner(std::string_view name, std::string_view prefix) {
    if (name.substr(0, prefix.size()) != prefix) {
        return std::nullopt;
    }
    // For target "save.dat" and name ".save.dat.tmp-812-3" the rest is "812-3" and dash is 3; a
    // missing pid or counter is rejected.
    std::string_view rest = name.substr(prefix.size());
    size_t dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) {
        return std::nullopt;
    }
    for (size_t i = 0; i < rest.size(); ++i) {
        if (i != dash && (rest[i] < '0' || rest[i] > '9')) {
            return std::nullopt;
        }
    }
    long long pid = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + dash, pid);
    if (ec != std::errc() || end != rest.data() + dash || pid <= 0 || pid > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<pid_t>(pid);
}

// Signal 0 delivers nothing and only tests that the process exists; EPERM means it exists but may
// not be signalled, so it counts as alive.
bool ProcessAlive(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

std::string SystemError(int error) {
    return std::strerror(error);
}

// An output buffer that hands full blocks to FileSystemCalls::Write and keeps the first failure.
class FdOutBuffer : public std::streambuf {
public:
    FdOutBuffer(FileSystemCalls& calls, int fd) : m_calls(calls), m_fd(fd), m_buffer(64 * 1024) {
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    }
    int error() const { return m_error; }

protected:
    // Drain leaves the buffer empty, so ch has room. An eof ch asks only for the drain, and
    // not_eof keeps that success from reading as a failure.
    int_type overflow(int_type ch) override {
        if (!Drain()) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }
    int sync() override { return Drain() ? 0 : -1; }
    // Copies in pieces and drains when full: 100 KiB into an empty buffer copies 64 KiB, writes it
    // out and keeps 36 KiB for the next drain.
    std::streamsize xsputn(const char* data, std::streamsize size) override {
        std::streamsize done = 0;
        while (done < size) {
            std::streamsize room = epptr() - pptr();
            if (room == 0) {
                if (!Drain()) {
                    return done;
                }
                continue;
            }
            std::streamsize chunk = std::min(room, size - done);
            std::memcpy(pptr(), data + done, static_cast<size_t>(chunk));
            pbump(static_cast<int>(chunk));
            done += chunk;
        }
        return done;
    }

private:
    // Writes everything buffered, continuing after short writes and EINTR. The first error is kept
    // and blocks later drains, so no bytes are written after a gap.
    bool Drain() {
        if (m_error != 0) {
            return false;
        }
        const char* from = pbase();
        size_t left = static_cast<size_t>(pptr() - pbase());
        while (left > 0) {
            ssize_t wrote = m_calls.Write(m_fd, from, left);
            if (wrote < 0 && errno == EINTR) {
                continue;
            }
            if (wrote <= 0) {
                m_error = wrote < 0 && errno != 0 ? errno : EIO;
                return false;
            }
            from += wrote;
            left -= static_cast<size_t>(wrote);
        }
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
        return true;
    }

    FileSystemCalls& m_calls;
    int m_fd;
    std::vector<char> m_buffer;
    int m_error = 0;
};

}  // namespace

// Best effort: an unreadable folder ends the scan without an error, and the count covers what was
// removed until then.
size_t RemoveStaleTemporaries(const fs::path& path) {
    const std::string prefix = TempPrefix(path);
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const pid_t self = ::getpid();
    size_t removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::optional<pid_t> owner = TempOwner(name, prefix);
        if (!owner) {
            continue;
        }
        // A leftover can carry this process's own pid when the system has reused the number, so
        // being alive proves nothing here and the InFlight set decides.
        if (*owner == self) {
            std::lock_guard<std::mutex> lock(g_inFlightMutex);
            if (InFlight().count(it->path().string()) != 0) {
                continue;
            }
        } else if (ProcessAlive(*owner)) {
            continue;
        }
        std::error_code ignored;
        if (fs::remove(it->path(), ignored)) {
            ++removed;
        }
    }
    return removed;
}

Result<void> WriteFileAtomic(const fs::path& path, const std::function<bool(std::ostream&)>& writer,
                             std::optional<mode_t> mode) {
    std::error_code ec;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
        if (ec) {
            return Error{"cannot create folder " + path.parent_path().string() + ": " + ec.message()};
        }
    }
    // Runs before the open because a leftover with this pid and counter would make O_EXCL fail.
    RemoveStaleTemporaries(path);
    FileSystemCalls& calls = PlatformService<FileSystemCalls>::Get();
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const fs::path temp = folder / (TempPrefix(path) + std::to_string(::getpid()) + "-" +
                                    std::to_string(g_tempCounter.fetch_add(1)));
    InFlightEntry entry(temp.string());
    auto discard = [&](std::string failure) -> Result<void> {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return Error{std::move(failure)};
    };

    // O_EXCL refuses an existing name, so this call owns the file it writes; after a failed open
    // there is nothing of its own to discard.
    int fd = calls.Open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode.value_or(0666));
    if (fd < 0) {
        return Error{"cannot write " + temp.string() + ": " + SystemError(errno)};
    }
    // The umask may only narrow the mode given to open; fchmod sets it exactly, before any byte is written.
    if (mode && ::fchmod(fd, *mode) != 0) {
        int error = errno;
        calls.Close(fd);
        return discard("cannot set the mode of " + temp.string() + ": " + SystemError(error));
    }
    bool written = false;
    std::string failure;
    {
        FdOutBuffer buffer(calls, fd);
        std::ostream out(&buffer);
        try {
            written = writer(out);
        } catch (const std::exception& e) {
            failure = e.what();
        }
        // Small content may still sit wholly in the buffer after the writer returned true, so a
        // full disk can show only here; the error is read after the flush.
        out.flush();
        if (buffer.error() != 0) {
            written = false;
            if (failure.empty()) {
                failure = SystemError(buffer.error());
            }
        } else if (!out && written) {
            written = false;
            failure = "write error";
        }
    }
    if (!written) {
        calls.Close(fd);
        return discard("write of " + path.string() + " aborted" + (failure.empty() ? "" : ": " + failure));
    }
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete content.
    if (calls.Fsync(fd) != 0) {
        int error = errno;
        calls.Close(fd);
        return discard("cannot sync " + temp.string() + ": " + SystemError(error));
    }
    if (calls.Close(fd) != 0) {
        return discard("cannot close " + temp.string() + ": " + SystemError(errno));
    }
    if (calls.Rename(temp.c_str(), path.c_str()) != 0) {
        return discard("cannot replace " + path.string() + ": " + SystemError(errno));
    }
    // The rename has happened: the target holds the new content and no temporary remains, so an
    // error here does not mean the old file was kept.
    if (calls.SyncFolder(folder.c_str()) != 0) {
        return Error{"replaced " + path.string() + " but cannot sync its folder: " + SystemError(errno)};
    }
    return Ok();
}

Result<void> WriteFileAtomic(const fs::path& path, std::string_view bytes, std::optional<mode_t> mode) {
    return WriteFileAtomic(
        path,
        [bytes](std::ostream& out) {
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            return static_cast<bool>(out);
        },
        mode);
}

Result<std::string> ReadFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Error{"cannot read " + path.string()};
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // An empty file makes the insertion set failbit on buffer, not on in, so it reads as empty
    // text rather than an error.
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
    // Joining "a//./b\c" gives base/a/b/c: empty and "." parts are skipped. The last part sets
    // start to size + 1, which ends the loop.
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
    // Input such as "./" would resolve to base itself.
    if (!any) {
        return Error{"path without a file or folder name refused: " + shown};
    }
    return out;
}

}  // namespace farsail
