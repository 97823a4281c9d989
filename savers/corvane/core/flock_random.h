#pragma once
// The flock's random helpers over the runtime generator. Each number is one draw, so
// callers that need several values make one statement per draw to keep the order.
//
// The modulus is 32767, not 32768: a draw of 32767 counts as 0, which keeps every
// value strictly below its upper bound.
#include "vector3.h"

namespace corvane {

// 0 .. n-1. A count of 0 or less still draws and gives 0.
int randomInt(int n);
// a <= v < b
float randomRange(float a, float b);
// 0 <= v < x
float randomScaled(float x);
// -x <= v < x
float randomSigned(float x);
// A coordinate inside the cube of half-size `extent`, written as the scene writes it.
float randomCoordinate(float extent);

// The vector helpers make three draws: x, then y, then z.
// randomSigned(extent) for each coordinate.
Vec3 randomSignedPoint(float extent);
// randomCoordinate(extent) for each coordinate.
Vec3 randomCoordinatePoint(float extent);
// A flock colour: randomRange(0.1, 0.8) for each channel, times that channel of `scale`.
Vec3 randomColour(const Vec3& scale);

}  // namespace corvane
