#include "resources/ABOne.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <utility>
#include <thread>
#include <filesystem>
#include <system_error>
#include <vector>

#include "boot/Config.h"
#include "boot/ConfigHost.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Log.h"
#include "resources/AssetPath.h"
#include "resources/HotConfig.h"
#include "resources/HotMgr.h"
#include "platform/base/Digest.h"
#include "platform/base/FileUtil.h"
#include "platform/base/NumberFormat.h"
#include "util/MonoTool.h"
#include "platform/base/Redact.h"
#include "platform/base/WebRequest.h"

namespace fs = std::filesystem;
using farsail::engine::Log;

namespace {

// One worker saves the downloaded bundles. It takes whatever has queued up (a bounded
// batch), writes it and makes it durable in one pass (AtomicWriteBatch: one sync pass and
// one stale-temporary listing per folder for the lot, each file replaced only once its
// bytes are on disk), so a quick run of downloads does not pay a sync and a folder listing
// per file. It runs while there is work and ends when the queue is empty.
class BundleSaver {
public:
    struct Job {
        std::string name;
        std::string path;
        std::shared_ptr<const std::string> bytes;
    };
    static constexpr size_t kMaxBatchFiles = 64;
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
        if (!m_running) {
            m_running = true;
            std::thread([this] { Run(); }).detach();
        }
    }
    bool Pending() {
        std::lock_guard lock(m_mutex);
        return m_pending > 0;
    }
    std::vector<std::string> TakeFailed() {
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
                while (!m_queue.empty() && jobs.size() < kMaxBatchFiles &&
                       (jobs.empty() || bytes + m_queue.front().bytes->size() <= kMaxBatchBytes)) {
                    bytes += m_queue.front().bytes->size();
                    jobs.push_back(std::move(m_queue.front()));
                    m_queue.pop_front();
                }
                if (jobs.empty()) {
                    m_running = false;
                    return;
                }
            }
            std::vector<std::string> failed;
            farsail::AtomicWriteBatch batch;
            for (const Job& job : jobs) {
                AssetPath::CreateDir(job.path);
                if (auto written = batch.Add(fs::path(job.path), *job.bytes); !written) {
                    Log::Error("write failed: " + job.path + ": " + written.error());
                    failed.push_back(job.name);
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
                for (const Job& job : jobs) {
                    if (fs::path(job.path) == failure.path) failed.push_back(job.name);
                }
            }
            std::lock_guard lock(m_mutex);
            m_failed.insert(m_failed.end(), failed.begin(), failed.end());
            m_pending -= jobs.size();
        }
    }

    std::mutex m_mutex;
    std::deque<Job> m_queue;
    size_t m_pending = 0;  // queued or in the batch being written
    bool m_running = false;
    std::vector<std::string> m_failed;
};

farsail::boot::ConfigHost& Host() { return farsail::PlatformService<farsail::boot::ConfigHost>::Get(); }

std::string RemoveAll(std::string_view text, std::string_view part) {
    std::string out;
    size_t pos = 0;
    while (true) {
        const size_t hit = text.find(part, pos);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(pos, hit - pos));
        pos = hit + part.size();
    }
    out.append(text.substr(pos));
    return out;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t pos = 0;
    while (true) {
        const size_t hit = text.find(separator, pos);
        if (hit == std::string_view::npos) {
            parts.push_back(text.substr(pos));
            return parts;
        }
        parts.push_back(text.substr(pos, hit - pos));
        pos = hit + 1;
    }
}

bool IsHeaderKey(std::string_view key) { return key == "version" || key == "versionTime"; }

}  // namespace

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

std::string ABOne::AssetBundlePath() { return AssetPath::AssetBundlePath(); }
std::string ABOne::GetStreamingAssetsPath() { return Host().StreamingAssetsPath(); }

std::string ABOne::GetDownLoadURL(std::string_view path) {
    std::string name(path);
    for (char& c : name) {
        if (c == '\\') c = '/';
    }
    const auto& hot = GameVersionSpace::HotMgr::Instance();
    if (!hot.HotResURL.empty()) return hot.HotResURL + name;
    return std::string(HotConfig::DownURL) + "/" + farsail::Format(static_cast<int32_t>(Config::ServerChannel)) + "/" +
           farsail::Format(hot.VersionId) + "/asset/" + name;
}

std::string_view ABOne::LanguageSuffix() {
    switch (Config::language) {
        case Language::FChinese: return ".fchinese";
        case Language::English: return ".english";
        default: return ".c";
    }
}

const std::string& ABOne::GetABStr() {
    if (!thisStr) thisStr = ABTool::GetStr(thisBytes ? std::string_view(*thisBytes) : std::string_view());
    return *thisStr;
}

const VersionTable& ABOne::GetVersionDic() {
    if (versionDic) return *versionDic;
    versionDic.emplace();
    m_incomplete = false;
    const std::string& text = GetABStr();
    if (text.empty()) return *versionDic;
    std::string normalized;
    normalized.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        normalized.push_back(text[i]);
    }
    const fs::path folder = AssetBundlePath();
    const auto lines = Split(normalized, '\n');
    for (size_t lineNo = 0; lineNo < lines.size(); ++lineNo) {
        const auto fields = Split(lines[lineNo], ',');
        if (fields.size() < 2) {
            if (fields[0] == kIncompleteSetMark) m_incomplete = true;
            continue;
        }
        auto reject = [&](std::string_view why) {
            Log::Error("version file " + loadPath() + " line " + farsail::Format(static_cast<int64_t>(lineNo + 1)) +
                       ": " + std::string(why));
        };
        auto line = std::make_shared<ResVersion>();
        line->path = std::string(fields[0]);
        line->md5 = std::string(fields[1]);
        if (fields.size() >= 3) {
            const auto parsed = farsail::ParseInt64(fields[2]);
            if (!parsed) {
                reject("size is not a decimal integer");
                continue;
            }
            line->size = *parsed;
        }
        if (line->path == "version" && !farsail::ParseInt32(line->md5)) {
            reject("version id is not a decimal integer");
            continue;
        }
        if (!IsHeaderKey(line->path) && !farsail::SafeJoin(folder, line->path)) {
            reject("bundle name leaves the bundle folder");
            continue;
        }
        if (versionDic->count(line->path) > 0) {
            reject("bundle listed twice");
            continue;
        }
        versionDic->insert({line->path, std::move(line)});
    }
    return *versionDic;
}

bool ABOne::IsIncompleteSet() {
    GetVersionDic();
    return m_incomplete;
}

std::shared_ptr<ResVersion> ABOne::GetResVersion(const std::string& path) {
    const auto& table = GetVersionDic();
    const auto it = table.find(path);
    return it == table.end() ? std::make_shared<ResVersion>() : it->second;
}

void ABOne::DownLoadLocal(const std::function<void(const std::optional<std::string>&)>& callback, bool isVersion) {
    std::optional<std::string> bytes;
    if (isVersion && !isIn) {
        auto read = farsail::ReadFileBytes(fs::path(outPath));
        bytes = read ? std::move(*read) : std::string();
    } else if (isIn) {
        bytes = Host().ReadPackagedFile(inPath);
        if (!bytes) Log::Error("path:" + inPath);
    } else {
        auto read = farsail::ReadFileBytes(fs::path(outPath));
        if (read) {
            bytes = std::move(*read);
        } else {
            Log::Error("path:" + outPath);
        }
    }
    LoadEnd(bytes, isVersion);
    if (callback) callback(thisBytes);
}

void ABOne::DownLoad(BytesCallback callback, bool isVersion) {
    if (!isNeedUrlDownLoad) {
        DownLoadLocal(callback, isVersion);
        return;
    }
    std::shared_ptr<ABOne> self = shared_from_this();
    DownLoadFromUrl(urlPath, [self, callback = std::move(callback), isVersion](const std::optional<std::string>& bytes) {
        self->LoadEnd(bytes, isVersion);
        if (callback) callback(self->thisBytes);
        // A saved bundle is on disk now; its bytes are not needed in memory.
        if (!isVersion) {
            self->thisBytes.reset();
            self->thisStr.reset();
        }
    }, !isVersion);
}

void ABOne::DownLoadFromUrl(std::string url, BytesCallback callback, bool checkBytes) {
    loadNum = 0;
    MonoTool::Instance().StartRoutine(DownLoadIE(shared_from_this(), std::move(url), std::move(callback), checkBytes),
                                      "DownLoadFromUrl");
}

farsail::engine::Routine ABOne::DownLoadIE(std::shared_ptr<ABOne> self, std::string url, BytesCallback callback,
                                           bool checkBytes) {
    using farsail::WebRequest;
    using farsail::WebRequestResult;
    for (;;) {
        ++self->loadNum;
        auto request = std::make_shared<WebRequest>(url, "GET");
        request->SetTimeout(DownloadTimeout);
        const int64_t cap = self->expectedSize >= 0 ? self->expectedSize : self->size;
        if (checkBytes) {
            request->SetMaxBodyBytes(static_cast<size_t>(std::max<int64_t>(cap, 0)));
            request->ComputeBodyMd5();
        }
        request->Send();
        farsail::engine::WaitUntil done{[request] { return request->IsDone(); }};
        co_await done;

        std::string error;
        if (request->Result() == WebRequestResult::Success) {
            if (!checkBytes) {
                std::optional<std::string> bytes(request->Data());
                request.reset();
                if (callback) callback(bytes);
                co_return;
            }
            // The web request's worker took the digest as the body arrived, so the check
            // is immediate; the save runs on the bundle saver while the chain fetches its
            // next bundle (the update waits for every save before its version file).
            const int64_t size = self->expectedSize >= 0 ? self->expectedSize : self->size;
            if (static_cast<int64_t>(request->Data().size()) == size &&
                (self->md5.empty() || request->BodyMd5() == self->md5)) {
                auto bytes = std::make_shared<const std::string>(request->TakeData());
                request.reset();
                BundleSaver::Get().Enqueue({self->_basePath, self->outPath, bytes});
                self->m_savedByDownload = true;
                if (callback) callback(std::optional<std::string>(*bytes));
                self->m_savedByDownload = false;
                co_return;
            }
            error = "size or MD5 differs from the version table";
        } else if (request->Result() == WebRequestResult::ProtocolError) {
            error = "HTTP " + farsail::Format(request->ResponseCode());
        } else {
            error = request->Error();
        }
        Log::Warning(farsail::Redact(url) + ": " + error);
        const bool noNetwork = farsail::engine::Engine::Get().App().reachability ==
                               farsail::engine::Reachability::NotReachable;
        if (noNetwork || error.find("404") != std::string::npos) {
            if (callback) callback(std::nullopt);
            co_return;
        }
        if (self->loadNum >= kMaxAttempts) {
            Log::Error("下载失败:" + farsail::Redact(url));
            if (callback) callback(std::nullopt);
            co_return;
        }
        Log::Error("下载失败重新下载:" + farsail::Redact(url));
    }
}

bool ABOne::SavesPending() { return BundleSaver::Get().Pending(); }

std::vector<std::string> ABOne::TakeFailedSaves() { return BundleSaver::Get().TakeFailed(); }

bool ABOne::IsScriptBundle(std::string_view name) {
    return name == "res/hotscript/hotfixdll" || name == "res/hotscript/hotfixpdb";
}

farsail::engine::AssetBundle* ABOne::LoadAb() {
    if (auto* live = ab.Get()) return live;
    const std::string& file = loadPath();
    std::optional<std::string> bytes;
    if (isIn) {
        bytes = Host().ReadPackagedFile(file);
    } else if (auto read = farsail::ReadFileBytes(fs::path(file))) {
        bytes = std::move(*read);
    }
    if (!bytes) return nullptr;
    // Downloaded code runs only when it is the file the version table vouches for.
    if (!isIn && IsScriptBundle(_basePath) && (md5.empty() || farsail::Md5Hex(*bytes) != md5)) {
        Log::Error("script bundle refused, its MD5 differs from the version table: " + file);
        return nullptr;
    }
    auto opened = farsail::engine::AssetBundle::OpenMemory(std::move(*bytes), file);
    if (!opened) {
        Log::Error(opened.error());
        return nullptr;
    }
    ab = opened.value();
    return ab.Get();
}

void ABOne::LoadDep() {
    farsail::engine::AssetBundle* bundle = LoadAb();
    if (bundle == nullptr) return;
    auto* manifest = bundle->LoadAsset<farsail::engine::AssetBundleManifest>(farsail::engine::kManifestAssetName);
    if (manifest != nullptr) AssetPath::AssetDep = manifest;
}

farsail::engine::Asset* ABOne::GetAsset(farsail::engine::AssetBundle* bundle) {
    return bundle == nullptr ? nullptr : bundle->LoadAsset(bundle->Name());
}

void ABOne::ClearAb() {
    if (auto* live = ab.Get()) live->Unload(true);
    ab = nullptr;
}

bool ABOne::IsExpectedBytes(std::string_view bytes) const {
    if (static_cast<int64_t>(bytes.size()) != (expectedSize >= 0 ? expectedSize : size)) return false;
    return md5.empty() || farsail::Md5Hex(bytes) == md5;
}

void ABOne::LoadEnd(std::optional<std::string> bytes, bool isVersion) {
    isLoaded = true;
    thisBytes = std::move(bytes);
    thisStr.reset();
    versionDic.reset();
    if (isVersion) {
        versionId = 0;
        if (thisBytes) {
            const auto& table = GetVersionDic();
            if (!table.empty() && table.begin()->first == "version") {
                versionId = *farsail::ParseInt32(table.begin()->second->md5);
            }
        }
    } else if (isNeedUrlDownLoad && thisBytes) {
        if (m_savedByDownload) {
            // The download routine checked and saved these bytes already.
        } else if (IsExpectedBytes(*thisBytes)) {
            SaveFile(outPath, *thisBytes);
        } else {
            Log::Error("下载失败:" + urlPath);
            thisBytes.reset();
        }
    }
    isNeedUrlDownLoad = false;
}

bool ABOne::SaveFile(const std::string& fileName, std::string_view bytes) {
    AssetPath::CreateDir(fileName);
    auto written = farsail::WriteFileAtomic(fs::path(fileName), bytes);
    if (!written) Log::Error("write failed: " + fileName);
    return static_cast<bool>(written);
}

void ABOne::SaveTo() {
    if (thisBytes) SaveFile(outPath, *thisBytes);
}

void ABOne::Del() {
    std::error_code ec;
    if (fs::exists(outPath, ec)) fs::remove(outPath, ec);
}

std::string WriteVersionText(const VersionTable& table, bool incomplete) {
    std::string text;
    for (const auto& [path, line] : table) {
        text.append(path).append(",").append(line->md5);
        if (!IsHeaderKey(path)) text.append(",").append(farsail::Format(line->size));
        text.append("\n");
    }
    if (incomplete) text.append(kIncompleteSetMark).append("\n");
    return text;
}
