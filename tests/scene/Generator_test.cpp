#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "common/GeneratorRun.h"

namespace farsail::testing {
namespace {

namespace fs = std::filesystem;

fs::path SchemaFolder() {
    return SchemaFamilyFolder("scene");
}

int RunGenerator(const fs::path& schema, const fs::path& out) {
    return RunSchemaGenerator("scene", schema, out);
}

std::string ReadFile(const fs::path& path) {
    return ReadBytes(path);
}

std::map<std::string, std::string> ReadFolder(const fs::path& folder) {
    return ReadFolderFiles(folder);
}

class SceneGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("farsail_scene_gen_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "schema");
    }
    void TearDown() override { fs::remove_all(root); }
    // A copy of the schema with `from` replaced by `to` in one of its files.
    fs::path Edited(const std::string& file, const std::string& from, const std::string& to) {
        for (const char* name : {"fields.txt", "records.txt", "points.txt"}) {
            std::string text = ReadFile(SchemaFolder() / name);
            if (name == file) {
                const size_t at = text.find(from);
                EXPECT_NE(at, std::string::npos) << from;
                if (at != std::string::npos) {
                    text.replace(at, from.size(), to);
                }
            }
            std::ofstream(root / "schema" / name, std::ios::binary) << text;
        }
        return root / "schema";
    }
    fs::path root;
};

TEST_F(SceneGeneratorTest, SameSchemaGivesByteIdenticalOutput) {
    ASSERT_EQ(RunGenerator(SchemaFolder(), root / "a"), 0);
    ASSERT_EQ(RunGenerator(SchemaFolder(), root / "b"), 0);
    std::map<std::string, std::string> a = ReadFolder(root / "a" / "scene");
    EXPECT_EQ(a.size(), 6u);
    EXPECT_EQ(a, ReadFolder(root / "b" / "scene"));
    for (const auto& [name, text] : a) {
        EXPECT_EQ(text.rfind("// generated, do not edit", 0), 0u) << name;
    }
}

TEST_F(SceneGeneratorTest, ABadSchemaWritesNothing) {
    struct Case {
        std::string file, from, to;
    };
    const Case cases[] = {
        {"fields.txt", "# counts: 3 enums, 3 consts, 247 fields", "# counts: 3 enums, 3 consts, 248 fields"},
        {"fields.txt", "userInfoTime | int | 60 |", "userInfoTime | int | 6.5 |"},
        {"fields.txt", "posEnmu | PosEnmu | up |", "posEnmu | PosEnmu | sideways |"},
        {"fields.txt", "SceneId | int | - | identity",
         "SceneId | int | - | identity\nSceneId | int | - | identity"},
        {"fields.txt", "TaskFindNpcId | int | -1 |", "TaskFindNpcId | integer | -1 |"},
        {"records.txt", "record HighPanel\ncount 7", "record HighPanel\ncount 6"},
        {"records.txt", "isSearch | bool | -\n\nrecord SceneCacheData",
         "isSearch | map<string,int> | -\n\nrecord SceneCacheData"},
        {"records.txt", "mirror SceneCacheData except SceneCameraType",
         "mirror SceneCacheData except NoSuchField"},
        {"records.txt", "runtime SceneNpcData\nmirror SceneNpcDataCache",
         "runtime SceneNpcData\nmirror SceneData"},
        {"records.txt", "runtime ScenePortalData\nmirror ScenePortalDataCache\ncount 8\nId | int | -",
         "runtime ScenePortalData\nmirror ScenePortalDataCache\ncount 8\nId | float | -"},
        {"points.txt", "# counts: 15 types, 24 bykey, 4 spawn", "# counts: 16 types, 24 bykey, 4 spawn"},
        {"points.txt", "type 5 sShip |", "type 4 sShip |"},
        {"points.txt", "bykey FallShip ShipWrkSnaTrea", "bykey FallShip ShipWreck"},
        {"points.txt", "| \"精英\" | \"spine\" | 2 EliteSeaMonster |",
         "| \"精英\" | \"spine\" | EliteSeaMonster |"},
        {"points.txt", "island sMonster, mMonster, bMonster, sGround",
         "island sMonster, mMonster, bMonster, none"},
        {"points.txt", "shift island mMonster", "shift island mMonster, sBoat"},
    };
    for (const Case& c : cases) {
        const fs::path out = root / "out";
        fs::remove_all(out);
        EXPECT_NE(RunGenerator(Edited(c.file, c.from, c.to), out), 0) << c.to;
        EXPECT_TRUE(ReadFolder(out / "scene").empty()) << c.to;
    }
}

}  // namespace
}  // namespace farsail::testing
