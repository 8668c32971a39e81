/*
 * Plays whole casts through SkillSystem and checks when roots and their child steps fire, which
 * flags they receive and how a cast ends. A test builds a SkillAsset with Root and Step, starts it
 * with Play and then advances frames by hand. The two test kinds registered in SetUp append what
 * they saw to g_fired, which the assertions read; the ending kind also moves the cast on or
 * finishes it. Tests that loop over several casts must reset the asset, the record and the
 * completion counter themselves on each pass.
 */
#include <cmath>

#include "TriggersFixture.h"
#include "platform/engine/Engine.h"
#include "triggers/skill/UseTargetTrigger.h"
#include "util/MonoTool.h"

namespace farsail::testing {
namespace {

using engine::Vec3;

// What the test kinds saw when they fired.
struct Fired {
    std::string name;
    int frame = 0;
    float time = 0;
    // isOneOver marks the last run of one root, isOver the last run of the whole cast. In a cast
    // of two roots, the first root's last run carries isOneOver alone.
    bool isOneOver = false;
    bool isOver = false;
    size_t targets = 0;
};
// Global because the factories create the triggers, so a test has no handle on the instance that
// fires. SetUp empties it once per test, and loops inside a test clear it again on each pass.
std::vector<Fired> g_fired;

void Record(const std::string& name, const std::shared_ptr<TriggerRuningData>& data) {
    const engine::FrameTime& t = engine::Engine::Get().Time();
    Fired f{name, t.frameCount, t.time};
    // Without running data the name, frame and time are still recorded; the flags stay false and
    // the target count 0.
    if (data) {
        f.isOneOver = data->isOneOver;
        f.isOver = data->isOver;
        f.targets = data->targets.size();
    }
    g_fired.push_back(f);
}

// A step that reports at once; parameter "name" names it in the record.
class ReportKind : public AbstractSkillTrigger {
public:
    ReportKind() { valuesDefault["name"] = std::make_shared<TriggerTen>("名字", "string", false, 0.0f, ""); }
    void Init(TriggerValues& values) override {
        // The defaults have to be merged before the reads: at() throws on a missing key, and
        // "name" may come only from valuesDefault.
        MergeDefaults(values);
        ReadStartTime(values);
        name = values.at("name")->Text();
    }
    Ptr Clone() override { return CloneDefault(); }
    void Execute(const std::shared_ptr<SkillCore>&, const std::shared_ptr<TriggerRuningData>& data,
                 Callback callback) override {
        Record(name, data);
        // Calling back inside Execute lets children with start time 0 fire within the same call.
        // shared_from_this needs a shared_ptr to own the trigger already.
        callback(shared_from_this(), false);
    }
    std::string name;
};

// The end step's choice, as the cast's end kind makes it.
class EndKind : public ReportKind {
public:
    // The callback is left unused, because this step acts on SkillSystem directly. A run with
    // neither flag set is only recorded: a root that plays three units one by one gives two such
    // runs, then one with isOneOver.
    void Execute(const std::shared_ptr<SkillCore>& core, const std::shared_ptr<TriggerRuningData>& data,
                 Callback) override {
        Record(name, data);
        SkillSystem& system = SkillSystem::Instance();
        // isOver ends the cast outright. isOneOver ends it only when no usable root remains;
        // otherwise the next root is played. Unlike Record, this needs non-null data.
        if (data->isOver || (data->isOneOver && !system.RemainIsHaveUseRootTrigger(*core))) {
            system.EndCast();
        } else if (data->isOneOver) {
            system.PlayNextRootTrigger(core);
        }
    }
};

class SkillSystemTest : public TriggersFixture {
protected:
    void SetUp() override {
        TriggersFixture::SetUp();
        g_fired.clear();
        SkillSystem::Instance().Init(false);
        SkillTriggerMgr::Instance().RegisterTriggerFactory(
            "测试报告", std::make_shared<SkillTriggerFactory<ReportKind>>());
        SkillTriggerMgr::Instance().RegisterTriggerFactory("测试结束",
                                                           std::make_shared<SkillTriggerFactory<EndKind>>());
        core = std::make_shared<SkillCore>();
        core->SkillId = 1001;
        core->Our(SkillCore::Unit(Make("caster")));
        // Units are named by group and index, so Targetss[1] holds t10, t11 and t12. Only groups 0
        // to 2 exist, which the missing-group cases rely on.
        for (int g = 0; g < 3; ++g) {
            for (int i = 0; i < 3; ++i) {
                core->Targetss[g].emplace_back(Make("t" + std::to_string(g) + std::to_string(i)));
            }
        }
    }
    void TearDown() override {
        // The speed tests finish with a time scale of 2, so it goes back to 1 before the fixture
        // is torn down.
        engine.SetTimeScale(1);
        TriggersFixture::TearDown();
    }

public:
    // Adds a root that hands its children up to len units of the group, starting at index begin.
    // With delTime 0 they arrive together in one run; with a positive delTime each unit gets a run
    // of its own, delTime seconds apart. Public, like Step, because a case table calls it through
    // a SkillSystemTest reference, which a derived test class may not do with protected members.
    std::shared_ptr<SkillTriggerNode> Root(int32_t group, int32_t begin, int32_t len = 1, float delTime = 0,
                                           float start = 0) {
        auto node = NewNode("消耗目标", start);
        node->values["targetsIndex"] = std::make_shared<TriggerTen>("第几组目标", "int", group);
        node->values["begin"] = std::make_shared<TriggerTen>("开始", "int", begin);
        node->values["len"] = std::make_shared<TriggerTen>("人数", "int", len);
        node->values["delTime"] = std::make_shared<TriggerTen>("间隔时间", "float", false, delTime, "");
        // Only roots are listed here. Steps are entered in AllTriggers by NewNode and are
        // otherwise reached through their parent's childs.
        asset.RootTriggers.push_back(node->Id);
        return node;
    }
    std::shared_ptr<SkillTriggerNode> Step(const std::shared_ptr<SkillTriggerNode>& parent,
                                           const std::string& kind, const std::string& name,
                                           float start = 0) {
        auto node = NewNode(kind, start);
        node->values["name"] = std::make_shared<TriggerTen>("名字", "string", false, 0.0f, name);
        // The position in childs decides the firing order of siblings with equal start times.
        parent->childs.push_back(node);
        node->parent = parent;
        return node;
    }
    // Builds from the asset as it stands now, so all nodes must be added before Play. On failure
    // the expectation reports the error and the caller gets null.
    std::shared_ptr<SkillInstance> Instance() {
        auto built = SkillInstance::Build(asset);
        EXPECT_TRUE(built.ok()) << built.error();
        return built.ok() ? *built : nullptr;
    }

protected:
    // Plays the asset's cast; `ended` counts the completions.
    void Play() {
        SkillSystem::Instance().PlayerSkill(core, Instance(), [this] { ++ended; });
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Fired& f : g_fired) {
            out.push_back(f.name);
        }
        return out;
    }
    // Gives the first record with that name, or null. The pointer goes into g_fired, so it is
    // invalid once another record is added or the list is cleared.
    const Fired* Find(const std::string& name) const {
        for (const Fired& f : g_fired) {
            if (f.name == name) {
                return &f;
            }
        }
        return nullptr;
    }

    SkillAsset asset;
    std::shared_ptr<SkillCore> core;
    int ended = 0;

private:
    std::shared_ptr<SkillTriggerNode> NewNode(const std::string& kind, float start) {
        auto node = std::make_shared<SkillTriggerNode>();
        node->nodeName = kind;
        // Ids start at 1 and keep counting when a loop replaces the asset, so a later pass has no
        // root with id 1.
        node->Id = ++m_nextId;
        node->values["_startTime"] = std::make_shared<TriggerTen>("开始时间", "float", false, start, "");
        asset.AllTriggers[node->Id] = node;
        return node;
    }
    int32_t m_nextId = 0;
};

// The 0.05 s start takes three frames at speed 1 and again at speed 2, so a root's wait does not
// shrink with the time scale. The wait of child steps does, as ChildrenFireOnScaledGameTime
// checks.
TEST_F(SkillSystemTest, RootFiresOnTheFrameItsStartTimeIsReachedWhateverThePlaySpeed) {
    for (float speed : {1.0f, 2.0f}) {
        SCOPED_TRACE(speed);
        g_fired.clear();
        asset = SkillAsset();
        auto root = Root(0, 0, 1, 0, 0.05f);
        Step(root, "测试报告", "a");
        SkillSystem::Instance().PlaySpeed(speed);
        EXPECT_EQ(engine.Time().timeScale, speed);
        const int startFrame = engine.Time().frameCount;
        Play();
        RunFrames(2);
        EXPECT_TRUE(g_fired.empty());
        RunFrames(1);
        ASSERT_EQ(g_fired.size(), 1u);
        EXPECT_EQ(g_fired[0].frame, startFrame + 3);
    }
}

TEST_F(SkillSystemTest, StartTimeZeroFiresBeforePlayerSkillReturns) {
    // Index 1 with len 2 in group 1 selects t11 and t12, hence two targets. No frame is run in
    // this test, so everything checked below happened inside PlayerSkill.
    auto root = Root(1, 1, 2);
    Step(root, "测试报告", "a");
    Play();
    ASSERT_EQ(g_fired.size(), 1u);
    EXPECT_EQ(g_fired[0].targets, 2u);
    SkillSystem& system = SkillSystem::Instance();
    EXPECT_EQ(system.onSkillScore, core);
    EXPECT_TRUE(system.isBeginBattle);
    EXPECT_EQ(engine.Time().targetFrameRate, 60);
    EXPECT_EQ(core->LastRootIndex, 0);
    EXPECT_EQ(core->OnRootIndex, 0);
    // The whole log is compared, so one extra or reordered entry during the cast fails here. It
    // lists the root with its group, begin and len, then its start time, then the child with its
    // parent's kind.
    EXPECT_EQ(GameTools::RunLog, "\n消耗目标:1begin:1Len:2\n开始时间:0\n测试报告:FatherTrigger:消耗目标");
}

TEST_F(SkillSystemTest, ChildrenFireOnScaledGameTime) {
    std::map<float, int> framesTaken;
    for (float speed : {1.0f, 2.0f}) {
        SCOPED_TRACE(speed);
        g_fired.clear();
        asset = SkillAsset();
        auto root = Root(0, 0);
        auto a = Step(root, "测试报告", "a");
        // Added ahead of "b" and "c" to show that a waiting child does not hold up the siblings
        // behind it.
        Step(a, "测试报告", "late", 0.3f);
        Step(a, "测试报告", "b", 0);
        Step(a, "测试报告", "c", 0);
        engine.SetTimeScale(speed);
        const engine::FrameTime start = engine.Time();
        Play();
        EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}))
            << "equal start times in list order, at once";
        RunFrames(40);
        const Fired* late = Find("late");
        ASSERT_NE(late, nullptr);
        const float elapsed = late->time - start.time;
        EXPECT_GE(elapsed, 0.3f);
        // Taking off one frame of scaled time gives the clock one frame earlier, which must still
        // be short of 0.3. At speed 2 a frame is worth twice kFrameTime.
        EXPECT_LT(elapsed - kFrameTime * speed, 0.3f) << "the first frame with 0.3 s of game time";
        framesTaken[speed] = late->frame - start.frameCount;
    }
    EXPECT_NEAR(framesTaken[2.0f], framesTaken[1.0f] / 2.0, 1.0) << "twice the speed, half the frames";
}

TEST_F(SkillSystemTest, GetSkillInstanceBuildsAFreshInstanceEachTime) {
    auto root = Root(0, 0);
    Step(root, "测试报告", "a");
    Store("Res/Skill/3001", asset);
    // Emptying the child lists after storing proves that instances come from the stored asset and
    // not from these nodes: the second instance's root still has its one child.
    for (auto& [id, node] : asset.AllTriggers) {
        node->childs.clear();
    }
    SkillSystem& system = SkillSystem::Instance();
    auto first = system.GetSkillInstance(3001);
    auto second = system.GetSkillInstance(3001);
    ASSERT_TRUE(first.ok() && second.ok());
    EXPECT_NE(*first, *second);
    EXPECT_NE((*first)->rootTriggers[0], (*second)->rootTriggers[0]);
    // The pool keeps one instance per skill id, and the second call has replaced the first one's
    // entry.
    EXPECT_EQ(system.InstanceSkillPool.at(3001), *second);
    ASSERT_EQ((*second)->rootTriggers.size(), 1u);
    EXPECT_EQ((*second)->rootTriggers[0]->childs()->size(), 1u);

    // A skill with no stored asset is not an error and gives an instance without roots. An asset
    // that cannot be read is an error and leaves no entry in the pool.
    auto missing = system.GetSkillInstance(4001);
    ASSERT_TRUE(missing.ok());
    EXPECT_TRUE((*missing)->rootTriggers.empty());
    assets->assets["Res/Skill/5001"] = "broken";
    EXPECT_FALSE(system.GetSkillInstance(5001).ok());
    EXPECT_EQ(system.InstanceSkillPool.count(5001), 0u);
}

TEST_F(SkillSystemTest, ClearFunStopsEveryRoutineAndMayRunTheirActions) {
    for (bool run : {true, false}) {
        SCOPED_TRACE(run);
        SkillSystem& system = SkillSystem::Instance();
        auto* world = Make("world");
        world->GetTransform().SetLocalPosition(Vec3(5, 6, 0));
        system.World = world;
        system.AddRuningObject(SkillCore::Unit(Make("effect")));
        // The routines and their actions capture ticks and flags by reference. Both variables end
        // with the pass, so ClearFun has to stop the routines before then.
        int ticks = 0;
        std::vector<bool> flags;
        for (int i = 0; i < 2; ++i) {
            system.AddRuning(MonoTool::Instance().UpdateCall([&ticks] { ++ticks; }),
                             [&flags](bool cut) { flags.push_back(cut); });
        }
        // A routine without an action must be stopped too and passed over when the actions run.
        // Three routines therefore tick, but at most two flags are expected.
        system.AddRuning(MonoTool::Instance().UpdateCall([&ticks] { ++ticks; }), nullptr);
        system.AddRuning({}, [&flags](bool cut) { flags.push_back(cut); });  // no routine: not run
        RunFrames(1);
        const int before = ticks;
        system.ClearFun(run);
        RunFrames(3);
        EXPECT_EQ(ticks, before);
        EXPECT_EQ(flags, run ? (std::vector<bool>{true, true}) : std::vector<bool>{});
        EXPECT_TRUE(SceneMainData::runingFun.empty());
        EXPECT_TRUE(system.runingFunObject.empty());
        // The world was moved to x 5 and is back at 0 whether or not the actions ran.
        EXPECT_EQ(world->GetTransform().LocalPosition().x, 0);
    }
}

TEST_F(SkillSystemTest, DestoryRuningGODestroysAtOnce) {
    SkillSystem& system = SkillSystem::Instance();
    auto* effect = Make("effect");
    SkillCore::Unit handle(effect);
    system.AddRuningObject(handle);
    auto* gone = Make("gone");
    system.AddRuningObject(SkillCore::Unit(gone));
    // Destroyed before the sweep, so its entry refers to an object that no longer exists and the
    // sweep has to get past it. No frame runs before the check on the other handle.
    engine.DestroyImmediate(gone);
    system.DestoryRuningGO();
    EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(SkillSystemTest, CastWithoutTargetsCompletesAtOnce) {
    auto earlier = std::make_shared<SkillCore>();
    SkillSystem::Instance().onSkillScore = earlier;
    core->Targetss.clear();
    Root(0, 0);
    Play();
    EXPECT_EQ(ended, 1);
    // A cast without targets does not take over onSkillScore, whereas a normal cast puts its own
    // core there.
    EXPECT_EQ(SkillSystem::Instance().onSkillScore, earlier);
}

TEST_F(SkillSystemTest, CastWithoutRootsCompletesAtOnceAndLogs) {
    Play();
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "0"));
    // A cast that has played its first root shows 0 here, so -1 means that none was played.
    EXPECT_EQ(core->LastRootIndex, -1);
    RunFrames(5);
    EXPECT_EQ(ended, 1);
}

TEST_F(SkillSystemTest, RootsPlayInOrderAndTheLastEndsTheCast) {
    // This root is listed first yet plays second: roots go by their group number, here 0 before 2,
    // and not by their place in RootTriggers.
    Step(Root(2, 0), "测试结束", "second");
    Step(Root(0, 0, 3), "测试结束", "first");
    Play();
    RunFrames(5);
    EXPECT_EQ(Names(), (std::vector<std::string>{"first", "second"}));
    // With isOneOver alone, EndKind asks for the next root; isOver on the second makes it call
    // EndCast, which gives the single completion.
    EXPECT_TRUE(g_fired[0].isOneOver);
    EXPECT_FALSE(g_fired[0].isOver);
    EXPECT_TRUE(g_fired[1].isOver);
    EXPECT_EQ(g_fired[0].targets, 3u);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(SkillSystem::Instance().SkillPlayOver, nullptr);
}

TEST_F(SkillSystemTest, MissingAndEmptyGroupsPassTheTurn) {
    struct Case {
        const char* name;
        std::function<void(SkillSystemTest&)> build;
        std::vector<std::string> fired;
    };
    const std::vector<Case> cases = {
        {"missing group skips to the next root",
         [](SkillSystemTest& t) {
             t.Step(t.Root(0, 0, 3), "测试结束", "first");
             // Groups 7, 8 and 9 have no entry in Targetss. Having several in a row checks that
             // more than one unusable root can be passed over.
             t.Step(t.Root(7, 0), "测试结束", "missing");
             t.Step(t.Root(8, 0), "测试结束", "missing too");
             t.Step(t.Root(9, 0), "测试结束", "missing last");
         },
         {"first"}},
        {"group without a unit at begin goes on to the next usable root",
         [](SkillSystemTest& t) {
             t.Step(t.Root(0, 0, 3), "测试结束", "first");
             t.Step(t.Root(0, 5), "测试结束", "beyond");
             t.Step(t.Root(1, 0), "测试结束", "last");
         },
         {"first", "last"}},
        {"group without a unit at begin ends the cast when none is left",
         [](SkillSystemTest& t) { t.Step(t.Root(0, 3), "测试结束", "beyond"); },
         {}},
        {"the same with an interval",
         [](SkillSystemTest& t) { t.Step(t.Root(0, 3, 2, 0.5f), "测试结束", "beyond"); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asset = SkillAsset();
        g_fired.clear();
        ended = 0;
        c.build(*this);
        Play();
        RunFrames(10);
        EXPECT_EQ(Names(), c.fired);
        EXPECT_EQ(ended, 1);
    }
}

TEST_F(SkillSystemTest, IntervalRunsEndTheirRootOnce) {
    struct Case {
        size_t groupSize;
        int32_t len;
        std::vector<bool> oneOver;
    };
    // A group of two with len 3 gives two runs, and the second must carry isOneOver. If the flag
    // waited for a third run, the next root would never get its turn.
    for (const Case& c : {Case{3, 3, {false, false, true}}, Case{2, 3, {false, true}}}) {
        SCOPED_TRACE(c.groupSize);
        asset = SkillAsset();
        g_fired.clear();
        ended = 0;
        // This changes the core that all passes share. The sizes go down from case to case; a
        // larger size after a smaller one would append default-constructed units instead of
        // restoring the removed ones.
        core->Targetss[0].resize(c.groupSize);
        Step(Root(0, 0, c.len, 0.5f), "测试结束", "run");
        Step(Root(1, 0), "测试结束", "next");
        Play();
        RunFor(2.0f);
        std::vector<bool> oneOver;
        int next = 0;
        for (const Fired& f : g_fired) {
            if (f.name == "run") {
                oneOver.push_back(f.isOneOver);
                EXPECT_EQ(f.targets, 1u);
                EXPECT_FALSE(f.isOver);
            } else {
                ++next;
            }
        }
        EXPECT_EQ(oneOver, c.oneOver);
        EXPECT_EQ(next, 1) << "the next root plays once";
        EXPECT_EQ(ended, 1);
        ASSERT_GE(g_fired.size(), 2u);
        // Runs start on whole frames, so the gap may miss 0.5 s by up to one frame; the small
        // extra term absorbs float rounding.
        EXPECT_NEAR(g_fired[1].time - g_fired[0].time, 0.5f, kFrameTime + 1e-4f);
    }
}

TEST_F(SkillSystemTest, RootSlicesTheirFramesAndEndFlags) {
    struct Case {
        const char* what;
        size_t groupSize;
        int32_t begin, len;
        float delTime;
        std::vector<size_t> targets;  // per run
        std::vector<bool> oneOver;    // per run
        int firstFrame;               // frames after the start at which the first run plays
    };
    // Begin 1 in a group of two leaves only index 1, so len 3 is cut to one unit with or without
    // an interval. The interval also sets the first frame: 0 plays inside PlayerSkill, a positive
    // value waits for the next frame.
    const std::vector<Case> cases{
        {"whole slice in one run", 3, 0, 3, 0, {3}, {true}, 0},
        {"one run per unit, the first after a frame", 3, 0, 3, 0.5f, {1, 1, 1}, {false, false, true}, 1},
        {"slice past the group's end", 2, 1, 3, 0, {1}, {true}, 0},
        {"per-unit runs past the end are skipped", 2, 1, 3, 0.5f, {1}, {true}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        asset = SkillAsset();
        g_fired.clear();
        ended = 0;
        core->Targetss[0].resize(c.groupSize);
        Step(Root(0, c.begin, c.len, c.delTime), "测试报告", "run");
        const int start = engine.Time().frameCount;
        Play();
        RunFor(2.0f);
        std::vector<size_t> targets;
        std::vector<bool> oneOver;
        for (const Fired& f : g_fired) {
            targets.push_back(f.targets);
            oneOver.push_back(f.isOneOver);
            EXPECT_EQ(f.isOver, f.isOneOver) << "a cast of one root: its last run ends the cast";
        }
        EXPECT_EQ(targets, c.targets);
        EXPECT_EQ(oneOver, c.oneOver);
        ASSERT_FALSE(g_fired.empty());
        EXPECT_EQ(g_fired[0].frame - start, c.firstFrame);
        // The reporting step never calls EndCast, so the pass clears whatever the cast has left
        // running before the next one starts.
        SkillSystem::Instance().ClearFun(false);
    }
}

TEST_F(SkillSystemTest, OnlyTheLastRootsFinalRunEndsTheCast) {
    Step(Root(0, 0, 2, 0.2f), "测试结束", "first");
    // Two units without an interval share one run, so the cast gives three records in all: two
    // from the first root and one from this.
    Step(Root(1, 0, 2), "测试结束", "last");
    Play();
    RunFor(1.0f);
    ASSERT_EQ(Names(), (std::vector<std::string>{"first", "first", "last"}));
    EXPECT_FALSE(g_fired[0].isOver);
    EXPECT_FALSE(g_fired[1].isOver);
    EXPECT_TRUE(g_fired[1].isOneOver);
    EXPECT_TRUE(g_fired[2].isOver);
    EXPECT_EQ(ended, 1);
}

TEST_F(SkillSystemTest, AStopCancelsThePendingPerUnitRuns) {
    Step(Root(0, 0, 3, 0.5f), "测试报告", "run");
    Play();
    // Two frames are enough for the first unit's run, while the second is still about 0.5 s away.
    // Without the stop, the two seconds below would bring the record to three.
    RunFrames(2);
    ASSERT_EQ(g_fired.size(), 1u);
    SkillSystem::Instance().ClearFun(true);
    RunFor(2.0f);
    EXPECT_EQ(g_fired.size(), 1u) << "the waiting runs never play";
}

TEST_F(SkillSystemTest, ARootClonesIntoAFreshRoot) {
    auto root = std::make_shared<UseTargetTrigger>();
    TriggerValues values;
    values["len"] = std::make_shared<TriggerTen>("人数", "int", 4);
    root->Init(values);
    auto clone = std::dynamic_pointer_cast<UseTargetTrigger>(root->Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, root);
    // Init gave the source a len of 4, but the clone is back at 1, so a clone needs an Init of its
    // own before it is used.
    EXPECT_EQ(clone->len, 1) << "uninitialised";
}

TEST_F(SkillSystemTest, BattleSceneBinding) {
    SkillSystem& system = SkillSystem::Instance();
    auto* world = Unit("world", Vec3(7, 8, 0));
    // All five nodes start at (9, 9), so any other coordinate below must come from the arguments
    // of InitTran: y -20 from both side positions, x -50 from the left one.
    for (const char* name : {"Fly", "middle", "allmiddle", "leftmiddle", "rightmiddle"}) {
        Unit(name, Vec3(9, 9, 0), world);
    }
    system.InitTran(world, SkillCore::Unit(Make("hud")), Vec3(-50, -20, 0), Vec3(50, -20, 0), nullptr,
                    SkillCore::Unit(Make("ls")), SkillCore::Unit(Make("rs")));
    EXPECT_EQ(system.WorldOldPos.x, 7);
    EXPECT_EQ(system.WorldOldPos.y, 8);
    EXPECT_EQ(system.MiddlePos.x, 9);
    EXPECT_EQ(system.MiddlePos.y, -20);
    EXPECT_EQ(system.Fly->GetTransform().Position().y, -20);
    EXPECT_EQ(system.AllMiddle->GetTransform().Position().x, 9);
    EXPECT_EQ(system.LeftMiddle->GetTransform().Position().x, -50);
    // The same flag picks from opposite ends of the arguments: enemyPos(true) gives the second
    // position, while shipUITran(true) gives the first of the two handles.
    EXPECT_EQ(system.enemyPos(true).x, 50);
    EXPECT_EQ(system.shipUITran(true)->Name(), "ls");
    EXPECT_EQ(system.HudParent->Name(), "hud");
}

TEST_F(SkillSystemTest, HudNodesByState) {
    const auto& huds = SkillSystem::Instance().hudDatas();
    ASSERT_EQ(huds.size(), 17u);
    EXPECT_EQ(huds.begin()->first, -1);
    EXPECT_EQ(huds.at(5)->nodeName, "治疗");
    EXPECT_EQ(huds.at(5)->Id, 5);
    EXPECT_EQ(huds.at(5)->tem->Text(), "中");
    EXPECT_EQ(huds.at(103)->curveData->moveName, "cameraDefault");
    // Comparing addresses shows that a repeated call returns the same table, not a copy or a
    // rebuilt one.
    EXPECT_EQ(&SkillSystem::Instance().hudDatas(), &huds);
}

}  // namespace
}  // namespace farsail::testing
