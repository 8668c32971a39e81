// The world-scene rules over tables in memory and a fresh data tree.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/generated/TreeData_Activity.gen.h"
#include "data/generated/TreeData_Local.gen.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_OurTemp.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "features/heroes/TableHelp.h"
#include "features/tasks/TaskFixture.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "scene/AllScenePathFind.h"
#include "tables/rows/TableMenu.gen.h"
#include "triggers/BattleHeroList.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIManager.h"
#include "util/MonoTool.h"
#include "util/TimeTool.h"

namespace farsail::testing {
namespace {

TreeData::Root& Tree() {
    return *AllValueData::Instance().rootData;
}

// Adds an engine to the task fixture, with helpers to step it and to make objects, and puts the
// static scene and window state back around each case.
class RulesTest : public TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        // The queue and the map of conditions belong together, as each queued action has its entry
        // in canForceOpen; clearing one without the other would leave them out of step.
        SceneMainData::ForceOpenTip.clear();
        SceneMainData::canForceOpen.clear();
        SceneMainData::OpenTipNames.clear();
        SceneMainData::sceneType = {};
        UIManager::OpenUIName = "UIMain";
        UIManager::WaitForceOpenUI = false;
    }
    void TearDown() override {
        SceneMainData::ForceOpenTip.clear();
        SceneMainData::canForceOpen.clear();
        SceneMainData::OpenTipNames.clear();
        SceneMainData::sceneType = {};
        UIManager::OpenUIName.clear();
        UIManager::WaitForceOpenUI = false;
        AllScenePathFind::Instance().clear();
        TableMgr::Instance().MonsterScene.reset();
        TaskTest::TearDown();
    }
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60.0f);
    }
    engine::SceneObject* Make(const std::string& name, engine::SceneObject* parent = nullptr) {
        return engine.CreateObject(name, parent != nullptr ? &parent->GetTransform() : nullptr);
    }
    // A member, so it exists before SetUp and is destroyed after TearDown. Statics that point at
    // its objects must be cleared by the case that set them.
    engine::Engine engine;
};

// ------------------------------------------------------------------ forced pop-ups

ForceOpenAction Recorder(std::vector<std::string>& log, std::string name,
                         std::function<void()>* keep = nullptr) {
    // Wrapped in a shared_ptr because the queue knows an action by its pointer: two calls of this
    // helper with the same name still give two different actions. `log` is held by reference and
    // must outlive the action.
    return std::make_shared<const std::function<void(std::function<void()>)>>(
        [&log, name, keep](std::function<void()> done) {
            // An empty completion means the action was opened directly, a filled one that it was
            // run from the queue. The test of `done` has to come before the move below, which
            // leaves it in an unspecified state.
            log.push_back(name + (done ? ":queued" : ":now"));
            // With `keep` the test holds the completion and decides when the pop-up ends; without
            // it the completion is dropped and the queue stays at that entry.
            if (keep != nullptr)
                *keep = std::move(done);
        });
}

TEST_F(RulesTest, ForcedPopUpsOpenAtOnceOrQueue) {
    texts->Set("system", Rows({RowOf<Table::system>({{"id", "1"}, {"ForceOpenCondition", ""}})}));
    struct Case {
        const char* name;
        std::string window;
        std::string tip;
        tableMenu::scene_type type;
        bool queuedBefore;
        std::string log;
        std::size_t queued;
    };
    // Each case asks twice with the same action. Opened directly, it runs both times and gives
    // A:nowA:now; held back, it is queued once, so the count is 1, or 2 with B ahead of it.
    const Case cases[] = {
        {"opens at once", "UIMain", "", {}, false, "A:nowA:now", 0},
        {"queued behind another", "UIMain", "", {}, true, "", 2},
        {"not on the main screen", "UIShop", "", {}, false, "", 1},
        {"a pop-up open", "UIMain", "UITip", {}, false, "", 1},
        {"a cave scene", "UIMain", "", tableMenu::scene_type::Cave, false, "", 1},
    };
    for (const Case& c : cases) {
        SceneMainData::ForceOpenTip.clear();
        SceneMainData::canForceOpen.clear();
        SceneMainData::OpenTipNames.clear();
        UIManager::OpenUIName = c.window;
        if (!c.tip.empty())
            SceneMainData::OpenTipNames.push_back(c.tip);
        SceneMainData::sceneType = c.type;
        std::vector<std::string> log;
        // Condition 999_1 keeps B from opening even on the main window, so it is sure to be in the
        // queue before A asks.
        if (c.queuedBefore)
            SceneMainData::ForceOpenVoid(Recorder(log, "B"), "999_1");
        ForceOpenAction a = Recorder(log, "A");
        SceneMainData::ForceOpenVoid(a, "");
        SceneMainData::ForceOpenVoid(a, "");
        std::string joined;
        for (const auto& l : log) joined += l;
        EXPECT_EQ(joined, c.log) << c.name;
        EXPECT_EQ(SceneMainData::ForceOpenTip.size(), c.queued) << c.name << ": one action is queued once";
        EXPECT_EQ(SceneMainData::canForceOpen.size(), c.queued) << c.name;
    }
}

TEST_F(RulesTest, QueuedPopUpsRunReadyOnesAndHoldWhileTheManagerWaits) {
    std::vector<std::string> log;
    std::function<void()> doneB;
    SceneMainData::OpenTipNames.push_back("UITip");
    ForceOpenAction failed = Recorder(log, "A");
    SceneMainData::ForceOpenVoid(failed, "999_1");  // an unknown condition kind does not hold
    SceneMainData::ForceOpenVoid(Recorder(log, "B", &doneB), "");
    SceneMainData::ForceOpenVoid(Recorder(log, "C"), "");
    ASSERT_EQ(SceneMainData::ForceOpenTip.size(), 3u);
    EXPECT_FALSE(SceneMainData::canForceOpen.find(failed)->second);
    SceneMainData::ExecuteOpenTip();
    RunFrames(2);
    EXPECT_TRUE(log.empty()) << "a pop-up is open";
    SceneMainData::OpenTipNames.clear();
    EventTriggerListener::IsUIChanging = true;
    SceneMainData::ExecuteOpenTip();
    EXPECT_TRUE(log.empty()) << "runs at the end of the frame";
    RunFrames(2);
    // A stands first but its condition failed, so it is passed over and stays where it is.
    EXPECT_EQ(log, (std::vector<std::string>{"B:queued"})) << "the first ready entry";
    EXPECT_FALSE(EventTriggerListener::IsUIChanging);
    UIManager::WaitForceOpenUI = true;
    // B is still in the queue while its pop-up is open: it leaves when its completion is accepted.
    // With the manager waiting, the completion neither removes B nor starts C, hence 3.
    doneB();
    EXPECT_EQ(SceneMainData::ForceOpenTip.size(), 3u) << "held while the manager waits";
    UIManager::WaitForceOpenUI = false;
    // The same completion is called again, now with effect: B leaves and C runs. A and C remain,
    // as nobody calls C's completion, which makes 2.
    doneB();
    RunFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"B:queued", "C:queued"})) << "the completion runs the next one";
    EXPECT_EQ(SceneMainData::ForceOpenTip.size(), 2u);
}

TEST_F(RulesTest, AQueueOfFailedEntriesRunsNothing) {
    std::vector<std::string> log;
    SceneMainData::ForceOpenVoid(Recorder(log, "A"), "999_1");
    SceneMainData::ExecuteOpenTip();
    RunFrames(2);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(SceneMainData::ForceOpenTip.size(), 1u);
}

// ------------------------------------------------------------------ monster scenes

TEST_F(RulesTest, MonsterScenesFollowLinksAndLevels) {
    // One link, two links and none take three ways: one link is the answer itself, several make
    // the role's level decide through MonsterScene, and none gives -1.
    texts->Set("monster", Rows({RowOf<Table::monster>({{"id", "1"}, {"Scenelink", "3001"}}),
                                RowOf<Table::monster>({{"id", "2"}, {"Scenelink", "3001_3002"}}),
                                RowOf<Table::monster>({{"id", "3"}, {"Scenelink", ""}})}));
    texts->Set("side",
               Rows({RowOf<Table::main>({{"id", "5"}, {"condition", "14_2_1"}, {"TableName", "side"}}),
                     RowOf<Table::main>({{"id", "6"}, {"condition", "13_1_1"}, {"TableName", "side"}})}));
    TableMgr::Instance().MonsterScene.emplace();
    (*TableMgr::Instance().MonsterScene)[10] = 4001;
    (*TableMgr::Instance().MonsterScene)[30] = 4002;
    struct Case {
        int lv;
        std::vector<std::int64_t> arr;
        int expected;
    };
    // Monster 2 depends on the level: 5 is below the first key and gives 0, 10 and 29 give 4001,
    // 30 gives 4002. Another kind, an unknown monster or an empty list gives 0, while monster 3,
    // known but without a link, gives -1.
    const Case cases[] = {{1, {14, 1}, 3001},  {5, {14, 2}, 0},     {10, {14, 2}, 4001},
                          {29, {14, 2}, 4001}, {30, {14, 2}, 4002}, {30, {13, 1}, 0},
                          {30, {14, 9}, 0},    {30, {}, 0},         {30, {14, 3}, -1}};
    for (const Case& c : cases) {
        SceneMainData::OurRoleLv = c.lv;
        EXPECT_EQ(SceneMainData::GetMonsterSceneId(c.arr), c.expected) << c.lv << " " << c.arr.size();
    }
    SceneMainData::OurRoleLv = 12;
    EXPECT_EQ(SceneMainData::GetMonsterSceneId(1), 3001);
    EXPECT_EQ(SceneMainData::GetMonsterSceneId(2), 4001);
    EXPECT_EQ(SceneMainData::GetMonsterSceneId(3), -1);
    EXPECT_EQ(SceneMainData::GetMonsterSceneId(4), 0);
    EXPECT_EQ(SceneMainData::GetMonsterSceneId(TaskType::side, 5), 4001);
    EXPECT_EQ(SceneMainData::GetMonsterSceneId(TaskType::side, 6), 0);
    // The list form ignores the level: at 12 it still returns 4002, which needs 30. No link and no
    // monster both give no list, where the single form tells -1 from 0.
    EXPECT_EQ(SceneMainData::GetMonsterSceneIds(1), (std::vector<std::int32_t>{3001}));
    EXPECT_EQ(SceneMainData::GetMonsterSceneIds(2), (std::vector<std::int32_t>{4001, 4002}));
    EXPECT_FALSE(SceneMainData::GetMonsterSceneIds(3));
    EXPECT_FALSE(SceneMainData::GetMonsterSceneIds(4));
}

// ------------------------------------------------------------------ battle background

TEST_F(RulesTest, TheBattleBackgroundFollowsTheSceneKind) {
    texts->Set("scene", Rows({RowOf<Table::scene>({{"id", "1005"}, {"scene_type", "3"}}),
                              RowOf<Table::scene>({{"id", "5001"}, {"scene_type", "4"}}),
                              RowOf<Table::scene>({{"id", "1201"}, {"scene_type", "9"}}),
                              RowOf<Table::scene>({{"id", "1202"}, {"scene_type", "9"}}),
                              RowOf<Table::scene>({{"id", "1001"}, {"scene_type", "1"}})}));
    texts->Set("level_section", Rows({RowOf<Table::level_section>({{"id", "7"}, {"scene", "5005"}})}));
    // Scene 5001 is of type 4, which takes its picture from the scene of the current section:
    // section 7 names 5005, so the path ends in 5005 and not in 5001.
    Tree().Our()->Level()->SectionId(7);
    auto graph = std::make_shared<PathNode>();
    graph->sceneId = 1201;
    auto parent = std::make_shared<PathNode>();
    parent->sceneId = 1001;
    // The link is a raw pointer, so the parent has to stay alive elsewhere; its entry in
    // AllSceneNodes does that until TearDown clears the map with both nodes.
    graph->parents.push_back(parent.get());
    AllScenePathFind::Instance().AllSceneNodes.insert_or_assign(1201, graph);
    AllScenePathFind::Instance().AllSceneNodes.insert_or_assign(1001, parent);
    struct Case {
        int scene;
        bool inBattle;
        std::string bg;
    };
    // Of the two type 9 scenes, 1201 has a node with parent 1001 and uses the parent's picture,
    // while 1202 has no node and falls back to its own id. Types 1 and 3 use their own id, and for
    // 1005 the battle flag makes no difference.
    const Case cases[] = {{1005, true, "p/1005"},  {1005, false, "p/1005"}, {5001, false, "p/5005"},
                          {1201, false, "p/1001"}, {1202, false, "p/1202"}, {1001, true, "p/1001"}};
    for (const Case& c : cases) {
        EXPECT_EQ(SceneMainData::GetBattleBg(c.scene, "p/", c.inBattle), c.bg) << c.scene;
    }
}

// ------------------------------------------------------------------ allowances

TEST_F(RulesTest, AutoFightAddsHeldUnexpiredCards) {
    texts->Set("honor_lv",
               Rows({RowOf<Table::honor_lv>({{"id", "2"}, {"AutoFight", "1|2|3"}, {"PvpTimes", "4"}})}));
    texts->Set("welfare_card", Rows({RowOf<Table::welfare_card>({{"id", "10"}, {"AutoFight", "10|20|30"}}),
                                     RowOf<Table::welfare_card>({{"id", "11"}, {"AutoFight", "100|200|300"}}),
                                     RowOf<Table::welfare_card>({{"id", "12"}, {"AutoFight", "1000"}})}));
    Tree().Our()->Role()->VipLv(2);
    auto card = [](std::int64_t expiry) {
        auto c = std::make_shared<TreeData::WelfareCardone>();
        c->ExpireTime(expiry);
        return c;
    };
    auto cards = std::make_shared<TreeMap<TreeData::WelfareCardone>>();
    // One reading of the clock with 1000 on either side, so the time the test takes cannot turn a
    // held card into an expired one.
    const std::int64_t now = TimeTool::SerNowUtcTimeInt();
    cards->Put("10", card(now + 1000));
    cards->Put("11", card(now - 1000));
    cards->Put("12", card(now + 1000));
    Tree().Our()->Recharge()->WelfareCard(cards);
    LogCapture log;
    // The argument picks a number from each list, counted from 1. Card 11 has run out, so its 100
    // is missing from the sum, which is 1011.
    EXPECT_EQ(SceneMainData::GetAutoFighMaxNum(1), 1 + 10 + 1000);
    EXPECT_EQ(SceneMainData::GetAutoFighMaxNum(2), 2 + 20) << "a short list counts 0 for the missing element";
    EXPECT_TRUE(log.Contains("has no element 2"));
    EXPECT_EQ(SceneMainData::GetAutoFighMaxNum(4), 0);
}

TEST_F(RulesTest, PvpTimesLeftFirst) {
    texts->Set("honor_lv", Rows({RowOf<Table::honor_lv>({{"id", "0"}, {"PvpTimes", "4"}})}));
    texts->Set("pvp_system",
               Rows({RowOf<Table::pvp_system>({{"id", "1"}, {"DayTimes", "5"}, {"AddPassiveTimes", "2"}})}));
    Tree().Our()->Temp1()->PvpTem()->PvpPassive()->Times(3);
    // The total is 4 + 5 + 2 = 11 from the three table values; the 3 already used leave 8.
    EXPECT_EQ(SceneMainData::GetPVPTimes(), (std::vector<std::int32_t>{8, 11}));
    auto activity = std::make_shared<TreeData::Activitysone>();
    activity->BuffId(6);
    auto list = std::make_shared<TreeList<TreeData::Activitysone>>();
    list->push_back(activity);
    Tree().Activity()->Activitys(list);
    EXPECT_EQ(SceneMainData::GetPVPTimes(), (std::vector<std::int32_t>{9, 12})) << "buff 6 adds one";
}

// ------------------------------------------------------------------ settings

TEST_F(RulesTest, QualityChangesOnlyForANewLevelAtAFractionOfTheNativeSize) {
    SceneMainData::SetDefaultLocalData();
    EXPECT_EQ(SceneMainData::QualityLevel(), 1);
    EXPECT_FLOAT_EQ(SceneMainData::Bgvolue(), 0.6f);
    EXPECT_FLOAT_EQ(SceneMainData::Soundvolue(), 0.4f);
    // Odd sizes make the rounding visible: 0.6 x 1001 = 600.6 gives 600, and 0.6 x 555 gives 333.
    SceneMainData::PhoneSizeX = 1001;
    SceneMainData::PhoneSizeY = 555;
    engine::AppFacts& app = engine::Engine::Get().App();
    app.resolution.reset();
    SceneMainData::SetQuality(1);
    EXPECT_FALSE(app.resolution) << "the stored level leaves the resolution";
    SceneMainData::SetQuality(0);
    EXPECT_EQ(SceneMainData::QualityLevel(), 0);
    EXPECT_EQ(app.qualityLevel, 0);
    EXPECT_TRUE(app.qualityExpensiveChanges);
    ASSERT_TRUE(app.resolution);
    EXPECT_EQ(*app.resolution, (engine::AppFacts::ResolutionRequest{600, 333, true})) << "0.6 x, truncated";
    SceneMainData::SetQuality(2);
    EXPECT_EQ(*app.resolution, (engine::AppFacts::ResolutionRequest{1001, 555, true}));
    SceneMainData::PhoneSizeX = 0;
    SceneMainData::PhoneSizeY = 0;
}

// ------------------------------------------------------------------ highlight cameras

TEST_F(RulesTest, HighlightCamerasDrawOneLayerAboveTheMask) {
    engine::SceneObject* camObj = Make("camera");
    auto* main = camObj->AddComponent<engine::ui::Camera>();
    main->SetMain(true);
    Make("lens", camObj);
    SceneMainData::AddModelCamera();
    engine::SceneObject* model = SceneMainData::modeCamera.Get();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetTransform().Parent(), &camObj->GetTransform());
    EXPECT_FALSE(model->ActiveSelf());
    EXPECT_EQ(model->GetTransform().ChildCount(), 0);
    auto* cam = model->GetComponent<engine::ui::Camera>();
    ASSERT_NE(cam, nullptr);
    // Clearing just the depth keeps the picture of the cameras drawn before and lets this layer
    // cover it. The guide camera, at 200, draws after this one at 100.
    EXPECT_EQ(cam->clearFlags, engine::ui::Camera::ClearFlags::Depth);
    EXPECT_EQ(cam->depth, 100);
    EXPECT_EQ(cam->cullingMask, 1u << 8);
    SceneMainData::AddGuideCamera();
    auto* guide = SceneMainData::guideCamera.Get()->GetComponent<engine::ui::Camera>();
    EXPECT_EQ(guide->depth, 200);
    EXPECT_EQ(guide->cullingMask, 1u << 12);
    SceneMainData::SetGuideCamera(true);
    EXPECT_TRUE(SceneMainData::guideCamera.Get()->ActiveSelf());

    engine::SceneObject* maskObj = Make("mask");
    UIManager::TipMaskCanvasGroup = maskObj->AddComponent<engine::ui::CanvasGroup>();
    engine::SceneObject* target = Make("target");
    // Layer 5 is neither 0 nor the highlight layer 8, so going back to the saved layer can be told
    // from a reset to 0.
    target->SetLayer(5);
    engine::SceneObject* font = Make("fontscale", Make("scale", target));
    SceneMainData::SetMaskGuideHIghtShow(target, true);
    EXPECT_EQ(target->Layer(), 8);
    EXPECT_EQ(font->Layer(), 8);
    EXPECT_FLOAT_EQ(UIManager::TipMaskCanvasGroup->alpha, 0.5f);
    EXPECT_TRUE(model->ActiveSelf());
    SceneMainData::SetMaskGuideHIghtShow(target, false);
    EXPECT_EQ(target->Layer(), 5) << "back to the saved layer";
    EXPECT_EQ(font->Layer(), 0) << "the plate goes to layer 0";
    EXPECT_FLOAT_EQ(UIManager::TipMaskCanvasGroup->alpha, 1);
    EXPECT_FALSE(model->ActiveSelf());
    // No layer is restored on this path: the target was on 5 before and ends on 0.
    SceneMainData::SetModelHightShow(target, true);
    EXPECT_EQ(target->Layer(), 8);
    SceneMainData::SetModelHightShow(target, false);
    EXPECT_EQ(target->Layer(), 0);
    EXPECT_FALSE(SceneMainData::isOpenModeHigh);
    UIManager::TipMaskCanvasGroup = nullptr;
    SceneMainData::modeCamera = nullptr;
    SceneMainData::guideCamera = nullptr;
}

// ------------------------------------------------------------------ equipment

std::shared_ptr<TreeData::UserEquipsone> Equip(int key, int id, int lv, int state) {
    auto e = std::make_shared<TreeData::UserEquipsone>();
    e->Key(key);
    e->Id(id);
    e->Lv(lv);
    e->State(state);
    return e;
}

class EquipTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        texts->Set(
            "equip",
            Rows({RowOf<Table::equip>({{"id", "1"},
                                       {"quality", "3"},
                                       {"star", "1"},
                                       {"equip_type", "1"},
                                       {"equip_part_type", "2"}}),
                  RowOf<Table::equip>({{"id", "2"},
                                       {"quality", "5"},
                                       {"star", "2"},
                                       {"equip_type", "2"},
                                       {"equip_part_type", "1"}}),
                  RowOf<Table::equip>({{"id", "3"},
                                       {"quality", "3"},
                                       {"star", "4"},
                                       {"equip_type", "1"},
                                       {"equip_part_type", "1"}}),
                  RowOf<Table::equip>({{"id", "4"}, {"quality", "3"}, {"star", "1"}, {"IfUltra", "1"}})}));
        // Items 1, 4 and 6 share row 1 and differ in level or State. Item 7 is the ultra one.
        // HeroId and AwakenLv are left unset, so no item starts out worn or awakened.
        auto equips = std::make_shared<TreeMap<TreeData::UserEquipsone>>();
        for (auto e : {Equip(1, 1, 5, 0), Equip(2, 2, 1, 1), Equip(3, 3, 9, -1), Equip(4, 1, 7, 1),
                       Equip(5, 9, 1, 0), Equip(6, 1, 5, 1), Equip(7, 4, 1, 0)}) {
            equips->Put(Format(e->Key()), e);
        }
        Tree().Our()->Item()->UserEquips(equips);
    }
    // The map keeps its entries in the order they were put in, so the keys read in sequence are
    // the sorted order.
    static std::vector<int> Keys(const SceneMainData::EquipMap& m) {
        std::vector<int> keys;
        for (const auto& [k, v] : m) keys.push_back(k);
        return keys;
    }
};

TEST_F(EquipTest, SortModesAndTheStateRule) {
    // Quality, star and level sort upwards in mode 0: item 7 has (3, 1, 1), items 6 and 1 (3, 1,
    // 5), 4 (3, 1, 7), 3 (3, 4, 9) and 2 (5, 2, 1). Modes 1, 3 and 5 turn round quality, star and
    // level in turn, the others staying upwards; that is why 2 leads in mode 1, 3 in mode 3 and 4
    // in mode 5. Item 6 with State 1 precedes item 1 with 0, and the item without a row is last
    // throughout.
    struct Case {
        int mode;
        std::vector<int> order;
    };
    // Items 1 and 6 differ only in State; 5 has no equip row.
    const Case cases[] = {{0, {7, 6, 1, 4, 3, 2, 5}},
                          {1, {2, 7, 6, 1, 4, 3, 5}},
                          {3, {3, 7, 6, 1, 4, 2, 5}},
                          {5, {4, 6, 1, 7, 3, 2, 5}}};
    for (const Case& c : cases) {
        SceneMainData::FilterChoose choose;
        choose[0] = {c.mode};
        EXPECT_EQ(Keys(SceneMainData::SortEquipLv(choose)), c.order) << c.mode;
    }
    EXPECT_EQ(Keys(SceneMainData::SortEquipLv({})), (std::vector<int>{7, 6, 1, 4, 3, 2, 5}))
        << "no key 0: mode 0";
}

TEST_F(EquipTest, FiltersLeaveItemsOut) {
    auto add = std::make_shared<TreeData::Additionsone>();
    add->AddType(7);
    add->ValueType(1);
    auto adds = std::make_shared<TreeList<TreeData::Additionsone>>();
    adds->push_back(add);
    Tree().Our()->Item()->UserEquips()->Find("3")->Additions(adds);
    const SceneMainData::EquipMap all = SceneMainData::SortEquipLv({});
    // The attribute filter takes a place in this list, not a name, so the place is looked up
    // rather than fixed.
    const std::vector<std::string>& names = TableHelp::addtionlist();
    int attr = -1;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == "7_1")
            attr = static_cast<int>(i);
    struct Case {
        const char* name;
        SceneMainData::FilterChoose choose;
        int onIndex;
        std::vector<int> keys;
    };
    // Keys 1 to 6 of `choose` are type, quality, part, star, state and attribute. A choice need
    // not be the stored value: states 1, 2 and 3 mean State 1, 0 and -1, and star 1 also covers
    // item 2 with two stars. `onIndex` is the key of an item to leave out, and 0 matches none.
    std::vector<Case> cases = {
        {"none (item 7 is ultra, 5 has no row)", {}, 0, {6, 1, 4, 3, 2}},
        {"the item shown", {}, 4, {6, 1, 3, 2}},
        {"type 1", {{1, {1}}}, 0, {6, 1, 4, 3}},
        {"quality 1 shifted to 3", {{2, {1}}}, 0, {6, 1, 4, 3}},
        {"quality 0 no filter", {{2, {0}}}, 0, {6, 1, 4, 3, 2}},
        {"part 1", {{3, {1}}}, 0, {3, 2}},
        {"star 1 keeps 1 to 3", {{4, {1}}}, 0, {6, 1, 4, 2}},
        {"star 2 means 4", {{4, {2}}}, 0, {3}},
        {"state 1", {{5, {1}}}, 0, {6, 4, 2}},
        {"state 2", {{5, {2}}}, 0, {1}},
        {"state 3", {{5, {3}}}, 0, {3}},
    };
    ASSERT_GE(attr, 0);
    cases.push_back({"attribute 7_1", {{6, {attr}}}, 0, {3}});
    cases.push_back({"another attribute", {{6, {attr == 0 ? 1 : 0}}}, 0, {}});
    for (const Case& c : cases) {
        EXPECT_EQ(SceneMainData::SetEquipLvShowData(c.choose, all, c.onIndex), c.keys) << c.name;
    }
    // `all` was built earlier, yet the change shows in the result: its entries are the tree's own
    // objects, not copies. Item 4 is now worn and 6 awakened, so both drop out.
    Tree().Our()->Item()->UserEquips()->Find("4")->HeroId(3);
    Tree().Our()->Item()->UserEquips()->Find("6")->AwakenLv(1);
    EXPECT_EQ(SceneMainData::SetEquipLvShowData({}, all, 0), (std::vector<int>{1, 3, 2}))
        << "worn and awakened items";
}

// ------------------------------------------------------------------ line-ups

TEST_F(RulesTest, LineUpsTakeTheirTeamAndSide) {
    auto entry = [](int key, int position) {
        auto e = std::make_shared<TreeData::OtherHeroListone>();
        e->Key(key);
        e->Position(position);
        return e;
    };
    auto others = std::make_shared<TreeList<TreeData::OtherHeroListone>>();
    // A team takes 18 places, 0 to 8 for one side and 9 to 17 for the other. The look-up for team
    // 0 keeps the second side and counts it from 0: 9 becomes 0, 17 becomes 8, 13 becomes 4. Place
    // 3 is on the first side and 28 lies in team 1.
    for (auto e : {entry(1, 9), entry(2, 17), entry(3, 3), entry(4, 18 + 10), entry(5, 13)})
        others->push_back(e);
    auto type = std::make_shared<TreeData::BattleTypeInfoone>();
    type->OtherHeroList(others);
    auto types = std::make_shared<TreeMap<TreeData::BattleTypeInfoone>>();
    types->Put("2", type);
    Tree().Our()->Temp()->UserInfo()->BattleTypeInfo(types);
    std::vector<BattleHeroList> look;
    SceneMainData::SetLookHeroInfo(look, 2, 0);
    ASSERT_EQ(look.size(), 3u);
    EXPECT_EQ(look[0].Key, 1);
    EXPECT_EQ(look[0].Position, 0);
    EXPECT_EQ(look[1].Position, 8);
    EXPECT_EQ(look[2].Key, 5);
    EXPECT_EQ(look[2].Position, 4);

    auto ours = [](int key, int position) {
        auto e = std::make_shared<TreeData::OurBattleHeroListone>();
        e->Key(key);
        e->Position(position);
        return e;
    };
    auto owned = std::make_shared<TreeMap<TreeData::HaveHeroDicone>>();
    for (const char* k : {"1", "2", "3", "4"}) owned->Put(k, std::make_shared<TreeData::HaveHeroDicone>());
    Tree().Our()->Hero()->HaveHeroDic(owned);
    std::vector<std::shared_ptr<TreeData::OurBattleHeroListone>> list = {
        ours(1, 2), ours(2, 18 + 4), ours(3, 11), ours(9, 1), ours(4, 36 + 1)};
    std::vector<BattleHeroList> heroIds;
    OrderedMap<std::int32_t, std::vector<BattleHeroList>> heroDic;
    // Place 2 is team 0 slot 2, and 22 is team 1 slot 4. Place 11 is team 0 but on the second
    // side, so hero 3 stays out of heroIds yet enters heroDic at slot 2. Place 37 is team 2, cut
    // off by the limit of 2. Hero 9 is not owned and is missing from both results.
    SceneMainData::SetOurBattleHeroInfo(list, heroIds, heroDic, 0, 0, 2);
    ASSERT_EQ(heroIds.size(), 1u) << "team 0, slots 0..8, owned";
    EXPECT_EQ(heroIds[0].Key, 1);
    EXPECT_EQ(heroDic.size(), 2u) << "team 2 is not below teamMax";
    EXPECT_EQ(heroDic.at(0).size(), 2u);
    EXPECT_EQ(heroDic.at(0)[1].Position, 2) << "11 mod 18 mod 9";
    EXPECT_EQ(heroDic.at(1)[0].Position, 4);
}

}  // namespace
}  // namespace farsail::testing
