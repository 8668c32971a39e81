// The developer tools' generators: the text builders and templates, the Go structs and the
// proto3 file of the tree, the protocol-event walk, the Go definitions of the routes and
// the test API, on small hand-built schemas (exact text) and on the project's schema.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "boot/Config.h"
#include "common/ConfigScope.h"
#include "common/GeneratorRun.h"
#include "common/LogCapture.h"
#include "common/TempDir.h"
#include "platform/base/TextSplit.h"
#include "tools/ClassDemo.h"
#include "tools/CreateJsonClass.h"
#include "tools/NodeTree.h"
#include "tools/ProtoCenterCreate.h"
#include "tools/ProtoCenterGo.h"
#include "tools/ProtoCreateTestApi.h"
#include "tools/SourceBody.h"
#include "tools/TreeAssetData.h"
#include "tools/TreeSchema.h"
#include "tools/TypeMgr.h"

namespace fs = std::filesystem;
using farsail::OrderedMap;
using farsail::engine::LogLevel;
using farsail::testing::LogCapture;
using farsail::testing::TempDir;

namespace {

// The Go struct files, the proto3 file and ClassBody's own files start with this mark; the class
// headers written by CreateJsonClass and the Go files of ProtoCenterGo do not, so expected texts
// must add it in the right places.
const std::string kBom = "\xEF\xBB\xBF";
// Some tests hand this text to a builder as its end marker, while CreateJsonClass writes the same
// text by itself; a change there has to be repeated here.
const std::string kEnd = "//=====代码自动生成请勿修改======";

// Every file under the folder by relative name.
std::map<std::string, std::string> ReadAll(const fs::path& folder) {
    // The sorted map makes two runs comparable with ==: names are relative to the folder, so runs
    // in different temporary folders give equal keys.
    std::map<std::string, std::string> files;
    // A generator that wrote nothing may not have made its folder. The iterator would throw on it,
    // so a missing folder counts as an empty one.
    if (!fs::exists(folder)) {
        return files;
    }
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (e.is_regular_file()) {
            files[fs::relative(e.path(), folder).string()] = farsail::testing::ReadBytes(e.path());
        }
    }
    return files;
}

// A schema node of kind T under `parent`, its name part, type part and comment filled.
template <typename T>
std::shared_ptr<T> Add(UIFrame::NodeTree& parent, const std::string& name, std::int32_t key,
                       const std::string& type = "", const std::string& comment = "") {
    auto node = std::make_shared<T>(name);
    node->hashCode = key;
    // A node kind may lack one of the three components; GetComponent then gives null and the
    // argument for it has no effect.
    if (auto* n = node->template GetComponent<UIFrame::NameComponent>()) {
        n->currentName = name;
    }
    if (auto* t = node->template GetComponent<UIFrame::FieldTypeComponent>()) {
        t->currentName = type;
    }
    if (auto* c = node->template GetComponent<UIFrame::TextFieldComponent>()) {
        c->currentName = comment;
    }
    // The parent has to keep the node alive from here on, since many callers drop the returned
    // pointer. Children stand in the order of the Add calls, and that order becomes the order of
    // members in the output.
    node->tran().SetParent(&parent.tran());
    return node;
}

// The output folders of the generators, pointed into a fresh folder and reset afterwards.
class GeneratorTest : public ::testing::Test {
protected:
    // These settings are static and shared by the whole process. Pointing them at subfolders of
    // dir keeps a run away from the configured folders and lets a test read one kind of output at
    // a time. Result is emptied because messages left by another test would enter this test's
    // proto3 file.
    void SetUp() override {
        Config::treeDataFolder = (dir / "tree").string();
        Config::goTreeDataFolder = (dir / "go").string();
        Config::protoTreeDataFolder = (dir / "proto").string();
        ProtoCenterGo::ProtoPath = (dir / "api").string();
        ProtoCreateTestApi::OutputFolder = (dir / "test").string();
        ProtoCenterCreate::OutputFolder = (dir / "builders").string();
        ProtoBufBody::Result.clear();
    }
    // Empty strings take the overrides back, so that a test without this fixture, such as the
    // library run, sees the configured folders again. GoKeyValue is static too, so the records of
    // a test are dropped here.
    void TearDown() override {
        Config::treeDataFolder.clear();
        Config::goTreeDataFolder.clear();
        Config::protoTreeDataFolder.clear();
        ProtoCenterGo::ProtoPath.clear();
        ProtoCreateTestApi::OutputFolder.clear();
        ProtoCenterCreate::OutputFolder.clear();
        ProtoBufBody::Result.clear();
        ProtoCenterGo::GoKeyValue.clear();
    }
    TempDir dir;
};

// Stands for a plain field. A record prints it as type and path joined by an underscore, for
// example int_rootData.Our.Temp.ShipKey; the text in oldTypeName does not appear there.
UIFrame::ClassToolData Scalar(const std::string& type, const std::string& path) {
    UIFrame::ClassToolData d;
    d.isNorType = true;
    d.newTypeName = type;
    d.valueStr = path;
    d.oldTypeName = "字段";
    return d;
}

// Stands for a node with a class of its own, such as a map. Its record text starts with the kind,
// as in map_rootData.Our.Temp.OfferArg. For a path without a dot rfind gives npos, and npos + 1
// wraps to 0, so the whole path becomes the type name.
UIFrame::ClassToolData Composite(const std::string& kind, const std::string& path) {
    UIFrame::ClassToolData d;
    d.newTypeName = path.substr(path.rfind('.') + 1);
    d.valueStr = path;
    d.oldTypeName = kind;
    return d;
}

// A parameter or return is written as name, underscore and node key, such as Num_11; a third part
// can carry the type, as in Time_-1632462464_long. The key of the event itself goes into hashCode.
// Both components are used without a null check, so the node kind must have them.
std::shared_ptr<ProtoEventTree> Event(UIFrame::NodeTree& parent, const std::string& name, std::int32_t key,
                                      std::vector<std::string> parameters,
                                      std::vector<std::string> returns = {}) {
    auto e = Add<ProtoEventTree>(parent, name, key);
    e->GetComponent<UIFrame::InComponent>()->hashCodes = std::move(parameters);
    e->GetComponent<UIFrame::HashCodeShowComponent>()->hashCodes = std::move(returns);
    return e;
}

// ---- text builders and templates

TEST(SourceBody, DeclarationsOfTheThreeBuilders) {
    // With no base, no top text and no members the declaration is just braces around the end
    // marker; the marker's place stays as a blank line when it is empty.
    ClassBody empty;
    empty.name = "Bag";
    EXPECT_EQ(empty.CreateBase(0, kEnd), "struct Bag{\n" + kEnd + "\n};");
    empty.div = "Base";
    empty.topTag = "// top";
    EXPECT_EQ(empty.CreateBase(0, ""), "// top\nstruct Bag : public Base{\n\n};");

    GoBody go;
    go.use = "package iproto \n";
    go.name = "Bag";
    go.attributes = {"A int", "B string"};
    go.funcs = {"f()", "g()"};
    // The first argument chooses the declaration: 0 gives a Go struct, 1 the enum class form.
    // Members come first, then functions, and the end marker follows the last function without a
    // line break.
    EXPECT_EQ(go.CreateBase(0, kEnd),
              "package iproto \ntype Bag struct{\n    A int\n    B string\n    f()\n    g()" + kEnd + "\n}");
    EXPECT_EQ(go.CreateBase(1, ""),
              "package iproto \nenum class Bag{\n    A int\n    B string\n    f()\n    g()\n}");

    ProtoBufBody proto;
    proto.name = "Bag";
    proto.attributes = {"int32 A ", "string B "};
    // Field numbers are made from the position, starting at 1. The member texts carry their own
    // trailing space, which is why two spaces stand before the equals sign.
    EXPECT_EQ(proto.CreateBase(0, kEnd),
              "message Bag{\n    int32 A  = 1;\n    string B  = 2;\n" + kEnd + "\n}\n");
    // The same text twice is one entry of the message set.
    proto.CreateClass({}, kEnd, "");
    proto.CreateClass({}, kEnd, "");
    ProtoBufBody other;
    other.name = "Cell";
    other.CreateClass({}, kEnd, "");
    ASSERT_EQ(ProtoBufBody::Result.size(), 2u);
    EXPECT_EQ(ProtoBufBody::Result.begin()->first, proto.CreateBase(0, kEnd));
    ProtoBufBody::Result.clear();
}

TEST(SourceBody, MemberTextOperations) {
    GoBody go;
    ProtoBufBody proto;
    struct Case {
        std::string got, want;
    };
    // RemoveEmptyLine cuts the last character, whatever it is: x becomes empty and ab with a line
    // break becomes ab, while an empty text stays empty. The AddBody rows differ because the Go
    // and proto3 builders indent and close a body in their own way. GetArributeFunction leaves out
    // get and set when their texts are empty.
    const Case cases[] = {
        {SourceBody::TurnLine(), "\n"},
        {SourceBody::AddTab(), "    "},
        {SourceBody::TurnLineAndAddTab(), "\n    "},
        {SourceBody::RemoveEmptyLine("x"), ""},
        {SourceBody::RemoveEmptyLine(""), ""},
        {SourceBody::RemoveEmptyLine("ab\n"), "ab"},
        {go.AddBody(std::vector<std::string>{"a", "b"}, " ", "", "", " "), "{\n    a\n    b\n  }"},
        {proto.AddBody(std::vector<std::string>{"a"}, " ", "", "", ""), "{\n  a\n }\n"},
        {SourceBody::AddBody(std::string("x"), "\t", "", "", ""), "{\nx\n\t}"},
        {SourceBody::GetFunction("void f()", std::string("x;")), "void f(){\nx;\n    }"},
        {go.GetFunction("void f()", std::vector<std::string>{"x;"}), "void f(){\n        x;\n    }"},
        {SourceBody::GetArributeFunction("int A", "{g}", "{s}"),
         "int A{\n        get{g}\n          set{s}\n    }"},
        {SourceBody::GetArributeFunction("int A", "", ""), "int A{\n    }"},
        {SourceBody::AddArributeBody({"a"}, " ", "", "", ""), "{\n  a\n   }"},
        {ClassBody::GetStr("x"), "get{x}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.want);
    }
}

TEST(SourceBody, ClassAndStructFilesCarryAByteOrderMark) {
    TempDir dir;
    GoBody go;
    go.use = "package iproto \n";
    go.name = "Bag";
    // The folder does not exist yet; CreateClass makes it and names the file after the class. The
    // file is the mark, the CreateBase text and one more line break.
    ASSERT_TRUE(go.CreateClass(dir / "go", kEnd, ""));
    EXPECT_EQ(farsail::testing::ReadBytes(dir / "go" / "Bag.go"),
              kBom + "package iproto \ntype Bag struct{\n" + kEnd + "\n}\n");
    ClassBody cls;
    cls.name = "Bag";
    cls.attributes = {"int A;"};
    ASSERT_TRUE(cls.CreateClass(dir / "cls", kEnd, ""));
    EXPECT_EQ(farsail::testing::ReadBytes(dir / "cls" / "Bag.h"),
              kBom + "struct Bag{\n    int A;\n" + kEnd + "\n};\n");
}

TEST(ClassDemo, PropertyBranchAndKeyMapTemplates) {
    // The index 3 and the key 128 leave no trace in the text. The comparison below shows it by
    // passing 9 and x for them and expecting the same result as from GetSetFunStr. The generated
    // setter returns early on an equal value.
    EXPECT_EQ(ClassDemo::GetSetFun("Num", "std::int32_t", 3, "128", "0", "////count", true),
              "std::int32_t _Num = 0;\r\n"
              "        public: std::int32_t Num() const  //////count\r\n"
              "            {\r\n"
              "                return _Num;\r\n"
              "            }\r\n"
              "            void Num(std::int32_t value)\r\n"
              "            {\r\n"
              "                if (value == _Num) return;\r\n"
              "                _Num = value;\r\n"
              "            }\r\n"
              "\t    private:");
    EXPECT_EQ(ClassDemo::GetSetFunStr("Num", "std::int32_t", 0, "", "0", "////count", false),
              ClassDemo::GetSetFun("Num", "std::int32_t", 9, "x", "0", "////count", true));

    // Cases keep insertion order, 7 before -3, and are joined by a bare line feed although the
    // surrounding lines end in CR LF.
    OrderedMap<std::string, std::string> cases;
    cases.emplace("7", "\"a\"");
    cases.emplace("-3", "\"b\"");
    EXPECT_EQ(ClassDemo::GetSwitchFun("hashcode", cases, true, "\"\""),
              "        switch (hashcode)\r\n        {\r\n        case 7: return \"a\";\n        case -3: "
              "return \"b\";"
              "\r\n        }\r\n        return \"\";\r\n");
    EXPECT_EQ(ClassDemo::GetSwitchFun("hashcode", cases, false, ""),
              "        switch (hashcode)\r\n        {\r\n        case 7: \"a\"; break;\n        case -3: "
              "\"b\"; break;"
              "\r\n        }\r\n");
    EXPECT_EQ(ClassDemo::GetSwitchFun("k", {}, true, "0"),
              "        switch (k)\r\n        {\r\n        \r\n        }\r\n        return 0;\r\n");
    EXPECT_EQ(ClassDemo::GoStr,
              "package iproto\r\n\r\ntype ClientData struct {\r\n\tCode string\r\n\tKey  string\r\n\tData "
              "interface{}\r\n}\r\n\r\n\r\n\r\nconst (\r\nkeyvalue\r\n)\r\nvar (\r\n\tIProtoMap = "
              "map[string]string{\r\nvaluekey\r\n\t}\r\n)");
}

// ---- the tree's Go structs and proto3 file

TEST_F(GeneratorTest, ARootWithoutChildrenWritesNothing) {
    RootTree root("root");
    ASSERT_TRUE(CreateJsonClass::Create(root));
    EXPECT_TRUE(ReadAll(dir.path()).empty());
}

// Outside the tool the classes go into the configured folder under the data folder, the Go
// structs and the proto3 file into the configured folders of the server documents beside the
// checkout (made when missing).
TEST(CreateJsonClass, ALibraryRunWritesEveryOutputIntoTheConfiguredFolders) {
    farsail::testing::ConfigScope scope;
    // The server documents are looked for beside the folder that holds Assets: client/Assets under
    // the root leads to serverdoc under the same root, as the paths below check.
    scope.host->dataPath = (scope.root() / "client" / "Assets").string();
    RootTree root("root");
    root.isRoot = true;
    auto our = Add<ModuleTree>(root, "Our", 256);
    Add<FieldTree>(*our, "name", 384, "string");
    ASSERT_TRUE(CreateJsonClass::Create(root));
    const fs::path folder = Config::AutoTreeDataPath();
    EXPECT_EQ(folder, fs::path(scope.host->DataPath() + "/Script/Http/Tree/Auto/"));
    EXPECT_EQ(farsail::testing::ReadFolderFiles(folder).size(), 2u) << "Root.h and Our.h";
    EXPECT_NE(farsail::testing::ReadBytes(folder / "Our.h").find(" Name"), std::string::npos);
    EXPECT_NE(farsail::testing::ReadBytes(folder / "Root.h").find("TreeData::Our"), std::string::npos);

    const fs::path go = Config::AutoGoTreeDataPath();
    EXPECT_EQ(go, scope.root() / "serverdoc/iproto/");
    EXPECT_EQ(farsail::testing::ReadFolderFiles(go).size(), 2u) << "Root.go and Our.go";
    EXPECT_NE(farsail::testing::ReadBytes(go / "Our.go").find("type Our struct"), std::string::npos);
    EXPECT_NE(farsail::testing::ReadBytes(go / "Root.go").find("Our Our"), std::string::npos);

    const fs::path proto = Config::AutoProtoTreeDataPath();
    EXPECT_EQ(proto, scope.root() / "serverdoc/protobuf/");
    const std::string file = farsail::testing::ReadBytes(proto / "protobuf.proto");
    EXPECT_EQ(file.rfind(kBom + "syntax = \"proto3\";", 0), 0u) << file;
    EXPECT_NE(file.find("message Our"), std::string::npos) << file;
    EXPECT_NE(file.find("message Root"), std::string::npos) << file;
}

TEST_F(GeneratorTest, StructsAndMessagesOfASmallSchema) {
    RootTree root("root");
    root.isRoot = true;
    // Proto gets a member in Root and the bare message Proto{}, but no struct file of its own, and
    // its event Ev appears in none of the texts.
    auto proto = Add<ModuleTree>(root, "Proto", 128);
    Event(*proto, "Ev", 1152, {});
    auto our = Add<ModuleTree>(root, "Our", 256, "", "mine");
    // The part after the colon names the member, with its first letter raised: 等级:level becomes
    // Level.
    Add<MathFieldTree>(*our, "等级:level", 384, "int", "lv");
    // The children of a list describe one entry, so they become the struct Itemsone and the list
    // itself a slice of it.
    auto items = Add<LstTree>(*our, "items", 512);
    Add<FieldTree>(*items, "key", 0, "int");
    Add<FieldTree>(*items, "num", 0, "long");
    // A map without children still needs an entry type and gets the empty Notesone. Bag has a map
    // of the same name, and both share one Go file and one message.
    Add<MapTree>(*our, "notes", 640, "string");
    // An event is no data member: Call leaves neither a field nor a number in Our.
    Event(*our, "Call", 768, {});
    auto bag = Add<ModuleTree>(root, "Bag", 896);
    Add<MapTree>(*bag, "notes", 1024, "string");
    Add<FieldTree>(*bag, "rate", 1280, "float");

    ASSERT_TRUE(CreateJsonClass::Create(root));
    auto go = ReadAll(dir / "go");
    const std::string head = kBom + "package iproto \ntype ";
    // A member's node key is printed as clientKey, so the keys given above come back here. The
    // type changes with the target: long is int64 in both, float is float64 in Go and double in
    // proto3.
    std::map<std::string, std::string> wantGo = {
        {"Root.go", head +
                        "Root struct{\n"
                        "    Proto Proto//module `json:\"omitempty\"`//clientKey:\"128\" //\n"
                        "    Our Our//module `json:\"omitempty\"`//clientKey:\"256\" //mine\n"
                        "    Bag Bag//module `json:\"omitempty\"`//clientKey:\"896\" //\n" +
                        kEnd + "\n}\n"},
        {"Our.go", head +
                       "Our struct{\n"
                       "    Level int //mathfield `json:\"omitempty\"`//clientKey:\"384\" //lv\n"
                       "    Items []Itemsone `json:\",omitempty\"`//clientKey:\"512\" //\n"
                       "    Notes map[string]Notesone`json:\",omitempty\"`//clientKey:\"640\" //\n" +
                       kEnd + "\n}\n"},
        {"Itemsone.go", head +
                            "Itemsone struct{\n"
                            "    Key int `json:\",omitempty\"`//clientKey:\"0\" //\n"
                            "    Num int64 `json:\",omitempty\"`//clientKey:\"0\" //\n" +
                            kEnd + "\n}\n"},
        {"Notesone.go", head + "Notesone struct{\n" + kEnd + "\n}\n"},
        {"Bag.go", head +
                       "Bag struct{\n"
                       "    Notes map[string]Notesone`json:\",omitempty\"`//clientKey:\"1024\" //\n"
                       "    Rate float64 `json:\",omitempty\"`//clientKey:\"1280\" //\n" +
                       kEnd + "\n}\n"},
    };
    EXPECT_EQ(go, wantGo);
    // Entry messages come before the message that uses them, and Root comes last. Fields count
    // from 1 within a message. The header lines end in CR LF, the messages in a bare line feed.
    const std::string proto3 =
        kBom + "syntax = \"proto3\";\r\n\r\n//包名\r\n        package iproto; \r\nmessage Proto{}" +
        "message Itemsone{\n    int32 Key  = 1;\n    int64 Num  = 2;\n" + kEnd + "\n}\n" +
        "message Notesone{\n" + kEnd + "\n}\n" +
        "message Our{\n    int32 Level  = 1;\n    repeated Itemsone Items  = 2;\n     map<string,Notesone> "
        "Notes = 3;\n" +
        kEnd + "\n}\n" + "message Bag{\n     map<string,Notesone> Notes = 1;\n    double Rate  = 2;\n" +
        kEnd + "\n}\n" + "message Root{\n    Proto Proto = 1;\n    Our Our = 2;\n    Bag Bag = 3;\n" + kEnd +
        "\n}\n" + "\n";
    EXPECT_EQ(farsail::testing::ReadBytes(dir / "proto" / "protobuf.proto"), proto3);
    // The client member texts of a list and of a map without children.
    EXPECT_NE(items->ClassStr().find("TreeList<TreeData::Itemsone>> _Items"), std::string::npos);
    // Child 2 is notes, after level and items. Its client type is a map from text to text, with no
    // entry class, unlike the Go and proto3 outputs.
    EXPECT_NE(our->tran().childs[2]->ClassStr().find("OrderedMap<std::string, std::string>> _Notes"),
              std::string::npos);
}

// ---- the tree's C++ classes

namespace {

// The member lines of a class file the run writes: the lines at the members' indentation (a
// property's first line, its storage, or the blank line of a child without a member).
std::vector<std::string> MemberLines(const std::string& text) {
    std::vector<std::string> members;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // A member line has exactly eight spaces in front. The length test comes first because a
        // line of just eight spaces has no further character to look at; it stands for a child
        // without a member and yields an empty string. Getter and setter lines are indented
        // further, and the private line has a tab after four spaces, so both drop out.
        if (line.rfind("        ", 0) == 0 && (line.size() == 8 || line[8] != ' ')) {
            members.push_back(line.substr(8));
        }
    }
    return members;
}

}  // namespace

TEST_F(GeneratorTest, ClassesOfASmallSchema) {
    RootTree root("root");
    root.isRoot = true;
    auto proto = Add<ModuleTree>(root, "Proto", 128);
    Event(*proto, "Ev", 1152, {});
    auto our = Add<ModuleTree>(root, "Our", 256, "", "mine");
    Add<MathFieldTree>(*our, "等级:level", 384, "int", "lv");
    // The event stands between level and items, so its blank line must turn up second in the list
    // expected for Our.
    Event(*our, "Call", 768, {});
    auto items = Add<LstTree>(*our, "items", 512);
    Add<FieldTree>(*items, "key", 0, "int");
    Add<FieldTree>(*items, "num", 0, "long", "count");
    Add<MapTree>(*our, "notes", 640, "string");
    auto bag = Add<ModuleTree>(root, "Bag", 896);
    // With a child the map gets an entry class, Cellsone, and becomes a TreeMap; notes above has
    // none and becomes an OrderedMap of text.
    auto cells = Add<MapTree>(*bag, "cells", 1024, "int");
    Add<FieldTree>(*cells, "id", 0, "string");
    Add<TableFieldTree>(*bag, "drop", 0);

    ASSERT_TRUE(CreateJsonClass::Create(root));
    auto files = ReadAll(dir / "tree");
    std::vector<std::string> names;
    for (const auto& [name, text] : files) {
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Bag.h", "Cellsone.h", "Itemsone.h", "Our.h", "Root.h"}))
        << "no class of the request module, no entry class of a map without members";
    // Builds the text of one property at the indentation of a class inside the namespace. Type and
    // name recur in the storage, the getter and the setter, so one wrong letter in the template
    // shows up as a mismatch of the whole file.
    auto property = [](const std::string& type, const std::string& name, const std::string& init,
                       const std::string& comment) {
        return "        " + type + " _" + name + " = " + init + ";\n            public: " + type + " " +
               name + "() const  ////" + comment + "\n                {\n                    return _" +
               name + ";\n                }\n                void " + name + "(" + type +
               " value)\n                {\n                    if (value == _" + name +
               ") return;\n                    _" + name +
               " = value;\n                }\n    \t    private:\n";
    };
    EXPECT_EQ(files["Itemsone.h"],
              "namespace TreeData{\n    struct Itemsone{\n" + property("std::int32_t", "Key", "0", "") +
                  property("std::int64_t", "Num", "0", "count") + "    " + kEnd + "\n    };\n}");
    using Lines = std::vector<std::string>;
    EXPECT_EQ(MemberLines(files["Root.h"]),
              (Lines{"std::shared_ptr<TreeData::Proto> _Proto = std::make_shared<TreeData::Proto>();",
                     "std::shared_ptr<TreeData::Our> _Our = std::make_shared<TreeData::Our>();",
                     "std::shared_ptr<TreeData::Bag> _Bag = std::make_shared<TreeData::Bag>();"}));
    EXPECT_EQ(MemberLines(files["Our.h"]),
              (Lines{"std::int32_t _Level = 0;", "",
                     "std::shared_ptr<farsail::TreeList<TreeData::Itemsone>> _Items = "
                     "std::make_shared<farsail::TreeList<TreeData::Itemsone>>();",
                     "std::shared_ptr<farsail::OrderedMap<std::string, std::string>> _Notes = "
                     "std::make_shared<farsail::OrderedMap<std::string, std::string>>();"}));
    EXPECT_NE(files["Our.h"].find("std::int32_t Level() const  ////lv\n"), std::string::npos);
    EXPECT_EQ(MemberLines(files["Bag.h"]),
              (Lines{"std::shared_ptr<farsail::TreeMap<TreeData::Cellsone>> _Cells = "
                     "std::make_shared<farsail::TreeMap<TreeData::Cellsone>>();",
                     ""}));
    EXPECT_EQ(MemberLines(files["Cellsone.h"]), (Lines{"std::string _Id = \"\";"}));
}

// On the project's schema the run writes a class for every class of the build's tree but
// Proto, each with the build's members in the build's order and of the build's types, set to
// what the build's constructor gives them (a fresh node or collection, "" or 0).
TEST_F(GeneratorTest, TheProjectClassesHoldTheBuildsMembers) {
    auto schema = farsail::TreeSchema::Load(fs::path(FARSAIL_SOURCE_DIR) / "schema" / "tree");
    ASSERT_TRUE(schema) << schema.error();
    UIFrame::TreeAssetData holder;
    ASSERT_TRUE(holder.BuildFromSchema(*schema));
    ASSERT_TRUE(CreateJsonClass::Create(*holder.Root(), true, false, false));
    const auto written = ReadAll(dir / "tree");

    // The build's record classes and their constructors; its one text map is an OrderedMap of text.
    std::string headers;
    std::string sources;
    for (const auto& e : fs::directory_iterator(fs::path(FARSAIL_GENERATED_DIR) / "data" / "generated")) {
        const std::string name = e.path().filename().string();
        if (name.rfind("TreeData_", 0) == 0) {
            (name.ends_with(".gen.h") ? headers : sources) += farsail::testing::ReadBytes(e.path());
        }
    }
    const char* textMap = "farsail::TreeTextMap";
    const char* orderedTextMap = "farsail::OrderedMap<std::string, std::string>";
    // Both texts get the replacement, since the type can stand in the declaration and again in the
    // constructor; the comparison is by characters and knows nothing of an alias.
    headers = farsail::text::ReplaceAll(headers, textMap, orderedTextMap);
    sources = farsail::text::ReplaceAll(sources, textMap, orderedTextMap);

    std::vector<std::string> expected;
    for (const auto& k : schema->classes) {
        if (k.tag.empty() && k.name != "Proto") {
            expected.push_back(k.name + ".h");
        }
    }
    // The names read from written come sorted, as it is a std::map, so the expected list has to be
    // sorted too.
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> names;
    for (const auto& [name, text] : written) {
        names.push_back(name);
    }
    ASSERT_EQ(names, expected);
    for (const auto& [file, text] : written) {
        const std::string cls = file.substr(0, file.size() - 2);
        SCOPED_TRACE(cls);
        const std::string friendLine = "    friend struct farsail::TreeMeta;\n";
        // The line break in front and the brace behind make the name match whole, so Our does not
        // hit a class whose name begins with Our.
        const size_t at = headers.find("\nclass " + cls + " {\n");
        ASSERT_NE(at, std::string::npos);
        // The friend line's exact text marks where the member declarations start; they run up to
        // the first closing brace line after it. A change to that line in the build's generator
        // must be made here too.
        const size_t begin = headers.find(friendLine, at) + friendLine.size();
        std::vector<std::string> fields;
        std::istringstream lines(headers.substr(begin, headers.find("};\n", begin) - begin));
        for (std::string line; std::getline(lines, line);) {
            // Drops the four spaces in front and the semicolon at the end, five characters in all:
            // an indented int _A = 0; has 15 characters and leaves 10.
            fields.push_back(line.substr(4, line.size() - 5));  // "    <type> _<name>[ = 0];"
        }
        const size_t ctor = sources.find("TreeData::" + cls + "::" + cls + "()");
        ASSERT_NE(ctor, std::string::npos);
        const std::string inits = sources.substr(ctor, sources.find(" {}\n", ctor) - ctor);
        const std::vector<std::string> members = MemberLines(text);
        ASSERT_EQ(members.size(), fields.size());
        for (size_t i = 0; i < members.size(); ++i) {
            const std::string& m = members[i];
            // Splits at the first equals sign. The initial value starts 3 characters later and
            // loses the final semicolon, hence the length m.size() - eq - 4.
            const size_t eq = m.find(" = ");
            ASSERT_NE(eq, std::string::npos) << m;
            const std::string declaration = m.substr(0, eq);
            const std::string init = m.substr(eq + 3, m.size() - eq - 4);
            // Numbers carry their 0 in the header, so the whole declaration is compared. Texts
            // have no initial value there, and the written class must give an empty string. Other
            // members are set in the constructor: _Our = x in the class has to appear as _Our(x)
            // in the list.
            if (fields[i].ends_with(" = 0")) {
                EXPECT_EQ(declaration + " = " + init, fields[i]);
            } else if (declaration.rfind("std::string ", 0) == 0) {
                EXPECT_EQ(declaration, fields[i]);
                EXPECT_EQ(init, "\"\"");
            } else {
                EXPECT_EQ(declaration, fields[i]);
                // Takes the last space followed by an underscore, so that spaces inside a template
                // type are not mistaken for the start of the name.
                const std::string name = declaration.substr(declaration.rfind(" _") + 1);
                EXPECT_NE(inits.find(name + "(" + init + ")"), std::string::npos) << m;
            }
        }
    }
}

// A member bound to a table column adds nothing to the structs, the messages or the request
// routes: the outputs with and without it are the same bytes. Its menus still offer the
// tables and the chosen table's columns.
TEST_F(GeneratorTest, ATableBoundMemberLeavesTheGeneratedFilesAsTheyAre) {
    std::vector<std::map<std::string, std::string>> runs;
    for (bool withTableMember : {false, true}) {
        TempDir out;
        // The class folder is left as the fixture set it, outside out, because a table-bound
        // member does change the class files: it adds a blank line there. The comparison below
        // covers the other outputs.
        Config::goTreeDataFolder = (out / "go").string();
        Config::protoTreeDataFolder = (out / "proto").string();
        ProtoCenterGo::ProtoPath = (out / "api").string();
        ProtoCreateTestApi::OutputFolder = (out / "test").string();
        ProtoCenterCreate::OutputFolder = (out / "builders").string();
        // Both collections are static; what the first run put there must not reach the second.
        ProtoBufBody::Result.clear();
        ProtoCenterGo::GoKeyValue.clear();
        UIFrame::TreeAssetData holder;
        RootTree& root = *holder.Root();
        auto proto = Add<ModuleTree>(root, "Proto", 128);
        auto bagEvents = Add<ModuleTree>(*proto, "Bag", 0);
        Event(*bagEvents, "Open", 1152, {"Name_384"});
        auto our = Add<ModuleTree>(root, "Our", 256, "", "mine");
        Add<FieldTree>(*our, "name", 384, "string", "nick");
        if (withTableMember) {
            auto drop = Add<TableFieldTree>(*our, "drop", 0, "", "loot");
            // Component 1 holds the table and component 2 the column. The column menu depends on
            // the chosen table, so the table is set before the menus are asked for.
            drop->components[1]->currentName = "explore_pirate";
            drop->components[2]->currentName = "npcIds";
            auto* tables = static_cast<UIFrame::FieldTypeComponent&>(*drop->components[1]).MenuNames();
            auto* columns = static_cast<UIFrame::FieldTypeComponent&>(*drop->components[2]).MenuNames();
            ASSERT_TRUE(tables && columns);
            EXPECT_NE(std::find(tables->begin(), tables->end(), "explore_pirate"), tables->end());
            EXPECT_NE(std::find(tables->begin(), tables->end(), "battle_array"), tables->end());
            EXPECT_EQ(*columns, TypeMgr::GetTypeFieldNames("Table.explore_pirate"));
            EXPECT_NE(std::find(columns->begin(), columns->end(), "npcIds"), columns->end());
        }
        // items follows drop, so a field number spent on drop would shift the proto3 number of
        // Items and fail the comparison.
        auto items = Add<LstTree>(*our, "items", 512);
        Add<FieldTree>(*items, "key", 0, "int");
        ASSERT_TRUE(CreateJsonClass::Create(root));
        ASSERT_TRUE(holder.LoopTreeToGetFunStr());
        ASSERT_TRUE(holder.CreateProto());
        runs.push_back(ReadAll(out.path()));
    }
    EXPECT_TRUE(runs[0].count("go/Our.go"));
    EXPECT_TRUE(runs[0].count("proto/protobuf.proto"));
    EXPECT_TRUE(runs[0].count("builders/ProtoCenter_routes.gen.cpp"));
    EXPECT_EQ(runs[0], runs[1]);
}

// ---- the protocol-event walk and the Go definitions

TEST_F(GeneratorTest, TheWalkCollectsRoutesSkipsEventsOfDeletedNodesAndWritesTheServices) {
    ModuleTree proto("Proto");
    auto hero = Add<ModuleTree>(proto, "hero", 0);
    Event(*hero, "offerHero", 1024, {"OfferArg_1000"});
    // 999 is not in values, so the event counts as referring to a deleted node. It is logged and
    // left out as a whole, although its first parameter can be resolved, and the walk goes on with
    // Enter.
    Event(*hero, "Gone", 1152, {"OfferArg_1000", "X_999"});
    Event(*hero, "Enter", 1280, {});
    auto a = Add<ModuleTree>(proto, "A", 0);
    auto b = Add<ModuleTree>(*a, "B", 0);
    // Key_0 is not in values either, but key 0 means the caller's key list, so it becomes
    // int_keys.Key and is no error.
    Event(*b, "C", 1408, {"ShipKey_10", "Num_11", "Key_0"});
    // The map goes from node key, as text, to what the node is; the number behind the underscore
    // of a parameter is the key to find here.
    OrderedMap<std::string, UIFrame::ClassToolData> values;
    values.emplace("1000", Composite("map", "rootData.Our.Temp.OfferArg"));
    values.emplace("10", Scalar("int", "rootData.Our.Temp.ShipKey"));
    values.emplace("11", Scalar("int", "rootData.Our.Temp.Num"));

    LogCapture log;
    ASSERT_TRUE(ProtoCenterCreate::CreateProtoFun(proto, values));
    const auto& records = ProtoCenterGo::GoKeyValue;
    // Records follow the order of the walk, and the parts of a route start with a capital: hero
    // and offerHero become Hero/OfferHero.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].funName, "Hero/OfferHero");
    EXPECT_EQ(records[1].funName, "Hero/Enter");
    EXPECT_TRUE(records[1].inDatas.empty());
    EXPECT_EQ(records[2].funName, "A/B/C");
    // Copied to a vector so that the order counts: parameters keep the order of the event, 10, 11,
    // 0, and are not sorted by key.
    std::vector<std::pair<std::int32_t, std::string>> in(records[2].inDatas.begin(),
                                                         records[2].inDatas.end());
    EXPECT_EQ(in, (std::vector<std::pair<std::int32_t, std::string>>{{10, "int_rootData.Our.Temp.ShipKey"},
                                                                     {11, "int_rootData.Our.Temp.Num"},
                                                                     {0, "int_keys.Key"}}));
    ASSERT_EQ(ProtoCenterCreate::ProtoKeyValue.size(), 3u);
    EXPECT_EQ(ProtoCenterCreate::ProtoKeyValue.at("1408"), "A/B/C");
    EXPECT_EQ(ProtoCenterCreate::ProtoKeyValue.count("1152"), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "999"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "协议事件Gone: 有参数被删除!key:999"));

    // One builder and one branch case per generated event, none for the skipped one.
    const std::string branch =
        farsail::testing::ReadBytes(dir / "builders" / "AllValueData_CallServerByKey.gen.cpp");
    EXPECT_EQ(branch, ProtoCenterCreate::CallServerByKeyText());
    for (const char* c : {"case 1024:\n            ProtoCenter::Hero_OfferHero(std::move(callback), keys);\n",
                          "case 1280:\n            ProtoCenter::Hero_Enter(std::move(callback), keys);\n",
                          "case 1408:\n            ProtoCenter::A_B_C(std::move(callback), keys);\n"}) {
        EXPECT_NE(branch.find(c), std::string::npos) << c;
    }
    EXPECT_EQ(branch.find("case 1152:"), std::string::npos);
    const std::string builders = farsail::testing::ReadBytes(dir / "builders" / "ProtoCenter_routes.gen.cpp");
    // Member tables are numbered by the position of their route. Hero/Enter is route 1 and has no
    // members, so there is no kMembers1 and its row holds empty braces. The third value is true
    // for the member taken from the key list. A map points to the meta data of its entry class,
    // here OfferArgone.
    EXPECT_NE(builders.find(
                  "const RequestMemberRow kMembers0[] = {\n"
                  "    {\"OfferArg\", TreeKind::Map, false, 1000, &TreeMeta::Info<TreeData::OfferArgone>},\n"
                  "};\nconst RequestMemberRow kMembers2[] = {\n"
                  "    {\"ShipKey\", TreeKind::Int, false, 10, nullptr},\n"
                  "    {\"Num\", TreeKind::Int, false, 11, nullptr},\n"
                  "    {\"Key\", TreeKind::Int, true, 0, nullptr},\n};\n\n"
                  "const RequestRouteRow kRoutes[] = {\n    {1024, \"Hero/OfferHero\", kMembers0},\n"
                  "    {1280, \"Hero/Enter\", {}},\n    {1408, \"A/B/C\", kMembers2},\n};\n"),
              std::string::npos)
        << builders;
    // Index 2 is the row of A/B/C in kRoutes above; rows and builders must stay in the same order.
    EXPECT_NE(builders.find(
                  "void ProtoCenter::A_B_C(std::function<void()> callback, const std::vector<std::int32_t>& "
                  "keys) {\n    Build(farsail::RequestRouteRows()[2], std::move(callback), &keys);\n}\n"),
              std::string::npos);
    // The whole declarations file is compared. Both arguments have defaults here and none in the
    // definition, since C++ does not allow a default to be given twice.
    EXPECT_EQ(
        farsail::testing::ReadBytes(dir / "builders" / "ProtoCenter_routes.gen.h"),
        ClassDemo::ProtoBanner +
            "// The request builders of ProtoCenter, one per route; included inside the class (public).\n"
            "// callback: run after a successful reply; keys: the key list of a record that takes keys[0].\n"
            "static void Hero_OfferHero(std::function<void()> callback = {}, const "
            "std::vector<std::int32_t>& "
            "keys = {});\n"
            "static void Hero_Enter(std::function<void()> callback = {}, const std::vector<std::int32_t>& "
            "keys = {});\n"
            "static void A_B_C(std::function<void()> callback = {}, const std::vector<std::int32_t>& "
            "keys = {});\n");

    auto files = ReadAll(dir / "api");
    ASSERT_EQ(files.size(), 3u);  // Hero.go, A.go, index.go
    const std::string goHead = "package iproto_auto\n\nimport \"Korvel/Server/iproto\" \n";
    // A response without return values still gets its struct and an empty ToClientHashMap, so this
    // text recurs for the three events.
    const auto emptyResponse = [](const std::string& name) {
        return "\r\ntype " + name + " struct {\r\n}\r\n func(m " + name +
               ") ToClientHashMap()  []iproto.ClientData {\r\n    return  []iproto.ClientData{\r\n\r\n    "
               "}\r\n}";
    };
    EXPECT_EQ(files["Hero.go"],
              goHead +
                  "\r\ntype HeroOfferHeroRequest struct {\r\n\tOfferArg map[int]iproto.OfferArgone // "
                  "RootData_Our_Temp_OfferArg\n}\r\n" +
                  emptyResponse("HeroOfferHeroResponse") + "\r\ntype HeroEnterRequest struct {\r\n}\r\n" +
                  emptyResponse("HeroEnterResponse"));
    // The struct name takes the first two parts of the route, so A/B/C gives ABRequest and
    // ABResponse.
    EXPECT_EQ(files["A.go"], goHead +
                                 "\r\ntype ABRequest struct {\r\n\tShipKey int // RootData_Our_Temp_ShipKey\n"
                                 "\tNum int // RootData_Our_Temp_Num\n\tKey int // Keys_Key\n}\r\n" +
                                 emptyResponse("ABResponse"));
    // The index lists service and action of a route with its two structs, and PostStr repeats the
    // records as JSON, where the full route name and the member keys are kept.
    EXPECT_EQ(
        files["index.go"],
        "package iproto_auto\r\n\r\ntype ApiProto struct {\r\n\tService  string\r\n    Action   string\r\n   "
        " Name "
        "string\r\n\tRequest  interface{}\r\n\tResponse interface{}\r\n}\r\n\r\nvar (\r\n\tServices = "
        "[]ApiProto{\r\n"
        "\t\tApiProto{Service: \"Hero\", Action: \"OfferHero\",Name :\"\",Request: HeroOfferHeroRequest{ }, "
        "Response: HeroOfferHeroResponse{ } }, \n"
        "\t\tApiProto{Service: \"Hero\", Action: \"Enter\",Name :\"\",Request: HeroEnterRequest{ }, "
        "Response: HeroEnterResponse{ } }, \n"
        "\t\tApiProto{Service: \"A\", Action: \"B\",Name :\"\",Request: ABRequest{ }, Response: ABResponse{ "
        "} }, \n"
        "\r\n\t}\r\n    PostStr = `["
        "{\"funName\":\"Hero/"
        "OfferHero\",\"Name\":\"\",\"inDatas\":{\"1000\":\"map_rootData.Our.Temp.OfferArg\"},"
        "\"outDatas\":{}},"
        "{\"funName\":\"Hero/Enter\",\"Name\":\"\",\"inDatas\":{},\"outDatas\":{}},"
        "{\"funName\":\"A/B/C\",\"Name\":\"\",\"inDatas\":{\"10\":\"int_rootData.Our.Temp.ShipKey\","
        "\"11\":\"int_rootData.Our.Temp.Num\",\"0\":\"int_keys.Key\"},\"outDatas\":{}}"
        "]`\r\n)\r\n");
}

TEST_F(GeneratorTest, StopRulesWriteNothing) {
    OrderedMap<std::string, UIFrame::ClassToolData> values;
    values.emplace("10", Scalar("int", "rootData.Our.Temp.Id"));
    values.emplace("20", Scalar("float", "rootData.Our.Temp.Rate"));
    values.emplace("30", Scalar("int", "rootData.Our.Temp.Key"));
    struct Case {
        const char* what;
        std::function<void(ModuleTree&)> build;
        const char* logged;
    };
    // Unlike a deleted parameter, which costs one event, each case here must end the whole run. A
    // null logged means that the refusal is checked without looking at the message. Rate is a
    // float, which a request cannot send. Key_0 comes from the key list and Key_30 reads a node
    // ending in Key, so both members would be called Key.
    const Case cases[] = {
        {"a return value without its node",
         [](ModuleTree& p) { Event(*Add<ModuleTree>(p, "Hero", 0), "Get", 128, {"Id_10"}, {"R_555"}); },
         "可能存在已经被删除的字段还存在协议字段的参数或返回值中：555"},
        {"a parameter listed twice",
         [](ModuleTree& p) {
             Event(*Add<ModuleTree>(p, "Hero", 0), "Get", 128, {"Id_10", "Id_10"});
         },
         nullptr},
        {"a return listed twice",
         [](ModuleTree& p) {
             Event(*Add<ModuleTree>(p, "Hero", 0), "Get", 128, {}, {"Id_10", "Id_10"});
         },
         nullptr},
        {"a route without a service", [](ModuleTree& p) { Event(p, "Loose", 128, {"Id_10"}); }, nullptr},
        {"a member no request can send",
         [](ModuleTree& p) { Event(*Add<ModuleTree>(p, "Hero", 0), "Get", 128, {"Rate_20"}); }, nullptr},
        {"two members of one name",
         [](ModuleTree& p) {
             Event(*Add<ModuleTree>(p, "Hero", 0), "Get", 128, {"Key_0", "Key_30"});
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModuleTree proto("Proto");
        // A valid event comes first. That nothing is on disk at the end shows that files are
        // written after the whole walk has passed, not event by event.
        Event(*Add<ModuleTree>(proto, "Bag", 0), "Open", 256, {});
        c.build(proto);
        LogCapture log;
        EXPECT_FALSE(ProtoCenterCreate::CreateProtoFun(proto, values));
        if (c.logged) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged));
        }
        EXPECT_TRUE(ReadAll(dir.path()).empty());
    }
}

TEST(ProtoCenterGo, StructTypesAndMemberNames) {
    // An argument is type and path joined by the first underscore. 模块, a module, becomes a pointer
    // to the type named by the path's last segment; a list becomes a slice of that segment with
    // "one" added, as in Lsone.
    OrderedMap<std::int32_t, std::string> args;
    args.emplace(1, "float_rootData.A.F");
    args.emplace(2, "long_rootData.A.L");
    args.emplace(3, "int_rootData.A.I");
    args.emplace(4, "模块_rootData.A.M");
    args.emplace(5, "lst_rootData.A.Ls");
    args.emplace(6, "string_rootData.A.S");
    // The last argument decides about ToClientHashMap: false, as for this request, leaves it out;
    // true, as for YResponse below, adds it with one line per member.
    EXPECT_EQ(ProtoCenterGo::ToStruct("XRequest", args, false),
              "\r\ntype XRequest struct {\r\n\tF float64 // RootData_A_F\n\tL int64 // RootData_A_L\n"
              "\tI int // RootData_A_I\n\tM *iproto.M // RootData_A_M\n\tLs []iproto.Lsone // RootData_A_Ls\n"
              "\tS string // RootData_A_S\n}\r\n");
    // Two members ending in the same segment: all named by their full paths.
    OrderedMap<std::int32_t, std::string> shared;
    // rootData is shortened to Root in the field name, giving Root_Our_Temp_Id, but stays RootData
    // in the comment behind the field.
    shared.emplace(7, "int_rootData.Our.Temp.Id");
    shared.emplace(8, "int_rootData.Our.Hero.Id");
    EXPECT_EQ(
        ProtoCenterGo::ToStruct("YResponse", shared, true),
        "\r\ntype YResponse struct {\r\n\tRoot_Our_Temp_Id int // RootData_Our_Temp_Id\n"
        "\tRoot_Our_Hero_Id int // RootData_Our_Hero_Id\n}\r\n"
        " func(m YResponse) ToClientHashMap()  []iproto.ClientData {\r\n    return  []iproto.ClientData{\r\n"
        "          iproto.ClientData{  Code :\"1\", Key: \"7\" ,Data : m.Root_Our_Temp_Id },\n"
        "          iproto.ClientData{  Code :\"1\", Key: \"8\" ,Data : m.Root_Our_Hero_Id },\n"
        "\r\n    }\r\n}");
    std::vector<std::string> fields;
    ProtoCenterGo::ForArg(shared, [&](const ProtoCenterGo::Field& f) {
        fields.push_back(f.FieldName + "|" + f.FieldType + "|" + f.FieldTypeName + "|" + f.FieldDesc + "|" +
                         f.Hash + "|" + f.GetClientType() + "|" + (f.IsBaseType() ? "base" : "tree"));
    });
    EXPECT_EQ(fields,
              (std::vector<std::string>{"Root_Our_Temp_Id|int|Id|Root_Our_Temp_Id|7|std::int32_t|base",
                                        "Root_Our_Hero_Id|int|Id|Root_Our_Hero_Id|8|std::int32_t|base"}));
    // The member from the caller's key list and one reading a node key no node has keep their
    // names and do not count as a shared segment; the client's request records name alike.
    struct NameCase {
        std::vector<std::string> paths;
        std::vector<std::string> names;
    };
    // The first case has two node paths ending in Id and switches to full names, while keys.Key
    // and Time stay short. In the second, keys.Id and the bare Id do not count, so one node path
    // is left and the three names are the same.
    const NameCase names[] = {
        {{"rootData.Our.Temp.Id", "keys.Key", "rootData.Our.Hero.Id", "Time"},
         {"Root_Our_Temp_Id", "Key", "Root_Our_Hero_Id", "Time"}},
        {{"rootData.Our.Temp.Id", "keys.Id", "Id"}, {"Id", "Id", "Id"}},
        {{"rootData.Our.Temp.Id", "rootData.Our.Temp.Num"}, {"Id", "Num"}},
        {{}, {}},
    };
    for (const auto& c : names) {
        EXPECT_EQ(ProtoCenterGo::MemberNames(c.paths), c.names);
    }
    // Replacements are made one after the other in the order of the map. {0} first turns the text
    // into a{1}-{1}-a{1}, and {1} then also fills the places that came in with it, giving ab-b-ab.
    // In the reverse order the inserted {1} would remain.
    OrderedMap<std::string, std::string> dic;
    dic.emplace("{0}", "a{1}");
    dic.emplace("{1}", "b");
    EXPECT_EQ(ProtoCenterGo::ReplaceFormat("{0}-{1}-{0}", dic), "ab-b-ab");
}

TEST(ProtoCreateTestApi, PostFunctionsOfTheRecords) {
    GoProtoData r;
    r.funName = "Hero/OfferHero";
    // Collections get the suffix "one" for their entry class: this map becomes a TreeMap of
    // OfferArgone, the list below a TreeList of IdLstone.
    r.inDatas.emplace(1000, "map_rootData.Our.Temp.OfferArg");
    // The keys 20 and 21 come back in the generated code as text, since the reply is read as a map
    // from key to text. A string goes through CutBeginLast, a list through TryToObject.
    r.outDatas.emplace(20, "string_rootData.Our.Role.Name");
    r.outDatas.emplace(21, "lst_rootData.Our.Temp.IdLst");
    const std::string text = ProtoCreateTestApi::Text({r});
    EXPECT_EQ(text.rfind("#pragma once\n", 0), 0u);
    const std::string event =
        "class ProtoEditorApi {\npublic:\n"
        "    struct HeroOfferHeroReq {\n"
        "        std::shared_ptr<farsail::TreeMap<TreeData::OfferArgone>> OfferArg;\n"
        "    };\n"
        "    struct HeroOfferHeroResp {\n"
        "        std::map<std::string, std::string> Data;\n"
        "        std::string Name;\n"
        "        std::shared_ptr<farsail::TreeList<TreeData::IdLstone>> IdLst;\n"
        "    };\n"
        "    static HeroOfferHeroResp PostHero_OfferHero(const HeroOfferHeroReq& req,\n"
        "                                     const std::map<std::string, std::string>* header = nullptr) {\n"
        "        std::map<std::string, std::string> map =\n"
        "            Http::GetGameRespMap(Http::Post(Config::HttoAddress + \"Hero/OfferHero\", "
        "JsonMapper::ToJson(req), "
        "header));\n"
        "        HeroOfferHeroResp resp;\n"
        "        resp.Data = map;\n"
        "            resp.Name = StringTool::CutBeginLast(map[\"20\"]);\n"
        "            resp.IdLst = "
        "Http::TryToObject<std::shared_ptr<farsail::TreeList<TreeData::IdLstone>>>(map, \"21\");\n"
        "        return resp;\n"
        "    }\n"
        "};\n";
    EXPECT_NE(text.find(event), std::string::npos) << text;
}

// ---- the schema files under "Proto", and the project's schema

TEST_F(GeneratorTest, RouteDataGoesUnderProtoAsEvents) {
    TempDir schemaDir;
    // The stream is a temporary, so it is closed and flushed at the end of the statement, before
    // the schema is loaded.
    auto write = [&](const char* name, const std::string& text) { std::ofstream(schemaDir / name) << text; };
    write("classes.txt",
          "class Root\n  Proto node Proto\n  Our node Our\nclass Proto\nclass Our\n  Num int\n"
          "  Name text\n");
    write("nodes.txt",
          "@counts int=1 long=0 float=0 text=1 node=2 list=0 map=0 maptext=0\n128 Proto node replace Proto\n"
          "256 Our node replace Our\n384 Our.Num int int\n512 Our.Name text string\n");
    write("protocol.txt", "@count 3\n1024 Bag/Open\n1152 Bag/Fight\n1280 Bag/Look\n");
    // A parameter can read the caller's key list, keys[0], a node by its path, or a bare node key,
    // as Time does.
    write("routes.txt",
          "Bag/Open\n  Key int keys[0]\n  Num int Our.Num\nBag/Fight\n  Time long -1632462464\n"
          "Bag/Look\n  Name text Our.Name\n");
    auto schema = farsail::TreeSchema::Load(schemaDir.path());
    ASSERT_TRUE(schema) << schema.error();
    ASSERT_EQ(schema->requests.size(), 3u);
    UIFrame::TreeAssetData holder;
    ASSERT_TRUE(holder.BuildFromSchema(*schema));
    // BuildFromSchema turns the part of a route before the slash into a module under Proto and the
    // rest into an event in it.
    auto proto = holder.Root()->tran().FindChild("Proto");
    ASSERT_TRUE(proto);
    auto bag = proto->tran().FindChild("Bag");
    ASSERT_TRUE(bag);
    ASSERT_EQ(bag->tran().childCount(), 3u);
    auto open = bag->tran().FindChild("Open");
    ASSERT_TRUE(dynamic_cast<ProtoEventTree*>(open.get()));
    EXPECT_EQ(open->hashCode, 1024);
    // The event stores keys, not paths: Our.Num has the key 384 in nodes.txt, and keys[0] becomes
    // key 0.
    EXPECT_EQ(open->GetComponent<UIFrame::InComponent>()->hashCodes,
              (std::vector<std::string>{"Key_0", "Num_384"}));

    // The fight route's Time reads a node key no node has, by design: its type rides along.
    EXPECT_EQ(proto->tran()
                  .FindChild("Bag")
                  ->tran()
                  .FindChild("Fight")
                  ->GetComponent<UIFrame::InComponent>()
                  ->hashCodes,
              (std::vector<std::string>{"Time_-1632462464_long"}));

    // LoopTreeToGetFunStr comes before CreateProto wherever these tests call both; keep that
    // order.
    ASSERT_TRUE(holder.LoopTreeToGetFunStr());
    LogCapture log;
    ASSERT_TRUE(holder.CreateProto());
    // The type in the third part of the parameter keeps this key from being taken for a deleted
    // node.
    EXPECT_FALSE(log.Contains(LogLevel::Error, "-1632462464"));
    const auto& records = ProtoCenterGo::GoKeyValue;
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].funName, "Bag/Open");
    EXPECT_EQ(records[0].inDatas.at(0), "int_keys.Key");
    EXPECT_EQ(records[0].inDatas.at(384), "int_rootData.Our.Num");
    EXPECT_EQ(records[1].funName, "Bag/Fight");
    EXPECT_EQ(records[1].inDatas.at(-1632462464), "long_Time");
    EXPECT_EQ(records[2].funName, "Bag/Look");
    EXPECT_EQ(records[2].inDatas.at(512), "string_rootData.Our.Name");
    // It is sent as the build's record sends it, and the server's struct takes it.
    EXPECT_NE(farsail::testing::ReadBytes(dir / "builders" / "ProtoCenter_routes.gen.cpp")
                  .find("const RequestMemberRow kMembers1[] = {\n    {\"Time\", TreeKind::Long, false, "
                        "-1632462464, nullptr},\n};"),
              std::string::npos);
    EXPECT_NE(farsail::testing::ReadBytes(dir / "api" / "Bag.go")
                  .find("type BagFightRequest struct {\r\n\tTime int64 // Time\n}"),
              std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "api" / "Bag.go"));
    EXPECT_TRUE(fs::exists(dir / "test" / "ProtoEditorApi.h"));
}

TEST_F(GeneratorTest, TheProjectSchemaGivesTheSameBytesTwice) {
    auto schema = farsail::TreeSchema::Load(fs::path(FARSAIL_SOURCE_DIR) / "schema" / "tree");
    ASSERT_TRUE(schema) << schema.error();
    std::vector<std::map<std::string, std::string>> runs;
    // ProtoBufBody::Result and GoKeyValue are not cleared between the runs, so equal bytes also
    // show that a run is not changed by what the one before left there.
    for (int run = 0; run < 2; ++run) {
        TempDir out;
        Config::treeDataFolder = (out / "tree").string();
        Config::goTreeDataFolder = (out / "go").string();
        Config::protoTreeDataFolder = (out / "proto").string();
        ProtoCenterGo::ProtoPath = (out / "api").string();
        ProtoCreateTestApi::OutputFolder = (out / "test").string();
        ProtoCenterCreate::OutputFolder = (out / "builders").string();
        UIFrame::TreeAssetData holder;
        ASSERT_TRUE(holder.BuildFromSchema(*schema));
        ASSERT_TRUE(holder.LoopTreeToGetFunStr());
        ASSERT_TRUE(CreateJsonClass::Create(*holder.Root()));
        ASSERT_TRUE(holder.CreateProto());
        runs.push_back(ReadAll(out.path()));
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_TRUE(runs[0].count("tree/Root.h"));
    EXPECT_TRUE(runs[0].count("go/Root.go"));
    EXPECT_TRUE(runs[0].count("proto/protobuf.proto"));
    EXPECT_TRUE(runs[0].count("api/index.go"));
    EXPECT_TRUE(runs[0].count("test/ProtoEditorApi.h"));
    EXPECT_FALSE(runs[0].count("go/Proto.go"));
    // Every request record of the data becomes a record, those of the key-only Time included.
    EXPECT_EQ(ProtoCenterGo::GoKeyValue.size(), schema->requests.size());
    EXPECT_TRUE(runs[0].count("builders/ProtoCenter_routes.gen.cpp"));
}

// The tool's request builders and protocol-key branch on the project's schema are the very
// files the build compiles (written by the build's generator from the same schema).
TEST_F(GeneratorTest, TheToolWritesTheBuildersTheBuildCompiles) {
    auto schema = farsail::TreeSchema::Load(fs::path(FARSAIL_SOURCE_DIR) / "schema" / "tree");
    ASSERT_TRUE(schema) << schema.error();
    ASSERT_TRUE(schema->Validate());
    UIFrame::TreeAssetData holder;
    ASSERT_TRUE(holder.BuildFromSchema(*schema));
    ASSERT_TRUE(holder.LoopTreeToGetFunStr());
    ASSERT_TRUE(holder.CreateProto());
    const fs::path build = fs::path(FARSAIL_GENERATED_DIR) / "data" / "generated";
    // The declarations, the builders and the branch are compared byte for byte, so the tool's
    // generator and the build's own generator must be changed together.
    for (const char* name : {ProtoCenterCreate::kDeclarationsFile, ProtoCenterCreate::kBuildersFile,
                             ProtoCenterCreate::kBranchFile}) {
        SCOPED_TRACE(name);
        const std::string built = farsail::testing::ReadBytes(build / name);
        ASSERT_FALSE(built.empty());
        // Plain == inside EXPECT_TRUE keeps a mismatch from printing two whole generated files.
        EXPECT_TRUE(farsail::testing::ReadBytes(dir / "builders" / name) == built);
    }
    EXPECT_EQ(ProtoCenterCreate::ProtoFuns.size(), schema->routes.size());
}

// The build generator's request records: members reading nodes whose paths end alike are
// named by their full paths; one builder per route and one protocol-key case each. The
// tool writes the same files from the same schema, and the server's request struct names
// its fields as the request's JSON does.
TEST_F(GeneratorTest, SharedSegmentNamesAndOneBuilderPerRoute) {
    TempDir schemaDir;
    TempDir out;
    auto write = [&](const char* name, const std::string& text) { std::ofstream(schemaDir / name) << text; };
    // No Proto class or node is named here, yet CreateProto below finds the events of both routes.
    write("classes.txt",
          "class Root\n  Our node Our\nclass Our\n  Temp node Temp\n  Hero node Hero\n"
          "class Temp\n  Id int\nclass Hero\n  Id int\n");
    write("nodes.txt",
          "@counts int=2 long=0 float=0 text=0 node=3 list=0 map=0 maptext=0\n"
          "128 Our node replace Our\n256 Our.Temp node replace Temp\n384 Our.Temp.Id int int\n"
          "512 Our.Hero node replace Hero\n640 Our.Hero.Id int int\n");
    write("protocol.txt", "@count 2\n1024 Bag/Open\n1152 Bag/Shut\n");
    // Record names such as HeroId do not decide the member name; since two node paths end in Id,
    // it becomes Root_Our_Hero_Id. Bag/Shut has a record without members.
    write("routes.txt",
          "Bag/Open\n  Id int Our.Temp.Id\n  Key int keys[0]\n  HeroId int Our.Hero.Id\n"
          "  Time long -1280\nBag/Shut\n");
    const fs::path generator = fs::path(FARSAIL_SOURCE_DIR) / "schema" / "tree" / "generate_tree.py";
    // The quotes keep paths with spaces in one argument each. The test needs python3 on the search
    // path.
    const std::string command = "python3 \"" + generator.string() + "\" --schema \"" +
                                schemaDir.path().string() + "\" --out \"" + out.path().string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const fs::path gen = out / "data" / "generated";
    // Reads the file again at each call, because the generator runs a second time below; rows
    // keeps the text of the first run.
    const auto statics = [&] { return farsail::testing::ReadBytes(gen / "ProtoCenter_routes.gen.cpp"); };
    const std::string rows = statics();
    // Members stand in the order of routes.txt. Key comes from the key list, so its third value is
    // true and its key 0; Time has no node and keeps its key -1280.
    EXPECT_NE(rows.find("{\"Root_Our_Temp_Id\", TreeKind::Int, false, 384, nullptr},\n"
                        "    {\"Key\", TreeKind::Int, true, 0, nullptr},\n"
                        "    {\"Root_Our_Hero_Id\", TreeKind::Int, false, 640, nullptr},\n"
                        "    {\"Time\", TreeKind::Long, false, -1280, nullptr},\n};"),
              std::string::npos)
        << rows;
    EXPECT_NE(
        statics().find(
            "void ProtoCenter::Bag_Open(std::function<void()> callback, const std::vector<std::int32_t>& "
            "keys) {\n    Build(farsail::RequestRouteRows()[0], std::move(callback), &keys);\n}"),
        std::string::npos)
        << statics();
    // Bag/Shut sends no members but has a record, so its builder calls Build; without a record it
    // would call NoRecord, as shown at the end.
    EXPECT_NE(statics().find("Build(farsail::RequestRouteRows()[1], std::move(callback), &keys);"),
              std::string::npos);
    const std::string branch = farsail::testing::ReadBytes(gen / "AllValueData_CallServerByKey.gen.cpp");
    EXPECT_NE(branch.find("case 1024:\n            ProtoCenter::Bag_Open(std::move(callback), keys);"),
              std::string::npos);
    EXPECT_NE(branch.find("case 1152:\n            ProtoCenter::Bag_Shut(std::move(callback), keys);"),
              std::string::npos);

    // The tool on the same schema: the same three files, and the Go fields by the same names.
    {
        auto schema = farsail::TreeSchema::Load(schemaDir.path());
        ASSERT_TRUE(schema) << schema.error();
        ASSERT_TRUE(schema->Validate());
        UIFrame::TreeAssetData holder;
        ASSERT_TRUE(holder.BuildFromSchema(*schema));
        ASSERT_TRUE(holder.LoopTreeToGetFunStr());
        ASSERT_TRUE(holder.CreateProto());
        for (const char* name : {ProtoCenterCreate::kDeclarationsFile, ProtoCenterCreate::kBuildersFile,
                                 ProtoCenterCreate::kBranchFile}) {
            EXPECT_EQ(farsail::testing::ReadBytes(dir / "builders" / name),
                      farsail::testing::ReadBytes(gen / name))
                << name;
        }
        EXPECT_NE(farsail::testing::ReadBytes(dir / "api" / "Bag.go")
                      .find("type BagOpenRequest struct {\r\n\tRoot_Our_Temp_Id int // RootData_Our_Temp_Id\n"
                            "\tKey int // Keys_Key\n\tRoot_Our_Hero_Id int // RootData_Our_Hero_Id\n"
                            "\tTime int64 // Time\n}"),
                  std::string::npos)
            << farsail::testing::ReadBytes(dir / "api" / "Bag.go");
    }
    // A schema without request records: every builder logs and sends nothing.
    fs::remove(schemaDir / "routes.txt");
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The builder still exists without a record, so the branch can go on calling it; its
    // parameters are unnamed because the body does not use them.
    EXPECT_NE(statics().find(
                  "void ProtoCenter::Bag_Open(std::function<void()>, const std::vector<std::int32_t>&) {\n"
                  "    NoRecord(\"Bag/Open\");\n}"),
              std::string::npos)
        << statics();
    EXPECT_NE(statics().find("NoRecord(\"Bag/Shut\");"), std::string::npos);
}

}  // namespace
