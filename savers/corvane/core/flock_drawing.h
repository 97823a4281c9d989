#pragma once
// What one frame of the flock looks like, as plain arrays: a dart per active bird and
// a ribbon strip per bird and side. An OpenGL front end only submits these.
#include <array>
#include <vector>

#include "flock_scene.h"

namespace corvane {

// Six vertices of one triangle strip: a closed four-faced dart along the velocity.
struct HeadStrip {
  Vec3 colour;  // alpha 1
  std::array<Vec3, 6> vertices;
};

enum class RibbonPrimitive { LineStrip, TriangleStrip };
enum class FaceCulling { Off, On };

// One visited trail entry: its colour, already scaled by the brightness ramp (alpha 1),
// the point at texture coordinate (0, 0) and, for ribbons of two or more sides, the
// point at (0, 1).
struct RibbonStep {
  Vec3 colour;
  Vec3 point0;
  Vec3 point1;
};

struct RibbonStrip {
  RibbonPrimitive primitive = RibbonPrimitive::TriangleStrip;
  FaceCulling culling = FaceCulling::Off;
  bool twoPointSteps = true;  // whether each step also gives the (0, 1) vertex
  int firstStep = 0;
  int stepCount = 0;
};

// One step's brightness in every lane, so that a colour is scaled by one multiplication.
struct alignas(16) Brightness {
  std::array<float, 4> lanes;
};

struct FlockDrawing {
  FlockDrawing();  // reserves room for a full flock with two-sided 400-entry trails
  std::vector<HeadStrip> heads;
  std::vector<RibbonStrip> ribbons;
  std::vector<RibbonStep> steps;

  // The brightness of each step of a ribbon of `rampEntries` steps. Every bird's trail
  // has the same length, so the fade is worked out once and not per bird and side.
  std::vector<Brightness> ramp;
  int rampEntries = -1;
};

// The shortest-arc rotation of +z onto the direction of `velocity`, applied to `v`.
Vec3 rotateAlong(const Vec3& velocity, const Vec3& v);

// Refills `drawing` from the scene; reuses its storage.
void buildFlockDrawing(const FlockScene& scene, FlockDrawing& drawing);

// updateFlock followed by buildFlockDrawing, with the same result, bird by bird: each
// bird's drawing data is written as soon as it has moved, and a two-sided trail drifts
// and gives its ribbon steps in one walk, so every trail is read once a frame, not twice.
void updateFlockAndBuildDrawing(FlockScene& scene, FlockDrawing& drawing);

}  // namespace corvane
