/*
 * Checks the TextTool calls that map type names and rewrite source files on disk: namespace
 * wrapping, attribute insertion and method body replacement. The file tests create their input in
 * a TempDir with Write, run a rewrite and compare the complete result with Slurp, so line endings,
 * indentation and the last newline belong to what is expected. Rewrites of a source that does not
 * exist must report failure through the returned result.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/TempDir.h"
#include "util/TextTool.h"

namespace {

// Binary mode keeps "\r\n" as two characters on every platform, which the line ending checks rely
// on. A file that cannot be opened reads as an empty string.
std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Creates the parent folders first, because a stream does not create them and "Data/Role.cs" would
// otherwise fail to open. The temporary stream closes at the end of its statement, so the text is
// on disk before TextTool reads it.
void Write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

TEST(TextToolCodegen, TypeNames) {
    struct Case {
        const char* type;
        const char* go;
        const char* proto;
        bool base;
    } cases[] = {{"byte", "int", "int32", true},       {"int", "int", "int32", true},
                 {"long", "int64", "int64", true},     {"float", "float64", "double", true},
                 {"string", "string", "string", true}, {"Vector3", "Vector3", "Vector3", false},
                 {"double", "double", "double", false}};
    // An unknown type passes through under its own name and is not a base type. "double" is such a
    // name, although "float" maps to it for proto.
    for (const auto& c : cases) {
        EXPECT_EQ(TextTool::SetGoType(c.type), c.go);
        EXPECT_EQ(TextTool::SetProtoBufType(c.type), c.proto);
        EXPECT_EQ(TextTool::IsBaseType(c.type), c.base);
    }
    EXPECT_EQ(TextTool::SetFirstToUpper("roleData"), "RoleData");
    // The first character takes several bytes and has no upper case, so the text must come back
    // whole.
    EXPECT_EQ(TextTool::SetFirstToUpper("远a"), "远a");
    EXPECT_EQ(TextTool::SetFirstToUpper(""), "");
    EXPECT_EQ(TextTool::SetFirstToUpper(std::nullopt), "");
}

TEST(TextToolCodegen, AddNameSpaceWrapsTheType) {
    farsail::testing::TempDir dir;
    auto file = dir / "Data/Role.cs";
    Write(
        file,
        "using System;\r\nusing System.Collections.Generic;\npublic class Role\n{\n    public int id;\n}\n");
    // The using lines stay outside the namespace, the rest moves four spaces to the right, "\r\n"
    // becomes "\n", and the text ends at the closing brace without a newline.
    ASSERT_TRUE(TextTool::AddNameSpace(file.string(), "N").ok());
    EXPECT_EQ(Slurp(file),
              "using System;\nusing System.Collections.Generic;\nnamespace N{\n    public class Role\n    {\n"
              "        public int id;\n    }\n}");

    // A C++ class as the tools' class builder writes it.
    auto cpp = dir / "Bag.h";
    Write(cpp, "\xEF\xBB\xBFstruct Bag{\r\n    int _A = 0;\r\n};\n");
    // With no using lines the namespace opens the file, and the byte order mark is dropped rather
    // than left in front of it or inside it.
    ASSERT_TRUE(TextTool::AddNameSpace(cpp.string(), "TreeData").ok());
    EXPECT_EQ(Slurp(cpp), "namespace TreeData{\n    struct Bag{\n        int _A = 0;\n    };\n}");

    auto own = dir / "Own.cs";
    Write(own, "using A;\nnamespace Old\n{\npublic class Own {}\n}\n");
    ASSERT_TRUE(TextTool::AddNameSpace(own.string(), "N").ok());
    EXPECT_EQ(Slurp(own), "using A;\nnamespace N{\n{\npublic class Own {}\n}\n");
    EXPECT_FALSE(TextTool::AddNameSpace((dir / "missing.cs").string(), "N").ok());
}

TEST(TextToolCodegen, AddSerializablePutsAttributeOnDeclarationLine) {
    farsail::testing::TempDir dir;
    auto file = dir / "Role.cs";
    Write(file, "using System;\n[Serializable]\npublic class Role\n{\n}\n");
    // The old attribute line disappears. Its replacement shares a line with the declaration, and
    // the lines after that are indented by four spaces.
    ASSERT_TRUE(TextTool::AddSerializable(file.string()).ok());
    EXPECT_EQ(Slurp(file), "using System;\n   [System.Serializable]public class Role\n    {\n    }\n");
}

TEST(TextToolCodegen, ReplacesEveryMethodBody) {
    farsail::testing::TempDir dir;
    auto file = dir / "Gen.cs";
    Write(
        file,
        "class Gen\n{\n    public void Init()\n    {\n        if (a) {\n            b();\n        }\n    }\n"
        "    void Other() { Init(); }\n"
        "    public static void Init(int x) {\n        old();\n    }\n}\n");
    // Both overloads of Init get the new body. The first body holds a nested block, so its end has
    // to be found by matching braces, and the call inside Other must not be taken for a
    // declaration.
    auto text = TextTool::GetClassStrByRepaceFun(file.string(), "Init", "        fresh();");
    ASSERT_TRUE(text.ok()) << text.error();
    EXPECT_EQ(*text,
              "class Gen\n{\n    public void Init()\n    {\n        fresh();\n    }\n"
              "    void Other() { Init(); }\n"
              "    public static void Init(int x) {\n        fresh();\n    }\n}\n");

    // The "out" folder does not exist yet, so this passes only if the call creates it.
    auto other = dir / "out/Gen2.cs";
    ASSERT_TRUE(
        TextTool::ReplaceClassFunToOther(file.string(), other.string(), "Init", "        fresh();").ok());
    EXPECT_EQ(Slurp(other), *text);
    ASSERT_TRUE(TextTool::ReplaceClassFun(file.string(), "Init", "        fresh();").ok());
    EXPECT_EQ(Slurp(file), *text);
    EXPECT_FALSE(TextTool::ReplaceClassFun((dir / "none.cs").string(), "Init", "x").ok());
}
