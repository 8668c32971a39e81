#pragma once
// The UI-flow tree: a document of the tool target that tells how the controls of the
// game's windows lead to one another, edited as a graph of node windows and saved as a
// ".bytes" file under the data folder.
//
// Theory of operation
// - A document (TreeData) keeps every node by key in `allTree` (the map that is drawn),
//   its root, the chosen node and the chosen root. Nodes link both ways (`fathers`,
//   `childs`); a node may have several fathers. Linking refuses anything that would make
//   a cycle, and every walk over the links is iterative.
// - Node kinds are one table (kind, name, window size, default parameters). Building a
//   node makes the kind's defaults, then the plain fields, then InitDatas so that `datas`
//   is the very `valuesDefault` object, then the kind's name.
// - The key of a new node comes from a process-wide counter that every read document
//   pushes above its largest key, so a new key never equals a key already read.
// - The file stores every node reachable from the document once in a flat table, links
//   and references as table indices, parameter maps and parameters once with their
//   sharing; a document whose links form a cycle, or with an index out of range or a
//   repeated node, is refused with an error naming the path. Fields marked not saved
//   (`isShowRed`, `_rect`) take their defaults on reading.
// - Nodes hold one another through their links, so destroying a document breaks the
//   links among the nodes it reaches. The reader breaks the links of what it decoded
//   and no document keeps: every node of a refused file, and the nodes of a read file
//   that the document does not reach.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"
#include "platform/engine/Math.h"
#include "triggers/TriggerTen.h"
#include "util/ReadAndSaveTool1.h"

namespace farsail::asset {
class Writer;
class Node;
}  // namespace farsail::asset
namespace farsail::engine {
struct GUISkin;
}  // namespace farsail::engine

namespace Tree {

using farsail::engine::Rect;
using farsail::engine::Vec2;

enum class IconType { scene = 0, dir = 1, ui = 2, npc = 3, enemy = 4, build = 5 };

enum class NodeKind { Plain, Btn, Group, Image, Input, Menu, Scroll, Slider, SliderNum, Sort, Text };

using Params = std::shared_ptr<TriggerValues>;

// One row of the kinds table.
struct KindInfo {
    NodeKind kind;
    std::string_view tag;   // the fixed tag of the kind in the file
    std::string_view name;  // the shown name a new node gets
    Vec2 size;              // window size (zero for a plain node)
};
const KindInfo& InfoOf(NodeKind kind);
const std::vector<KindInfo>& Kinds();

class TreeData;

class TreeNode : public std::enable_shared_from_this<TreeNode> {
public:
    using Ptr = std::shared_ptr<TreeNode>;
    static constexpr const char* kShowDefault = "默认显示";
    static constexpr const char* kHideDefault = "默认隐藏";
    static constexpr const char* kShowByCondition = "条件显隐";

    virtual ~TreeNode() = default;
    // A plain node with a new key.
    static Ptr Make() { return Make(NodeKind::Plain); }
    // A node of the kind, built in the kind's order (see the top).
    static Ptr Make(NodeKind kind);
    // The kind's object with every field at its plain default: key 0, no parameters.
    static Ptr Construct(NodeKind kind);

    bool isShowRed = false;  // not saved
    std::weak_ptr<TreeData> treeData;
    IconType iconType = IconType::scene;
    Vec2 scrollPos;
    std::string name;
    int32_t key = 0;
    bool isActive = true;
    bool isChoose = false;
    bool isRoot = false;
    std::vector<Ptr> fathers;
    std::vector<Ptr> childs;
    Rect _rect;  // not saved
    Vec2 pos;
    Params datas;
    int32_t valueKey = 0;
    std::string activeState = kShowDefault;
    int32_t activeKey = -1;
    // The kind's default parameters (null for a plain node).
    Params valuesDefault;

    NodeKind Kind() const { return m_kind; }
    // Declares the node's controls inside its window (TreeShow.cpp): a kind first binds
    // `valueKey` through an object field, then the node controls follow.
    virtual void DrawWindow(farsail::engine::GUISkin& mySkyle);
    // The kind's window size; zero for a plain node.
    Vec2 GetSize() const { return InfoOf(m_kind).size; }
    // The cached rectangle when its width is not 0, else made from `pos` and the size
    // (40 added to the height) and cached.
    Rect rect();
    // Stores the rectangle and moves `pos` to its top-left corner.
    void rect(Rect value);

    // The text of the "des" parameter (empty when there is none).
    std::string des() const;

    Ptr AddChild(const Ptr& child);
    // A new plain node with this node's `isRoot` and `pos`, no links.
    Ptr Copy() const;
    void RemoveFatherLink();
    void RemoveChildLink();
    // Takes the node out of its fathers' children.
    void Remove();
    void SetActive(bool active);
    void SetChildActive(bool active);
    void SetFather(const Ptr& father);
    // Whether `key` is the key of a node anywhere below `trigger`.
    static bool IsThisChild(const Ptr& trigger, int32_t key);
    void ChangeNodePos(Rect oldRect);
    void ChangeChildNodePos(Rect change);
    void InitDatas(const Params& defaults);

    // The next key the counter gives; keys of documents read push it up.
    static int32_t NewKey();
    static void KeepKeysAbove(int32_t key);

protected:
    explicit TreeNode(NodeKind kind) : m_kind(kind) {}
    // The drag strip, the show state and one row per parameter.
    void DrawNodeControls(farsail::engine::GUISkin& mySkyle);

private:
    NodeKind m_kind;
};

// The button kind: which window it opens and which nodes it shows, hides and refreshes.
class TreeNodeBtn : public TreeNode {
public:
    static constexpr const char* kJump = "跳转";
    static constexpr const char* kProtocolEvent = "协议事件";
    TreeNodeBtn() : TreeNode(NodeKind::Btn) {}
    // Before the node controls: the window to open, unless "type" is the protocol event.
    void DrawWindow(farsail::engine::GUISkin& mySkyle) override;
    std::string openName;
    std::vector<int32_t> needShowOthers;
    std::vector<int32_t> needDisOthers;
    std::vector<int32_t> needRefreshOthers;
};

class TreeNodeScroll : public TreeNode {
public:
    TreeNodeScroll() : TreeNode(NodeKind::Scroll) {}
    std::string openName;
};

class TreeNodeImage : public TreeNode {
public:
    TreeNodeImage() : TreeNode(NodeKind::Image) {}
    // "writepath" when not empty, else "enmupath".
    std::string path() const;
};

// The kinds without further fields.
class TreeNodeOther : public TreeNode {
public:
    explicit TreeNodeOther(NodeKind kind) : TreeNode(kind) {}
};

using NodeMap = farsail::OrderedMap<int32_t, TreeNode::Ptr>;

// Every node reachable from the starts over links of either direction, once each.
std::vector<TreeNode::Ptr> ReachableNodes(const std::vector<TreeNode::Ptr>& starts);

class TreeData : public ReadAndSaveTool1<TreeData>, public std::enable_shared_from_this<TreeData> {
public:
    static constexpr std::string_view kAssetTag = "UIFlowTree";
    static constexpr const char* kDefaultRoot = "login";

    TreeData() = default;
    TreeData(bool isHaveRoot, Rect rect, Vec2 _scrollPos, std::string _readPath, std::string _name,
             const std::string& _rootName, IconType _iconType);
    ~TreeData();
    TreeData(const TreeData&) = delete;
    TreeData& operator=(const TreeData&) = delete;

    std::string name;
    std::string readPath;
    TreeNode::Ptr rootTree;
    NodeMap allTree;
    Vec2 scrollPos;
    TreeNode::Ptr chooseTree;
    TreeNode::Ptr chooseRoot;

    // dataFolder/readPath+name.bytes; a missing file gives a new document with the root
    // "login" at the rectangle's corner; a broken one logs one error line and gives the same.
    static std::shared_ptr<TreeData> Read(const std::string& readPath, const std::string& _name, Rect rect,
                                          bool isHaveRoot);
    farsail::Result<void> SaveToFile() const;
    void Del() const;
    // The file's path under the data folder; an error when readPath + name leaves it.
    farsail::Result<std::string> FilePath() const;

    void AddInAllTree(const TreeNode::Ptr& node);
    void AddChild(const TreeNode::Ptr& father, const TreeNode::Ptr& child);
    TreeNode::Ptr CopyOne(const TreeNode::Ptr& node);
    void NewOne(const TreeNode::Ptr& node, const TreeNode::Ptr& father, Vec2 _scrollPos);
    void RemoveFatherLink(const TreeNode::Ptr& node) { node->RemoveFatherLink(); }
    void RemoveChildLink(const TreeNode::Ptr& node) { node->RemoveChildLink(); }
    void RemoveAll(const TreeNode::Ptr& node);
    void RemoveOne(const TreeNode::Ptr& node);
    // The node, then each child's subtree in child order (parents first).
    static void ForeachTree(const TreeNode::Ptr& node,
                            const std::function<void(const TreeNode::Ptr&)>& action);
    void SetRoots();
    std::vector<TreeNode::Ptr> GetChooseTreeToRootTreeNode() const;
    static void GetTreePath(const TreeNode::Ptr& node, std::vector<TreeNode::Ptr>& list);
    void SetChooseTree(const TreeNode::Ptr& node);
    void SetRootTree(const TreeNode::Ptr& node) { chooseRoot = node; }

    void PackAsset(farsail::asset::Writer& w) const;
    void UnpackAsset(const farsail::asset::Node& n);
};

// A flat document of nodes without a root.
class TreeUI : public ReadAndSaveTool1<TreeUI> {
public:
    static constexpr std::string_view kAssetTag = "UIFlowNodes";
    TreeUI() = default;
    TreeUI(std::string _readPath, std::string _name)
        : readPath(std::move(_readPath)), name(std::move(_name)) {}
    ~TreeUI();
    TreeUI(const TreeUI&) = delete;
    TreeUI& operator=(const TreeUI&) = delete;

    std::string readPath;
    std::string name;
    NodeMap trees;

    static std::shared_ptr<TreeUI> Read(const std::string& readPath, const std::string& _name, Rect rect);
    farsail::Result<void> SaveToFile() const;
    farsail::Result<std::string> FilePath() const;

    void PackAsset(farsail::asset::Writer& w) const;
    void UnpackAsset(const farsail::asset::Node& n);
};

}  // namespace Tree

// The editor's fixed settings.
class TreeUIConfig {
public:
    static constexpr const char* DragAndDropFlag = "TreeDragFlag";
    // The sub-folders of the data folder + "/Res/Image/ChangeImage/", listed on first use and kept.
    static const std::vector<std::string>& ChangeImageDirs();
};
