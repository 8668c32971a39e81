/*
 * Builds, links and edits graphs of UI nodes. TreeNode::Make picks the class for a kind, gives the
 * node a key from one shared counter and fills in its default parameters; TreeData then files it
 * by key and changes the graph. A link is stored on both sides, in the father's childs and in the
 * child's fathers, so linked nodes keep each other alive until a destructor cuts the links. A node
 * may have several fathers, and walks that have no visited set rely on the links forming no loop,
 * which SetFather checks for.
 */
#include "tools/uiflow/Tree.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "util/PathTool.h"

using farsail::engine::Log;

namespace Tree {
namespace {

// One counter serves every document, so nodes of different documents also get different keys from
// it. It takes no lock.
int32_t& NextKey() {
    static int32_t next = 1;
    return next;
}

// Makes a new object on each call, so editing one node's note does not change another's.
std::shared_ptr<TriggerTen> Des() {
    return std::make_shared<TriggerTen>("注释:", "string", false, 0.0f, std::string());
}

// The kind's default parameters, made with the parameter constructors.
Params DefaultsOf(NodeKind kind) {
    if (kind == NodeKind::Plain) {
        return nullptr;
    }
    auto values = std::make_shared<TriggerValues>();
    if (kind == NodeKind::Btn) {
        auto options = std::make_shared<std::vector<std::string>>(
            std::vector<std::string>{TreeNodeBtn::kJump, TreeNodeBtn::kProtocolEvent});
        values->emplace("type", std::make_shared<TriggerTen>("类型:", "enmu", options, std::string()));
        values->emplace("des", Des());
    } else if (kind == NodeKind::Image) {
        // Copies the cached folder list, so the parameter has a list of its own.
        auto options = std::make_shared<std::vector<std::string>>(TreeUIConfig::ChangeImageDirs());
        values->emplace("enmupath",
                        std::make_shared<TriggerTen>("快捷路径:", "enmu", options, std::string("none")));
        values->emplace("writepath",
                        std::make_shared<TriggerTen>("路径:", "string", false, 0.0f, std::string()));
    } else {
        values->emplace("des", Des());
    }
    return values;
}

void Erase(std::vector<TreeNode::Ptr>& list, const TreeNode* node) {
    std::erase_if(list, [node](const TreeNode::Ptr& p) { return p.get() == node; });
}

bool Holds(const std::vector<TreeNode::Ptr>& list, const TreeNode* node) {
    return std::any_of(list.begin(), list.end(), [node](const TreeNode::Ptr& p) { return p.get() == node; });
}

}  // namespace

// The rows must stay in the order of the NodeKind values, because InfoOf uses the kind's number as
// the index. A new kind needs its row at the matching place.
const std::vector<KindInfo>& Kinds() {
    static const std::vector<KindInfo> kinds = {
        {NodeKind::Plain, "node", "", {0, 0}},
        {NodeKind::Btn, "btn", "按钮", {150, 180}},
        {NodeKind::Group, "group", "组", {150, 100}},
        {NodeKind::Image, "image", "图片", {150, 120}},
        {NodeKind::Input, "input", "输入", {150, 100}},
        {NodeKind::Menu, "menu", "菜单", {150, 100}},
        {NodeKind::Scroll, "scroll", "滑动列表", {150, 150}},
        {NodeKind::Slider, "slider", "进度条", {150, 100}},
        {NodeKind::SliderNum, "slidernum", "数量选择条", {150, 100}},
        {NodeKind::Sort, "sort", "排序", {150, 100}},
        {NodeKind::Text, "text", "文字", {150, 100}},
    };
    return kinds;
}

const KindInfo& InfoOf(NodeKind kind) {
    return Kinds()[static_cast<size_t>(kind)];
}

// ---------------------------------------------------------------- nodes

int32_t TreeNode::NewKey() {
    return NextKey()++;
}

// For nodes that bring their own key: moves the counter past it so NewKey cannot hand it out
// again. With the counter at 5, key 41 makes the next new key 42, while key 3 changes nothing.
// INT32_MAX is left out because key + 1 would overflow.
void TreeNode::KeepKeysAbove(int32_t key) {
    if (key < INT32_MAX && NextKey() <= key) {
        NextKey() = key + 1;
    }
}

// Gives only the bare object; key, defaults and name are added by Make.
TreeNode::Ptr TreeNode::Construct(NodeKind kind) {
    switch (kind) {
        case NodeKind::Btn:
            return std::make_shared<TreeNodeBtn>();
        case NodeKind::Scroll:
            return std::make_shared<TreeNodeScroll>();
        case NodeKind::Image:
            return std::make_shared<TreeNodeImage>();
        case NodeKind::Plain:
            return std::shared_ptr<TreeNode>(new TreeNode(NodeKind::Plain));
        default:
            return std::make_shared<TreeNodeOther>(kind);
    }
}

TreeNode::Ptr TreeNode::Make(NodeKind kind) {
    Params defaults = DefaultsOf(kind);
    Ptr node = Construct(kind);
    node->key = NewKey();
    // A plain node has no defaults, so its parameters stay as constructed and readers such as
    // des() must allow for a null map.
    if (defaults) {
        node->valuesDefault = defaults;
        node->InitDatas(defaults);
    }
    node->name = std::string(InfoOf(kind).name);
    return node;
}

// A width of 0 means the rectangle has not been worked out yet. It is then built from pos and
// GetSize with 40 added to the height, so a size of 150 by 100 gives 150 by 140. Once it is kept,
// writing pos alone no longer moves it; use the setter, which updates both.
Rect TreeNode::rect() {
    if (_rect.width != 0) {
        return _rect;
    }
    const Vec2 size = GetSize();
    _rect = Rect{pos.x, pos.y, size.x, size.y + 40};
    return _rect;
}

void TreeNode::rect(Rect value) {
    _rect = value;
    pos = Vec2{value.x, value.y};
}

std::string TreeNode::des() const {
    if (!datas) {
        return std::string();
    }
    auto found = datas->find("des");
    return found != datas->end() && found->second ? found->second->Text() : std::string();
}

// A typed path wins over the one chosen from the list; the list's choice counts only while the
// typed text is missing or empty.
std::string TreeNodeImage::path() const {
    if (!datas) {
        return std::string();
    }
    auto written = datas->find("writepath");
    if (written != datas->end() && written->second && !written->second->Text().empty()) {
        return written->second->Text();
    }
    auto chosen = datas->find("enmupath");
    return chosen != datas->end() && chosen->second ? chosen->second->Text() : std::string();
}

// Places the child 150 to the right of this node and links both sides. It does not test for loops
// or double links as SetFather does, so the child must not already be linked here. This node must
// be owned by a shared handle for shared_from_this to work.
TreeNode::Ptr TreeNode::AddChild(const Ptr& child) {
    const Rect r = rect();
    child->pos = Vec2{r.x + 150, r.y};
    child->scrollPos = scrollPos;
    childs.push_back(child);
    child->fathers.push_back(shared_from_this());
    return child;
}

// The copy gets a fresh key and takes over just the root flag and position; links and parameter
// values are not carried over.
TreeNode::Ptr TreeNode::Copy() const {
    Ptr copy = Make();
    copy->isRoot = isRoot;
    copy->pos = pos;
    return copy;
}

// The caller must hold its own handle to this node, since a father's childs may hold the last one
// and the loop still reads this node's list.
void TreeNode::RemoveFatherLink() {
    for (const Ptr& father : fathers) {
        Erase(father->childs, this);
    }
    fathers.clear();
}

void TreeNode::RemoveChildLink() {
    for (const Ptr& child : childs) {
        Erase(child->fathers, this);
    }
    childs.clear();
}

// Cuts the fathers' side only; this node's own fathers list keeps its entries, unlike after
// RemoveFatherLink.
void TreeNode::Remove() {
    for (const Ptr& father : fathers) {
        Erase(father->childs, this);
    }
}

void TreeNode::SetActive(bool active) {
    isActive = active;
    SetChildActive(active);
}

// The walk starts at this node, so it is set together with everything below it.
void TreeNode::SetChildActive(bool active) {
    TreeData::ForeachTree(shared_from_this(), [active](const Ptr& node) { node->isActive = active; });
}

// Looks for the key anywhere below trigger, at any depth; trigger itself is not tested. The seen
// set keeps shared children from being searched twice and ends the walk even on a loop.
bool TreeNode::IsThisChild(const Ptr& trigger, int32_t key) {
    std::vector<TreeNode*> stack;
    std::unordered_set<TreeNode*> seen;
    for (const Ptr& child : trigger->childs) {
        stack.push_back(child.get());
    }
    while (!stack.empty()) {
        TreeNode* node = stack.back();
        stack.pop_back();
        if (!seen.insert(node).second) {
            continue;
        }
        if (node->key == key) {
            return true;
        }
        for (const Ptr& child : node->childs) {
            stack.push_back(child.get());
        }
    }
    return false;
}

void TreeNode::SetFather(const Ptr& father) {
    if (!father || father->key == key || Holds(father->fathers, this)) {
        return;  // itself, or one of its own direct children
    }
    // The first test refuses a father this node is already below, the second one that is below
    // this node, which would close a loop. With A over B over C, both C under A and A under C are
    // refused.
    if (IsThisChild(father, key) || IsThisChild(shared_from_this(), father->key)) {
        Log::Error("不能拖给自己的子物体!");
        return;
    }
    fathers.push_back(father);
    father->childs.push_back(shared_from_this());
}

// Call it after the node has its new rectangle, passing the old one. Going from x 10 to x 30 at
// the same size gives a change of (20, 0, 0, 0), so the children shift 20 to the right.
void TreeNode::ChangeNodePos(Rect oldRect) {
    if (childs.empty()) {
        return;
    }
    const Rect now = rect();
    ChangeChildNodePos(
        Rect{now.x - oldRect.x, now.y - oldRect.y, now.width - oldRect.width, now.height - oldRect.height});
}

void TreeNode::ChangeChildNodePos(Rect change) {
    // Each node's children up to the first shown one move, and pass the change on.
    std::vector<TreeNode*> stack{this};
    std::unordered_set<TreeNode*> seen;
    while (!stack.empty()) {
        TreeNode* node = stack.back();
        stack.pop_back();
        // A node reached on two roads passes the change on once only.
        if (!seen.insert(node).second) {
            continue;
        }
        std::vector<TreeNode*> moved;
        for (const Ptr& child : node->childs) {
            if (child->isActive) {
                break;
            }
            const Rect r = child->rect();
            child->rect(
                Rect{r.x + change.x, r.y + change.y, r.width + change.width, r.height + change.height});
            moved.push_back(child.get());
        }
        // Pushed in reverse so that the first child is taken from the stack first.
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
            stack.push_back(*it);
        }
    }
}

// Values already present win, and only missing keys are added. With no values yet, the node takes
// the defaults map itself, not a copy, so after Make both valuesDefault and datas refer to one
// map.
void TreeNode::InitDatas(const Params& defaults) {
    if (!defaults) {
        return;
    }
    if (!datas || datas->empty()) {
        datas = defaults;
        return;
    }
    for (const auto& [k, v] : *defaults) {
        if (datas->find(k) == datas->end()) {
            datas->emplace(k, v);
        }
    }
}

// ---------------------------------------------------------------- documents

namespace {

// Every node the document reaches: the map, the root, the choices and the links.
std::vector<TreeNode::Ptr> Reachable(const std::vector<TreeNode::Ptr>& starts) {
    std::vector<TreeNode::Ptr> out;
    std::unordered_set<TreeNode*> seen;
    std::vector<TreeNode::Ptr> stack(starts.rbegin(), starts.rend());
    while (!stack.empty()) {
        TreeNode::Ptr node = std::move(stack.back());
        stack.pop_back();
        if (!node || !seen.insert(node.get()).second) {
            continue;
        }
        out.push_back(node);
        for (auto it = node->fathers.rbegin(); it != node->fathers.rend(); ++it) {
            stack.push_back(*it);
        }
        for (auto it = node->childs.rbegin(); it != node->childs.rend(); ++it) {
            stack.push_back(*it);
        }
    }
    return out;
}

// Breaks the links among the nodes so the shared handles let them go.
void Unlink(std::vector<TreeNode::Ptr> starts) {
    // The returned list holds a handle to every node, so none is destroyed while the links are
    // being cleared.
    for (const TreeNode::Ptr& node : Reachable(starts)) {
        node->fathers.clear();
        node->childs.clear();
    }
}

std::vector<TreeNode::Ptr> Values(const NodeMap& map) {
    std::vector<TreeNode::Ptr> out;
    for (const auto& [k, v] : map) {
        out.push_back(v);
    }
    return out;
}

}  // namespace

std::vector<TreeNode::Ptr> ReachableNodes(const std::vector<TreeNode::Ptr>& starts) {
    return Reachable(starts);
}

TreeData::TreeData(bool isHaveRoot, Rect rect, Vec2 _scrollPos, std::string _readPath, std::string _name,
                   const std::string& _rootName, IconType _iconType)
    : name(std::move(_name)), readPath(std::move(_readPath)), scrollPos(_scrollPos) {
    if (!isHaveRoot) {
        return;
    }
    rootTree = TreeNode::Make();
    rootTree->isRoot = true;
    rootTree->pos = Vec2{rect.x, rect.y};
    rootTree->scrollPos = _scrollPos;
    rootTree->name = _rootName;
    rootTree->iconType = _iconType;
    AddInAllTree(rootTree);
}

// The choices are added as starts because they may lie outside the map. Every node reached loses
// its links, even one that is still held elsewhere.
TreeData::~TreeData() {
    std::vector<TreeNode::Ptr> starts = Values(allTree);
    starts.push_back(rootTree);
    starts.push_back(chooseTree);
    starts.push_back(chooseRoot);
    Unlink(std::move(starts));
}

TreeUI::~TreeUI() {
    Unlink(Values(trees));
}

// On a duplicate key the node already filed stays and the new one is not entered.
void TreeData::AddInAllTree(const TreeNode::Ptr& node) {
    if (allTree.find(node->key) != allTree.end()) {
        Log::Error("已存在该节点, 请检查!");
        return;
    }
    allTree.emplace(node->key, node);
}

void TreeData::AddChild(const TreeNode::Ptr& father, const TreeNode::Ptr& child) {
    father->AddChild(child);
    AddInAllTree(child);
}

TreeNode::Ptr TreeData::CopyOne(const TreeNode::Ptr& node) {
    TreeNode::Ptr copy = node->Copy();
    AddInAllTree(copy);
    return copy;
}

// The father only supplies a position and no link is made: a father at (100, 50) puts the node at
// (250, 50). The document must itself be owned by a shared handle, otherwise the node's treeData
// stays empty.
void TreeData::NewOne(const TreeNode::Ptr& node, const TreeNode::Ptr& father, Vec2 _scrollPos) {
    node->isRoot = true;
    node->treeData = weak_from_this();
    node->pos = father ? Vec2{father->pos.x + 150, father->pos.y} : _scrollPos;
    node->scrollPos = _scrollPos;
    AddInAllTree(node);
}

// Removes the node and everything below it from the map. Links inside the removed part stay, and
// the walk needs them to reach the lower nodes; erasing a key a second time does nothing.
void TreeData::RemoveAll(const TreeNode::Ptr& node) {
    node->Remove();
    ForeachTree(node, [this](const TreeNode::Ptr& n) { allTree.erase(n->key); });
}

// Takes out one node and hands its children to each of its fathers. If F has N, and N has a and b,
// F's list goes from N to N, a, b and then to a, b. Without fathers the children are left
// fatherless, and SetRoots has to run to mark them as roots. Pass a handle of your own, not a
// reference into the map or a father's list, as those entries are erased here.
void TreeData::RemoveOne(const TreeNode::Ptr& node) {
    for (const TreeNode::Ptr& child : node->childs) {
        for (const TreeNode::Ptr& father : node->fathers) {
            child->fathers.push_back(father);
            father->childs.push_back(child);
        }
    }
    for (const TreeNode::Ptr& child : node->childs) {
        Erase(child->fathers, node.get());
    }
    allTree.erase(node->key);
    for (const TreeNode::Ptr& father : node->fathers) {
        Erase(father->childs, node.get());
    }
}

// There is no visited set, so a loop in the links would never end. The action runs before the
// node's children are read, and the local handle keeps the node alive even if the action drops it
// from the map.
void TreeData::ForeachTree(const TreeNode::Ptr& node,
                           const std::function<void(const TreeNode::Ptr&)>& action) {
    // Depth first, parents first; a node reached on two roads is visited on each.
    std::vector<TreeNode::Ptr> stack{node};
    while (!stack.empty()) {
        TreeNode::Ptr n = std::move(stack.back());
        stack.pop_back();
        action(n);
        for (auto it = n->childs.rbegin(); it != n->childs.rend(); ++it) {
            stack.push_back(*it);
        }
    }
}

// Nothing here calls this after a link change, so isRoot keeps its old value until the caller
// does.
void TreeData::SetRoots() {
    for (const auto& [k, node] : allTree) {
        node->isRoot = node->fathers.empty();
    }
}

// Appends from the node upwards, taking the first father where there are several, and stops at a
// root or at a node already seen. The list is not cleared first.
void TreeData::GetTreePath(const TreeNode::Ptr& node, std::vector<TreeNode::Ptr>& list) {
    std::unordered_set<TreeNode*> seen;
    for (TreeNode::Ptr n = node; n && seen.insert(n.get()).second;) {
        list.push_back(n);
        if (n->isRoot || n->fathers.empty()) {
            break;
        }
        n = n->fathers.front();
    }
}

std::vector<TreeNode::Ptr> TreeData::GetChooseTreeToRootTreeNode() const {
    std::vector<TreeNode::Ptr> list;
    if (chooseRoot) {
        GetTreePath(chooseRoot, list);
    }
    // The path was gathered from the bottom up; callers get it with the root first.
    std::reverse(list.begin(), list.end());
    return list;
}

// The old mark is cleared before the new one is set, so choosing the same node again leaves it
// marked. Null just drops the choice; chooseRoot is not touched.
void TreeData::SetChooseTree(const TreeNode::Ptr& node) {
    if (chooseTree) {
        chooseTree->isChoose = false;
    }
    chooseTree = node;
    if (node) {
        node->isChoose = true;
    }
}

}  // namespace Tree

const std::vector<std::string>& TreeUIConfig::ChangeImageDirs() {
    // The folders are read once, on the first call, and that result is kept for the whole run. The
    // engine must exist by then, because an empty list from a missing engine or a failed listing
    // is kept as well.
    static const std::vector<std::string> dirs = [] {
        farsail::engine::Engine* engine = farsail::engine::Engine::Current();
        if (engine == nullptr) {
            return std::vector<std::string>();
        }
        auto listed = PathTool::GetLstDirOnlyThis(engine->App().dataPath + "/Res/Image/ChangeImage/");
        return listed ? *listed : std::vector<std::string>();
    }();
    return dirs;
}
