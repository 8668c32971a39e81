#pragma once
// Local-notification entry points for the script assembly. No notification is ever
// scheduled in this build; GetNotificationTime computes the firing time of one.
#include <cstdint>
#include <string>

#include "boot/SingleMono2.h"
#include "platform/base/DateTime.h"

// One local notification: texts, the delay from now, the icons.
struct NotificationInfo {
    std::string title;
    std::string text;
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    std::string smallIcon;
    std::string largeIcon;
};

class WinNotificationSender : public SingleMono2<WinNotificationSender> {
public:
    void SendNotification(const std::string& title, const std::string& text, int32_t day, int32_t hour,
                          int32_t minute, int32_t second, const std::string& smallIconId,
                          const std::string& largeIconId) {}
    void AppOnFocus() {}
};

class NotificationSender : public WinNotificationSender {
public:
    static inline std::string default_largeIcon = "default_icon";
    static inline std::string default_smallIcon = "small_icon";

    void SendLocalNotify(const std::string& title, const std::string& text, int32_t day, int32_t hour,
                         int32_t minute, int32_t second) {}
    // The device's local time now without its fraction of a second, plus the delays;
    // written to the error log as "新增一条通知,触发时间在dd.hh:mm:ss.000" (12-hour hour).
    static farsail::DateTime GetNotificationTime(const NotificationInfo& info);
};
