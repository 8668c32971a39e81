/*
 * Produces repeatable pseudo-random numbers: the same seed and the same order of calls give the
 * same results.
 */
#include "platform/engine/Random.h"

#include <cmath>

namespace farsail::engine {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
}  // namespace

void RandomSource::Seed(uint64_t seed) {
    // Each call advances seed, so the two words differ and cannot both be zero, a state xorshift
    // never leaves.
    m_state[0] = SplitMix(seed);
    m_state[1] = SplitMix(seed);
}

// xorshift128+
uint64_t RandomSource::Next() {
    uint64_t s1 = m_state[0];
    const uint64_t s0 = m_state[1];
    m_state[0] = s0;
    s1 ^= s1 << 23;
    m_state[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return m_state[1] + s0;
}

int RandomSource::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // Widened to 64 bits so that max - min cannot overflow. Range(3, 7) has span 4 and yields 3 to
    // 6.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

float RandomSource::Value() {
    // 24 random bits over 2^24 - 1 reach both 0 and 1.
    return static_cast<float>(Next() >> 40) / 16777215.0f;
}

float RandomSource::Range(float min, float max) {
    return min + (max - min) * Value();
}

Vec2 RandomSource::InsideUnitCircle() {
    float angle = Value() * 2.0f * kPi;
    // The square root spreads points evenly by area: a quarter of them fall within radius 0.5.
    float radius = std::sqrt(Value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

}  // namespace farsail::engine
