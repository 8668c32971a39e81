// The story graph asset: the shared node objects after a round trip, hostile bytes, the
// asset paths, the fresh asset and the root stamping.
#include <filesystem>

#include "platform/base/AssetCodec.h"
#include "platform/base/Limits.h"
#include "triggers/StoryFixture.h"
#include "triggers/story/StorySceneData.h"

namespace farsail::testing {
namespace {

// Only names the suite. The helpers below are free functions, which is why the node builders of
// StoryFixture are public and static.
class StoryAsset : public StoryFixture {};

// Step A (root 1) -> talk 10 -> {11, 12} -> 13 (a diamond); node 20 reached from steps
// A and B; step B (root 2) links back to step A's root.
std::shared_ptr<StoryAndAIAsset> Fixture() {
    NodePtr a = StoryFixture::StepRoot(1, "1-1-1");
    NodePtr b = StoryFixture::StepRoot(2, "1-1-2");
    // StepRoot numbers its child one above the root, so the child of root 1 would get id 2 and
    // collide with root b in the id-keyed map.
    a->childs.back()->Id = 4;  // the "补充" children: 4 under a, 3 under b
    b->childs.back()->Id = 3;
    NodePtr talk = StoryFixture::Node("对话", 10);
    NodePtr left = StoryFixture::Node("对话", 11);
    NodePtr right = StoryFixture::Node("对话", 12);
    NodePtr join = StoryFixture::Node("对话", 13);
    NodePtr shared = StoryFixture::Node("对话", 20);
    // Link appends, and StepRoot has already linked the "补充" child, so talk becomes childs[1] of
    // a. The order of these calls is the child and parent order that the round trip test checks.
    StoryFixture::Link(a, talk);
    StoryFixture::Link(talk, left);
    StoryFixture::Link(talk, right);
    StoryFixture::Link(left, join);
    StoryFixture::Link(right, join);
    StoryFixture::Link(join, shared);
    StoryFixture::Link(b, shared);
    StoryFixture::Link(join, b);
    // Closes the cycle 1, 10, 11 or 12, 13, 20 and back to 1. The freeing and stamping tests
    // depend on it.
    StoryFixture::Link(shared, a);
    // Every node that a link can reach has to be listed, because a link to an id missing from
    // AllTriggers makes the bytes unreadable.
    auto asset =
        StoryFixture::Asset({a, a->childs[0], b, b->childs[0], talk, left, right, join, shared}, {1, 2});
    asset->TargetIds = std::vector<std::string>{"zhujue"};
    asset->maskTaskType = TaskType::side;
    return asset;
}

TEST_F(StoryAsset, RoundTripKeepsTheSharedNodesTheirOrderAndParents) {
    const std::string bytes = SerializeHelper1::FormatInstanceToMemory(*Fixture());
    Result<std::shared_ptr<StoryAndAIAsset>> read =
        SerializeHelper1::MemoryToInstance<StoryAndAIAsset>(bytes);
    ASSERT_TRUE(read) << read.error();
    StoryAndAIAsset& asset = **read;
    ASSERT_EQ(asset.AllTriggers.size(), 9u);
    // Fetches by id from the map, so comparing it with a childs entry compares pointers. Nodes 11
    // and 12 must both lead to the one object stored under 13, not to equal copies.
    auto node = [&](int32_t id) { return asset.AllTriggers.at(id); };
    ASSERT_EQ(node(10)->childs.size(), 2u);
    EXPECT_EQ(node(10)->childs[0], node(11));
    EXPECT_EQ(node(10)->childs[1], node(12));
    EXPECT_EQ(node(11)->childs[0], node(13));
    EXPECT_EQ(node(12)->childs[0], node(13));
    // Parents are weak pointers and need lock() before they can be compared.
    ASSERT_EQ(node(13)->parents.size(), 2u);
    EXPECT_EQ(node(13)->parents[0].lock(), node(11));
    EXPECT_EQ(node(13)->parents[1].lock(), node(12));
    ASSERT_EQ(node(13)->childs.size(), 2u);
    EXPECT_EQ(node(13)->childs[0], node(20));
    EXPECT_EQ(node(13)->childs[1], node(2));
    // Index 1, since index 0 of a step root is its "补充" child.
    EXPECT_EQ(node(2)->childs[1], node(20));
    EXPECT_EQ(node(20)->childs[0], node(1));
    EXPECT_EQ(node(1)->parents[0].lock(), node(20));
    EXPECT_EQ(asset.RootTriggers, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(asset.TargetIds, (std::vector<std::string>{"zhujue"}));
    EXPECT_EQ(asset.maskTaskType, TaskType::side);
    EXPECT_EQ(node(1)->values.at("useType")->Text(), "画布");
}

// The fixture links back to its step roots, so its nodes hold each other through their
// children: the asset frees them all the same, read from bytes or built in memory.
TEST_F(StoryAsset, AGraphThatLinksBackIsFreedWithItsAsset) {
    std::shared_ptr<StoryAndAIAsset> built = Fixture();
    Result<std::shared_ptr<StoryAndAIAsset>> read =
        SerializeHelper1::MemoryToInstance<StoryAndAIAsset>(SerializeHelper1::FormatInstanceToMemory(*built));
    ASSERT_TRUE(read) << read.error();
    // Goes through pointers to the two owning variables, so that reset() below drops the real
    // owner and not a copy of it.
    for (std::shared_ptr<StoryAndAIAsset>* asset : {&built, &*read}) {
        // Filled before the reset, because AllTriggers goes away with the asset. Shared pointers
        // would keep the nodes alive by themselves and spoil the check.
        std::vector<std::weak_ptr<SkillTriggerNode>> nodes;
        for (const auto& [id, node] : (*asset)->AllTriggers) {
            nodes.push_back(node);
        }
        ASSERT_EQ(nodes.size(), 9u);
        asset->reset();
        // Child links are strong, so on the cycle the counts would not reach zero just by emptying
        // the map; expiry means the links were cut too.
        for (const std::weak_ptr<SkillTriggerNode>& node : nodes) {
            EXPECT_TRUE(node.expired());
        }
    }
}

// The bytes of the fixture with one node record changed.
std::string Tampered(const std::function<void(StoryAndAIAsset&)>& change) {
    // Each call builds a new valid graph, so the change passed in is the only thing wrong with the
    // bytes.
    std::shared_ptr<StoryAndAIAsset> asset = Fixture();
    change(*asset);
    return SerializeHelper1::FormatInstanceToMemory(*asset);
}

// Two node records under the key 5: the bytes of nodes 5 and 6 with the second key
// rewritten (a small key is one byte, followed by the 22-field node array).
std::string RepeatedId() {
    // AllTriggers cannot hold one key twice, so the duplicate has to be made in the bytes. No
    // roots are needed for that.
    auto asset = StoryFixture::Asset({StoryFixture::Node("对话", 5), StoryFixture::Node("对话", 6)}, {});
    std::string bytes = SerializeHelper1::FormatInstanceToMemory(*asset);
    // The length 4 is given because the pattern contains a zero byte; without it the string would
    // end after two bytes. The last two bytes are the array length, 0x0016 = 22.
    const std::string second("\x06\xdc\x00\x16", 4);
    const size_t at = bytes.find(second);
    EXPECT_NE(at, std::string::npos);
    // EXPECT_NE does not stop the function, so the write needs its own guard against npos. One
    // byte replaces one byte, and nothing after it moves.
    if (at != std::string::npos) {
        bytes[at] = '\x05';
    }
    return bytes;
}

TEST_F(StoryAsset, HostileBytesAreRefusedNamingThePath) {
    const std::string good = SerializeHelper1::FormatInstanceToMemory(*Fixture());
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The rows break one rule each: the cap is passed by a single byte, node 12 is erased while 10
    // still links to it, node 99 sits under key 13, and the last row holds a different type
    // altogether.
    const std::vector<Case> cases{
        {"truncated", good.substr(0, good.size() / 2)},
        {"over the byte cap", std::string(limits::kMaxAssetBytes + 1, '\x90')},
        {"dangling id", Tampered([](StoryAndAIAsset& a) { a.AllTriggers.erase(12); })},
        {"id under another key", Tampered([](StoryAndAIAsset& a) { a.AllTriggers.at(13)->Id = 99; })},
        {"repeated id", RepeatedId()},
        {"other tag", SerializeHelper1::FormatInstanceToMemory(StoryActorBlock())},
    };
    for (const Case& c : cases) {
        // The rows reuse one path, and the log is cleared each time so that the error must come
        // from the current row.
        assets->assets["Res/StoryAndAI/main/7"] = c.bytes;
        log.Clear();
        Result<std::shared_ptr<StoryAndAIAsset>> read =
            StoryAndAIAsset::ReadStoryAndAI(7, TaskType::main, false);
        // Unreadable bytes are a failure, unlike an absent asset, which reads as a success with
        // default content.
        EXPECT_FALSE(read) << c.what;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "资源解析失败:Res/StoryAndAI/main/7")) << c.what;
    }
}

TEST_F(StoryAsset, PathsWithAndWithoutTheTableFolder) {
    StoryAndAIAsset tab;
    // The two assets share id and task type; 7 and 8 show which path was read, and both differ
    // from the default 1001.
    tab.LeftHeroId = 7;
    StoryAndAIAsset scene;
    scene.LeftHeroId = 8;
    Store("Res/StoryAndAI/tab/main/1001", tab);
    Store("Res/StoryAndAI/main/1001", scene);
    Result<std::shared_ptr<StoryAndAIAsset>> byTab =
        StoryAndAIAsset::ReadStoryAndAI(1001, TaskType::main, true);
    Result<std::shared_ptr<StoryAndAIAsset>> plain =
        StoryAndAIAsset::ReadStoryAndAI(1001, TaskType::main, false);
    ASSERT_TRUE(byTab && plain);
    EXPECT_EQ((*byTab)->LeftHeroId, 7);
    EXPECT_EQ((*plain)->LeftHeroId, 8);
    // The task type appears in the path by name, not by number.
    EXPECT_EQ(StoryAndAIAsset::AssetPath(3, TaskType::unionManage, true), "Res/StoryAndAI/tab/unionManage/3");
    EXPECT_EQ(StoryAndAIAsset::SavePath(), "Res/StoryAndAI/");
}

TEST_F(StoryAsset, AMissingAssetIsTheFreshAsset) {
    // Nothing is stored under this id, and the read still succeeds.
    Result<std::shared_ptr<StoryAndAIAsset>> read = StoryAndAIAsset::ReadStoryAndAI(55, TaskType::pub, false);
    ASSERT_TRUE(read);
    const StoryAndAIAsset& fresh = **read;
    EXPECT_TRUE(fresh.RootTriggers.empty());
    EXPECT_TRUE(fresh.RePlayTriggers.empty());
    EXPECT_TRUE(fresh.AllTriggers.empty());
    EXPECT_EQ(fresh.scrollPos.x, 0);
    EXPECT_EQ(fresh.scrollPos.y, 0);
    EXPECT_EQ(fresh.LeftHeroId, 1001);
    EXPECT_EQ(fresh.RightHeroId, 1002);
    EXPECT_EQ(fresh.MaxStoryAndAIIndex, 0);
    EXPECT_EQ(fresh.TargetsLen, 0);
    // The target list is absent, which is not the same as present and empty.
    EXPECT_FALSE(fresh.TargetIds.has_value());
}

TEST_F(StoryAsset, RootStampingStopsAtStepRootsAndEndsOnCycles) {
    std::shared_ptr<StoryAndAIAsset> asset = Fixture();
    for (auto& [id, node] : asset->AllTriggers) {
        // -5 differs from the index stamped below, so a node that the walk leaves alone can be
        // recognised.
        node->rootIndex = -5;
    }
    // From 1 the walk reaches 4 and 10, then 11, 12, 13 and 20. It does not enter root 2, so 3
    // keeps its value, and the link from 20 back to root 1 ends it.
    StoryAndAIAsset::SetTriggerRootIndex(*asset->AllTriggers.at(1), 1);
    for (int32_t id : {10, 11, 12, 13, 20}) {
        EXPECT_EQ(asset->AllTriggers.at(id)->rootIndex, 1) << id;
    }
    EXPECT_EQ(asset->AllTriggers.at(2)->rootIndex, -5);  // the next step's root
    EXPECT_EQ(asset->AllTriggers.at(3)->rootIndex, -5);  // and what lies below it only
    EXPECT_EQ(asset->AllTriggers.at(4)->rootIndex, 1);
    EXPECT_EQ(asset->AllTriggers.at(1)->rootIndex, -5);  // the start is not stamped
}

TEST_F(StoryAsset, EditorFilesCheckTheIdAndStayInTheDataFolder) {
    // The last argument leaves out the "tab" folder, so the file goes directly under the task
    // type's folder, as the path below shows.
    Result<void> saved = Fixture()->SaveToFile(1001, TaskType::side, false);
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_TRUE(StoryAndAIAsset::IsHaveAsset("1001", TaskType::side));
    EXPECT_FALSE(StoryAndAIAsset::IsHaveAsset("1002", TaskType::side));
    // The id becomes part of a file path, so text with a path step, a letter or a sign must count
    // as no asset, even though 1001 itself has been saved.
    for (const char* id : {"../1001", "10a", "", "-1"}) {
        EXPECT_FALSE(StoryAndAIAsset::IsHaveAsset(id, TaskType::side)) << id;
    }
    const auto file = config.root() / "data" / "Res/StoryAndAI/side/1001.bytes";
    EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace farsail::testing
