#pragma once
// GameTime: the game calendar.
//
// Theory of operation
// - Unix seconds <-> date-times (ticks from the year 1, see platform/base/DateTime.h).
//   A second count from outside (server values, scripts) may lie beyond the years 1 to
//   9999, a millisecond stamp sent as seconds for one: it stands for the first or the
//   last moment a date-time holds, so a far-future expiry never reads as passed and a
//   date text shows 9999.12.31 rather than a wrapped year.
// - The game day is cut by the server's daily reset R (`All.Global.RefreshTime`):
//   the day holding t begins at R + D * floor((t - R) / D), a floor also before R;
//   the current game day began at R - D. Weekly and monthly resets fall on the next
//   Monday and the first of the next month at the reset's clock time in the server's
//   zone Z (`All.Global.SerTimeZone`). R and Z are read anew at every call from
//   `AllValueData.rootData`, so a new reset applies at once.
// - Date texts show the device's local time: the device offset in whole hours is
//   read once (`Tzong`) and kept for the run.
// Static, main thread only. The class sits on the component singleton base like the
// other scheduler components, but keeps no instance state and nothing creates it.
#include <cstdint>
#include <string>

#include "boot/SingleMono2.h"
#include "platform/base/DateTime.h"

class GameTime : public SingleMono2<GameTime> {
public:
    // Day length of the game-day computations; the scripts may change it.
    // Precondition for the game-day operations: OneDayLong > 0.
    static int64_t OneDayLong;

    // Device's UTC offset in whole hours (sign kept, minutes dropped), read on first use.
    static int32_t Tzong();
    static int32_t SerTzong();

    static uint64_t ConvertDateTimeToLong(farsail::DateTime time);
    static int32_t ConvertDateTimeToInt(farsail::DateTime time);
    static int32_t ConvertDateTimeToIntSpc(farsail::DateTime time) { return ConvertDateTimeToInt(time); }
    static farsail::DateTime GetDateTimeFrom1970Ticks(int64_t curSeconds);
    // True once the server clock is strictly past that Unix second.
    static bool IsExpire(int64_t curSeconds);

    // "2023.11.15. 06:13" / "11.15": date, optionally time of day, in the device's zone.
    static std::string GetStampString(int64_t timeStamp, bool isHaveYear = false, bool isHaveHour = false,
                                      bool isHourHaveNewLine = false);
    static std::string GetStampStringHour(int64_t timeStamp);
    // Time left until timeStamp: "1天02时03分4秒".
    static std::string GetStampStringCutDHM(int64_t timeStamp, bool isHaveDay = true,
                                            bool isHaveSecond = true);
    // How long ago a player was last seen: "在线", "5分前", "3小时前", "2天前"; 0 is "不在线".
    static std::string GetStampStringCutOnLine(int64_t timeStamp);

    static int32_t GetWeekCutTime();
    static int32_t GetMonthCutTime();
    static int64_t GetDayBeginTime(int64_t dt);
    static int64_t GetTodayBeginTime();

    // Forgets the cached device offset so the next Tzong() reads it again (tests
    // that pin a different zone).
    static void ForgetDeviceZone();

private:
    static std::string GetTemTime(int32_t num);
};
