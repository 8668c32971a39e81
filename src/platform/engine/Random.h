#pragma once
// Seedable uniform random source; the engine owns one (Engine::Random) and tests seed it.
#include <cstdint>

#include "platform/engine/Math.h"

namespace farsail::engine {

class RandomSource {
public:
    // The same seed gives the same sequence on every platform.
    explicit RandomSource(uint64_t seed = 0x5eed) { Seed(seed); }
    // Restarts the sequence of that seed.
    void Seed(uint64_t seed);
    // Integer in [min, max); min when max <= min.
    int Range(int min, int max);
    // Float in [min, max], both ends included.
    float Range(float min, float max);
    // Float in [0, 1].
    float Value();
    // Uniform point inside the unit circle.
    Vec2 InsideUnitCircle();

private:
    uint64_t Next();
    uint64_t m_state[2] = {};
};

}  // namespace farsail::engine
