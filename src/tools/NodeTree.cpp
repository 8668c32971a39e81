/*
 * Models the data tree schema as nodes, each with a list of edit components and a TreeTran that
 * links it to its parent and children, and turns a node into member text for C++, Go and proto3.
 * The name, type and comment in that text come from the components. Reading a text has side
 * effects on the root, modules, lists and maps: it calls CreateJsonClass, which reads the
 * children's texts in turn, so one call on the root runs down the tree. The valueStr pair works
 * apart from this, on the live data under the node's hashCode.
 */
#include "tools/NodeTree.h"

#include <algorithm>
#include <filesystem>

#include "data/AllValueData.h"
#include "platform/base/NumberFormat.h"
#include "tables/rows/TableName.gen.h"
#include "tools/ClassDemo.h"
#include "tools/CreateJsonClass.h"
#include "tools/TypeMgr.h"
#include "util/GameTools.h"

namespace {

constexpr float kRow = 20;  // the generator's row height 16 plus 4

// Only a leading ASCII letter changes, so "level" gives "Level" while empty text, "Level" and
// names in other scripts pass through.
std::string UpperFirst(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    }
    return text;
}

// Cuts at the first colon: "x:int" gives "int", "a:b:c" gives "b:c", and text without a colon
// comes back whole.
std::string AfterColon(const std::string& text) {
    auto colon = text.find(':');
    return colon == std::string::npos ? text : text.substr(colon + 1);
}

// Types not listed here, such as "string" and "bool", have the same name in Go and pass through.
std::string GoType(const std::string& type) {
    if (type == "byte" || type == "int") {
        return "int";
    }
    if (type == "long") {
        return "int64";
    }
    if (type == "float") {
        return "float64";
    }
    return type;
}

// Kept in step with GoType so that both sides hold the same values: "float" is 64 bits wide in
// both, as float64 and double.
std::string ProtoType(const std::string& type) {
    if (type == "byte" || type == "int") {
        return "int32";
    }
    if (type == "long") {
        return "int64";
    }
    if (type == "float") {
        return "double";
    }
    return type;
}

std::string CppType(const std::string& type) {
    if (type == "int") {
        return "std::int32_t";
    }
    if (type == "long") {
        return "std::int64_t";
    }
    if (type == "string") {
        return "std::string";
    }
    return type;
}

template <typename T>
T* Add(UIFrame::NodeTree& node) {
    return node.AddComponent<T>();
}

}  // namespace

namespace UIFrame {

const std::vector<std::string> FieldTypeComponent::fieldTypeNames = {"int",  "string", "long", "byte",
                                                                     "bool", "float",  "item", "proto"};
const std::vector<std::string> InComponent::fieldTypeNames = {"int",  "string", "long",
                                                              "byte", "bool",   "float"};

// Returns a pointer to a stored list, not a copy; a later call may refill the table and field
// lists behind it.
const std::vector<std::string>* FieldTypeComponent::MenuNames() {
    switch (strType) {
        case MenuNameType::FieldType:
            return &fieldTypeNames;
        case MenuNameType::TableName: {
            lstTableNames.clear();
            for (const farsail::tables::TableInfo& table : farsail::tables::AllTables()) {
                lstTableNames.emplace_back(table.asset);
            }
            return &lstTableNames;
        }
        // The field list depends on the table picked in the node's component 1 and is looked up
        // again only when that text changes.
        case MenuNameType::TableField: {
            const std::string& table = tree->ComponentText(1);
            if (table != oldTableName) {
                oldTableName = table;
                lstTableFieldNames = TypeMgr::GetTypeFieldNames("Table." + table);
            }
            // An empty list is not taken as a cached answer: it is looked up again on each call
            // until the table yields fields.
            if (lstTableFieldNames.empty()) {
                lstTableFieldNames = TypeMgr::GetTypeFieldNames("Table." + table);
            }
            return &lstTableFieldNames;
        }
    }
    return nullptr;
}

// The TreeTran keeps a plain pointer back to this node, which is how SetParent and IndexInParent
// reach it.
NodeTree::NodeTree(std::string name) : Name(std::move(name)), m_tran(std::make_unique<TreeTran>(this)) {}

NodeTree::~NodeTree() = default;

void NodeTree::tran(std::unique_ptr<TreeTran> value) {
    m_tran = std::move(value);
}

// Destroys the component, so the caller's pointer is dead afterwards, and the components behind it
// move down one index for ComponentText. A pointer that is not in the list changes nothing.
void NodeTree::RemoveComponent(TreeComponnet* component) {
    auto it = std::find_if(components.begin(), components.end(),
                           [&](const std::unique_ptr<TreeComponnet>& c) { return c.get() == component; });
    if (it != components.end()) {
        (*it)->Width(0);
        components.erase(it);
    }
}

// An index past the end gives a shared empty string, so the returned reference is valid in that
// case too; otherwise it lives as long as the component.
const std::string& NodeTree::ComponentText(size_t index) const {
    static const std::string kEmpty;
    return index < components.size() ? components[index]->currentName : kEmpty;
}

// The name in generated code: the name component's text, or Name for a node without one, cut after
// the colon and capitalised. "x:level" becomes "Level".
std::string NodeTree::MemberName() const {
    const auto* name = GetComponent<NameComponent>();
    return UpperFirst(AfterColon(name ? name->currentName : Name));
}

// Compares the raw Name, not MemberName, and returns the first match when siblings share a name.
std::shared_ptr<NodeTree> TreeTran::FindChild(const std::string& name) const {
    for (const auto& child : childs) {
        if (child->Name == name) {
            return child;
        }
    }
    return nullptr;
}

farsail::Result<std::shared_ptr<NodeTree>> TreeTran::GetChild(size_t index) const {
    if (index >= childs.size()) {
        return farsail::Error{"outside list count"};
    }
    return childs[index];
}

// The parent's list takes shared ownership through shared_from_this, so the node must already be
// held by a shared_ptr; calling this from a node's constructor would throw. A null parent only
// clears the link.
void TreeTran::SetParent(TreeTran* p) {
    parent = p;
    if (p) {
        p->childs.push_back(tree->shared_from_this());
    }
}

// Erasing drops the list's share of the child, which destroys it if no one else holds it, so
// `child` must not be used afterwards without another owner.
farsail::Result<void> TreeTran::RemoveChild(const NodeTree* child) {
    auto it = std::find_if(childs.begin(), childs.end(), [&](const auto& c) { return c.get() == child; });
    if (it == childs.end()) {
        return farsail::Error{"no have this child"};
    }
    childs.erase(it);
    return farsail::Ok();
}

// The replacement takes over the old child's slot, which keeps the order of the siblings and so
// the member order of the generated class.
farsail::Result<void> TreeTran::ChangeChild(const NodeTree* child, std::shared_ptr<NodeTree> newChild) {
    auto it = std::find_if(childs.begin(), childs.end(), [&](const auto& c) { return c.get() == child; });
    if (it == childs.end()) {
        return farsail::Error{"no have this child"};
    }
    *it = std::move(newChild);
    return farsail::Ok();
}

// Gives -1 both for a node without a parent and for one its parent's list does not hold; the four
// moves below do nothing in either case.
std::ptrdiff_t TreeTran::IndexInParent() const {
    if (!parent) {
        return -1;
    }
    auto& siblings = parent->childs;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == tree; });
    return it == siblings.end() ? -1 : it - siblings.begin();
}

void TreeTran::MoveUp() {
    auto i = IndexInParent();
    // The index test must stay first: a positive index proves that parent is not null before its
    // list is read.
    if (i > 0 && parent->childs.size() > 1) {
        std::swap(parent->childs[i], parent->childs[i - 1]);
    }
}

void TreeTran::MoveDown() {
    auto i = IndexInParent();
    // Testing i >= 0 first guards the parent pointer and also keeps -1 from turning into a huge
    // value in the cast to size_t.
    if (i >= 0 && parent->childs.size() > 1 && static_cast<size_t>(i) + 1 < parent->childs.size()) {
        std::swap(parent->childs[i], parent->childs[i + 1]);
    }
}

void TreeTran::MoveToOne() {
    auto i = IndexInParent();
    if (i > 0 && parent->childs.size() > 1) {
        // Rotating keeps the order of the others: with i = 2, a b c d becomes c a b d. A swap
        // would put a in the place of c.
        std::rotate(parent->childs.begin(), parent->childs.begin() + i, parent->childs.begin() + i + 1);
    }
}

void TreeTran::MoveToLast() {
    auto i = IndexInParent();
    if (i >= 0 && parent->childs.size() > 1 && static_cast<size_t>(i) + 1 < parent->childs.size()) {
        // The mirror of MoveToOne: with i = 1, a b c d becomes a c d b.
        std::rotate(parent->childs.begin() + i, parent->childs.begin() + i + 1, parent->childs.end());
    }
}

}  // namespace UIFrame

// The accessor bodies that ClassDemo builds have a case for scalar nodes only, so the key of a
// module, list or map reads as empty text.
farsail::Result<std::string> TreeComponnet::valueStr() const {
    return AllValueData::Instance().GetStrValue(tree->hashCode);
}

// For a scalar other than text the value is parsed first, and a parse failure is returned with the
// stored value unchanged. A key without a scalar case stores nothing and still gives Ok.
farsail::Result<void> TreeComponnet::valueStr(std::string_view text) {
    return AllValueData::Instance().SetValue(tree->hashCode, text);
}

using UIFrame::FieldTypeComponent;
using UIFrame::ImageComponent;
using UIFrame::MenuNameType;
using UIFrame::NameComponent;
using UIFrame::TextFieldComponent;
using UIFrame::ValueComponent;

namespace {
std::string KeyText(const UIFrame::NodeTree& node) {
    return farsail::Format(node.hashCode);
}
// Returns a reference into the component, or to a static empty string when the node has none, so
// no temporary is ever referred to.
const std::string& Comment(const UIFrame::NodeTree& node) {
    const auto* c = node.GetComponent<TextFieldComponent>();
    static const std::string kEmpty;
    return c ? c->currentName : kEmpty;
}
std::string TypeText(const UIFrame::NodeTree& node) {
    const auto* c = node.GetComponent<FieldTypeComponent>();
    return c ? c->currentName : "";
}
}  // namespace

FieldTree::FieldTree(std::string name) : NodeTree(std::move(name)) {
    Add<NameComponent>(*this)->Init(this, "字段名", 80, kRow);
    Add<FieldTypeComponent>(*this)->Init(this, "字段类型", MenuNameType::FieldType, 50, kRow);
    valuecomponent = Add<ValueComponent>(*this);
    (void)valuecomponent->Init(this, "值", 60, kRow);  // key 0: writes nothing, cannot fail
    Add<TextFieldComponent>(*this)->Init(this, "注释", 60, kRow);
}

TableFieldTree::TableFieldTree(std::string name) : NodeTree(std::move(name)) {
    Add<NameComponent>(*this)->Init(this, "字段名", 80, kRow);
    Add<FieldTypeComponent>(*this)->Init(this, lastTableName, MenuNameType::TableName, 50, kRow);
    // MenuNames reads the table name from component 1, the chooser added just above, so adding a
    // component ahead of that one would make this menu list the wrong fields.
    Add<FieldTypeComponent>(*this)->Init(this, "表字段", MenuNameType::TableField, 50, kRow);
    Add<TextFieldComponent>(*this)->Init(this, "注释", 60, kRow);
}

namespace {
// A member of the node's class: the property of the member name, of `type`, set to `init`.
std::string ClassMember(const UIFrame::NodeTree& node, const std::string& type, const std::string& init) {
    const UIFrame::TreeTran* parent = node.tran().parent;
    // True for the members of a list or map entry. The null test covers a node outside a tree;
    // GetSetFun accepts the flag but its text does not depend on it.
    const bool parentIsLst =
        parent && (dynamic_cast<const LstTree*>(parent->tree) || dynamic_cast<const MapTree*>(parent->tree));
    return ClassDemo::GetSetFun(node.MemberName(), type, 0, KeyText(node), init, "//" + Comment(node),
                                parentIsLst);
}
// A member holding a fresh object of `type`.
std::string ObjectMember(const UIFrame::NodeTree& node, const std::string& type) {
    // The storage starts with an object rather than null: type TreeData::Bag gives
    // std::make_shared<TreeData::Bag>(), so constructing a parent also constructs the objects
    // below it.
    return ClassMember(node, "std::shared_ptr<" + type + ">", "std::make_shared<" + type + ">()");
}
// The class and proto3 member texts of a scalar field (plain or math).
std::string ScalarClassText(const UIFrame::NodeTree& node) {
    std::string type = TypeText(node);
    // The initial value is source text, so a string needs the two quote characters. An "int"
    // member named "level" starts as "std::int32_t _Level = 0;".
    return ClassMember(node, CppType(type), type == "string" ? "\"\"" : "0");
}
std::string ScalarProtoText(const UIFrame::NodeTree& node) {
    // Gives type and name only, such as "int32 Level "; the text holds no field number.
    return ProtoType(AfterColon(TypeText(node))) + " " + node.MemberName() + " ";
}
}  // namespace

std::string FieldTree::ClassStr() const {
    return ScalarClassText(*this);
}

// An "int" named "level" starts as "Level int". The leading comma in the json tag keeps the Go
// field name as the JSON name, and omitempty leaves out zero values; the key and the comment
// follow as a Go comment.
std::string FieldTree::GoStr() const {
    return MemberName() + " " + GoType(AfterColon(TypeText(*this))) + " `json:\",omitempty\"`//clientKey:\"" +
           KeyText(*this) + "\" //" + Comment(*this);
}

std::string FieldTree::ProtoStr() const {
    return ScalarProtoText(*this);
}

MathFieldTree::MathFieldTree(std::string name) : NodeTree(std::move(name)) {
    Add<NameComponent>(*this)->Init(this, "字段名", 80, kRow);
    Add<FieldTypeComponent>(*this)->Init(this, "字段类型", MenuNameType::FieldType, 50, kRow);
    valuecomponent = Add<ValueComponent>(*this);
    (void)valuecomponent->Init(this, "值", 60, kRow);  // key 0: writes nothing, cannot fail
    Add<TextFieldComponent>(*this)->Init(this, "注释", 60, kRow);
    Add<UIFrame::InComponent>(*this)->Init(this, "参数", 60, kRow);
    Add<UIFrame::MathComponent>(*this)->Init(this, "math", 80, kRow);
}

std::string MathFieldTree::ClassStr() const {
    return ScalarClassText(*this);
}

std::string MathFieldTree::GoStr() const {
    // Everything after the type is a Go comment here, the json text included, so unlike
    // FieldTree's member this one carries no struct tag.
    return MemberName() + " " + GoType(AfterColon(TypeText(*this))) +
           " //mathfield `json:\"omitempty\"`//clientKey:\"" + KeyText(*this) + "\" //" + Comment(*this);
}

std::string MathFieldTree::ProtoStr() const {
    return ScalarProtoText(*this);
}

ProtoEventTree::ProtoEventTree(std::string name) : NodeTree(std::move(name)) {
    Add<NameComponent>(*this)->Init(this, "协议名", 80, kRow);
    Add<UIFrame::InComponent>(*this)->Init(this, "参数", 80, kRow);
    Add<UIFrame::HashCodeShowComponent>(*this)->Init(this, "返回", 80, kRow);
    Add<TextFieldComponent>(*this)->Init(this, "注释", 60, kRow);
}

RootTree::RootTree(std::string name) : NodeTree(std::move(name)) {
    Add<ImageComponent>(*this)->Init(this, 16, 14);
}

// The work is the call to CreateClass; the result is empty because the root is a member of no
// class. It has no name component, so the class is named from Name directly.
std::string RootTree::ClassStr() const {
    if (tran().childCount() > 0) {
        CreateJsonClass::CreateClass(*this, UpperFirst(Name));
    }
    return "";
}

std::string RootTree::GoStr() const {
    if (tran().childCount() > 0) {
        CreateJsonClass::CreateGo(*this, UpperFirst(Name));
    }
    return "";
}

// Uses CreateProtoFile, not CreateProtoBuf as the nodes below do, because the root also resets the
// collected messages and writes them out as one file.
std::string RootTree::ProtoStr() const {
    if (tran().childCount() > 0) {
        CreateJsonClass::CreateProtoFile(*this, UpperFirst(Name));
    }
    return "";
}

// `path` is the directory; the file name is fixed here.
farsail::Result<void> RootTree::WriteToFile(const std::string& path, const std::string& text) {
    return GameTools::WriteByUTF8((std::filesystem::path(path) / "protobuf.proto").string(), text);
}

ModuleTree::ModuleTree(std::string name) : NodeTree(std::move(name)) {
    // ClassDemo::GetProtoFun compares a record's oldTypeName with this text and with "lst" and
    // "map", so the spellings must stay alike.
    TypeName = "模块";
    Add<ImageComponent>(*this)->Init(this, 16, 14);
    Add<NameComponent>(*this)->Init(this, "模块名", 50, kRow);
    Add<TextFieldComponent>(*this)->Init(this, "注释", 60, kRow);
}

// The class is named from the member name alone, without the parent's path, so two modules with
// one member name ask for the same class. "Proto" is only named as a member: no class is made and
// its children are not visited.
std::string ModuleTree::ClassStr() const {
    if (Name != "Proto") {
        CreateJsonClass::CreateClass(*this, MemberName());
    }
    return ObjectMember(*this, "TreeData::" + MemberName());
}

std::string ModuleTree::GoStr() const {
    if (Name != "Proto") {
        CreateJsonClass::CreateGo(*this, MemberName());
    }
    // Member and struct share one name, as in "Bag Bag"; the rest, from "//module" on, is a Go
    // comment.
    return MemberName() + " " + MemberName() + "//module `json:\"omitempty\"`//clientKey:\"" +
           KeyText(*this) + "\" //" + Comment(*this);
}

// For "Proto" the type named here is the empty message that CreateProtoFile puts at the head of
// the file.
std::string ModuleTree::ProtoStr() const {
    if (Name != "Proto") {
        CreateJsonClass::CreateProtoBuf(*this, MemberName());
    }
    return MemberName() + " " + MemberName();
}

LstTree::LstTree(std::string name) : NodeTree(std::move(name)) {
    TypeName = "lst";
    Add<NameComponent>(*this)->Init(this, "lst名", 100, kRow);
    Add<TextFieldComponent>(*this)->Init(this, "注释", 60, kRow);
}

// The children describe one entry, so they form a class of their own with the suffix "one": a list
// named "bag" gives the class Bagone and a member of type farsail::TreeList<TreeData::Bagone>.
std::string LstTree::ClassStr() const {
    CreateJsonClass::CreateClass(*this, MemberName() + "one");
    return ObjectMember(*this, "farsail::TreeList<TreeData::" + MemberName() + "one>");
}

std::string LstTree::GoStr() const {
    CreateJsonClass::CreateGo(*this, MemberName() + "one");
    return MemberName() + " []" + MemberName() + "one `json:\",omitempty\"`//clientKey:\"" + KeyText(*this) +
           "\" //" + Comment(*this);
}

std::string LstTree::ProtoStr() const {
    CreateJsonClass::CreateProtoBuf(*this, MemberName() + "one");
    // A list named "bag" gives "repeated Bagone Bag ", the proto3 form of the Go slice "Bag
    // []Bagone".
    return "repeated " + MemberName() + "one " + MemberName() + " ";
}

MapTree::MapTree(std::string name) : NodeTree(std::move(name)) {
    TypeName = "map";
    Add<NameComponent>(*this)->Init(this, "map名", 100, kRow);
    Add<FieldTypeComponent>(*this)->Init(this, "字段类型", MenuNameType::FieldType, 50, kRow);
    Add<TextFieldComponent>(*this)->Init(this, "注释", 60, kRow);
}

// Without children the map holds plain values under text keys, and the type component names the
// value: "int" gives farsail::OrderedMap<std::string, std::int32_t>. With children the values are
// entry objects and the chosen type does not appear in the member.
std::string MapTree::ClassStr() const {
    if (tran().childCount() == 0) {
        return ObjectMember(*this, "farsail::OrderedMap<std::string, " + CppType(TypeText(*this)) + ">");
    }
    CreateJsonClass::CreateClass(*this, MemberName() + "one");
    return ObjectMember(*this, "farsail::TreeMap<TreeData::" + MemberName() + "one>");
}

// Here the type component names the key: "int" on a map named "bag" gives "Bag map[int]Bagone".
// The entry struct is requested with or without children, since the member refers to it either
// way.
std::string MapTree::GoStr() const {
    CreateJsonClass::CreateGo(*this, MemberName() + "one");
    return MemberName() + " map[" + GoType(AfterColon(TypeText(*this))) + "]" + MemberName() +
           "one`json:\",omitempty\"`//clientKey:\"" + KeyText(*this) + "\" //" + Comment(*this);
}

std::string MapTree::ProtoStr() const {
    CreateJsonClass::CreateProtoBuf(*this, MemberName() + "one");
    // The chosen type is the key again. A proto3 map key must be an integer type, bool or string,
    // so a map node must not be set to "float", which becomes double.
    return " map<" + ProtoType(AfterColon(TypeText(*this))) + "," + MemberName() + "one> " + MemberName();
}
