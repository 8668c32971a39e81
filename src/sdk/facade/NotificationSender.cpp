/*
 * Computes when a notification is due by adding its delays to the device's current local time, and
 * logs the result before returning it.
 */
#include "sdk/facade/NotificationSender.h"

#include "platform/base/NumberFormat.h"
#include "platform/base/Result.h"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/Log.h"

farsail::DateTime NotificationSender::GetNotificationTime(const NotificationInfo& info) {
    using farsail::engine::DeviceClock;
    const int64_t utcSeconds = DeviceClock::NowUnixSeconds();
    farsail::DateTime at = farsail::DateTime::FromUnixSeconds(utcSeconds)
                               .AddSeconds(DeviceClock::LocalOffsetSeconds(utcSeconds));
    // Minutes widen to 64 bits first, so multiplying by 60 cannot overflow int32.
    at = at.AddDays(info.day).AddHours(info.hour).AddSeconds(int64_t{info.minute} * 60 + info.second);
    // Hours 0 and 12 both show as 12, while 15 shows as 3.
    const int hour12 = at.Hour() % 12 == 0 ? 12 : at.Hour() % 12;
    farsail::engine::Log::Error("新增一条通知,触发时间在" + farsail::Format(int32_t{at.Day()}, "D2") + "." +
                                farsail::Format(int32_t{hour12}, "D2") + ":" +
                                farsail::Format(int32_t{at.Minute()}, "D2") + ":" +
                                farsail::Format(int32_t{at.Second()}, "D2") + ".000");
    return at;
}
