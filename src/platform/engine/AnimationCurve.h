#pragma once
// A keyframed curve evaluated at a progress value (snap and ease curves of widgets).
// Between two keys the value follows the cubic Hermite blend of their values with the
// first key's out tangent and the second key's in tangent, tangents given as value per
// unit of time; before the first key and after the last the end values hold; an
// infinite tangent holds the earlier key's value over its segment. No keys give 0.
// The default curve is linear from (0, 0) to (1, 1).
#include <algorithm>
#include <cmath>
#include <vector>

namespace farsail::engine {

// The evaluation above over any key list ordered by time whose keys carry `time`,
// `value`, `inTangent` and `outTangent` (the stored curves of the game use their own key
// record). Inline: animation runners evaluate several curves a frame.
template <typename Key>
inline float EvaluateKeys(const std::vector<Key>& keys, float time) {
    if (keys.empty()) {
        return 0;
    }
    if (!(time > keys.front().time)) {
        // Before the first key, or a time that is not a number.
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Key& key) { return t < key.time; });
    const Key& a = *(after - 1);
    const Key& b = *after;
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) {
        return a.value;
    }
    const float span = b.time - a.time;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    // Linear from (0, 0) to (1, 1).
    AnimationCurve();
    // Keys are sorted by time.
    explicit AnimationCurve(std::vector<CurveKey> keys);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

    float Evaluate(float time) const;
    const std::vector<CurveKey>& Keys() const { return m_keys; }

private:
    std::vector<CurveKey> m_keys;
};

}  // namespace farsail::engine
