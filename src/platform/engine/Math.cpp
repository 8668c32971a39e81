/*
 * Does the engine's scalar, colour, vector, quaternion and matrix arithmetic. The functions keep
 * no state; the smoothing ones carry their velocity between calls in the caller's variable. Angles
 * come in and go out in degrees and are turned into radians only around the trigonometry. Matrices
 * are indexed m[column][row] with the translation in m[3], and in products of quaternions or
 * matrices the right operand acts first, which Euler, EulerAngles and TRS depend on.
 */
#include "platform/engine/Math.h"

#include <algorithm>

namespace farsail::engine {

// ---------------------------------------------------------------- scalars

namespace math {

float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
float InverseLerp(float a, float b, float v) {
    // Equal ends would divide by zero, so they give 0. The ends may run downwards: from 20 to 10,
    // the value 15 gives 0.5.
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}
float Repeat(float t, float length) {
    // Floor, unlike truncation, brings negative input into range: -30 with length 360 gives -30 +
    // 360 = 330. The clamp catches rounding at the edges, so the result can equal length. Length
    // must not be zero.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // For t = 7 and length 5, Repeat over 10 leaves 7, and 5 - |7 - 5| gives 3, on the way back
    // down.
    return length - std::fabs(t - length);
}
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    // A negative maxDelta moves away from the target.
    return current + Sign(target - current) * maxDelta;
}
float DeltaAngle(float current, float target) {
    // The shorter way round: 350 to 10 gives 20, and 10 to 350 gives 340, then -20. Exactly half a
    // turn stays +180.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}
float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) {
        return target;
    }
    // The result is not wrapped: from 350 towards 10 by at most 15 gives 365.
    return MoveTowards(current, current + delta, maxDelta);
}
// A critically damped spring. The caller must hand the same velocity variable back on each step,
// since it carries the motion over.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    // The limited change implies a nearer target for this step; originalTarget keeps the real one
    // for the overshoot test.
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the output has reached or passed the real target from either side. It then lands
    // on the target, and the velocity becomes zero for a nonzero deltaTime.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        velocity = (output - originalTarget) / deltaTime;
    }
    return output;
}
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed) {
    // Replaces the target by its nearest equivalent angle: from 350 towards 10 it aims at 370, so
    // the output may pass 360.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}
float Round(float v) {
    // In the default rounding mode halves go to the even neighbour: 0.5 gives 0, 1.5 and 2.5 both
    // give 2.
    return std::rint(v);
}
int RoundToInt(float v) {
    return static_cast<int>(std::rint(v));
}
int FloorToInt(float v) {
    return static_cast<int>(std::floor(v));
}
int CeilToInt(float v) {
    return static_cast<int>(std::ceil(v));
}
bool Approximately(float a, float b) {
    // The tolerance grows with the larger value, and the kEpsilon term keeps it above zero near
    // zero. At 1000000 it is about 1, so 1000000.5 counts as equal.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), kEpsilon * 8.0f);
}
float Sign(float v) {
    // Zero counts as positive, so the result is never 0.
    return v >= 0.0f ? 1.0f : -1.0f;
}

Color HSVToRGB(float h, float s, float v) {
    if (s == 0.0f) {
        return {v, v, v, 1.0f};
    }
    float h6 = Repeat(h, 1.0f) * 6.0f;
    // Repeat can return exactly 1, making h6 equal to 6; the modulo puts that back in sector 0. A
    // hue of 0.5 at full saturation and value gives sector 3 with f = 0, hence (0, 1, 1), cyan.
    int sector = static_cast<int>(std::floor(h6)) % 6;
    float f = h6 - std::floor(h6);
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0:
            return {v, t, p, 1.0f};
        case 1:
            return {q, v, p, 1.0f};
        case 2:
            return {p, v, t, 1.0f};
        case 3:
            return {p, q, v, 1.0f};
        case 4:
            return {t, p, v, 1.0f};
        default:
            return {v, p, q, 1.0f};
    }
}

}  // namespace math

Color32 Color32::From(Color c) {
    // Clamped before scaling so that bright values do not wrap round in a byte; 0.5 becomes 127.5
    // and rounds to 128.
    auto channel = [](float v) { return static_cast<uint8_t>(std::lround(math::Clamp01(v) * 255.0f)); };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

Color Color32::ToColor() const {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

// ---------------------------------------------------------------- vectors

Vec2 Vec2::Normalized() const {
    float mag = Magnitude();
    return mag > 1e-5f ? *this / mag : Vec2{};
}
Vec2 Vec2::Lerp(Vec2 a, Vec2 b, float t) {
    t = math::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
Vec2 Vec2::MoveTowards(Vec2 current, Vec2 target, float maxDelta) {
    Vec2 to = target - current;
    float sq = to.SqrMagnitude();
    // The zero test prevents a division by zero below. The sign of maxDelta is checked because
    // squaring would lose it, and a negative one must move away from the target.
    if (sq == 0.0f || (maxDelta >= 0.0f && sq <= maxDelta * maxDelta)) {
        return target;
    }
    return current + to / std::sqrt(sq) * maxDelta;
}
Vec2 Vec2::SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float deltaTime,
                      float maxSpeed) {
    // Goes through the 3D version, so maxSpeed limits the length of the motion, not each axis on
    // its own.
    Vec3 v3 = velocity;
    Vec3 out = Vec3::SmoothDamp(current, target, v3, smoothTime, deltaTime, maxSpeed);
    velocity = {v3.x, v3.y};
    return {out.x, out.y};
}
float Vec2::Angle(Vec2 from, Vec2 to) {
    return Vec3::Angle(from, to);
}
float Vec2::SignedAngle(Vec2 from, Vec2 to) {
    // The 2D cross product gives the sign: from (1, 0) to (0, 1) is +90.
    return Angle(from, to) * math::Sign(from.x * to.y - from.y * to.x);
}

Vec3 Vec3::Normalized() const {
    float mag = Magnitude();
    // Very short vectors become exactly zero instead of being divided by almost nothing;
    // LookRotation tests for that zero.
    return mag > 1e-5f ? *this / mag : Vec3{};
}
Vec3 Vec3::Lerp(Vec3 a, Vec3 b, float t) {
    t = math::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
Vec3 Vec3::MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 to = target - current;
    float sq = to.SqrMagnitude();
    if (sq == 0.0f || (maxDelta >= 0.0f && sq <= maxDelta * maxDelta)) {
        return target;
    }
    return current + to / std::sqrt(sq) * maxDelta;
}
Vec3 Vec3::SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                      float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - target;
    Vec3 originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    float sq = change.SqrMagnitude();
    // Limiting the length keeps the direction, which limiting each axis would bend.
    if (sq > maxChange * maxChange) {
        change = change / std::sqrt(sq) * maxChange;
    }
    target = current - change;
    Vec3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vec3 output = target + (change + temp) * decay;
    // Positive once the output lies beyond the target in the direction of travel.
    if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        velocity = (output - originalTarget) / deltaTime;
    }
    return output;
}
float Vec3::Angle(Vec3 from, Vec3 to) {
    float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denom < 1e-15f) {
        return 0.0f;
    }
    // Rounding can push the cosine slightly past 1, where acos returns NaN.
    return std::acos(math::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}
float Vec3::SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    return Angle(from, to) * math::Sign(Dot(axis, Cross(from, to)));
}

// ---------------------------------------------------------------- quaternions

Quat Quat::operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    // Rotates by two cross products, a short form of q * v * conjugate(q) that holds for unit
    // quaternions only.
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.Normalized();
    // The rotation formula uses the quaternion twice, hence the half angle: 90 degrees about y
    // gives about (0, 0.707, 0, 0.707).
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(Vec3 d) {
    // A turn of +0 degrees is exactly the identity (sin +0 = +0, cos 0 = 1), so it is not
    // evaluated; -0 and every other angle take the sine and cosine.
    auto turn = [](float degrees, Vec3 axis) {
        return degrees == 0.0f && !std::signbit(degrees) ? Identity() : AngleAxis(degrees, axis);
    };
    Quat qx = turn(d.x, Vec3::Right());
    Quat qy = turn(d.y, Vec3::Up());
    Quat qz = turn(d.z, Vec3::Forward());
    // Turns about z first, then x, then y; EulerAngles takes this same order apart.
    return qy * qx * qz;
}

Quat Quat::Normalized() const {
    float mag = std::sqrt(Dot(*this, *this));
    if (mag < 1e-8f) {
        return Identity();
    }
    return {x / mag, y / mag, z / mag, w / mag};
}

namespace {

Quat FromBasis(Vec3 r, Vec3 u, Vec3 f) {
    // Columns r, u, f of a rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch takes the root for a component that is large enough, so s stays well away from
    // zero. A half turn about y has diagonal (-1, 1, -1) and trace -1: the third branch gives s =
    // 4 and the result (0, 1, 0, 0).
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

float Wrap360(float degrees) {
    if (degrees < 0.0f) {
        degrees += 360.0f;
    }
    // Tested after the addition, because a tiny negative angle plus 360 rounds to 360 and must
    // become 0. One turn is enough for the asin and atan2 results passed in.
    if (degrees >= 360.0f) {
        degrees -= 360.0f;
    }
    return degrees;
}

}  // namespace

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) {
        return Identity();
    }
    Vec3 r = Vec3::Cross(up, f).Normalized();
    if (r.SqrMagnitude() == 0.0f) {
        // Up parallel to forward: the rotation from z to forward.
        Vec3 axis = Vec3::Cross(Vec3::Forward(), f);
        // Forward lies on the z axis, so there is no axis to turn about: identity for +z, a half
        // turn about y for -z.
        if (axis.SqrMagnitude() < 1e-12f) {
            return f.z > 0.0f ? Identity() : Quat{0, 1, 0, 0};
        }
        return AngleAxis(Vec3::Angle(Vec3::Forward(), f), axis);
    }
    // The given up need not be at right angles to forward, so the true up is rebuilt from the
    // other two.
    Vec3 u = Vec3::Cross(f, r);
    return FromBasis(r, u, f);
}

float Quat::Angle(Quat a, Quat b) {
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped.
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    t = math::Clamp01(t);
    float cosTheta = Dot(a, b);
    // Negating one end keeps the rotation but makes the blend take the shorter way.
    if (cosTheta < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    float wa, wb;
    // Almost equal rotations would divide by a sine near zero. Plain linear weights serve here,
    // and the final Normalized restores the length.
    if (cosTheta > 0.9995f) {
        wa = 1.0f - t;
        wb = t;
    } else {
        float theta = std::acos(cosTheta);
        float s = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .Normalized();
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = Angle(from, to);
    // Angle reports differences below roughly 0.16 degrees as zero, so the turn ends exactly on
    // the target and the division below is not by zero.
    if (angle == 0.0f) {
        return to;
    }
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vec3 Quat::EulerAngles() const {
    // These are entries of the rotation matrix, named by row and column. For the z, x, y order of
    // Euler, r12 is minus the sine of the x angle.
    float r02 = 2.0f * (x * z + w * y);
    float r12 = 2.0f * (y * z - w * x);
    float r22 = 1.0f - 2.0f * (x * x + y * y);
    float r10 = 2.0f * (x * y + w * z);
    float r11 = 1.0f - 2.0f * (x * x + z * z);
    float r00 = 1.0f - 2.0f * (y * y + z * z);
    float r20 = 2.0f * (x * z - w * y);
    float sx = math::Clamp(-r12, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    if (std::fabs(sx) < 0.9999f) {
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        // With x near +90 or -90 degrees, the y and z turns share one axis and cannot be told
        // apart, so y takes the whole turn and z is 0.
        ey = std::atan2(-r20, r00);
        ez = 0.0f;
    }
    return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

// ---------------------------------------------------------------- matrices

Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // Each of the first three columns is a rotated axis times its scale, so a point is scaled,
    // then rotated, then moved.
    r.m[0][0] = (1 - 2 * (yy + zz)) * s.x;
    r.m[0][1] = 2 * (xy + wz) * s.x;
    r.m[0][2] = 2 * (xz - wy) * s.x;
    r.m[0][3] = 0;
    r.m[1][0] = 2 * (xy - wz) * s.y;
    r.m[1][1] = (1 - 2 * (xx + zz)) * s.y;
    r.m[1][2] = 2 * (yz + wx) * s.y;
    r.m[1][3] = 0;
    r.m[2][0] = 2 * (xz + wy) * s.z;
    r.m[2][1] = 2 * (yz - wx) * s.z;
    r.m[2][2] = (1 - 2 * (xx + yy)) * s.z;
    r.m[2][3] = 0;
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    r.m[3][3] = 1;
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += m[k][row] * o.m[c][k];
            }
            r.m[c][row] = sum;
        }
    }
    return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    float x = m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0];
    float y = m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1];
    float z = m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2];
    float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
    // Affine matrices give w = 1 and skip the division; w = 0 has no finite point, so the
    // undivided values are returned.
    return w != 0.0f && w != 1.0f ? Vec3{x / w, y / w, z / w} : Vec3{x, y, z};
}

Vec3 Mat4::MultiplyVector(Vec3 v) const {
    // Leaves out the translation in m[3], as suits directions and offsets.
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Mat4 Mat4::Inverse() const {
    // Gauss-Jordan on rows of the row-major form.
    double a[4][8];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // The indices swap because storage is by column. The right half starts as the identity
            // and ends up as the inverse.
            a[r][c] = m[c][r];
            a[r][c + 4] = r == c ? 1.0 : 0.0;
        }
    }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r) {
            // Taking the largest entry limits rounding error and also handles a zero on the
            // diagonal.
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) {
                pivot = r;
            }
        }
        // No usable pivot means the matrix cannot be inverted, for example with a scale of 0 on
        // one axis; the caller gets all zeros.
        if (std::fabs(a[pivot][col]) < 1e-12) {
            Mat4 zero;
            for (auto& column : zero.m) {
                for (float& v : column) {
                    v = 0;
                }
            }
            return zero;
        }
        for (int c = 0; c < 8; ++c) {
            std::swap(a[col][c], a[pivot][c]);
        }
        double inv = 1.0 / a[col][col];
        for (int c = 0; c < 8; ++c) {
            a[col][c] *= inv;
        }
        for (int r = 0; r < 4; ++r) {
            // Clears this column in the other rows, above and below, so no back substitution is
            // needed after the fourth pass.
            if (r != col && a[r][col] != 0.0) {
                double f = a[r][col];
                for (int c = 0; c < 8; ++c) {
                    a[r][c] -= f * a[col][c];
                }
            }
        }
    }
    Mat4 out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out.m[c][r] = static_cast<float>(a[r][c + 4]);
        }
    }
    return out;
}

}  // namespace farsail::engine
