#pragma once
// Calendar date-time as the game and its scripts count it: 100-nanosecond ticks
// from 0001-01-01 00:00 in the proleptic Gregorian calendar, with no time zone
// attached (whoever builds one decides whether it is UTC or a wall clock).
// Differences are TimeSpan values in ticks. Plain values, any thread.
#include <compare>
#include <cstdint>

namespace farsail {

inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kTicksPerMillisecond = 10'000;
inline constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
inline constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
inline constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;
// Ticks of 1970-01-01 00:00.
inline constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
// The representable moments: 0001-01-01 00:00 (tick 0) to 9999-12-31 23:59:59.9999999.
inline constexpr int64_t kMinTicks = 0;
inline constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;

// A signed span of ticks. Components truncate toward zero and keep the span's sign.
struct TimeSpan {
    int64_t ticks = 0;

    int64_t Days() const { return ticks / kTicksPerDay; }
    int32_t Hours() const { return static_cast<int32_t>((ticks / kTicksPerHour) % 24); }
    int32_t Minutes() const { return static_cast<int32_t>((ticks / kTicksPerMinute) % 60); }
    int32_t Seconds() const { return static_cast<int32_t>((ticks / kTicksPerSecond) % 60); }
    double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
    auto operator<=>(const TimeSpan&) const = default;
};

// Every operation that makes a date-time from a count (Unix seconds or milliseconds,
// ticks, hours, days, months, civil fields) saturates: a moment before MinValue gives
// MinValue, one after MaxValue gives MaxValue, for any count, and no arithmetic
// overflows on the way. A value built by hand outside that range counts as the nearest
// end in this arithmetic. A caller that must report an out-of-range count checks the
// count itself before.
struct DateTime {
    int64_t ticks = 0;

    static constexpr DateTime MinValue() { return {kMinTicks}; }
    static constexpr DateTime MaxValue() { return {kMaxTicks}; }
    static DateTime FromUnixSeconds(int64_t seconds) { return DateTime{kUnixEpochTicks}.AddSeconds(seconds); }
    static DateTime FromUnixMs(int64_t ms) { return DateTime{kUnixEpochTicks}.AddMilliseconds(ms); }
    // Precondition: a valid date (month 1..12, day within the month).
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    int Year() const;
    int Month() const;  // 1..12
    int Day() const;    // 1..31
    int Hour() const { return static_cast<int>((ticks / kTicksPerHour) % 24); }
    int Minute() const { return static_cast<int>((ticks / kTicksPerMinute) % 60); }
    int Second() const { return static_cast<int>((ticks / kTicksPerSecond) % 60); }
    // Sunday 0 .. Saturday 6.
    int DayOfWeek() const;

    DateTime AddTicks(int64_t t) const { return Add(t, 1); }
    DateTime AddMilliseconds(int64_t ms) const { return Add(ms, kTicksPerMillisecond); }
    DateTime AddSeconds(int64_t s) const { return Add(s, kTicksPerSecond); }
    DateTime AddHours(int64_t h) const { return Add(h, kTicksPerHour); }
    DateTime AddDays(int64_t d) const { return Add(d, kTicksPerDay); }
    // Same day of the month, clamped to the target month's length; time of day kept.
    DateTime AddMonths(int months) const;

    // Exact for any two date-times of the range.
    TimeSpan operator-(const DateTime& other) const { return {Clamped().ticks - other.Clamped().ticks}; }
    auto operator<=>(const DateTime&) const = default;

private:
    // This moment moved by count * unit ticks (unit > 0), saturated.
    DateTime Add(int64_t count, int64_t unit) const;
    DateTime Clamped() const {
        return {ticks < kMinTicks ? kMinTicks : ticks > kMaxTicks ? kMaxTicks : ticks};
    }
};

}  // namespace farsail
