#pragma once
// Points and steps on the screen in float, as the scene's moving elements keep them, and
// angles in radians.

namespace rain {

inline constexpr double Period = 6.283185307179586;  // 2 pi: one full turn, and a twinkle's cycle

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator*(float k, Vec2 v) { return {k * v.x, k * v.y}; }

// The float distance between two points.
float dist(Vec2 a, Vec2 b);

// v turned by theta radians in screen axes (y down: positive angles turn clockwise on screen).
Vec2 rotate(Vec2 v, double theta);

}  // namespace rain
