#pragma once
// CurveAsset: one keyframed curve of a curve set, stored as six parallel arrays
// (key times, values, in and out tangents, in and out weights) plus `range` (the
// amplitude callers multiply by or add) and `time` (kept, not read).
//
// Evaluation (AnimationCurve): no keys give 0, one key its value; before the first
// and after the last key the end values hold; between keys k and k+1 the cubic
// Hermite blend of their values with the out-tangent of k and the in-tangent of
// k+1 (weights never change the result); an infinite tangent on either side makes
// the segment hold the value of key k. The key is found by binary search.
//
// The key sequence and the evaluable curve are built on first use and cached;
// later changes to the arrays do not change evaluation. Main thread only.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/AnimationCurve.h"

namespace farsail::asset {
class Writer;
class Node;
}  // namespace farsail::asset

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    float inWeight = 0;
    float outWeight = 0;
    bool weighted = false;  // always off for keys built from the stored arrays
};

using KeySequence = std::vector<Keyframe>;

class AnimationCurve {
public:
    AnimationCurve() = default;
    // The keys must be ordered by time (the stored curves are).
    explicit AnimationCurve(std::shared_ptr<const KeySequence> keys);

    inline float Evaluate(float t) const;
    // The key list handed out by this curve (the same object on every call); null without keys.
    const std::shared_ptr<const KeySequence>& keys() const { return m_keys; }

private:
    std::shared_ptr<const KeySequence> m_keys;
};

// Inline: the runners and the trigger kinds evaluate up to four curves per frame.
inline float AnimationCurve::Evaluate(float t) const {
    return m_keys ? farsail::engine::EvaluateKeys(*m_keys, t) : 0.0f;
}

class CurveAsset {
public:
    std::vector<float> times;
    std::vector<float> values;
    std::vector<float> inTangents;
    std::vector<float> outTangents;
    std::vector<float> inWeights;
    std::vector<float> outWeights;
    float range = 0;
    float time = 0;

    // The key sequence (built from the arrays on first use); null when there are no times.
    std::shared_ptr<const KeySequence> keys();
    // Stores the sequence and rebuilds the six arrays from it.
    void set_keys(std::shared_ptr<const KeySequence> value);
    // The evaluable curve (built from keys() on first use; empty without keys).
    const std::shared_ptr<const AnimationCurve>& Curve();
    // Stores the curve and writes keys() from its keys.
    void set_Curve(std::shared_ptr<const AnimationCurve> value);
    float Range() const { return range; }
    // A new curve with this curve's key sequence, evaluable curve and range; `time` is not copied.
    std::shared_ptr<CurveAsset> Copy();

    // Stored form: [times, values, inTangents, outTangents, inWeights, outWeights, range, time].
    void PackAsset(farsail::asset::Writer& w) const;
    // Throws farsail::asset::DecodeError naming the field; the six arrays must be of one length.
    void UnpackAsset(const farsail::asset::Node& n);

private:
    std::shared_ptr<const KeySequence> _keys;
    std::shared_ptr<const AnimationCurve> _curve;
    bool _keysBuilt = false;
};
