#include "savers/corvane/core/flock_drawing.h"

#include <algorithm>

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

void addHead(const FlockMember& bird, float size, FlockDrawing& drawing) {
  const float s = size;
  const Vec3 v1{-s / 2.0f, -s / 4.0f, -s};
  const Vec3 v2{s / 2.0f, -s / 4.0f, -s};
  const Vec3 v3{0.0f, s / 4.0f, -s};
  const Vec3 v4{0.0f, 0.0f, s};
  const Rotation r = shortestArcFromZ(bird.velocity);
  HeadStrip head;
  const std::array<Vec3, 6> local{v1, v2, v4, v3, v1, v2};
  for (std::size_t i = 0; i < local.size(); ++i) head.vertices[i] = r.apply(local[i]) + bird.position;
  head.colour = bird.trail[index(previousSlot(bird.trailHead))].colour;
  drawing.heads.push_back(head);
}

void addRibbons(const FlockMember& bird, FlockDrawing& drawing) {
  const int sides = bird.sides;
  const int strips = sides == 2 ? 1 : sides;
  const int entries = bird.trailLength - 1;
  const RibbonPrimitive primitive = sides == 1 ? RibbonPrimitive::LineStrip : RibbonPrimitive::TriangleStrip;
  const FaceCulling culling = sides >= 3 ? FaceCulling::On : FaceCulling::Off;
  // The ribbon starts black at the dart, jumps to nearly full brightness and fades
  // linearly towards its tail.
  const float fade = entries > 0 ? 1.0f / static_cast<float>(entries) : 0.0f;
  const TrailEntry* ring = bird.trail.get();
  for (int j = 0; j < strips; ++j) {
    const RibbonStrip strip{primitive, culling, sides > 1, static_cast<int>(drawing.steps.size()), entries};
    const std::size_t first = index(j);
    const std::size_t second = index(sides > 1 ? (j + 1) % sides : j);
    float c = 0.0f;
    int n = 0;
    // Newest first: down from the slot before the head, then down from the ring's end.
    auto walk = [&](int from, int downTo) {
      for (int slot = from; slot >= downTo; --slot, ++n) {
        const TrailEntry& entry = ring[slot];
        drawing.steps.push_back({entry.colour * c, entry.points[first], entry.points[second]});
        c = n == 0 ? 1.0f - fade : c - fade;
      }
    };
    const int head = bird.trailHead == 0 ? TrailCapacity : bird.trailHead;
    const int newest = std::min(entries, head);
    walk(head - 1, head - newest);
    if (entries > newest) walk(TrailCapacity - 1, TrailCapacity - (entries - newest));
    drawing.ribbons.push_back(strip);
  }
}

}  // namespace

FlockDrawing::FlockDrawing() {
  heads.reserve(MemberCapacity);
  ribbons.reserve(MemberCapacity);
  steps.reserve(index(MemberCapacity * (TrailCapacity - 1)));
}

Vec3 rotateAlong(const Vec3& velocity, const Vec3& v) { return shortestArcFromZ(velocity).apply(v); }

void buildFlockDrawing(const FlockScene& scene, FlockDrawing& drawing) {
  drawing.heads.clear();
  drawing.ribbons.clear();
  drawing.steps.clear();
  for (int b = 0; b < scene.activeBirds; ++b) addHead(scene.members[index(b)], scene.headSize, drawing);
  for (int b = 0; b < scene.activeBirds; ++b) addRibbons(scene.members[index(b)], drawing);
}

}  // namespace corvane
