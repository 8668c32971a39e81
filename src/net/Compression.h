#pragma once
// Compression: zlib (RFC 1950) compression and decompression of bytes and of
// streams. The stream forms read their source in steps of 2000 bytes (CopyStream)
// and return a new in-memory stream positioned at its start. Decompression is
// bounded by the inflate cap (platform/base/Limits.h) and fails for data that is not zlib.
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/base/Result.h"

class Compression {
public:
    static std::string compressBytes(std::string_view sourceByte);
    [[nodiscard]] static farsail::Result<std::string> deCompressBytes(std::string_view sourceByte);

    static std::unique_ptr<std::stringstream> compressStream(std::istream& sourceStream);
    [[nodiscard]] static farsail::Result<std::unique_ptr<std::stringstream>> deCompressStream(
        std::istream& sourceStream);

    // Copies `input` to its end into `output`, up to 2000 bytes at a time, then flushes `output`.
    static void CopyStream(std::istream& input, std::ostream& output);
};
