#pragma once
// TimeTool: the server clock and the time texts.
//
// Theory of operation
// - The game has one clock, the server clock: the device clock (util of the engine,
//   DeviceClock) shifted by the whole seconds `DiffToSer` that the scripts set once
//   they know the server's time. Every game-logic time test compares against
//   `SerNowUtcTimeInt`, in Unix seconds. `GetUtcTimeInt` is the device's own UTC
//   second (rounded), used by the request senders.
// - Time spans become short texts (a day count with a translated unit, then a
//   two-digit clock). Components of a span truncate toward zero.
// - Countdown and count-up routines keep such a text up to date on a window element;
//   they run on the scheduler (MonoTool) and `Stop` cancels them without their end
//   callback.
// Static, main thread only; nothing is locked.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/DateTime.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

enum class TimeUnitEnum { Default = 0, Sec = 1, Min = 2, Hour = 3, Day = 4, Month = 5, Year = 6 };

class TimeTool {
public:
    // Seconds added to the device clock; written by the scripts, kept across re-login.
    static int32_t DiffToSer;

    // ---- clocks
    static farsail::DateTime SerUtcTime();
    // Local wall clock plus DiffToSer.
    static farsail::DateTime SerNowTime();
    static int32_t SerNowUtcTimeInt();
    // Local wall clock counted as if it were UTC.
    static int32_t SerNowTimeInt();
    // Device UTC second without DiffToSer, the fraction rounded half to even.
    static int32_t GetUtcTimeInt();

    // ---- tests and differences
    static bool isInTime(farsail::DateTime target, uint32_t begin, uint32_t end);
    static bool isEnd(int64_t end);
    static int32_t DisEndTime(int32_t begin, int32_t end);
    static int32_t DayEndTime(int32_t begin, int32_t end);

    // ---- texts
    // "01:02:05", or "1天01:01:01" from a day on; any unit but Default gives "".
    static std::string CutTimeSecond(int64_t second, TimeUnitEnum unit = TimeUnitEnum::Default);
    static std::string CutTimeNowToEnd(farsail::DateTime end, TimeUnitEnum unit = TimeUnitEnum::Default);
    static std::string CutTimeNowToBegin(farsail::DateTime begin, farsail::DateTime end);
    // "2024.5.6-2024.6.1".
    static std::string SetTimeRang(int64_t begin, int64_t end);
    static std::string ToActivityOverTime(int64_t t);
    static std::string GetBeforeZero(int32_t number);

    // ---- routines on the scheduler (int times are Unix seconds)
    using RoutineHandle = farsail::engine::RoutineHandle;
    using GameObject = farsail::engine::Ref<farsail::engine::SceneObject>;
    using TextAction = std::function<void(const std::string&)>;
    using TimeToString = std::function<std::string(farsail::DateTime)>;

    // Countdown: every intervalTime game seconds (0.5 by default), the first step at
    // once, `refreshTime` gets the text (timeToStringFunc of endTime, or CutTimeNowToEnd);
    // the text "0" ends it and calls `end`. A destroyed `go` ends it without callbacks.
    // refreshTime, end and timeToStringFunc may be empty.
    static RoutineHandle CutTime(GameObject go, farsail::DateTime endTime, TextAction refreshTime,
                                 std::function<void()> end, TimeToString timeToStringFunc = {});
    static RoutineHandle CutTime(GameObject go, int32_t endTime, TextAction refreshTime,
                                 std::function<void()> end, TimeToString timeToStringFunc = {});
    static RoutineHandle CutTime(GameObject go, farsail::DateTime endTime, float intervalTime,
                                 TextAction refreshTime, std::function<void()> end,
                                 TimeToString timeToStringFunc = {});
    static RoutineHandle CutTime(GameObject go, int32_t endTime, float intervalTime, TextAction refreshTime,
                                 std::function<void()> end, TimeToString timeToStringFunc = {});
    // Every frame: `LiveTime` (required) gets the seconds left, down to the first
    // negative value; then `end`.
    static RoutineHandle CutTimeRuturnLiveTime(GameObject go, farsail::DateTime endTime,
                                               std::function<void(double)> LiveTime,
                                               std::function<void()> end);
    static RoutineHandle CutTimeRuturnLiveTime(GameObject go, int32_t endTime,
                                               std::function<void(double)> LiveTime,
                                               std::function<void()> end);
    // Every second: `refreshTime` (required) gets the time since beginTime and the whole
    // seconds elapsed, until endTime passes; then `end`.
    static RoutineHandle AddTime(GameObject go, farsail::DateTime beginTime, farsail::DateTime endTime,
                                 std::function<void(const std::string&, int32_t)> refreshTime,
                                 std::function<void()> end);
    static RoutineHandle AddTime(GameObject go, int32_t beginTime, int32_t endTime,
                                 std::function<void(const std::string&, int32_t)> refreshTime,
                                 std::function<void()> end);

    // Ends a routine of the scheduler without its end callback; an empty handle is ignored.
    static void Stop(RoutineHandle handle);
    // The same for a routine of the interface host (GameMono).
    static void StopMono(RoutineHandle handle);
};

// A cached record that goes stale a given number of seconds after it was stored.
// A record whose deadline was never set is stale.
class ExpireCache {
public:
    virtual ~ExpireCache() = default;
    int32_t ExpireTime = 0;
    void SetExpireTime(int32_t seconds);
    bool IsExpire() const;
};
