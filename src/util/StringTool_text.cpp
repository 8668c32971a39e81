// [text and paths] Cutting, splitting, file names, asset paths, character
// classes, white space, marker substrings, MD5 and the tooling file helpers.

#include <algorithm>
#include <cassert>
#include <filesystem>
#include <system_error>
#include <unordered_set>
#include "platform/base/PlatformService.h"

#include "boot/Config.h"
#include "boot/ConfigHost.h"
#include "platform/engine/Log.h"
#include "util/RegexTool.h"
#include "util/StringTool.h"

#include "platform/base/Digest.h"
#include "platform/base/FileUtil.h"
#include "platform/base/TextSplit.h"
#include "platform/base/Utf16.h"

namespace fs = std::filesystem;
namespace utf16 = farsail::utf16;
using farsail::text::ReplaceAll;
using farsail::text::SeparatorUtf8;
using farsail::text::Split;

namespace {

// Cuts and splits text, rewrites asset paths, classifies characters, extracts text between markers
// and offers file helpers for tooling. Text is UTF-8, but lengths and positions in the cutting
// functions count UTF-16 units, so a common Chinese character counts as one. Most path functions
// first turn backslashes into slashes and then work on the pieces between them. Splitting yields
// views into the source string, so that string has to stay alive until the pieces are copied. File
// helpers report failures through the log and not to the caller.
std::string Slashes(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

bool IsWhiteSpace(char32_t c) {
    // Covers the Unicode white space characters. The zero-width space 0x200B is not among them, so
    // Trim leaves it in place.
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

bool EndsWith(std::string_view text, std::string_view end) {
    // The size test comes first because the subtraction is unsigned and would wrap for a shorter
    // text.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Only A to Z change. Bytes of multi-byte characters are left alone, so the text stays
        // valid UTF-8 of the same length.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// The path trimmed and with '\' turned into '/'.
std::string CanLoadPath(std::string_view path) {
    return Slashes(StringTool::Trim(path));
}

// The text after the first occurrence of `marker`, or the text unchanged.
std::string CutAfter(std::string_view text, std::string_view marker) {
    size_t at = text.find(marker);
    if (at == std::string_view::npos) {
        return std::string(text);
    }
    return std::string(text.substr(at + marker.size()));
}

std::string AssetPath(std::string_view cut, std::string_view prefix) {
    // The cut text often starts with '/' and the prefix ends with one, so the join can give
    // "Assets//UI/a.png"; the replacement turns that into "Assets/UI/a.png".
    std::string joined = std::string(prefix) + std::string(cut);
    return ReplaceAll(joined, "//", "/");
}

// Index (in UTF-16 units) of the first Chinese unit, or npos.
size_t FirstChineseIndex(std::string_view str) {
    // Positions are counted in UTF-16 units because GetChinese and CutChinese pass them on to
    // utf16::Substring.
    std::u16string units = utf16::FromUtf8(str);
    for (size_t i = 0; i < units.size(); ++i) {
        if (StringTool::isChinese(units[i])) {
            return i;
        }
    }
    return utf16::npos;
}

// The file-name cleaning of RemoveChinese and RemoveLastChinese for one piece.
std::string CleanPiece(std::string_view piece) {
    // Callers make sure the piece holds a '_', since GetSpitUpLast returns nothing without one. A
    // name that is not a .png loses everything from its last '_', a .png with Chinese loses the
    // same but gets its extension back, and other .png names stay. "btn_ok_按钮.png" becomes
    // "btn_ok.png".
    bool png = EndsWith(piece, ".png");
    if (!png) {
        return StringTool::GetSpitUpLast(piece, u'_');
    }
    if (StringTool::isHaveChinese(piece)) {
        return StringTool::GetSpitUpLast(piece, u'_') + ".png";
    }
    return std::string(piece);
}

std::string Marked(std::string_view startStr, std::string_view endStr) {
    // The markers sit in a lookbehind and a lookahead, so they are not part of the match, and
    // escaping makes them literal. The lazy middle stops at the nearest end marker and crosses
    // line breaks. As the end marker is not consumed it can open the next match: "|a|b|" with "|"
    // on both sides gives "a" and "b".
    return "(?<=(" + farsail::RegexEscape(startStr) + "))[.\\s\\S]*?(?=(" + farsail::RegexEscape(endStr) +
           "))";
}

std::vector<std::string> MarkedMatches(std::string_view source, std::string_view startStr,
                                       std::string_view endStr, bool firstOnly) {
    std::vector<std::string> out;
    // A pattern that fails to compile or a search that fails is logged and gives an empty list,
    // which callers can't tell from no match.
    auto regex = farsail::Regex::Compile(Marked(startStr, endStr), {.multiLine = true, .singleLine = true});
    if (!regex) {
        farsail::engine::Log::Error("StringTool.Substring: " + regex.error());
        return out;
    }
    if (firstOnly) {
        auto found = regex->Find(source);
        if (!found) {
            farsail::engine::Log::Error("StringTool.SubstringSingle: " + found.error());
        } else if (found->has_value()) {
            out.emplace_back((*found)->Group(source));
        }
        return out;
    }
    auto all = regex->FindAll(source);
    if (!all) {
        farsail::engine::Log::Error("StringTool.SubstringMultiple: " + all.error());
        return out;
    }
    for (const auto& match : *all) {
        out.emplace_back(match.Group(source));
    }
    return out;
}

}  // namespace

// ---- cutting and splitting ----

std::string StringTool::CutLast(std::string_view str, int cutEndLen) {
    assert(cutEndLen >= 0 && "CutLast: negative length");
    size_t length = utf16::Length(str);
    // The sign is tested before the cast, which would turn a negative length into a huge one. A
    // cut longer than the text returns it unchanged; a cut of exactly its length gives an empty
    // string.
    if (cutEndLen < 0 || length < static_cast<size_t>(cutEndLen)) {
        return std::string(str);
    }
    return utf16::Substring(str, 0, length - static_cast<size_t>(cutEndLen));
}

std::string StringTool::CutBeginLast(std::string_view str) {
    size_t length = utf16::Length(str);
    // Below two units, length - 2 would wrap. The last argument is a count: "[abc]" has length 5,
    // so 3 units from position 1 give "abc".
    if (length < 2) {
        return {};
    }
    return utf16::Substring(str, 1, length - 2);
}

std::string StringTool::CutDir(std::string_view str, int num) {
    assert(num >= 0 && "CutDir: negative count");
    std::vector<std::string_view> pieces = Split(str, u'/');
    // Signed counts keep count - num from wrapping. "a/b/c" with 1 gives "a/b/", each kept piece
    // being followed by '/'. Dropping all the pieces gives an empty string, and asking for more
    // logs an error and returns the input.
    long count = static_cast<long>(pieces.size());
    num = std::max(num, 0);
    if (count < num) {
        farsail::engine::Log::Error("裁剪长度大于最大长度");
        return std::string(str);
    }
    if (count - num < 1) {
        return {};
    }
    std::string out;
    for (long i = 0; i < count - num; ++i) {
        out += pieces[static_cast<size_t>(i)];
        out += '/';
    }
    return out;
}

std::string StringTool::GetSpitLast(std::string_view str, char16_t splitStr) {
    // Calling back() relies on Split returning at least one piece.
    return std::string(Split(str, splitStr).back());
}

std::string StringTool::GetSpitLastDir(std::string_view str, char16_t splitStr) {
    std::vector<std::string_view> pieces = Split(str, splitStr);
    assert(pieces.size() >= 2 && "GetSpitLastDir: needs two pieces");
    // "a/b/c.png" split at '/' gives "b". With a single piece and asserts off the result is empty,
    // while GetSpitLastDirAndFile returns its input.
    return pieces.size() < 2 ? std::string() : std::string(pieces[pieces.size() - 2]);
}

std::string StringTool::GetSpitLastDirAndFile(std::string_view str, char16_t splitStr) {
    std::vector<std::string_view> pieces = Split(str, splitStr);
    assert(pieces.size() >= 2 && "GetSpitLastDirAndFile: needs two pieces");
    if (pieces.size() < 2) {
        return std::string(str);
    }
    return std::string(pieces[pieces.size() - 2]) + SeparatorUtf8(splitStr) + std::string(pieces.back());
}

std::string StringTool::GetSpitByIndex(std::string_view str, int index, char16_t splitStr) {
    assert(index >= 0 && "GetSpitByIndex: negative index");
    std::vector<std::string_view> pieces = Split(str, splitStr);
    std::string sep = SeparatorUtf8(splitStr);
    std::string out;
    // Keeps the pieces from index to the end, and the last one is followed by the separator too:
    // "a/b/c" with 1 gives "b/c/".
    for (size_t i = static_cast<size_t>(std::max(index, 0)); i < pieces.size(); ++i) {
        out += pieces[i];
        out += sep;
    }
    return out;
}

std::string StringTool::GetSpit(std::string_view str, char16_t splitStr, int index) {
    std::vector<std::string_view> pieces = Split(str, splitStr);
    // Here index is the number of pieces dropped from the end: "a_b_c" split at '_' with 1 gives
    // "a_b", with no separator behind it.
    long keep = static_cast<long>(pieces.size()) - index;
    if (keep <= 0) {
        return {};
    }
    // The minimum matters for a negative index, where keep exceeds the piece count and resize
    // would append empty pieces.
    pieces.resize(std::min(pieces.size(), static_cast<size_t>(keep)));
    return farsail::text::Join(pieces, SeparatorUtf8(splitStr));
}

std::string StringTool::GetSpitUpLast(std::string_view str, char16_t splitStr) {
    return GetSpit(str, splitStr, 1);
}

int StringTool::GetSpitLen(std::string_view str, char16_t splitStr) {
    return static_cast<int>(utf16::Length(str) + Split(str, splitStr).size());
}

std::string StringTool::Trim(std::string_view myString) {
    size_t begin = 0;
    size_t end = myString.size();
    while (begin < end) {
        // Moves by whole characters, since white space such as 0x3000 takes three bytes in UTF-8.
        size_t pos = begin;
        if (!IsWhiteSpace(utf16::DecodeUtf8(myString, pos))) {
            break;
        }
        begin = pos;
    }
    while (end > begin) {
        size_t lead = end - 1;
        // Steps back over UTF-8 continuation bytes (10xxxxxx) to the first byte of the last
        // character.
        while (lead > begin && (static_cast<unsigned char>(myString[lead]) & 0xC0) == 0x80) {
            --lead;
        }
        size_t pos = lead;
        char32_t c = utf16::DecodeUtf8(myString, pos);
        // If decoding does not stop exactly at end, the bytes there are not one complete
        // character, and trimming stops rather than cutting into them.
        if (pos != end || !IsWhiteSpace(c)) {
            break;
        }
        end = lead;
    }
    return std::string(myString.substr(begin, end - begin));
}

// ---- file names and asset paths ----

std::string StringTool::GetFileNameByPath(std::string_view str) {
    std::string name = GetFileNameByPatHhaveEnd(str);
    // Cuts at the first dot, so "ui/b.c.png" gives "b".
    return name.substr(0, name.find('.'));
}

std::string StringTool::GetFileNameByPatHhaveEnd(std::string_view str) {
    // The converted path needs a named variable because the pieces from Split point into it.
    std::string path = Slashes(str);
    return std::string(Split(path, u'/').back());
}

std::string StringTool::CutPathByLast(std::string_view myString, int index) {
    return GetSpitUpLast(myString, u'/');
}

std::string StringTool::CutPathHaveBegin(std::string_view myString, std::string_view begin) {
    // The marker stays in the result, unlike with CutAfter. If it is absent, a build without
    // asserts returns the whole string.
    size_t at = myString.find(begin);
    assert(at != std::string_view::npos && "CutPathHaveBegin: marker absent");
    return at == std::string_view::npos ? std::string(myString) : std::string(myString.substr(at));
}

std::string StringTool::AddFileUpDir(std::string_view path) {
    std::vector<std::string_view> pieces = Split(path, u'/');
    if (pieces.size() < 2) {
        return std::string(path);
    }
    // Puts the parent folder into the file name: "UI/Bag/icon.png" becomes
    // "UI/Bag/UICommon_Bag_icon.png". The folder name is read before pop_back shortens the list.
    std::string file =
        "UICommon_" + std::string(pieces[pieces.size() - 2]) + "_" + std::string(pieces.back());
    pieces.pop_back();
    return farsail::text::Join(pieces, "/") + "/" + file;
}

std::string StringTool::RemoveChinese(std::string_view fileName) {
    std::string path = Slashes(fileName);
    std::string out = "/";
    for (std::string_view piece : Split(path, u'/')) {
        // Only pieces holding '_', '-' and '#' together are cleaned, folders included.
        // "ui/btn-1#_按钮.png" becomes "/ui/btn-1#.png", with a '/' put in front.
        if (Contains(piece, "_") && Contains(piece, "-") && Contains(piece, "#")) {
            out += CleanPiece(piece);
        } else {
            out += piece;
        }
        out += '/';
    }
    out.pop_back();
    return out;
}

std::string StringTool::RemoveLastChinese(std::string_view fileName) {
    std::string path = Slashes(fileName);
    std::vector<std::string_view> pieces = Split(path, u'/');
    std::string out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        bool last = i + 1 == pieces.size();
        // Only the last piece is cleaned, and a '_' is enough. "ui/btn_按钮.png" becomes
        // "ui/btn.png", with no '/' added in front.
        out += last && Contains(pieces[i], "_") ? CleanPiece(pieces[i]) : std::string(pieces[i]);
        out += '/';
    }
    out.pop_back();
    return out;
}

std::string StringTool::GetEngineAssetPath(std::string_view path) {
    return AssetPath(CutAfter(CanLoadPath(path), "Assets"), "Assets/");
}

std::string StringTool::GetEngineAssetPathByLower(std::string_view path) {
    // Looks for lower-case "assets" but writes "Assets/" in front, and the rest keeps its case.
    return AssetPath(CutAfter(CanLoadPath(path), "assets"), "Assets/");
}

std::string StringTool::GetEngineAssetPathLow(std::string_view path) {
    // The whole path is lowered before the search, so folder and file names come back in lower
    // case too: "D:/P/Assets/UI/A.png" gives "assets/ui/a.png".
    return AssetPath(CutAfter(AsciiLower(CanLoadPath(path)), "assets"), "assets/");
}

std::string StringTool::GetFullPathByEnginePath(std::string_view path) {
    return ReplaceAll(CanLoadPath(path), "Assets",
                      farsail::PlatformService<farsail::boot::ConfigHost>::Get().DataPath());
}

// ---- tooling file operations ----

void StringTool::DelDirectory(std::string_view path) {
    std::error_code error;
    fs::path folder(path);
    if (fs::exists(folder, error)) {
        fs::remove_all(folder, error);
    }
    // The folder is created again after the removal, so on success the caller is left with an
    // empty folder and not a missing one.
    fs::create_directories(folder, error);
    if (error) {
        farsail::engine::Log::Error("DelDirectory " + std::string(path) + ": " + error.message());
    }
}

void StringTool::CopyFile(std::string_view a, std::string_view b) {
    // Never over an existing file; the copy itself goes through the atomic replace, so a
    // failed or stopped copy leaves no cut file under the name `b`.
    std::error_code error;
    const fs::path target{std::string(b)};
    farsail::Result<std::string> bytes = farsail::ReadFileBytes(fs::path(std::string(a)));
    // The order of the tests counts: the write comes last and runs only if the source was read,
    // the target does not exist and that check itself had no error. Otherwise the pair of paths is
    // logged and nothing is reported to the caller.
    if (!bytes || fs::exists(target, error) || error || !farsail::WriteFileAtomic(target, *bytes)) {
        farsail::engine::Log::Info(std::string(a) + ":" + std::string(b));
    }
}

void StringTool::SaveFile(std::string_view fileName, std::string_view bytes) {
    farsail::engine::Log::Info(fileName);
    fs::path file(fileName);
    std::error_code error;
    // A bare file name has no parent path, so no folder is created for it.
    if (file.has_parent_path() && !fs::exists(file.parent_path(), error)) {
        fs::create_directories(file.parent_path(), error);
        farsail::engine::Log::Info("createFile:" + std::string(fileName));
    }
    if (farsail::Result<void> written = farsail::WriteFileAtomic(file, bytes); !written) {
        farsail::engine::Log::Error("SaveFile: " + written.error());
    }
}

namespace {

// Depth-first: sub-folders first (skipping ".svn" and ".meta"), then the files (skipping ".meta").
void ListFiles(const fs::path& folder, std::vector<std::string>& out) {
    std::error_code error;
    std::vector<fs::path> folders;
    std::vector<fs::path> files;
    // A folder that can't be opened yields an end iterator, so it adds no files and the listing
    // goes on.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        // This is the whole path, so the ".svn" and ".meta" tests also see the names of parent
        // folders.
        std::string name = Slashes(entry.path().string());
        if (entry.is_directory(error)) {
            if (!Contains(name, ".svn") && !Contains(name, ".meta")) {
                folders.push_back(entry.path());
            }
        } else if (!Contains(name, ".meta")) {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order; sorting makes the result repeatable.
    std::sort(folders.begin(), folders.end());
    std::sort(files.begin(), files.end());
    for (const auto& sub : folders) {
        ListFiles(sub, out);
    }
    for (const auto& file : files) {
        out.push_back(Slashes(file.string()));
    }
}

}  // namespace

std::vector<std::string> StringTool::GetAllFileNameNoToLower(std::string_view path,
                                                             std::string_view searchPattern) {
    farsail::engine::Log::Info(path);
    std::vector<std::string> all;
    ListFiles(fs::path(Slashes(path)), all);
    std::vector<std::string> out;
    for (std::string& file : all) {
        // The pattern is a plain substring of the whole path, not a wildcard, and an empty one
        // keeps all the files.
        if (Contains(file, searchPattern)) {
            out.push_back(std::move(file));
        }
    }
    return out;
}

std::vector<std::string> StringTool::GetNoHaveFilePathsIn(std::string_view pathB, std::string_view pathA) {
    std::vector<std::string> inB = GetAllFileNameNoToLower(pathB, ".prefab");
    std::unordered_set<std::string> mapped;
    for (const std::string& file : GetAllFileNameNoToLower(pathA, ".prefab")) {
        // Each file under pathA is renamed to where it would lie under pathB, so what remains of
        // pathB's files has no counterpart in pathA. Listed paths use '/', so pathA must be
        // written that way too or nothing is replaced.
        mapped.insert(ReplaceAll(file, pathA, pathB));
    }
    std::vector<std::string> out;
    for (std::string& file : inB) {
        if (!mapped.contains(file)) {
            out.push_back(std::move(file));
        }
    }
    return out;
}

// ---- character classes ----

bool StringTool::isChinese(char16_t str) {
    // Covers the ideographs 0x4E00 to 0x9FA5; Chinese punctuation such as the full-width comma
    // 0xFF0C is outside.
    return str >= 0x4E00 && str <= 0x9FA5;
}

bool StringTool::isHaveChinese(std::string_view str) {
    return FirstChineseIndex(str) != utf16::npos;
}

std::string StringTool::GetChinese(std::string_view str) {
    size_t at = FirstChineseIndex(str);
    // Returns everything from the first Chinese character on, later Latin text included: "btn按钮2"
    // gives "按钮2".
    return at == utf16::npos ? std::string() : utf16::Substring(str, at);
}

std::string StringTool::CutChinese(std::string_view str) {
    size_t at = FirstChineseIndex(str);
    // The part before the first Chinese character, "btn" for "btn按钮2". Text without Chinese gives
    // an empty string, not the text itself.
    return at == utf16::npos ? std::string() : utf16::Substring(str, 0, at);
}

bool StringTool::IsHan(std::string_view content) {
    bool found = false;
    utf16::ForEachUnit(content,
                       [&](char16_t unit, size_t) { found = found || (unit >= 0xAC00 && unit <= 0xD7FF); });
    return found;
}

bool StringTool::IsInt(farsail::NullableText value) {
    if (!value || value->empty()) {
        return false;
    }
    std::string_view digits = *value;
    // One leading sign is allowed. Only the form is checked, so a number too long for an int
    // passes as well.
    if (digits[0] == '+' || digits[0] == '-') {
        digits.remove_prefix(1);
    }
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool StringTool::IsNum(farsail::NullableText value) {
    // The first digit must be 1 to 9, so "0", "012" and "-5" are all refused.
    if (!value || value->empty() || (*value)[0] < '1' || (*value)[0] > '9') {
        return false;
    }
    return std::all_of(value->begin(), value->end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string StringTool::RemoveNum(std::string_view str) {
    std::string out;
    // Going byte by byte works for UTF-8, because bytes of multi-byte characters never equal an
    // ASCII digit.
    for (char c : str) {
        if (c < '0' || c > '9') {
            out.push_back(c);
        }
    }
    return out;
}

std::string StringTool::GetNum(std::string_view str) {
    std::string out;
    // Digits from separate places run together: "Lv12-3" gives "123".
    for (char c : str) {
        if (c >= '0' && c <= '9') {
            out.push_back(c);
        }
    }
    return out;
}

// ---- white space, line breaks, brackets ----

std::string StringTool::ChangeSpace(std::string_view value) {
    // English text keeps its blanks; in other languages the first two blank characters are both
    // replaced by the third.
    if (Config::language == Language::English) {
        return std::string(value);
    }
    std::string noBreak = SeparatorUtf8(blank_space_3);
    return ReplaceAll(ReplaceAll(value, SeparatorUtf8(blank_space_1), noBreak), SeparatorUtf8(blank_space_2),
                      noBreak);
}

std::string StringTool::ChangeSpaceFlag(std::string_view str) {
    return ReplaceAll(str, " ", "♣");
}

std::string StringTool::ChangeLineN(std::string_view str) {
    // The order matters: the two characters "/n" first become a line break, then each break is
    // doubled, so breaks from either source end up as two.
    return ReplaceAll(ReplaceAll(str, "/n", "\n"), "\n", "\n\n");
}

std::string StringTool::AddKuoHao(std::string_view str) {
    return "【" + std::string(str) + "】";
}

// ---- marker substrings, digest ----

std::string StringTool::SubstringSingle(std::string_view source, std::string_view startStr,
                                        std::string_view endStr) {
    std::vector<std::string> found = MarkedMatches(source, startStr, endStr, true);
    // An empty result can mean no match or nothing between the markers.
    return found.empty() ? std::string() : std::move(found[0]);
}

std::vector<std::string> StringTool::SubstringMultiple(std::string_view source, std::string_view startStr,
                                                       std::string_view endStr) {
    return MarkedMatches(source, startStr, endStr, false);
}

std::string StringTool::MD5(std::string_view msg) {
    return farsail::Md5Hex(msg);
}
