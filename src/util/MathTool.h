#pragma once
// MathTool and VecTool: small numeric and geometric helpers (rounding with a chosen
// threshold, factorial and triangular sums, screen-shape factors, distinct random
// numbers, range labels, the angle of a direction, two searches in sorted lists, the
// placement of an object on the turning world); and the point and rectangle records
// the build-time assets store in place of the engine's vectors, with a cached engine
// value.
//
// Screen-shape factors read the current engine's screen size (w x h pixels, as float)
// and are measured against the design shape 1334 x 750, linear up to 1624 x 750.
// All float arithmetic is single precision, evaluated left to right as written.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Result.h"
#include "platform/engine/Math.h"

namespace farsail::asset {
class Writer;
class Node;
}  // namespace farsail::asset

namespace farsail::engine {
class Transform;
namespace ui {
class RectTransform;
}
}  // namespace farsail::engine

class MathTool {
public:
    // f written in general format (7 significant digits), integer part plus 1 when the
    // fraction after the point is strictly above middlef. The integer part is the one
    // written before the point, so RoundToInt(-2.7, 0.5) is -1. Values written with an
    // exponent (below 1e-4 or from 1e7 on) use the truncated value and its fraction.
    static int32_t RoundToInt(float f, float middlef);
    // n x (n-1) x ... x 2, 1 below 2; 32-bit wrapping.
    static int32_t Fact(int32_t n);
    // 1 + 2 + ... + n, 0 below 1; 32-bit wrapping.
    static int32_t SumAdd(int32_t n);
    // n on the design shape, 1 on 1624 x 750.
    static float Scaling(float n);
    // 0 on the design shape, modify on 1624 x 750.
    static float GetScreenScale(float modify);
    // Number distinct values drawn uniformly from minNum..maxNum, in drawing order. More
    // numbers than the range holds (or a negative count) fail as a caller error.
    [[nodiscard]] static farsail::Result<std::vector<int32_t>> GetRandomArray(int32_t Number, int32_t minNum,
                                                                              int32_t maxNum);
    // Range labels "start～end" of cur numbers each from min to max; callback(i) (1-based)
    // gives a format text with {0} for the label. n counts (max - min) / cur, rounded up.
    // Precondition: cur > 0.
    static std::vector<std::string> GetCutDesc(int32_t cur, int32_t max, int32_t min,
                                               const std::function<std::string(int32_t)>& callback = nullptr);
    // Direction of from_ - to_ in the x-y plane, degrees -180..180; NaN for equal points.
    static float angle_360(farsail::engine::Vec3 from_, farsail::engine::Vec3 to_);
    // Search in ascending students between left and right whose bounds move by one per
    // step; -1 when key is absent. Precondition: bounds inside the list.
    static int32_t dgGetEFF(const std::vector<int32_t>& students, int32_t left, int32_t right, int32_t key);
    // The element nearest value; on a tie the lower one. Precondition: arr non-empty, ascending.
    static int64_t binarySearch(const std::vector<int64_t>& arr, int64_t value);

    // Screen size of the current engine, as float.
    static float ScreenWidth();
    static float ScreenHeight();
};

class VecTool {
public:
    // Local position (pos.x, 0, pos.z) and a turn of pos.y degrees about x: the y of a
    // position on the turning world carries its angle around the world's axis.
    static void ChangeSceneTranPos(farsail::engine::Transform& item, farsail::engine::Vec3 pos);
    // The anchored position item would need, under parent, to sit at its current local position.
    static farsail::engine::Vec2 GetAnchoredPositionByLocalPosition(
        const farsail::engine::ui::RectTransform& item, const farsail::engine::ui::RectTransform& parent);
};

// ---------------------------------------------------------------- stored vector records
// Members are stored in declaration order (x, y[, z[, a]][, _vecStr]) as one record of
// the build-time assets (PackAsset / UnpackAsset, platform/base/AssetCodec.h); the cache `_vec`
// is not stored and is zero after reading. `vec()` rebuilds a zero cache from non-zero
// stored members first.

class Vector2Asset {
public:
    Vector2Asset() = default;
    Vector2Asset(float x_, float y_) : x(x_), y(y_), _vec(x_, y_) {}
    explicit Vector2Asset(farsail::engine::Vec2 pos) : Vector2Asset(pos.x, pos.y) {}

    farsail::engine::Vec2 vec();
    void set_vec(farsail::engine::Vec2 value);

    void PackAsset(farsail::asset::Writer& w) const;
    // Throws farsail::asset::DecodeError naming the field.
    void UnpackAsset(const farsail::asset::Node& n);

    float x = 0;
    float y = 0;
    farsail::engine::Vec2 _vec;
};

class Vector3Asset {
public:
    Vector3Asset() = default;
    Vector3Asset(float x_, float y_, float z_) : x(x_), y(y_), z(z_), _vec(x_, y_, z_) {}
    explicit Vector3Asset(farsail::engine::Vec3 pos) : Vector3Asset(pos.x, pos.y, pos.z) {}

    farsail::engine::Vec3 vec();
    void set_vec(farsail::engine::Vec3 value);
    const std::string& VecStr() const { return _vecStr; }
    void SetVecStr(std::string value) { _vecStr = std::move(value); }

    // Reads VecStr "x,y,z" into x, y and z (the cache is left alone). Empty: nothing. A text
    // that is not three comma-separated parts logs "格式错误:" and the text and changes
    // nothing; a part that is not a number fails, naming it, and changes nothing.
    [[nodiscard]] farsail::Result<void> ChangeByVecStr();
    void PackAsset(farsail::asset::Writer& w) const;
    // Throws farsail::asset::DecodeError naming the field.
    void UnpackAsset(const farsail::asset::Node& n);

    float x = 0;
    float y = 0;
    float z = 0;
    std::string _vecStr;
    farsail::engine::Vec3 _vec;
};

class Vector4Asset {
public:
    Vector4Asset() = default;
    Vector4Asset(float x_, float y_, float z_, float a_) : x(x_), y(y_), z(z_), a(a_), _vec{x_, y_, z_, a_} {}
    explicit Vector4Asset(farsail::engine::Rect pos) : Vector4Asset(pos.x, pos.y, pos.width, pos.height) {}

    // Rectangle (x, y, width z, height a).
    farsail::engine::Rect vec();
    void set_vec(farsail::engine::Rect value);
    const std::string& VecStr() const { return _vecStr; }
    void SetVecStr(std::string value) { _vecStr = std::move(value); }

    // As Vector3Asset::ChangeByVecStr: three numbers into x, y and z; a is left alone.
    [[nodiscard]] farsail::Result<void> ChangeByVecStr();
    void PackAsset(farsail::asset::Writer& w) const;
    // Throws farsail::asset::DecodeError naming the field.
    void UnpackAsset(const farsail::asset::Node& n);

    float x = 0;
    float y = 0;
    float z = 0;
    float a = 0;
    std::string _vecStr;
    farsail::engine::Rect _vec;
};
