// The build-time helpers of AssetPath: folders of the export tree, file helpers,
// recursive listings, MD5 lists, Chinese text checks and object files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "boot/Config.h"
#include "common/ConfigScope.h"
#include "common/EngineFixture.h"
#include "common/LogCapture.h"
#include "common/MemoryBundles.h"
#include "platform/base/FileUtil.h"
#include "resources/AssetPath.h"
#include "resources/HotConfig.h"

namespace fs = std::filesystem;
using farsail::engine::LogLevel;
using farsail::testing::ConfigScope;
using farsail::testing::LogCapture;

namespace {

// The parent folders are made first because ofstream does not create them. Binary mode keeps
// "\r\n" and "\n" as given, and the temporary stream is closed at the end of the statement, so the
// bytes can be read back as soon as Put returns. An existing file is replaced.
void Put(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The marker text keeps a missing file apart from an empty one and lets a comparison fail with a
// readable message instead of dereferencing an empty optional.
std::string Text(const fs::path& path) {
    auto bytes = farsail::ReadFileBytes(path);
    return bytes ? *bytes : std::string("<missing>");
}

TEST(AssetPathToolsTest, BuildFolders) {
    ConfigScope scope;
    scope.host->dataPath = "/w/Proj/Assets";
    // The value is appended to the folder name "table", giving "Res/table8/artab.txt". The path
    // for a language ignores it and stays in "Res/table", with the language in front of the file
    // name.
    Config::modifyTabName = "8";
    const std::string father = Config::ClintFatherPath();
    // An empty prefix would reduce the three bundle rows below to a comparison of their fixed
    // endings.
    ASSERT_FALSE(father.empty());
    const std::string persistent = scope.host->PersistentDataPath();
    struct Case {
        const char* name;
        std::string actual;
        std::string expected;
    };
    // The actual values are computed while this array is initialised, so the data path and the
    // table name must be set above it.
    const Case cases[] = {
        {"export", AssetPath::ExportPath(), "/w/Proj/Export/"},
        {"export apk", AssetPath::ExportApkPath(), "/w/Proj/Export/Apk/"},
        {"export xcode", AssetPath::ExportXcodePath(), "/w/Proj/Export/Xcode/"},
        {"android bundles", AssetPath::ExportBundlePath(true), father + "assetbundle/andorid/velmora/"},
        {"ios bundles", AssetPath::ExportBundlePath(false), father + "assetbundle/ios/velmora/"},
        {"pc bundles", AssetPath::PcPath(), father + "assetbundle/pc/velmora/"},
        {"streaming real", AssetPath::GetStreamingRealPath(), "jar:file:///w/Proj/Assets!/assets/"},
        {"persistent", AssetPath::GetPersistentDataPath(), persistent},
        {"prefab bundles", AssetPath::PrefabBundlePath(), persistent + "/asset/resources/prefabs/"},
        {"texture bundles", AssetPath::TextureBundlePath(), persistent + "/asset/resources/Image/"},
        {"text bundles", AssetPath::TextBundlePath(), persistent + "/asset/resources/Data/"},
        {"art write path", HotConfig::ArtWritePath(), "/w/Proj/Assets/Res/table8/artab.txt"},
        {"art write path of a language", HotConfig::GetArtWritePath("English"),
         "/w/Proj/Assets/Res/table/English_artab.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(AssetPathToolsTest, NeedBuildPathsAreTheMatchingFoldersDirectlyUnderData) {
    ConfigScope scope;
    const fs::path data = scope.host->DataPath();
    // "ResourcesOld" shows that a matching start of the name is not enough, and "Deep/Resources"
    // that the search does not descend. The file "fileResources" below has a fitting ending but is
    // not a folder.
    for (const char* dir :
         {"Resources", "UIResources", "versionBundle", "Other", "ResourcesOld", "Deep/Resources"}) {
        fs::create_directories(data / dir);
    }
    Put(data / "fileResources", "x");
    std::vector<std::string> found = AssetPath::GetNeedBuildPath();
    // The order in which a directory is iterated is unspecified, so the result is sorted. The
    // expected list is in byte order, where upper-case letters come before lower-case ones.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{(data / "Resources").string(), (data / "UIResources").string(),
                                               (data / "versionBundle").string()}));
}

TEST(AssetPathToolsTest, FileHelpers) {
    ConfigScope scope;
    const fs::path root = scope.root();
    // NewFile empties an existing file and creates a missing one.
    Put(root / "a.txt", "old");
    AssetPath::NewFile((root / "a.txt").string());
    AssetPath::NewFile((root / "b.txt").string());
    EXPECT_EQ(Text(root / "a.txt"), "");
    EXPECT_EQ(Text(root / "b.txt"), "");

    // NewFileName replaces an existing target, and creates the folder of a new one.
    Put(root / "src1", "one");
    Put(root / "dst1", "stale");
    AssetPath::NewFileName((root / "src1").string(), (root / "dst1").string());
    Put(root / "src2", "two");
    AssetPath::NewFileName((root / "src2").string(), (root / "new/dir/dst2").string());
    EXPECT_EQ(Text(root / "dst1"), "one");
    EXPECT_EQ(Text(root / "new/dir/dst2"), "two");
    // The sources must be gone afterwards: NewFileName moves a file, it does not copy it.
    EXPECT_FALSE(fs::exists(root / "src1"));
    EXPECT_FALSE(fs::exists(root / "src2"));

    // Line readers: "\r\n" and "\n" endings, a last line without end, a missing file.
    Put(root / "lines.csv", "a,1\r\nb,2\n\nc");
    const std::string lines = (root / "lines.csv").string();
    // Line endings are rewritten, not preserved: ReadStringByFile ends each line with "\r\n" and
    // OpenCSV with "\n", whatever the file had. The blank line survives, and the final "c" gains
    // an ending it did not have.
    EXPECT_EQ(AssetPath::ReadStringByFile(lines), "a,1\r\nb,2\r\n\r\nc\r\n");
    EXPECT_EQ(AssetPath::OpenCSV(lines), "a,1\nb,2\n\nc\n");
    std::vector<std::string> seen;
    // The callback receives lines without their ending, so a blank line arrives as an empty
    // string.
    AssetPath::ReadStringByLine(lines, [&](const std::string& line) { seen.push_back(line); });
    EXPECT_EQ(seen, (std::vector<std::string>{"a,1", "b,2", "", "c"}));
    EXPECT_EQ(AssetPath::OpenCSV((root / "none.csv").string()), "");
}

TEST(AssetPathToolsTest, ReadTextGivesEveryByteUnchanged) {
    ConfigScope scope;
    const fs::path root = scope.root();
    // The length is given because the text contains a zero byte, where the constructor without a
    // length would stop. It counts 3 bytes of mark, then a, zero, b, "\r", "\n" and 0xFF, which
    // makes 9. The literal is split after "\xBF" because the following "a" is a hex digit and
    // would be read as part of the escape.
    const std::string binary(
        "\xEF\xBB\xBF"
        "a\0b\r\n\xFF",
        9);
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {{"empty", ""}, {"text", "星辰 | star\n"}, {"binary with a byte-order mark", binary}};
    for (const Case& c : cases) {
        // The case name doubles as the file name, so names must be unique and valid on disk.
        const fs::path file = root / "read" / c.name;
        Put(file, c.bytes);
        std::ifstream other(file, std::ios::binary);  // another reader holds the file open
        ASSERT_TRUE(other.is_open());
        farsail::Result<std::string> read = AssetPath::ReadText(file.string());
        ASSERT_TRUE(read) << c.name << ": " << read.error();
        EXPECT_EQ(*read, c.bytes) << c.name;
    }
    const std::string missing = (root / "read" / "none.bin").string();
    farsail::Result<std::string> read = AssetPath::ReadText(missing);
    // The assertion ends the test if the read unexpectedly succeeds, so error() is taken from a
    // failed result. The message has to name the file.
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().find("none.bin"), std::string::npos) << read.error();
}

TEST(AssetPathToolsTest, CopyDirectoryAndMetaRemoval) {
    ConfigScope scope;
    const fs::path src = scope.root() / "src";
    const fs::path dst = scope.root() / "dst";
    Put(src / "a.txt", "A");
    Put(src / "a.txt.meta", "m");
    Put(src / "skip_me.txt", "S");
    Put(src / "sub/b.txt", "B");
    Put(src / "sub/deeper/c.bin", "C");
    Put(dst / "a.txt", "old");
    Put(dst / "keep.txt", "K");
    // The copy merges into the target: "a.txt" is overwritten, while "keep.txt", which has no
    // source, stays. The last argument leaves out files whose name contains it, here
    // "skip_me.txt", and .meta files are left out as well.
    AssetPath::CopyDirectory(src.string(), dst.string(), "skip");
    EXPECT_EQ(Text(dst / "a.txt"), "A");
    EXPECT_EQ(Text(dst / "sub/b.txt"), "B");
    EXPECT_EQ(Text(dst / "sub/deeper/c.bin"), "C");
    EXPECT_EQ(Text(dst / "keep.txt"), "K");
    EXPECT_FALSE(fs::exists(dst / "a.txt.meta"));
    EXPECT_FALSE(fs::exists(dst / "skip_me.txt"));

    // Without a filter every non-meta file is copied.
    AssetPath::CopyDirectory(src.string(), (scope.root() / "all").string(), "");
    EXPECT_EQ(Text(scope.root() / "all/skip_me.txt"), "S");

    LogCapture log;
    // ReFileName deletes the .meta files lying directly in the folder and leaves their companions,
    // such as "a.txt", alone.
    AssetPath::ReFileName(src.string());
    EXPECT_TRUE(log.Contains("beginReName"));
    EXPECT_FALSE(fs::exists(src / "a.txt.meta"));
    EXPECT_TRUE(fs::exists(src / "a.txt"));
    Put(src / "sub/x.meta", "m");
    AssetPath::ReFileName(src.string());
    EXPECT_TRUE(fs::exists(src / "sub/x.meta")) << "only the folder itself is cleaned";
}

TEST(AssetPathToolsTest, ChineseText) {
    struct Case {
        const char* text;
        bool isChinese;
        bool hasChinese;
    };
    // One character inside the range is enough for a match. Both ranges start at U+4E00, but
    // StrHasChinese stops at U+9FA5 and IsChinese at U+9FBB, so U+9FA6 tells them apart. Its bytes
    // E9 BE A6 decode as 0x9000 + 0xF80 + 0x26 = 0x9FA6, which is why the check must work on code
    // points and not on single bytes.
    const Case cases[] = {
        {"abc/def.png", false, false},
        {"", false, false},
        {"res/\xE4\xB8\x80.png", true, true},        // U+4E00, first of both ranges
        {"\xE9\xBE\xA5", true, true},                // U+9FA5, last of the narrow range
        {"a\xE9\xBE\xA6", true, false},              // U+9FA6, only the wide range
        {"\xE9\xBE\xBB", true, false},               // U+9FBB, last of the wide range
        {"\xE9\xBE\xBC", false, false},              // U+9FBC
        {"\xE3\x80\x82\xE3\x81\x82", false, false},  // punctuation and kana
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AssetPath::IsChinese(c.text), c.isChinese) << c.text;
        EXPECT_EQ(AssetPath::StrHasChinese(c.text), c.hasChinese) << c.text;
    }

    ConfigScope scope;
    const fs::path root = scope.root() / "tree";
    Put(root / "plain.png", "x");
    // The Chinese character is in the folder name and the file name is plain, so the check has to
    // look at the path and not just at its last part.
    Put(root / "\xE5\x9B\xBE/a.png", "x");
    LogCapture log;
    AssetPath::CheckAllChinesePath(root.string());
    EXPECT_TRUE(log.Contains((root / "\xE5\x9B\xBE/a.png").generic_string()));
    EXPECT_FALSE(log.Contains("plain.png"));
}

// Tree used by the listings: files and folders in both orders, skipped entries.
fs::path ListingTree(const ConfigScope& scope) {
    const fs::path root = scope.root() / "tree";
    // The entries separate the rules of the listings: a .meta file against a folder named
    // "x.meta", .svn against .git, and two spellings of the bundle ending.
    Put(root / "b.txt", "b");
    Put(root / "b.txt.meta", "m");
    Put(root / "z/c.assetbundle", "c");
    Put(root / "z/d.meta", "m");
    Put(root / ".svn/e.txt", "e");
    Put(root / "x.meta/f.txt", "f");
    Put(root / "Up/g.assetBundle", "g");
    Put(root / ".git/h.txt", "h");
    return root;
}

TEST(AssetPathToolsTest, RecursiveListings) {
    ConfigScope scope;
    const fs::path rootPath = ListingTree(scope);
    const std::string root = rootPath.generic_string();
    using Run = std::function<std::vector<std::string>()>;
    // Turns a listing that reports through a callback into a Run that returns the reported strings
    // in order. The inner lambda copies op because it runs after this call has returned. The
    // table's own lambdas refer to root, which outlives the loop at the end of the test.
    auto one = [](auto op) {
        return [op] {
            std::vector<std::string> out;
            op([&](const std::string& s) { out.push_back(s); });
            return out;
        };
    };
    // Joins both callback arguments with "|", so listings that report pairs fit the same result
    // type.
    auto pairs = [](auto op) {
        return [op] {
            std::vector<std::string> out;
            op([&](const std::string& a, const std::string& b) { out.push_back(a + "|" + b); });
            return out;
        };
    };
    struct Case {
        const char* name;
        Run run;
        std::vector<std::string> expected;
    };
    // Only the folder text given is lower-cased; names below it are read from disk as they are.
    const std::string git = root + "/.git/h.txt";
    const std::string up = root + "/Up/g.assetBundle";
    const std::string z = root + "/z/c.assetbundle";
    const std::string b = root + "/b.txt";
    // Order is part of the expectation. Siblings come in byte order, ".git" before "Up" before
    // "z". GetAllFileName reports the files of a folder before going down, so "b.txt" leads there
    // and comes last in the other walks that list it. GetShorDir drops .git and keeps .svn, the
    // reverse of GetAllShortDirName. The folder "x.meta" is entered by GetAllShortFileName alone,
    // which is why "f.txt" appears in a single row.
    const Case cases[] = {
        {"files first", one([&](auto f) { AssetPath::GetAllFileName(root, f); }), {b, git, up, z}},
        {"case kept, folders first",
         one([&](auto f) { AssetPath::GetAllFileNameNoToLower(root, f); }),
         {git, up, z, b}},
        {"with names",
         pairs([&](auto f) { AssetPath::GetAllFileNames(root, f); }),
         {git + "|h.txt", up + "|g.assetBundle", z + "|c.assetbundle", b + "|b.txt"}},
        {"with short names under a prefix",
         pairs([&](auto f) { AssetPath::GetFileNamesAndShort("p/", root, f); }),
         {git + "|p/.git/h.txt", up + "|p/Up/g.assetBundle", z + "|p/z/c.assetbundle", b + "|p/b.txt"}},
        {"short file names, meta folders entered",
         one([&](auto f) { AssetPath::GetAllShortFileName(root, f); }),
         {"h.txt", "g.assetBundle", "f.txt", "c.assetbundle", "b.txt"}},
        {"short folder names",
         one([&](auto f) { AssetPath::GetAllShortDirName(root, f); }),
         {".git", "Up", "x.meta", "z"}},
        {"folders directly below, no git",
         one([&](auto f) { AssetPath::GetShorDir(root, f); }),
         {".svn", "Up", "x.meta", "z"}},
        {"folders and files, walk follows the answer",
         one([&](auto f) {
             // The walk goes on with the path the callback returns, so handing back s unchanged
             // keeps it on the real tree. A folder is reported before its contents.
             AssetPath::GetAllFileAndDriName(root, [&](const std::string& s) {
                 f(s);
                 return s;
             });
         }),
         {root + "/.git", git, root + "/Up", up, root + "/z", z, b}},
        {"bundle paths",
         [&] {
             // GetAllPaths fills a vector instead of calling back, so it needs no adapter. Both
             // "g.assetBundle" and "c.assetbundle" are found, so the case of that letter does not
             // matter.
             std::vector<std::string> out;
             AssetPath::GetAllPaths(root, out);
             return out;
         },
         {up, z}},
    };
    // The tree's root is lower case, so a lower-cased walk finds it.
    ASSERT_EQ(AssetPath::GetPlatformPath(root), root);
    for (const auto& c : cases) EXPECT_EQ(c.run(), c.expected) << c.name;
}

TEST(AssetPathToolsTest, PathAndMd5Lists) {
    ConfigScope scope;
    const fs::path assets = scope.host->DataPath();  // "<root>/data": an "assets" folder below it
    Put(assets / "assets/res/a.txt", "alpha");
    Put(assets / "assets/res/a.txt.meta", "m");
    Put(assets / "assets/res/skip/b.txt", "beta");
    Put(assets / "assets/res/c.bin", "gamma");
    const std::string folder = (assets / "assets").generic_string();

    farsail::OrderedMap<std::string, std::string> versions;
    // Keys are relative to the given folder, so "<folder>/res/a.txt" becomes "res/a.txt", and
    // values are MD5 texts. The filter also matches folder names, which removes "res/skip/b.txt",
    // and the .meta file is not listed.
    ASSERT_TRUE(AssetPath::GetFilePathsAndMD5(folder, versions, "skip"));
    std::vector<std::pair<std::string, std::string>> listed(versions.begin(), versions.end());
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, std::string>>{
                          {"res/a.txt", "2c1743a391305fbf367df8e4f069f9f9"},
                          {"res/c.bin", AssetPath::GetMD5("gamma")}}));
    // The map still holds "res/a.txt" from the first call, so the repeat must return false. A
    // caller that lists the same folder again needs an empty map.
    EXPECT_FALSE(AssetPath::GetFilePathsAndMD5(folder, versions, "skip"))
        << "a path listed twice is an error";

    AssetPath::AddDepToVersion(versions);
    // The extra entry has an empty hash. Its presence is asserted first because at() throws for an
    // absent key.
    ASSERT_EQ(versions.count("velmora"), 1u);
    EXPECT_EQ(versions.at("velmora"), "");

    struct Case {
        const char* end;
        const char* cut;
        std::vector<std::string> expected;
    };
    // An empty ending accepts any file and an empty cut removes none, yet .meta files stay out
    // even then. The cut applies to folder and file names alike: "skip" removes a subfolder and
    // "c.bin" a single file.
    const Case cases[] = {
        {"", "", {"res/a.txt", "res/c.bin", "res/skip/b.txt"}},
        {".txt", "", {"res/a.txt", "res/skip/b.txt"}},
        {".txt", "skip", {"res/a.txt"}},
        {"", "c.bin", {"res/a.txt", "res/skip/b.txt"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> paths;
        AssetPath::GetAllFilePathByFullTar(folder, paths, c.end, c.cut);
        EXPECT_EQ(paths, c.expected) << c.end << " " << c.cut;
    }
    LogCapture log;
    std::vector<std::string> paths;
    // This variant takes a folder relative to the data path and logs the full folder in its
    // platform form. The listed paths stay relative to that folder, as above.
    AssetPath::GetAllFilePath("assets", paths, ".bin", "");
    EXPECT_EQ(paths, (std::vector<std::string>{"res/c.bin"}));
    EXPECT_TRUE(log.Contains(AssetPath::GetPlatformPath(assets.string() + "/assets")));
}

// Smallest type that can go through an object file. PackAsset and UnpackAsset must mirror each
// other: the count given to Array has to equal the one in ExpectFields, and fields are read by the
// position they were written in. A second field would mean changing both counts to 2.
struct Note {
    std::string text;
    static constexpr std::string_view kAssetTag = "Note";
    void PackAsset(farsail::asset::Writer& w) const {
        w.Array(1);
        w.Str(text);
    }
    void UnpackAsset(const farsail::asset::Node& n) {
        n.ExpectFields(1);
        text = n.Field(0, "text").Str();
    }
};

// Inherits the field and both pack functions, so its layout equals that of Note and the tag alone
// differs. A failed load as Other therefore comes from the tag and not from the field count.
struct Other : Note {
    static constexpr std::string_view kAssetTag = "Other";
};

TEST(AssetPathToolsTest, ObjectFilesAndBundleText) {
    ConfigScope scope;
    const std::string path = (scope.root() / "objs/deep/n.bytes").string();
    ASSERT_TRUE(AssetPath::SaveClassToFile(path, Note{"航线"}).ok());
    auto back = AssetPath::CreateClassFromFile<Note>(path);
    // Success is asserted before back is dereferenced. The result holds a pointer to the object,
    // hence the double access to text.
    ASSERT_TRUE(back.ok());
    EXPECT_EQ((*back)->text, "航线");
    EXPECT_FALSE(AssetPath::CreateClassFromFile<Other>(path).ok()) << "an object of another type";
    EXPECT_FALSE(AssetPath::CreateClassFromFile<Note>((scope.root() / "none.bytes").string()).ok());

    EXPECT_EQ(AssetPath::GetAssetText({}), "");
    bool called = false;
    // The callback is expected not to run during this call. The flag is captured by reference, so
    // a call made before the next line would show.
    AssetPath::LoadDepAsset("res/a", [&] { called = true; });
    EXPECT_FALSE(called);
}

class AssetPathBundleTest : public farsail::testing::EngineFixture {};

TEST_F(AssetPathBundleTest, FirstAssetOfABundle) {
    using farsail::engine::AssetKind;
    using farsail::engine::Ref;
    farsail::engine::AssetBundle* text =
        farsail::testing::OpenBundle("res/table/notes", {{"notes", AssetKind::Text, "航线,1", ""}});
    // The texture is placed before the sprite, so the lookup below has to choose by asset kind and
    // not simply take the first entry.
    farsail::engine::AssetBundle* image = farsail::testing::OpenBundle(
        "res/image/bag",
        {farsail::testing::PngTexture("bagtex", 4, 4), farsail::testing::SpriteAsset("bag", "bagtex", 4, 4)});
    ASSERT_NE(text, nullptr);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(AssetPath::GetAssetText(Ref<farsail::engine::AssetBundle>(text)), "航线,1");
    farsail::engine::Sprite* sprite = AssetPath::GetAssetSprite("", Ref<farsail::engine::AssetBundle>(image));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Name(), "bag");
    // The same bundle has just yielded a sprite, so here the first argument alone turns the result
    // into null.
    EXPECT_EQ(AssetPath::GetAssetSprite("timeout", Ref<farsail::engine::AssetBundle>(image)), nullptr);
    // A bundle without an asset of the requested kind gives null: the text bundle holds no sprite,
    // and the image bundle no prefab.
    EXPECT_EQ(AssetPath::GetAssetSprite("", Ref<farsail::engine::AssetBundle>(text)), nullptr);
    EXPECT_EQ(AssetPath::GetAssetPrefab(Ref<farsail::engine::AssetBundle>(image)), nullptr);
}

}  // namespace
