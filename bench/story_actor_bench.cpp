// The per-frame hot path of a playing story: 500 actors gliding on curve moves ("移动到目标"
// in curve mode: the curve routine's step, the actor's placement and facing) and 50 loose
// followers ("跟随": the smooth-damp step towards the player's view, placement, facing),
// stepped for 300 frames of 1/60 s. The peer does the same arithmetic in a flat loop over
// contiguous arrays: the same two-key Hermite tracks evaluated at the same frame-clock
// progress and the same damping formula, with no scene objects, routines or records.
// Counters: ns per actor-frame of both, peer/ours.
#include <benchmark/benchmark.h>

#include "AlternatingPair.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/AssetSource.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "scene/ItemPosData.h"
#include "scene/SceneMainData.h"
#include "tables/TableTextSource.h"
#include "triggers/StoryAndAICore.h"
#include "triggers/StoryAndAISystem.h"
#include "triggers/curve/CurveData.h"
#include "triggers/story/FollowTrigger.h"
#include "triggers/story/MoveTriggers.h"
#include "triggers/story/ReadySceneData.h"
#include "triggers/story/StorySceneData.h"

namespace {

using farsail::bench::Pair;
using farsail::engine::SceneObject;
using farsail::engine::Vec3;

constexpr int kMovers = 500;
constexpr int kFollowers = 50;
constexpr int kFrames = 300;
constexpr float kFrame = 1.0f / 60.0f;
// The same number goes to the core's constructor and keys its ReadySceneDatas entry, so the two
// must stay equal for the actors to be found under the core's own step.
constexpr int32_t kStep = 10101;
// A curve of 6 s: 300 steps of 0.02 / 6.
constexpr float kCurveTime = 6;

// Both keys get the same tangent and zero weights, so the curve runs from 0 to 1 over progress 0
// to 1, and range carries the scale separately. The Hermite function in Flat holds only for this
// shape: a third key, unequal tangents or real weights here would make the two sides compute
// different things.
std::shared_ptr<CurveAsset> Track(float range, float tangent) {
    auto curve = std::make_shared<CurveAsset>();
    curve->times = {0, 1};
    curve->values = {0, 1};
    curve->inTangents = {tangent, tangent};
    curve->outTangents = {tangent, tangent};
    curve->inWeights = {0, 0};
    curve->outWeights = {0, 0};
    curve->range = range;
    return curve;
}

struct Stage {
    // Declared first and therefore destroyed last, after the other members that refer to objects
    // it created.
    std::unique_ptr<farsail::engine::Engine> engine;
    std::shared_ptr<StoryAndAICore> core;
    std::vector<std::shared_ptr<StorySceneData>> movers, followers;
    std::vector<std::shared_ptr<SAIMoveToTrigger>> moves;
    std::vector<std::shared_ptr<FollowTrigger>> follows;
    std::shared_ptr<StorySceneData> leader;
    std::shared_ptr<CurveData> curve;

    // Builds the three-level chain item, scale, spine under the drum and enters the actor in the
    // step by name. Names must be unique: a repeated one would replace the entry in Npcs yet
    // appear twice in allNames.
    std::shared_ptr<StorySceneData> Actor(const std::string& name, SceneObject* drum, ReadySceneData& step) {
        SceneObject* item = engine->CreateObject(name, &drum->GetTransform());
        SceneObject* holder = engine->CreateObject("scale", &item->GetTransform());
        SceneObject* spine = engine->CreateObject("spine", &holder->GetTransform());
        auto actor = std::make_shared<StorySceneData>();
        actor->name = name;
        actor->item = item;
        actor->skel = spine;
        step.Npcs[name] = actor;
        step.allNames.push_back(name);
        return actor;
    }

    Stage() {
        engine = std::make_unique<farsail::engine::Engine>();
        core = std::make_shared<StoryAndAICore>(TaskType::side, 1001, kStep);
        auto step = std::make_shared<ReadySceneData>();
        core->ReadySceneDatas[kStep] = step;
        SceneMainData::storyAndAICore = core;
        SceneMainData::OurItemPos = std::make_shared<ItemPosData>();
        // The followers' goal. Flat::Run repeats it as (1000, 40, 0), so change both together.
        SceneMainData::OurItemPos->currentPos = farsail::engine::Vec2(1000, 40);
        SceneObject* drum = engine->CreateObject("world");
        curve = std::make_shared<CurveData>();
        curve->time = kCurveTime;
        // Track takes range first and tangent second, while Key2 in Flat lists tangent first:
        // Track(3, 1.2f) here corresponds to tx{1.2f, 3} there. The three pairs must agree, or the
        // peer does different arithmetic.
        curve->sumCurveX = Track(3, 1.2f);
        curve->sumCurveY = Track(5, 0.8f);
        curve->sumCurveZ = Track(1, 1.0f);
        Actor("begin", drum, *step);
        for (int i = 0; i < kMovers; ++i) {
            movers.push_back(Actor("m" + std::to_string(i), drum, *step));
            auto end = Actor("e" + std::to_string(i), drum, *step);
            // End x runs from -20 to 19 with a period of 40 while start x has a period of 25, so
            // the moves differ in length and go both left and right. Flat::Start repeats these
            // formulas.
            end->item.Get()->GetTransform().SetLocalPosition(Vec3(static_cast<float>(i % 40) - 20, 0, 2));
            end->item.Get()->GetTransform().SetLocalEulerAngles(Vec3(static_cast<float>(i % 7) * 3, 0, 0));
            auto move = std::make_shared<SAIMoveToTrigger>();
            TriggerValues values;
            values["begin"] = std::make_shared<TriggerTen>("", "string", false, 0.0f, std::string("begin"));
            values["move"] = std::make_shared<TriggerTen>("", "string", false, 0.0f, movers.back()->name);
            values["to"] = std::make_shared<TriggerTen>("", "string", false, 0.0f, end->name);
            values["isUsePathFinding"] =
                std::make_shared<TriggerTen>("", "string", false, 0.0f, std::string("否"));
            move->Init(values, false);
            // One CurveData is shared by all 500 moves, so a change to it affects every one of
            // them.
            move->curveData = curve;
            moves.push_back(move);
        }
        leader = Actor("lead", drum, *step);
        for (int i = 0; i < kFollowers; ++i) {
            followers.push_back(Actor("f" + std::to_string(i), drum, *step));
            auto follow = std::make_shared<FollowTrigger>();
            TriggerValues values;
            values["someone"] =
                std::make_shared<TriggerTen>("", "string", false, 0.0f, followers.back()->name);
            follow->Init(values, false);
            follows.push_back(follow);
        }
    }

    // Every actor back at its start, every move and follow started.
    void Start() {
        // Movers are put back before Execute, so that each iteration starts its moves from the
        // same x, 0 to 24, as oldX in the peer.
        for (int i = 0; i < kMovers; ++i) {
            movers[static_cast<size_t>(i)]->item.Get()->GetTransform().SetLocalPosition(
                Vec3(static_cast<float>(i % 25), 0, 0));
            moves[static_cast<size_t>(i)]->Execute(nullptr, nullptr);
        }
        for (int i = 0; i < kFollowers; ++i) {
            const std::shared_ptr<StorySceneData>& f = followers[static_cast<size_t>(i)];
            f->currentPos3 = Vector3Asset(static_cast<float>(i) + 3, 10, 0);
            // The damping velocity carries over from frame to frame, so without this reset a
            // second iteration would begin with the speed left by the first, while the peer begins
            // at rest.
            follows[static_cast<size_t>(i)]->veo = Vec3();
            follows[static_cast<size_t>(i)]->FollowSomeOne(leader);
        }
    }
    // Called after each pair of runs, so that the next Start does not add its moves and follows to
    // those of the previous iteration.
    void Stop() {
        StoryAndAISystem::Instance().StopFollow();
        StoryAndAISystem::Instance().ClearFun();
    }
};

// The peer: the same tracks and damping over flat arrays.
struct Flat {
    struct Key2 {
        float tangent;
        float range;
    };
    std::vector<float> oldX, oldA, oldZ, rangeX, rangeY, rangeZ, x, a, z;
    std::vector<int> facing;
    std::vector<Vec3> pos, vel;
    Key2 tx{1.2f, 3}, ty{0.8f, 5}, tz{1.0f, 1};

    // The two-key Hermite (0,0)-(1,1) with equal tangents at both keys, as the curve evaluates it.
    static float Hermite(float t, float m) {
        // Written as a negation so that NaN also ends here and gives 0.
        if (!(t > 0)) {
            return 0;
        }
        if (t >= 1) {
            return 1;
        }
        const float s2 = t * t, s3 = s2 * t;
        return (s3 - 2 * s2 + t) * m + (-2 * s3 + 3 * s2) + (s3 - s2) * m;
    }
    void Start() {
        const size_t n = kMovers;
        oldX.assign(n, 0);
        oldA.assign(n, 0);
        oldZ.assign(n, 0);
        rangeX.resize(n);
        rangeY.resize(n);
        rangeZ.resize(n);
        x.assign(n, 0);
        a.assign(n, 0);
        z.assign(n, 0);
        facing.assign(n, 0);
        for (size_t i = 0; i < n; ++i) {
            oldX[i] = static_cast<float>(i % 25);
            // The curve's range is added to the distance between start and end. For i = 0 that is
            // 3 + (-20 - 0) = -17, so the actor ends at x = -17; for i = 39 it is 3 + (19 - 14) =
            // 8, ending at 22.
            rangeX[i] = tx.range + (static_cast<float>(i % 40) - 20 - oldX[i]);
            rangeY[i] = ty.range + static_cast<float>(i % 7) * 3;
            // For z the range is subtracted from the end's 2, unlike x and the angle, which leaves
            // a travel of 1.
            rangeZ[i] = 2 - tz.range;
        }
        pos.resize(kFollowers);
        vel.assign(kFollowers, Vec3());
        for (int i = 0; i < kFollowers; ++i) {
            pos[static_cast<size_t>(i)] = Vec3(static_cast<float>(i) + 3, 10, 0);
        }
    }
    void Run() {
        const float increment = 0.02f / kCurveTime;
        float used = 0;
        const Vec3 target(1000, 40, 0);
        for (int frame = 0; frame < kFrames; ++frame) {
            used += increment;
            // Adding 0.02 / 6 three hundred times in float need not land exactly on 1, so progress
            // is capped.
            const float t = used >= 1 ? 1 : used;
            // Evaluated once per frame, since all movers share the same progress; the inner loop
            // is left with multiply-adds and a sign test.
            const float hx = Hermite(t, tx.tangent), hy = Hermite(t, ty.tangent), hz = Hermite(t, tz.tangent);
            for (size_t i = 0; i < oldX.size(); ++i) {
                x[i] = oldX[i] + rangeX[i] * hx;
                a[i] = oldA[i] + rangeY[i] * hy;
                z[i] = oldZ[i] + rangeZ[i] * hz;
                // The sign of the whole travel decides the facing, so it stays constant during a
                // move, and zero travel faces 1.
                facing[i] = rangeX[i] < 0 ? -1 : 1;
            }
            // The smoothing time is twenty frames, 1/3 s, which gives omega = 6, k = 0.1 and e of
            // about 0.905. The lower bound keeps the division below finite for a tiny frame time.
            const float T = std::max(0.0001f, kFrame * 20);
            const float omega = 2 / T, k = omega * kFrame;
            const float e = 1 / (1 + k + 0.48f * k * k + 0.235f * k * k * k);
            for (size_t i = 0; i < pos.size(); ++i) {
                const Vec3 change = pos[i] - target;
                // Uses the velocity from before this frame, so it must be computed ahead of the
                // update below. Follower 0 starts at x = 3: change is -997, temp is -99.7, and
                // next comes to about 7.5.
                const Vec3 temp = (vel[i] + change * omega) * kFrame;
                vel[i] = (vel[i] - temp * omega) * e;
                Vec3 next = target + (change + temp) * e;
                // A positive product means the step went past the target; the position then snaps
                // to it and the velocity is cleared, so there is no swinging back. The test needs
                // the old pos[i], which is why that is stored last.
                if (Vec3::Dot(target - pos[i], next - target) > 0) {
                    next = target;
                    vel[i] = Vec3();
                }
                pos[i] = next;
            }
        }
    }
};

void BM_StoryActorFrames(benchmark::State& state) {
    farsail::engine::Log::SetEcho(false);
    farsail::PlatformService<farsail::AssetSource>::Install(std::make_shared<farsail::MemoryAssetSource>());
    farsail::PlatformService<farsail::tables::TableTextSource>::Install(
        std::make_shared<farsail::tables::MemoryTableTextSource>());
    Pair pair;
    double actorFrames = 0;
    {
        // Built once and reused by all iterations, so creating its 1052 actors, three scene
        // objects each, stays out of the measured runs. The inner scope destroys it before the
        // globals are cleared below.
        Stage stage;
        Flat flat;
        for (auto _ : state) {
            pair.RunPrepared([&] { stage.Start(); },
                             [&] {
                                 for (int frame = 0; frame < kFrames; ++frame) {
                                     stage.engine->Step(kFrame);
                                 }
                             },
                             [&] { flat.Start(); }, [&] { flat.Run(); });
            // Nothing else reads the peer's results, so without these calls the compiler could
            // drop its loops.
            benchmark::DoNotOptimize(flat.x.data());
            benchmark::DoNotOptimize(flat.pos.data());
            stage.Stop();
            actorFrames += static_cast<double>((kMovers + kFollowers) * kFrames);
        }
    }
    // These globals share ownership with the stage, so the core and its actors would otherwise
    // outlive this benchmark.
    SceneMainData::storyAndAICore = nullptr;
    SceneMainData::OurItemPos = nullptr;
    // (500 + 50) * 300 = 165000 actor-frames in one iteration, the divisor for the per-actor-frame
    // counters.
    const double perIteration = static_cast<double>((kMovers + kFollowers) * kFrames);
    pair.ReportBoth(state, perIteration);
    benchmark::DoNotOptimize(actorFrames);
}
BENCHMARK(BM_StoryActorFrames)->Unit(benchmark::kMillisecond);

}  // namespace
