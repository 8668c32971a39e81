/*
 * Checks a pet that trails its owner: how its view is cloned, what distance it keeps, which
 * animation it plays and how it goes away. Owner() builds the owner's view and record, and Pet()
 * then asks that record for a pet, whose fields the tests read directly. The scene type must be
 * set before the pet is made, because distance and smoothing are chosen from it. Following is done
 * by a routine listed in SceneMainData::runingFun, so nothing moves until frames are run, and the
 * fixture empties that static list around each test.
 */
#include "scene/FollowPet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/engine/Audio.h"
#include "platform/engine/Renderers.h"
#include "scene/FigureFixture.h"
#include "scene/ItemPosData.h"
#include "scene/SceneFixture.h"
#include "tables/rows/TableMenu.gen.h"
#include "util/MonoTool.h"

namespace farsail::testing {
namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using tableMenu::scene_type;

class FollowPetTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        SceneMainData::isInSceneStory = false;
        // The main city is the default scene here, which gives an unmounted pet a distance of 2;
        // the positions expected below build on it.
        SceneMainData::sceneType = scene_type::MainCity;
        SceneMainData::runingFun.clear();
        engine.Random().Seed(5);
    }
    void TearDown() override {
        // The test's hold on the record, and on the pet it carries, ends while the scene still
        // exists.
        owner.reset();
        SceneMainData::runingFun.clear();
        SceneTest::TearDown();
    }
    // The owner's view "role" under "players": "scale" with "spine" (figure at `scale`,
    // an audio listener), "Mount", "click" (box) and "fontscale"; a sorting group.
    void Owner(Vec2 at, Vec3 scale = Vec3{2, 2, 1}) {
        SceneObject* players = Make("players");
        SceneObject* role = Make("role", players);
        role->AddComponent<engine::SortingGroup>();
        SceneObject* holder = Make("scale", role);
        // The turn and the spine's offset below are non-zero on purpose: the clone keeps x 10 and
        // y 20 but must lose z 30 and the offset, which zeros could not show.
        holder->GetTransform().SetLocalEulerAngles(Vec3{10, 20, 30});
        SceneObject* spine = Make("spine", holder);
        spine->GetTransform().SetLocalPosition(Vec3{0, 1, 0});
        AddFigure(spine, scale, "77_SkeletonData");
        spine->AddComponent<engine::AudioListener>();
        Make("Mount", holder);
        Make("click", holder)->AddComponent<engine::BoxCollider>();
        Make("fontscale", holder);
        owner = std::make_shared<ItemPosData>();
        owner->item = role;
        owner->currentPos = at;
    }
    // Owner() must have run first, since the pet hangs on that record. Id 77 leads to the skeleton
    // path "middle/77".
    FollowPet& Pet() {
        owner->ShowPet(77);
        return *owner->followPet;
    }
    // Paths start below the clone's root, as in "scale/spine"; an unknown path gives null.
    SceneObject* PetAt(const char* path) {
        engine::Transform* t = owner->followPet->tran->GetTransform().Find(path);
        return t != nullptr ? &t->Owner() : nullptr;
    }
    std::shared_ptr<ItemPosData> owner;
};

TEST_F(FollowPetTest, DistanceAndSmoothingBySceneTypeAndMount) {
    struct Case {
        scene_type scene;
        bool mount;
        // A mount multiplies the distance by 1.5 and leaves the speed alone: 4 becomes 6 in
        // Inscene and 2 becomes 3 in MainCity. Island's 3 and Level's mounted 4.5 fit the same
        // ratio.
        float speed, dis;
    } cases[] = {
        {scene_type::Inscene, false, 40, 4},  {scene_type::Inscene, true, 40, 6},
        {scene_type::MainCity, false, 28, 2}, {scene_type::MainCity, true, 28, 3},
        {scene_type::Island, false, 30, 3},   {scene_type::Level, true, 30, 4.5f},
    };
    for (const Case& c : cases) {
        SceneMainData::sceneType = c.scene;
        FollowPet pet;
        EXPECT_EQ(pet.followSpeed, 40);
        EXPECT_EQ(pet.followDis, 10);
        pet.SetDis(c.mount);
        EXPECT_EQ(pet.followSpeed, c.speed) << static_cast<int>(c.scene) << " mount " << c.mount;
        EXPECT_EQ(pet.followDis, c.dis) << static_cast<int>(c.scene) << " mount " << c.mount;
    }
}

TEST_F(FollowPetTest, SetUpClonesTheOwnersViewWithoutMountPlateClickOrListener) {
    Owner(Vec2{10, 20});
    FollowPet& pet = Pet();
    ASSERT_TRUE(pet.isSet);
    SceneObject* view = pet.tran.Get();
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view, owner->item.Get());
    EXPECT_EQ(view->GetTransform().Parent(), owner->item->GetTransform().Parent());
    EXPECT_TRUE(view->ActiveSelf());
    // Mount and fontscale stay in the clone but are switched off, while click and spine stay on
    // and lose one component each. The owner thus keeps the one audio listener.
    EXPECT_FALSE(PetAt("scale/Mount")->ActiveSelf());
    EXPECT_FALSE(PetAt("scale/fontscale")->ActiveSelf());
    EXPECT_EQ(PetAt("scale/click")->GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_EQ(PetAt("scale/spine")->GetComponent<engine::AudioListener>(), nullptr);
    EXPECT_EQ(PetAt("scale/spine")->GetTransform().LocalPosition(), (Vec3{}));
    const Vec3 e = PetAt("scale")->GetTransform().LocalEulerAngles();
    EXPECT_NEAR(e.x, 10, 1e-3);
    EXPECT_NEAR(e.y, 20, 1e-3);
    EXPECT_NEAR(e.z, 0, 1e-3);
    EXPECT_EQ(pet.skelPath, "middle/77");
    EXPECT_EQ(pet.runName, "run");
    EXPECT_TRUE(pet.ske);
    // SetUp emptied the list, so the single entry belongs to this pet.
    EXPECT_EQ(SceneMainData::runingFun.size(), 1u) << "the per-frame routine is a running routine";
}

TEST_F(FollowPetTest, StartsOnTheSideGivenByTheSkeletonsSign) {
    struct Case {
        float scaleX;
        float startX;  // owner at 10, main city: followDis 2
        float leftX;
    } cases[] = {{2, 8, 2}, {-2, 12, 2}};
    // A positive skeleton scale starts the pet at 10 - 2 = 8, a negative one at 10 + 2 = 12. The
    // left and right scales are built from the magnitude, so both cases expect 2 and -2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scaleX);
        Owner(Vec2{10, 20}, Vec3{c.scaleX, 2, 1});
        FollowPet& pet = Pet();
        EXPECT_FLOAT_EQ(pet.currentPos.x, c.startX);
        EXPECT_EQ(pet.tran->GetTransform().LocalPosition(), (Vec3{c.startX, 0, 0}));
        EXPECT_EQ(pet.leftScale, (Vec3{c.leftX, 2, 1}));
        EXPECT_EQ(pet.rightScale, (Vec3{-c.leftX, 2, 1}));
        // The pet is removed before the next case builds a new owner.
        owner->DesPet();
    }
}

TEST_F(FollowPetTest, InTheMainCityItKeepsTwoAwayAndRunsOnlyWhenFarther) {
    Owner(Vec2{0, 20});
    FollowPet& pet = Pet();
    ASSERT_FLOAT_EQ(pet.currentPos.x, -2);
    RunFrames(30);
    EXPECT_FLOAT_EQ(pet.currentPos.x, -2) << "exactly 2 away: stands";
    EXPECT_EQ(pet.AniName, "idle");
    // The gap grows from 2 to 2.5, just past the limit, so a single frame is enough to start the
    // run.
    owner->currentPos = Vec2{0.5f, 20};
    RunFrames(1);
    EXPECT_GT(pet.currentPos.x, -2);
    EXPECT_EQ(pet.AniName, "run");
    EXPECT_EQ(PetAt("scale/spine")->GetTransform().LocalScale(), pet.leftScale) << "left of the owner";
    owner->currentPos = Vec2{30, 45};
    RunFrames(600);
    const float gap =
        std::hypot(owner->currentPos.x - pet.currentPos.x, owner->currentPos.y - pet.currentPos.y);
    EXPECT_LE(gap, 2.0f);
    // The lower bound shows that the pet does not run on to the owner's own position.
    EXPECT_GT(gap, 1.5f) << "it stops as soon as it is within 2";
    EXPECT_EQ(pet.AniName, "idle");
    // The order comes from the angle cut to a whole number: at 43.6 it is 100 - 43 = 57, so a
    // larger angle below 100 draws with a lower order.
    EXPECT_EQ(pet.tran->GetComponent<engine::SortingGroup>()->sortingOrder,
              std::abs(100 - static_cast<int>(pet.currentPos.y)));
    // The owner takes the pet's own angle, so the two differ in x alone and the side is clear.
    owner->currentPos = Vec2{-30, pet.currentPos.y};
    RunFrames(5);
    EXPECT_EQ(PetAt("scale/spine")->GetTransform().LocalScale(), pet.rightScale) << "right of the owner";
}

TEST_F(FollowPetTest, ARestingPetPlaysASpecialIdleEvery300IdleFrames) {
    Owner(Vec2{0, 20});
    FollowPet& pet = Pet();
    skeleton::SkeletonAnimation* anim = pet.ske.Get();
    ASSERT_NE(anim, nullptr);
    int frames = 0;
    auto special = [&] {
        const std::string last = anim->State()->Plays().back().name;
        return last == "spc" || last == "taunt";
    };
    // The cap of 400 ends the loop with a failed assertion if no special idle ever plays.
    while (!special() && frames < 400) {
        RunFrames(1);
        ++frames;
    }
    ASSERT_TRUE(special());
    EXPECT_NEAR(frames, 300, 2);
    EXPECT_FALSE(anim->State()->Plays().back().loop) << "played once";
    // The count reads -300 as the special starts. After 1.1 s it is back between 0 and 10, so the
    // next special again needs a full wait.
    EXPECT_EQ(pet.idleIndex, -300 + 0);
    RunFor(1.1f);
    EXPECT_EQ(anim->State()->Plays().back().name, "idle");
    EXPECT_TRUE(anim->State()->Plays().back().loop);
    EXPECT_GE(pet.idleIndex, 0);
    EXPECT_LT(pet.idleIndex, 10) << "the count starts over";
}

TEST_F(FollowPetTest, NoPetAtSeaInStoryScenesOrWithoutAPath) {
    struct Case {
        const char* name;
        scene_type scene;
        bool story;
        // Each row breaks one condition and keeps the other two valid, so a refusal can be put
        // down to that condition.
        std::string path;
    } cases[] = {
        {"at sea", scene_type::Sea, false, "middle/77"},
        {"story scene", scene_type::MainCity, true, "middle/77"},
        {"no path", scene_type::MainCity, false, ""},
    };
    for (const Case& c : cases) {
        Owner(Vec2{0, 20});
        SceneMainData::sceneType = c.scene;
        SceneMainData::isInSceneStory = c.story;
        FollowPet pet;
        // Init is called directly, not through ShowPet, so that an empty path can be passed in.
        pet.Init(owner->item, c.path, owner->currentPos, false, owner.get(), false);
        EXPECT_FALSE(pet.isSet) << c.name;
        EXPECT_FALSE(pet.tran) << c.name;
        EXPECT_TRUE(pet.Co.Empty()) << c.name;
    }
}

TEST_F(FollowPetTest, DesPetRemovesTheViewAndStopsFollowing) {
    Owner(Vec2{0, 20});
    FollowPet& pet = Pet();
    pet.DesPet();
    RunFrames(1);
    EXPECT_FALSE(pet.tran);
    EXPECT_FALSE(pet.isSet);
    EXPECT_EQ(engine.FindActive("role(Clone)"), nullptr);
    const Vec3 at = pet.currentPos;
    // The owner is now 42 away from the pet at x -2, far beyond the limit of 2, so a routine still
    // running would move it.
    owner->currentPos = Vec2{40, 20};
    RunFrames(10);
    EXPECT_EQ(pet.currentPos, at);
}

}  // namespace
}  // namespace farsail::testing
