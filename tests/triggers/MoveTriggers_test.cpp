// The placement and move kinds: curve and route moves, NPC placement, turning, showing and
// the end of a branch or story.
#include <cmath>

#include "scene/PathFinding.h"
#include "scene/SceneMove.h"
#include "triggers/MainStoyrMgr.h"
#include "triggers/StoryStageFixture.h"
#include "triggers/story/FollowTrigger.h"
#include "triggers/story/MoveTriggers.h"
#include "ui/UIManager.h"

namespace farsail::testing {
namespace {

using engine::LogLevel;
using engine::Vec2;

class MoveTriggers : public StoryStage {
protected:
    std::shared_ptr<SAIMoveToTrigger> Move(const std::string& begin, const std::string& move,
                                           const std::string& to, bool route,
                                           const std::string& aniName = "") {
        TriggerValues values;
        values["begin"] = Text(begin);
        values["move"] = Text(move);
        values["to"] = Text(to);
        values["aniName"] = Text(aniName);
        values["isUsePathFinding"] = Text(route ? "是" : "否");
        values["isUseCameraFollow"] = Text("是");
        values["PlaySpeed"] = Float(1.5f);
        return Made<SAIMoveToTrigger>(values);
    }
    // Frames stepped until `reports` becomes non-zero (at most `limit`).
    int FramesUntil(const int& reports, int limit = 1000) {
        int frames = 0;
        while (reports == 0 && frames < limit) {
            RunFrames(1);
            ++frames;
        }
        return frames;
    }
};

TEST_F(MoveTriggers, ACurveMoveGlidesFromItsSavedStartAndFacesItsDirection) {
    Actor("a", Vec3(0, 0, 0));
    auto mover = Actor("m", Vec3(1, 10, 0));
    Actor("e", Vec3(5, 20, 3));
    auto move = Move("a", "m", "e", false);
    move->curveData = Curve(0.2f, 2, 0, 1);
    int reports = 0;
    move->Execute(nullptr, Counter(reports, move));
    EXPECT_EQ(Playing(*mover), "run");
    EXPECT_EQ(move->aniName, "run") << "an empty animation name becomes run and stays so";
    EXPECT_FLOAT_EQ(Skel(*mover)->timeScale, 1.5f);
    FramesUntil(reports);
    ASSERT_EQ(reports, 1);
    // x: 1 + 2 + (5 - 1); angle: 10 + 0 + (20 - 10); z: 0 + (3 - 0) - 1.
    const Vec3 reached = Place(mover->item.Get());
    EXPECT_NEAR(reached.x, 7, 1e-4);
    EXPECT_NEAR(reached.y, 20, 1e-3);
    EXPECT_NEAR(reached.z, 2, 1e-4);
    EXPECT_NEAR(mover->currentPos3.x, 7, 1e-4);
    EXPECT_GT(mover->skel.Get()->GetTransform().LocalScale().x, 0) << "moving right faces right";
    EXPECT_EQ(Playing(*mover), "idle");
    EXPECT_FLOAT_EQ(Skel(*mover)->timeScale, 1);

    // Second run from elsewhere: the saved start (1, 10, 0) is used, the ranges are taken
    // from where the object stands: x range 2 + (5 - 100) = -93, so it ends at 1 - 93.
    mover->item.Get()->GetTransform().SetLocalPosition(Vec3(100, 0, 0));
    reports = 0;
    move->Execute(nullptr, Counter(reports, move));
    FramesUntil(reports);
    ASSERT_EQ(reports, 1);
    EXPECT_NEAR(Place(mover->item.Get()).x, -92, 1e-3);
    EXPECT_LT(mover->skel.Get()->GetTransform().LocalScale().x, 0) << "moving left faces left";
}

TEST_F(MoveTriggers, CurveStepsFollowTheFixedStepAndTheTimeScale) {
    struct Case {
        float time;
        float timeScale;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{0.5f, 1}, Case{1, 2}}) {
        SCOPED_TRACE(::testing::Message() << "time " << c.time << " scale " << c.timeScale);
        step->Npcs.clear();
        step->allNames.clear();
        Actor("a", Vec3(0, 0, 0));
        auto mover = Actor("m", Vec3(0, 0, 0));
        Actor("e", Vec3(10, 0, 0));
        engine.SetTimeScale(c.timeScale);
        // Steps of the frame clock: the increment is 0.02 / time (4 x 0.02 for time 0) times
        // the scale, added in float until it reaches 1; the step that reaches 1 is the last.
        const float increment = (c.time == 0 ? 0.08f : 0.02f / c.time) * c.timeScale;
        int steps = 0;
        for (float used = 0;;) {
            ++steps;
            used += increment;
            if (used >= 1) {
                break;
            }
        }
        auto move = Move("a", "m", "e", false);
        move->curveData = Curve(c.time, 0, 0, 0);
        int moved = 0;
        float lastX = -1;
        int reports = 0;
        move->Execute(nullptr, Counter(reports));
        // The first step runs inside Execute; one more per frame, the report at the end of
        // the frame of the last.
        for (int frame = 0; frame < 500 && reports == 0; ++frame) {
            const float x = Place(mover->item.Get()).x;
            if (x != lastX) {
                ++moved;
                lastX = x;
            }
            RunFrames(1);
        }
        EXPECT_EQ(moved + 1, steps) << "steps before the last, which reports";
        if (c.time == 0) {
            EXPECT_EQ(steps, 13);
        }
        EXPECT_NEAR(Place(mover->item.Get()).x, 10, 1e-4);
        engine.SetTimeScale(1);
    }
}

TEST_F(MoveTriggers, MissingActorsAreLoggedAndCompleteAtOnce) {
    Actor("a", Vec3());
    Actor("m", Vec3());
    Actor("e", Vec3());
    struct Case {
        const char* begin;
        const char* move;
        const char* to;
        const char* line;
    };
    for (const Case& c :
         {Case{"x", "m", "e", "开始目标已被删除:x"}, Case{"a", "y", "e", "移动目标已被删除:y"},
          Case{"a", "m", "z", "结束位置已被删除:z"}}) {
        for (bool route : {false, true}) {
            log.Clear();
            int reports = 0;
            Move(c.begin, c.move, c.to, route)->Execute(nullptr, Counter(reports));
            EXPECT_EQ(reports, 1) << c.line;
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.line)) << c.line;
        }
    }
}

TEST_F(MoveTriggers, ACurveMoveWithoutAnObjectOrSkeletonStillCompletes) {
    Actor("a", Vec3());
    auto bare = std::make_shared<StorySceneData>();
    bare->name = "ghost";
    step->Npcs["ghost"] = bare;
    step->allNames.push_back("ghost");
    Actor("e", Vec3(4, 0, 0));
    int reports = 0;
    auto move = Move("a", "ghost", "e", false);
    move->Execute(nullptr, Counter(reports));
    EXPECT_EQ(reports, 0) << "at the end of the frame";
    RunFrames(1);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);

    // The skeleton object destroyed while gliding: one error at the end, still reported.
    auto mover = Actor("m", Vec3());
    auto glide = Move("a", "m", "e", false);
    glide->curveData = Curve(0.1f, 0, 0, 0);
    reports = 0;
    log.Clear();
    glide->Execute(nullptr, Counter(reports));
    engine.DestroyImmediate(mover->skel.Get());
    FramesUntil(reports);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(MoveTriggers, ANewStoryStartStopsACurveMoveWithoutReport) {
    Actor("a", Vec3());
    auto mover = Actor("m", Vec3());
    Actor("e", Vec3(10, 0, 0));
    auto move = Move("a", "m", "e", false);
    move->curveData = Curve(1, 0, 0, 0);
    int reports = 0;
    move->Execute(nullptr, Counter(reports));
    RunFrames(5);
    StoryAndAISystem::Instance().ClearFun();
    const float stoppedAt = Place(mover->item.Get()).x;
    RunFrames(100);
    EXPECT_EQ(reports, 0);
    EXPECT_FLOAT_EQ(Place(mover->item.Get()).x, stoppedAt);
    EXPECT_LT(stoppedAt, 10);
}

// ------------------------------------------------------------------ route mode

class RouteMoves : public MoveTriggers {
protected:
    void SetUp() override {
        MoveTriggers::SetUp();
        SceneMainData::isInSceneStory = false;
        SceneMainData::isInGamePlaying = true;
        SceneMainData::isPicking = false;
        SceneMainData::isPlayingStoryC = true;
        SceneMainData::OurPlayerMoveCo = {};
        world = drum;
        Make("a", Make("terrain", world));
        moveComponent = world->AddComponent<SceneMove>();
        moveComponent->SetEnabled(false);
        player = SceneMainData::OurItemPos;
        player->item = Make("player", world);
        player->speedX = 10;
        player->speedY = 10;
        player->findMinDis = 0;
        SceneMainData::floorDatas = MakeFloors({MakeFloor({-100, 100, 5, 40}, 60, {}, 40)});
        SceneMainData::SetOnFloorData(0);
        finder = &PathFinding::Instance();
        finder->Init(false, SceneMainData::floorDatas, player->item);
        player->currentPos = Vec2{0, 20};
    }
    void TearDown() override {
        if (!SceneMainData::OurPlayerMoveCo.Empty())
            finder->StopRoutine(SceneMainData::OurPlayerMoveCo);
        SceneMainData::OurPlayerMoveCo = {};
        SceneMainData::isInGamePlaying = false;
        SceneMainData::isPlayingStoryC = false;
        finder->PlayerFindingOverEvent = nullptr;
        MoveTriggers::TearDown();
    }
    engine::SceneObject* world = nullptr;
    SceneMove* moveComponent = nullptr;
    std::shared_ptr<ItemPosData> player;
    PathFinding* finder = nullptr;
};

TEST_F(RouteMoves, ARouteMoveWalksThePlayersViewAndCompletesAtTheEndOfTheArrivalFrame) {
    Actor("a", Vec3(0, 20, 0));
    auto walker = NpcActor("m", Vec3(0, 20, 0));
    Actor("e", Vec3(30, 20, 0));
    auto move = Move("a", "m", "e", true);
    move->curveData = Curve(2, 5, 0, 0);
    int reports = 0;
    move->Execute(nullptr, Counter(reports, move));
    EXPECT_EQ(player->item.Get(), walker->item.Get()) << "the player's view took over the moving object";
    EXPECT_TRUE(player->isMe);
    EXPECT_TRUE(player->isPlayer);
    EXPECT_FLOAT_EQ(player->storymoveSpeed, 2);
    EXPECT_TRUE(SceneMainData::isSetPlayPos);
    EXPECT_TRUE(moveComponent->Enabled()) << "the camera follows the walk";
    ASSERT_FALSE(player->poses().empty());
    EXPECT_FLOAT_EQ(player->poses().back().x, 35) << "end actor's x plus the x track's range";
    RunFrames(1);
    EXPECT_EQ(Playing(*walker), "run");
    EXPECT_EQ(move->aniName, "run");
    int frames = FramesUntil(reports, 2000);
    ASSERT_EQ(reports, 1) << frames;
    EXPECT_FALSE(moveComponent->Enabled());
    EXPECT_TRUE(SceneMainData::isInSceneStory);
    EXPECT_NEAR(walker->currentPos3.x, player->currentPos.x, 1e-4);
    EXPECT_NEAR(walker->npcData->currentPos.x, player->currentPos.x, 1e-4)
        << "the NPC record took the position";
    EXPECT_NEAR(player->currentPos.x, 35, 0.5);
}

TEST_F(RouteMoves, FollowersStartOnlyWhenARouteExistsAndAMissingRouteStillCompletes) {
    for (bool reachable : {true, false}) {
        SCOPED_TRACE(reachable ? "route" : "no route");
        step->Npcs.clear();
        step->allNames.clear();
        Actor("a", Vec3(0, 20, 0));
        Actor("m", Vec3(0, 20, 0));
        Actor("f", Vec3(-3, 20, 0));
        // An end beyond every floor has no route.
        Actor("e", Vec3(reachable ? 30.0f : 5000.0f, reachable ? 20.0f : 300.0f, 0));
        auto move = Move("a", "m", "e", true);
        move->curveData = Curve(1, 0, 0, 0);
        TriggerValues followValues;
        followValues["someone"] = Text("f");
        auto follow = Made<FollowTrigger>(followValues);
        move->childs =
            std::make_shared<AbstractStoryAndAITrigger::List>(AbstractStoryAndAITrigger::List{follow});
        log.Clear();
        int reports = 0;
        move->Execute(nullptr, Counter(reports));
        if (reachable) {
            EXPECT_EQ(SceneMainData::FollowIEs.size(), 1u);
            ASSERT_NE(follow->father, nullptr);
            EXPECT_EQ(follow->father->name, "m");
        } else {
            EXPECT_TRUE(SceneMainData::FollowIEs.empty());
            EXPECT_EQ(follow->father, nullptr);
            EXPECT_EQ(log.Count(LogLevel::Error), 1u);
            EXPECT_FALSE(moveComponent->Enabled()) << "released as on arrival";
            EXPECT_TRUE(SceneMainData::isInSceneStory);
            EXPECT_EQ(reports, 0) << "at the end of the frame";
            RunFrames(1);
            EXPECT_EQ(reports, 1);
        }
        StoryAndAISystem::Instance().StopFollow();
        if (!SceneMainData::OurPlayerMoveCo.Empty())
            finder->StopRoutine(SceneMainData::OurPlayerMoveCo);
        SceneMainData::OurPlayerMoveCo = {};
    }
}

// ------------------------------------------------------------------ placement

TEST_F(MoveTriggers, PlacementsReportOnlyWhenTheirTargetIsMissing) {
    auto npc = NpcActor("npc", Vec3(3, 15, 0));
    Actor("lead", Vec3(10, 30, 2));
    struct Case {
        bool npcKind;  // "设置Npc位置", else "设置位置"
        const char* someone;
        const char* parent;
        int reports;
    };
    for (const Case& c :
         {Case{false, "npc", "lead", 0}, Case{false, "none", "lead", 1}, Case{false, "npc", "none", 1},
          Case{true, "npc", "", 0}, Case{true, "none", "", 1}}) {
        SCOPED_TRACE(::testing::Message() << c.npcKind << " " << c.someone << " " << c.parent);
        log.Clear();
        TriggerValues values;
        values["someone"] = Text(c.someone);
        values["parent"] = Text(c.parent);
        values["posX"] = Float(1);
        values["posY"] = Float(2);
        Ptr trigger =
            c.npcKind ? Ptr(Made<SetNpcPosTrigger>(values, true)) : Ptr(Made<SetPosTrigger>(values, true));
        int reports = 0;
        trigger->Execute(nullptr, Counter(reports, trigger));
        EXPECT_EQ(reports, c.reports);
        EXPECT_EQ(log.Contains(LogLevel::Error, "目标已被删除:"), c.reports == 1);
    }
    // "设置位置": the lead's story position plus the offset; "设置Npc位置": its own plus it.
    EXPECT_FLOAT_EQ(npc->npcData->currentPos.x, 3 + 1);
    EXPECT_FLOAT_EQ(npc->npcData->currentPos.y, 15 + 2);
}

TEST_F(MoveTriggers, PlacingAtOffsetZeroPutsTheObjectBackOnTheNpcRecord) {
    Actor("a", Vec3());
    auto npc = NpcActor("npc", Vec3(3, 15, 0));
    Actor("e", Vec3(20, 25, 0));
    auto move = Move("a", "npc", "e", false);
    move->curveData = Curve(0.1f, 0, 0, 0);
    int reports = 0;
    move->Execute(nullptr, Counter(reports));
    FramesUntil(reports);
    ASSERT_NEAR(Place(npc->item.Get()).x, 20, 1e-3) << "the curve moved the object, not the record";

    TriggerValues values;
    values["someone"] = Text("npc");
    Made<SetNpcPosTrigger>(values)->Execute(nullptr, nullptr);
    const Vec3 back = Place(npc->item.Get());
    EXPECT_FLOAT_EQ(back.x, 3);
    EXPECT_NEAR(back.y, 15, 1e-3);
}

TEST_F(MoveTriggers, TurningAndShowing) {
    auto actor = Actor("a", Vec3());
    struct Case {
        const char* kind;
        const char* target;
        const char* value;
        bool error;
    };
    for (const Case& c :
         {Case{"旋转", "a", "左", false}, Case{"旋转", "a", "右", false}, Case{"旋转", "x", "右", true},
          Case{"显示隐藏", "a", "0", false}, Case{"显示隐藏", "x", "1", true}}) {
        SCOPED_TRACE(::testing::Message() << c.kind << " " << c.target << " " << c.value);
        log.Clear();
        TriggerValues values;
        values["target"] = Text(c.target);
        Ptr trigger;
        if (std::string(c.kind) == "旋转") {
            values["dir"] = Text(c.value);
            trigger = Made<RotaTrigger>(values);
        } else {
            values["active"] = Bool(std::string(c.value) == "1");
            trigger = Made<SetActiveTrigger>(values);
        }
        int reports = 0;
        trigger->Execute(nullptr, Counter(reports, trigger));
        EXPECT_EQ(reports, 1) << "both kinds always report";
        EXPECT_EQ(log.Contains(LogLevel::Error, std::string("目标已被删除:") + c.target), c.error);
        if (std::string(c.kind) == "旋转" && !c.error) {
            const float sx = actor->skel.Get()->GetTransform().LocalScale().x;
            EXPECT_EQ(sx < 0, std::string(c.value) == "左");
        }
    }
    EXPECT_FALSE(actor->item.Get()->ActiveSelf());

    // A destroyed skeleton object: logged, still reported.
    engine.DestroyImmediate(actor->skel.Get());
    log.Clear();
    TriggerValues values;
    values["target"] = Text("a");
    int reports = 0;
    Made<RotaTrigger>(values)->Execute(nullptr, Counter(reports));
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "目标已被删除:a"));
}

// ------------------------------------------------------------------ end

TEST_F(MoveTriggers, TheEndHandsOnToTheStoryManager) {
    struct Case {
        bool hasChildren;
        TaskType type;
        const char* branchOver;  // the action called, "" for none
        int reports;
    };
    for (const Case& c : {Case{true, TaskType::side, "one", 0}, Case{true, TaskType::main, "one", 0},
                          Case{false, TaskType::main, "all", 0}, Case{false, TaskType::side, "all", 1}}) {
        SCOPED_TRACE(::testing::Message() << c.hasChildren << " " << static_cast<int>(c.type));
        core->taskType = c.type;
        std::vector<std::string> calls;
        MainStoyrMgr& mgr = MainStoyrMgr::Instance();
        mgr.OnePlayOver = [&calls](const std::string& type, int32_t id) {
            calls.push_back("one:" + type + ":" + std::to_string(id));
        };
        mgr.AllPlayOver = [&calls](const std::string& type, int32_t id) {
            calls.push_back("all:" + type + ":" + std::to_string(id));
        };
        TriggerValues values;
        values["continueType"] = Text("继续下一个");
        values["gotoId"] = Text("1005");
        auto back = Made<SAIBackTrigger>(values, c.hasChildren);
        log.Clear();
        int reports = 0;
        back->Execute(nullptr, Counter(reports, back));
        EXPECT_EQ(calls, std::vector<std::string>{std::string(c.branchOver) + ":继续下一个:1005"});
        EXPECT_EQ(reports, c.reports);
        EXPECT_TRUE(log.Contains(LogLevel::Info, "结束"));
    }
    // Without the manager's actions nothing is called; a side story still reports.
    MainStoyrMgr::Instance().OnePlayOver = nullptr;
    MainStoyrMgr::Instance().AllPlayOver = nullptr;
    int reports = 0;
    Made<SAIBackTrigger>({}, false)->Execute(nullptr, Counter(reports));
    EXPECT_EQ(reports, 1);
}

TEST_F(MoveTriggers, ContinueSceneIsReadStrictly) {
    struct Case {
        const char* text;
        int32_t expected;
        bool error;
    };
    for (const Case& c :
         {Case{"", 0, false}, Case{"1005", 1005, false}, Case{"-7", -7, false}, Case{"x", 0, true},
          Case{"12a", 0, true}, Case{"5.5", 0, true}, Case{"99999999999", 0, true}}) {
        SCOPED_TRACE(c.text);
        log.Clear();
        TriggerValues values;
        values["gotoId"] = Text(c.text);
        auto back = Made<SAIBackTrigger>(values);
        EXPECT_EQ(back->gotoId, c.expected);
        EXPECT_EQ(log.Count(LogLevel::Error), c.error ? 1u : 0u);
        if (c.error) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("结束 gotoId")));
        }
    }
}

}  // namespace
}  // namespace farsail::testing
