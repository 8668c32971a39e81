/*
 * Turns PNG and JPEG bytes into bottom-up pixel arrays and back, derives sprite texture
 * coordinates, and holds the frame that captures copy from. LoadImage picks a decoder by the
 * leading bytes and checks the image's size before allocating pixels; the texture's fields change
 * only once decoding has succeeded. The encoders flip the rows again on the way out and report
 * failure as an empty string. The frame belongs to the current engine and is reached through
 * Frame(), which may resize and clear it, so painting, reading and capturing share one buffer.
 * Captures go through ReadPixels, which relies on SetPixel32 to drop writes outside the texture.
 */
#include "platform/engine/Texture.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cassert>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace farsail::engine {
namespace {

// The arguments are 64-bit and both sides are bounded before the product is formed, so w * h
// cannot wrap around and pass the pixel limit by accident.
bool SizeAllowed(int64_t w, int64_t h) {
    return w > 0 && h > 0 && w <= limits::kMaxTextureSide && h <= limits::kMaxTextureSide &&
           w * h <= limits::kMaxTexturePixels;
}

std::string SizeError(int64_t w, int64_t h) {
    return "image of " + std::to_string(w) + "x" + std::to_string(h) +
           " pixels is outside the texture limits";
}

// ---- JPEG through the classic libjpeg interface; errors jump back instead of exiting.
struct JpegError {
    // Must stay the first member: libjpeg hands back a pointer to this part, and JpegErrorExit
    // casts it to the whole struct.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit does not return. The text is formatted while the codec state is
// still alive, then control lands in the setjmp branch of DecodeJpeg or EncodeJpeg, which frees
// that state.
void JpegErrorExit(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

// Swallows warnings and trace output. Damage that libjpeg reports only as a warning therefore
// neither prints nor fails the decode; only errors that reach error_exit do.
void JpegSilent(j_common_ptr, int) {}

// RGB24 pixels, bottom row first.
struct DecodedJpeg {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

Result<DecodedJpeg> DecodeJpeg(std::string_view bytes) {
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegErrorExit;
    err.mgr.emit_message = JpegSilent;
    std::vector<uint8_t> pixels;
    // setjmp returns 0 on the first pass and 1 when JpegErrorExit jumps here. It has to run before
    // any libjpeg call that can fail, because the jump needs a filled buffer and a live stack
    // frame.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return Error{std::string("JPEG does not decode: ") + err.message};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // The header alone gives the dimensions, so an oversized image is refused before any pixel
    // memory is reserved for it.
    if (!SizeAllowed(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return Error{SizeError(info.image_width, info.image_height)};
    }
    // Set after jpeg_read_header, which fills in default output settings, and before
    // jpeg_start_decompress, which fixes them. Grayscale files are expanded to three channels too,
    // so the stride of w * 3 holds.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    int w = static_cast<int>(info.output_width);
    int h = static_cast<int>(info.output_height);
    size_t stride = static_cast<size_t>(w) * 3;
    pixels.resize(stride * h);
    // jpeg_read_scanlines advances output_scanline, which both ends the loop and selects the
    // target row: with h = 4, scanline 0 goes to row 3 and scanline 3 to row 0.
    while (info.output_scanline < info.output_height) {
        // Stored rows run top first; textures keep the bottom row first.
        unsigned char* row = pixels.data() + stride * (h - 1 - info.output_scanline);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return DecodedJpeg{w, h, std::move(pixels)};
}

// Expects tightly packed rows, bottom row first, with bpp of 3 or 4 and red, green, blue leading
// each pixel. An empty image and a libjpeg error both give an empty string, so callers cannot tell
// them apart.
std::string EncodeJpeg(const std::vector<uint8_t>& pixels, int w, int h, int bpp, int quality) {
    if (w == 0 || h == 0) {
        return {};
    }
    jpeg_compress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegErrorExit;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // Created ahead of setjmp because a longjmp must not skip the destructor of an object made
    // after it.
    std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        std::free(out);
        return {};
    }
    jpeg_create_compress(&info);
    // libjpeg allocates and grows this buffer itself and leaves it to the caller, hence the
    // std::free on both ways out.
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Reads in_color_space, so that must be set first. It also installs the default quality, so
    // jpeg_set_quality has to follow it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // next_scanline counts from the top while memory starts at the bottom: with h = 4,
        // scanline 0 is taken from row 3.
        const uint8_t* src = pixels.data() + static_cast<size_t>(w) * bpp * (h - 1 - info.next_scanline);
        for (int x = 0; x < w; ++x) {
            // Copies three bytes but steps the source by bpp, which drops the alpha of RGBA32
            // pixels; JPEG has no place for it.
            std::memcpy(&row[x * 3], src + x * bpp, 3);
        }
        unsigned char* r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    // The out pointer and outSize are final only after jpeg_finish_compress has flushed the
    // stream. The bytes are copied before the buffer is freed.
    std::string result(reinterpret_cast<char*>(out), outSize);
    jpeg_destroy_compress(&info);
    std::free(out);
    return result;
}

// The length test comes first so that png_sig_cmp does not read past a short input; it returns 0
// on a match.
bool IsPng(std::string_view b) {
    return b.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(b.data()), 0, 8) == 0;
}
// The casts matter: where char is signed, the byte 0xFF reads as -1 and would not equal 0xFF.
bool IsJpeg(std::string_view b) {
    return b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF &&
           static_cast<unsigned char>(b[1]) == 0xD8 && static_cast<unsigned char>(b[2]) == 0xFF;
}

// Stored as an engine extension, so each engine has its own frame. The pixels hold width * height
// * 3 bytes, which the index arithmetic in Paint and ReadPixels depends on.
struct FrameState {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// The current engine's frame, resized (and cleared) when the screen size changed.
FrameState& Frame() {
    static FrameState none;
    Engine* engine = Engine::Current();
    if (engine == nullptr) {
        // Reset on each call without an engine, so the fallback frame is handed out empty even if
        // an earlier caller wrote to it.
        none = {};
        return none;
    }
    FrameState& frame = engine->Extension<FrameState>();
    int w = std::max(0, engine->App().screenWidth);
    int h = std::max(0, engine->App().screenHeight);
    // A change of size discards what was painted, since old rows would not line up with the new
    // width. At an unchanged size the contents survive from call to call.
    if (frame.width != w || frame.height != h) {
        frame.width = w;
        frame.height = h;
        frame.pixels.assign(static_cast<size_t>(w) * h * 3, 0);
    }
    return frame;
}

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

// ================================================================ textures

Texture2D::Texture2D(int width, int height, TextureFormat format)
    : m_width(0), m_height(0), m_format(format) {
    Reinitialize(width, height, format);
}

void Texture2D::Reinitialize(int width, int height, TextureFormat format) {
    assert(width >= 0 && height >= 0 && width <= limits::kMaxTextureSide &&
           height <= limits::kMaxTextureSide);
    m_width = width;
    m_height = height;
    m_format = format;
    // BytesPerPixel reads m_format, so the format must be stored before this line. A 2x2 RGBA32
    // texture gets 16 zero bytes, an RGB24 one 12. The apply count is left alone.
    m_pixels.assign(static_cast<size_t>(width) * height * BytesPerPixel(), 0);
}

Result<void> Texture2D::LoadImage(std::string_view bytes) {
    if (IsPng(bytes)) {
        png_image image;
        // libpng's simplified interface requires a zeroed struct with the version set before the
        // first call.
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
            std::string msg = image.message;
            png_image_free(&image);
            return Error{"PNG does not decode: " + msg};
        }
        if (!SizeAllowed(image.width, image.height)) {
            png_image_free(&image);
            return Error{SizeError(image.width, image.height)};
        }
        // Chosen before the buffer is sized, because PNG_IMAGE_SIZE and PNG_IMAGE_ROW_STRIDE
        // compute from it. libpng converts other layouts, such as palette or gray, to four 8-bit
        // channels.
        image.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
        // A negative stride stores the top row last: bottom row first.
        if (!png_image_finish_read(&image, nullptr, pixels.data(),
                                   -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image)), nullptr)) {
            std::string msg = image.message;
            png_image_free(&image);
            return Error{"PNG does not decode: " + msg};
        }
        // Nothing can fail from here on, so size, format and pixels change together and a rejected
        // image leaves the old ones intact.
        m_width = static_cast<int>(image.width);
        m_height = static_cast<int>(image.height);
        m_format = TextureFormat::RGBA32;
        m_pixels = std::move(pixels);
        return Ok();
    }
    if (IsJpeg(bytes)) {
        Result<DecodedJpeg> jpeg = DecodeJpeg(bytes);
        if (!jpeg) {
            return Error{jpeg.error()};
        }
        m_width = jpeg->width;
        m_height = jpeg->height;
        m_format = TextureFormat::RGB24;
        m_pixels = std::move(jpeg->rgb);
        return Ok();
    }
    return Error{"the bytes are neither PNG nor JPEG"};
}

std::string Texture2D::EncodeToPNG() const {
    if (m_width == 0 || m_height == 0) {
        return {};
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(m_width);
    image.height = static_cast<png_uint_32>(m_height);
    image.format = m_format == TextureFormat::RGBA32 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // Computed after width and format are set, since the macro uses both. The negative sign tells
    // libpng that the first row in memory is the bottom one.
    auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    png_alloc_size_t size = 0;
    // With a null buffer this call only measures and puts the byte count in size; the second call
    // writes into a string of that length.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, m_pixels.data(), stride, nullptr)) {
        return {};
    }
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, m_pixels.data(), stride, nullptr)) {
        return {};
    }
    out.resize(size);
    return out;
}

std::string Texture2D::EncodeToJPG(int quality) const {
    return EncodeJpeg(m_pixels, m_width, m_height, BytesPerPixel(), quality);
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    // Without this guard the clamp below would get an upper bound of -1, under its lower bound,
    // and there would be no pixel to read.
    if (m_width == 0 || m_height == 0) {
        return {0, 0, 0, 0};
    }
    x = std::clamp(x, 0, m_width - 1);
    y = std::clamp(y, 0, m_height - 1);
    // Rows are packed without padding: in a 4-wide RGBA32 texture, pixel (1, 2) starts at byte (2
    // * 4 + 1) * 4 = 36.
    const uint8_t* p = m_pixels.data() + (static_cast<size_t>(y) * m_width + x) * BytesPerPixel();
    return {p[0], p[1], p[2], m_format == TextureFormat::RGBA32 ? p[3] : uint8_t{255}};
}

void Texture2D::SetPixel32(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    uint8_t* p = m_pixels.data() + (static_cast<size_t>(y) * m_width + x) * BytesPerPixel();
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    // RGB24 pixels have no fourth byte; writing one would overwrite the red of the next pixel or
    // run past the end of the buffer.
    if (m_format == TextureFormat::RGBA32) {
        p[3] = c.a;
    }
}

Color Texture2D::GetPixel(int x, int y) const {
    Color32 c = GetPixel32(x, y);
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

void Texture2D::SetPixel(int x, int y, Color c) {
    SetPixel32(x, y, {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)});
}

// Pixels keep their offset from the source corner when clipped: with source.x = -2 the first two
// columns are skipped and frame column 0 lands at destX + 2. Skipped destination pixels keep their
// old values, and a zero or negative size copies nothing.
void Texture2D::ReadPixels(Rect source, int destX, int destY) {
    FrameState& frame = Frame();
    int sx = static_cast<int>(source.x);
    int sy = static_cast<int>(source.y);
    int w = static_cast<int>(source.width);
    int h = static_cast<int>(source.height);
    for (int row = 0; row < h; ++row) {
        int fy = sy + row;
        if (fy < 0 || fy >= frame.height) {
            continue;
        }
        for (int col = 0; col < w; ++col) {
            int fx = sx + col;
            if (fx < 0 || fx >= frame.width) {
                continue;
            }
            const uint8_t* p = frame.pixels.data() + (static_cast<size_t>(fy) * frame.width + fx) * 3;
            SetPixel32(destX + col, destY + row, {p[0], p[1], p[2], 255});
        }
    }
}

// ================================================================ sprites

Sprite* Sprite::Create(Texture2D* texture, Rect rect, Vec2 pivot, std::string name, Vec4 border,
                       float pixelsPerUnit) {
    auto sprite = std::make_unique<Sprite>();
    sprite->m_texture = texture;
    if (texture != nullptr) {
        float tw = static_cast<float>(texture->Width());
        float th = static_cast<float>(texture->Height());
        rect.x = std::clamp(rect.x, 0.0f, tw);
        rect.y = std::clamp(rect.y, 0.0f, th);
        // Uses the x already clamped, so the rectangle ends at the texture's edge: on a 64-wide
        // texture, x = 50 and width = 30 leave a width of 14.
        rect.width = std::clamp(rect.width, 0.0f, tw - rect.x);
        rect.height = std::clamp(rect.height, 0.0f, th - rect.y);
    }
    // Texture coordinates over the texture; without one (or an empty one) over the rectangle itself.
    float tw = texture != nullptr && texture->Width() > 0 ? static_cast<float>(texture->Width()) : rect.width;
    float th =
        texture != nullptr && texture->Height() > 0 ? static_cast<float>(texture->Height()) : rect.height;
    // Avoids dividing by zero. An empty texture has already shrunk the rectangle to nothing, so
    // the coordinates then keep their initial values.
    if (tw > 0 && th > 0) {
        sprite->m_outerUV = {rect.x / tw, rect.y / th, (rect.x + rect.width) / tw,
                             (rect.y + rect.height) / th};
        // The border insets are in pixels: x from the left, y from the bottom, z from the right, w
        // from the top. For a full 64x64 rectangle with 16 on each side, the inner coordinates run
        // from 0.25 to 0.75.
        sprite->m_innerUV = {(rect.x + border.x) / tw, (rect.y + border.y) / th,
                             (rect.x + rect.width - border.z) / tw, (rect.y + rect.height - border.w) / th};
    }
    sprite->m_rect = rect;
    sprite->m_pivot = pivot;
    sprite->m_border = border;
    sprite->m_pixelsPerUnit = pixelsPerUnit;
    sprite->SetName(std::move(name));
    // Ownership passes to the current engine; the caller receives a plain pointer and must not
    // delete it.
    return Engine::Get().Adopt(std::move(sprite));
}

// ================================================================ frame

int FrameBuffer::Width() {
    return Frame().width;
}
int FrameBuffer::Height() {
    return Frame().height;
}
// Exposes the live buffer, not a copy. Writers must keep its length, and a later access after a
// screen size change reallocates it, so do not hold on to pointers into it.
std::vector<uint8_t>& FrameBuffer::Pixels() {
    return Frame().pixels;
}

// Points outside the frame are ignored, and the colour's alpha is dropped without blending because
// the frame stores three bytes per pixel.
void FrameBuffer::Paint(int x, int y, Color32 c) {
    FrameState& frame = Frame();
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) {
        return;
    }
    uint8_t* p = frame.pixels.data() + (static_cast<size_t>(y) * frame.width + x) * 3;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
}

Texture2D* CaptureScreenRect(Rect rect) {
    // Negative sides become 0 and large ones are capped, which meets the precondition asserted in
    // Reinitialize. ReadPixels still gets the full rectangle; the surplus falls outside the
    // texture and is ignored. Parts beyond the frame stay black.
    int w = std::clamp(static_cast<int>(rect.width), 0, limits::kMaxTextureSide);
    int h = std::clamp(static_cast<int>(rect.height), 0, limits::kMaxTextureSide);
    Texture2D* texture = NewAsset<Texture2D>("Screenshot", w, h, TextureFormat::RGB24);
    texture->ReadPixels(rect, 0, 0);
    texture->Apply();
    return texture;
}

}  // namespace farsail::engine
