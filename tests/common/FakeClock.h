#pragma once
// Pins the device clock and time zone for one test; restores the real ones after.
#include <cstdint>

#include "platform/engine/DeviceClock.h"

namespace farsail::testing {

class FakeClock {
public:
    explicit FakeClock(int64_t unixMs, int32_t localOffsetSeconds = 8 * 3600) {
        engine::DeviceClock::SetFakeNowMs(unixMs);
        engine::DeviceClock::SetFakeLocalOffset(localOffsetSeconds);
    }
    ~FakeClock() {
        engine::DeviceClock::SetFakeNowMs(std::nullopt);
        engine::DeviceClock::SetFakeLocalOffset(std::nullopt);
    }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void AdvanceMs(int64_t ms) { engine::DeviceClock::AdvanceFakeMs(ms); }
    void SetMs(int64_t ms) { engine::DeviceClock::SetFakeNowMs(ms); }
    void SetOffset(int32_t seconds) { engine::DeviceClock::SetFakeLocalOffset(seconds); }
};

}  // namespace farsail::testing
