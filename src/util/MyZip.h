#pragma once
// Zip packing and unpacking jobs with progress that the main thread polls.
//
// One MyZip object runs one job at a time. ZipFolder and the file form of
// UnZipFile start a background thread of their own and return at once; that
// thread writes only the progress fields below, the job's outcome and the
// engine log. The stream form of UnZipFile works on the calling thread.
//
// Unpacking treats the archive as outside data: before anything is written it
// refuses the whole archive when an entry name is absolute, holds "..", a drive
// letter or a backslash trick, when an entry is a symbolic link, or when the
// entry count, an entry's size or the total size passes its cap. Every target
// must resolve inside the output folder (also through links already there). The
// files are written as one AtomicWriteBatch (platform/base/FileUtil.h): every entry
// to a temporary, then one sync pass, the renames and one sync per folder, so a
// failure before the renames (a bad entry, a full disk, one failed sync) leaves every
// target as it was, and a file is never torn. A rename that fails puts back the files
// the renames before it had replaced (and removes the ones that were new), so every
// target is again as it was; only where the file system refuses to keep an old file
// under a second name (a hard link) or to put it back does that target keep the
// archive's bytes, and the log names it ("replaced ... its old file could not be put
// back"). A folder sync that fails after the renames is only logged (the files hold
// their bytes; the next save syncs the folder again).
//
// Outcome of a job: `completed` turns yes only when an unpacking job succeeded;
// `failed` turns yes with LastError() naming what failed otherwise. Packing
// leaves `completed` alone and shows success by `progressOverall` reaching 1
// once the archive is closed. The finish callback receives the outcome: for
// the background jobs it is handed to the main thread through the engine's
// hand-off queue and runs at the end of the next frame (without an engine, as
// in offline tools, it runs on the job's thread); the stream form calls it
// before returning. `progressUpdateTime` and `limits` are read by the job: set
// them before starting it. Starting a job waits for the object's previous job.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <mutex>
#include <string>
#include <thread>

#include "platform/base/Limits.h"
#include "platform/base/Result.h"

namespace farsail {

// Caps of one unpacking job (defaults from platform/base/Limits.h).
struct ZipLimits {
    size_t maxEntries = limits::kMaxZipEntries;
    uint64_t maxEntryBytes = limits::kMaxInflateBytes;
    uint64_t maxTotalBytes = limits::kMaxUnzipTotalBytes;
};

}  // namespace farsail

class MyZip {
public:
    using Finish = std::function<void(const farsail::Result<void>& outcome)>;

    MyZip() = default;
    // Waits for a running job.
    ~MyZip();
    MyZip(const MyZip&) = delete;
    MyZip& operator=(const MyZip&) = delete;

    // Seconds between progress reports while packing.
    float progressUpdateTime = 0.2f;
    // Percentage (0 to 100) of the file being processed now.
    std::atomic<float> progress{0.0f};
    // Files done over the files of the job (0 to 1).
    std::atomic<float> progressOverall{0.0f};
    // Yes once an unpacking job has succeeded.
    std::atomic<bool> completed{false};
    // Yes once the last job failed; LastError() then names what failed.
    std::atomic<bool> failed{false};

    farsail::ZipLimits limits;

    std::string LastError() const;

    // Packs every file below fileFolder into outZip (entry names relative to fileFolder)
    // on a background thread. Fails at once when outZip has no folder part.
    [[nodiscard]] farsail::Result<void> ZipFolder(const std::string& fileFolder, const std::string& outZip);
    // Packs the streaming folder into its "/assetbundle.zip". Precondition: an engine exists.
    [[nodiscard]] farsail::Result<void> ZipFolder();

    // Unpacks the archive file into outFolder on a background thread, replacing existing files.
    void UnZipFile(const std::string& zipPath, const std::string& outFolder, Finish finish = {});
    // Unpacks an archive read from `stream` on this thread; existing files are kept and the
    // entries' stored dates restored. The stream must be seekable and stays the caller's.
    [[nodiscard]] farsail::Result<void> UnZipFile(std::istream& stream, const std::string& outFolder,
                                                  Finish finish = {});

    // Unpacks into the persistent data folder + "/asset/". Precondition: an engine exists.
    void UnZipFolder(const std::string& inFilePath, Finish finish = {});
    [[nodiscard]] farsail::Result<void> UnZipFolder(std::istream& stream, Finish finish = {});

    // Number of files in path and all its sub-folders (0 for a missing folder).
    static int FileCount(const std::string& path);

    // Blocks until the running background job has ended (for shutdown and tests).
    void Wait();

private:
    void StartJob(std::function<void()> job);
    void SetFailure(const std::string& error);
    void ResetOutcome();
    farsail::Result<void> PackFiles(const std::filesystem::path& folder, const std::string& outZip);
    farsail::Result<void> Extract(void* archive, const std::filesystem::path& outFolder, bool overwrite,
                                  bool restoreDates);

    std::thread m_job;
    mutable std::mutex m_errorMutex;
    std::string m_error;
};
