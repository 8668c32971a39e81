/*
 * Moves serialised assets and XML between memory and disk, and reports file errors as Result
 * values. The templates in the header do the encoding and decoding and call down into these
 * untyped functions. A checked save runs encode, then CheckRoundTrip through the scratch file, and
 * writes the target last. Asset and XML loads both go through ReadAssetFile, which applies the
 * size limit.
 */
#include "util/SerializeHelper1.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "boot/ConfigHost.h"
#include "platform/base/FileUtil.h"
#include "platform/base/Limits.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/PlatformService.h"

namespace fs = std::filesystem;

namespace {

std::string CountText(uint64_t value) {
    return farsail::Format(value);
}

}  // namespace

// Success means that the file was opened and callback returned. The stream's state is not looked
// at afterwards, so callback has to keep track of its own read errors.
farsail::Result<void> StreamHelper1::ReadFileStream(const std::string& path,
                                                    const std::function<void(std::istream&)>& callback) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        return farsail::Error{"no file " + path};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return farsail::Error{"cannot open " + path};
    }
    callback(in);
    return farsail::Ok();
}

farsail::Result<void> StreamHelper1::WriteMemoryStream(const std::string& path, std::string_view bytes) {
    return farsail::WriteFileAtomic(path, bytes);
}

std::string SerializeHelper1::CachePath() {
    return farsail::PlatformService<farsail::boot::ConfigHost>::Get().DataPath() + "/Test/cache.bin";
}

std::string SerializeHelper1::XmlName(const std::string& name) {
    std::string out = name;
    for (std::string_view from : {std::string_view(".bin"), std::string_view(".bytes")}) {
        // The search goes on 4 characters further, behind the ".XML" just written. "a.bin.bytes"
        // becomes "a.XML.bytes" in the first pass and "a.XML.XML" in the second.
        for (size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + 4)) {
            out.replace(at, from.size(), ".XML");
        }
    }
    return out;
}

farsail::Result<std::string> SerializeHelper1::ReadAssetFile(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        return farsail::Error{"no file " + path};
    }
    uintmax_t size = fs::file_size(path, ec);
    // Test ec before size: on failure file_size returns the largest uintmax_t, which would be
    // reported as an asset over the limit.
    if (ec) {
        return farsail::Error{"cannot read " + path + ": " + ec.message()};
    }
    // Checked before the read, so an oversized file is not loaded into memory; a file of exactly
    // the limit passes.
    if (size > farsail::limits::kMaxAssetBytes) {
        return farsail::Error{path + ": " + CountText(size) + " bytes exceeds the asset limit"};
    }
    return farsail::ReadFileBytes(path);
}

farsail::Result<void> SerializeHelper1::WriteXml(const pugi::xml_document& doc, const std::string& path) {
    return farsail::WriteFileAtomic(path, [&](std::ostream& out) {
        doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
        // Hands the stream's state back, so that a failed write is not taken for a finished file.
        return static_cast<bool>(out);
    });
}

farsail::Result<void> SerializeHelper1::LoadXml(pugi::xml_document& doc, const std::string& path) {
    farsail::Result<std::string> bytes = ReadAssetFile(path);
    if (!bytes) {
        return farsail::Error{bytes.error()};
    }
    pugi::xml_parse_result parsed =
        doc.load_buffer(bytes->data(), bytes->size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        return farsail::Error{path + ": " + parsed.description() + " at offset " + CountText(parsed.offset)};
    }
    return farsail::Ok();
}

farsail::Result<void> SerializeHelper1::SaveChecked(
    const std::string& path, const std::function<std::string()>& encode,
    const std::function<farsail::Result<std::string>(std::string_view)>& reencode) {
    // The path of every save goes to the log, as an information line: a save is not an error.
    farsail::engine::Log::Info(path);
    std::string bytes;
    try {
        bytes = encode();
    } catch (const std::exception& e) {
        return farsail::Error{"cannot serialise for " + path + ": " + e.what()};
    }
    // This must come before the write below: a failed check returns here with the target
    // untouched.
    if (farsail::Result<void> check = CheckRoundTrip(bytes, reencode); !check) {
        return farsail::Error{"系列化失败:" + check.error()};
    }
    return StreamHelper1::WriteMemoryStream(path, bytes);
}

farsail::Result<void> SerializeHelper1::CheckRoundTrip(
    std::string_view bytes, const std::function<farsail::Result<std::string>(std::string_view)>& reencode) {
    // The lambda brings every failure to one place, where it is logged once before it is returned.
    farsail::Result<void> result = [&]() -> farsail::Result<void> {
        const std::string cache = CachePath();
        if (farsail::Result<void> w = StreamHelper1::WriteMemoryStream(cache, bytes); !w) {
            return w;
        }
        // Reading through ReadAssetFile applies the asset limit to saves too: bytes above it fail
        // the check.
        farsail::Result<std::string> read = ReadAssetFile(cache);
        if (!read) {
            return farsail::Error{read.error()};
        }
        farsail::Result<std::string> again = reencode(*read);
        if (!again) {
            return farsail::Error{cache + ": " + again.error()};
        }
        // Comparing bytes needs no equality on the asset type, but the encoder must give the same
        // bytes for the same content each time.
        if (*again != bytes) {
            return farsail::Error{"the object does not read back as it was written"};
        }
        return farsail::Ok();
    }();
    if (!result) {
        farsail::engine::Log::Info("系列化失败:" + result.error());
    }
    return result;
}
