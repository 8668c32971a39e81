#pragma once
// The data tree schema as a tree of schema nodes. Each node carries its name, its
// node key (hashCode), its kind word (TypeName: "模块" module, "lst" list, "map"
// map, anything else a field) and a row of components holding the editable texts
// (name, type, value, comment); the generator reads the components by position.
// The hierarchy lives in TreeTran: a node owns its TreeTran, a TreeTran owns the
// child nodes in member order and points back to its node and its parent.
//
// Nothing here assigns keys: they arrive with the schema (for this program, the
// schema/tree/ files loaded by TreeAssetData::BuildFromSchema).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/base/Result.h"

namespace UIFrame {
class NodeTree;
}

// Base of every component: one editable box of a schema node.
class TreeComponnet {
public:
    virtual ~TreeComponnet() = default;

    UIFrame::NodeTree* tree = nullptr;  // the owning node
    std::string currentName;            // the component's edited text
    float ModifyY = 0;

    float Width() const { return m_width; }
    void Width(float value) { m_width = value; }
    float Height() const { return m_height; }
    void Height(float value) { m_height = value; }

    // The editor's drawing entry; the editor is not part of this program.
    virtual void ShowOnGUI() {}

    // The live value of the owning node's key in the running game's data tree
    // (AllValueData::GetStrValue / SetValue): "" and no effect for key 0 or any key that
    // names no scalar node; an error when the tree lacks a node on the key's path.
    [[nodiscard]] farsail::Result<std::string> valueStr() const;
    [[nodiscard]] farsail::Result<void> valueStr(std::string_view text);

protected:
    void Bind(UIFrame::NodeTree* node, float width, float height) {
        tree = node;
        m_width = width;
        m_height = height;
    }

private:
    float m_width = 0;
    float m_height = 0;
};

namespace UIFrame {

enum class MenuNameType { FieldType = 0, TableName = 1, TableField = 2 };

class BoxComponent : public TreeComponnet {
public:
    void Init(NodeTree* node, const std::string& boxName, float width, float height) {
        Bind(node, width, height);
        currentName = boxName;
    }
};

// A style box; nothing binds it.
class DataStyleComponent : public TreeComponnet {};

class HashCodeComponent : public TreeComponnet {
public:
    // The default name is not kept.
    void Init(NodeTree* node, const std::string& defaultName, float width, float height) {
        Bind(node, width, height);
    }
};

class ImageComponent : public TreeComponnet {
public:
    void Init(NodeTree* node, float width, float height) {
        Bind(node, width, height);
        ModifyY = 2;
    }
    void ShowOnGUI() override {}
};

// Components whose default text is their caption (name, comment and value boxes).
class NameComponent : public TreeComponnet {
public:
    std::string defultName;
    void Init(NodeTree* node, const std::string& defaultName, float width, float height) {
        Bind(node, width, height);
        defultName = defaultName;
    }
};

class TextFieldComponent : public NameComponent {};
class MathComponent : public NameComponent {};

class TextComponent : public TreeComponnet {
public:
    void Init(NodeTree* node, const std::string& defaultName, float width, float height) {
        Bind(node, width, height);
        currentName = defaultName;
    }
};

class FieldTypeComponent : public TreeComponnet {
public:
    // The type menu, in menu order.
    static const std::vector<std::string> fieldTypeNames;
    // The table menu, refilled at every read of a TableName menu.
    static inline std::vector<std::string> lstTableNames;
    // The columns of the table last chosen in any TableField menu (shared by all of them).
    static inline std::vector<std::string> lstTableFieldNames;
    std::vector<std::string> lstMenuNames;  // never filled
    MenuNameType strType = MenuNameType::FieldType;
    std::string oldTableName;

    void Init(NodeTree* node, const std::string& defaultName, MenuNameType menu, float width, float height) {
        Bind(node, width, height);
        currentName = defaultName;
        strType = menu;
    }

    // What the menu offers by strType: the type menu; every TableName member in order; the
    // columns of the table named by the node's second component (looked up again when that
    // table changed or the list is empty). Null for any other menu kind.
    const std::vector<std::string>* MenuNames();
};

// A part holding a list of texts whose second '_'-separated field is a node key.
class HashCodeListComponent : public TreeComponnet {
public:
    std::vector<std::string> hashCodes;
    void Init(NodeTree* node, const std::string& caption, float width, float height) {
        Bind(node, width, height);
        currentName = caption;
    }
};

// The parameters part of a protocol event (and the unread parameters part of a math field).
class InComponent : public HashCodeListComponent {
public:
    // The argument types of a request, in menu order.
    static const std::vector<std::string> fieldTypeNames;
    std::string typename_ = "类型";  // "typename" is a C++ keyword
    std::string fieldName;
};
// The returns part of a protocol event.
class HashCodeShowComponent : public HashCodeListComponent {};

// Shows the node's live value; live values are reached through the node key accessors.
class ValueComponent : public TreeComponnet {
public:
    std::string defultName = "值";
    std::function<void(NodeTree*, const std::string&)> callback;  // never set or run here

    // Binds and writes the default text as the node's live value (valueStr): while the
    // node's key is 0 no value node matches and nothing changes.
    [[nodiscard]] farsail::Result<void> Init(NodeTree* node, const std::string& defaultText, float width,
                                             float height) {
        Bind(node, width, height);
        return valueStr(defaultText);
    }
};

// A key and text pair of the schema model; nothing fills or reads it.
struct lstKeyValue {
    std::int32_t key = 0;
    std::string str;
};

class TreeTran;

// One schema node (abstract).
class NodeTree : public std::enable_shared_from_this<NodeTree> {
public:
    explicit NodeTree(std::string name);
    virtual ~NodeTree();
    NodeTree(const NodeTree&) = delete;
    NodeTree& operator=(const NodeTree&) = delete;

    std::string Name;
    std::int32_t hashCode = 0;
    bool isRoot = false;
    bool isDis = false;
    std::vector<std::unique_ptr<TreeComponnet>> components;
    ValueComponent* valuecomponent = nullptr;
    std::string TypeName = "类型";

    bool active() const { return m_active; }
    void active(bool value) { m_active = value; }
    TreeTran& tran() const { return *m_tran; }
    void tran(std::unique_ptr<TreeTran> value);

    // The node's text in generated tree classes, server definitions and proto3 schema.
    virtual std::string ClassStr() const = 0;
    virtual std::string GoStr() const = 0;
    virtual std::string ProtoStr() const = 0;

    void RemoveAllComponent() { components.clear(); }
    void RemoveComponent(TreeComponnet* component);

    template <typename T>
    T* AddComponent() {
        auto component = std::make_unique<T>();
        component->tree = this;
        T* raw = component.get();
        components.push_back(std::move(component));
        return raw;
    }
    // The first component whose kind is exactly T (a derived kind does not match).
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components) {
            if (typeid(*c) == typeid(T)) {
                return static_cast<T*>(c.get());
            }
        }
        return nullptr;
    }

    // Text of component `index`, "" when there is none.
    const std::string& ComponentText(size_t index) const;
    // The member name the generators use: the name text after its first ':', first letter upper-cased.
    std::string MemberName() const;

private:
    bool m_active = true;
    std::unique_ptr<TreeTran> m_tran;
};

// The place of one node in the hierarchy.
class TreeTran {
public:
    explicit TreeTran(NodeTree* node) : tree(node) {}

    NodeTree* tree;              // the owning node
    TreeTran* parent = nullptr;  // absent for the root
    std::vector<std::shared_ptr<NodeTree>> childs;

    size_t childCount() const { return childs.size(); }
    // The first child named `name`; null when there is none.
    std::shared_ptr<NodeTree> FindChild(const std::string& name) const;
    [[nodiscard]] farsail::Result<std::shared_ptr<NodeTree>> GetChild(size_t index) const;
    // Appends the node to p's children; a former parent keeps its link.
    void SetParent(TreeTran* p);
    [[nodiscard]] farsail::Result<void> RemoveChild(const NodeTree* child);
    [[nodiscard]] farsail::Result<void> ChangeChild(const NodeTree* child,
                                                    std::shared_ptr<NodeTree> newChild);
    // Reorder the node among its parent's children; nothing happens for the root or an only child.
    void MoveUp();
    void MoveDown();
    void MoveToOne();
    void MoveToLast();

private:
    std::ptrdiff_t IndexInParent() const;
};

// The per-node record of a generation run.
struct ClassToolData {
    bool isNorType = false;    // the node is a scalar field
    std::string newTypeName;   // class name of a module, list or map node; scalar type of a field
    std::string valueStr;      // access path from the tree root ("rootData.Our.Temp.StrId")
    std::string oldTypeName;   // the node's TypeName
    bool isListOrMap = false;  // the node lies inside a list or map entry
    std::string mapOneType;    // value type of a map without child nodes
    std::string Name;          // display path, three blanks, newTypeName
};

}  // namespace UIFrame

// A scalar member of a record: name, type, value, comment.
class FieldTree : public UIFrame::NodeTree {
public:
    explicit FieldTree(std::string name);
    std::string ClassStr() const override;
    std::string GoStr() const override;
    std::string ProtoStr() const override;
};

// A member bound to a column of a configuration table: name, table, column, comment. It
// contributes nothing to generated code.
class TableFieldTree : public UIFrame::NodeTree {
public:
    // The table a new table-bound member starts with.
    static inline std::string lastTableName = "表名";

    explicit TableFieldTree(std::string name);
    std::string ClassStr() const override { return ""; }
    std::string GoStr() const override { return ""; }
    std::string ProtoStr() const override { return ""; }
};

// A scalar member with a formula: name, type, value, comment, parameters and "math" parts
// (the generators read neither of the last two).
class MathFieldTree : public UIFrame::NodeTree {
public:
    explicit MathFieldTree(std::string name);
    std::string ClassStr() const override;
    std::string GoStr() const override;
    std::string ProtoStr() const override;
};

// A request of the server protocol: name, parameters (the source nodes of the request
// record), returns and comment. It adds no member to any class, struct or message.
class ProtoEventTree : public UIFrame::NodeTree {
public:
    explicit ProtoEventTree(std::string name);
    std::string ClassStr() const override { return ""; }
    std::string GoStr() const override { return ""; }
    std::string ProtoStr() const override { return ""; }
};

// The schema root. With at least one child, reading ClassStr writes the C++ class and GoStr
// the Go struct of the root (and, depth first, of every module, list and map entry), and
// reading ProtoStr writes "protobuf.proto" (CreateJsonClass); its own texts are empty.
class RootTree : public UIFrame::NodeTree {
public:
    explicit RootTree(std::string name);
    std::string ClassStr() const override;
    std::string GoStr() const override;
    std::string ProtoStr() const override;
    // Writes `text` and a line break as "protobuf.proto" into the folder `path` (created
    // when missing), UTF-8 with a byte order mark.
    static farsail::Result<void> WriteToFile(const std::string& path, const std::string& text);
};

// A child node: a class of its own named like the member. Reading ClassStr, GoStr or
// ProtoStr also builds its own class, struct or message, except for the module "Proto",
// which holds the protocol events.
class ModuleTree : public UIFrame::NodeTree {
public:
    explicit ModuleTree(std::string name);
    std::string ClassStr() const override;
    std::string GoStr() const override;
    std::string ProtoStr() const override;
};

// A list; its children are the members of one entry (ClassStr, GoStr and ProtoStr build the
// entry).
class LstTree : public UIFrame::NodeTree {
public:
    explicit LstTree(std::string name);
    std::string ClassStr() const override;
    std::string GoStr() const override;
    std::string ProtoStr() const override;
};

// A map; its children are the members of one entry, or none for a map of the declared value
// type (GoStr and ProtoStr build the entry, then empty when it has no children; ClassStr
// builds it only when there are children).
class MapTree : public UIFrame::NodeTree {
public:
    explicit MapTree(std::string name);
    std::string ClassStr() const override;
    std::string GoStr() const override;
    std::string ProtoStr() const override;
};
