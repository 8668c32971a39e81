#include "resources/AssetPath.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "boot/Config.h"
#include "boot/ConfigHost.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Log.h"
#include "resources/HotConfig.h"
#include "util/Digest.h"
#include "util/FileUtil.h"
#include "util/GameTools.h"
#include "util/NumberFormat.h"
#include "util/StringTool.h"

namespace fs = std::filesystem;
using farsail::engine::Log;

namespace {

farsail::boot::ConfigHost& Host() { return farsail::PlatformService<farsail::boot::ConfigHost>::Get(); }

std::string ReplaceChar(std::string_view text, char from, char to) {
    std::string out(text);
    std::replace(out.begin(), out.end(), from, to);
    return out;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    size_t pos = 0;
    while (true) {
        size_t hit = text.find(from, pos);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(pos, hit - pos)).append(to);
        pos = hit + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void WalkFiles(const fs::path& dir, const std::function<void(const std::string&)>& finish) {
    std::error_code ec;
    std::vector<fs::path> files;
    std::vector<fs::path> dirs;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        (entry.is_directory() ? dirs : files).push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::sort(dirs.begin(), dirs.end());
    for (const auto& file : files) {
        const std::string text = file.generic_string();
        if (!Contains(text, ".meta")) finish(text);
    }
    for (const auto& sub : dirs) {
        const std::string text = sub.generic_string();
        if (!Contains(text, ".svn") && !Contains(text, ".meta")) WalkFiles(sub, finish);
    }
}

void Replace(std::string_view path, std::string_view bytes) {
    auto written = farsail::WriteFileAtomic(fs::path(std::string(path)), bytes);
    if (!written) Log::Error(std::string("write failed: ") + std::string(path));
}

}  // namespace

std::string AssetPath::VersionBundleURL() { return std::string(HotConfig::DownURL) + "/" + std::string(VersionName); }
std::string AssetPath::DepBundleURL() { return std::string(HotConfig::DownURL) + std::string(DepPath); }
std::string AssetPath::CommonItemStrPath() { return Host().DataPath() + "/Resources/commonStr.txt"; }
std::string AssetPath::AssetDataPath() { return Host().DataPath(); }

std::string AssetPath::GetPlatformPath(std::string_view path) { return ReplaceChar(ToLowerAscii(path), '\\', '/'); }
std::string AssetPath::ModifToCanLoadPath(std::string_view path) { return ReplaceChar(StringTool::Trim(path), '\\', '/'); }
std::string AssetPath::GetAndroidPath(std::string_view path) { return ReplaceChar(path, '\\', '/'); }

std::string AssetPath::TrimAll(std::string_view path) {
    std::string out(path);
    out.erase(std::remove(out.begin(), out.end(), ' '), out.end());
    return out;
}

std::string AssetPath::ReplaceStreamFileName(std::string_view fileName) { return TrimAll(GetPlatformPath(fileName)); }
std::string AssetPath::ReplacePersistentFileName(std::string_view fileName) { return ReplaceAll(fileName, "##", "/"); }

std::string AssetPath::CutPath(std::string_view myString, std::string_view begin, int index) {
    const size_t hit = myString.find(begin);
    if (hit == std::string_view::npos) return std::string(myString);
    const size_t from = hit + begin.size() + static_cast<size_t>(std::max(index, 0));
    return from >= myString.size() ? std::string() : std::string(myString.substr(from));
}

std::string AssetPath::CutLowerPath(std::string_view myString, std::string_view begin, int index) {
    return CutPath(myString, ToLowerAscii(begin), index);
}

std::string AssetPath::GetPathHaveBegin(std::string_view myString, std::string_view begin) {
    const size_t hit = myString.find(begin);
    return hit == std::string_view::npos ? std::string(myString) : std::string(myString.substr(hit));
}

std::string AssetPath::GetStringAtIndex(std::string_view myString, int index) {
    const size_t from = static_cast<size_t>(std::max(index, 0));
    return from >= myString.size() ? std::string() : std::string(myString.substr(from));
}

std::string AssetPath::ChangPathEnd(std::string_view path, std::string_view /*end*/) {
    return std::string(path.substr(0, path.find('.')));
}

std::string AssetPath::RemovePathEnd(std::string_view path) { return ChangPathEnd(path, {}); }
std::string AssetPath::GetFileName(std::string_view fullPath) { return ChangPathEnd(CutLowerPath(fullPath, "Assets", 1), {}); }

std::string AssetPath::GetDirectoryByFileName(std::string_view path) {
    return fs::path(std::string(path)).parent_path().string();
}

std::string AssetPath::FirstUp(std::string_view name) {
    std::string out(name);
    if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

std::string AssetPath::AssetBundlePath() { return Host().PersistentDataPath() + "/asset/"; }
std::string AssetPath::PackagedBundlePath() { return Host().StreamingAssetsPath() + "/asset/"; }
std::string AssetPath::GetStreamingAssetsPath() { return Host().StreamingAssetsPath(); }
std::string AssetPath::GetFullAssetBundlePath(std::string_view path) { return AssetBundlePath() + ModifToCanLoadPath(path); }
std::string AssetPath::GetWWWAssetBundlePath(std::string_view path) { return ModifyFullPath(AssetBundlePath() + GetPlatformPath(path)); }
std::string AssetPath::GetFullLocalPath(std::string_view path) { return ModifyFullPath(GetPlatformPath(path)); }

std::string AssetPath::ModifyFullPath(std::string_view path) {
    if constexpr (GameTools::OnGamePlatform == GameTools::GamePlatform::IOS) return "file://" + std::string(path);
    return std::string(path);
}

std::string AssetPath::GetLoadFilePath(std::string_view path) {
    const std::string name = GetPlatformPath(path);
    const std::string downloaded = AssetBundlePath() + name;
    bool useDownloaded = false;
    if (!GameTools::DiffectAssets) {
        std::error_code ec;
        useDownloaded = fs::is_regular_file(downloaded, ec);
    } else {
        useDownloaded = GameTools::DiffectAssets->count(std::string(path)) > 0;
    }
    return useDownloaded ? downloaded : PackagedBundlePath() + name;
}

std::string AssetPath::GetDownLoadURL(std::string_view path) {
    const int32_t versionId = GameTools::VersionId();
    if (versionId == 0) Log::Error(std::string(path));
    return std::string(HotConfig::DownURL) + "/" + farsail::Format(static_cast<int32_t>(Config::ServerChannel)) + "/" +
           farsail::Format(versionId) + "/asset/" + ReplaceChar(path, '\\', '/');
}

void AssetPath::CreateDir(std::string_view path) {
    const fs::path folder = fs::path(std::string(path)).parent_path();
    std::error_code ec;
    if (folder.empty() || fs::is_directory(folder, ec)) return;
    Log::Info("createFile:" + std::string(path));
    fs::create_directories(folder, ec);
}

void AssetPath::NewText(std::string_view fullpath) { Replace(fullpath, {}); }
void AssetPath::WriteText(std::string_view path, std::string_view str) { Replace(path, str); }

void AssetPath::WriteByUTF8(std::string_view path, std::string_view myString) {
    CreateDir(path);
    std::string bytes = "\xEF\xBB\xBF";
    bytes.append(myString).append("\n");
    Replace(path, bytes);
}

std::string AssetPath::ReadByUTF8(std::string_view path) {
    auto bytes = ReadByUTF8Byte(path);
    if (!bytes) return {};
    std::string text = std::move(*bytes);
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return text;
}

std::optional<std::string> AssetPath::ReadByUTF8Byte(std::string_view path) {
    auto bytes = farsail::ReadFileBytes(fs::path(std::string(path)));
    if (!bytes) {
        Log::Error("找不到文件!");
        return std::nullopt;
    }
    return std::move(*bytes);
}

void AssetPath::SaveBuffToFile(std::string_view path, const std::optional<std::string>& buff) {
    if (!buff) {
        Log::Error(std::string(path));
        return;
    }
    CreateDir(path);
    Replace(path, *buff);
}

std::optional<std::string> AssetPath::ReadFileToBuff(std::string_view path) {
    auto bytes = farsail::ReadFileBytes(fs::path(std::string(path)));
    if (!bytes) {
        Log::Error("文件不存在, 请检查路径! path::" + std::string(path));
        return std::nullopt;
    }
    return std::move(*bytes);
}

void AssetPath::DelFile(std::string_view targePath, std::string_view end) {
    std::vector<std::string> doomed;
    GetAllFileName(targePath, [&](const std::string& file) {
        if (EndsWith(file, end) && !Contains(file, "asset.manifest")) doomed.push_back(file);
    });
    std::error_code ec;
    for (const auto& file : doomed) fs::remove(file, ec);
}

void AssetPath::GetAllFileName(std::string_view targetPath, const std::function<void(const std::string&)>& finish) {
    WalkFiles(fs::path(GetPlatformPath(targetPath)), finish);
}

std::string AssetPath::GetMD5File(std::string_view fileName) {
    auto bytes = farsail::ReadFileBytes(fs::path(std::string(fileName)));
    return bytes ? farsail::Md5Hex(*bytes) : std::string();
}

std::string AssetPath::GetMD5(std::string_view bytes) { return farsail::Md5Hex(bytes); }

bool AssetPath::IsInt(std::string_view value) {
    if (!value.empty() && (value[0] == '+' || value[0] == '-')) value.remove_prefix(1);
    return std::all_of(value.begin(), value.end(), IsDigit);
}

bool AssetPath::IsNumeric(std::string_view value) {
    if (!value.empty() && (value[0] == '+' || value[0] == '-')) value.remove_prefix(1);
    const size_t point = value.find('.');
    if (point != std::string_view::npos) {
        const std::string_view before = value.substr(0, point);
        const std::string_view after = value.substr(point + 1);
        return std::all_of(before.begin(), before.end(), IsDigit) && std::all_of(after.begin(), after.end(), IsDigit);
    }
    return std::all_of(value.begin(), value.end(), IsDigit);
}

std::string HotConfig::ArtReadPath() { return Config::GetCurLanguage() + "_artab"; }

std::string HotConfig::GetArtWritePath(std::string_view language) {
    return Host().DataPath() + "/Res/table/" + std::string(language) + "_artab.txt";
}
