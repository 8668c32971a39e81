// The SDK schema generator: byte-identical output, and a schema whose stated totals or
// lines do not hold writes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "common/GeneratorRun.h"

namespace {

namespace fs = std::filesystem;
using farsail::testing::ReadBytes;

fs::path SchemaFolder() {
    return farsail::testing::SchemaFamilyFolder("sdk");
}

int RunGenerator(const fs::path& schema, const fs::path& out) {
    return farsail::testing::RunSchemaGenerator("sdk", schema, out);
}

std::map<std::string, std::string> ReadFolder(const fs::path& folder) {
    return farsail::testing::ReadFolderFiles(folder);
}

class SdkGenerator : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("farsail_sdk_gen_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root / "schema");
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path Edited(const std::string& file, const std::string& from, const std::string& to) {
        for (const char* name : {"records.txt", "contracts.txt"}) {
            std::string text = ReadBytes(SchemaFolder() / name);
            if (name == file) {
                const size_t at = text.find(from);
                EXPECT_NE(at, std::string::npos) << from;
                if (at != std::string::npos)
                    text.replace(at, from.size(), to);
            }
            std::ofstream(root / "schema" / name, std::ios::binary) << text;
        }
        return root / "schema";
    }
    fs::path root;
};

TEST_F(SdkGenerator, SameSchemaGivesByteIdenticalOutput) {
    ASSERT_EQ(RunGenerator(SchemaFolder(), root / "a"), 0);
    ASSERT_EQ(RunGenerator(SchemaFolder(), root / "b"), 0);
    auto a = ReadFolder(root / "a" / "sdk");
    EXPECT_EQ(a.size(), 8u);
    EXPECT_EQ(a, ReadFolder(root / "b" / "sdk"));
    for (const auto& [name, text] : a) EXPECT_EQ(text.rfind("// generated, do not edit", 0), 0u) << name;
}

TEST_F(SdkGenerator, ABadSchemaWritesNothing) {
    struct Case {
        std::string file, from, to;
    };
    const Case cases[] = {
        {"contracts.txt", "expect contracts 47", "expect contracts 46"},
        {"contracts.txt", "expect methods 283", "expect methods 284"},
        {"contracts.txt", "expect unmarked 5", "expect unmarked 4"},
        {"contracts.txt", "Connect | - |", "Connect | connect |"},
        {"contracts.txt", "count 3\nLogin | login", "count 2\nLogin | login"},
        {"contracts.txt", "promise(UserInfo)", "promise(UserInfoo)"},
        {"records.txt", "expect records 31", "expect records 30"},
        {"records.txt", "expect values 3", "expect values 2"},
        {"records.txt", "Token | text | token", "Token | txt | token"},
        {"records.txt", "count 7\nRoleId", "count 6\nRoleId"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from + " -> " + c.to);
        fs::remove_all(root / "out");
        EXPECT_NE(RunGenerator(Edited(c.file, c.from, c.to), root / "out"), 0);
        EXPECT_TRUE(ReadFolder(root / "out" / "sdk").empty());
    }
}

}  // namespace
