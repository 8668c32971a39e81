// [files] Sprite and texture helpers.

#include "platform/engine/Log.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "util/Base64.h"
#include "util/FileUtil.h"
#include "util/GameTools.h"
#include "util/NumberFormat.h"

namespace {

struct ImageSize {
    int32_t width = 0;
    int32_t height = 0;
};

uint32_t BigEndian(std::string_view b, size_t at, size_t count) {
    uint32_t v = 0;
    for (size_t i = 0; i < count; ++i) {
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    }
    return v;
}

// Width and height from a PNG header or a JPEG frame header; nothing for other bytes.
std::optional<ImageSize> EncodedSize(std::string_view b) {
    constexpr std::string_view kPng = "\x89PNG\r\n\x1a\n";
    if (b.size() >= 24 && b.starts_with(kPng) && b.substr(12, 4) == "IHDR") {
        uint32_t w = BigEndian(b, 16, 4);
        uint32_t h = BigEndian(b, 20, 4);
        if (w == 0 || h == 0 || w > INT32_MAX || h > INT32_MAX) {
            return std::nullopt;
        }
        return ImageSize{static_cast<int32_t>(w), static_cast<int32_t>(h)};
    }
    if (b.size() < 4 || static_cast<unsigned char>(b[0]) != 0xFF ||
        static_cast<unsigned char>(b[1]) != 0xD8) {
        return std::nullopt;
    }
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (static_cast<unsigned char>(b[at]) != 0xFF) {
            return std::nullopt;
        }
        unsigned char marker = static_cast<unsigned char>(b[at + 1]);
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        uint32_t length = BigEndian(b, at + 2, 2);
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > b.size()) {
                return std::nullopt;
            }
            uint32_t h = BigEndian(b, at + 5, 2);
            uint32_t w = BigEndian(b, at + 7, 2);
            if (w == 0 || h == 0) {
                return std::nullopt;
            }
            return ImageSize{static_cast<int32_t>(w), static_cast<int32_t>(h)};
        }
        if (length < 2) {
            return std::nullopt;
        }
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::shared_ptr<farsail::engine::ui::Sprite> GameTools::GetSprite(
    std::shared_ptr<farsail::engine::ui::Texture> texture) {
    if (texture == nullptr) {
        return nullptr;
    }
    farsail::engine::Rect whole{0, 0, static_cast<float>(texture->width),
                                static_cast<float>(texture->height)};
    std::string name = texture->name;
    return farsail::engine::ui::Sprite::Create(std::move(name), std::move(texture), whole);
}

std::shared_ptr<farsail::engine::ui::Texture> GameTools::Base64ToTexture2d(std::string_view bytes,
                                                                           int32_t width, int32_t height) {
    auto texture = std::make_shared<farsail::engine::ui::Texture>();
    texture->width = width;
    texture->height = height;
    std::optional<ImageSize> size = EncodedSize(bytes);
    if (!size) {
        farsail::engine::Log::Error(
            "Base64ToTexture2d: " + farsail::Format(static_cast<uint64_t>(bytes.size())) +
            " bytes are no PNG or JPEG image");
        return texture;
    }
    texture->width = size->width;
    texture->height = size->height;
    return texture;
}

std::shared_ptr<farsail::engine::ui::Sprite> GameTools::GetSprite(std::string_view bytes, int32_t width,
                                                                  int32_t height) {
    return GetSprite(Base64ToTexture2d(bytes, width, height));
}

farsail::Result<std::string> GameTools::Texture2dToBase64(const std::string& texture2d_path) {
    auto bytes = farsail::ReadFileBytes(texture2d_path);
    if (!bytes) {
        return farsail::Error{"Texture2dToBase64: " + bytes.error()};
    }
    return farsail::Base64Encode(*bytes);
}
