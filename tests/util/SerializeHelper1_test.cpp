/*
 * Tests saving objects as asset bytes and reading them back, through memory, real files and an
 * in-memory asset source. The small types defined here supply the packing code, some of it wrong
 * on purpose. Save reads its own output back by way of a scratch file and replaces the target only
 * if that succeeds and agrees. Damaged, oversized or foreign bytes must end in an error result.
 */
#include "util/SerializeHelper1.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "common/ConfigScope.h"
#include "common/LogCapture.h"
#include "platform/base/AssetSource.h"
#include "platform/base/FileUtil.h"
#include "platform/base/Limits.h"
#include "platform/base/PlatformService.h"
#include "util/ReadAndSaveTool1.h"

// A type without members of its own, as the byte tables are (row key -> row).
using RowMap = std::map<int32_t, std::string>;

// A std::map cannot carry kAssetTag or PackAsset members, so the tag and both directions are
// supplied from outside. The specialisation has to be declared before the first use that would
// instantiate the template for RowMap.
template <>
struct farsail::AssetCodec<RowMap> {
    static constexpr std::string_view Tag() { return "RowMap"; }
    static void Pack(asset::Writer& w, const RowMap& rows) {
        w.Map(rows.size());
        // std::map iterates in ascending key order, so equal maps are written in the same order
        // however they were filled.
        for (const auto& [key, row] : rows) {
            w.Int(key);
            w.Str(row);
        }
    }
    static void Unpack(const asset::Node& n, RowMap& rows) {
        for (size_t i = 0; i < n.MapSize(); ++i) {
            // With operator[] a repeated key overwrites the earlier row.
            rows[n.Key(i).Int32()] = n.Value(i).Str();
        }
    }
};

namespace {

namespace fs = std::filesystem;
using farsail::engine::LogLevel;
using farsail::testing::ConfigScope;
using farsail::testing::LogCapture;

// PackAsset and UnpackAsset mirror each other: the order name, steps, speed and the field count 3
// must change in both together. The XML form carries only the name.
struct Story : ReadAndSaveTool1<Story> {
    std::string name;
    std::vector<std::vector<int32_t>> steps;
    float speed = 1.0f;

    static constexpr std::string_view kAssetTag = "Story";
    void PackAsset(farsail::asset::Writer& w) const {
        w.Array(3);
        w.Str(name);
        // Each list writes its length before its items. The steps {{1, -2, 300000}, {}, {7}} give
        // length 3, then 3 with its numbers, then 0, then 1 with the 7, so the empty step is not
        // lost.
        w.Array(steps.size());
        for (const auto& step : steps) {
            w.Array(step.size());
            for (int32_t v : step) {
                w.Int(v);
            }
        }
        w.Float(speed);
    }
    void UnpackAsset(const farsail::asset::Node& n) {
        n.ExpectFields(3);
        name = n.Field(0, "name").Str();
        farsail::asset::Node list = n.Field(1, "steps");
        for (size_t i = 0; i < list.ArraySize(); ++i) {
            farsail::asset::Node step = list.At(i);
            // Steps are appended without clearing the list first, so this expects a Story whose
            // steps are still empty.
            steps.emplace_back();
            for (size_t j = 0; j < step.ArraySize(); ++j) {
                steps.back().push_back(step.At(j).Int32());
            }
        }
        speed = n.Field(2, "speed").Float();
    }
    void ToXml(pugi::xml_node& node) const { node.append_child("name").text().set(name.c_str()); }
    void FromXml(const pugi::xml_node& node) { name = node.child("name").text().get(); }
};

// Reads back something other than what it wrote.
struct Drifting : ReadAndSaveTool1<Drifting> {
    int32_t value = 0;
    static constexpr std::string_view kAssetTag = "Drifting";
    void PackAsset(farsail::asset::Writer& w) const { w.Int(value); }
    // A value of 0 is written as 0 and comes back as 1: decoding succeeds, and only a comparison
    // can notice the change.
    void UnpackAsset(const farsail::asset::Node& n) { value = n.Int32() + 1; }
};

// Writes what it cannot read.
struct Unreadable : ReadAndSaveTool1<Unreadable> {
    static constexpr std::string_view kAssetTag = "Unreadable";
    void PackAsset(farsail::asset::Writer& w) const { w.Str("x"); }
    // The node holds text, so asking it for an integer makes the read itself fail.
    void UnpackAsset(const farsail::asset::Node& n) { n.Int32(); }
};

Story SampleStory() {
    Story s;
    s.name = "港口相遇";
    // An empty step, a negative number and one too large for 16 bits exercise different lengths
    // and number encodings.
    s.steps = {{1, -2, 300000}, {}, {7}};
    s.speed = 1.5f;
    return s;
}

// A failed read gives a marker text, so a comparison fails with a readable message and the error
// result is never dereferenced.
std::string FileText(const std::string& path) {
    farsail::Result<std::string> bytes = farsail::ReadFileBytes(path);
    return bytes ? *bytes : std::string("<missing>");
}

// Read looks up assets in source by a name without extension, while Save writes real files below
// the host's data path. Nothing links the two, so a test that wants to read what it saved copies
// the file's bytes into source->assets itself.
class Storage : public ::testing::Test {
protected:
    void SetUp() override { farsail::PlatformService<farsail::AssetSource>::Install(source); }
    void TearDown() override { farsail::PlatformService<farsail::AssetSource>::Reset(); }

    std::string DataFile(const std::string& name) const { return scope.host->DataPath() + "/" + name; }

    ConfigScope scope;
    std::shared_ptr<farsail::MemoryAssetSource> source = std::make_shared<farsail::MemoryAssetSource>();
};

TEST_F(Storage, MissingAssetGivesTheFactoryResultAndTouchesNoFile) {
    auto marker = std::make_shared<Story>();
    marker->name = "default";
    auto read = Story::Read("Res/StoryAndAI/1/100", [&] { return marker; });
    ASSERT_TRUE(read.ok());
    // Comparing pointers shows that the factory's own object is handed through, not a copy.
    EXPECT_EQ(*read, marker);
    EXPECT_EQ(source->requests, std::vector<std::string>{"Res/StoryAndAI/1/100"});
    auto none = Story::Read("Res/StoryAndAI/1/101", [] { return std::shared_ptr<Story>(); });
    // A null from the factory is still a successful result, so ok() alone does not promise an
    // object.
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(*none, nullptr);
    EXPECT_FALSE(fs::exists(scope.host->DataPath()));
}

TEST_F(Storage, SaveThenReadRoundTrip) {
    const std::string path = DataFile("Res/StoryAndAI/1/100.bytes");
    LogCapture log;
    ASSERT_TRUE(SampleStory().Save(path).ok());
    // A successful save names its file on an information line, never on an error line.
    EXPECT_TRUE(log.Contains(LogLevel::Info, path));
    EXPECT_FALSE(log.Contains(LogLevel::Error, path));
    source->assets["Res/StoryAndAI/1/100"] = FileText(path);
    auto read = Story::Read("Res/StoryAndAI/1/100", [] { return std::make_shared<Story>(); });
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ((*read)->name, "港口相遇");
    EXPECT_EQ((*read)->steps, SampleStory().steps);
    EXPECT_EQ((*read)->speed, 1.5f);
    // The round trip went through the scratch file, which stays.
    EXPECT_TRUE(fs::exists(SerializeHelper1::CachePath()));
}

TEST_F(Storage, FailedRoundTripLeavesTheTargetAndReportsFailure) {
    LogCapture log;
    const std::string path = DataFile("Res/Skill/9.bytes");
    ASSERT_TRUE(farsail::WriteFileAtomic(path, "previous").ok());
    // Drifting is rejected because its value changes on the way back, Unreadable because it cannot
    // be decoded at all. Both must leave the earlier contents in place.
    farsail::Result<void> drift = Drifting().Save(path);
    EXPECT_FALSE(drift.ok());
    farsail::Result<void> unreadable = Unreadable().Save(path);
    EXPECT_FALSE(unreadable.ok());
    EXPECT_EQ(FileText(path), "previous");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "系列化失败:"));
    EXPECT_FALSE(
        SerializeHelper1::IsSerializeIsRight<Drifting>(SerializeHelper1::FormatInstanceToMemory(Drifting())));
}

TEST_F(Storage, ShorterSaveOverALongerFileKeepsOnlyTheNewBytes) {
    const std::string path = DataFile("Res/Skill/Curve/c.bytes");
    // Overwriting these 5000 bytes in place without truncating would leave a tail of x after the
    // new asset.
    ASSERT_TRUE(farsail::WriteFileAtomic(path, std::string(5000, 'x')).ok());
    Story small;
    ASSERT_TRUE(small.Save(path).ok());
    EXPECT_EQ(FileText(path), SerializeHelper1::FormatInstanceToMemory(small));
}

TEST_F(Storage, ReadingDoesNotCreateFiles) {
    const std::string path = DataFile("Res/none.bytes");
    EXPECT_FALSE(SerializeHelper1::FileToInstance<Story>(path).ok());
    EXPECT_FALSE(SerializeHelper1::XMLFileToInstance<Story>(path).ok());
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(SerializeHelper1::XmlName(path)));
}

TEST_F(Storage, AnAssetOfAnotherClassIsRefused) {
    // The bytes are well formed but carry the tag Drifting. The factory is no fallback here: it
    // serves for a missing asset, while a present one of the wrong class is an error.
    source->assets["Res/Skill/1"] = SerializeHelper1::FormatInstanceToMemory(Drifting());
    LogCapture log;
    auto read = Story::Read("Res/Skill/1", [] { return std::make_shared<Story>(); });
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().find("Res/Skill/1"), std::string::npos);
    EXPECT_NE(read.error().find("Drifting"), std::string::npos);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Res/Skill/1"));
}

TEST_F(Storage, DeleteOfAMissingFileIsLogged) {
    LogCapture log;
    const std::string path = DataFile("gone.bytes");
    Story::Del(path);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "找不到可删除的文件:" + path));
    ASSERT_TRUE(farsail::WriteFileAtomic(path, "x").ok());
    Story::Del(path);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(Storage, TypesWithoutTheBaseUseTheSameReadAndSave) {
    const std::string path = DataFile("Res/tablebyte/hero.bytes");
    ASSERT_TRUE(ReadAndSaveToolSomeOne::Save(RowMap{{3, "c"}, {-1, "a"}}, path).ok());
    source->assets["Res/tablebyte/hero"] = FileText(path);
    // The factory returns null, so a non-null result can only come from the stored bytes.
    auto read =
        ReadAndSaveToolSomeOne::Read<RowMap>("Res/tablebyte/hero", [] { return std::shared_ptr<RowMap>(); });
    ASSERT_TRUE(read.ok()) << read.error();
    ASSERT_NE(*read, nullptr);
    EXPECT_EQ(**read, (RowMap{{-1, "a"}, {3, "c"}}));
}

TEST(SerializeHelper1Names, XmlName) {
    // Both .bytes and .bin give way to .XML, while a name without an extension comes back
    // unchanged.
    EXPECT_EQ(SerializeHelper1::XmlName("a/tree.bytes"), "a/tree.XML");
    EXPECT_EQ(SerializeHelper1::XmlName("a/tree.bin"), "a/tree.XML");
    EXPECT_EQ(SerializeHelper1::XmlName("a/tree"), "a/tree");
}

TEST(SerializeHelper1Bytes, BytesRoundTripWithoutFiles) {
    std::vector<uint8_t> bytes = SerializeHelper1::ToBytes(SampleStory());
    auto back = SerializeHelper1::ToInstance<Story>(bytes);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ((*back)->steps, SampleStory().steps);
}

TEST(SerializeHelper1Bytes, HostileHeadersAreRefused) {
    const std::string valid = SerializeHelper1::FormatInstanceToMemory(SampleStory());
    std::string deep;
    for (int i = 0; i < 200; ++i) {
        // Each 0x91 opens an array of one element, so the loop nests 200 arrays around the final
        // nil, 0xc0. Unlimited recursion on such input could exhaust the stack.
        deep += '\x91';  // array of one
    }
    deep += '\xc0';
    // The first three headers announce far more data than follows, so memory must not be reserved
    // on the strength of the count alone. The third literal is split after \xa4 because the f of
    // fsa1 is a hex digit and would be taken into the escape.
    const std::string cases[] = {
        std::string("\xdd\xff\xff\xff\xff", 5),      // array claiming 4 billion elements
        std::string("\xdf\xff\xff\xff\xff\x01", 6),  // map claiming 4 billion pairs
        std::string("\x93\xa4"
                    "fsa1\xdb\xff\xff\xff\xf0",
                    11),  // text claiming 4 GB
        valid + '\xc0',   // trailing bytes
        deep,
        std::string(),
    };
    for (const std::string& bytes : cases) {
        EXPECT_FALSE(SerializeHelper1::MemoryToInstance<Story>(bytes).ok());
    }
    // This is one byte over the limit. The content would be refused anyway, so the error text is
    // checked to show that the size was the reason.
    std::string oversized(farsail::limits::kMaxAssetBytes + 1, '\xc0');
    auto big = SerializeHelper1::MemoryToInstance<Story>(oversized);
    ASSERT_FALSE(big.ok());
    EXPECT_NE(big.error().find("limit"), std::string::npos);
}

// A small fuzz run: every truncation and a few thousand seeded mutations of a
// valid asset decode or fail cleanly; no crash, no hang.
TEST(SerializeHelper1Bytes, FuzzTruncationsAndMutations) {
    const std::string valid = SerializeHelper1::FormatInstanceToMemory(SampleStory());
    // The loop stops one byte short of the full length, so each prefix really is cut.
    for (size_t len = 0; len < valid.size(); ++len) {
        EXPECT_FALSE(SerializeHelper1::MemoryToInstance<Story>(valid.substr(0, len)).ok()) << len;
    }
    // A fixed seed gives the same mutations on each run, so a failure can be repeated.
    std::mt19937 random(20261227);
    size_t decoded = 0;
    for (int round = 0; round < 5000; ++round) {
        std::string bytes = valid;
        int flips = 1 + static_cast<int>(random() % 4);
        for (int f = 0; f < flips; ++f) {
            // A position can be picked twice and the new byte can equal the old one, or alter just
            // a value, so some mutated assets may still decode. They are therefore counted, not
            // forbidden.
            bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
        }
        if (SerializeHelper1::MemoryToInstance<Story>(bytes).ok()) {
            ++decoded;
        }
    }
    EXPECT_LT(decoded, 5000u);
}

}  // namespace
