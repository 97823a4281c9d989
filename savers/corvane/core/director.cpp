/*
 * Runs the flock's random events once per frame, then fits the flock to the frame rate. A Director
 * lives for one call and holds only references, so whatever must last between frames is kept in
 * the scene. Every event passes through fires(), which checks its rule and timer; the lasting
 * effects then hold a flag and end by a chance drawn each frame. Order matters: all tests draw
 * from one random sequence, and an outline pass begun first blocks later events in the same frame.
 */
#include "director.h"

#include <algorithm>

#include "flock_random.h"

namespace corvane {
namespace {

std::size_t index(int i) { return static_cast<std::size_t>(i); }

enum class Restriction { Anytime, NotInOutline };

struct EventRule {
  float gap;   // seconds
  int chance;  // 1 in `chance`
  Restriction restriction;
};

// Indexed by the value of DirectorEvent, so the rows must keep that order. A missing row would be
// filled with zeros: no gap, and a chance of 0 hits on every draw.
constexpr EventRule Rules[DirectorEventCount] = {
    {60.0f, 20, Restriction::NotInOutline},   // outline pass
    {6.0f, 30, Restriction::Anytime},         // flock colour
    {40.0f, 30, Restriction::Anytime},        // individual colours
    {40.0f, 500, Restriction::Anytime},       // colour storm
    {10.0f, 50, Restriction::Anytime},        // hue cycle
    {25.0f, 200, Restriction::NotInOutline},  // jitter
    {25.0f, 20, Restriction::NotInOutline},   // radius shimmer
    {20.0f, 20, Restriction::NotInOutline},   // radius change
    {10.0f, 50, Restriction::Anytime},        // drift change
    {10.0f, 50, Restriction::NotInOutline},   // push
    {20.0f, 50, Restriction::NotInOutline},   // teleport
    {10.0f, 50, Restriction::Anytime},        // gain reshuffle
    {10.0f, 50, Restriction::NotInOutline},   // trail retarget
    {10.0f, 50, Restriction::NotInOutline},   // flock resize
};

bool chance(int n) { return randomInt(n) == 0; }

class Director {
 public:
  explicit Director(FlockScene& scene) : scene_(scene), state_(scene.director) {}

  // The event is due, its chance hits and the mode allows it, tested in that order:
  // the chance is drawn whenever the event is due.
  bool fires(DirectorEvent e) {
    const EventRule& rule = Rules[static_cast<int>(e)];
    if (!(static_cast<double>(state_.timer(e) + rule.gap) < scene_.now)) return false;
    // A miss here or a blocked mode below returns without a restart, so the event stays due and
    // draws again next frame. The outline pass waits 60 seconds and then about 20 frames on
    // average.
    if (!chance(rule.chance)) return false;
    if (rule.restriction == Restriction::NotInOutline && outline()) return false;
    restart(e);
    return true;
  }

  void restart(DirectorEvent e) { state_.timer(e) = static_cast<float>(scene_.now); }

  bool outline() const { return scene_.mode == FlockMode::Outline; }

  // All members are written, not just the active ones, so birds that join later match. Entries
  // already in a trail keep their old colour.
  void setFlockColour(const Vec3& colour) {
    for (FlockMember& m : scene_.members) m.colour = colour;
  }

  void drawIndividualColours() {
    for (FlockMember& m : scene_.members) m.colour = randomColour(scene_.colourScale);
  }

  void setFlockRadius(float r) {
    for (FlockMember& m : scene_.members) m.radius = r;
  }

  void run() {
    if (!state_.started) {
      state_.started = true;
      // Starting all timers at the current time makes each event wait its full gap after the first
      // frame.
      state_.timers.fill(static_cast<float>(scene_.now));
    }
    if (fires(DirectorEvent::OutlinePass)) startOutlinePass(scene_);
    if (fires(DirectorEvent::FlockColour)) setFlockColour(randomColour(scene_.colourScale));
    if (fires(DirectorEvent::IndividualColours)) drawIndividualColours();
    colourStorm();
    hueCycle();
    jitter();
    radiusShimmer();
    if (fires(DirectorEvent::RadiusChange)) setFlockRadius(randomRange(10.0f, 100.0f));
    if (fires(DirectorEvent::DriftChange)) changeDrift();
    if (fires(DirectorEvent::Push)) push();
    if (fires(DirectorEvent::Teleport)) teleport();
    if (fires(DirectorEvent::GainReshuffle)) reshuffleGains();
    if (fires(DirectorEvent::TrailRetarget)) {
      scene_.trailTarget =
          static_cast<int>(randomRange(static_cast<float>(scene_.minTrail), static_cast<float>(scene_.maxTrail)));
    }
    // controlLoad can raise the target to 150 during a pass and lowers maxTrail on slow frames, so
    // the limit is applied again once the pass is over.
    if (scene_.trailTarget > scene_.maxTrail && !outline()) scene_.trailTarget = scene_.maxTrail;
    stepTrailLength();
    if (fires(DirectorEvent::FlockResize)) resizeFlock();
    controlLoad();
  }

  void colourStorm() {
    if (fires(DirectorEvent::ColourStorm)) state_.colourStorm = true;
    if (!state_.colourStorm) return;
    // The end is drawn on the starting frame too, so a storm lasts about 30 frames, and its last
    // frame still recolours the flock. The restart counts the next gap from the end of the storm.
    if (chance(30)) {
      state_.colourStorm = false;
      restart(DirectorEvent::ColourStorm);
    }
    drawIndividualColours();
  }

  void hueCycle() {
    if (fires(DirectorEvent::HueCycle)) {
      state_.hueCycle = true;
      state_.hue = randomScaled(1.0f);
      state_.saturation = 1.0f - randomScaled(0.3f);
      state_.lightness = 0.5f + randomSigned(0.2f);
      state_.hueStep = randomSigned(0.01f);
    }
    if (!state_.hueCycle) return;
    if (chance(300)) {
      state_.hueCycle = false;
      restart(DirectorEvent::HueCycle);
    }
    const Rgb c = hueColour(state_.hue, state_.saturation, state_.lightness);
    state_.hue += state_.hueStep;  // not wrapped: hueColour wraps it
    setFlockColour({c.red * scene_.colourScale.x, c.green * scene_.colourScale.y, c.blue * scene_.colourScale.z});
  }

  // The mode is tested only when the effect starts; jitter already running goes on into an outline
  // pass.
  void jitter() {
    if (fires(DirectorEvent::Jitter)) state_.jitter = true;
    if (!state_.jitter) return;
    if (chance(40)) {
      state_.jitter = false;
      restart(DirectorEvent::Jitter);
    }
    for (FlockMember& m : scene_.members) m.velocity += randomSignedPoint(5.0f) * scene_.agitation;
  }

  void radiusShimmer() {
    if (fires(DirectorEvent::RadiusShimmer)) state_.radiusShimmer = true;
    if (!state_.radiusShimmer) return;
    float r = randomRange(0.1f, 20.0f);
    // The last frame draws a second radius, between 10 and 100; otherwise the flock would stay at
    // a shimmer value, which can be as thin as 0.1.
    if (chance(40)) {
      state_.radiusShimmer = false;
      restart(DirectorEvent::RadiusShimmer);
      r = randomRange(10.0f, 100.0f);
    }
    setFlockRadius(r);
  }

  void changeDrift() {
    const int pattern = randomInt(8);
    if (pattern == 0) {
      for (FlockMember& m : scene_.members) m.drift = {};
    } else if (pattern == 1) {
      const Vec3 d = randomSignedPoint(1.5f);
      for (FlockMember& m : scene_.members) m.drift = d;
    } else {
      const Vec3 q = randomSignedPoint(100.0f);
      const float s = randomSigned(1.5f);
      // Patterns 2 to 4 aim at q and 5 to 7 away from it, but s has a random sign and can turn
      // either round.
      const bool towards = pattern <= 4;
      for (FlockMember& m : scene_.members) {
        m.drift = normalise(towards ? q - m.position : m.position - q) * s * scene_.agitation;
      }
    }
    if (outline()) {
      // During a pass the drift only separates the birds' copies of the outline.
      for (int b = 0; b < scene_.activeBirds; ++b) {
        FlockMember& m = scene_.members[index(b)];
        m.drift = normalise(m.drift) * 0.2f;
      }
    }
  }

  void push() {
    const Vec3 v = randomSignedPoint(25.0f) * scene_.agitation;
    for (FlockMember& m : scene_.members) m.velocity += v;
  }

  // The chosen birds and every bird after them start at the camera's own depth and
  // fly back into view.
  void teleport() {
    Vec3 q;
    q.x = randomSigned(100.0f);
    q.y = randomSigned(100.0f);
    q.z = 500.0f;
    const int first = randomInt(scene_.activeBirds);
    for (int i = first; i < MemberCapacity; ++i) {
      FlockMember& m = scene_.members[index(i)];
      m.position = q;
      // Without this the ribbon would stretch from the bird's old places to the new one.
      collapseTrail(m, q);
    }
  }

  void reshuffleGains() {
    scene_.gainSpread = 2.0f * scene_.agitation;
    for (FlockMember& m : scene_.members) m.gain = randomScaled(scene_.gainSpread) + 0.5f;
  }

  void stepTrailLength() {
    // Member 0 stands for all: the lengths change together, by one entry a frame, so a new target
    // is reached gradually.
    const int current = scene_.members[0].trailLength;
    if (current == scene_.trailTarget) return;
    const int step = current > scene_.trailTarget ? -1 : 1;
    for (FlockMember& m : scene_.members) m.trailLength += step;
  }

  void resizeFlock() {
    scene_.activeBirds =
        static_cast<int>(randomRange(static_cast<float>(scene_.minBirds), static_cast<float>(scene_.maxBirds)));
    const Vec3 q = randomCoordinatePoint(500.0f);
    // Only slots beyond the new count are gathered at q; a bird that the new count brings in
    // starts from where its slot was left.
    for (int i = std::max(scene_.activeBirds, 0); i < MemberCapacity; ++i) {
      FlockMember& m = scene_.members[index(i)];
      m.position = q;
      m.velocity = randomSignedPoint(1.0f);
      collapseTrail(m, q);
    }
  }

  void controlLoad() {
    // Slow means below about 17 frames a second, fast above about 33. Between them neither branch
    // runs, and the count of fast frames is kept.
    if (scene_.smoothDt > 0.06) {
      slowFrame();
    } else if (scene_.smoothDt < 0.03 && !outline()) {
      fastFrame();
    }
    // Trails grow with an outline pass, so that up to 150 outline points stay visible.
    if (outline() && scene_.trailTarget < scene_.pathCursor) scene_.trailTarget = std::min(scene_.pathCursor, 150);
  }

  void slowFrame() {
    state_.fastFrames = 0;
    // An average of 0.35 s drops 3 birds at once, one of 0.07 s just 1.
    const int k = std::max(static_cast<int>(scene_.smoothDt * 10.0f), 1);
    if (scene_.activeBirds > 10) {
      scene_.activeBirds = std::max(scene_.activeBirds - k, 10);
      // Dropped birds are parked where the last slot stands, so they rejoin from there and not
      // from their old place in the flock.
      const FlockMember& last = scene_.members[MemberCapacity - 1];
      const Vec3 position = last.position;
      const Vec3 velocity = last.velocity;
      const int end = std::min(scene_.activeBirds + k, MemberCapacity);
      for (int i = scene_.activeBirds; i < end; ++i) {
        FlockMember& m = scene_.members[index(i)];
        m.position = position;
        m.velocity = velocity;
        collapseTrail(m, position);
      }
    }
    if (scene_.minBirds > 10) {
      scene_.maxBirds -= k;
      scene_.minBirds = std::max(static_cast<int>(static_cast<float>(scene_.maxBirds) * 0.5f), 10);
    }
    const int trailLength = scene_.members[0].trailLength;
    if (trailLength > 40 && trailLength == scene_.trailTarget) --scene_.trailTarget;
    if (scene_.maxTrail > 2 * scene_.minTrail) --scene_.maxTrail;
  }

  void fastFrame() {
    // Growth comes on every tenth fast frame and slowFrame clears the count, so the flock shrinks
    // faster than it grows.
    if (++state_.fastFrames < 10) return;
    state_.fastFrames = 0;
    if (scene_.activeBirds < MemberCapacity && scene_.maxBirds < MemberCapacity) {
      ++scene_.minBirds;
      // Doubling ties the two limits together: minBirds 25 becomes 26 and maxBirds 52.
      scene_.maxBirds = 2 * scene_.minBirds;
      ++scene_.activeBirds;
    }
    const int trailLength = scene_.members[0].trailLength;
    if (trailLength < TrailCapacity && scene_.maxTrail < TrailCapacity) {
      if (trailLength == scene_.trailTarget) ++scene_.trailTarget;
      ++scene_.maxTrail;
    }
  }

 private:
  FlockScene& scene_;
  DirectorState& state_;
};

}  // namespace

void runDirector(FlockScene& scene) { Director(scene).run(); }

void startOutlinePass(FlockScene& scene) {
  scene.mode = FlockMode::Outline;
  scene.pathCursor = 0;
  // An outline pass puts all active birds on the same point, so these differing drifts are what
  // separates their trails.
  for (int b = 0; b < scene.activeBirds; ++b) {
    FlockMember& m = scene.members[index(b)];
    m.radius = 10.0f;
    m.drift = normalise(randomSignedPoint(1.0f)) * 0.2f;
  }
}

}  // namespace corvane
