#pragma once
// GameVersionSpace::GameVersion: the timestamp check of the version files, a second,
// simpler reader beside the resource update (HotMgr). It reads the packaged
// "version.txt" in a later frame (AssetLoadOld::LoadStreamAssetText), compares its
// "versionTime" with the downloaded file's, sets GameTools::VersionId, marks the files
// a newer downloaded table changes (isIn false) and can write its table back to the
// downloaded version file. Start-up does not run it.
//
// Version text: lines "name,md5[,size]" ("\r\n" counts as "\n"); the "version" line
// holds the id, the "versionTime" line the timestamp (taken out of the table). The text
// after the last line end is the note, unless that last line is itself an entry (a text
// without a final line end): then the note is empty, so writing back never doubles it.
// The written form leaves out the sizes.
// Main thread only; a process-wide singleton dropped at the re-login reset.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "boot/Single2.h"
#include "platform/base/OrderedMap.h"

namespace GameVersionSpace {

class VersionConst {
public:
    static constexpr std::string_view idKey = "version";
    static constexpr std::string_view timeKey = "versionTime";
    // The downloaded version file: AssetPath::AssetBundlePath() + "version.txt".
    static std::string outPath();
};

// One file line of a version text.
class FileVersion {
public:
    std::string path;
    // Read from the package; false when the downloaded table changes the file.
    bool isIn = true;
    std::string md5;
    std::string newMd5;
    bool needDonwUpdate = false;
    bool needDel = false;
    // Bytes; 0 when the line has no third field.
    int64_t length = 0;

    // "path,md5\n" (the size is not written).
    std::string ToString() const;
};

// One parsed version text.
class VersionClass {
public:
    VersionClass() = default;
    explicit VersionClass(std::string_view str) { StringToDict(str); }

    int32_t id = 0;
    int64_t timestamp = 0;
    int32_t newId = 0;
    int64_t newTimestamp = 0;
    std::string note;
    std::string new_note;
    farsail::OrderedMap<std::string, std::shared_ptr<FileVersion>> dict;

    // Fills dict, note, id and timestamp from a version text (see the top of this file).
    void StringToDict(std::string_view str);
    // "version,<id>\n", "versionTime,<timestamp>\n", every other entry in table order, the note.
    std::string ToString() const;
};

class GameVersion : public Single2<GameVersion>, public std::enable_shared_from_this<GameVersion> {
public:
    std::string outPath;
    // The table in force: the packaged one, or the downloaded one when it is newer.
    VersionClass localVersion;
    std::string inStr;
    std::function<void()> CallBack;

    // Runs the check; `callback` comes once it is done (a later frame, the packaged file
    // being read through the web loads).
    void InitVersion(std::function<void()> callback);
    // Reads the packaged version text and compares it (CompareVersion), then calls CallBack.
    void LoadLoaclVersion();
    // The packaged table `str` against the downloaded version file, by timestamp.
    void CompareVersion(std::string_view str);
    // Replaces the downloaded version file with the text of localVersion.
    void SaveVersionTxt();
};

}  // namespace GameVersionSpace
