/*
 * Checks image textures, sprites cut from them, and loading of resource files, all on the engine
 * fixture. The first group encodes small known pixel patterns, loads the bytes into a second
 * texture and compares the two; it also covers failed loads, screen capture and sprite clipping.
 * The second group writes a folder tree into a temporary directory, points the resource and
 * streaming paths at it, and then loads by relative path. Its setup must run before a load,
 * because the loads look up the files written there.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "common/TempDir.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/engine/Texture.h"

namespace farsail::engine {
namespace {

using testing::EngineFixture;

class TextureTest : public EngineFixture {
protected:
    // Fills a 4 by 3 texture whose pixels differ from one another and whose alpha varies by
    // column. The products fit in a byte, the largest being 3 * 60 = 180 and 2 * 100 = 200. Pixel
    // (1, 2) becomes {60, 200, 255, 101}, a value the bad-image test spells out, so a change here
    // must be made there too.
    Texture2D* Checker(TextureFormat format) {
        Texture2D* t = NewAsset<Texture2D>("checker", 4, 3, format);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                t->SetPixel32(
                    x, y, {uint8_t(x * 60), uint8_t(y * 100), uint8_t((x + y) % 2 * 255), uint8_t(100 + x)});
            }
        }
        return t;
    }
};

TEST_F(TextureTest, PngRoundTripKeepsEveryPixelAndTheFormat) {
    for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24}) {
        Texture2D* source = Checker(format);
        std::string png = source->EncodeToPNG();
        ASSERT_FALSE(png.empty());
        Texture2D* back = NewAsset<Texture2D>("back");
        ASSERT_TRUE(back->LoadImage(png).ok());
        EXPECT_EQ(back->Width(), 4);
        EXPECT_EQ(back->Height(), 3);
        // A loaded PNG is expected as RGBA32 for both source formats, so the RGB24 pass also
        // covers a change of format.
        EXPECT_EQ(back->Format(), TextureFormat::RGBA32);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                EXPECT_EQ(back->GetPixel32(x, y), source->GetPixel32(x, y)) << x << "," << y;
            }
        }
    }
}

TEST_F(TextureTest, JpegRoundTripIsCloseAndRgb) {
    Texture2D* source = NewAsset<Texture2D>("flat", 16, 8, TextureFormat::RGB24);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            source->SetPixel32(x, y, y < 4 ? Color32{200, 40, 40, 255} : Color32{40, 40, 200, 255});
        }
    }
    std::string jpg = source->EncodeToJPG(95);
    Texture2D* back = NewAsset<Texture2D>("back");
    ASSERT_TRUE(back->LoadImage(jpg).ok());
    EXPECT_EQ(back->Format(), TextureFormat::RGB24);
    EXPECT_EQ(back->Width(), 16);
    // JPEG is lossy, so the samples are taken away from the colour edge at y = 4 and compared
    // within 12. The two colours also reveal a vertical flip: row 1 would then come back blue.
    Color32 low = back->GetPixel32(3, 1);
    Color32 high = back->GetPixel32(12, 6);
    EXPECT_NEAR(low.r, 200, 12);
    EXPECT_NEAR(low.b, 40, 12);
    EXPECT_NEAR(high.b, 200, 12);
}

TEST_F(TextureTest, BadImageBytesLeaveTheTextureAsItWas) {
    Texture2D* t = Checker(TextureFormat::RGBA32);
    std::string png = t->EncodeToPNG();
    // A header claiming 100000 x 100000 pixels.
    std::string huge = png;
    // Bytes 16 to 23 of a PNG hold width and height as big-endian 32-bit numbers, after the
    // signature and the first chunk's length and type. 00 01 86 A0 is 65536 + 34464 = 100000.
    huge[16] = 0;
    huge[17] = 1;
    huge[18] = static_cast<char>(0x86);
    huge[19] = static_cast<char>(0xA0);
    huge[20] = 0;
    huge[21] = 1;
    huge[22] = static_cast<char>(0x86);
    huge[23] = static_cast<char>(0xA0);
    // The inputs are plain text, a PNG cut in half, the oversized header, and a JPEG start
    // followed by junk. They all go into the same texture, so damage from one failed load would
    // also show in the next round.
    for (const std::string& bad : {std::string("nope"), png.substr(0, png.size() / 2), huge,
                                   std::string("\xFF\xD8\xFF\xE0garbage", 11)}) {
        Result<void> r = t->LoadImage(bad);
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.error().empty());
        EXPECT_EQ(t->Width(), 4);
        EXPECT_EQ(t->GetPixel32(1, 2), (Color32{60, 200, 255, 101}));
    }
}

TEST_F(TextureTest, CaptureReadsTheFrameRectIntoAnRgbTexture) {
    engine.App().screenWidth = 64;
    engine.App().screenHeight = 32;
    FrameBuffer::Paint(10, 5, {255, 128, 0, 255});
    // Fractions are dropped, not rounded: the origin becomes (8, 4) and the size 20 by 10. The
    // pixel painted at (10, 5) therefore lands at (10 - 8, 5 - 4) = (2, 1).
    Texture2D* shot = CaptureScreenRect({8.9f, 4.2f, 20.7f, 10.99f});
    EXPECT_EQ(shot->Width(), 20);
    EXPECT_EQ(shot->Height(), 10);
    EXPECT_EQ(shot->Format(), TextureFormat::RGB24);
    EXPECT_EQ(shot->ApplyCount(), 1);
    EXPECT_EQ(shot->GetPixel32(2, 1), (Color32{255, 128, 0, 255}));
    EXPECT_EQ(shot->GetPixel32(0, 0), (Color32{0, 0, 0, 255}));
    Texture2D* back = NewAsset<Texture2D>("back");
    ASSERT_TRUE(back->LoadImage(shot->EncodeToPNG()).ok());
    EXPECT_EQ(back->GetPixel32(2, 1), (Color32{255, 128, 0, 255}));
    // A rect partly outside the frame reads what lies inside.
    Texture2D* edge = CaptureScreenRect({60, 30, 8, 8});
    // In a 64 by 32 frame just 4 by 2 pixels of this rect lie inside, yet the texture keeps the
    // requested width.
    EXPECT_EQ(edge->Width(), 8);
    EXPECT_EQ(edge->GetPixel32(0, 0), (Color32{0, 0, 0, 255}));
}

TEST_F(TextureTest, SpriteRectIsClippedToItsTexture) {
    Texture2D* t = Checker(TextureFormat::RGBA32);
    Sprite* s = Sprite::Create(t, {2, 1, 10, 10}, {0, 1}, "icon");
    // The texture is 4 by 3, so from (2, 1) there is room for 4 - 2 = 2 columns and 3 - 1 = 2
    // rows.
    EXPECT_EQ(s->GetRect(), (Rect{2, 1, 2, 2}));
    EXPECT_EQ(s->Pivot(), Vec2(0, 1));
    EXPECT_EQ(s->GetTexture(), t);
}

class ResourcesTest : public EngineFixture {
protected:
    void SetUp() override {
        Resources::SetFolder((dir / "Resources").string());
        engine.App().streamingAssetsPath = (dir / "streaming").string();
        // The length is given because the data holds a zero byte; without it the string would end
        // after two bytes.
        Write("Resources/BuildSet.bytes", std::string("\x01\x02\x00\x03", 4));
        Write("Resources/other/emoji.txt", "smile\nwave\n");
        Write("Resources/other/emoji.meta.json", "{}");
        Texture2D* t = NewAsset<Texture2D>("t", 2, 2);
        t->SetPixel32(1, 1, {9, 8, 7, 255});
        Write("Resources/Image/quarnflash.png", t->EncodeToPNG());
        Write("Resources/Prefab/Logo.template.json", R"({"name": "Logo"})");
        Write("streaming/asset/version.txt", "version,3\n");
        // Placed beside both root folders, so a path that climbs one level names a real file and
        // the null results below cannot come from a missing one.
        Write("secret.txt", "outside");
    }
    // Creates missing parent folders first, since opening a stream does not. Binary mode keeps the
    // bytes unchanged, and the temporary stream closes at the end of the statement, so the file is
    // complete on return.
    void Write(const std::string& rel, const std::string& bytes) {
        std::filesystem::path p = dir / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    testing::TempDir dir;
};

TEST_F(ResourcesTest, LoadsByPathWithoutExtensionAndKeepsWhatItLoaded) {
    auto* build = Resources::Load<TextAsset>("BuildSet");
    ASSERT_NE(build, nullptr);
    EXPECT_EQ(build->Bytes(), std::string("\x01\x02\x00\x03", 4));
    // The same pointer, not just equal content: a repeated load returns the object already held.
    EXPECT_EQ(Resources::Load<TextAsset>("BuildSet"), build);
    EXPECT_EQ(Resources::Load<TextAsset>("other/emoji")->Text(), "smile\nwave\n");
    auto* splash = Resources::Load<Texture2D>("Image/quarnflash");
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->GetPixel32(1, 1), (Color32{9, 8, 7, 255}));
    // One file serves two types: the path loaded above as a texture also gives a sprite spanning
    // the whole 2 by 2 image.
    auto* sprite = Resources::Load<Sprite>("Image/quarnflash");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetRect(), (Rect{0, 0, 2, 2}));
    auto* logo = Resources::Load<Template>("Prefab/Logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->Instantiate()->Name(), "Logo(Clone)");
    // A png is no text resource, and a missing path is nothing.
    EXPECT_EQ(Resources::Load<TextAsset>("Image/quarnflash"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("codehan"), nullptr);
    // The folder also holds emoji.meta.json, which must not count as a text asset.
    EXPECT_EQ(Resources::LoadAll("other", AssetKind::Text).size(), 1u);

    // The Ref reads as null once its asset is unloaded. The raw pointer gets no such update, so it
    // must not be used after UnloadAll.
    Ref<TextAsset> ref = build;
    Resources::UnloadAll();
    EXPECT_EQ(ref, nullptr);
    EXPECT_NE(Resources::Load<TextAsset>("BuildSet"), nullptr);
}

TEST_F(ResourcesTest, PathsThatClimbOutOfTheirFolderNameNothing) {
    // Covers a direct climb, a climb hidden behind a real subfolder, an absolute path, a backslash
    // separator and the empty path.
    for (const char* path : {"../secret", "other/../../secret", "/etc/passwd", "..\\secret", ""}) {
        EXPECT_EQ(Resources::Load<TextAsset>(path), nullptr) << path;
    }
    EXPECT_EQ(StreamingAssets::Read("asset/version.txt"), std::optional<std::string>("version,3\n"));
    EXPECT_EQ(StreamingAssets::Read("../secret.txt"), std::nullopt);
    EXPECT_EQ(StreamingAssets::Read("asset/none.txt"), std::nullopt);
}

}  // namespace
}  // namespace farsail::engine
