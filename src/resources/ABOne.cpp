/*
 * Composes the paths of a bundle or version file, fetches its bytes from the package, the disk or
 * the server, checks them and opens bundles. basePath has to run first, because fetching, saving
 * and opening use the paths it composes. DownLoad goes either to DownLoadLocal, which finishes
 * within the call, or to the DownLoadIE routine, and both ways pass through LoadEnd before the
 * caller's callback. Checked bundle bodies are written by one background saver for the process, so
 * a successful callback does not mean the file is on disk; WaitForSaves and TakeFailedSaves tell
 * how the writing went.
 */
#include "resources/ABOne.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "boot/Config.h"
#include "boot/ConfigHost.h"
#include "platform/base/Concat.h"
#include "platform/base/Digest.h"
#include "platform/base/FileUtil.h"
#include "platform/base/Limits.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/PlatformService.h"
#include "platform/base/Redact.h"
#include "platform/base/WebRequest.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "resources/AssetPath.h"
#include "resources/HotConfig.h"
#include "resources/HotMgr.h"
#include "util/MonoTool.h"

namespace fs = std::filesystem;
using farsail::engine::Log;

namespace {

// Why a version file of `size` bytes is refused for the byte cap.
std::string OverTheByteCap(int64_t size) {
    return farsail::Format(size) + " bytes, more than the limit of " +
           farsail::Format(static_cast<int64_t>(farsail::limits::kMaxVersionFileBytes));
}

// One worker saves the downloaded bundles. It takes whatever has queued up (a bounded
// batch), writes it and makes it durable in one pass (AtomicWriteBatch: one sync pass and
// one stale-temporary listing per folder for the lot, each file replaced only once its
// bytes are on disk), so a quick run of downloads does not pay a sync and a folder listing
// per file. It runs while there is work and ends when the queue is empty. Each job holds
// the file-system service installed when it was queued: a save still under way when the
// process exits (a run's end waits for the saves only so long) keeps what it writes through.
class BundleSaver {
public:
    struct Job {
        std::string name;
        std::string path;
        // Shared with the download routine, which still reads the same buffer for its callback
        // after the job is queued.
        std::shared_ptr<const std::string> bytes;
        std::shared_ptr<farsail::FileSystemCalls> calls;
    };
    static constexpr size_t kMaxBatchFiles = 64;
    // A single bundle above this size still goes out, alone in its batch. With 20 MiB and 15 MiB
    // queued, the first batch takes only the 20, since 35 would pass the 32 MiB limit.
    static constexpr size_t kMaxBatchBytes = 32u << 20;

    // Never destroyed: a save may still be finishing while the process exits.
    static BundleSaver& Get() {
        static BundleSaver* saver = new BundleSaver;
        return *saver;
    }

    void Enqueue(Job job) {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(job));
        ++m_pending;
        // m_running changes only under the mutex that guards the queue. A job queued while the
        // worker is deciding to end is therefore either seen by it or starts a new thread, and is
        // not left lying. The thread can be detached because the saver is never destroyed.
        if (!m_running) {
            m_running = true;
            std::thread([this] { Run(); }).detach();
        }
    }
    bool Pending() {
        std::lock_guard lock(m_mutex);
        return m_pending > 0;
    }
    // Returns at once when nothing is pending. After a time-out the result is the predicate's last
    // value, so false means that saves are still under way.
    bool WaitDone(std::chrono::milliseconds within) {
        std::unique_lock lock(m_mutex);
        return m_done.wait_for(lock, within, [this] { return m_pending == 0; });
    }
    // Empties the list as it hands it over, so a failure is reported to one caller only.
    std::vector<FailedSave> TakeFailed() {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_failed, {});
    }

private:
    void Run() {
        for (;;) {
            std::vector<Job> jobs;
            {
                std::lock_guard lock(m_mutex);
                size_t bytes = 0;
                // The first job is taken whatever its size, or an oversized bundle would block the
                // queue for good. Later jobs join only while they share the first one's
                // file-system service, because the whole batch is written through that one.
                while (!m_queue.empty() && jobs.size() < kMaxBatchFiles &&
                       (jobs.empty() || (bytes + m_queue.front().bytes->size() <= kMaxBatchBytes &&
                                         m_queue.front().calls == jobs.front().calls))) {
                    bytes += m_queue.front().bytes->size();
                    jobs.push_back(std::move(m_queue.front()));
                    m_queue.pop_front();
                }
                // Tested under the same lock that Enqueue takes; releasing it between the test and
                // clearing m_running could strand a new job.
                if (jobs.empty()) {
                    m_running = false;
                    return;
                }
            }
            // The batch and its jobs have let go of the file-system service before the count
            // says the saves are done: a caller that acts on "done" may swap the service, or exit.
            const std::vector<FailedSave> failed = Save(jobs);
            // Read before the clear below, since m_pending has to fall by the full batch, failed
            // jobs included.
            const size_t batchSize = jobs.size();
            jobs.clear();
            // Failures are added under the same lock that lowers the count, so whoever sees zero
            // pending also finds them in TakeFailed.
            std::lock_guard lock(m_mutex);
            m_failed.insert(m_failed.end(), failed.begin(), failed.end());
            m_pending -= batchSize;
            if (m_pending == 0) {
                m_done.notify_all();
            }
        }
    }

    // Writes the jobs as one batch; those not saved, with why.
    static std::vector<FailedSave> Save(const std::vector<Job>& jobs) {
        std::vector<FailedSave> failed;
        // The bundles stand on their own: one that fails leaves the others saved.
        farsail::AtomicWriteBatch batch(farsail::AtomicWriteBatch::Independence::EachOnItsOwn,
                                        jobs.front().calls);
        for (const Job& job : jobs) {
            AssetPath::CreateDir(job.path);
            if (auto written = batch.Add(fs::path(job.path), *job.bytes); !written) {
                Log::Error("write failed: " + job.path + ": " + written.error());
                failed.push_back({job.name, written.error()});
            }
        }
        for (const auto& failure : batch.Commit()) {
            // A replaced file holds the new bytes (its folder is synced again by the
            // next save): it keeps the new line.
            if (failure.replaced) {
                Log::Warning(failure.error);
                continue;
            }
            Log::Error("write failed: " + failure.error);
            // Commit reports paths while callers know bundles by name, so the failed path is
            // looked up among the batch's jobs.
            for (const Job& job : jobs) {
                if (fs::path(job.path) == failure.path)
                    failed.push_back({job.name, failure.error});
            }
        }
        return failed;
    }

    std::mutex m_mutex;
    std::condition_variable m_done;  // told when the count reaches 0
    std::deque<Job> m_queue;
    size_t m_pending = 0;  // queued or in the batch being written
    bool m_running = false;
    std::vector<FailedSave> m_failed;
};

farsail::boot::ConfigHost& Host() {
    return farsail::PlatformService<farsail::boot::ConfigHost>::Get();
}

// One pass over the input: "art/a.c.c" without ".c" gives "art/a", but a match formed by the
// removal itself stays, so "x..cc" gives "x.c". part must not be empty, because an empty match
// would never move pos forward.
std::string RemoveAll(std::string_view text, std::string_view part) {
    std::string out;
    size_t pos = 0;
    while (true) {
        const size_t hit = text.find(part, pos);
        if (hit == std::string_view::npos)
            break;
        out.append(text.substr(pos, hit - pos));
        pos = hit + part.size();
    }
    out.append(text.substr(pos));
    return out;
}

// These two keys carry a value instead of a bundle's MD5. They are exempt from the folder check
// when read and get no size field when written.
bool IsHeaderKey(std::string_view key) {
    return key == "version" || key == "versionTime";
}

}  // namespace

// The other paths derive from _basePath, so it is set first. For a variant bundle in English,
// "a/b.c" becomes "a/b" and outPath ends in "a/b.english"; a bundle without the marker gets no
// suffix. Language, version id and resource address are read at this moment, so a record named
// before they change keeps its old paths until it is named again.
void ABOne::basePath(std::string_view name) {
    _basePath = RemoveAll(name, ".c");
    isHaveVariant = _basePath.find(HotConfig::ArtABFlag) != std::string::npos;
    _inPath = GetStreamingAssetsPath() + "/asset/" + _basePath;
    _outPath = AssetBundlePath() + _basePath;
    _urlPath = GetDownLoadURL(_basePath);
    const std::string_view suffix = isHaveVariant ? LanguageSuffix() : std::string_view();
    inPath = _inPath + std::string(suffix);
    outPath = _outPath + std::string(suffix);
    urlPath = _urlPath + std::string(suffix);
}

std::string ABOne::AssetBundlePath() {
    return AssetPath::AssetBundlePath();
}
std::string ABOne::GetStreamingAssetsPath() {
    return Host().StreamingAssetsPath();
}

std::string ABOne::GetDownLoadURL(std::string_view path) {
    std::string name(path);
    for (char& c : name) {
        if (c == '\\')
            c = '/';
    }
    // The name follows HotResURL directly with no slash put between, so that address has to bring
    // its own. The built address further down inserts its separators itself.
    const auto& hot = GameVersionSpace::HotMgr::Instance();
    if (!hot.HotResURL.empty())
        return hot.HotResURL + name;
    return farsail::Concat(HotConfig::DownURL, "/",
                           farsail::Format(static_cast<int32_t>(Config::ServerChannel)), "/",
                           farsail::Format(hot.VersionId), "/asset/", name);
}

std::string_view ABOne::LanguageSuffix() {
    switch (Config::language) {
        case Language::FChinese:
            return ".fchinese";
        case Language::English:
            return ".english";
        default:
            return ".c";
    }
}

// Decoded on first use and kept until the bytes are replaced or dropped; missing bytes read as an
// empty string. The reference does not outlive that reset.
const std::string& ABOne::GetABStr() {
    if (!thisStr)
        thisStr = ABTool::GetStr(thisBytes ? std::string_view(*thisBytes) : std::string_view());
    return *thisStr;
}

std::optional<std::string> ABOne::VersionFileRefusal(std::string_view bytes) {
    using farsail::limits::kMaxVersionFileBytes;
    using farsail::limits::kMaxVersionFileLines;
    if (bytes.size() > kMaxVersionFileBytes) {
        return OverTheByteCap(static_cast<int64_t>(bytes.size()));
    }
    // Counts line ends, not lines: a file with exactly the permitted number passes, and a last
    // line without '\n' is not counted. The scan stops at the first one too many.
    size_t lines = 0;
    for (const char *at = bytes.data(), *end = bytes.data() + bytes.size();
         (at = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)))) != nullptr;
         ++at) {
        if (++lines > kMaxVersionFileLines) {
            return "more than the limit of " + farsail::Format(static_cast<int64_t>(kMaxVersionFileLines)) +
                   " lines";
        }
    }
    return std::nullopt;
}

const VersionTable& ABOne::GetVersionDic() {
    if (versionDic)
        return *versionDic;
    // The table exists before anything is parsed, so missing or empty bytes also leave a cached,
    // empty table. It stays until LoadEnd resets it, and then references into it are no longer
    // valid.
    versionDic.emplace();
    m_incomplete = false;
    if (!thisBytes || thisBytes->empty())
        return *versionDic;
    // Read in place: lines end at '\n' ("\r\n" counts as "\n"), fields at ','.
    const std::string_view text = *thisBytes;
    // The extra one is for a last line without '\n'. Skipped lines only make this too large.
    versionDic->reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    const fs::path folder = AssetBundlePath();
    size_t lineNo = 0;
    // pos may equal the size once: "a,b,1\n" has 6 bytes, so a second pass starts at 6, finds an
    // empty line without a comma, skips it and sets pos to 7, which ends the loop.
    for (size_t pos = 0; pos <= text.size(); ++lineNo) {
        const size_t newline = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, newline == std::string_view::npos ? std::string_view::npos : newline - pos);
        if (newline != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        pos = newline == std::string_view::npos ? text.size() + 1 : newline + 1;

        // Lines without a comma are passed over without an error, which lets the mark line sit in
        // the same file as the entries.
        const size_t comma = line.find(',');
        if (comma == std::string_view::npos) {
            if (line == kIncompleteSetMark)
                m_incomplete = true;
            continue;
        }
        const std::string_view name = line.substr(0, comma);
        std::string_view rest = line.substr(comma + 1);
        const size_t comma2 = rest.find(',');
        // Without a second comma this takes the whole rest and the size stays 0, as for
        // "version,17". From "ui/a,9f,120" come the name "ui/a", the MD5 text "9f" and the size
        // 120; a fourth field would be ignored.
        const std::string_view md5 = rest.substr(0, comma2);
        auto reject = [&](std::string_view why) {
            Log::Error("version file " + loadPath() + " line " +
                       farsail::Format(static_cast<int64_t>(lineNo + 1)) + ": " + std::string(why));
        };
        ResVersion entry;
        if (comma2 != std::string_view::npos) {
            rest.remove_prefix(comma2 + 1);
            const auto parsed = farsail::ParseInt64(rest.substr(0, rest.find(',')));
            if (!parsed) {
                reject("size is not a decimal integer");
                continue;
            }
            entry.size = *parsed;
        }
        // LoadEnd dereferences the parsed version id without testing it and relies on this
        // rejection.
        if (name == "version" && !farsail::ParseInt32(md5)) {
            reject("version id is not a decimal integer");
            continue;
        }
        // Bundle names are later joined to the bundle folder as file paths, so the test comes
        // before a name can enter the table.
        if (!IsHeaderKey(name) && !farsail::SafeJoin(folder, name)) {
            reject("bundle name leaves the bundle folder");
            continue;
        }
        entry.md5 = std::string(md5);
        if (!versionDic->emplace(std::string(name), std::move(entry)).second) {
            reject("bundle listed twice");
            continue;
        }
    }
    return *versionDic;
}

bool ABOne::IsIncompleteSet() {
    // The flag is filled by the parser, so the table has to be built before it is read.
    GetVersionDic();
    return m_incomplete;
}

const ResVersion* ABOne::GetResVersion(const std::string& path) {
    // Shared by all missing names. Having no MD5 and size 0, it cannot be told from a listed entry
    // with those values.
    static const ResVersion kNone;
    const auto& table = GetVersionDic();
    const auto it = table.find(path);
    return it == table.end() ? &kNone : &it->second;
}

void ABOne::DownLoadLocal(const std::function<void(const std::optional<std::string>&)>& callback,
                          bool isVersion) {
    std::optional<std::string> bytes;
    if (isVersion && !isIn) {
        // A file over the cap is refused unread (LoadEnd names it).
        std::error_code ec;
        // A failed query, as for a missing file, sets ec and goes on to the read below, which
        // turns it into empty bytes. A first start without a downloaded version file is thus an
        // empty table with version id 0 and not an error.
        const auto fileSize = fs::file_size(fs::path(outPath), ec);
        if (!ec && fileSize > farsail::limits::kMaxVersionFileBytes) {
            RefuseVersionFile(outPath, OverTheByteCap(static_cast<int64_t>(fileSize)));
            // The record still counts as loaded, with no bytes, and the callback still runs, so a
            // caller waiting on it goes on.
            LoadEnd(std::nullopt, isVersion);
            if (callback)
                callback(thisBytes);
            return;
        }
        auto read = farsail::ReadFileBytes(fs::path(outPath));
        bytes = read ? std::move(*read) : std::string();
    } else if (isIn) {
        bytes = Host().ReadPackagedFile(inPath);
        if (!bytes)
            Log::Error("path:" + inPath);
    } else {
        auto read = farsail::ReadFileBytes(fs::path(outPath));
        if (read) {
            bytes = std::move(*read);
        } else {
            Log::Error("path:" + outPath);
        }
    }
    LoadEnd(bytes, isVersion);
    if (callback)
        callback(thisBytes);
}

void ABOne::DownLoad(BytesCallback callback, bool isVersion) {
    // LoadEnd clears this mark whatever the outcome, so a record has to be marked again before
    // each download; otherwise its local file is read.
    if (!isNeedUrlDownLoad) {
        DownLoadLocal(callback, isVersion);
        return;
    }
    // Captured by the callback below, so the record outlives the caller's own handle until LoadEnd
    // and the callback have run.
    std::shared_ptr<ABOne> self = shared_from_this();
    DownLoadFromUrl(
        urlPath,
        [self, callback = std::move(callback), isVersion](const std::optional<std::string>& bytes) {
            self->LoadEnd(bytes, isVersion);
            if (callback)
                callback(self->thisBytes);
            // A saved bundle is on disk now; its bytes are not needed in memory.
            if (!isVersion) {
                self->thisBytes.reset();
                self->thisStr.reset();
            }
        },
        !isVersion);
}

void ABOne::DownLoadFromUrl(std::string url, BytesCallback callback, bool checkBytes) {
    loadNum = 0;
    MonoTool::Instance().StartRoutine(
        DownLoadIE(shared_from_this(), std::move(url), std::move(callback), checkBytes), "DownLoadFromUrl");
}

// The parameters are taken by value because the routine is suspended while the request runs;
// references could dangle by the time it resumes. Each way out hands the callback, if there is
// one, a single result: the bytes, or nothing after the last failure.
farsail::engine::Routine ABOne::DownLoadIE(std::shared_ptr<ABOne> self, std::string url,
                                           BytesCallback callback, bool checkBytes) {
    using farsail::WebRequest;
    using farsail::WebRequestResult;
    for (;;) {
        ++self->loadNum;
        auto request = std::make_shared<WebRequest>(url, "GET");
        request->SetTimeout(DownloadTimeout);
        // A known expectedSize wins, even 0; with -1 the record's own size counts, so -1 and 4096
        // give a cap of 4096. IsExpectedBytes makes the same choice, and the two have to stay
        // alike.
        const int64_t cap = self->expectedSize >= 0 ? self->expectedSize : self->size;
        if (checkBytes) {
            // Clamped first, since a negative size cast to size_t would become an enormous cap.
            request->SetMaxBodyBytes(static_cast<size_t>(std::max<int64_t>(cap, 0)));
            request->ComputeBodyMd5();
        } else {
            request->SetMaxBodyBytes(farsail::limits::kMaxVersionFileBytes);
        }
        request->Send();
        farsail::engine::WaitUntil done{[request] { return request->IsDone(); }};
        co_await done;

        std::string error;
        if (request->Result() == WebRequestResult::Success) {
            if (!checkBytes) {
                // Copied out so that the request can be released before the callback runs.
                std::optional<std::string> bytes(request->Data());
                request.reset();
                if (callback)
                    callback(bytes);
                co_return;
            }
            // The web request's worker took the digest as the body arrived, so the check
            // is immediate; the save runs on the bundle saver while the chain fetches its
            // next bundle (the update waits for every save before its version file).
            const int64_t size = self->expectedSize >= 0 ? self->expectedSize : self->size;
            // The size has to match in any case; without a listed MD5 it decides alone.
            if (static_cast<int64_t>(request->Data().size()) == size &&
                (self->md5.empty() || request->BodyMd5() == self->md5)) {
                auto bytes = std::make_shared<const std::string>(request->TakeData());
                request.reset();
                BundleSaver::Get().Enqueue({self->_basePath, self->outPath, bytes,
                                            farsail::PlatformService<farsail::FileSystemCalls>::Shared()});
                // Tells LoadEnd, which DownLoad's callback runs within this call, that the bytes
                // are already checked and queued. Without it LoadEnd would hash them again and
                // write the same file a second time. It is lowered right after the callback so
                // that it covers this result only.
                self->m_savedByDownload = true;
                if (callback)
                    callback(std::optional<std::string>(*bytes));
                self->m_savedByDownload = false;
                co_return;
            }
            error = "size or MD5 differs from the version table";
        } else if (request->Result() == WebRequestResult::ProtocolError) {
            error = "HTTP " + farsail::Format(request->ResponseCode());
        } else {
            error = request->Error();
            // LoadEnd receives no bytes for a body cut off by the cap and so cannot name the
            // reason; it is kept here instead. The warning below does the logging.
            if (!checkBytes && error.find("larger than the download limit") != std::string::npos) {
                VersionRefusal() = "version file " + farsail::Redact(url) + " refused: " + error;
            }
        }
        Log::Warning(farsail::Redact(url) + ": " + error);
        const bool noNetwork =
            farsail::engine::Engine::Get().App().reachability == farsail::engine::Reachability::NotReachable;
        // A protocol error reaches this point as text such as "HTTP 404", so the test reads the
        // message.
        if (noNetwork || error.find("404") != std::string::npos) {
            if (callback)
                callback(std::nullopt);
            co_return;
        }
        // loadNum was raised at the top of the loop: with a limit of 5, failures one to four go
        // round again and the fifth ends here.
        if (self->loadNum >= kMaxAttempts) {
            Log::Error("下载失败:" + farsail::Redact(url));
            if (callback)
                callback(std::nullopt);
            co_return;
        }
        Log::Error("下载失败重新下载:" + farsail::Redact(url));
    }
}

bool ABOne::SavesPending() {
    return BundleSaver::Get().Pending();
}

// The worker is detached and nothing joins it, so queued files may be lost when a program ends
// without waiting here.
bool ABOne::WaitForSaves(std::chrono::milliseconds within) {
    return BundleSaver::Get().WaitDone(within);
}

std::vector<FailedSave> ABOne::TakeFailedSaves() {
    return BundleSaver::Get().TakeFailed();
}

// Compared with _basePath, which has neither ".c" nor a language suffix; the match is exact,
// including case.
bool ABOne::IsScriptBundle(std::string_view name) {
    return name == "res/hotscript/hotfixdll" || name == "res/hotscript/hotfixpdb";
}

std::string& ABOne::VersionRefusal() {
    static std::string refusal;
    return refusal;
}

void ABOne::RefuseVersionFile(const std::string& name, const std::string& why) {
    VersionRefusal() = "version file " + name + " refused: " + why;
    Log::Error(VersionRefusal());
}

std::string& ABOne::ScriptBundleFault() {
    static std::string fault;
    return fault;
}

const std::string& ABOne::LastVersionRefusal() {
    return VersionRefusal();
}

const std::string& ABOne::LastScriptBundleFault() {
    return ScriptBundleFault();
}

farsail::engine::AssetBundle* ABOne::LoadAb() {
    // While the bundle is alive it is handed out again without reading the file or repeating the
    // MD5 check.
    if (auto* live = ab.Get())
        return live;
    const std::string& file = loadPath();
    // Read afresh from the file and not taken from thisBytes, which DownLoad drops for a
    // downloaded bundle.
    std::optional<std::string> bytes;
    if (isIn) {
        bytes = Host().ReadPackagedFile(file);
    } else if (auto read = farsail::ReadFileBytes(fs::path(file))) {
        bytes = std::move(*read);
    }
    // For a script bundle outside the package an empty MD5 means refusal, while IsExpectedBytes
    // lets an unlisted MD5 pass. A record opened without its version line therefore cannot load
    // downloaded code.
    const bool script = IsScriptBundle(_basePath);
    auto fault = [&](const std::string& why) {
        if (script)
            ScriptBundleFault() = _basePath + ": " + why;
    };
    if (!bytes) {
        fault("no file at " + file);
        return nullptr;
    }
    // Downloaded code runs only when it is the file the version table vouches for.
    if (!isIn && script && (md5.empty() || farsail::Md5Hex(*bytes) != md5)) {
        Log::Error("script bundle refused, its MD5 differs from the version table: " + file);
        fault("its MD5 differs from the version table");
        return nullptr;
    }
    // The bytes are moved away here, so the MD5 check has to come before.
    auto opened = farsail::engine::AssetBundle::OpenMemory(std::move(*bytes), file);
    if (!opened) {
        Log::Error(opened.error());
        fault("not a bundle: " + opened.error());
        return nullptr;
    }
    // Forgets an earlier failure, so the kept text describes only the latest attempt on a script
    // bundle.
    if (script)
        ScriptBundleFault().clear();
    ab = opened.value();
    return ab.Get();
}

void ABOne::LoadDep() {
    farsail::engine::AssetBundle* bundle = LoadAb();
    if (bundle == nullptr)
        return;
    auto* manifest =
        bundle->LoadAsset<farsail::engine::AssetBundleManifest>(farsail::engine::kManifestAssetName);
    // A bundle without a manifest leaves the earlier AssetDep in place.
    if (manifest != nullptr)
        AssetPath::AssetDep = manifest;
}

farsail::engine::Asset* ABOne::GetAsset(farsail::engine::AssetBundle* bundle) {
    return bundle == nullptr ? nullptr : bundle->LoadAsset(bundle->Name());
}

void ABOne::ClearAb() {
    if (auto* live = ab.Get())
        live->Unload(true);
    // With the handle empty, the next LoadAb opens the file anew.
    ab = nullptr;
}

bool ABOne::IsExpectedBytes(std::string_view bytes) const {
    // The cheap size test comes first, so bytes of the wrong length are not hashed.
    if (static_cast<int64_t>(bytes.size()) != (expectedSize >= 0 ? expectedSize : size))
        return false;
    return md5.empty() || farsail::Md5Hex(bytes) == md5;
}

void ABOne::LoadEnd(std::optional<std::string> bytes, bool isVersion) {
    isLoaded = true;
    thisBytes = std::move(bytes);
    // Both caches belong to the previous bytes. Left standing, the old table would be returned by
    // GetVersionDic below and give the old version id.
    thisStr.reset();
    versionDic.reset();
    if (isVersion) {
        versionId = 0;
        if (thisBytes) {
            // Runs before GetVersionDic, so an oversized file is not parsed. Dropping the bytes
            // leaves versionId at 0, and DownLoad's callback receives nothing.
            if (auto refused = VersionFileRefusal(*thisBytes)) {
                RefuseVersionFile(isNeedUrlDownLoad ? farsail::Redact(urlPath) : loadPath(), *refused);
                thisBytes.reset();
            }
        }
        if (thisBytes) {
            const auto& table = GetVersionDic();
            // Only the first entry is looked at; a table that is empty or begins with another key
            // keeps version id 0.
            if (!table.empty() && table.begin()->first == "version") {
                versionId = *farsail::ParseInt32(table.begin()->second.md5);
            }
        }
    } else if (isNeedUrlDownLoad && thisBytes) {
        if (m_savedByDownload) {
            // The download routine checked and saved these bytes already.
        } else if (IsExpectedBytes(*thisBytes)) {
            // Bytes not saved count as a failed download.
            if (!SaveFile(outPath, *thisBytes))
                thisBytes.reset();
        } else {
            Log::Error("下载失败:" + urlPath);
            thisBytes.reset();
        }
    }
    // Cleared last, because the branches above still use it to tell a download from a local read.
    isNeedUrlDownLoad = false;
}

// Writes on the calling thread before returning, unlike bundles queued on the saver.
farsail::Result<void> ABOne::SaveFile(const std::string& fileName, std::string_view bytes) {
    AssetPath::CreateDir(fileName);
    auto written = farsail::WriteFileAtomic(fs::path(fileName), bytes);
    if (!written)
        Log::Error("write failed: " + fileName + ": " + written.error());
    return written;
}

void ABOne::SaveTo() {
    // A failure is logged by SaveFile.
    if (thisBytes)
        (void)SaveFile(outPath, *thisBytes);
}

void ABOne::Del() {
    // With an error code the file-system calls report trouble here instead of throwing, so a
    // failed removal passes silently. Only the downloaded file is touched, not the packaged one.
    std::error_code ec;
    if (fs::exists(outPath, ec))
        fs::remove(outPath, ec);
}

// The counterpart of GetVersionDic: an entry "ui/a" with MD5 "9f" and size 120 becomes
// "ui/a,9f,120". Entries are written in table order, so "version" has to come first in the table
// for LoadEnd to find the id again. The mark has no comma, which is how the parser tells it from
// an entry.
std::string WriteVersionText(const VersionTable& table, bool incomplete) {
    std::string text;
    for (const auto& [path, line] : table) {
        text.append(path).append(",").append(line.md5);
        if (!IsHeaderKey(path))
            text.append(",").append(farsail::Format(line.size));
        text.append("\n");
    }
    if (incomplete)
        text.append(kIncompleteSetMark).append("\n");
    return text;
}
