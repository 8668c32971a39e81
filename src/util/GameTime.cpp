/*
 * Converts between Unix seconds and date-times, builds display texts from them, and finds where
 * game days, weeks and months are cut. Date texts shift a UTC moment by the cached device zone,
 * while the reset calculations read the server's reset second and zone from the data tree at each
 * call. Remaining and elapsed times are measured against TimeTool's server clock and need no zone.
 * The state kept between calls is the device zone and the day length.
 */
#include "util/GameTime.h"

#include <cassert>

#include "data/AllValueData.h"
#include "data/generated/TreeData_All.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/DeviceClock.h"
#include "util/StringTool.h"
#include "util/TimeTool.h"

using farsail::DateTime;
using farsail::Format;
using farsail::TimeSpan;

namespace {

// Lies outside the range of real UTC offsets, so it can mark "not read yet"; 0 could not, being a
// valid zone.
constexpr int32_t kZoneUnknown = 25;
int32_t g_tzong = kZoneUnknown;

// The server's next daily reset and time zone, read from the data tree now; both 0
// without a tree, as before the server has sent them.
struct ServerCalendar {
    int64_t refreshTime = 0;  // Unix second of the next daily reset
    int32_t serTimeZone = 0;  // server's UTC offset in whole hours
};

ServerCalendar ReadServerCalendar() {
    const std::shared_ptr<TreeData::Root>& root = AllValueData::Instance().rootData;
    // Each level may be absent, so each is tested before the next is followed.
    if (root == nullptr || root->All() == nullptr || root->All()->Global() == nullptr) {
        return {};
    }
    const auto& global = root->All()->Global();
    return {global->RefreshTime(), global->SerTimeZone()};
}

DateTime Epoch() {
    return DateTime{farsail::kUnixEpochTicks};
}

// Unix seconds of a date-time, truncated toward zero, kept as 32 bits.
int32_t ToUnix32(DateTime x) {
    return static_cast<int32_t>((x.ticks - farsail::kUnixEpochTicks) / farsail::kTicksPerSecond);
}

// Wall clock of the next daily reset in the server's zone, minus one day: a moment
// of the current game day.
DateTime CurrentGameDayInServerZone(const ServerCalendar& cal) {
    // The zone hours go in before a weekday or day of month is read, so that both follow the
    // server's calendar.
    return Epoch().AddSeconds(cal.refreshTime).AddHours(cal.serTimeZone).AddDays(-1);
}

}  // namespace

// Used by the day operations only; the week and month cuts step by calendar days and ignore a
// changed value.
int64_t GameTime::OneDayLong = 86400;

int32_t GameTime::Tzong() {
    if (g_tzong == kZoneUnknown) {
        // The offset is the one in force now, so a later zone or daylight-saving change goes
        // unnoticed until ForgetDeviceZone.
        int32_t offset =
            farsail::engine::DeviceClock::LocalOffsetSeconds(farsail::engine::DeviceClock::NowUnixSeconds());
        g_tzong = offset / 3600;  // whole hours toward zero: +5:30 is +5, -3:30 is -3
    }
    return g_tzong;
}

void GameTime::ForgetDeviceZone() {
    g_tzong = kZoneUnknown;
}

int32_t GameTime::SerTzong() {
    return ReadServerCalendar().serTimeZone;
}

uint64_t GameTime::ConvertDateTimeToLong(DateTime time) {
    return static_cast<uint64_t>(time.ticks - farsail::kUnixEpochTicks) / farsail::kTicksPerMillisecond;
}

int32_t GameTime::ConvertDateTimeToInt(DateTime time) {
    return ToUnix32(time);
}

DateTime GameTime::GetDateTimeFrom1970Ticks(int64_t curSeconds) {
    return Epoch().AddSeconds(curSeconds);
}

bool GameTime::IsExpire(int64_t curSeconds) {
    return TimeTool::SerUtcTime() > Epoch().AddSeconds(curSeconds);
}

std::string GameTime::GetTemTime(int32_t num) {
    return num > 9 ? Format(num) : "0" + Format(num);
}

std::string GameTime::GetStampString(int64_t timeStamp, bool isHaveYear, bool isHaveHour,
                                     bool isHourHaveNewLine) {
    // With a device zone of 8, 1700000000 (22:13 UTC on 14 November 2023) gives "2023.11.15.
    // 06:13" when year and hour are asked for.
    DateTime x = Epoch().AddSeconds(timeStamp).AddHours(Tzong());
    std::string text;
    if (isHaveYear) {
        text += Format(int32_t{x.Year()}) + ".";
    }
    text += Format(int32_t{x.Month()}) + "." + Format(int32_t{x.Day()});
    if (isHaveHour) {
        text += ".";
        text += isHourHaveNewLine ? "\n" : " ";
        text += GetTemTime(x.Hour()) + ":" + GetTemTime(x.Minute());
    }
    return text;
}

std::string GameTime::GetStampStringHour(int64_t timeStamp) {
    DateTime x = Epoch().AddSeconds(timeStamp).AddHours(Tzong());
    return GetTemTime(x.Hour()) + ":" + GetTemTime(x.Minute());
}

std::string GameTime::GetStampStringCutDHM(int64_t timeStamp, bool isHaveDay, bool isHaveSecond) {
    TimeSpan span = Epoch().AddSeconds(timeStamp) - TimeTool::SerUtcTime();
    if (span.TotalSeconds() <= 0) {
        return StringTool::ChangeTextStr("0时0分0秒");
    }
    std::string text;
    if (isHaveDay && span.Days() > 0) {
        text += Format(span.Days()) + StringTool::ChangeTextStr("天");
    }
    // Hours and minutes are padded to two digits but seconds are not: 93784 seconds left reads
    // "1天02时03分4秒".
    auto pad = [](int32_t part) { return part <= 9 ? "0" + Format(part) : Format(part); };
    text += pad(span.Hours()) + StringTool::ChangeTextStr("时");
    text += pad(span.Minutes()) + StringTool::ChangeTextStr("分");
    if (isHaveSecond) {
        text += Format(span.Seconds()) + StringTool::ChangeTextStr("秒");
    }
    return text;
}

std::string GameTime::GetStampStringCutOnLine(int64_t timeStamp) {
    if (timeStamp == 0) {
        return StringTool::ChangeTextStr("不在线");
    }
    TimeSpan span = TimeTool::SerUtcTime() - Epoch().AddSeconds(timeStamp);
    double total = span.TotalSeconds();
    // A last-seen time slightly ahead of the server clock gives a negative total and also reads as
    // online.
    if (total <= 60) {
        return StringTool::ChangeTextStr("在线");
    }
    if (total < 3600) {
        return Format(span.Minutes()) + StringTool::ChangeTextStr("分前");
    }
    if (total < 86400) {
        return Format(span.Hours()) + StringTool::ChangeTextStr("小时前");
    }
    return Format(span.Days()) + StringTool::ChangeTextStr("天前");
}

int32_t GameTime::GetWeekCutTime() {
    auto cal = ReadServerCalendar();
    DateTime x = CurrentGameDayInServerZone(cal);
    // DayOfWeek counts from Sunday as 0, so this makes Monday 0 and Sunday 6. The step below is
    // then 1 to 7 days: Wednesday moves 5, and Monday a full 7, never 0.
    int sinceMonday = (x.DayOfWeek() + 6) % 7;
    x = x.AddDays(7 - sinceMonday);
    // Takes the zone hours back out, since they served only to find the weekday; the result is a
    // plain Unix second.
    return ToUnix32(x.AddHours(-static_cast<int64_t>(cal.serTimeZone)));
}

int32_t GameTime::GetMonthCutTime() {
    auto cal = ReadServerCalendar();
    DateTime x = CurrentGameDayInServerZone(cal);
    // Goes back to the 1st before adding the month, because a day such as the 31st does not exist
    // in every month.
    x = x.AddDays(1 - x.Day()).AddMonths(1);
    return ToUnix32(x.AddHours(-static_cast<int64_t>(cal.serTimeZone)));
}

int64_t GameTime::GetDayBeginTime(int64_t dt) {
    const int64_t r = ReadServerCalendar().refreshTime;
    const int64_t d = OneDayLong;
    assert(d > 0 && "GameTime::OneDayLong must be positive");
    // Where asserts are compiled out, this still prevents a division by zero and hands dt back
    // unchanged.
    if (d <= 0) {
        return dt;
    }
    // Division truncates toward zero, so the second branch shifts the dividend to get a floor.
    // With d = 86400, dt = r gives 0, while dt = r - 1 and dt = r - 86400 both give -1.
    const int64_t q = dt > r ? (dt - r) / d : (dt - r + 1 - d) / d;
    return r + d * q;
}

int64_t GameTime::GetTodayBeginTime() {
    return ReadServerCalendar().refreshTime - OneDayLong;
}
