#pragma once
// ABOne: the record of one asset bundle or one version file of the resource
// update: its name, its place in the package, in the downloaded bundle folder
// and on the resource server, its fetched bytes and, for a version file, its
// parsed table. ResVersion is one line of a version file; ABTool::GetStr decodes
// bytes as UTF-8.
//
// Downloads (DownLoad of a record marked isNeedUrlDownLoad) run as a routine on the
// main-thread scheduler MonoTool: a GET per attempt with DownloadTimeout, at most
// kMaxAttempts attempts in a row, none after "404" or without network. A bundle's body
// is capped at its listed size and must have the listed size and MD5 or the attempt
// counts as failed; a failed download hands on no bytes and writes nothing.
// Bundles are opened synchronously from their file (LoadAb) and kept as a weak handle;
// the script bundles of the downloaded folder open only when their file's MD5 equals
// the record's version line.
//
// Version file: UTF-8 lines ("\r\n" counts as "\n") of comma-separated fields:
// "version,<id>", "versionTime,<timestamp>", then "<bundle name>,<md5>,<size>"
// per bundle. Lines that cannot be trusted are left out of the table with one
// error line naming the file and the line: a size or version id that is not a
// decimal integer, a bundle name that would leave the bundle folder, a name
// listed a second time (the first line stays). A version file larger than
// limits::kMaxVersionFileBytes or with more than limits::kMaxVersionFileLines lines is
// refused whole with one error line naming it, before it is parsed (a downloaded one is
// not read, a server's one not received past the cap): the record has no bytes. A line holding only
// "incomplete" (a line of one field, which readers skip) marks a downloaded set that an update left partly
// old: its version id is the one it started from, and the next update compares it against the server's table
// whatever the version check answers. Main thread only.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"
#include "platform/engine/Bundle.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

// One line of a version file; its bundle name (or header key, "version" or
// "versionTime") is its key in the table.
class ResVersion {
public:
    std::string md5;   // MD5 text of the bundle file, or the header value
    int64_t size = 0;  // bytes of the bundle file
};

// Lines held by value: a table costs about its text's size again plus a hundred bytes
// a line (the line count is capped, see below).
using VersionTable = farsail::OrderedMap<std::string, ResVersion>;

class ABTool {
public:
    static std::string GetStr(std::string_view bytes) { return std::string(bytes); }
};

// A downloaded file that could not be written: its name (a bundle name, or the version
// file's) and why.
struct FailedSave {
    std::string name;
    std::string why;
};

class ABOne : public std::enable_shared_from_this<ABOne> {
public:
    using BytesCallback = std::function<void(const std::optional<std::string>&)>;

    // Time-out of one download attempt (a setting; tests shorten it).
    static inline std::chrono::milliseconds DownloadTimeout{20000};
    static constexpr int32_t kMaxAttempts = 5;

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
    // MD5 text and size the version table in use lists for this bundle (the server's,
    // else the downloaded one); empty MD5, size -1: not known. A download must match them.
    std::string md5;
    int64_t expectedSize = -1;
    bool isLoaded = false;
    bool isIn = false;
    bool isNeedDel = false;
    std::optional<std::string> thisBytes;
    int32_t _versionId = 0;
    int32_t versionId = 0;
    int32_t loadNum = 0;
    // The bundle opened from this record; reads as missing once unloaded.
    farsail::engine::Ref<farsail::engine::AssetBundle> ab;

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
    // The entry of path, or an empty line when the table lacks it (never null; valid
    // while the table is).
    const ResVersion* GetResVersion(const std::string& path);
    // Whether the version file carries the "incomplete" mark (see above).
    bool IsIncompleteSet();
    const std::string& GetABStr();

    // Fetches the bytes: a record marked isNeedUrlDownLoad downloads urlPath (callback
    // after the download ends, in a later frame), any other reads its local file
    // within the call (DownLoadLocal). Then LoadEnd, then callback with the bytes; a
    // downloaded bundle's bytes are dropped once saved. Precondition: the record is
    // held by a shared_ptr.
    void DownLoad(BytesCallback callback, bool isVersion);
    // Sets loadNum to 0 and starts the download routine for url; `checkBytes` holds the
    // body to this record's size and MD5.
    void DownLoadFromUrl(std::string url, BytesCallback callback, bool checkBytes);
    // Reads a version file that is not packaged from the downloaded folder (no file:
    // empty bytes), takes the bytes and hands them to callback within the call.
    // Packaged files are read through the configuration host's packaged-file read.
    void DownLoadLocal(const std::function<void(const std::optional<std::string>&)>& callback,
                       bool isVersion);
    // Takes fetched bytes: a version file parses its table and takes its version id;
    // a downloaded bundle is saved only when its bytes match the listed size and MD5.
    void LoadEnd(std::optional<std::string> bytes, bool isVersion);
    // True when bytes have the size and MD5 the server listed (an unlisted MD5 passes).
    bool IsExpectedBytes(std::string_view bytes) const;
    // Creates the folder and replaces the file atomically; the error says why it was not.
    static farsail::Result<void> SaveFile(const std::string& fileName, std::string_view bytes);
    void SaveTo();
    void Del();

    // The kept bundle while alive; otherwise opens loadPath() (nothing when the file
    // is missing, does not load, or is a downloaded script bundle failing its digest).
    farsail::engine::AssetBundle* LoadAb();
    // Opens this record's bundle and stores its dependency manifest in AssetPath::AssetDep.
    void LoadDep();
    // The asset of `bundle` named like the bundle itself; null for none.
    static farsail::engine::Asset* GetAsset(farsail::engine::AssetBundle* bundle);
    // Unloads the kept bundle with every object loaded from it.
    void ClearAb();
    // Records carry no dependency list.
    const std::vector<std::string>* DepPaths() const { return nullptr; }
    // Downloaded bundles whose save is still being written (on its worker).
    static bool SavesPending();
    // Blocks until no save is pending or `within` has passed; whether none is pending. For a
    // program's end, whose frames have stopped (the update itself waits a frame at a time).
    static bool WaitForSaves(std::chrono::milliseconds within);
    // The bundles whose save failed since the last call, with why (their downloads count as
    // failed).
    static std::vector<FailedSave> TakeFailedSaves();
    // Whether `name` is one of the script assembly's bundles.
    static bool IsScriptBundle(std::string_view name);
    // For tools that tell how a start went, kept for the process: why a version file was
    // last refused ("version file <name> refused: <why>"; empty: none was), and why a
    // script bundle last did not open ("<bundle name>: <why>"; empty once one opened).
    static const std::string& LastVersionRefusal();
    static const std::string& LastScriptBundleFault();

private:
    static std::string& VersionRefusal();
    // Keeps "version file <name> refused: <why>" as the last refusal and logs it.
    static void RefuseVersionFile(const std::string& name, const std::string& why);
    static std::string& ScriptBundleFault();
    // Why the bytes cannot be a version file (over a cap), or nothing.
    static std::optional<std::string> VersionFileRefusal(std::string_view bytes);
    static farsail::engine::Routine DownLoadIE(std::shared_ptr<ABOne> self, std::string url,
                                               BytesCallback callback, bool checkBytes);

    std::string _basePath;
    bool m_savedByDownload = false;
    std::optional<std::string> thisStr;
    std::optional<VersionTable> versionDic;
    bool m_incomplete = false;
};

// The mark line of a partly old downloaded set (see above).
inline constexpr std::string_view kIncompleteSetMark = "incomplete";

// The text of a version table in the file format above (header lines with two
// fields, bundle lines with three), with the mark line last when `incomplete`.
std::string WriteVersionText(const VersionTable& table, bool incomplete = false);
