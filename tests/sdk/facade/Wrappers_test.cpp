// The analytics, push and local-notification entry points.
#include <limits>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "boot/Config.h"
#include "common/EngineFixture.h"
#include "common/FakeClock.h"
#include "sdk/facade/Attribution.h"
#include "sdk/facade/NotificationSender.h"
#include "sdk/facade/PushServiceMono.h"

namespace {

using farsail::engine::LogLevel;

class Wrappers : public farsail::testing::EngineFixture {};

TEST_F(Wrappers, EveryEntryPointReturnsWithoutEffectWhateverItsArguments) {
    const int32_t odd[] = {0, -1, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()};
    const std::string texts[] = {"", "9.99", std::string("\0x", 2), "非常长的文本"};
    NotificationSender* local = Make("notifications")->AddComponent<NotificationSender>();
    const size_t objectsBefore = engine.LiveObjectCount();
    for (int32_t n : odd) {
        for (const std::string& t : texts) {
            AttributionSdk::Instance().PurchaseEvent(t, n, t, t, n);
            AttributionSdk::Instance().LevelEvent(n);
            AttributionSdk::Instance().LoginEvent(t);
            EXPECT_FALSE(PushServiceMono::Init());
            PushServiceMono::RemoveUserId();
            PushServiceMono::SendTag(t, t);
            PushServiceMono::SendTags({{t, t}, {"k", "v"}});
            PushServiceMono::getDeviceState();
            local->SendLocalNotify(t, t, n, n, n, n);
        }
    }
    EXPECT_FALSE(AttributionSdk::_isInitialized);
    EXPECT_EQ(engine.LiveObjectCount(), objectsBefore);
    EXPECT_TRUE(log.Lines().empty());

    // The scene-component senders live on the shared object and also do nothing.
    WinNotificationSender& sender = WinNotificationSender::Instance();
    sender.SendNotification("t", "x", -3, 99, -1, 61, "", "");
    sender.AppOnFocus();
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Wrappers, SetUserIdIsAStepThatCompletesAtOnce) {
    auto* host = Make("host")->AddComponent<farsail::engine::Behaviour>();
    auto handle = host->StartRoutine(PushServiceMono::SetUserId("u-1"));
    EXPECT_FALSE(engine.RoutineRunning(handle));
}

TEST_F(Wrappers, TheAttributionHostSetsTheTargetFrameRateWhenCreated) {
    engine.SetTargetFrameRate(-1);
    AttributionObjectMono::Instance();
    EXPECT_EQ(engine.Time().targetFrameRate, Config::Frame());
    EXPECT_EQ(Config::Frame(), 60);
}

TEST_F(Wrappers, TheNotificationTimeIsLocalNowWithoutItsFractionPlusTheDelays) {
    // 2026-03-14 03:25:07.871 UTC; local time 8 hours ahead: 11:25:07.
    const int64_t nowMs = 1773458707871;
    farsail::testing::FakeClock clock(nowMs, 8 * 3600);
    struct Row {
        int day, hour, minute, second;
        farsail::DateTime expected;
        std::string line;
    };
    const Row rows[] = {
        {0, 0, 0, 0, farsail::DateTime::FromCivil(2026, 3, 14, 11, 25, 7), "14.11:25:07.000"},
        {0, 1, 0, 0, farsail::DateTime::FromCivil(2026, 3, 14, 12, 25, 7), "14.12:25:07.000"},
        {0, 2, 40, 0, farsail::DateTime::FromCivil(2026, 3, 14, 14, 5, 7), "14.02:05:07.000"},
        {1, 12, 34, 53, farsail::DateTime::FromCivil(2026, 3, 16, 0, 0, 0), "16.12:00:00.000"},
        {18, 0, 0, 0, farsail::DateTime::FromCivil(2026, 4, 1, 11, 25, 7), "01.11:25:07.000"},
    };
    for (const Row& row : rows) {
        log.Clear();
        NotificationInfo info;
        info.day = row.day;
        info.hour = row.hour;
        info.minute = row.minute;
        info.second = row.second;
        farsail::DateTime at = NotificationSender::GetNotificationTime(info);
        EXPECT_EQ(at, row.expected) << row.line;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "新增一条通知,触发时间在" + row.line)) << row.line;
    }
    EXPECT_EQ(NotificationSender::default_largeIcon, "default_icon");
    EXPECT_EQ(NotificationSender::default_smallIcon, "small_icon");
}

}  // namespace
