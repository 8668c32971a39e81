/*
 * Checks where a player arrives in a scene, where portals lead, how the player and the story are
 * placed on the drum, and which nodes are shown on which floor. The fixture puts table rows and a
 * serialized scene in memory behind two platform services, and the look-ups of SceneMainData read
 * them from there. The state is largely static, so a case lays its floors before asking for
 * anything that depends on them. TearDown empties the table cache, resets the services and then
 * lets the base fixture restore the blackboard.
 */
#include <gtest/gtest.h>

#include "platform/base/PlatformService.h"

#include "data/generated/TreeData.gen.h"
#include "platform/engine/Renderers.h"
#include "scene/SceneFixture.h"
#include "scene/SceneHigh.h"
#include "scene/SceneMove.h"
#include "scene/SceneRoleInitPos.h"
#include "tables/manager/LookupFixture.h"
#include "tables/rows/TableMenu.gen.h"
#include "util/SerializeHelper1.h"

namespace farsail::testing {
namespace {

using tables::testing::RowOf;
using tables::testing::Rows;

// Layouts and tables in memory for the look-ups that read them.
class SceneLookupTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        PlatformService<tables::TableTextSource>::Install(texts);
        PlatformService<AssetSource>::Install(assets);
        TableCache::Instance().clear();
        // Function 50 names other functions inside its param: the entry x:41:1 leads on to row 41
        // and from there to scene 3001. Row 60 is the target of portal 7.
        texts->Set("fun_event",
                   Rows({RowOf<Table::fun_event>({{"id", "40"}, {"param", "2001"}}),
                         RowOf<Table::fun_event>({{"id", "41"}, {"param", "3001"}}),
                         RowOf<Table::fun_event>({{"id", "50"}, {"param", "a#x:41:1_y:0:2#z:0"}}),
                         RowOf<Table::fun_event>({{"id", "60"}, {"param", "1002"}})}));
        // A positive gotoScene is a fun_event id, so portal 7 ends at 1002. The negative -3 of
        // portal 8 is handed back as it is.
        texts->Set("portal", Rows({RowOf<Table::portal>({{"id", "7"}, {"gotoScene", "60"}}),
                                   RowOf<Table::portal>({{"id", "8"}, {"gotoScene", "-3"}})}));
        texts->Set("system", Rows({RowOf<Table::system>({{"id", "1"}, {"UserInfoTime", "25"}})}));
    }
    void TearDown() override {
        TableCache::Instance().clear();
        PlatformService<tables::TableTextSource>::Reset();
        PlatformService<AssetSource>::Reset();
        SceneRoleInitPos::Instance().clear();
        SceneTest::TearDown();
    }
    // Scene 1001: floors of 60 degrees; NPC 12 on floor 1, NPC 20 with function 50,
    // portals 3 (function 40) and 4 (function 41).
    void StoreTown() {
        SceneCacheData d;
        d.floorDatas = MakeFloors({MakeFloor({0, 100, 10, 40}, 60), MakeFloor({0, 100, 70, 100}, 60)});
        auto npc = [&](int id, std::string prarm, float x, int floor) {
            auto n = std::make_shared<SceneNpcDataCache>();
            n->Id = id;
            n->prarm = std::move(prarm);
            n->pos->x = x;
            n->floorIndex = floor;
            d.npcDatas[id] = n;
        };
        npc(20, "50", 33, 0);
        npc(12, "0", -4, 1);
        auto portal = [&](int id, int funEvent, float x, int floor) {
            auto p = std::make_shared<ScenePortalDataCache>();
            p->Id = id;
            p->funEvent = funEvent;
            p->pos->x = x;
            p->floorIndex = floor;
            d.portalDatas[id] = p;
        };
        portal(3, 40, 70, 1);
        portal(4, 99, 80, 1);  // no fun_event row: skipped
        // Stored last because the scene is turned into bytes here: an NPC or portal added to `d`
        // afterwards would be missing. The asset name ends in the scene id that the look-up is
        // asked for.
        assets->assets["Res/AutoMesh/Auto1/1001"] = SerializeHelper1::FormatInstanceToMemory(d);
    }
    std::shared_ptr<tables::MemoryTableTextSource> texts = std::make_shared<tables::MemoryTableTextSource>();
    std::shared_ptr<MemoryAssetSource> assets = std::make_shared<MemoryAssetSource>();
};

TEST_F(SceneLookupTest, ArrivalStandings) {
    StoreTown();
    SceneMainData::floorDatas =
        MakeFloors({MakeFloor({0, 100, 10, 40}, 60), MakeFloor({0, 100, 70, 100}, 60)});
    SceneMainData::SetOnFloorData(0);
    struct Case {
        std::string from;
        float x, y;
        int dir, floor;
    };
    // The angle follows the floor: floor 0 takes 60 degrees, so an arrival on floor 1 stands at 60
    // and one on floor 0 at 0. For 2001, portal 3 has function 40, whose param is 2001, giving x
    // 70 on floor 1.
    const Case cases[] = {
        {"5000", -4, 60, 1, 1},  // NPC 12, whatever the portals say
        {"2001", 70, 60, 0, 1},  // portal 3
        {"3001", 33, 0, 0, 0},   // NPC 20: function 50 lists 41, which leads to 3001
        {"9999", 0, 0, 0, -1},   // nothing qualifies: a zero record, the floor kept
    };
    for (const Case& c : cases) {
        // Back to floor 0 each time, as a found arrival also switches the current floor. Without
        // this, a floor left by one case could pass for the result of the next.
        SceneMainData::SetOnFloorData(0);
        auto pos = SceneMainData::GetScenePosData(c.from, "1001");
        ASSERT_TRUE(pos) << c.from;
        EXPECT_FLOAT_EQ(pos->RoleX(), c.x) << c.from;
        EXPECT_FLOAT_EQ(pos->RoleY(), c.y) << c.from;
        EXPECT_EQ(pos->Dir(), c.dir) << c.from;
        EXPECT_EQ(SceneMainData::FloorIndex(), c.floor == -1 ? 0 : c.floor) << c.from;
    }

    EXPECT_EQ(SceneMainData::GetScenePosData(), nullptr) << "no start-position camera";
    engine::SceneObject* camera = Make("cam");
    camera->GetTransform().SetPosition({12, 0, 0});
    SceneRoleInitPos::Instance().camTran = camera;
    // The overload without arguments takes the present standing: the camera's x of 12, the angle
    // 20 from currentPos, and 0 for facing left.
    SceneMainData::OurItemPos->currentPos = {3, 20};
    SceneMainData::moveDirX = SceneMainData::MoveDirX::left;
    auto now = SceneMainData::GetScenePosData();
    ASSERT_TRUE(now);
    EXPECT_FLOAT_EQ(now->CamX(), 12);
    EXPECT_FLOAT_EQ(now->RoleY(), 20);
    EXPECT_EQ(now->Dir(), 0);
    // ResetScene does not touch moveDirX, so it is put back by hand.
    SceneMainData::moveDirX = SceneMainData::MoveDirX::idle;
}

TEST_F(SceneLookupTest, PortalScenesSeaNamesAndTheRoleInfoTime) {
    const std::pair<int, int> portals[] = {{0, -1}, {7, 1002}, {8, -3}, {9, -1}};
    for (const auto& [id, want] : portals) {
        log.Clear();
        EXPECT_EQ(SceneMainData::GetProtalSceneId(id), want) << id;
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "含有不存在的portalId9"), id == 9) << id;
    }

    const std::tuple<tableMenu::scene_type, std::string, std::string, std::string> seas[] = {
        {tableMenu::scene_type::Sea, "1011", "idle_1", "run_1"},
        {tableMenu::scene_type::Sea, "1077", "idle", "run"},
        {tableMenu::scene_type::MainCity, "1010", "idle", "run"},
    };
    for (const auto& [type, scene, idle, run] : seas) {
        // Init gets just the floors, so the scene number has to come from the active scene, which
        // must be entered first. Type and number both count: sea 1077 and city 1010 keep the plain
        // names.
        EnterScene(scene);
        SceneMainData::sceneType = type;
        SceneMainData::Init(MakeFloors({MakeFloor({0, 100, 10, 40}, 60)}));
        EXPECT_EQ(SceneMainData::SceneIdleName, idle) << scene;
        EXPECT_EQ(SceneMainData::SceneRunName, run) << scene;
    }
    EXPECT_EQ(SceneMainData::userInfoTime, 25);
}

TEST_F(SceneLookupTest, PlacingThePlayer) {
    SceneMainData::floorDatas =
        MakeFloors({MakeFloor({0, 100, 10, 40}, 60), MakeFloor({0, 100, 70, 100}, 60)});
    SceneHigh::Instance().clear();
    engine::SceneObject* player = Make("player");
    SceneMainData::OurItemPos->item = player;
    engine::SceneObject* drum = Make("drum");
    auto* move = drum->AddComponent<SceneMove>();
    engine::SceneObject* camera = Make("camera");
    camera->GetTransform().SetLocalPosition({1, 2, 3});
    move->CameraTran = camera;

    // The floor is found from the angle: 80 lies in 70 to 100, so floor 1, and later 20 lies in 10
    // to 40, so floor 0. The third argument is the side, 0 for left and 1 for right.
    SceneMainData::SetPlayPos(30, 80, 0);
    EXPECT_EQ(SceneMainData::FloorIndex(), 1);
    EXPECT_EQ(SceneMainData::OnFloorData, SceneMainData::floorDatas->at(1));
    EXPECT_EQ(SceneMainData::moveDirX, SceneMainData::MoveDirX::left);
    EXPECT_TRUE(SceneMainData::OurItemPos->isLeft);
    EXPECT_EQ(SceneMainData::OurItemPos->currentPos, (engine::Vec2{30, 80}));
    EXPECT_FLOAT_EQ(player->GetTransform().LocalPosition().x, 30);
    EXPECT_NEAR(player->GetTransform().LocalEulerAngles().x, 80, 1e-3);
    SceneMainData::SetPlayPos(30, 20, 1);
    EXPECT_EQ(SceneMainData::moveDirX, SceneMainData::MoveDirX::right);
    EXPECT_FALSE(SceneMainData::OurItemPos->isLeft);

    engine::SceneObject* world = Make("world");
    world->GetTransform().SetLocalPosition({0, 7, 9});
    SceneMainData::World = world;
    SceneMainData::isSetPlayPos = false;
    // Floor -1 asks for the floor to be worked out from the angle, and 75 is on floor 1. The three
    // numbers go to the drum's x, its turn about x, and the camera's x.
    SceneMainData::SetStoryPos({15, 75, 40}, -1);
    EXPECT_TRUE(SceneMainData::isSetPlayPos);
    EXPECT_EQ(SceneMainData::FloorIndex(), 1);
    EXPECT_EQ(world->GetTransform().LocalPosition(), (engine::Vec3{15, 7, 0}));
    EXPECT_NEAR(world->GetTransform().LocalEulerAngles().x, 75, 1e-3);
    EXPECT_EQ(camera->GetTransform().LocalPosition(), (engine::Vec3{40, 2, 3}));
    SceneMainData::SetStoryPos({15, 75, 40}, 0);
    EXPECT_EQ(SceneMainData::FloorIndex(), 0) << "a given floor is taken";
    // World is another static that ResetScene leaves alone; it must not point at an object that
    // dies with this case.
    SceneMainData::World = nullptr;

    engine::SceneObject* sorted = Make("sorted");
    auto* group = sorted->AddComponent<engine::SortingGroup>();
    SceneMainData::SetSceneSortingGroup(group, 20);
    EXPECT_EQ(group->sortingOrder, 20);
    // Passes by returning: a null group has to be accepted without a crash.
    SceneMainData::SetSceneSortingGroup(nullptr, 30);
}

TEST_F(SceneLookupTest, FloorActivationAndFloorOnlyNodes) {
    SceneMainData::Init(MakeFloors({MakeFloor({0, 100, 10, 40}, 60), MakeFloor({0, 100, 70, 100}, 60)}));
    SceneMainData::SetOnFloorData(0);
    engine::SceneObject* here = Make("here");
    engine::SceneObject* there = Make("there");
    SceneMainData::AddUIFloorActiveTran(0, here);
    SceneMainData::AddUIFloorActiveTran(1, there);
    EXPECT_TRUE(here->ActiveSelf());
    EXPECT_FALSE(there->ActiveSelf());
    SceneMainData::AddFloor();
    SceneMainData::SetUIAllActive();
    EXPECT_FALSE(here->ActiveSelf());
    EXPECT_TRUE(there->ActiveSelf());

    engine::SceneObject* player = Make("other");
    engine::SceneObject* monster = Make("monster");
    // The last argument sorts the node: 1 is shown or hidden by ShowPeople, 2 by ShowMonster.
    SceneMainData::AddOneSceneTran(1, player, false, "p1", 1);
    SceneMainData::AddOneSceneTran(1, monster, false, "m1", 2);
    // ResetScene leaves both flags true, and inside a scene story floor activation does nothing,
    // so they are cleared before SetAllActive.
    SceneMainData::isEditorTool = false;
    SceneMainData::isInSceneStory = false;
    SceneMainData::ShowPeople = true;
    SceneMainData::ShowMonster = false;
    SceneMainData::SetAllActive(true);  // floors 0 and 1
    EXPECT_TRUE(player->ActiveSelf());
    EXPECT_FALSE(monster->ActiveSelf());
    SceneMainData::isInSceneStory = true;
    SceneMainData::SetFloorActive(1, false);
    EXPECT_TRUE(player->ActiveSelf()) << "no floor activation inside a scene story";
}

}  // namespace
}  // namespace farsail::testing
