/*
 * Checks the static time helpers against a clock that moves only when a test moves it, so every
 * expected second and text can be worked out by hand. The readings combine that clock, its zone
 * offset in seconds and the shared TimeTool::DiffToSer. Comparisons, countdown texts and a cache's
 * expiry are then tested at their exact boundaries.
 */
#include "util/TimeTool.h"

#include <gtest/gtest.h>

#include "common/FakeClock.h"
#include "util/GameTime.h"

using farsail::DateTime;
using farsail::kTicksPerMillisecond;
using farsail::testing::FakeClock;

namespace {

class TimeToolTest : public ::testing::Test {
protected:
    // DiffToSer is static and outlives the test object, so an offset left by one test would shift
    // the server clock in the next.
    void SetUp() override { TimeTool::DiffToSer = 0; }
    void TearDown() override { TimeTool::DiffToSer = 0; }
};

TEST_F(TimeToolTest, ServerClockAddsTheOffsetAndTheDeviceSecondRoundsHalfToEven) {
    FakeClock clock(1700000000500, 8 * 3600);
    EXPECT_EQ(TimeTool::SerNowUtcTimeInt(), 1700000000);
    EXPECT_EQ(TimeTool::GetUtcTimeInt(), 1700000000);  // .5 to the even neighbour
    EXPECT_EQ(TimeTool::SerNowTimeInt(), 1700000000 + 8 * 3600);

    // The .5 above also fits plain truncation and this one also fits rounding half up; only the
    // two together pin rounding half to even.
    clock.SetMs(1700000001500);
    EXPECT_EQ(TimeTool::GetUtcTimeInt(), 1700000002);
    clock.SetMs(1700000001499);
    EXPECT_EQ(TimeTool::GetUtcTimeInt(), 1700000001);

    // The offset moves the server readings alone: 1700000001.499 plus 30 gives 1700000031, and
    // SerUtcTime keeps the 499 ms.
    TimeTool::DiffToSer = 30;
    EXPECT_EQ(TimeTool::SerNowUtcTimeInt(), 1700000031);
    EXPECT_EQ(TimeTool::SerNowTimeInt(), 1700000031 + 8 * 3600);
    EXPECT_EQ(TimeTool::GetUtcTimeInt(), 1700000001);
    EXPECT_EQ(TimeTool::SerUtcTime(), DateTime::FromUnixMs(1700000031499));
}

TEST_F(TimeToolTest, TestsAndDifferences) {
    FakeClock clock(1700000000000);
    EXPECT_TRUE(TimeTool::isEnd(1700000000));
    EXPECT_FALSE(TimeTool::isEnd(1700000001));

    // The range is half-open: its begin is inside, its end is outside.
    EXPECT_TRUE(TimeTool::isInTime(DateTime::FromUnixSeconds(10), 10, 11));
    EXPECT_FALSE(TimeTool::isInTime(DateTime::FromUnixSeconds(11), 10, 11));
    EXPECT_FALSE(TimeTool::isInTime(DateTime::FromUnixSeconds(-5), 0, 100));  // before 1970
    EXPECT_TRUE(TimeTool::isInTime(DateTime::FromUnixSeconds(3'000'000'000LL), 0, 4'000'000'000u));

    EXPECT_EQ(TimeTool::DisEndTime(100, 40), -60);
    EXPECT_EQ(TimeTool::DayEndTime(0, 86399), 0);
    // Whole days are cut toward zero, so -86401 s gives -1 and not -2.
    EXPECT_EQ(TimeTool::DayEndTime(0, -86401), -1);
    EXPECT_EQ(TimeTool::DayEndTime(0, 2 * 86400), 2);
}

TEST_F(TimeToolTest, SecondCountTexts) {
    struct Case {
        int64_t seconds;
        TimeUnitEnum unit;
        const char* text;
    } cases[] = {
        {3725, TimeUnitEnum::Default, "01:02:05"},
        {0, TimeUnitEnum::Default, "00:00:00"},
        {90061, TimeUnitEnum::Default, "1天01:01:01"},
        {86400, TimeUnitEnum::Default, "1天00:00:00"},
        {59, TimeUnitEnum::Sec, ""},
        {-61, TimeUnitEnum::Default, "00:-01:-01"},
    };
    // 90061 is 86400 + 3600 + 60 + 1. A negative count keeps its sign on each part: -61 splits
    // into 0 h, -1 min and -1 s.
    for (const auto& c : cases) {
        EXPECT_EQ(TimeTool::CutTimeSecond(c.seconds, c.unit), c.text) << c.seconds;
    }
    EXPECT_EQ(TimeTool::GetBeforeZero(9), "0");
    EXPECT_EQ(TimeTool::GetBeforeZero(10), "");
}

TEST_F(TimeToolTest, TimeLeftTextsByUnit) {
    FakeClock clock(1700000000000);
    const DateTime now = DateTime::FromUnixSeconds(1700000000);
    const DateTime end = now.AddSeconds(2 * 86400 + 3 * 3600 + 4 * 60 + 5);
    struct Case {
        TimeUnitEnum unit;
        const char* text;
    } cases[] = {
        {TimeUnitEnum::Default, "2天03:04:05"}, {TimeUnitEnum::Sec, "05"},
        {TimeUnitEnum::Min, "04:05"},           {TimeUnitEnum::Hour, "03:04:05"},
        {TimeUnitEnum::Day, "03:04:05"},        {TimeUnitEnum::Year, "03:04:05"},
    };
    // Min drops the 3 hours instead of folding them into the minutes, and only Default shows the
    // days.
    for (const auto& c : cases) {
        EXPECT_EQ(TimeTool::CutTimeNowToEnd(end, c.unit), c.text) << static_cast<int>(c.unit);
    }
    EXPECT_EQ(TimeTool::CutTimeNowToEnd(now), "0");
    EXPECT_EQ(TimeTool::CutTimeNowToEnd(now.AddTicks(1500 * kTicksPerMillisecond)), "00:00:01");
    EXPECT_EQ(TimeTool::CutTimeNowToEnd(now.AddTicks(1500 * kTicksPerMillisecond), TimeUnitEnum::Sec), "01");
    // Half a second left still gives a full clock text; the bare "0" means that the end is
    // reached.
    EXPECT_EQ(TimeTool::CutTimeNowToEnd(now.AddTicks(500 * kTicksPerMillisecond)), "00:00:00");

    // Count-up: time since begin while the end has not passed.
    EXPECT_EQ(TimeTool::CutTimeNowToBegin(now.AddSeconds(-3725), now.AddSeconds(1)), "01:02:05");
    EXPECT_EQ(TimeTool::CutTimeNowToBegin(now.AddSeconds(-3725), now), "0");
}

TEST_F(TimeToolTest, ExpireCacheIsStaleUntilSetThenForItsSpan) {
    FakeClock clock(1700000000000, 3600);
    ExpireCache cache;
    EXPECT_TRUE(cache.IsExpire());
    cache.SetExpireTime(600);
    EXPECT_EQ(cache.ExpireTime, 1700000000 + 3600 + 600);
    // One millisecond short, the clock still reads second 599 of the span; the next one makes it
    // equal ExpireTime, which already counts as expired.
    clock.AdvanceMs(599'999);
    EXPECT_FALSE(cache.IsExpire());
    clock.AdvanceMs(1);
    EXPECT_TRUE(cache.IsExpire());
}

}  // namespace
