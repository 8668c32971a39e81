#pragma once
// ActivityTimer: timed affairs checked in one tick every 0.5 s. A repeating affair's
// function gets the remaining-time text at every tick until its end second has passed,
// it answers false or it is cancelled; a one-shot affair's action runs once, at the
// first tick at or after its end time. Both maps keep adding order under caller keys;
// adding under a present key replaces the older affair in place.
//
// The tick runs on the scheduler on the unscaled clock, so a battle's play speed does not
// stall countdowns and badges. An affair that throws is logged and dropped; the tick goes
// on with the rest. The re-login reset forgets the tick handle (the scheduler's timed
// work ends there) and drops the non-persistent affairs; the next start begins a new
// tick. Main thread only; a process-wide singleton kept across re-login.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "boot/Single2.h"
#include "platform/base/OrderedMap.h"
#include "platform/engine/Routine.h"

class ActivityTimer : public Single2<ActivityTimer> {
public:
    struct OneAct {
        int64_t time = 0;
        std::function<void()> action;
        std::function<bool(const std::string&)> func;
        bool flag = false;
        bool isPersistence = false;
    };
    using Affairs = farsail::OrderedMap<std::string, std::shared_ptr<OneAct>>;

    Affairs callTrackAffair;
    Affairs callonceTrackAffair;
    farsail::engine::RoutineHandle routineTrackAffair;
    bool hasRoutine = false;

    // A repeating affair; its function runs at once when the end time is still ahead.
    void TrackAffairADD(int64_t time, const std::string& key, std::function<bool(const std::string&)> action,
                        bool isPersistence);
    // A one-shot affair; nothing runs now.
    void TrackAffairADD(int64_t time, const std::string& key, std::function<void()> action,
                        bool isPersistence);
    // Cancels the affairs under `key` in both maps (dropped at the next tick).
    void TrackAffairDEC(const std::string& key);
    // Drops every affair that is not persistent.
    void Clear();
    // Starts the tick unless one was started (and not reset since).
    void StartTrackAffair();
    // One check of every affair.
    bool Tick();
    // The re-login reset: no tick handle, only the persistent affairs.
    void ReLoginReset();

private:
    static farsail::engine::Routine TickIE();
};
