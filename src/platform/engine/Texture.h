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
// How texture coordinates outside 0..1 read: clamped to the edge or repeating.
enum class TextureWrapMode { Clamp, Repeat };

// Pixels in memory (see the top of this file); bundle textures, built-in images and run-time ones alike.
class Texture2D : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Texture;
    // A new texture is transparent black. Precondition: 0 <= sides <= limits::kMaxTextureSide.
    Texture2D(int width = 2, int height = 2, TextureFormat format = TextureFormat::RGBA32);
    AssetKind Kind() const override { return kKind; }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    TextureFormat Format() const { return m_format; }
    // Clamp unless set; tiled images repeat a repeating texture instead of adding tiles.
    TextureWrapMode WrapMode() const { return m_wrapMode; }
    void SetWrapMode(TextureWrapMode mode) { m_wrapMode = mode; }

    // Replaces size, format and pixels with the decoded PNG (RGBA32) or JPEG (RGB24).
    // Bad bytes leave the texture as it was.
    Result<void> LoadImage(std::string_view bytes);
    // PNG bytes of the pixels; empty for an empty texture.
    std::string EncodeToPNG() const;
    // quality 1..100
    std::string EncodeToJPG(int quality = 75) const;

    // Coordinates outside the texture are clamped to its edge for reads and ignored for writes.
    Color32 GetPixel32(int x, int y) const;
    void SetPixel32(int x, int y, Color32 c);
    // GetPixel32 / SetPixel32 in 0..1 components (written values rounded to bytes).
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
    TextureWrapMode m_wrapMode = TextureWrapMode::Clamp;
    std::vector<uint8_t> m_pixels;
    int m_applyCount = 0;
};

// A rectangle of a texture in pixels with a pivot (0..1 of the rectangle), optional
// borders (the nine-slice margins) and padding (transparent margins trimmed when packed
// into an atlas). Its outer texture coordinates cover the whole rectangle, the inner
// ones the part inside the borders. Bundle sprites, built-in sprites and the sprites
// game code makes are all of this kind; interface images show them.
class Sprite : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Sprite;
    AssetKind Kind() const override { return kKind; }
    // A sprite of the current engine; the rectangle is clipped to the texture. border is
    // left, bottom, right, top in pixels.
    static Sprite* Create(Texture2D* texture, Rect rect, Vec2 pivot = {0.5f, 0.5f}, std::string name = {},
                          Vec4 border = {}, float pixelsPerUnit = 100);

    Texture2D* GetTexture() const { return m_texture.Get(); }
    // Pixels in the texture.
    Rect GetRect() const { return m_rect; }
    Vec2 Pivot() const { return m_pivot; }
    // Left, bottom, right, top, pixels.
    Vec4 Border() const { return m_border; }
    bool HasBorder() const {
        return m_border.x != 0 || m_border.y != 0 || m_border.z != 0 || m_border.w != 0;
    }
    // Left, bottom, right, top texture coordinates of the rectangle, and of its part inside the borders.
    Vec4 OuterUV() const { return m_outerUV; }
    Vec4 InnerUV() const { return m_innerUV; }
    float PixelsPerUnit() const { return m_pixelsPerUnit; }

    // Left, bottom, right, top pixels trimmed by an atlas packer; zero unless packed.
    Vec4 padding;
    // Part of an atlas (tiled images then add tiles instead of repeating the texture).
    bool packed = false;

private:
    Ref<Texture2D> m_texture;
    Rect m_rect;
    Vec2 m_pivot{0.5f, 0.5f};
    Vec4 m_border;
    Vec4 m_outerUV;
    Vec4 m_innerUV;
    float m_pixelsPerUnit = 100;
};

// The frame the screen shows; sized to the current engine's screen on each access.
class FrameBuffer {
public:
    static int Width();
    static int Height();
    // RGB24, bottom row first.
    static std::vector<uint8_t>& Pixels();
    // Writes one pixel (its alpha dropped); outside the frame nothing.
    static void Paint(int x, int y, Color32 c);
};

// Reads `rect` of the frame into a new RGB24 texture of the current engine (sides
// truncated to whole pixels) and applies it.
Texture2D* CaptureScreenRect(Rect rect);

}  // namespace farsail::engine
