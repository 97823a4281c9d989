/*
 * Turns the runtime generator's integers into numbers, points and colours. The vector helpers set
 * one coordinate per statement, because C++ leaves the evaluation order of function arguments open
 * and a seed could then give other points.
 */
#include "flock_random.h"

#include "runtime_random.h"

namespace corvane {
namespace {
float unitDraw() { return static_cast<float>(runtime::rand() % 32767) / 32767.0f; }
}  // namespace

int randomInt(int n) {
  const int r = runtime::rand();
  return n > 0 ? r % n : 0;
}

float randomRange(float a, float b) { return a + unitDraw() * (b - a); }

float randomScaled(float x) { return unitDraw() * x; }

// A remainder of 0 gives -x; the largest, 32766, gives 65532 / 32767 - 1, about 0.99994 times x.
float randomSigned(float x) {
  const int r = runtime::rand() % 32767;
  return (static_cast<float>(r * 2) / 32767.0f - 1.0f) * x;
}

float randomCoordinate(float extent) { return (unitDraw() - 0.5f) * 2.0f * extent; }

Vec3 randomSignedPoint(float extent) {
  Vec3 p;
  p.x = randomSigned(extent);
  p.y = randomSigned(extent);
  p.z = randomSigned(extent);
  return p;
}

Vec3 randomCoordinatePoint(float extent) {
  Vec3 p;
  p.x = randomCoordinate(extent);
  p.y = randomCoordinate(extent);
  p.z = randomCoordinate(extent);
  return p;
}

Vec3 randomColour(const Vec3& scale) {
  Vec3 c;
  c.x = randomRange(0.1f, 0.8f) * scale.x;
  c.y = randomRange(0.1f, 0.8f) * scale.y;
  c.z = randomRange(0.1f, 0.8f) * scale.z;
  return c;
}

}  // namespace corvane
