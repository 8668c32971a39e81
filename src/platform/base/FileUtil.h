#pragma once
// File helpers shared by every subsystem that writes or resolves files.
//
// WriteFileAtomic replaces a file so that readers see either the old or the new
// content, never a torn one: it writes a temporary file in the same folder, syncs
// and closes it, renames it over the target and syncs the folder. A failed write,
// sync or close removes the temporary and leaves the old file; the caller hears
// every failure, the folder sync after the rename included. A folder whose sync
// failed after a rename is synced again by the next replace of this process (a
// WriteFileAtomic or a Commit, before its own renames), until a sync succeeds or the
// folder is gone.
//
// A replaced file keeps its permission bits and, where the user may set them, its owner (root
// may, so a replace by root leaves the file its owner's) and its group. Where the user may not
// set the group, the new file keeps the one it was made with (the folder's in a setgid folder,
// else the user's own), and its group and other bits each keep only what the old file granted
// both its group and the others, whatever the umask: no group gains access. It also keeps its
// access ACL (or its lack of one, whatever the folder's default ACL) and the extended
// attributes the user may set on it here; where the ACL cannot be set, the mode narrows so
// that no one the ACL named, or denied, gains access. A new file gets the system default (0666
// less the umask). A replace given an exact mode sets that one instead, without the old file's
// owner, ACL or attributes. On a file system that implements no mode or owner call (a FAT
// volume through its FUSE driver), the replace goes on while the new file, as the file system
// reports it, grants no one more than the mode it was to have; any other refusal of those
// calls fails it.
//
// The temporary of target "<name>" is ".<name>.tmp-<pid>-<n>". A process killed
// mid-save leaves one behind: every replace of the target (and
// RemoveStaleTemporaries, for a start-up) removes those of that target whose
// process is gone or, for this process, that no replace is writing. No file of
// another name is touched. A program stopped by a signal it catches removes the
// temporaries it is writing with RemoveTemporariesNow before it ends.
//
// AtomicWriteBatch replaces many files with one sync pass for the lot: each Add writes
// a temporary (and starts its write-out), Commit syncs every temporary, then renames each
// over its target, then syncs each folder once. No target changes before Commit, and
// each is replaced only once its bytes are on disk, so a stop at any point leaves every
// target whole, old or new. A batch is all or nothing by default: when any temporary
// fails its sync (or its close) no target is renamed; when a rename fails, the targets
// already renamed get their old files back (each old file stays reachable under a
// temporary name, a hard link, until every rename is done; a target that had none is
// removed again). Only where the file system refuses that link or the way back is the
// target left with its new bytes, and reported as replaced. A batch of files that stand
// on their own (Independence::EachOnItsOwn) replaces every target whose temporary synced
// and whose rename succeeded, whatever befell the others. The stale temporaries of the batch's targets are
// cleared with one listing per folder. A batch holds at most kMaxOpenTemporaries temporaries open: past that,
// Add syncs and closes the oldest open ones (each is still synced once, and still renamed only by Commit).
// The syncs of a large lot run on a few threads at once, so the file system can commit them together
// (FileSystemCalls then sees Fsync and Close from those threads).
//
// SafeJoin resolves a relative path
// that came from outside data (a bundle path, a zip entry, a server field)
// under a base folder and refuses anything that could leave it.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/types.h>

#include "platform/base/Result.h"

namespace farsail {

// The file-system calls of the replace, a platform service (platform/base/PlatformService.h):
// the default goes straight to the system; tests install one that fails a chosen call.
// Each returns what the system call returns and leaves errno set on failure. Fsync and
// Close may be called from several threads at once (the sync pass of a large batch).
class FileSystemCalls {
public:
    virtual ~FileSystemCalls() = default;
    static std::shared_ptr<FileSystemCalls> MakeDefault();

    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Write(int fd, const void* data, size_t size);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    // A second name for a file (a hard link), in the same folder.
    virtual int Link(const char* from, const char* to);
    // Syncs the folder's entries (after a rename into it).
    virtual int SyncFolder(const char* folder);
    // Sets the extended attribute `name` of the open file (the ACL of a replaced file among them).
    virtual int SetAttribute(int fd, const char* name, const void* value, size_t size);
    // Sets the permission bits of the open file (fchmod).
    virtual int SetMode(int fd, mode_t mode);
    // Gives the open file an owner and a group; -1 keeps that one (fchown).
    virtual int SetOwner(int fd, uid_t owner, gid_t group);
};

// What a replace keeps of a file besides its bytes: its owner, group and permission bits,
// its access ACL (or its lack of one) and its other extended attributes, as this user may
// read them (see above). Taken from the file before it goes, given to the fresh file that
// takes its place.
class FileTraits {
public:
    // What the regular file `path` has now; for a path that is no regular file, nothing (the
    // file that takes its place keeps the mode it is made with).
    static FileTraits Of(const std::filesystem::path& path);
    // Gives the fresh file `fd` these traits, as far as this user may and the file system
    // can (see above); 0, or the errno of the failure.
    int GiveTo(FileSystemCalls& calls, int fd) const;

private:
    bool m_file = false;
    mode_t m_mode = 0;
    uid_t m_owner = 0;
    gid_t m_group = 0;
    int m_aclRead = 0;  // 0 when m_acl holds the access ACL, else the errno of its read
    std::string m_acl;
    std::vector<std::pair<std::string, std::string>> m_attributes;  // name, value
};

// Replaces `path` with `bytes`; creates missing parent folders. On failure the old file stays.
// `mode`: the new file's exact permission bits, set on the temporary when it is created
// (whatever the umask); without it the old file's mode, owner, group, ACL and attributes (see
// above), or for a new file the system default (0666 less the umask).
Result<void> WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                             std::optional<mode_t> mode = std::nullopt);

// Same, with the content produced by `writer`; a writer that returns false (or throws)
// aborts the replace and the old file stays as it was.
Result<void> WriteFileAtomic(const std::filesystem::path& path,
                             const std::function<bool(std::ostream&)>& writer,
                             std::optional<mode_t> mode = std::nullopt);

// Same, the new file given `traits` (those of a file it stands for, taken before that one
// was removed) in place of what `path` has now.
Result<void> WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                             const FileTraits& traits);

// See above. Not thread-safe itself; batches on different threads are independent.
class AtomicWriteBatch {
public:
    struct Failure {
        std::filesystem::path path;
        std::string error;
        // Yes: the target holds the new bytes: only the sync of its folder failed (it is
        // retried by the next replace), or a later rename of the batch failed and its old
        // file could not be put back. No: the target keeps its old file.
        bool replaced = false;
    };
    static constexpr size_t kMaxOpenTemporaries = 256;
    enum class Independence { AllOrNothing, EachOnItsOwn };

    // `calls`: the file-system service for every step of the batch, kept while it lives (a
    // worker's batch that may outlive the process's static objects); without one, each step
    // takes the service installed then.
    explicit AtomicWriteBatch(Independence independence = Independence::AllOrNothing,
                              std::shared_ptr<FileSystemCalls> calls = nullptr);
    // Removes the temporaries of a batch not committed; one committed (or never added to)
    // ends without the file-system service.
    ~AtomicWriteBatch();
    AtomicWriteBatch(const AtomicWriteBatch&) = delete;
    AtomicWriteBatch& operator=(const AtomicWriteBatch&) = delete;

    // Writes the temporary of `path` (creating missing parent folders); `path` itself is
    // untouched until Commit. An error leaves nothing behind and keeps the batch usable.
    Result<void> Add(const std::filesystem::path& path, std::string_view bytes);
    // Replaces every added target, or none: on a failed sync or rename every target is
    // reported, each keeping its old file (but those with `replaced` set, see above). With
    // EachOnItsOwn only the targets that failed are reported, each keeping its old file. A
    // failed folder sync after the renames is reported with `replaced` set. The batch is
    // empty afterwards.
    std::vector<Failure> Commit();
    size_t size() const { return m_pending.size(); }

private:
    struct Pending;
    // Syncs and closes the oldest open temporaries until fewer than the cap stay open.
    void SyncOldest();
    // Syncs and closes each (a large lot on a few threads at once); sets `synced` or `syncError`.
    static void SyncAndClose(FileSystemCalls& calls, const std::vector<Pending*>& todo);
    FileSystemCalls& Calls() const;

    Independence m_independence;
    std::shared_ptr<FileSystemCalls> m_calls;  // null: the one installed at each step
    std::vector<std::unique_ptr<Pending>> m_pending;
    std::vector<Failure> m_failed;  // temporaries whose early sync failed, reported by Commit
    size_t m_open = 0;
    size_t m_firstOpen = 0;  // index in m_pending of the oldest temporary maybe still open
};

// Syncs again every folder whose sync failed after a rename (see above); the number
// still not synced. Replaces call it themselves.
size_t SyncPendingFolders();

// Removes the stale temporaries of target `path` (see above); the number removed.
size_t RemoveStaleTemporaries(const std::filesystem::path& path);

// Removes every temporary the replaces and batches of this process have made and not yet
// renamed or removed (a batch's hard links of old files included), then every path a
// RemovedAtStop holds: its files first, then its folders, each only when it is empty then; no
// target changes. Async-signal-safe (it takes no lock and allocates nothing): for the handler
// of a stop signal, which ends the process right after. A replace or batch that goes on
// afterwards fails.
void RemoveTemporariesNow() noexcept;

struct StopNode;  // FileUtil.cpp

// Names a file or folder of the process's own making outside the replaces (a scratch folder
// and the files named in it) for RemoveTemporariesNow, from construction to destruction. It
// removes nothing itself: its owner removes the path when it is done with it, and a signal's
// handler through RemoveTemporariesNow when the process ends first.
class RemovedAtStop {
public:
    enum class Kind { kFile, kFolder };
    RemovedAtStop(const std::string& path, Kind kind);
    ~RemovedAtStop();
    RemovedAtStop(const RemovedAtStop&) = delete;
    RemovedAtStop& operator=(const RemovedAtStop&) = delete;

private:
    StopNode* m_node;
};

// The temporary folder: $TMPDIR when it is set and not empty, else /tmp. The error names the
// folder (as "TMPDIR DIR" when it came from there) and why it is none.
Result<std::filesystem::path> TemporaryFolder();

// Whole file as bytes; an error names the file. `spare`: capacity kept after the bytes
// (blanks, when the file does not grow while it is read), so a parser that wants padding
// after its text reads it where it stands.
Result<std::string> ReadFileBytes(const std::filesystem::path& path, std::size_t spare = 0);

// base / relative, where `relative` must be a relative path made of plain components:
// no "..", no absolute start, no NUL, no empty result. '/' and '\' both separate components.
Result<std::filesystem::path> SafeJoin(const std::filesystem::path& base, std::string_view relative);

}  // namespace farsail
