// The battle-entry trigger: the battle id, entering the battle, and what follows a won or
// a lost story battle.
#include "common/LogCapture.h"
#include "common/ScriptHostFixture.h"
#include "common/Toasts.h"
#include "triggers/StoryAndAICore.h"
#include "triggers/StoryFixture.h"
#include "triggers/story/GotoBattleTrigger.h"
#include "triggers/story/ReadyMsc.h"

namespace farsail::testing {
namespace {

// The trigger keeps its progress in statics of GotoBattleTrigger and SceneMainData and in the
// StoryAndAISystem singleton, so whatever one test leaves there the next would see. The fixture
// therefore resets the statics at both ends of a test, and the tests drive the trigger only
// through Make, Enter and the static battle-over calls.
class GotoBattle : public StoryFixture {
protected:
    void SetUp() override {
        StoryFixture::SetUp();
        PrepareScriptHost(HostBackend::Native);
        StoryAndAISystem::Instance().Init();
        // The core starts on step 10101, the id of the first row below. A trigger made with battle
        // id 0 and no other step set therefore resolves to 155002.
        SceneMainData::storyAndAICore = std::make_shared<StoryAndAICore>(TaskType::main, 1001, 10101);
        // The scenebattleNpc values split at underscores: four fields in row 10101, three in
        // 10102, and a fourth that is not a number in 10103. Only 10101 carries myBattleId, the 33
        // that later ends the TaskBattle event.
        texts->Set("main",
                   Rows({RowOf<Table::main>(
                             {{"id", "10101"}, {"scenebattleNpc", "a_b_c_155002"}, {"myBattleId", "33"}}),
                         RowOf<Table::main>({{"id", "10102"}, {"scenebattleNpc", "a_b_c"}}),
                         RowOf<Table::main>({{"id", "10103"}, {"scenebattleNpc", "a_b_c_x9"}})}));
        ResetBattleState();
        Msg::Clear();
    }
    void TearDown() override {
        ResetBattleState();
        Msg::Clear();
        ResetScriptHost();
        StoryFixture::TearDown();
    }
    static void ResetBattleState() {
        // Starts as true so that entering a battle without an end child has a visible effect,
        // namely the change to false.
        GotoBattleTrigger::isHaveBackTrigger = true;
        GotoBattleTrigger::beginSceneId.clear();
        // Enter's callback captures the fixture and the trigger. One left here after the test
        // would point at a destroyed fixture.
        GotoBattleTrigger::gotoBattleCallback = nullptr;
        SceneMainData::isTaskBattleWin = false;
        SceneMainData::isGoingToStoryScene = false;
        SceneMainData::isEditorTool = false;
        SceneMainData::willGotoSceneId.clear();
        SceneMainData::taskBattleId = 0;
        SceneMainData::myBattleId = 0;
    }
    // A "进入战斗" trigger made by the registry, optionally with an "结束" child.
    std::shared_ptr<GotoBattleTrigger> Make(int32_t battleId, bool withEnd, const std::string& oldId = "") {
        NodePtr node = Node("进入战斗", 1, {{"oldId", oldId}});
        node->values["battleId"] = std::make_shared<TriggerTen>("战斗Id", "int", battleId);
        // The result is either a trigger or an error text. On failure, or if the registry makes
        // another type, Make returns null, which is why callers assert on it before use.
        auto made = StoryAndAITriggerMgr::Instance().CreateTrigger(*node);
        EXPECT_TRUE(made) << (made ? "" : made.error());
        auto trigger = made ? std::dynamic_pointer_cast<GotoBattleTrigger>(*made) : nullptr;
        if (trigger && withEnd) {
            // The child is attached after CreateTrigger has returned, so nothing that runs during
            // creation can see it. Only Execute and later calls can tell the two variants apart.
            auto end = std::make_shared<ReadyMsc>();
            end->SetTypeName("结束");
            trigger->childs =
                std::make_shared<AbstractStoryAndAITrigger::List>(AbstractStoryAndAITrigger::List{end});
        }
        return trigger;
    }
    // Enters the battle with a counting callback.
    void Enter(const std::shared_ptr<GotoBattleTrigger>& trigger) {
        trigger->Execute(nullptr, [this, trigger](const AbstractStoryAndAITrigger::Ptr& done) {
            EXPECT_EQ(done, trigger);
            ++calls;
        });
    }
    void StepSeconds(float seconds) {
        // The slack of 1e-4 keeps rounding in the summed t from adding a step: 0.2 s gives exactly
        // four steps, at t = 0, 0.05, 0.1 and 0.15, because a t of about 0.2 is no longer below
        // 0.1999.
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) {
            engine.Step(0.05f);
        }
    }
    // Taking the events also empties the list. Tests call this right after Enter to drop the entry
    // event, so that a later check sees only what the battle's end produced.
    std::string Events() { return TakeScriptEvents(HostBackend::Native); }

    int calls = 0;
};

TEST_F(GotoBattle, BattleIdFromTheNodeTheRowOrTheFallback) {
    struct Case {
        int32_t battleId;
        int32_t step;
        int32_t expected;
    };
    // An id of 0 counts as none and sends the lookup to the row. The first case uses a step whose
    // row would give 155002, so 4001 can only come from the node.
    const std::vector<Case> cases = {
        {4001, 10101, 4001},                              // the node's id wins
        {0, 10101, 155002},                               // fourth field of the row
        {0, 10102, GotoBattleTrigger::kDefaultBattleId},  // three fields
        {0, 10103, GotoBattleTrigger::kDefaultBattleId},  // not a number
        {0, 10199, GotoBattleTrigger::kDefaultBattleId},  // no row
    };
    for (const Case& c : cases) {
        SceneMainData::storyAndAICore->OnRootIndex = c.step;
        auto trigger = Make(c.battleId, false);
        ASSERT_TRUE(trigger);
        EXPECT_EQ(trigger->GetBattleId(), c.expected) << c.battleId << " " << c.step;
    }
}

TEST_F(GotoBattle, InitMakesItTheBattleEntryAndExecuteEntersTheBattle) {
    auto trigger = Make(0, false);
    ASSERT_TRUE(trigger);
    EXPECT_EQ(StoryAndAISystem::Instance().gotoBattleTrigger, trigger);
    // Creation alone has already registered the trigger. Clearing the entry here shows that
    // Execute registers it again by itself.
    StoryAndAISystem::Instance().gotoBattleTrigger = nullptr;
    // Set against the expected outcome, since the fixture leaves it false and the check below
    // would otherwise pass without any change.
    SceneMainData::isEditorTool = true;
    Enter(trigger);
    const StoryAndAISystem& system = StoryAndAISystem::Instance();
    EXPECT_TRUE(system.isStoryGotoBattle);
    EXPECT_EQ(system.gotoBattleTrigger, trigger);
    EXPECT_FALSE(GotoBattleTrigger::isHaveBackTrigger);
    EXPECT_EQ(SceneMainData::taskBattleId, 155002);
    EXPECT_EQ(SceneMainData::myBattleId, 33);
    EXPECT_FALSE(SceneMainData::isEditorTool);
    EXPECT_TRUE(SceneMainData::isGoingToStoryScene);
    EXPECT_EQ(GotoBattleTrigger::beginSceneId, SceneMainData::CurrentSceneName());
    EXPECT_EQ(Events(), "TaskBattle:155002:33");
    EXPECT_EQ(calls, 0) << "completion comes after the battle";

    auto withEnd = Make(7, true);
    Enter(withEnd);
    EXPECT_TRUE(GotoBattleTrigger::isHaveBackTrigger);
    EXPECT_EQ(Events(), "TaskBattle:7:33");
}

TEST_F(GotoBattle, WonWithAnEndChildCompletesAtOnce) {
    auto trigger = Make(7, true);
    Enter(trigger);
    Events();
    // Enter has left this flag true. Clearing it means the true expected below was set by the
    // battle-over call.
    SceneMainData::isGoingToStoryScene = false;
    SceneMainData::isTaskBattleWin = true;
    EXPECT_TRUE(GotoBattleTrigger::BattleOverNextIsOver());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(StoryAndAISystem::Instance().isStoryGotoBattle);
    EXPECT_TRUE(SceneMainData::isGoingToStoryScene);
    EXPECT_FALSE(GotoBattleTrigger::isHaveBackTrigger);
    EXPECT_EQ(Events(), "") << "no scene switch";
}

// Here completion takes two calls: BattleOverNextIsOver only asks for the scene the battle began
// from, and BattleOver, called once that scene is back, runs the callback and clears the state.
TEST_F(GotoBattle, WonWithoutAnEndChildGoesBackAndCompletesThere) {
    auto trigger = Make(7, false);
    trigger->oldFloorIndex = 1;
    Enter(trigger);
    Events();
    // Must follow Enter, which overwrites this with the current scene's name.
    GotoBattleTrigger::beginSceneId = "1003";
    SceneMainData::isTaskBattleWin = true;
    EXPECT_TRUE(GotoBattleTrigger::BattleOverNextIsOver());
    EXPECT_EQ(Events(), "GotoSceneBase:1003");
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(StoryAndAISystem::Instance().isStoryGotoBattle) << "still under way until BattleOver";

    // Names the step whose story scene BattleOver has to rebuild; the last check finds that step
    // in ReadySceneDatas.
    StoryAndAISystem::Instance().gotoBattleSceneReadyOnIndex = 10101;
    SceneMainData::isGoingToStoryScene = false;
    GotoBattleTrigger::BattleOver("");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(StoryAndAISystem::Instance().isStoryGotoBattle);
    EXPECT_TRUE(SceneMainData::isGoingToStoryScene);
    EXPECT_FALSE(GotoBattleTrigger::isHaveBackTrigger);
    EXPECT_EQ(SceneMainData::storyAndAICore->ReadySceneDatas.count(10101), 1u) << "story scene rebuilt";
}

TEST_F(GotoBattle, LostShowsTheToastThenReturnsToTheFallbackScene) {
    auto trigger = Make(7, false, "1005");
    Enter(trigger);
    Events();
    StoryAndAISystem& system = StoryAndAISystem::Instance();
    // Holding the old object keeps it alive, so its address cannot be reused and the later
    // inequality really proves a replacement.
    std::shared_ptr<CheckingData> before = system.checkingData;
    StoryAndAISystem::isPlayingStory(true);
    GotoBattleTrigger::isHaveBackTrigger = false;
    SceneMainData::isTaskBattleWin = false;
    EXPECT_TRUE(GotoBattleTrigger::BattleOverNextIsOver());
    EXPECT_TRUE(WaitingToasts().empty());
    // The timeline from the call: no toast at 0 s, the toast by 0.2 s, still no scene event at 1.8
    // s, and the switch to 1005, the node's oldId, by 2.2 s.
    StepSeconds(0.2f);
    EXPECT_EQ(WaitingToasts(), (std::vector<std::string>{"战斗失败, 任务失败!"}));
    StepSeconds(1.6f);
    EXPECT_EQ(Events(), "") << "not before 2 s";
    EXPECT_TRUE(system.isStoryGotoBattle);
    StepSeconds(0.4f);
    EXPECT_EQ(Events(), "GotoSceneBase:1005");
    EXPECT_NE(system.checkingData, before);
    ASSERT_TRUE(system.checkingData);
    EXPECT_FALSE(system.isStoryGotoBattle);
    EXPECT_TRUE(GotoBattleTrigger::isHaveBackTrigger);
    EXPECT_FALSE(StoryAndAISystem::isPlayingStory());
    EXPECT_TRUE(SceneMainData::isGoingToStoryScene);
    EXPECT_EQ(calls, 0);
}

TEST_F(GotoBattle, OutsideABattleNothingHappens) {
    auto trigger = Make(7, true);
    SceneMainData::willGotoSceneId = "keep";
    SceneMainData::isTaskBattleWin = true;
    EXPECT_FALSE(GotoBattleTrigger::BattleOverNextIsOver()) << "no battle under way";
    EXPECT_TRUE(GotoBattleTrigger::isHaveBackTrigger);
    EXPECT_FALSE(SceneMainData::isGoingToStoryScene);
    EXPECT_EQ(SceneMainData::willGotoSceneId, "keep");
    EXPECT_EQ(Events(), "");
    // Longer than the 2 s a lost battle waits before its scene switch, so a toast scheduled by
    // mistake would have shown up.
    StepSeconds(2.5f);
    EXPECT_TRUE(WaitingToasts().empty());
}

TEST_F(GotoBattle, BattleOverWithoutAnEntryOnlyClearsTheFlags) {
    StoryAndAISystem& system = StoryAndAISystem::Instance();
    system.gotoBattleTrigger = nullptr;
    system.isStoryGotoBattle = true;
    int stale = 0;
    // A callback left over from some earlier battle: with no entry trigger registered it must not
    // be run, even though the battle counts as won.
    GotoBattleTrigger::gotoBattleCallback = [&stale](const AbstractStoryAndAITrigger::Ptr&) { ++stale; };
    SceneMainData::isTaskBattleWin = true;
    LogCapture log;
    GotoBattleTrigger::BattleOver("");
    EXPECT_FALSE(system.isStoryGotoBattle);
    EXPECT_FALSE(GotoBattleTrigger::isHaveBackTrigger);
    EXPECT_EQ(stale, 0);
    EXPECT_FALSE(SceneMainData::isGoingToStoryScene);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

}  // namespace
}  // namespace farsail::testing
