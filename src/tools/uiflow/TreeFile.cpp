// The ".bytes" form of the UI-flow documents: a flat table of every node the document
// reaches, the parameter maps and parameters each stored once, and every reference as
// an index into those tables, so sharing survives the round trip.
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "platform/base/AssetCodec.h"
#include "platform/base/FileUtil.h"
#include "platform/base/Limits.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "tools/uiflow/Tree.h"
#include "util/SerializeHelper1.h"

using farsail::asset::DecodeError;
using farsail::asset::Node;
using farsail::asset::Writer;
using farsail::engine::Log;

namespace Tree {
namespace {

// TreeData::PackAsset writes this many top-level values and UnpackAsset demands the same number.
// PackMaps accounts for two of them and PackNodes for one, so adding a field means changing this
// count, the writer and the reader's field positions together.
constexpr size_t kDocumentFields = 10;
// PackNodes writes this many values for a node of any kind, with nil in the slots a kind does not
// use. UnpackTables reads them by position, 0 to 20, so a value inserted in the middle shifts the
// ones behind it.
constexpr size_t kNodeFields = 21;

// Gives each distinct object a table position by its address, which is how two references to one
// object come out as the same index. The vectors hold shared pointers, so the raw addresses used
// as lookup keys stay valid while the tables exist.
struct Tables {
    std::vector<TreeNode::Ptr> nodes;
    std::unordered_map<const TreeNode*, int64_t> nodeIndex;
    std::vector<Params> maps;
    std::unordered_map<const TriggerValues*, int64_t> mapIndex;
    std::vector<std::shared_ptr<TriggerTen>> params;
    std::unordered_map<const TriggerTen*, int64_t> paramIndex;

    explicit Tables(const std::vector<TreeNode::Ptr>& starts) : nodes(ReachableNodes(starts)) {
        for (size_t i = 0; i < nodes.size(); ++i) {
            nodeIndex[nodes[i].get()] = static_cast<int64_t>(i);
            // When `datas` is the same object as `valuesDefault`, the second AddMap returns at
            // once and both fields later store one index. Two equal but separate maps get two
            // indices.
            AddMap(nodes[i]->valuesDefault);
            AddMap(nodes[i]->datas);
        }
    }
    // Registers a map and the parameters in it, skipping null and what is already listed. The
    // index is the vector's size before the push, so the first map gets 0. A parameter held by two
    // maps is listed once.
    void AddMap(const Params& map) {
        if (!map || mapIndex.contains(map.get())) {
            return;
        }
        mapIndex[map.get()] = static_cast<int64_t>(maps.size());
        maps.push_back(map);
        for (const auto& [k, p] : *map) {
            if (p && !paramIndex.contains(p.get())) {
                paramIndex[p.get()] = static_cast<int64_t>(params.size());
                params.push_back(p);
            }
        }
    }
    // Null becomes -1. Any other node must have been reached from the starts given to the
    // constructor, since `at` throws for an unlisted one. The neighbours of a listed node are
    // listed too, because the walk follows links of both directions.
    int64_t Of(const TreeNode::Ptr& n) const { return n ? nodeIndex.at(n.get()) : -1; }
    int64_t Of(const Params& m) const { return m ? mapIndex.at(m.get()) : -1; }

    void PackNodes(Writer& w) const {
        w.Array(nodes.size());
        for (const TreeNode::Ptr& n : nodes) {
            w.Array(kNodeFields);
            w.Str(InfoOf(n->Kind()).tag);
            w.Int(static_cast<int64_t>(n->iconType));
            w.Float(n->scrollPos.x);
            w.Float(n->scrollPos.y);
            w.Str(n->name);
            w.Int(n->key);
            w.Bool(n->isActive);
            w.Bool(n->isChoose);
            w.Bool(n->isRoot);
            // Both directions are stored as they stand; the reader does not derive one from the
            // other. The order of each list is kept. A link must not be null, because the reader
            // accepts no -1 here.
            for (const auto* list : {&n->fathers, &n->childs}) {
                w.Array(list->size());
                for (const TreeNode::Ptr& linked : *list) {
                    w.Int(Of(linked));
                }
            }
            w.Float(n->pos.x);
            w.Float(n->pos.y);
            w.Int(Of(n->datas));
            w.Int(n->valueKey);
            w.Str(n->activeState);
            w.Int(n->activeKey);
            w.Int(Of(n->valuesDefault));
            // Only whether the node has a living owner is stored, not which one. On reading, the
            // document being decoded takes that place.
            w.Bool(!n->treeData.expired());
            const std::string* openName = nullptr;
            if (auto* btn = dynamic_cast<const TreeNodeBtn*>(n.get())) {
                openName = &btn->openName;
            } else if (auto* scroll = dynamic_cast<const TreeNodeScroll*>(n.get())) {
                openName = &scroll->openName;
            }
            // Nil keeps the slot filled for the kinds without an `openName`, so the key lists stay
            // at position 20.
            openName ? w.Str(*openName) : w.Nil();
            if (auto* btn = dynamic_cast<const TreeNodeBtn*>(n.get())) {
                w.Array(3);
                for (const auto* keys :
                     {&btn->needShowOthers, &btn->needDisOthers, &btn->needRefreshOthers}) {
                    w.Array(keys->size());
                    for (int32_t k : *keys) {
                        w.Int(k);
                    }
                }
            } else {
                w.Nil();
            }
        }
    }
    // Writes two arrays, parameters first, because the reader must have the parameters before it
    // can resolve the indices inside the maps. A map is a flat run of name and index: two entries
    // give an array of four values, and a null parameter is stored as -1.
    void PackMaps(Writer& w) const {
        w.Array(params.size());
        for (const auto& p : params) {
            p->PackAsset(w);
        }
        w.Array(maps.size());
        for (const Params& m : maps) {
            w.Array(m->size() * 2);
            for (const auto& [k, p] : *m) {
                w.Str(k);
                w.Int(p ? paramIndex.at(p.get()) : -1);
            }
        }
    }
};

// Checks a stored index against the table's size. With a count of 3, 0 to 2 pass and 3 throws; -1
// gives SIZE_MAX where none is allowed and throws elsewhere. Callers that allow none must compare
// with SIZE_MAX before indexing.
size_t IndexIn(const Node& n, size_t count, bool allowNone) {
    const int64_t i = n.Int64();
    if (allowNone && i == -1) {
        return SIZE_MAX;
    }
    // The sign is tested before the cast, as a negative value would turn into a huge unsigned one.
    if (i < 0 || static_cast<uint64_t>(i) >= count) {
        throw DecodeError(n.Context() + ": index out of range");
    }
    return static_cast<size_t>(i);
}

// Kinds are matched by their tag text and not by enum number, so reordering NodeKind leaves saved
// files readable, while changing a tag does not.
NodeKind KindOfTag(const Node& n) {
    const std::string tag = n.Str();
    for (const KindInfo& k : Kinds()) {
        if (k.tag == tag) {
            return k.kind;
        }
    }
    throw DecodeError(n.Context() + ": unknown node kind");
}

// The decoded tables. Nodes own one another through their links, so whatever the
// document has not taken when this goes is unlinked: every node of a refused payload, and
// the nodes of an accepted one that no field of the document reaches, which would
// otherwise keep one another alive for ever.
class Unpacked {
public:
    std::vector<TreeNode::Ptr> nodes;
    std::vector<Params> maps;

    Unpacked() = default;
    Unpacked(const Unpacked&) = delete;
    Unpacked& operator=(const Unpacked&) = delete;
    ~Unpacked() {
        std::unordered_set<const TreeNode*> kept;
        for (const TreeNode::Ptr& n : m_kept) {
            kept.insert(n.get());
        }
        for (const TreeNode::Ptr& n : nodes) {
            if (!kept.contains(n.get())) {
                n->fathers.clear();
                n->childs.clear();
            }
        }
    }
    // The document holds `starts`; the nodes they reach keep their links.
    void Keep(const std::vector<TreeNode::Ptr>& starts) { m_kept = ReachableNodes(starts); }

private:
    std::vector<TreeNode::Ptr> m_kept;
};

// The parameters, maps and nodes of a payload into `out`, relinked; cycles refused.
void UnpackTables(Unpacked& out, const Node& paramsNode, const Node& mapsNode, const Node& nodesNode,
                  const std::function<void(TreeNode&)>& setOwner) {
    // The tables are built in the order of their dependence: parameters, then the maps that point
    // at them, then the nodes that point at the maps.
    std::vector<std::shared_ptr<TriggerTen>> params(paramsNode.ArraySize());
    for (size_t i = 0; i < params.size(); ++i) {
        params[i] = std::make_shared<TriggerTen>();
        params[i]->UnpackAsset(paramsNode.At(i));
    }
    out.maps.resize(mapsNode.ArraySize());
    for (size_t i = 0; i < out.maps.size(); ++i) {
        const Node m = mapsNode.At(i);
        // Names and indices alternate, so an odd length means a name without its index, and the
        // read of `j + 1` below relies on this check.
        if (m.ArraySize() % 2 != 0) {
            throw DecodeError(m.Context() + ": odd map");
        }
        out.maps[i] = std::make_shared<TriggerValues>();
        for (size_t j = 0; j < m.ArraySize(); j += 2) {
            const size_t p = IndexIn(m.At(j + 1), params.size(), true);
            out.maps[i]->emplace(m.At(j).Str(), p == SIZE_MAX ? nullptr : params[p]);
        }
    }
    const size_t count = nodesNode.ArraySize();
    // The count is checked before the node table is sized and any node is built.
    if (count > farsail::limits::kMaxGraphNodes) {
        throw DecodeError(nodesNode.Context() + ": too many nodes");
    }
    out.nodes.resize(count);
    // All node objects are made before any link is read, since a link may point forward: node 0
    // can name node 2 as its child. The kind has to be known here because it decides the class of
    // the object.
    for (size_t i = 0; i < count; ++i) {
        out.nodes[i] = TreeNode::Construct(KindOfTag(nodesNode.At(i).Field(0, "kind")));
    }
    int32_t maxKey = 0;
    for (size_t i = 0; i < count; ++i) {
        const Node r = nodesNode.At(i);
        r.ExpectFields(kNodeFields);
        TreeNode& n = *out.nodes[i];
        // An icon number out of range is pulled to the nearest end and not refused: 9 becomes 5
        // and -2 becomes 0.
        n.iconType = static_cast<IconType>(std::clamp(r.Field(1, "iconType").Int32(), 0, 5));
        n.scrollPos = Vec2{r.Field(2, "scrollPos").Float(), r.Field(3, "scrollPos").Float()};
        n.name = r.Field(4, "name").Str();
        n.key = r.Field(5, "key").Int32();
        // Starts from 0, so negative keys do not lower the value handed to the key counter at the
        // end.
        maxKey = std::max(maxKey, n.key);
        n.isActive = r.Field(6, "isActive").Bool();
        n.isChoose = r.Field(7, "isChoose").Bool();
        n.isRoot = r.Field(8, "isRoot").Bool();
        // Field 9 fills `fathers` and field 10 fills `childs`. Links are pushed in stored order,
        // which keeps the child order that ForeachTree follows.
        for (size_t f = 0; f < 2; ++f) {
            const Node list = r.Field(9 + f, f == 0 ? "fathers" : "childs");
            auto& links = f == 0 ? n.fathers : n.childs;
            for (size_t j = 0; j < list.ArraySize(); ++j) {
                links.push_back(out.nodes[IndexIn(list.At(j), count, false)]);
            }
        }
        n.pos = Vec2{r.Field(11, "pos").Float(), r.Field(12, "pos").Float()};
        // If this index equals the one in field 17, both members get the same map object, so the
        // sharing set up by InitDatas is restored. An index of -1 leaves the member null, as
        // Construct made it.
        if (const size_t m = IndexIn(r.Field(13, "datas"), out.maps.size(), true); m != SIZE_MAX) {
            n.datas = out.maps[m];
        }
        n.valueKey = r.Field(14, "valueKey").Int32();
        n.activeState = r.Field(15, "activeState").Str();
        n.activeKey = r.Field(16, "activeKey").Int32();
        if (const size_t m = IndexIn(r.Field(17, "valuesDefault"), out.maps.size(), true); m != SIZE_MAX) {
            n.valuesDefault = out.maps[m];
        }
        // TreeData's callback points the node at the document being read; TreeUI's does nothing,
        // so its nodes keep an empty `treeData`.
        if (r.Field(18, "treeData").Bool()) {
            setOwner(n);
        }
        const Node openName = r.Field(19, "openName");
        if (!openName.IsNil()) {
            const std::string text = openName.Str();
            if (auto* btn = dynamic_cast<TreeNodeBtn*>(&n)) {
                btn->openName = text;
            } else if (auto* scroll = dynamic_cast<TreeNodeScroll*>(&n)) {
                scroll->openName = text;
            }
        }
        const Node keyLists = r.Field(20, "keyLists");
        // The lists are read only for a button. Nil leaves them empty; otherwise exactly three
        // must be present, in the order PackNodes wrote them.
        if (auto* btn = dynamic_cast<TreeNodeBtn*>(&n); btn && !keyLists.IsNil()) {
            keyLists.ExpectFields(3);
            std::vector<int32_t>* lists[] = {&btn->needShowOthers, &btn->needDisOthers,
                                             &btn->needRefreshOthers};
            for (size_t l = 0; l < 3; ++l) {
                const Node keys = keyLists.Field(l, "keys");
                for (size_t j = 0; j < keys.ArraySize(); ++j) {
                    lists[l]->push_back(keys.At(j).Int32());
                }
            }
        }
    }
    // A link cycle would make every walk endless: refuse it, naming a node on it.
    std::unordered_map<const TreeNode*, int> state;  // 1 on the path, 2 done
    // A depth-first walk down `childs`, with its own stack so that a long chain cannot exhaust the
    // call stack. The links 0 to 1 to 2 to 0 meet node 0 while its state is 1 and throw. A node
    // with two fathers is in state 2 at the second visit and passes.
    for (const TreeNode::Ptr& start : out.nodes) {
        if (state[start.get()] != 0) {
            continue;
        }
        std::vector<std::pair<const TreeNode*, size_t>> stack{{start.get(), 0}};
        state[start.get()] = 1;
        while (!stack.empty()) {
            // These are references into the top stack entry. `emplace_back` may move the entries,
            // so `next` is advanced and `child` copied out before the push, and `state` is set
            // before the pop.
            auto& [node, next] = stack.back();
            if (next == node->childs.size()) {
                state[node] = 2;
                stack.pop_back();
                continue;
            }
            const TreeNode* child = node->childs[next++].get();
            const int s = state[child];
            if (s == 1) {
                throw DecodeError("the links form a cycle at node " + std::to_string(child->key));
            }
            if (s == 0) {
                state[child] = 1;
                stack.emplace_back(child, 0);
            }
        }
    }
    // Done after the cycle check, so a payload refused above does not move the process-wide
    // counter.
    TreeNode::KeepKeysAbove(maxKey);
}

// Rebuilds a key-to-node map in stored order. Both a repeated key and one node under two keys are
// refused: the values 5, 0, 7, 0 throw at key 7 because index 0 was already taken.
NodeMap UnpackMap(const Node& n, const std::vector<TreeNode::Ptr>& nodes) {
    NodeMap map;
    std::unordered_set<size_t> seen;
    if (n.ArraySize() % 2 != 0) {
        throw DecodeError(n.Context() + ": odd map");
    }
    for (size_t j = 0; j < n.ArraySize(); j += 2) {
        const int32_t key = n.At(j).Int32();
        const size_t index = IndexIn(n.At(j + 1), nodes.size(), false);
        if (map.find(key) != map.end() || !seen.insert(index).second) {
            throw DecodeError(n.Context() + ": repeated node " + std::to_string(key));
        }
        map.emplace(key, nodes[index]);
    }
    return map;
}

// Writes key and node index in turn. The map's values must be among the starts `t` was built from,
// or the lookup throws.
void PackMap(Writer& w, const NodeMap& map, const Tables& t) {
    w.Array(map.size() * 2);
    for (const auto& [k, v] : map) {
        w.Int(k);
        w.Int(t.Of(v));
    }
}

std::vector<TreeNode::Ptr> ValuesOf(const NodeMap& map) {
    std::vector<TreeNode::Ptr> out;
    for (const auto& [k, v] : map) {
        out.push_back(v);
    }
    return out;
}

// Joins the relative path to the running engine's data folder. Without a current engine the result
// is an error, which ReadOr logs before falling back to a fresh document.
farsail::Result<std::string> PathUnderData(const std::string& relative) {
    farsail::engine::Engine* engine = farsail::engine::Engine::Current();
    if (engine == nullptr) {
        return farsail::Error{"no data folder"};
    }
    auto joined = farsail::SafeJoin(engine->App().dataPath, relative);
    if (!joined) {
        return farsail::Error{joined.error()};
    }
    return joined->string();
}

// The document at path, or the fallback: a missing file quietly, a broken one with one error line.
template <class T>
std::shared_ptr<T> ReadOr(const farsail::Result<std::string>& path,
                          const std::function<std::shared_ptr<T>()>& fresh) {
    if (!path) {
        Log::Error("UI 流程文件路径无效: " + path.error());
        return fresh();
    }
    // With the error code given, `exists` does not throw for a file system error but returns
    // false, so a path that cannot be queried takes the same quiet way as a missing file.
    std::error_code ec;
    if (!std::filesystem::exists(*path, ec)) {
        return fresh();
    }
    farsail::Result<std::shared_ptr<T>> read = SerializeHelper1::FileToInstance<T>(*path);
    if (!read) {
        Log::Error("资源解析失败:" + read.error());
        return fresh();
    }
    return *read;
}

}  // namespace

// ---------------------------------------------------------------- TreeData

void TreeData::PackAsset(Writer& w) const {
    // The root and the two choices can point at nodes that are not in `allTree`. They join the
    // starts so that they get a table index, without which `Of` would throw below.
    std::vector<TreeNode::Ptr> starts = ValuesOf(allTree);
    for (const auto& extra : {rootTree, chooseTree, chooseRoot}) {
        if (extra) {
            starts.push_back(extra);
        }
    }
    const Tables t(starts);
    w.Array(kDocumentFields);
    w.Str(name);
    w.Str(readPath);
    t.PackMaps(w);  // params, maps
    t.PackNodes(w);
    w.Int(t.Of(rootTree));
    PackMap(w, allTree, t);
    w.Float(scrollPos.x);
    w.Float(scrollPos.y);
    // The two choices share one nested array, which counts as a single value among the document's
    // ten.
    w.Array(2);
    w.Int(t.Of(chooseTree));
    w.Int(t.Of(chooseRoot));
}

void TreeData::UnpackAsset(const Node& n) {
    n.ExpectFields(kDocumentFields);
    // The name and path come from the file's content, and FilePath is built from them. A later
    // SaveToFile therefore goes where these values say, whichever path the file was opened from.
    name = n.Field(0, "name").Str();
    readPath = n.Field(1, "readPath").Str();
    // This is empty unless a shared pointer already owns the document, and the nodes would then be
    // left without an owner. It is weak so that nodes do not keep their document alive.
    std::weak_ptr<TreeData> self = weak_from_this();
    Unpacked u;
    UnpackTables(u, n.Field(2, "params"), n.Field(3, "maps"), n.Field(4, "nodes"),
                 [self](TreeNode& node) { node.treeData = self; });
    // Turns a stored reference into its node, with -1 giving null.
    auto at = [&](const Node& i) {
        const size_t index = IndexIn(i, u.nodes.size(), true);
        return index == SIZE_MAX ? nullptr : u.nodes[index];
    };
    rootTree = at(n.Field(5, "rootTree"));
    allTree = UnpackMap(n.Field(6, "allTree"), u.nodes);
    scrollPos = Vec2{n.Field(7, "scrollPos").Float(), n.Field(8, "scrollPos").Float()};
    const Node choices = n.Field(9, "choices");
    choices.ExpectFields(2);
    chooseTree = at(choices.Field(0, "chooseTree"));
    chooseRoot = at(choices.Field(1, "chooseRoot"));
    std::vector<TreeNode::Ptr> starts = ValuesOf(allTree);
    starts.insert(starts.end(), {rootTree, chooseTree, chooseRoot});
    // Comes after the last field is read. If a read between UnpackTables and this line throws,
    // nothing is marked as kept and `u` breaks the links of all decoded nodes.
    u.Keep(starts);
}

farsail::Result<std::string> TreeData::FilePath() const {
    // The parts are joined with no separator, so a folder needs its own slash: "UI/" and "login"
    // give "UI/login.bytes", while "UI" gives "UIlogin.bytes".
    return PathUnderData(readPath + name + ".bytes");
}

std::shared_ptr<TreeData> TreeData::Read(const std::string& readPath, const std::string& _name, Rect rect,
                                         bool isHaveRoot) {
    // `rect` and `isHaveRoot` matter only for a fresh document; one read from a file ignores them.
    // The lambda captures by reference, which holds because ReadOr calls it before returning.
    return ReadOr<TreeData>(PathUnderData(readPath + _name + ".bytes"), [&] {
        return std::make_shared<TreeData>(isHaveRoot, rect, Vec2{}, readPath, _name, kDefaultRoot,
                                          IconType::scene);
    });
}

farsail::Result<void> TreeData::SaveToFile() const {
    farsail::Result<std::string> path = FilePath();
    if (!path) {
        return farsail::Error{path.error()};
    }
    return Save(*path);
}

void TreeData::Del() const {
    farsail::Result<std::string> path = FilePath();
    ReadAndSaveTool1<TreeData>::Del(path ? *path : readPath + name + ".bytes");
}

// ---------------------------------------------------------------- TreeUI

void TreeUI::PackAsset(Writer& w) const {
    // Nodes linked to those in `trees` but absent from the map are written to the node table too,
    // so links leading out of the map survive.
    const Tables t(ValuesOf(trees));
    // Six values, with `readPath` before `name`, the reverse of TreeData's order. UnpackAsset
    // below must keep to the same order.
    w.Array(6);
    w.Str(readPath);
    w.Str(name);
    t.PackMaps(w);
    t.PackNodes(w);
    PackMap(w, trees, t);
}

void TreeUI::UnpackAsset(const Node& n) {
    n.ExpectFields(6);
    readPath = n.Field(0, "readPath").Str();
    name = n.Field(1, "name").Str();
    Unpacked u;
    UnpackTables(u, n.Field(2, "params"), n.Field(3, "maps"), n.Field(4, "nodes"), [](TreeNode&) {});
    trees = UnpackMap(n.Field(5, "trees"), u.nodes);
    // Without this call the destructor of `u` would clear the links of the nodes just placed in
    // `trees`.
    u.Keep(ValuesOf(trees));
}

farsail::Result<std::string> TreeUI::FilePath() const {
    return PathUnderData(readPath + name + ".bytes");
}

std::shared_ptr<TreeUI> TreeUI::Read(const std::string& readPath, const std::string& _name, Rect) {
    return ReadOr<TreeUI>(PathUnderData(readPath + _name + ".bytes"),
                          [&] { return std::make_shared<TreeUI>(readPath, _name); });
}

farsail::Result<void> TreeUI::SaveToFile() const {
    farsail::Result<std::string> path = FilePath();
    if (!path) {
        return farsail::Error{path.error()};
    }
    return Save(*path);
}

}  // namespace Tree
