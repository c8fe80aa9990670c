#pragma once
// Small vector, quaternion and colour types of the engine, in world units and degrees where stated.

#include <cmath>

namespace lh {

struct Vec2 {
    float x = 0, y = 0;
    constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr float SquaredLength() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(SquaredLength()); }
};

constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// Two points count as the same place when they are less than 0.00001 apart; every loop that runs until
// something arrives uses this test.
constexpr bool PositionsEqual(Vec3 a, Vec3 b) { return (a - b).SquaredLength() < 1e-10f; }

// Moves `from` toward `to` by at most `maxStep`; never overshoots, and lands exactly on `to` when it is
// that close.
inline Vec3 StepToward(Vec3 from, Vec3 to, float maxStep) {
    Vec3 d = to - from;
    float len = d.Length();
    if (len <= maxStep || len == 0.0f) return to;
    return from + d * (maxStep / len);
}

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr bool operator==(const Quat&) const = default;

    // Rotation from Euler angles in degrees, applied z first, then x, then y.
    static Quat Euler(float xDeg, float yDeg, float zDeg);
    static Quat AroundZ(float deg) { return Euler(0, 0, deg); }

    Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 Rotate(Vec3 v) const;
    Quat Inverse() const { return {-x, -y, -z, w}; }
    // The angle in degrees by which the rotation turns the x axis within the screen plane.
    float ScreenAngle() const;
};

inline Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    constexpr float half = 3.14159265358979f / 360.0f;
    auto axis = [](float a, float ax, float ay, float az) {
        return Quat{ax * std::sin(a), ay * std::sin(a), az * std::sin(a), std::cos(a)};
    };
    Quat qx = axis(xDeg * half, 1, 0, 0), qy = axis(yDeg * half, 0, 1, 0), qz = axis(zDeg * half, 0, 0, 1);
    return qy * qx * qz;
}

inline Vec3 Quat::Rotate(Vec3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vec3 q{x, y, z};
    auto cross = [](Vec3 a, Vec3 b) { return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; };
    Vec3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
}

inline float Quat::ScreenAngle() const {
    Vec3 ax = Rotate({1, 0, 0});
    return std::atan2(ax.y, ax.x) * 57.2957795f;
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

}  // namespace lh
