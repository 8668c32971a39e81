#include "util/PathTool.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "platform/base/AssetSource.h"
#include "platform/base/FileUtil.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/PlatformService.h"
#include "platform/base/TextSplit.h"
#include "platform/engine/Log.h"
#include "tables/manager/TableMgr.h"
#include "tables/manager/TableMgr_readers.h"
#include "tables/rows/Rows.gen.h"
#include "util/TextTool.h"

namespace fs = std::filesystem;
using farsail::engine::Log;

namespace {

// Key and value of an entry: the first two '_' fields. False when there is no '_'.
bool SplitEntry(std::string_view piece, std::string_view& key, std::string_view& value) {
    size_t first = piece.find('_');
    if (first == std::string_view::npos) {
        return false;
    }
    key = piece.substr(0, first);
    std::string_view rest = piece.substr(first + 1);
    value = rest.substr(0, rest.find('_'));
    return true;
}

bool ParseInt32(std::string_view text, int32_t& out) {
    farsail::ParseResult<int32_t> parsed = farsail::ParseInt32(text);
    out = parsed.value;
    return parsed.has_value();
}

// Both fields of an integer entry, or an error naming the entry and the file.
farsail::Result<std::pair<int32_t, int32_t>> IntEntry(std::string_view piece, const std::string& path) {
    std::string_view key;
    std::string_view value;
    std::pair<int32_t, int32_t> out;
    if (!SplitEntry(piece, key, value) || !ParseInt32(key, out.first) || !ParseInt32(value, out.second)) {
        return farsail::Error{"键值文件 " + path + " 的条目不是两个整数: \"" + std::string(piece) + "\""};
    }
    return out;
}

std::string_view TrimSpace(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    size_t begin = text.find_first_not_of(kSpace);
    if (begin == std::string_view::npos) {
        return {};
    }
    size_t end = text.find_last_not_of(kSpace);
    return text.substr(begin, end - begin + 1);
}

std::string Join(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string text;
    for (const auto& [key, value] : entries) {
        text.append(key).append("_").append(value).append("|");
    }
    if (!text.empty()) {
        text.pop_back();
    }
    return text;
}

// Replaces the file by the entry text, creating its missing folders first.
farsail::Result<void> WriteEntries(const std::string& path, const std::string& text) {
    const fs::path folder = fs::path(path).parent_path();
    std::error_code ec;
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) {
            return farsail::Error{"cannot create the folder " + folder.string() + ": " + ec.message()};
        }
    }
    return farsail::WriteFileAtomic(path, text);
}

std::string Decimal(int32_t value) {
    return farsail::Format(value);
}

enum class EntryKind { Files, Folders };

// Direct entries of `folder` of one kind, full paths, by name.
farsail::Result<std::vector<std::string>> List(const std::string& folder, EntryKind kind) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        return farsail::Error{"cannot list " + folder + ": " + ec.message()};
    }
    std::vector<std::string> out;
    for (const fs::directory_entry& entry : it) {
        bool isFolder = entry.is_directory(ec);
        if ((kind == EntryKind::Folders) == isFolder) {
            out.push_back(entry.path().string());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool Has(const std::string& path, std::string_view part) {
    return path.find(part) != std::string::npos;
}

void Call(const PathTool::PathCallback& callback, const std::string& path) {
    if (callback) {
        callback(path);
    }
}

std::string FolderPart(const std::string& filePath) {
    size_t at = filePath.find_last_of("/\\");
    return at == std::string::npos ? std::string() : filePath.substr(0, at);
}

std::string RemoveAll(std::string text, std::string_view part) {
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) {
        text.erase(at, part.size());
    }
    return text;
}

}  // namespace

// ---- key-value files ------------------------------------------------------------------------

PathTool::StrMap PathTool::ReadToDicStr(const std::string& path, std::vector<std::string>* skipped) {
    StrMap out;
    for (DicPiece& piece : ReadDicPieces(path)) {
        if (piece.taken) {
            out.emplace(std::move(piece.key), std::move(piece.value));
        } else if (skipped != nullptr) {
            skipped->push_back(std::move(piece.text));
        }
    }
    return out;
}

std::vector<PathTool::DicPiece> PathTool::ReadDicPieces(const std::string& path) {
    std::vector<DicPiece> out;
    std::optional<std::string> text = farsail::PlatformService<farsail::AssetSource>::Get().LoadText(path);
    if (!text) {
        return out;
    }
    if (text->empty()) {
        Log::Info("找不到:" + path);
        return out;
    }
    std::set<std::string_view> keys;
    for (std::string_view piece : farsail::text::Split(*text, u'|')) {
        DicPiece& one = out.emplace_back();
        one.text = std::string(piece);
        std::string_view key;
        std::string_view value;
        if (!SplitEntry(piece, key, value)) {
            Log::Error("键值文件 " + path + " 的条目没有 '_': \"" + std::string(piece) + "\"");
            continue;
        }
        one.entry = true;
        one.key = std::string(key);
        one.value = std::string(value);
        one.taken = keys.insert(key).second;
        if (!one.taken) {
            Log::Error("键值文件 " + path + " 的键重复: \"" + one.key + "\"");
        }
    }
    return out;
}

std::string PathTool::DicPiecesText(const std::vector<std::string>& pieces) {
    return farsail::text::Join(std::vector<std::string_view>(pieces.begin(), pieces.end()), "|");
}

std::string PathTool::WithValue(const DicPiece& piece, std::string_view value) {
    if (!piece.entry) {
        return piece.text;
    }
    const std::size_t at = piece.key.size() + 1;
    return piece.text.substr(0, at) + std::string(value) + piece.text.substr(at + piece.value.size());
}

farsail::Result<void> PathTool::WriteByDicStr(const std::string& path, const StrMap& datas) {
    return WriteEntries(path, DicStrText(datas));
}

std::string PathTool::DicStrText(const StrMap& datas, const std::vector<std::string>& asRead) {
    std::vector<std::pair<std::string, std::string>> entries(datas.begin(), datas.end());
    std::string text = Join(entries);
    bool first = entries.empty();
    for (const std::string& piece : asRead) {
        if (!first) {
            text.push_back('|');
        }
        text.append(piece);
        first = false;
    }
    return text;
}

farsail::Result<void> PathTool::WriteMonsterTypeByDic(const std::string& path) {
    const TableMgr& tables = TableMgr::Instance();
    farsail::tables::TablePtr<Table::explore_pirate> pirates =
        tables.ReadTable<Table::explore_pirate>(TableName::explore_pirate);
    farsail::tables::TablePtr<Table::battle_array> lineUps =
        tables.ReadTable<Table::battle_array>(TableName::battle_array);
    StrMap datas;
    for (const auto& [key, row] : *pirates) {
        if (row->npcIds.empty()) {
            continue;
        }
        std::string failure;
        farsail::Result<std::vector<int32_t>> ids = TextTool::SplitToInt(row->npcIds, u'|');
        if (!ids) {
            failure = ids.error();
        } else if (std::shared_ptr<Table::battle_array> lineUp = lineUps->Get(ids->front())) {
            datas.emplace(Decimal(lineUp->MonsterId), Decimal(row->explore_scene_npc_type));
        } else {
            failure = "battle_array has no row " + Decimal(ids->front());
        }
        if (!failure.empty()) {
            Log::Error(failure);
            Log::Error(Decimal(key) + ":" + row->npcIds);
        }
    }
    return WriteByDicStr(path, datas);
}

farsail::Result<PathTool::IntMap> PathTool::ReadToDic(const std::string& path) {
    IntMap out;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        Log::Info("路径不存在:" + path);
        return out;
    }
    farsail::Result<std::string> bytes = farsail::ReadFileBytes(path);
    if (!bytes) {
        return farsail::Error{bytes.error()};
    }
    std::string_view text = TrimSpace(*bytes);
    if (text.empty()) {
        return out;
    }
    for (std::string_view piece : farsail::text::Split(text, u'|')) {
        farsail::Result<std::pair<int32_t, int32_t>> entry = IntEntry(piece, path);
        if (!entry) {
            return farsail::Error{entry.error()};
        }
        if (!out.emplace(entry->first, entry->second).second) {
            return farsail::Error{"键值文件 " + path + " 的键重复: " + Decimal(entry->first)};
        }
    }
    return out;
}

farsail::Result<void> PathTool::WriteByDic(const std::string& path, const IntMap& datas) {
    std::vector<std::pair<std::string, std::string>> entries;
    entries.reserve(datas.size());
    for (const auto& [key, value] : datas) {
        entries.emplace_back(Decimal(key), Decimal(value));
    }
    return WriteEntries(path, Join(entries));
}

farsail::Result<PathTool::IntListMap> PathTool::ReadToDicChangeByValue(const std::string& path) {
    IntListMap out;
    std::optional<std::string> text = farsail::PlatformService<farsail::AssetSource>::Get().LoadText(path);
    if (!text || text->empty()) {
        return out;
    }
    for (std::string_view piece : farsail::text::Split(*text, u'|')) {
        farsail::Result<std::pair<int32_t, int32_t>> entry = IntEntry(piece, path);
        if (!entry) {
            return farsail::Error{entry.error()};
        }
        out[entry->second].push_back(entry->first);
    }
    return out;
}

std::string PathTool::GuideRecord(const std::string& path) {
    return TryGuideRecord(path).value_or(std::string());
}

std::optional<std::string> PathTool::TryGuideRecord(const std::string& path) {
    return farsail::PlatformService<farsail::AssetSource>::Get().LoadGuideText(path);
}

// ---- folders and paths ----------------------------------------------------------------------

farsail::Result<void> PathTool::GetAllFileName(const std::string& targetPath, const PathCallback& callbackDir,
                                               const PathCallback& callbackFile) {
    farsail::Result<std::vector<std::string>> files = List(targetPath, EntryKind::Files);
    if (!files) {
        return farsail::Error{files.error()};
    }
    for (const std::string& file : *files) {
        if (!Has(file, ".meta")) {
            Call(callbackFile, file);
        }
    }
    farsail::Result<std::vector<std::string>> folders = List(targetPath, EntryKind::Folders);
    if (!folders) {
        return farsail::Error{folders.error()};
    }
    for (const std::string& folder : *folders) {
        if (Has(folder, ".svn") || Has(folder, ".meta")) {
            continue;
        }
        Call(callbackDir, folder);
        if (farsail::Result<void> deeper = GetAllFileName(folder, callbackDir, callbackFile); !deeper) {
            return deeper;
        }
    }
    return farsail::Ok();
}

farsail::Result<std::vector<std::string>> PathTool::GetAllFileNameOnlyThis(const std::string& targetPath,
                                                                           const PathCallback& callbackFile) {
    farsail::Result<std::vector<std::string>> files = List(targetPath, EntryKind::Files);
    if (files) {
        for (const std::string& file : *files) {
            if (!Has(file, ".meta")) {
                Call(callbackFile, file);
            }
        }
    }
    return files;
}

farsail::Result<void> PathTool::GetAllDirectoriesNameOnlyThis(const std::string& targetPath,
                                                              const PathCallback& callbackDir) {
    farsail::Result<std::vector<std::string>> folders = List(targetPath, EntryKind::Folders);
    if (!folders) {
        return farsail::Error{folders.error()};
    }
    for (const std::string& folder : *folders) {
        if (!Has(folder, ".meta")) {
            Call(callbackDir, folder);
        }
    }
    return farsail::Ok();
}

farsail::Result<void> PathTool::GetDirOnlyThis(const std::string& targetPath, const PathCallback& callback) {
    farsail::Result<std::vector<std::string>> folders = List(targetPath, EntryKind::Folders);
    if (!folders) {
        return farsail::Error{folders.error()};
    }
    for (const std::string& folder : *folders) {
        Call(callback, folder);
    }
    return farsail::Ok();
}

farsail::Result<std::vector<std::string>> PathTool::GetLstDirOnlyThis(const std::string& targetPath) {
    farsail::Result<std::vector<std::string>> folders = List(targetPath, EntryKind::Folders);
    if (!folders) {
        return folders;
    }
    std::vector<std::string> names;
    for (const std::string& folder : *folders) {
        names.push_back(fs::path(folder).filename().string());
    }
    return names;
}

farsail::Result<void> PathTool::CreateDir(const std::string& fileName) {
    fs::path folder = fs::path(fileName).parent_path();
    std::error_code ec;
    if (folder.empty() || fs::is_directory(folder, ec)) {
        return farsail::Ok();
    }
    fs::create_directories(folder, ec);
    if (ec) {
        return farsail::Error{"cannot create folder " + folder.string() + ": " + ec.message()};
    }
    return farsail::Ok();
}

farsail::Result<void> PathTool::CreateDirAndFile(const std::string& fileName) {
    if (farsail::Result<void> folder = CreateDir(fileName); !folder) {
        return folder;
    }
    std::error_code ec;
    if (fs::exists(fileName, ec)) {
        return farsail::Ok();
    }
    return farsail::WriteFileAtomic(fileName, std::string_view());
}

std::string PathTool::GetImagePath(const std::string& filePath) {
    return RemoveAll(FolderPart(filePath), "Assets/Res/Image/ChangeImage/");
}

std::string PathTool::GetSkelPath(const std::string& filePath) {
    std::string folder = FolderPart(filePath);
    size_t last = folder.rfind('/');
    std::string upper = last == std::string::npos ? std::string() : folder.substr(0, last);
    return RemoveAll(upper, "Assets/Res/Spine/");
}
