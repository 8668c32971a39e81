#include "platform/base/Compression.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>

namespace farsail {

namespace {

// Deflate never shrinks data by more than this factor.
constexpr size_t kMaxDeflateRatio = 1032;

// The room to reserve for the output, so a large one is not grown by doubling (which
// holds the old copy beside the new): the size a gzip member states in its last four
// bytes (modulo 2^32), trusted only as far as the cap and the deflate ratio allow; 0
// for the other formats or a stream too short to carry it.
size_t OutputHint(std::string_view compressed, size_t maxBytes, InflateFormat format) {
    const bool gzip =
        format == InflateFormat::Gzip || (format == InflateFormat::Auto && compressed.size() >= 2 &&
                                          static_cast<unsigned char>(compressed[0]) == 0x1f &&
                                          static_cast<unsigned char>(compressed[1]) == 0x8b);
    if (!gzip || compressed.size() < 18) {
        return 0;
    }
    const auto byte = [&](size_t i) {
        return static_cast<uint32_t>(static_cast<unsigned char>(compressed[i]));
    };
    const size_t n = compressed.size();
    const size_t stated = byte(n - 4) | (byte(n - 3) << 8) | (byte(n - 2) << 16) | (byte(n - 1) << 24);
    const size_t plausible =
        compressed.size() > SIZE_MAX / kMaxDeflateRatio ? SIZE_MAX : compressed.size() * kMaxDeflateRatio;
    return std::min({stated, maxBytes, plausible});
}

}  // namespace

Result<std::string> Inflate(std::string_view compressed, size_t maxBytes, InflateFormat format) {
    z_stream stream{};
    int windowBits = 15 + 32;  // auto-detect gzip or zlib
    if (format == InflateFormat::Gzip) {
        windowBits = 15 + 16;
    } else if (format == InflateFormat::Zlib) {
        windowBits = 15;
    } else if (format == InflateFormat::Raw) {
        windowBits = -15;
    }
    if (inflateInit2(&stream, windowBits) != Z_OK) {
        return Error{"inflate: cannot start the decoder"};
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());

    std::string out;
    out.reserve(OutputHint(compressed, maxBytes, format));
    char chunk[64 * 1024];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof(chunk);
        rc = inflate(&stream, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            std::string why =
                stream.msg ? stream.msg : (rc == Z_BUF_ERROR ? "truncated data" : "corrupt data");
            inflateEnd(&stream);
            return Error{"inflate: " + why};
        }
        size_t produced = sizeof(chunk) - stream.avail_out;
        if (out.size() + produced > maxBytes) {
            inflateEnd(&stream);
            return Error{"inflate: output exceeds the limit of " + std::to_string(maxBytes) + " bytes"};
        }
        out.append(chunk, produced);
        if (rc == Z_OK && produced == 0 && stream.avail_in == 0) {
            inflateEnd(&stream);
            return Error{"inflate: truncated data"};
        }
    }
    inflateEnd(&stream);
    return out;
}

namespace {

// One deflate pass over all of `bytes`; windowBits picks the wrapper (15 zlib, 15 + 16 gzip).
std::string Deflate(std::string_view bytes, int level, int windowBits) {
    z_stream stream{};
    deflateInit2(&stream, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    char chunk[64 * 1024];
    int rc = Z_OK;
    do {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof(chunk);
        rc = deflate(&stream, Z_FINISH);
        out.append(chunk, sizeof(chunk) - stream.avail_out);
    } while (rc == Z_OK);
    deflateEnd(&stream);
    return out;
}

}  // namespace

std::string GzipCompress(std::string_view bytes) {
    return Deflate(bytes, Z_DEFAULT_COMPRESSION, 15 + 16);
}

std::string ZlibCompress(std::string_view bytes) {
    return Deflate(bytes, Z_DEFAULT_COMPRESSION, 15);
}

}  // namespace farsail
