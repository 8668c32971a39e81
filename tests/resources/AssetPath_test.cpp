/*
 * Checks the runtime side of AssetPath: text operations on paths, the choice between a downloaded
 * and a packaged bundle, download addresses, and file deletion, listing, reading, writing and
 * hashing. The pure text functions run from tables, and a failing row prints its name or input.
 * Tests that touch the disk create a ConfigScope first and put their files under its root or in
 * the two bundle folders. Tests that change GameTools state save the old value before the change
 * and put it back as their last step. Where an error message is expected, a LogCapture is created
 * before the call that logs it.
 */
#include "resources/AssetPath.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>

#include "platform/base/FileUtil.h"

#include "boot/Config.h"
#include "common/ConfigScope.h"
#include "common/LogCapture.h"
#include "resources/HotConfig.h"
#include "util/GameTools.h"

namespace fs = std::filesystem;
using farsail::engine::LogLevel;

namespace {

// The lambdas in op capture nothing, so they convert to a plain function pointer. The arguments
// sit inside the lambda, which lets functions with different parameter lists share one table.
struct TextCase {
    const char* name;
    std::string (*op)();
    std::string expected;
};

TEST(AssetPathTest, PathOperations) {
    // CutPath drops everything through the marker plus the given number of characters:
    // "Assets/Res/x" with 1 also loses the slash and leaves "Res/x". Without a match the text
    // comes back whole. CutLowerPath lower-cases the marker but not the text, so "AssetBundles"
    // matches "assetbundles" and misses "x/AssetBundles/y".
    const TextCase cases[] = {
        {"platform path", [] { return AssetPath::GetPlatformPath("Res\\UI\\Bag"); }, "res/ui/bag"},
        {"platform path of a bundle", [] { return AssetPath::GetPlatformPath("Res/Image/ChangeImage/Bag"); },
         "res/image/changeimage/bag"},
        {"cut lower path matches lower case",
         [] { return AssetPath::CutLowerPath("x/assetbundles/y", "AssetBundles", 1); }, "y"},
        {"cut lower path keeps the text's case",
         [] { return AssetPath::CutLowerPath("x/AssetBundles/y", "AssetBundles", 1); }, "x/AssetBundles/y"},
        {"cut path without begin", [] { return AssetPath::CutPath("a/b/c", "zz", 1); }, "a/b/c"},
        {"cut path", [] { return AssetPath::CutPath("Assets/Res/x", "Assets", 1); }, "Res/x"},
        {"chang path end at first point", [] { return AssetPath::ChangPathEnd("a/b.c.d", ".png"); }, "a/b"},
        {"chang path end without point", [] { return AssetPath::ChangPathEnd("a/b", ".png"); }, "a/b"},
        {"can load path trims and keeps case",
         [] { return AssetPath::ModifToCanLoadPath("  Res\\A b\\C \t"); }, "Res/A b/C"},
        {"trim all", [] { return AssetPath::TrimAll(" a b  c "); }, "abc"},
        {"stream file name", [] { return AssetPath::ReplaceStreamFileName("Res\\A B"); }, "res/ab"},
        {"persistent file name", [] { return AssetPath::ReplacePersistentFileName("a##b##c"); }, "a/b/c"},
        {"path have begin", [] { return AssetPath::GetPathHaveBegin("x/Res/y", "Res"); }, "Res/y"},
        {"path have begin absent", [] { return AssetPath::GetPathHaveBegin("x/y", "Res"); }, "x/y"},
        {"string at index", [] { return AssetPath::GetStringAtIndex("abcdef", 2); }, "cdef"},
        {"file name", [] { return AssetPath::GetFileName("D:/p/assets/Res/a.prefab"); }, "Res/a"},
        {"first up", [] { return AssetPath::FirstUp("bag"); }, "Bag"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.op(), c.expected) << c.name;
    }
}

// Neither check asks for a digit: "" and "-" pass both, so a true result does not prove that the
// text converts to a number.
TEST(AssetPathTest, IntAndNumericText) {
    struct Case {
        const char* text;
        bool isInt;
        bool isNumeric;
    };
    const Case cases[] = {
        {"", true, true},        {"-", true, true},     {"+12", true, true},  {"123", true, true},
        {"1.5", false, true},    {"-1.5", false, true}, {".5", false, true},  {"1a", false, false},
        {"1.2.3", false, false}, {"--1", false, false}, {" 1", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AssetPath::IsInt(c.text), c.isInt) << c.text;
        EXPECT_EQ(AssetPath::IsNumeric(c.text), c.isNumeric) << c.text;
    }
}

TEST(AssetPathTest, LoadFilePathPrefersTheDownloadedCopy) {
    farsail::testing::ConfigScope scope;
    const auto saved = GameTools::DiffectAssets;
    // With a null set the choice depends on the disk: the download folder wins if the file exists
    // there, otherwise the packaged path is returned.
    GameTools::DiffectAssets.reset();
    ASSERT_TRUE(farsail::WriteFileAtomic(fs::path(AssetPath::AssetBundlePath()) / "res/both", "d"));
    ASSERT_TRUE(farsail::WriteFileAtomic(fs::path(AssetPath::PackagedBundlePath()) / "res/both", "p"));
    ASSERT_TRUE(farsail::WriteFileAtomic(fs::path(AssetPath::PackagedBundlePath()) / "res/packed", "p"));

    EXPECT_EQ(AssetPath::GetLoadFilePath("Res/Both"), AssetPath::AssetBundlePath() + "res/both");
    EXPECT_EQ(AssetPath::GetLoadFilePath("Res/Packed"), AssetPath::PackagedBundlePath() + "res/packed");

    // With a set of changed bundles only its members come from the download folder.
    GameTools::DiffectAssets = std::make_shared<farsail::OrderedMap<std::string, int32_t>>();
    // The set holds the name in the case the caller passes, while the returned path is lower case.
    GameTools::DiffectAssets->insert({"Res/Packed", 1});
    // Membership outranks the disk. "res/packed" was not written to the download folder, yet its
    // path there is returned, and "res/both" now resolves to the package although a downloaded
    // copy exists.
    EXPECT_EQ(AssetPath::GetLoadFilePath("Res/Packed"), AssetPath::AssetBundlePath() + "res/packed");
    EXPECT_EQ(AssetPath::GetLoadFilePath("Res/Both"), AssetPath::PackagedBundlePath() + "res/both");
    GameTools::DiffectAssets = saved;
}

TEST(AssetPathTest, DownloadAddressWithVersionZeroIsLoggedAndComposed) {
    farsail::testing::ConfigScope scope;
    farsail::testing::LogCapture logs;
    const int32_t savedId = GameTools::VersionId();
    Config::ServerChannel = 7;

    GameTools::SetVersionId(0);
    // Version 0 is reported as an error but does not stop the composition: channel 7 and version 0
    // give "/7/0/asset/" after the base address. The log keeps the path as passed, with its
    // backslashes.
    EXPECT_EQ(AssetPath::GetDownLoadURL("res\\ui\\bag"),
              std::string(HotConfig::DownURL) + "/7/0/asset/res/ui/bag");
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "res\\ui\\bag"));

    // The error logged for version 0 would otherwise still be counted below, where no error is
    // expected.
    logs.Clear();
    GameTools::SetVersionId(12);
    EXPECT_EQ(AssetPath::GetDownLoadURL("res/x"), std::string(HotConfig::DownURL) + "/7/12/asset/res/x");
    EXPECT_EQ(logs.Count(LogLevel::Error), 0u);
    GameTools::SetVersionId(savedId);
}

TEST(AssetPathTest, DelFileSparesTheManifest) {
    farsail::testing::ConfigScope scope;
    const fs::path root = scope.root() / "tree";
    ASSERT_TRUE(farsail::WriteFileAtomic(root / "a.bak", "1"));
    ASSERT_TRUE(farsail::WriteFileAtomic(root / "sub/b.bak", "1"));
    ASSERT_TRUE(farsail::WriteFileAtomic(root / "sub/asset.manifest.bak", "1"));
    ASSERT_TRUE(farsail::WriteFileAtomic(root / "sub/c.keep", "1"));

    // The walk enters subfolders. "asset.manifest.bak" has the requested ending and still stays,
    // so the manifest name outranks the ending.
    AssetPath::DelFile(root.string(), ".bak");

    EXPECT_FALSE(fs::exists(root / "a.bak"));
    EXPECT_FALSE(fs::exists(root / "sub/b.bak"));
    EXPECT_TRUE(fs::exists(root / "sub/asset.manifest.bak"));
    EXPECT_TRUE(fs::exists(root / "sub/c.keep"));
}

TEST(AssetPathTest, FileListingOrderAndSkips) {
    farsail::testing::ConfigScope scope;
    const fs::path root = scope.root() / "tree";
    ASSERT_TRUE(farsail::WriteFileAtomic(root / "z.txt", "1"));
    ASSERT_TRUE(farsail::WriteFileAtomic(root / "a.txt.meta", "1"));
    ASSERT_TRUE(farsail::WriteFileAtomic(root / "d/x.txt", "1"));
    ASSERT_TRUE(farsail::WriteFileAtomic(root / ".svn/y.txt", "1"));

    std::vector<std::string> listed;
    AssetPath::GetAllFileName(root.string(), [&](const std::string& f) { listed.push_back(f); });
    // Files of a folder come before its subfolders, so "z.txt" precedes "d/x.txt" although "d"
    // sorts first. The .meta file and the .svn folder are left out.
    const std::vector<std::string> expected = {(root / "z.txt").generic_string(),
                                               (root / "d/x.txt").generic_string()};
    EXPECT_EQ(listed, expected);
}

TEST(AssetPathTest, FileReadsAndWrites) {
    farsail::testing::ConfigScope scope;
    farsail::testing::LogCapture logs;
    const std::string path = (scope.root() / "out/deep/f.txt").string();

    AssetPath::WriteByUTF8(path, "你好");
    // WriteByUTF8 adds a byte-order mark in front and a newline at the end. The raw read shows
    // both, while ReadByUTF8 removes the mark and keeps the newline.
    EXPECT_EQ(*AssetPath::ReadFileToBuff(path), "\xEF\xBB\xBF你好\n");
    EXPECT_EQ(AssetPath::ReadByUTF8(path), "你好\n");

    AssetPath::WriteText(path, "plain");
    EXPECT_EQ(*AssetPath::ReadByUTF8Byte(path), "plain");

    // An absent buffer must leave the old content in place and log the path, not empty the file.
    AssetPath::SaveBuffToFile(path, std::nullopt);
    EXPECT_EQ(*AssetPath::ReadByUTF8Byte(path), "plain");
    EXPECT_TRUE(logs.Contains(LogLevel::Error, path));

    const std::string missing = (scope.root() / "none").string();
    // For a missing file ReadByUTF8 returns an empty string, whereas the two byte readers return
    // an empty optional that has to be tested before it is dereferenced.
    EXPECT_EQ(AssetPath::ReadByUTF8(missing), "");
    EXPECT_FALSE(AssetPath::ReadByUTF8Byte(missing).has_value());
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "找不到文件!"));
    EXPECT_FALSE(AssetPath::ReadFileToBuff(missing).has_value());
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "文件不存在, 请检查路径! path::" + missing));
}

TEST(AssetPathTest, Md5TextOfBytesAndFile) {
    farsail::testing::ConfigScope scope;
    EXPECT_EQ(AssetPath::GetMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    const fs::path file = scope.root() / "m.bin";
    ASSERT_TRUE(farsail::WriteFileAtomic(file, "abc"));
    EXPECT_EQ(AssetPath::GetMD5File(file.string()), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
