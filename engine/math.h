// Small value types shared by the whole engine: vectors, colours, rectangles.
#pragma once
#include <cmath>

namespace engine {

// A pair of floats with arithmetic by component. Equality is exact, with no tolerance, and
// division does not check for zero.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed wherever a Vec3 is expected, at z 0.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    // t is not clamped: from 0 to 10, a t of 1.5 gives 15.
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    // Blends alpha like the other channels; a t outside 0..1 can push a channel out of range.
    static Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // From 0xRRGGBB and an alpha in 0..1.
    static constexpr Color Hex(unsigned rgb, float alpha = 1) {
        // 0xFF8000 splits into 255, 128 and 0, giving 1, about 0.502 and 0. Bits above the lowest
        // 24 are masked off.
        return {((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f, alpha};
    }
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    // Left and top edges belong to the rectangle, right and bottom do not, so a point on the
    // border of two neighbours lies in one of them. With zero width or height it contains nothing.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    constexpr bool operator==(const Rect&) const = default;
};

constexpr float PI = 3.14159265358979323846f;
constexpr float DEG2RAD = PI / 180.f;

// Rotates v counter-clockwise by deg degrees about the axis towards the viewer.
inline Vec2 RotateDeg(Vec2 v, float deg) {
    // Turning (1, 0) by 90 gives (0, 1), up to rounding.
    float c = std::cos(deg * DEG2RAD), s = std::sin(deg * DEG2RAD);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Wraps an angle into [0, 360).
inline float WrapDeg(float deg) {
    // fmod keeps the sign of its input: 450 gives 90, but -90 stays -90 and needs the added turn
    // to become 270.
    float w = std::fmod(deg, 360.f);
    return w < 0 ? w + 360.f : w;
}

}  // namespace engine
