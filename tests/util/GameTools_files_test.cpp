/*
 * Checks the text helpers, the cache files and the image conversions of GameTools against literal
 * results. The text tests call pure functions or capture the log. The file tests write through
 * GameTools and compare the raw bytes on disk, then write raw bytes and read them through
 * GameTools, so each direction is seen alone. The image tests draw a known picture, encode it and
 * check size, format and pixels after decoding.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "common/ConfigScope.h"
#include "common/EngineFixture.h"
#include "common/LogCapture.h"
#include "common/TempDir.h"
#include "platform/base/FileUtil.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Texture.h"
#include "util/GameTools.h"

namespace {

using farsail::engine::LogLevel;

TEST(GameToolsText, SmallTextHelpers) {
    // The slash becomes an underscore and the first letter is raised. "/x" starts with no letter,
    // so just its slash changes, and "Éa" comes back as it was.
    EXPECT_EQ(GameTools::ProtoPathToEnumStr("common/getUsers"), "Common_getUsers");
    EXPECT_EQ(GameTools::ProtoPathToEnumStr("/x"), "_x");
    EXPECT_EQ(GameTools::ProtoPathToEnumStr("Éa"), "Éa");
    EXPECT_EQ(GameTools::GetLastPathName("a/b/c"), "c");
    EXPECT_EQ(GameTools::GetLastPathName("abc"), "abc");
    // The name is what follows the last slash: a trailing slash leaves an empty name, and a text
    // without a slash is returned whole.
    EXPECT_EQ(GameTools::GetLastPathName("a/"), "");
    EXPECT_EQ(GameTools::RemoveLast("ab"), "a");
    // One character is cut, not one byte: 远帆 takes six bytes in UTF-8 and three remain. Cutting a
    // single byte would leave broken text.
    EXPECT_EQ(GameTools::RemoveLast("远帆"), "远");
    EXPECT_EQ(GameTools::GetBundlePath("Res\\UI\\Main.Prefab"), "res/ui/main.prefab");
    EXPECT_EQ(GameTools::DeleteClone("Cell(Clone)(Clone)"), "Cell");
    EXPECT_TRUE(GameTools::StringIsEmptyOrNull(std::nullopt));
    EXPECT_TRUE(GameTools::StringIsEmptyOrNull(""));
    // The ideographic space U+3000 counts as blank along with space and tab, so a test for ASCII
    // blanks would not be enough.
    EXPECT_TRUE(GameTools::StringIsEmptyOrNull(" \t\u3000"));
    EXPECT_FALSE(GameTools::StringIsEmptyOrNull(" a "));
    EXPECT_EQ(GameTools::ChangeNumToStr(12), "12");
}

// The bytes of the fixed text, whatever it is given: the argument is never read.
TEST(GameToolsText, SerializeStrGivesTheFixedTextsBytes) {
    const std::vector<uint8_t> fixed = {0xE5, 0xAD, 0x97, 0xE7, 0xAC, 0xA6, 0xE4, 0xB8, 0xB2};  // 字符串
    for (std::string_view str : {std::string_view("字符串"), std::string_view(), std::string_view("abc"),
                                 std::string_view("\xFF\xFE broken")}) {
        EXPECT_EQ(GameTools::SerializeStr(str), fixed) << str;
    }
}

TEST(GameToolsText, PrintDictionKey) {
    farsail::testing::LogCapture log;
    // Keys are logged one per line in insertion order, so 42 comes before -7. The capture has to
    // exist before these calls to see their lines.
    GameTools::PrintDictionKey(farsail::OrderedMap<int32_t, int>{{42, 0}, {-7, 0}});
    GameTools::PrintDictionKey(farsail::OrderedMap<std::string, int>{{"k", 0}});
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].message, "42");
    EXPECT_EQ(lines[1].message, "-7");
    EXPECT_EQ(lines[2].message, "k");
}

// Each case has its own persistent folder.
class GameToolsFiles : public ::testing::Test {
protected:
    // Asked for on each use instead of stored, so the path is the one in force while config is
    // alive.
    std::filesystem::path Persistent() const { return GameTools::CachePlayerDataPath(); }
    farsail::testing::ConfigScope config;
};

TEST_F(GameToolsFiles, WriteByUTF8WritesBomTextAndLineBreak) {
    farsail::testing::TempDir dir;
    auto file = (dir / "out.txt").string();
    ASSERT_TRUE(GameTools::WriteByUTF8(file, "ab").ok());
    auto bytes = farsail::ReadFileBytes(file);
    ASSERT_TRUE(bytes.ok());
    // The literal is in two pieces because a and b are hex digits: written together, they would be
    // read as part of the \xBF escape.
    EXPECT_EQ(*bytes, std::string("\xEF\xBB\xBF"
                                  "ab\n"));
    // The second write replaces the file instead of adding to it. The lone byte FF is not valid
    // UTF-8 and is stored as U+FFFD, the bytes EF BF BD.
    ASSERT_TRUE(GameTools::WriteByUTF8(file, std::string("x\xFFy")).ok());
    EXPECT_EQ(*farsail::ReadFileBytes(file), std::string("\xEF\xBB\xBFx\xEF\xBF\xBDy\n"));
}

TEST_F(GameToolsFiles, CacheFileRoundTripUnderThePersistentFolder) {
    ASSERT_TRUE(GameTools::WriteToCacheFile("u5/notes.txt", "one\r\ntwo").ok());
    // Two changes meet here: the write adds a closing line break, and the read turns \r\n into \n.
    EXPECT_EQ(GameTools::LoadDataByFile("u5/notes.txt"), "one\ntwo\n");
    // Written past GameTools, so this shows the reader's work alone: a lone \r becomes \n, and the
    // closing \n is not doubled.
    ASSERT_TRUE(farsail::WriteFileAtomic(Persistent() / "u5" / "raw.txt", "a\rb\n").ok());
    EXPECT_EQ(GameTools::LoadDataByFile("u5/raw.txt"), "a\nb\n");
}

TEST_F(GameToolsFiles, ReadingNeverCreatesAndNeverLeavesTheFolder) {
    farsail::testing::LogCapture log;
    EXPECT_EQ(GameTools::LoadDataByFile("u5/missing.txt"), "");
    EXPECT_FALSE(std::filesystem::exists(Persistent() / "u5" / "missing.txt"));
    // A path that climbs out of the folder gives the same empty text as a missing file, so the
    // caller must look at the log to learn of the refusal.
    EXPECT_EQ(GameTools::LoadDataByFile("../outside.txt"), "");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "LoadDataByFile"));
    EXPECT_FALSE(GameTools::WriteToCacheFile("../outside.txt", "x").ok());
    EXPECT_FALSE(GameTools::WriteToCacheFile("/etc/outside.txt", "x").ok());
    // This is where ../outside.txt would have landed; the refused write must leave no file there.
    EXPECT_FALSE(std::filesystem::exists(Persistent().parent_path() / "outside.txt"));
}

}  // namespace

namespace {

using farsail::engine::Color32;
using farsail::engine::Texture2D;
using farsail::engine::TextureFormat;

class GameToolsImages : public farsail::testing::EngineFixture {
protected:
    // A w x h black image with a red 16 x 16 block at the origin (whole JPEG blocks),
    // encoded as PNG or JPEG.
    static std::string Encoded(int w, int h, TextureFormat format) {
        // Both sides must be at least 16, because the loops below paint a full 16 x 16 block
        // without looking at w and h.
        Texture2D pixels(w, h, format);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                pixels.SetPixel32(x, y, {255, 0, 0, 255});
            }
        }
        // The format also picks the encoder: RGBA32 gives a PNG, any other format a JPEG at
        // quality 100.
        return format == TextureFormat::RGBA32 ? pixels.EncodeToPNG() : pixels.EncodeToJPG(100);
    }
};

TEST_F(GameToolsImages, TexturesDecodeTheEncodedImageTable) {
    struct Case {
        std::string bytes;
        int width, height;
        TextureFormat format;
    };
    const Case cases[] = {
        {Encoded(300, 120, TextureFormat::RGBA32), 300, 120, TextureFormat::RGBA32},
        {Encoded(64, 48, TextureFormat::RGB24), 64, 48, TextureFormat::RGB24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        farsail::testing::LogCapture log;
        // Despite the function's name, the argument is the encoded image itself, not base64 text.
        // The 2 x 2 start size matches neither image, so the sizes below can come only from the
        // decoded data.
        Texture2D* texture = GameTools::Base64ToTexture2d(c.bytes, 2, 2);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->Width(), c.width);
        EXPECT_EQ(texture->Height(), c.height);
        EXPECT_EQ(texture->Format(), c.format);
        Color32 marked = texture->GetPixel32(4, 4);  // the pixels themselves, not only the size
        // Bounds instead of exact values, because JPEG is lossy. (4, 4) lies inside the red block;
        // (40, 40) lies outside it, yet within both the 300 x 120 and the 64 x 48 picture.
        EXPECT_GT(marked.r, 200);
        EXPECT_LT(marked.g, 50);
        EXPECT_LT(texture->GetPixel32(40, 40).r, 50);
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }
}

TEST_F(GameToolsImages, BytesThatDoNotDecodeLeaveTheStartTexture) {
    struct Case {
        std::string bytes;
        int32_t width, height;
        int expectWidth, expectHeight;
    };
    std::string png = Encoded(30, 20, TextureFormat::RGBA32);
    // The cut at 33 keeps the 8 byte PNG signature and the 25 byte IHDR chunk. That states a size
    // of 30 x 20, which must not reach the texture: it stays 5 x 7.
    const Case cases[] = {
        {"not an image", 5, 7, 5, 7},
        {png.substr(0, 33), 5, 7, 5, 7},  // the header alone: a size, no pixels
        {"", -3, 4, 0, 4},                // a side below zero starts empty
        {"", 70000, 70000, 0, 0},         // beyond the texture limits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        farsail::testing::LogCapture log;
        Texture2D* texture = GameTools::Base64ToTexture2d(c.bytes, c.width, c.height);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->Width(), c.expectWidth);
        EXPECT_EQ(texture->Height(), c.expectHeight);
        // Two of the cases have a side of zero and so no pixel at all; reading (0, 0) must still
        // give the zero colour.
        EXPECT_EQ(texture->GetPixel32(0, 0), (Color32{0, 0, 0, 0}));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Base64ToTexture2d"));
    }
}

TEST_F(GameToolsImages, SpritesCoverTheWholeDecodedTexture) {
    farsail::engine::Sprite* sprite = GameTools::GetSprite(Encoded(30, 20, TextureFormat::RGBA32), 1, 1);
    ASSERT_NE(sprite, nullptr);
    // The rectangle follows the decoded 30 x 20, not the 1 x 1 start size passed in, and the outer
    // UV then spans 0 to 1 on both axes.
    EXPECT_EQ(sprite->GetRect(), (farsail::engine::Rect{0, 0, 30, 20}));
    ASSERT_NE(sprite->GetTexture(), nullptr);
    EXPECT_EQ(sprite->GetTexture()->Width(), 30);
    EXPECT_EQ(sprite->OuterUV(), (farsail::engine::Vec4{0, 0, 1, 1}));

    auto* named = farsail::engine::NewAsset<Texture2D>("flag", 8, 4);
    farsail::engine::Sprite* whole = GameTools::GetSprite(named);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->Name(), "flag");
    // This overload wraps the given texture without copying it, so a later change to the texture
    // shows in the sprite. The name is passed on as well.
    EXPECT_EQ(whole->GetTexture(), named);
    EXPECT_EQ(whole->GetRect(), (farsail::engine::Rect{0, 0, 8, 4}));
    EXPECT_EQ(GameTools::GetSprite(static_cast<Texture2D*>(nullptr)), nullptr);
}

TEST_F(GameToolsImages, Texture2dToBase64) {
    farsail::testing::TempDir dir;
    ASSERT_TRUE(farsail::WriteFileAtomic(dir / "a.png", "foob").ok());
    auto text = GameTools::Texture2dToBase64((dir / "a.png").string());
    ASSERT_TRUE(text.ok());
    // "foo" fills one group of three bytes, Zm9v, and the single b left over is padded to Yg==.
    // The file is no real PNG, which shows that its bytes are encoded without being decoded as an
    // image.
    EXPECT_EQ(*text, "Zm9vYg==");
    EXPECT_FALSE(GameTools::Texture2dToBase64((dir / "missing.png").string()).ok());
}

}  // namespace
