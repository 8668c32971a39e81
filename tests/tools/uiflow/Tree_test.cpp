/*
 * Builds small node documents and checks how nodes are linked, moved and removed, and how
 * documents and flat node lists survive being written to bytes and read back. Links run both ways,
 * through fathers and childs, so most checks look at both ends. The file tests save below a
 * temporary data root and read the result; others write payloads by hand, field by field, to get
 * contents that a normal save would not give. Those payloads follow the same field order as the
 * packing code, and a change to the format has to be made in both.
 */
#include "tools/uiflow/Tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "common/EngineFixture.h"
#include "common/HeapInUse.h"
#include "common/TempDir.h"
#include "platform/base/AssetCodec.h"
#include "platform/base/FileUtil.h"
#include "util/SerializeHelper1.h"

namespace {

using farsail::engine::LogLevel;
using farsail::testing::TempDir;
using namespace Tree;
namespace fs = std::filesystem;

class TreeTest : public farsail::testing::EngineFixture {
protected:
    // Points the data root at the temporary folder before a test body runs, so relative names such
    // as "Flow/doc.bytes" resolve inside it.
    void SetUp() override { engine.App().SetDataRoot(root.path().string()); }
    // The document already has its root node, named login. It is held by a shared pointer because
    // nodes refer back to it through a weak one, treeData.
    std::shared_ptr<TreeData> Doc() {
        return std::make_shared<TreeData>(true, Rect{10, 20, 300, 200}, Vec2{1, 2}, "Flow/", "doc", "login",
                                          IconType::ui);
    }
    static std::vector<int32_t> Keys(const std::vector<TreeNode::Ptr>& nodes) {
        std::vector<int32_t> out;
        for (const auto& n : nodes) {
            out.push_back(n->key);
        }
        return out;
    }
    // Gives the keys in the map's own iteration order, so comparing two results checks both
    // content and order.
    static std::vector<int32_t> MapKeys(const NodeMap& map) {
        std::vector<int32_t> out;
        for (const auto& [k, v] : map) {
            out.push_back(k);
        }
        return out;
    }
    // Takes the data path from the engine on every call, so it follows the root chosen in SetUp.
    fs::path DataFile(const std::string& relative) { return fs::path(engine.App().dataPath) / relative; }
    TempDir root;
};

TEST_F(TreeTest, ConstructionSharesTheDefaultsAndNamesTheKind) {
    struct Case {
        NodeKind kind;
        const char* name;
        float height;  // window height with the title strip
        // Compared in iteration order: "type" comes before "des", so the parameter map does not
        // sort its keys by name.
        std::vector<std::string> params;
    };
    const Case cases[] = {
        {NodeKind::Btn, "按钮", 220, {"type", "des"}},
        {NodeKind::Group, "组", 140, {"des"}},
        {NodeKind::Image, "图片", 160, {"enmupath", "writepath"}},
        {NodeKind::Input, "输入", 140, {"des"}},
        {NodeKind::Menu, "菜单", 140, {"des"}},
        {NodeKind::Scroll, "滑动列表", 190, {"des"}},
        {NodeKind::Slider, "进度条", 140, {"des"}},
        {NodeKind::SliderNum, "数量选择条", 140, {"des"}},
        {NodeKind::Sort, "排序", 140, {"des"}},
        {NodeKind::Text, "文字", 140, {"des"}},
    };
    for (const Case& c : cases) {
        TreeNode::Ptr n = TreeNode::Make(c.kind);
        EXPECT_EQ(n->name, c.name);
        ASSERT_TRUE(n->datas);
        // Both pointers lead to one map, so a value written through datas is also seen through
        // valuesDefault. The round trip test relies on this as well.
        EXPECT_EQ(n->datas.get(), n->valuesDefault.get()) << c.name << ": one object";
        std::vector<std::string> keys;
        for (const auto& [k, v] : *n->datas) {
            keys.push_back(k);
        }
        EXPECT_EQ(keys, c.params) << c.name;
        // The position is set before the first rect() call, since that call caches the rectangle.
        // The heights include a title strip of 40: a text node has 100 + 40 = 140.
        n->pos = Vec2{5, 6};
        EXPECT_EQ(n->rect(), (Rect{5, 6, 150, c.height})) << c.name;
        EXPECT_EQ(n->des(), "") << c.name;
    }
    auto btn = TreeNode::Make(NodeKind::Btn);
    EXPECT_EQ(btn->datas->at("type")->Text(), TreeNodeBtn::kJump);
    EXPECT_EQ(btn->datas->at("type")->typeName, "enmu");
    EXPECT_EQ(btn->datas->at("des")->chinese, "注释:");
    auto image = std::dynamic_pointer_cast<TreeNodeImage>(TreeNode::Make(NodeKind::Image));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->path(), "none");
    // A filled writepath decides what path() returns; before that, a new image node answers
    // "none".
    image->datas->at("writepath")->stringValue = "Res/x.png";
    EXPECT_EQ(image->path(), "Res/x.png");
    // A plain node has no size: its rectangle is only the title strip.
    auto plain = TreeNode::Make();
    EXPECT_EQ(plain->rect(), (Rect{0, 0, 0, 40}));
}

TEST_F(TreeTest, TheRectangleIsCachedOnceWideAndWritingMovesPos) {
    auto n = TreeNode::Make(NodeKind::Text);
    n->pos = Vec2{1, 1};
    EXPECT_EQ(n->rect().x, 1);
    // Once rect() has been read, a direct write to pos no longer shows in it. Code that moves a
    // node has to go through rect(Rect), which updates the cached rectangle and pos together.
    n->pos = Vec2{50, 50};
    EXPECT_EQ(n->rect().x, 1) << "cached";
    n->rect(Rect{7, 8, 150, 140});
    EXPECT_EQ(n->pos, (Vec2{7, 8}));
    EXPECT_EQ(n->rect(), (Rect{7, 8, 150, 140}));
}

TEST_F(TreeTest, GraphOperations) {
    // act changes the starting graph and may append the nodes it makes, which check then finds
    // from n[4] on. Both get the vector by reference for that reason.
    struct Case {
        const char* what;
        std::function<void(TreeData&, TreeNode::Ptr root, std::vector<TreeNode::Ptr>& n)> act;
        std::function<void(TreeData&, TreeNode::Ptr root, std::vector<TreeNode::Ptr>& n)> check;
    };
    // Each case starts from: root -> a -> b, and c, d in the map unlinked.
    const std::vector<Case> cases = {
        {"duplicate key",
         [](TreeData& d, TreeNode::Ptr, std::vector<TreeNode::Ptr>& n) {
             auto twin = TreeNode::Make();
             // Forces a clash of keys. The node first in the map must stay, and the newcomer is
             // turned away with an error line.
             twin->key = n[0]->key;
             d.AddInAllTree(twin);
             n.push_back(twin);
         },
         [](TreeData& d, TreeNode::Ptr, std::vector<TreeNode::Ptr>& n) {
             EXPECT_EQ(d.allTree.at(n[0]->key), n[0]);
         }},
        {"AddChild places the child beside its father",
         [](TreeData& d, TreeNode::Ptr, std::vector<TreeNode::Ptr>& n) {
             n[0]->rect(Rect{100, 40, 150, 140});
             n[0]->scrollPos = Vec2{3, 4};
             auto child = TreeNode::Make(NodeKind::Text);
             d.AddChild(n[0], child);
             n.push_back(child);
         },
         [](TreeData& d, TreeNode::Ptr, std::vector<TreeNode::Ptr>& n) {
             // The child starts at the father's right edge, level with its top: x = 100 + 150 =
             // 250, y = 40. The scroll position is taken over from the father too.
             EXPECT_EQ(n[4]->pos, (Vec2{250, 40}));
             EXPECT_EQ(n[4]->scrollPos, (Vec2{3, 4}));
             EXPECT_EQ(n[0]->childs.back(), n[4]);
             EXPECT_EQ(n[4]->fathers, std::vector<TreeNode::Ptr>{n[0]});
             EXPECT_EQ(d.allTree.at(n[4]->key), n[4]);
         }},
        {"CopyOne",
         [](TreeData& d, TreeNode::Ptr, std::vector<TreeNode::Ptr>& n) {
             n[0]->pos = Vec2{9, 9};
             n.push_back(d.CopyOne(n[0]));
         },
         [](TreeData& d, TreeNode::Ptr, std::vector<TreeNode::Ptr>& n) {
             EXPECT_NE(n[4]->key, n[0]->key);
             EXPECT_EQ(n[4]->pos, (Vec2{9, 9}));
             EXPECT_TRUE(n[4]->childs.empty() && n[4]->fathers.empty());
             // The source is a group, yet the copy is a plain node: it takes over the position but
             // not the kind, the key or the links.
             EXPECT_EQ(n[4]->Kind(), NodeKind::Plain);
             EXPECT_EQ(d.allTree.at(n[4]->key), n[4]);
         }},
        {"NewOne with and without a father",
         [](TreeData& d, TreeNode::Ptr, std::vector<TreeNode::Ptr>& n) {
             n[1]->pos = Vec2{30, 40};
             auto x = TreeNode::Make(NodeKind::Menu);
             auto y = TreeNode::Make(NodeKind::Menu);
             // With a father the node is placed beside it, at x = 30 + 150 = 180, and the vector
             // becomes its scroll position. Without one, as in the next call, the vector is the
             // position itself.
             d.NewOne(x, n[1], Vec2{5, 5});
             d.NewOne(y, nullptr, Vec2{6, 7});
             n.push_back(x);
             n.push_back(y);
         },
         [](TreeData& d, TreeNode::Ptr, std::vector<TreeNode::Ptr>& n) {
             EXPECT_EQ(n[4]->pos, (Vec2{180, 40}));
             EXPECT_EQ(n[5]->pos, (Vec2{6, 7}));
             EXPECT_TRUE(n[4]->isRoot);
             EXPECT_TRUE(n[4]->fathers.empty()) << "not linked";
             EXPECT_EQ(n[4]->treeData.lock().get(), &d);
             EXPECT_EQ(n[4]->scrollPos, (Vec2{5, 5}));
         }},
        {"RemoveFatherLink then SetRoots",
         [](TreeData& d, TreeNode::Ptr, std::vector<TreeNode::Ptr>& n) {
             // Cuts the link at both ends: n[1] loses its father and n[0] its child. SetRoots then
             // marks n[1] as a root, while n[2] still has n[1] above it and is none.
             d.RemoveFatherLink(n[1]);
             d.SetRoots();
         },
         [](TreeData&, TreeNode::Ptr, std::vector<TreeNode::Ptr>& n) {
             EXPECT_TRUE(n[1]->fathers.empty());
             EXPECT_TRUE(n[0]->childs.empty());
             EXPECT_TRUE(n[1]->isRoot);
             EXPECT_FALSE(n[2]->isRoot);
         }},
        {"RemoveChildLink",
         [](TreeData& d, TreeNode::Ptr, std::vector<TreeNode::Ptr>& n) { d.RemoveChildLink(n[1]); },
         [](TreeData&, TreeNode::Ptr, std::vector<TreeNode::Ptr>& n) {
             // Only the links below n[1] are cut; the one to its father n[0] stays.
             EXPECT_TRUE(n[1]->childs.empty());
             EXPECT_TRUE(n[2]->fathers.empty());
             EXPECT_EQ(n[0]->childs, std::vector<TreeNode::Ptr>{n[1]});
         }},
        {"RemoveAll of a root",
         [](TreeData& d, TreeNode::Ptr root, std::vector<TreeNode::Ptr>&) { d.RemoveAll(root); },
         [](TreeData& d, TreeNode::Ptr, std::vector<TreeNode::Ptr>& n) {
             // The root and the chain under it leave the map, so the unlinked n[3] is the only
             // entry left.
             EXPECT_EQ(MapKeys(d.allTree), (std::vector<int32_t>{n[3]->key}));
             EXPECT_EQ(n[1]->childs, std::vector<TreeNode::Ptr>{n[2]}) << "links among the removed stay";
         }},
        {"SetFather: itself and a direct child do nothing",
         [](TreeData&, TreeNode::Ptr, std::vector<TreeNode::Ptr>& n) {
             // These two calls are ignored silently. The loop below checks that no error line is
             // written, in contrast to the refused case that follows.
             n[1]->SetFather(n[1]);
             n[1]->SetFather(n[2]);
         },
         [](TreeData&, TreeNode::Ptr, std::vector<TreeNode::Ptr>& n) {
             EXPECT_EQ(n[1]->fathers, std::vector<TreeNode::Ptr>{n[0]});
             EXPECT_EQ(n[2]->childs.size(), 0u);
         }},
        {"SetFather: below the father already, and under its own grandchild, refused",
         [](TreeData&, TreeNode::Ptr root, std::vector<TreeNode::Ptr>& n) {
             n[2]->SetFather(root);  // b already stands below root
             n[0]->SetFather(n[2]);  // a under its own grandchild: a cycle
         },
         [](TreeData&, TreeNode::Ptr root, std::vector<TreeNode::Ptr>& n) {
             EXPECT_EQ(n[2]->fathers, std::vector<TreeNode::Ptr>{n[1]});
             EXPECT_EQ(n[0]->fathers, std::vector<TreeNode::Ptr>{root});
             EXPECT_TRUE(n[2]->childs.empty());
         }},
        {"SetFather links an unrelated node",
         [](TreeData&, TreeNode::Ptr, std::vector<TreeNode::Ptr>& n) { n[3]->SetFather(n[2]); },
         [](TreeData&, TreeNode::Ptr, std::vector<TreeNode::Ptr>& n) {
             EXPECT_EQ(n[3]->fathers, std::vector<TreeNode::Ptr>{n[2]});
             EXPECT_EQ(n[2]->childs, std::vector<TreeNode::Ptr>{n[3]});
         }},
        {"SetActive reaches the whole subtree",
         [](TreeData&, TreeNode::Ptr, std::vector<TreeNode::Ptr>& n) { n[0]->SetActive(false); },
         [](TreeData&, TreeNode::Ptr root, std::vector<TreeNode::Ptr>& n) {
             // The flag goes down through n[1] to n[2] but not up to the root or across to the
             // unlinked n[3].
             EXPECT_FALSE(n[0]->isActive || n[1]->isActive || n[2]->isActive);
             EXPECT_TRUE(root->isActive && n[3]->isActive);
         }},
        {"SetChooseTree moves the mark",
         [](TreeData& d, TreeNode::Ptr, std::vector<TreeNode::Ptr>& n) {
             d.SetChooseTree(n[1]);
             d.SetChooseTree(n[2]);
         },
         [](TreeData& d, TreeNode::Ptr, std::vector<TreeNode::Ptr>& n) {
             EXPECT_FALSE(n[1]->isChoose);
             EXPECT_TRUE(n[2]->isChoose);
             EXPECT_EQ(d.chooseTree, n[2]);
         }},
        {"GetChooseTreeToRootTreeNode runs top first",
         [](TreeData& d, TreeNode::Ptr, std::vector<TreeNode::Ptr>& n) { d.SetRootTree(n[2]); },
         [](TreeData& d, TreeNode::Ptr root, std::vector<TreeNode::Ptr>& n) {
             // The walk goes up from n[2] through its fathers, and the result is turned round: the
             // root comes first and n[2] last.
             EXPECT_EQ(Keys(d.GetChooseTreeToRootTreeNode()),
                       (std::vector<int32_t>{root->key, n[0]->key, n[1]->key, n[2]->key}));
         }},
    };
    // Every case gets a fresh document in which n[0], n[1] and n[2] form a chain below the root,
    // while n[3] is in the map without links.
    for (const Case& c : cases) {
        auto doc = Doc();
        TreeNode::Ptr root = doc->rootTree;
        std::vector<TreeNode::Ptr> n;
        for (int i = 0; i < 4; ++i) {
            n.push_back(TreeNode::Make(NodeKind::Group));
        }
        doc->AddChild(root, n[0]);
        doc->AddChild(n[0], n[1]);
        doc->AddChild(n[1], n[2]);
        doc->AddInAllTree(n[3]);
        // Drops whatever the setup logged, so the checks after act see only the lines that act
        // caused.
        log.Clear();
        c.act(*doc, root, n);
        SCOPED_TRACE(c.what);
        c.check(*doc, root, n);
        const bool refusedLine = log.Contains(LogLevel::Error, "不能拖给自己的子物体!");
        // The case's name decides what the log must hold: a name containing "refused" expects the
        // refusal line, and exactly "duplicate key" expects the clash line. Renaming a case
        // therefore changes what is checked.
        EXPECT_EQ(refusedLine, std::string(c.what).find("refused") != std::string::npos);
        EXPECT_EQ(log.Contains(LogLevel::Error, "已存在该节点, 请检查!"),
                  std::string(c.what) == "duplicate key");
    }
}

TEST_F(TreeTest, RemoveOneHandsItsChildrenToItsFathers) {
    auto doc = Doc();
    std::vector<TreeNode::Ptr> f, c;
    auto mid = TreeNode::Make(NodeKind::Group);
    doc->AddInAllTree(mid);
    for (int i = 0; i < 2; ++i) {
        f.push_back(TreeNode::Make(NodeKind::Group));
        doc->AddInAllTree(f.back());
        // SetFather adds a father and does not replace the one already there, so mid ends up with
        // two.
        mid->SetFather(f.back());
    }
    for (int i = 0; i < 3; ++i) {
        c.push_back(TreeNode::Make(NodeKind::Text));
        doc->AddChild(mid, c.back());
    }
    doc->RemoveOne(mid);
    for (const auto& child : c) {
        // Comparing whole lists checks order as well. The three children and two fathers make six
        // links, and mid must be gone from every one of these lists.
        EXPECT_EQ(child->fathers, f);
    }
    for (const auto& father : f) {
        EXPECT_EQ(father->childs, c);
    }
    EXPECT_EQ(doc->allTree.find(mid->key), doc->allTree.end());
}

TEST_F(TreeTest, AMovePassesToHiddenChildrenUpToTheFirstShownOne) {
    auto doc = Doc();
    auto top = TreeNode::Make(NodeKind::Group);
    doc->AddInAllTree(top);
    top->rect(Rect{0, 0, 150, 140});
    std::vector<TreeNode::Ptr> kids;
    for (bool active : {false, false, true, false}) {
        kids.push_back(TreeNode::Make(NodeKind::Text));
        doc->AddChild(top, kids.back());
        // Written directly, after linking, so that only this node's flag changes; SetActive would
        // pass the value on to everything below.
        kids.back()->isActive = active;
    }
    auto grandchild = TreeNode::Make(NodeKind::Text);
    doc->AddChild(kids[0], grandchild);
    grandchild->isActive = false;
    // Taken before the move, as the expected positions are these plus the offset. Reading them
    // also fills each child's cached rectangle, so the move has to carry that along.
    std::vector<Rect> before;
    for (const auto& k : kids) {
        before.push_back(k->rect());
    }
    const Rect g = grandchild->rect();
    const Rect old = top->rect();
    top->rect(Rect{10, 5, 150, 140});
    // Works from the difference between the old rectangle and the present one, so the node must be
    // moved first. Here that is (10, 5), which takes the first child from (150, 0) to (160, 5).
    top->ChangeNodePos(old);
    EXPECT_EQ(kids[0]->pos, (Vec2{before[0].x + 10, before[0].y + 5}));
    EXPECT_EQ(kids[1]->pos, (Vec2{before[1].x + 10, before[1].y + 5}));
    EXPECT_EQ(kids[2]->pos, (Vec2{before[2].x, before[2].y})) << "the first shown child stops the walk";
    // This child is hidden as well, but it comes after the shown one and is no longer reached. The
    // order of childs therefore matters.
    EXPECT_EQ(kids[3]->pos, (Vec2{before[3].x, before[3].y}));
    EXPECT_EQ(grandchild->pos, (Vec2{g.x + 10, g.y + 5}));
}

TEST_F(TreeTest, SaveAndReadKeepSharingRemovedLinkedNodesAndDefaults) {
    auto doc = Doc();
    auto btn = std::dynamic_pointer_cast<TreeNodeBtn>(TreeNode::Make(NodeKind::Btn));
    btn->openName = "UIHero";
    btn->needShowOthers = {4, 5};
    btn->isShowRed = true;
    auto a = TreeNode::Make(NodeKind::Group);
    auto b = TreeNode::Make(NodeKind::Text);
    doc->AddChild(doc->rootTree, btn);
    doc->AddChild(btn, a);
    doc->AddChild(btn, b);
    // The second father makes b reachable by two paths. A writer that simply followed the links
    // down would store it twice.
    b->SetFather(a);  // b has two fathers: a shared node
    auto gone = TreeNode::Make(NodeKind::Sort);
    doc->AddChild(a, gone);
    // The node is now held only by the childs of a, so saving has to collect nodes through their
    // links and not just from the map.
    doc->allTree.erase(gone->key);  // removed from the map, still linked
    btn->datas->at("des")->stringValue = "注释文本";
    // Fills the cached rectangle on purpose; otherwise the later check for a width of 0 would
    // prove nothing.
    btn->rect();  // cached rectangle is not saved
    doc->SetChooseTree(a);
    ASSERT_TRUE(doc->SaveToFile().ok());
    ASSERT_TRUE(fs::exists(DataFile("Flow/doc.bytes")));

    auto read = TreeData::Read("Flow/", "doc", Rect{}, true);
    ASSERT_EQ(MapKeys(read->allTree), MapKeys(doc->allTree));
    auto rb = std::dynamic_pointer_cast<TreeNodeBtn>(read->allTree.at(btn->key));
    ASSERT_TRUE(rb);
    EXPECT_EQ(rb->openName, "UIHero");
    EXPECT_EQ(rb->needShowOthers, (std::vector<int32_t>{4, 5}));
    EXPECT_FALSE(rb->isShowRed) << "not saved";
    EXPECT_EQ(rb->_rect.width, 0) << "not saved";
    // Nodes refer to their parameter maps by index in the file, so two equal indices have to come
    // back as one shared map and not as two equal ones.
    EXPECT_EQ(rb->datas.get(), rb->valuesDefault.get()) << "still one object";
    EXPECT_EQ(rb->des(), "注释文本");
    auto ra = read->allTree.at(a->key);
    auto rbText = read->allTree.at(b->key);
    EXPECT_EQ(rbText->fathers.size(), 2u);
    // The order of fathers is kept: btn was linked first and a second, so a is found at index 1.
    EXPECT_EQ(rbText->fathers[1], ra) << "the shared node is one object";
    ASSERT_EQ(ra->childs.size(), 2u);
    EXPECT_EQ(ra->childs[1]->key, gone->key) << "the removed but linked node came along";
    EXPECT_EQ(ra->childs[1]->Kind(), NodeKind::Sort);
    EXPECT_EQ(read->chooseTree, ra);
    EXPECT_EQ(read->rootTree, read->allTree.at(doc->rootTree->key));
    EXPECT_EQ(read->rootTree->name, "login");
    EXPECT_EQ(read->rootTree->iconType, IconType::ui);
    // New keys stay clear of every key read.
    auto fresh = TreeNode::Make();
    // Goes through the links rather than the map, because the node that was erased from the map
    // still has a key that a new node must not repeat.
    for (const auto& node : ReachableNodes({read->rootTree})) {
        EXPECT_NE(fresh->key, node->key);
    }
}

TEST_F(TreeTest, MissingAndHostileFiles) {
    // Missing: a new document with its root "login" at the rectangle's corner.
    auto missing = TreeData::Read("Flow/", "none", Rect{40, 50, 10, 10}, true);
    ASSERT_TRUE(missing->rootTree);
    EXPECT_EQ(missing->rootTree->name, "login");
    EXPECT_EQ(missing->rootTree->pos, (Vec2{40, 50}));
    EXPECT_EQ(missing->allTree.size(), 1u);
    // A missing file counts as a new document, not as a failure, so nothing is logged. The files
    // below that exist but cannot be read do log.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    auto doc = Doc();
    auto a = TreeNode::Make(NodeKind::Group);
    doc->AddChild(doc->rootTree, a);
    ASSERT_TRUE(doc->SaveToFile().ok());
    const std::string good = farsail::ReadFileBytes(DataFile("Flow/doc.bytes")).value_or("");
    ASSERT_FALSE(good.empty());

    // A document whose links form a cycle, written by hand through the same encoder.
    a->childs.push_back(doc->rootTree);
    // Both ends are linked so that the cycle is the only thing wrong with the payload.
    doc->rootTree->fathers.push_back(a);
    const std::string cycle =
        farsail::asset::Encode(TreeData::kAssetTag, [&](farsail::asset::Writer& w) { doc->PackAsset(w); });
    // The bytes are already encoded, so the extra links come off again. The same document is
    // packed once more below for the wrong tag, and a cycle left in it would give that case a
    // second reason to fail.
    a->childs.pop_back();
    doc->rootTree->fathers.pop_back();

    // A payload whose root names a node the table does not hold.
    const std::string outOfRange = farsail::asset::Encode(TreeData::kAssetTag, [](farsail::asset::Writer& w) {
        w.Array(10);
        w.Str("bad");
        w.Str("Flow/");
        w.Array(0);  // parameters
        w.Array(0);  // maps
        w.Array(0);  // nodes
        // The node table above has no rows, so no index is valid, and 3 points past its end.
        w.Int(3);    // the root
        w.Array(0);  // the map
        w.Float(0);
        w.Float(0);
        // The two choices follow as indices into the node table, with -1 standing for none; the
        // root's index is therefore the only bad value here.
        w.Array(2);
        w.Int(-1);
        w.Int(-1);
    });
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The cycle has to stay last: the log is cleared for every case, and the check after the loop
    // reads what the final one left.
    const Case cases[] = {
        {"index out of range", outOfRange},
        {"truncated", good.substr(0, good.size() / 2)},
        {"another tag",
         farsail::asset::Encode("SkillAsset", [&](farsail::asset::Writer& w) { doc->PackAsset(w); })},
        {"not an asset", "plain text"},
        {"cycle", cycle},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(farsail::WriteFileAtomic(DataFile("Flow/bad.bytes"), c.bytes).ok());
        log.Clear();
        auto read = TreeData::Read("Flow/", "bad", Rect{1, 2, 3, 4}, true);
        // Exactly one line per refused file; a second message from a deeper layer would fail here
        // too.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << c.what;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "bad.bytes")) << c.what << ": the line names the path";
        ASSERT_TRUE(read->rootTree) << c.what;
        EXPECT_EQ(read->rootTree->name, "login") << c.what;
        EXPECT_EQ(read->allTree.size(), 1u) << c.what;
        // Falling back to a new document must not overwrite the file: its bytes stay as they were
        // until someone saves.
        EXPECT_EQ(farsail::ReadFileBytes(DataFile("Flow/bad.bytes")).value_or(""), c.bytes)
            << "left in place";
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cycle at node"));

    // A path that leaves the data folder reads nothing and saves nothing.
    TreeData outside(true, Rect{}, Vec2{}, "../", "escape", "login", IconType::scene);
    // The folder leads out of the data root, so the save has to report failure rather than write
    // beside it.
    EXPECT_FALSE(outside.SaveToFile().ok());
}

// One node row of a hand-written payload: plain, keyed, with its link indices.
struct RowSpec {
    int32_t key;
    // These are positions in the row list, not keys. With {1, {}, {1}} followed by {2, {0}, {}},
    // the node with key 1 has row 1, key 2, as its child.
    std::vector<int64_t> fathers, childs;
};
// Writes the three tables that documents and node lists share: parameters, maps and nodes. The
// caller's outer array must count them as three elements.
void WriteRows(farsail::asset::Writer& w, const std::vector<RowSpec>& rows) {
    w.Array(0);  // parameters
    w.Array(0);  // maps
    w.Array(rows.size());
    for (const RowSpec& r : rows) {
        // The count must equal the number of values written below, where each link list is one
        // value however many indices it has. A new field needs both its line and a higher count.
        w.Array(21);
        w.Str(InfoOf(NodeKind::Plain).tag);
        w.Int(0);  // iconType
        w.Float(0);
        w.Float(0);
        w.Str("n");
        w.Int(r.key);
        w.Bool(true);
        w.Bool(false);
        w.Bool(false);
        for (const auto* list : {&r.fathers, &r.childs}) {
            w.Array(list->size());
            for (int64_t i : *list) {
                w.Int(i);
            }
        }
        w.Float(0);
        w.Float(0);
        // The map table is empty, so -1 for no map is the only index that fits, here and for
        // valuesDefault below.
        w.Int(-1);  // datas
        w.Int(0);
        w.Str(TreeNode::kShowDefault);
        w.Int(-1);
        w.Int(-1);  // valuesDefault
        w.Bool(true);
        w.Nil();
        w.Nil();
    }
}
// A document payload: the rows, then its root, its map (key, row index pairs) and choices.
std::string DocumentBytes(const std::vector<RowSpec>& rows, int64_t root,
                          const std::vector<std::pair<int32_t, int64_t>>& map, int64_t chooseRoot) {
    return farsail::asset::Encode(TreeData::kAssetTag, [&](farsail::asset::Writer& w) {
        // Ten elements: two strings, the three tables from WriteRows, the root, the map, two
        // floats and the pair of choices.
        w.Array(10);
        w.Str("doc");
        w.Str("Flow/");
        WriteRows(w, rows);
        w.Int(root);
        // Key and index lie flat, one after the other, so the length is twice the number of
        // entries: two nodes give 4.
        w.Array(map.size() * 2);
        for (const auto& [key, index] : map) {
            w.Int(key);
            w.Int(index);
        }
        w.Float(0);
        w.Float(0);
        w.Array(2);
        w.Int(-1);
        w.Int(chooseRoot);
    });
}

TEST_F(TreeTest, AReadLeavesNoNodeAliveThatNoDocumentKeeps) {
    // Two linked nodes hold each other; the reader must unlink whatever it does not hand
    // over, so a refused file, read again and again, leaves the heap where it was.
    const std::vector<RowSpec> pair = {{1, {}, {1}}, {2, {0}, {}}};
    // Each of the two rows is both father and child of the other, which makes the cycle. The outer
    // count is 6: two strings, three tables and one flat map.
    const std::string flat = farsail::asset::Encode(TreeUI::kAssetTag, [&](farsail::asset::Writer& w) {
        w.Array(6);
        w.Str("Flow/");
        w.Str("flat");
        WriteRows(w, {{1, {1}, {1}}, {2, {0}, {0}}});
        w.Array(4);
        w.Int(1);
        w.Int(0);
        w.Int(2);
        w.Int(1);
    });
    struct Case {
        const char* what;
        std::string bytes;
        bool accepted;
        bool flat;  // a node list rather than a document
    };
    // Each refused payload has one fault that shows only once nodes exist: a link to row 7 among
    // three rows, keys 1 and 2 both naming row 0, or choice 9 among two rows. The pair that
    // nothing reaches is different: the read succeeds, yet rows 1 and 2 hold each other and have
    // to be unlinked.
    const Case cases[] = {
        {"cycle", DocumentBytes({{1, {1}, {1}}, {2, {0}, {0}}}, 0, {{1, 0}, {2, 1}}, -1), false, false},
        {"a bad link in a later node",
         DocumentBytes({{1, {}, {1}}, {2, {0}, {}}, {3, {}, {7}}}, 0, {{1, 0}}, -1), false, false},
        {"repeated node in the map", DocumentBytes(pair, 0, {{1, 0}, {2, 0}}, -1), false, false},
        {"choice out of range", DocumentBytes(pair, 0, {{1, 0}, {2, 1}}, 9), false, false},
        {"cycle in a node list", flat, false, true},
        {"read, with a linked pair nothing reaches",
         DocumentBytes({{1, {}, {}}, {2, {}, {2}}, {3, {1}, {}}}, 0, {{1, 0}}, -1), true, false},
        {"read whole", DocumentBytes(pair, 0, {{1, 0}, {2, 1}}, 1), true, false},
    };
    for (const Case& c : cases) {
        auto read = [&] {
            bool ok = false;
            if (c.flat) {
                // Only the status is used and the result is dropped at once, so an accepted read
                // must free its nodes just as a refused one does.
                ok = SerializeHelper1::MemoryToInstance<TreeUI>(c.bytes).ok();
            } else {
                ok = SerializeHelper1::MemoryToInstance<TreeData>(c.bytes).ok();
            }
            EXPECT_EQ(ok, c.accepted) << c.what;
        };
        read();  // anything made once per process is made now
        // The limit of 16384 bytes over 200 reads allows about 81 bytes a read, which leaves room
        // for small heap noise but not for a single lost node.
        const int64_t before = farsail::testing::HeapInUse();
        constexpr int kReads = 200;
        for (int i = 0; i < kReads; ++i) {
            read();
        }
        // Two leaked nodes are about a kilobyte: 200 reads would leave some 200 KB.
        EXPECT_LT(farsail::testing::HeapInUse() - before, 16 * 1024) << c.what;
    }
}

TEST_F(TreeTest, DelOfAMissingFileLogsItsLine) {
    auto doc = Doc();
    ASSERT_TRUE(doc->SaveToFile().ok());
    log.Clear();  // the save names its path
    doc->Del();
    EXPECT_FALSE(fs::exists(DataFile("Flow/doc.bytes")));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // The file is gone by now, so the second call takes the path that logs. The error count above
    // showed that the first one stayed quiet.
    doc->Del();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "找不到可删除的文件:"));
}

TEST_F(TreeTest, TreeUIRoundTrip) {
    TreeUI ui("Flow/", "flat");
    auto a = TreeNode::Make(NodeKind::Input);
    auto b = TreeNode::Make(NodeKind::Slider);
    // A node list has no root and no document behind it; the nodes go straight into the map under
    // their keys.
    ui.trees.emplace(a->key, a);
    ui.trees.emplace(b->key, b);
    ASSERT_TRUE(ui.SaveToFile().ok());
    auto read = TreeUI::Read("Flow/", "flat", Rect{});
    EXPECT_EQ(MapKeys(read->trees), (std::vector<int32_t>{a->key, b->key}));
    EXPECT_EQ(read->trees.at(b->key)->name, "进度条");
    auto none = TreeUI::Read("Flow/", "none", Rect{});
    // Unlike a document, a missing node list comes back empty, with no login node made for it.
    EXPECT_TRUE(none->trees.empty());
}

}  // namespace
