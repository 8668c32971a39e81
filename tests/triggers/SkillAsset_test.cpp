/*
 * Checks how a skill's trigger graph is stored, read back and refused, and how a single node gets
 * its rectangle, its parents and its story root. The read tests put an asset under a path with
 * Store, call SkillAsset::ReadSkill with the id and look at the result, which is a rebuilt graph,
 * a default asset or an error. The last two tests build SkillTriggerNode objects directly and
 * leave storage out. Children are owning pointers and parents are weak ones, so a test that builds
 * a cycle of children has to break it itself.
 */
#include "TriggersFixture.h"
#include "platform/base/Limits.h"
#include "util/toolbox/TranTool.h"

namespace farsail::testing {
namespace {

class SkillAssetTest : public TriggersFixture {
protected:
    // Registers the node in AllTriggers under its id but does not make it a root; a test that
    // needs one fills RootTriggers itself.
    std::shared_ptr<SkillTriggerNode> Node(SkillAsset& asset, const std::string& kind, int32_t id) {
        auto node = std::make_shared<SkillTriggerNode>(kind, id, false);
        asset.AllTriggers[id] = node;
        return node;
    }
    // Sets the owning child list, the single parent and the parents list together. Calling it
    // twice for one child would replace parent, so a second parent has to be joined by hand if the
    // first is to stay.
    static void Link(const std::shared_ptr<SkillTriggerNode>& parent,
                     const std::shared_ptr<SkillTriggerNode>& child) {
        parent->childs.push_back(child);
        child->parent = parent;
        child->parents.push_back(parent);
    }
};

TEST_F(SkillAssetTest, MissingAssetGivesTheDefaults) {
    auto read = SkillAsset::ReadSkill(3001);
    ASSERT_TRUE(read.ok());
    const SkillAsset& asset = **read;
    EXPECT_EQ(asset.LeftHeroId, 1001);
    EXPECT_EQ(asset.RightHeroId, 1002);
    EXPECT_EQ(asset.scrollPos.x, 5000);
    EXPECT_EQ(asset.scrollPos.y, 5000);
    EXPECT_TRUE(asset.RootTriggers.empty());
    EXPECT_TRUE(asset.AllTriggers.empty());
    EXPECT_FALSE(asset.TargetIds.has_value());
    // One request in total: a missing asset leads straight to the defaults, without a second path
    // being tried.
    EXPECT_EQ(assets->requests, std::vector<std::string>{"Res/Skill/3001"});
}

TEST_F(SkillAssetTest, ModifyTabNameChangesTheFolder) {
    // The tab name goes straight behind "Skill" in the folder, so id 3001 is looked up as
    // Res/Skill2/3001. Reading 77 back proves that the stored asset was found, as the default
    // would be 1001.
    Config::modifyTabName = "2";
    EXPECT_EQ(SkillAsset::SavePath(), "Res/Skill2/");
    SkillAsset stored;
    stored.LeftHeroId = 77;
    Store("Res/Skill2/3001", stored);
    auto read = SkillAsset::ReadSkill(3001);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ((*read)->LeftHeroId, 77);
}

TEST_F(SkillAssetTest, GraphRoundTripKeepsSharedChildrenAndBackLinks) {
    SkillAsset asset;
    auto root = Node(asset, "消耗目标", 1);
    auto left = Node(asset, "播放动画", 2);
    auto right = Node(asset, "播放特效", 3);
    auto shared = Node(asset, "结束", 4);
    Link(root, left);
    Link(root, right);
    Link(left, shared);
    // Closes a diamond: 1 leads to 2 and 3, and both lead to 4. Adding node 3 to the parents list
    // alone leaves node 2 as the single parent of 4.
    right->childs.push_back(shared);
    shared->parents.push_back(right);
    asset.RootTriggers = {1};
    // The empty text has to come back as an entry of its own, because a text's place in the list
    // is its group number.
    asset.TargetIds = std::vector<std::string>{"0.1", ""};
    // Carries no string at all, which must not be read back as an empty string.
    auto ten = std::make_shared<TriggerTen>("开始时间", "float", false, 0.25f, std::nullopt);
    ten->bytes = std::vector<uint8_t>{1, 2, 3};
    left->values["_startTime"] = ten;
    left->values["pos"] = std::make_shared<TriggerTen>("位置", "vector3", false, 0.0f, "p");
    left->values["pos"]->vecValue = Vector3Asset(1, 2, 3);
    left->curveMoveData->sumCurveX = MakeCurve({{0, 0}, {1, 5}}, 5);
    left->isUseCommon = true;
    // The height of 0 is not kept: the rectangle read back is 280 high, the height that goes with
    // this kind.
    left->set_rect(engine::Rect{10, 20, 150, 0});
    Store("Res/Skill/3001", asset);

    auto read = SkillAsset::ReadSkill(3001);
    ASSERT_TRUE(read.ok()) << read.error();
    SkillAsset& back = **read;
    ASSERT_EQ(back.AllTriggers.size(), 4u);
    auto node = [&back](int32_t id) { return back.AllTriggers.at(id); };
    EXPECT_EQ(back.RootTriggers, std::vector<int32_t>{1});
    ASSERT_EQ(node(1)->childs.size(), 2u);
    EXPECT_EQ(node(1)->childs[0], node(2));
    EXPECT_EQ(node(1)->childs[1], node(3));
    EXPECT_EQ(node(2)->childs[0], node(4)) << "one object per node";
    EXPECT_EQ(node(3)->childs[0], node(4));
    EXPECT_EQ(node(4)->parent.lock(), node(2));
    ASSERT_EQ(node(4)->parents.size(), 2u);
    EXPECT_EQ(node(4)->parents[1].lock(), node(3));
    EXPECT_TRUE(node(1)->parent.expired());
    EXPECT_EQ(node(2)->nodeName, "播放动画");
    EXPECT_TRUE(node(2)->isUseCommon);
    const TriggerTen& start = *node(2)->values.at("_startTime");
    EXPECT_EQ(start.floatValue, 0.25f);
    EXPECT_FALSE(start.stringValue.has_value());
    EXPECT_EQ(start.bytes, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(node(2)->values.at("pos")->vecValue->y, 2);
    // The keys are (0, 0) and (1, 5), so a straight line gives 2.5 half way.
    EXPECT_NEAR(node(2)->curveMoveData->sumCurveX->Curve()->Evaluate(0.5f), 2.5f, 1e-5f);
    EXPECT_EQ(node(2)->rect(), (engine::Rect{10, 20, 150, 280}));
    EXPECT_EQ(*back.TargetIds, (std::vector<std::string>{"0.1", ""}));
    EXPECT_TRUE(back.Rejected().empty());

    // Assigning an error to the result drops the asset. Node 4 goes with it provided that no ring
    // of owning pointers holds it, which is why parent links must stay weak. The references taken
    // from the asset above are dead after this.
    std::weak_ptr<SkillTriggerNode> watch = node(4);
    read = Error{"dropped"};
    EXPECT_TRUE(watch.expired()) << "the graph owns no cycle of itself";
}

// A looped or too deep graph is no error for the caller: the read succeeds with a default asset,
// and the refusal shows in Rejected() and in one logged error.
TEST_F(SkillAssetTest, RefusedGraphsReadAsMissing) {
    struct Case {
        const char* name;
        std::function<void(SkillAsset&)> build;
    };
    const std::vector<Case> cases = {
        {"cycle of children",
         [this](SkillAsset& a) {
             auto x = Node(a, "消耗目标", 1);
             auto y = Node(a, "结束", 2);
             x->childs.push_back(y);
             y->childs.push_back(x);
             a.RootTriggers = {1};
         }},
        {"self child",
         [this](SkillAsset& a) {
             // No root is listed in this case, so the check has to start from the nodes in the map
             // and not just from the roots.
             auto x = Node(a, "消耗目标", 1);
             x->childs.push_back(x);
         }},
        {"chain deeper than the cap",
         [this](SkillAsset& a) {
             auto prev = Node(a, "消耗目标", 0);
             // Ids 0 to cap + 1 make cap + 2 nodes and cap + 1 links, so the chain is over the cap
             // whichever of the two is counted.
             for (int32_t i = 1; i <= static_cast<int32_t>(limits::kMaxGraphDepth) + 1; ++i) {
                 auto next = Node(a, "结束", i);
                 prev->childs.push_back(next);
                 prev = next;
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count of one error below is per case, so entries from the case before must go.
        log.Clear();
        SkillAsset asset;
        // Differs from the default of 1001, which shows that the whole asset is replaced and not
        // merely its graph.
        asset.LeftHeroId = 5;
        c.build(asset);
        Store("Res/Skill/7", asset);
        // Has to come after Store, which needs the links. Without it the looped nodes would own
        // each other and outlive the asset.
        for (auto& [id, node] : asset.AllTriggers) {
            node->childs.clear();  // let the fixture graph go
        }
        auto read = SkillAsset::ReadSkill(7);
        ASSERT_TRUE(read.ok()) << read.error();
        EXPECT_TRUE((*read)->AllTriggers.empty());
        EXPECT_TRUE((*read)->RootTriggers.empty());
        EXPECT_EQ((*read)->LeftHeroId, 1001);
        EXPECT_FALSE((*read)->Rejected().empty());
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains("Res/Skill/7"));
    }
}

TEST_F(SkillAssetTest, BrokenBytesAreAnErrorNamingThePath) {
    assets->assets["Res/Skill/8"] = "not an asset";
    auto read = SkillAsset::ReadSkill(8);
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().find("Res/Skill/8"), std::string::npos);

    SkillAsset dangling;
    auto x = Node(dangling, "消耗目标", 1);
    x->childs.push_back(std::make_shared<SkillTriggerNode>("结束", 99, false));  // not in the node map
    Store("Res/Skill/9", dangling);
    // Unlike a loop, a child id without a node fails the read, and the message has to name that
    // id.
    read = SkillAsset::ReadSkill(9);
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().find("99"), std::string::npos);
}

TEST_F(SkillAssetTest, NewNodesAndTheirRectangles) {
    auto camera = std::make_shared<SkillTriggerNode>("相机移动", 1, false);
    EXPECT_EQ(camera->curveMoveData->moveName, "cameraDefault");
    EXPECT_EQ(camera->curveRotaData->moveName, "rota");
    EXPECT_TRUE(camera->childs.empty());
    EXPECT_EQ(camera->rect(), (engine::Rect{0, 0, 0, 300}));

    auto root = std::make_shared<SkillTriggerNode>("消耗目标", 2, false);
    EXPECT_EQ(root->curveMoveData->moveName, "default");
    root->set_rect(engine::Rect{10, 20, 150, 0});
    EXPECT_EQ(root->RectH(), 200) << "the stored height is the kind's height";
    auto child = root->AddChild("飞行物", 3, false);
    EXPECT_EQ(child->parent.lock(), root);
    // With false as the last argument AddChild leaves parents empty; with true, as for storyChild
    // below, the list gets its entry.
    EXPECT_TRUE(child->parents.empty());
    EXPECT_EQ(root->childs.back(), child);
    // The child starts at the parent's right edge, 10 + 150 = 160, and takes over its y and width,
    // while the height follows the child's own kind.
    EXPECT_EQ(child->rect(), (engine::Rect{160, 20, 150, 600}));

    auto story = std::make_shared<SkillTriggerNode>("对话", 4, true);
    EXPECT_EQ(story->Height(), 300);
    auto storyChild = story->AddChild("结束", 5, true);
    ASSERT_EQ(storyChild->parents.size(), 1u);
    EXPECT_EQ(storyChild->parents[0].lock(), story);
    EXPECT_EQ(storyChild->rect().height, 200);

    SkillTriggerNode stored;
    stored.nodeName = "时机";
    stored.SetStoredRect(10, 20, 150, 0);
    EXPECT_EQ(stored.rect(), (engine::Rect{10, 20, 150, 100}));
}

TEST_F(SkillAssetTest, RootSearchOverStoryParents) {
    auto canvas = [](int32_t id) {
        auto node = std::make_shared<SkillTriggerNode>("场景准备", id, true);
        node->values["useType"] = std::make_shared<TriggerTen>("类型", "enmu", nullptr, "画布");
        return node;
    };
    auto replay = std::make_shared<SkillTriggerNode>("场景准备", 9, true);
    replay->values["useType"] = std::make_shared<TriggerTen>("类型", "enmu", nullptr, "重播");
    // The node name is not enough to make a root: replay and the canvas nodes share it, and
    // useType tells them apart.
    EXPECT_FALSE(TranTool::IsRootTrigger(*replay));
    auto rootA = canvas(1);
    auto rootB = canvas(2);
    EXPECT_TRUE(TranTool::IsRootTrigger(*rootA));
    auto middle = std::make_shared<SkillTriggerNode>("对话", 3, true);
    // parents holds weak pointers, so the local variables are what keeps these nodes alive during
    // the walk.
    middle->parents = {replay, rootA};
    auto leaf = std::make_shared<SkillTriggerNode>("结束", 4, true);
    leaf->parents = {middle, rootB};
    SkillTriggerNode copy;
    // The walk takes middle first and reaches root 1 through it, then finds root 2 directly, which
    // overwrites the 1. With the parents swapped below, root 1 comes last.
    SkillTriggerNode::SetRootIndex(copy, *leaf);
    EXPECT_EQ(copy.rootIndex, 2) << "a root found later wins";
    leaf->parents = {rootB, middle};
    SkillTriggerNode::SetRootIndex(copy, *leaf);
    EXPECT_EQ(copy.rootIndex, 1);

    auto loopA = std::make_shared<SkillTriggerNode>("对话", 5, true);
    auto loopB = std::make_shared<SkillTriggerNode>("对话", 6, true);
    loopA->parents = {loopB};
    loopB->parents = {loopA, rootB};
    copy.rootIndex = 0;
    // From 5 the walk goes to 6, where it meets 5 again. It must turn back there and still go on
    // to the other parent of 6, which is root 2.
    SkillTriggerNode::SetRootIndex(copy, *loopA);
    EXPECT_EQ(copy.rootIndex, 2) << "a cycle of parents ends the walk";
}

}  // namespace
}  // namespace farsail::testing
