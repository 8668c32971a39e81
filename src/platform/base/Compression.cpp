#include "platform/base/Compression.h"

#include <zlib.h>

namespace farsail {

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
    char chunk[64 * 1024];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof(chunk);
        rc = inflate(&stream, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            std::string why = stream.msg ? stream.msg : (rc == Z_BUF_ERROR ? "truncated data" : "corrupt data");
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
