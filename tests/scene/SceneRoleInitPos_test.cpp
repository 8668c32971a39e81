/*
 * Checks where the player is placed when a scene starts, and which of several waiting choices
 * wins. The fixture builds a drum-shaped world with two floors, a camera and a player, and
 * connects them to the mover, the path finder and the shared placement object. Direct placements
 * move the player, the drum and the camera; the entry by scene name chooses between quick travel,
 * a portal arrival and a saved position. Some placements leave a lock, which the next entry by
 * name uses up instead of placing again. Flags and locks are static, so the order of calls within
 * a test matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/base/PlatformService.h"

#include "data/AllValueData.h"
#include "data/generated/TreeData.gen.h"
#include "platform/engine/ui/Camera.h"
#include "scene/PathFinding.h"
#include "scene/SceneFixture.h"
#include "scene/SceneMove.h"
#include "scene/SceneRoleInitPos.h"
#include "tables/manager/LookupFixture.h"
#include "tables/rows/TableMenu.gen.h"

namespace farsail::testing {
namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using tables::testing::RowOf;
using tables::testing::Rows;

// Two floors of 60 degrees (angles 10..40 and 70..100, x -100..100, camera range
// -95..95), a drum with its camera, the player's view, scenes 5 (sea) and 6 (city).
class StartPosTest : public SceneTest {
protected:
    // The static choices are switched off first, because a flag left by another test would decide
    // the placement. The floors are built before the path finder is started, as it takes them and
    // the player in Init.
    void SetUp() override {
        SceneTest::SetUp();
        SceneMainData::isInSceneStory = false;
        SceneMainData::isEditorTool = false;
        SceneMainData::isSetPlayPos = false;
        SceneMainData::isQuickGotoPos = false;
        SceneMainData::IsGotoProtalPos = false;
        SceneMainData::IsGotoProtalPos1 = false;
        SceneMainData::oldSceneName = "1001";
        SceneMainData::OldName.clear();
        PlatformService<tables::TableTextSource>::Install(texts);
        PlatformService<AssetSource>::Install(assets);
        TableCache::Instance().clear();
        // Only scene_type differs between the two rows: 2 for scene 5 and 1 for scene 6. It
        // decides how far a placement is pulled towards the middle.
        texts->Set("scene", Rows({RowOf<Table::scene>({{"id", "5"}, {"scene_type", "2"}}),
                                  RowOf<Table::scene>({{"id", "6"}, {"scene_type", "1"}})}));
        SceneObject* world = Make("world", Make("scene"));
        Make("a", Make("terrain", world));
        move = world->AddComponent<SceneMove>();
        camera = Make("camera");
        // The height 10 is not a default, so a test can tell that following the player changes x
        // and leaves y alone.
        camera->GetTransform().SetPosition(Vec3{0, 10, -40});
        camera->AddComponent<engine::ui::Camera>()->SetMain(true);
        move->CameraTran = camera;
        player = Make("player", world);
        SceneMainData::OurItemPos->item = player;
        SceneMainData::floorDatas =
            MakeFloors({MakeFloor({-100, 100, 10, 40}, 60), MakeFloor({-100, 100, 70, 100}, 60)});
        SceneMainData::SetOnFloorData(0);
        PathFinding::Instance().Init(false, SceneMainData::floorDatas, player);
        init = &SceneRoleInitPos::Instance();
        init->world = world;
        AllValueData::Instance().rootData = std::make_shared<TreeData::Root>();
    }
    // The placement object and the value data are shared instances. They are emptied here so they
    // do not keep hold of this test's world and player.
    void TearDown() override {
        AllValueData::Instance().rootData = nullptr;
        SceneRoleInitPos::Instance().clear();
        TableCache::Instance().clear();
        PlatformService<tables::TableTextSource>::Reset();
        PlatformService<AssetSource>::Reset();
        SceneMainData::isSetPlayPos = false;
        SceneTest::TearDown();
    }
    Vec2 Placed() const { return SceneMainData::OurItemPos->currentPos; }
    std::shared_ptr<tables::MemoryTableTextSource> texts = std::make_shared<tables::MemoryTableTextSource>();
    std::shared_ptr<MemoryAssetSource> assets = std::make_shared<MemoryAssetSource>();
    SceneMove* move = nullptr;
    SceneObject *camera = nullptr, *player = nullptr;
    SceneRoleInitPos* init = nullptr;
};

TEST_F(StartPosTest, APlacementTurnsTheDrumToThePlayersFloorAndFacesAsAsked) {
    // Angle 85 lies in 70..100, so the floor becomes 1 and the drum turns back by one span of 60
    // degrees. The check below folds -60 and 300 into the same value.
    init->SetFirstPos(Vec2{20, 85}, true, true);
    EXPECT_EQ(Placed(), (Vec2{20, 85}));
    EXPECT_EQ(SceneMainData::FloorIndex(), 1);
    EXPECT_NEAR(player->GetTransform().LocalPosition().x, 20, 1e-4);
    Vec3 e = init->world.Get()->GetTransform().LocalEulerAngles();
    EXPECT_NEAR(std::fmod(e.x + 360, 360), 300, 1e-3) << "one floor's angle back";
    // A point off the ground chooses its floor from the corrected point but is kept as given.
    init->SetFirstPos(Vec2{20, 50}, false, true);
    EXPECT_EQ(Placed(), (Vec2{20, 50}));
    EXPECT_EQ(SceneMainData::FloorIndex(),
              SceneMainData::GetOnFloorIndex(PathFinding::Instance().GetNewEnd(Vec2{20, 50}).y));
}

TEST_F(StartPosTest, TheCameraFollowsThePlayerInsideTheRangeAndStopsAtItsEnd) {
    init->SetFirstPos(Vec2{30, 20}, false, true);
    EXPECT_NEAR(camera->GetTransform().Position().x, player->GetTransform().Position().x, 1e-4);
    EXPECT_NEAR(camera->GetTransform().Position().y, 10, 1e-4);
    EXPECT_EQ(move->CamearPos, camera->GetTransform().Position());
    // The floor reaches to 100 but its camera range ends at 95. A player at 99 is therefore placed
    // as asked, while the camera stays behind at 95.
    init->SetFirstPos(Vec2{99, 20}, false, true);
    EXPECT_NEAR(camera->GetTransform().LocalPosition().x, 95, 1e-4) << "clamped to the floor's camera range";
    EXPECT_EQ(move->CamearPos, camera->GetTransform().Position());
}

TEST_F(StartPosTest, TheGenericEntryPicksTheFirstPendingChoice) {
    auto saved = std::make_shared<TreeData::ScenePosesone>();
    saved->RoleX(-44);
    saved->RoleY(20);
    saved->Dir(1);
    auto local = std::make_shared<TreeData::Local>();
    // Saved positions are looked up by scene name, so the entries below must pass "1002" to reach
    // this one.
    local->ScenePoses()->insert({"1002", saved});
    AllValueData::Instance().rootData->Local(local);

    // The quick-travel target wins and is moved onto the ground.
    SceneMainData::isQuickGotoPos = true;
    // Angle 55 falls in the gap between the floors, 40 to 70, so this target has to be corrected.
    // The portal flag is set as well, to show that quick travel is preferred to it.
    SceneMainData::QuickGotoPos = Vec2{12, 55};
    SceneMainData::IsGotoProtalPos = true;
    int quickDone = 0;
    SceneMainData::QuickGotoPosCall = [&] { ++quickDone; };
    // Uses up the quick-travel flag and clears the portal flag too. That is why the next call,
    // with nothing else changed, falls through to the saved position.
    init->SetFirstPos("1002");
    const Vec2 ground = PathFinding::Instance().GetNewEnd(Vec2{12, 55});
    EXPECT_EQ(Placed(), ground);
    EXPECT_EQ(quickDone, 1);
    EXPECT_FALSE(SceneMainData::isQuickGotoPos);
    EXPECT_FALSE(SceneMainData::IsGotoProtalPos) << "cleared in every case";

    // Then the saved position.
    init->SetFirstPos("1002");
    EXPECT_EQ(Placed(), (Vec2{-44, 20}));
    // Two generic entries in a row both place.
    SceneMainData::OurItemPos->currentPos = Vec2{1, 1};
    init->SetFirstPos("1002");
    EXPECT_EQ(Placed(), (Vec2{-44, 20}));
    // A pending portal arrival is preferred to the saved position.
    SceneMainData::IsGotoProtalPos = true;
    init->SetFirstPos("1002");
    // Checks only that the saved point was not used; where exactly the arrival lands is left open.
    EXPECT_NE(Placed(), (Vec2{-44, 20}));
    EXPECT_FALSE(SceneMainData::IsGotoProtalPos);
}

TEST_F(StartPosTest, AFixedPlacementWinsOverTheGenericEntryOnce) {
    // Takes x and y of the vector as the position and leaves the lock set, so the following entry
    // by name will not move the player.
    init->SetLevelPos(Vec3{-30, 25, 0});
    EXPECT_TRUE(SceneRoleInitPos::isLock());
    EXPECT_EQ(Placed(), (Vec2{-30, 25}));
    SceneMainData::IsGotoProtalPos = true;
    // The lock is spent without placing anything. The pending portal arrival is dropped as well,
    // or it would wrongly take effect in a later entry.
    init->SetFirstPos("1002");
    EXPECT_EQ(Placed(), (Vec2{-30, 25})) << "the level point stands";
    EXPECT_FALSE(SceneRoleInitPos::isLock());
    EXPECT_FALSE(SceneMainData::IsGotoProtalPos);

    // This call depends on oldSceneName; the portal arrival test sets OldName, a separate field.
    // After "Battle" the player stays put and no lock is left.
    SceneMainData::oldSceneName = "Battle";
    init->SetSceneBeginPosZero();
    EXPECT_EQ(Placed(), (Vec2{-30, 25})) << "nothing after a battle";
    EXPECT_FALSE(SceneRoleInitPos::isLock());
    SceneMainData::oldSceneName = "1001";
    init->SetSceneBeginPosZero();
    EXPECT_EQ(Placed(), (Vec2{0, 0}));
    EXPECT_TRUE(SceneRoleInitPos::isLock());
}

TEST_F(StartPosTest, APortalArrivalLocksExceptFromBattleInto1006) {
    struct Case {
        std::string oldName, gotoName;
        bool lockAfter;
    };
    // Both names count. Only the pair "Battle" and "1006" ends unlocked; "Battle" with another
    // target still locks. The player is placed in all three cases.
    for (const Case& c :
         {Case{"1001", "1006", true}, Case{"Battle", "1006", false}, Case{"Battle", "1007", true}}) {
        SceneMainData::isSetPlayPos = false;
        SceneMainData::OldName = c.oldName;
        // A marker position that no placement here produces, so a call that did nothing would be
        // noticed.
        SceneMainData::OurItemPos->currentPos = Vec2{9, 9};
        init->SetProtalPos("1001", c.gotoName);
        EXPECT_EQ(SceneRoleInitPos::isLock(), c.lockAfter) << c.oldName << " " << c.gotoName;
        EXPECT_NE(Placed(), (Vec2{9, 9})) << "placed";
    }
    SceneMainData::OurItemPos->currentPos = Vec2{9, 9};
    // With the flag already set, the arrival keeps the position and spends the lock, as the entry
    // by name does after a fixed placement.
    SceneMainData::isSetPlayPos = true;
    init->SetProtalPos("1001", "1002");
    EXPECT_EQ(Placed(), (Vec2{9, 9}));
    EXPECT_FALSE(SceneRoleInitPos::isLock());
}

TEST_F(StartPosTest, ModifyPullsTowardsTheMiddleByTheScenesKind) {
    struct Case {
        int sceneId;
        float x, placedX;
        bool left;
    };
    // The pull towards zero is 7 for scene 5 and 3 for scene 6: -10 becomes -3, and 10 becomes 7.
    // The expected facing depends on the side of zero, not on the scene.
    for (const Case c :
         {Case{5, -10, -3, true}, Case{6, 10, 7, false}, Case{5, 10, 3, false}, Case{6, -10, -7, true}}) {
        SceneMainData::SceneId = c.sceneId;
        move->SetAniRunRight();
        init->SetFirstPosLock(Vec2{c.x, 20}, !c.left, true, true);
        EXPECT_FLOAT_EQ(Placed().x, c.placedX) << c.sceneId << " " << c.x;
        EXPECT_EQ(SceneMainData::OurItemPos->isLeft, c.left) << c.sceneId << " " << c.x;
        EXPECT_TRUE(SceneRoleInitPos::isLock());
    }
    init->SetFirstPosLock(Vec2{-10, 20}, false, true, false);
    EXPECT_FLOAT_EQ(Placed().x, -10) << "unchanged without Modify";
}

TEST_F(StartPosTest, DebugLinesOnlyWhenAsked) {
    init->SetFirstPos(Vec2{5, 20}, false, false);
    EXPECT_FALSE(log.Contains("SetPos"));
    // The first placement ran without the switch and must have logged nothing; the log is not
    // cleared, so the order of the two halves matters. The lines are written at error level.
    init->isDebug = true;
    init->SetSceneBeginPosZero();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SetPos:0"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SetCameraPos:"));
}

}  // namespace
}  // namespace farsail::testing
