#include "resources/ABOne.h"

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
#include "util/Digest.h"
#include "util/FileUtil.h"
#include "util/NumberFormat.h"

namespace fs = std::filesystem;
using farsail::engine::Log;

namespace {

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
        if (fields.size() < 2) continue;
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

bool ABOne::IsExpectedBytes(std::string_view bytes) const {
    if (static_cast<int64_t>(bytes.size()) != size) return false;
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
        if (IsExpectedBytes(*thisBytes)) {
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

std::string WriteVersionText(const VersionTable& table) {
    std::string text;
    for (const auto& [path, line] : table) {
        text.append(path).append(",").append(line->md5);
        if (!IsHeaderKey(path)) text.append(",").append(farsail::Format(line->size));
        text.append("\n");
    }
    return text;
}
