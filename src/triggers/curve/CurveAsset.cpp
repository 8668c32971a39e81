/*
 * Converts a curve between its stored float arrays, a key sequence and an evaluable curve. Data
 * flows from the arrays through keys() to Curve(), each result being cached, and set_Curve and
 * set_keys send it back into the arrays. Loading replaces the arrays and drops both caches, so the
 * next use builds from the new data.
 */
#include "triggers/curve/CurveAsset.h"

#include <algorithm>
#include <cmath>

#include "platform/base/AssetCodec.h"

AnimationCurve::AnimationCurve(std::shared_ptr<const KeySequence> keys) : m_keys(std::move(keys)) {
    // An empty sequence becomes null, so Evaluate needs just a pointer test to give 0 for a curve
    // without keys.
    if (m_keys && m_keys->empty()) {
        m_keys.reset();
    }
}

std::shared_ptr<const KeySequence> CurveAsset::keys() {
    if (!_keysBuilt) {
        // The flag, not _keys, marks the work as done, because null is a valid result when there
        // are no times.
        _keysBuilt = true;
        if (!times.empty()) {
            auto built = std::make_shared<KeySequence>();
            built->reserve(times.size());
            for (size_t i = 0; i < times.size(); ++i) {
                // The times decide the key count and a shorter list is padded with 0: with three
                // times and two values, the third key has the value 0.
                auto at = [i](const std::vector<float>& list) { return i < list.size() ? list[i] : 0.0f; };
                built->push_back(Keyframe{times[i], at(values), at(inTangents), at(outTangents),
                                          at(inWeights), at(outWeights), false});
            }
            _keys = std::move(built);
        }
    }
    return _keys;
}

// Leaves _curve untouched: set_Curve assigns it beforehand and Copy afterwards. A null sequence
// empties the arrays.
void CurveAsset::set_keys(std::shared_ptr<const KeySequence> value) {
    _keys = std::move(value);
    _keysBuilt = true;
    times.clear();
    values.clear();
    inTangents.clear();
    outTangents.clear();
    inWeights.clear();
    outWeights.clear();
    if (!_keys) {
        return;
    }
    for (const Keyframe& key : *_keys) {
        times.push_back(key.time);
        values.push_back(key.value);
        inTangents.push_back(key.inTangent);
        outTangents.push_back(key.outTangent);
        inWeights.push_back(key.inWeight);
        outWeights.push_back(key.outWeight);
    }
}

const std::shared_ptr<const AnimationCurve>& CurveAsset::Curve() {
    if (!_curve) {
        _curve = std::make_shared<const AnimationCurve>(keys());
    }
    return _curve;
}

void CurveAsset::set_Curve(std::shared_ptr<const AnimationCurve> value) {
    _curve = std::move(value);
    set_keys(_curve ? _curve->keys() : nullptr);
}

std::shared_ptr<CurveAsset> CurveAsset::Copy() {
    auto copy = std::make_shared<CurveAsset>();
    // The copy's arrays are rebuilt from the cached keys, so array edits made after the keys were
    // built are not carried over. The key sequence and curve are const and can therefore be
    // shared.
    copy->set_keys(keys());
    copy->_curve = Curve();
    copy->range = range;
    return copy;
}

namespace {

constexpr size_t kFieldCount = 8;

void PackFloats(farsail::asset::Writer& w, const std::vector<float>& list) {
    w.Array(list.size());
    for (float v : list) {
        w.Float(v);
    }
}

std::vector<float> UnpackFloats(const farsail::asset::Node& n) {
    std::vector<float> out;
    const size_t size = n.ArraySize();
    out.reserve(size);
    for (size_t i = 0; i < size; ++i) {
        out.push_back(n.At(i).Float());
    }
    return out;
}

}  // namespace

void CurveAsset::PackAsset(farsail::asset::Writer& w) const {
    w.Array(kFieldCount);
    PackFloats(w, times);
    PackFloats(w, values);
    PackFloats(w, inTangents);
    PackFloats(w, outTangents);
    PackFloats(w, inWeights);
    PackFloats(w, outWeights);
    w.Float(range);
    w.Float(time);
}

void CurveAsset::UnpackAsset(const farsail::asset::Node& n) {
    n.ExpectFields(kFieldCount);
    times = UnpackFloats(n.Field(0, "times"));
    values = UnpackFloats(n.Field(1, "values"));
    inTangents = UnpackFloats(n.Field(2, "inTangents"));
    outTangents = UnpackFloats(n.Field(3, "outTangents"));
    inWeights = UnpackFloats(n.Field(4, "inWeights"));
    outWeights = UnpackFloats(n.Field(5, "outWeights"));
    // Keys are joined by index across the six arrays, so a length mismatch is refused here rather
    // than padded as keys() would do.
    for (const auto* list : {&values, &inTangents, &outTangents, &inWeights, &outWeights}) {
        if (list->size() != times.size()) {
            throw farsail::asset::DecodeError(n.Context() + ": key arrays of different lengths");
        }
    }
    for (size_t i = 1; i < times.size(); ++i) {
        // The negated test refuses equal times and also NaN, for which every comparison is false.
        // The times 0, 0.5, 0.5 fail at the third key; the binary search in evaluation relies on
        // ordered keys.
        if (!(times[i] > times[i - 1])) {
            throw farsail::asset::DecodeError(n.Context() + ": key times not rising");
        }
    }
    range = n.Field(6, "range").Float();
    time = n.Field(7, "time").Float();
    // Without this reset, an object that had been evaluated before would go on using its earlier
    // curve.
    _keys.reset();
    _curve.reset();
    _keysBuilt = false;
}
