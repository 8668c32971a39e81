// The story follow: loose follow with its smooth-damp step, formation, chains, the stop
// of every follow and the missing follower.
#include "triggers/story/FollowTrigger.h"
#include "triggers/StoryStageFixture.h"
#include "triggers/story/MoveTriggers.h"

namespace farsail::testing {
namespace {

using engine::LogLevel;
using engine::Vec2;
using engine::Vec3;

// Stages actors by name and starts follows on them directly. The running routines are counted
// through the static list SceneMainData::FollowIEs, so a follow left running would still be listed
// there.
class FollowTriggers : public StoryStage {
protected:
    // The default type is the loose follow; "阵列" selects the formation. A start above zero delays
    // the follow by that many seconds.
    std::shared_ptr<FollowTrigger> Follow(const std::string& someone, const std::string& type = "跟随",
                                          float start = 0) {
        TriggerValues values;
        values["someone"] = Text(someone);
        values["moveType"] = Text(type);
        values["_startTime"] = Float(start);
        return Made<FollowTrigger>(values);
    }
    // The child list is created on first use. A chained follow is not started by the test: its
    // parent starts it and hands over its own actor as the leader.
    static void Chain(const std::shared_ptr<FollowTrigger>& parent, const Ptr& child) {
        if (!parent->childs) {
            parent->childs = std::make_shared<AbstractStoryAndAITrigger::List>();
        }
        parent->childs->push_back(child);
    }
};

// The critically damped step as the follow defines it, per component, in float.
Vec3 Damp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when the smoothing time is zero, as it is in the first step of
    // a follow.
    const float T = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / T;
    const float k = omega * dt;
    const float e = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
    const Vec3 change = current - target;
    const Vec3 temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * e;
    Vec3 next = target + (change + temp) * e;
    const Vec3 passed = next - target;
    const Vec3 toTarget = target - current;
    // A positive dot product means that the step went past the target. The result is then set to
    // the target and the velocity cleared, so the motion does not swing back.
    if (passed.x * toTarget.x + passed.y * toTarget.y + passed.z * toTarget.z > 0) {
        next = target;
        velocity = Vec3();
    }
    return next;
}

TEST_F(FollowTriggers, ARunnerFiredFollowDoesNothing) {
    Actor("f", Vec3(5, 0, 0));
    int reports = 0;
    // Execute neither starts a routine nor reports. A follow begins through FollowSomeOne, which
    // needs a leader.
    Follow("f")->Execute(nullptr, Counter(reports));
    RunFrames(3);
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(SceneMainData::FollowIEs.empty());
}

TEST_F(FollowTriggers, ALooseFollowerIdlesCloseByAndRunsTowardsThePlayerBeyond) {
    auto leader = Actor("lead", Vec3(0, 0, 0));
    auto near = Actor("near", Vec3(1.5f, 0, 0));
    auto far = Actor("far", Vec3(10, 0, 0));
    // The player stands apart from the leader. "near" is 1.5 from the leader but about 7.2 from
    // this point, so its idling shows that closeness is measured to the leader, while "far" heads
    // for the player.
    SceneMainData::OurItemPos->currentPos = Vec2(-5, 3);
    // Put into a run beforehand, so that the idle checked below has to come from the follow
    // itself.
    Skel(*near)->State()->SetAnimation(0, "run", true);
    near->aniName = "run";
    auto a = Follow("near");
    auto b = Follow("far");
    a->FollowSomeOne(leader);
    b->FollowSomeOne(leader);
    EXPECT_EQ(SceneMainData::FollowIEs.size(), 2u);
    EXPECT_EQ(Playing(*near), "idle");
    EXPECT_FLOAT_EQ(near->currentPos3.x, 1.5f);

    // The first step ran inside the start; then one per frame, each towards the player's
    // view (-5, 3, 0) with smoothing time 20 frame times.
    Vec3 expected(10, 0, 0);
    Vec3 velocity;
    const Vec3 target(-5, 3, 0);
    // With no time passed k is 0 and e is 1, so the position stays at (10, 0) and the velocity at
    // zero.
    expected = Damp(expected, target, velocity, 0.0f * 20, 0.0f);
    for (int frame = 0; frame < 4; ++frame) {
        RunFrames(1);
        // The smoothing time is 20 frame times, so k is 0.1 whatever the frame length. The first
        // such step takes x from 10 to about 9.93.
        expected = Damp(expected, target, velocity, kFrameTime * 20, kFrameTime);
        EXPECT_NEAR(far->currentPos3.x, expected.x, 1e-4) << frame;
        EXPECT_NEAR(far->currentPos3.y, expected.y, 1e-4) << frame;
        EXPECT_NEAR(Place(far->item.Get()).x, expected.x, 1e-4);
    }
    EXPECT_GT(far->currentPos3.x, 9) << "the first steps from rest close only a little";
    EXPECT_NEAR(b->veo.x, velocity.x, 1e-3);
    EXPECT_EQ(Playing(*far), "run");
    EXPECT_LT(far->skel.Get()->GetTransform().LocalScale().x, 0) << "right of its leader, it faces left";
}

TEST_F(FollowTriggers, FormationWalksThePlayersRouteShiftedByTheOffset) {
    for (bool playerRoute : {true, false}) {
        SCOPED_TRACE(playerRoute ? "player route" : "no player route");
        // Both passes stage actors under the same names, so those of the first pass are removed
        // before the second.
        step->Npcs.clear();
        step->allNames.clear();
        auto leader = Actor("lead", Vec3(0, 0, 0));
        auto follower = Actor("f", Vec3(-1, 5, 0));
        SceneMainData::OurItemPos->posesRef() =
            playerRoute ? std::vector<Vec2>{Vec2(2, 10), Vec2(4, 20)} : std::vector<Vec2>{};
        auto follow = Follow("f", "阵列");
        follow->FollowSomeOne(leader);
        ASSERT_NE(follow->itemPosData, nullptr);
        // The offset is leader minus follower: 0 - (-1) = 1 and 0 - 5 = -5.
        EXPECT_FLOAT_EQ(follow->dif.x, 1);
        EXPECT_FLOAT_EQ(follow->dif.y, -5);
        if (playerRoute) {
            // Angles shifted by the offset; the last point also in x.
            ASSERT_FALSE(follow->itemPosData->poses().empty());
            EXPECT_EQ(follow->itemPosData->item.Get(), follower->item.Get());
            RunFrames(200);
            // The route's last point (4, 20) arrives as (5, 25), moved by 1 in x and by 5 in y.
            EXPECT_NEAR(follower->currentPos3.x, 5, 0.5);
            EXPECT_NEAR(follower->currentPos3.y, 25, 0.5);
        } else {
            EXPECT_TRUE(follow->itemPosData->poses().empty());
            RunFrames(10);
            EXPECT_FLOAT_EQ(follower->currentPos3.x, -1) << "stays where it is";
            EXPECT_FLOAT_EQ(follower->currentPos3.y, 5);
        }
        // Ends this pass's follow, so the next one starts with no routine still moving an actor.
        StoryAndAISystem::Instance().StopFollow();
    }
}

TEST_F(FollowTriggers, AChainTrailsTheFirstFollowerAndEveryFollowerIdlesAfterTheStop) {
    auto leader = Actor("lead", Vec3(0, 0, 0));
    auto first = Actor("one", Vec3(0.5f, 0, 0));
    auto second = Actor("two", Vec3(10, 0, 0));
    SceneMainData::OurItemPos->currentPos = Vec2(20, 0);
    auto a = Follow("one");
    auto b = Follow("two");
    Chain(a, b);
    // One call starts both follows, which is why two routines are listed below.
    a->FollowSomeOne(leader);
    ASSERT_EQ(b->father, first) << "the second trails the first follower";
    EXPECT_EQ(SceneMainData::FollowIEs.size(), 2u);
    RunFrames(3);
    // The second is 9.5 from the first and is drawn towards the player's view (x 20).
    EXPECT_GT(second->currentPos3.x, 10);
    EXPECT_EQ(Playing(*second), "run");
    // Facing depends on the side of the leader, not on the direction of travel: the second actor
    // moves right towards x 20 and still faces left.
    EXPECT_GT(second->skel.Get()->GetTransform().LocalScale().x * -1, 0) << "right of its leader";

    // Running twice starts a second routine on the same follower.
    b->FollowSomeOne(first);
    EXPECT_EQ(SceneMainData::FollowIEs.size(), 3u);

    // The next move stops every follow first (here one whose actors are missing).
    TriggerValues moveValues;
    moveValues["begin"] = Text("nobody");
    int reports = 0;
    // The move reports although its actor does not exist, and the follows have been stopped by
    // then.
    Made<SAIMoveToTrigger>(moveValues)->Execute(nullptr, Counter(reports));
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(SceneMainData::FollowIEs.empty());
    EXPECT_EQ(Playing(*second), "idle");
    // Five more frames without movement show that the routines have really ended and not merely
    // left the list.
    const float stoppedAt = second->currentPos3.x;
    RunFrames(5);
    EXPECT_FLOAT_EQ(second->currentPos3.x, stoppedAt);
}

TEST_F(FollowTriggers, AMissingFollowerStartsNothing) {
    auto leader = Actor("lead", Vec3());
    Actor("two", Vec3(10, 0, 0));
    auto a = Follow("nobody");
    auto b = Follow("two");
    Chain(a, b);
    a->FollowSomeOne(leader);
    // The failed lookup logs an error and ends the start there, so the chained follow never
    // receives a leader although its own actor exists.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "移动目标已被删除:nobody"));
    EXPECT_TRUE(SceneMainData::FollowIEs.empty());
    EXPECT_EQ(b->father, nullptr) << "its children are not started";
}

TEST_F(FollowTriggers, TheStartWaitIsCancelledByANewStoryStart) {
    auto leader = Actor("lead", Vec3());
    Actor("f", Vec3(10, 0, 0));
    auto follow = Follow("f", "跟随", 0.5f);
    follow->FollowSomeOne(leader);
    EXPECT_TRUE(SceneMainData::FollowIEs.empty());
    // During the start delay the wait is held in runingFun and not yet in FollowIEs, so clearing
    // the pending functions is enough to cancel it.
    EXPECT_EQ(SceneMainData::runingFun.size(), 1u);
    StoryAndAISystem::Instance().ClearFun();
    // Twice the delay passes without a routine or a leader being set, so the cancelled wait did
    // not resume.
    RunFor(1);
    EXPECT_TRUE(SceneMainData::FollowIEs.empty());
    EXPECT_EQ(follow->father, nullptr);

    // The same trigger can be started again after a cancelled wait, and it waits its full 0.5 s
    // anew.
    follow->FollowSomeOne(leader);
    RunFor(0.6f);
    EXPECT_EQ(SceneMainData::FollowIEs.size(), 1u) << "begins after its start time";
    StoryAndAISystem::Instance().StopFollow();
}

}  // namespace
}  // namespace farsail::testing
