// TableMgr: the split tables battle_array and explore_pirate.
//
// Each ships as split files in the table text form plus an index file of
// "<n1>-<n2>:<path>," entries. Init reads the two indexes; a split file is read
// into its cache only when a row of it is asked for, at most once per path, and
// the row loaded first keeps its key. Index entries are data: their ids must be
// decimal and their paths stay under their table's folder, or the entry is
// logged and left out.
#include <algorithm>

#include "platform/base/NumberFormat.h"
#include "platform/base/Result.h"
#include "platform/engine/Log.h"
#include "tables/TableCacheSupport.h"
#include "tables/TableReader.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"

namespace {

constexpr std::string_view kBattleIndex = "battle/battleTable";
constexpr std::string_view kExploreIndex = "explore/exploreTable";
constexpr std::string_view kBattleFolder = "battle/";
constexpr std::string_view kExploreFolder = "explore/";
// The file tried for a battle id that no index entry leads to; explore ids have no such fallback.
constexpr std::string_view kBattleOther = "battle/other/other";

// Removes only the pair "\r\n", so entries written on separate lines join up. A lone '\r' or '\n'
// is kept as text.
std::string RemoveCrLf(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

// The digit test comes first, so signs and spaces are refused whatever ParseInt32 would accept. A
// digit run it can't parse also fails, and id is written only on success.
bool ParseId(std::string_view text, int32_t& id) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    farsail::ParseResult<int32_t> parsed = farsail::ParseInt32(text);
    if (!parsed.has_value()) {
        return false;
    }
    id = parsed.value;
    return true;
}

// Turns "1-50:battle/a,60-60:battle/b" into the entries {1, 50, battle/a} and {60, 60, battle/b},
// in file order. That order matters, because FindFile takes the first entry that fits. One bad
// entry does not stop the rest.
std::vector<TableMgr::idandpath> ReadIndex(std::string_view indexPath, std::string_view folder) {
    std::vector<TableMgr::idandpath> entries;
    const std::string text = RemoveCrLf(farsail::tables::LoadTableText(indexPath));
    size_t start = 0;
    // The last entry needs no comma: end becomes text.size() and start moves one past it, which
    // ends the loop. A trailing comma gives one more, empty entry, which is skipped below.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string_view entry = std::string_view(text).substr(start, end - start);
        start = end + 1;
        size_t colon = entry.find(':');
        // Without a colon, substr(0, npos) yields the whole entry, so an empty range here means a
        // blank entry or one that starts with ':'. Both are passed over without a log line, before
        // the missing path is reported.
        std::string_view range = entry.substr(0, colon);
        if (range.empty()) {
            continue;
        }
        auto refuse = [&](std::string_view why) {
            farsail::engine::Log::Error(std::string(indexPath) + ": entry \"" + std::string(entry) +
                                        "\" left out: " + std::string(why));
        };
        if (colon == std::string_view::npos) {
            refuse("no path");
            continue;
        }
        size_t second = entry.find(':', colon + 1);
        // The path ends at a second colon if there is one, and whatever follows it is ignored.
        std::string_view path =
            entry.substr(colon + 1, second == std::string_view::npos ? entry.npos : second - colon - 1);
        size_t dash = range.find('-');
        TableMgr::idandpath item;
        if (dash == std::string_view::npos || !ParseId(range.substr(0, dash), item.n1) ||
            !ParseId(range.substr(dash + 1), item.n2)) {
            refuse("range is not two decimal ids");
            continue;
        }
        if (!farsail::tables::IsSafeTablePath(path, folder)) {
            continue;
        }
        item.path = std::string(path);
        entries.push_back(std::move(item));
    }
    return entries;
}

// Both ends belong to the range. If n1 is greater than n2, only the two ends match: 9-5 holds 9
// and 5 but not 7.
bool Holds(const TableMgr::idandpath& entry, int32_t id) {
    return (entry.n1 < id && id < entry.n2) || id == entry.n1 || id == entry.n2;
}

// Whether the split file at path has a row whose key is id (rows up to it are read).
bool FileHolds(const std::string& path, int32_t id) {
    const std::string text = farsail::tables::LoadTableText(path);
    if (text.empty()) {
        return false;
    }
    for (std::string_view row : farsail::tables::SplitRows(text)) {
        std::string_view cell0;
        farsail::tables::SplitCells(row, &cell0, 1);
        int32_t key = 0;
        // Only the first cell of each row is split off, and a row whose key can't be read is
        // passed over.
        if (farsail::tables::RowKey(farsail::tables::KeyRule::IntCell0, cell0, key) && key == id) {
            return true;
        }
    }
    return false;
}

// An empty result can mean that the row is cached already or, when none is empty, that no file has
// it. LoadOnce does nothing for an empty path, so both cases are harmless to it.
template <typename Row>
std::string FindFile(const TableMgr::RowMap<Row>& cache, const std::vector<TableMgr::idandpath>& index,
                     int32_t id, std::string_view none) {
    if (cache.contains(id)) {
        return std::string();
    }
    for (const TableMgr::idandpath& entry : index) {
        // A range only says where an id may be, so the file itself is searched before its path is
        // returned. Holds goes first because FileHolds loads the file's text.
        if (Holds(entry, id) && FileHolds(entry.path, id)) {
            return entry.path;
        }
    }
    return std::string(none);
}

// Adds the rows of one split file whose keys the cache does not hold yet.
template <typename Row>
void AddRows(TableMgr::RowMap<Row>& cache, const std::string& path, bool isUseEditor) {
    farsail::tables::TablePtr<Row> rows = farsail::tables::ReadTable<Row>(path, isUseEditor);
    for (const auto& [key, row] : *rows) {
        cache.emplace(key, row);
    }
}

// Reads a file at most once, with added as the record of paths done. An id of 0 skips the cache
// test, so a file can be loaded by its path alone.
template <typename Row>
void LoadOnce(TableMgr::RowMap<Row>& cache, std::vector<std::string>& added, int32_t id,
              const std::string& path, bool isUseEditor, std::string_view folder) {
    if ((id != 0 && cache.contains(id)) || path.empty() ||
        std::find(added.begin(), added.end(), path) != added.end()) {
        return;
    }
    if (isUseEditor) {
        // The editor path reads nothing; the file stays unrequested.
        return;
    }
    // The path can come straight from a caller of the Set functions and not from ReadIndex, so its
    // folder is checked here as well.
    if (!farsail::tables::IsSafeTablePath(path, folder)) {
        return;
    }
    // Recorded before the read, so a file that yields no rows is not requested again.
    added.push_back(path);
    AddRows(cache, path, false);
}

}  // namespace

// Appends to the entries idBattle already holds and does not clear them first.
void TableMgr::InitBattleId() {
    std::vector<idandpath> entries = ReadIndex(kBattleIndex, kBattleFolder);
    idBattle.insert(idBattle.end(), entries.begin(), entries.end());
}

void TableMgr::InitExploreId() {
    std::vector<idandpath> entries = ReadIndex(kExploreIndex, kExploreFolder);
    idExplore.insert(idExplore.end(), entries.begin(), entries.end());
}

// Returns an empty string for a cached id, and kBattleOther when no index entry leads to the row.
std::string TableMgr::ByIdBattle(int32_t id) {
    return FindFile(NewBattleArrayTab, idBattle, id, kBattleOther);
}

// Passes an empty fallback, so an id that no file holds loads nothing.
std::string TableMgr::ByIdExplore(int32_t id) {
    return FindFile(NewExplorePirateTab, idExplore, id, {});
}

void TableMgr::SetBattleArrayTabOne(int32_t id, const std::string& tabPath, bool isUseEditor) {
    LoadOnce(NewBattleArrayTab, AddedNewBattleArrayPath, id, tabPath, isUseEditor, kBattleFolder);
}

// Takes the path before the id, the reverse of SetBattleArrayTabOne.
void TableMgr::SetNewExplorePirateTabOne(const std::string& tabPath, int32_t id, bool isUseEditor) {
    LoadOnce(NewExplorePirateTab, AddedNewExplorePiratePath, id, tabPath, isUseEditor, kExploreFolder);
}

// On a cache miss, ByIdBattle picks the file and LoadOnce reads it; the second find then decides,
// since the fallback file may lack the row too. Misses are not remembered, so each call with an
// unknown id searches the matching files again and logs again.
std::shared_ptr<Table::battle_array> TableMgr::GetNewBATable(int32_t id) {
    if (auto it = NewBattleArrayTab.find(id); it != NewBattleArrayTab.end()) {
        return it->second;
    }
    SetBattleArrayTabOne(id, ByIdBattle(id), false);
    if (auto it = NewBattleArrayTab.find(id); it != NewBattleArrayTab.end()) {
        return it->second;
    }
    farsail::engine::Log::Error("找不到战斗Id:" + farsail::Format(id));
    return nullptr;
}

// Works as GetNewBATable does, but without a fallback file: an id that no index entry leads to
// reads no rows and goes on to the error.
std::shared_ptr<Table::explore_pirate> TableMgr::GetNewEPTable(int32_t id) {
    if (auto it = NewExplorePirateTab.find(id); it != NewExplorePirateTab.end()) {
        return it->second;
    }
    SetNewExplorePirateTabOne(ByIdExplore(id), id, false);
    if (auto it = NewExplorePirateTab.find(id); it != NewExplorePirateTab.end()) {
        return it->second;
    }
    farsail::engine::Log::Error("找不到探险Id:" + farsail::Format(id));
    return nullptr;
}

// Reads the given file directly, past the record of loaded paths: it neither checks nor adds
// tabPath there. While the id stays missing, each call reads the file again. A miss is returned as
// null without a log line.
std::shared_ptr<Table::battle_array> TableMgr::GetBattleArrayTabOne(int32_t id, const std::string& tabPath,
                                                                    bool isUseEditor) {
    if (!NewBattleArrayTab.contains(id) &&
        (isUseEditor || farsail::tables::IsSafeTablePath(tabPath, kBattleFolder))) {
        AddRows(NewBattleArrayTab, tabPath, isUseEditor);
    }
    auto it = NewBattleArrayTab.find(id);
    return it == NewBattleArrayTab.end() ? nullptr : it->second;
}

// Builds a split file's path from its kind. Type 1 with order "3" and lv "37" gives
// "battle/scene/scene_3/scene_3^31-40". An empty lv leaves out the "^" part.
std::string TableMgr::TypeBattleData(int32_t type, std::string_view order, std::string_view lv) {
    std::string level;
    if (!lv.empty()) {
        // Type 4 has a file for each level text and takes lv as written: order "2" and lv "12"
        // give "battle/level/level_2/level_2^12".
        if (type == 4) {
            level = "^" + std::string(lv);
        } else {
            farsail::ParseResult<int32_t> v = farsail::ParseInt32(lv);
            // This applies to types 5 and 6 as well, although their paths don't use the level: a
            // lv that is not a number returns an empty path.
            if (!v.has_value()) {
                farsail::engine::Log::Error("TypeBattleData: level is not a number: " + std::string(lv));
                return std::string();
            }
            // Levels are grouped in tens: 37 / 10 * 10 is 30, giving the band 31-40. The 64-bit
            // type keeps b + 10 from overflowing near the top of int32_t.
            int64_t b = static_cast<int64_t>(v.value / 10) * 10;
            level = "^" + farsail::Format(b + 1) + "-" + farsail::Format(b + 10);
        }
    }
    const std::string o(order);
    switch (type) {
        case 1:
            return "battle/scene/scene_" + o + "/scene_" + o + level;
        case 2:
            return "battle/vortex/vortex_" + o + "/vortex_" + o + level;
        case 3:
            return "battle/field/field" + level;
        case 4:
            return "battle/level/level_" + o + "/level_" + o + level;
        case 5:
            return "battle/story/story";
        case 6:
            return "battle/other/other";
        default:
            return "battle//";
    }
}

// Reads the type 4 file again to learn which keys it holds, then drops those keys from the cache,
// whichever file they were loaded from.
void TableMgr::ClearBattleData(std::string_view order, std::string_view lv) {
    const std::string path = TypeBattleData(4, order, lv);
    if (path.empty() || !farsail::tables::IsSafeTablePath(path, kBattleFolder)) {
        return;
    }
    farsail::tables::TablePtr<Table::battle_array> rows =
        farsail::tables::ReadTable<Table::battle_array>(path, false);
    for (const auto& [key, row] : *rows) {
        NewBattleArrayTab.erase(key);
    }
    // The path must be forgotten along with the rows; otherwise LoadOnce would take the file as
    // done and never bring them back.
    AddedNewBattleArrayPath.erase(
        std::remove(AddedNewBattleArrayPath.begin(), AddedNewBattleArrayPath.end(), path),
        AddedNewBattleArrayPath.end());
}
