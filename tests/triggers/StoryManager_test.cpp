// The story manager: current steps of a story, the story-scene versions, the task-list
// entries, the search spots, chapter notices, option names and the pub heroes.
#include <optional>

#include "common/LogCapture.h"
#include "data/AllValueData.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "scene/SceneData.h"
#include "triggers/SceneReadyTrigger.h"
#include "triggers/StoryFixture.h"
#include "triggers/story/ReadyMsc.h"
#include "triggers/story/StoryAndAIInstance.h"
#include "ui/EventTriggerListener.h"

namespace farsail::testing {
namespace {

// One step of a made-up story. The text "1-1-2" stands for step id 10102, two digits each for the
// last two parts, and pre becomes the parIds of the step root.
struct StepSpec {
    std::string idText;
    std::vector<int32_t> pre;
};

class StoryManager : public StoryFixture {
protected:
    // The step ids used by the tests need rows in the task tables: main and unionmanage get 10101
    // to 10104, pub just 10101. The search keys are static and outlive a test, so they are emptied
    // here as well as in TearDown.
    void SetUp() override {
        StoryFixture::SetUp();
        StoryAndAISystem::Instance().Init();
        std::vector<std::string> rows;
        for (const char* id : {"10101", "10102", "10103", "10104"}) {
            rows.push_back(RowOf<Table::main>({{"id", id}}));
        }
        texts->Set("main", Rows(rows));
        texts->Set("pub", Rows({RowOf<Table::main>({{"id", "10101"}})}));
        texts->Set("unionmanage", Rows(rows));
        SceneMainData::BuidFindPosKeys.clear();
    }
    void TearDown() override {
        SceneMainData::BuidFindPosKeys.clear();
        AllValueData::Instance().clear();
        StoryFixture::TearDown();
    }
    MainStoyrMgr& mgr() { return MainStoyrMgr::Instance(); }

    // A story graph with one step root per spec (node ids 10, 20, ...), stored at its path.
    void StoreStory(int32_t id, TaskType type, const std::vector<StepSpec>& steps, bool isTab = true) {
        std::vector<NodePtr> nodes;
        std::vector<int32_t> roots;
        int32_t node = 10;
        for (const StepSpec& step : steps) {
            NodePtr root = StepRoot(node, step.idText);
            root->parIds = step.pre;
            nodes.push_back(root);
            // StepRoot hangs the step's supplement on the root as its first child. Both nodes must
            // be in the asset's list, since a step root without a supplement is refused at the
            // build.
            nodes.push_back(root->childs[0]);
            roots.push_back(node);
            node += 10;
        }
        Store(StoryAndAIAsset::AssetPath(id, type, isTab), *Asset(nodes, roots));
    }
    // The list given replaces the one stored before, so a test must pass all finished steps and
    // not just the new one. The outer map is optional and is created on first use.
    void SetOver(TaskType type, int32_t id, std::vector<int32_t> steps) {
        if (!mgr().storyData.OverIndexs) {
            mgr().storyData.OverIndexs.emplace();
        }
        (*mgr().storyData.OverIndexs)[type][id] = std::move(steps);
    }
    // Reads with operator[], which adds an empty entry for a story that has none. Check for the
    // absence of a story with count before calling this for it. A null root shows as -1, so it
    // can't pass for a step id.
    std::vector<int32_t> Current(TaskType type, int32_t id) {
        std::vector<int32_t> ids;
        for (const auto& root : mgr().NeedCheckingReadys[type][id]) {
            ids.push_back(root ? root->OnIndex : -1);
        }
        return ids;
    }
};

TEST_F(StoryManager, CurrentStepsOfAStory) {
    struct Case {
        const char* what;
        TaskType type;
        std::vector<StepSpec> steps;
        // No value means that OverIndexs is left unset for the case, which is different from a
        // stored list that is empty.
        std::optional<std::vector<int32_t>> over;
        std::vector<int32_t> current;
        bool answer;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"nothing over: the first step alone, its pre ids unused",
         TaskType::main,
         {{"1-1-1", {10102, 10103}}, {"1-1-2", {}}, {"1-1-3", {}}},
         std::nullopt,
         {10101},
         true,
         ""},
        {"a step not over with pre ids offers those steps",
         TaskType::main,
         {{"1-1-1", {}}, {"1-1-2", {10101, 10103}}, {"1-1-3", {}}},
         std::vector<int32_t>{10101},
         {10101, 10103},
         true,
         ""},
        {"a step not over without pre ids is offered itself",
         TaskType::main,
         {{"1-1-1", {}}, {"1-1-2", {}}, {"1-1-3", {}}},
         std::vector<int32_t>{10101},
         {10102},
         true,
         ""},
        {"a pre id without a step root is skipped",
         TaskType::main,
         {{"1-1-1", {}}, {"1-1-2", {10199, 10103}}, {"1-1-3", {}}},
         std::vector<int32_t>{10101},
         {10103},
         true,
         "main:1001:10199"},
        {"union manage with every step over keeps the last step",
         TaskType::unionManage,
         {{"1-1-1", {}}, {"1-1-2", {}}, {"1-1-3", {}}},
         std::vector<int32_t>{10101, 10102, 10103},
         {10103},
         false,
         ""},
        {"main with every step over keeps the list it had (new: empty)",
         TaskType::main,
         {{"1-1-1", {}}, {"1-1-2", {}}},
         std::vector<int32_t>{10101, 10102},
         {},
         false,
         ""},
    };
    for (const Case& c : cases) {
        // The cases all use story 1001, so the state of the one before has to go first. Init
        // follows the reset here, before the story is stored and checked.
        ResetStory();
        StoryAndAISystem::Instance().Init();
        StoreStory(1001, c.type, c.steps);
        if (c.over) {
            SetOver(c.type, 1001, *c.over);
        }
        LogCapture log;
        mgr().AddBeginChecking(1001, c.type);
        EXPECT_EQ(Current(c.type, 1001), c.current) << c.what;
        // The answer tells whether the story still has a step to do, not whether its list is
        // empty: with every step over, union manage keeps 10103 in the list and still gets false.
        EXPECT_EQ(mgr().AddOneChecking(1001, c.type), c.answer) << c.what;
        if (!c.error.empty()) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error)) << c.what;
        }
    }
}

TEST_F(StoryManager, EverythingOverKeepsThePreviousMainList) {
    StoreStory(1001, TaskType::main, {{"1-1-1", {}}, {"1-1-2", {}}});
    SetOver(TaskType::main, 1001, {10101});
    mgr().AddBeginChecking(1001, TaskType::main);
    ASSERT_EQ(Current(TaskType::main, 1001), (std::vector<int32_t>{10102}));
    // With both steps over there is nothing new to offer, and the main list is left as it was,
    // still holding the finished step 10102. Callers have to go by the answer and not by the list.
    SetOver(TaskType::main, 1001, {10101, 10102});
    EXPECT_FALSE(mgr().AddOneChecking(1001, TaskType::main));
    EXPECT_EQ(Current(TaskType::main, 1001), (std::vector<int32_t>{10102}));
}

TEST_F(StoryManager, StorySceneVersionsTakeTheirPlaces) {
    // Step 10102 isn't over and names three steps, which become the current ones. The second story
    // stored under the same id has a story-scene version for 10102 alone, so one of three places
    // is to be swapped.
    StoreStory(1001, TaskType::main, {{"1-1-1", {}}, {"1-1-2", {10101, 10102, 10103}}, {"1-1-3", {}}});
    StoreStory(1001, TaskType::main, {{"1-1-2", {}}}, false);
    SetOver(TaskType::main, 1001, {10101});
    mgr().AddBeginChecking(1001, TaskType::main);

    const auto& tab = mgr().CheckingInstances.at(TaskType::main).at(1001);
    std::shared_ptr<SceneReadyTrigger> scene = mgr().GetSceneReady3D(TaskType::main, 1001, 10102);
    ASSERT_TRUE(scene);
    EXPECT_NE(scene, tab->rootTriggers.at(10102));
    EXPECT_EQ(mgr().CheckingInstances3D.at(TaskType::main).at(1001)->rootTriggers.at(10102), scene);
    const auto& current = mgr().NeedCheckingReadys.at(TaskType::main).at(1001);
    // The story-scene version takes the place of its tab version at index 1 instead of being
    // appended, so length and order stay the same. Its neighbours remain the objects of the tab
    // instance.
    ASSERT_EQ(current.size(), 3u);
    EXPECT_EQ(current[0], tab->rootTriggers.at(10101));
    EXPECT_EQ(current[1], scene);
    EXPECT_EQ(current[2], tab->rootTriggers.at(10103));
    EXPECT_EQ(scene->OnIndex, 10102);
    // A step without a story-scene version gives null here, so callers must test the result before
    // using it.
    EXPECT_FALSE(mgr().GetSceneReady3D(TaskType::main, 1001, 10101));

    // Side stories have no story-scene versions.
    StoreStory(2001, TaskType::side, {{"1-1-2", {}}}, false);
    // The asset exists and the call is made directly, yet not even an empty map appears for the
    // side type. Lookups by this type have to allow for the missing key.
    mgr().AddBeginChecking3D(2001, TaskType::side);
    EXPECT_EQ(mgr().SceneReady3D.count(TaskType::side), 0u);
}

TEST_F(StoryManager, RefusedStoryIsSkipped) {
    StoreStory(1001, TaskType::main, {{"1-1-1", {}}});
    // A step root without its step definition cannot be built.
    NodePtr bare = Node("场景准备", 10, {{"useType", "画布"}, {"id", "1-1-1"}});
    Store(StoryAndAIAsset::AssetPath(1002, TaskType::main, true), *Asset({bare}, {10}));
    LogCapture log;
    // The broken story goes first, to show that its failure is logged and doesn't keep the next
    // one from being added. Neither map may keep an entry for 1002, as a leftover would look like
    // a story being checked.
    mgr().AddBeginChecking(1002, TaskType::main);
    mgr().AddBeginChecking(1001, TaskType::main);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "剧情构建失败:main:1002"));
    EXPECT_EQ(mgr().CheckingInstances.at(TaskType::main).count(1002), 0u);
    EXPECT_EQ(mgr().NeedCheckingReadys.at(TaskType::main).count(1002), 0u);
    EXPECT_EQ(Current(TaskType::main, 1001), (std::vector<int32_t>{10101}));
}

TEST_F(StoryManager, TaskListEntries) {
    // Current steps 10101, 10101 (twice in a row), 10109 (no row), 10102.
    StoreStory(1001, TaskType::main, {{"1-1-1", {}}, {"1-1-2", {10101, 10101, 10109, 10102}}, {"1-1-9", {}}});
    SetOver(TaskType::main, 1001, {10101});
    StoreStory(3001, TaskType::pub, {{"1-1-1", {}}});
    StoreStory(3002, TaskType::pub, {{"1-1-1", {}}});
    StoreStory(3003, TaskType::pub, {{"1-1-1", {}}});
    for (int32_t id : {1001}) {
        mgr().AddBeginChecking(id, TaskType::main);
    }
    for (int32_t id : {3001, 3002, 3003}) {
        mgr().AddBeginChecking(id, TaskType::pub);
    }
    // For pub stories the state sent by the server decides: 3001 has state 1 and is listed, 3002
    // has 0 and is left out, and 3003 has none, which is also reported as an error.
    mgr().AllTaskSer[static_cast<int32_t>(TaskType::pub)] = {{3001, 1}, {3002, 0}};

    LogCapture log;
    mgr().SetAllStoryUIData();
    const auto& main = mgr().AllStoryDatas.at(TaskType::main).at(1001);
    std::vector<int32_t> steps;
    for (const auto& entry : main) {
        steps.push_back(entry->data->OnIndex);
        EXPECT_EQ(entry->storyId, 1001);
        EXPECT_EQ(entry->taskType, TaskType::main);
        ASSERT_TRUE(entry->tabOne);
        EXPECT_EQ(entry->tabOne->id, entry->data->OnIndex);
        EXPECT_EQ(entry->other, entry->data->GetOtherReady());
    }
    // Four current steps shrink to two entries: the repeated 10101 gives one, and 10109 is dropped
    // with an error because the main table has no row for it.
    EXPECT_EQ(steps, (std::vector<int32_t>{10101, 10102}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "main表里没有ID:10109"));

    const auto& pub = mgr().AllStoryDatas.at(TaskType::pub);
    EXPECT_EQ(pub.at(3001).size(), 1u);
    EXPECT_EQ(pub.count(3002), 0u) << "state other than 1";
    EXPECT_EQ(pub.count(3003), 0u) << "no server state";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "NeedCheckingReadys存在无效剧情3003"));

    // Entries already listed are not refreshed.
    auto kept = main;
    // The variable kept is a copy of the list, while main is a reference that would follow any
    // change. Emptying the current steps and running again must leave the listed entries as they
    // were.
    mgr().NeedCheckingReadys.at(TaskType::main).at(1001).clear();
    mgr().SetAllStoryUIData();
    EXPECT_EQ(mgr().AllStoryDatas.at(TaskType::main).at(1001), kept);
}

TEST_F(StoryManager, SearchSlotsCountEverySearchBuilding) {
    // Two current steps: 10101 with search buildings 1, 2 and 10103 with 3, 4, 5.
    StoreStory(1001, TaskType::main, {{"1-1-1", {}}, {"1-1-2", {10101, 10103}}, {"1-1-3", {}}});
    SetOver(TaskType::main, 1001, {10101});
    mgr().AddBeginChecking(1001, TaskType::main);
    // The keys are the step ids times ten, so 10101 becomes 101010. The buildings are numbered
    // through over both steps, which gives building 1 slot 1 and building 5 slot 5.
    SceneMainData::BuidFindPosKeys[101010] = {1, 2};
    SceneMainData::BuidFindPosKeys[101030] = {3, 4, 5};
    auto scene = std::make_shared<SceneData>();
    for (int32_t id = 1; id <= 5; ++id) {
        auto search = std::make_shared<SceneBuidingData>();
        search->Id = id;
        scene->buidingDatas[id] = search;
        if (id == 4) {
            continue;  // slot -10004 has no position building
        }
        auto place = std::make_shared<SceneBuidingData>();
        // Slot n is looked up as building -10000 - n, so slot 1 is -10001. Position and rotation
        // both depend on the id, so a building put at the wrong slot would show in either.
        place->Id = -10000 - id;
        place->pos = std::make_shared<Vector3Asset>(static_cast<float>(id), 2.0f, 0.0f);
        place->rota = std::make_shared<Vector3Asset>(0.0f, static_cast<float>(10 * id), 0.0f);
        scene->buidingDatas[place->Id] = place;
    }
    SceneMainData::sceneData = scene;
    // Building 2 counts as found and 3 as not found; 1, 4 and 5 have no state and are treated as
    // not found.
    mgr().storyData.SerchState[2] = true;
    mgr().storyData.SerchState[3] = false;

    mgr().SetSearchPos();
    std::vector<int32_t> placed;
    for (const auto& building : mgr().serPosDatas) {
        placed.push_back(building->Id);
        // Each is shown at its slot's position building (slot -10000 - id holds (id, 2, 0)).
        EXPECT_EQ(building->pos->vec(), engine::Vec3(static_cast<float>(building->Id), 2.0f, 0.0f));
        EXPECT_EQ(building->rota->vec(), engine::Vec3(0.0f, static_cast<float>(10 * building->Id), 0.0f));
    }
    // A building that is skipped still uses up its slot. Building 2 is found and 4 has no place,
    // but 3 and 5 stay at slots 3 and 5 instead of moving up.
    EXPECT_EQ(placed, (std::vector<int32_t>{1, 3, 5}));
    EXPECT_EQ(scene->buidingDatas.at(2)->pos->vec(), engine::Vec3()) << "found already";
    EXPECT_EQ(scene->buidingDatas.at(4)->pos->vec(), engine::Vec3()) << "no position building";

    // A new pass starts again from the first slot and forgets the last pass's list.
    SceneMainData::BuidFindPosKeys.erase(101010);
    mgr().SetSearchPos();
    placed.clear();
    for (const auto& building : mgr().serPosDatas) {
        // The slot is read back from x, because ids no longer match slots: with the first step's
        // key gone, building 3 moves to slot 1, 4 to slot 2 and 5 to slot 3. Building 4 had no
        // place in the first pass and gets one now.
        placed.push_back(static_cast<int32_t>(building->pos->vec().x));
    }
    EXPECT_EQ(placed, (std::vector<int32_t>{1, 2, 3})) << "buildings 3, 4 and 5 at slots 1, 2 and 3";
}

TEST_F(StoryManager, ChapterTitleAndEndNotices) {
    // Maps a step to the one after it. The chapter is the part above the last four digits, so
    // 10205 to 20101 crosses from chapter 1 to 2, while 10203 to 10204 stays inside. Steps 10102
    // and 20102 have no entry as a key, hence no next step.
    TableMgr::Instance().MainNextTabId.emplace();
    *TableMgr::Instance().MainNextTabId = {{10101, 10102}, {10205, 20101}, {10203, 10204}, {20101, 20102}};
    struct Case {
        int32_t step;
        bool title;
        bool over;
    };
    const std::vector<Case> cases = {
        {20101, true, false},   // first step of a chapter; next in the same chapter
        {20102, false, true},   // no next step
        {10102, true, true},    // the special title step; no next step
        {10101, true, false},   // never the end notice
        {10205, false, true},   // next step in another chapter
        {10203, false, false},  // next step in the same chapter
    };
    for (const Case& c : cases) {
        for (bool over : {false, true}) {
            // The flag starts as true so that a change is visible. A notice that is shown clears
            // it and holds the callback back; with nothing to show, the callback runs at once and
            // the flag is left alone.
            EventTriggerListener::IsUIChanging = true;
            int calls = 0;
            auto callback = [&calls] { ++calls; };
            if (over) {
                mgr().ShowMainStoryOver(c.step, callback);
            } else {
                mgr().ShowMainStoryTitle(c.step, callback);
            }
            const bool shown = over ? c.over : c.title;
            EXPECT_EQ(calls, shown ? 0 : 1) << c.step << (over ? " end" : " title");
            EXPECT_EQ(EventTriggerListener::IsUIChanging, !shown) << c.step << (over ? " end" : " title");
        }
    }
    // The flag is static, so it is put back for the tests that run later in the same process.
    EventTriggerListener::IsUIChanging = false;
}

TEST_F(StoryManager, OptionNamesAppend) {
    mgr().AddOptionBtn(1001, "A");
    mgr().AddOptionBtn(1001, "B");
    mgr().AddOptionBtn(1002, "C");
    // The names are joined in the order of the calls with no separator, the same form that
    // GetFatherOption gives for a path of option buttons.
    EXPECT_EQ(mgr().OptionStoryIds.at(1001), "AB");
    EXPECT_EQ(mgr().OptionStoryIds.at(1002), "C");
}

TEST_F(StoryManager, PubHeroesOnce) {
    auto missions = std::make_shared<TreeMap<TreeData::MissionsMapone>>();
    for (const auto& [story, hero] :
         std::vector<std::pair<std::string, std::string>>{{"30001", "7"}, {"30002", "7"}, {"30003", "8"}}) {
        auto entry = std::make_shared<TreeData::MissionsMapone>();
        entry->Arg(hero);
        missions->Put(story, entry);
    }
    auto pub = std::make_shared<TreeData::PubMissions>();
    pub->MissionsMap(missions);
    auto mission = std::make_shared<TreeData::Mission>();
    mission->PubMissions(pub);
    auto our = std::make_shared<TreeData::Our>();
    our->Mission(mission);
    AllValueData::Instance().rootData = std::make_shared<TreeData::Root>();
    AllValueData::Instance().rootData->Our(our);
    LogCapture log;
    mgr().SetPubHero();
    ASSERT_TRUE(mgr().HeroPubIds());
    using Pairs = std::vector<std::pair<int32_t, int32_t>>;
    // Stories 30001 and 30002 both offer hero 7. The first one keeps him and the second is left
    // out with an error, so the map has two entries for three missions.
    EXPECT_EQ(Pairs(mgr().HeroPubIds()->begin(), mgr().HeroPubIds()->end()), (Pairs{{30001, 7}, {30003, 8}}));
    // Both names must give the same map object, since the build of pub stories reads it through
    // SceneMainData.
    EXPECT_EQ(SceneMainData::HeroPubIds, mgr().HeroPubIds());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "酒馆任务中出现同个英雄:7"));

    // Once per run: a later call keeps the map.
    auto first = mgr().HeroPubIds();
    mgr().SetPubHero();
    EXPECT_EQ(mgr().HeroPubIds(), first);
}

TEST_F(StoryManager, ResetKeepsTheStorySceneMaps) {
    StoreStory(1001, TaskType::main, {{"1-1-1", {}}});
    StoreStory(1001, TaskType::main, {{"1-1-1", {}}}, false);
    mgr().AddBeginChecking(1001, TaskType::main);
    mgr().AddOptionBtn(1001, "A");
    mgr().SetAllStoryUIData();
    StoryAndAISystem::isPlayingStory(true);
    mgr().ReSetData();
    EXPECT_FALSE(StoryAndAISystem::isPlayingStory());
    EXPECT_TRUE(mgr().OptionStoryIds.empty());
    EXPECT_TRUE(mgr().NeedCheckingReadys.empty());
    // The two maps are emptied in different ways. CheckingInstances keeps one empty map per task
    // type, so at(type) still works after a reset, while NeedCheckingReadys loses its keys and
    // at(type) would throw.
    EXPECT_EQ(mgr().CheckingInstances.size(), std::size(kAllTaskTypes));
    for (const auto& [type, stories] : mgr().CheckingInstances) {
        EXPECT_TRUE(stories.empty());
    }
    // The story-scene steps and the task-list entries outlive the reset. Code that runs after it
    // can still meet steps of a story that was loaded before.
    EXPECT_TRUE(mgr().GetSceneReady3D(TaskType::main, 1001, 10101));
    EXPECT_EQ(mgr().AllStoryDatas.at(TaskType::main).count(1001), 1u);
}

}  // namespace
}  // namespace farsail::testing
