// The scene-preparation trigger: reading the task row, firing on and off the world
// scene, the story scene set-up with its actors and position changes, and the actor
// byte blocks.
#include "common/ScriptHostFixture.h"
#include "platform/engine/Renderers.h"
#include "scene/ItemPosData.h"
#include "scene/SceneData.h"
#include "triggers/SceneReadyTrigger.h"
#include "triggers/StoryAndAICore.h"
#include "triggers/StoryFixture.h"
#include "triggers/story/GotoBattleTrigger.h"
#include "triggers/story/MoveTriggers.h"
#include "triggers/story/ReadyMsc.h"
#include "triggers/story/ReadySceneData.h"
#include "triggers/story/StorySceneData.h"

namespace farsail::testing {
namespace {

using engine::SceneObject;

// Separates name, id and letter in the list entries. It also ends the key under which an actor
// block stores an NPC of the scene layout, as in "12" followed by the mark.
constexpr const char* kMark = "\xE2\x86\x95";

// Turns a trigger base into a plain carrier of fields. Clone gives null and Execute returns
// without calling its callback, so a test must not copy one or wait for it to complete.
template <class Base>
struct Change : Base {
    AbstractStoryAndAITrigger::Ptr Clone() override { return nullptr; }
    void Execute(const std::shared_ptr<StoryTriggerRuningData>&,
                 AbstractStoryAndAITrigger::Callback) override {}
};

// The empty Init lets the battle trigger be created directly, with no node values. The execute
// test needs just its isUseed flag.
struct Battle : Change<GotoBattleTrigger> {
    void Init(TriggerValues&, bool) override {}
};

class SceneReady : public StoryFixture {
protected:
    void SetUp() override {
        StoryFixture::SetUp();
        PrepareScriptHost(HostBackend::Native);
        StoryAndAISystem::Instance().Init();
        SceneMainData::storyAndAICore = std::make_shared<StoryAndAICore>(TaskType::main, 1001, 10101);
        // The rows differ in their open column: absent, complete, without the second part, and not
        // numeric. Trigger id "1-1-2" leads to row 10102, and "1-1-9" has no row at all, which the
        // other tests use to get a trigger with nothing read from the table.
        texts->Set("main", Rows({RowOf<Table::main>({{"id", "10101"}}),
                                 RowOf<Table::main>({{"id", "10102"}, {"open", "3001#55#"}}),
                                 RowOf<Table::main>({{"id", "10103"}, {"open", "3001"}}),
                                 RowOf<Table::main>({{"id", "10104"}, {"open", "ab#x#"}})}));
    }
    void TearDown() override {
        ResetScriptHost();
        SceneMainData::GotoSceneName.clear();
        StoryFixture::TearDown();
    }
    // The trigger is made through the manager from a node, so the type name selects the class and
    // the node values are read as they would be for a stored story. The cast gives null if the
    // manager made another type.
    std::shared_ptr<SceneReadyTrigger> Ready(const std::string& idText, int32_t sceneName,
                                             const std::string& useType = "画布") {
        NodePtr node = Node("场景准备", 1, {{"useType", useType}, {"id", idText}});
        // The scene id is added separately because it is an integer value, while the other values
        // are given as text.
        node->values["sceneName"] = std::make_shared<TriggerTen>("场景Id", "int", sceneName);
        auto made = StoryAndAITriggerMgr::Instance().CreateTrigger(*node);
        EXPECT_TRUE(made);
        return std::dynamic_pointer_cast<SceneReadyTrigger>(*made);
    }
    // Gives actors the byte form that SetData and the trigger's skels field take. The map key and
    // the actor's own name are independent, and one test stores an empty name under a key made
    // from a scene NPC's id.
    static std::vector<uint8_t> Block(
        std::initializer_list<std::pair<std::string, CacheStorySceneData>> actors) {
        StoryActorBlock block;
        for (const auto& [key, actor] : actors) {
            block.actors[key] = std::make_shared<CacheStorySceneData>(actor);
        }
        return block.ToBytes();
    }
    static CacheStorySceneData Stored(const std::string& name, float x, float angle,
                                      const std::string& picture = "") {
        CacheStorySceneData actor;
        actor.name = name;
        // The y component carries the angle, not a height. Stored("npc1", 5, 20) therefore means x
        // 5 turned by 20, and later checks on currentPos3.y are checks on the angle.
        actor.currentPos3 = Vector3Asset(x, angle, 0);
        actor.buidname = picture;
        actor.active = true;
        actor.showName = name;
        return actor;
    }
    // A story parent with the template child the actors are copied from.
    SceneObject* Parent(const std::string& name) {
        SceneObject* parent = Make(name);
        SceneObject* item = Make("default(Clone)", parent);
        Make("pic", item);
        Make("spine", Make("scale", item));
        return parent;
    }
    // Builds new objects on each call, because setting up a scene writes moved positions back into
    // the layout. A layout that has been used must not be shared with a case that expects the
    // starting values 1 and 10.
    std::shared_ptr<SceneData> Layout() {
        auto scene = std::make_shared<SceneData>();
        auto npc = std::make_shared<SceneNpcData>();
        npc->name = "渔夫";
        npc->pos = std::make_shared<Vector3Asset>(1, 0, 0);
        npc->rota = std::make_shared<Vector3Asset>(10, 0, 0);
        scene->npcDatas[12] = npc;
        auto tavern = std::make_shared<SceneBuidingData>();
        tavern->buildName = "酒馆";
        scene->buidingDatas[5] = tavern;
        auto marker = std::make_shared<SceneBuidingData>();
        // This building serves as a counterexample: it is in the layout but must not turn up in
        // the name lists, unlike the tavern.
        marker->buildName = "任务地点1";
        scene->buidingDatas[6] = marker;
        auto portal = std::make_shared<ScenePortalData>();
        portal->gotoName = "港口";
        scene->portalDatas[7] = portal;
        return scene;
    }
    // Entry("渔夫", 12, "n") joins the three parts with the mark. The letters used are n for an NPC,
    // b for a building and p for a portal.
    static std::string Entry(const std::string& name, int id, const char* letter) {
        return name + kMark + std::to_string(id) + kMark + letter;
    }
};

TEST_F(SceneReady, InitReadsTheOpenColumn) {
    struct Case {
        const char* id;
        int32_t sceneName;
        int32_t expectedScene;
        int32_t open;
        int32_t kill;
        size_t errors;
    };
    // The open column is split at "#": "3001#55#" gives scene 3001 and NPC 55. A scene id on the
    // node wins, so 2005 stays while OpenSceneId is still 3001. "3001" alone keeps the scene but
    // costs one error, "ab#x#" gives zeros and one error, not two, and an empty column or a
    // missing row is no error.
    const std::vector<Case> cases{{"1-1-1", 2005, 2005, 0, 0, 0},     {"1-1-2", 0, 3001, 3001, 55, 0},
                                  {"1-1-2", 2005, 2005, 3001, 55, 0}, {"1-1-3", 0, 3001, 3001, 0, 1},
                                  {"1-1-4", 0, 0, 0, 0, 1},           {"1-1-9", 0, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        log.Clear();
        std::shared_ptr<SceneReadyTrigger> ready = Ready(c.id, c.sceneName);
        EXPECT_EQ(ready->sceneName, c.expectedScene) << c.id;
        EXPECT_EQ(ready->OpenSceneId, c.open) << c.id;
        EXPECT_EQ(ready->killNpcId, c.kill) << c.id;
        EXPECT_TRUE(ready->needItems.empty()) << c.id;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.errors) << c.id;
    }
    // With the editor flag on, the open column is not applied: the same id gave 3001 in the table
    // above.
    SceneMainData::IsUseEditorTool = true;
    EXPECT_EQ(Ready("1-1-2", 0)->OpenSceneId, 0);
}

TEST_F(SceneReady, ExecuteOnAndOffTheWorldScene) {
    struct Case {
        const char* what;
        int32_t sceneName;
        std::string useType;
        bool isReplay;
        bool clickReplay;
        bool battle;
        int calls;
        std::string events;
    };
    // Scene 0 completes at once and goes nowhere. A scene id normally asks for the scene change
    // and leaves the callback for later. An unmarked replay completes at once, or does neither
    // when it was started by a click, while a marked one changes scene like a first run.
    const std::vector<Case> cases{
        {"world scene", 0, "画布", true, false, false, 1, ""},
        {"story scene", 2005, "画布", false, false, false, 0, "GotoSceneBase:2005"},
        {"replay", 2005, "重播", false, false, false, 1, ""},
        {"replay by click", 2005, "重播", false, true, false, 0, ""},
        {"replay marked", 2005, "重播", true, true, false, 0, "GotoSceneBase:2005"},
        {"battle scene", 2005, "画布", true, false, true, 0, "GotoSceneBase:2005"},
    };
    engine.RegisterScene("middle", [](engine::Engine&) {});
    for (const Case& c : cases) {
        StoryAndAISystem& system = StoryAndAISystem::Instance();
        system.IsCLickRePlay = c.clickReplay;
        // A value other than -1 makes the reset visible; the battle case is the one that must keep
        // it.
        system.RePlayId = 4;
        system.gotoBattleTrigger = std::make_shared<Battle>();
        SceneMainData::readTrigger = nullptr;
        // The battle case needs both the loaded "middle" scene and the scene name "Battle". The
        // loop resets the name but does not unload the scene, so this row has to stay last in the
        // table.
        if (c.battle) {
            ASSERT_TRUE(engine.LoadSceneAsync("middle").ok());
            RunFrames(2);
            SceneMainData::GotoSceneName = "Battle";
        }
        std::shared_ptr<SceneReadyTrigger> ready = Ready("1-1-9", c.sceneName, c.useType);
        ready->isReplay = c.isReplay;
        int calls = 0;
        ready->Execute(nullptr, [&](const AbstractStoryAndAITrigger::Ptr& t) {
            EXPECT_EQ(t, ready);
            ++calls;
        });
        EXPECT_EQ(calls, c.calls) << c.what;
        EXPECT_EQ(TakeScriptEvents(HostBackend::Native), c.events) << c.what;
        // The trigger parks itself in readTrigger exactly when it asks for a scene change, so that
        // it can be picked up again once the scene is there.
        EXPECT_EQ(SceneMainData::readTrigger == ready, !c.events.empty()) << c.what;
        // The replay mark is used up by the run, so "replay marked" ends with false. In a battle
        // scene it is kept.
        EXPECT_EQ(ready->isReplay, c.battle && c.isReplay) << c.what;
        EXPECT_EQ(system.RePlayId, c.battle ? 4 : -1) << c.what;
        EXPECT_EQ(system.gotoBattleTrigger->isUseed, c.sceneName == 0 || c.battle) << c.what;
        SceneMainData::GotoSceneName.clear();
    }
}

TEST_F(SceneReady, SceneDataListsTheActorsAndTheSceneEntries) {
    // The cache is keyed by the text of the scene id, which is how SetData(2005, ...) finds this
    // layout.
    SceneMainData::CacheSceneDatas["2005"] = Layout();
    ReadySceneData data;
    data.SetData(2005,
                 Block({{"npc1", Stored("npc1", 1, 10)}, {std::string("12") + kMark, Stored("", 3, 0)}}),
                 Block({{"house", Stored("house", 2, 0, "tavern_pic")}}), "middle/140006");
    // The actor stored under "12" and the mark stands for the layout's fisher. It counts among the
    // two Npcs but is not listed by its key, otherwise the fisher would appear twice in the lists
    // below.
    EXPECT_EQ(data.npcNames, (std::vector<std::string>{"npc1"}));
    EXPECT_EQ(data.Npcs.size(), 2u);
    const std::string fisher = Entry("渔夫", 12, "n");
    const std::string tavern = Entry("酒馆", 5, "b");
    const std::string port = Entry("港口", 7, "p");
    // The order is fixed: actors from the NPC block, then from the building block, then the
    // layout's NPCs, buildings and portals. The portal appears here and in allSceneNames but in
    // neither the NPC nor the building lists.
    EXPECT_EQ(data.allNames, (std::vector<std::string>{"npc1", "house", fisher, tavern, port}));
    EXPECT_EQ(data.buildNames, (std::vector<std::string>{"house", tavern}));
    EXPECT_EQ(data.sceneNpcNames, (std::vector<std::string>{fisher}));
    EXPECT_EQ(data.allSceneNames, (std::vector<std::string>{fisher, tavern, port}));
    EXPECT_EQ(data.allNpcNames, (std::vector<std::string>{"npc1", fisher}));
    EXPECT_EQ(data.Builds.at("house")->buidname, "tavern_pic");  // kept for the picture
}

TEST_F(SceneReady, ActorsArePlacedUnderTheStoryParents) {
    SceneMainData::StoryNpcParent = Parent("npcs");
    SceneMainData::StoryBuildParent = Parent("builds");
    // Created before SetData and left at the origin, so a stored position of 6 applied to it by
    // mistake would show up as a moved object.
    SceneObject* existing = Make("npc2", SceneMainData::StoryNpcParent.Get());
    ReadySceneData data;
    data.SetData(0, Block({{"npc1", Stored("npc1", 5, 20)}, {"npc2", Stored("npc2", 6, 0)}}),
                 Block({{"house", Stored("house", 2, 0, "tavern_pic")}}), "middle/140006");
    SceneObject* npc1 = data.Npcs.at("npc1")->item.Get();
    ASSERT_NE(npc1, nullptr);
    EXPECT_EQ(npc1->Name(), "npc1");
    EXPECT_EQ(&npc1->GetTransform().Parent()->Owner(), SceneMainData::StoryNpcParent.Get());
    EXPECT_FLOAT_EQ(npc1->GetTransform().LocalPosition().x, 5);
    EXPECT_EQ(data.Npcs.at("npc2")->item.Get(), existing);  // found by name, used unchanged
    EXPECT_FLOAT_EQ(existing->GetTransform().LocalPosition().x, 0);
    EXPECT_TRUE(data.Npcs.at("npc2")->isSkel);
    EXPECT_FALSE(data.Builds.at("house")->isSkel);
    // The picture name is completed to a prefab path. A prefab that cannot be found is logged, and
    // the building keeps its entry in Builds.
    EXPECT_TRUE(log.Contains("找不到建筑物:Res/Prefab/Scene/tavern_pic"));
}

TEST_F(SceneReady, ABrokenBlockIsLoggedWithTheStepAndTheRestGoesOn) {
    ReadySceneData data;
    log.Clear();
    // Three bytes do not form a block. The NPC part ends up empty, the building block is still
    // read, and the last argument, 10102, is the step named in the error.
    data.SetData(0, std::vector<uint8_t>{1, 2, 3}, Block({{"house", Stored("house", 2, 0)}}), "", 10102);
    EXPECT_TRUE(data.Npcs.empty());
    EXPECT_EQ(data.allNames, (std::vector<std::string>{"house"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "10102"));
    // Each call starts over: with no blocks and no layout the lists are empty, so "house" from the
    // call before must be gone.
    data.SetData(4040, std::nullopt, std::nullopt, "", 10102);  // a scene without a layout
    EXPECT_TRUE(data.allNames.empty());
}

TEST_F(SceneReady, ReadySceneSetsUpMovesAndCompletes) {
    SceneMainData::sceneData = Layout();
    SceneMainData::OurItemPos = std::make_shared<ItemPosData>();
    SceneMainData::OurItemPos->item = Make("player");
    for (bool replay : {false, true}) {
        // A fresh layout for each pass, since the first pass moves the fisher and the replay pass
        // expects him at his starting position.
        SceneMainData::sceneData = Layout();
        std::shared_ptr<SceneReadyTrigger> ready = Ready("1-1-9", 2005);
        ready->OnIndex = 10103;
        ready->skels = Block({{"npc1", Stored("npc1", 1, 10)}, {"npc2", Stored("npc2", 4, 30)}});
        ready->isShowSceneNpc = false;
        ready->isReplay = replay;
        ready->childs = std::make_shared<AbstractStoryAndAITrigger::List>();
        auto shift = std::make_shared<Change<SetNpcPosTrigger>>();
        shift->SetTypeName("设置Npc位置");
        shift->someone = Entry("渔夫", 12, "n");
        // The change is an offset, with y again meaning the angle: x 1 + 2 = 3 and angle 10 + 5 =
        // 15.
        shift->modifyPos = engine::Vec3(2, 5, 0);
        auto gone = std::make_shared<Change<SetNpcPosTrigger>>();
        gone->SetTypeName("设置Npc位置");
        // No actor has this name. It goes first in the list so that the two changes after it show
        // that a missing target is logged and passed over.
        gone->someone = "nobody";
        auto follow = std::make_shared<Change<SetPosTrigger>>();
        follow->SetTypeName("设置位置");
        follow->someone = "npc1";
        follow->parent = "npc2";
        // With a parent the offset counts from the parent, not from the actor's own place: npc2 at
        // 4 with angle 30 puts npc1 at 5 with angle 30, and its stored 1 and 10 are dropped.
        follow->modifyPos = engine::Vec3(1, 0, 0);
        ready->childs->insert(ready->childs->end(), {gone, shift, follow});
        // Matches the trigger's OnIndex, and the prepared data is looked up under this same number
        // below.
        SceneMainData::storyAndAICore->OnRootIndex = 10103;
        SceneMainData::readTrigger = ready;
        int calls = 0;
        ready->callback_ = [&](const AbstractStoryAndAITrigger::Ptr& t) {
            EXPECT_EQ(t, ready);
            // readTrigger must already be cleared when the callback runs, so that code in the
            // callback no longer sees this trigger as pending.
            EXPECT_EQ(SceneMainData::readTrigger, nullptr);
            ++calls;
        };
        log.Clear();
        ready->ReadyScene("middle/140006");
        EXPECT_EQ(calls, 1);
        const auto& step = SceneMainData::storyAndAICore->ReadySceneDatas.at(10103);
        const SceneNpcData& fisher = *SceneMainData::sceneData->npcDatas.at(12);
        StoryAndAISystem& system = StoryAndAISystem::Instance();
        EXPECT_EQ(system.gotoBattleSceneReadyOnIndex, 10103);
        EXPECT_FALSE(system.isStoryShowSceneNpc);
        EXPECT_FALSE(SceneMainData::OurItemPos->item.Get()->ActiveSelf());
        if (replay) {
            EXPECT_FLOAT_EQ(fisher.pos->x, 1) << "no changes on a replay";
            EXPECT_FLOAT_EQ(step->Npcs.at("npc1")->currentPos3.x, 1);
            // On a replay the changes are not even looked at, so the missing target leaves no
            // error either.
            EXPECT_FALSE(log.Contains("开始目标已被删除:"));
        } else {
            EXPECT_FLOAT_EQ(fisher.pos->x, 3);
            EXPECT_FLOAT_EQ(fisher.rota->x, 15);
            // currentPos combines two fields of the layout: x from pos and the angle from rota.x.
            EXPECT_EQ(fisher.currentPos, (engine::Vec3{3, 15, 0}));
            EXPECT_FLOAT_EQ(step->Npcs.at("npc1")->currentPos3.x, 5);
            EXPECT_FLOAT_EQ(step->Npcs.at("npc1")->currentPos3.y, 30);
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "开始目标已被删除:nobody"));
        }
        // Setting up the scene hid the player. He is shown again so that the check in the next
        // pass sees a real change.
        SceneMainData::OurItemPos->item.Get()->SetActive(true);
    }
}

TEST_F(SceneReady, CanBeginAtTheLevelBound) {
    std::shared_ptr<SceneReadyTrigger> ready = Ready("1-1-9", 0);
    // The trigger has no children yet, so there is no level requirement to fail.
    EXPECT_TRUE(ready->CanBegin());  // no step definition
    auto step = std::make_shared<ReadyMsc>();
    step->SetTypeName("补充");
    ready->childs = std::make_shared<AbstractStoryAndAITrigger::List>(AbstractStoryAndAITrigger::List{step});
    struct Case {
        int32_t need;
        int32_t level;
        bool can;
    };
    // A need of 0 lets every level tried here through, and the bound is inclusive: 30 is refused
    // at level 29 and met at level 30.
    for (const Case& c : {Case{0, 1, true}, Case{30, 29, false}, Case{30, 30, true}}) {
        step->needLv = c.need;
        SceneMainData::OurRoleLv = c.level;
        EXPECT_EQ(ready->CanBegin(), c.can) << c.need << " " << c.level;
    }
    EXPECT_EQ(ready->GetOtherReady(), step);
}

TEST_F(SceneReady, ChapterTitlesWaitForTheirPopUp) {
    // These steps have no title to show, so the callback runs before the call returns. Step 20101
    // below opens a pop-up, and its callback is still waiting when the count is checked.
    for (int32_t step : {10103, 20102}) {
        int calls = 0;
        MainStoyrMgr::Instance().ShowMainStoryTitle(step, [&] { ++calls; });
        EXPECT_EQ(calls, 1) << step;
    }
    int calls = 0;
    MainStoyrMgr::Instance().ShowMainStoryTitle(20101, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST_F(SceneReady, EditorBlocksRoundTrip) {
    SceneMainData::StoryNpcParent = Make("npcs");
    SceneObject* npc = Make("npc1", SceneMainData::StoryNpcParent.Get());
    npc->GetTransform().SetLocalPosition(engine::Vec3(3, 0, 2));
    SceneMainData::sceneData = Layout();
    // Collects the objects under the NPC parent together with the NPCs of the current layout,
    // which is why the block read back also holds the key "12" with the mark.
    SceneReadyTrigger::Bytes bytes = SceneReadyTrigger::GetNpcByte(false);
    ASSERT_TRUE(bytes);
    Result<ReadySceneData::Actors> actors = ReadySceneData::GetStorySceneDatas(*bytes);
    ASSERT_TRUE(actors);
    EXPECT_FLOAT_EQ(actors->at("npc1")->currentPos3.x, 3);
    EXPECT_FLOAT_EQ(actors->at("npc1")->currentPos3.z, 2);
    EXPECT_EQ(actors->count(std::string("12") + kMark), 1u);
    // Names are the keys of the block, so two objects called "npc1" cannot both be stored. The
    // whole block is refused and the clash logged, instead of one object silently replacing the
    // other.
    Make("npc1", SceneMainData::StoryNpcParent.Get());
    log.Clear();
    EXPECT_FALSE(SceneReadyTrigger::GetNpcByte(false));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "场景上的物体不能同名!"));
}

}  // namespace
}  // namespace farsail::testing
