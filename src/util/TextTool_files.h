#pragma once
// The text-file and digest members of TextTool: whole files in UTF-8, files line
// by line, gzip reply bodies and MD5 digests. TextTool takes them over by deriving
// from TextToolFiles. Stateless; runs on the caller's thread.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Limits.h"
#include "platform/base/Result.h"

namespace farsail {

class WebRequest;

class TextToolFiles {
public:
    // Replaces the whole file by `myString` in UTF-8 without a byte-order mark, creating
    // missing folders; invalid UTF-8 (an unpaired surrogate) is written as U+FFFD.
    // The file is replaced atomically: on failure the old content stays.
    [[nodiscard]] static Result<void> WriteByUTF8(const std::string& path, std::string_view myString);
    // WriteByUTF8 on <dataFolder>/<tablePath><path>.txt.
    [[nodiscard]] static Result<void> WriteByUTF8ByTablePath(const std::string& path,
                                                             std::string_view myString);
    // Whole file decoded as UTF-8 (a leading byte-order mark dropped), white space trimmed
    // at both ends; a missing file logs "路径不存在:<path>" and gives the empty text.
    static std::string ReadByUTF8(const std::string& path);
    [[nodiscard]] static Result<std::string> ReadText(const std::string& path);
    // Calls StrEvent once per line, without its terminator ("\n", "\r" or "\r\n");
    // a final line break adds no empty line.
    [[nodiscard]] static Result<void> ReadStringByLine(
        const std::string& fullpath, const std::function<void(const std::string&)>& StrEvent);
    // MD5 of the UTF-8 bytes as 32 upper-case hexadecimal digits.
    static std::string MD5Setting(std::string_view str);

    // Body text of a finished request: gunzipped (bounded by maxBytes) when its
    // "Content-Encoding" is gzip in any case and the device is not an iOS device,
    // otherwise the body as received; invalid UTF-8 mended to U+FFFD. A body that is not
    // valid gzip, or a text longer than maxBytes (after mending), is an error. The text
    // is decoded into room reserved from the size gzip states and handed back as it is
    // when it is clean UTF-8; one to mend is mended in one pass into room for exactly
    // the mended text, so at most one copy of at most maxBytes is held beside the body.
    [[nodiscard]] static Result<std::string> GzipToString(const WebRequest& res,
                                                          size_t maxBytes = limits::kMaxInflateBytes);
    // The same over a reply's "Content-Encoding" value (nothing: none came) and body;
    // `url` names the reply in errors.
    [[nodiscard]] static Result<std::string> GzipToString(const std::optional<std::string>& encoding,
                                                          std::string_view body, std::string_view url,
                                                          size_t maxBytes = limits::kMaxInflateBytes);
};

}  // namespace farsail
