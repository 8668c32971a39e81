#pragma once
// Pins the device clock and time zone for one test (a pinned clock installed as the
// device clock service); the system clock is back afterwards.
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/base/PlatformService.h"
#include "platform/engine/DeviceClock.h"

namespace farsail::testing {

// Seconds in an hour, and the Unix second that tests of timed records pin the clock to.
inline constexpr int64_t kHour = 3600;
inline constexpr int64_t kNow = 1700000000;

// A clock that reads what it was set to. Readable from any thread.
class PinnedClock final : public engine::DeviceClock {
public:
    PinnedClock(int64_t unixMs, int32_t offsetSeconds) : nowMs(unixMs), offset(offsetSeconds) {}
    int64_t UnixMs() override { return nowMs.load(); }
    int32_t OffsetSeconds(int64_t) override { return offset.load(); }

    std::atomic<int64_t> nowMs;
    std::atomic<int32_t> offset;
};

class FakeClock {
public:
    explicit FakeClock(int64_t unixMs, int32_t localOffsetSeconds = 8 * 3600)
        : m_scope(std::make_shared<PinnedClock>(unixMs, localOffsetSeconds)) {}
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void AdvanceMs(int64_t ms) { m_scope->nowMs += ms; }
    void SetMs(int64_t ms) { m_scope->nowMs = ms; }
    void SetOffset(int32_t seconds) { m_scope->offset = seconds; }

private:
    PlatformServiceScope<engine::DeviceClock, PinnedClock> m_scope;
};

}  // namespace farsail::testing
