#pragma once
// AssetPath: where the client's bundles live and how they are named, plus the
// small file helpers of the resource update.
//
// Bundle names are asset paths without extension, lower-cased, '/' separated
// (GetPlatformPath). The same name is the relative path of the bundle under the
// packaged bundle folder (packaged folder + "/asset/"), the downloaded bundle
// folder (AssetBundlePath()), the key in the version files and the path on the
// resource server. Folders come from the platform's configuration host, read on
// each call, so a test host rooted in a temp folder takes effect at once.
// Every write replaces its file atomically. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Bundle.h"
#include "platform/engine/Object.h"

class AssetPath {
public:
    static constexpr bool IsLoadAsync = false;
    static constexpr std::string_view Commom = "common";
    static constexpr std::string_view DepPath = "velmora";
    static constexpr std::string_view EndPath = ".assetbundle";
    static constexpr std::string_view VersionName = "version.txt";
    static constexpr std::string_view VersionPath = VersionName;
    static constexpr std::string_view VersionBundlePath = VersionName;
    static constexpr std::string_view PrefabTargePath = "Assets/";
    static constexpr std::string_view BuildFileEndPath = "Resources";
    static constexpr std::string_view DepBundlePath = DepPath;
    static constexpr std::string_view CommmonAltas = "Altas/common";
    static constexpr std::string_view PrefabPath = "resources/prefabs/";
    static constexpr std::string_view TexturePath = "resources/Image/";
    static constexpr std::string_view TextPath = "resources/Data/";
    static constexpr std::string_view NewTextPath = "resources/LocalData/";

    // The dependency manifest of the manifest bundle, replaced each time that bundle is
    // loaded (ABOne::LoadDep); never cleared. Reads as missing once its bundle is unloaded.
    static inline farsail::engine::Ref<farsail::engine::AssetBundleManifest> AssetDep;

    static std::string VersionBundleURL();  // resource server + "/" + VersionName
    static std::string DepBundleURL();      // resource server + DepPath, no separator
    static std::string CommonItemStrPath(); // data folder + "/Resources/commonStr.txt"
    static std::string AssetDataPath();     // the data folder

    // --- path operations ---
    // Lower-cased, every '\' turned into '/': the bundle name of an asset path.
    static std::string GetPlatformPath(std::string_view path);
    // Surrounding white space removed, every '\' turned into '/'; case kept.
    static std::string ModifToCanLoadPath(std::string_view path);
    static std::string GetAndroidPath(std::string_view path);
    static std::string TrimAll(std::string_view path);
    static std::string ReplaceStreamFileName(std::string_view fileName);
    static std::string ReplacePersistentFileName(std::string_view fileName);
    // The rest of myString from (first occurrence of begin + its length + index);
    // myString unchanged when begin does not occur.
    static std::string CutPath(std::string_view myString, std::string_view begin, int index);
    // As CutPath with begin lower-cased; myString keeps its case.
    static std::string CutLowerPath(std::string_view myString, std::string_view begin, int index);
    static std::string GetPathHaveBegin(std::string_view myString, std::string_view begin);
    static std::string GetStringAtIndex(std::string_view myString, int index);
    // The part before the first '.'; `end` is not used.
    static std::string ChangPathEnd(std::string_view path, std::string_view end);
    static std::string RemovePathEnd(std::string_view path);
    static std::string GetFileName(std::string_view fullPath);
    static std::string GetDirectoryByFileName(std::string_view path);
    static std::string FirstUp(std::string_view name);
    // Persistent data folder + "/asset/".
    static std::string AssetBundlePath();
    // Packaged folder + "/asset/".
    static std::string PackagedBundlePath();
    // The packaged folder (this is an Android build: no "file://" in front).
    static std::string GetStreamingAssetsPath();
    static std::string GetFullAssetBundlePath(std::string_view path);
    static std::string GetWWWAssetBundlePath(std::string_view path);
    static std::string GetFullLocalPath(std::string_view path);
    // "file://" + path on iOS, the path unchanged elsewhere.
    static std::string ModifyFullPath(std::string_view path);
    // The file a bundle is loaded from: the downloaded copy when it exists (or, with
    // a set of changed bundles, when the set holds path), else the packaged one.
    static std::string GetLoadFilePath(std::string_view path);
    // Resource server + "/" + channel + "/" + GameTools::VersionId() + "/asset/" + path;
    // a version id of 0 is logged with the path and the address composed all the same.
    static std::string GetDownLoadURL(std::string_view path);

    // --- file operations ---
    // Creates the folder of path (with its parents) when missing, logging "createFile:" + path.
    static void CreateDir(std::string_view path);
    static void NewText(std::string_view fullpath);
    // Replaces the file by str (UTF-8, no byte-order mark).
    static void WriteText(std::string_view path, std::string_view str);
    // Creates the folder, replaces the file by a byte-order mark, myString and one line end.
    static void WriteByUTF8(std::string_view path, std::string_view myString);
    // The file's text; a missing file logs "找不到文件!" and gives "".
    static std::string ReadByUTF8(std::string_view path);
    // The file's bytes; a missing file logs "找不到文件!" and gives nothing.
    static std::optional<std::string> ReadByUTF8Byte(std::string_view path);
    // No bytes: logs the path and writes nothing; else creates the folder and replaces the file.
    static void SaveBuffToFile(std::string_view path, const std::optional<std::string>& buff);
    // The file's bytes; a missing file logs "文件不存在, 请检查路径! path::" + path and gives nothing.
    static std::optional<std::string> ReadFileToBuff(std::string_view path);
    // Deletes every listed file under targePath ending with `end`, never one whose
    // path contains "asset.manifest".
    static void DelFile(std::string_view targePath, std::string_view end);
    // Each file's full path below GetPlatformPath(targetPath): files, then subfolders
    // at each level; ".meta" files and ".svn"/".meta" folders are skipped.
    static void GetAllFileName(std::string_view targetPath, const std::function<void(const std::string&)>& finish);

    // MD5 text (32 lower-case hex digits) of a file's bytes; "" when it cannot be read.
    static std::string GetMD5File(std::string_view fileName);
    static std::string GetMD5(std::string_view bytes);
    // Optional sign followed by decimal digits (the empty text and a lone sign pass).
    static bool IsInt(std::string_view value);
    // Optional sign, digits, an optional '.', digits.
    static bool IsNumeric(std::string_view value);
};
