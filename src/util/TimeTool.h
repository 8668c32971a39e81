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
#include <string>

#include "util/DateTime.h"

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
