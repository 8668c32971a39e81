/*
 * Drives the player's walks frame by frame and checks how they start, turn between floors, arrive,
 * get replaced and get dropped. A request to PathFinding puts waypoints on the player's view and
 * the bridge strips to cross in ourMoveTo; stepped frames then consume both, with SceneMove
 * turning the world at a strip. Flags, callbacks and floors sit in static SceneMainData and the
 * finder is a shared instance, so the fixture sets them up before a test and resets finder state
 * after it. The last tests cover approaches between two other figures.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/ui/Camera.h"
#include "scene/AllScenePathFind.h"
#include "scene/PathFinding.h"
#include "scene/SceneFixture.h"
#include "scene/SceneMove.h"
#include "scene/SerNpcData.h"
#include "tables/rows/TableMenu.gen.h"
#include "ui/UIManager.h"
#include "util/MonoTool.h"

namespace farsail::testing {
namespace {

using engine::SceneObject;
using engine::Vec2;

// Floor 0 (angles 5..40) and floor 1 (65..100), one bridge at x 20 between them; a drum
// with the player's view under it, walks allowed, the main window open.
class WalkTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        SceneMainData::isInSceneStory = false;
        SceneMainData::isEditorTool = false;
        move = BuildWalkWorld();
        player = SceneMainData::OurItemPos;
        // An ordinary walk ends this far from its target, which is why the tests expect 40 - 4 =
        // 36, while a near walk goes onto the point itself.
        player->findMinDis = 4;
        SceneMainData::floorDatas = MakeFloors({MakeFloor({-100, 100, 5, 40}, 60, {{10, 30, 40, 70}}, 40),
                                                MakeFloor({-100, 100, 65, 100}, 60, {}, 40)});
        SceneMainData::SetOnFloorData(0);
        // Init comes after the floors are in place, because the graph is built from them and from
        // the player's object.
        finder = &PathFinding::Instance();
        finder->Init(false, SceneMainData::floorDatas, player->item);
        player->currentPos = Vec2{0, 20};
    }
    void TearDown() override {
        EndWalkWorld(finder);
        // The finder outlives the test through Instance(), so a callback capturing locals or a
        // kept walk would otherwise reach the next test.
        finder->PlayerFindingOverEvent = nullptr;
        finder->isHaveCacheEnd = false;
        SceneTest::TearDown();
    }
    // Runs frames until the walk ends (at most `limit`).
    int WalkOut(int limit = 2000) {
        // The frame limit makes a walk that does not end show up as a failed expectation instead
        // of a hanging test.
        int frames = 0;
        while (SceneMainData::isFinding && frames < limit) {
            RunFrames(1);
            ++frames;
        }
        return frames;
    }
    SceneMove* move = nullptr;
    std::shared_ptr<ItemPosData> player;
    PathFinding* finder = nullptr;
};

TEST_F(WalkTest, AOnePointRouteArrivesWithoutATurnAndInOrder) {
    std::vector<std::string> order;
    std::vector<bool> begins;
    int turns = 0;
    // Counts world turns; a route on a single floor must leave this at zero.
    move->MoveToAnotherEvent = [&] { ++turns; };
    SceneMainData::FindingCallBack = [&] {
        order.push_back(SceneMainData::isFinding ? "after:finding" : "after:idle");
    };
    finder->PlayerFinding(
        Vec2{40, 20}, [&](bool found) { begins.push_back(found); },
        [&] { order.push_back(SceneMainData::isFinding ? "arrive:finding" : "arrive:idle"); }, [&] {});
    // The walk is under way as soon as the request returns: the flag and the move routine are set
    // before a frame runs, and with no bridge to cross there is no strip to wait for.
    EXPECT_TRUE(SceneMainData::isFinding);
    EXPECT_TRUE(finder->ourMoveTo.empty());
    EXPECT_FALSE(SceneMainData::OurPlayerMoveCo.Empty());
    WalkOut();
    EXPECT_EQ(begins, (std::vector<bool>{true}));
    // The arrival callback comes before the after-walk one, and both still see isFinding set; it
    // drops once they have run.
    EXPECT_EQ(order, (std::vector<std::string>{"arrive:finding", "after:finding"}));
    EXPECT_FALSE(SceneMainData::isFinding);
    EXPECT_EQ(turns, 0);
    EXPECT_NEAR(player->currentPos.x, 40 - 4, 0.2) << "stops short by findMinDis";
    EXPECT_EQ(SceneMainData::FindingCallBack, nullptr) << "the after-walk callback is one-shot";
}

TEST_F(WalkTest, NearWalksOntoThePointAndClearsTheFlagBeforeTheCallback) {
    // Starts as true so that the test fails if the callback does not run at all.
    bool flagAtCallback = true;
    finder->PlayerFindingNear(Vec2{40, 20}, {}, [&] { flagAtCallback = player->isMoveToMin; });
    EXPECT_TRUE(player->isMoveToMin);
    WalkOut();
    EXPECT_FALSE(flagAtCallback);
    EXPECT_FLOAT_EQ(player->currentPos.x, 40);
}

TEST_F(WalkTest, AWalkUpTurnsOnceOnEnteringTheStripAndDoesNotStepDuringTheTurn) {
    int turns = 0, arrived = 0;
    move->MoveToAnotherEvent = [&] { ++turns; };
    finder->PlayerFindingNear(Vec2{50, 85}, {}, [&] { ++arrived; });
    ASSERT_TRUE(finder->PlayerIsDownToUp);
    ASSERT_EQ(finder->ourMoveTo.size(), 1u);
    // Taken as a copy before the walk starts, since the list entry is removed when the turn ends.
    // Its x and y members are the low and high x bounds of the strip.
    const engine::Vec4 strip = finder->ourMoveTo.front();
    // One counter serves both loops below, so the second gets what remains of 2000 frames.
    int frames = 0;
    while (!move->isChangingWorld && frames++ < 1000) RunFrames(1);
    ASSERT_TRUE(move->isChangingWorld);
    EXPECT_TRUE(strip.x <= player->currentPos.x && player->currentPos.x <= strip.y) << "entered the strip";
    EXPECT_EQ(finder->ourMoveTo.size(), 1u) << "removed only when the turn ends";
    const float xInTurn = player->currentPos.x;
    // The position and the number of waypoints are both noted, because a step taken during the
    // turn could show in either.
    const std::size_t posesInTurn = player->poses().size();
    RunFrames(5);
    EXPECT_TRUE(move->isChangingWorld);
    EXPECT_EQ(player->currentPos.x, xInTurn);
    EXPECT_EQ(player->poses().size(), posesInTurn);
    while (move->isChangingWorld && frames++ < 2000) RunFrames(1);
    EXPECT_TRUE(finder->ourMoveTo.empty());
    WalkOut();
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(SceneMainData::FloorIndex(), 1);
    EXPECT_FLOAT_EQ(player->currentPos.x, 50);
}

TEST_F(WalkTest, AWalkDownCollectsItsStripFromTheUpperSide) {
    // Start floor and position are changed together, so that the walk begins on the upper floor
    // with the world already facing it.
    SceneMainData::SetOnFloorData(1);
    player->currentPos = Vec2{50, 85};
    finder->PlayerFinding(Vec2{0, 20});
    EXPECT_FALSE(finder->PlayerIsDownToUp);
    ASSERT_EQ(finder->ourMoveTo.size(), 1u);
    // Nodes are listed floor 0, bridge, floor 1, so index 1 is the bridge whose strip is
    // collected.
    EXPECT_EQ(finder->ourMoveTo.front(), finder->allpath[1]->rectModify);
}

TEST_F(WalkTest, AWalkAskedForDuringATurnStartsAfterItWithoutTheCallbacks) {
    // Starts a turn directly, without a walk, so that the requests below meet a turning world.
    // They are not begun but kept, with room for one end point.
    move->MoveToOther(true, {});
    ASSERT_TRUE(move->isChangingWorld);
    int begun = 0, arrived = 0;
    finder->PlayerFinding(
        Vec2{40, 85}, [&](bool) { ++begun; }, [&] { ++arrived; });
    finder->PlayerFinding(
        Vec2{30, 85}, [&](bool) { ++begun; }, [&] { ++arrived; });
    EXPECT_TRUE(finder->isHaveCacheEnd);
    EXPECT_EQ(finder->CacheFindEndPos, (Vec2{30, 85})) << "the second request replaces the first";
    EXPECT_FALSE(SceneMainData::isFinding);
    int frames = 0;
    while (move->isChangingWorld && frames++ < 2000) RunFrames(1);
    EXPECT_FALSE(finder->isHaveCacheEnd);
    EXPECT_TRUE(SceneMainData::isFinding) << "the kept walk started when the turn ended";
    WalkOut();
    EXPECT_EQ(begun, 0);
    EXPECT_EQ(arrived, 0);
    // The kept end is 30, not 40, and the walk stops 4 short of it, at about 26.
    EXPECT_NEAR(player->currentPos.x, 30 - 4, 0.2);
}

// No frame runs between the two requests, so the second takes over before the first has moved. The
// targets lie on opposite sides of the start, which lets the sign of x tell which walk was made.
TEST_F(WalkTest, TheSecondOfTwoWalksInOneFrameIsTheOneThatCallsBack) {
    int first = 0, second = 0;
    finder->PlayerFinding(Vec2{40, 20}, {}, [&] { ++first; });
    finder->PlayerFinding(Vec2{-40, 20}, {}, [&] { ++second; });
    WalkOut();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_LT(player->currentPos.x, 0);
}

TEST_F(WalkTest, ArrivalUnderAnotherWindowStopsWithoutTheCallback) {
    int arrived = 0, after = 0;
    SceneMainData::FindingCallBack = [&] { ++after; };
    finder->PlayerFinding(Vec2{20, 20}, {}, [&] { ++arrived; });
    // The window changes after the walk has begun, so it is the check on arrival that drops the
    // callback, not one at the start.
    UIManager::OpenUIName = "UIBag";
    WalkOut();
    EXPECT_EQ(arrived, 0);
    EXPECT_EQ(after, 0) << "stopping cleared the after-walk callback";
    EXPECT_FALSE(SceneMainData::isFinding);
}

TEST_F(WalkTest, AnEmptyRouteEndsTheWalkAfterTellingTheCaller) {
    std::vector<bool> begins;
    player->currentPos = Vec2{0, 300};  // on no floor: no route
    finder->PlayerFinding(
        Vec2{40, 20}, [&](bool found) { begins.push_back(found); }, [] {});
    // The begin callback is still called, with false, so a caller can tell a missing route from a
    // walk that started.
    EXPECT_EQ(begins, (std::vector<bool>{false}));
    EXPECT_FALSE(SceneMainData::isFinding);
    EXPECT_EQ(finder->PlayerFindingOverEvent, nullptr);
    // A caller stopping it as well finds nothing left.
    finder->PlayerFinding(Vec2{40, 20}, [](bool) { PathFinding::StopFinding(); });
    // The player still stands off the floors, so this request is routeless too; stopping from
    // inside its begin callback must not upset the ending that follows.
    EXPECT_FALSE(SceneMainData::isFinding);
}

TEST_F(WalkTest, WalksThatMayNotStartOrAreIgnored) {
    finder->PlayerFinding(Vec2{40, 20});
    RunFrames(3);
    // Taken in mid-walk, so that a previous walk still running would move x during the later
    // frames.
    const float x = player->currentPos.x;
    SceneMainData::isInGamePlaying = false;
    log.Clear();
    finder->PlayerFinding(Vec2{-40, 20});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "调用了PathFinding"));
    EXPECT_FALSE(player->poses().empty()) << "the route stays on the view";
    RunFrames(3);
    EXPECT_EQ(player->currentPos.x, x) << "the previous walk was stopped and nothing walks";

    SceneMainData::isInGamePlaying = true;
    SceneMainData::isPicking = true;
    // Emptied first, because the route from the refused walk is still there and would hide whether
    // the next request wrote anything.
    player->posesRef().clear();
    finder->PlayerFinding(Vec2{40, 20});
    EXPECT_TRUE(player->poses().empty()) << "ignored while collecting";

    SceneMainData::isPicking = false;
    log.Clear();
    finder->PlayerFindingOtherPlayer(77);
    EXPECT_TRUE(log.Contains("寻路失败，找不到玩家：77"));
    EXPECT_TRUE(player->poses().empty());
    auto other = std::make_shared<ItemPosData>();
    other->currentPos = Vec2{-30, 20};
    // Following another player looks the id up in this map and routes to that entry's position, so
    // the last waypoint equals it.
    finder->OtherPlayerDatas[77] = other;
    finder->PlayerFindingOtherPlayer(77);
    ASSERT_FALSE(player->poses().empty());
    EXPECT_EQ(player->poses().back(), (Vec2{-30, 20}));
    // The map belongs to the shared finder, so the entry is taken out again.
    finder->OtherPlayerDatas.clear();
}

TEST_F(WalkTest, ApproachesEndAtTheirDistances) {
    struct Case {
        tableMenu::scene_type type;
        bool isNear;
        float limit;
    };
    for (const Case c :
         {Case{tableMenu::scene_type::Sea, false, 8}, Case{tableMenu::scene_type::Other, false, 4},
          Case{tableMenu::scene_type::Other, true, 0.1f}}) {
        SceneMainData::sceneType = c.type;
        auto walker = std::make_shared<ItemPosData>();
        walker->item = Make("walker");
        walker->currentPos = Vec2{-60, 20};
        walker->speedX = 5;
        walker->speedY = 5;
        auto target = std::make_shared<ItemPosData>();
        target->item = Make("target");
        target->currentPos = Vec2{0, 20};
        // A negative value means not called yet; the loop below runs until the callback stores a
        // distance, or gives up after 3000 rounds.
        float atCall = -1;
        finder->MoveToSerNear(
            walker, target, [&] { atCall = target->currentPos.x - walker->currentPos.x; }, c.isNear);
        ASSERT_FALSE(walker->poses().empty());
        for (int i = 0; i < 3000 && atCall < 0; ++i) {
            // The walker is not the player, so its steps are made by hand, one before each frame
            // in which the approach checks the distance.
            walker->StepPos();
            RunFrames(1);
        }
        EXPECT_LE(atCall, c.limit) << c.limit;
        // The lower bound shows that the call comes at the first chance: for the limit 8 the
        // distance must lie between 7.8 and 8. A callback that did not run leaves -1 and fails
        // here as well.
        EXPECT_GT(atCall, c.limit - 0.2f) << c.limit;
    }
}

TEST_F(WalkTest, AnApproachWhosePartyIsGoneDoesNotCallBack) {
    auto walker = std::make_shared<ItemPosData>();
    walker->item = Make("walker");
    walker->currentPos = Vec2{-60, 20};
    auto target = std::make_shared<SerNpcData>();
    target->item = Make("server object");
    target->currentPos = Vec2{0, 20};
    int calls = 0;
    finder->MoveToSerNear(walker, target, [&] { ++calls; });
    RunFrames(2);
    engine.DestroyImmediate(target->item.Get());
    // Puts the walker on the target's spot, so distance can no longer hold the callback back; the
    // destroyed object is what does.
    walker->currentPos = Vec2{0, 20};
    RunFrames(3);
    EXPECT_EQ(calls, 0);
    // With both there the approach to a server object calls back once within 4.
    target->item = Make("server object 2");
    finder->MoveToSerNear(walker, target, [&] { ++calls; });
    RunFrames(3);
    // The count of exactly one also shows that the first approach did not wake up again when the
    // target got a new object.
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace farsail::testing
