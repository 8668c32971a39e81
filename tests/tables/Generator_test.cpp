#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace farsail::tables {
namespace {

namespace fs = std::filesystem;

fs::path SchemaFolder() {
    return fs::path(FARSAIL_SOURCE_DIR) / "schema" / "tables";
}

int RunGenerator(const fs::path& schema, const fs::path& out) {
    std::string command = "python3 \"" + (SchemaFolder() / "generate.py").string() + "\" --schema \"" +
                          schema.string() + "\" --out \"" + out.string() + "\" 2>/dev/null";
    return std::system(command.c_str());
}

std::map<std::string, std::string> ReadFolder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

class GeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("farsail_tables_gen_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(GeneratorTest, SameSchemaGivesByteIdenticalOutput) {
    ASSERT_EQ(RunGenerator(SchemaFolder(), root / "a"), 0);
    ASSERT_EQ(RunGenerator(SchemaFolder(), root / "b"), 0);
    std::map<std::string, std::string> a = ReadFolder(root / "a" / "tables" / "rows");
    EXPECT_EQ(a.size(), 25u);
    EXPECT_EQ(a, ReadFolder(root / "b" / "tables" / "rows"));
    for (const auto& [name, text] : a) {
        EXPECT_EQ(text.rfind("// generated, do not edit: written by schema/tables/generate.py", 0), 0u)
            << name;
    }
}

TEST_F(GeneratorTest, ValidatorRejectsASchemaThatLostAColumn) {
    fs::path schema = root / "schema";
    fs::create_directories(schema);
    for (const char* name : {"generate.py", "rows.txt", "tables.txt", "enums.txt", "rules.txt"}) {
        fs::copy_file(SchemaFolder() / name, schema / name);
    }
    ASSERT_EQ(RunGenerator(schema, root / "ok"), 0);
    // Drop the last column of the file: the column count no longer matches.
    std::ifstream in(schema / "rows.txt", std::ios::binary);
    std::string rows((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    rows.erase(rows.rfind('\n', rows.size() - 2) + 1);
    std::ofstream(schema / "rows.txt", std::ios::binary) << rows;
    EXPECT_NE(RunGenerator(schema, root / "bad"), 0);
    EXPECT_FALSE(fs::exists(root / "bad")) << "nothing is written on a schema fault";
}

}  // namespace
}  // namespace farsail::tables
