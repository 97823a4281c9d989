#pragma once
// The flock: up to 200 birds chasing a few moving attractors, each trailing a ring of
// past cross-sections, and now and then all retracing the built-in outline.
#include <array>
#include <memory>

#include "flock_clock.h"
#include "outline.h"
#include "vector3.h"

namespace corvane {

inline constexpr int MemberCapacity = 200;
inline constexpr int AttractorCapacity = 5;
inline constexpr int TrailCapacity = 400;
inline constexpr int TrailPointCapacity = 6;

// A bird's trail: a ring of TrailCapacity entries, each with up to TrailPointCapacity
// cross-section points (the first `sides` are used) and a colour. The ring is stored
// point by point, every entry's point k side by side, so that drifting a trail and
// walking its ribbons touch only the points the bird's sides use, in order.
struct TrailRing {
  std::array<std::array<Vec3, TrailCapacity>, TrailPointCapacity> points;  // [k][slot]
  std::array<Vec3, TrailCapacity> colours;                                 // [slot]
  float readAhead = 0.0f;  // the ribbon walk reads 16 bytes at a time, the last colour's too

  Vec3& point(int slot, int k) { return points[index(k)][index(slot)]; }
  const Vec3& point(int slot, int k) const { return points[index(k)][index(slot)]; }
  Vec3& colour(int slot) { return colours[index(slot)]; }
  const Vec3& colour(int slot) const { return colours[index(slot)]; }

 private:
  static std::size_t index(int i) { return static_cast<std::size_t>(i); }
};

// Birds and attractors share the record; attractors use only position, velocity,
// gain and steer, and have no trail.
struct FlockMember {
  Vec3 position;
  Vec3 velocity;
  float gain = 0.0f;
  std::unique_ptr<TrailRing> trail;
  int trailLength = 1;  // entries in use, newest first
  int trailHead = 0;    // the slot the next frame writes
  Vec3 colour;
  Vec3 steer;
  Vec3 drift;
  int sides = 2;
  float radius = 0.0f;
};

enum class FlockMode : int { Flocking = 0, Outline = 1 };

enum class DirectorEvent : int {
  OutlinePass,
  FlockColour,
  IndividualColours,
  ColourStorm,
  HueCycle,
  Jitter,
  RadiusShimmer,
  RadiusChange,
  DriftChange,
  Push,
  Teleport,
  GainReshuffle,
  TrailRetarget,
  FlockResize,
};
inline constexpr int DirectorEventCount = 14;

// What the behaviour director remembers between frames.
struct DirectorState {
  bool started = false;  // the first frame sets every timer to `now`
  std::array<float, DirectorEventCount> timers{};
  bool colourStorm = false;
  bool hueCycle = false;
  bool jitter = false;
  bool radiusShimmer = false;
  float hue = 0.0f;
  float saturation = 0.0f;
  float lightness = 0.0f;
  float hueStep = 0.0f;
  int fastFrames = 0;

  float& timer(DirectorEvent e) { return timers[static_cast<std::size_t>(e)]; }
};

struct FlockScene {
  std::array<FlockMember, MemberCapacity> members;
  int activeBirds = 0;
  FlockMode mode = FlockMode::Flocking;
  std::array<FlockMember, AttractorCapacity> attractors;
  int activeAttractors = 0;
  double now = 0.0;
  float frameDt = 0.05f;
  float smoothDt = 0.05f;
  float agitation = 0.7f;
  float maxBaseSpeed = 3.5f;
  float minBaseSpeed = 0.35f;
  float gainSpread = 7.0f / 6.0f;
  float attractorSpeedScale = 1.0f;
  int maxBirds = 100;
  int minBirds = 25;
  int maxTrail = 200;
  int minTrail = 40;
  Vec3 colourScale{1.0f, 1.0f, 1.0f};
  OutlinePath path;
  int pathCursor = 0;
  float headSize = 4.0f;
  int trailTarget = 160;
  DirectorState director;
};

// The slot before `slot` in a trail ring.
inline int previousSlot(int slot) { return slot == 0 ? TrailCapacity - 1 : slot - 1; }

// Seeds the generator from the calendar time, reads the clock, parses the built-in
// outline and places every member and attractor. Allocates all trail rings.
void initialiseScene(FlockScene& scene, const FlockClock& clock);

// Measures the frame interval (at most one second) and smooths it.
void advanceClock(FlockScene& scene, const FlockClock& clock);

// Moves attractors and birds by one frame, writes each bird's newest trail entry and
// lets its trail drift.
void updateFlock(FlockScene& scene);

// updateFlock in its steps, for a caller that works on each bird as soon as it has
// moved: begin (the attractors), every active bird in index order moved and its trail
// drifted, end (the outline cursor). A bird's steps read and write only that bird and
// the motion.
struct FlockMotion {
  bool outline = false;
  const PathPoint* point = nullptr;  // the outline point the birds sit on in outline mode
  float scale = 0.0f;                // smoothDt x 10: the distance a unit velocity goes
  float agitation = 0.0f;
};
FlockMotion beginFlockMotion(FlockScene& scene);
// Moves the bird and writes its newest trail entry.
void moveBird(const FlockMotion& motion, FlockMember& bird);
// Adds the bird's drift to the first `sides` points of its newest trailLength - 1 entries.
void driftTrail(FlockMember& bird);
void endFlockMotion(FlockScene& scene);

// Every point of every trail entry of `member` to `position`.
void collapseTrail(FlockMember& member, const Vec3& position);

}  // namespace corvane
