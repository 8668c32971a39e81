#include "tools/TreeSchema.h"
#include "common/GeneratorRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "boot/Config.h"
#include "common/ConfigScope.h"
#include "common/LogCapture.h"
#include "common/TempDir.h"
#include "data/AllValueData.h"
#include "data/generated/TreeData.gen.h"
#include "platform/base/FileUtil.h"
#include "tables/RowFormat.h"
#include "tables/rows/RowList.gen.h"
#include "tables/rows/RowTypes.gen.h"
#include "tables/rows/TableName.gen.h"
#include "tools/TreeAssetData.h"
#include "tools/TypeMgr.h"

namespace fs = std::filesystem;
using farsail::TreeSchema;
using farsail::testing::TempDir;

namespace {

const fs::path kSourceRoot = fs::path(FARSAIL_SOURCE_DIR);
const fs::path kSchemaDir = kSourceRoot / "schema" / "tree";

const char* kClasses =
    "class Root\n"
    "  Proto node Proto\n"
    "  Our node Our\n"
    "class Proto\n"
    "class Our\n"
    "  Name text\n"
    "  Items list Itemsone\n"
    "  Bag node Bag\n"
    "class Itemsone\n"
    "  Key int\n"
    "  Num long\n"
    "class Bag\n"
    "  Cells map Cellsone\n"
    "  Notes maptext\n"
    "class Cellsone\n"
    "  Key int\n"
    "  Id int\n";
const char* kNodes =
    "@counts int=0 long=0 float=0 text=1 node=3 list=1 map=1 maptext=1\n"
    "128 Proto node replace Proto\n"
    "256 Our node replace Our\n"
    "384 Our.Name text string\n"
    "512 Our.Items list list-int Itemsone\n"
    "640 Our.Bag node replace Bag\n"
    "768 Our.Bag.Cells map map-int Cellsone\n"
    "-896 Our.Bag.Notes maptext replace\n";
const char* kProtocol =
    "@count 1\n"
    "1024 Bag/Open\n";

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

void Write(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

struct Fixture {
    std::map<std::string, std::string> files = {
        {"classes.txt", kClasses}, {"nodes.txt", kNodes}, {"protocol.txt", kProtocol}};
    void WriteTo(const fs::path& dir) const {
        for (const auto& [name, text] : files) {
            Write(dir / name, text);
        }
    }
};

// The build generator's verdict on a schema folder: "" when it validates, else its errors.
std::string GeneratorCheck(const fs::path& dir, const TempDir& scratch) {
    fs::path errors = scratch / "errors.txt";
    std::string command = "python3 \"" + (kSchemaDir / "generate_tree.py").string() +
                          "\" --check --schema \"" + dir.string() + "\" 2> \"" + errors.string() + "\"";
    int rc = std::system(command.c_str());
    std::string text = farsail::testing::ReadBytes(errors);
    return rc == 0 ? "" : (text.empty() ? "failed without a message" : text);
}

}  // namespace

TEST(TreeSchema, TheProjectSchemaValidates) {
    auto schema = TreeSchema::Load(kSchemaDir);
    ASSERT_TRUE(schema) << schema.error();
    auto valid = schema->Validate();
    EXPECT_TRUE(valid) << valid.error();
    EXPECT_EQ(schema->nodes.size(), 976u);
    EXPECT_EQ(schema->routes.size(), 382u);
    size_t treeData = 0;
    for (const auto& k : schema->classes) {
        treeData += k.InTreeData();
    }
    EXPECT_EQ(treeData, 461u);
    ASSERT_TRUE(schema->FindClass("GameSetting"));
    EXPECT_TRUE(schema->FindClass("GameSetting")->Find("ScreenHaveSkelIndex"));
}

TEST(TreeSchema, BrokenSchemasAreRejectedByBothCheckers) {
    struct Case {
        const char* what;
        const char* file;
        std::vector<std::pair<std::string, std::string>> edits;
        const char* error;
    };
    const Case cases[] = {
        {"duplicate node key", "nodes.txt", {{"384 Our.Name", "256 Our.Name"}}, "duplicate node key 256"},
        {"key not a multiple of 128",
         "nodes.txt",
         {{"384 Our.Name", "385 Our.Name"}},
         "not a multiple of 128"},
        {"zero key", "nodes.txt", {{"384 Our.Name", "0 Our.Name"}}, "key 0"},
        {"node and protocol key clash",
         "protocol.txt",
         {{"1024 Bag", "640 Bag"}},
         "is also the node key of Our.Bag"},
        {"unknown kind", "classes.txt", {{"  Num long", "  Num double"}}, "unknown kind 'double'"},
        {"child node class unlike its member",
         "classes.txt",
         {{"  Bag node Bag", "  Bag node Sack"}, {"class Bag\n", "class Sack\n"}},
         "must be of class Bag, not Sack"},
        {"entry class unlike its member",
         "classes.txt",
         {{"  Items list Itemsone", "  Items list Thingone"}, {"class Itemsone", "class Thingone"}},
         "must hold entries of class Itemsone"},
        {"shared entry class with other members",
         "classes.txt",
         {{"class Bag\n", "class Itemsone\n  Key text\nclass Bag\n"}},
         "declared again with different members"},
        {"rows out of tree order",
         "nodes.txt",
         {{"384 Our.Name text string\n512 Our.Items list list-int Itemsone\n",
           "512 Our.Items list list-int Itemsone\n384 Our.Name text string\n"}},
         "out of tree order"},
        {"rule word against the entry key",
         "nodes.txt",
         {{"list-int Itemsone", "list-string Itemsone"}},
         "rule list-string, expected list-int"},
        {"stated count", "nodes.txt", {{"text=1", "text=2"}}, "the schema states 2"},
        {"missing value node",
         "nodes.txt",
         {{"-896 Our.Bag.Notes maptext replace\n", ""}},
         "no row for the value node Our.Bag.Notes"},
        {"routes of a module apart",
         "protocol.txt",
         {{"@count 1\n1024 Bag/Open\n", "@count 3\n1024 Bag/Open\n1152 Hero/Up\n1280 Bag/Shut\n"}},
         "protocol.txt:4: Bag/Shut: apart from the other routes of Bag"},
        {"routes of a nested module apart",
         "protocol.txt",
         {{"@count 1\n1024 Bag/Open\n", "@count 3\n1024 Bag/A/Open\n1152 Bag/Up\n1280 Bag/A/Shut\n"}},
         "Bag/A/Shut: apart from the other routes of Bag/A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        Fixture fixture;
        for (const auto& [from, to] : c.edits) {
            fixture.files[c.file] = Replace(fixture.files[c.file], from, to);
        }
        fixture.WriteTo(dir.path());

        auto schema = TreeSchema::Load(dir.path());
        ASSERT_TRUE(schema) << schema.error();
        auto valid = schema->Validate();
        ASSERT_FALSE(valid);
        EXPECT_NE(valid.error().find(c.error), std::string::npos) << valid.error();

        std::string generator = GeneratorCheck(dir.path(), dir);
        EXPECT_NE(generator.find(c.error), std::string::npos) << generator;
    }
}

TEST(TreeSchema, TheFixtureValidatesAndGivesTheKeyIndex) {
    TempDir dir;
    Fixture().WriteTo(dir.path());
    auto schema = TreeSchema::Load(dir.path());
    ASSERT_TRUE(schema) << schema.error();
    ASSERT_TRUE(schema->Validate());
    EXPECT_EQ(GeneratorCheck(dir.path(), dir), "");

    UIFrame::TreeAssetData holder;
    ASSERT_TRUE(holder.BuildFromSchema(*schema));
    ASSERT_TRUE(holder.LoopTreeToGetFunStr());
    const std::string expected =
        "package iproto\r\n\r\ntype ClientData struct {\r\n\tCode string\r\n\tKey  string\r\n\tData "
        "interface{}\r\n}"
        "\r\n\r\n\r\n\r\nconst (\r\n"
        "\tRoot_Proto = \"128\"\r\n"
        "\tRoot_Our = \"256\"\r\n"
        "\tRoot_Our_Name = \"384\"\r\n"
        "\tRoot_Our_Items = \"512\"\r\n"
        "\tRoot_Our_Bag = \"640\"\r\n"
        "\tRoot_Our_Bag_Cells = \"768\"\r\n"
        "\tRoot_Our_Bag_Notes = \"-896\"\r\n"
        ")\r\nvar (\r\n\tIProtoMap = map[string]string{\r\n"
        "\t\t\"128\": \"Root_Proto\",\r\n"
        "\t\t\"256\": \"Root_Our\",\r\n"
        "\t\t\"384\": \"Root_Our_Name\",\r\n"
        "\t\t\"512\": \"Root_Our_Items\",\r\n"
        "\t\t\"640\": \"Root_Our_Bag\",\r\n"
        "\t\t\"768\": \"Root_Our_Bag_Cells\",\r\n"
        "\t\t\"-896\": \"Root_Our_Bag_Notes\",\r\n"
        "\t}\r\n)";
    EXPECT_EQ(holder.KeyIndexText(), expected);

    const auto& name = holder.keyValueClass.at("384");
    EXPECT_TRUE(name.isNorType);
    EXPECT_EQ(name.newTypeName, "string");
    EXPECT_EQ(name.valueStr, "rootData.Our.Name");
    EXPECT_EQ(name.Name, "AllValueData.Instance.rootData.Our.Name   string");
    const auto& notes = holder.objTo.at("Root_Our_Bag_Notes");
    EXPECT_EQ(notes.oldTypeName, "map");
    EXPECT_EQ(notes.mapOneType, "string");
    EXPECT_EQ(holder.keyValueClass.at("768").mapOneType, "") << "a map with entry members merges";
    EXPECT_EQ(holder.keyValueClass.at("512").newTypeName, "Items");
    ASSERT_TRUE(holder.cacheProtoTree);
    EXPECT_EQ(holder.cacheProtoTree->Name, "Proto");
}

TEST(TreeSchema, TheProjectWalkRegistersEveryValueNode) {
    auto schema = TreeSchema::Load(kSchemaDir);
    ASSERT_TRUE(schema) << schema.error();
    UIFrame::TreeAssetData holder;
    ASSERT_TRUE(holder.BuildFromSchema(*schema));
    ASSERT_TRUE(holder.LoopTreeToGetFunStr());
    ASSERT_EQ(holder.keyValue.size(), schema->nodes.size());
    size_t i = 0;
    for (const auto& [key, pathName] : holder.keyValue) {
        const auto& row = schema->nodes[i++];
        std::string expected = "Root_" + row.path;
        std::replace(expected.begin(), expected.end(), '.', '_');
        ASSERT_EQ(key, std::to_string(row.key));
        ASSERT_EQ(pathName, expected);
    }
    EXPECT_EQ(holder.keyValueClass.at("1631601920").valueStr, "rootData.Our.Item.Itemlist");
}

TEST(TreeAssetData, StartsWithAnEmptyRoot) {
    farsail::testing::LogCapture log;
    UIFrame::TreeAssetData holder;
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Info, "createRoot"));
    ASSERT_TRUE(holder.Root());
    EXPECT_TRUE(holder.Root()->isRoot);
    EXPECT_EQ(holder.Root()->tran().childCount(), 0u);
    const auto* box = holder.Root()->GetComponent<UIFrame::BoxComponent>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->currentName, "root");
    EXPECT_EQ(box->Height(), 20.0f);
    EXPECT_EQ(holder._rootStr, "");
    holder.InitAllTree();
    EXPECT_EQ(holder.GetTree(0), holder.Root());
    EXPECT_EQ(holder.GetTree(128), nullptr);
}

TEST(TreeAssetData, TheWalkSkipsTheRequestModuleAndFlagsEntryMembers) {
    UIFrame::TreeAssetData holder;
    auto add = [](UIFrame::NodeTree& parent, std::shared_ptr<UIFrame::NodeTree> node, std::int32_t key) {
        node->hashCode = key;
        node->tran().SetParent(&parent.tran());
        return node;
    };
    auto proto = add(*holder.Root(), std::make_shared<ModuleTree>("Proto"), 128);
    add(*proto, std::make_shared<FieldTree>("Login"), 256);
    auto list = add(*holder.Root(), std::make_shared<LstTree>("Items"), 384);
    auto member = add(*list, std::make_shared<FieldTree>("Num"), 512);
    member->GetComponent<UIFrame::FieldTypeComponent>()->currentName = "long";
    ASSERT_TRUE(holder.LoopTreeToGetFunStr());
    EXPECT_EQ(holder.keyValueClass.count("128"), 1u);
    EXPECT_EQ(holder.keyValueClass.count("256"), 0u) << "nothing below the request module is registered";
    ASSERT_EQ(holder.keyValueClass.count("512"), 1u);
    EXPECT_TRUE(holder.keyValueClass.at("512").isListOrMap);
    EXPECT_EQ(holder.keyValueClass.at("512").newTypeName, "long");
    EXPECT_NE(holder.KeyIndexText().find("\tRoot_Items_Num = \"512\""), std::string::npos);
    // Listed in the key index, the keyed entry member is still no value node: no accessor
    // case and no handler, while its list has them.
    {
        TempDir dir;
        farsail::testing::WriteAccessorSources(dir.path());
        ASSERT_TRUE(holder.RewriteAllValueData(dir.path().string()));
        const auto files = farsail::testing::ReadFolderFiles(dir.path());
        EXPECT_NE(files.at("AllValueData_GetObjectValue.gen.cpp").find("case 384:"), std::string::npos);
        for (const auto& [file, text] : files) {
            EXPECT_EQ(text.find("512"), std::string::npos) << file;
        }
    }

    add(*holder.Root(), std::make_shared<FieldTree>("Again"), 384);
    auto walked = holder.LoopTreeToGetFunStr();
    ASSERT_FALSE(walked);
    EXPECT_NE(walked.error().find("384"), std::string::npos);
    EXPECT_TRUE(holder.keyValue.empty()) << "a failed run leaves nothing to write";
}

TEST(TreeTran, ReordersFindsAndFails) {
    auto parent = std::make_shared<RootTree>("root");
    std::vector<std::shared_ptr<UIFrame::NodeTree>> nodes;
    for (const char* name : {"a", "b", "c"}) {
        nodes.push_back(std::make_shared<FieldTree>(name));
        nodes.back()->tran().SetParent(&parent->tran());
    }
    auto names = [&] {
        std::string out;
        for (const auto& c : parent->tran().childs) {
            out += c->Name;
        }
        return out;
    };
    nodes[0]->tran().MoveToLast();
    EXPECT_EQ(names(), "bca");
    nodes[0]->tran().MoveToOne();
    EXPECT_EQ(names(), "abc");
    nodes[2]->tran().MoveToOne();
    EXPECT_EQ(names(), "cab");
    nodes[2]->tran().MoveUp();    // first already
    nodes[1]->tran().MoveDown();  // last already
    EXPECT_EQ(names(), "cab");
    nodes[0]->tran().MoveDown();
    EXPECT_EQ(names(), "cba");

    auto& tran = parent->tran();
    EXPECT_FALSE(tran.GetChild(3));
    EXPECT_EQ(tran.GetChild(3).error(), "outside list count");
    ASSERT_TRUE(tran.GetChild(2));
    EXPECT_EQ(tran.GetChild(2).value()->Name, "a");
    auto twin = std::make_shared<FieldTree>("b");
    twin->tran().SetParent(&tran);
    EXPECT_EQ(tran.FindChild("b"), nodes[1]);
    auto stranger = std::make_shared<FieldTree>("x");
    EXPECT_EQ(tran.RemoveChild(stranger.get()).error(), "no have this child");
    ASSERT_TRUE(tran.RemoveChild(nodes[1].get()));
    EXPECT_EQ(tran.FindChild("b"), twin);
}

TEST(FieldTree, MemberTextsFollowTheNameAndTypeBoxes) {
    FieldTree field("level");
    field.hashCode = 1280;
    field.components[0]->currentName = "3:level";
    field.components[1]->currentName = "long";
    field.components[3]->currentName = "lv";
    EXPECT_EQ(field.MemberName(), "Level");
    EXPECT_EQ(field.ProtoStr(), "int64 Level ");
    EXPECT_EQ(field.GoStr(), "Level int64 `json:\",omitempty\"`//clientKey:\"1280\" //lv");
    EXPECT_EQ(field.TypeName, "类型");
    EXPECT_EQ(field.valuecomponent, field.components[2].get());
}

// ---- the class look-up and the component kinds

TEST(TypeMgr, FindsRowClassesByFullThenShortNameAndNothingElse) {
    struct Case {
        const char* asked;
        const char* found;  // full name, "" for none
    } cases[] = {
        {"Table.explore_pirate", "Table.explore_pirate"},
        {"battle_array", "Table.battle_array"},
        {"Table.no_such_table", ""},
        {"explore", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        const farsail::tables::RowTypeInfo* type = TypeMgr::GetTypeByStr(c.asked);
        EXPECT_EQ(type ? std::string(type->fullName) : std::string(), c.found) << c.asked;
    }

    // Field names come by full name only, in cell order; a translated column by the public
    // field that stores it.
    std::vector<std::string> pirate = TypeMgr::GetTypeFieldNames("Table.explore_pirate");
    ASSERT_GE(pirate.size(), 9u);
    EXPECT_EQ(pirate[0], "id");
    EXPECT_EQ(pirate[1], "_name");
    EXPECT_EQ(pirate[8], "npcIds");
    std::vector<std::string> mounts = TypeMgr::GetTypeFieldNames("Table.Mounts");
    ASSERT_GE(mounts.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(mounts.begin(), mounts.begin() + 5),
              (std::vector<std::string>{"id", "name", "_config_name", "addition", "_desc"}))
        << "Mounts keeps name untranslated";
    EXPECT_TRUE(TypeMgr::GetTypeFieldNames("explore_pirate").empty());
    EXPECT_TRUE(TypeMgr::GetTypeFieldNames("Table.no_such_table").empty());

    auto types = TypeMgr::GetTypeFieldNamesAndTypes("Table.battle_array");
    EXPECT_EQ(types.at("id"), "int");
    EXPECT_EQ(types.at("_name"), "string");
    EXPECT_FALSE(types.contains("name"));
    EXPECT_EQ(types.at("MonsterId"), "int");
    EXPECT_EQ(TypeMgr::GetTypeFieldNamesAndTypes("Table.explore_pirate").at("AvgPower"), "long");
    EXPECT_EQ(types.begin()->first, "id") << "declaration order";
    EXPECT_TRUE(TypeMgr::GetTypeFieldNamesAndTypes("Table.no_such_table").empty());

    farsail::testing::LogCapture log;
    bool called = false;
    TypeMgr::GetTypeDes("Table.battle_array", [&] { called = true; });
    TypeMgr::GetTypeDes("Table.no_such_table", [&] { called = true; });
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Lines().empty());
}

// The look-up and the row classes come from the same schema: every row class is there with
// the columns its reader uses, of the kinds its reader reads; a translated (text) column
// under its storage field `_<column>`, every translated column of the schema so.
TEST(TypeMgr, KnowsEveryRowClassWithItsReadersColumns) {
    size_t classes = 0;
    size_t stored = 0;
    farsail::tables::ForEachRowClass([&]<typename R>() {
        ++classes;
        const farsail::tables::RowFormat& format = R::Format();
        const std::string fullName = "Table." + std::string(format.className);
        auto fields = TypeMgr::GetTypeFieldNamesAndTypes(fullName);
        ASSERT_EQ(fields.size(), format.columns.size()) << fullName;
        size_t i = 0;
        for (const auto& [name, type] : fields) {
            const farsail::tables::Column& column = format.columns[i++];
            if (name == "_" + std::string(column.name)) {
                EXPECT_EQ(column.kind, farsail::tables::CellKind::Text) << fullName << "." << name;
                ++stored;
            } else {
                EXPECT_EQ(name, column.name) << fullName;
            }
            const char* word = column.kind == farsail::tables::CellKind::Int     ? "int"
                               : column.kind == farsail::tables::CellKind::Long  ? "long"
                               : column.kind == farsail::tables::CellKind::Float ? "float"
                                                                                 : "string";
            EXPECT_EQ(type, word) << fullName << "." << name;
        }
    });
    EXPECT_EQ(classes, static_cast<size_t>(farsail::tables::kRowClassCount));
    EXPECT_EQ(farsail::tables::AllRowTypes().size(), classes);
    EXPECT_EQ(stored, 239u) << "the schema's translated columns";
}

TEST(SchemaComponents, MenusAndTheDeclaredKinds) {
    EXPECT_EQ(UIFrame::InComponent::fieldTypeNames,
              (std::vector<std::string>{"int", "string", "long", "byte", "bool", "float"}));
    UIFrame::InComponent in;
    EXPECT_EQ(in.typename_, "类型");
    EXPECT_EQ(in.fieldName, "");
    EXPECT_TRUE(in.hashCodes.empty());

    FieldTree field("f");
    auto* box = field.GetComponent<UIFrame::FieldTypeComponent>();
    ASSERT_NE(box->MenuNames(), nullptr);
    EXPECT_EQ(*box->MenuNames(), UIFrame::FieldTypeComponent::fieldTypeNames);
    EXPECT_TRUE(box->lstMenuNames.empty());
    box->strType = static_cast<UIFrame::MenuNameType>(7);
    EXPECT_EQ(box->MenuNames(), nullptr) << "no such menu";

    UIFrame::HashCodeComponent hash;
    hash.Init(&field, "键", 40, 20);
    EXPECT_EQ(hash.tree, &field);
    EXPECT_EQ(hash.currentName, "") << "the default name is not kept";
    EXPECT_EQ(hash.Width(), 40.0f);
    UIFrame::DataStyleComponent style;
    EXPECT_EQ(style.tree, nullptr);
    UIFrame::lstKeyValue pair;
    EXPECT_EQ(pair.key, 0);
    EXPECT_EQ(pair.str, "");
}

// A component shows and edits the running game's value of its node's key.
TEST(SchemaComponents, ValueTextIsTheLiveValueOfTheNodesKey) {
    constexpr std::int32_t kRoleName = 214198656;  // Our.Role.Name, text
    constexpr std::int32_t kRoleLv = 237124224;    // Our.Role.Lv, int
    auto& data = AllValueData::Instance();
    auto kept = data.rootData;
    data.rootData = std::make_shared<TreeData::Root>();
    data.rootData->Our()->Role()->Name("Ann");

    FieldTree name("Name");
    EXPECT_EQ(name.valuecomponent->valueStr().value(), "") << "key 0 names no value node";
    ASSERT_TRUE(name.valuecomponent->valueStr("Bob"));
    EXPECT_EQ(data.rootData->Our()->Role()->Name(), "Ann") << "key 0 changes nothing";

    name.hashCode = kRoleName;
    EXPECT_EQ(name.valuecomponent->valueStr().value(), "Ann");
    ASSERT_TRUE(name.components[0]->valueStr("Bob"));
    EXPECT_EQ(data.rootData->Our()->Role()->Name(), "Bob");
    // Init writes its default text as the live value.
    ASSERT_TRUE(name.valuecomponent->Init(&name, "Cid", 60, 20));
    EXPECT_EQ(data.rootData->Our()->Role()->Name(), "Cid");

    FieldTree lv("Lv");
    lv.hashCode = kRoleLv;
    ASSERT_TRUE(lv.valuecomponent->valueStr("12"));
    EXPECT_EQ(lv.valuecomponent->valueStr().value(), "12");
    EXPECT_FALSE(lv.valuecomponent->valueStr("twelve")) << "the node's kind rejects the text";
    EXPECT_EQ(data.rootData->Our()->Role()->Lv(), 12);

    data.rootData.reset();
    EXPECT_FALSE(lv.valuecomponent->valueStr()) << "no tree to read";
    EXPECT_FALSE(lv.valuecomponent->valueStr("1"));
    data.rootData = kept;
}

TEST(TableFieldTree, ComponentsMenusAndNoGeneratedText) {
    const std::string before = TableFieldTree::lastTableName;
    EXPECT_EQ(before, "表名");
    TableFieldTree member("drop");
    ASSERT_EQ(member.components.size(), 4u);
    EXPECT_EQ(member.valuecomponent, nullptr);
    struct Expect {
        const std::type_info& kind;
        const char* text;
        float width;
    } expect[] = {
        {typeid(UIFrame::NameComponent), "", 80},
        {typeid(UIFrame::FieldTypeComponent), "表名", 50},
        {typeid(UIFrame::FieldTypeComponent), "表字段", 50},
        {typeid(UIFrame::TextFieldComponent), "", 60},
    };
    for (size_t i = 0; i < std::size(expect); ++i) {
        const auto& c = *member.components[i];
        EXPECT_EQ(typeid(c), expect[i].kind) << i;
        EXPECT_EQ(c.currentName, expect[i].text) << i;
        EXPECT_EQ(c.Width(), expect[i].width) << i;
        EXPECT_EQ(c.Height(), 20.0f) << i;
        EXPECT_EQ(c.tree, &member) << i;
    }
    EXPECT_EQ(static_cast<UIFrame::NameComponent&>(*member.components[0]).defultName, "字段名");
    EXPECT_EQ(static_cast<UIFrame::TextFieldComponent&>(*member.components[3]).defultName, "注释");
    auto& table = static_cast<UIFrame::FieldTypeComponent&>(*member.components[1]);
    auto& column = static_cast<UIFrame::FieldTypeComponent&>(*member.components[2]);
    EXPECT_EQ(table.strType, UIFrame::MenuNameType::TableName);
    EXPECT_EQ(column.strType, UIFrame::MenuNameType::TableField);
    EXPECT_EQ(member.ClassStr(), "");
    EXPECT_EQ(member.GoStr(), "");
    EXPECT_EQ(member.ProtoStr(), "");

    // The table menu: every table, in TableName order.
    const std::vector<std::string>* tables = table.MenuNames();
    ASSERT_NE(tables, nullptr);
    ASSERT_EQ(tables->size(), static_cast<size_t>(farsail::tables::kTableNameCount));
    for (const auto& info : farsail::tables::AllTables()) {
        EXPECT_EQ((*tables)[static_cast<size_t>(info.name)], info.asset);
    }
    EXPECT_EQ(UIFrame::FieldTypeComponent::lstTableNames, *tables);

    // The column menu follows the chosen table; one without a class gives an empty menu.
    struct Choice {
        const char* table;
        std::vector<std::string> columns;
    } choices[] = {
        {"explore_pirate", TypeMgr::GetTypeFieldNames("Table.explore_pirate")},
        {"battle_array", TypeMgr::GetTypeFieldNames("Table.battle_array")},
        {"no_such_table", {}},
        {"explore_pirate", TypeMgr::GetTypeFieldNames("Table.explore_pirate")},
    };
    for (const Choice& c : choices) {
        table.currentName = c.table;
        const std::vector<std::string>* columns = column.MenuNames();
        ASSERT_NE(columns, nullptr);
        EXPECT_EQ(*columns, c.columns) << c.table;
        EXPECT_EQ(column.oldTableName, c.table);
    }
    EXPECT_NE(std::find(choices[0].columns.begin(), choices[0].columns.end(), "npcIds"),
              choices[0].columns.end());
    // The translated name is offered as the field that stores it.
    EXPECT_NE(std::find(choices[0].columns.begin(), choices[0].columns.end(), "_name"),
              choices[0].columns.end());
    EXPECT_EQ(std::find(choices[0].columns.begin(), choices[0].columns.end(), "name"),
              choices[0].columns.end());

    // A new member starts with the last table.
    TableFieldTree::lastTableName = "battle_array";
    TableFieldTree next("next");
    EXPECT_EQ(next.ComponentText(1), "battle_array");
    TableFieldTree::lastTableName = before;
}

TEST(TreeAssetData, SavePathAndTheGenerationRunsKeyIndex) {
    farsail::testing::ConfigScope scope;
    scope.host->dataPath = (scope.root() / "client" / "Assets").string();
    EXPECT_EQ(UIFrame::TreeAssetData::TreeSavePath(), Config::DataCenterPath());
    EXPECT_EQ(UIFrame::TreeAssetData::TreeSavePath(), scope.host->dataPath + "/Res/DataCenter/center.bin");

    UIFrame::TreeAssetData holder;
    auto add = [](UIFrame::NodeTree& parent, std::shared_ptr<UIFrame::NodeTree> node, std::int32_t key) {
        node->hashCode = key;
        node->tran().SetParent(&parent.tran());
        return node;
    };
    auto our = add(*holder.Root(), std::make_shared<ModuleTree>("Our"), 128);
    add(*our, std::make_shared<FieldTree>("Name"), 256)
        ->GetComponent<UIFrame::FieldTypeComponent>()
        ->currentName = "string";
    const fs::path sources = Config::AutoTreeDataPath();
    EXPECT_EQ(sources, fs::path(scope.host->dataPath + "/Script/Http/Tree/Auto/"));
    farsail::testing::WriteAccessorSources(sources);
    ASSERT_TRUE(holder.CreateKeyValue());
    const fs::path index = fs::path(Config::AutoGoTreeDataPath()) / "index";
    EXPECT_EQ(index.parent_path().parent_path().parent_path(), scope.root()) << index;
    auto written = farsail::ReadFileBytes(index);
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(*written, holder.KeyIndexText());
    EXPECT_NE(written->find("\tRoot_Our_Name = \"256\""), std::string::npos);
    const fs::path table = sources / "ValueHandlers.gen.cpp";
    EXPECT_NE(farsail::testing::ReadBytes(table).find("{256, \"Our.Name\", &value_handlers::H1},"),
              std::string::npos);
    EXPECT_NE(farsail::testing::ReadBytes(sources / "AllValueData_SetValue.gen.cpp")
                  .find("case 256: {  // Our.Name\n            auto* n = treewalk::Our(r);"),
              std::string::npos);

    // A missing source ends the run at its rewrite: the handlers before it are written, the
    // index after it is not.
    fs::remove(index);
    fs::remove(table);
    fs::remove(sources / "AllValueData_GetObjectValue.gen.cpp");
    auto missing = holder.CreateKeyValue();
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("AllValueData_GetObjectValue.gen.cpp"), std::string::npos)
        << missing.error();
    EXPECT_TRUE(fs::exists(table));
    EXPECT_FALSE(fs::exists(index));

    // A key used twice ends the run before anything is written.
    farsail::testing::WriteAccessorSources(sources);
    fs::remove(table);
    add(*our, std::make_shared<FieldTree>("Again"), 256);
    auto run = holder.CreateKeyValue();
    ASSERT_FALSE(run);
    EXPECT_NE(run.error().find("256"), std::string::npos);
    EXPECT_FALSE(fs::exists(index));
    EXPECT_FALSE(fs::exists(table));
}

// The client's step of the run on the fixture gives, byte for byte, the files the build's
// generator writes from it: the walkers and the value handlers whole, and the accessors'
// bodies rewritten in sources that held stale ones.
TEST(TreeAssetData, TheClientStepWritesWhatTheBuildsGeneratorWrites) {
    TempDir dir;
    Fixture fixture;
    fixture.files["classes.txt"] =
        Replace(kClasses, "  Name text\n", "  Name text\n  Num int\n  Power long\n  Rate float\n");
    fixture.files["nodes.txt"] =
        Replace(Replace(kNodes, "int=0 long=0 float=0", "int=1 long=1 float=1"), "384 Our.Name text string\n",
                "384 Our.Name text string\n1152 Our.Num int int\n1280 Our.Power long long\n1408 Our.Rate "
                "float float\n");
    fixture.WriteTo(dir.path());
    const std::string command = "python3 \"" + (kSchemaDir / "generate_tree.py").string() + "\" --schema \"" +
                                dir.path().string() + "\" --out \"" + (dir / "gen").string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const fs::path generated = dir / "gen" / "data" / "generated";
    auto schema = TreeSchema::Load(dir.path());
    ASSERT_TRUE(schema) << schema.error();
    UIFrame::TreeAssetData holder;
    ASSERT_TRUE(holder.BuildFromSchema(*schema));
    ASSERT_TRUE(holder.LoopTreeToGetFunStr());

    const fs::path out = dir / "tool";
    fs::create_directories(out);
    for (std::string method : {"GetStrValue", "GetObjectValue", "SetValue"}) {
        const std::string name = "AllValueData_" + method + ".gen.cpp";
        const std::string text = farsail::testing::ReadBytes(generated / name);
        const size_t head = text.find('\n', text.find("AllValueData::" + method + "(")) + 1;
        const size_t close = text.rfind("}\n");
        ASSERT_LT(head, close) << name;
        Write(out / name, text.substr(0, head) + "    stale();\n" + text.substr(close));
    }
    ASSERT_TRUE(holder.RewriteAllValueData(out.string()));
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(out)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        const std::string built = farsail::testing::ReadBytes(generated / name);
        EXPECT_FALSE(built.empty());
        EXPECT_TRUE(farsail::testing::ReadBytes(entry.path()) == built);
        ++files;
    }
    EXPECT_EQ(files, 8u) << "the walkers, three accessors, three handler parts and their table";
}

// What the client step leaves out, and where it stops.
TEST(TreeAssetData, TheClientStepSkipsNoValueNodesAndStopsAtWhatItCannotWrite) {
    UIFrame::TreeAssetData holder;
    auto add = [](UIFrame::NodeTree& parent, std::shared_ptr<UIFrame::NodeTree> node, std::int32_t key) {
        node->hashCode = key;
        node->tran().SetParent(&parent.tran());
        return node;
    };
    auto our = add(*holder.Root(), std::make_shared<ModuleTree>("Our"), 128);
    auto name = add(*our, std::make_shared<FieldTree>("Name"), 256);
    name->GetComponent<UIFrame::FieldTypeComponent>()->currentName = "string";
    add(*our, std::make_shared<TableFieldTree>("Drop"), 384)->components[1]->currentName = "explore_pirate";
    add(*our, std::make_shared<ProtoEventTree>("Call"), 512);
    ASSERT_TRUE(holder.LoopTreeToGetFunStr());
    ASSERT_EQ(holder.keyValueClass.size(), 4u);

    // A table-bound member and a protocol event get no handler; the run stops at the missing
    // GetObjectValue source, after the handlers and GetStrValue, before SetValue.
    TempDir dir;
    farsail::testing::WriteAccessorSources(dir.path());
    fs::remove(dir / "AllValueData_GetObjectValue.gen.cpp");
    auto missing = holder.RewriteAllValueData(dir.path().string());
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("AllValueData_GetObjectValue.gen.cpp"), std::string::npos)
        << missing.error();
    EXPECT_NE(farsail::testing::ReadBytes(dir / "ValueHandlers.gen.cpp")
                  .find("    {128, \"Our\", &value_handlers::H0},\n    {256, \"Our.Name\", "
                        "&value_handlers::H1},\n};"),
              std::string::npos);
    EXPECT_NE(farsail::testing::ReadBytes(dir / "AllValueData_GetStrValue.gen.cpp")
                  .find("            return KeyValueText(n->Name());\n        }\n        default:"),
              std::string::npos);
    EXPECT_NE(farsail::testing::ReadBytes(dir / "AllValueData_SetValue.gen.cpp").find("stale();"),
              std::string::npos);

    // A source without the method is no rewrite.
    Write(dir / "AllValueData_GetObjectValue.gen.cpp", "// GetObjectValue(\n");
    auto absent = holder.RewriteAllValueData(dir.path().string());
    ASSERT_FALSE(absent);
    EXPECT_NE(absent.error().find("has no method AllValueData::GetObjectValue"), std::string::npos)
        << absent.error();

    // A type the data tree has no kind for: nothing is written.
    name->GetComponent<UIFrame::FieldTypeComponent>()->currentName = "bool";
    ASSERT_TRUE(holder.LoopTreeToGetFunStr());
    TempDir none;
    auto bad = holder.RewriteAllValueData(none.path().string());
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.error().find("Our.Name (256) is of type bool"), std::string::npos) << bad.error();
    EXPECT_TRUE(fs::is_empty(none.path()));
}

// SetOneData, outside a run: one case per value node that runs its handler of the table; the
// rest of the source stays.
TEST(TreeAssetData, ChangeSetOneFunRewritesSetOneData) {
    farsail::testing::ConfigScope scope;
    scope.host->dataPath = (scope.root() / "client" / "Assets").string();
    UIFrame::TreeAssetData holder;
    auto add = [](UIFrame::NodeTree& parent, std::shared_ptr<UIFrame::NodeTree> node, std::int32_t key) {
        node->hashCode = key;
        node->tran().SetParent(&parent.tran());
        return node;
    };
    auto our = add(*holder.Root(), std::make_shared<ModuleTree>("Our"), 128);
    add(*our, std::make_shared<FieldTree>("Name"), 256)
        ->GetComponent<UIFrame::FieldTypeComponent>()
        ->currentName = "string";
    auto items = add(*our, std::make_shared<LstTree>("Items"), 384);
    add(*items, std::make_shared<FieldTree>("Num"), 0)
        ->GetComponent<UIFrame::FieldTypeComponent>()
        ->currentName = "long";
    const fs::path source = fs::path(Config::AutoTreeDataPath()) / UIFrame::TreeAssetData::kSetOneDataFile;
    EXPECT_FALSE(holder.changeSetOneFun()) << "no source";
    fs::create_directories(source.parent_path());
    const std::string head = "void AllValueData::SetInit() {\n    keep();\n}\n\n";
    const std::string setOne =
        "farsail::Result<void> AllValueData::SetOneData(std::int32_t hashcode, std::string_view jsonstr) {\n";
    Write(source, head + setOne + "    old();\n}\n");
    ASSERT_TRUE(holder.changeSetOneFun());
    EXPECT_EQ(farsail::testing::ReadBytes(source),
              head + setOne +
                  "    switch (hashcode) {\n"
                  "        case 128:  // Our\n"
                  "            return farsail::ValueHandlerRows()[0].apply(rootData.get(), jsonstr);\n"
                  "        case 256:  // Our.Name\n"
                  "            return farsail::ValueHandlerRows()[1].apply(rootData.get(), jsonstr);\n"
                  "        case 384:  // Our.Items\n"
                  "            return farsail::ValueHandlerRows()[2].apply(rootData.get(), jsonstr);\n"
                  "        default:\n"
                  "            return farsail::Ok();\n"
                  "    }\n}\n");
}

TEST(TreeGenerator, SameSchemaGivesByteIdenticalFiles) {
    TempDir a;
    TempDir b;
    for (const TempDir* out : {&a, &b}) {
        std::string command = "python3 \"" + (kSchemaDir / "generate_tree.py").string() + "\" --schema \"" +
                              kSchemaDir.string() + "\" --out \"" + out->path().string() + "\"";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(a / "data/generated")) {
        ++files;
        std::string name = entry.path().filename().string();
        std::string text = farsail::testing::ReadBytes(entry.path());
        EXPECT_EQ(text, farsail::testing::ReadBytes(b / "data/generated" / name)) << name;
        EXPECT_EQ(text.rfind("// generated, do not edit", 0), 0u) << name;
        EXPECT_TRUE(name.ends_with(".gen.h") || name.ends_with(".gen.cpp")) << name;
    }
    EXPECT_GE(files, 10u);
}

TEST(TreeGenerator, RouteDataIsCheckedBeforeAnythingIsWritten) {
    const std::string protocol = "@count 2\n1024 Bag/Open\n1152 Bag/Fight\n";
    const std::string routes =
        "@counts empty=0 one=0 two=1 three=1 four=0 five=0 six=0 lists=2 nodes=3 nonode=1 keys=1\n"
        "Bag/Open\n"
        "  Key int keys[0]\n"
        "  Items list Our.Items Itemsone\n"
        "  Name text Our.Name\n"
        "Bag/Fight\n"
        "  Bag node Our.Bag Bag\n"
        "  Time long -1280\n";
    const char* fight = "Bag/Fight\n  Bag node Our.Bag Bag\n  Time long -1280\n";
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> edits;
        const char* error;  // "" when the data is sound
    };
    const Case cases[] = {
        {"sound data", {}, ""},
        {"route without a record", {{fight, ""}}, "no request record for the route Bag/Fight"},
        {"route not in the protocol",
         {{"Bag/Fight\n", "Bag/Flee\n"}},
         "Bag/Flee: no such route in protocol.txt"},
        {"route twice", {{fight, std::string(fight) + fight}}, "Bag/Fight: listed twice"},
        {"routes out of builder order",
         {{fight, ""}, {"Bag/Open\n", std::string(fight) + "Bag/Open\n"}},
         "Bag/Open: out of builder order"},
        {"member twice",
         {{"  Name text Our.Name\n", "  Name text Our.Name\n  Name text Our.Name\n"}},
         "named twice"},
        {"unknown type", {{"Name text", "Name float"}}, "unknown type 'float'"},
        {"no such node", {{"Our.Name\n", "Our.Nick\n"}}, "no node Our.Nick"},
        {"kind unlike the node", {{"Name text", "Name int"}}, "node Our.Name is text, not int"},
        {"class unlike the node",
         {{"Our.Items Itemsone", "Our.Items Cellsone"}},
         "holds Itemsone, not Cellsone"},
        {"composite without its class", {{"Our.Bag Bag\n", "Our.Bag\n"}}, "a node member names its class"},
        {"scalar with a class", {{"Our.Name\n", "Our.Name Bag\n"}}, "a text member has no class"},
        {"member named unlike its node",
         {{"  Name text Our.Name", "  Nick text Our.Name"}},
         "Bag/Open member Nick: a member read from a node is named like the node (Name)"},
        {"key list for another member",
         {{"Key int keys[0]", "Num int keys[0]"}},
         "only an int Key or ChooseKey"},
        {"key list for a long", {{"Key int keys[0]", "Key long keys[0]"}}, "only an int Key or ChooseKey"},
        {"bare key for another member", {{"Time long -1280", "Stamp long -1280"}}, "only a long Time"},
        {"bare key for an int", {{"Time long -1280", "Time int -1280"}}, "only a long Time"},
        {"bare key of a node", {{"Time long -1280", "Time long 384"}}, "node key 384 is the node Our.Name"},
        {"bare key of a route", {{"Time long -1280", "Time long 1024"}}, "node key 1024 is a protocol key"},
        {"bare key off the grid", {{"Time long -1280", "Time long -1281"}}, "not a multiple of 128"},
        {"stated record size", {{"two=1", "two=2"}}, "1 two, the schema states 2"},
        {"stated member lists", {{"lists=2", "lists=3"}}, "2 lists, the schema states 3"},
        {"stated source nodes", {{"nodes=3", "nodes=2"}}, "3 nodes, the schema states 2"},
        {"stated keys without a node", {{"nonode=1", "nonode=0"}}, "1 nonode, the schema states 0"},
        {"stated key list members", {{"keys=1", "keys=2"}}, "1 keys, the schema states 2"},
        {"unknown count", {{"keys=1", "keys=1 many=3"}}, "unknown count 'many=3'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        Fixture fixture;
        fixture.files["protocol.txt"] = protocol;
        fixture.files["routes.txt"] = routes;
        for (const auto& [from, to] : c.edits) {
            fixture.files["routes.txt"] = Replace(fixture.files["routes.txt"], from, to);
        }
        fixture.WriteTo(dir.path());
        std::string generator = GeneratorCheck(dir.path(), dir);
        if (*c.error == '\0') {
            EXPECT_EQ(generator, "");
        } else {
            EXPECT_NE(generator.find(c.error), std::string::npos) << generator;
        }
    }
}
