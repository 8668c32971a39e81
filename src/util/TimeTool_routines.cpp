// [routines] countdown, live-time and count-up routines on the scheduler.
#include "util/GameTime.h"
#include "util/MonoTool.h"
#include "util/TimeTool.h"
#include "util/toolbox/GameMono.h"

using farsail::DateTime;

namespace {

DateTime FromUnix(int32_t seconds) {
    return GameTime::GetDateTimeFrom1970Ticks(seconds);
}

// The end callback of a routine whose object may have gone meanwhile.
std::function<void()> EndIfAlive(TimeTool::GameObject go, std::function<void()> end) {
    // A step answers false both when the time is up and when the object is gone, so the object is
    // tested again here to tell the two apart. This test also lets callers pass an empty end.
    return [go, end = std::move(end)] {
        if (go && end) {
            end();
        }
    };
}

}  // namespace

TimeTool::RoutineHandle TimeTool::CutTime(GameObject go, DateTime endTime, float intervalTime,
                                          TextAction refreshTime, std::function<void()> end,
                                          TimeToString timeToStringFunc) {
    // The step runs long after this call has returned, so it holds everything by value. The object
    // is copied and not moved, because EndIfAlive needs it too.
    auto step = [go, endTime, refreshTime = std::move(refreshTime),
                 func = std::move(timeToStringFunc)]() -> bool {
        if (!go) {
            return false;
        }
        // A custom function gets the end time, not the time left, and must itself return exactly
        // "0" to finish the countdown. An empty text or "00:00:00" keeps it running.
        std::string text = func ? func(endTime) : CutTimeNowToEnd(endTime, TimeUnitEnum::Default);
        if (refreshTime) {
            refreshTime(text);
        }
        // Tested after refreshTime, so the element shows the final "0" before end is called.
        return text != "0";
    };
    return MonoTool::Instance().StartRoutine(intervalTime, std::move(step), EndIfAlive(go, std::move(end)));
}

TimeTool::RoutineHandle TimeTool::CutTime(GameObject go, DateTime endTime, TextAction refreshTime,
                                          std::function<void()> end, TimeToString timeToStringFunc) {
    return CutTime(go, endTime, 0.5f, std::move(refreshTime), std::move(end), std::move(timeToStringFunc));
}

// Unix seconds are converted once, at the start; from there on this is the same countdown as the
// DateTime form.
TimeTool::RoutineHandle TimeTool::CutTime(GameObject go, int32_t endTime, TextAction refreshTime,
                                          std::function<void()> end, TimeToString timeToStringFunc) {
    return CutTime(go, FromUnix(endTime), 0.5f, std::move(refreshTime), std::move(end),
                   std::move(timeToStringFunc));
}

TimeTool::RoutineHandle TimeTool::CutTime(GameObject go, int32_t endTime, float intervalTime,
                                          TextAction refreshTime, std::function<void()> end,
                                          TimeToString timeToStringFunc) {
    return CutTime(go, FromUnix(endTime), intervalTime, std::move(refreshTime), std::move(end),
                   std::move(timeToStringFunc));
}

// Started without an interval, unlike CutTime and AddTime, which makes it suit smooth displays
// such as a progress bar.
TimeTool::RoutineHandle TimeTool::CutTimeRuturnLiveTime(GameObject go, DateTime endTime,
                                                        std::function<void(double)> LiveTime,
                                                        std::function<void()> end) {
    auto step = [go, endTime, LiveTime = std::move(LiveTime)]() -> bool {
        if (!go) {
            return false;
        }
        double remaining = (endTime - SerUtcTime()).TotalSeconds();
        // Called before the test below, so LiveTime has to cope with one value under zero: with
        // 0.01 s left and the next frame 0.016 s later, it gets 0.01 and then about -0.006. It is
        // called without an emptiness test, and an empty std::function throws.
        LiveTime(remaining);
        // Exactly 0 still counts as running; only a negative value ends the routine.
        return remaining >= 0;
    };
    return MonoTool::Instance().StartRoutine(std::move(step), EndIfAlive(go, std::move(end)));
}

TimeTool::RoutineHandle TimeTool::CutTimeRuturnLiveTime(GameObject go, int32_t endTime,
                                                        std::function<void(double)> LiveTime,
                                                        std::function<void()> end) {
    return CutTimeRuturnLiveTime(go, FromUnix(endTime), std::move(LiveTime), std::move(end));
}

TimeTool::RoutineHandle TimeTool::AddTime(GameObject go, DateTime beginTime, DateTime endTime,
                                          std::function<void(const std::string&, int32_t)> refreshTime,
                                          std::function<void()> end) {
    auto step = [go, beginTime, endTime, refreshTime = std::move(refreshTime)]() -> bool {
        if (!go) {
            return false;
        }
        // This text becomes "0" once endTime is reached, whatever beginTime is.
        std::string text = CutTimeNowToBegin(beginTime, endTime);
        // Whole seconds, cut and not rounded: 65.9 s after beginTime gives 65, next to the text
        // "00:01:05". The clock is read again here, so close to a second's edge the number can be
        // one ahead of the text.
        auto elapsed = static_cast<int32_t>((SerUtcTime() - beginTime).ticks / farsail::kTicksPerSecond);
        // Tested before refreshTime, the reverse of CutTime, so the callback never sees "0" and
        // the element keeps the last counted time until end runs. If endTime has already passed at
        // the first step, refreshTime is not called at all.
        if (text == "0") {
            return false;
        }
        refreshTime(text, elapsed);
        return true;
    };
    return MonoTool::Instance().StartRoutine(1.0f, std::move(step), EndIfAlive(go, std::move(end)));
}

TimeTool::RoutineHandle TimeTool::AddTime(GameObject go, int32_t beginTime, int32_t endTime,
                                          std::function<void(const std::string&, int32_t)> refreshTime,
                                          std::function<void()> end) {
    return AddTime(go, FromUnix(beginTime), FromUnix(endTime), std::move(refreshTime), std::move(end));
}

// Only for handles that GameMono gave out. The routines started in CutTime, CutTimeRuturnLiveTime
// and AddTime belong to MonoTool and must go to Stop.
void TimeTool::StopMono(RoutineHandle handle) {
    if (handle.Empty()) {
        return;
    }
    // Without a host there is nothing to cancel, so a late call, for example during shutdown, does
    // nothing.
    if (GameMono* host = GameMono::Find()) {
        host->StopRoutineOwn(handle);
    }
}

// Takes the handles returned by the countdown, live-time and count-up methods. Like StopMono, it
// does nothing when its scheduler cannot be found.
void TimeTool::Stop(RoutineHandle handle) {
    if (handle.Empty()) {
        return;
    }
    if (MonoTool* scheduler = MonoTool::Find()) {
        scheduler->StopRoutine(handle);
    }
}
