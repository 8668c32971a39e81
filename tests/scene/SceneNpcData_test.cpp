/*
 * Exercises SceneNpcData from table lookup through view binding, clicks, talk, walking and story
 * placement to copying. A test builds a record with Npc, binds it to a view through Init (Bound
 * does both), changes some state and then checks the record, its view and the click records
 * collected in the fixture. Much of the state is static, in SceneMainData, MainStoyrMgr, TableMgr,
 * UIManager and the stopped-walker slot, so it outlives a test and the fixtures set it before and
 * clear it after. The second fixture adds a player with a view and starts PathFinding, so pointer
 * clicks can lead to real walks. Values that Init fills from the tables must be overridden after
 * it, not before.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/MemoryBundles.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/skeleton/Skeleton.h"
#include "scene/NpcSceneMove.h"
#include "scene/PathFinding.h"
#include "scene/SceneData.h"
#include "scene/SceneFixture.h"
#include "scene/SceneMove.h"
#include "tables/manager/LookupFixture.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "tables/rows/TableMenu.gen.h"
#include "triggers/MainStoyrMgr.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIComponentTypes.h"
#include "ui/UIManager.h"
#include "util/MonoTool.h"

namespace farsail::testing {
namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using skeleton::SkeletonAnimation;
using skeleton::SkeletonDataAsset;
using tables::testing::RowOf;
using tables::testing::Rows;

// Three floors of 60 degrees (angles 5..40, 65..100, 125..160; x -100..100), the
// tables of a few NPCs, a player standing on floor 0.
class NpcTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        SceneMainData::IsUseEditorTool = false;
        SceneMainData::isEditorTool = false;
        SceneMainData::isInSceneStory = false;
        SceneMainData::isPvpOpen = false;
        SceneMainData::OnRolePointUp = nullptr;
        PlatformService<tables::TableTextSource>::Install(texts);
        // Cleared once the new text source is installed, so rows cached from other texts cannot
        // answer for the ids below. TearDown clears it again before it takes the source away.
        TableCache::Instance().clear();
        // The three rows take different paths. Row 5 has one event, a talk, a direction and scale
        // 2. Row 6 has a piped event list, an AI that is not a number, a hidden plate and event
        // icon 4. Row 7 leaves out talk, dir and showEvent, so it shows what absent columns give.
        texts->Set("npc", Rows({RowOf<Table::npc>({{"id", "5"},
                                                   {"npc_event", "7"},
                                                   {"talk", "hello"},
                                                   {"AI", "3"},
                                                   {"spinepath", "140001"},
                                                   {"name", "Ann"},
                                                   {"dir", "2"},
                                                   {"scale", "2"},
                                                   {"show", "1"},
                                                   {"walk", "1"},
                                                   {"showEvent", "0"}}),
                                RowOf<Table::npc>({{"id", "6"},
                                                   {"npc_event", "8|9|10"},
                                                   {"AI", "x"},
                                                   {"scale", "1"},
                                                   {"spinepath", "140002"},
                                                   {"name", "Bo"},
                                                   {"show", "0"},
                                                   {"walk", "0"},
                                                   {"showEvent", "4"}}),
                                RowOf<Table::npc>({{"id", "7"},
                                                   {"npc_event", "12"},
                                                   {"scale", "1"},
                                                   {"show", "1"},
                                                   {"walk", "1"},
                                                   {"spinepath", "140003"},
                                                   {"name", "Cy"},
                                                   {"AI", "0"}})}));
        // Hero 100 and monster 500 have no npc row. They are known by these entries alone, which
        // is enough for SetById to show their name plate.
        texts->Set("hero", Rows({RowOf<Table::hero>({{"id", "100"}, {"name", "Hero"}})}));
        // Event 7 exists but names no animation, event 8 names one. Event 12 of NPC 7 has no row
        // here at all.
        texts->Set("fun_event", Rows({RowOf<Table::fun_event>({{"id", "7"}, {"ani", ""}}),
                                      RowOf<Table::fun_event>({{"id", "8"}, {"ani", "dance"}})}));
        // The name map has to exist before the entry can be written through it. TearDown resets
        // it, so monster 500 does not stay behind for other tests.
        TableMgr::Instance().MonsterNames.emplace();
        TableMgr::Instance().MonsterNames->insert_or_assign(500, "Shark");
        floors = MakeFloors({MakeFloor({-100, 100, 5, 40}, 60), MakeFloor({-100, 100, 65, 100}, 60),
                             MakeFloor({-100, 100, 125, 160}, 60)});
        // The same floors are given both directly and through sceneData. The test of a point on no
        // floor therefore has to clear both places.
        SceneMainData::floorDatas = floors;
        SceneMainData::sceneData = std::make_shared<SceneData>();
        SceneMainData::sceneData->floorDatas = floors;
        SceneMainData::SetOnFloorData(0);
        // Positions on the drum are x along it and an angle as y. Angle 20 lies in 5..40, the
        // range of floor 0, which matches the floor set in the line before.
        SceneMainData::OurItemPos->currentPos = Vec2{0, 20};
        MainStoyrMgr::Instance().StoryMovingNpcs.clear();
        MainStoyrMgr::Instance().StoryTalkDeleAction = nullptr;
        // A fixed seed makes random choices the same in each run. The piped talk test seeds again
        // for itself.
        engine.Random().Seed(3);
    }
    void TearDown() override {
        // The static slot may still hold a walker of the test that has just ended, so it is
        // emptied before the base fixture tears down.
        SceneNpcData::OnenemyMove = nullptr;
        SceneMainData::OnRolePointUp = nullptr;
        SceneMainData::sceneData = nullptr;
        SceneMainData::isPvpOpen = false;
        MainStoyrMgr::Instance().StoryMovingNpcs.clear();
        MainStoyrMgr::Instance().StoryTalkDeleAction = nullptr;
        TableMgr::Instance().MonsterNames.reset();
        TableCache::Instance().clear();
        PlatformService<tables::TableTextSource>::Reset();
        SceneTest::TearDown();
    }
    // The NPC view template: "scale" with "spine" (figure with idle, walk, sleep and
    // dance at scale `spineScale`) and its "top", "fontscale/namebg/name", "click", "task".
    SceneObject* View(Vec3 spineScale = Vec3{1, 1, 1}) {
        SceneObject* node = Make("npc");
        SceneObject* scale = Make("scale", node);
        SceneObject* spine = Make("spine", scale);
        spine->GetTransform().SetLocalScale(spineScale);
        // The head point is at height 3 and the plate below starts at height 2, so a plate that
        // Init failed to move would not pass the position check.
        Make("top", spine)->GetTransform().SetLocalPosition(Vec3{0, 3, 0});
        SceneObject* font = Make("fontscale", scale);
        font->GetTransform().SetLocalPosition(Vec3{0, 2, 0});
        // The inner call makes the plate background under the font node, and the outer one puts
        // the text node below that background.
        Make("name", Make("namebg", font))->AddComponent<engine::TextMesh>();
        Make("click", scale);
        Make("task", scale);
        auto* data = engine::NewAsset<SkeletonDataAsset>("npc_SkeletonData");
        data->skins = {"default"};
        data->bones = {{"root", -1, 0, 0, 0, 1, 1}};
        data->animations = {{"idle", 1.0f, {}}, {"walk", 1.0f, {}}, {"sleep", 1.0f, {}}, {"dance", 1.0f, {}}};
        auto* anim = spine->AddComponent<SkeletonAnimation>();
        // The data is assigned before Initialize, which needs it to build the animation state that
        // Playing reads.
        anim->skeletonDataAsset = data;
        anim->Initialize(false);
        return node;
    }
    // A record of the layout at (x, angle) bound to a fresh view.
    std::shared_ptr<SceneNpcData> Npc(std::int32_t id, Vec2 at = {0, 20}, Vec3 spineScale = Vec3{1, 1, 1}) {
        auto npc = std::make_shared<SceneNpcData>();
        // Only the layout side is filled here. The table values come in through Init, which the
        // caller runs when its own overrides are in place.
        npc->Id = id;
        npc->scale = 1;
        // Negative on purpose of the range tests: AddMove turns it into a walking range of 6,
        // while the editor marker and the copy keep -6.
        npc->rangX = -6;
        *npc->pos = Vector3Asset{at.x, 0, 0.5f};
        *npc->rota = Vector3Asset{at.y, 0, 0};
        npc->tran = View(spineScale);
        return npc;
    }
    // The receiver appends to clicks, so a test can tell whether, when and with what a click was
    // answered. It captures the fixture, which outlives the records local to a test body. A floor
    // argument of -1 leaves the floor to be worked out from the angle.
    std::shared_ptr<SceneNpcData> Bound(std::int32_t id, Vec2 at = {0, 20}) {
        std::shared_ptr<SceneNpcData> npc = Npc(id, at);
        npc->Init([this](std::shared_ptr<ClickPram> c) { clicks.push_back(c); }, -1, "");
        return npc;
    }
    // Gives null for a path that is not there. Callers that dereference the result at once rely on
    // the nodes View makes.
    static SceneObject* Child(const SceneNpcData& npc, const char* path) {
        engine::Transform* t = npc.tran->GetTransform().Find(path);
        return t != nullptr ? &t->Owner() : nullptr;
    }
    // Looks at track 0 only and gives an empty string when nothing plays there.
    static std::string Playing(const SceneNpcData& npc) {
        auto* anim = Child(npc, "scale/spine")->GetComponent<SkeletonAnimation>();
        auto entry = anim->State()->GetCurrent(0);
        return entry ? entry->AnimationName() : "";
    }
    // Compares views, not ids, so two records with the same id stay apart. The lookup uses find
    // because indexing would add an empty list for a floor that has none.
    static bool Registered(std::int32_t floor, const SceneNpcData& npc) {
        auto list = SceneMainData::OnSceneTrans.find(floor);
        if (list == SceneMainData::OnSceneTrans.end())
            return false;
        for (const auto& item : list->second) {
            if (item && item->Tran == npc.tran)
                return true;
        }
        return false;
    }

    // GoogleTest builds a new fixture object for each test, so the texts, floors and clicks below
    // never carry over from one test to the next.
    std::shared_ptr<tables::MemoryTableTextSource> texts = std::make_shared<tables::MemoryTableTextSource>();
    Floors floors;
    std::vector<std::shared_ptr<ClickPram>> clicks;
};

// Each record starts with the same layout values, all different from the table's, so a kept value
// cannot be taken for a filled one. An npc row overwrites them even with nothing: row 6 has no
// talk and ends with an empty one, and its AI "x" ends as 0. For the hero, the monster and the
// unknown id the layout stays, and only the showing of the name differs.
TEST_F(NpcTest, SetByIdFillsFromTheTableOrKeepsTheLayout) {
    struct Case {
        std::int32_t id;
        std::string prarm, talk, skelPath, name;
        std::int32_t aiId;
        bool isLeft, walk, showName;
        std::vector<std::int32_t> events;  // empty: not set
    };
    const Case cases[] = {
        {5, "7", "hello", "140001", "Ann", 3, true, true, true, {}},
        {6, "8", "", "140002", "Bo", 0, false, false, false, {8, 9, 10}},
        {100, "layout", "layout talk", "900", "layout name", 4, false, false, true, {}},   // a hero
        {500, "layout", "layout talk", "900", "layout name", 4, false, false, true, {}},   // a monster
        {999, "layout", "layout talk", "900", "layout name", 4, false, false, false, {}},  // nothing known
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SceneNpcData npc;
        npc.prarm = "layout";
        npc.npcTalk = "layout talk";
        npc.skelPath = "900";
        npc.name = "layout name";
        npc.aiId = 4;
        npc.SetById(c.id);
        EXPECT_EQ(npc.Id, c.id);
        EXPECT_EQ(npc.prarm, c.prarm);
        EXPECT_EQ(npc.npcTalk, c.talk);
        EXPECT_EQ(npc.skelPath, c.skelPath);
        EXPECT_EQ(npc.name, c.name);
        EXPECT_EQ(npc.aiId, c.aiId);
        EXPECT_EQ(npc.isLeft, c.isLeft);
        EXPECT_EQ(npc.isHaveWalk, c.walk);
        EXPECT_EQ(npc.isShowName, c.showName);
        // A single event goes to prarm alone and leaves the list null. With "8|9|10" prarm takes
        // the first piece, "8", and the list holds all three numbers.
        if (c.events.empty()) {
            EXPECT_EQ(npc.eventIds, nullptr);
        } else {
            ASSERT_NE(npc.eventIds, nullptr);
            EXPECT_EQ(*npc.eventIds, c.events);
        }
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'x'")) << "a non-decimal AI is logged";
    // Row 5 has walk 1, so only needWalk can be what turns the walking off.
    SceneNpcData still;
    still.needWalk = false;
    still.SetById(5);
    EXPECT_FALSE(still.isHaveWalk) << "the scripts keep a walking NPC still";
}

// Row 5 with a mirrored figure shows the derived values. The spine scale (-1.5, 1.5, 1) times 2
// gives (-3, 3, 2); scaleVec takes it with x positive, scaleVecDif with x negative. The angle 350
// becomes 350 - 360 = -10 in currentPos, and the z of 0.5 is carried over.
TEST_F(NpcTest, InitBindsTheViewRegistersItAndDerivesThePosition) {
    std::shared_ptr<SceneNpcData> npc = Npc(5, Vec2{12, 350}, Vec3{-1.5f, 1.5f, 1});
    npc->Init(nullptr, -1, "cond");
    EXPECT_EQ(npc->conditon, "cond");
    EXPECT_EQ(npc->scaleVec, (Vec3{3, 3, 2})) << "the table scale 2 multiplied in, x made positive";
    EXPECT_EQ(npc->scaleVecDif, (Vec3{-3, 3, 2}));
    EXPECT_EQ(Child(*npc, "scale/spine")->GetTransform().LocalScale(), npc->scaleVec) << "dir 2 faces left";
    EXPECT_EQ(npc->currentPos, (Vec3{12, -10, 0.5f})) << "an angle above 300 less 360";
    EXPECT_EQ(npc->oldPos, (Vec2{12, -10}));
    // The floor is looked up with the raw angle 350, not with the -10 stored in currentPos.
    EXPECT_EQ(npc->floorIndex, SceneMainData::GetRealOnFloorIndex(350, 0));
    EXPECT_EQ(npc->oldFloor, npc->floorIndex);
    EXPECT_TRUE(Registered(npc->floorIndex, *npc));
    EXPECT_TRUE(Child(*npc, "scale/fontscale/namebg")->ActiveSelf());
    EXPECT_EQ(Child(*npc, "scale/fontscale/namebg/name")->GetComponent<engine::TextMesh>()->text, "Ann");
    EXPECT_EQ(npc->onName, "Ann");
    EXPECT_EQ(npc->onSkelId, 140001);
    npc->SetNamePos();  // Init places the plate before it turns the view
    // Compared in world space, because the plate hangs under the scale node and the head point
    // under the spine, whose own scale would distort a comparison of local heights.
    EXPECT_NEAR(Child(*npc, "scale/fontscale")->GetTransform().Position().y,
                Child(*npc, "scale/spine/top")->GetTransform().Position().y - 0.2f, 1e-4);
    EXPECT_NE(Child(*npc, "scale/click")->GetComponent<EventTriggerListener>(), nullptr);
    EXPECT_EQ(npc->onEventId, 7);
    EXPECT_NE(npc->enemyMove.Get(), nullptr) << "event 7 has no animation: the NPC walks";

    npc->isSetCurrentPos = true;
    // With the flag set, InitCurrentPos must ignore this change of pos and leave currentPos at 12.
    npc->pos->x = 99;
    npc->InitCurrentPos();
    EXPECT_FLOAT_EQ(npc->currentPos.x, 12) << "derived once";
}

TEST_F(NpcTest, ThePlateFollowsTheTableAndNpcThreeHasNone) {
    std::shared_ptr<SceneNpcData> hidden = Bound(6);
    EXPECT_FALSE(Child(*hidden, "scale/fontscale/namebg")->ActiveSelf()) << "show 0";
    // Id 3 has no row, so the name given here is still there when Init runs. The plate is hidden
    // and the text is not even written.
    std::shared_ptr<SceneNpcData> three = Npc(3);
    three->name = "Three";
    three->Init(nullptr, 0, "");
    EXPECT_FALSE(Child(*three, "scale/fontscale/namebg")->ActiveSelf());
    EXPECT_EQ(Child(*three, "scale/fontscale/namebg/name")->GetComponent<engine::TextMesh>()->text, "");
    // A hero id turns the plate on, so here only the empty name can be what hides it.
    std::shared_ptr<SceneNpcData> hero = Npc(100);
    hero->name = "";
    hero->Init(nullptr, 0, "");
    EXPECT_FALSE(Child(*hero, "scale/fontscale/namebg")->ActiveSelf()) << "an empty name hides the plate";
}

// For ids 0 and -2 Init switches the view off and stops short of the rest: no click listener, no
// stored receiver, no walker and no entry in the floor's list.
TEST_F(NpcTest, AnIdBelowOneIsHiddenOutsideTheEditor) {
    for (std::int32_t id : {0, -2}) {
        SCOPED_TRACE(id);
        std::shared_ptr<SceneNpcData> npc = Npc(id);
        // Asks for a walker, so that its absence below comes from the id and not from a record
        // that would stand still anyway.
        npc->isHaveWalk = true;
        npc->Init([this](std::shared_ptr<ClickPram> c) { clicks.push_back(c); }, 0, "");
        EXPECT_FALSE(npc->tran->ActiveSelf());
        EXPECT_EQ(Child(*npc, "scale/click")->GetComponent<EventTriggerListener>(), nullptr);
        EXPECT_FALSE(npc->OutClick);
        EXPECT_EQ(npc->tran->GetComponent<NpcSceneMove>(), nullptr);
        EXPECT_FALSE(Registered(0, *npc));
    }
    // With the editor flag on, the same id 0 stays visible and gets its click listener.
    SceneMainData::IsUseEditorTool = true;
    std::shared_ptr<SceneNpcData> editing = Npc(0);
    editing->Init(nullptr, 0, "");
    EXPECT_TRUE(editing->tran->ActiveSelf());
    EXPECT_NE(Child(*editing, "scale/click")->GetComponent<EventTriggerListener>(), nullptr);
}

// Moves one NPC between event 7, without animation, and event 8, which plays "dance". Both share
// the one walker: an animation disables it, and it is not removed.
TEST_F(NpcTest, AFunctionEventPlaysItsAnimationOrLetsTheNpcWalk) {
    std::shared_ptr<SceneNpcData> npc = Bound(5);
    NpcSceneMove* walker = npc->enemyMove.Get();
    ASSERT_NE(walker, nullptr);
    EXPECT_TRUE(walker->Enabled());
    npc->ReInitNpcByCondition(8);
    EXPECT_EQ(npc->onEventId, 8);
    EXPECT_FALSE(walker->Enabled()) << "an event animation stops the walker";
    EXPECT_EQ(Playing(*npc), "dance");
    // Switched on by hand so that a second run of event 8 would show, since it would switch the
    // walker off again.
    walker->SetEnabled(true);
    npc->ReInitNpcByCondition(8);
    EXPECT_TRUE(walker->Enabled()) << "the same event is not applied again";
    npc->ReInitNpcByCondition(7);
    // The walker was already on, so this shows that event 7 leaves it running, not that it starts
    // a stopped one.
    EXPECT_TRUE(walker->Enabled());
    EXPECT_EQ(npc->tran->GetComponents<NpcSceneMove>().size(), 1u) << "the walker is reused";

    std::shared_ptr<SceneNpcData> kept = Npc(5);
    // Must be set before Init, because Init is what adds the walker for event 7.
    kept->dontAddMove = true;
    kept->Init(nullptr, -1, "");
    EXPECT_EQ(kept->tran->GetComponent<NpcSceneMove>(), nullptr) << "dontAddMove";
}

// The mode decides what AddMove leaves on the view: a marker node in the editor, nothing in a
// scene story, otherwise a walker. Its speed limits are half and one and a half times a base
// speed: 0.5 to 1.5 at sea, 0.25 to 0.75 on land.
TEST_F(NpcTest, AddMoveByMode) {
    struct Case {
        const char* name;
        bool editor, story;
        tableMenu::scene_type type;
        bool walker, marker;
        float speed;
    };
    const Case cases[] = {
        {"editor: a range marker", true, false, tableMenu::scene_type{}, false, true, 0},
        {"at sea", false, false, tableMenu::scene_type::Sea, true, false, 1.0f},
        {"on land", false, false, tableMenu::scene_type{}, true, false, 0.5f},
        {"in a scene story", false, true, tableMenu::scene_type{}, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode is set before the record is made, since both Init and AddMove act under it.
        SceneMainData::IsUseEditorTool = c.editor;
        SceneMainData::isInSceneStory = c.story;
        SceneMainData::sceneType = c.type;
        std::shared_ptr<SceneNpcData> npc = Npc(7);
        npc->Init(nullptr, 0, "");
        npc->isHaveWalk = true;
        npc->AddMove();
        auto* walker = npc->tran->GetComponent<NpcSceneMove>();
        EXPECT_EQ(walker != nullptr, c.walker);
        engine::Transform* marker = npc->tran->GetTransform().Find("scale/pos");
        EXPECT_EQ(marker != nullptr, c.marker);
        if (marker != nullptr) {
            // The marker sits at the signed rangX of -6, whereas the walker's range below takes it
            // as 6.
            EXPECT_EQ(marker->LocalPosition(), (Vec3{-6, 0, 0}));
        }
        if (walker != nullptr) {
            EXPECT_EQ(walker->range, (Vec2{6, 0}));
            EXPECT_FLOAT_EQ(walker->beginSpeed, c.speed * 0.5f);
            EXPECT_FLOAT_EQ(walker->endSpeed, c.speed * 1.5f);
            EXPECT_EQ(walker->runName, "walk");
            EXPECT_FALSE(walker->isFollowRole);
            EXPECT_EQ(npc->enemyMove.Get(), walker);
        }
    }
}

TEST_F(NpcTest, AWalkerOfARecordNotHeldBySharedPointerKeepsItsOwnPosition) {
    // A record on the stack has no shared pointer that could be handed to the walker. AddMove must
    // still add the component, and ten frames of it must leave currentPos alone.
    SceneNpcData npc;
    npc.tran = View();
    npc.currentPos = Vec3{5, 20, 0};
    npc.AddMove();
    auto* walker = npc.tran->GetComponent<NpcSceneMove>();
    ASSERT_NE(walker, nullptr);
    RunFrames(10);
    EXPECT_EQ(npc.currentPos, (Vec3{5, 20, 0})) << "the walker has no record to move";
}

// A shown task uses the "taskState" template and a picture for its type. Without a task the NPC's
// own row may give a "marking" icon. The expected click box tells the outcomes apart: (4, 10, 4)
// with an icon, (4, 4, 4) when there is no NPC or no row, and untouched when the row has no event
// icon.
TEST_F(NpcTest, TaskIconsPickTemplateTextureAndClickBox) {
    const std::string iconJson = R"({"name": "%s", "components": [{"type": "MeshRenderer",
        "materials": [{"name": "icon", "shader": "Unlit/Texture"}]}]})";
    // Fills the name into the shared JSON by replacing the two characters of the placeholder, so
    // both templates differ in name alone.
    auto templateOf = [&](const std::string& name) {
        std::string json = iconJson;
        json.replace(json.find("%s"), 2, name);
        return TemplateAsset(name, json);
    };
    OpenBundle("res/prefab/scene/taskstate", {templateOf("taskState")});
    OpenBundle("res/prefab/scene/marking", {templateOf("marking")});
    // The pictures differ in width, so a width of 3, 5 or 7 tells which one ended up on the
    // material. The 4 in the last path is the showEvent of row 6.
    OpenBundle("res/image/changeimage/tasktype/1", {PngTexture("1", 3, 3)});
    OpenBundle("res/image/changeimage/tasktype/10", {PngTexture("10", 5, 5)});
    OpenBundle("res/image/changeimage/npcevenicon/4", {PngTexture("4", 7, 7)});
    struct Case {
        const char* name;
        bool isShow;
        std::int32_t npcid;
        TaskType type;
        const char* icon;  // null: none
        float lift;
        int textureWidth;  // 0: the material keeps its texture
        Vec3 click;
    };
    const Case cases[] = {
        {"a side task", true, 5, TaskType::side, "taskState(Clone)", 1.2f, 3, {4, 10, 4}},
        {"a daily task", true, -1, TaskType::day, "taskState(Clone)", 1.2f, 5, {4, 10, 4}},
        {"a task type without a picture", true, 5, TaskType::pub, "taskState(Clone)", 1.2f, 0, {4, 10, 4}},
        {"the NPC's own event icon", false, 6, TaskType::main, "marking(Clone)", 1.6f, 7, {4, 10, 4}},
        {"an NPC without an event icon", false, 5, TaskType::main, nullptr, 0, 0, {1, 2, 3}},
        {"no NPC", false, -1, TaskType::main, nullptr, 0, 0, {4, 4, 4}},
        {"an NPC without a row", false, 999, TaskType::main, nullptr, 0, 0, {4, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<SceneNpcData> npc = Bound(7);
        // Puts an icon in place first, so each case also shows that the old one is removed,
        // whether or not a new one follows.
        npc->SetNpcTaskState(true, 5, TaskType::main);  // an icon to be replaced
        // Uneven values, set after the first icon has sized the box, so that a box left alone can
        // be recognised as (1, 2, 3).
        Child(*npc, "scale/click")->GetTransform().SetLocalScale(Vec3{1, 2, 3});
        npc->SetNpcTaskState(c.isShow, c.npcid, c.type);
        engine::Transform& task = Child(*npc, "scale/task")->GetTransform();
        EXPECT_EQ(Child(*npc, "scale/click")->GetTransform().LocalScale(), c.click);
        if (c.icon == nullptr) {
            EXPECT_EQ(npc->taskState.Get(), nullptr);
            // Holds without a frame being run, so the old icon must leave the parent at once and
            // not at the end of the frame.
            EXPECT_EQ(task.ChildCount(), 0) << "the old icon is gone";
            continue;
        }
        ASSERT_EQ(task.ChildCount(), 1) << "the old icon replaced";
        ASSERT_NE(npc->taskState.Get(), nullptr);
        EXPECT_EQ(npc->taskState->Name(), c.icon);
        EXPECT_EQ(npc->taskState.Get(), &task.Child(0)->Owner());
        EXPECT_TRUE(npc->taskState->ActiveSelf());
        const float plateY = Child(*npc, "scale/fontscale")->GetTransform().LocalPosition().y;
        // The icon's parent is placed relative to the name plate, 1.2 above it for a task and 1.6
        // for an event icon. The icon itself stays at the parent's origin.
        EXPECT_NEAR(task.LocalPosition().y, plateY + c.lift, 1e-4);
        EXPECT_EQ(npc->taskState->GetTransform().LocalPosition(), (Vec3{}));
        ASSERT_NE(npc->mat.Get(), nullptr);
        engine::Texture2D* texture = npc->mat->MainTexture();
        // A width of 0 stands for no texture, as for the task type that has no picture.
        EXPECT_EQ(texture != nullptr ? texture->Width() : 0, c.textureWidth);
    }
}

// A click is normally answered only on the player's own floor, outside stories and with an event
// other than 0. Event 127 goes by the player's floor instead: from floors 0 and 1 it is ignored,
// even when the NPC is on the same floor, and from floor 2 it is answered although the NPC is on
// floor 0.
TEST_F(NpcTest, ClickIgnoreRules) {
    struct Case {
        const char* name;
        std::string prarm;
        std::int32_t npcFloor, playerFloor;
        bool sceneStory, playing;
        bool answered;
    };
    const Case cases[] = {
        {"same floor", "7", 0, 0, false, false, true},
        {"another floor", "7", 1, 0, false, false, false},
        {"a scene story runs", "7", 0, 0, true, false, false},
        {"a story plays", "7", 0, 0, false, true, false},
        {"event 0", "0", 0, 0, false, false, false},
        {"127 from floor 0", "127", 2, 0, false, false, false},
        {"127 from floor 1", "127", 1, 1, false, false, false},
        {"127 from floor 2 to another floor", "127", 0, 2, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicks.clear();
        std::shared_ptr<SceneNpcData> npc = Bound(7);
        // These overrides come after Bound, because Init fills prarm from the row and works out
        // the floor itself.
        npc->prarm = c.prarm;
        npc->floorIndex = c.npcFloor;
        SceneMainData::SetOnFloorData(c.playerFloor);
        SceneMainData::isInSceneStory = c.sceneStory;
        SceneMainData::isPlayingStoryC = c.playing;
        // A null object stands for a click made by code, which is answered without a walk, so the
        // count can be read right away.
        npc->ClickItem(nullptr);
        EXPECT_EQ(clicks.size(), c.answered ? 1u : 0u);
        // Both flags go back before the next round, whose Bound would otherwise run Init inside a
        // story.
        SceneMainData::isInSceneStory = false;
        SceneMainData::isPlayingStoryC = false;
    }
}

TEST_F(NpcTest, ACodeClickReportsAtOnceWithTheClickRecord) {
    std::shared_ptr<SceneNpcData> npc = Bound(5, Vec2{30, 20});
    // Set after Init and still found in the record, so the record is put together at the time of
    // the click.
    npc->isPubNpc = true;
    npc->clickType = 4;
    NpcSceneMove* walker = npc->enemyMove.Get();
    ASSERT_NE(walker, nullptr);
    SceneMainData::OurItemPos->currentPos = Vec2{50, 20};
    npc->ClickItem(nullptr);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0]->id, 5);
    EXPECT_EQ(clicks[0]->prarm, "7");
    EXPECT_TRUE(clicks[0]->isPubNpc);
    EXPECT_EQ(clicks[0]->skelPath, "140001");
    EXPECT_EQ(clicks[0]->name, "Ann");
    EXPECT_EQ(clicks[0]->clickType, 4);
    EXPECT_FALSE(walker->Enabled()) << "the walker stops";
    // The stopped walker is kept in the static slot, from which StopLookAt can start it again
    // later.
    EXPECT_EQ(SceneNpcData::OnenemyMove.Get(), walker);
    // The player at x 50 is on the higher side of the NPC at 30, which gives scaleVec. A player at
    // a lower x would give scaleVecDif.
    EXPECT_EQ(Child(*npc, "scale/spine")->GetTransform().LocalScale(), npc->scaleVec)
        << "turned to the player";
    // Without a receiver the click must pass quietly, so the count stays at the one record from
    // before.
    std::shared_ptr<SceneNpcData> mute = Npc(6);
    mute->Init(nullptr, 0, "");
    mute->ClickItem(nullptr);
    EXPECT_EQ(clicks.size(), 1u) << "no receiver, no record";
}

// A player view on the drum that walks routes.
class NpcWalkTest : public NpcTest {
protected:
    // The base fixture comes first, since it supplies the player record and floors used here. The
    // flags and the open UI name put the scene into a state in which the player may walk, with no
    // route or callback left over.
    void SetUp() override {
        NpcTest::SetUp();
        SceneMainData::isInGamePlaying = true;
        SceneMainData::isPicking = false;
        SceneMainData::FindingCallBack = nullptr;
        SceneMainData::OurPlayerMoveCo = {};
        UIManager::OpenUIName = "UIMain";
        player = SceneMainData::OurItemPos;
        // The view has to exist before PathFinding is started, as it is passed in there.
        player->item = Make("player");
        player->speedX = 20;
        player->speedY = 20;
        // A walk ends this far from its target, so one towards an NPC at x 30 coming from the left
        // stops near 28.
        player->findMinDis = 2;
        PathFinding::Instance().Init(false, SceneMainData::floorDatas, player->item);
        // Placed after PathFinding is started, so walks begin at x -40 on floor 0, the floor of
        // the NPCs below.
        player->currentPos = Vec2{-40, 20};
    }
    void TearDown() override {
        // A walk still running is stopped while the player's view is alive, since its routine
        // would otherwise go on into the base teardown. The handle is then emptied, and the base
        // fixture goes last.
        if (!SceneMainData::OurPlayerMoveCo.Empty()) {
            PathFinding::Instance().StopRoutine(SceneMainData::OurPlayerMoveCo);
        }
        SceneMainData::OurPlayerMoveCo = {};
        SceneMainData::isInGamePlaying = false;
        SceneMainData::FindingCallBack = nullptr;
        UIManager::OpenUIName.clear();
        PathFinding::Instance().PlayerFindingOverEvent = nullptr;
        NpcTest::TearDown();
    }
    // Runs until the walk ends. The limit of 3000 frames makes a walk that never ends fail the
    // checks that follow and not hang the test.
    void WalkOut() {
        for (int i = 0; i < 3000 && SceneMainData::isFinding; ++i) RunFrames(1);
    }
    std::shared_ptr<ItemPosData> player;
};

TEST_F(NpcWalkTest, APointerClickWalksUpAndReportsOnArrival) {
    std::shared_ptr<SceneNpcData> npc = Bound(5, Vec2{30, 20});
    NpcSceneMove* walker = npc->enemyMove.Get();
    ASSERT_NE(walker, nullptr);
    // Passing the clicked object marks a pointer click. Unlike the null of a click by code, it
    // sends the player to the NPC first.
    npc->ClickItem(Child(*npc, "scale/click"));
    EXPECT_TRUE(SceneMainData::isFinding);
    EXPECT_TRUE(clicks.empty()) << "not before arrival";
    EXPECT_FALSE(walker->Enabled());
    WalkOut();
    EXPECT_FALSE(SceneMainData::isFinding);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0]->id, 5);
    // From -40 towards 30 the walk stops 2 short, at 28. The tolerance allows for the length of
    // the last step.
    EXPECT_NEAR(player->currentPos.x, 28, 0.5);
}

// The two NPCs lie on opposite sides of the player, so the second click turns a walk to x 60 into
// one to x -80. Ending the first walk must neither report NPC 5 nor start the walker that the
// second click has just stopped.
TEST_F(NpcWalkTest, APointerClickDuringAWalkStopsItAndKeepsTheWalkerStopped) {
    std::shared_ptr<SceneNpcData> first = Bound(5, Vec2{60, 20});
    std::shared_ptr<SceneNpcData> second = Bound(7, Vec2{-80, 20});
    first->ClickItem(Child(*first, "scale/click"));
    // A few frames get the first walk going without letting it arrive, which the next check makes
    // sure of.
    RunFrames(3);
    ASSERT_TRUE(SceneMainData::isFinding);
    second->ClickItem(Child(*second, "scale/click"));
    EXPECT_FALSE(second->enemyMove->Enabled()) << "ending the first walk does not resume the walker clicked";
    EXPECT_EQ(SceneNpcData::OnenemyMove.Get(), second->enemyMove.Get());
    WalkOut();
    ASSERT_EQ(clicks.size(), 1u) << "only the second walk calls back";
    EXPECT_EQ(clicks[0]->id, 7);
}

// Ids 39, 41 and 45 ignore a pointer click while pvp is closed, although a click by code on 41 is
// reported. With pvp open a pointer click is reported at once and no walk starts, even for the
// ordinary NPC 7.
TEST_F(NpcWalkTest, MatchNpcsAndOpenPvp) {
    struct Case {
        std::int32_t id;
        bool pointer, pvp;
        bool reportedAtOnce, walks;
    };
    const Case cases[] = {
        {39, true, false, false, false}, {41, true, false, false, false}, {45, true, false, false, false},
        {41, false, false, true, false}, {41, true, true, true, false},   {7, true, true, true, false},
        {7, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.id << " pointer " << c.pointer << " pvp " << c.pvp);
        clicks.clear();
        SceneMainData::isPvpOpen = c.pvp;
        std::shared_ptr<SceneNpcData> npc = Npc(c.id, Vec2{30, 20});
        // Ids 39, 41 and 45 have no row, so the event is given here and survives Init. For 7 the
        // row replaces it with "12".
        npc->prarm = "7";
        npc->Init([this](std::shared_ptr<ClickPram> p) { clicks.push_back(p); }, 0, "");
        npc->ClickItem(c.pointer ? Child(*npc, "scale/click") : nullptr);
        EXPECT_EQ(clicks.size(), c.reportedAtOnce ? 1u : 0u);
        EXPECT_EQ(SceneMainData::isFinding, c.walks);
        // Ends the walk of the last case, so that isFinding is false again when another case is
        // added after it.
        SceneMainData::StopFinding();
    }
}

// NpcTalk may replace the text before speaking. Id 41 has a line for each of three battle steps;
// in another step, with skeleton 135000, it speaks the challenge. Id 44 speaks the challenge with
// skeleton 130001 and the resting line when its name has the form "1:Cy", otherwise its own text.
// Id 40 and a seat named as empty say nothing and leave the text alone.
TEST_F(NpcTest, IdleTalkPicksItsText) {
    struct Case {
        const char* name;
        std::int32_t id;
        std::string talk, npcName;
        std::int32_t skelId;
        MPVPBattleStep step;
        bool pvp;
        std::string kept;  // npcTalk afterwards
        bool talking;
    };
    const Case cases[] = {
        {"plain", 7, "hi", "Cy", 140003, MPVPBattleStep::mpvpTopReady, false, "hi", true},
        {"41 ready", 41, "hi", "Cy", 140003, MPVPBattleStep::mpvpTopReady, false,
         "当前比赛正在准备中，请稍候", true},
        {"41 show", 41, "hi", "Cy", 140003, MPVPBattleStep::mpvpTopShow, false,
         "船长们，赛况好精彩啊，来看看吧！", true},
        {"41 over", 41, "hi", "Cy", 140003, MPVPBattleStep::mpvpRankOverShow, false, "静候巅峰赛！", true},
        {"41 other step, challenger", 41, "hi", "Cy", 135000, static_cast<MPVPBattleStep>(1), false,
         "我要挑战你！拔剑吧", true},
        {"44 challenger", 44, "hi", "Cy", 130001, MPVPBattleStep::mpvpTopReady, false, "我要挑战你！拔剑吧",
         true},
        {"44 seated", 44, "hi", "1:Cy", 140003, MPVPBattleStep::mpvpTopShow, false, "休息一下吧", true},
        {"44 other", 44, "hi", "Cy", 140003, MPVPBattleStep::mpvpTopShow, false, "hi", true},
        {"40 silent", 40, "hi", "Cy", 140003, MPVPBattleStep::mpvpTopReady, false, "hi", false},
        {"43 talks in pvp", 43, "hi", "Cy", 140003, MPVPBattleStep::mpvpTopReady, true, "hi", true},
        {"an empty seat", 7, "hi", "虚位以待", 140003, MPVPBattleStep::mpvpTopReady, false, "hi", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneMainData::isPvpOpen = c.pvp;
        std::shared_ptr<SceneNpcData> npc = Npc(c.id);
        npc->Init(nullptr, 0, "");
        // Names and skeleton are written after Init, which sets them from the row. Both the plain
        // fields and those with "on" are set, so the two agree.
        npc->name = c.npcName;
        npc->onName = c.npcName;
        npc->onSkelId = c.skelId;
        npc->npcTalk = c.talk;
        npc->NpcTalk(c.step);
        EXPECT_EQ(npc->npcTalk, c.kept);
        EXPECT_EQ(npc->isTalking, c.talking);
    }
}

TEST_F(NpcTest, ATalkOfOneShowsOneAndTheNameInABubbleThatGoesAgain) {
    // The bubble template holds UI components, so their types are registered before it is loaded
    // and built.
    ui::RegisterUIComponentTypes();
    OpenBundle("res/prefab/hud/talkmsc", {TalkBubbleTemplateAsset()});
    SceneObject* layer = Make("talk");
    // The layer needs its RectTransform before the next line can ask for it.
    layer->AddComponent<engine::ui::RectTransform>();
    UIManager::SceneTalkParent = engine::ui::RectTransform::Of(layer);
    std::shared_ptr<SceneNpcData> npc = Npc(7);
    npc->Init(nullptr, 0, "");
    npc->npcTalk = "1";
    npc->NpcTalk(MPVPBattleStep::mpvpTopReady);
    EXPECT_TRUE(npc->isTalking);
    EXPECT_EQ(npc->npcTalk, "1") << "the talk itself stays";
    engine::Transform* bubble = layer->GetTransform().Find("talkmsc(Clone)");
    ASSERT_NE(bubble, nullptr);
    auto* text = bubble->Find("text")->Owner().GetComponent<engine::ui::Text>();
    // Gives the bubble time to show its text. The talk "1" comes out as "1Cy", the talk followed
    // by the name, while npcTalk stays "1".
    RunFor(0.5f);
    EXPECT_EQ(text->GetText(), "1Cy");
    npc->NpcTalk(MPVPBattleStep::mpvpTopReady);
    EXPECT_EQ(layer->GetTransform().ChildCount(), 1) << "no second bubble while one is up";
    // Together with the first half second this runs 2.5 seconds, past the end of the bubble.
    RunFor(2.0f);
    EXPECT_FALSE(npc->isTalking) << "the bubble's end clears the flag";
    // The layer goes away with this test, so the static parent must not keep pointing to it.
    UIManager::SceneTalkParent = nullptr;
}

// The first NpcTalk picks one of the pieces between the pipes and stores it as the talk. Later
// calls find no pipe and so say the same piece again.
TEST_F(NpcTest, APipedTalkKeepsOneRandomPiece) {
    std::vector<std::string> picked;
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        // Seeded before the record is made, so any draw during Init is part of the repeated
        // sequence as well.
        engine.Random().Seed(seed);
        std::shared_ptr<SceneNpcData> npc = Npc(7);
        npc->Init(nullptr, 0, "");
        npc->npcTalk = "a|b|c";
        npc->NpcTalk(MPVPBattleStep::mpvpTopReady);
        ASSERT_TRUE(npc->npcTalk == "a" || npc->npcTalk == "b" || npc->npcTalk == "c") << npc->npcTalk;
        picked.push_back(npc->npcTalk);
        // NpcTalk does nothing while a talk is running, so without this the second call would
        // prove nothing about the choice.
        npc->isTalking = false;
        npc->NpcTalk(MPVPBattleStep::mpvpTopReady);
        EXPECT_EQ(npc->npcTalk, picked.back()) << "the piece repeats";
    }
    // The same seed and the same calls as in the first round must give the first piece again.
    engine.Random().Seed(1);
    std::shared_ptr<SceneNpcData> again = Npc(7);
    again->Init(nullptr, 0, "");
    again->npcTalk = "a|b|c";
    again->NpcTalk(MPVPBattleStep::mpvpTopReady);
    // Compared before the sort below, which changes what stands in front.
    EXPECT_EQ(again->npcTalk, picked.front()) << "the engine's seeded source decides";
    EXPECT_GT(std::count(picked.begin(), picked.end(), picked.front()), 0);
    // std::unique only drops equal neighbours, hence the sort. The distance to the returned end is
    // the number of different pieces, so the list need not be shortened.
    std::sort(picked.begin(), picked.end());
    EXPECT_GT(std::unique(picked.begin(), picked.end()) - picked.begin(), 1)
        << "more than one piece is chosen";
}

// A talk already running or a missing head node makes NpcTalk return before it picks a piece. That
// the text is still "a|b" shows it.
TEST_F(NpcTest, ATalkIsNotStartedTwiceOrWithoutItsSpeaker) {
    std::shared_ptr<SceneNpcData> npc = Npc(7);
    npc->Init(nullptr, 0, "");
    npc->npcTalk = "a|b";
    npc->isTalking = true;
    npc->NpcTalk(MPVPBattleStep::mpvpTopReady);
    EXPECT_EQ(npc->npcTalk, "a|b");
    npc->isTalking = false;
    npc->skelTop = nullptr;
    npc->NpcTalk(MPVPBattleStep::mpvpTopReady);
    EXPECT_EQ(npc->npcTalk, "a|b");
    EXPECT_FALSE(npc->isTalking);
}

// IsCanOpenTalk wants the player on the same floor and less than 10 away in x: 9.9 and -9 pass,
// 10.0 does not. IsCanOpenPvpNpcTalk looks at neither floor nor distance. Both refuse while a talk
// runs or when there is no text.
TEST_F(NpcTest, TalkOpensWithinTenOnTheSameFloor) {
    struct Case {
        float playerX;
        std::int32_t playerFloor;
        bool talking;
        std::string talk;
        bool canTalk, canPvpTalk;
    };
    const Case cases[] = {
        {9.9f, 0, false, "hi", true, true},  {10.0f, 0, false, "hi", false, true},
        {-9.0f, 0, false, "hi", true, true}, {0.0f, 1, false, "hi", false, true},
        {0.0f, 0, true, "hi", false, false}, {0.0f, 0, false, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.playerX << " floor " << c.playerFloor);
        std::shared_ptr<SceneNpcData> npc = Npc(7, Vec2{0, 20});
        npc->Init(nullptr, 0, "");
        npc->npcTalk = c.talk;
        npc->isTalking = c.talking;
        SceneMainData::SetOnFloorData(c.playerFloor);
        SceneMainData::OurItemPos->currentPos = Vec2{c.playerX, 20};
        EXPECT_EQ(npc->IsCanOpenTalk(), c.canTalk);
        EXPECT_EQ(npc->IsCanOpenPvpNpcTalk(), c.canPvpTalk);
    }
    std::shared_ptr<SceneNpcData> hidden = Npc(7);
    hidden->Init(nullptr, 0, "");
    hidden->npcTalk = "hi";
    // Only the view is switched off; the text is there and no talk runs, so the refusal comes from
    // the hidden view.
    hidden->tran->SetActive(false);
    EXPECT_FALSE(hidden->IsCanOpenPvpNpcTalk());
}

// The static slot holds at most one walker. SetStopAni disables the NPC's walker and puts it
// there, and StopLookAt enables it again and empties the slot.
TEST_F(NpcTest, TheStoppedWalkerSlot) {
    std::shared_ptr<SceneNpcData> npc = Bound(5);
    NpcSceneMove* walker = npc->enemyMove.Get();
    ASSERT_NE(walker, nullptr);
    SceneNpcData::StopLookAt();
    EXPECT_TRUE(walker->Enabled()) << "an empty slot does nothing";
    npc->SetStopAni();
    EXPECT_FALSE(walker->Enabled());
    EXPECT_EQ(walker->AniName, "idle");
    EXPECT_EQ(SceneNpcData::OnenemyMove.Get(), walker);
    SceneNpcData::StopLookAt();
    EXPECT_TRUE(walker->Enabled());
    EXPECT_FALSE(walker->isInit) << "stands 2 s first";
    EXPECT_EQ(SceneNpcData::OnenemyMove.Get(), nullptr);
    // Disabled by hand, so a slot that still held the walker would show by switching it on.
    walker->SetEnabled(false);
    SceneNpcData::StopLookAt();
    EXPECT_FALSE(walker->Enabled()) << "resumed once";

    npc->SetStopAni();
    // The walker is removed while it sits in the slot. Both the record's pointer and the slot must
    // end up null, so that the StopLookAt further down has nothing to touch.
    npc->RemoveMove();
    EXPECT_EQ(npc->tran->GetComponent<NpcSceneMove>(), nullptr);
    EXPECT_EQ(npc->enemyMove.Get(), nullptr);
    EXPECT_EQ(SceneNpcData::OnenemyMove.Get(), nullptr) << "the slot ends up empty";
    EXPECT_EQ(Playing(*npc), "idle");
    SceneNpcData::StopLookAt();  // nothing left to resume

    std::shared_ptr<SceneNpcData> other = Bound(5);
    // Fills the slot directly through the static method, which disables the walker just as
    // SetStopAni does.
    SceneNpcData::SetStopLookAt(other->enemyMove.Get());
    EXPECT_FALSE(other->enemyMove->Enabled());
    SceneNpcData::SetStopLookAt(nullptr);
    EXPECT_EQ(SceneNpcData::OnenemyMove.Get(), other->enemyMove.Get()) << "no walker, no change";
}

// Id 38 sleeps and does not turn to the player, while an ordinary NPC does: with the NPC at 0, a
// player at 40 gives scaleVec and one at -40 gives scaleVecDif.
TEST_F(NpcTest, SleepingNpcKeepsItsFacing) {
    std::shared_ptr<SceneNpcData> sleeper = Npc(38, Vec2{0, 20});
    // Id 38 has no row, so this facing is not overwritten by Init.
    sleeper->isLeft = false;
    sleeper->Init(nullptr, 0, "");
    EXPECT_EQ(Playing(*sleeper), "sleep");
    const Vec3 facing = Child(*sleeper, "scale/spine")->GetTransform().LocalScale();
    SceneMainData::OurItemPos->currentPos = Vec2{40, 20};
    sleeper->LookAtPlay();
    EXPECT_EQ(Child(*sleeper, "scale/spine")->GetTransform().LocalScale(), facing);
    std::shared_ptr<SceneNpcData> awake = Npc(7, Vec2{0, 20});
    awake->Init(nullptr, 0, "");
    awake->LookAtPlay();
    EXPECT_EQ(Child(*awake, "scale/spine")->GetTransform().LocalScale(), awake->scaleVec);
    SceneMainData::OurItemPos->currentPos = Vec2{-40, 20};
    awake->LookAtPlay();
    EXPECT_EQ(Child(*awake, "scale/spine")->GetTransform().LocalScale(), awake->scaleVecDif);
}

// Points here are x, angle and z. The angle picks the floor and goes to rota, so the local
// position has 0 as its y.
TEST_F(NpcTest, StoryPlacementOnTheSameAndOnAnotherFloor) {
    std::shared_ptr<SceneNpcData> npc = Bound(7, Vec2{0, 20});
    ASSERT_EQ(npc->floorIndex, 0);
    npc->SetStoryPos(Vec3{10, 30, 1});
    EXPECT_EQ(npc->floorIndex, 0);
    EXPECT_TRUE(Registered(0, *npc));
    EXPECT_EQ(npc->currentPos, (Vec3{10, 30, 1}));
    EXPECT_EQ(npc->tran->GetTransform().LocalPosition(), (Vec3{10, 0, 1}));
    // Angle 80 lies in 65..100, so the NPC changes to floor 1. The view's entry and that of its
    // scale node must both leave the lists of floor 0 and appear in those of floor 1, the scale
    // node exactly once.
    npc->SetStoryPos(Vec3{-5, 80, 0});
    EXPECT_EQ(npc->floorIndex, 1);
    EXPECT_FALSE(Registered(0, *npc));
    EXPECT_TRUE(Registered(1, *npc));
    const SceneMainData::Node scale(Child(*npc, "scale"));
    auto& lower = SceneMainData::OnSceneScaleTrans[0];
    auto& upper = SceneMainData::OnSceneScaleTrans[1];
    EXPECT_EQ(std::count(lower.begin(), lower.end(), scale), 0);
    EXPECT_EQ(std::count(upper.begin(), upper.end(), scale), 1);
    EXPECT_NEAR(npc->rota->x, 80, 1e-4);

    npc->SetPos(Vec3{0, 140, 0});
    EXPECT_EQ(npc->floorIndex, 2) << "SetPos takes the floor";
    EXPECT_TRUE(Registered(1, *npc)) << "but leaves the registration";
    // SetStoryPos looks for the NPC in the list of its current floor. That is 2 by now, while the
    // entry is still under 1, so it gives up and the angle 20 does not bring the NPC back to floor
    // 0.
    npc->SetStoryPos(Vec3{0, 20, 0});
    EXPECT_EQ(npc->floorIndex, 2) << "not registered on its floor: nothing moves";

    npc->isLeft = true;
    npc->currentPos = Vec3{3, 25, 0};
    // Writes currentPos back to the view, pos and rota. The floor is not worked out again: angle
    // 25 belongs to floor 0, yet floorIndex stays 2.
    npc->SetToOldPos();
    EXPECT_EQ(npc->tran->GetTransform().LocalPosition(), (Vec3{3, 0, 0}));
    EXPECT_FLOAT_EQ(npc->pos->x, 3);
    EXPECT_NEAR(npc->rota->x, 25, 1e-4);
    EXPECT_EQ(npc->floorIndex, 2);
}

// With no floors to look in, the angle finds none. The error is logged, the NPC keeps its floor,
// and x 500 is taken as it is although the floors used to end at 100.
TEST_F(NpcTest, AStoryPointOnNoFloorIsUsedUnclamped) {
    std::shared_ptr<SceneNpcData> npc = Bound(7, Vec2{0, 20});
    SceneMainData::floorDatas = nullptr;
    SceneMainData::sceneData->floorDatas = nullptr;
    log.Clear();
    npc->SetStoryPos(Vec3{500, 30, 0});
    EXPECT_EQ(npc->floorIndex, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    // The list empties with StoryTalkDeleAction null, as SetUp left it, so the last NPC must be
    // able to leave without an action to run.
    MainStoyrMgr::Instance().StoryMovingNpcs = {7};
    log.Clear();
    npc->MoveNpcInStoryUI(Vec2{500, 30}, Vec2{500, 30}, true, false, "");
    EXPECT_FLOAT_EQ(npc->currentPos.x, 500) << "unclamped";
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(MainStoyrMgr::Instance().StoryMovingNpcs.empty());
}

// NPC 7 is placed at once and NPC 5 walks. Each leaves the moving list when done, and only the one
// that empties the list runs the action, so it runs once.
TEST_F(NpcTest, StoryWalksLeaveTheMovingListAndTheLastRunsTheAction) {
    // Done here because NpcTest, unlike NpcWalkTest, does not start PathFinding in its SetUp, and
    // NPC 5 has a route to walk.
    PathFinding::Instance().Init(false, floors, SceneMainData::OurItemPos->item);
    int actions = 0;
    MainStoyrMgr::Instance().StoryMovingNpcs = {7, 5};
    MainStoyrMgr::Instance().StoryTalkDeleAction = [&] { ++actions; };
    std::shared_ptr<SceneNpcData> still = Bound(7, Vec2{0, 20});
    std::shared_ptr<SceneNpcData> walking = Bound(5, Vec2{0, 20});
    // The third argument decides between placing and walking: true puts the NPC at its end point
    // at once. The point -150 is held to -100 + 2 = -98.
    still->MoveNpcInStoryUI(Vec2{-150, 20}, Vec2{-150, 20}, true, false, "");
    EXPECT_FLOAT_EQ(still->currentPos.x, -98) << "clamped 2 inside the floor";
    EXPECT_EQ(MainStoyrMgr::Instance().StoryMovingNpcs, (std::vector<std::int32_t>{5}));
    EXPECT_EQ(actions, 0);
    // The end 150 is held to 100 - 2 = 98, so the walk goes from -10 to 98. One routine is kept in
    // MoveIE while it runs and is gone afterwards.
    walking->MoveNpcInStoryUI(Vec2{-10, 20}, Vec2{150, 20}, false, false, "");
    ASSERT_NE(walking->PosData, nullptr);
    EXPECT_EQ(walking->MoveIE.size(), 1u);
    EXPECT_EQ(actions, 0) << "still walking";
    // The frame limit keeps a walk that never ends from hanging the test; the check after the loop
    // then fails.
    for (int i = 0; i < 3000 && !MainStoyrMgr::Instance().StoryMovingNpcs.empty(); ++i) RunFrames(1);
    EXPECT_TRUE(MainStoyrMgr::Instance().StoryMovingNpcs.empty());
    EXPECT_EQ(actions, 1);
    EXPECT_NEAR(walking->currentPos.x, 98, 0.01) << "clamped end reached";
    EXPECT_TRUE(walking->MoveIE.empty());
    EXPECT_EQ(walking->tempFloor, walking->floorIndex);
    // The list is already empty here. An empty list alone must not run the action again; the NPC
    // has to have been on it.
    still->RemoveInStory();
    EXPECT_EQ(actions, 1) << "an NPC not on the list runs nothing";
}

// An empty name keeps the old one. For pvp, "Rank3" is split into the number, which goes to
// intName, and leaves the name alone, while a plain "Eve" is a new name and also reaches the text
// on the plate.
TEST_F(NpcTest, SkeletonAndNameRenames) {
    std::shared_ptr<SceneNpcData> npc = Bound(7);
    npc->SetOldSkelAndName("");
    EXPECT_EQ(npc->name, "Cy");
    npc->SetOldSkelAndName("Dee");
    EXPECT_EQ(npc->name, "Dee");
    EXPECT_EQ(npc->onName, "Dee");
    npc->SetPvpOldSkelAndName("Rank3");
    EXPECT_EQ(npc->intName, "3");
    EXPECT_EQ(npc->name, "Dee");
    npc->SetPvpOldSkelAndName("Eve");
    EXPECT_EQ(npc->name, "Eve");
    EXPECT_EQ(Child(*npc, "scale/fontscale/namebg/name")->GetComponent<engine::TextMesh>()->text, "Eve");
}

// The copy takes the values but not the binding: it has no view and no current event, and
// clickType falls back to 0. It therefore needs an Init of its own before it can be shown.
TEST_F(NpcTest, CopyTakesTheLayoutValuesIntoItsOwnVectors) {
    std::shared_ptr<SceneNpcData> npc = Bound(5, Vec2{4, 30});
    npc->isPubNpc = true;
    npc->clickType = 9;
    std::shared_ptr<SceneNpcData> copy = npc->Copy();
    EXPECT_EQ(copy->Id, 5);
    EXPECT_FLOAT_EQ(copy->pos->x, 4);
    EXPECT_NE(copy->pos, npc->pos);
    EXPECT_NE(copy->rota, npc->rota);
    EXPECT_EQ(copy->prarm, npc->prarm);
    EXPECT_EQ(copy->skelPath, "140001");
    EXPECT_EQ(copy->name, "Ann");
    EXPECT_EQ(copy->npcTalk, "hello");
    EXPECT_FLOAT_EQ(copy->scale, 2);
    EXPECT_FLOAT_EQ(copy->rangX, -6);
    EXPECT_TRUE(copy->isLeft);
    EXPECT_TRUE(copy->isPubNpc);
    EXPECT_EQ(copy->clickType, 0) << "not copied";
    EXPECT_EQ(copy->tran.Get(), nullptr);
    EXPECT_EQ(copy->onEventId, SceneNpcData::kNoEvent);
    // Changing the source must not reach the copy, which would happen if the two shared one
    // vector.
    npc->pos->x = 77;
    EXPECT_FLOAT_EQ(copy->pos->x, 4);
}

}  // namespace
}  // namespace farsail::testing
