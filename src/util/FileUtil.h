#pragma once
// File helpers shared by every subsystem that writes or resolves files.
//
// WriteFileAtomic replaces a file so that readers see either the old or the new
// content, never a torn one: it writes a temporary file in the same folder, syncs
// and closes it, renames it over the target and syncs the folder. A failed write,
// sync or close removes the temporary and leaves the old file; the caller hears
// every failure, the folder sync after the rename included.
//
// The temporary of target "<name>" is ".<name>.tmp-<pid>-<n>". A process killed
// mid-save leaves one behind: every replace of the target (and
// RemoveStaleTemporaries, for a start-up) removes those of that target whose
// process is gone or, for this process, that no replace is writing. No file of
// another name is touched. SafeJoin resolves a relative path
// that came from outside data (a bundle path, a zip entry, a server field)
// under a base folder and refuses anything that could leave it.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include <sys/types.h>

#include "platform/base/Result.h"

namespace farsail {

// The file-system calls of the replace, a platform service (platform/base/PlatformService.h):
// the default goes straight to the system; tests install one that fails a chosen call.
// Each returns what the system call returns and leaves errno set on failure.
class FileSystemCalls {
public:
    virtual ~FileSystemCalls() = default;
    static std::shared_ptr<FileSystemCalls> MakeDefault();

    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Write(int fd, const void* data, size_t size);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    // Syncs the folder's entries (after a rename into it).
    virtual int SyncFolder(const char* folder);
};

// Replaces `path` with `bytes`; creates missing parent folders. On failure the old file stays.
// `mode`: the new file's exact permission bits, set on the temporary when it is created
// (whatever the umask); without it the system default (0666 less the umask).
Result<void> WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                             std::optional<mode_t> mode = std::nullopt);

// Same, with the content produced by `writer`; a writer that returns false (or throws)
// aborts the replace and the old file stays as it was.
Result<void> WriteFileAtomic(const std::filesystem::path& path, const std::function<bool(std::ostream&)>& writer,
                             std::optional<mode_t> mode = std::nullopt);

// Removes the stale temporaries of target `path` (see above); the number removed.
size_t RemoveStaleTemporaries(const std::filesystem::path& path);

// Whole file as bytes; an error names the file.
Result<std::string> ReadFileBytes(const std::filesystem::path& path);

// base / relative, where `relative` must be a relative path made of plain components:
// no "..", no absolute start, no NUL, no empty result. '/' and '\' both separate components.
Result<std::filesystem::path> SafeJoin(const std::filesystem::path& base, std::string_view relative);

}  // namespace farsail
