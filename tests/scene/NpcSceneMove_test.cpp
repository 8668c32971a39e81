/*
 * Checks the two components that let an NPC wander around a centre. A walker draws a target and a
 * speed, spends a fixed number of frames on them, then draws again; a draw of speed 0 is a rest.
 * NpcSceneMove moves a shared NPC record and can be pulled back to the player through a static
 * release hook, while NpcMove keeps a position of its own. The draws are random, so the tests
 * check bounds and timing and not exact paths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Engine.h"
#include "platform/skeleton/Skeleton.h"
#include "scene/NpcSceneMove.h"
#include "scene/SceneData.h"
#include "scene/SceneFixture.h"
#include "util/MonoTool.h"

namespace farsail::testing {
namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using skeleton::SkeletonAnimation;
using skeleton::SkeletonDataAsset;

class WalkerTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        SceneMainData::isInSceneStory = false;
        SceneMainData::OnRolePointUp = nullptr;
        // A fixed seed makes the draws repeatable from run to run.
        engine.Random().Seed(11);
    }
    void TearDown() override {
        // The hook is static and holds handlers of this test's walkers, so it is emptied before
        // those are torn down.
        SceneMainData::OnRolePointUp = nullptr;
        SceneTest::TearDown();
    }
    // An NPC view "npc" / "scale" / "spine" (a figure with idle, walk and run, facing
    // right at scale (2, 2, 1)) and its record standing at (x, angle).
    SceneObject* View(Vec2 at, std::shared_ptr<SceneNpcData>& npc) {
        SceneObject* node = Make("npc");
        SceneObject* spine = Make("spine", Make("scale", node));
        spine->GetTransform().SetLocalScale(Vec3{2, 2, 1});
        auto* data = engine::NewAsset<SkeletonDataAsset>("npc_SkeletonData");
        data->skins = {"default"};
        data->bones = {{"root", -1, 0, 0, 0, 1, 1}};
        data->animations = {{"idle", 1.0f, {}}, {"walk", 1.0f, {}}, {"run", 1.0f, {}}};
        auto* anim = spine->AddComponent<SkeletonAnimation>();
        anim->skeletonDataAsset = data;
        anim->Initialize(false);
        npc = std::make_shared<SceneNpcData>();
        npc->tran = node;
        npc->currentPos = Vec3{at.x, at.y, 0};
        return node;
    }
    // Init takes the wander range, the record, the figure to turn, the middle speed, the name of
    // the moving animation and whether to follow the player.
    NpcSceneMove* Walker(Vec2 at, Vec2 range, float speed, bool follow, std::shared_ptr<SceneNpcData>& npc) {
        SceneObject* node = View(at, npc);
        auto* walker = node->AddComponent<NpcSceneMove>();
        walker->Init(range, npc, &node->GetTransform().Find("scale/spine")->Owner(), speed, "walk", follow);
        return walker;
    }
    // Names of the animations in the order they were started, so a needless restart shows up as
    // the same name twice in a row.
    static std::vector<std::string> Plays(const NpcWalker& walker) {
        std::vector<std::string> names;
        for (const auto& play : walker.ani()->Plays()) names.push_back(play.name);
        return names;
    }
};

TEST_F(WalkerTest, TargetsSpeedsAndTheCycleStayInsideTheirBounds) {
    std::shared_ptr<SceneNpcData> npc;
    NpcSceneMove* walker = Walker(Vec2{10, 30}, Vec2{5, 0}, 0.5f, false, npc);
    // The speed range runs from half to one and a half times the given speed: 0.5 gives 0.25 to
    // 0.75.
    EXPECT_FLOAT_EQ(walker->beginSpeed, 0.25f);
    EXPECT_FLOAT_EQ(walker->endSpeed, 0.75f);
    std::vector<int> drawFrames;
    int runs = 0, rests = 0;
    // A cycle lasts 401 frames, so 24 cycles' worth of frames must show at least 23 draws.
    for (int frame = 0; frame < 401 * 24; ++frame) {
        RunFrames(1);
        if (walker->num != 0)
            continue;  // 0: the frame of a new draw
        drawFrames.push_back(frame);
        // The centre is 10 and the range 5, so the targets lie between 5 and 15.
        EXPECT_GE(walker->endPos.x, 5.0f);
        EXPECT_LE(walker->endPos.x, 15.0f);
        EXPECT_FLOAT_EQ(walker->endPos.y, 30.0f) << "no range in angle";
        // A rest has no speed or facing to check.
        if (walker->speed == 0) {
            ++rests;
            continue;
        }
        ++runs;
        EXPECT_GE(walker->speed, 0.25f);
        EXPECT_LE(walker->speed, 0.75f);
        // Facing is shown by the sign of the x scale: negative when the target is to the left.
        const bool towardsLeft = npc->currentPos.x > walker->endPos.x;
        EXPECT_EQ(walker->skel->GetTransform().LocalScale().x, towardsLeft ? -2.0f : 2.0f);
    }
    ASSERT_GE(drawFrames.size(), 23u);
    for (std::size_t i = 1; i < drawFrames.size(); ++i) {
        EXPECT_EQ(drawFrames[i] - drawFrames[i - 1], 401);
    }
    EXPECT_GT(runs, rests) << "three chances in four to run";
    EXPECT_GT(rests, 0);
    EXPECT_GE(npc->currentPos.x, 5.0f);
    EXPECT_LE(npc->currentPos.x, 15.0f);
    // Only x reaches the node. The angle of 30 stays in the record, and the node's y remains 0.
    EXPECT_EQ(walker->Owner()->GetTransform().LocalPosition(), (Vec3{npc->currentPos.x, 0, 0}));
    const std::vector<std::string> plays = Plays(*walker);
    for (std::size_t i = 1; i < plays.size(); ++i) {
        EXPECT_NE(plays[i], plays[i - 1]) << "an animation is started once per name";
    }
}

TEST_F(WalkerTest, AStandingDrawRestsFiftyFramesAndThenRuns) {
    std::shared_ptr<SceneNpcData> npc;
    NpcSceneMove* walker = Walker(Vec2{0, 20}, Vec2{8, 2}, 1.0f, false, npc);
    bool seen = false;
    // One draw in four is a rest, so 40 cycles without any would be about a 1 in 100,000 chance.
    for (int frame = 0; frame < 401 * 40 && !seen; ++frame) {
        RunFrames(1);
        if (walker->num != 0 || walker->speed != 0)
            continue;
        seen = true;
        EXPECT_EQ(walker->AniName, "idle");
        const Vec3 rested = npc->currentPos;
        // After the draw frame the position must hold for 50 frames. The next frame switches to
        // "walk" with a speed between 0.5 and 1.5, and the position is read one frame later.
        RunFrames(50);
        EXPECT_EQ(npc->currentPos, rested) << "stands for the first 50 frames";
        EXPECT_EQ(walker->speed, 0.0f);
        RunFrames(1);
        EXPECT_EQ(walker->AniName, "walk");
        EXPECT_GE(walker->speed, 0.5f);
        EXPECT_LE(walker->speed, 1.5f);
        RunFrames(1);
        EXPECT_NE(npc->currentPos, rested) << "runs from the 51st frame";
    }
    EXPECT_TRUE(seen) << "a standing draw within 40 cycles";
}

TEST_F(WalkerTest, ADisabledWalkerStandsStill) {
    std::shared_ptr<SceneNpcData> npc;
    NpcSceneMove* walker = Walker(Vec2{0, 20}, Vec2{10, 0}, 1.0f, false, npc);
    // The walker first runs enabled for a few frames, and its position at the moment it is
    // disabled is the one that must hold.
    RunFrames(3);
    walker->SetEnabled(false);
    const Vec3 at = npc->currentPos;
    RunFrames(60);
    EXPECT_EQ(npc->currentPos, at);
}

TEST_F(WalkerTest, ResetNumStandsTwoSecondsThenDrawsANewTarget) {
    std::shared_ptr<SceneNpcData> npc;
    NpcSceneMove* walker = Walker(Vec2{0, 20}, Vec2{10, 0}, 1.0f, false, npc);
    RunFrames(100);
    // ResetNum drops isInit, and the walker stands until it is set again. The counter is then left
    // at kCycle, the end of a cycle, so the following frame draws a target without waiting.
    walker->ResetNum();
    EXPECT_FALSE(walker->isInit);
    const Vec3 at = npc->currentPos;
    int frames = 0;
    // The limit of 600 frames stops the loop if the wait never ends.
    while (!walker->isInit && frames < 600) {
        RunFrames(1);
        ++frames;
        // The frame that ends the wait is not compared; only the standing frames must keep the
        // position.
        if (!walker->isInit) {
            EXPECT_EQ(npc->currentPos, at);
        }
    }
    // Time is counted in whole frames, hence the tolerance of two and a half frames around 2 s.
    EXPECT_NEAR(frames * kFrameTime, 2.0f, 2.5f * kFrameTime) << "stands 2 s";
    EXPECT_EQ(walker->num, NpcWalker::kCycle);
    RunFrames(1);
    EXPECT_EQ(walker->num, 0) << "a new target at once";
}

// A release moves a follower only when it is more than 30 from the player in x. From -30 with the
// player at 10 the distance is 40, so it lands at 10 - 30 = -20 and takes the player's angle of
// 25. At exactly 30 it stays.
TEST_F(WalkerTest, FollowingWalkersAreKeptNearThePlayer) {
    struct Case {
        const char* name;
        float npcX, playerX;
        float expectX;  // after the release
        bool jumps;
    };
    const Case cases[] = {
        {"40 left of the player jumps to 30 short", -30, 10, -20, true},
        {"40 right of the player jumps to 30 short", 50, 10, 40, true},
        {"20 away stays", 30, 10, 30, false},
        {"exactly 30 away stays", 40, 10, 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Init adds to the hook, so it is emptied for each case; otherwise handlers of earlier
        // walkers would pile up.
        SceneMainData::OnRolePointUp = nullptr;
        std::shared_ptr<SceneNpcData> npc;
        NpcSceneMove* walker = Walker(Vec2{c.npcX, 20}, Vec2{5, 0}, 1.0f, true, npc);
        // An arbitrary mark: a jump replaces it with kCycle so that a new target is drawn next,
        // while a walker that stays keeps its count.
        walker->num = 123;
        SceneMainData::OurItemPos->currentPos = Vec2{c.playerX, 25};
        ASSERT_TRUE(SceneMainData::OnRolePointUp);
        SceneMainData::OnRolePointUp();
        EXPECT_FLOAT_EQ(npc->currentPos.x, c.expectX);
        EXPECT_FLOAT_EQ(npc->currentPos.y, c.jumps ? 25.0f : 20.0f);
        EXPECT_EQ(walker->num, c.jumps ? NpcWalker::kCycle : 123);
        if (c.jumps) {
            EXPECT_EQ(walker->Owner()->GetTransform().LocalPosition(), (Vec3{c.expectX, 0, 0}));
        }
        // The centre is set 4 left of the player and 2 above the player's angle, 25 + 2 = 27,
        // whether or not the walker jumped. Later targets are drawn around it.
        EXPECT_EQ(walker->oldPos, (Vec2{c.playerX - 4, 27})) << "the wander centre moves in every case";
        engine.DestroyImmediate(walker->Owner());
    }
}

TEST_F(WalkerTest, AWalkerThatDoesNotFollowIgnoresTheRelease) {
    std::shared_ptr<SceneNpcData> npc;
    // The walker is 60 away from the player, twice the distance at which a follower would jump.
    NpcSceneMove* walker = Walker(Vec2{-50, 20}, Vec2{5, 0}, 1.0f, false, npc);
    SceneMainData::OurItemPos->currentPos = Vec2{10, 25};
    SceneMainData::OnRolePointUp();
    EXPECT_FLOAT_EQ(npc->currentPos.x, -50);
    EXPECT_EQ(walker->oldPos, (Vec2{-50, 20}));
}

// Walkers add themselves to the hook without replacing what was there. The destroyed one was 60
// away and would have jumped to -30, so its unchanged record shows that it was skipped.
TEST_F(WalkerTest, TheReleaseHookSkipsADestroyedWalkerAndKeepsTheOthers) {
    int earlier = 0;
    SceneMainData::OnRolePointUp = [&] { ++earlier; };
    std::shared_ptr<SceneNpcData> gone, kept;
    NpcSceneMove* first = Walker(Vec2{-60, 20}, Vec2{5, 0}, 1.0f, true, gone);
    Walker(Vec2{-70, 20}, Vec2{5, 0}, 1.0f, true, kept);
    // Only the component is destroyed; its node and the record live on.
    engine.DestroyImmediate(first);
    SceneMainData::OurItemPos->currentPos = Vec2{0, 20};
    SceneMainData::OnRolePointUp();
    EXPECT_EQ(earlier, 1) << "the earlier handler still runs";
    EXPECT_FLOAT_EQ(gone->currentPos.x, -60) << "the destroyed walker is not called";
    EXPECT_FLOAT_EQ(kept->currentPos.x, -30);
}

TEST_F(WalkerTest, TheOldWalkerKeepsItsOwnPositionAndRestsInAStoryScene) {
    std::shared_ptr<SceneNpcData> unused;
    // NpcMove does not use the record, which is made here only because View needs somewhere to put
    // it.
    SceneObject* node = View(Vec2{}, unused);
    SceneObject* spine = &node->GetTransform().Find("scale/spine")->Owner();
    auto* walker = node->AddComponent<NpcMove>();
    RunFrames(5);
    EXPECT_EQ(walker->currentPos, (Vec2{})) << "still before its Init";
    // The range comes first and the starting point second, so targets lie within 3 - 4 = -1 and 3
    // + 4 = 7.
    walker->Init(Vec2{4, 0}, Vec2{3, 40}, spine, 2.0f);
    EXPECT_FLOAT_EQ(walker->beginSpeed, 1.0f);
    EXPECT_FLOAT_EQ(walker->endSpeed, 3.0f);
    RunFrames(1);
    EXPECT_GE(walker->endPos.x, -1.0f);
    EXPECT_LE(walker->endPos.x, 7.0f);
    // This walker turns the figure by its rotation, not by the sign of its scale as NpcSceneMove
    // does.
    const Vec3 facing =
        walker->currentPos.x < walker->endPos.x ? SceneMainData::RightRota : SceneMainData::LeftRota;
    EXPECT_NEAR(spine->GetTransform().LocalEulerAngles().y, facing.y, 1e-3);
    EXPECT_EQ(walker->AniName, walker->speed == 0 ? "idle" : "run");
    // The story flag holds the walker at its position for as long as it is set; clearing it lets
    // the walk go on.
    SceneMainData::isInSceneStory = true;
    const Vec2 at = walker->currentPos;
    RunFrames(30);
    EXPECT_EQ(walker->currentPos, at);
    SceneMainData::isInSceneStory = false;
    RunFrames(60);
    // The draw may have been a rest, so movement is required only when there is a speed.
    if (walker->speed > 0) {
        EXPECT_NE(walker->currentPos, at);
    }
    EXPECT_EQ(node->GetTransform().LocalPosition(), (Vec3{walker->currentPos.x, 0, 0}));
}

}  // namespace
}  // namespace farsail::testing
