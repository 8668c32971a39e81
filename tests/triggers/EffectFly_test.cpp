/*
 * Checks how skill effects and projectiles are placed, scaled, timed and reported, by running
 * triggers in a scene that the test steps frame by frame. A test builds a trigger from a value
 * map, executes it against a set of targets with a counter as its completion, then advances time
 * and looks at the copies left in the scene. Waits and flights are registered in the SkillSystem
 * singleton, so time has to be advanced for them to finish, and ClearFun can end them early. The
 * singleton's Fly object is the parent of the projectile holders and has to be set before a flight
 * is executed.
 */
#include <cmath>

#include "TriggersFixture.h"
#include "common/MemoryBundles.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/Template.h"
#include "platform/engine/ui/Canvas.h"
#include "resources/AssetLoadOld.h"
#include "triggers/curve/CurveData.h"
#include "triggers/skill/kinds/MotionKinds.h"
#include "triggers/skill/kinds/PresentationKinds.h"

namespace farsail::testing {
namespace {

using engine::SceneObject;
using engine::Vec3;

class EffectFlyTest : public TriggersFixture {
protected:
    // The base set-up runs first. The bundle is opened and Fly is assigned here, before a test can
    // load the prefab or launch a projectile.
    void SetUp() override {
        TriggersFixture::SetUp();
        SkillSystem::Instance().Init(false);
        SkillSystem::Instance().isBeginBattle = true;
        // The root renderer is shown, the child "glow" is hidden.
        OpenBundle("res/effect/boom", {TemplateAsset("boom", R"({"name": "boom",
            "components": [{"type": "ParticleSystem"}, {"type": "ParticleSystemRenderer"}],
            "children": [{"name": "glow", "active": false, "components": [{"type": "SpriteRenderer"}]}]})")});
        SkillSystem::Instance().Fly = Make("Fly");
        core = std::make_shared<SkillCore>();
        core->SkillId = 1001;
        core->IsHeroOrEnemy(true);
        // The caster's depth of 7 differs from the targets' 0, so a depth taken from the wrong end
        // of a flight shows up in the checks.
        caster = Unit("caster", Vec3(100, 0, 7));
        core->Our(SkillCore::Unit(caster));
        // All three share a name and x 300 and differ only in y, so tests tell them apart by
        // index. Index 0 is the one that a single-target trigger picks.
        for (float y : {0.0f, 50.0f, -50.0f}) {
            targets.push_back(Unit("target", Vec3(300, y, 0)));
        }
    }

    // The order of the units is kept, since the first one serves as the single target. An empty
    // list gives a branch without an end point, which the failure test uses.
    std::shared_ptr<TriggerRuningData> Branch(const std::vector<SceneObject*>& units) {
        auto data = std::make_shared<TriggerRuningData>();
        data->our = core->Our();
        for (SceneObject* unit : units) {
            data->targets.emplace_back(unit);
        }
        return data;
    }
    static std::shared_ptr<TriggerTen> Text(const std::string& v) {
        return std::make_shared<TriggerTen>("", "string", nullptr, v);
    }
    static std::shared_ptr<TriggerTen> Float(float v) {
        return std::make_shared<TriggerTen>("", "float", false, v, "");
    }

    // The map is taken by value, so adding the default prefab never changes the caller's copy. A
    // test that names its own prefab keeps it.
    std::shared_ptr<PlayEffectTrigger> Effect(TriggerValues values) {
        if (values.find("prefabName") == values.end()) {
            values["prefabName"] = Text("effect/boom");
        }
        auto effect = std::make_shared<PlayEffectTrigger>();
        effect->Init(values);
        return effect;
    }
    // A flight of 0.1 s (five frames of 0.02) along straight x and y curves.
    std::shared_ptr<FlyTrigger> Flight(TriggerValues values) {
        if (values.find("prefabName") == values.end()) {
            values["prefabName"] = Text("effect/boom");
        }
        auto fly = std::make_shared<FlyTrigger>();
        fly->Init(values);
        // The curve set is attached after Init and before the caller executes the flight. Its
        // time, not a trigger value, decides how long the projectile travels.
        auto set = std::make_shared<CurveData>("fly");
        set->time = 0.1f;
        set->sumCurveX = Identity();
        set->sumCurveY = Identity();
        set->sumCurveZ = MakeCurve({{0, 1}, {1, 1}}, 0);
        fly->set_curveData(set);
        return fly;
    }
    // Relies on the loader calling back before it returns, because the callback writes to a local
    // variable. If it is never called the result stays null, so callers check it first.
    static engine::Template* Boom() {
        engine::Template* found = nullptr;
        AssetLoadOld::Instance().LoadTriggerPrefab("effect/boom",
                                                   [&found](engine::Template* t) { found = t; });
        return found;
    }
    // The projectile holders under the projectile parent.
    std::vector<SceneObject*> Holders() const {
        // Reads the children anew on each call, so an empty result means that the holders are gone
        // from the scene. Pointers kept from an earlier call must not be used after that.
        std::vector<SceneObject*> out;
        engine::Transform& fly = SkillSystem::Instance().Fly.Get()->GetTransform();
        for (int i = 0; i < fly.ChildCount(); ++i) {
            out.push_back(&fly.Child(i)->Owner());
        }
        return out;
    }
    // Takes the first child without a check, so the holder must still have its projectile.
    static SceneObject* Projectile(SceneObject* holder) { return &holder->GetTransform().Child(0)->Owner(); }
    // The effect copies under an anchor.
    static std::vector<SceneObject*> Effects(SceneObject* anchor) {
        std::vector<SceneObject*> out;
        for (int i = 0; i < anchor->GetTransform().ChildCount(); ++i) {
            SceneObject* child = &anchor->GetTransform().Child(i)->Owner();
            // Instantiated copies carry the "(Clone)" suffix. Matching the full name leaves out
            // other children of the anchor.
            if (child->Name() == "boom(Clone)") {
                out.push_back(child);
            }
        }
        return out;
    }

    std::shared_ptr<SkillCore> core;
    SceneObject* caster = nullptr;
    std::vector<SceneObject*> targets;
};

// Compares each component separately with a tolerance of 0.001, which absorbs float error from
// stepped movement. A mismatch does not end the test.
void ExpectNear(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
    EXPECT_NEAR(got.z, want.z, 1e-3);
}

// ------------------------------------------------------------------ 播放特效

TEST_F(EffectFlyTest, EffectXOffsetSignByPositionTypeAndSide) {
    struct Case {
        int32_t type;
        bool hero;
        float x;  // for an authored offset of 30
    };
    // Types 0 and 6 keep the sign on both sides, and 1, 9 and 12 flip it on both. Types 2 and 15
    // keep it for the hero and flip it for the enemy, while 4 does the reverse. Types 8, 11, 14
    // and 17 are checked for one side only.
    const std::vector<Case> cases = {
        {0, true, 30},  {1, true, -30},  {2, true, 30},   {4, true, -30},   {6, true, 30},
        {9, true, -30}, {11, true, -30}, {12, true, -30}, {14, true, -30},  {15, true, 30},
        {17, true, 30}, {0, false, 30},  {1, false, -30}, {2, false, -30},  {4, false, 30},
        {6, false, 30}, {8, false, 30},  {9, false, -30}, {12, false, -30}, {15, false, -30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " hero " << c.hero);
        EXPECT_FLOAT_EQ(PlayEffectTrigger::SideX(c.type, c.hero, 30), c.x);
    }

    // On the target's anchor: 30 units to the left on the hero side.
    auto effect = Effect({{"begin", Text("受击方")}, {"posx", Float(30)}, {"posy", Float(5)}});
    int reports = 0;
    effect->Execute(core, Branch(targets), Counter(reports));
    ASSERT_EQ(Effects(targets[0]).size(), 1u);
    // Only x changes sign; the y offset of 5 is kept. The position is local to the anchor, so the
    // target's own x of 300 does not enter into it.
    ExpectNear(Effects(targets[0])[0]->GetTransform().LocalPosition(), Vec3(-30, 5, 0));
}

TEST_F(EffectFlyTest, EffectScaleMirrorAndRotation) {
    struct Case {
        const char* rotaEnemy;
        bool hero;
        Vec3 scale;
        float rotationY;
    };
    // Both settings act only on the enemy side: "-1" mirrors the copy through a negative x scale,
    // and "180" turns it about y with the scale left positive. An authored scale of 2 gives 120,
    // which is 60 units for each 1.
    const std::vector<Case> cases = {
        {"-1", false, Vec3(-120, 120, 120), 0},   {"-1", true, Vec3(120, 120, 120), 0},
        {"180", false, Vec3(120, 120, 120), 180}, {"180", true, Vec3(120, 120, 120), 0},
        {"无", false, Vec3(120, 120, 120), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rotaEnemy << " hero " << c.hero);
        core->IsHeroOrEnemy(c.hero);
        // A fresh anchor for each case keeps the count of copies below at exactly one.
        SceneObject* anchor = Make("anchor");
        auto effect = Effect({{"rotaEnemy", Text(c.rotaEnemy)}, {"scale", Float(2)}});
        int reports = 0;
        engine::Template* boom = Boom();
        ASSERT_NE(boom, nullptr);
        // Calls the single placement step directly, so the copy can be measured without going
        // through target selection.
        effect->AddOne(*core, PlayEffectTrigger::Unit(anchor), *boom);
        ASSERT_EQ(Effects(anchor).size(), 1u);
        engine::Transform& t = Effects(anchor)[0]->GetTransform();
        ExpectNear(t.LocalScale(), c.scale);
        // The absolute value accepts a half turn read back as either 180 or -180 degrees.
        EXPECT_NEAR(std::fabs(t.EulerAngles().y), c.rotationY, 1e-2);
        EXPECT_EQ(reports, 0);
    }
}

TEST_F(EffectFlyTest, EffectDepthRoundsHalfToEvenAndFlipsUnderTheEnemy) {
    SceneObject* enemy = Make("enemy");
    // Here "enemy" is two levels above the slot. The search goes by the name of an ancestor, not
    // by which side the caster is on.
    SceneObject* middle = Make("slot", Make("unit", enemy));
    SceneObject* ours = Make("slot", Make("unit", Make("our")));
    struct Case {
        float posz;   // authored
        float ours;   // depth under our anchor
        float enemy;  // depth under an enemy anchor
    };
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4, where rounding halves up
    // would give 3 and 4. The result is negated under our anchor, so 2.5 ends at -2 there and at 2
    // under the enemy.
    for (const Case& c : std::vector<Case>{{2.5f, -2, 2}, {3.5f, -4, 4}, {-0.5f, 0, 0}, {1.2f, -1, 1}}) {
        SCOPED_TRACE(c.posz);
        auto effect = Effect({{"begin", Text("所有受击方")}, {"posz", Float(c.posz)}});
        int reports = 0;
        effect->Execute(core, Branch({ours, middle}), Counter(reports));
        // No frames run between the cases, so the copies of earlier cases may still hang under the
        // same anchors. The last child is the one just added.
        EXPECT_NEAR(Effects(ours).back()->GetTransform().LocalPosition().z, c.ours, 1e-4);
        EXPECT_NEAR(Effects(middle).back()->GetTransform().LocalPosition().z, c.enemy, 1e-4);
    }
    EXPECT_TRUE(PlayEffectTrigger::IsEnemy(PlayEffectTrigger::Unit(middle)));
    EXPECT_FALSE(PlayEffectTrigger::IsEnemy(PlayEffectTrigger::Unit(ours)));
    // Four levels up is the last one searched.
    SceneObject* four = Make("d", Make("c", Make("b", Make("a", Make("enemy")))));
    EXPECT_TRUE(PlayEffectTrigger::IsEnemy(PlayEffectTrigger::Unit(four)));
    // One more parent puts "enemy" five levels up, past the limit, so the same kind of chain no
    // longer counts as the enemy's.
    SceneObject* five = Make("e", Make("d", Make("c", Make("b", Make("a", Make("enemy"))))));
    EXPECT_FALSE(PlayEffectTrigger::IsEnemy(PlayEffectTrigger::Unit(five)));
}

TEST_F(EffectFlyTest, EffectLivesItsTimeThenReports) {
    auto effect = Effect({{"begin", Text("所有受击方")}, {"time", Float(0.5f)}});
    int reports = 0;
    effect->Execute(core, Branch(targets), Counter(reports));
    SkillSystem& system = SkillSystem::Instance();
    // Each target gets its own copy and its own wait, yet the trigger reports once for all three.
    EXPECT_EQ(system.effectGos.size(), 3u);
    EXPECT_EQ(system.runingFunObject.size(), 3u);
    for (SceneObject* target : targets) {
        ASSERT_EQ(Effects(target).size(), 1u);
        SceneObject* copy = Effects(target)[0];
        EXPECT_TRUE(copy->ActiveSelf());
        // Passing true includes inactive objects. Without it the hidden "glow" child would be
        // skipped and its sorting order would go unchecked.
        for (auto* renderer : copy->GetComponentsInChildren<engine::Renderer>(true)) {
            EXPECT_EQ(renderer->sortingOrder, 100) << "hidden renderers too";
        }
        EXPECT_EQ(copy->GetComponentsInChildren<engine::Renderer>(true).size(), 2u);
    }
    // The wait is 0.5 s: after 0.4 s the copy is still there and nothing is reported, and after
    // 0.6 s in total both have changed.
    RunFor(0.4f);
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(Effects(targets[0]).size(), 1u);
    RunFor(0.2f);
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(Effects(targets[0]).empty());
}

TEST_F(EffectFlyTest, EffectHiddenOrMissingReportsAtOnce) {
    struct Case {
        const char* prefab;
        const char* logged;  // empty: nothing logged
    };
    // The first two names are skipped silently, while the unknown one also logs an error. All
    // three still report at once, so whatever waits for the trigger can go on.
    for (const Case& c : std::vector<Case>{{"effect/projectile03_big", ""},
                                           {"effect/Lightning Spark", ""},
                                           {"effect/none", "找不到预制:effect/none"}}) {
        SCOPED_TRACE(c.prefab);
        // Cleared for each case, so a message from one prefab cannot satisfy the check of another.
        log.Clear();
        int reports = 0;
        Effect({{"prefabName", Text(c.prefab)}})->Execute(core, Branch(targets), Counter(reports));
        EXPECT_EQ(reports, 1);
        EXPECT_TRUE(Effects(caster).empty());
        EXPECT_EQ(log.Contains("找不到预制:"), *c.logged != '\0');
        if (*c.logged != '\0') {
            EXPECT_TRUE(log.Contains(c.logged));
        }
    }
}

TEST_F(EffectFlyTest, ClearStopsTheEffectWait) {
    SkillSystem& system = SkillSystem::Instance();
    int reports = 0;
    Effect({{"time", Float(0.3f)}})->Execute(core, Branch(targets), Counter(reports));
    // With false the waits are dropped without running their completions, so neither the report
    // nor the removal of the copy happens.
    system.ClearFun(false);
    RunFor(1);
    EXPECT_EQ(reports, 0) << "a cleared battle starts no children";
    EXPECT_EQ(Effects(caster).size(), 1u) << "the effect stays for the player's clean-up";

    Effect({{"time", Float(0.3f)}})->Execute(core, Branch(targets), Counter(reports));
    EXPECT_EQ(Effects(caster).size(), 2u);
    // With true the pending completion runs now: it reports and destroys its own copy. The copy
    // left by the first clear has no wait any more, so one remains.
    system.ClearFun(true);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(Effects(caster).size(), 1u) << "its own effect destroyed";
    RunFor(1);
    EXPECT_EQ(reports, 1);

    // A wait that has already ended reports only once when a clear runs the completions.
    Effect({{"time", Float(0.1f)}})->Execute(core, Branch(targets), Counter(reports));
    RunFor(0.2f);
    EXPECT_EQ(reports, 2);
    // This wait finished at 0.1 s and has already reported, so the clear finds nothing left to
    // complete and the count stays at 2.
    system.ClearFun(true);
    EXPECT_EQ(reports, 2);
}

// ------------------------------------------------------------------ 飞行物

TEST_F(EffectFlyTest, FlightFromOneStartToEveryTarget) {
    auto fly = Flight({{"begin", Text("出手方")},
                       {"end", Text("所有受击方")},
                       {"posz", Float(5)},
                       {"scale", Float(0.5f)},
                       {"beginPosx", Float(10)},
                       {"beginPosy", Float(4)},
                       {"stayTime", Float(0.2f)}});
    int reports = 0;
    fly->Execute(core, Branch(targets), Counter(reports));
    std::vector<SceneObject*> holders = Holders();
    ASSERT_EQ(holders.size(), 3u);
    for (SceneObject* holder : holders) {
        EXPECT_EQ(holder->Name(), "fly");
        // The offsets are added to the caster's (100, 0, 7): x is 100 + 10 and y is 0 + 4. The
        // authored depth of 5 is subtracted, giving 7 - 5 = 2.
        ExpectNear(holder->GetTransform().Position(), Vec3(110, 4, 2));
        SceneObject* projectile = Projectile(holder);
        EXPECT_EQ(projectile->GetComponent<engine::Renderer>()->sortingOrder, 100);
        EXPECT_NEAR(projectile->GetTransform().Position().z, 7, 1e-4) << "the caster's depth";
        ExpectNear(projectile->GetTransform().LocalScale(), Vec3(30, 30, 30));
    }
    EXPECT_EQ(SkillSystem::Instance().runingFunObject.size(), 3u);
    // Three frames cover 0.06 s of the 0.1 s flight, so nothing has arrived. Five more bring the
    // total to 0.16 s, past the end.
    RunFrames(3);
    EXPECT_EQ(reports, 0);
    RunFrames(5);
    EXPECT_EQ(reports, 1);
    for (size_t i = 0; i < holders.size(); ++i) {
        const Vec3 at = Projectile(holders[i])->GetTransform().Position();
        EXPECT_NEAR(at.x, 300, 1e-3);
        EXPECT_NEAR(at.y, targets[i]->GetTransform().Position().y, 1e-3);
    }
    // The holders outlive the arrival by the stay time of 0.2 s. Their removal must not report a
    // second time.
    RunFor(0.25f);
    EXPECT_TRUE(Holders().empty());
    EXPECT_EQ(reports, 1);
}

TEST_F(EffectFlyTest, FlightFromEveryTargetToTheFirst) {
    // On the enemy side the authored x offset of 10 is applied as -10, so the holders start to the
    // left of their targets.
    core->IsHeroOrEnemy(false);
    auto fly = Flight({{"begin", Text("所有受击方")},
                       {"end", Text("受击方")},
                       {"beginPosx", Float(10)},
                       {"rotaType", Text("朝向目标")},
                       {"stayTime", Float(1)}});
    int reports = 0;
    fly->Execute(core, Branch(targets), Counter(reports));
    std::vector<SceneObject*> holders = Holders();
    ASSERT_EQ(holders.size(), 3u);
    for (size_t i = 0; i < holders.size(); ++i) {
        ExpectNear(holders[i]->GetTransform().Position(),
                   targets[i]->GetTransform().Position() + Vec3(-10, 0, 0));
        // No scale is given, so the size is the 60 that stands for 1. The y scale is negative for
        // this enemy projectile, which turns to face its target.
        ExpectNear(Projectile(holders[i])->GetTransform().LocalScale(), Vec3(60, -60, 60));
    }
    RunFrames(2);
    // Turned toward the first target: the holder below it points up and to the right.
    const Vec3 right = Projectile(holders[2])->GetTransform().Right();
    EXPECT_GT(right.x, 0);
    EXPECT_GT(right.y, 0);
    RunFrames(6);
    EXPECT_EQ(reports, 1);
    for (SceneObject* holder : holders) {
        const Vec3 at = Projectile(holder)->GetTransform().Position();
        EXPECT_NEAR(at.x, 300, 1e-3);
        EXPECT_NEAR(at.y, 0, 1e-3);
    }
}

TEST_F(EffectFlyTest, FlightReportsBeforeItsHoldersStayTimeEnds) {
    auto fly = Flight({{"end", Text("所有受击方")}, {"stayTime", Float(0.5f)}});
    int reports = 0;
    fly->Execute(core, Branch(targets), Counter(reports));
    // Eight frames are 0.16 s, so the flight is over and reported, while the holders stay until
    // about 0.6 s. The checks at 0.56 s and 0.71 s lie on either side of that.
    RunFrames(8);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(Holders().size(), 3u);
    RunFor(0.4f);
    EXPECT_EQ(Holders().size(), 3u);
    RunFor(0.15f);
    EXPECT_TRUE(Holders().empty());
}

TEST_F(EffectFlyTest, FlightFailurePathsReportAtOnce) {
    // One counter runs through all three failures, so each must add exactly one. The caster is
    // destroyed last because the earlier cases need it.
    int reports = 0;
    Flight({{"prefabName", Text("effect/none")}, {"end", Text("受击方")}})
        ->Execute(core, Branch(targets), Counter(reports));
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(log.Contains("找不到飞行物:effect/none"));
    Flight({{"end", Text("受击方")}})->Execute(core, Branch({}), Counter(reports));
    EXPECT_EQ(reports, 2) << "no end point";
    engine.DestroyImmediate(caster);
    Flight({{"end", Text("受击方")}})->Execute(core, Branch(targets), Counter(reports));
    EXPECT_EQ(reports, 3) << "no caster";
    EXPECT_TRUE(Holders().empty());
}

TEST_F(EffectFlyTest, ConcurrentVolleysOfOneTriggerEachReportOnce) {
    auto fly = Flight({{"end", Text("所有受击方")}});
    int first = 0;
    int second = 0;
    fly->Execute(core, Branch(targets), Counter(first));
    RunFrames(2);
    // The second volley starts 0.04 s into the first, on the same trigger object. Arrivals must be
    // counted per execution: a shared count would mix three projectiles with one.
    fly->Execute(core, Branch({targets[0]}), Counter(second));
    RunFrames(10);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(EffectFlyTest, ClearThatRunsCompletionsEndsTheFlights) {
    auto fly = Flight({{"end", Text("所有受击方")}, {"stayTime", Float(0.2f)}});
    int reports = 0;
    fly->Execute(core, Branch(targets), Counter(reports));
    RunFrames(2);
    // The clear falls in mid-flight. Three unfinished flights still add up to a single report, and
    // the holders are gone within the next 0.3 s.
    SkillSystem::Instance().ClearFun(true);
    EXPECT_EQ(reports, 1);
    RunFor(0.3f);
    EXPECT_TRUE(Holders().empty());
    EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace farsail::testing
