#include <filesystem>

#include <gtest/gtest.h>

#include "common/ConfigScope.h"
#include "common/LogCapture.h"
#include "common/TempDir.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "util/FileUtil.h"
#include "util/GameTools.h"

namespace {

using farsail::engine::LogLevel;

TEST(GameToolsText, SmallTextHelpers) {
    EXPECT_EQ(GameTools::ProtoPathToEnumStr("common/getUsers"), "Common_getUsers");
    EXPECT_EQ(GameTools::ProtoPathToEnumStr("/x"), "_x");
    EXPECT_EQ(GameTools::ProtoPathToEnumStr("Éa"), "Éa");
    EXPECT_EQ(GameTools::GetLastPathName("a/b/c"), "c");
    EXPECT_EQ(GameTools::GetLastPathName("abc"), "abc");
    EXPECT_EQ(GameTools::GetLastPathName("a/"), "");
    EXPECT_EQ(GameTools::RemoveLast("ab"), "a");
    EXPECT_EQ(GameTools::RemoveLast("远帆"), "远");
    EXPECT_EQ(GameTools::GetBundlePath("Res\\UI\\Main.Prefab"), "res/ui/main.prefab");
    EXPECT_EQ(GameTools::DeleteClone("Cell(Clone)(Clone)"), "Cell");
    EXPECT_TRUE(GameTools::StringIsEmptyOrNull(std::nullopt));
    EXPECT_TRUE(GameTools::StringIsEmptyOrNull(""));
    EXPECT_TRUE(GameTools::StringIsEmptyOrNull(" \t\u3000"));
    EXPECT_FALSE(GameTools::StringIsEmptyOrNull(" a "));
    EXPECT_EQ(GameTools::ChangeNumToStr(12), "12");
}

TEST(GameToolsText, PrintDictionKey) {
    farsail::testing::LogCapture log;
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
    std::filesystem::path Persistent() const { return GameTools::CachePlayerDataPath(); }
    farsail::testing::ConfigScope config;
};

TEST_F(GameToolsFiles, WriteByUTF8WritesBomTextAndLineBreak) {
    farsail::testing::TempDir dir;
    auto file = (dir / "out.txt").string();
    ASSERT_TRUE(GameTools::WriteByUTF8(file, "ab").ok());
    auto bytes = farsail::ReadFileBytes(file);
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(*bytes, std::string("\xEF\xBB\xBF"
                                  "ab\n"));
    ASSERT_TRUE(GameTools::WriteByUTF8(file, std::string("x\xFFy")).ok());
    EXPECT_EQ(*farsail::ReadFileBytes(file), std::string("\xEF\xBB\xBFx\xEF\xBF\xBDy\n"));
}

TEST_F(GameToolsFiles, CacheFileRoundTripUnderThePersistentFolder) {
    ASSERT_TRUE(GameTools::WriteToCacheFile("u5/notes.txt", "one\r\ntwo").ok());
    EXPECT_EQ(GameTools::LoadDataByFile("u5/notes.txt"), "one\ntwo\n");
    ASSERT_TRUE(farsail::WriteFileAtomic(Persistent() / "u5" / "raw.txt", "a\rb\n").ok());
    EXPECT_EQ(GameTools::LoadDataByFile("u5/raw.txt"), "a\nb\n");
}

TEST_F(GameToolsFiles, ReadingNeverCreatesAndNeverLeavesTheFolder) {
    farsail::testing::LogCapture log;
    EXPECT_EQ(GameTools::LoadDataByFile("u5/missing.txt"), "");
    EXPECT_FALSE(std::filesystem::exists(Persistent() / "u5" / "missing.txt"));
    EXPECT_EQ(GameTools::LoadDataByFile("../outside.txt"), "");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "LoadDataByFile"));
    EXPECT_FALSE(GameTools::WriteToCacheFile("../outside.txt", "x").ok());
    EXPECT_FALSE(GameTools::WriteToCacheFile("/etc/outside.txt", "x").ok());
    EXPECT_FALSE(std::filesystem::exists(Persistent().parent_path() / "outside.txt"));
}

}  // namespace

namespace {

std::string PngHeader(uint32_t w, uint32_t h) {
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    for (uint32_t v : {w, h}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            b.push_back(static_cast<char>((v >> shift) & 0xFF));
        }
    }
    return b + std::string("\x08\x06\0\0\0", 5);
}

TEST(GameToolsImages, TexturesTakeTheEncodedImageSize) {
    auto png = GameTools::Base64ToTexture2d(PngHeader(300, 120), 2, 2);
    EXPECT_EQ(png->width, 300);
    EXPECT_EQ(png->height, 120);
    // JPEG: SOI, an APP0 segment, then a baseline frame header of 64 x 48.
    std::string jpeg("\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xC0\x00\x11\x08\x00\x30\x00\x40\x03", 18);
    auto jpg = GameTools::Base64ToTexture2d(jpeg, 2, 2);
    EXPECT_EQ(jpg->width, 64);
    EXPECT_EQ(jpg->height, 48);

    farsail::testing::LogCapture log;
    auto junk = GameTools::Base64ToTexture2d("not an image", 5, 7);
    EXPECT_EQ(junk->width, 5);
    EXPECT_EQ(junk->height, 7);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Base64ToTexture2d"));

    auto sprite = GameTools::GetSprite(PngHeader(30, 20), 1, 1);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->rect, (farsail::engine::Rect{0, 0, 30, 20}));
}

TEST(GameToolsImages, Texture2dToBase64) {
    farsail::testing::TempDir dir;
    ASSERT_TRUE(farsail::WriteFileAtomic(dir / "a.png", "foob").ok());
    auto text = GameTools::Texture2dToBase64((dir / "a.png").string());
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(*text, "Zm9vYg==");
    EXPECT_FALSE(GameTools::Texture2dToBase64((dir / "missing.png").string()).ok());
}

}  // namespace
