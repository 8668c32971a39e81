/*
 * Supplies the system-backed default clock: MakeDefault hands out a SystemClock, which reads Unix
 * milliseconds from the system clock and takes the zone offset, daylight saving included, from
 * localtime_r.
 */
#include "platform/engine/DeviceClock.h"

#include <chrono>
#include <ctime>

namespace farsail::engine {

std::shared_ptr<DeviceClock> DeviceClock::MakeDefault() {
    return std::make_shared<SystemClock>();
}

int64_t SystemClock::UnixMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int32_t SystemClock::OffsetSeconds(int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int32_t>(local.tm_gmtoff);
}

}  // namespace farsail::engine
