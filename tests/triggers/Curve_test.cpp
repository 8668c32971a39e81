/*
 * Checks how keyed curves are evaluated, stored, loaded and copied, and how a set of curves is
 * played over time. Keys are turned into an evaluable curve once, and copies share that object;
 * sets are loaded by name, either directly or through a manager that hands out one shared set per
 * name. The playback tests start a routine on a set, advance frames and count what its callbacks
 * received. They use an identity x curve, so the recorded x is the progress itself.
 */
#include <cmath>
#include <limits>

#include "TriggersFixture.h"
#include "platform/engine/Engine.h"
#include "triggers/curve/EffectCurveData.h"
#include "util/TimeTool.h"

namespace farsail::testing {
namespace {

// An infinite tangent on either side of a segment turns it into a step: the left value is held
// until the next key is reached.
constexpr float kInf = std::numeric_limits<float>::infinity();

struct KeySpec {
    float time, value, in, out;
};

// Fills the parallel arrays key by key, so index i describes the same key in all six. The weights
// are set to 0.5, but the expected values below are those of an unweighted cubic, so they do not
// enter the result.
std::shared_ptr<CurveAsset> Build(const std::vector<KeySpec>& keys) {
    auto curve = std::make_shared<CurveAsset>();
    for (const KeySpec& k : keys) {
        curve->times.push_back(k.time);
        curve->values.push_back(k.value);
        curve->inTangents.push_back(k.in);
        curve->outTangents.push_back(k.out);
        curve->inWeights.push_back(0.5f);
        curve->outWeights.push_back(0.5f);
    }
    return curve;
}

struct EvalCase {
    const char* name;
    std::vector<KeySpec> keys;
    float t;
    float expected;
};

TEST(CurveEvaluation, Table) {
    // Between keys the value is a cubic Hermite with tangents scaled by the segment length. Flat
    // tangents at 0.25 give 3 * 0.0625 - 2 * 0.015625 = 0.15625. In the segment of length 2 the
    // out tangent 2 counts as 4, so halfway the result is 0.125 * 4 + 0.5 * 4 = 2.5; without the
    // length it would be 2.25.
    const std::vector<EvalCase> cases = {
        {"no keys", {}, 0.5f, 0},
        {"one key before", {{0.3f, 7, 0, 0}}, -1, 7},
        {"one key after", {{0.3f, 7, 0, 0}}, 5, 7},
        {"before first clamps", {{0, 2, 1, 1}, {1, 3, 1, 1}}, -4, 2},
        {"after last clamps", {{0, 2, 1, 1}, {1, 3, 1, 1}}, 9, 3},
        {"unit tangents midpoint", {{0, 0, 1, 1}, {1, 1, 1, 1}}, 0.5f, 0.5f},
        {"unit tangents quarter", {{0, 0, 1, 1}, {1, 1, 1, 1}}, 0.25f, 0.25f},
        {"flat tangents quarter", {{0, 0, 0, 0}, {1, 1, 0, 0}}, 0.25f, 0.15625f},
        {"steep out, flat in, long segment", {{0, 0, 0, 2}, {2, 4, 0, 0}}, 1, 2.5f},
        {"infinite out tangent holds", {{0, 0, 0, kInf}, {1, 1, 1, 1}}, 0.999f, 0},
        {"infinite out tangent at the end key", {{0, 0, 0, kInf}, {1, 1, 1, 1}}, 1, 1},
        {"infinite in tangent holds", {{0, 0, 1, 1}, {1, 1, -kInf, 1}}, 0.5f, 0},
        {"third segment found", {{0, 0, 10, 10}, {1, 10, 10, 10}, {2, 20, 10, 10}, {3, 0, 0, 0}}, 1.5f, 15},
        {"exact inner key", {{0, 0, 10, 10}, {1, 10, 10, 10}, {2, 20, 10, 10}}, 1, 10},
    };
    for (const EvalCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Build(c.keys)->Curve()->Evaluate(c.t), c.expected, 1e-5f);
    }
}

TEST(CurveEvaluation, CachesAreBuiltOnceAndCopyShares) {
    auto curve = Build({{0, 0, 1, 1}, {1, 1, 1, 1}});
    curve->range = 3;
    curve->time = 9;
    const auto evaluable = curve->Curve();
    curve->values[1] = 100;  // later changes to the arrays do not change evaluation
    EXPECT_NEAR(curve->Curve()->Evaluate(1), 1, 1e-6f);

    // The copy takes over the range and the built caches, while its time starts at 0. It rebuilds
    // its arrays from the cached keys, so it gets the 1 present when those were built, not the 100
    // written later.
    auto copy = curve->Copy();
    EXPECT_EQ(copy->Curve(), evaluable);
    EXPECT_EQ(copy->keys(), curve->keys());
    EXPECT_EQ(copy->Range(), 3);
    EXPECT_EQ(copy->time, 0);
    EXPECT_EQ(copy->values, (std::vector<float>{0, 1}));  // rebuilt from the shared keys

    // An asset without keys has no key list, yet Curve() still returns an object that evaluates to
    // 0, so a caller can evaluate it without checking for null.
    CurveAsset empty;
    EXPECT_EQ(empty.keys(), nullptr);
    EXPECT_EQ(empty.Curve()->Evaluate(0.5f), 0);
}

TEST(CurveEvaluation, StoredFormRoundTripsAndRefusesUnevenArrays) {
    CurveData set("fly");
    set.time = 0.5f;
    set.sumCurveX = Build({{0, 1, 2, 3}, {1, 4, 5, 6}});
    set.sumCurveX->range = 7;
    set.sumCurveYS = nullptr;
    set.otherCurves.emplace();
    (*set.otherCurves)["extra"] = Build({{0, 9, 0, 0}});
    const std::string bytes = SerializeHelper1::FormatInstanceToMemory(set);
    auto back = SerializeHelper1::MemoryToInstance<CurveData>(bytes);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ((*back)->moveName, "fly");
    EXPECT_EQ((*back)->time, 0.5f);
    EXPECT_EQ((*back)->sumCurveX->outTangents, (std::vector<float>{3, 6}));
    EXPECT_EQ((*back)->sumCurveX->range, 7);
    EXPECT_EQ((*back)->sumCurveYS, nullptr);
    ASSERT_TRUE((*back)->otherCurves.has_value());
    EXPECT_EQ((*back)->otherCurves->at("extra")->values, (std::vector<float>{9}));
    EXPECT_EQ(SerializeHelper1::FormatInstanceToMemory(**back), bytes);

    // Writing accepts the uneven arrays, two times against one value. The refusal comes on
    // reading, and its error names the curve field concerned.
    set.sumCurveX->values.pop_back();
    auto uneven =
        SerializeHelper1::MemoryToInstance<CurveData>(SerializeHelper1::FormatInstanceToMemory(set));
    ASSERT_FALSE(uneven.ok());
    EXPECT_NE(uneven.error().find("sumCurveX"), std::string::npos);
}

class CurveSetTest : public TriggersFixture {};

TEST_F(CurveSetTest, ReadToFileDefaultsAndSharedSets) {
    CurveData stored("arc");
    stored.time = 2;
    Store("Res/Skill/Curve/arc", stored);

    // A missing set is an ordinary result: it comes back with the requested name, time 1 and an x
    // curve that evaluates to 0, and no error is logged.
    auto missing = CurveData::ReadToFile("nothing");
    EXPECT_EQ(missing->moveName, "nothing");
    EXPECT_EQ(missing->time, 1);
    EXPECT_EQ(missing->sumCurveX->Curve()->Evaluate(0.5f), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(CurveData::ReadToFile("arc")->time, 2);

    auto first = CurveMgr::Instance().GetCurveData("arc");
    EXPECT_EQ(CurveMgr::Instance().GetCurveData("arc"), first);
    auto unknown = CurveMgr::Instance().GetCurveData("unknown");
    EXPECT_EQ(CurveMgr::Instance().GetCurveData("unknown"), unknown);
    EXPECT_NE(unknown, first);
    EXPECT_EQ(unknown->time, 1);
}

TEST_F(CurveSetTest, NamesThatAreNoAssetNamesReadAsMissing) {
    CurveData stored("x");
    stored.time = 5;
    Store("Res/Skill/Curve/../secret", stored);
    Store("Res/Skill/Curve/a\\b", stored);
    // The length 3 passed for the last name keeps the embedded zero character; built from the
    // literal alone, the string would end after the a. Time 1 instead of the stored 5, together
    // with the empty request list, shows that these names are turned down before an asset is
    // requested.
    for (const std::string& name :
         std::vector<std::string>{"../secret", "/etc/x", "a\\b", std::string("a\0b", 3)}) {
        SCOPED_TRACE(name);
        assets->requests.clear();
        auto read = CurveData::ReadToFile(name);
        EXPECT_EQ(read->time, 1);
        EXPECT_TRUE(assets->requests.empty());
    }
}

TEST_F(CurveSetTest, EffectCurvesByFolder) {
    EffectCurveData stored("hit");
    stored.time = 4;
    stored.xIsHaveTarget = true;
    Store("/Res/Curve/Effect//common/hit", stored);
    auto common = EffectCurveData::ReadCommonToFile("hit");
    EXPECT_EQ(common->time, 4);
    EXPECT_TRUE(common->xIsHaveTarget);
    // Nothing is stored in the other folder, so this is the default for effect curves, whose time
    // is 0 and not the 1 of CurveData. The double slash is part of the requested path and is
    // compared as such.
    auto other = EffectCurveData::ReadOtherToFile("hit");
    EXPECT_EQ(other->moveName, "hit");
    EXPECT_EQ(other->time, 0);
    EXPECT_FALSE(other->xIsHaveTarget);
    EXPECT_EQ(assets->requests.back(), "/Res/Curve/Effect//other/hit");
    common->sumCurveX = Identity();
    auto copy = common->Copy();
    EXPECT_EQ(copy->time, 4);
    EXPECT_EQ(copy->sumCurveX->Curve(), common->sumCurveX->Curve());
}

TEST_F(CurveSetTest, CopyCopiesTheStoredValues) {
    CurveData set("m");
    set.xIsHaveTarget = false;
    set.time = 3;
    set.time1 = 8;
    set.scale = 4;
    set.begin = Vector3Asset(1, 2, 3);
    set.sumCurveY = Identity();
    set.otherCurves.emplace();
    (*set.otherCurves)["o"] = Identity();
    // time1 and scale fall back to 1 in the copy although they were 8 and 4, whereas the name, the
    // flag, time and begin are taken over. The curves, including the one in the map, become new
    // objects that share the evaluable curve of the originals.
    auto copy = set.Copy();
    EXPECT_EQ(copy->moveName, "m");
    EXPECT_FALSE(copy->xIsHaveTarget);
    EXPECT_EQ(copy->time, 3);
    EXPECT_EQ(copy->time1, 1);
    EXPECT_EQ(copy->scale, 1);
    EXPECT_EQ(copy->begin->z, 3);
    EXPECT_NE(copy->sumCurveY, set.sumCurveY);
    EXPECT_EQ(copy->sumCurveY->Curve(), set.sumCurveY->Curve());
    EXPECT_NE(copy->otherCurves->at("o"), set.otherCurves->at("o"));
    EXPECT_EQ(copy->otherCurves->at("o")->Curve(), set.otherCurves->at("o")->Curve());
}

// ---------------------------------------------------------------- the routines

enum class Routine { Move, MoveSpeed, White, Black, Hud, MoveBack, TimeMove, Rota };

struct RunRecord {
    std::vector<float> progress;  // the x value handed out (the x curve is the identity)
    int callbacks = 0;
    bool lastFlag = true;
    bool returned = false;
};

// Starts one routine and funnels its callbacks, whose signatures differ, into the same record. The
// record is captured by reference, so it must outlive the run. Routines that give no handle yield
// an empty one here, so a test cannot stop them through it.
engine::RoutineHandle Start(CurveData& set, Routine routine, RunRecord& rec) {
    auto move = [&rec](float x, float, float, float) { rec.progress.push_back(x); };
    auto done = [&rec](bool cut) {
        ++rec.callbacks;
        rec.lastFlag = cut;
    };
    switch (routine) {
        case Routine::Move:
            return set.ExcuteCurveMove(0.02f, move, done, true, -1);
        case Routine::MoveSpeed:
            return set.ExcuteCurveMoveSpeed(0.02f, move, done);
        case Routine::White:
            return set.ExcuteCurveWhite(
                0.02f, [&rec](float x) { rec.progress.push_back(x); }, done);
        case Routine::Black:
            return set.ExcuteCurveBlack(
                0.02f, [&rec](float x) { rec.progress.push_back(x); }, done);
        case Routine::Hud:
            set.ExcuteHudMove(0.02f, move, [&rec] {
                ++rec.callbacks;
                rec.lastFlag = false;
            });
            return {};
        case Routine::MoveBack:
            return set.ExcuteCurveMoveBack(0.02f, move, done);
        case Routine::TimeMove:
            return set.ExcuteCurveTimeMove(
                0.02f, [&rec](float x, float, float) { rec.progress.push_back(x); }, done);
        case Routine::Rota:
            set.ExcuteRotaCurveMove(0.02f, [&rec](engine::Vec3 v) { rec.progress.push_back(v.x); });
            return {};
    }
    return {};
}

struct RunCase {
    const char* name;
    Routine routine;
    float setTime;
    int calls;         // action calls in the whole run
    bool hasCallback;  // a completion at the end
    float timeAfter;   // the set's time once started
    bool fillsYS;      // a missing sumCurveYS is replaced
};

class CurveRunnerTest : public TriggersFixture {
protected:
    // sumCurveYS starts null so a test can see whether a routine fills it in. The end of -1 makes
    // begin - end equal to 1 on x, so the rotation reports its progress like the other routines.
    std::shared_ptr<CurveData> MakeSet(float time) {
        auto set = std::make_shared<CurveData>("run");
        set->time = time;
        set->sumCurveX = Identity();
        set->begin = Vector3Asset(0, 0, 0);
        set->end = Vector3Asset(-1, 0, 0);  // rotation: x = 0 + x(u) * (0 - -1)
        set->sumCurveYS = nullptr;
        return set;
    }
};

TEST_F(CurveRunnerTest, EveryRoutineByItsRow) {
    // A forward step adds 0.02 / time. At time 1, fifty float additions stay just below 1, so Move
    // needs a 51st call for the end value, while the speed routine stops after 50. At time 0 the
    // step is 0.08 and reaches 0.96 after 12 calls; Move then adds a 13th at 1. MoveBack starts at
    // 1 and counts down, which gives 51.
    const std::vector<RunCase> cases = {
        {"move, time 1", Routine::Move, 1, 51, true, 1, true},
        {"move, time 0 steps 4 x delTime", Routine::Move, 0, 13, true, 0, true},
        {"move, time 2", Routine::Move, 2, 101, true, 2, true},
        {"speed, time 1", Routine::MoveSpeed, 1, 50, true, 1, true},
        {"speed, time 0 becomes 0.25", Routine::MoveSpeed, 0, 12, true, 0.25f, true},
        {"white, time 0", Routine::White, 0, 12, true, 0.25f, true},
        {"black, time 1", Routine::Black, 1, 50, true, 1, true},
        {"hud, time 0 becomes 1", Routine::Hud, 0, 50, true, 1, true},
        {"back, time 1 (the float sum stays above 0 once more)", Routine::MoveBack, 1, 51, true, 1, true},
        {"back, time 0 becomes 1", Routine::MoveBack, 0, 51, true, 1, true},
        {"time move, time 0 becomes 1", Routine::TimeMove, 0, 50, true, 1, false},
        {"rotation, time 0 becomes 1", Routine::Rota, 0, 50, false, 1, false},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto set = MakeSet(c.setTime);
        RunRecord rec;
        Start(*set, c.routine, rec);
        ASSERT_EQ(rec.progress.size(), 1u) << "the first step runs before the routine returns";
        EXPECT_EQ(set->time, c.timeAfter);
        EXPECT_EQ(set->sumCurveYS != nullptr, c.fillsYS);
        RunFrames(c.calls + 5);
        ASSERT_EQ(static_cast<int>(rec.progress.size()), c.calls);
        EXPECT_EQ(rec.callbacks, c.hasCallback ? 1 : 0);
        if (c.hasCallback) {
            EXPECT_FALSE(rec.lastFlag) << "a run that ends by itself reports false";
        }
        if (c.routine == Routine::MoveBack) {
            EXPECT_FLOAT_EQ(rec.progress[0], 1);
            EXPECT_NEAR(rec.progress[1], 0.98f, 1e-6f);
            EXPECT_GT(rec.progress.back(), 0);
        } else {
            EXPECT_GT(rec.progress[0], 0) << "the first values are those at one increment";
            EXPECT_LT(rec.progress[0], 0.1f);
        }
        if (c.routine == Routine::Move) {
            EXPECT_EQ(rec.progress.back(), 1) << "the last call hands out the values at 1";
        } else if (c.routine != Routine::MoveBack) {
            EXPECT_LT(rec.progress.back(), 1);
        }
    }
}

TEST_F(CurveRunnerTest, MoveEndsOnTheFiftyFirstStep) {
    auto set = MakeSet(1);
    RunRecord rec;
    set->ExcuteCurveMove(
        0.02f, [&rec](float x, float, float, float) { rec.progress.push_back(x); },
        [&rec](bool) { ++rec.callbacks; });
    // The start already made one call, so 49 frames bring the total to 50. The value at 1 and the
    // completion then arrive in the same frame.
    RunFrames(49);
    EXPECT_EQ(rec.progress.size(), 50u);
    EXPECT_EQ(rec.callbacks, 0);
    RunFrames(1);
    EXPECT_EQ(rec.progress.size(), 51u);
    EXPECT_EQ(rec.callbacks, 1);
}

TEST_F(CurveRunnerTest, MoveTakesAnExplicitTime) {
    struct Case {
        float explicitTime;
        int calls;
    };
    // An explicit 0.5 gives steps of 0.04 and 25 calls, 0 gives steps of 0.08 and 13, and -1 falls
    // back to the set's time 1 with 51. The explicit value is not written back, so the set's own
    // time is still 1 afterwards.
    for (const Case& c : {Case{0.5f, 25}, Case{0, 13}, Case{-1, 51}}) {
        auto set = MakeSet(1);
        RunRecord rec;
        set->ExcuteCurveMove(
            0.02f, [&rec](float x, float, float, float) { rec.progress.push_back(x); },
            [&rec](bool) { ++rec.callbacks; }, false, c.explicitTime);
        RunFrames(120);
        EXPECT_EQ(static_cast<int>(rec.progress.size()), c.calls) << c.explicitTime;
        EXPECT_EQ(rec.callbacks, 1);
        EXPECT_EQ(set->time, 1);
    }
}

TEST_F(CurveRunnerTest, TimeScaleIsReadOnceAtTheStart) {
    struct ScaleCase {
        Routine routine;
        int calls;
    };
    // At scale 2 the forward routines take half the steps; the time move ignores the scale.
    for (const ScaleCase& c : {ScaleCase{Routine::Move, 25}, ScaleCase{Routine::MoveSpeed, 24},
                               ScaleCase{Routine::TimeMove, 50}}) {
        engine.SetTimeScale(2);
        auto set = MakeSet(1);
        RunRecord rec;
        Start(*set, c.routine, rec);
        RunFrames(3);
        engine.SetTimeScale(1);  // changing the scale during the run changes nothing
        RunFrames(60);
        EXPECT_EQ(static_cast<int>(rec.progress.size()), c.calls);
    }
}

TEST_F(CurveRunnerTest, ScaleZeroStillAdvances) {
    // At scale 0 the step is multiplied by kMinTimeScale instead, so a run begun while time stands
    // still creeps forward rather than staying at progress 0.
    engine.SetTimeScale(0);
    auto set = MakeSet(1);
    RunRecord rec;
    Start(*set, Routine::Move, rec);
    RunFrames(2);
    ASSERT_EQ(rec.progress.size(), 3u);
    EXPECT_NEAR(rec.progress[0], 0.02f * CurveData::kMinTimeScale, 1e-7f);
    EXPECT_GT(rec.progress[2], rec.progress[1]);
}

TEST_F(CurveRunnerTest, StoppedRunCallsNothingAgain) {
    auto set = MakeSet(1);
    RunRecord rec;
    engine::RoutineHandle handle = Start(*set, Routine::Move, rec);
    RunFrames(3);
    // One call at the start plus three frames makes 4. Stopping also drops the completion, so code
    // waiting for it gets no signal from a stopped run.
    TimeTool::Stop(handle);
    RunFrames(80);
    EXPECT_EQ(rec.progress.size(), 4u);
    EXPECT_EQ(rec.callbacks, 0);
}

TEST_F(CurveRunnerTest, SharedSetRewriteIsSeenByAllUsers) {
    CurveData stored("zero");
    stored.time = 0;
    Store("Res/Skill/Curve/zero", stored);
    auto shared = CurveMgr::Instance().GetCurveData("zero");
    RunRecord rec;
    shared->ExcuteCurveMove(
        0.02f, [](float, float, float, float) {}, nullptr);
    EXPECT_EQ(CurveMgr::Instance().GetCurveData("zero")->time, 0) << "the move leaves the set alone";
    // With time 0 this routine writes 0.25 into the set it runs on. The manager hands out that
    // same object, so later users of the name see 0.25 and no longer the stored 0.
    shared->ExcuteCurveMoveSpeed(
        0.02f, [](float, float, float, float) {}, nullptr);
    EXPECT_EQ(CurveMgr::Instance().GetCurveData("zero")->time, 0.25f);
}

TEST_F(CurveRunnerTest, RotationFollowsBeginAndEnd) {
    auto set = std::make_shared<CurveData>("rota");
    set->begin = Vector3Asset(0, 0, 90);
    set->end = Vector3Asset(0, 0, 0);
    set->sumCurveZ = Identity();
    std::vector<engine::Vec3> seen;
    // The angle is begin + progress * (begin - end), so it moves away from end: from 90 the first
    // step gives 91.8, and the last, just below progress 1, stays under 180. Begin and end are
    // both 0 on x and y, so those axes do not turn.
    set->ExcuteRotaCurveMove(0.02f, [&seen](engine::Vec3 v) { seen.push_back(v); });
    RunFrames(60);
    ASSERT_EQ(seen.size(), 50u);
    for (const engine::Vec3& v : seen) {
        EXPECT_EQ(v.x, 0);
        EXPECT_EQ(v.y, 0);
    }
    EXPECT_NEAR(seen[0].z, 90 + 90 * 0.02f, 1e-4f);
    EXPECT_LT(seen.back().z, 180);
    EXPECT_GT(seen.back().z, 179);
}

}  // namespace
}  // namespace farsail::testing
