/*
 * Checks how the GameMono host runs, stops and drops routines. StartRoutine calls the predicate
 * once inside the call, then per frame or per interval until it answers true, and then runs the
 * callback once. A routine that is stopped, cleared or broken by an exception ends without its
 * callback and leaves the others alone. A handle belongs to the host that started it: a stop meant
 * for the other host has no effect, which the tests check with both GameMono and MonoTool.
 */
#include "util/toolbox/GameMono.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "common/EngineFixture.h"
#include "util/MonoTool.h"
#include "util/TimeTool.h"
#include "util/toolbox/AnimationSteps.h"

namespace {

using farsail::anim::Animation;
using farsail::anim::Runner;
using farsail::engine::LogLevel;
using farsail::engine::RoutineHandle;
using farsail::testing::EngineFixture;

class GameMonoTest : public EngineFixture {
protected:
    GameMono& host = GameMono::Instance();
    // Shared by the predicates that FinishedOnCall returns. Two of them running at once would
    // count into each other, so tests with a second routine give that one its own counter.
    int calls = 0;
    int callbacks = 0;

    // A predicate that answers finished on its n-th call.
    GameMono::CallRoutine FinishedOnCall(int n) {
        // The comparison is "at least", so a count already past n still finishes at once instead
        // of running on for ever.
        return [this, n] { return ++calls >= n; };
    }
    GameMono::Action Count() {
        return [this] { ++callbacks; };
    }
};

TEST_F(GameMonoTest, LivesOnTheSingleCarrierAndRecordsAnyInstance) {
    EXPECT_EQ(host.Owner()->Name(), "Single");
    EXPECT_EQ(GameMono::Find(), &host);
    // Creating a component anywhere is enough to make it the current instance. The reference in
    // the fixture still points at the first one.
    GameMono* other = Make("elsewhere")->AddComponent<GameMono>();
    EXPECT_EQ(&GameMono::Instance(), other);
}

TEST_F(GameMonoTest, FinishedAtOnceCallsBackInsideTheStart) {
    // The callback runs before the handle is returned, so a caller cannot rely on having stored
    // the handle by then.
    RoutineHandle h = host.StartRoutine(FinishedOnCall(1), Count());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(h.Running());
}

TEST_F(GameMonoTest, FrameFormCallsOncePerFrameUntilFinished) {
    host.StartRoutine(FinishedOnCall(3), Count());
    EXPECT_EQ(calls, 1);
    RunFrames(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(callbacks, 0);
    RunFrames(1);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(callbacks, 1);
    // Further frames show that a finished routine is not stepped again and its callback is not
    // repeated.
    RunFrames(3);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(GameMonoTest, TimedFormCallsAtEveryIntervalOfGameTime) {
    struct Case {
        float timeScale;
        float interval;
    } cases[] = {{1.0f, 0.5f}, {2.0f, 0.5f}, {1.0f, 0.25f}};
    for (const Case& c : cases) {
        engine.SetTimeScale(c.timeScale);
        std::vector<float> at;
        const float start = engine.Time().time;
        bool ended = false;
        host.StartRoutine(
            c.interval,
            [&] {
                at.push_back(engine.Time().time - start);
                return at.size() == 4;
            },
            [&] { ended = true; });
        // The first call comes at time 0, so four calls need only three intervals; the fourth
        // interval and the 0.1 are spare.
        RunFor(4 * c.interval / c.timeScale + 0.1f);
        ASSERT_EQ(at.size(), 4u) << c.interval;
        for (size_t k = 0; k < at.size(); ++k) {
            // Within one frame of game time after k intervals.
            EXPECT_GE(at[k], c.interval * static_cast<float>(k) - 1e-4f);
            // The upper bound is one frame for k = 3 just as for k = 1, so lateness must not add
            // up from one interval to the next.
            EXPECT_LE(at[k], c.interval * static_cast<float>(k) + kFrameTime * c.timeScale + 1e-4f);
        }
        EXPECT_TRUE(ended);
    }
}

TEST_F(GameMonoTest, StoppedRoutinesNeverCallBack) {
    using Stop = void (*)(GameMono&, RoutineHandle);
    // Two ways to stop a routine of this host, directly and through TimeTool; both have to behave
    // alike.
    const Stop stops[] = {
        [](GameMono& h, RoutineHandle co) { h.StopRoutineOwn(co); },
        [](GameMono&, RoutineHandle co) { TimeTool::StopMono(co); },
    };
    for (Stop stop : stops) {
        calls = 0;
        callbacks = 0;
        // The next step would finish.
        RoutineHandle h = host.StartRoutine(FinishedOnCall(2), Count());
        stop(host, h);
        // The first of these frames would have finished the routine, so an unchanged count shows
        // that the stop took effect at once.
        RunFrames(3);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(callbacks, 0);
        EXPECT_FALSE(h.Running());
    }
}

TEST_F(GameMonoTest, EmptyAndForeignHandlesAreIgnored) {
    // With a limit of 1000 calls it cannot finish by itself during the test, so if it ended, one
    // of the stops would have ended it.
    RoutineHandle own = host.StartRoutine(FinishedOnCall(1000), Count());
    int monoSteps = 0;
    // For MonoTool an answer of true means go on, the opposite of what it means to this host.
    RoutineHandle foreign = MonoTool::Instance().StartRoutine(
        [&] {
            ++monoSteps;
            return true;
        },
        nullptr);
    host.StopRoutineOwn({});
    TimeTool::StopMono({});
    host.StopRoutineOwn(foreign);
    TimeTool::StopMono(foreign);
    RunFrames(2);
    EXPECT_TRUE(own.Running());
    EXPECT_TRUE(foreign.Running());
    // One step inside the start and one in each of the two frames.
    EXPECT_EQ(monoSteps, 3);
    // And a scheduler stop leaves a routine of this host alone.
    TimeTool::Stop(own);
    EXPECT_TRUE(own.Running());
}

TEST_F(GameMonoTest, ClearEndsEveryRoutineAndTheNextInstanceIsFresh) {
    // Both would finish at their next step.
    int a = 0;
    int b = 0;
    host.StartRoutine([&] { return ++a == 2; }, Count());
    host.StartRoutine(
        0.5f, [&] { return ++b == 2; }, Count());
    // The fields are moved off their defaults, so that the values checked on the next instance
    // prove it was built anew and not taken over.
    host.chance = 7;
    host.isCanPk = false;
    host.OnelineHaveLen = 3;
    host.Warns.push_back("x");
    host.MscPool = std::make_shared<GameMono::ObjectPool>(
        [] { return farsail::engine::Ref<farsail::engine::SceneObject>(); }, [](const auto&) {},
        [](const auto&) {});
    // From here on the test no longer goes through the host reference, as Find does not know that
    // object any more.
    host.Clear();
    EXPECT_EQ(GameMono::Find(), nullptr);
    // Long enough for the frame routine and for the 0.5 second one to take the step that would
    // have finished them.
    RunFor(1.0f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(callbacks, 0);

    // Asking for the instance after a clear creates one, and its fields must hold their initial
    // values.
    GameMono& fresh = GameMono::Instance();
    EXPECT_EQ(fresh.index312, 0);
    EXPECT_EQ(fresh.MscPool, nullptr);
    EXPECT_EQ(fresh.ItemAddPool, nullptr);
    EXPECT_EQ(fresh.SuccPool, nullptr);
    EXPECT_EQ(fresh.FailPool, nullptr);
    EXPECT_TRUE(fresh.Warns.empty());
    EXPECT_FALSE(fresh.isWarning);
    EXPECT_EQ(fresh.chance, 100);
    EXPECT_TRUE(fresh.isCanPk);
    EXPECT_TRUE(fresh.IsForward);
    EXPECT_EQ(fresh.canvas, nullptr);
    EXPECT_FALSE(fresh.fadeCallback);
    EXPECT_EQ(fresh.oldTime.ticks, 0);
    EXPECT_EQ(fresh.OnelineHaveLen, 11);
    EXPECT_FALSE(fresh.StopTalk);
    EXPECT_FALSE(fresh.isOutTime);
}

// An exception from a step is logged and ends the routine that threw it. The routine started
// beside it must still reach its callback in the same frames.
TEST_F(GameMonoTest, AFailingStepEndsOnlyItsOwnRoutine) {
    RoutineHandle failing = host.StartRoutine(
        [&]() -> bool {
            if (++calls == 2) {
                throw std::runtime_error("step broke");
            }
            return false;
        },
        Count());
    int otherCalls = 0;
    RoutineHandle other = host.StartRoutine([&] { return ++otherCalls == 4; }, Count());
    RunFrames(4);
    EXPECT_FALSE(failing.Running());
    // The throwing call was the last one; the routine is not tried again in later frames.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(otherCalls, 4);
    EXPECT_EQ(callbacks, 1);  // the other one only
    EXPECT_TRUE(log.Contains("step broke"));
    EXPECT_FALSE(other.Running());

    // A failing callback ends its routine; the host goes on.
    host.StartRoutine([] { return true; }, [] { throw std::runtime_error("callback broke"); });
    EXPECT_TRUE(log.Contains("callback broke"));
    // The counter stands at 2 by now, so this predicate finishes on its first call and shows that
    // the host still accepts routines.
    host.StartRoutine(FinishedOnCall(0), Count());
    EXPECT_EQ(callbacks, 2);
}

// The runner field decides which host runs the animation and so also which answer ends it: true
// ends it on the Game runner, false on the Mono runner.
TEST_F(GameMonoTest, AnimationsRunOnTheHostTheirRunnerNames) {
    struct Case {
        Runner runner;
        float wait;
        bool goOnAnswer;  // what the step answers while it is not done
    } cases[] = {
        {Runner::Game, 0, false},
        {Runner::Game, 0.5f, false},
        {Runner::Mono, 0, true},
    };
    for (const Case& c : cases) {
        int steps = 0;
        int finishes = 0;
        Animation a;
        a.runner = c.runner;
        a.waitSeconds = c.wait;
        // The third step gives the opposite of the go-on answer, so both kinds of host finish
        // after exactly three steps.
        a.step = [&steps, c] { return ++steps < 3 ? c.goOnAnswer : !c.goOnAnswer; };
        a.finish = [&finishes] { ++finishes; };
        RoutineHandle h = GameMono::Start(a);
        EXPECT_EQ(steps, 1);
        // The host it names holds it: the other host's stop leaves it running.
        if (c.runner == Runner::Game) {
            // This stop is aimed at the other host, so the routine has to survive it.
            TimeTool::Stop(h);
        } else {
            TimeTool::StopMono(h);
        }
        EXPECT_TRUE(h.Running());
        RunFrames(1);
        // One frame is shorter than the 0.5 second wait, so the timed case is still at the step
        // taken inside the start.
        EXPECT_EQ(steps, c.wait > 0 ? 1 : 2);
        // Two waits remain for the timed case and one frame for the others; the two extra frames
        // cover waits that end late.
        RunFor(2 * c.wait + 2 * kFrameTime);
        EXPECT_EQ(steps, 3);
        EXPECT_EQ(finishes, 1);

        // Stopped through its own host it never finishes.
        steps = 0;
        finishes = 0;
        // The same description can be started again. Its functions point at the local counters,
        // which is why those are zeroed first.
        h = GameMono::Start(a);
        if (c.runner == Runner::Game) {
            TimeTool::StopMono(h);
        } else {
            TimeTool::Stop(h);
        }
        RunFor(2 * c.wait + 3 * kFrameTime);
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(finishes, 0);
    }
}

}  // namespace
