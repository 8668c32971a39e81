// File helpers: the system calls behind them, the atomic replace and its batch, reads and
// path checks (the rules are in FileUtil.h).
//
// Sections: [system calls] [temporaries and writes] [stale temporaries and folder syncs]
// [atomic write batch] [single replace and reads] [path checks]
#include "platform/base/FileUtil.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <streambuf>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/base/PlatformService.h"

namespace farsail {
namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// [SECTION] System calls
// ---------------------------------------------------------------------------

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
int FileSystemCalls::Link(const char* from, const char* to) {
    return ::link(from, to);
}
int FileSystemCalls::SetAttribute(int fd, const char* name, const void* value, size_t size) {
    return ::fsetxattr(fd, name, value, size, 0);
}
int FileSystemCalls::SetMode(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}
int FileSystemCalls::SetOwner(int fd, uid_t owner, gid_t group) {
    return ::fchown(fd, owner, group);
}
int FileSystemCalls::SyncFolder(const char* folder) {
    int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    int synced = ::fsync(fd);
    int saved = errno;
    ::close(fd);
    errno = saved;
    return synced;
}

// ---------------------------------------------------------------------------
// [SECTION] Temporaries and writes
// ---------------------------------------------------------------------------

// The temporaries of the replaces and the paths of the RemovedAtStop objects, as a list
// RemoveTemporariesNow walks from a signal handler, without a lock or an allocation. Nodes are
// never freed, only reused. A node's path is written only while the node is Busy; the walk
// reads it only once it has turned a Live (a file) or LiveFolder node Claimed, and a Claimed
// node is never reused. Registrations take g_stopMutex, the walk never does.
struct StopNode {
    enum State : int { Busy, Live, LiveFolder, Free, Claimed };
    std::atomic<int> state{Busy};
    int live = Live;  // the state it is registered in, read by its registrant alone
    std::unique_ptr<char[]> path;
    size_t capacity = 0;
    StopNode* next = nullptr;      // fixed once the node is in the list
    StopNode* nextFree = nullptr;  // under g_stopMutex
};

namespace {

std::atomic<unsigned> g_tempCounter{0};

// Temporaries this process is writing now; a temporary of this process outside the set is stale.
std::mutex g_inFlightMutex;
// Never destroyed, as the other sets and lists here: a batch on a worker may still be under
// way while the process exits.
std::set<std::string>& InFlight() {
    static auto* names = new std::set<std::string>;
    return *names;
}

static_assert(std::atomic<int>::is_always_lock_free, "changed from a signal handler");
static_assert(std::atomic<StopNode*>::is_always_lock_free, "read from a signal handler");

std::atomic<StopNode*> g_stopList{nullptr};
std::mutex g_stopMutex;
StopNode* g_freeStopNodes = nullptr;

// `live`: StopNode::Live for a file, StopNode::LiveFolder for a folder.
StopNode* RegisterTemporary(const std::string& path, int live = StopNode::Live) {
    std::lock_guard<std::mutex> lock(g_stopMutex);
    StopNode* node = g_freeStopNodes;
    if (node != nullptr) {
        g_freeStopNodes = node->nextFree;
        node->state.store(StopNode::Busy);
    } else {
        node = new StopNode;  // kept for the life of the process (see above)
        node->next = g_stopList.load();
        g_stopList.store(node);
    }
    if (node->capacity < path.size() + 1) {
        node->path = std::make_unique<char[]>(path.size() + 1);
        node->capacity = path.size() + 1;
    }
    std::memcpy(node->path.get(), path.c_str(), path.size() + 1);
    node->live = live;
    node->state.store(live);
    return node;
}

void UnregisterTemporary(StopNode* node) {
    int live = node->live;
    if (!node->state.compare_exchange_strong(live, StopNode::Free)) {
        return;  // claimed by RemoveTemporariesNow: the process is ending
    }
    std::lock_guard<std::mutex> lock(g_stopMutex);
    node->nextFree = g_freeStopNodes;
    g_freeStopNodes = node;
}

// Registered before the temporary is created and until it is renamed or removed.
struct InFlightEntry {
    explicit InFlightEntry(std::string entry) : name(std::move(entry)), stop(RegisterTemporary(name)) {
        std::lock_guard<std::mutex> lock(g_inFlightMutex);
        InFlight().insert(name);
    }
    ~InFlightEntry() {
        UnregisterTemporary(stop);
        std::lock_guard<std::mutex> lock(g_inFlightMutex);
        InFlight().erase(name);
    }
    InFlightEntry(const InFlightEntry&) = delete;
    InFlightEntry& operator=(const InFlightEntry&) = delete;
    std::string name;
    StopNode* stop;
};

std::string TempPrefix(const fs::path& path) {
    return "." + path.filename().string() + ".tmp-";
}

// The process id of a temporary name "<prefix><pid>-<n>"; nothing for any other name.
std::optional<pid_t> TempOwner(std::string_view name, std::string_view prefix) {
    if (name.substr(0, prefix.size()) != prefix) {
        return std::nullopt;
    }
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

bool ProcessAlive(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

std::string SystemError(int error) {
    return std::strerror(error);
}

// The access ACL as the kernel hands it out: a little-endian version (2), then entries of a
// 16-bit tag, 16-bit permissions and a 32-bit id, sorted by tag.
constexpr const char* kAccessAcl = "system.posix_acl_access";
constexpr size_t kAclHeader = 4;
constexpr size_t kAclEntry = 8;
enum AclTag : unsigned {
    kAclUser = 0x02,
    kAclGroupObj = 0x04,
    kAclGroup = 0x08,
    kAclMask = 0x10,
    kAclOther = 0x20
};

unsigned LittleEndian(std::string_view bytes, size_t at, size_t size) {
    unsigned value = 0;
    for (size_t i = size; i-- > 0;) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// Reads into `out` what `read(buffer, size)` gives, a getxattr or listxattr (size 0 asks for
// the size); again while it grows between the two calls. 0, or the errno of the failure.
template <typename Read>
int ReadAttributeBytes(std::string& out, Read read) {
    while (true) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0) {
            return errno;
        }
        out.resize(static_cast<size_t>(size));
        const ssize_t got = read(out.data(), out.size());
        if (got >= 0) {
            out.resize(static_cast<size_t>(got));
            return 0;
        }
        if (errno != ERANGE) {
            return errno;
        }
    }
}

// What the entries of an access ACL grant, as the narrowings below read them: the owning
// group's entry, the mask, the others' entry, and what every named user and every named group
// has (7 when there is none).
struct AclBits {
    unsigned groupObj = 0;
    unsigned mask = 7;
    unsigned other = 0;
    unsigned users = 7;
    unsigned groups = 7;
    bool named = false;
    bool namedGroups = false;
};

// The entries of `acl`; nothing for bytes that do not parse as an access ACL.
std::optional<AclBits> ReadAclBits(std::string_view acl) {
    if (acl.size() < kAclHeader || (acl.size() - kAclHeader) % kAclEntry != 0 ||
        LittleEndian(acl, 0, 4) != 2) {
        return std::nullopt;
    }
    AclBits bits;
    for (size_t at = kAclHeader; at < acl.size(); at += kAclEntry) {
        const unsigned perm = LittleEndian(acl, at + 2, 2) & 7;
        switch (LittleEndian(acl, at, 2)) {
            case kAclUser:
                bits.users &= perm;
                bits.named = true;
                break;
            case kAclGroupObj:
                bits.groupObj = perm;
                break;
            case kAclGroup:
                bits.groups &= perm;
                bits.namedGroups = true;
                break;
            case kAclMask:
                bits.mask = perm;
                break;
            case kAclOther:
                bits.other = perm;
                break;
            default:
                break;
        }
    }
    return bits;
}

// The group and other bits of `bits` for a file that could not be given `acl`, the access ACL
// of the old file of mode `bits`: without the ACL a named user falls under the group bits (when
// in the owning group) or the other bits, a member of a named group under the other bits, so
// each class keeps only what every entry it may stand for granted (after the mask). An ACL
// that could not be read, or does not parse, leaves only the owner's bits.
mode_t NarrowForLostAcl(mode_t bits, std::string_view acl) {
    const mode_t owner = bits & ~static_cast<mode_t>(S_IRWXG | S_IRWXO);
    const std::optional<AclBits> entries = ReadAclBits(acl);
    if (!entries) {
        return owner;
    }
    const unsigned users = entries->named ? entries->users & entries->mask : 7;
    const unsigned groups = entries->namedGroups ? entries->groups & entries->mask : 7;
    const mode_t group = static_cast<mode_t>((entries->groupObj & entries->mask & users) << 3) & S_IRWXG;
    const mode_t others = static_cast<mode_t>(entries->other & users & groups) & S_IRWXO;
    return owner | (bits & group) | (bits & others);
}

// The group and other bits of `bits` for a file that could not be given the old file's group:
// the members of its group were others to the old file, or members of the old group, and the
// members of the old group are others to it unless they are in its group too. So the group
// class keeps what the old file granted both its group and the others, and the other class
// likewise, whatever the umask the new file was made under: no one gains access. `acl`,
// when given, is the access ACL the file keeps, whose owning group's entry (after the mask)
// is what the old group had; the mask stands for the group bits and narrows as they do.
mode_t NarrowForAnotherGroup(mode_t bits, std::string_view acl) {
    const unsigned groupClass = (bits >> 3) & 7;
    const unsigned others = bits & 7;
    unsigned oldGroup = groupClass;
    if (const std::optional<AclBits> entries = ReadAclBits(acl)) {
        oldGroup = entries->groupObj & entries->mask;
    }
    const mode_t rest = bits & ~static_cast<mode_t>(S_IRWXG | S_IRWXO);
    return rest | static_cast<mode_t>((groupClass & others) << 3) | static_cast<mode_t>(others & oldGroup);
}

// A mode or owner call the file system does not implement: one that has a mode and owner of
// its own for every file (a FAT volume through its FUSE driver).
bool NotImplemented(int error) {
    return error == ENOSYS || error == EOPNOTSUPP;
}

// A refusal of an owner or group the fresh file cannot have: one this user may not give it
// (EPERM), an id this user namespace does not map (EINVAL), or none the file system sets.
bool OwnerRefused(int error) {
    return error == EPERM || error == EINVAL || NotImplemented(error);
}

// Gives the open file `fd` the permission bits `bits`; 0, or the errno of the failure. Where
// the file system does not implement the call, the file is as sound when it grants no class
// more than `bits` as it reports its mode; any other refusal fails.
int SetModeWithin(FileSystemCalls& calls, int fd, mode_t bits) {
    if (calls.SetMode(fd, bits) == 0) {
        return 0;
    }
    const int error = errno;
    struct stat now {};
    const bool within = NotImplemented(error) && ::fstat(fd, &now) == 0 && (now.st_mode & 07777 & ~bits) == 0;
    return within ? 0 : error;
}

// Takes from the temporary the access ACL it may have inherited from its folder's default ACL
// (looked up first: a removal of none may still cost the file system a journal entry).
int RemoveAccessAcl(int fd) {
    if (::fgetxattr(fd, kAccessAcl, nullptr, 0) < 0 && (errno == ENODATA || errno == ENOTSUP)) {
        return 0;
    }
    return ::fremovexattr(fd, kAccessAcl) == 0 || errno == ENODATA ? 0 : errno;
}

}  // namespace

FileTraits FileTraits::Of(const fs::path& path) {
    FileTraits traits;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return traits;
    }
    traits.m_file = true;
    traits.m_mode = st.st_mode & 07777;
    traits.m_owner = st.st_uid;
    traits.m_group = st.st_gid;
    auto readAcl = [&](char* buffer, size_t size) {
        return ::getxattr(path.c_str(), kAccessAcl, buffer, size);
    };
    traits.m_aclRead = ReadAttributeBytes(traits.m_acl, readAcl);
    // The other attributes this user may read; one that does not read is left out.
    std::string names;
    auto list = [&](char* buffer, size_t size) { return ::listxattr(path.c_str(), buffer, size); };
    if (ReadAttributeBytes(names, list) != 0) {
        return traits;
    }
    for (size_t at = 0; at < names.size();) {
        const char* name = names.c_str() + at;  // each name ends with a NUL
        at += std::strlen(name) + 1;
        if (std::strcmp(name, kAccessAcl) == 0) {
            continue;  // given along with the mode
        }
        std::string value;
        auto read = [&](char* buffer, size_t size) { return ::getxattr(path.c_str(), name, buffer, size); };
        if (ReadAttributeBytes(value, read) == 0) {
            traits.m_attributes.emplace_back(name, std::move(value));
        }
    }
    return traits;
}

// Where the user may not give the fresh file the owner, the file is the user's. Where it may
// not give it the group, the file keeps the group it was made with (the folder's in a setgid
// folder, else the user's own) and its mode narrows so that no one gains access
// (NarrowForAnotherGroup). Where the ACL cannot be set, the file has none and its mode narrows
// likewise (NarrowForLostAcl). On a file system that implements no owner or mode call, the
// file is as sound when, as the file system reports its mode, it grants no one more than that
// mode (SetModeWithin). The extended attributes go last, those this user may set here; any
// other is left out (the replace goes on without it).
int FileTraits::GiveTo(FileSystemCalls& calls, int fd) const {
    if (!m_file) {
        return 0;
    }
    struct stat made {};
    if (::fstat(fd, &made) != 0) {
        return errno;
    }
    mode_t bits = m_mode;
    // The owner and the group first: a change of either clears the set-id bits, which the mode
    // then sets. A writer that may give files away (root) keeps both; another owns the new
    // file and keeps the group where it is one of its own.
    bool groupKept = made.st_gid == m_group;
    if (made.st_uid != m_owner) {
        if (calls.SetOwner(fd, m_owner, m_group) == 0) {
            groupKept = true;
        } else if (!OwnerRefused(errno)) {
            return errno;
        }
    }
    if (!groupKept) {
        if (calls.SetOwner(fd, static_cast<uid_t>(-1), m_group) == 0) {
            groupKept = true;
        } else if (!OwnerRefused(errno)) {
            return errno;
        }
    }
    // The ACL before the mode: setting the mode then sets the ACL's mask to the group bits,
    // the old file's mask (or less, as below), and the set-id bits that setting an ACL may clear.
    bool aclKept = false;
    if (m_aclRead != ENOTSUP) {  // else neither file can have one
        aclKept = m_aclRead == 0 && calls.SetAttribute(fd, kAccessAcl, m_acl.data(), m_acl.size()) == 0;
        if (!aclKept) {
            if (int error = RemoveAccessAcl(fd); error != 0) {
                return error;
            }
            if (m_aclRead != ENODATA) {
                bits = NarrowForLostAcl(bits, m_aclRead == 0 ? std::string_view(m_acl) : std::string_view());
            }
        }
    }
    if (!groupKept) {
        bits = NarrowForAnotherGroup(bits, aclKept ? std::string_view(m_acl) : std::string_view());
    }
    if (int error = SetModeWithin(calls, fd, bits); error != 0) {
        return error;
    }
    for (const auto& [name, value] : m_attributes) {
        (void)calls.SetAttribute(fd, name.c_str(), value.data(), value.size());
    }
    return 0;
}

namespace {

// Gives the fresh temporary `fd` of `target` its mode: `mode` when asked, exactly (the umask
// may only narrow the mode given to open); else `traits` when given, or what `target` has
// now (FileTraits). A new target keeps the mode the temporary was made with. 0, or the errno
// of the failure.
int SetReplaceMode(FileSystemCalls& calls, int fd, const fs::path& target, std::optional<mode_t> mode,
                   const FileTraits* traits = nullptr) {
    if (mode) {
        return SetModeWithin(calls, fd, *mode);
    }
    return traits != nullptr ? traits->GiveTo(calls, fd) : FileTraits::Of(target).GiveTo(calls, fd);
}

// Writes every byte; 0, or the errno of the failure.
int WriteAll(FileSystemCalls& calls, int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t wrote = calls.Write(fd, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return wrote < 0 && errno != 0 ? errno : EIO;
        }
        bytes.remove_prefix(static_cast<size_t>(wrote));
    }
    return 0;
}

// An output buffer that hands full blocks to FileSystemCalls::Write and keeps the first failure.
class FdOutBuffer : public std::streambuf {
public:
    FdOutBuffer(FileSystemCalls& calls, int fd) : m_calls(calls), m_fd(fd), m_buffer(64 * 1024) {
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    }
    int error() const { return m_error; }

protected:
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
    bool Drain() {
        if (m_error != 0) {
            return false;
        }
        if (int error =
                WriteAll(m_calls, m_fd, std::string_view(pbase(), static_cast<size_t>(pptr() - pbase())));
            error != 0) {
            m_error = error;
            return false;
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

namespace {

// ---------------------------------------------------------------------------
// [SECTION] Stale temporaries and folder syncs
// ---------------------------------------------------------------------------

fs::path FolderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

using TargetNames = std::set<std::string, std::less<>>;

// Removes from `folder` the stale temporaries of every target named in `targets`, in one listing.
size_t RemoveStaleIn(const fs::path& folder, const TargetNames& targets) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return 0;
    }
    const pid_t self = ::getpid();
    size_t removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.size() < 2 || name[0] != '.') {
            continue;
        }
        // The target's name lies between the leading '.' and the last ".tmp-".
        const size_t mark = name.rfind(".tmp-");
        if (mark == std::string_view::npos || mark < 2 ||
            targets.find(name.substr(1, mark - 1)) == targets.end()) {
            continue;
        }
        std::optional<pid_t> owner = TempOwner(name, name.substr(0, mark + 5));
        if (!owner) {
            continue;
        }
        if (*owner == self) {
            const std::string full = (folder / std::string(name)).string();
            std::lock_guard<std::mutex> lock(g_inFlightMutex);
            if (InFlight().count(full) != 0) {
                continue;
            }
        } else if (ProcessAlive(*owner)) {
            continue;
        }
        if (::unlinkat(::dirfd(dir), entry->d_name, 0) == 0) {
            ++removed;
        }
    }
    ::closedir(dir);
    return removed;
}

// Folders whose sync failed after a rename into them, synced again by the next replace.
std::mutex g_unsyncedMutex;
std::set<fs::path>& Unsynced() {
    static auto* folders = new std::set<fs::path>;
    return *folders;
}

// Syncs `folder` after renames into it; a failure is remembered for the next replace.
int SyncFolderAfterRename(FileSystemCalls& calls, const fs::path& folder) {
    if (calls.SyncFolder(folder.c_str()) == 0) {
        std::lock_guard<std::mutex> lock(g_unsyncedMutex);
        Unsynced().erase(folder);
        return 0;
    }
    const int error = errno;
    {
        std::lock_guard<std::mutex> lock(g_unsyncedMutex);
        Unsynced().insert(folder);
    }
    errno = error;
    return -1;
}

size_t RetryUnsynced(FileSystemCalls& calls) {
    std::vector<fs::path> folders;
    {
        std::lock_guard<std::mutex> lock(g_unsyncedMutex);
        if (Unsynced().empty()) {
            return 0;
        }
        folders.assign(Unsynced().begin(), Unsynced().end());
    }
    size_t left = 0;
    for (const fs::path& folder : folders) {
        std::error_code ec;
        const bool gone = !fs::is_directory(folder, ec);
        if (gone || calls.SyncFolder(folder.c_str()) == 0) {
            std::lock_guard<std::mutex> lock(g_unsyncedMutex);
            Unsynced().erase(folder);
        } else {
            ++left;
        }
    }
    return left;
}

fs::path NewTempPath(const fs::path& path) {
    return FolderOf(path) /
           (TempPrefix(path) + std::to_string(::getpid()) + "-" + std::to_string(g_tempCounter.fetch_add(1)));
}

Result<void> CreateParent(const fs::path& path) {
    std::error_code ec;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
        if (ec) {
            return Error{"cannot create folder " + path.parent_path().string() + ": " + ec.message()};
        }
    }
    return Ok();
}

}  // namespace

void RemoveTemporariesNow() noexcept {
    const int saved = errno;
    // The files first, so that the folders holding them are empty when their turn comes.
    for (const int kind : {StopNode::Live, StopNode::LiveFolder}) {
        for (StopNode* node = g_stopList.load(); node != nullptr; node = node->next) {
            int live = kind;
            if (node->state.compare_exchange_strong(live, StopNode::Claimed)) {
                kind == StopNode::Live ? ::unlink(node->path.get()) : ::rmdir(node->path.get());
            }
        }
    }
    errno = saved;
}

RemovedAtStop::RemovedAtStop(const std::string& path, Kind kind)
    : m_node(RegisterTemporary(path, kind == Kind::kFile ? StopNode::Live : StopNode::LiveFolder)) {}

RemovedAtStop::~RemovedAtStop() {
    UnregisterTemporary(m_node);
}

size_t SyncPendingFolders() {
    return RetryUnsynced(PlatformService<FileSystemCalls>::Get());
}

size_t RemoveStaleTemporaries(const fs::path& path) {
    return RemoveStaleIn(FolderOf(path), TargetNames{path.filename().string()});
}

// ---------------------------------------------------------------------------
// [SECTION] Atomic write batch
// ---------------------------------------------------------------------------

struct AtomicWriteBatch::Pending {
    fs::path path;
    fs::path temp;
    int fd = -1;
    bool synced = false;    // synced and closed ahead of Commit
    bool dropped = false;   // its early sync or close failed; the failure waits in m_failed
    std::string syncError;  // set by SyncAndClose on failure
    bool renamed = false;
    // The old file of the target during the renames of Commit.
    enum class Kept { NotYet, Linked, NoOldFile, NotKept } kept = Kept::NotYet;
    fs::path backup;
    std::optional<InFlightEntry> backupEntry;
    InFlightEntry entry;
    Pending(fs::path target, fs::path temporary)
        : path(std::move(target)), temp(std::move(temporary)), entry(temp.string()) {}
};

AtomicWriteBatch::AtomicWriteBatch(Independence independence, std::shared_ptr<FileSystemCalls> calls)
    : m_independence(independence), m_calls(std::move(calls)) {}

FileSystemCalls& AtomicWriteBatch::Calls() const {
    return m_calls ? *m_calls : PlatformService<FileSystemCalls>::Get();
}

AtomicWriteBatch::~AtomicWriteBatch() {
    // A committed or empty batch leaves the service alone: by now its owner may have
    // swapped it (or, at exit, the service's slot may be gone).
    if (m_pending.empty()) {
        return;
    }
    FileSystemCalls& calls = Calls();
    for (const auto& pending : m_pending) {
        if (pending->fd >= 0) {
            calls.Close(pending->fd);
        }
        std::error_code ignored;
        fs::remove(pending->temp, ignored);
    }
}

Result<void> AtomicWriteBatch::Add(const fs::path& path, std::string_view bytes) {
    if (Result<void> folder = CreateParent(path); !folder) {
        return folder;
    }
    FileSystemCalls& calls = Calls();
    auto pending = std::make_unique<Pending>(path, NewTempPath(path));
    pending->fd = calls.Open(pending->temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (pending->fd < 0) {
        return Error{"cannot write " + pending->temp.string() + ": " + SystemError(errno)};
    }
    if (int error = SetReplaceMode(calls, pending->fd, path, std::nullopt); error != 0) {
        calls.Close(pending->fd);
        std::error_code ignored;
        fs::remove(pending->temp, ignored);
        return Error{"cannot set the mode of " + pending->temp.string() + ": " + SystemError(error)};
    }
    if (int error = WriteAll(calls, pending->fd, bytes); error != 0) {
        calls.Close(pending->fd);
        std::error_code ignored;
        fs::remove(pending->temp, ignored);
        return Error{"write of " + path.string() + " aborted: " + SystemError(error)};
    }
#ifdef __linux__
    // Starts the write-out now, so the syncs of Commit mostly find the bytes on disk
    // already and the lot shares one journal commit. Only a hint: a failure is ignored.
    (void)::sync_file_range(pending->fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    m_pending.push_back(std::move(pending));
    if (++m_open > kMaxOpenTemporaries) {
        SyncOldest();
    }
    return Ok();
}

void AtomicWriteBatch::SyncAndClose(FileSystemCalls& calls, const std::vector<Pending*>& todo) {
    auto one = [&calls](Pending& pending) {
        const int fd = std::exchange(pending.fd, -1);
        if (calls.Fsync(fd) != 0) {
            pending.syncError = "cannot sync " + pending.temp.string() + ": " + SystemError(errno);
            calls.Close(fd);
        } else if (calls.Close(fd) != 0) {
            pending.syncError = "cannot close " + pending.temp.string() + ": " + SystemError(errno);
        } else {
            pending.synced = true;
        }
    };
    // Syncs in flight together share a journal commit; one after another each pays its own.
    constexpr size_t kThreads = 8;
    constexpr size_t kParallelFrom = 16;
    if (todo.size() < kParallelFrom) {
        for (Pending* pending : todo) {
            one(*pending);
        }
        return;
    }
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < todo.size();) {
            one(*todo[i]);
        }
    };
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < kThreads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // fewer threads: the rest is synced here
        }
    }
    work();
    for (std::thread& helper : helpers) {
        helper.join();
    }
}

void AtomicWriteBatch::SyncOldest() {
    // Half the cap at a time: the syncs of a large batch still come in runs.
    std::vector<Pending*> todo;
    while (m_open > kMaxOpenTemporaries / 2 && m_firstOpen < m_pending.size()) {
        Pending& pending = *m_pending[m_firstOpen++];
        if (pending.fd >= 0) {
            todo.push_back(&pending);
            --m_open;
        }
    }
    SyncAndClose(Calls(), todo);
    for (Pending* pending : todo) {
        if (!pending->synced) {
            std::error_code ignored;
            fs::remove(pending->temp, ignored);
            pending->dropped = true;
            m_failed.push_back({pending->path, std::move(pending->syncError)});
        }
    }
}

std::vector<AtomicWriteBatch::Failure> AtomicWriteBatch::Commit() {
    FileSystemCalls& calls = Calls();
    std::vector<Failure> failures = std::exchange(m_failed, {});
    std::map<fs::path, TargetNames> folders;
    for (const auto& pending : m_pending) {
        folders[FolderOf(pending->path)].insert(pending->path.filename().string());
    }
    for (const auto& [folder, names] : folders) {
        RemoveStaleIn(folder, names);
    }
    auto discardTemporaries = [&] {
        for (const auto& pending : m_pending) {
            std::error_code ignored;
            if (!pending->renamed) {
                fs::remove(pending->temp, ignored);
            }
            if (pending->kept == Pending::Kept::Linked) {
                fs::remove(pending->backup, ignored);
            }
        }
        m_pending.clear();
    };
    // Every sync before any rename: a rename between two syncs would cost a journal commit each.
    std::vector<Pending*> open;
    for (const auto& pending : m_pending) {
        if (pending->fd >= 0) {
            open.push_back(pending.get());
        }
    }
    SyncAndClose(calls, open);
    m_open = 0;
    m_firstOpen = 0;
    for (const auto& pending : m_pending) {
        if (!pending->synced && !pending->dropped) {
            failures.push_back({pending->path, std::move(pending->syncError)});
        }
    }
    const bool allOrNothing = m_independence == Independence::AllOrNothing;
    if (!failures.empty() && allOrNothing) {
        // A temporary whose bytes may not be on disk: the whole batch is dropped, no target changes.
        const std::string cause = failures.front().error;
        for (const auto& pending : m_pending) {
            if (pending->synced) {
                failures.push_back({pending->path, "not replaced, the batch was dropped: " + cause});
            }
        }
        discardTemporaries();
        return failures;
    }
    // Folders left unsynced by earlier replaces go first: their files were replaced before these.
    RetryUnsynced(calls);
    // Each target's old file stays reachable under a temporary name (a hard link, no copy)
    // until every rename is done, so a failed rename can put back what the others replaced.
    Pending* refused = nullptr;
    std::string refusal;
    for (const auto& pending : m_pending) {
        if (!pending->synced) {
            continue;  // its failure is reported (a batch of independent files only)
        }
        if (!allOrNothing) {
            if (calls.Rename(pending->temp.c_str(), pending->path.c_str()) != 0) {
                failures.push_back(
                    {pending->path, "cannot replace " + pending->path.string() + ": " + SystemError(errno)});
            } else {
                pending->renamed = true;
            }
            continue;
        }
        pending->backup = NewTempPath(pending->path);
        pending->backupEntry.emplace(pending->backup.string());
        if (calls.Link(pending->path.c_str(), pending->backup.c_str()) == 0) {
            pending->kept = Pending::Kept::Linked;
        } else {
            std::error_code ec;
            const bool none = errno == ENOENT || !fs::exists(fs::symlink_status(pending->path, ec));
            pending->kept = none ? Pending::Kept::NoOldFile : Pending::Kept::NotKept;
        }
        if (calls.Rename(pending->temp.c_str(), pending->path.c_str()) != 0) {
            refused = pending.get();
            refusal = "cannot replace " + pending->path.string() + ": " + SystemError(errno);
            break;
        }
        pending->renamed = true;
    }
    std::map<fs::path, std::vector<Pending*>> renamed;
    for (const auto& pending : m_pending) {
        if (pending->renamed) {
            renamed[FolderOf(pending->path)].push_back(pending.get());
        }
    }
    if (refused != nullptr) {
        // Undone in reverse order; a target whose old file cannot come back is named as replaced.
        std::map<const Pending*, bool> restored;
        for (auto it = m_pending.rbegin(); it != m_pending.rend(); ++it) {
            Pending& pending = **it;
            if (!pending.renamed) {
                continue;
            }
            bool back = false;
            if (pending.kept == Pending::Kept::Linked) {
                back = calls.Rename(pending.backup.c_str(), pending.path.c_str()) == 0;
                if (back) {
                    pending.kept = Pending::Kept::NoOldFile;  // the link is the target again
                }
            } else if (pending.kept == Pending::Kept::NoOldFile) {
                std::error_code ec;
                fs::remove(pending.path, ec);
                back = !ec;
            }
            restored[&pending] = back;
        }
        for (const auto& pending : m_pending) {
            if (pending.get() == refused) {
                failures.push_back({pending->path, refusal});
            } else if (!pending->renamed) {
                failures.push_back({pending->path, "not replaced, the batch stopped: " + refusal});
            } else if (restored[pending.get()]) {
                failures.push_back({pending->path, "not replaced, its old file was put back: " + refusal});
            } else {
                failures.push_back(
                    {pending->path,
                     "replaced " + pending->path.string() +
                         " though the batch failed, its old file could not be put back: " + refusal,
                     true});
            }
        }
    }
    for (const auto& [folder, into] : renamed) {
        if (SyncFolderAfterRename(calls, folder) != 0 && refused == nullptr) {
            const std::string error = SystemError(errno);
            for (Pending* pending : into) {
                failures.push_back(
                    {pending->path,
                     "replaced " + pending->path.string() + " but cannot sync its folder: " + error, true});
            }
        }
    }
    discardTemporaries();
    return failures;
}

// ---------------------------------------------------------------------------
// [SECTION] Single replace and reads
// ---------------------------------------------------------------------------

namespace {

// The replace of WriteFileAtomic, the new file given `mode`, else `traits`, else what `path` has.
Result<void> Replace(const fs::path& path, const std::function<bool(std::ostream&)>& writer,
                     std::optional<mode_t> mode, const FileTraits* traits) {
    if (Result<void> created = CreateParent(path); !created) {
        return created;
    }
    RemoveStaleTemporaries(path);
    FileSystemCalls& calls = PlatformService<FileSystemCalls>::Get();
    const fs::path folder = FolderOf(path);
    const fs::path temp = NewTempPath(path);
    InFlightEntry entry(temp.string());
    auto discard = [&](std::string failure) -> Result<void> {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return Error{std::move(failure)};
    };

    int fd = calls.Open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode.value_or(0666));
    if (fd < 0) {
        return Error{"cannot write " + temp.string() + ": " + SystemError(errno)};
    }
    // Before any byte is written.
    if (int error = SetReplaceMode(calls, fd, path, mode, traits); error != 0) {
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
    if (calls.Fsync(fd) != 0) {
        int error = errno;
        calls.Close(fd);
        return discard("cannot sync " + temp.string() + ": " + SystemError(error));
    }
    if (calls.Close(fd) != 0) {
        return discard("cannot close " + temp.string() + ": " + SystemError(errno));
    }
    RetryUnsynced(calls);
    if (calls.Rename(temp.c_str(), path.c_str()) != 0) {
        return discard("cannot replace " + path.string() + ": " + SystemError(errno));
    }
    if (SyncFolderAfterRename(calls, folder) != 0) {
        return Error{"replaced " + path.string() + " but cannot sync its folder: " + SystemError(errno)};
    }
    return Ok();
}

// A writer of `bytes`.
std::function<bool(std::ostream&)> BytesWriter(std::string_view bytes) {
    return [bytes](std::ostream& out) {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out);
    };
}

}  // namespace

Result<void> WriteFileAtomic(const fs::path& path, const std::function<bool(std::ostream&)>& writer,
                             std::optional<mode_t> mode) {
    return Replace(path, writer, mode, nullptr);
}

Result<void> WriteFileAtomic(const fs::path& path, std::string_view bytes, std::optional<mode_t> mode) {
    return Replace(path, BytesWriter(bytes), mode, nullptr);
}

Result<void> WriteFileAtomic(const fs::path& path, std::string_view bytes, const FileTraits& traits) {
    return Replace(path, BytesWriter(bytes), std::nullopt, &traits);
}

Result<std::string> ReadFileBytes(const fs::path& path, std::size_t spare) {
    // One open, a size from fstat and reads straight into the string (no stream buffers
    // and copies between them); a file that grows while it is read is read to its end.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return Error{"cannot read " + path.string() + ": " + SystemError(error)};
    }
    struct stat st {};
    std::string bytes;
    std::size_t size = 0;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        size = static_cast<std::size_t>(st.st_size);
    }
    // The spare room is written as blanks past the stated size and stays past the end.
    bytes.assign(size + spare, ' ');
    std::size_t have = 0;
    char more[4096];
    while (true) {
        // Into the string while it has room, then into a small buffer to find the end.
        const bool room = have < size;
        const ssize_t got =
            room ? ::read(fd, bytes.data() + have, size - have) : ::read(fd, more, sizeof more);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            return Error{"read error in " + path.string() + ": " + SystemError(error)};
        }
        if (got == 0) {
            break;
        }
        if (room) {
            have += static_cast<std::size_t>(got);
        } else {
            bytes.resize(have);
            bytes.append(more, static_cast<std::size_t>(got));
            have = bytes.size();
            size = have;
        }
    }
    ::close(fd);
    bytes.resize(have);
    return bytes;
}

// ---------------------------------------------------------------------------
// [SECTION] Path checks
// ---------------------------------------------------------------------------

Result<fs::path> TemporaryFolder() {
    const char* named = std::getenv("TMPDIR");
    const bool fromTmpdir = named != nullptr && *named != '\0';
    const fs::path folder = fromTmpdir ? fs::path(named) : fs::path("/tmp");
    const std::string who = fromTmpdir ? "TMPDIR " + folder.string() : folder.string();
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    if (ec) {
        return Error{who + ": " + ec.message()};
    }
    if (!fs::is_directory(status)) {
        return Error{who + ": " + SystemError(ENOTDIR)};
    }
    return folder;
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
        (relative.size() >= 2 && relative[1] == ':' &&
         std::isalpha(static_cast<unsigned char>(relative[0])))) {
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
