#pragma once
// The device's wall clock and time zone. Tests pin both; the game reads time only here.
#include <cstdint>
#include <optional>

namespace farsail::engine {

class DeviceClock {
public:
    // Milliseconds since the Unix epoch, UTC.
    static int64_t NowUnixMs();
    static int64_t NowUnixSeconds() { return NowUnixMs() / 1000; }

    // Offset of local time from UTC, in seconds, at the given UTC instant.
    static int32_t LocalOffsetSeconds(int64_t unixSeconds);

    // Test seams: a pinned clock and a fixed time zone; nullopt returns to the real ones.
    static void SetFakeNowMs(std::optional<int64_t> nowMs);
    static void AdvanceFakeMs(int64_t deltaMs);
    static void SetFakeLocalOffset(std::optional<int32_t> offsetSeconds);
};

}  // namespace farsail::engine
