/*
 * Converts between tick counts and calendar dates and does saturating date arithmetic. Ticks are
 * floored to a day number, which CivilFromDays splits into year, month and day; DaysFromCivil goes
 * the other way. Both count years from March, so that a leap day falls at the end of a year.
 */
#include "platform/base/DateTime.h"

#include <cassert>

namespace farsail {
namespace {

// Days since 0001-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // January and February belong to the previous March-based year. 2024-02-29 becomes year 2023,
    // month index 11, and doy = 337 + 28 = 365, the last day of that year.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // era * 146097 + doe counts from 0000-03-01; 0001-01-01 is day 306 of that count.
    return era * 146097 + doe - 306;
}

struct Civil {
    int64_t year;
    int month;
    int day;
};

Civil CivilFromDays(int64_t days) {
    const int64_t z = days + 306;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The corrections take out the leap days before dividing. On the last day of an era, doe
    // 146096 gives (146096 - 100 + 4 - 1) / 365 = 399; without the final term it would be 400, a
    // year too far.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// Rounds toward negative infinity where plain division truncates toward zero, so tick -1 falls on
// day -1 and not on day 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

Civil CivilOf(int64_t ticks) {
    return CivilFromDays(FloorDiv(ticks, kTicksPerDay));
}

int DaysInMonth(int64_t year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    assert(month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month));
    // Whole seconds from tick 0 fit 64 bits for every int year and time fields
    // (|days| < 2^40, |hour| * 3600 < 2^43); the one saturating step makes the moment.
    const int64_t seconds =
        DaysFromCivil(year, month, day) * 86400 + int64_t{hour} * 3600 + int64_t{minute} * 60 + second;
    return DateTime{kMinTicks}.AddSeconds(seconds);
}

// As unit is positive, the sign of count alone tells which end an overflow saturates to.
DateTime DateTime::Add(int64_t count, int64_t unit) const {
    int64_t delta = 0;
    int64_t sum = 0;
    // The base lies in the range, so the sum leaves 64 bits only past MaxValue.
    if (__builtin_mul_overflow(count, unit, &delta) || __builtin_add_overflow(Clamped().ticks, delta, &sum)) {
        return count < 0 ? MinValue() : MaxValue();
    }
    return DateTime{sum}.Clamped();
}

int DateTime::Year() const {
    return static_cast<int>(CivilOf(ticks).year);
}
int DateTime::Month() const {
    return CivilOf(ticks).month;
}
int DateTime::Day() const {
    return CivilOf(ticks).day;
}

// The remainder lies in -6..6, so adding 8 keeps it positive before the second modulo; day 0 gives
// 8 % 7 = 1.
int DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<int>((FloorDiv(ticks, kTicksPerDay) % 7 + 8) % 7);
}

DateTime DateTime::AddMonths(int months) const {
    const int64_t t = Clamped().ticks;
    const int64_t dayTicks = FloorDiv(t, kTicksPerDay) * kTicksPerDay;
    const int64_t timeOfDay = t - dayTicks;
    Civil c = CivilOf(t);
    // Months counted from year 0, so carries across years fall out of one division. 2024-01-31
    // plus 1 month is index 24289: year 2024, month 2, day cut to 29.
    int64_t index = c.year * 12 + (c.month - 1) + months;
    int64_t year = FloorDiv(index, 12);
    if (year < 1) {
        return MinValue();
    }
    if (year > 9999) {
        return MaxValue();
    }
    int month = static_cast<int>(index - year * 12) + 1;
    int day = c.day < DaysInMonth(year, month) ? c.day : DaysInMonth(year, month);
    return {DaysFromCivil(year, month, day) * kTicksPerDay + timeOfDay};
}

}  // namespace farsail
