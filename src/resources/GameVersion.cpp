/*
 * Decides which of two version tables is in force, the packaged or the downloaded one, and
 * publishes its id through GameTools. InitVersion starts the chain: the packaged text is loaded,
 * CompareVersion parses it and weighs it against the downloaded file, and then the stored callback
 * runs. The result stays in localVersion, which SaveVersionTxt writes out, so a comparison has to
 * come before a save.
 */
#include "resources/GameVersion.h"

#include <filesystem>
#include <limits>
#include <system_error>

#include "boot/Config.h"
#include "platform/base/FileUtil.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/TextSplit.h"
#include "platform/engine/Log.h"
#include "resources/AssetLoadOld.h"
#include "resources/AssetPath.h"
#include "util/GameTools.h"

namespace GameVersionSpace {

namespace fs = std::filesystem;
using farsail::engine::Log;

std::string VersionConst::outPath() {
    return AssetPath::AssetBundlePath() + "version.txt";
}

std::string FileVersion::ToString() const {
    return path + "," + md5 + "\n";
}

void VersionClass::StringToDict(std::string_view str) {
    dict.clear();
    note.clear();
    // The split lines and fields are views into this string, so it has to outlive the loop;
    // entries copy what they keep.
    const std::string text = farsail::text::ReplaceAll(str, "\r\n", "\n");
    const std::vector<std::string_view> lines = farsail::text::Split(text, u'\n');
    bool lastIsEntry = false;
    for (std::string_view line : lines) {
        // Reset for each line, so after the loop it describes the last line alone. "a,1\nb,2" ends
        // in an entry and gives an empty note, while "a,1\nhello" gives the note "hello".
        lastIsEntry = false;
        const std::vector<std::string_view> fields = farsail::text::Split(line, u',');
        if (fields.size() < 2) {
            continue;
        }
        auto one = std::make_shared<FileVersion>();
        one->path = std::string(fields[0]);
        one->md5 = std::string(fields[1]);
        // The size is read only from a line with exactly three fields; with another count, or a
        // number that does not parse, length stays 0.
        if (fields.size() == 3) {
            if (farsail::ParseResult<int64_t> size = farsail::ParseInt64(fields[2])) {
                one->length = size.value;
            }
        }
        // The first line for a path wins; later duplicates are dropped.
        if (dict.find(one->path) == dict.end()) {
            dict.insert_or_assign(one->path, one);
        }
        lastIsEntry = true;
    }
    // A text that does not end with a line end has its last line as an entry, not as
    // the note (written back, it would appear twice).
    note = lastIsEntry ? std::string() : std::string(lines.back());

    // The number sits in the md5 field of its line, so "version,12" gives id 12. A missing or
    // unreadable line gives 0. This entry stays in dict, which is why loops over the table skip
    // the key.
    id = 0;
    if (auto version = dict.find(std::string(VersionConst::idKey)); version != dict.end()) {
        if (farsail::ParseResult<int32_t> value = farsail::ParseInt32(version->second->md5)) {
            id = value.value;
        }
    }
    timestamp = 0;
    if (auto time = dict.find(std::string(VersionConst::timeKey)); time != dict.end()) {
        if (farsail::ParseResult<int64_t> value = farsail::ParseInt64(time->second->md5)) {
            timestamp = value.value;
        }
        dict.erase(time);
    }
}

std::string VersionClass::ToString() const {
    std::string out;
    // Both header lines come from the members, not from dict, and the loop skips their keys so
    // that neither is written twice. Id 7, timestamp 100 and one entry give
    // "version,7\nversionTime,100\na,x\n", followed by the note.
    out += std::string(VersionConst::idKey) + "," + farsail::Format(id) + "\n";
    out += std::string(VersionConst::timeKey) + "," + farsail::Format(timestamp) + "\n";
    for (const auto& [name, one] : dict) {
        if (name == VersionConst::idKey || name == VersionConst::timeKey) {
            continue;
        }
        out += one->ToString();
    }
    out += note;
    return out;
}

void GameVersion::InitVersion(std::function<void()> callback) {
    CallBack = std::move(callback);
    outPath = VersionConst::outPath();
    if (!Config::IsOpenHot()) {
        // With hot updates off no version file is read, the id becomes the largest int32 value,
        // and the callback runs before InitVersion returns.
        GameTools::SetVersionId(std::numeric_limits<int32_t>::max());
        if (CallBack) {
            CallBack();
        }
        return;
    }
    LoadLoaclVersion();
}

void GameVersion::LoadLoaclVersion() {
    // The load can finish after the singleton has been dropped. The weak handle then fails to
    // lock, and neither the comparison nor the callback runs.
    std::weak_ptr<GameVersion> self = weak_from_this();
    AssetLoadOld::Instance().LoadStreamAssetText(AssetPath::GetStreamingAssetsPath() + "/asset/version.txt",
                                                 [self](const std::string& text) {
                                                     std::shared_ptr<GameVersion> live = self.lock();
                                                     if (!live) {
                                                         return;
                                                     }
                                                     live->CompareVersion(text);
                                                     if (live->CallBack) {
                                                         live->CallBack();
                                                     }
                                                 });
}

void GameVersion::CompareVersion(std::string_view str) {
    if (outPath.empty()) {
        outPath = VersionConst::outPath();
    }
    // Stored first, so every early return below leaves the packaged table in force.
    localVersion = VersionClass(str);
    std::error_code ec;
    if (!fs::is_regular_file(outPath, ec)) {
        GameTools::SetVersionId(localVersion.id);
        return;
    }
    farsail::Result<std::string> downloadedText = farsail::ReadFileBytes(outPath);
    if (!downloadedText) {
        Log::Error(downloadedText.error());
        GameTools::SetVersionId(localVersion.id);
        return;
    }
    VersionClass downloaded(downloadedText.value());
    // Only timestamps decide; the ids are not compared. With a packaged 200, a downloaded 150 is
    // deleted, a 200 is ignored but kept on disk, and a 250 takes over.
    if (downloaded.timestamp < localVersion.timestamp) {
        // An older downloaded table: its version file goes, the bundles stay.
        GameTools::SetVersionId(localVersion.id);
        fs::remove(outPath, ec);
        return;
    }
    if (downloaded.timestamp == localVersion.timestamp) {
        GameTools::SetVersionId(localVersion.id);
        return;
    }
    for (auto& [name, one] : downloaded.dict) {
        if (name == VersionConst::idKey || name == VersionConst::timeKey) {
            continue;
        }
        // Has to run before the move below, while localVersion still holds the packaged table. A
        // file that is absent there or has another md5 is marked as not in the package.
        auto packaged = localVersion.dict.find(name);
        if (packaged == localVersion.dict.end() || packaged->second->md5 != one->md5) {
            one->isIn = false;
        }
    }
    localVersion = std::move(downloaded);
    GameTools::SetVersionId(localVersion.id);
}

// Sizes and isIn marks are not part of the written text; the marks are worked out again by the
// next CompareVersion. A failed write is only logged, so the caller gets no sign of it.
void GameVersion::SaveVersionTxt() {
    if (outPath.empty()) {
        outPath = VersionConst::outPath();
    }
    if (farsail::Result<void> written = farsail::WriteFileAtomic(outPath, localVersion.ToString());
        !written) {
        Log::Error(written.error());
    }
}

}  // namespace GameVersionSpace
