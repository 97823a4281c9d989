/*
 * Sets up the scene and moves the flock one frame at a time. initialiseScene seeds the generator
 * and fills the scene once; after that a frame calls advanceClock and then either updateFlock or
 * the same steps bird by bird: beginFlockMotion, moveBird, the drift, endFlockMotion. While
 * flocking, birds steer for the nearest attractor, which in turn runs from them; in an outline
 * pass they all sit on the point under pathCursor. Each bird keeps its past as a ring of points,
 * written at trailHead.
 */
#include "flock_scene.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "builtin_outline.h"
#include "flock_random.h"
#include "runtime_random.h"

namespace corvane {
namespace {

std::size_t index(int i) { return static_cast<std::size_t>(i); }

// Needs the colour scale and the bird and trail limits set beforehand, and leaves behind the
// speeds and gain spread that initialiseAttractors reads.
void initialiseMembers(FlockScene& scene) {
  const Vec3 colour = randomColour(scene.colourScale);

  scene.agitation = 0.7f;
  scene.attractorSpeedScale = 1.0f;
  scene.maxBaseSpeed = 3.5f;
  scene.minBaseSpeed = 0.35f;
  scene.gainSpread = 7.0f / 6.0f;

  scene.activeBirds =
      static_cast<int>(randomRange(static_cast<float>(scene.minBirds), static_cast<float>(scene.maxBirds)));
  const float baseGain = randomRange(scene.minBaseSpeed, scene.maxBaseSpeed);
  const Vec3 centre = randomSignedPoint(100.0f);
  const float spread = randomSigned(1.5f);

  for (FlockMember& member : scene.members) {
    member.position = randomSignedPoint(100.0f);
    member.velocity = {};
    member.gain = baseGain + randomScaled(scene.gainSpread);
    member.colour = colour;
    member.trail = std::make_unique<TrailRing>();
    // The whole ring starts on the bird, so a trail of 160 entries is a single point at first and
    // unrolls as the bird moves.
    collapseTrail(member, member.position);
    member.trail->colours.fill(colour);
    member.trailLength = 4 * scene.minTrail;
    member.trailHead = 0;
    member.radius = 5.0f;
    member.drift = normalise(member.position - centre) * spread * scene.agitation;
    member.sides = 2;
  }
}

void initialiseAttractors(FlockScene& scene) {
  const float baseGain = randomRange(scene.minBaseSpeed, scene.maxBaseSpeed);
  for (FlockMember& attractor : scene.attractors) {
    attractor.position = randomCoordinatePoint(100.0f);
    attractor.velocity = {};
    attractor.steer = {};
    attractor.gain = randomScaled(scene.gainSpread) + baseGain * scene.attractorSpeedScale;
  }
  // The upper bound is excluded, so truncation leaves 2, 3 or 4.
  scene.activeAttractors = static_cast<int>(randomRange(2.0f, 5.0f));
}

void chooseAttractors(FlockScene& scene) {
  for (int b = 0; b < scene.activeBirds; ++b) {
    FlockMember& bird = scene.members[index(b)];
    float best = FLT_MAX;
    int chosen = 0;
    for (int a = 0; a < scene.activeAttractors; ++a) {
      const float distance = length(scene.attractors[index(a)].position - bird.position);
      if (distance < best) {  // strict: a tie keeps the lower index
        best = distance;
        chosen = a;
      }
    }
    FlockMember& attractor = scene.attractors[index(chosen)];
    bird.steer = attractor.position - bird.position;
    // bird.steer points from the bird to the attractor, so the sum pushes the attractor away from
    // the birds that chase it. It is not cleared between frames and builds on what moveAttractors
    // left.
    attractor.steer += bird.steer;
  }
}

// Putting the coordinate back on the wall keeps the next frame from finding it outside and turning
// the speed round again: 104 at speed 3 becomes 100 at -3.
void bounce(float& coordinate, float& speed) {
  if (coordinate > 100.0f) {
    coordinate = 100.0f;
    speed = -speed;
  } else if (coordinate < -100.0f) {
    coordinate = -100.0f;
    speed = -speed;
  }
}

void moveAttractors(FlockScene& scene) {
  for (int a = 0; a < scene.activeAttractors; ++a) {
    FlockMember& attractor = scene.attractors[index(a)];
    if (length(attractor.steer) > 1.0f) attractor.steer = normalise(attractor.steer);
    attractor.steer *= attractor.gain;
    attractor.velocity += attractor.steer;
    attractor.position += attractor.velocity * (scene.smoothDt * 10.0f);
    attractor.velocity *= 0.95f;
    bounce(attractor.position.x, attractor.velocity.x);
    bounce(attractor.position.y, attractor.velocity.y);
    bounce(attractor.position.z, attractor.velocity.z);
  }
}

void writeTrailEntry(FlockMember& bird, const Vec3& colour) {
  TrailRing& ring = *bird.trail;
  const int slot = bird.trailHead;
  if (bird.sides == 1) {
    ring.point(slot, 0) = bird.position;
  } else {
    // The cross-section circle lies in the plane across the x axis.
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(bird.sides);
    // Two sides give the angles 0 and pi: with radius 5 the points lie 5 above and 5 below the
    // bird along z, a flat band.
    float angle = 0.0f;
    for (int k = 0; k < bird.sides; ++k) {
      ring.point(slot, k) = bird.position + Vec3{0.0f, bird.radius * std::sin(angle), bird.radius * std::cos(angle)};
      angle += step;
    }
  }
  ring.colour(slot) = colour;
  // trailHead is the next slot to write, so the newest entry lies just before it.
  bird.trailHead = bird.trailHead + 1 == TrailCapacity ? 0 : bird.trailHead + 1;
}

// Each point gets the drift added once, as a float sum of its own; a run of points
// side by side lets the compiler add several at a time.
void addDrift(Vec3* points, int count, const Vec3 drift) {
  for (int i = 0; i < count; ++i) points[i] += drift;
}

}  // namespace

void initialiseScene(FlockScene& scene, const FlockClock& clock) {
  // Must come before the first draw; the same calendar second then gives the same scene.
  runtime::srand(static_cast<std::uint32_t>(clock.calendarSeconds()));
  scene.now = static_cast<double>(clock.elapsedMilliseconds()) * 0.001;
  scene.frameDt = 0.05f;
  // Lies between the director's load limits of 0.03 and 0.06, so the flock is not resized before
  // real frame times have weighed in.
  scene.smoothDt = 0.05f;

  scene.headSize = 4.0f;
  loadOutline(builtInOutlineText(), scene.path);
  scene.pathCursor = 0;

  scene.maxBirds = 100;
  scene.minBirds = 25;
  scene.maxTrail = 200;
  scene.minTrail = 40;
  scene.mode = FlockMode::Flocking;
  scene.colourScale = {1.0f, 1.0f, 1.0f};

  initialiseMembers(scene);
  initialiseAttractors(scene);
  scene.trailTarget = scene.members[0].trailLength;
  scene.director = {};
}

void advanceClock(FlockScene& scene, const FlockClock& clock) {
  double t = static_cast<double>(clock.elapsedMilliseconds()) * 0.001;
  scene.frameDt = static_cast<float>(t - scene.now);
  if (scene.frameDt > 1.0f) {
    // A stall is taken as one second, and the next interval is measured from half a
    // second before this frame so that the flock does not jump twice.
    scene.frameDt = 1.0f;
    t -= 0.5;
  }
  // A new interval weighs a tenth: one second after a steady 0.05 gives 0.145, not 1.
  scene.smoothDt = scene.frameDt * 0.1f + scene.smoothDt * 0.9f;
  scene.now = t;
}

FlockMotion beginFlockMotion(FlockScene& scene) {
  // Only an outline without any vertex can put the end record under the cursor.
  if (scene.mode == FlockMode::Outline && scene.path.records[index(scene.pathCursor)].pen == Pen::PathEnd) {
    scene.mode = FlockMode::Flocking;
    scene.pathCursor = 0;
  }
  const bool outline = scene.mode == FlockMode::Outline;
  if (!outline) {
    chooseAttractors(scene);
    moveAttractors(scene);
  }
  return {outline, &scene.path.records[index(scene.pathCursor)], scene.smoothDt * 10.0f, scene.agitation};
}

// Each entry moves once, so the ring is walked as at most two contiguous runs, which
// keeps the loop free of the wrap.
void driftTrail(FlockMember& bird) {
  const int count = bird.trailLength - 1;
  if (count <= 0) return;
  const int head = bird.trailHead == 0 ? TrailCapacity : bird.trailHead;  // one past the newest
  // With the head at 3 and 10 entries to move, newest is 3: slots 0 to 2 go first, then the last 7
  // slots of the ring.
  const int newest = std::min(count, head);
  for (int k = 0; k < bird.sides; ++k) {
    Vec3* points = bird.trail->points[index(k)].data();
    addDrift(points + (head - newest), newest, bird.drift);
    if (count > newest) addDrift(points + (TrailCapacity - (count - newest)), count - newest, bird.drift);
  }
}

void moveBird(const FlockMotion& motion, FlockMember& bird) {
  if (motion.outline) {
    bird.position = motion.point->position;
  } else {
    // Only the direction of steer counts, so the distance to the attractor does not change the
    // pull.
    bird.velocity += normalise(bird.steer) * (2.0f * motion.agitation) * bird.gain;
    bird.velocity *= 0.95f;
    bird.position += bird.velocity * motion.scale;
  }
  // A black entry adds nothing under additive blending: that is how pen-up moves vanish.
  writeTrailEntry(bird, motion.outline && motion.point->pen == Pen::PenUp ? Vec3{} : bird.colour);
}

void endFlockMotion(FlockScene& scene) {
  if (scene.mode != FlockMode::Outline) return;
  // A pass moves on one record per frame, whatever the frame rate. Leaving as soon as the end
  // record comes up keeps it from being drawn as a point.
  ++scene.pathCursor;
  if (scene.path.records[index(scene.pathCursor)].pen == Pen::PathEnd) {
    scene.mode = FlockMode::Flocking;
    scene.pathCursor = 0;
  }
}

void updateFlock(FlockScene& scene) {
  const FlockMotion motion = beginFlockMotion(scene);
  for (int b = 0; b < scene.activeBirds; ++b) {
    FlockMember& bird = scene.members[index(b)];
    moveBird(motion, bird);
    driftTrail(bird);
  }
  endFlockMotion(scene);
}

// Fills every slot of each side, not just the visible ones, so a trail that grows later shows no
// old points. The colours stay as they were.
void collapseTrail(FlockMember& member, const Vec3& position) {
  for (auto& points : member.trail->points) points.fill(position);
}

}  // namespace corvane
