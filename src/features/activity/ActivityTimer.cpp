/*
 * Runs timed callbacks from one coroutine that calls Tick, waits and repeats. Repeating and
 * one-shot affairs sit in separate maps, and Tick moves each map out before running its callbacks,
 * so a callback can add affairs without disturbing the loop. Survivors are merged back afterwards.
 * Adding an affair does not start the coroutine; StartTrackAffair has to be called for that.
 */
#include "features/activity/ActivityTimer.h"

#include <exception>
#include <vector>

#include "platform/base/DateTime.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "util/MonoTool.h"
#include "util/TimeTool.h"

namespace {

constexpr double kTickSeconds = 0.5;

std::string Remaining(int64_t time) {
    return TimeTool::CutTimeNowToEnd(farsail::DateTime::FromUnixSeconds(time));
}

// Runs one affair's work; a throw is logged and counts as "drop".
template <typename F>
bool Guarded(const std::string& key, F&& work) {
    // The repeating pass uses the false result to drop the affair; the one-shot pass ignores it.
    // The second handler catches throws that are not derived from std::exception.
    try {
        return work();
    } catch (const std::exception& e) {
        farsail::engine::Log::Error("ActivityTimer: affair " + key + " failed: " + e.what());
    } catch (...) {
        farsail::engine::Log::Error("ActivityTimer: affair " + key + " failed");
    }
    return false;
}

// A key already present was added by a callback during this tick, so the newer affair stays and
// the kept one is let go.
void PutBack(ActivityTimer::Affairs& into, const ActivityTimer::Affairs& kept) {
    for (const auto& [key, affair] : kept) {
        if (into.find(key) == into.end()) {
            into[key] = affair;
        }
    }
}

}  // namespace

void ActivityTimer::TrackAffairADD(int64_t time, const std::string& key,
                                   std::function<bool(const std::string&)> action, bool isPersistence) {
    auto affair = std::make_shared<OneAct>();
    affair->time = time;
    affair->func = std::move(action);
    affair->isPersistence = isPersistence;
    // This first call is made outside Guarded and before the affair is stored: a throw reaches the
    // caller and leaves the map unchanged. Its answer is not used; only later ticks act on false.
    if (!TimeTool::isEnd(time) && affair->func) {
        affair->func(Remaining(time));
    }
    callTrackAffair[key] = std::move(affair);
}

void ActivityTimer::TrackAffairADD(int64_t time, const std::string& key, std::function<void()> action,
                                   bool isPersistence) {
    auto affair = std::make_shared<OneAct>();
    affair->time = time;
    affair->action = std::move(action);
    affair->isPersistence = isPersistence;
    callonceTrackAffair[key] = std::move(affair);
}

// Only marks the affair; Tick then drops it without running it. Adding the key again stores a new
// object with the flag unset, so the new affair is not affected by the earlier cancel.
void ActivityTimer::TrackAffairDEC(const std::string& key) {
    for (Affairs* map : {&callTrackAffair, &callonceTrackAffair}) {
        auto it = map->find(key);
        if (it != map->end() && it->second) {
            it->second->flag = true;
        }
    }
}

void ActivityTimer::Clear() {
    for (Affairs* map : {&callTrackAffair, &callonceTrackAffair}) {
        Affairs kept;
        for (const auto& [key, affair] : *map) {
            if (affair && affair->isPersistence) {
                kept[key] = affair;
            }
        }
        *map = std::move(kept);
    }
}

void ActivityTimer::StartTrackAffair() {
    // A second coroutine would run every check twice per interval.
    if (hasRoutine) {
        return;
    }
    routineTrackAffair = MonoTool::Instance().StartRoutine(TickIE(), "ActivityTimer");
    hasRoutine = true;
}

farsail::engine::Routine ActivityTimer::TickIE() {
    for (;;) {
        ActivityTimer::Instance().Tick();
        // Measured after the tick's work, so the interval is half a second plus the time the
        // callbacks took. A tick ending at 10.2 is followed by one at the first check from 10.7
        // on.
        const double due = farsail::engine::Engine::Get().RealtimeSinceStartup() + kTickSeconds;
        farsail::engine::WaitUntil next{
            [due] { return farsail::engine::Engine::Get().RealtimeSinceStartup() >= due; }};
        co_await next;
    }
}

bool ActivityTimer::Tick() {
    // Repeating affairs: affairs added meanwhile land in the new map and win over ours.
    Affairs old = std::move(callTrackAffair);
    // A moved-from map has no guaranteed content, so it is set empty explicitly before callbacks
    // add to it.
    callTrackAffair = Affairs();
    Affairs kept;
    for (const auto& [key, affair] : old) {
        // The extra second keeps the function being called through the end second: an affair with
        // time 100 is tested against 101.
        if (!affair || affair->flag || TimeTool::isEnd(affair->time + 1)) {
            continue;
        }
        const auto& one = affair;
        // An affair without a function counts as going on and stays until its end or a cancel.
        const bool goOn = Guarded(key, [&] { return !one->func || one->func(Remaining(one->time)); });
        if (goOn) {
            kept[key] = affair;
        }
    }
    PutBack(callTrackAffair, kept);

    // Taken out only after the repeating functions ran, so a one-shot affair they add can still
    // run in this tick if its time has come. One added by a one-shot action waits for the next
    // tick.
    Affairs oldOnce = std::move(callonceTrackAffair);
    callonceTrackAffair = Affairs();
    Affairs keptOnce;
    for (const auto& [key, affair] : oldOnce) {
        if (!affair || affair->flag) {
            continue;
        }
        if (!TimeTool::isEnd(affair->time)) {
            keptOnce[key] = affair;
            continue;
        }
        // A due affair is not put into keptOnce, so it runs at most once, even when its action
        // throws.
        if (affair->action) {
            const auto& one = affair;
            Guarded(key, [&] {
                one->action();
                return true;
            });
        }
    }
    PutBack(callonceTrackAffair, keptOnce);
    return true;
}

void ActivityTimer::ReLoginReset() {
    routineTrackAffair = farsail::engine::RoutineHandle();
    // Left true, this would make the next StartTrackAffair return at once and no new tick would
    // begin.
    hasRoutine = false;
    Clear();
}
