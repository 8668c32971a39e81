/*
 * Offers zlib packing and unpacking for streams and for byte strings on top of the platform
 * functions. The stream forms read their whole source into memory first and return a new in-memory
 * stream. deCompressBytes runs through deCompressStream, so both share one size limit and one
 * error text.
 */
#include "net/Compression.h"

#include "platform/base/Compression.h"

namespace {

constexpr std::streamsize kCopyStep = 2000;

std::string ReadAll(std::istream& source) {
    std::ostringstream collected;
    Compression::CopyStream(source, collected);
    return std::move(collected).str();
}

std::unique_ptr<std::stringstream> InMemory(std::string bytes) {
    return std::make_unique<std::stringstream>(std::move(bytes),
                                               std::ios::in | std::ios::out | std::ios::binary);
}

}  // namespace

void Compression::CopyStream(std::istream& input, std::ostream& output) {
    char buffer[kCopyStep];
    // A short last read fails but still leaves its bytes in the buffer, hence the gcount test:
    // 4500 bytes are written as 2000, 2000 and 500.
    while (input.read(buffer, kCopyStep) || input.gcount() > 0) {
        output.write(buffer, input.gcount());
    }
    output.flush();
}

std::unique_ptr<std::stringstream> Compression::compressStream(std::istream& sourceStream) {
    return InMemory(farsail::ZlibCompress(ReadAll(sourceStream)));
}

farsail::Result<std::unique_ptr<std::stringstream>> Compression::deCompressStream(
    std::istream& sourceStream) {
    farsail::Result<std::string> inflated = farsail::Inflate(
        ReadAll(sourceStream), farsail::limits::kMaxInflateBytes, farsail::InflateFormat::Zlib);
    if (!inflated) {
        return farsail::Error{"zlib: " + inflated.error()};
    }
    return InMemory(std::move(*inflated));
}

std::string Compression::compressBytes(std::string_view sourceByte) {
    return farsail::ZlibCompress(sourceByte);
}

farsail::Result<std::string> Compression::deCompressBytes(std::string_view sourceByte) {
    std::istringstream source{std::string(sourceByte)};
    auto stream = deCompressStream(source);
    if (!stream) {
        return farsail::Error{stream.error()};
    }
    // The first star opens the Result, the second the stream pointer.
    return std::move(**stream).str();
}
