/*
 * Does the arithmetic behind rounding, screen factors, range labels, angles and list searches,
 * converts a local position to an anchored one, and keeps the stored vector records in step with
 * their cached engine values. The numeric helpers keep no state between calls. A record has two
 * copies of its value: the plain members, which are what gets packed, and a cache that set_vec
 * fills together with them and vec() rebuilds after a load.
 */
#include "util/MathTool.h"

#include <cassert>
#include <chrono>
#include <cmath>
#include <random>
#include <unordered_set>

#include "platform/base/AssetCodec.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/RectTransform.h"
#include "util/StringTool.h"

using farsail::engine::Rect;
using farsail::engine::Vec2;
using farsail::engine::Vec3;

namespace {

// The engine's approximate equality with the zero vector.
constexpr float kZeroSqr = 9.9999994e-11f;

// Empty parts are kept: "1,,3" gives "1", "" and "3", and an empty text gives one empty part.
std::vector<std::string> SplitOn(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) {
            return parts;
        }
        start = at + 1;
    }
}

// Reads "x,y,z"; the three parsed numbers, or nothing changed.
farsail::Result<void> ReadThree(const std::string& text, float& x, float& y, float& z) {
    if (text.empty()) {
        return farsail::Ok();
    }
    std::vector<std::string> parts = SplitOn(text, ',');
    if (text.find(',') == std::string::npos || parts.size() != 3) {
        farsail::engine::Log::Error("格式错误:" + text);
        return farsail::Ok();
    }
    // Parsed into a local array first, so that a bad third part leaves x and y untouched as well.
    float values[3];
    for (int i = 0; i < 3; ++i) {
        auto parsed = farsail::ParseFloat(parts[static_cast<size_t>(i)]);
        if (!parsed) {
            return farsail::Error{"vector text \"" + text + "\": part \"" + parts[static_cast<size_t>(i)] +
                                  "\" is not a number"};
        }
        values[i] = *parsed;
    }
    x = values[0];
    y = values[1];
    z = values[2];
    return farsail::Ok();
}

}  // namespace

// ---------------------------------------------------------------- MathTool

int32_t MathTool::RoundToInt(float f, float middlef) {
    // The split follows the decimal text and not the binary value: 2.7 is cut into "2" and "7",
    // and the digits are read back as 0.7 for the comparison with middlef.
    std::string text = farsail::Format(f);
    if (text.find_first_of("EeIN") != std::string::npos) {
        // Written with an exponent (or not finite): outside the written-text rule.
        if (!std::isfinite(f)) {
            return 0;
        }
        double whole = std::trunc(static_cast<double>(f));
        // The clamp keeps the cast to int32_t defined: 1e10 becomes 2147483647, and the test below
        // then leaves out the +1 that would overflow.
        double clamped = std::fmax(-2147483648.0, std::fmin(2147483647.0, whole));
        float frac = static_cast<float>(std::fabs(static_cast<double>(f) - whole));
        return static_cast<int32_t>(clamped) + (frac > middlef && clamped < 2147483647.0 ? 1 : 0);
    }
    size_t point = text.find('.');
    auto whole = farsail::ParseInt32(text.substr(0, point));
    assert(whole && "a general-format float without exponent has an integer part");
    if (point == std::string::npos) {
        return *whole;
    }
    auto frac = farsail::ParseFloat("0." + text.substr(point + 1));
    return *whole + (frac && *frac > middlef ? 1 : 0);
}

int32_t MathTool::Fact(int32_t n) {
    // Unsigned, because signed overflow is undefined while this wraps: 12! = 479001600 still fits,
    // and 13! = 6227020800 comes out as 1932053504.
    uint32_t product = 1;
    for (int32_t k = 2; k <= n; ++k) {
        product *= static_cast<uint32_t>(k);
    }
    return static_cast<int32_t>(product);
}

int32_t MathTool::SumAdd(int32_t n) {
    if (n < 1) {
        return 0;
    }
    // The product is formed in 64 bits and cut down only after the halving; n = 65536 gives
    // 2147516416, which wraps to -2147450880.
    uint64_t wide = static_cast<uint64_t>(n) * static_cast<uint64_t>(n + 1ll) / 2;
    return static_cast<int32_t>(static_cast<uint32_t>(wide));
}

float MathTool::ScreenWidth() {
    auto* engine = farsail::engine::Engine::Current();
    // Without an engine the design size is used, so Scaling(n) gives n and GetScreenScale gives 0.
    return engine == nullptr ? 1334.0f : static_cast<float>(engine->App().screenWidth);
}

float MathTool::ScreenHeight() {
    auto* engine = farsail::engine::Engine::Current();
    return engine == nullptr ? 750.0f : static_cast<float>(engine->App().screenHeight);
}

float MathTool::Scaling(float n) {
    float w = ScreenWidth();
    float h = ScreenHeight();
    // At 1334 x 750 the bracket is 290 and the result n; at 1624 x 750 it is 0 and the result 1.
    // Halfway, at 1479 x 750, n = 0.8 gives 0.9. Nothing is clamped, so other shapes extrapolate.
    return (1.0f - n) / -290.0f * (-750.0f / h * w + 1624.0f) + 1.0f;
}

float MathTool::GetScreenScale(float modify) {
    float w = ScreenWidth();
    float h = ScreenHeight();
    // At 1479 x 750 this is 145 / 290 = 0.5 of modify; shapes narrower than the design give a
    // negative factor.
    return (w * 750.0f / h - 1334.0f) / 290.0f * modify;
}

farsail::Result<std::vector<int32_t>> MathTool::GetRandomArray(int32_t Number, int32_t minNum,
                                                               int32_t maxNum) {
    // Computed in 64 bits, since the full int32_t range holds 2^32 values. The check below also
    // lets the drawing loop end: there are always enough distinct values left to find.
    int64_t range = static_cast<int64_t>(maxNum) - minNum + 1;
    if (Number < 0 || Number > range) {
        return farsail::Error{"GetRandomArray: " + farsail::Format(Number) + " distinct numbers asked from " +
                              farsail::Format(minNum) + ".." + farsail::Format(maxNum)};
    }
    std::mt19937 rng(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<int32_t> draw(minNum, maxNum);
    std::vector<int32_t> out;
    out.reserve(static_cast<size_t>(Number));
    std::unordered_set<int32_t> taken;
    // A repeated value is dropped and drawn again, so the work grows as Number nears the size of
    // the range: the last of 100 values out of 100 takes about 100 draws on average.
    while (static_cast<int32_t>(out.size()) < Number) {
        int32_t value = draw(rng);
        if (taken.insert(value).second) {
            out.push_back(value);
        }
    }
    return out;
}

std::vector<std::string> MathTool::GetCutDesc(int32_t cur, int32_t max, int32_t min,
                                              const std::function<std::string(int32_t)>& callback) {
    assert(cur > 0 && "GetCutDesc needs a positive segment size");
    std::vector<std::string> out;
    // Still guards the division below in builds where assert is compiled out.
    if (cur <= 0) {
        return out;
    }
    // With min 1, max 10 and cur 4, 9 / 4 rounds up to 3 labels: 1～4, 5～8 and 9～10, the last one
    // cut off at max.
    int32_t n = (max - min) / cur + ((max - min) % cur != 0 ? 1 : 0);
    int64_t start = min;
    for (int32_t i = 1; i <= n; ++i) {
        int64_t end = std::min<int64_t>(start + cur - 1, max);
        std::string text = farsail::Format(start) + "～" + farsail::Format(end);
        if (callback) {
            text = farsail::FormatComposite(callback(i), {text});
        }
        out.push_back(std::move(text));
        start = end + 1;
    }
    return out;
}

float MathTool::angle_360(Vec3 from_, Vec3 to_) {
    float dx = from_.x - to_.x;
    float dy = from_.y - to_.y;
    float len = std::sqrt(dx * dx + dy * dy);
    // Equals acos in degrees. For dy = 0 and dx > 0, acos is 0, the inner division gives infinity
    // and the result is 0. acos covers only 0 to 180, so the sign of dy picks the half-plane: from
    // (0, 0) to (1, 1) has dx = dy = -1 and gives -135.
    float a = 180.0f / (farsail::engine::kPi / std::acos(dx / len));
    if (dy < 0) {
        return -a;
    }
    if (dy == 0 && dx < 0) {
        return 180.0f;
    }
    return a;
}

int32_t MathTool::dgGetEFF(const std::vector<int32_t>& students, int32_t left, int32_t right, int32_t key) {
    assert((right < left || (left >= 0 && static_cast<size_t>(right) < students.size())) &&
           "dgGetEFF bounds outside the list");
    while (right >= left) {
        // In an ascending list a bound that moves by one cannot step over the key, but the number
        // of steps grows with the length of the range. For {1, 3, 5, 7} and key 7, mid goes 1, 2,
        // 2, 3. Among equal keys, whichever one mid meets first is returned.
        int32_t mid = (left + right) / 2;
        if (mid < 0 || static_cast<size_t>(mid) >= students.size()) {
            return -1;
        }
        if (students[static_cast<size_t>(mid)] < key) {
            left = left + 1;
        } else if (students[static_cast<size_t>(mid)] == key) {
            return mid;
        } else {
            right = right - 1;
        }
    }
    return -1;
}

int64_t MathTool::binarySearch(const std::vector<int64_t>& arr, int64_t value) {
    assert(!arr.empty() && "binarySearch of an empty list");
    if (arr.empty()) {
        return value;
    }
    if (arr.size() == 1 || value <= arr.front()) {
        return arr.front();
    }
    if (value >= arr.back()) {
        return arr.back();
    }
    // The tests above leave front < value < back, so a loop that finds no equal element ends with
    // high and low = high + 1 both inside the list.
    int64_t low = 0;
    int64_t high = static_cast<int64_t>(arr.size()) - 1;
    while (low <= high) {
        int64_t mid = (low + high) / 2;
        int64_t at = arr[static_cast<size_t>(mid)];
        if (at == value) {
            return value;
        }
        if (at < value) {
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    // Now arr[high] < value < arr[low].
    int64_t above = arr[static_cast<size_t>(low)];
    int64_t below = arr[static_cast<size_t>(high)];
    // The strict comparison settles ties: 15 between 10 and 20 compares 5 < 5 and gives 10, while
    // 16 gives 20.
    return above - value < value - below ? above : below;
}

// ---------------------------------------------------------------- VecTool

void VecTool::ChangeSceneTranPos(farsail::engine::Transform& item, Vec3 pos) {
    item.SetLocalPosition({pos.x, 0, pos.z});
    item.SetLocalRotation(farsail::engine::Quat::Euler(pos.y, 0, 0));
}

Vec2 VecTool::GetAnchoredPositionByLocalPosition(const farsail::engine::ui::RectTransform& item,
                                                 const farsail::engine::ui::RectTransform& parent) {
    auto mul = [](Vec2 a, Vec2 b) { return Vec2{a.x * b.x, a.y * b.y}; };
    Vec3 local = item.GetTransform().LocalPosition();
    Vec2 p{local.x, local.y};
    Rect P = parent.GetRect();
    Rect R = item.GetRect();
    Vec2 pMin{P.x, P.y};
    Vec2 pSize{P.width, P.height};
    Vec2 pMax = pMin + pSize;
    Vec2 rMin{R.x, R.y};
    Vec2 rMax = rMin + Vec2{R.width, R.height};
    // Each corner of the item, moved into the parent's space by p, is measured from its own anchor
    // point, and the pivot then picks the point between the two offsets. Take a parent from -50 to
    // 50, both anchors at 0, and an item 20 wide with pivot 0.5 at local x 30: the offsets are 70
    // and 90, the result 80.
    Vec2 minRef = pMin + mul(item.AnchorMin(), pSize);
    Vec2 offsetMin = rMin + p - minRef;
    Vec2 maxRef = pMax - mul(Vec2{1, 1} - item.AnchorMax(), pSize);
    Vec2 offsetMax = rMax + p - maxRef;
    return offsetMin + mul(offsetMax - offsetMin, item.Pivot());
}

// ---------------------------------------------------------------- stored vector records

Vec2 Vector2Asset::vec() {
    // Only a cache close to zero is rebuilt. Once it holds a value it wins over x and y, so a
    // later change has to go through set_vec to show up here.
    if (_vec.SqrMagnitude() < kZeroSqr && (x != 0 || y != 0)) {
        _vec = {x, y};
    }
    return _vec;
}

void Vector2Asset::set_vec(Vec2 value) {
    _vec = value;
    x = value.x;
    y = value.y;
}

Vec3 Vector3Asset::vec() {
    if (_vec.SqrMagnitude() < kZeroSqr && (x != 0 || y != 0 || z != 0)) {
        _vec = {x, y, z};
    }
    return _vec;
}

void Vector3Asset::set_vec(Vec3 value) {
    _vec = value;
    x = value.x;
    y = value.y;
    z = value.z;
}

// Only the members change, so vec() returns the new numbers only if the cache was still zero.
farsail::Result<void> Vector3Asset::ChangeByVecStr() {
    return ReadThree(_vecStr, x, y, z);
}

Rect Vector4Asset::vec() {
    // The emptiness test here is equality with a default Rect, not a squared length; z and a
    // become width and height.
    if (_vec == Rect{} && (x != 0 || y != 0 || z != 0 || a != 0)) {
        _vec = {x, y, z, a};
    }
    return _vec;
}

void Vector4Asset::set_vec(Rect value) {
    _vec = value;
    x = value.x;
    y = value.y;
    z = value.width;
    a = value.height;
}

farsail::Result<void> Vector4Asset::ChangeByVecStr() {
    return ReadThree(_vecStr, x, y, z);
}

// ---------------------------------------------------------------- stored form

namespace {

// A nil node reads as an empty text, so a record packed without one still loads.
std::string ReadText(const farsail::asset::Node& n) {
    return n.IsNil() ? std::string() : n.Str();
}

}  // namespace

// Count and order must match UnpackAsset, which expects exactly these fields by position; a new
// member has to be added to both.
void Vector2Asset::PackAsset(farsail::asset::Writer& w) const {
    w.Array(2);
    w.Float(x);
    w.Float(y);
}

void Vector2Asset::UnpackAsset(const farsail::asset::Node& n) {
    n.ExpectFields(2);
    x = n.Field(0, "x").Float();
    y = n.Field(1, "y").Float();
    // Needed when an object that already held a value is read again: the old cache would otherwise
    // hide the new members from vec().
    _vec = {};
}

void Vector3Asset::PackAsset(farsail::asset::Writer& w) const {
    w.Array(4);
    w.Float(x);
    w.Float(y);
    w.Float(z);
    w.Str(_vecStr);
}

void Vector3Asset::UnpackAsset(const farsail::asset::Node& n) {
    n.ExpectFields(4);
    x = n.Field(0, "x").Float();
    y = n.Field(1, "y").Float();
    z = n.Field(2, "z").Float();
    // The text is only restored, not parsed; x, y and z come from their own fields until
    // ChangeByVecStr is called.
    _vecStr = ReadText(n.Field(3, "_vecStr"));
    _vec = {};
}

void Vector4Asset::PackAsset(farsail::asset::Writer& w) const {
    w.Array(5);
    w.Float(x);
    w.Float(y);
    w.Float(z);
    // The height is packed before the text, so the text is field 4 here and field 3 in the
    // three-number record.
    w.Float(a);
    w.Str(_vecStr);
}

void Vector4Asset::UnpackAsset(const farsail::asset::Node& n) {
    n.ExpectFields(5);
    x = n.Field(0, "x").Float();
    y = n.Field(1, "y").Float();
    z = n.Field(2, "z").Float();
    a = n.Field(3, "a").Float();
    _vecStr = ReadText(n.Field(4, "_vecStr"));
    _vec = {};
}
