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

struct DateTime {
    int64_t ticks = 0;

    static DateTime FromUnixSeconds(int64_t seconds) { return {kUnixEpochTicks + seconds * kTicksPerSecond}; }
    static DateTime FromUnixMs(int64_t ms) { return {kUnixEpochTicks + ms * kTicksPerMillisecond}; }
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

    DateTime AddTicks(int64_t t) const { return {ticks + t}; }
    DateTime AddSeconds(int64_t s) const { return {ticks + s * kTicksPerSecond}; }
    DateTime AddHours(int64_t h) const { return {ticks + h * kTicksPerHour}; }
    DateTime AddDays(int64_t d) const { return {ticks + d * kTicksPerDay}; }
    // Same day of the month, clamped to the target month's length; time of day kept.
    DateTime AddMonths(int months) const;

    TimeSpan operator-(const DateTime& other) const { return {ticks - other.ticks}; }
    auto operator<=>(const DateTime&) const = default;
};

}  // namespace farsail
