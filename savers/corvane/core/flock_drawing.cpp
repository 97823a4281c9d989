#include "flock_drawing.h"

#include <algorithm>

#include "ribbon_steps.h"

namespace corvane {
namespace {

std::size_t index(int i) { return static_cast<std::size_t>(i); }

// A unit quaternion; rotating by it is v' = v + 2w(q x v) + 2 q x (q x v).
struct Rotation {
  Vec3 axis;  // the vector part
  float w = 1.0f;

  Vec3 apply(const Vec3& v) const {
    const Vec3 t = cross(axis, v) * 2.0f;
    return v + t * w + cross(axis, t);
  }
};

Rotation shortestArcFromZ(const Vec3& velocity) {
  const Vec3 z{0.0f, 0.0f, 1.0f};
  const Vec3 direction = normalise(velocity);
  if (direction == Vec3{}) return {};
  const float d = dot(z, direction);
  if (d > 0.99999f) return {};
  if (d < -0.99999f) {
    Vec3 axis = cross(z, Vec3{1.0f, 0.0f, 0.0f});
    if (length(axis) < 0.00001f) axis = cross(z, Vec3{0.0f, 1.0f, 0.0f});
    return {normalise(axis), 0.0f};  // a half turn
  }
  const Vec3 c = cross(z, direction);
  const float w = 1.0f + d;
  const float norm = std::sqrt(dot(c, c) + w * w);
  return {c * (1.0f / norm), w / norm};
}

HeadStrip makeHead(const FlockMember& bird, float size) {
  const float s = size;
  const Vec3 v1{-s / 2.0f, -s / 4.0f, -s};
  const Vec3 v2{s / 2.0f, -s / 4.0f, -s};
  const Vec3 v3{0.0f, s / 4.0f, -s};
  const Vec3 v4{0.0f, 0.0f, s};
  const Rotation r = shortestArcFromZ(bird.velocity);
  HeadStrip head;
  const std::array<Vec3, 6> local{v1, v2, v4, v3, v1, v2};
  for (std::size_t i = 0; i < local.size(); ++i) head.vertices[i] = r.apply(local[i]) + bird.position;
  head.colour = bird.trail->colour(previousSlot(bird.trailHead));
  return head;
}

int ribbonEntries(const FlockMember& bird) { return bird.trailLength - 1; }
int ribbonStrips(const FlockMember& bird) { return bird.sides == 2 ? 1 : bird.sides; }
// How many steps the bird's ribbons write (a strip count of entries < 0 writes none).
std::size_t ribbonSteps(const FlockMember& bird) {
  return index(std::max(ribbonStrips(bird), 0)) * index(std::max(ribbonEntries(bird), 0));
}

// The ribbon starts black at the dart, jumps to nearly full brightness and fades
// linearly towards its tail: step n has brightness c(n), c(0) = 0, c(1) = 1 - fade,
// c(n) = c(n - 1) - fade, each a float operation of its own.
const Brightness* brightnessRamp(int entries, FlockDrawing& drawing) {
  if (drawing.rampEntries != entries) {
    drawing.ramp.resize(index(std::max(entries, 0)));
    const float fade = entries > 0 ? 1.0f / static_cast<float>(entries) : 0.0f;
    float c = 0.0f;
    for (int n = 0; n < entries; ++n) {
      drawing.ramp[index(n)].lanes.fill(c);
      c = n == 0 ? 1.0f - fade : c - fade;
    }
    drawing.rampEntries = entries;
  }
  return drawing.ramp.data();
}

RibbonPrimitive primitiveOf(const FlockMember& bird) {
  return bird.sides == 1 ? RibbonPrimitive::LineStrip : RibbonPrimitive::TriangleStrip;
}
FaceCulling cullingOf(const FlockMember& bird) { return bird.sides >= 3 ? FaceCulling::On : FaceCulling::Off; }

RibbonStep* addRibbons(const FlockMember& bird, RibbonStep* out, FlockDrawing& drawing) {
  const int sides = bird.sides;
  const int strips = ribbonStrips(bird);
  const int entries = ribbonEntries(bird);
  const RibbonPrimitive primitive = primitiveOf(bird);
  const FaceCulling culling = cullingOf(bird);
  const Brightness* ramp = brightnessRamp(entries, drawing);
  for (int j = 0; j < strips; ++j) {
    const int firstStep = static_cast<int>(out - drawing.steps.data());
    drawing.ribbons.push_back({primitive, culling, sides > 1, firstStep, entries});
    const std::size_t first = index(j);
    const std::size_t second = index(sides > 1 ? (j + 1) % sides : j);
    out = writeStrip(*bird.trail, bird.trailHead, entries, first, second, ramp, out);
  }
  return out;
}

// Sizes the frame's drawing data for the scene's active birds. The steps are sized once
// and written in place; steps kept from the last frame are overwritten, not cleared first.
RibbonStep* beginDrawing(const FlockScene& scene, FlockDrawing& drawing) {
  const int birds = std::max(scene.activeBirds, 0);
  drawing.heads.resize(index(birds));
  std::size_t total = 0;
  for (int b = 0; b < birds; ++b) total += ribbonSteps(scene.members[index(b)]);
  drawing.steps.resize(total);
  drawing.ribbons.clear();
  return drawing.steps.data();
}

// The dart and the ribbons of bird `b`, the ribbons' steps from `out` on.
RibbonStep* addBird(const FlockMember& bird, int b, RibbonStep* out, FlockDrawing& drawing, float headSize) {
  drawing.heads[index(b)] = makeHead(bird, headSize);
  return addRibbons(bird, out, drawing);
}

// The bird's trail drifts and its ribbons are written from it. A two-sided trail (the
// scene's) does both in one walk.
RibbonStep* driftAndAddRibbons(FlockMember& bird, RibbonStep* out, FlockDrawing& drawing) {
  const int entries = ribbonEntries(bird);
  if (bird.sides != 2 || entries >= TrailCapacity) {
    driftTrail(bird);
    return addRibbons(bird, out, drawing);
  }
  const int firstStep = static_cast<int>(out - drawing.steps.data());
  drawing.ribbons.push_back({primitiveOf(bird), cullingOf(bird), true, firstStep, entries});
  const Brightness* ramp = brightnessRamp(entries, drawing);
  return driftAndWriteStrip(*bird.trail, bird.trailHead, entries, bird.drift, ramp, out);
}

}  // namespace

FlockDrawing::FlockDrawing() {
  heads.reserve(MemberCapacity);
  ribbons.reserve(MemberCapacity);
  steps.reserve(index(MemberCapacity * (TrailCapacity - 1)));
}

Vec3 rotateAlong(const Vec3& velocity, const Vec3& v) { return shortestArcFromZ(velocity).apply(v); }

void buildFlockDrawing(const FlockScene& scene, FlockDrawing& drawing) {
  RibbonStep* out = beginDrawing(scene, drawing);
  for (int b = 0; b < scene.activeBirds; ++b) {
    out = addBird(scene.members[index(b)], b, out, drawing, scene.headSize);
  }
}

void updateFlockAndBuildDrawing(FlockScene& scene, FlockDrawing& drawing) {
  const FlockMotion motion = beginFlockMotion(scene);
  // The counts the drawing is sized by (birds, trail lengths, sides) are not moved.
  RibbonStep* out = beginDrawing(scene, drawing);
  for (int b = 0; b < scene.activeBirds; ++b) {
    FlockMember& bird = scene.members[index(b)];
    moveBird(motion, bird);
    drawing.heads[index(b)] = makeHead(bird, scene.headSize);
    out = driftAndAddRibbons(bird, out, drawing);
  }
  endFlockMotion(scene);
}

}  // namespace corvane
