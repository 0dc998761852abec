// Small value types shared by every layer: 2D and 3D vectors and colours, plus angle helpers.
#pragma once

#include <algorithm>
#include <cmath>

namespace platform {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Nothing guards against zero here: with IEEE floats a zero divisor yields infinities or NaN,
    // so normalized() tests the length before it divides.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr Vec2& operator*=(float s) { return *this = *this * s; }
    // Compares components exactly, with no tolerance, so two vectors reached by different
    // arithmetic may differ in the last bit.
    constexpr bool operator==(const Vec2&) const = default;

    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
    // The z part of the 3D cross product. With y pointing up it is positive when `o` lies
    // counter-clockwise of this vector: (1, 0) with (0, 1) gives 1, and the swapped pair gives -1.
    constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
    constexpr float lengthSquared() const { return dot(*this); }
    float length() const { return std::sqrt(lengthSquared()); }
    Vec2 normalized() const {
        float len = length();
        // A zero vector stays zero instead of being divided by zero; a NaN length also fails the
        // test and gives zero.
        return len > 0 ? *this / len : Vec2{};
    }
    // Turns the vector counter-clockwise by the given angle in degrees.
    Vec2 rotated(float degrees) const {
        float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
        // For (1, 0) turned by 90 degrees, c is about 0 and s is 1, which gives about (0, 1).
        return {x * c - y * s, x * s + y * c};
    }
};

constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed where a Vec3 is expected and lands at z = 0; the way
    // back has to be spelt out with xy().
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}

    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec3&) const = default;

    constexpr float dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr float lengthSquared() const { return dot(*this); }
    float length() const { return std::sqrt(lengthSquared()); }
    // Component-wise product, as scales combine.
    constexpr Vec3 scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
};

constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

// A colour with straight (not premultiplied) alpha, each channel nominally in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;

    // Parses "#RRGGBB" or "#RRGGBBAA"; returns false and leaves `out` alone on anything else.
    static bool fromHex(const char* text, Color& out);
    // Takes 0xRRGGBB, so 0xFF8000 becomes r = 1, g = 128 / 255 (about 0.502), b = 0. Bits above
    // the lowest 24 are ignored; alpha comes only from the second argument.
    static constexpr Color rgb(unsigned hex, float alpha = 1) {
        return {((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f, alpha};
    }
};

template <class T>
constexpr T clamp(T v, T lo, T hi) {
    // The upper bound is applied last, so `hi` wins if the bounds are crossed.
    return std::min(std::max(v, lo), hi);
}

constexpr float lerp(float a, float b, float t) {
    // `t` is not limited to [0, 1]: lerp(10, 20, 1.5f) runs on to 25.
    return a + (b - a) * t;
}

// The signed difference b - a of two angles in degrees, in (-180, 180].
inline float deltaAngle(float a, float b) {
    // fmod keeps the sign of b - a and leaves d strictly between -360 and 360, so a single turn
    // added or taken away is enough. From 350 to 10, d is -340 and becomes 20; from 10 to 350, d
    // is 340 and becomes -20.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    // The `<=` turns exactly -180 into 180, so a half turn has one result whichever way it was
    // reached.
    if (d <= -180.0f) d += 360.0f;
    return d;
}

} // namespace platform
