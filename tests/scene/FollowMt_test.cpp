/*
 * Runs a troop, one leader with its followers, over a small world of three floors and checks where
 * it forms up, how it walks and when it stands still. The tests take a component from Troop(),
 * which fills in settings but starts nothing, and then call Init with the node that holds the view
 * template. After that, positions change as frames run, so a check often compares a value read
 * before RunFrames with one read after it. Floors, story flags and the current instance are static
 * state, which the fixture has to set up and drop around a test.
 */
#include "scene/FollowMt.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "scene/FigureFixture.h"
#include "scene/ItemPosData.h"
#include "scene/PathFinding.h"
#include "scene/SceneData.h"
#include "scene/SceneFixture.h"
#include "util/MonoTool.h"

namespace farsail::testing {
namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

// Three floors (angles 5..40, 65..100, 125..160) joined by bridges at x 10..30; the
// troop's views are clones of "npcs"' template "tpl" / "scale" / "spine".
class FollowMtTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        SceneMainData::isInSceneStory = false;
        SceneMainData::isPlayingStoryC = false;
        // A fixed seed repeats the same floor draws on every run, so a failure can be reproduced.
        engine.Random().Seed(21);
        // A bridge is listed with the lower of the two floors it joins: {10, 30, 40, 65} covers
        // the angles from 40, where the first floor ends, to 65, where the second begins.
        SceneMainData::floorDatas = MakeFloors({MakeFloor({-100, 100, 5, 40}, 60, {{10, 30, 40, 65}}),
                                                MakeFloor({-90, 90, 65, 100}, 60, {{10, 30, 100, 125}}),
                                                MakeFloor({-80, 80, 125, 160}, 60)});
        SceneMainData::SetOnFloorData(0);
        Layout(SceneMainData::floorDatas);
        npcs = Make("npcs");
        SceneObject* tpl = Make("tpl", npcs);
        AddFigure(Make("spine", Make("scale", tpl)), Vec3{1, 1, 1});
        // With the template switched off, the ActiveSelf check on the leader proves that its clone
        // was switched on.
        tpl->SetActive(false);
        PathFinding::Instance().Init(false, SceneMainData::floorDatas, Make("player"));
    }
    void TearDown() override {
        // Both are static and would carry this test's floors and component into the next test.
        SceneMainData::sceneData = nullptr;
        FollowMt::Instance = nullptr;
        SceneTest::TearDown();
    }
    // Replaces the floors in sceneData alone; SceneMainData::floorDatas, which IsFloorEnd reads,
    // keeps what SetUp put there.
    static void Layout(Floors floors) {
        SceneMainData::sceneData = std::make_shared<SceneData>();
        SceneMainData::sceneData->floorDatas = floors;
    }
    // Init is left to the caller so that a test can still change a setting first. The leader
    // starts at angle 20, inside floor 0 (5..40), and `space` gives the distance between rows and
    // the sideways angle.
    FollowMt* Troop(int followers, Vec2 space = Vec2{2, 1}) {
        auto* troop = Make("troop")->AddComponent<FollowMt>();
        troop->BeginPos = Vec2{0, 20};
        troop->fatherNpcId = 500;
        for (int i = 0; i < followers; ++i) troop->childNpcIds.push_back(501 + i);
        troop->space = space;
        return troop;
    }
    // The floor end the troop is heading for: (left or right x, middle angle) of `floor`.
    static bool IsFloorEnd(Vec2 p, int floor) {
        // The angle sits in the x of upPos and downPos. Floor 1 gives (65 + 100) / 2 = 82.5, so
        // its ends are (-90, 82.5) and (90, 82.5). The comparison is exact, with no tolerance.
        const auto& f = *(*SceneMainData::floorDatas)[floor]->floor;
        const float middle = (f.upPos->x + f.downPos->x) / 2;
        return (p.x == f.leftPos->x || p.x == f.rightPos->x) && p.y == middle;
    }
    SceneObject* npcs = nullptr;
};

TEST_F(FollowMtTest, FollowersStartInTwoFilesBehindTheLeader) {
    FollowMt* troop = Troop(5);
    troop->Init(npcs);
    EXPECT_EQ(FollowMt::Instance.Get(), troop);
    ASSERT_NE(troop->father, nullptr);
    EXPECT_EQ(troop->father->item->GetTransform().Parent(), &npcs->GetTransform());
    EXPECT_EQ(troop->father->SkelId, "500");
    EXPECT_EQ(troop->father->defaultRunName, "walk");
    EXPECT_FLOAT_EQ(troop->father->speedX, 4);
    EXPECT_FLOAT_EQ(troop->father->speedY, 4 * SceneMainData::SpeedModfiy);
    EXPECT_TRUE(troop->father->item->ActiveSelf());
    ASSERT_EQ(troop->childs.size(), 5u);
    // With space (2, 1), follower i stands in row i / 2 + 1, two units further back per row, at
    // one degree to either side. Follower 4 opens row 3 alone: x -6, angle 20 - 1 = 19.
    const float dx[] = {-2, -2, -4, -4, -6};
    const float dy[] = {-1, 1, -1, 1, -1};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const auto& child = troop->childs[static_cast<std::size_t>(i)];
        EXPECT_EQ(child->SkelId, std::to_string(501 + i));
        EXPECT_EQ(child->item->GetTransform().LocalPosition().x, dx[i]);
        EXPECT_NEAR(child->item->GetTransform().LocalEulerAngles().x, 20 + dy[i], 1e-3);
    }
    // The troop's length runs to its last row: three rows of 2 make 6.
    EXPECT_FLOAT_EQ(troop->difTopX, 6);
    EXPECT_EQ(troop->IEs.size(), 5u) << "one routine per follower";
}

TEST_F(FollowMtTest, TheLeaderHeadsForAFloorEndAndTheFollowersCopyItsRoute) {
    FollowMt* troop = Troop(2);
    troop->Init(npcs);
    // The leader stands on floor 0, so the first draw must give another floor.
    EXPECT_NE(troop->floor, 0);
    EXPECT_TRUE(IsFloorEnd(troop->endPos, troop->floor));
    const std::vector<Vec2> route = troop->father->poses();
    ASSERT_FALSE(route.empty());
    EXPECT_EQ(route.back(), troop->endPos);
    for (const auto& child : troop->childs) {
        const std::vector<Vec2>& copy = child->poses();
        ASSERT_EQ(copy.size(), route.size());
        // The angle offset is taken from the first point and must hold at all later ones; its size
        // is not checked here.
        const float shift = copy.front().y - route.front().y;
        for (std::size_t i = 0; i < route.size(); ++i) {
            EXPECT_EQ(copy[i].x, route[i].x);
            EXPECT_FLOAT_EQ(copy[i].y - route[i].y, shift);
        }
    }
    const Vec2 start = troop->father->currentPos;
    RunFrames(30);
    EXPECT_NE(troop->father->currentPos, start) << "the leader walks";
}

TEST_F(FollowMtTest, AtTheEndTheLeaderWalksBackAlongTheTroopThenANewFloorIsDrawn) {
    FollowMt* troop = Troop(3, Vec2{3, 1});
    troop->Init(npcs);
    ASSERT_FLOAT_EQ(troop->difTopX, 6);
    std::vector<int> floors{troop->floor};
    for (int leg = 0; leg < 6; ++leg) {
        SCOPED_TRACE(leg);
        const bool toTop = troop->isMoveToTopOver;
        // The flag and the end must be read before the frame, which flips the one and may redraw
        // the other.
        const Vec2 end = troop->endPos;
        troop->father->posesRef().clear();  // the leader arrives
        RunFrames(1);
        EXPECT_NE(troop->isMoveToTopOver, toTop);
        if (!toTop) {
            for (const auto& child : troop->childs)
                EXPECT_TRUE(child->poses().empty()) << "the followers stop";
            ASSERT_FALSE(troop->father->poses().empty());
            const Vec2 top = troop->father->poses().back();
            // The followers may stand on either side of the end, so just the distance is compared:
            // two rows of 3 give 6.
            EXPECT_FLOAT_EQ(std::fabs(top.x - end.x), 6) << "back along the troop by its length";
            EXPECT_EQ(top.y, end.y);
            EXPECT_EQ(troop->endPos, end);
        } else {
            EXPECT_NE(troop->floor, floors.back()) << "a new floor each time";
            EXPECT_TRUE(IsFloorEnd(troop->endPos, troop->floor));
            floors.push_back(troop->floor);
        }
    }
    // The six legs alternate, so three of them draw a floor; with the one drawn by Init that makes
    // four.
    EXPECT_EQ(floors.size(), 4u);
    EXPECT_GT(std::set<int>(floors.begin(), floors.end()).size(), 1u);
}

TEST_F(FollowMtTest, TopPosIsOnTheFarSideOfTheFirstFollower) {
    FollowMt* troop = Troop(1);
    troop->Init(npcs);
    // Positions are set by hand and no frame runs before TopPos, so no routine can overwrite them.
    // A follower at x 45 puts the top at 50 - 6 = 44, one at x 55 puts it at 50 + 6 = 56.
    troop->endPos = Vec2{50, 80};
    troop->difTopX = 6;
    troop->father->currentPos = Vec2{50, 80};
    troop->childs[0]->currentPos = Vec2{45, 80};
    EXPECT_EQ(troop->TopPos(), (Vec2{44, 80}));
    troop->childs[0]->currentPos = Vec2{55, 80};
    EXPECT_EQ(troop->TopPos(), (Vec2{56, 80}));
}

TEST_F(FollowMtTest, ATroopThatCannotWalkStands) {
    struct Case {
        const char* name;
        int floors;
        int followers;
    } cases[] = {{"one floor", 1, 2}, {"no follower", 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier lines must go first, or the count below would include those of the previous
        // case.
        log.Clear();
        if (c.floors == 1)
            Layout(MakeFloors({MakeFloor({-100, 100, 5, 40}, 60)}));
        FollowMt* troop = Troop(c.followers);
        troop->Init(npcs);
        int lines = 0;
        for (const LogLine& line : log.Lines()) lines += line.message.find("FollowMt:") != std::string::npos;
        EXPECT_EQ(lines, 1) << "one log line";
        EXPECT_TRUE(troop->father->poses().empty());
        const Vec2 at = troop->father->currentPos;
        RunFrames(20);
        EXPECT_EQ(troop->father->currentPos, at);
        engine.DestroyImmediate(troop->Owner());
    }
}

// A leader set down off every floor finds no route anywhere, so every walk ends in its
// first step. The troop then alternates its two legs once a frame instead of recursing.
TEST_F(FollowMtTest, ALeaderWithNowhereToWalkGoesOnFrameByFrame) {
    FollowMt* troop = Troop(2);
    // This has to come before Init, which places the leader. The floors reach x 100 and angle 160
    // at most.
    troop->BeginPos = Vec2{500, 250};
    troop->Init(npcs);
    ASSERT_TRUE(troop->father->poses().empty()) << "no route from off the floors";
    std::vector<bool> legs;
    for (int frame = 0; frame < 6; ++frame) {
        RunFrames(1);
        EXPECT_TRUE(troop->father->poses().empty());
        legs.push_back(troop->isMoveToTopOver);
    }
    // Two legs within one frame would flip the flag twice and leave neighbouring entries equal.
    for (std::size_t i = 1; i < legs.size(); ++i) {
        EXPECT_NE(legs[i], legs[i - 1]) << "one leg a frame";
    }
}

TEST_F(FollowMtTest, NothingInAStoryAndTheRoutinesEndWithTheTroop) {
    FollowMt* story = Troop(2);
    SceneMainData::isInSceneStory = true;
    story->Init(npcs);
    EXPECT_EQ(story->father, nullptr);
    EXPECT_EQ(FollowMt::Instance.Get(), nullptr);
    SceneMainData::isInSceneStory = false;
    FollowMt* troop = Troop(2);
    troop->Init(npcs);
    RunFrames(5);
    // This shared pointer keeps the leader's record alive, so its position can still be read once
    // the troop is destroyed.
    std::shared_ptr<ItemPosData> leader = troop->father;
    troop->SetActive(false);
    EXPECT_FALSE(leader->item->ActiveSelf());
    EXPECT_FALSE(troop->childs[1]->item->ActiveSelf());
    troop->SetActive(true);
    const Vec2 at = leader->currentPos;
    engine.DestroyImmediate(troop);
    RunFrames(20);
    EXPECT_EQ(leader->currentPos, at) << "the leader's routine stopped";
}

}  // namespace
}  // namespace farsail::testing
