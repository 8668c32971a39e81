// The story runner: building an instance, the step definitions from the task table, the
// root clock, the children routine, re-plays, stopping and the failures at the build.
#include "boot/Config.h"
#include "triggers/SceneReadyTrigger.h"
#include "triggers/StoryAndAICore.h"
#include "triggers/StoryFixture.h"
#include "triggers/story/ReadyMsc.h"
#include "triggers/story/StoryAndAIInstance.h"
#include "util/MonoTool.h"
#include "util/TimeTool.h"

namespace farsail::testing {
namespace {

using engine::RoutineHandle;

// A talk stand-in: records its name when fired and calls back at once (or keeps the
// callback when its "hold" parameter is set).
struct Fired {
    std::string name;
    // The fixture's step count at the moment of firing. 0 means that the trigger fired inside the
    // Play call, before any engine step.
    int frame;
};
// The factory makes its probes without knowing the fixture, so they reach the running test through
// these pointers. They are valid from SetUp to TearDown; a probe that fired outside that span
// would go through null.
std::vector<Fired>* g_fired = nullptr;
int* g_frame = nullptr;
std::vector<AbstractStoryAndAITrigger::Callback>* g_held = nullptr;

class Probe : public AbstractStoryAndAITrigger {
public:
    // Takes just the parameters it needs from the map. Each may be absent: the start time and the
    // label then keep what they had. For "hold" the presence of the key counts, not its value.
    void Init(TriggerValues& values, bool isHaveChild) override {
        IsHaveChild = isHaveChild;
        if (auto start = values.find("_startTime"); start != values.end()) {
            _startTime = start->second->floatValue;
        }
        if (auto name = values.find("name"); name != values.end()) {
            label = name->second->Text();
        }
        hold = values.count("hold") != 0;
    }
    Ptr Clone() override { return std::make_shared<Probe>(); }
    void Execute(const std::shared_ptr<StoryTriggerRuningData>&, Callback callback) override {
        g_fired->push_back({label, *g_frame});
        if (hold) {
            // The stored callback owns the trigger through self, so the probe lives as long as the
            // callback is kept. Whatever argument it is called with, it answers with the probe
            // itself.
            g_held->push_back([self = shared_from_this(), callback](const Ptr&) { callback(self); });
        } else {
            callback(shared_from_this());
        }
    }
    std::string label;
    bool hold = false;
};

class StoryRunner : public StoryFixture {
protected:
    void SetUp() override {
        StoryFixture::SetUp();
        g_fired = &fired;
        g_frame = &frame;
        g_held = &held;
        // This has to come before Init. The first registration of a kind wins, so after Init the
        // built-in talk class would stay in place and no probe would be made.
        StoryAndAITriggerMgr::Instance().RegisterTriggerFactory(
            "对话", std::make_shared<StoryAndAITriggerFactory<Probe>>());
        StoryAndAISystem::Instance().Init();
        // The overplace texts cover the forms the tests read: a plain place, a place with three
        // search spots behind "#", three parts joined by underscores, and a text with no number in
        // it. The pub rows have one place above 10000 and one below.
        texts->Set("main",
                   Rows({RowOf<Table::main>({{"id", "10101"}, {"overplace", "2001"}}),
                         RowOf<Table::main>({{"id", "10102"}, {"overplace", "3001"}, {"rolelv", "12"}}),
                         RowOf<Table::main>({{"id", "10203"}, {"overplace", "2001#a_b_c"}}),
                         RowOf<Table::main>({{"id", "10204"}, {"overplace", "4_3005_9"}}),
                         RowOf<Table::main>({{"id", "10205"}, {"overplace", "x"}})}));
        texts->Set("pub", Rows({RowOf<Table::main>({{"id", "10101"}, {"overplace", "20001"}}),
                                RowOf<Table::main>({{"id", "10102"}, {"overplace", "9000"}})}));
    }
    void TearDown() override {
        // Routines must stop while the pointers are still set, as one that went on could fire a
        // probe and write through them.
        StoryAndAISystem::Instance().ClearFun();
        g_fired = nullptr;
        g_frame = nullptr;
        g_held = nullptr;
        StoryFixture::TearDown();
    }
    void Step(float dt = kFrameTime) {
        // Counted up before the engine runs, so a trigger fired during this step records the
        // number of this step: the first one is 1.
        ++frame;
        engine.Step(dt);
    }
    static NodePtr Talk(int32_t id, const std::string& name, float start) {
        NodePtr node = Node("对话", id, {{"name", name}});
        SetFloat(node, "_startTime", start);
        return node;
    }
    // Stores the asset at the path for its story and has the system build from there, as a real
    // load would. A failed build is reported here but gives null, so callers still have to assert
    // before using the result.
    std::shared_ptr<StoryAndAIInstance> Build(const std::shared_ptr<StoryAndAIAsset>& asset, int32_t id,
                                              TaskType type = TaskType::main) {
        Store(StoryAndAIAsset::AssetPath(id, type, true), *asset);
        Result<std::shared_ptr<StoryAndAIInstance>> built =
            StoryAndAISystem::Instance().GetStoryAndAIInstance(id, type, true);
        EXPECT_TRUE(built) << (built ? "" : built.error());
        return built ? *built : nullptr;
    }
    // The play runs at once up to the first wait. A child with start time 0 has thus fired when
    // this returns, without a single Step.
    void Play(const std::shared_ptr<StoryAndAIInstance>& instance, int32_t step, int32_t story = 1001) {
        StoryAndAISystem::Instance().PlayerStoryAndAI(instance, step, story, TaskType::main, nullptr,
                                                      nullptr);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Fired& f : fired) {
            names.push_back(f.name);
        }
        return names;
    }

    std::vector<Fired> fired;
    int frame = 0;
    std::vector<AbstractStoryAndAITrigger::Callback> held;
};

TEST_F(StoryRunner, BuildingKeysStepsByStepIdAndChainsTheClickNpcs) {
    NodePtr a = StepRoot(1, "1-1-1");
    NodePtr b = StepRoot(3, "1-1-2");
    NodePtr replay = Node("场景准备", 5, {{"useType", "重播"}});
    NodePtr talk = Talk(7, "t", 0);
    Link(a, talk);
    Link(talk, b);
    std::shared_ptr<StoryAndAIAsset> asset =
        Asset({a, a->childs[0], b, b->childs[0], replay, talk}, {1, 5, 3});
    std::shared_ptr<StoryAndAIInstance> instance = Build(asset, 1001);
    ASSERT_TRUE(instance);
    std::vector<int32_t> keys;
    for (const auto& [id, ready] : instance->rootTriggers) {
        keys.push_back(id);
    }
    // Three roots go in, but the replay root 5 gets no key. The remaining two are keyed by step
    // id, and the asset's own root list is rewritten to match.
    EXPECT_EQ(keys, (std::vector<int32_t>{10101, 10102}));
    const StoryAndAIAsset& data = *instance->OnData;
    EXPECT_EQ(data.RootTriggers, keys);
    // The build renames the step roots inside the asset too: node 1 is now found under 10101.
    // Nodes of other kinds keep their ids, as talk 7 shows below.
    EXPECT_EQ(data.AllTriggers.count(1), 0u);
    EXPECT_EQ(data.AllTriggers.at(10102)->nodeName, "场景准备");
    const auto& first = instance->rootTriggers.at(10101);
    const auto& second = instance->rootTriggers.at(10102);
    EXPECT_EQ(first->fatherClickNpcId, 0);
    // The second step takes over the click NPC of the step before it, 2001 from the row of 10101.
    // The first has none before it and gets 0.
    EXPECT_EQ(second->fatherClickNpcId, 2001);
    EXPECT_EQ(first->OnIndex, 10101);
    // Supplements stay under their node ids, here 2 and 4, the ones StepRoot gives out right after
    // the root's own. Don't look them up by step id.
    EXPECT_EQ(instance->rootOtherTriggers.at(2)->clickNpcId, 2001);
    EXPECT_EQ(instance->rootOtherTriggers.at(4)->needLv, 12);
    ASSERT_TRUE(first->childs);
    // Right after the build the only child is the supplement. The talk is linked to the root when
    // the step is first played.
    EXPECT_EQ(first->childs->size(), 1u);
    EXPECT_EQ(first->GetOtherReady(), instance->rootOtherTriggers.at(2));
    EXPECT_EQ(data.AllTriggers.at(7)->rootIndex, 1);  // stamped before the ids changed
    EXPECT_EQ(SceneMainData::storyAndAICore->storyId, 1001);
    // The asset has three nodes of this kind, but the replay root isn't among those counted.
    EXPECT_EQ(instance->GetTriggerCount("场景准备"), 2);
}

TEST_F(StoryRunner, PubStoriesTakeTheHiredHeroAboveTenThousand) {
    struct Case {
        int32_t hero;
        int32_t step;
        int32_t place;
    };
    // The hired hero replaces the table's place when he is above 10000: 10500 takes over from
    // 20001, while exactly 10000 doesn't. A table place of 9000 stays even with hero 10500.
    for (const Case& c : {Case{10500, 10101, 10500}, Case{10000, 10101, 20001}, Case{10500, 10102, 9000}}) {
        SceneMainData::HeroPubIds = std::make_shared<OrderedMap<int32_t, int32_t>>();
        (*SceneMainData::HeroPubIds)[3001] = c.hero;
        NodePtr root = StepRoot(1, c.step == 10101 ? "1-1-1" : "1-1-2");
        std::shared_ptr<StoryAndAIInstance> instance =
            Build(Asset({root, root->childs[0]}, {1}), 3001, TaskType::pub);
        ASSERT_TRUE(instance);
        const ReadyMsc& step = *instance->rootOtherTriggers.at(2);
        EXPECT_EQ(step.posSceneId, c.place) << c.hero << " " << c.step;
        EXPECT_EQ(step.clickNpcId, c.place);
        // The skeleton is set just when the hero took the place; otherwise it stays 0 and the
        // table's place says nothing about it.
        EXPECT_EQ(step.skelId, c.place == c.hero ? c.hero : 0);
    }
}

TEST_F(StoryRunner, TargetPlacesAndSearchKeys) {
    MainStoyrMgr::Instance().storyData.SerchState[1020301] = true;
    struct Case {
        const char* id;
        int32_t place;
        std::vector<int32_t> keys;
    };
    // Step 10203 has three search spots, so its keys are the step id times 100 plus 0, 1 and 2. In
    // "4_3005_9" the middle part is the place, and "x" gives 0 instead of an error.
    const std::vector<Case> cases{{"1-1-1", 2001, {}},
                                  {"1-2-3", 2001, {1020300, 1020301, 1020302}},
                                  {"1-2-4", 3005, {}},
                                  {"1-2-5", 0, {}}};
    for (const Case& c : cases) {
        ReadyMsc step;
        SceneMainData::storyAndAICore = std::make_shared<StoryAndAICore>(TaskType::main, 1, 0);
        StoryAndAIInstance().SetReadyMsc(step, c.id);
        EXPECT_EQ(step.posSceneId, c.place) << c.id;
        EXPECT_EQ(step.clickNpcId, c.place) << c.id;
        EXPECT_EQ(step.seachIds, c.keys) << c.id;
    }
    const auto& states = MainStoyrMgr::Instance().storyData.SerchState;
    // New keys start as not found, but 1020301 was set to found before the step was read.
    // Overwriting it would lose the search progress whenever a story is built again.
    EXPECT_FALSE(states.at(1020300));
    EXPECT_TRUE(states.at(1020301));  // known keys keep their state
    EXPECT_FALSE(states.at(1020302));
}

TEST_F(StoryRunner, TheRootClockCountsFramesInSinglePrecision) {
    for (float start : {0.0f, 0.02f, 0.1f, 0.3f, 1.0f}) {
        int expected = 0;
        // Repeats the clock's own float additions to get the frame count. Dividing the start time
        // by 0.02 could be off by one through rounding. A start of 0 gives 0 frames and 0.02 gives
        // 1.
        for (float clock = 0; clock < start; clock += 0.02f) {
            ++expected;
        }
        fired.clear();
        frame = 0;
        NodePtr root = StepRoot(1, "1-1-1");
        SetFloat(root, "_startTime", start);
        Link(root, Talk(9, "child", 0));
        std::shared_ptr<StoryAndAIInstance> instance =
            Build(Asset({root, root->childs[0], root->childs[1]}, {1}), 1001);
        ASSERT_TRUE(instance);
        Play(instance, 10101);
        // The bound leaves three steps to spare, so a trigger that is late fails on its frame
        // number below, and one that never fires ends the loop as well.
        for (int i = 0; i < expected + 3 && fired.empty(); ++i) {
            Step(0.05f);  // the frame time plays no part
        }
        ASSERT_EQ(fired.size(), 1u) << start;
        EXPECT_EQ(fired[0].frame, expected) << start;
    }
}

TEST_F(StoryRunner, ChildrenWithEqualStartsFireInOnePassInListOrder) {
    NodePtr root = StepRoot(1, "1-1-1");
    Link(root, Talk(10, "a", 0));
    Link(root, Talk(11, "b", 0.5f));
    Link(root, Talk(12, "c", 0.5f));
    std::shared_ptr<StoryAndAIInstance> instance =
        Build(Asset({root, root->childs[0], root->childs[1], root->childs[2], root->childs[3]}, {1}), 1001);
    ASSERT_TRUE(instance);
    Play(instance, 10101);
    // Just "a" starts at 0 and fires within the play. The two others share a start of 0.5 and must
    // come together later, in the order they were linked.
    ASSERT_EQ(Names(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(fired[0].frame, 0);
    ASSERT_FALSE(SceneMainData::runingFun.empty());
    // The children's routine was registered inside the root's first step, before the root's.
    const RoutineHandle children = SceneMainData::runingFun.front().co;
    // The routine is still alive because it waits for the later children. The handle is copied out
    // here, so it can be asked again after the list has changed.
    EXPECT_TRUE(children.Running());
    while (fired.size() < 3 && frame < 100) {
        Step();
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(fired[1].frame, fired[2].frame);
    EXPECT_FALSE(children.Running());  // ended in the pass that fired the last
    EXPECT_NE(GameTools::RunLog.find("\n开始时间:0\n对话:FatherTrigger:场景准备"), std::string::npos);
    EXPECT_EQ(Config::Frame(), engine.Time().targetFrameRate);
}

TEST_F(StoryRunner, AChildOfTwoParentsFiresOnceAfterEach) {
    NodePtr root = StepRoot(1, "1-1-1");
    NodePtr left = Talk(10, "left", 0);
    NodePtr right = Talk(11, "right", 0.1f);
    NodePtr shared = Talk(12, "shared", 0);
    Link(root, left);
    Link(root, right);
    Link(left, shared);
    Link(right, shared);
    std::shared_ptr<StoryAndAIInstance> instance =
        Build(Asset({root, root->childs[0], left, right, shared}, {1}), 1001);
    ASSERT_TRUE(instance);
    Play(instance, 10101);
    for (int i = 0; i < 20; ++i) {
        Step();
    }
    // The first pair comes with the play itself, as both have start 0. The second waits for the
    // 0.1 of "right", after which "shared" follows at once, since its own start counts from its
    // parent.
    EXPECT_EQ(Names(), (std::vector<std::string>{"left", "shared", "right", "shared"}));
    // One trigger per path: the two "shared" triggers are distinct objects.
    const auto& below = *instance->rootTriggers.at(10101)->childs;
    // Index 0 is the supplement, so "left" and "right" are at 1 and 2.
    ASSERT_EQ(below.size(), 3u);
    EXPECT_NE(below[1]->childs->at(0), below[2]->childs->at(0));
}

TEST_F(StoryRunner, ASecondPlayKeepsTheLinkedTriggers) {
    NodePtr root = StepRoot(1, "1-1-1");
    Link(root, Talk(10, "a", 0));
    std::shared_ptr<StoryAndAIInstance> instance =
        Build(Asset({root, root->childs[0], root->childs[1]}, {1}), 1001);
    ASSERT_TRUE(instance);
    Play(instance, 10101);
    const auto& ready = instance->rootTriggers.at(10101);
    ASSERT_EQ(ready->childs->size(), 2u);
    const auto talk = ready->childs->at(1);
    Play(instance, 10101);
    // Linking happens on the first play alone. If the second play linked again, the talk would be
    // in the list twice and fire twice; here it fires once per play, as the names show.
    EXPECT_EQ(ready->childs->size(), 2u);
    EXPECT_EQ(ready->childs->at(1), talk);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "a"}));
    EXPECT_EQ(StoryAndAISystem::Instance().OnStoryAndAI, instance);
    // The count of step roots against the trigger's index + 1.
    EXPECT_FALSE(StoryAndAISystem::Instance().AllRootIsUsed(*ready));
    // The system holds one step root, so the test is 1 == OnIndex + 1. It is true for 0 and false
    // for the played root, whose OnIndex is the step id 10101.
    SceneReadyTrigger last;
    last.OnIndex = 0;
    EXPECT_TRUE(StoryAndAISystem::Instance().AllRootIsUsed(last));
}

TEST_F(StoryRunner, AReplayIsMarkedOnTheRootAndClearedByTheNextStepRoot) {
    NodePtr a = StepRoot(1, "1-1-1");
    NodePtr b = StepRoot(3, "1-1-2");
    Link(a, b);
    std::shared_ptr<StoryAndAIInstance> instance =
        Build(Asset({a, a->childs[0], b, b->childs[0]}, {1, 3}), 1001);
    ASSERT_TRUE(instance);
    StoryAndAISystem& system = StoryAndAISystem::Instance();
    system.IsRePlaying = true;
    Play(instance, 10102);  // a step without a following step root
    EXPECT_TRUE(system.IsRePlaying);
    // The flag is cleared while the children are linked, when a following step root is met. Step
    // 10102 has none, so the play before left the flag standing.
    Play(instance, 10101);  // linking step A reaches step B's root
    EXPECT_FALSE(system.IsRePlaying);
    // A child that is itself a step root is linked as the object from rootTriggers and not made
    // anew, unlike the talks, which get one trigger per path.
    EXPECT_EQ(instance->rootTriggers.at(10101)->childs->at(1), instance->rootTriggers.at(10102));
}

TEST_F(StoryRunner, ClearFunStopsTheRoutinesAndCallsBackWithTrue) {
    std::vector<bool> answers;
    int ticks = 0;
    RoutineHandle running = MonoTool::Instance().UpdateCall([&] { ++ticks; });
    SceneMainData::AddRuning(running, [&](bool stopped) { answers.push_back(stopped); });
    SceneMainData::AddRuning(MonoTool::Instance().UpdateCall([&] { ++ticks; }), nullptr);
    // An entry whose handle holds no routine is dropped without its callback. Had it been called,
    // a second answer would be in the list below.
    SceneMainData::AddRuning(RoutineHandle(), [&](bool stopped) { answers.push_back(!stopped); });
    StoryAndAISystem::Instance().ClearFun();
    EXPECT_EQ(answers, (std::vector<bool>{true}));
    EXPECT_TRUE(SceneMainData::runingFun.empty());
    // Registering may already have run the routine, so the count is compared with its value after
    // the stop and not with 0.
    const int before = ticks;
    Step();
    EXPECT_EQ(ticks, before);
}

TEST_F(StoryRunner, StopFollowEndsTheFollowRoutines) {
    int ended = 0;
    int ticks = 0;
    SceneMainData::FollowIEs[MonoTool::Instance().UpdateCall([&] { ++ticks; })] = [&] { ++ended; };
    // Stopping a follow routine also runs the callback stored with it, once, and empties the map,
    // so a second call would find nothing left to end.
    StoryAndAISystem::Instance().StopFollow();
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(SceneMainData::FollowIEs.empty());
    const int before = ticks;
    Step();
    EXPECT_EQ(ticks, before);
}

TEST_F(StoryRunner, OptionPathsJoinTheButtonsAbove) {
    NodePtr first = Node("选项", 1, {{"btnName", "A"}});
    NodePtr second = Node("选项", 2, {{"btnName", "B"}});
    NodePtr talk = Node("对话", 3);
    NodePtr other = Node("选项", 4, {{"btnName", "C"}});
    NodePtr step = Node("场景准备", 5);
    Link(first, second);
    Link(second, talk);
    Link(talk, step);
    Link(other, step);
    Result<std::string> path = StoryAndAISystem::GetFatherOption(step);
    ASSERT_TRUE(path);
    // The names go from the top button down: "A" and "B" come through the talk, which adds nothing
    // itself, and then "C" through the second parent. An option's own name is part of its path, as
    // the next check shows.
    EXPECT_EQ(*path, "ABC");
    EXPECT_EQ(*StoryAndAISystem::GetFatherOption(first), "A");
    EXPECT_EQ(*StoryAndAISystem::GetFatherOption(talk), "AB");
    first->parents.push_back(step);  // a cycle of parents (children own, parents do not)
    // The walk goes up through the parents, so a loop there would have no end. It is answered with
    // an error instead.
    EXPECT_FALSE(StoryAndAISystem::GetFatherOption(step));
}

TEST_F(StoryRunner, AStoryThatCannotBeBuiltFailsAtTheBoundary) {
    struct Case {
        const char* what;
        // A function and not a ready asset, so that the nodes are made when their case runs.
        std::function<std::shared_ptr<StoryAndAIAsset>()> make;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"unknown kind",
         [] {
             NodePtr root = StepRoot(1, "1-1-1");
             // Children are linked at the first play, yet an unknown kind below the root must
             // already fail the build, so that a broken story can't stop halfway through.
             Link(root, Node("没有的类型", 8));
             return Asset({root, root->childs[0], root->childs[1]}, {1});
         },
         "no have this typeName factory"},
        {"root without node", [] { return Asset({}, {4}); }, "names no node"},
        {"root without useType", [] { return Asset({Node("场景准备", 1)}, {1}); }, "has no useType"},
        {"step root without its supplement",
         [] {
             return Asset({Node("场景准备", 1, {{"useType", "画布"}, {"id", "1-1-1"}})}, {1});
         },
         "补充"},
        {"two step roots with one step id",
         [] {
             NodePtr a = StepRoot(1, "1-1-1");
             NodePtr b = StepRoot(3, "1-1-1");
             return Asset({a, a->childs[0], b, b->childs[0]}, {1, 3});
         },
         "10101"},
        {"cycle of children",
         [] {
             NodePtr root = StepRoot(1, "1-1-1");
             NodePtr x = Talk(8, "x", 0);
             NodePtr y = Talk(9, "y", 0);
             Link(root, x);
             Link(x, y);
             Link(y, x);
             return Asset({root, root->childs[0], x, y}, {1});
         },
         "cycle"},
    };
    // A build puts its own core in SceneMainData, as the first test shows. A failed one has to
    // leave the core that was there, or the running story would go on under the wrong story id.
    const auto previous = std::make_shared<StoryAndAICore>(TaskType::side, 77, 0);
    for (const Case& c : cases) {
        SceneMainData::storyAndAICore = previous;
        Store(StoryAndAIAsset::AssetPath(1001, TaskType::main, true), *c.make());
        log.Clear();
        Result<std::shared_ptr<StoryAndAIInstance>> built =
            StoryAndAISystem::Instance().GetStoryAndAIInstance(1001, TaskType::main, true);
        ASSERT_FALSE(built) << c.what;
        EXPECT_NE(built.error().find(c.reason), std::string::npos) << c.what << ": " << built.error();
        EXPECT_NE(built.error().find("main:1001"), std::string::npos) << c.what;
        // One failure gives one error line: the layers a failure passes through on its way out
        // must not each log it again.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << c.what;
        EXPECT_EQ(SceneMainData::storyAndAICore, previous) << c.what;
    }
}

TEST_F(StoryRunner, StackedDiamondsBeyondTheTriggerCapAreRefused) {
    NodePtr root = StepRoot(1, "1-1-1");
    std::vector<NodePtr> nodes{root, root->childs[0]};
    NodePtr top = Talk(10, "top", 0);
    Link(root, top);
    nodes.push_back(top);
    // One trigger is made per path, and each level doubles the paths. The graph has 57 nodes but
    // would need 262144 triggers for the last join alone, so it has no cycle and still must be
    // refused.
    for (int level = 0; level < 18; ++level) {  // 2^18 paths to the bottom
        NodePtr left = Talk(100 + level * 3, "l", 0);
        NodePtr right = Talk(101 + level * 3, "r", 0);
        NodePtr join = Talk(102 + level * 3, "j", 0);
        Link(top, left);
        Link(top, right);
        Link(left, join);
        Link(right, join);
        nodes.insert(nodes.end(), {left, right, join});
        top = join;
    }
    // Stored by hand because the Build helper would report the expected refusal as a test failure.
    Store(StoryAndAIAsset::AssetPath(1001, TaskType::main, true), *Asset(nodes, {1}));
    Result<std::shared_ptr<StoryAndAIInstance>> built =
        StoryAndAISystem::Instance().GetStoryAndAIInstance(1001, TaskType::main, true);
    ASSERT_FALSE(built);
    EXPECT_NE(built.error().find("more than 100000 triggers"), std::string::npos) << built.error();
}

TEST_F(StoryRunner, AStepTheInstanceLacksChangesNothing) {
    NodePtr root = StepRoot(1, "1-1-1");
    Link(root, Talk(10, "a", 0));
    std::shared_ptr<StoryAndAIInstance> instance =
        Build(Asset({root, root->childs[0], root->childs[1]}, {1}), 1001);
    ASSERT_TRUE(instance);
    int stopped = 0;
    // Stands for a story in progress. The missing step has to be noticed before anything is
    // stopped, or a wrong step id would end the running routines with nothing to take their place.
    SceneMainData::AddRuning(MonoTool::Instance().UpdateCall([] {}), [&](bool) { ++stopped; });
    const auto before = StoryAndAISystem::Instance().OnStoryAndAI;
    log.Clear();
    Play(instance, 10199);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(stopped, 0);
    EXPECT_EQ(SceneMainData::runingFun.size(), 1u);
    // The current instance must not change either, so the system still refers to what was playing
    // before the refused call.
    EXPECT_EQ(StoryAndAISystem::Instance().OnStoryAndAI, before);
    EXPECT_TRUE(fired.empty());
}

}  // namespace
}  // namespace farsail::testing
