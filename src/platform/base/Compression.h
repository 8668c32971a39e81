#pragma once
// Bounded inflate of gzip and zlib data (the format is detected from the header),
// and the matching deflate.
// Output larger than the cap is refused with a clear error instead of filling memory.
#include <string>
#include <string_view>

#include "platform/base/Limits.h"
#include "platform/base/Result.h"

namespace farsail {

enum class InflateFormat { Auto, Gzip, Zlib, Raw };

Result<std::string> Inflate(std::string_view compressed, size_t maxBytes = limits::kMaxInflateBytes,
                            InflateFormat format = InflateFormat::Auto);

// gzip of the bytes (used by tests and by uploads that send compressed bodies).
std::string GzipCompress(std::string_view bytes);
// zlib (RFC 1950) of the bytes at the default compression level.
std::string ZlibCompress(std::string_view bytes);

}  // namespace farsail
