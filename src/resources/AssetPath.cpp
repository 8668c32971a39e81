// AssetPath: bundle names and addresses, the client's folders, and the small file helpers of
// the resource update (the rules are in AssetPath.h).
//
// Sections: [text and folder helpers] [bundle names and path texts] [bundle folders and addresses]
// [file reads and writes] [number checks] [build and platform folders] [file edits]
// [bundle contents] [Chinese names] [folder walks] [art table paths]
#include "resources/AssetPath.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "boot/Config.h"
#include "boot/ConfigHost.h"
#include "platform/base/Digest.h"
#include "platform/base/FileUtil.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/PlatformService.h"
#include "platform/base/Utf16.h"
#include "platform/engine/Log.h"
#include "resources/HotConfig.h"
#include "util/GameTools.h"
#include "util/StringTool.h"

namespace fs = std::filesystem;
using farsail::engine::Log;

// ---------------------------------------------------------------------------
// [SECTION] Text and folder helpers
// ---------------------------------------------------------------------------

namespace {

// Builds bundle names, local paths and download addresses from the folders the host reports, and
// reads, writes, hashes, lists and copies files below them. GetPlatformPath gives the common
// spelling, lower case with forward slashes, which bundle lookups and most folder walks start
// from. GetLoadFilePath then picks the downloaded or the packaged copy of a bundle. Folder
// listings rest on Entries, whose sorting keeps their order stable, and content is written through
// Replace, which logs a failure instead of returning it. The version lists cut paths behind
// "assets", so they depend on the walk root having been lower-cased first.
farsail::boot::ConfigHost& Host() {
    return farsail::PlatformService<farsail::boot::ConfigHost>::Get();
}

std::string ReplaceChar(std::string_view text, char from, char to) {
    std::string out(text);
    std::replace(out.begin(), out.end(), from, to);
    return out;
}

// Scans left to right and does not look again at text it has put in: "a##b####c" with "##" to "/"
// gives "a/b//c". `from` must not be empty, because `pos` would then stand still.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    size_t pos = 0;
    while (true) {
        size_t hit = text.find(from, pos);
        if (hit == std::string_view::npos)
            break;
        out.append(text.substr(pos, hit - pos)).append(to);
        pos = hit + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // UTF-8 bytes may be as plain char. In the default C locale those bytes stay as they are.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool EndsWith(std::string_view text, std::string_view end) {
    // The size test comes first because the unsigned subtraction would wrap for a text shorter
    // than `end`. An empty `end` matches whatever the text is.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Says how Walk orders and filters a tree. The tests look at the whole path, so ".meta" in a
// parent folder's name counts for the files below it too.
struct WalkRule {
    // True reports a folder's own files before those of its subfolders, false after them.
    bool filesFirst = false;
    bool skipMetaFiles = true;    // files whose path contains ".meta"
    bool skipMetaFolders = true;  // folders whose path contains ".meta"
};

// Appends the direct entries of `dir`, folders to `dirs` and the rest to `files`. A folder that
// cannot be opened sets `ec` and adds nothing, so callers treat it like an empty one.
void Entries(const fs::path& dir, std::vector<fs::path>& files, std::vector<fs::path>& dirs) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        (entry.is_directory() ? dirs : files).push_back(entry.path());
    }
    // The order of directory_iterator is unspecified; sorting makes walks and the lists built from
    // them repeatable.
    std::sort(files.begin(), files.end());
    std::sort(dirs.begin(), dirs.end());
}

// Walks the tree below dir in the listing order of `rule`, reporting each kept file.
void Walk(const fs::path& dir, const WalkRule& rule, const std::function<void(const fs::path&)>& onFile) {
    std::vector<fs::path> files;
    std::vector<fs::path> dirs;
    // Both lists are complete before the first `onFile` call, so a callback that adds or removes
    // files does not upset the loop over this folder.
    Entries(dir, files, dirs);
    auto doFiles = [&] {
        for (const auto& file : files) {
            if (!(rule.skipMetaFiles && Contains(file.generic_string(), ".meta")))
                onFile(file);
        }
    };
    if (rule.filesFirst)
        doFiles();
    for (const auto& sub : dirs) {
        const std::string text = sub.generic_string();
        // ".svn" folders are left out whatever the rule says. Skipping a folder drops its whole
        // subtree, since the recursion does not enter it.
        if (Contains(text, ".svn") || (rule.skipMetaFolders && Contains(text, ".meta")))
            continue;
        Walk(sub, rule, onFile);
    }
    if (!rule.filesFirst)
        doFiles();
}

// Gives the lines without their endings, so "a\r\nb\n" yields "a" and "b", with no empty line for
// the final break. A file that cannot be opened yields an empty list.
std::vector<std::string> ReadLines(std::string_view path) {
    std::vector<std::string> lines;
    // Binary mode keeps the bytes the same on each platform; the carriage return is then removed
    // by hand below.
    std::ifstream in{std::string(path), std::ios::binary};
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Moving out of `line` is fine because getline clears it before filling it again.
        lines.push_back(std::move(line));
    }
    return lines;
}

// Compares UTF-16 units with both bounds included. Characters above U+FFFF arrive as surrogates,
// which lie outside the ranges used in this file.
bool HasCodePointIn(std::string_view text, char16_t low, char16_t high) {
    bool found = false;
    farsail::utf16::ForEachUnit(text, [&](char16_t unit, size_t) {
        if (unit >= low && unit <= high)
            found = true;
    });
    return found;
}

// Puts `bytes` in place of the file's whole content. A failure is logged and not returned, so
// callers cannot react to it. Missing parent folders are not handled here; callers that may need
// them run CreateDir first.
void Replace(std::string_view path, std::string_view bytes) {
    auto written = farsail::WriteFileAtomic(fs::path(std::string(path)), bytes);
    if (!written)
        Log::Error(std::string("write failed: ") + std::string(path));
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Bundle names and path texts
// ---------------------------------------------------------------------------

std::string AssetPath::VersionBundleURL() {
    return std::string(HotConfig::DownURL) + "/" + std::string(VersionName);
}
std::string AssetPath::DepBundleURL() {
    // Joined without a slash, unlike VersionBundleURL.
    return std::string(HotConfig::DownURL) + std::string(DepPath);
}
std::string AssetPath::CommonItemStrPath() {
    return Host().DataPath() + "/Resources/commonStr.txt";
}
std::string AssetPath::AssetDataPath() {
    return Host().DataPath();
}

// "UI\\Main.AB", with one backslash in the text, becomes "ui/main.ab".
std::string AssetPath::GetPlatformPath(std::string_view path) {
    return ReplaceChar(ToLowerAscii(path), '\\', '/');
}
std::string AssetPath::ModifToCanLoadPath(std::string_view path) {
    // Trims the text and keeps its case, in contrast to GetPlatformPath.
    return ReplaceChar(StringTool::Trim(path), '\\', '/');
}
std::string AssetPath::GetAndroidPath(std::string_view path) {
    return ReplaceChar(path, '\\', '/');
}

std::string AssetPath::TrimAll(std::string_view path) {
    std::string out(path);
    // Takes out spaces in the middle as well as at the ends; tabs and other white space stay.
    out.erase(std::remove(out.begin(), out.end(), ' '), out.end());
    return out;
}

std::string AssetPath::ReplaceStreamFileName(std::string_view fileName) {
    return TrimAll(GetPlatformPath(fileName));
}
std::string AssetPath::ReplacePersistentFileName(std::string_view fileName) {
    // In flat file names "##" stands for a folder break: "ui##main" becomes "ui/main".
    return ReplaceAll(fileName, "##", "/");
}

// Returns what follows the first `begin`, less `index` further bytes. "d:/assets/ui/a.png" with
// "assets" and 1 gives "ui/a.png", the 1 dropping the slash. Without a match the text comes back
// whole; a cut at or past the end gives the empty string, and a negative index counts as 0.
std::string AssetPath::CutPath(std::string_view myString, std::string_view begin, int index) {
    const size_t hit = myString.find(begin);
    if (hit == std::string_view::npos)
        return std::string(myString);
    const size_t from = hit + begin.size() + static_cast<size_t>(std::max(index, 0));
    return from >= myString.size() ? std::string() : std::string(myString.substr(from));
}

// Lower-cases `begin` but not `myString`, so it matches where the text is already lower case, as
// the root part of GetAllFileName's paths is.
std::string AssetPath::CutLowerPath(std::string_view myString, std::string_view begin, int index) {
    return CutPath(myString, ToLowerAscii(begin), index);
}

std::string AssetPath::GetPathHaveBegin(std::string_view myString, std::string_view begin) {
    const size_t hit = myString.find(begin);
    // Unlike CutPath, the result still starts with `begin`; without a match the text is unchanged.
    return hit == std::string_view::npos ? std::string(myString) : std::string(myString.substr(hit));
}

std::string AssetPath::GetStringAtIndex(std::string_view myString, int index) {
    const size_t from = static_cast<size_t>(std::max(index, 0));
    // The test is needed because substr throws when the start lies beyond the end.
    return from >= myString.size() ? std::string() : std::string(myString.substr(from));
}

// Cuts at the first dot of the whole path, so "ui/a.prefab.ab" becomes "ui/a". Without a dot, find
// gives npos and substr returns the path unchanged. The second argument has no effect.
std::string AssetPath::ChangPathEnd(std::string_view path, std::string_view /*end*/) {
    return std::string(path.substr(0, path.find('.')));
}

std::string AssetPath::RemovePathEnd(std::string_view path) {
    return ChangPathEnd(path, {});
}
std::string AssetPath::GetFileName(std::string_view fullPath) {
    // Keeps the folders below "assets": "d:/assets/ui/a.png" gives "ui/a", not "a".
    return ChangPathEnd(CutLowerPath(fullPath, "Assets", 1), {});
}

std::string AssetPath::GetDirectoryByFileName(std::string_view path) {
    // A bare file name has no parent, so the result is then empty.
    return fs::path(std::string(path)).parent_path().string();
}

std::string AssetPath::FirstUp(std::string_view name) {
    std::string out(name);
    // Changes one byte; the guard keeps out[0] from being written on an empty name.
    if (!out.empty())
        out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

// ---------------------------------------------------------------------------
// [SECTION] Bundle folders and addresses
// ---------------------------------------------------------------------------

std::string AssetPath::AssetBundlePath() {
    // Ends in a slash, so callers can append a relative name directly. This is the writable folder
    // that GetLoadFilePath checks for downloaded bundles.
    return Host().PersistentDataPath() + "/asset/";
}
std::string AssetPath::PackagedBundlePath() {
    return Host().StreamingAssetsPath() + "/asset/";
}
std::string AssetPath::GetStreamingAssetsPath() {
    return Host().StreamingAssetsPath();
}
std::string AssetPath::GetFullAssetBundlePath(std::string_view path) {
    // Keeps the case of `path`, while GetWWWAssetBundlePath lower-cases it and adds the iOS
    // scheme.
    return AssetBundlePath() + ModifToCanLoadPath(path);
}
std::string AssetPath::GetWWWAssetBundlePath(std::string_view path) {
    return ModifyFullPath(AssetBundlePath() + GetPlatformPath(path));
}
std::string AssetPath::GetFullLocalPath(std::string_view path) {
    return ModifyFullPath(GetPlatformPath(path));
}

std::string AssetPath::ModifyFullPath(std::string_view path) {
    // Decided at compile time by the target platform. Give it a plain path once, since a second
    // pass on iOS would add the scheme again.
    if constexpr (GameTools::OnGamePlatform == GameTools::GamePlatform::IOS)
        return "file://" + std::string(path);
    return std::string(path);
}

// Picks between two copies of a bundle. "UI/Main" becomes "ui/main", then the downloaded copy
// below AssetBundlePath wins if it counts as present, otherwise the packaged path is returned
// without checking that the file exists.
std::string AssetPath::GetLoadFilePath(std::string_view path) {
    const std::string name = GetPlatformPath(path);
    const std::string downloaded = AssetBundlePath() + name;
    bool useDownloaded = false;
    // Without a DiffectAssets list the disk decides; with one, the list alone decides and the disk
    // is not asked.
    if (!GameTools::DiffectAssets) {
        std::error_code ec;
        // The error_code form returns false for a missing or unreadable file instead of throwing.
        useDownloaded = fs::is_regular_file(downloaded, ec);
    } else {
        // The list is searched with `path` as the caller spelled it, not with the lower-cased
        // `name`.
        useDownloaded = GameTools::DiffectAssets->count(std::string(path)) > 0;
    }
    return useDownloaded ? downloaded : PackagedBundlePath() + name;
}

std::string AssetPath::GetDownLoadURL(std::string_view path) {
    const int32_t versionId = GameTools::VersionId();
    // Version 0 is logged together with the path, and the address is still built with 0 in it.
    if (versionId == 0)
        Log::Error(std::string(path));
    // With channel 2 and version 15, "ui\\a.ab" (one backslash in the text) gives DownURL followed
    // by "/2/15/asset/ui/a.ab". Slashes are turned but the case is kept.
    return std::string(HotConfig::DownURL) + "/" +
           farsail::Format(static_cast<int32_t>(Config::ServerChannel)) + "/" + farsail::Format(versionId) +
           "/asset/" + ReplaceChar(path, '\\', '/');
}

// ---------------------------------------------------------------------------
// [SECTION] File reads and writes
// ---------------------------------------------------------------------------

void AssetPath::CreateDir(std::string_view path) {
    // Works on the parent of `path`: "a/b/c.txt" makes "a/b". To have the last part made as well,
    // the text must end in a slash.
    const fs::path folder = fs::path(std::string(path)).parent_path();
    std::error_code ec;
    if (folder.empty() || fs::is_directory(folder, ec))
        return;
    Log::Info("createFile:" + std::string(path));
    // Creates missing levels in between too. Its error is not reported here, so a failure shows
    // when the following write fails.
    fs::create_directories(folder, ec);
}

void AssetPath::NewText(std::string_view fullpath) {
    // Leaves an empty file, dropping earlier content.
    Replace(fullpath, {});
}
void AssetPath::WriteText(std::string_view path, std::string_view str) {
    Replace(path, str);
}

void AssetPath::WriteByUTF8(std::string_view path, std::string_view myString) {
    // The folder must exist before Replace writes into it.
    CreateDir(path);
    // The file starts with the three-byte UTF-8 mark and ends with a line break, so "hi" is stored
    // as six bytes. ReadByUTF8 removes the mark but not the break and returns "hi\n".
    std::string bytes = "\xEF\xBB\xBF";
    bytes.append(myString).append("\n");
    Replace(path, bytes);
}

std::string AssetPath::ReadByUTF8(std::string_view path) {
    auto bytes = ReadByUTF8Byte(path);
    // A file that cannot be read gives the same empty text as an empty file; ReadByUTF8Byte keeps
    // the two apart.
    if (!bytes)
        return {};
    std::string text = std::move(*bytes);
    // rfind with position 0 tests just the start of the text, so a mark further in is kept.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3);
    return text;
}

farsail::Result<std::string> AssetPath::ReadText(std::string_view path) {
    // Hands the error to the caller without logging it, and leaves a UTF-8 mark in the text.
    return farsail::ReadFileBytes(fs::path(std::string(path)));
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
    // No value means the bytes could not be had, so an existing file is left alone. An empty
    // string is a value and writes an empty file.
    if (!buff) {
        Log::Error(std::string(path));
        return;
    }
    CreateDir(path);
    Replace(path, *buff);
}

std::optional<std::string> AssetPath::ReadFileToBuff(std::string_view path) {
    // Same result as ReadByUTF8Byte, but the log line names the path.
    auto bytes = farsail::ReadFileBytes(fs::path(std::string(path)));
    if (!bytes) {
        Log::Error("文件不存在, 请检查路径! path::" + std::string(path));
        return std::nullopt;
    }
    return std::move(*bytes);
}

// Deletes the files below `targePath` that end in `end`, keeping those with "asset.manifest" in
// their path. An empty `end` matches each file the walk reports. Files that cannot be removed are
// passed over silently.
void AssetPath::DelFile(std::string_view targePath, std::string_view end) {
    // Names are gathered first and removed afterwards, so the walk does not run over a tree that
    // is changing.
    std::vector<std::string> doomed;
    GetAllFileName(targePath, [&](const std::string& file) {
        if (EndsWith(file, end) && !Contains(file, "asset.manifest"))
            doomed.push_back(file);
    });
    std::error_code ec;
    for (const auto& file : doomed) fs::remove(file, ec);
}

void AssetPath::GetAllFileName(std::string_view targetPath,
                               const std::function<void(const std::string&)>& finish) {
    WalkRule rule;
    // Each folder reports its own files before its subfolders are entered. The root text is
    // lower-cased, while names found below it keep their case.
    rule.filesFirst = true;
    Walk(fs::path(GetPlatformPath(targetPath)), rule, [&](const fs::path& f) { finish(f.generic_string()); });
}

std::string AssetPath::GetMD5File(std::string_view fileName) {
    auto bytes = farsail::ReadFileBytes(fs::path(std::string(fileName)));
    // An unreadable file gives the empty string; an empty file still has a digest, so the two
    // differ.
    return bytes ? farsail::Md5Hex(*bytes) : std::string();
}

std::string AssetPath::GetMD5(std::string_view bytes) {
    return farsail::Md5Hex(bytes);
}

// ---------------------------------------------------------------------------
// [SECTION] Number checks
// ---------------------------------------------------------------------------

bool AssetPath::IsInt(std::string_view value) {
    // One leading sign is allowed: "-12" passes, "1.5" and "--1" do not.
    if (!value.empty() && (value[0] == '+' || value[0] == '-'))
        value.remove_prefix(1);
    // all_of is true for an empty range, so empty text and a lone sign pass too. Length is not
    // limited, so a pass does not mean that the number fits an int.
    return std::all_of(value.begin(), value.end(), IsDigit);
}

bool AssetPath::IsNumeric(std::string_view value) {
    if (!value.empty() && (value[0] == '+' || value[0] == '-'))
        value.remove_prefix(1);
    // Splits at the first point; a second one lands in `after` and fails the digit test. So "1.5",
    // ".5" and "5." pass, while "1.2.3" and "1e5" do not.
    const size_t point = value.find('.');
    if (point != std::string_view::npos) {
        const std::string_view before = value.substr(0, point);
        const std::string_view after = value.substr(point + 1);
        return std::all_of(before.begin(), before.end(), IsDigit) &&
               std::all_of(after.begin(), after.end(), IsDigit);
    }
    return std::all_of(value.begin(), value.end(), IsDigit);
}

// ---------------------------------------------------------------------------
// [SECTION] Build and platform folders
// ---------------------------------------------------------------------------

std::string AssetPath::ExportPath() {
    // A data path "/p/Assets" gives "/p/Export/", whose final slash lets the Apk and Xcode folders
    // be appended. Each "Assets" in the path is replaced, not just the last.
    return ReplaceAll(Host().DataPath(), "Assets", "Export/");
}
std::string AssetPath::ExportApkPath() {
    return ExportPath() + "Apk/";
}
std::string AssetPath::ExportXcodePath() {
    return ExportPath() + "Xcode/";
}
std::string AssetPath::PrefabBundlePath() {
    return ModifyFullPath(AssetBundlePath() + std::string(PrefabPath));
}
std::string AssetPath::TextureBundlePath() {
    return ModifyFullPath(AssetBundlePath() + std::string(TexturePath));
}
std::string AssetPath::TextBundlePath() {
    return ModifyFullPath(AssetBundlePath() + std::string(TextPath));
}

std::string AssetPath::GetPersistentDataPath() {
    // ModifyFullPath is applied on both phone platforms; it only changes the text on iOS.
    return ModifyFullPath(Host().PersistentDataPath());
}

std::string AssetPath::GetStreamingRealPath() {
    if constexpr (GameTools::OnGamePlatform == GameTools::GamePlatform::IOS)
        return Host().DataPath() + "/Raw";
    if constexpr (GameTools::OnGamePlatform == GameTools::GamePlatform::Android) {
        // On Android the packaged files sit inside the application archive, so this is an address
        // into it and not a path that plain file calls can open.
        return "jar:file://" + Host().DataPath() + "!/assets/";
    }
    return Host().DataPath() + "/StreamingAssets";
}

std::string AssetPath::ExportBundlePath(bool isAndorid) {
    return Config::ClintFatherPath() +
           (isAndorid ? "assetbundle/andorid/velmora/" : "assetbundle/ios/velmora/");
}

std::string AssetPath::PcPath() {
    return Config::ClintFatherPath() + "assetbundle/pc/velmora/";
}

// Looks at the direct subfolders of the data path and does not descend. Names are matched by their
// ending, with case, so "MyResources" is taken as well as "Resources".
std::vector<std::string> AssetPath::GetNeedBuildPath() {
    std::vector<fs::path> files;
    std::vector<fs::path> dirs;
    Entries(fs::path(Host().DataPath()), files, dirs);
    std::vector<std::string> out;
    for (const auto& dir : dirs) {
        const std::string name = dir.filename().string();
        if (EndsWith(name, "Resources") || EndsWith(name, "versionBundle"))
            out.push_back(dir.string());
    }
    return out;
}

// ---------------------------------------------------------------------------
// [SECTION] File edits
// ---------------------------------------------------------------------------

void AssetPath::NewFile(std::string_view fileName) {
    Replace(fileName, {});
}

void AssetPath::NewFileName(std::string_view oldName, std::string_view newName) {
    const fs::path target{std::string(newName)};
    std::error_code ec;
    // An existing target is removed ahead of the move. A new target may lack its folder, so
    // CreateDir runs in that branch.
    if (fs::exists(target, ec)) {
        fs::remove(target, ec);
    } else {
        CreateDir(newName);
    }
    // rename sets `ec` afresh, so the test below speaks of the move and not of the earlier exists
    // or remove.
    fs::rename(fs::path(std::string(oldName)), target, ec);
    if (ec)
        Log::Error("move failed: " + std::string(oldName) + " -> " + std::string(newName));
}

std::string AssetPath::ReadStringByFile(std::string_view path) {
    std::string out;
    // Gives the lines one kind of ending and ends the last one too: "a\nb" becomes "a\r\nb\r\n".
    // An unreadable file gives the empty string.
    for (const auto& line : ReadLines(path)) out.append(line).append("\r\n");
    return out;
}

std::string AssetPath::OpenCSV(std::string_view filePath) {
    std::string out;
    // As ReadStringByFile, but with plain "\n" endings.
    for (const auto& line : ReadLines(filePath)) out.append(line).append("\n");
    return out;
}

void AssetPath::ReadStringByLine(std::string_view fullpath,
                                 const std::function<void(const std::string&)>& StrEvent) {
    // The file is read completely before the first call, so `StrEvent` may rewrite it. `StrEvent`
    // must hold a function, because calling an empty one throws.
    for (const auto& line : ReadLines(fullpath)) StrEvent(line);
}

// Copies a tree, replacing files that already exist in the destination. A non-empty `filt` drops
// files whose name contains it, so ".cs" leaves out both "a.cs" and "b.cs.txt"; folders are not
// filtered. The destination must lie outside the source, since it is created before the source is
// listed and would be found there again.
void AssetPath::CopyDirectory(std::string_view sourcePath, std::string_view destinationPath,
                              std::string_view filt) {
    const fs::path source{std::string(sourcePath)};
    const fs::path dest{std::string(destinationPath)};
    std::error_code ec;
    fs::create_directories(dest, ec);
    std::vector<fs::path> files;
    std::vector<fs::path> dirs;
    Entries(source, files, dirs);
    for (const auto& dir : dirs) {
        auto sub = farsail::SafeJoin(dest, dir.filename().string());
        // A folder name that cannot be joined is logged and left out with its subtree, while its
        // siblings are still copied.
        if (!sub) {
            Log::Error("copy skipped: " + sub.error());
            continue;
        }
        CopyDirectory(dir.string(), sub->string(), filt);
    }
    for (const auto& file : files) {
        const std::string name = file.filename().string();
        if ((!filt.empty() && Contains(name, filt)) || EndsWith(file.string(), ".meta"))
            continue;
        auto target = farsail::SafeJoin(dest, name);
        auto bytes = farsail::ReadFileBytes(file);
        // A bad name and an unreadable file end in the same log line, and the loop goes on, so one
        // failure does not stop the copy.
        if (!target || !bytes) {
            Log::Error("copy failed: " + file.string());
            continue;
        }
        Replace(target->string(), *bytes);
    }
}

// Removes the ".meta" files lying directly in the folder. Subfolders are not entered, and no file
// is given a new name.
void AssetPath::ReFileName(std::string_view filePath) {
    Log::Info("beginReName");
    std::vector<fs::path> files;
    std::vector<fs::path> dirs;
    Entries(fs::path(std::string(filePath)), files, dirs);
    std::error_code ec;
    for (const auto& file : files) {
        if (EndsWith(file.filename().string(), ".meta"))
            fs::remove(file, ec);
    }
}

// ---------------------------------------------------------------------------
// [SECTION] Bundle contents
// ---------------------------------------------------------------------------

std::string AssetPath::GetAssetText(const farsail::engine::Ref<farsail::engine::AssetBundle>& ab) {
    farsail::engine::AssetBundle* bundle = ab.Get();
    if (bundle == nullptr)
        return {};
    std::vector<farsail::engine::Asset*> all = bundle->LoadAllAssets();
    // Looks at the first asset of the bundle alone. The dynamic_cast yields null when that is not
    // a text, which leads to the empty string.
    auto* text = all.empty() ? nullptr : dynamic_cast<farsail::engine::TextAsset*>(all.front());
    return text == nullptr ? std::string() : text->Text();
}

farsail::engine::Sprite* AssetPath::GetAssetSprite(
    std::string_view fetchError, const farsail::engine::Ref<farsail::engine::AssetBundle>& www) {
    farsail::engine::AssetBundle* bundle = www.Get();
    // A fetch error outweighs a bundle that is present, so the bundle is not read in that case.
    if (!fetchError.empty() || bundle == nullptr)
        return nullptr;
    std::vector<farsail::engine::Sprite*> sprites = bundle->LoadAllAssets<farsail::engine::Sprite>();
    return sprites.empty() ? nullptr : sprites.front();
}

farsail::engine::Template* AssetPath::GetAssetPrefab(
    const farsail::engine::Ref<farsail::engine::AssetBundle>& www) {
    farsail::engine::AssetBundle* bundle = www.Get();
    farsail::engine::AssetBundleManifest* manifest = AssetDep.Get();
    if (bundle == nullptr || manifest == nullptr)
        return nullptr;
    std::vector<farsail::engine::Asset*> all = bundle->LoadAllAssets();
    if (!all.empty())
        (void)manifest->GetAllDependencies(all.front()->Name());
    return nullptr;
}

void AssetPath::LoadDepAsset(std::string_view path, const std::function<void()>& /*finish*/) {
    if (farsail::engine::AssetBundleManifest* manifest = AssetDep.Get())
        (void)manifest->GetAllDependencies(path);
}

void AssetPath::AddDepToVersion(farsail::OrderedMap<std::string, std::string>& fileData) {
    // Sets the value to the empty string whether the key is new or already there, so an earlier
    // value is cleared.
    fileData[std::string(DepBundlePath)] = "";
}

// ---------------------------------------------------------------------------
// [SECTION] Chinese names
// ---------------------------------------------------------------------------

bool AssetPath::IsChinese(std::string_view value) {
    // One character in the range is enough, so "a中" counts. The range ends at U+9FBB, a little
    // above the U+9FA5 of StrHasChinese; characters between the two are accepted here and not
    // there.
    return HasCodePointIn(value, u'\u4E00', u'\u9FBB');
}
bool AssetPath::StrHasChinese(std::string_view str) {
    return HasCodePointIn(str, u'\u4E00', u'\u9FA5');
}

void AssetPath::CheckAllChinesePath(std::string_view path) {
    GetAllFileName(path, [](const std::string& file) {
        // The whole path is tested, so a Chinese folder name gets the files below it logged as
        // well.
        if (StrHasChinese(file))
            Log::Info(file);
    });
}

// ---------------------------------------------------------------------------
// [SECTION] Folder walks
// ---------------------------------------------------------------------------

void AssetPath::GetAllFileNameNoToLower(std::string_view targetPath,
                                        const std::function<void(const std::string&)>& finish) {
    // Keeps the case of the root text, for disks where it matters. The default rule also reports
    // subfolders before a folder's own files, the reverse of GetAllFileName.
    Walk(fs::path(ReplaceChar(targetPath, '\\', '/')), {},
         [&](const fs::path& f) { finish(f.generic_string()); });
}

void AssetPath::GetAllFileNames(std::string_view targetPath,
                                const std::function<void(const std::string&, const std::string&)>& finish) {
    // The callback gets the full path first and the bare file name second.
    Walk(fs::path(GetPlatformPath(targetPath)), {},
         [&](const fs::path& f) { finish(f.generic_string(), f.filename().string()); });
}

namespace {

// The recursive walks go on with the folders' real paths: only the folder text a caller
// gives is lower-cased, so a subfolder with capitals is still entered on a case-sensitive disk.
// The entries of dir with the folders GetAllFileName skips (".svn", ".meta") left out.
void KeptEntries(const fs::path& dir, std::vector<fs::path>& files, std::vector<fs::path>& dirs) {
    Entries(dir, files, dirs);
    // remove_if keeps the order of what stays, so the folders remain sorted.
    dirs.erase(std::remove_if(dirs.begin(), dirs.end(),
                              [](const fs::path& d) {
                                  const std::string text = d.generic_string();
                                  return Contains(text, ".svn") || Contains(text, ".meta");
                              }),
               dirs.end());
}

// Carries the short prefix down the tree beside the real path. With `begin` "ui/", the file
// "x/a.png" below the root is reported with the short name "ui/x/a.png". The caller's `begin` must
// bring its own final slash.
void NamesAndShort(const std::string& begin, const fs::path& dir,
                   const std::function<void(const std::string&, const std::string&)>& finish) {
    std::vector<fs::path> files;
    std::vector<fs::path> dirs;
    KeptEntries(dir, files, dirs);
    for (const auto& sub : dirs) {
        NamesAndShort(begin + sub.filename().string() + "/", sub, finish);
    }
    for (const auto& file : files) {
        if (!Contains(file.generic_string(), ".meta"))
            finish(file.generic_string(), begin + file.filename().string());
    }
}

// `finish` is called for folders as well as files, and for a folder its return value is the path
// entered next. A callback can thus rename a folder and return the new path; returning the empty
// string leaves the subtree out, because listing it yields nothing.
void FilesAndDirs(const fs::path& dir, const std::function<std::string(const std::string&)>& finish) {
    std::vector<fs::path> files;
    std::vector<fs::path> dirs;
    KeptEntries(dir, files, dirs);
    for (const auto& sub : dirs) {
        FilesAndDirs(fs::path(finish(sub.generic_string())), finish);
    }
    std::error_code ec;
    for (const auto& file : files) {
        if (Contains(file.generic_string(), ".meta"))
            continue;
        (void)fs::status(file, ec);  // the file's facts are read afresh
        (void)finish(file.generic_string());
    }
}

// Reports a folder's name before the names below it. ".svn" folders are skipped with their
// subtrees, while ".meta" folders are reported.
void ShortDirNames(const fs::path& dir, const std::function<void(const std::string&)>& finish) {
    std::vector<fs::path> files;
    std::vector<fs::path> dirs;
    Entries(dir, files, dirs);
    for (const auto& sub : dirs) {
        if (Contains(sub.generic_string(), ".svn"))
            continue;
        finish(sub.filename().string());
        ShortDirNames(sub, finish);
    }
}

}  // namespace

void AssetPath::GetFileNamesAndShort(
    std::string_view begin, std::string_view targetPath,
    const std::function<void(const std::string&, const std::string&)>& finish) {
    NamesAndShort(std::string(begin), fs::path(GetPlatformPath(targetPath)), finish);
}

void AssetPath::GetAllFileAndDriName(std::string_view targetPath,
                                     const std::function<std::string(const std::string&)>& finish) {
    FilesAndDirs(fs::path(GetPlatformPath(targetPath)), finish);
}

void AssetPath::GetAllShortFileName(std::string_view targetPath,
                                    const std::function<void(const std::string&)>& finish) {
    WalkRule rule;
    // Both path filters are off because the name's ending is tested below instead. A file "a.png"
    // inside a folder "x.meta" is therefore still reported.
    rule.skipMetaFiles = false;
    rule.skipMetaFolders = false;
    Walk(fs::path(GetPlatformPath(targetPath)), rule, [&](const fs::path& f) {
        const std::string name = f.filename().string();
        if (!EndsWith(name, ".meta"))
            finish(name);
    });
}

void AssetPath::GetAllShortDirName(std::string_view targetPath,
                                   const std::function<void(const std::string&)>& finish) {
    ShortDirNames(fs::path(GetPlatformPath(targetPath)), finish);
}

void AssetPath::GetShorDir(std::string_view targetPath,
                           const std::function<void(const std::string&)>& finish) {
    std::vector<fs::path> files;
    std::vector<fs::path> dirs;
    Entries(fs::path(GetPlatformPath(targetPath)), files, dirs);
    for (const auto& sub : dirs) {
        // Direct subfolders only, with no descent. The test looks at the whole path, so a name
        // such as ".github" is left out too.
        if (!Contains(sub.generic_string(), ".git"))
            finish(sub.filename().string());
    }
}

void AssetPath::GetAllPaths(std::string_view targetPath, std::vector<std::string>& paths) {
    // A std::function is used because the lambda has to call itself by name. This walk applies no
    // ".svn" or ".meta" filter and takes the root with its case unchanged.
    std::function<void(const fs::path&)> walk = [&](const fs::path& dir) {
        std::vector<fs::path> files;
        std::vector<fs::path> dirs;
        Entries(dir, files, dirs);
        for (const auto& sub : dirs) walk(sub);
        for (const auto& file : files) {
            const std::string text = file.string();
            if (EndsWith(text, EndPath) || EndsWith(text, "assetBundle"))
                paths.push_back(ModifyFullPath(text));
        }
    };
    walk(fs::path(std::string(targetPath)));
}

// Fills `versions` with path and MD5 for the files below the folder. Here `end` shuts files out
// when their path contains it, whereas in GetAllFilePathByFullTar it names the ending to keep. On
// a false result the entries added before the duplicate remain in the map.
bool AssetPath::GetFilePathsAndMD5(std::string_view targetPath,
                                   farsail::OrderedMap<std::string, std::string>& versions,
                                   std::string_view end) {
    bool ok = true;
    GetAllFileName(targetPath, [&](const std::string& file) {
        // The walk cannot be stopped from inside the callback, so after a duplicate the remaining
        // calls return at once.
        if (!ok || (!end.empty() && Contains(file, end)) || EndsWith(file, ".meta"))
            return;
        // "d:/proj/assets/ui/a.ab" is listed as "ui/a.ab", so keys do not depend on where the
        // project lies.
        const std::string key = ReplaceChar(CutLowerPath(file, "Assets", 1), '\\', '/');
        if (versions.count(key) != 0) {
            Log::Error("listed twice: " + key);
            ok = false;
            return;
        }
        // A file that cannot be read is still listed, with an empty MD5.
        versions.emplace(key, GetMD5File(file));
    });
    return ok;
}

void AssetPath::GetAllFilePath(std::string_view targetPath, std::vector<std::string>& versions,
                               std::string_view end, std::string_view cut) {
    // Lower-casing the whole path, data folder included, is what lets CutLowerPath find "assets"
    // later on.
    const std::string full = GetPlatformPath(Host().DataPath() + "/" + std::string(targetPath));
    Log::Info(full);
    GetAllFilePathByFullTar(full, versions, end, cut);
}

void AssetPath::GetAllFilePathByFullTar(std::string_view targetPath, std::vector<std::string>& versions,
                                        std::string_view end, std::string_view cut) {
    GetAllFileName(targetPath, [&](const std::string& file) {
        // `end` keeps files by their ending and `cut` drops those whose full path contains it; an
        // empty text switches either test off. With ".ab" and "old", "ui/a.ab" stays and
        // "old/b.ab" goes.
        if ((!end.empty() && !EndsWith(file, end)) || (!cut.empty() && Contains(file, cut)) ||
            EndsWith(file, ".meta")) {
            return;
        }
        // Appends to what the caller already has in `versions`, without a check for duplicates.
        versions.push_back(ReplaceChar(CutLowerPath(file, "Assets", 1), '\\', '/'));
    });
}

// ---------------------------------------------------------------------------
// [SECTION] Art table paths
// ---------------------------------------------------------------------------

std::string HotConfig::ArtWritePath() {
    return StringTool::ModifyTablePath(Host().DataPath() + "/Res/table/artab.txt");
}

std::string HotConfig::ArtReadPath() {
    // A bare table name without folder or extension: language "cn" gives "cn_artab", matching the
    // file name that GetArtWritePath builds for "cn".
    return Config::GetCurLanguage() + "_artab";
}

std::string HotConfig::GetArtWritePath(std::string_view language) {
    // For "cn" this is the data path followed by "/Res/table/cn_artab.txt". The language comes
    // from the caller here, while ArtReadPath takes the current one.
    return Host().DataPath() + "/Res/table/" + std::string(language) + "_artab.txt";
}
