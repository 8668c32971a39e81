#pragma once
// Textures, sprites and the frame the screen capture reads.
//
// A texture keeps its pixels in memory, row 0 at the bottom (as the renderer and the
// screen count), in RGBA32 or RGB24. PNG and JPEG bytes are decoded and encoded here
// (libpng, libjpeg-turbo); images wider or taller than limits::kMaxTextureSide, or with more
// than limits::kMaxTexturePixels pixels (platform/base/Limits.h), are refused as bad data.
//
// The headless frame is a pixel buffer of the screen size (AppFacts screenWidth x
// screenHeight), black until something draws into it. Nothing renders in the headless
// engine; render hooks and tests may paint it to prove what a capture reads.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Limits.h"
#include "platform/base/Result.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Math.h"

namespace farsail::engine {

enum class TextureFormat { RGBA32, RGB24 };

class Texture2D : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Texture;
    // A new texture is transparent black. Precondition: 0 <= sides <= limits::kMaxTextureSide.
    Texture2D(int width = 2, int height = 2, TextureFormat format = TextureFormat::RGBA32);
    AssetKind Kind() const override { return kKind; }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    TextureFormat Format() const { return m_format; }

    // Replaces size, format and pixels with the decoded PNG (RGBA32) or JPEG (RGB24).
    // Bad bytes leave the texture as it was.
    Result<void> LoadImage(std::string_view bytes);
    std::string EncodeToPNG() const;
    // quality 1..100
    std::string EncodeToJPG(int quality = 75) const;

    // Coordinates outside the texture are clamped to its edge for reads and ignored for writes.
    Color32 GetPixel32(int x, int y) const;
    void SetPixel32(int x, int y, Color32 c);
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    // Copies `source` of the frame (pixels, bottom-left origin, truncated to whole
    // pixels and clipped to the frame) to (destX, destY) of this texture.
    void ReadPixels(Rect source, int destX, int destY);
    // Uploads the pixels; headless, it only counts.
    void Apply() { ++m_applyCount; }
    int ApplyCount() const { return m_applyCount; }
    // Resizes and clears to transparent black.
    void Reinitialize(int width, int height, TextureFormat format);

    // Tightly packed rows, bottom row first.
    const std::vector<uint8_t>& RawData() const { return m_pixels; }
    int BytesPerPixel() const { return m_format == TextureFormat::RGBA32 ? 4 : 3; }

private:
    int m_width;
    int m_height;
    TextureFormat m_format;
    std::vector<uint8_t> m_pixels;
    int m_applyCount = 0;
};

// A rectangle of a texture with a pivot (0..1 of the rectangle).
class Sprite : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Sprite;
    AssetKind Kind() const override { return kKind; }
    // A sprite of the current engine; the rectangle is clipped to the texture.
    static Sprite* Create(Texture2D* texture, Rect rect, Vec2 pivot = {0.5f, 0.5f}, std::string name = {});

    Texture2D* GetTexture() const { return m_texture.Get(); }
    Rect GetRect() const { return m_rect; }
    Vec2 Pivot() const { return m_pivot; }

private:
    Ref<Texture2D> m_texture;
    Rect m_rect;
    Vec2 m_pivot{0.5f, 0.5f};
};

// The frame the screen shows; sized to the current engine's screen on each access.
class FrameBuffer {
public:
    static int Width();
    static int Height();
    // RGB24, bottom row first.
    static std::vector<uint8_t>& Pixels();
    static void Paint(int x, int y, Color32 c);
};

// Reads `rect` of the frame into a new RGB24 texture of the current engine (sides
// truncated to whole pixels) and applies it.
Texture2D* CaptureScreenRect(Rect rect);

}  // namespace farsail::engine
