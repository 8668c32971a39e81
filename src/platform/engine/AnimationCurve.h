#pragma once
// A keyframed curve evaluated at a progress value (snap and ease curves of widgets).
// Between two keys the value follows the cubic Hermite blend of their values with the
// first key's out tangent and the second key's in tangent, tangents given as value per
// unit of time; before the first key and after the last the end values hold; an
// infinite tangent holds the earlier key's value over its segment. No keys give 0.
// The default curve is linear from (0, 0) to (1, 1).
#include <vector>

namespace farsail::engine {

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
