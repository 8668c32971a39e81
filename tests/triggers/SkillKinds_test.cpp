/*
 * Runs single trigger kinds and checks what they change in the scene and when they report
 * completion. Made builds a trigger from parameter values, Fire executes it with a callback that
 * counts into reports, and RunFrames or RunFor moves time on for kinds that need it. ShakeTest
 * adds a world object to move, and SpeedTest a speed curve. Time scale, play speed and role id are
 * global, so TearDown puts them back for the next test. Further tests cover the hit record, the
 * HUD node defaults and the table of registered kinds.
 */
#include <cmath>
#include <typeinfo>

#include "TriggersFixture.h"
#include "platform/engine/Engine.h"
#include "triggers/curve/CurveData.h"
#include "triggers/skill/BattleRecords.h"
#include "triggers/skill/PlayAnimationTrigger.h"
#include "triggers/skill/UseTargetTrigger.h"
#include "triggers/skill/kinds/HudKinds.h"
#include "triggers/skill/kinds/MotionKinds.h"
#include "triggers/skill/kinds/PresentationKinds.h"
#include "triggers/skill/kinds/ScreenKinds.h"
#include "triggers/skill/kinds/TimingTrigger.h"

namespace farsail::testing {
namespace {

using engine::Vec3;

class SkillKindsTest : public TriggersFixture {
protected:
    void SetUp() override {
        TriggersFixture::SetUp();
        SkillSystem::Instance().Init(false);
        core = std::make_shared<SkillCore>();
        // Goes before the caster is set, because that setter depends on the skill id.
        core->SkillId = 1001;
        core->IsHeroOrEnemy(true);
        core->Our(SkillCore::Unit(Make("caster")));
    }
    void TearDown() override {
        engine.SetTimeScale(1);
        GameTools::speed = 1;
        SceneMainData::OurRoleId = 0;
        TriggersFixture::TearDown();
    }

    // A trigger of that kind read from `values` (completed with its defaults).
    template <class T>
    std::shared_ptr<T> Made(TriggerValues values = {}) {
        auto trigger = std::make_shared<T>();
        trigger->Init(values);
        return trigger;
    }
    // Runs the trigger; `reports` counts its completions.
    void Fire(const std::shared_ptr<ISkillTrigger>& trigger) {
        // The callback keeps a shared pointer to the trigger, so the comparison still works for a
        // report that arrives frames after Fire has returned. It also uses the fixture, so a run
        // must not outlast the test.
        trigger->Execute(core, std::make_shared<TriggerRuningData>(),
                         [this, trigger](const ISkillTrigger::Ptr& who, bool isAniEvent) {
                             EXPECT_EQ(who, trigger);
                             EXPECT_FALSE(isAniEvent);
                             ++reports;
                         });
    }
    // The helpers leave the label empty, because a parameter is found by its key in the values
    // map.
    static std::shared_ptr<TriggerTen> Float(float v) {
        return std::make_shared<TriggerTen>("", "float", false, v, "");
    }
    static std::shared_ptr<TriggerTen> Bool(bool v) {
        return std::make_shared<TriggerTen>("", "bool", v, 0.0f, "");
    }
    static std::shared_ptr<TriggerTen> Int(int32_t v) { return std::make_shared<TriggerTen>("", "int", v); }
    static std::shared_ptr<TriggerTen> Text(const std::string& v) {
        return std::make_shared<TriggerTen>("", "string", false, 0.0f, v);
    }

    std::shared_ptr<SkillCore> core;
    int reports = 0;
};

// ------------------------------------------------------------------ records

TEST_F(SkillKindsTest, HitDataRoundTripAndErrors) {
    // Must be set before the record is made: the constructor takes just the event type and the
    // other id, and fills userId from this global.
    SceneMainData::OurRoleId = 900123;
    HitData made(3, "42");
    const std::string json = made.ToJson();
    // Compared as text, so the order of the keys counts too, and both ids have to be written as
    // strings.
    EXPECT_EQ(json, R"({"eventType":3,"userId":"900123","otherId":"42","isSucc":false})");
    made.isSucc = true;
    auto back = HitData::ToData(made.ToJson());
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back->eventType, 3);
    EXPECT_EQ(back->userId, "900123");
    EXPECT_EQ(back->otherId, "42");
    EXPECT_TRUE(back->isSucc);

    // A default record keeps userId empty even though the global role id is still set.
    HitData empty;
    EXPECT_EQ(empty.eventType, 0);
    EXPECT_TRUE(empty.userId.empty());
    // One text is not JSON, two have a value of the wrong type and one is an array instead of an
    // object. The number 1 is not accepted as a bool.
    for (const char* bad : {"not json", R"({"eventType":"three"})", R"({"isSucc":1})", "[1,2]"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(HitData::ToData(bad).ok());
    }
}

TEST_F(SkillKindsTest, HudNodeFallbackDefaults) {
    // This test stores nothing for id 5, and the call still returns a node with text and curve in
    // place.
    auto node = HUDNode::ReadSkill(5, "治疗");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->Id, 5);
    EXPECT_EQ(node->nodeName, "治疗");
    ASSERT_TRUE(node->tem);
    EXPECT_EQ(node->tem->Text(), "中");
    EXPECT_TRUE(node->curveData);
}

// ------------------------------------------------------------------ registration

TEST_F(SkillKindsTest, KindsRegisteredInTableOrder) {
    const std::vector<std::pair<std::string, const std::type_info*>> table = {
        {"显示立绘", &typeid(HeroTrigger)},
        {"相机震动", &typeid(CameraShakeTrigger)},
        {"飞行物", &typeid(FlyTrigger)},
        {"颜色改变", &typeid(ModifyColorTrigger)},
        {"移动到目标", &typeid(MoveToTrigger)},
        {"结束", &typeid(BackTrigger)},
        {"播放动画", &typeid(PlayAnimationTrigger)},
        {"播放特效", &typeid(PlayEffectTrigger)},
        {"播放声音", &typeid(PlaySoundTrigger)},
        {"显示技能名", &typeid(ShowSkillNameTrigger)},
        {"消耗目标", &typeid(UseTargetTrigger)},
        {"时机", &typeid(TimingTrigger)},
        {"事件帧", &typeid(AniEventTrigger)},
        {"时间变化", &typeid(TimeChangeTrigger)},
        {"相机移动", &typeid(SkillCameraMoveTrigger)},
        {"屏幕颜色变化", &typeid(BlackScreenTrigger)},
    };
    SkillTriggerMgr& mgr = SkillTriggerMgr::Instance();
    std::vector<std::string> order;
    // The names are collected as Factory yields them, so the final comparison checks the order of
    // registration and also finds a kind that the table lacks.
    for (const auto& [name, factory] : mgr.Factory) {
        order.push_back(name);
    }
    std::vector<std::string> expected;
    for (const auto& [name, type] : table) {
        expected.push_back(name);
        SCOPED_TRACE(name);
        auto made = mgr.CreateEmptyTrigger(name);
        ASSERT_TRUE(made.ok());
        const ISkillTrigger& trigger = **made;
        // On a reference to a polymorphic object typeid gives the class it was created as, so a
        // derived class would not pass.
        EXPECT_EQ(typeid(trigger), *type);
        // The root kind clones itself; every other kind's Clone is a default "播放动画" trigger.
        if (name == std::string("消耗目标")) {
            EXPECT_NE(dynamic_cast<UseTargetTrigger*>((*made)->Clone().get()), nullptr);
        } else {
            EXPECT_NE(dynamic_cast<PlayAnimationTrigger*>((*made)->Clone().get()), nullptr);
        }
    }
    EXPECT_EQ(order, expected);
}

// ------------------------------------------------------------------ reporting

TEST_F(SkillKindsTest, TimingStepEventAndReport) {
    struct Case {
        bool testMode;
        bool hasEvent;
        int events;
    };
    // The event needs both a handler and test mode off, while the report comes in all four cases,
    // so a missing handler cannot hold up whatever waits for this step.
    for (const Case& c :
         std::vector<Case>{{false, true, 1}, {false, false, 0}, {true, true, 0}, {true, false, 0}}) {
        SCOPED_TRACE(::testing::Message() << "test mode " << c.testMode << " event " << c.hasEvent);
        SkillSystem& system = SkillSystem::Instance();
        int events = 0;
        system.IsSkillTest = c.testMode;
        // The handler refers to this round's counter. The next round replaces it and the last one
        // sets null, so no handler to a dead counter stays in the singleton.
        system.TimingEvent = c.hasEvent ? SkillSystem::Action([&events] { ++events; }) : nullptr;
        reports = 0;
        Fire(Made<TimingTrigger>());
        EXPECT_EQ(reports, 1) << "reported before Execute returned";
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(SkillKindsTest, PassAndMarkerKinds) {
    struct Case {
        const char* name;
        std::shared_ptr<ISkillTrigger> trigger;
        int reports;
    };
    const std::vector<Case> cases = {
        {"显示立绘", Made<HeroTrigger>(), 1},
        {"事件帧", Made<AniEventTrigger>(), 0},
        {"颜色改变", Made<ModifyColorTrigger>(), 0},
        {"屏幕颜色变化", Made<BlackScreenTrigger>(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports = 0;
        Fire(c.trigger);
        // Gives a late report time to arrive; without these frames a count of 0 could not be told
        // from a delayed report.
        RunFrames(30);
        EXPECT_EQ(reports, c.reports);
    }
}

TEST_F(SkillKindsTest, ScreenColourReadsItsParameters) {
    auto black = Made<BlackScreenTrigger>({{"useTime", Float(0.5f)},
                                           {"changeAlpha", Float(0.2f)},
                                           {"showAlpha", Float(0.8f)},
                                           {"isAdd", Bool(true)}});
    EXPECT_FLOAT_EQ(black->useTime, 0.5f);
    EXPECT_FLOAT_EQ(black->changeAlpha, 0.2f);
    EXPECT_FLOAT_EQ(black->showAlpha, 0.8f);
    EXPECT_TRUE(black->isAdd);
    EXPECT_EQ(black->ValuesDefault().at("curveData")->typeName, "curveBlack");
}

// ------------------------------------------------------------------ sound

TEST_F(SkillKindsTest, SoundNameAtSpeed) {
    struct Case {
        const char* name;
        float speed;
        const char* expected;
    };
    // At speed 1 the name stays as it is. Otherwise an underscore and the speed go in before the
    // first dot, without trailing zeros, and the part after that dot becomes the ending, so
    // a/b.c.mp3 at 2 turns into a/b_2.c. A name without a dot is returned unchanged.
    const std::vector<Case> cases = {
        {"a/b.mp3", 1, "a/b.mp3"},          {"a/b.mp3", 2, "a/b_2.mp3"}, {"a/b.mp3", 1.5f, "a/b_1.5.mp3"},
        {"a/b.mp3", 0.75f, "a/b_0.75.mp3"}, {"a/b.c.mp3", 2, "a/b_2.c"}, {"a/noext", 2, "a/noext"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlaySoundTrigger::NameAtSpeed(c.name, c.speed), c.expected) << c.speed;
    }
}

TEST_F(SkillKindsTest, SoundParametersAndReportAfterLoad) {
    auto sound = Made<PlaySoundTrigger>({{"musicName", Text("skill/boom")},
                                         {"channel", Int(3)},
                                         {"volume", Float(0.5f)},
                                         {"isLoop", Bool(true)},
                                         {"playTime", Float(2)}});
    // The trigger does not keep the parameter as given: channel 3 is read as 13.
    EXPECT_EQ(sound->channel, 13);
    EXPECT_EQ(sound->volumeType, "声音");
    EXPECT_FLOAT_EQ(sound->volume, 0.5f);
    EXPECT_TRUE(sound->isLoop);
    GameTools::speed = 2;
    Fire(sound);
    // The completion is reported although no clip could be played, so a missing sound does not
    // hold up the skill.
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "找不到TriggerClip"))
        << "a name without '.' plays nothing";
}

// ------------------------------------------------------------------ camera shake

class ShakeTest : public SkillKindsTest {
protected:
    void SetUp() override {
        SkillKindsTest::SetUp();
        world = Make("world");
        world->GetTransform().SetLocalPosition(home);
        SkillSystem::Instance().World = SkillSystem::Unit(world);
    }
    // rang bounds the offset in x and rangY the one in y, so a rangY of 0 gives a purely
    // horizontal shake.
    std::shared_ptr<CameraShakeTrigger> Shake(float playTime, float rang, float rangY, bool reset) {
        return Made<CameraShakeTrigger>({{"playTime", Float(playTime)},
                                         {"rang", Float(rang)},
                                         {"rangY", Float(rangY)},
                                         {"isResetPos", Bool(reset)}});
    }
    Vec3 Pos() const { return world->GetTransform().LocalPosition(); }

    engine::SceneObject* world = nullptr;
    // Differs from the origin, so that a return to the start can be told from a clear, which puts
    // the world at zero.
    const Vec3 home{5, 7, 0};
};

TEST_F(ShakeTest, ZeroTimeReportsAtOnceWithoutMoving) {
    Fire(Shake(0, 10, 10, true));
    // No frame has run since Fire, so the report came from within Execute.
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(Pos(), home);
}

TEST_F(ShakeTest, BoundedHorizontalJitterThenReset) {
    Fire(Shake(0.5f, 10, 0, true));
    // A single frame may happen to have no offset, so movement in one of them is enough, whereas
    // the bound is checked after each frame.
    bool moved = false;
    for (int frame = 0; frame < 20 && reports == 0; ++frame) {
        RunFrames(1);
        const Vec3 p = Pos();
        EXPECT_LE(std::fabs(p.x - home.x), 10.0f);
        EXPECT_FLOAT_EQ(p.y, home.y);
        moved = moved || p.x != home.x;
    }
    EXPECT_TRUE(moved);
    // The loop may stop before the shake is over; 0.6 seconds is longer than its whole run of 0.5.
    RunFor(0.6f);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(Pos(), home);
}

TEST_F(ShakeTest, WithoutResetFollowsOtherMovesAndKeepsLastOffset) {
    Fire(Shake(0.3f, 4, 4, false));
    RunFrames(3);
    // Another movement of the world during the shake is kept.
    world->GetTransform().SetLocalPosition(Pos() + Vec3(0, 100, 0));
    RunFor(0.5f);
    ASSERT_EQ(reports, 1);
    const Vec3 p = Pos();
    // The offsets must not add up over the frames: at the end the world is within one offset of 4
    // from its start, apart from the 100 moved by hand.
    EXPECT_LE(std::fabs(p.x - home.x), 4.0f);
    EXPECT_LE(std::fabs(p.y - (home.y + 100)), 4.0f);
    EXPECT_NE(p, home + Vec3(0, 100, 0)) << "the last offset stays";
}

TEST_F(ShakeTest, OverlappingRunsEachRestoreTheirOwnHome) {
    auto shake = Shake(0.2f, 6, 6, true);
    std::vector<Vec3> atReport;
    // Reads the position inside the report, so a run has to put the world back before it calls
    // this.
    auto record = [&](const ISkillTrigger::Ptr&, bool) { atReport.push_back(Pos()); };
    shake->Execute(core, nullptr, record);
    RunFrames(2);
    const Vec3 secondStart = Pos();
    // The two runs must start from different points, or the checks below could not tell whose
    // start was restored.
    ASSERT_NE(secondStart, home);
    // The same trigger object runs twice at once, so the start point and the elapsed time must
    // belong to the run and not to the trigger.
    shake->Execute(core, nullptr, record);
    RunFor(0.5f);
    ASSERT_EQ(atReport.size(), 2u);
    EXPECT_EQ(atReport[0], home) << "the first run puts back the point it started from";
    // The second run began at a shaken position and returns there, so the world does not end at
    // home.
    EXPECT_EQ(atReport[1], secondStart);
}

TEST_F(ShakeTest, NoWorldReportsAtOnce) {
    // An empty handle leaves nothing to move, and the trigger must still report or the skill would
    // wait for it.
    SkillSystem::Instance().World = SkillSystem::Unit();
    Fire(Shake(1, 10, 10, true));
    EXPECT_EQ(reports, 1);
}

TEST_F(ShakeTest, ClearStopsTheShake) {
    Fire(Shake(1, 10, 10, true));
    RunFrames(2);
    // A clear ends the run without a report, so code that waits for one must not count on it. The
    // reset flag has no say here, and the 1.5 seconds cover what was left of the shake.
    SkillSystem::Instance().ClearFun(true);
    RunFor(1.5f);
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(Pos(), Vec3()) << "a clear puts the world at zero";
}

// ------------------------------------------------------------------ speed run

class SpeedTest : public SkillKindsTest {
protected:
    std::shared_ptr<TimeChangeTrigger> Speed(std::vector<std::pair<float, float>> keys) {
        auto trigger = Made<TimeChangeTrigger>();
        auto set = std::make_shared<CurveData>("speed");
        set->time = 0.2f;
        set->sumCurveX = MakeCurve(keys, 0);
        // Comes after Made has run Init, so that the defaults cannot take the place of this curve.
        trigger->set_curveData(set);
        return trigger;
    }
};

TEST_F(SpeedTest, FollowsTheCurveAndRestoresTheOldSpeed) {
    // Not 1, so that going back to the old speed can be told from a reset to normal speed.
    engine.SetTimeScale(1.25f);
    Fire(Speed({{0, 1}, {0.5f, 0.5f}, {1, 1}}));
    float lowest = 10;
    for (int frame = 0; frame < 30 && reports == 0; ++frame) {
        // Read before the frame is stepped, and the loop ends at the report, so the restored speed
        // is not counted as part of the run.
        lowest = std::min(lowest, SkillSystem::Instance().PlaySpeed());
        RunFrames(1);
    }
    EXPECT_EQ(reports, 1);
    // The curve falls from 1 to 0.5 and rises again. The frames need not hit the lowest point, so
    // a value a little above 0.5 is enough.
    EXPECT_LT(lowest, 0.6f);
    EXPECT_GE(lowest, 0.5f);
    EXPECT_FLOAT_EQ(SkillSystem::Instance().PlaySpeed(), 1.25f);
}

TEST_F(SpeedTest, ZeroValueKeepsTheBattleMoving) {
    Fire(Speed({{0, 0}, {1, 0}}));
    // The curve asks for 0, which would stop scaled time, so the value is raised to the minimum.
    // This is in force straight after Execute, before a frame has run.
    EXPECT_FLOAT_EQ(SkillSystem::Instance().PlaySpeed(), CurveData::kMinTimeScale);
    RunFrames(30);
    EXPECT_EQ(reports, 1);
    EXPECT_FLOAT_EQ(SkillSystem::Instance().PlaySpeed(), 1.0f);
}

TEST_F(SpeedTest, MissingCasterLeavesTheSpeedAlone) {
    engine.Destroy(core->Our().Get());
    // Lets the destruction take effect, so that the trigger starts with a caster that is already
    // gone.
    RunFrames(1);
    Fire(Speed({{0, 0.5f}, {1, 0.5f}}));
    RunFrames(30);
    // The loss of the caster must not swallow the completion report.
    EXPECT_EQ(reports, 1);
    EXPECT_FLOAT_EQ(SkillSystem::Instance().PlaySpeed(), 1.0f);
}

}  // namespace
}  // namespace farsail::testing
