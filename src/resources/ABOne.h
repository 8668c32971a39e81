#pragma once
// ABOne: the record of one asset bundle or one version file of the resource
// update: its name, its place in the package, in the downloaded bundle folder
// and on the resource server, its fetched bytes and, for a version file, its
// parsed table. ResVersion is one line of a version file; ABTool::GetStr decodes
// bytes as UTF-8.
//
// Version file: UTF-8 lines ("\r\n" counts as "\n") of comma-separated fields:
// "version,<id>", "versionTime,<timestamp>", then "<bundle name>,<md5>,<size>"
// per bundle. Lines that cannot be trusted are left out of the table with one
// error line naming the file and the line: a size or version id that is not a
// decimal integer, a bundle name that would leave the bundle folder, a name
// listed a second time (the first line stays).
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "util/OrderedMap.h"

class ResVersion {
public:
    std::string path;  // bundle name, or a header key ("version", "versionTime")
    std::string md5;   // MD5 text of the bundle file, or the header value
    int64_t size = 0;  // bytes of the bundle file
};

using VersionTable = farsail::OrderedMap<std::string, std::shared_ptr<ResVersion>>;

class ABTool {
public:
    static std::string GetStr(std::string_view bytes) { return std::string(bytes); }
};

class ABOne {
public:
    // Names the record: every ".c" is removed, the variant marker noted and the
    // packaged, downloaded and download paths composed (with the language suffix
    // of a variant bundle).
    void basePath(std::string_view name);
    const std::string& basePath() const { return _basePath; }

    bool isHaveVariant = false;
    std::string _inPath;
    std::string _outPath;
    std::string _urlPath;
    std::string inPath;
    std::string outPath;
    std::string urlPath;
    bool isNeedUrlDownLoad = false;
    int64_t size = 0;
    // MD5 text the server's version table lists for this bundle; empty: not known.
    std::string md5;
    bool isLoaded = false;
    bool isIn = false;
    bool isNeedDel = false;
    std::optional<std::string> thisBytes;
    int32_t _versionId = 0;
    int32_t versionId = 0;
    int32_t loadNum = 0;

    const std::string& loadPath() const { return isIn ? inPath : outPath; }
    static std::string AssetBundlePath();
    static std::string GetStreamingAssetsPath();
    // Download address of path: the version reply's resource address + path, or the
    // build's resource server + "/" + channel + "/" + version id + "/asset/" + path.
    static std::string GetDownLoadURL(std::string_view path);
    // The language suffix of a variant record: ".fchinese", ".english" or ".c".
    static std::string_view LanguageSuffix();

    // The parsed version table, made on first use from the bytes.
    const VersionTable& GetVersionDic();
    // The entry of path, or a new empty line when the table lacks it.
    std::shared_ptr<ResVersion> GetResVersion(const std::string& path);
    const std::string& GetABStr();

    // Reads a version file that is not packaged from the downloaded folder (no file:
    // empty bytes), takes the bytes and hands them to callback within the call.
    // Packaged files are read through the configuration host's packaged-file read.
    void DownLoadLocal(const std::function<void(const std::optional<std::string>&)>& callback, bool isVersion);
    // Takes fetched bytes: a version file parses its table and takes its version id;
    // a downloaded bundle is saved only when its bytes match the listed size and MD5.
    void LoadEnd(std::optional<std::string> bytes, bool isVersion);
    // True when bytes have the size and MD5 the server listed (an unlisted MD5 passes).
    bool IsExpectedBytes(std::string_view bytes) const;
    // Creates the folder and replaces the file atomically.
    static bool SaveFile(const std::string& fileName, std::string_view bytes);
    void SaveTo();
    void Del();

private:
    std::string _basePath;
    std::optional<std::string> thisStr;
    std::optional<VersionTable> versionDic;
};

// The text of a version table in the file format above (header lines with two
// fields, bundle lines with three).
std::string WriteVersionText(const VersionTable& table);
