// The NPC follower and the two position copiers.
#include "scene/Follow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "scene/FigureFixture.h"
#include "scene/FollowSomeOne.h"
#include "scene/ItemPosData.h"
#include "scene/SceneFixture.h"
#include "scene/SceneHigh.h"
#include "scene/SceneNpcData.h"
#include "ui/EventTriggerListener.h"

namespace farsail::testing {
namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

class FollowTest : public SceneTest {};

TEST_F(FollowTest, FollowCopiesTheTargetsWorldPosition) {
    SceneObject* target = Make("target", Make("moved"));
    // The two parents differ so that world and local positions cannot be confused. The target is
    // at (1, 2, 3) + (4, 0, 0) = (5, 2, 3), while copying its local position would put the copy at
    // x 4 - 7 = -3.
    target->GetTransform().Parent()->SetPosition(Vec3{1, 2, 3});
    target->GetTransform().SetLocalPosition(Vec3{4, 0, 0});
    SceneObject* copy = Make("copy", Make("elsewhere"));
    copy->GetTransform().Parent()->SetPosition(Vec3{-7, 0, 0});
    auto* follow = copy->AddComponent<Follow>();
    RunFrames(1);
    EXPECT_EQ(copy->GetTransform().Position(), (Vec3{-7, 0, 0})) << "no target: stands";
    follow->FollowTarget = target;
    RunFrames(1);
    EXPECT_EQ(copy->GetTransform().Position(), (Vec3{5, 2, 3}));
    target->GetTransform().SetLocalPosition(Vec3{0, 1, 0});
    RunFrames(1);
    EXPECT_EQ(copy->GetTransform().Position(), (Vec3{1, 3, 3}));
}

TEST_F(FollowTest, FollowXTakesTheScaledXAndKeepsItsOwnYAndZ) {
    SceneObject* target = Make("target");
    target->GetTransform().SetPosition(Vec3{8, 50, 60});
    SceneObject* copy = Make("copy");
    copy->GetTransform().SetPosition(Vec3{0, 3, 4});
    auto* follow = copy->AddComponent<FollowX>();
    // The target's x of 8 becomes 4 and later -10 becomes -5. The value is computed anew from the
    // target: adding it to the old position would give 4 - 5 = -1. The target's y 50 and z 60 must
    // not show up in the copy.
    follow->FollowScale = 0.5f;
    RunFrames(1);
    EXPECT_EQ(copy->GetTransform().Position(), (Vec3{0, 3, 4})) << "no target: stands";
    follow->FollowTarget = target;
    RunFrames(1);
    EXPECT_EQ(copy->GetTransform().Position(), (Vec3{4, 3, 4}));
    target->GetTransform().SetPosition(Vec3{-10, 0, 0});
    RunFrames(1);
    EXPECT_EQ(copy->GetTransform().Position(), (Vec3{-5, 3, 4}));
}

// Floor 0 (angles 10..40) with a raised platform over x 17..43, floor 1 (70..100); the
// NPC view "npc" / "scale" / "spine" (figure at scale (2, 2, 1)) standing at (-20, 25, 3).
class FollowSomeOneTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        SceneMainData::floorDatas =
            MakeFloors({MakeFloor({-100, 100, 10, 40}, 60), MakeFloor({-100, 100, 70, 100}, 60)});
        auto panels = std::make_shared<std::vector<std::shared_ptr<HighPanel>>>();
        auto p = std::make_shared<HighPanel>();
        p->one = 10, p->two = 20, p->three = 40, p->four = 50, p->hight = 6, p->width = 10, p->begin = 25;
        panels->push_back(p);
        // SceneHigh is a shared instance, so panels left from earlier are dropped before this one
        // is added.
        SceneHigh::Instance().clear();
        SceneHigh::Instance().Init(panels);
        npc = std::make_shared<SceneNpcData>();
        SceneObject* view = Make("npc");
        spine = Make("spine", Make("scale", view));
        AddFigure(spine, Vec3{2, 2, 1});
        npc->tran = view;
        // The depth of 3 is non-zero so that its damping can be observed.
        npc->currentPos = Vec3{-20, 25, 3};
        followed = std::make_shared<ItemPosData>();
        // At x 30 the followed stands well inside the platform. The NPC stops within 2 of it,
        // between x 28 and 32, and so is still on the raised part.
        followed->currentPos = Vec2{30, 25};
    }
    void TearDown() override {
        SceneHigh::Instance().clear();
        SceneTest::TearDown();
    }
    std::shared_ptr<SceneNpcData> npc;
    std::shared_ptr<ItemPosData> followed;
    SceneObject* spine = nullptr;
};

TEST_F(FollowSomeOneTest, ChasesTheFollowedAndKeepsTheRecordsFloorAndHeight) {
    auto* follower = Make("follower")->AddComponent<FollowSomeOne>();
    follower->Init(npc, followed);
    EXPECT_EQ(follower->followSkel.Get(), spine);
    EXPECT_EQ(follower->followAniName, "idle");
    RunFrames(1);
    EXPECT_GT(npc->currentPos.x, -20);
    EXPECT_EQ(follower->followAniName, "run");
    EXPECT_EQ(spine->GetTransform().LocalScale(), (Vec3{2, 2, 1})) << "the set-up scale going right";
    // The tilt for standing on the floor goes to the "scale" node, whereas the view's root carries
    // the NPC's angle.
    const Vec3 e = npc->tran->GetTransform().Find("scale")->LocalEulerAngles();
    const Vec3 want = SceneMainData::onFloorRota;
    // Angles a full turn apart count as equal: 330 against -30 gives 330 + 30 + 720 = 1080, which
    // leaves 0.
    EXPECT_NEAR(std::fmod(e.x - want.x + 720, 360), 0, 1e-2);
    RunFor(15);
    const Vec3 at = npc->currentPos;
    // The distance includes the depth, so z has to shrink as well before the NPC counts as close.
    EXPECT_LE(std::hypot(at.x - 30, at.y - 25, at.z), 2.0f);
    EXPECT_NEAR(at.z, 0, 0.5f) << "its depth is damped towards 0";
    EXPECT_EQ(follower->followAniName, "idle");
    EXPECT_EQ(npc->floorIndex, 0);
    // Height is written to the view as negative z, so the panel's height of 6 reads as -6, while
    // the record's own z stays near 0.
    EXPECT_FLOAT_EQ(npc->tran->GetTransform().LocalPosition().z, -6) << "on the raised platform";
    EXPECT_EQ(npc->tran->GetTransform().LocalPosition().x, at.x);
    // Angle 85 lies on floor 1 (70..100), so the NPC has to leave floor 0 and cross the angles
    // between them. Two frames are enough to see it turn, long before it arrives.
    followed->currentPos = Vec2{-60, 85};
    RunFrames(2);
    EXPECT_EQ(spine->GetTransform().LocalScale(), (Vec3{-2, 2, 1})) << "mirrored going left";
    RunFor(20);
    EXPECT_EQ(npc->floorIndex, 1) << "the floor follows the angle";
    EXPECT_FLOAT_EQ(npc->tran->GetTransform().LocalPosition().z, 0) << "off the platform's floor";
    EXPECT_NEAR(npc->tran->GetTransform().LocalEulerAngles().x, npc->currentPos.y, 1e-2);
}

TEST_F(FollowSomeOneTest, StandsWhenTheNpcsViewIsGoneAndLeavesItsClickAlone) {
    SceneObject* click = Make("click", &npc->tran->GetTransform().Find("scale")->Owner());
    int clicks = 0;
    // The handler is installed before Init, so a follower that replaced or cleared it would be
    // noticed below.
    EventTriggerListener::Get3D(click)->onClick = [&](SceneObject*) { ++clicks; };
    auto* follower = Make("follower")->AddComponent<FollowSomeOne>();
    follower->Init(npc, followed);
    RunFrames(3);
    engine.DestroyImmediate(follower->Owner());
    ASSERT_TRUE(EventTriggerListener::Get3D(click)->onClick) << "the NPC keeps its click";
    // Calling the handler, not just testing that one is set, proves it is still the original: the
    // counter reaches 1.
    EventTriggerListener::Get3D(click)->onClick(click);
    EXPECT_EQ(clicks, 1);
    auto* again = Make("again")->AddComponent<FollowSomeOne>();
    again->Init(npc, followed);
    // The view goes after Init but before the follower's first frame. The record is held by a
    // shared pointer and outlives it, so its position can be compared after five frames.
    engine.DestroyImmediate(npc->tran.Get());
    const Vec3 at = npc->currentPos;
    RunFrames(5);
    EXPECT_EQ(npc->currentPos, at);
}

}  // namespace
}  // namespace farsail::testing
