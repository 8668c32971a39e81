// Hot paths of the battle replay.
//   CurveEvaluate  evaluations of one keyframed curve with 4 to 64 keys (binary search)
//                  against a plain linear scan over the same keys (the peer); the counter
//                  "peer/ours" is the peer's time divided by ours (above 1: ours is faster)
//   HeavyCast      one cast in the headless engine: 18 targets, 3 volleys, 10 effects per
//                  volley, every effect and every target's move on a curve runner;
//                  counters: microseconds of player and runner work per frame, frames to finish
//   HeavyCastKinds the same cast shape played by the built kinds: per volley one
//                  projectile per target ("飞行物"), an effect on every target ("播放特效"),
//                  a hit animation on every target's skeleton ("播放动画"), and "结束";
//                  counters: microseconds per frame, the player's live routines per frame
//                  (registered routines still running, averaged over the frames), frames
#include <benchmark/benchmark.h>

#include "AlternatingPair.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/AssetSource.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Bundle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/skeleton/Skeleton.h"
#include "scene/SceneMainData.h"
#include "triggers/curve/CurveMgr.h"
#include "triggers/skill/SkillSystem.h"
#include "triggers/skill/SkillTriggerMgr.h"

namespace {

using farsail::bench::Pair;
using farsail::engine::Engine;
using farsail::engine::Vec3;

// Measures curve evaluation alone, then whole casts in a headless engine. For the casts, a
// BenchGraph collects trigger nodes in a SkillAsset and builds a SkillInstance; SkillSystem plays
// it while engine steps of 1/60 s drive it until the completion callback sets a flag. SkillSystem
// and SceneMainData::runingFun outlive an iteration but the engine does not, so each iteration
// clears them before the cast and calls ClearFun before destroying the engine. Setup and teardown
// run with the benchmark timer paused.
std::shared_ptr<CurveAsset> Curve(int keys) {
    auto curve = std::make_shared<CurveAsset>();
    for (int i = 0; i < keys; ++i) {
        // Spreads the keys evenly over 0 to 1: four keys sit at 0, 1/3, 2/3 and 1. At least two
        // keys are needed, as one would divide 0 by 0.
        curve->times.push_back(static_cast<float>(i) / static_cast<float>(keys - 1));
        curve->values.push_back(std::sin(static_cast<float>(i)));
        // Non-zero tangents keep the tangent terms of the interpolation from vanishing.
        curve->inTangents.push_back(0.5f);
        curve->outTangents.push_back(-0.5f);
        curve->inWeights.push_back(0);
        curve->outWeights.push_back(0);
    }
    return curve;
}

// The same evaluation with the segment found by walking the keys from the start.
float LinearEvaluate(const KeySequence& keys, float t) {
    // Times outside the keys take the nearest end value. These two checks also bound the walk
    // below: t is then before the last key, so keys[k + 1] exists at every step. The sequence must
    // not be empty.
    if (t <= keys.front().time) {
        return keys.front().value;
    }
    if (t >= keys.back().time) {
        return keys.back().value;
    }
    size_t k = 0;
    // With <=, a time exactly on a key selects the segment that starts there, so s is 0 and the
    // result is that key's value.
    while (keys[k + 1].time <= t) {
        ++k;
    }
    const Keyframe& a = keys[k];
    const Keyframe& b = keys[k + 1];
    // An infinite tangent on either side marks a step: the left value holds until the next key.
    // Putting infinity into the formula below could give NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) {
        return a.value;
    }
    // Greater than zero, because the walk ends with a.time <= t < b.time.
    const float d = b.time - a.time;
    const float s = (t - a.time) / d;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Cubic Hermite interpolation; the tangents are slopes over time, so they are scaled by the
    // segment length d. At s = 0.5 the four weights are 0.5, 0.125, 0.5 and -0.125: values 1 and
    // 3, d = 0.4 and tangents 1 and -1 give 0.5 + 0.05 + 1.5 + 0.05 = 2.1.
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * d * a.outTangent +
           (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * d * b.inTangent;
}

void BM_CurveEvaluate(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    auto curve = Curve(keys);
    // Curve and keys are fetched once, before the loop, so that only evaluation is timed.
    const auto& evaluable = curve->Curve();
    const KeySequence& sequence = *curve->keys();
    constexpr int kSamples = 1000;
    std::vector<float> times;
    for (int i = 0; i < kSamples; ++i) {
        // 7919 and 1000 share no factor, so each multiple of 0.001 from 0 to 0.999 occurs once, in
        // scattered order: 0, 0.919, 0.838 and so on. Neighbouring samples therefore rarely fall
        // in the same segment when there are many keys.
        times.push_back(static_cast<float>((i * 7919) % kSamples) / kSamples);
    }
    Pair pair;
    // Both sides add to this sum, and it is used after the loop, so the compiler cannot discard
    // the evaluations.
    float sink = 0;
    for (auto _ : state) {
        pair.Run(
            [&] {
                for (float t : times) {
                    sink += evaluable->Evaluate(t);
                }
            },
            [&] {
                for (float t : times) {
                    sink += LinearEvaluate(sequence, t);
                }
            });
    }
    benchmark::DoNotOptimize(sink);
    pair.Report(state, kSamples);
}
BENCHMARK(BM_CurveEvaluate)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- the heavy cast

// Unit placements made by the runners (to show the work done per frame).
long g_moves = 0;

// An effect: runs the node's curve set on its branch's targets and reports when done.
class CurveEffect : public AbstractSkillTrigger {
public:
    void Init(TriggerValues& values) override {
        // Defaults are merged into the values before the start time is read from them.
        MergeDefaults(values);
        ReadStartTime(values);
    }
    Ptr Clone() override { return CloneDefault(); }
    void Execute(const std::shared_ptr<SkillCore>&, const std::shared_ptr<TriggerRuningData>& data,
                 Callback callback) override {
        // The completion lambda holds this pointer, which keeps the trigger alive until its curve
        // ends and is also what the callback receives.
        auto self = shared_from_this();
        // A copy, because the routine goes on after Execute has returned and must not depend on
        // data staying unchanged.
        std::vector<farsail::engine::Ref<farsail::engine::SceneObject>> targets = data->targets;
        // Only registers the routine and returns; the movement happens in later steps, and the
        // callback is called when the curve run reports its end.
        SkillSystem::Instance().AddRuning(
            curveData()->ExcuteCurveMove(
                0.02f,
                [targets](float x, float y, float, float ys) {
                    for (const auto& unit : targets) {
                        // Counts before the null check, so a target whose object is gone still
                        // counts as a move.
                        ++g_moves;
                        if (auto* object = unit.Get()) {
                            // ys is added on top of y, and the third curve value is ignored: x =
                            // 2, y = 3, ys = 0.5 places the unit at (2, 3.5, 0).
                            object->GetTransform().SetLocalPosition(Vec3(x, y + ys, 0));
                        }
                    }
                },
                [self, callback](bool) { callback(self, false); }),
            nullptr);
    }
};

// The end step: the next root on a root's last run, the end of the cast on the cast's last.
class CastEnd : public CurveEffect {
public:
    void Execute(const std::shared_ptr<SkillCore>& core, const std::shared_ptr<TriggerRuningData>& data,
                 Callback) override {
        SkillSystem& system = SkillSystem::Instance();
        // Ends the cast on its last run, or on a root's last run when no usable root remains. If
        // roots remain, the next one is played. A run with neither flag set does nothing, so
        // earlier runs of the same step pass through here without effect. No curve is started and
        // the callback is not called.
        if (data->isOver || (data->isOneOver && !system.RemainIsHaveUseRootTrigger(*core))) {
            system.EndCast();
        } else if (data->isOneOver) {
            system.PlayNextRootTrigger(core);
        }
    }
};

// A bench graph: nodes with their own curve sets over 16-key tracks, and the volley roots.
struct BenchGraph {
    SkillAsset asset;
    // Raised before use, so ids start at 1. Roots and steps share the counter, which keeps the
    // keys of AllTriggers unique within a graph.
    int32_t next = 0;
    // Copied into each node as it is made, so a change affects only nodes created afterwards.
    float time = 0.6f;
    // Pointers to the CurveData members that Node fills; adding one gives every later node another
    // track.
    std::vector<std::shared_ptr<CurveAsset> CurveData::*> tracks = {
        &CurveData::sumCurveX, &CurveData::sumCurveY, &CurveData::sumCurveYS};

    std::shared_ptr<SkillTriggerNode> Node(const std::string& kind, float start) {
        auto made = std::make_shared<SkillTriggerNode>();
        made->nodeName = kind;
        made->Id = ++next;
        made->values["_startTime"] = std::make_shared<TriggerTen>("开始时间", "float", false, start, "");
        auto curve = std::make_shared<CurveData>("bench");
        curve->time = time;
        // Each track gets a curve asset of its own, so no two nodes share curve data.
        for (auto track : tracks) {
            (*curve).*track = Curve(16);
        }
        made->curveMoveData = curve;
        // The asset and the caller hold the same node, so values and children added after this
        // call still reach the graph, provided they are added before Build.
        asset.AllTriggers[made->Id] = made;
        return made;
    }
    // The root of volley `volley`: all 18 targets, sorted by the volley number.
    std::shared_ptr<SkillTriggerNode> Root(int volley) {
        // The volleys' start times are 0, 0.1 and 0.2.
        auto root = Node("消耗目标", 0.1f * static_cast<float>(volley));
        // Equals the number of targets both cast benchmarks create; change them together.
        root->values["len"] = std::make_shared<TriggerTen>("人数", "int", 18);
        root->values["sort"] = std::make_shared<TriggerTen>("排序", "int", volley);
        // Roots are listed by id only; the node itself is found through AllTriggers.
        asset.RootTriggers.push_back(root->Id);
        return root;
    }
    std::shared_ptr<SkillInstance> Build() const {
        // A failed build comes back as a null pointer, without its error.
        auto built = SkillInstance::Build(asset);
        return built.ok() ? *built : nullptr;
    }
};

std::shared_ptr<SkillInstance> HeavyInstance() {
    BenchGraph graph;
    for (int volley = 0; volley < 3; ++volley) {
        auto root = graph.Root(volley);
        std::shared_ptr<SkillTriggerNode> last;
        for (int effect = 0; effect < 10; ++effect) {
            // Start times run from 0 to 0.45 in steps of 0.05, and all effects have the same curve
            // time.
            auto step = graph.Node("效果", 0.05f * static_cast<float>(effect));
            root->childs.push_back(step);
            last = step;
        }
        // The end step hangs under the effect that starts last. Each volley thus has 12 nodes (a
        // root, ten effects and an end), 36 in the whole graph.
        last->childs.push_back(graph.Node("收尾", 0));
    }
    return graph.Build();
}

void BM_HeavyCast(benchmark::State& state) {
    farsail::engine::Log::SetEcho(false);
    // An empty in-memory asset source, installed for the whole benchmark and removed by the Reset
    // at the end.
    farsail::PlatformService<farsail::AssetSource>::Install(std::make_shared<farsail::MemoryAssetSource>());
    SkillTriggerMgr& mgr = SkillTriggerMgr::Instance();
    // The names registered here must be the node names used in HeavyInstance, since they tie a
    // node to its trigger class.
    mgr.RegisterTriggerFactory("效果", std::make_shared<SkillTriggerFactory<CurveEffect>>());
    mgr.RegisterTriggerFactory("收尾", std::make_shared<SkillTriggerFactory<CastEnd>>());
    double seconds = 0;
    double frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        // The player is a singleton, so what an earlier iteration left in it is cleared before
        // Init sets it up again.
        SkillSystem::Instance().clear();
        SkillSystem::Instance().Init(false);
        SceneMainData::runingFun.clear();
        auto core = std::make_shared<SkillCore>();
        core->SkillId = 1001;
        core->Our(farsail::engine::Ref<farsail::engine::SceneObject>(engine->CreateObject("caster")));
        for (int i = 0; i < 18; ++i) {
            // All 18 targets go into entry 0 of the target lists.
            core->Targetss[0].emplace_back(engine->CreateObject("t" + std::to_string(i)));
        }
        auto instance = HeavyInstance();
        bool done = false;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        // The callback writes to a local of this iteration, so it must not be called after the
        // iteration ends.
        SkillSystem::Instance().PlayerSkill(core, instance, [&done] { done = true; });
        int stepped = 0;
        // The limit stops the loop if the callback never comes: 10,000 frames are about 167
        // simulated seconds.
        while (!done && stepped < 10000) {
            engine->Step(1.0f / 60.0f);
            ++stepped;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += stepped;
        state.PauseTiming();
        // Runs while the engine and its objects still exist; after the reset below, the player's
        // routines would refer to a scene that is gone.
        SkillSystem::Instance().ClearFun(false);
        engine.reset();
        state.ResumeTiming();
    }
    // Seconds become microseconds per frame: 0.012 s over 60 frames gives 200. Without frames the
    // counter is 0.
    state.counters["us/frame"] = frames > 0 ? 1e6 * seconds / frames : 0;
    state.counters["moves/frame"] = frames > 0 ? static_cast<double>(g_moves) / frames : 0;
    // The average number of frames one cast takes, as the sum covers all iterations.
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
    SkillSystem::Instance().clear();
    farsail::PlatformService<farsail::AssetSource>::Reset();
}
BENCHMARK(BM_HeavyCast)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- the heavy cast, built kinds

std::shared_ptr<SkillInstance> HeavyKindsInstance() {
    BenchGraph graph;
    // Set before the first Root or Node call, because nodes take the time over when they are made.
    graph.time = 0.4f;
    // A fourth track for every node of this graph, the roots included.
    graph.tracks.push_back(&CurveData::sumCurveZ);
    // Makes a string value: the text goes into the last argument and the number before it stays 0.
    auto text = [](const std::string& v) {
        return std::make_shared<TriggerTen>("", "string", false, 0.0f, v);
    };
    for (int volley = 0; volley < 3; ++volley) {
        auto root = graph.Root(volley);
        auto fly = graph.Node("飞行物", 0);
        // The end step is a child of the projectile node, so the end of a volley follows from the
        // projectiles and not from the effect or the animation beside them.
        fly->values["end"] = text("所有受击方");
        fly->values["prefabName"] = text("effect/bench");
        auto effect = graph.Node("播放特效", 0.05f);
        effect->values["begin"] = text("所有受击方");
        // Must match the bundle opened in BM_HeavyCastKinds, whose path is "res/" followed by this
        // name.
        effect->values["prefabName"] = text("effect/bench");
        effect->values["time"] = std::make_shared<TriggerTen>("", "float", false, 0.3f, "");
        auto anim = graph.Node("播放动画", 0.05f);
        anim->values["isOur"] = text("受击方");
        // Must be one of the animation names Figure puts into the skeleton data.
        anim->values["aniName1"] = text("hit");
        root->childs = {fly, effect, anim};
        fly->childs.push_back(graph.Node("结束", 0));
    }
    return graph.Build();
}

farsail::engine::SceneObject* Figure(Engine& engine, const std::string& name) {
    // Builds a minimal skeleton in code: one skin, one bone without a parent and two animations
    // without tracks. Nothing has to be loaded from disk.
    auto* data = farsail::engine::NewAsset<farsail::engine::SkeletonDataAsset>(name + "_SkeletonData");
    data->skins = {"default"};
    data->bones = {{"root", -1, 0, 0, 0, 1, 1}};
    data->animations = {farsail::engine::SkeletonAnimationData{"hit", 0.3f, {}},
                        farsail::engine::SkeletonAnimationData{"idle", 1.0f, {}}};
    farsail::engine::SceneObject* unit = engine.CreateObject(name);
    // The skeleton sits on a child named "spine", while the caller receives and places the parent
    // unit.
    farsail::engine::SceneObject* spine = engine.CreateObject("spine", &unit->GetTransform());
    auto* skel = spine->AddComponent<farsail::skeleton::SkeletonAnimation>();
    // The data asset has to be assigned before Initialize, which builds the skeleton from it.
    skel->skeletonDataAsset = data;
    skel->Initialize(false);
    return unit;
}

void BM_HeavyCastKinds(benchmark::State& state) {
    farsail::engine::Log::SetEcho(false);
    farsail::PlatformService<farsail::AssetSource>::Install(std::make_shared<farsail::MemoryAssetSource>());
    double seconds = 0;
    double frames = 0;
    double live = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        // Declared inside the loop because its content is moved into the opened bundle; each
        // iteration needs a newly written one.
        std::string bytes;
        (void)farsail::engine::WriteBundleToMemory(
            bytes, "res/effect/bench",
            {{"bench", farsail::engine::AssetKind::Template,
              R"({"name": "bench", "components": [{"type": "ParticleSystemRenderer"}]})", ""}});
        (void)farsail::engine::AssetBundle::OpenMemory(std::move(bytes), "res/effect/bench");
        SkillSystem::Instance().clear();
        SkillSystem::Instance().Init(false);
        // Set again in every iteration, since the object belongs to this iteration's engine and
        // the previous one is gone.
        SkillSystem::Instance().Fly = engine->CreateObject("Fly");
        SceneMainData::runingFun.clear();
        auto core = std::make_shared<SkillCore>();
        core->SkillId = 1001;
        core->IsHeroOrEnemy(true);
        core->Our(farsail::engine::Ref<farsail::engine::SceneObject>(Figure(*engine, "caster")));
        for (int i = 0; i < 18; ++i) {
            farsail::engine::SceneObject* target = Figure(*engine, "t" + std::to_string(i));
            // Puts the targets in a column at x = 300, with y from 0 to 340 in steps of 20, away
            // from the caster, whose position is left as created.
            target->GetTransform().SetPosition(Vec3(300, 20.0f * static_cast<float>(i), 0));
            core->Targetss[0].emplace_back(target);
        }
        auto instance = HeavyKindsInstance();
        bool done = false;
        state.ResumeTiming();
        // Only the player's and the engine's work is timed; the routine count is not.
        auto start = std::chrono::steady_clock::now();
        SkillSystem::Instance().PlayerSkill(core, instance, [&done] { done = true; });
        int stepped = 0;
        while (!done && stepped < 10000) {
            engine->Step(1.0f / 60.0f);
            ++stepped;
            // Adds the time since the last restart of the clock. The first span also covers
            // PlayerSkill, which starts the cast.
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            for (const RoutineAndCallBack& entry : SceneMainData::runingFun) {
                // The list can hold entries that have finished, so only those still running are
                // counted.
                live += entry.co.Running() ? 1 : 0;
            }
            // Restarting the clock here leaves the counting loop out of the us/frame figure.
            start = std::chrono::steady_clock::now();
        }
        frames += stepped;
        state.PauseTiming();
        SkillSystem::Instance().ClearFun(false);
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["us/frame"] = frames > 0 ? 1e6 * seconds / frames : 0;
    // The sum of the per-frame counts divided by the frames: 3000 over 60 frames gives 50 live
    // routines.
    state.counters["live routines/frame"] = frames > 0 ? live / frames : 0;
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
    SkillSystem::Instance().clear();
    farsail::PlatformService<farsail::AssetSource>::Reset();
}
BENCHMARK(BM_HeavyCastKinds)->Unit(benchmark::kMillisecond);

}  // namespace
