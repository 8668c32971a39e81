#pragma once
// PathTool: folder walks for the tooling, two editor path cutters, and the
// key-value text files.
//
// Key-value file: UTF-8 without byte-order mark, one sequence of `key_value`
// entries joined by '|', nothing after the last. Only the first two '_' fields of
// an entry count (a_b_c is key a, value b). Keys are unique; the first wins on
// reading. Writers emit entries in insertion order. Integer forms use 32-bit
// decimal integers with an optional leading '-'.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"

class PathTool {
public:
    using StrMap = farsail::OrderedMap<std::string, std::string>;
    using IntMap = farsail::OrderedMap<int32_t, int32_t>;
    using IntListMap = farsail::OrderedMap<int32_t, std::vector<int32_t>>;
    using PathCallback = std::function<void(const std::string&)>;
    // One piece of a key-value text (what stands between two '|'), as it stands. A piece with a
    // '_' is an entry: `key` and `value` as ReadToDicStr reads them (the value up to the next '_',
    // at the offset key.size() + 1 of `text`); `taken` when ReadToDicStr takes it (no entry before
    // it has the same key).
    struct DicPiece {
        std::string text;
        bool entry = false;
        std::string key;
        std::string value;
        bool taken = false;
    };

    // ---- key-value files -------------------------------------------------------------------------
    // The table-folder asset `path` (no extension); a bad or repeated entry is skipped with an error line
    // (and, when `skipped` is given, appended to it as it stands, for a writer that keeps it).
    static StrMap ReadToDicStr(const std::string& path, std::vector<std::string>* skipped = nullptr);
    // The same asset as every piece it holds, in order, logged as ReadToDicStr logs them; joined by
    // '|' (DicPiecesText) they give its text back byte for byte. A missing or empty asset has none.
    static std::vector<DicPiece> ReadDicPieces(const std::string& path);
    static std::string DicPiecesText(const std::vector<std::string>& pieces);
    // The piece's text with its value replaced and everything else (its key as spelled, what
    // follows the value) as it stood; a piece that is no entry as it stands.
    static std::string WithValue(const DicPiece& piece, std::string_view value);
    // Replaces the file `path` (a full file path) with the entries, creating missing folders.
    [[nodiscard]] static farsail::Result<void> WriteByDicStr(const std::string& path, const StrMap& datas);
    // The text WriteByDicStr writes for the entries, followed by each piece of `asRead` as it stands.
    static std::string DicStrText(const StrMap& datas, const std::vector<std::string>& asRead = {});
    // The file at the full path `path`; any malformed entry, non-number or repeated key is an error.
    [[nodiscard]] static farsail::Result<IntMap> ReadToDic(const std::string& path);
    [[nodiscard]] static farsail::Result<void> WriteByDic(const std::string& path, const IntMap& datas);
    // Inverted reading of an integer table-folder asset: each a_b appends a to the list of b,
    // lists in file order. Empty text gives an empty map; a malformed entry is an error.
    [[nodiscard]] static farsail::Result<IntListMap> ReadToDicChangeByValue(const std::string& path);
    // Build-time writer of the "monsterType" file at `path`: for each explore_pirate row with
    // npcIds, the MonsterId of the battle_array row of its first id and the row's
    // explore_scene_npc_type (a monster id already taken keeps its first value). A row whose
    // id does not parse or has no line-up row logs two error lines and is skipped.
    [[nodiscard]] static farsail::Result<void> WriteMonsterTypeByDic(const std::string& path);
    // Whole text of "Res/table/guide/" + path, or the empty text.
    static std::string GuideRecord(const std::string& path);
    // The same, telling a missing text (nothing) from an empty one.
    static std::optional<std::string> TryGuideRecord(const std::string& path);

    // ---- folders and paths ---------------------------------------------------------------------
    // Listing order is by name. Callbacks may be empty. A missing folder is an error.
    [[nodiscard]] static farsail::Result<void> GetAllFileName(const std::string& targetPath,
                                                              const PathCallback& callbackDir,
                                                              const PathCallback& callbackFile);
    [[nodiscard]] static farsail::Result<std::vector<std::string>> GetAllFileNameOnlyThis(
        const std::string& targetPath, const PathCallback& callbackFile);
    [[nodiscard]] static farsail::Result<void> GetAllDirectoriesNameOnlyThis(const std::string& targetPath,
                                                                             const PathCallback& callbackDir);
    [[nodiscard]] static farsail::Result<void> GetDirOnlyThis(const std::string& targetPath,
                                                              const PathCallback& callback);
    [[nodiscard]] static farsail::Result<std::vector<std::string>> GetLstDirOnlyThis(
        const std::string& targetPath);
    [[nodiscard]] static farsail::Result<void> CreateDir(const std::string& fileName);
    // CreateDir, then an empty file when there is none; an existing file is left as it is.
    [[nodiscard]] static farsail::Result<void> CreateDirAndFile(const std::string& fileName);
    // The folder part of filePath without "Assets/Res/Image/ChangeImage/".
    static std::string GetImagePath(const std::string& filePath);
    // The folder part of filePath without its last part and without "Assets/Res/Spine/".
    static std::string GetSkelPath(const std::string& filePath);
};
