// [files] Text and file helpers. Caller paths are resolved under their base folder
// with SafeJoin; reading never creates anything.
#include <fstream>
#include <sstream>
#include "platform/base/PlatformService.h"

#include "boot/ConfigHost.h"
#include "platform/base/FileUtil.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/Utf16.h"
#include "platform/engine/Log.h"
#include "util/GameTools.h"
#include "util/StringTool.h"

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

}  // namespace

std::string GameTools::ChangeNumToStr(uint64_t num) {
    return StringTool::ChangeNum(num);
}

// No value, empty text and text that Trim reduces to nothing all count as empty.
bool GameTools::StringIsEmptyOrNull(std::optional<std::string_view> data) {
    return !data.has_value() || StringTool::Trim(*data).empty();
}

// "a/b/c" gives "c", text without a slash comes back whole, and "a/" gives empty text. Backslashes
// do not separate.
std::string GameTools::GetLastPathName(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string GameTools::RemoveLast(std::string_view data) {
    assert(!data.empty() && "RemoveLast of the empty text");
    // Counts UTF-16 units, not bytes, so "ab字" becomes "ab" although its last character takes
    // three bytes. Where asserts are compiled out, empty input comes back empty.
    size_t units = farsail::utf16::Length(data);
    return units == 0 ? std::string() : farsail::utf16::Substring(data, 0, units - 1);
}

// "role/login" becomes "Role_login": each slash turns into an underscore, and just the first
// character is raised, if it is an ASCII lowercase letter.
std::string GameTools::ProtoPathToEnumStr(std::string_view path) {
    assert(!path.empty() && "ProtoPathToEnumStr of the empty text");
    std::string out(path);
    std::replace(out.begin(), out.end(), '/', '_');
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') {
        out[0] = static_cast<char>(out[0] - 'a' + 'A');
    }
    return out;
}

std::string GameTools::GetBundlePath(std::string_view str) {
    std::string out(str);
    for (char& c : out) {
        // Compares ASCII letters only, so the bytes of multi-byte UTF-8 characters pass unchanged.
        // "UI\Main" becomes "ui/main".
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        } else if (c == '\\') {
            c = '/';
        }
    }
    return out;
}

void GameTools::LogKey(const std::string& key) {
    farsail::engine::Log::Info(key);
}

std::string GameTools::FormatKey(int32_t key) {
    return farsail::Format(key);
}

std::string GameTools::FormatKey(int64_t key) {
    return farsail::Format(key);
}

std::string GameTools::FormatKey(uint32_t key) {
    return farsail::Format(key);
}

std::string GameTools::CachePlayerDataPath() {
    return farsail::PlatformService<farsail::boot::ConfigHost>::Get().PersistentDataPath();
}

// Empty text can mean a rejected path, a missing file, a failed read or an empty file. A missing
// file is not logged, as it is an ordinary case; a rejected path and a failed read are.
std::string GameTools::LoadDataByFile(std::string_view path) {
    auto file = farsail::SafeJoin(CachePlayerDataPath(), path);
    if (!file) {
        farsail::engine::Log::Error("LoadDataByFile: " + file.error());
        return {};
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*file, ec)) {
        return {};
    }
    auto bytes = farsail::ReadFileBytes(*file);
    if (!bytes) {
        farsail::engine::Log::Error("LoadDataByFile: " + bytes.error());
        return {};
    }
    // This view points into bytes, which must stay alive until the loop below has copied the text.
    std::string_view text = *bytes;
    if (text.starts_with(kBom)) {
        text.remove_prefix(kBom.size());
    }
    // Line ends "\r\n", "\r" and "\n" each become "\n"; every line, the last too, ends with one.
    std::string out;
    // Line ends keep their length or shrink, so the text grows by one byte at most, for a last
    // line without an end.
    out.reserve(text.size() + 1);
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text.find_first_of("\r\n", i);
        if (end == std::string_view::npos) {
            out.append(text.substr(i));
            out.push_back('\n');
            break;
        }
        out.append(text.substr(i, end - i));
        out.push_back('\n');
        // Steps over "\r\n" as one line end, otherwise "a\r\nb" would gain a blank line. It gives
        // "a\nb\n".
        i = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return farsail::utf16::ToUtf8(farsail::utf16::FromUtf8(out));
}

// Adds a byte order mark in front and a newline behind. LoadDataByFile strips the mark but keeps
// the newline, so "hi" reads back as "hi\n". The path is used as given; WriteToCacheFile is the
// form that confines it to the player data folder.
farsail::Result<void> GameTools::WriteByUTF8(const std::string& path, std::string_view myString) {
    std::string bytes(kBom);
    bytes += farsail::utf16::ToUtf8(farsail::utf16::FromUtf8(myString));
    bytes.push_back('\n');
    return farsail::WriteFileAtomic(path, bytes);
}

farsail::Result<void> GameTools::WriteToCacheFile(std::string_view path, std::string_view myString) {
    auto file = farsail::SafeJoin(CachePlayerDataPath(), path);
    if (!file) {
        return farsail::Error{"WriteToCacheFile: " + file.error()};
    }
    return WriteByUTF8(file->string(), myString);
}

std::vector<uint8_t> GameTools::SerializeStr(std::string_view /*str*/) {
    static constexpr std::string_view kText = "字符串";
    return std::vector<uint8_t>(kText.begin(), kText.end());
}
