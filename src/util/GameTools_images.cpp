// [files] Sprite and texture helpers.

#include <algorithm>

#include "platform/base/Base64.h"
#include "platform/base/FileUtil.h"
#include "platform/base/Limits.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Log.h"
#include "platform/engine/Texture.h"
#include "util/GameTools.h"

farsail::engine::Sprite* GameTools::GetSprite(farsail::engine::Texture2D* texture) {
    if (texture == nullptr) {
        return nullptr;
    }
    // The sprite covers the whole texture, with its pivot at the centre, and takes the texture's
    // name.
    farsail::engine::Rect whole{0, 0, static_cast<float>(texture->Width()),
                                static_cast<float>(texture->Height())};
    return farsail::engine::Sprite::Create(texture, whole, {0.5f, 0.5f}, texture->Name());
}

// The bytes go straight to LoadImage, with no Base64 step here. When they do not decode, the error
// is logged and the texture is still returned, so a non-null result does not prove that the image
// loaded.
farsail::engine::Texture2D* GameTools::Base64ToTexture2d(std::string_view bytes, int32_t width,
                                                         int32_t height) {
    // The start size within the texture limits (an empty texture beyond the pixel limit).
    auto side = [](int32_t v) {
        return std::clamp(v, int32_t{0}, int32_t{farsail::limits::kMaxTextureSide});
    };
    int32_t w = side(width);
    int32_t h = side(height);
    // The product is taken in 64 bits because two large sides could overflow 32. Negative sides
    // are already 0 here, and an oversized pair becomes 0 by 0 instead of being scaled down.
    if (int64_t{w} * h > farsail::limits::kMaxTexturePixels) {
        w = h = 0;
    }
    auto* texture = farsail::engine::NewAsset<farsail::engine::Texture2D>("", w, h);
    farsail::Result<void> loaded = texture->LoadImage(bytes);
    if (!loaded.ok()) {
        farsail::engine::Log::Error(
            "Base64ToTexture2d: " + farsail::Format(static_cast<uint64_t>(bytes.size())) +
            " bytes do not decode: " + loaded.error());
    }
    return texture;
}

farsail::engine::Sprite* GameTools::GetSprite(std::string_view bytes, int32_t width, int32_t height) {
    return GetSprite(Base64ToTexture2d(bytes, width, height));
}

// Encodes the file's bytes as they are, without decoding the image, so the result keeps the file's
// own format.
farsail::Result<std::string> GameTools::Texture2dToBase64(const std::string& texture2d_path) {
    auto bytes = farsail::ReadFileBytes(texture2d_path);
    if (!bytes) {
        return farsail::Error{"Texture2dToBase64: " + bytes.error()};
    }
    return farsail::Base64Encode(*bytes);
}
