// [files] whole-file reads and writes, line reads, gzip reply bodies, MD5 digests.
#include "util/TextTool_files.h"

#include "platform/base/Digest.h"

#include <filesystem>

#include "boot/Config.h"
#include "platform/base/Compression.h"
#include "platform/base/FileUtil.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/Redact.h"
#include "platform/base/Utf16.h"
#include "platform/base/WebRequest.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "scene/SceneMainData.h"
#include "util/StringTool.h"

namespace farsail {
namespace {

// The world scene's iOS flag, or an engine that runs on an iPhone.
bool IsIosDevice() {
    if (SceneMainData::isIos) {
        return true;
    }
    engine::Engine* e = engine::Engine::Current();
    return e != nullptr && e->App().platform == engine::Platform::IPhone;
}
std::string DataFolder() {
    engine::Engine* e = engine::Engine::Current();
    return e != nullptr ? e->App().dataPath : std::filesystem::current_path().string();
}

// UTF-8 as the runtime's decoder sees it: invalid bytes and lone surrogates -> U+FFFD.
std::string Sanitize(std::string_view bytes) {
    return utf16::MendUtf8(bytes);
}

// A reply's text as valid UTF-8, held to maxBytes: a text that is clean is handed on as
// it is (`owned`, when the caller gives its bytes up, without a copy); one to mend is
// mended into room for exactly its result, refused before any room is taken when that
// result would be longer than the cap.
Result<std::string> MendReply(std::string_view bytes, std::string* owned, std::string_view url,
                              size_t maxBytes) {
    const utf16::Utf8Mend measured = utf16::MeasureMend(bytes);
    if (measured.bytes > maxBytes) {
        return Error{"reply of " + Redact(url) + ": its text is " +
                     Format(static_cast<uint64_t>(measured.bytes)) + " bytes, more than the limit of " +
                     Format(static_cast<uint64_t>(maxBytes))};
    }
    if (measured.replaced == 0 && owned != nullptr) {
        return std::move(*owned);
    }
    return utf16::MendUtf8(bytes, measured);
}

std::string_view DropBom(std::string_view text) {
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF) {
        text.remove_prefix(3);
    }
    return text;
}

}  // namespace

Result<void> TextToolFiles::WriteByUTF8(const std::string& path, std::string_view myString) {
    return WriteFileAtomic(path, Sanitize(myString));
}

Result<void> TextToolFiles::WriteByUTF8ByTablePath(const std::string& path, std::string_view myString) {
    return WriteByUTF8(DataFolder() + "/" + Config::TablePath() + path + ".txt", myString);
}

Result<std::string> TextToolFiles::ReadText(const std::string& path) {
    return ReadFileBytes(path);
}

std::string TextToolFiles::ReadByUTF8(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        engine::Log::Info("路径不存在:" + path);
        return {};
    }
    auto bytes = ReadText(path);
    if (!bytes) {
        engine::Log::Info("路径不存在:" + path);
        return {};
    }
    return StringTool::Trim(Sanitize(DropBom(*bytes)));
}

Result<void> TextToolFiles::ReadStringByLine(const std::string& fullpath,
                                             const std::function<void(const std::string&)>& StrEvent) {
    auto bytes = ReadText(fullpath);
    if (!bytes) {
        return Error{bytes.error()};
    }
    std::string text = Sanitize(DropBom(*bytes));
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\n' || c == '\r') {
            StrEvent(text.substr(start, i - start));
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) {
        StrEvent(text.substr(start));
    }
    return Ok();
}

std::string TextToolFiles::MD5Setting(std::string_view str) {
    return farsail::Md5Hex(str, farsail::HexCase::Upper);
}

Result<std::string> TextToolFiles::GzipToString(const WebRequest& res, size_t maxBytes) {
    return GzipToString(res.GetResponseHeader("Content-Encoding"), res.Data(), res.Url(), maxBytes);
}

Result<std::string> TextToolFiles::GzipToString(const std::optional<std::string>& encoding,
                                                std::string_view body, std::string_view url,
                                                size_t maxBytes) {
    std::string lower = encoding.value_or("");
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    if (!encoding || lower != "gzip" || IsIosDevice()) {
        return MendReply(body, nullptr, url, maxBytes);
    }
    auto inflated = Inflate(body, maxBytes, InflateFormat::Gzip);
    if (!inflated) {
        return Error{"reply of " + Redact(url) + ": " + inflated.error()};
    }
    // Decoded into one reserved text, which becomes the result unless it must be mended.
    return MendReply(*inflated, &*inflated, url, maxBytes);
}

}  // namespace farsail
