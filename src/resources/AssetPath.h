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

#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"
#include "platform/engine/Bundle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Texture.h"
#include "util/SerializeHelper1.h"

namespace farsail::engine {
class Template;
}  // namespace farsail::engine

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

    static std::string VersionBundleURL();   // resource server + "/" + VersionName
    static std::string DepBundleURL();       // resource server + DepPath, no separator
    static std::string CommonItemStrPath();  // data folder + "/Resources/commonStr.txt"
    static std::string AssetDataPath();      // the data folder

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
    // All bytes of the file (read without locking out other readers); a file that cannot be
    // read is the error, naming the file.
    [[nodiscard]] static farsail::Result<std::string> ReadText(std::string_view path);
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
    static void GetAllFileName(std::string_view targetPath,
                               const std::function<void(const std::string&)>& finish);

    // MD5 text (32 lower-case hex digits) of a file's bytes; "" when it cannot be read.
    static std::string GetMD5File(std::string_view fileName);
    static std::string GetMD5(std::string_view bytes);
    // Optional sign followed by decimal digits (the empty text and a lone sign pass).
    static bool IsInt(std::string_view value);
    // Optional sign, digits, an optional '.', digits.
    static bool IsNumeric(std::string_view value);
    // --- build-time helpers (bundle packer and export tooling) ---
    // The data folder with "Assets" replaced by "Export/"; its "Apk/" and "Xcode/" folders.
    static std::string ExportPath();
    static std::string ExportApkPath();
    static std::string ExportXcodePath();
    static std::string PrefabBundlePath();
    static std::string TextureBundlePath();
    static std::string TextBundlePath();
    // The persistent data folder (through ModifyFullPath on phones).
    static std::string GetPersistentDataPath();
    // The packaged folder as the platform's file address ("jar:file://…!/assets/" here).
    static std::string GetStreamingRealPath();
    // Client parent folder + "assetbundle/andorid/velmora/" or "assetbundle/ios/velmora/".
    static std::string ExportBundlePath(bool isAndorid);
    static std::string PcPath();
    // Full paths of the folders directly under the data folder named "…Resources" or "…versionBundle".
    static std::vector<std::string> GetNeedBuildPath();

    // Creates the file, or empties it.
    static void NewFile(std::string_view fileName);
    // Replaces newName by oldName (the file moves); the folder of newName is created when needed.
    static void NewFileName(std::string_view oldName, std::string_view newName);
    // The file's lines, each followed by "\r\n" (ReadStringByFile) or "\n" (OpenCSV);
    // a missing file gives "".
    static std::string ReadStringByFile(std::string_view path);
    static std::string OpenCSV(std::string_view filePath);
    static void ReadStringByLine(std::string_view fullpath,
                                 const std::function<void(const std::string&)>& StrEvent);
    // Copies the tree below sourcePath into destinationPath, skipping ".meta" files and,
    // when filt is not empty, files whose name contains it. Existing files are replaced.
    static void CopyDirectory(std::string_view sourcePath, std::string_view destinationPath,
                              std::string_view filt);
    // Deletes the ".meta" files directly in the folder filePath.
    static void ReFileName(std::string_view filePath);

    static std::string GetAssetText(const farsail::engine::Ref<farsail::engine::AssetBundle>& ab);
    // A fetched bundle (the fetch's error text and its bundle): the first sprite when the
    // fetch reports no error, else null.
    static farsail::engine::Sprite* GetAssetSprite(
        std::string_view fetchError, const farsail::engine::Ref<farsail::engine::AssetBundle>& www);
    // Asks the manifest for the dependencies of the bundle's first asset; yields no template.
    static farsail::engine::Template* GetAssetPrefab(
        const farsail::engine::Ref<farsail::engine::AssetBundle>& www);
    // Asks the manifest for the dependencies of path; nothing is loaded and finish is never called.
    static void LoadDepAsset(std::string_view path, const std::function<void()>& finish);
    // Adds the manifest bundle with an empty MD5 to a path-to-MD5 table.
    static void AddDepToVersion(farsail::OrderedMap<std::string, std::string>& fileData);

    // One object of the asset storage encoding; a file of another type or broken bytes is an error.
    template <typename T>
    static farsail::Result<std::shared_ptr<T>> CreateClassFromFile(const std::string& path) {
        return SerializeHelper1::FileToInstance<T>(path);
    }
    template <typename T>
    static farsail::Result<void> SaveClassToFile(const std::string& path, const T& t) {
        CreateDir(path);
        return SerializeHelper1::InstaceToFile(t, path);
    }

    // A character in U+4E00..U+9FBB (IsChinese) or U+4E00..U+9FA5 (StrHasChinese).
    static bool IsChinese(std::string_view value);
    static bool StrHasChinese(std::string_view str);
    // Logs every file path below path that holds a Chinese character.
    static void CheckAllChinesePath(std::string_view path);

    // Recursive listings (skip rules as GetAllFileName unless said).
    static void GetAllFileNameNoToLower(std::string_view targetPath,
                                        const std::function<void(const std::string&)>& finish);
    static void GetAllFileNames(std::string_view targetPath,
                                const std::function<void(const std::string&, const std::string&)>& finish);
    static void GetFileNamesAndShort(
        std::string_view begin, std::string_view targetPath,
        const std::function<void(const std::string&, const std::string&)>& finish);
    // Subfolders: finish gets the folder and the walk enters the path it returns; files: finish gets the
    // path.
    static void GetAllFileAndDriName(std::string_view targetPath,
                                     const std::function<std::string(const std::string&)>& finish);
    static void GetAllShortFileName(std::string_view targetPath,
                                    const std::function<void(const std::string&)>& finish);
    static void GetAllShortDirName(std::string_view targetPath,
                                   const std::function<void(const std::string&)>& finish);
    static void GetShorDir(std::string_view targetPath,
                           const std::function<void(const std::string&)>& finish);
    static void GetAllPaths(std::string_view targetPath, std::vector<std::string>& paths);
    // Path after "assets/" -> MD5 of every file not ending in ".meta" and (end not empty) not containing end;
    // false (nothing more added) when a path is listed twice.
    static bool GetFilePathsAndMD5(std::string_view targetPath,
                                   farsail::OrderedMap<std::string, std::string>& versions,
                                   std::string_view end);
    static void GetAllFilePath(std::string_view targetPath, std::vector<std::string>& versions,
                               std::string_view end, std::string_view cut);
    static void GetAllFilePathByFullTar(std::string_view targetPath, std::vector<std::string>& versions,
                                        std::string_view end, std::string_view cut);
};
