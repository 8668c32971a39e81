#pragma once
// The device's wall clock and time zone, a platform service (platform/base/PlatformService.h).
// The game reads time only through the static readers below, which ask the installed
// clock; the default is the system clock, and tests install a pinned one.
#include <cstdint>
#include <memory>

#include "platform/base/PlatformService.h"

namespace farsail::engine {

class DeviceClock {
public:
    virtual ~DeviceClock() = default;
    // Milliseconds since the Unix epoch, UTC.
    virtual int64_t UnixMs() = 0;
    // Offset of local time from UTC, in seconds, at the given UTC instant.
    virtual int32_t OffsetSeconds(int64_t unixSeconds) = 0;

    // The default service: the system clock and the system's time zone.
    static std::shared_ptr<DeviceClock> MakeDefault();

    // The installed clock, read now.
    static int64_t NowUnixMs() { return PlatformService<DeviceClock>::Get().UnixMs(); }
    static int64_t NowUnixSeconds() { return NowUnixMs() / 1000; }
    static int32_t LocalOffsetSeconds(int64_t unixSeconds) {
        return PlatformService<DeviceClock>::Get().OffsetSeconds(unixSeconds);
    }
};

// The system clock and time zone.
class SystemClock final : public DeviceClock {
public:
    int64_t UnixMs() override;
    int32_t OffsetSeconds(int64_t unixSeconds) override;
};

}  // namespace farsail::engine
