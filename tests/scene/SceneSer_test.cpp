// The registry of server-placed objects: refusals, views and their plates, removal and reset,
// and the windows reopened after a battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/FakeClock.h"
#include "common/MemoryBundles.h"
#include "common/Toasts.h"
#include "data/AllValueData.h"
#include "data/generated/TreeData.gen.h"
#include "features/world/ExploreData.h"
#include "features/world/UnionData.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "scene/EnemyMove.h"
#include "scene/ItemPosData.h"
#include "scene/SceneFixture.h"
#include "scene/SceneMove.h"
#include "scene/SceneSer.h"
#include "tables/manager/LookupFixture.h"
#include "tables/manager/TableMgr.h"
#include "ui/EventTriggerListener.h"
#include "ui/Msg.h"
#include "ui/UIManager.h"
#include "util/ColorTool.h"
#include "util/MonoTool.h"

namespace farsail::testing {
namespace {

using engine::SceneObject;
using engine::Vec3;
using tables::testing::RowOf;
using tables::testing::Rows;

// Holds the registry of server objects ready with an empty state, two parents for views and a
// small set of object rows. Clicks and sliders have their own fixtures, which build on this one.
class SceneSerTest : public SceneTest {
protected:
    // The shared tables, the registry and the waiting toasts are emptied before anything is filled
    // in. The two parents are handed over last, once the rows that objects need are in place.
    void SetUp() override {
        SceneTest::SetUp();
        PlatformService<tables::TableTextSource>::Install(texts);
        TableCache::Instance().clear();
        TableMgr::Instance().clear();
        SceneSer::Instance().clear();
        Msg::allNeedShows.clear();
        SceneMainData::isEditorTool = false;
        SceneMainData::SceneId = 3001;
        // The player's level is compared with the lock entries: a lock of 10 lets objects in and
        // 11 keeps them out.
        SceneMainData::OurRoleLv = 10;
        SceneMainData::floorDatas =
            MakeFloors({MakeFloor({-100, 100, 0, 50}, 60), MakeFloor({-100, 100, 60, 110}, 60)});
        SceneMainData::SetOnFloorData(1);
        SceneMainData::OnVotexTrans.clear();
        SceneMainData::scenenearRemoveOne.clear();
        // The types with a prefabname need a picture from a bundle. Types 1 and 13 have none, so
        // rows 10 and 130 can be added without opening one.
        texts->Set("explore_scene_npc_type",
                   Rows({RowOf<Table::explore_scene_npc_type>({{"id", "1"}, {"npc_fight_type", "1"}}),
                         RowOf<Table::explore_scene_npc_type>(
                             {{"id", "4"}, {"npc_fight_type", "3"}, {"prefabname", "ship"}}),
                         RowOf<Table::explore_scene_npc_type>(
                             {{"id", "7"}, {"npc_fight_type", "2"}, {"prefabname", "votex"}}),
                         RowOf<Table::explore_scene_npc_type>({{"id", "13"}}),
                         RowOf<Table::explore_scene_npc_type>({{"id", "17"}, {"prefabname", "stone"}})}));
        // Each row is there for a branch: "101" is a whole number and means a battle, while "+"
        // and "abc" look like values but are not numbers. The empty ones name no battle either.
        Pirate(10, 1, "101", 0, "海怪");
        Pirate(40, 4, "", 7, "海盗船");
        Pirate(70, 7, "+", 3, "漩涡");
        Pirate(130, 13, "", 2, "洞穴");
        Pirate(170, 17, "abc", 1, "矿");
        npcParent = Make("npcs");
        ServerObjectView(npcParent);
        buildParent = Make("builds");
        ServerObjectView(buildParent);
        SceneSer::Instance().SetUpTrf(npcParent, buildParent);
    }
    // Clears the static values that single tests set, such as the war state, the watched type and
    // the ship key. Left behind, they would change what Reset or Init does in the next test.
    void TearDown() override {
        SceneSer::Instance().clear();
        TableMgr::Instance().clear();
        TableCache::Instance().clear();
        Msg::allNeedShows.clear();
        SceneMainData::OnVotexTrans.clear();
        ExploreData::Instance().WatchType = 0;
        UnionData::Instance().curUnionWarState(tableMenu::union_war_time{});
        SceneMainData::battleShipSerKey.clear();
        EventTriggerListener::IsUIChanging = false;
        UIManager::GoingToName.clear();
        PlatformService<tables::TableTextSource>::Reset();
        SceneTest::TearDown();
    }
    // Writes the row straight into the table manager instead of going through the text source. A
    // second call with the same id replaces the earlier row.
    void Pirate(int id, int type, const std::string& npcIds, int lv, const std::string& name) {
        auto row = std::make_shared<Table::explore_pirate>();
        row->id = id;
        row->explore_scene_npc_type = type;
        row->npcIds = npcIds;
        row->Lv = lv;
        row->name(name);
        TableMgr::Instance().NewExplorePirateTab[id] = row;
    }
    // The default point {5, 20} lies on floor 0, whose angles run from 0 to 50. Tests that need
    // floor 1 must pass an angle from 60 to 110.
    static std::shared_ptr<TreeData::MLstone> Record(const std::string& key, int npcId, float x = 5,
                                                     float y = 20) {
        auto one = std::make_shared<TreeData::MLstone>();
        one->Key(key);
        one->NpcId(npcId);
        one->X(x);
        one->Y(y);
        return one;
    }
    static SceneObject* At(SceneObject* root, const char* path) {
        engine::Transform* t = root->GetTransform().Find(path);
        return t ? &t->Owner() : nullptr;
    }
    static std::string Text(SceneObject* root, const char* path) {
        SceneObject* node = At(root, path);
        auto* mesh = node ? node->GetComponent<engine::TextMesh>() : nullptr;
        // The marker tells a missing node or text component apart from a text that is present but
        // empty.
        return mesh ? mesh->text : std::string("<none>");
    }
    // Uses find rather than the index operator, so asking for an unknown key does not create an
    // empty entry in the registry.
    std::shared_ptr<SerNpcData> Registered(const std::string& key) {
        auto& reg = SceneSer::Instance().SerInSceneDatas;
        auto it = reg.find(key);
        return it == reg.end() ? nullptr : it->second;
    }
    std::shared_ptr<tables::MemoryTableTextSource> texts = std::make_shared<tables::MemoryTableTextSource>();
    SceneObject* npcParent = nullptr;
    SceneObject* buildParent = nullptr;
};

TEST_F(SceneSerTest, AddOneRefusals) {
    struct Case {
        const char* name;
        int lock;  // 0: no lock entry
        bool editor;
        bool battleScene;
        bool duplicate;
        bool added;
    };
    // Each case changes one condition against the plain "no lock entry" case, so a refusal can be
    // put down to that condition alone.
    const Case cases[] = {
        {"lock above the player's level", 11, false, false, false, false},
        {"lock at the player's level", 10, false, false, false, true},
        {"no lock entry", 0, false, false, false, true},
        {"editor tool", 0, true, false, false, false},
        {"battle scene", 0, false, true, false, false},
        {"duplicate key", 0, false, false, true, false},
    };
    for (const Case& c : cases) {
        // Must come before the parents are made, since the scene load destroys the objects of the
        // case before. The new parents then have to be handed to the registry again.
        EnterScene(c.battleScene ? "Battle" : "3001");  // a scene load takes the old objects away
        npcParent = Make("npcs");
        ServerObjectView(npcParent);
        buildParent = Make("builds");
        ServerObjectView(buildParent);
        SceneSer::Instance().SetUpTrf(npcParent, buildParent);
        // Starts every case with an empty lock table, so the 11 of the first case cannot refuse
        // the later ones.
        TableMgr::Instance().MoblvLock.emplace();
        // The key is the scene id 3001 followed by 1, and row 10 is of type 1. Zero in the case
        // list means that no entry is written.
        if (c.lock != 0) {
            (*TableMgr::Instance().MoblvLock)["30011"] = c.lock;
        }
        SceneMainData::isEditorTool = c.editor;
        if (c.duplicate) {
            SceneSer::Instance().AddOne(Record("k", 10), {});
        }
        // Counted after the first add of the duplicate case, so the view of that add is not
        // mistaken for one made by the refused second add.
        const std::size_t views = npcParent->GetTransform().ChildCount();
        int called = 0;
        // The callback runs only for an object that was really added, so counting its calls also
        // shows that a refusal stays silent.
        SceneSer::Instance().AddOne(Record("k", 10), [&] { ++called; });
        EXPECT_EQ(called, c.added ? 1 : 0) << c.name;
        // In the duplicate case the key is still found, because the refusal leaves the first
        // record where it was.
        EXPECT_EQ(Registered("k") != nullptr, c.added || c.duplicate) << c.name;
        EXPECT_EQ(npcParent->GetTransform().ChildCount(), views + (c.added ? 1 : 0)) << c.name;
        SceneMainData::isEditorTool = false;
    }
}

TEST_F(SceneSerTest, BattleTestNeedsAWholeNumberAndUnknownRowsAreRefused) {
    // Only a row whose npcIds is a whole number counts as a battle, like "101" here. An unknown
    // row gives false and a log line instead of an error for the caller.
    EXPECT_TRUE(SceneSer::Instance().IsBattleNpc(Record("a", 10)));
    EXPECT_FALSE(SceneSer::Instance().IsBattleNpc(Record("b", 70)));  // a lone sign
    EXPECT_FALSE(SceneSer::Instance().IsBattleNpc(Record("c", 170)));
    EXPECT_FALSE(SceneSer::Instance().IsBattleNpc(Record("d", 999)));
    EXPECT_TRUE(log.Contains("找不到npcId:999"));
    int called = 0;
    // Adding an unknown row logs a different message from the battle test. It also leaves no
    // record behind and never calls back.
    SceneSer::Instance().AddOne(Record("d", 999), [&] { ++called; });
    EXPECT_EQ(called, 0);
    EXPECT_EQ(Registered("d"), nullptr);
    EXPECT_TRUE(log.Contains("找不到探险Id:999"));
}

TEST_F(SceneSerTest, ViewsArePlacedWithTheirPlatesAndClickBoxes) {
    // The table is optional and has to be created before entries can go in. Types 1 and 7 share
    // all values but the size, so differences in the result come from how each kind uses the
    // entry.
    TableMgr::Instance().SceneClickBoxes.emplace();
    (*TableMgr::Instance().SceneClickBoxes)[1] = {{30, 4, 0}, {0, 1, 0}, {2, 2, 2}};
    (*TableMgr::Instance().SceneClickBoxes)[7] = {{30, 4, 0}, {0, 1, 0}, {3, 3, 3}};
    // Opened before the objects are added, because a type with a prefabname is refused while its
    // picture is missing.
    ASSERT_NE(OpenBundle("res/prefab/scene/stone", {TemplateAsset("stone", R"({"name": "stone"})")}),
              nullptr);
    ASSERT_NE(OpenBundle("res/prefab/scene/votex", {TemplateAsset("votex", R"({"name": "votex"})")}),
              nullptr);
    SceneSer::Instance().AddOne(Record("m", 10, 6, 20), {});
    SceneSer::Instance().AddOne(Record("v", 70, -3, 25), {});
    SceneSer::Instance().AddOne(Record("r", 170, 2, 30), {});

    auto monster = Registered("m");
    ASSERT_NE(monster, nullptr);
    SceneObject* mv = monster->item.Get();
    ASSERT_NE(mv, nullptr);
    EXPECT_TRUE(monster->isBattleNpc);
    EXPECT_EQ(mv->Name(), "10");
    // Only the x of the record goes into the local position. The 20 is the angle, which shows up
    // in the floor number instead.
    EXPECT_EQ(mv->GetTransform().LocalPosition(), (Vec3{6, 0, 0}));
    EXPECT_EQ(monster->currentPos.x, 6);
    EXPECT_EQ(monster->Floor, 0);
    // Level 0 is not printed as a number: the plate of this fighting object shows a mark instead.
    EXPECT_EQ(Text(mv, "fontscale/namebg/lv"), "!");  // level 0, fight kind 1
    // The monster takes the size from its click box entry but not the height of 4. The vortex
    // further down takes the height and the tilt of 30 degrees.
    EXPECT_EQ(At(mv, "scale/click")->GetTransform().LocalPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(At(mv, "scale/click")->GetComponent<engine::BoxCollider>()->size, (Vec3{2, 2, 2}));
    EXPECT_EQ(monster->buildName, "海怪");

    auto vortex = Registered("v");
    ASSERT_NE(vortex, nullptr);
    SceneObject* vv = vortex->item.Get();
    EXPECT_FALSE(vortex->isBattleNpc);  // "+" names no battle: a building
    EXPECT_EQ(vv->Layer(), 0);
    // The index operator creates an empty list for a floor without vortices, so the size has to be
    // checked before the first element is read.
    ASSERT_EQ(SceneMainData::OnVotexTrans[vortex->Floor].size(), 1u);
    EXPECT_EQ(SceneMainData::OnVotexTrans[vortex->Floor][0]->serId, "v");
    EXPECT_EQ(At(vv, "scale/click")->GetTransform().LocalPosition(), (Vec3{0, 4, 0}));
    EXPECT_FLOAT_EQ(At(vv, "scale/click")->GetTransform().LocalEulerAngles().x, 30);
    // The level colour depends on the kind of object: yellow for this vortex, red for the ship in
    // the next test.
    EXPECT_EQ(Text(vv, "fontscale/namebg/lv"), ColorTool::ChangeYellow("3"));

    auto resource = Registered("r");
    ASSERT_NE(resource, nullptr);
    EXPECT_FALSE(At(resource->item.Get(), "fontscale")->ActiveSelf());
}

TEST_F(SceneSerTest, ShipPlateIsRedCavePlateMovedOtherFloorHidden) {
    ASSERT_NE(OpenBundle("res/prefab/scene/ship", {TemplateAsset("ship", R"({"name": "ship"})")}), nullptr);
    // Set before the ship is added, since its visibility is decided while it is placed. Angle 80
    // puts the ship on floor 1, away from the player on floor 0.
    SceneMainData::FloorIndex(0);
    SceneSer::Instance().AddOne(Record("s", 40, 1, 80), {});
    auto ship = Registered("s");
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(ship->item.Get(), nullptr);
    EXPECT_EQ(Text(ship->item.Get(), "fontscale/namebg/lv"), ColorTool::ChangeRed("7"));
    EXPECT_EQ(ship->Floor, 1);
    EXPECT_FALSE(ship->item->ActiveSelf());  // the player is on floor 0
    SceneMainData::FloorIndex(1);
    ship->SetFloorTrue();
    EXPECT_TRUE(ship->item->ActiveSelf());
    SceneMainData::FloorIndex(0);
    // SetFloorTrue can show an object but does not hide it when the player is on another floor.
    // Hiding is the work of SetActiveByChangeFloor, so a caller that changes floors needs the
    // second one.
    ship->SetFloorTrue();
    EXPECT_TRUE(ship->item->ActiveSelf());
    ship->SetActiveByChangeFloor();
    EXPECT_FALSE(ship->item->ActiveSelf());

    // Built by hand and not through the registry, so only the effect of SetItem on the plate of
    // type 13 is looked at.
    auto cave = std::make_shared<SerNpcData>(Record("c", 130), false);
    cave->item = ServerObjectView(Make("caves"));
    cave->SetItem(13, true, 0);
    EXPECT_EQ(At(cave->item.Get(), "fontscale")->GetTransform().LocalPosition(), (Vec3{0, -2.5f, -60.5f}));
}

TEST_F(SceneSerTest, BattleNpcsAndShipsGetAWalkerWithTheSeaOrLandArguments) {
    struct Case {
        const char* name;
        tableMenu::scene_type scene;
        int npcId, type;
        bool battle;
        bool walks;
        float rangeX, speed;
        const char* skelPath;  // the walker's skeleton under the view
    } cases[] = {
        {"battle monster at sea", tableMenu::scene_type::Sea, 10, 1, true, true, 1.6f, 1.0f, "scale/spine"},
        {"battle monster on an island", tableMenu::scene_type::Island, 10, 1, true, true, 0.8f, 0.5f,
         "scale/spine"},
        {"ship at sea", tableMenu::scene_type::Sea, 40, 4, false, true, 1.6f, 1.0f, "scale/pic/hull"},
        {"ship on an island", tableMenu::scene_type::Island, 40, 4, false, true, 0.8f, 0.5f,
         "scale/pic/hull"},
        {"vortex", tableMenu::scene_type::Sea, 70, 7, false, false, 0, 0, ""},
        {"resource", tableMenu::scene_type::Sea, 170, 17, false, false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneMainData::sceneType = c.scene;
        // The battle flag is passed in by the case instead of being worked out from the row, which
        // keeps this test apart from the rules of IsBattleNpc.
        auto record = std::make_shared<SerNpcData>(Record("k", c.npcId, 3, 20), c.battle);
        SceneObject* view = ServerObjectView(Make("objects"));
        // The ship's walker takes its skeleton from under "scale/pic", so the view needs a child
        // there. Monsters use "scale/spine" and are not affected by it.
        Make("hull", At(view, "scale/pic"));
        // The view has to be attached before SetItem, which works on it and puts the walker there.
        record->item = view;
        record->SetItem(c.type, true, 0);
        auto* walker = view->GetComponent<EnemyMove>();
        ASSERT_EQ(walker != nullptr, c.walks);
        if (!c.walks)
            continue;
        EXPECT_TRUE(walker->isInit);
        EXPECT_FALSE(walker->isFollowRole);
        EXPECT_EQ(walker->runName, "walk");
        EXPECT_FLOAT_EQ(walker->range.x, c.rangeX);
        EXPECT_FLOAT_EQ(walker->range.y, 0);
        EXPECT_FLOAT_EQ(walker->speed, c.speed);
        EXPECT_EQ(walker->oldPos, (engine::Vec2{3, 20}));
        EXPECT_EQ(walker->skel.Get(), At(view, c.skelPath));
    }
}

TEST_F(SceneSerTest, MissingPictureOrViewDoesNotBlockTheKey) {
    SceneSer::Instance().AddOne(Record("s", 40), {});  // no "ship" picture
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ship存在未开发的图片"));
    // The refused object must not hold its key. Otherwise the second attempt, after the picture
    // has been loaded, would be turned away as a duplicate.
    EXPECT_EQ(Registered("s"), nullptr);
    ASSERT_NE(OpenBundle("res/prefab/scene/ship", {TemplateAsset("ship", R"({"name": "ship"})")}), nullptr);
    int called = 0;
    SceneSer::Instance().AddOne(Record("s", 40), [&] { ++called; });
    EXPECT_EQ(called, 1);

    // A record whose view went away is still removed, and its key can come back.
    SceneSer::Instance().AddOne(Record("m", 10), {});
    ASSERT_NE(Registered("m"), nullptr);
    // Takes the view away behind the registry's back. The record then holds a dead reference, and
    // removal has to cope with it and still free the key.
    engine.DestroyImmediate(Registered("m")->item.Get());
    SceneSer::Instance().RemoveOne("m");
    EXPECT_EQ(Registered("m"), nullptr);
    // The key of the last removed object is kept in shared scene state, where other code can read
    // it.
    EXPECT_EQ(SceneMainData::scenenearRemoveOne, "m");
    SceneSer::Instance().AddOne(Record("m", 10), [&] { ++called; });
    EXPECT_EQ(called, 2);

    // Removing an unknown key is no failure; it only leaves a line in the log.
    SceneSer::Instance().RemoveOne("nobody");
    EXPECT_TRUE(log.Contains("场景上没有key为nobody的怪物"));
}

TEST_F(SceneSerTest, RemovalInTheBattleSceneChangesNothing) {
    SceneSer::Instance().AddOne(Record("m", 10), {});
    // The scene load takes the object's view away, yet the record must still be there after
    // RemoveOne, which does nothing while the battle scene is on.
    EnterScene("Battle");
    SceneSer::Instance().RemoveOne("m");
    EXPECT_NE(Registered("m"), nullptr);
}

TEST_F(SceneSerTest, ResetSkipsTheUnionWarRangeOutsideWarTime) {
    // The ids sit on both sides of each border, so the skipped range is shown to run from 700000
    // to 799999 with both ends included.
    for (int id : {699999, 700000, 799999, 800000}) {
        Pirate(id, 1, "5", 1, "m");
    }
    struct Case {
        int warState;
        std::vector<std::string> kept;
    };
    // Only war state 2 keeps the two ids inside the range. States 0 and 1 drop them, while the ids
    // just outside stay in all three cases.
    const Case cases[] = {
        {0, {"699999", "800000"}}, {1, {"699999", "800000"}}, {2, {"699999", "700000", "799999", "800000"}}};
    for (const Case& c : cases) {
        // An object that is not in the new list. It has to be gone after Reset, which replaces the
        // contents of the registry instead of adding to them.
        SceneSer::Instance().AddOne(Record("old", 10), {});
        UnionData::Instance().curUnionWarState(static_cast<tableMenu::union_war_time>(c.warState));
        std::vector<std::shared_ptr<TreeData::MLstone>> list;
        for (int id : {699999, 700000, 799999, 800000}) {
            list.push_back(Record(Format(id), id));
        }
        SceneSer::Instance().Reset(list);
        std::vector<std::string> keys;
        for (const auto& [key, data] : SceneSer::Instance().SerInSceneDatas) {
            keys.push_back(key);
        }
        EXPECT_EQ(keys, c.kept) << c.warState;
    }
}

TEST_F(SceneSerTest, InitFillsOneRecordPerFrameAndReopensWindows) {
    auto sea = std::make_shared<TreeData::Sea>();
    // Three records are enough to tell filling over several frames from filling at once.
    auto all = std::make_shared<farsail::TreeList<TreeData::MLstone>>();
    all->push_back(Record("a", 10));
    all->push_back(Record("b", 10));
    all->push_back(Record("c", 10));
    sea->MLst(all);
    auto& root = AllValueData::Instance().rootData;
    if (!root) {
        root = std::make_shared<TreeData::Root>();
    }
    if (!root->All()) {
        root->All(std::make_shared<TreeData::All>());
    }
    AllValueData::Instance().rootData->All()->Sea(sea);
    // The ship key and the watched type each ask for a window. Both are set, so the test can also
    // check the order in which they open.
    SceneMainData::battleShipSerKey = "ship1";
    ExploreData::Instance().WatchType = 3;
    // The first record is placed within the call itself; the other two follow one per frame, which
    // gives the sizes 1, 2 and 3 below.
    SceneSer::Instance().Init({}, npcParent, 3001);
    EXPECT_EQ(SceneSer::Instance().SerInSceneDatas.size(), 1u);
    // Both windows open, the ship first.
    std::vector<std::string> opened;
    // Opened windows are read back from the log. A result of 0 from rfind with start 0 means that
    // the line begins with the prefix.
    for (const auto& line : log.Lines()) {
        if (line.message.rfind("跳转界面名字:", 0) == 0) {
            opened.push_back(line.message);
        }
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"跳转界面名字:UIEptShip", "跳转界面名字:UIEptNewMain"}));
    RunFrames(1);
    EXPECT_EQ(SceneSer::Instance().SerInSceneDatas.size(), 2u);
    // Two frames more than needed, to show that the filling stops at three and adds nothing twice.
    RunFrames(3);
    EXPECT_EQ(SceneSer::Instance().SerInSceneDatas.size(), 3u);
    // The value data is a shared instance that this fixture's tear-down leaves alone, so the list
    // has to be taken out here.
    AllValueData::Instance().rootData->All()->Sea(nullptr);
}

TEST_F(SceneSerTest, WalkingToAnUnknownObjectSaysItIsGone) {
    int began = 0;
    // With no such object there is nothing to walk to: the start callback does not run, and the
    // player gets a toast instead.
    SceneSer::Instance().PlayerFindingSerOne("gone", [&](bool) { ++began; }, {}, {});
    EXPECT_EQ(began, 0);
    EXPECT_EQ(WaitingToasts(), std::vector<std::string>{"已消亡!"});
}

TEST_F(SceneSerTest, TestObjectsMoveAlong) {
    // TestAddBattleNpc places objects of this row, which is not part of the common set-up and has
    // to exist first.
    Pirate(10001, 1, "5", 1, "测试");
    SceneSer::Instance().TestAddBattleNpc();
    auto one = Registered("100112");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->currentPos.x, 14);
    EXPECT_EQ(one->currentPos.y, 3);
}

// ------------------------------------------------------------------ clicks and chests

class SerClickTest : public SceneSerTest {
protected:
    // Puts a fresh value tree in place of the old one, which is kept for the tear-down. Branches
    // are created only where the new root lacks them, so those it already has stay untouched.
    void SetUp() override {
        SceneSerTest::SetUp();
        oldRoot = AllValueData::Instance().rootData;
        root = std::make_shared<TreeData::Root>();
        if (!root->All())
            root->All(std::make_shared<TreeData::All>());
        if (!root->All()->Sea())
            root->All()->Sea(std::make_shared<TreeData::Sea>());
        if (!root->Our())
            root->Our(std::make_shared<TreeData::Our>());
        if (!root->Our()->Temp())
            root->Our()->Temp(std::make_shared<TreeData::Temp>());
        if (!root->Our()->Temp1())
            root->Our()->Temp1(std::make_shared<TreeData::Temp1>());
        if (!root->Our()->Temp1()->CaveTemp())
            root->Our()->Temp1()->CaveTemp(std::make_shared<TreeData::CaveTemp>());
        AllValueData::Instance().rootData = root;
        SceneMainData::isPicking = false;
        SceneMainData::isPlayingStoryC = false;
        // A marker value, so a test can tell a click that was ignored from one that cleared or
        // rewrote the key.
        SceneSer::Instance().isSmallClickKey = "old";
    }
    void TearDown() override {
        AllValueData::Instance().rootData = oldRoot;
        SceneMainData::isPicking = false;
        // The chest test lowers this static margin, so it goes back to 20 here for the tests that
        // follow.
        SerNpcData::rewardRetryMargin = 20;
        SceneSerTest::TearDown();
    }
    // A placed object of explore_pirate row `npcId`, clicked through its click object.
    std::shared_ptr<SerNpcData> Place(const std::string& key, int npcId, int type) {
        // The record is not put into the registry; a test that needs it there has to store it
        // itself. The type is also set by hand, because that step of adding is skipped.
        auto data = std::make_shared<SerNpcData>(Record(key, npcId),
                                                 SceneSer::Instance().IsBattleNpc(Record(key, npcId)));
        data->typeId = type;
        data->item = ServerObjectView(Make("holder"));
        data->SetItem(type, true, 0);
        return data;
    }
    // The assertions end only this helper when they fail, not the calling test, which goes on with
    // its own checks.
    static void Click(const std::shared_ptr<SerNpcData>& data) {
        SceneObject* click = At(data->item.Get(), "scale/click");
        ASSERT_NE(click, nullptr);
        auto* listener = EventTriggerListener::Get3D(click);
        ASSERT_TRUE(listener->onClick);
        listener->onClick(click);
    }
    std::vector<std::string> OpenedWindows() const {
        // The log is not cleared here, so the result covers all windows since the log was last
        // emptied. Callers compare sizes or look at the last name.
        std::vector<std::string> opened;
        for (const auto& line : log.Lines()) {
            if (line.message.rfind("跳转界面名字:", 0) == 0) {
                opened.push_back(line.message.substr(std::string("跳转界面名字:").size()));
            }
        }
        return opened;
    }
    std::shared_ptr<TreeData::Root> root, oldRoot;
};

TEST_F(SerClickTest, SmallObjectKeysAfterWonAndLostBattles) {
    Pirate(1003, 10, "7", 3, "小怪");
    Pirate(2002, 2, "8", 2, "大怪");
    auto small = Place("s1", 1003, 10);
    auto big = Place("b1", 2002, 2);
    SceneSer& ser = SceneSer::Instance();

    // While something is being picked up, a click must leave even the remembered key alone.
    SceneMainData::isPicking = true;  // clicks while picking are ignored
    Click(small);
    EXPECT_EQ(ser.isSmallClickKey, "old");
    SceneMainData::isPicking = false;

    Click(small);
    // The key is made of type and level: row 1003 has type 10 and level 3, which gives "10_3".
    EXPECT_EQ(ser.isSmallClickKey, "10_3");
    ser.isDieScenePointKey = "before";
    // A lost battle keeps the earlier value; only a win copies the clicked key over.
    ser.CheckIsOverSmallPoint(false);
    EXPECT_EQ(ser.isDieScenePointKey, "before");
    ser.CheckIsOverSmallPoint(true);
    EXPECT_EQ(ser.isDieScenePointKey, "10_3");

    // A big monster whose record the server dropped: cleared key, removal, no fight.
    ser.SerInSceneDatas["b1"] = big;
    Click(big);
    EXPECT_EQ(ser.isSmallClickKey, "");
    EXPECT_EQ(Registered("b1"), nullptr);
    ASSERT_FALSE(WaitingToasts().empty());
    EXPECT_EQ(WaitingToasts().front(), "怪物已刷新");  // then the energy top-up is asked for
    // Clicking the big monster emptied the click key, but the key of the small object beaten
    // before must survive it.
    EXPECT_EQ(ser.isDieScenePointKey, "10_3");
}

TEST_F(SerClickTest, VortexClicksWriteTheShownRow) {
    Pirate(7100, 7, "", 3, "漩涡");
    Pirate(7999, 7, "9001|9002", 5, "大漩涡");
    Pirate(8100, 8, "", 4, "中漩涡");
    auto entry = std::make_shared<TreeData::MNormalListone>();
    // The key is type and level of the clicked object: row 7100 is of type 7 and level 3. The
    // entry leads to row 7999, whose level 5 and ids are then shown.
    entry->Key("7:3");
    entry->NpcId(7999);
    auto normal = std::make_shared<farsail::TreeList<TreeData::MNormalListone>>();
    normal->push_back(entry);
    root->All()->Sea()->MNormalList(normal);
    ASSERT_NE(OpenBundle("res/prefab/scene/votex", {TemplateAsset("votex", R"({"name": "votex"})")}),
              nullptr);
    struct Case {
        std::string key;
        int npcId, type;
        std::string npcStr, lv;
    };
    // Type 7 shows the values of the row behind the list entry, type 8 those of its own row. The
    // stored id stays that of the clicked object in both cases, 7100 and not 7999.
    const Case cases[] = {{"v7", 7100, 7, "9001|9002", "5"}, {"v8", 8100, 8, "", "4"}};
    for (const Case& c : cases) {
        auto data = Place(c.key, c.npcId, c.type);
        Click(data);
        EXPECT_EQ(SceneMainData::votexNpcStr, c.npcStr) << c.key;
        EXPECT_EQ(SceneMainData::votexLv, c.lv) << c.key;
        EXPECT_EQ(SceneMainData::votexSerId, c.key);
        EXPECT_EQ(SceneMainData::votexId, c.npcId);
    }
    // Without a normal-list entry the object's own row is shown.
    normal->EraseAt(0);
    // A missing list entry is not fatal: the click logs it and falls back to level 3 of the
    // object's own row.
    auto own = Place("v7b", 7100, 7);
    Click(own);
    EXPECT_EQ(SceneMainData::votexLv, "3");
    EXPECT_TRUE(log.Contains("no normal list entry 7:3"));
}

TEST_F(SerClickTest, CaveClickWhileMatchedElsewhere) {
    EnterScene("6001");
    Pirate(1300, 13, "", 1, "洞穴");
    struct Case {
        bool team;
        int chosen;
        std::string caveId;
        bool refused;
    };
    // A click is refused only when the team has a cave id and its chosen cave is not the current
    // scene 6001. Without a team, with the same cave, or with an empty id the window opens.
    const Case cases[] = {
        {false, 0, "", false}, {true, 6002, "c9", true}, {true, 6001, "c9", false}, {true, 6002, "", false}};
    for (const Case& c : cases) {
        root->All()->Team(std::make_shared<TreeData::Team>());
        if (c.team) {
            auto team = std::make_shared<TreeData::MyTeam>();
            team->ChooseCave(c.chosen);
            team->CurCaveId(c.caveId);
            root->All()->Team()->MyTeam(team);
        }
        // An opening window marks the interface as busy. Without resetting this state, the window
        // of one case could keep the next one from opening.
        Msg::allNeedShows.clear();
        EventTriggerListener::IsUIChanging = false;
        UIManager::GoingToName.clear();
        const std::size_t before = OpenedWindows().size();
        auto cave = Place("c", 1300, 13);
        Click(cave);
        const auto toasts = WaitingToasts();
        // The refusal is counted among all waiting toasts, so other messages do not disturb the
        // check.
        EXPECT_EQ(std::count(toasts.begin(), toasts.end(), "匹配中不能进入其它地境!"), c.refused ? 1 : 0)
            << c.chosen << c.caveId;
        EXPECT_EQ(OpenedWindows().size(), before + (c.refused ? 0 : 1)) << c.chosen << c.caveId;
    }
    EXPECT_EQ(OpenedWindows().back(), "UINewCavaStar");
}

TEST_F(SerClickTest, ChestRewardRetriesAndAlwaysClearsTheFlags) {
    auto chest = std::make_shared<SerNpcData>(Record("box", 170), false);
    // The two retries from the wait time and the margin of 2 make 4. Together with the first
    // request, a chest that stays closed is asked for 5 times.
    SceneSer::Instance().SliderWaitTime = 1;  // two retries' worth, plus the margin
    SerNpcData::rewardRetryMargin = 2;
    struct Case {
        const char* name;
        std::vector<int> replies;  // OpenOk of each reply; the last repeats
        bool awards;
        int asks;
        bool taken;
    };
    // The reply 0 asks for another try, while 1, 2 and 3 end the exchange at once. Only 2 tells
    // the player that someone else was faster.
    const Case cases[] = {
        {"not yet, then open with awards", {0, 1}, true, 2, false},
        {"opened by someone else", {2}, false, 1, true},
        {"open without awards", {3}, false, 1, false},
        {"never open", {0}, false, 5, false},
    };
    for (const Case& c : cases) {
        auto awards = std::make_shared<farsail::TreeList<TreeData::Awardsone>>();
        if (c.awards) {
            awards->push_back(std::make_shared<TreeData::Awardsone>());
        }
        root->Our()->Temp()->Awards(awards);
        Msg::allNeedShows.clear();
        SceneMainData::isPicking = true;
        int asks = 0;
        chest->GetBuildingReward([&](std::function<void()> reply, const std::vector<std::int32_t>& keys) {
            EXPECT_TRUE(keys.empty());
            // The key of the chest has to be in the value tree before the request goes out,
            // because the request itself carries an empty list.
            EXPECT_EQ(root->Our()->Temp()->StrId(), "box");
            // Stays on the last reply once the list is used up, so {0} stands for a chest that
            // never opens.
            const std::size_t at = std::min<std::size_t>(asks, c.replies.size() - 1);
            root->Our()->Temp1()->CaveTemp()->OpenOk(c.replies[at]);
            // Counted before the reply runs, so a request started from within it would already get
            // the next answer.
            ++asks;
            reply();
        });
        // Long enough for the last retry in the longest case, so the picking flag can be checked
        // with nothing left to wait for.
        RunFor(4);
        EXPECT_EQ(asks, c.asks) << c.name;
        // Holds for all four endings, including the one that gives up. A flag left set would make
        // later clicks on scene objects go unanswered.
        EXPECT_FALSE(SceneMainData::isPicking) << c.name;
        EXPECT_EQ(WaitingToasts() == std::vector<std::string>{"宝箱已被别人打开!"}, c.taken) << c.name;
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "chest reward: still not open after 4 retries"));
}

TEST_F(SerClickTest, AChestReleasedBeforeItsRetryClearsTheFlags) {
    // The search flag lives on the mover, so one has to exist for this test; the picking flag is
    // static and needs no object.
    SceneMove* move = Make("world")->AddComponent<SceneMove>();
    auto chest = std::make_shared<SerNpcData>(Record("box", 170), false);
    SceneMainData::isPicking = true;
    move->InSearch = true;
    int asks = 0;
    chest->GetBuildingReward([&](std::function<void()> reply, const std::vector<std::int32_t>&) {
        root->Our()->Temp1()->CaveTemp()->OpenOk(0);  // time not up
        ++asks;
        reply();
    });
    ASSERT_EQ(asks, 1);
    EXPECT_TRUE(SceneMainData::isPicking) << "waiting for the retry";
    // Drops the test's reference while a retry is still due. The retry must not ask again, but it
    // has to clear both flags, as nobody else would do it.
    chest.reset();  // the record goes with its object before the retry
    RunFor(1);
    EXPECT_EQ(asks, 1);
    EXPECT_FALSE(SceneMainData::isPicking);
    EXPECT_FALSE(move->InSearch);
}

// ------------------------------------------------------------------ sliders

class SliderTest : public SceneSerTest {
protected:
    // A time in whole seconds. The clock counts milliseconds, hence the factor of 1000 wherever it
    // is set.
    static constexpr std::int64_t kNow = 1700000000;
    // Builds a hidden slider as a template, which is cloned for each wait. Its text already says
    // opening, so the wording for collecting can only come from the code under test.
    void SetUp() override {
        SceneSerTest::SetUp();
        move = Make("world")->AddComponent<SceneMove>();
        SceneObject* holder = Make("SliderParent");
        holder->AddComponent<engine::ui::RectTransform>();
        SceneObject* one = Make("slider", holder);
        Make("text", one)->AddComponent<engine::ui::Text>()->SetText("打开中...");
        Make("time", one)->AddComponent<engine::ui::Text>();
        Make("fg", one)->AddComponent<engine::ui::Image>();
        one->SetActive(false);
        SceneSer::Instance().SliderParent = holder;
        SceneSer::Instance().SliderOne = one;
    }
    // Advances the device clock 16 ms with each frame.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The clock moves before the frame, so the frame already sees the new time. In the
            // other order the slider would lag one step behind.
            clock.AdvanceMs(16);
            RunFrames(1);
        }
    }
    static std::string Label(SceneObject* slider, const char* child) {
        return At(slider, child)->GetComponent<engine::ui::Text>()->GetText();
    }
    // The running clone: the last child of the holder.
    SceneObject* Running() const {
        engine::Transform& t = SceneSer::Instance().SliderParent->GetTransform();
        // The template is a child of the holder too, so a count of 1 means that no slider is
        // running and gives null.
        return t.ChildCount() > 1 ? &t.Child(static_cast<int>(t.ChildCount()) - 1)->Owner() : nullptr;
    }
    FakeClock clock{kNow * 1000};
    SceneMove* move = nullptr;
};

TEST_F(SliderTest, CollectingSliderByKind) {
    struct Case {
        std::string kind;
        int seconds;
        std::string text;
    };
    const Case cases[] = {{"collect", 10, "采集中..."}, {"search", 5, "打开中..."}};
    for (const Case& c : cases) {
        // The case before left the clock at a broken second. Starting on a whole one keeps the
        // shown time and the number of frames exact.
        clock.SetMs(kNow * 1000);  // on a whole server second: the end time is one
        auto who = std::make_shared<ItemPosData>();
        who->child = Make("body");
        int done = 0;
        SceneSer::Instance().AddOurSlider(
            who, [&] { ++done; }, c.kind);
        SceneObject* slider = Running();
        ASSERT_NE(slider, nullptr) << c.kind;
        EXPECT_TRUE(slider->ActiveSelf());
        EXPECT_EQ(Label(slider, "text"), c.text) << c.kind;
        EXPECT_TRUE(move->InSearch);
        EXPECT_EQ(
            SceneSer::Instance().SliderParent->GetComponent<engine::ui::RectTransform>()->AnchoredPosition(),
            (engine::Vec2{0, 35}));
        // 125 frames of 16 ms make 2000 ms. The bar then stands at 2 of 10, or 0.2, when
        // collecting, and at 2 of 5, or 0.4, when searching.
        Run(125);  // two seconds in
        EXPECT_EQ(Label(slider, "time"), "2s") << c.kind;
        EXPECT_NEAR(At(slider, "fg")->GetComponent<engine::ui::Image>()->FillAmount(), 2.0f / c.seconds,
                    0.01f);
        EXPECT_EQ(done, 0);
        // Covers the remaining time: 8000 / 16 = 500 frames when collecting, and 3000 / 16 = 187
        // when searching, where the division drops a half. The 10 extra frames make up for that
        // and let the slider finish.
        Run((c.seconds - 2) * 1000 / 16 + 10);
        EXPECT_EQ(done, 1) << c.kind;
        EXPECT_FALSE(move->InSearch) << c.kind;
        // The clone has to be gone, or the next case would pick up the old slider as the last
        // child.
        EXPECT_EQ(Running(), nullptr) << c.kind;
    }
}

TEST_F(SliderTest, ChestSliderEndsWhenItsObjectGoesAway) {
    SceneSer::Instance().SliderWaitTime = 6;
    auto chest = std::make_shared<SerNpcData>(Record("box", 170), false);
    chest->item = ServerObjectView(Make("chest"));
    int done = 0;
    // The end is given as a point in time in seconds, not as a length, so it has to match the
    // clock of the fixture.
    chest->PickOne(static_cast<std::int32_t>(kNow + 6), [&] { ++done; });
    ASSERT_NE(chest->slider.Get(), nullptr);
    EXPECT_EQ(Label(chest->slider.Get(), "text"), "打开中...");  // only a 10 s wait says collecting
    Run(30);
    EXPECT_TRUE(move->InSearch);
    // Removes only a part of the view, not the object itself. That is enough to end the wait
    // early, and the callback still runs so that the caller is not left hanging.
    engine.DestroyImmediate(At(chest->item.Get(), "scale/pic"));
    Run(2);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(chest->slider.Get(), nullptr);
    EXPECT_FALSE(move->InSearch);
    // 600 frames are 9.6 seconds, well past the planned end after 6. The callback must not come a
    // second time then.
    Run(600);
    EXPECT_EQ(done, 1);

    // A record without a view: the callback at once.
    auto bare = std::make_shared<SerNpcData>(Record("bare", 170), false);
    // With no view there is nothing to wait on, so no frame has to pass before the count goes up.
    bare->PickOne(static_cast<std::int32_t>(kNow + 6), [&] { ++done; });
    EXPECT_EQ(done, 2);

    // Stopped picking: the slider goes, the callback never runs.
    auto other = std::make_shared<SerNpcData>(Record("other", 170), false);
    other->item = ServerObjectView(Make("chest2"));
    // The end lies a minute ahead, so nothing in the few frames below can finish the wait by time.
    other->PickOne(static_cast<std::int32_t>(kNow + 60), [&] { ++done; });
    ASSERT_NE(other->slider.Get(), nullptr);
    other->StopPicking();
    Run(2);
    EXPECT_EQ(other->slider.Get(), nullptr);
    // Losing the view ended the first wait with a callback. After StopPicking the same event must
    // have no effect, and the count stays at 2.
    engine.DestroyImmediate(other->item.Get());
    Run(2);
    EXPECT_EQ(done, 2);
}

}  // namespace
}  // namespace farsail::testing
