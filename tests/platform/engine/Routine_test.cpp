/*
 * Pins down when coroutines started on a component run, wait, stop and die. A test starts routines
 * on a host, advances time with RunFrames and compares the shared trace, whose order shows which
 * step ran when. The first step runs inside StartRoutine, and each later one runs when its wait is
 * over. Handles tell whether a routine is still running, and stopping a routine or losing its host
 * keeps the remaining steps from running.
 */
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/EngineFixture.h"

namespace farsail::engine {
namespace {

using testing::EngineFixture;

// Adds nothing to Behaviour; it is a concrete component to start routines on.
struct Host : Behaviour {};

class RoutineTest : public EngineFixture {
protected:
    // The base fixture is constructed before this member, so Make can already be used in the
    // initializer.
    Host* host = Make("host")->AddComponent<Host>();
    std::vector<std::string> trace;
};

// Writes one entry per step and waits a frame after each, so two steps need the start plus two
// frames to reach "end". The tag is taken by value because the coroutine frame must own it across
// waits; the trace is only pointed to and has to outlive the routine.
Routine Steps(std::vector<std::string>* trace, std::string tag, int steps) {
    for (int i = 0; i < steps; ++i) {
        trace->push_back(tag + std::to_string(i));
        co_await NextFrame{};
    }
    trace->push_back(tag + "end");
}

TEST_F(RoutineTest, FirstStepRunsInsideStart) {
    RoutineHandle h = host->StartRoutine(Steps(&trace, "a", 2));
    EXPECT_EQ(trace, (std::vector<std::string>{"a0"}));
    EXPECT_TRUE(h.Running());
    RunFrames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"a0", "a1", "aend"}));
    EXPECT_FALSE(h.Running());

    // With zero steps the routine finishes inside StartRoutine. Its handle is not empty, since a
    // routine was started, but it is not running either.
    RoutineHandle done = host->StartRoutine(Steps(&trace, "b", 0));
    EXPECT_FALSE(done.Empty());
    EXPECT_FALSE(done.Running());
    EXPECT_EQ(trace.back(), "bend");
}

// A step that starts routines moves the records of all of them: the starting routine, the
// ones it started and the ones that were waiting all go on as they would have.
TEST_F(RoutineTest, RoutinesStartedInsideStepsKeepEveryRoutineOnItsWay) {
    std::vector<RoutineHandle> started;
    auto starter = [](Host* h, std::vector<std::string>* tr, std::vector<RoutineHandle>* handles) -> Routine {
        for (int round = 0; round < 3; ++round) {
            tr->push_back("s" + std::to_string(round));
            for (int i = 0; i < 100; ++i) {
                // Starts new routines while the starter itself is in the middle of a step, so the
                // engine's records grow under a running routine.
                handles->push_back(
                    h->StartRoutine(Steps(tr, "r" + std::to_string(round) + "." + std::to_string(i), 1)));
            }
            co_await NextFrame{};
        }
        tr->push_back("send");
    };
    RoutineHandle waiting = host->StartRoutine(Steps(&trace, "w", 3));
    RoutineHandle s = host->StartRoutine(starter(host, &trace, &started));
    ASSERT_EQ(started.size(), 100u);
    EXPECT_EQ(trace[0], "w0");
    EXPECT_EQ(trace[1], "s0");
    // The tag "r0.0" followed by step number 0.
    EXPECT_EQ(trace[2], "r0.00");
    EXPECT_EQ(trace.back(), "r0.990");
    // Stopped while waiting, so this one never writes its end. That is why the next frame has 99
    // endings and not 100.
    host->StopRoutine(started[5]);
    EXPECT_FALSE(started[5].Running());
    EXPECT_TRUE(started[6].Running());

    trace.clear();
    RunFrames(1);
    // In order of start: the waiting one, the starter (starting 100 more, each running its
    // first step at once), then the first hundred ending; the new ones wait for the next frame.
    ASSERT_EQ(trace.size(), 1u + 1u + 100u + 99u);
    EXPECT_EQ(trace[0], "w1");
    EXPECT_EQ(trace[1], "s1");
    EXPECT_EQ(trace[2], "r1.00");
    // Entries 0 and 1 are the waiting routine and the starter, 2 to 101 are the hundred new first
    // steps, so the first ending is at 102.
    EXPECT_EQ(trace[102], "r0.0end");
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "r0.5end"), 0);
    EXPECT_FALSE(started[6].Running());
    // Index 150 belongs to the second hundred, started during this frame, and so is still at its
    // first wait.
    EXPECT_TRUE(started[150].Running());
    EXPECT_TRUE(s.Running());

    // The first of these frames starts the third hundred and ends the second; the next one ends
    // the third hundred, the starter and the waiting routine.
    RunFrames(2);
    EXPECT_FALSE(s.Running());
    EXPECT_FALSE(waiting.Running());
    for (const RoutineHandle& h : started) {
        EXPECT_FALSE(h.Running());
    }
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "send"), 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "wend"), 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "r2.99end"), 1);
}

TEST_F(RoutineTest, WaitsForEndOfFrameSecondsAndPredicate) {
    engine.SetTimeScale(2.0f);
    // -1 stands for a routine that has not resumed yet.
    int endOfFrameAt = -1, secondsAt = -1, untilAt = -1;
    bool flag = false;
    // State is passed as parameters, not captured. Parameters are kept in the coroutine frame,
    // while captures would live in this temporary lambda, which is gone once the statement ends.
    host->StartRoutine([](Engine& e, int* at) -> Routine {
        co_await EndOfFrame{};
        *at = e.Time().frameCount;
    }(engine, &endOfFrameAt));
    host->StartRoutine([](Engine& e, int* at) -> Routine {
        co_await WaitSeconds{1.0f};  // scaled: half a real second
        *at = e.Time().frameCount;
    }(engine, &secondsAt));
    host->StartRoutine([](Engine& e, bool* f, int* at) -> Routine {
        co_await WaitUntil{[f] { return *f; }};
        *at = e.Time().frameCount;
    }(engine, &flag, &untilAt));
    int secondEndAt = -1;
    host->StartRoutine([](Engine& e, int* at) -> Routine {
        co_await EndOfFrame{};
        co_await EndOfFrame{};  // waited from the end of a frame: the end of the next one
        *at = e.Time().frameCount;
    }(engine, &secondEndAt));
    RunFrames(10);
    EXPECT_EQ(endOfFrameAt, 1);
    EXPECT_EQ(secondEndAt, 2);
    // The predicate has been false for ten frames, so the routine is still waiting. Once the flag
    // is set, the very next frame resumes it.
    EXPECT_EQ(untilAt, -1);
    flag = true;
    RunFrames(1);
    EXPECT_EQ(untilAt, 11);
    RunFrames(30);
    EXPECT_EQ(secondsAt, 30);  // scaled time reaches 1.0 at frame 30 (60 fps, scale 2)
}

TEST_F(RoutineTest, EndOfFrameWaitsSurviveStopsAndSwitchesOfOtherRoutines) {
    // Routines that wait for the end of the frame come and go, some stopped while waiting,
    // some turning to other waits; the ones still waiting are resumed every time.
    auto ends = [](std::vector<std::string>* trace, std::string tag, int times,
                   bool thenNextFrame) -> Routine {
        for (int i = 0; i < times; ++i) {
            co_await EndOfFrame{};
            trace->push_back(tag + std::to_string(i));
        }
        // Switches from end-of-frame waits to a next-frame wait and back. Both later entries fall
        // in the same frame, because the resume comes before that frame's end.
        if (thenNextFrame) {
            co_await NextFrame{};
            trace->push_back(tag + "next");
            co_await EndOfFrame{};
            trace->push_back(tag + "last");
        }
    };
    // With 100 rounds it is certain to be waiting still when it is stopped.
    RoutineHandle a = host->StartRoutine(ends(&trace, "a", 100, false));
    host->StartRoutine(ends(&trace, "b", 1, true));
    RunFrames(1);
    host->StopRoutine(a);  // stopped while it waits for the end of a frame
    RunFrames(1);
    RoutineHandle c = host->StartRoutine(ends(&trace, "c", 2, false));
    RunFrames(2);
    // c wrote its last entry in the frame before, so this stops a finished routine. The following
    // frame has nobody waiting for its end, and d must still be resumed afterwards.
    host->StopRoutine(c);
    RunFrames(1);
    host->StartRoutine(ends(&trace, "d", 1, false));
    RunFrames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"a0", "b0", "bnext", "blast", "c0", "c1", "d0"}));
}

TEST_F(RoutineTest, StopSkipsTheRestOfTheRoutine) {
    Host* other = Make("other")->AddComponent<Host>();
    RoutineHandle a = host->StartRoutine(Steps(&trace, "a", 3), "a");
    RoutineHandle b = host->StartRoutine(Steps(&trace, "b", 3), "b");
    RoutineHandle c = host->StartRoutine(Steps(&trace, "c", 3), "c");
    other->StopRoutine(a);  // not its routine
    RunFrames(1);
    host->StopRoutine(a);
    host->StopRoutine(a);  // already stopped
    // Stops by the name given to StartRoutine, where the calls above use a handle.
    host->StopRoutine(std::string_view("b"));
    RunFrames(5);
    EXPECT_EQ(trace, (std::vector<std::string>{"a0", "b0", "c0", "a1", "b1", "c1", "c2", "cend"}));
    EXPECT_FALSE(a.Running());
    EXPECT_FALSE(b.Running());
    EXPECT_FALSE(c.Running());

    trace.clear();
    host->StartRoutine(Steps(&trace, "d", 3));
    host->StartRoutine(Steps(&trace, "e", 3));
    // Both routines have already run their first step inside StartRoutine, so those two entries
    // are all they leave.
    host->StopAllRoutines();
    RunFrames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"d0", "e0"}));
}

TEST_F(RoutineTest, RoutinesDieWithTheirHost) {
    // Lives as a local in a coroutine frame, so its destructor counts frames being destroyed,
    // whether the routine finished or was cut off at a wait.
    struct Guard {
        int* destroyed;
        ~Guard() { ++*destroyed; }
    };
    int destroyedFrames = 0;
    auto guarded = [](std::vector<std::string>* t, int* d) -> Routine {
        Guard g{d};
        co_await NextFrame{};
        t->push_back("resumed");
    };
    host->StartRoutine(guarded(&trace, &destroyedFrames));
    engine.Destroy(host);
    RunFrames(2);  // destroyed at the end of frame 1, after its resume in that frame
    EXPECT_EQ(trace, (std::vector<std::string>{"resumed"}));

    trace.clear();
    destroyedFrames = 0;
    Host* h2 = Make("h2")->AddComponent<Host>();
    h2->StartRoutine(guarded(&trace, &destroyedFrames));
    // From here three ways of losing a host are tried on a waiting routine: deactivating its
    // object, disabling the component and destroying the object at once. Each must destroy the
    // frame without resuming it.
    h2->Owner()->SetActive(false);
    EXPECT_EQ(destroyedFrames, 1);  // the frame is gone at once
    // Activating the object again does not bring the routine back.
    h2->Owner()->SetActive(true);
    Host* h3 = Make("h3")->AddComponent<Host>();
    h3->StartRoutine(guarded(&trace, &destroyedFrames));
    h3->SetEnabled(false);
    Host* h4 = Make("h4")->AddComponent<Host>();
    h4->StartRoutine(guarded(&trace, &destroyedFrames));
    engine.DestroyImmediate(h4->Owner());
    RunFrames(2);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(destroyedFrames, 3);

    testing::LogCapture quiet;
    // h3 is still disabled, so the start is refused with an empty handle and a logged error.
    EXPECT_TRUE(h3->StartRoutine(Steps(&trace, "x", 1)).Empty());
    EXPECT_TRUE(quiet.Contains(LogLevel::Error, "inactive"));
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine) {
    auto failing = [](std::vector<std::string>* t) -> Routine {
        t->push_back("f0");
        co_await NextFrame{};
        throw std::runtime_error("boom");
        t->push_back("never");
    };
    // The name is given so that the log can say which routine threw, next to the exception's own
    // message.
    RoutineHandle f = host->StartRoutine(failing(&trace), "failing");
    RoutineHandle s = host->StartRoutine(Steps(&trace, "s", 2));
    RunFrames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"f0", "s0", "s1", "send"}));
    EXPECT_FALSE(f.Running());
    EXPECT_FALSE(s.Running());
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "boom"));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "failing"));
}

TEST_F(RoutineTest, RoutineMayStopItselfOrDestroyItsHost) {
    auto selfStop = [](Host* h, RoutineHandle* me, std::vector<std::string>* t) -> Routine {
        co_await NextFrame{};
        h->StopRoutine(*me);
        t->push_back("after stop");  // runs: a step ends at its next wait
        co_await NextFrame{};
        t->push_back("never");
    };
    // The routine reads this handle through a pointer, and the handle is assigned only after
    // StartRoutine returns. Waiting a frame before reading it makes sure it is set.
    RoutineHandle me;
    me = host->StartRoutine(selfStop(host, &me, &trace));
    RunFrames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"after stop"}));

    trace.clear();
    Ref<Host> ref = host;
    host->StartRoutine([](Engine& e, Host* h, std::vector<std::string>* t) -> Routine {
        co_await NextFrame{};
        // Destroys the host from inside its own routine. The current step still runs on to its
        // next wait, but h must not be used after this call.
        e.DestroyImmediate(h->Owner());
        t->push_back("host gone");
        co_await NextFrame{};
        t->push_back("never");
    }(engine, host, &trace));
    RunFrames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"host gone"}));
    EXPECT_EQ(ref, nullptr);
}

}  // namespace
}  // namespace farsail::engine
