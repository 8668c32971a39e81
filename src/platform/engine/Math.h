#pragma once
// The engine's own float math: 32-bit vectors, quaternions, 4x4 matrices and the
// scalar helpers the game relies on bit for bit (smooth damp, move towards, banker's
// rounding, angle wrapping). Left-handed, y up; Euler angles are degrees applied
// z, then x, then y, and read back normalised to 0..360.
#include <cmath>
#include <cstdint>

namespace farsail::engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;
constexpr float kEpsilon = 1.17549435e-38f;

// A 2D vector or point (interface positions, sizes, texture coordinates).
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    bool operator==(const Vec2&) const = default;
    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Unit length; the zero vector for lengths up to 1e-5.
    Vec2 Normalized() const;
    static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
    // t clamped to 0..1.
    static Vec2 Lerp(Vec2 a, Vec2 b, float t);
    // At most maxDelta closer to target; target itself once within reach.
    static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDelta);
    static Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float deltaTime,
                           float maxSpeed = INFINITY);
    // Unsigned angle in degrees between two directions, 0..180.
    static float Angle(Vec2 from, Vec2 to);
    // Signed angle in degrees, positive counter-clockwise.
    static float SignedAngle(Vec2 from, Vec2 to);
};

// A 3D vector or point; y is up, z forward.
struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    bool operator==(const Vec3&) const = default;
    // The engine's approximate equality: closer than 1e-5 (squared distance below 1e-10).
    static bool Approximately(Vec3 a, Vec3 b) { return (a - b).SqrMagnitude() < 1e-10f; }
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Unit length; the zero vector for lengths up to 1e-5.
    Vec3 Normalized() const;
    static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
    // t clamped to 0..1.
    static Vec3 Lerp(Vec3 a, Vec3 b, float t);
    // At most maxDelta closer to target; target itself once within reach.
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
    static Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                           float maxSpeed = INFINITY);
    // Degrees between the directions, 0..180; 0 when either is zero.
    static float Angle(Vec3 from, Vec3 to);
    // Angle from `from` to `to`, its sign given by the side of `axis`.
    static float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    Vec4 operator+(Vec4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    Vec4 operator-(Vec4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    Vec4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    bool operator==(const Vec4&) const = default;
};

// A rotation; composed right to left (a * b rotates by b, then a).
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    bool operator==(const Quat&) const = default;
    Quat operator*(Quat o) const;
    Vec3 operator*(Vec3 v) const;
    static constexpr Quat Identity() { return {0, 0, 0, 1}; }
    // Degrees; rotation about z, then x, then y.
    static Quat Euler(Vec3 degrees);
    static Quat Euler(float x, float y, float z) { return Euler({x, y, z}); }
    // Degrees about the axis (normalised first).
    static Quat AngleAxis(float degrees, Vec3 axis);
    // Rotation whose forward is `forward` and whose up is as close to `up` as it can be;
    // a zero forward gives the identity.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
    // The opposite rotation of a unit quaternion.
    static Quat Inverse(Quat q) { return {-q.x, -q.y, -q.z, q.w}; }
    static float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Degrees between the two rotations, 0..180.
    static float Angle(Quat a, Quat b);
    // Along the shorter arc; t clamped to 0..1.
    static Quat Slerp(Quat a, Quat b, float t);
    static Quat RotateTowards(Quat from, Quat to, float maxDegrees);
    // Unit length; the identity for a near-zero quaternion.
    Quat Normalized() const;
    // Degrees, each in 0..360.
    Vec3 EulerAngles() const;
};

// Column-major 4x4 matrix; m[column][row].
struct Mat4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    static Mat4 Identity() { return {}; }
    // Scale, then rotate, then translate.
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    Mat4 operator*(const Mat4& o) const;
    // The point transformed, translation included.
    Vec3 MultiplyPoint(Vec3 p) const;
    // The direction transformed, translation left out.
    Vec3 MultiplyVector(Vec3 v) const;
    // General inverse; a singular matrix gives all zeros.
    Mat4 Inverse() const;
    float At(int row, int column) const { return m[column][row]; }
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    bool operator==(const Color&) const = default;
};

// A colour of 8-bit channels (pixels, vertex colours); opaque black unless set.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color32&) const = default;
    // Opaque white, the colour of a vertex nobody tinted.
    static constexpr Color32 White() { return {255, 255, 255, 255}; }
    // Each channel clamped to 0..1 and rounded to the nearest of 0..255.
    static Color32 From(Color c);
    // Each channel / 255.
    Color ToColor() const;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

namespace math {

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped to 0..1
float LerpUnclamped(float a, float b, float t);
// Where v lies from a to b, clamped to 0..1; 0 when a == b.
float InverseLerp(float a, float b, float v);
// t wrapped into 0..length.
float Repeat(float t, float length);
// t bounced back and forth between 0 and length.
float PingPong(float t, float length);
// Moves towards target by at most maxDelta, landing on it when within reach.
float MoveTowards(float current, float target, float maxDelta);
// Shortest signed difference between two angles in degrees, -180..180.
float DeltaAngle(float current, float target);
float MoveTowardsAngle(float current, float target, float maxDelta);
// Critically damped approach; `velocity` carries between calls; never overshoots the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITY);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed = INFINITY);
// Rounds halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
float Round(float v);
// To the nearest integer, halves to the even one.
int RoundToInt(float v);
int FloorToInt(float v);
int CeilToInt(float v);
// Equal within a relative 1e-6 (an absolute few epsilons near zero).
bool Approximately(float a, float b);
float Sign(float v);  // 1 for zero and positive
// Hue, saturation and value in 0..1; alpha 1.
Color HSVToRGB(float h, float s, float v);

}  // namespace math
// Where a text (or a layout group's children) sits in its box; shared by the world
// text renderer and the interface kit.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

}  // namespace farsail::engine
