/*
 * Checks the game calendar: day, week and month cuts counted from the server's reset time and
 * zone, texts for dates and time spans, and conversions to and from Unix seconds. The server
 * values live in a data tree reached through the AllValueData singleton, and the cuts read zeros
 * until a root is installed there. Device time and zone come from a FakeClock. The fixture resets
 * the state shared between tests. The DateTime tests at the end need none of it and check that
 * results saturate at the ends of the years 1 to 9999.
 */
#include "util/GameTime.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "common/FakeClock.h"
#include "data/AllValueData.h"
#include "data/generated/TreeData_All.gen.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "util/TimeTool.h"

using farsail::DateTime;
using farsail::testing::FakeClock;

namespace {

class GameTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The device zone is cached at its first read, so an offset left by an earlier test would
        // hide the one this test's FakeClock sets.
        GameTime::ForgetDeviceZone();
        TimeTool::DiffToSer = 0;
    }
    void TearDown() override {
        AllValueData::Instance().rootData = nullptr;
        GameTime::ForgetDeviceZone();
        // One test shortens the game day to 3600 seconds; without this line the later ones would
        // count in hours.
        GameTime::OneDayLong = 86400;
    }
    // The server's values as the value intake leaves them in the tree.
    void Server(int64_t refreshTime, int32_t zone) {
        root->All()->Global()->RefreshTime(refreshTime);
        root->All()->Global()->SerTimeZone(zone);
        // Calling Server again changes the values in the same root, so a test can step through
        // several resets.
        AllValueData::Instance().rootData = root;
    }
    // GoogleTest builds a new fixture object for each test, so every test starts with a fresh
    // tree.
    std::shared_ptr<TreeData::Root> root = std::make_shared<TreeData::Root>();
};

TEST_F(GameTimeTest, DayBeginIsAFloorAroundTheReset) {
    // R is the next reset. Days are steps of 86400 seconds counted from it in both directions, and
    // a day begins at the last step not after t. For R - 86401 that is R - 172800; a division that
    // truncates toward zero would give R - 86400, which lies after t. For t = 0 the result is
    // -28800, which is midnight at UTC+8.
    constexpr int64_t R = 1715097600;
    Server(R, 8);
    struct Case {
        int64_t t;
        int64_t begin;
    } cases[] = {
        {R, R},
        {R - 1, R - 86400},
        {R - 86400, R - 86400},
        {R - 86401, R - 172800},
        {R + 86399, R},
        {R + 86400, R + 86400},
        {R + 10 * 86400 + 5, R + 10 * 86400},
        {0, R - 86400 * (R / 86400 + 1)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameTime::GetDayBeginTime(c.t), c.begin) << "t = " << c.t;
    }
    // The stored reset is the next one, so today began one game day before it, whatever the clock
    // says.
    EXPECT_EQ(GameTime::GetTodayBeginTime(), R - 86400);

    GameTime::OneDayLong = 3600;  // the scripts may shorten the game day
    // The step follows OneDayLong: one second before the reset now belongs to a day that began at
    // R - 3600.
    EXPECT_EQ(GameTime::GetDayBeginTime(R - 1), R - 3600);
    EXPECT_EQ(GameTime::GetTodayBeginTime(), R - 3600);
}

TEST_F(GameTimeTest, ByDefaultTheCalendarReadsTheIntakesRoot) {
    auto owned = std::make_shared<TreeData::Root>();
    owned->All()->Global()->RefreshTime(1700000000);
    AllValueData::Instance().rootData = owned;
    // 90000 seconds are one full day and one hour, so the day begins 86400 seconds after the
    // reset.
    EXPECT_EQ(GameTime::GetDayBeginTime(1700000000 + 90000), 1700000000 + 86400);
    owned->All()->Global()->RefreshTime(1600000000);
    EXPECT_EQ(GameTime::GetTodayBeginTime(), 1600000000 - 86400) << "read anew at every call";
    AllValueData::Instance().rootData = nullptr;
    EXPECT_EQ(GameTime::GetTodayBeginTime(), -86400) << "no tree: the reset reads 0";
}

TEST_F(GameTimeTest, WeekAndMonthCutsFollowTheServerZone) {
    // The cuts are the first resets, from the next one on, that fall on a Monday or on the first
    // of a month in the server zone. In the first row the reset is on a Wednesday, so the weekly
    // cut is five days, or 432000 seconds, later. The results keep the reset's time of day, such
    // as 05:00 at UTC-5.
    struct Case {
        int64_t refresh;
        int32_t zone;
        int32_t week;
        int32_t month;
    } cases[] = {
        // Wed 2024-05-08 00:00 at UTC+8: game day Tue 7 May -> Mon 13 May, 1 June.
        {1715097600, 8, 1715529600, 1717171200},
        // Next reset on a Monday: the weekly cut is that reset.
        {1715529600, 8, 1715529600, 1717171200},
        // Next reset on the first of a month: the monthly cut is that reset.
        {1717171200, 8, 1717344000, 1717171200},
        // Fri 2024-03-01 05:00 at UTC-5 (game day Thu 29 Feb of a leap year).
        {1709287200, -5, 1709546400, 1709287200},
        // Before the server sent anything: the same formulas from 0 (Thursday 1970-01-01).
        {0, 0, 345600, 0},
        // The lowest zone: the reset saturates at the first date-time (a Monday) and going back
        // by the zone at the last one, 9999-12-31 23:59:59, whose seconds 253402300799 kept as
        // 32 bits are -769665.
        {1715097600, std::numeric_limits<int32_t>::min(), -769665, -769665},
    };
    // Without a tree the reset and the zone read as 0, which gives the same week cut as the row of
    // zeros.
    EXPECT_EQ(GameTime::GetWeekCutTime(), 345600);  // no tree yet
    EXPECT_EQ(GameTime::GetTodayBeginTime(), -86400);
    for (const auto& c : cases) {
        Server(c.refresh, c.zone);
        EXPECT_EQ(GameTime::GetWeekCutTime(), c.week) << c.refresh << " zone " << c.zone;
        EXPECT_EQ(GameTime::GetMonthCutTime(), c.month) << c.refresh << " zone " << c.zone;
        // The zone comes back as stored, even the lowest value, for which the cuts saturate.
        EXPECT_EQ(GameTime::SerTzong(), c.zone);
    }
}

TEST_F(GameTimeTest, DateTextsUseTheDeviceZone) {
    // The clock takes milliseconds and a zone offset in seconds. 1700000000 is 2023-11-14 22:13:20
    // UTC, so at UTC+8 the texts show 06:13 on the 15th.
    FakeClock clock(1700000000000, 8 * 3600);
    EXPECT_EQ(GameTime::Tzong(), 8);
    EXPECT_EQ(GameTime::GetStampString(1700000000, true, true), "2023.11.15. 06:13");
    EXPECT_EQ(GameTime::GetStampString(1700000000, true, true, true), "2023.11.15.\n06:13");
    // Without the flags, the year and the time of day are left out.
    EXPECT_EQ(GameTime::GetStampString(1700000000), "11.15");
    EXPECT_EQ(GameTime::GetStampStringHour(1700000000 + 3 * 3600), "09:13");
    // In UTC these stamps fall on 5 May and 31 May at 16:00; the eight hours of the device zone
    // move both to the following midnight.
    EXPECT_EQ(TimeTool::SetTimeRang(1714924800, 1717171200), "2024.5.6-2024.6.1");

    // The offset is read once and kept, in whole hours toward zero.
    clock.SetOffset(-5 * 3600 - 1800);
    EXPECT_EQ(GameTime::Tzong(), 8);
    GameTime::ForgetDeviceZone();
    // -5.5 hours become -5; rounding down would give -6.
    EXPECT_EQ(GameTime::Tzong(), -5);
    EXPECT_EQ(GameTime::GetStampString(1700000000, true, true), "2023.11.14. 17:13");
}

TEST_F(GameTimeTest, RemainingAndOnlineTexts) {
    constexpr int64_t now = 1700000000;
    FakeClock clock(now * 1000);
    // One day, 2 hours, 3 minutes and 4 seconds, so each unit has its own digit in the texts.
    const int64_t span = 86400 + 2 * 3600 + 3 * 60 + 4;
    EXPECT_EQ(GameTime::GetStampStringCutDHM(now + span, true, true), "1天02时03分4秒");
    // With both flags off the days are dropped, not turned into hours: the text says 02 hours, not
    // 26.
    EXPECT_EQ(GameTime::GetStampStringCutDHM(now + span, false, false), "02时03分");
    // Less than a day is left, so the day part is missing even with both flags on.
    EXPECT_EQ(GameTime::GetStampStringCutDHM(now + 12 * 3600 + 65, true, true), "12时01分5秒");
    EXPECT_EQ(GameTime::GetStampStringCutDHM(now, true, true), "0时0分0秒");
    EXPECT_EQ(TimeTool::ToActivityOverTime(now + span), "1天02时03分");

    // Up to 60 seconds count as online. Beyond that the largest whole unit is shown, rounded down:
    // 3599 seconds are 59 minutes and 90000 seconds are 1 day.
    struct Case {
        int64_t ago;
        const char* text;
    } cases[] = {{60, "在线"},      {61, "1分前"},       {3599, "59分前"},
                 {3600, "1小时前"}, {86399, "23小时前"}, {90000, "1天前"}};
    for (const auto& c : cases) {
        EXPECT_EQ(GameTime::GetStampStringCutOnLine(now - c.ago), c.text) << c.ago;
    }
    // A stamp of 0 reads as not online instead of as a huge number of days.
    EXPECT_EQ(GameTime::GetStampStringCutOnLine(0), "不在线");
}

TEST_F(GameTimeTest, ConversionsAndExpiry) {
    FakeClock clock(1700000000000);
    const DateTime t = DateTime::FromCivil(2023, 11, 14, 22, 13, 20);
    EXPECT_EQ(GameTime::ConvertDateTimeToInt(t), 1700000000);
    // A second has 10,000,000 ticks, so this is one tick short of the next second and the fraction
    // is dropped.
    EXPECT_EQ(GameTime::ConvertDateTimeToIntSpc(t.AddTicks(9'999'999)), 1700000000);
    EXPECT_EQ(GameTime::ConvertDateTimeToIntSpc(DateTime::FromUnixSeconds(-1).AddTicks(1)),
              0);  // toward zero
    // 12,345,678 ticks at 10,000 per millisecond are 1234 whole milliseconds.
    EXPECT_EQ(GameTime::ConvertDateTimeToLong(t.AddTicks(12'345'678)), 1700000001234u);
    EXPECT_EQ(GameTime::GetDateTimeFrom1970Ticks(1700000000), t);

    // A stamp equal to the current time has not expired yet. One millisecond later it has, so the
    // comparison must not cut the clock down to whole seconds.
    EXPECT_FALSE(GameTime::IsExpire(1700000000));
    clock.AdvanceMs(1);
    EXPECT_TRUE(GameTime::IsExpire(1700000000));
}

// Second counts from the server or the scripts, far past the years 1 to 9999 included,
// as the three places a player sees them: a welfare card's expiry merged from a server
// value, the time left of an activity and a date text.
TEST_F(GameTimeTest, OutsideSecondCountsStandForTheEndsOfTheCalendar) {
    // SetOneData uses this number to pick the place in the tree that receives the JSON.
    constexpr int32_t kWelfareCard = -8810880;  // Our.Recharge.WelfareCard, map-int
    constexpr int64_t now = 1700000000;
    FakeClock clock(now * 1000, 8 * 3600);
    AllValueData::Instance().rootData = root;
    // The distance is 2913221 days and 6399 seconds; the latter are 1 hour, 46 minutes and 39
    // seconds, and the text leaves the seconds out.
    const char* const kLast = "2913221天01时46分";  // from now to 9999-12-31 23:59:59.9999999
    // Counts are clamped to the calendar before the zone is added. At the low end the date text
    // therefore shows 08:00 on the first day, and the time left of a past stamp is zero, not
    // negative.
    struct Case {
        int64_t seconds;
        bool expired;
        const char* left;
        const char* date;
    } cases[] = {
        {1767225600000, false, kLast, "9999.12.31. 23:59"},  // a millisecond stamp
        {std::numeric_limits<int64_t>::max(), false, kLast, "9999.12.31. 23:59"},
        {860201606886, false, kLast, "9999.12.31. 23:59"},  // first past 64-bit ticks
        {253402300800, false, kLast, "9999.12.31. 23:59"},  // first past the year 9999
        {253402300799, false, kLast, "9999.12.31. 23:59"},  // the last second; +8 h saturates
        {now + 86400 + 2 * 3600 + 3 * 60, false, "1天02时03分", "2023.11.16. 08:16"},
        {now, false, "0时0分0秒", "2023.11.15. 06:13"},
        {-62135596800, true, "0时0分0秒", "1.1.1. 08:00"},  // 0001-01-01 00:00
        {-62135596801, true, "0时0分0秒", "1.1.1. 08:00"},
        {std::numeric_limits<int64_t>::min(), true, "0时0分0秒", "1.1.1. 08:00"},
    };
    for (const auto& c : cases) {
        const std::string json = R"({"10":{"Key":10,"ExpireTime":)" + std::to_string(c.seconds) + "}}";
        ASSERT_TRUE(AllValueData::Instance().SetOneData(kWelfareCard, json).ok()) << json;
        auto card = root->Our()->Recharge()->WelfareCard()->Find("10");
        ASSERT_NE(card, nullptr);
        // The tree keeps the raw 64-bit count, even far outside the calendar; clamping happens
        // only when it is turned into a date.
        ASSERT_EQ(card->ExpireTime(), c.seconds);
        EXPECT_EQ(GameTime::IsExpire(card->ExpireTime()), c.expired) << c.seconds;
        EXPECT_EQ(TimeTool::ToActivityOverTime(c.seconds), c.left) << c.seconds;
        EXPECT_EQ(GameTime::GetStampString(c.seconds, true, true), c.date) << c.seconds;
    }
}

TEST(DateTime, ArithmeticSaturatesAtTheEndsOfTheRange) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    const DateTime first = DateTime::MinValue();
    const DateTime last = DateTime::MaxValue();
    // FromUnixMs(max) and AddDays(max) would overflow 64 bits when scaled to ticks, so the clamp
    // cannot wait for the product. Civil fields are clamped by their total, not by the year alone:
    // hour 25 on 31 December of the year 0 is 01:00 on the first day of the year 1, one hour of
    // ticks. A hand-built count is clamped before the arithmetic, so the lowest value plus one
    // tick gives 1.
    struct Case {
        DateTime got;
        DateTime want;
        const char* what;
    } cases[] = {
        {DateTime::FromUnixMs(1767225600000), DateTime::FromCivil(2026, 1, 1),
         "an in-range stamp stays exact"},
        {DateTime::FromUnixMs(kMax), last, "FromUnixMs(max)"},
        {DateTime::FromUnixMs(kMin), first, "FromUnixMs(min)"},
        {DateTime::FromUnixSeconds(kMax), last, "FromUnixSeconds(max)"},
        {DateTime::FromUnixSeconds(kMin), first, "FromUnixSeconds(min)"},
        {last.AddTicks(1), last, "past the last tick"},
        {last.AddTicks(-1), DateTime{farsail::kMaxTicks - 1}, "one tick back"},
        {first.AddTicks(-1), first, "before the first tick"},
        {first.AddTicks(kMax), last, "AddTicks(max)"},
        {last.AddTicks(kMin), first, "AddTicks(min)"},
        {first.AddDays(kMax), last, "AddDays(max)"},
        {last.AddDays(kMin), first, "AddDays(min)"},
        {last.AddHours(1), last, "AddHours"},
        {first.AddSeconds(-1), first, "AddSeconds"},
        {first.AddMilliseconds(kMax), last, "AddMilliseconds"},
        {DateTime::FromCivil(9999, 11, 30).AddMonths(1), DateTime::FromCivil(9999, 12, 30), "last month"},
        {DateTime::FromCivil(9999, 12, 15).AddMonths(1), last, "past the last month"},
        {DateTime::FromCivil(1, 1, 15).AddMonths(-1), first, "before the first month"},
        {first.AddMonths(std::numeric_limits<int>::max()), last, "AddMonths(max)"},
        {last.AddMonths(std::numeric_limits<int>::min()), first, "AddMonths(min)"},
        {DateTime::FromCivil(10000, 1, 1), last, "the year 10000"},
        {DateTime::FromCivil(0, 12, 31, 23, 59, 59), first, "the year 0"},
        {DateTime::FromCivil(0, 12, 31, 25), DateTime{farsail::kTicksPerHour}, "carried into the year 1"},
        {DateTime::FromCivil(std::numeric_limits<int>::max(), 12, 31, std::numeric_limits<int>::max()), last,
         "the largest civil fields"},
        {DateTime{kMin}.AddTicks(1), DateTime{1}, "a hand-built tick count counts as the nearest end"},
        {DateTime{kMax}.AddMonths(0), last, "AddMonths of a hand-built tick count"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got.ticks, c.want.ticks) << c.what;
    }
    EXPECT_EQ((last - first).ticks, farsail::kMaxTicks);
    // Both operands are clamped first, which makes this 0 - kMaxTicks; subtracting the raw counts
    // would overflow.
    EXPECT_EQ((DateTime{kMin} - DateTime{kMax}).ticks, -farsail::kMaxTicks);
}

TEST(DateTime, CivilFieldsAndMonthArithmetic) {
    DateTime leap = DateTime::FromCivil(2024, 1, 31, 7, 8, 9);
    // 31 January has no counterpart in February, so the day drops to the 29th, the last one in
    // 2024, while the time of day stays.
    DateTime feb = leap.AddMonths(1);
    EXPECT_EQ(feb.Year(), 2024);
    EXPECT_EQ(feb.Month(), 2);
    EXPECT_EQ(feb.Day(), 29);
    EXPECT_EQ(feb.Hour(), 7);
    EXPECT_EQ(feb.Second(), 9);
    EXPECT_EQ(DateTime::FromCivil(2024, 12, 15).AddMonths(1), DateTime::FromCivil(2025, 1, 15));
    // Tick 0 is the start of the year 1, so Unix times need kUnixEpochTicks added.
    EXPECT_EQ(DateTime::FromCivil(1, 1, 1).ticks, 0);
    EXPECT_EQ(DateTime::FromCivil(1970, 1, 1).ticks, farsail::kUnixEpochTicks);
    EXPECT_EQ(DateTime::FromCivil(2024, 5, 13).DayOfWeek(), 1);  // Monday
    EXPECT_EQ(DateTime::FromCivil(1970, 1, 1).DayOfWeek(), 4);   // Thursday
    // 2000 is divisible by 400 and so a leap year; 29 February exists and the next day is in
    // March.
    EXPECT_EQ(DateTime::FromCivil(2000, 2, 29).AddDays(1).Month(), 3);
}

}  // namespace
