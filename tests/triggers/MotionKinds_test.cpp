/*
 * Plays the skill steps that move a caster to its target, end a cast and pan the view, then checks
 * where things land and when each step reports. A test builds a step with Made, starts it with the
 * branch data from Branch and a report counter, and runs frames until the counter changes. The
 * SkillSystem singleton carries what the steps share, such as the running skill, its callbacks and
 * the world object. The camera tests add that world object, because a pan moves the world and
 * leaves the camera alone.
 */
#include <cmath>

#include "TriggersFixture.h"
#include "platform/engine/Engine.h"
#include "triggers/curve/CurveData.h"
#include "triggers/skill/UseTargetTrigger.h"
#include "triggers/skill/kinds/MotionKinds.h"
#include "triggers/skill/kinds/ScreenKinds.h"
#include "util/MonoTool.h"

namespace farsail::testing {
namespace {

using engine::Vec3;

// The caster starts at x = 100 and the target stands at x = 534 as the only member of target group
// 0, so a test can tell from x alone whether the caster stayed, arrived or went home.
class MotionKindsTest : public TriggersFixture {
protected:
    void SetUp() override {
        TriggersFixture::SetUp();
        SkillSystem::Instance().Init(false);
        core = std::make_shared<SkillCore>();
        core->SkillId = 1001;
        core->IsHeroOrEnemy(true);
        caster = Unit("caster", Vec3(100, 0, 0));
        core->Our(SkillCore::Unit(caster));
        target = Unit("target", Vec3(534, 0, 0));
        core->Targetss[0] = {SkillCore::Unit(target)};
    }
    void TearDown() override {
        // The end-step test installs a hook in this static; left in place it would change how
        // casts end in later tests.
        SceneMainData::SkillBackInBattleSceneCallBack = nullptr;
        TriggersFixture::TearDown();
    }
    // A set of that time whose x and y curves go 0 to 1 and whose z curve stays 1.
    static std::shared_ptr<CurveData> Set(float time) {
        auto set = std::make_shared<CurveData>("move");
        set->time = time;
        set->sumCurveX = Identity();
        set->sumCurveY = Identity();
        set->sumCurveZ = MakeCurve({{0, 1}, {1, 1}}, 0);
        return set;
    }
    // Init comes first and the curve set second, so the given set is the one that Execute plays.
    // The step holds the same object as the test, which lets a test look for changes to it
    // afterwards.
    template <class T>
    std::shared_ptr<T> Made(TriggerValues values, std::shared_ptr<CurveData> set) {
        auto trigger = std::make_shared<T>();
        trigger->Init(values);
        trigger->set_curveData(std::move(set));
        return trigger;
    }
    std::shared_ptr<TriggerRuningData> Branch(bool isOver, bool isOneOver) {
        // Takes the caster and target group 0 from the core as they are at the time of the call,
        // so tests set up the core first.
        auto data = std::make_shared<TriggerRuningData>();
        data->our = core->Our();
        data->targets = core->Targetss[0];
        data->isOver = isOver;
        data->isOneOver = isOneOver;
        return data;
    }
    // Frames until `reports` is set (the first frame is inside Execute: 0).
    int FramesUntil(const int& reports, int limit = 200) {
        int frames = 0;
        // The limit keeps a step that never reports from hanging the run. The loop then returns
        // 200 and the caller's own check fails.
        while (reports == 0 && frames < limit) {
            RunFrames(1);
            ++frames;
        }
        return frames;
    }

    std::shared_ptr<SkillCore> core;
    engine::SceneObject* caster = nullptr;
    engine::SceneObject* target = nullptr;
};

static std::shared_ptr<TriggerTen> Text(const char* type, const std::string& v) {
    return std::make_shared<TriggerTen>("", type, nullptr, v);
}

TEST_F(MotionKindsTest, MoveDurationByModeLeavesTheSetUnchanged) {
    struct Case {
        const char* mode;
        float startX;
        int frames;  // 0.02 per frame of the run's time
    };
    // Distance 534 at set time 0.5: speed mode 1.0 s of curve; 267: 0.5 s; time mode 0.5 s.
    for (const Case& c : std::vector<Case>{{"速度", 0, 50}, {"速度", 267, 25}, {"时间", 0, 25}}) {
        SCOPED_TRACE(::testing::Message() << c.mode << " from " << c.startX);
        caster->GetTransform().SetLocalPosition(Vec3(c.startX, 0, 0));
        auto set = Set(0.5f);
        auto move = Made<MoveToTrigger>({{"moveType", Text("enmu", c.mode)}}, set);
        int reports = 0;
        move->Execute(core, Branch(false, false), Counter(reports));
        const int frames = FramesUntil(reports);
        // Two frames of tolerance cover the step made inside Execute and the rounding of the
        // summed time.
        EXPECT_NEAR(frames, c.frames, 2);
        // The scaled time must stay local to the run. Written back into the set, it would be
        // scaled again at the next use.
        EXPECT_FLOAT_EQ(set->time, 0.5f);
        EXPECT_FLOAT_EQ(caster->GetTransform().LocalPosition().x, 534);
    }
}

TEST_F(MotionKindsTest, MoveEndDepthOnBothSides) {
    for (bool hero : {true, false}) {
        SCOPED_TRACE(hero);
        core->IsHeroOrEnemy(hero);
        caster->GetTransform().SetLocalPosition(Vec3(0, 0, 0));
        TriggerValues values;
        values["_endZ"] = std::make_shared<TriggerTen>("", "float", false, 10.0f, "");
        auto move = Made<MoveToTrigger>(values, Set(0.1f));
        int reports = 0;
        move->Execute(core, Branch(false, false), Counter(reports));
        FramesUntil(reports);
        ASSERT_EQ(reports, 1);
        // The end depth is mirrored by side: a value of 10 becomes -10 for the hero side and stays
        // 10 for the other.
        EXPECT_FLOAT_EQ(caster->GetTransform().LocalPosition().z, hero ? -10.0f : 10.0f);
    }
}

TEST_F(MotionKindsTest, MoveWithoutCasterOrPointReportsAtOnce) {
    auto move = Made<MoveToTrigger>({{"end", Text("enmu", "没有")}}, Set(0.1f));
    int reports = 0;
    move->Execute(core, Branch(false, false), Counter(reports));
    EXPECT_EQ(reports, 1) << "unknown position: no end point";
    // The caster goes second because the first half needs it alive. With either missing the report
    // comes without a frame being run, so the skill can go on.
    engine.DestroyImmediate(caster);
    Made<MoveToTrigger>({}, Set(0.1f))->Execute(core, Branch(false, false), Counter(reports));
    EXPECT_EQ(reports, 2);
}

TEST_F(MotionKindsTest, EndStepMatrix) {
    struct Case {
        const char* name;
        bool isOver;
        bool isOneOver;
        bool usableRootLeft;
        bool ship;
        bool hook;
        bool casterMissing;
        int reports;
        int ends;
        int nextRoot;  // OnRootIndex afterwards
        int backs;     // SomeOneBack calls
    };
    // A plain branch does nothing. The end of a range moves on to the next root that has targets,
    // and without one it ends the cast just as isOver does. With the caster gone only SomeOneBack
    // is called, with neither a report nor SkillPlayOver.
    const std::vector<Case> cases = {
        {"branch inside a range", false, false, false, false, false, false, 0, 0, 0, 0},
        {"range end, usable root left", false, true, true, false, false, false, 0, 0, 1, 0},
        {"range end, none left", false, true, false, false, false, false, 1, 1, 0, 1},
        {"cast end", true, false, true, false, false, false, 1, 1, 0, 1},
        {"ship cast", true, true, false, true, false, false, 1, 1, 0, 1},
        {"ship cast, hook true", true, true, false, true, true, false, 1, 1, 0, 1},
        {"hook true", true, false, false, false, true, false, 1, 1, 0, 1},
        {"caster missing", true, false, false, false, false, true, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkillSystem& system = SkillSystem::Instance();
        // A fresh core for each case, since target groups and the root index left by the case
        // before would decide whether a usable root is left.
        core = std::make_shared<SkillCore>();
        // The skill id alone makes the difference between a ship cast and an ordinary one here.
        core->SkillId = c.ship ? 2001 : 1001;
        core->IsHeroOrEnemy(true);
        caster = Unit("caster", Vec3(100, 0, 0));
        core->Our(SkillCore::Unit(caster));
        // The caster stands at x = 100 and its old position is 0, so a final x of 0 means that it
        // went back.
        core->OurOldPos = Vec3(0, 0, 0);
        core->Targetss[0] = {SkillCore::Unit(Unit("t", Vec3()))};
        // Root 1 uses target group 1. Filling that group is what makes the root usable; otherwise
        // root 1 exists but is passed over.
        if (c.usableRootLeft) {
            core->Targetss[1] = {SkillCore::Unit(Unit("u", Vec3()))};
        }
        auto instance = std::make_shared<SkillInstance>();
        for (int group : {0, 1}) {
            auto root = std::make_shared<UseTargetTrigger>();
            TriggerValues values;
            values["targetsIndex"] = std::make_shared<TriggerTen>("", "int", group);
            root->Init(values);
            instance->rootTriggers.push_back(root);
        }
        system.OnSkill = instance;
        core->OnRootIndex = 0;
        core->LastRootIndex = 1;
        int ends = 0;
        int backs = 0;
        system.SkillPlayOver = [&ends] { ++ends; };
        system.SomeOneBack = [&backs] { ++backs; };
        SceneMainData::SkillBackInBattleSceneCallBack = [hook = c.hook] { return hook; };
        // Built while the caster still exists, so the data goes on referring to an object that is
        // destroyed before Execute.
        auto data = Branch(c.isOver, c.isOneOver);
        if (c.casterMissing) {
            engine.DestroyImmediate(caster);
        }
        int reports = 0;
        Made<BackTrigger>({}, Set(0.1f))->Execute(core, data, Counter(reports));
        if (c.ship && !c.hook) {
            EXPECT_EQ(reports, c.reports) << "a ship cast reports at once";
        }
        // A true hook delays the report by more than 0.25 s. The exact moment is left open: it
        // only has to come within the 1.05 s run in all.
        if (c.hook) {
            RunFor(0.25f);
            int early = reports;
            RunFor(0.3f);
            EXPECT_EQ(early, 0) << "the hook wait holds the report";
        }
        RunFor(0.5f);
        EXPECT_EQ(reports, c.reports);
        EXPECT_EQ(ends, c.ends);
        EXPECT_EQ(core->OnRootIndex, c.nextRoot);
        EXPECT_EQ(backs, c.backs);
        if (!c.casterMissing) {
            const float x = caster->GetTransform().LocalPosition().x;
            // Only an ordinary cast that ended brings its caster home. Ship casts report without
            // moving it, and cases without a report leave it at 100.
            EXPECT_FLOAT_EQ(x, c.reports == 1 && !c.ship ? 0.0f : 100.0f);
        }
        system.ClearFun(false);
        // The lambda refers to this pass's local counter, so it is dropped before that counter
        // goes out of scope.
        system.SkillPlayOver = nullptr;
    }
}

// ------------------------------------------------------------------ camera

class CameraTest : public MotionKindsTest {
protected:
    void SetUp() override {
        MotionKindsTest::SetUp();
        world = Make("world");
        SkillSystem& system = SkillSystem::Instance();
        system.World = SkillSystem::Unit(world);
        system.WorldOldPos = engine::Vec2(0, 0);
        system.MiddlePos = Vec3(0, 0, 0);
        // With the middle point and the world's old position both at the origin, the target's
        // (100, 40) is the whole offset that a pan has to work with.
        target->GetTransform().SetPosition(Vec3(100, 40, 0));
    }
    engine::SceneObject* world = nullptr;
};

TEST_F(CameraTest, PanOnBothSidesWithRanges) {
    for (bool hero : {true, false}) {
        SCOPED_TRACE(hero);
        core->IsHeroOrEnemy(hero);
        world->GetTransform().SetPosition(Vec3());
        // The ranges are written into the set, so each side gets a new one.
        auto set = Set(0.1f);
        set->sumCurveX->range = 10;
        set->sumCurveY->range = 5;
        auto pan = Made<SkillCameraMoveTrigger>({{"end", Text("enmu", "受击方")}}, set);
        EXPECT_EQ(pan->end, 1);
        int reports = 0;
        pan->Execute(core, Branch(false, false), Counter(reports));
        FramesUntil(reports);
        ASSERT_EQ(reports, 1);
        const Vec3 p = world->GetTransform().Position();
        // Half the way to the target point, the x range added on the hero side and
        // subtracted on the other; the y range always added.
        EXPECT_NEAR(p.x, hero ? -55.0f : -45.0f, 1e-3f);
        EXPECT_NEAR(p.y, -22.5f, 1e-3f);
    }
}

TEST_F(CameraTest, PanEndTable) {
    const std::vector<std::pair<std::string, int32_t>> table = {
        {"出手方", 0},   {"受击方", 1},     {"受击方上", 9}, {"受击方中", 10}, {"受击方下", 11},
        {"战场中心", 2}, {"多目标中心", 3}, {"敌方中心", 5}, {"所有受击方", 0}};
    for (const auto& [name, type] : table) {
        SCOPED_TRACE(name);
        // The names do not map one to one: the last entry, "所有受击方", yields 0 just like "出手方".
        EXPECT_EQ(Made<SkillCameraMoveTrigger>({{"end", Text("enmu", name)}}, Set(1))->end, type);
    }
}

TEST_F(CameraTest, BackCameraWithTheDefaultSetGoesHomeKeepingTheZoom) {
    world->GetTransform().SetPosition(Vec3(-50, -20, 0));
    world->GetTransform().SetLocalScale(Vec3(2, 2, 2));
    int backs = 0;
    SkillCameraMoveTrigger::BackCamera(0.5f, [&backs] { ++backs; });
    // Checked before any frame has run: the jump home happens inside the call, yet the callback
    // still waits out the full 0.5 s, or 25 frames of 0.02.
    EXPECT_EQ(world->GetTransform().Position(), Vec3(0, 0, 0)) << "all-zero curves: home at the first step";
    EXPECT_EQ(world->GetTransform().LocalScale(), Vec3(2, 2, 2)) << "no zoom reference: zoom kept";
    const int frames = FramesUntil(backs);
    EXPECT_NEAR(frames, 25, 2);
    EXPECT_EQ(backs, 1);
}

TEST_F(CameraTest, BackCameraWithoutWorldNeverCallsBack) {
    SkillSystem::Instance().World = SkillSystem::Unit();
    int backs = 0;
    SkillCameraMoveTrigger::BackCamera(0.5f, [&backs] { ++backs; });
    // Four times the requested 0.5 s, which rules out a callback that is only late. Callers cannot
    // count on BackCamera to answer without a world, whereas a pan in the same state reports at
    // once.
    RunFor(2);
    EXPECT_EQ(backs, 0);
}

TEST_F(CameraTest, PanWithoutWorldReportsAtOnce) {
    SkillSystem::Instance().World = SkillSystem::Unit();
    int reports = 0;
    Made<SkillCameraMoveTrigger>({}, Set(0.1f))->Execute(core, Branch(false, false), Counter(reports));
    EXPECT_EQ(reports, 1);
}

TEST_F(CameraTest, MoveBackSlidesHomeWhenStarted) {
    SkillSystem::Instance().WorldOldPos = engine::Vec2(0.05f, 0);
    world->GetTransform().SetPosition(Vec3());
    int backs = 0;
    // MoveBack returns a routine that has to be handed to MonoTool to run. The way home is only
    // 0.05 units, short enough to finish within the ten frames, and the last step lands exactly on
    // the old position.
    MonoTool::Instance().StartRoutine(SkillCameraMoveTrigger::MoveBack([&backs] { ++backs; }), "MoveBack");
    RunFrames(10);
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(world->GetTransform().Position(), Vec3(0.05f, 0, 0));
}

}  // namespace
}  // namespace farsail::testing
