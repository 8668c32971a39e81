/*
 * Keeps keys sorted by time, because EvaluateKeys binary-searches them and reads its end values
 * from the first and last.
 */
#include "platform/engine/AnimationCurve.h"

#include <algorithm>

namespace farsail::engine {

AnimationCurve::AnimationCurve() : AnimationCurve(Linear(0, 0, 1, 1)) {}

AnimationCurve::AnimationCurve(std::vector<CurveKey> keys) : m_keys(std::move(keys)) {
    std::stable_sort(m_keys.begin(), m_keys.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    const float span = timeEnd - timeStart;
    // Keys at one time would divide by zero, so their slope is 0; (0, 0) to (2, 1) gives 0.5.
    const float slope = span == 0 ? 0 : (valueEnd - valueStart) / span;
    return AnimationCurve({{timeStart, valueStart, 0, slope}, {timeEnd, valueEnd, slope, 0}});
}

float AnimationCurve::Evaluate(float time) const {
    return EvaluateKeys(m_keys, time);
}

}  // namespace farsail::engine
