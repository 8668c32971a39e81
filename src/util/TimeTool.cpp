/*
 * Derives the server's time from the device clock and turns instants and spans into short texts.
 * Each clock method reads the device anew and adds DiffToSer, except GetUtcTimeInt, so a change of
 * DiffToSer takes effect at the next call. The texts that count to or from now use SerUtcTime, and
 * their result "0" tells the routines on the scheduler to end.
 */
#include "util/TimeTool.h"

#include "platform/base/NumberFormat.h"
#include "platform/engine/DeviceClock.h"
#include "util/GameTime.h"
#include "util/StringTool.h"

using farsail::DateTime;
using farsail::Format;
using farsail::TimeSpan;
using farsail::engine::DeviceClock;

namespace {

int64_t UnixSecondsOf(DateTime t) {
    return (t.ticks - farsail::kUnixEpochTicks) / farsail::kTicksPerSecond;
}

DateTime DeviceUtc() {
    return DateTime::FromUnixMs(DeviceClock::NowUnixMs());
}

DateTime DeviceLocal() {
    // One reading serves both the instant and its offset, so the two agree even at a daylight
    // saving change.
    int64_t ms = DeviceClock::NowUnixMs();
    return DateTime::FromUnixMs(ms).AddSeconds(DeviceClock::LocalOffsetSeconds(ms / 1000));
}

std::string Lead0(int32_t part) {
    return TimeTool::GetBeforeZero(part) + Format(part);
}

// Days (with the translated unit) when there is at least one, then hh:mm:ss.
std::string SpanText(TimeSpan span) {
    std::string text;
    if (span.Days() >= 1) {
        text += Format(span.Days()) + StringTool::ChangeTextStr("天");
    }
    return text + Lead0(span.Hours()) + ":" + Lead0(span.Minutes()) + ":" + Lead0(span.Seconds());
}

}  // namespace

int32_t TimeTool::DiffToSer = 0;

DateTime TimeTool::SerUtcTime() {
    return DeviceUtc().AddSeconds(DiffToSer);
}
DateTime TimeTool::SerNowTime() {
    return DeviceLocal().AddSeconds(DiffToSer);
}
int32_t TimeTool::SerNowUtcTimeInt() {
    return GameTime::ConvertDateTimeToIntSpc(SerUtcTime());
}
int32_t TimeTool::SerNowTimeInt() {
    return GameTime::ConvertDateTimeToIntSpc(SerNowTime());
}

int32_t TimeTool::GetUtcTimeInt() {
    const int64_t ms = DeviceClock::NowUnixMs();
    int64_t q = ms / 1000;
    int64_t r = ms % 1000;
    // Division truncates toward zero, so a time before 1970 is moved to a remainder of 0 to 999:
    // -300 ms becomes q -1 and r 700, which then rounds to 0.
    if (r < 0) {
        r += 1000;
        q -= 1;
    }
    // A tie goes to the even second: 1500 ms and 2500 ms both give 2.
    if (r > 500 || (r == 500 && (q & 1) != 0)) {
        q += 1;
    }
    return static_cast<int32_t>(q);
}

// The begin second counts as inside and the end second does not, so adjoining periods never
// overlap. Comparing in 64 bits keeps uint32 bounds above the int32 range positive.
bool TimeTool::isInTime(DateTime target, uint32_t begin, uint32_t end) {
    const int64_t t = UnixSecondsOf(target);
    return int64_t{begin} <= t && t < int64_t{end};
}

bool TimeTool::isEnd(int64_t end) {
    return SerNowUtcTimeInt() >= end;
}

// The unsigned subtraction wraps instead of overflowing; an end before begin gives a negative
// result.
int32_t TimeTool::DisEndTime(int32_t begin, int32_t end) {
    return static_cast<int32_t>(static_cast<uint32_t>(end) - static_cast<uint32_t>(begin));
}

// Only full days count: 172799 seconds give 1.
int32_t TimeTool::DayEndTime(int32_t begin, int32_t end) {
    return DisEndTime(begin, end) / 86400;
}

std::string TimeTool::CutTimeSecond(int64_t second, TimeUnitEnum unit) {
    if (unit != TimeUnitEnum::Default) {
        return {};
    }
    const int64_t s = second % 60;
    const int64_t m = (second / 60) % 60;
    const int64_t h = (second / 3600) % 24;
    std::string clock = Format(h, "D2") + ":" + Format(m, "D2") + ":" + Format(s, "D2");
    if (second < 86400) {
        return clock;
    }
    return StringTool::ChangeTextStr3("{0}天{1}{2}", second / 86400, "", clock);
}

// With 3725 seconds left, Sec gives "05", Min "02:05", Hour and larger units "01:02:05"; none of
// these shows days. Less than a second left still reads as zeros on the clock, and "0" comes only
// once the end is reached.
std::string TimeTool::CutTimeNowToEnd(DateTime end, TimeUnitEnum unit) {
    TimeSpan span = end - SerUtcTime();
    if (span.TotalSeconds() <= 0) {
        return "0";
    }
    if (unit == TimeUnitEnum::Default) {
        return SpanText(span);
    }
    std::string text = Lead0(span.Seconds());
    if (unit >= TimeUnitEnum::Min) {
        text = Lead0(span.Minutes()) + ":" + text;
    }
    if (unit >= TimeUnitEnum::Hour) {
        text = Lead0(span.Hours()) + ":" + text;
    }
    return text;
}

// The end only decides when to answer "0"; the text itself counts from begin.
std::string TimeTool::CutTimeNowToBegin(DateTime begin, DateTime end) {
    if ((end - SerUtcTime()).TotalSeconds() <= 0) {
        return "0";
    }
    return SpanText(SerUtcTime() - begin);
}

std::string TimeTool::SetTimeRang(int64_t begin, int64_t end) {
    return GameTime::GetStampString(begin, true, false) + "-" + GameTime::GetStampString(end, true, false);
}

std::string TimeTool::ToActivityOverTime(int64_t t) {
    return GameTime::GetStampStringCutDHM(t, true, false);
}

std::string TimeTool::GetBeforeZero(int32_t number) {
    return number < 10 ? "0" : "";
}

// The deadline is kept on the SerNowTimeInt clock, so IsExpire must compare with that same clock
// and not with the UTC one.
void ExpireCache::SetExpireTime(int32_t seconds) {
    ExpireTime = static_cast<int32_t>(static_cast<uint32_t>(seconds) +
                                      static_cast<uint32_t>(TimeTool::SerNowTimeInt()));
}

bool ExpireCache::IsExpire() const {
    return TimeTool::SerNowTimeInt() >= ExpireTime;
}
