/*
 * Steps the frame loop by hand and counts how often timed and repeating routines call back.
 * Repeating routines run their first step inside the start call, so expected counts are usually
 * one ahead of the frames stepped. A frame lasts 1/60 s, which turns durations into frame counts,
 * for example 0.5 s into 30. The countdown tests add a fake device clock as second shared state,
 * and it must be advanced separately because stepping frames does not move it.
 */
#include "util/MonoTool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "common/FakeClock.h"
#include "platform/engine/ui/Camera.h"
#include "util/TimeTool.h"

namespace {

using farsail::DateTime;
using farsail::engine::LogLevel;
using farsail::testing::EngineFixture;
using farsail::testing::FakeClock;

class MonoToolTest : public EngineFixture {
protected:
    // Refers to the live component, so it must not be used once a test has destroyed that
    // component.
    MonoTool& mono = MonoTool::Instance();
    int calls = 0;
    int ends = 0;
};

TEST_F(MonoToolTest, LivesOnTheSingleCarrier) {
    EXPECT_EQ(&MonoTool::Instance(), &mono);
    EXPECT_EQ(mono.Owner()->Name(), "Single");
    EXPECT_EQ(MonoTool::Find(), &mono);
}

TEST_F(MonoToolTest, WaitZeroRunsAtOnceOnlyWithoutIndex) {
    auto h = mono.Wait(0, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(h.Empty());

    int got = -1;
    // The indexed form starts a real routine even for a zero wait, so the call comes one frame
    // later and receives the 7 passed here.
    auto h2 = mono.Wait(0, 7, [&](int i) { got = i; });
    EXPECT_FALSE(h2.Empty());
    EXPECT_EQ(got, -1);
    RunFrames(1);
    EXPECT_EQ(got, 7);
}

TEST_F(MonoToolTest, WaitDividesByTheTimeScaleReadAtTheStart) {
    struct Case {
        float startScale;
        float runScale;
        int framesBefore;  // frames of 1/60 s that pass without the call
    } cases[] = {
        {2.0f, 2.0f, 14},   // 0.5 game seconds, a quarter of a real second
        {0.5f, 0.5f, 239},  // 2 game seconds, 4 real seconds
        {2.0f, 1.0f, 29},   // still 0.5 game seconds after the scale changed
    };
    for (const auto& c : cases) {
        // The wait is fixed at 1 / startScale game seconds, and each frame then adds runScale /
        // 60. For the third case that is 0.5 / (1/60) = 30 frames, so 29 pass without a call.
        engine.SetTimeScale(c.startScale);
        calls = 0;
        mono.Wait(1.0f, [&] { ++calls; });
        engine.SetTimeScale(c.runScale);
        RunFrames(c.framesBefore);
        EXPECT_EQ(calls, 0) << c.startScale << " " << c.runScale;
        RunFrames(1);
        EXPECT_EQ(calls, 1) << c.startScale << " " << c.runScale;
    }
}

TEST_F(MonoToolTest, WaitAtTimeScaleZeroWaitsRealSecondsAndLogs) {
    engine.SetTimeScale(0.0f);
    mono.Wait(1.0f, [&] { ++calls; });
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "time scale is 0"));
    // The game clock stands still at scale 0, so the wait has to count real time: 60 frames of
    // 1/60 s.
    RunFrames(59);
    EXPECT_EQ(calls, 0);
    RunFrames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(MonoToolTest, EndOfFrameWaits) {
    int endAt = -1, twoAt = -1;
    int step = 0;
    auto h = mono.UpdateCall([&] {
        // Step 1 runs inside UpdateCall, before any frame, so step 2 falls in frame 1. The first
        // wait then ends with frame 1 and the second with frame 2.
        if (++step == 2) {  // inside a frame, before its end
            mono.WaitEndFrame([&] { endAt = engine.Time().frameCount; });
            mono.WaitTwoFrame([&] { twoAt = engine.Time().frameCount; });
        }
    });
    RunFrames(1);
    EXPECT_EQ(endAt, 1);
    EXPECT_EQ(twoAt, -1);
    RunFrames(1);
    EXPECT_EQ(twoAt, 2);
    TimeTool::Stop(h);

    int outside = -1;
    mono.WaitEndFrame([&] { outside = engine.Time().frameCount; });  // between frames: the next frame's end
    RunFrames(1);
    EXPECT_EQ(outside, 3);
}

TEST_F(MonoToolTest, RepeatsRunAtOnceThenEveryFrameOrPeriodUntilStopped) {
    auto everyFrame = mono.UpdateCall([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    RunFrames(3);
    EXPECT_EQ(calls, 4);
    TimeTool::Stop(everyFrame);
    RunFrames(3);
    EXPECT_EQ(calls, 4);

    int periodic = 0;
    auto timed = mono.UpdateCallHaveTime(0.5f, [&] { ++periodic; });
    EXPECT_EQ(periodic, 1);
    RunFrames(29);
    EXPECT_EQ(periodic, 1);
    RunFrames(1);
    EXPECT_EQ(periodic, 2);
    mono.StopRoutine(timed);
}

TEST_F(MonoToolTest, PolledStepGoesOnWhileItAnswersTrue) {
    // Answers false at once: step and end have run on return; stopping the finished handle does nothing.
    auto done = mono.StartRoutine(
        [&] {
            ++calls;
            return false;
        },
        [&] { ++ends; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(done.Running());
    TimeTool::Stop(done);
    TimeTool::Stop({});

    calls = ends = 0;
    // The counter reaches 1 in the start call, 2 in the first frame and 3 in the second. The step
    // answers false there, and the end action follows in that same frame.
    mono.StartRoutine([&] { return ++calls < 3; }, [&] { ++ends; });
    RunFrames(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ends, 0);
    RunFrames(1);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(ends, 1);

    // Timed polled form; the end action may be absent.
    calls = 0;
    mono.StartRoutine(
        0.25f, [&] { return ++calls < 2; }, MonoTool::Action{});
    // 0.25 s is 15 frames, so 14 must pass without a second step.
    RunFrames(14);
    EXPECT_EQ(calls, 1);
    RunFrames(1);
    EXPECT_EQ(calls, 2);

    // The mover form hands its record to both callbacks.
    std::vector<int> seen;
    // The end action records the negated value, which tells the two callbacks apart and shows
    // their order.
    mono.StartRoutine(std::function<bool(int)>([&](int r) {
                          seen.push_back(r);
                          return false;
                      }),
                      42, std::function<void(int)>([&](int r) { seen.push_back(-r); }));
    EXPECT_EQ(seen, (std::vector<int>{42, -42}));
}

TEST_F(MonoToolTest, ForTimeRunsCallEachFrameThenOver) {
    // With no time to run, the per-frame action is skipped altogether and the end action runs
    // inside the call.
    mono.StartRoutine(0.0f, MonoTool::Action([&] { ++calls; }), MonoTool::Action([&] { ++ends; }));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ends, 1);

    ends = 0;
    mono.StartRoutine(0.1f, MonoTool::Action([&] { ++calls; }), MonoTool::Action([&] { ++ends; }));
    EXPECT_EQ(calls, 1);
    RunFrames(5);  // 5/60 s < 0.1
    // One call at the start plus five frames. The sixth frame reaches 0.1 s and runs the end
    // action in place of another call.
    EXPECT_EQ(calls, 6);
    EXPECT_EQ(ends, 0);
    RunFrames(1);
    EXPECT_EQ(calls, 6);
    EXPECT_EQ(ends, 1);
}

TEST_F(MonoToolTest, StopSkipsTheEndActionAndDestroyingTheHostEndsAll) {
    auto h = mono.StartRoutine(
        [&] {
            ++calls;
            return true;
        },
        [&] { ++ends; });
    RunFrames(2);
    TimeTool::Stop(h);
    RunFrames(2);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(ends, 0);

    // Still pending when its host is destroyed. The ten frames below outlast 0.1 s, so the wait
    // would have fired had it survived.
    mono.Wait(0.1f, [&] { ++ends; });
    engine.DestroyImmediate(&mono);
    RunFrames(10);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(MonoTool::Find(), nullptr);
}

TEST_F(MonoToolTest, ThrowingStepEndsOnlyItsRoutine) {
    mono.UpdateCall([&] {
        // The first call happens inside UpdateCall, so the throw comes from the first stepped
        // frame. The other routine reaches 1 + 3 = 4 calls, which shows that the exception did not
        // stop the loop.
        if (++calls == 2)
            throw std::runtime_error("boom");
    });
    int other = 0;
    mono.UpdateCall([&] { ++other; });
    RunFrames(3);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(other, 4);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "boom"));
}

TEST_F(MonoToolTest, SdkContentSlotRaisesItsEvent) {
    std::vector<std::string> seen;
    int id = mono.AddOnSDKContentChanged([&](MonoTool* sender, const std::string& content, const void* args) {
        EXPECT_EQ(sender, &mono);
        EXPECT_EQ(args, nullptr);
        seen.push_back(content);
    });
    mono.set_sdkcontent("a");
    mono.TarvoCallback("b");
    // Raises the event again with the current content, which is where the second "b" comes from.
    mono.WhenSDKContentChange();
    mono.RemoveOnSDKContentChanged(id);
    // With the handler removed the content still changes, but nothing more is recorded.
    mono.set_sdkcontent("c");
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "b"}));
    EXPECT_EQ(mono.sdkcontent(), "c");
}

TEST_F(MonoToolTest, MoveFieldSlowEasesUntilWithinTheToleranceWithoutSnapping) {
    auto* cam = Make("cam")->AddComponent<farsail::engine::ui::Camera>();
    RunFrames(1);  // a frame time for the first step
    auto h = mono.MoveFieldSlow(farsail::engine::Ref<farsail::engine::ui::Camera>(cam), 40.0f, 0.2f);
    EXPECT_LT(cam->fieldOfView, 60.0f);
    EXPECT_GT(cam->fieldOfView, 40.0f);
    float last = cam->fieldOfView;
    int frames = 0;
    // The frame limit keeps a routine that never settles from hanging the test.
    while (h.Running() && frames < 600) {
        RunFrames(1);
        EXPECT_LE(cam->fieldOfView, last);  // approaches without overshooting
        last = cam->fieldOfView;
        ++frames;
    }
    EXPECT_FALSE(h.Running());
    EXPECT_LT(std::fabs(cam->fieldOfView - 40.0f), 0.01f);
    EXPECT_GT(cam->fieldOfView, 40.0f);  // the last eased value, not the target

    // Already within the tolerance: one step, then done.
    cam->fieldOfView = 40.005f;
    // The step runs before the tolerance is checked, so the value still moves a little below
    // 40.005 even though the routine ends at once.
    auto once = mono.MoveFieldSlow(farsail::engine::Ref<farsail::engine::ui::Camera>(cam), 40.0f, 0.2f);
    EXPECT_FALSE(once.Running());
    EXPECT_LT(cam->fieldOfView, 40.005f);

    // A destroyed camera ends the easing.
    cam->fieldOfView = 90;
    auto gone = mono.MoveFieldSlow(farsail::engine::Ref<farsail::engine::ui::Camera>(cam), 40.0f, 0.2f);
    // The routine has to notice through its Ref that the camera is gone. The raw `cam` pointer
    // must not be used after this.
    engine.DestroyImmediate(cam->Owner());
    RunFrames(1);
    EXPECT_FALSE(gone.Running());
}

// ---------------------------------------------------------------- time routines

class TimeRoutineTest : public MonoToolTest {
protected:
    static constexpr int64_t kNow = 1700000000;
    // The clock counts milliseconds while kNow is in seconds.
    FakeClock clock{kNow * 1000};
    farsail::engine::SceneObject* label = Make("label");
    std::vector<std::string> texts;
    // Advances the device clock with the frames.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Integer division gives 16 ms, so 60 frames move the clock by 960 ms and not a full
            // second. Tests that need an exact second advance the clock themselves.
            clock.AdvanceMs(1000 / 60);
            RunFrames(1);
        }
    }
};

TEST_F(TimeRoutineTest, CountdownPassesZeroOnceThenEnds) {
    TimeTool::CutTime(
        label, static_cast<int32_t>(kNow - 5), [&](const std::string& t) { texts.push_back(t); },
        [&] { ++ends; });
    // A deadline already in the past yields the final text "0" and the end action inside the start
    // call.
    EXPECT_EQ(texts, (std::vector<std::string>{"0"}));
    EXPECT_EQ(ends, 1);

    texts.clear();
    ends = 0;
    TimeTool::CutTime(
        label, static_cast<int32_t>(kNow + 1), [&](const std::string& t) { texts.push_back(t); },
        [&] { ++ends; });
    EXPECT_EQ(texts, (std::vector<std::string>{"00:00:01"}));
    // The clock moves before the frames so that the next step sees the new time. Half a second
    // left prints as 00:00:00, and once nothing is left the text becomes "0" and the end action
    // runs.
    clock.AdvanceMs(500);
    RunFrames(30);
    clock.AdvanceMs(500);
    RunFrames(30);
    EXPECT_EQ(texts, (std::vector<std::string>{"00:00:01", "00:00:00", "0"}));
    EXPECT_EQ(ends, 1);
}

TEST_F(TimeRoutineTest, CountdownOfADestroyedObjectEndsSilentlyAndStopSkipsTheEnd) {
    TimeTool::CutTime(
        label, DateTime::FromUnixSeconds(kNow + 100), 0.5f, [&](const std::string& t) { texts.push_back(t); },
        [&] { ++ends; });
    engine.DestroyImmediate(label);
    Run(60);
    // The one text dates from the start call. Losing the object ends the countdown without its end
    // action.
    EXPECT_EQ(texts.size(), 1u);
    EXPECT_EQ(ends, 0);

    auto other = Make("other");
    // The text callback may be null, and a custom formatter can replace the default text.
    auto h = TimeTool::CutTime(
        other, static_cast<int32_t>(kNow + 100), nullptr, [&] { ++ends; },
        [](DateTime) { return std::string("custom"); });
    Run(60);
    TimeTool::Stop(h);
    // Moves the clock well past the 100 s deadline, so a countdown that was still alive would run
    // its end action here.
    clock.AdvanceMs(200'000);
    Run(60);
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(h.Running());
}

TEST_F(TimeRoutineTest, LiveTimeReportsUpToTheFirstNegativeValue) {
    std::vector<double> left;
    TimeTool::CutTimeRuturnLiveTime(
        label, static_cast<int32_t>(kNow), [&](double s) { left.push_back(s); }, [&] { ++ends; });
    ASSERT_EQ(left.size(), 1u);
    // Exactly zero seconds left does not end the routine. The next step reports a negative value
    // first and then runs the end action.
    EXPECT_EQ(left[0], 0.0);
    EXPECT_EQ(ends, 0);
    Run(1);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_LT(left[1], 0.0);
    EXPECT_EQ(ends, 1);
}

TEST_F(TimeRoutineTest, CountUpReportsTextAndElapsedUntilTheEnd) {
    std::vector<std::pair<std::string, int32_t>> seen;
    TimeTool::AddTime(
        label, static_cast<int32_t>(kNow - 65), static_cast<int32_t>(kNow + 1),
        [&](const std::string& t, int32_t e) { seen.emplace_back(t, e); }, [&] { ++ends; });
    ASSERT_EQ(seen.size(), 1u);
    // Counting up from 65 seconds ago gives the text for 1 min 5 s together with the same span in
    // whole seconds.
    EXPECT_EQ(seen[0], (std::pair<std::string, int32_t>{"00:01:05", 65}));
    clock.AdvanceMs(1000);
    Run(60);
    EXPECT_EQ(seen.size(), 1u);  // the end has passed: no text, the end action
    EXPECT_EQ(ends, 1);
}

}  // namespace
