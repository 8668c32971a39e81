#include "platform/engine/DeviceClock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace farsail::engine {
namespace {

constexpr int64_t kNoFake = INT64_MIN;
std::atomic<int64_t> g_fakeNowMs{kNoFake};
std::atomic<int64_t> g_fakeOffset{kNoFake};

}  // namespace

int64_t DeviceClock::NowUnixMs() {
    int64_t fake = g_fakeNowMs.load();
    if (fake != kNoFake) {
        return fake;
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int32_t DeviceClock::LocalOffsetSeconds(int64_t unixSeconds) {
    int64_t fake = g_fakeOffset.load();
    if (fake != kNoFake) {
        return static_cast<int32_t>(fake);
    }
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int32_t>(local.tm_gmtoff);
}

void DeviceClock::SetFakeNowMs(std::optional<int64_t> nowMs) { g_fakeNowMs.store(nowMs.value_or(kNoFake)); }
void DeviceClock::AdvanceFakeMs(int64_t deltaMs) {
    int64_t cur = g_fakeNowMs.load();
    if (cur != kNoFake) {
        g_fakeNowMs.store(cur + deltaMs);
    }
}
void DeviceClock::SetFakeLocalOffset(std::optional<int32_t> offsetSeconds) {
    g_fakeOffset.store(offsetSeconds ? *offsetSeconds : kNoFake);
}

}  // namespace farsail::engine
