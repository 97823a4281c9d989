/*
 * Runs a fireworks show frame by frame. AdvanceShow keeps the show's clock and the range from
 * which pauses are drawn; StepSlots then moves each slot along its own frame count, which decides
 * when it launches, changes colour, erases and rests. When a slot is due, LaunchSlot picks the
 * burst, GenerateBurst fills in its particles and ChooseColour its colours, in that order. Slots
 * influence each other through the one stored follow-up in ShowState and through the shared random
 * generator, so adding, dropping or reordering a draw changes everything that comes after it.
 */
#include "fireworks.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#if defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

#include "raster_canvas.h"
#include "runtime_random.h"
#include "trail_passes.h"

namespace pyrelle {
namespace {

// Every draw takes exactly one value from the generator.
int Rnd(int modulus) { return runtime::rand() % modulus; }

// Float to int as the C conversion does it (toward zero), kept inside int's range so that a
// freak value can never be undefined behaviour.
int Trunc(float value) {
#if defined(__x86_64__) || defined(_M_X64)
  // The processor's truncation answers INT_MIN for NaN and every value out of range, so only
  // that answer needs the tests below; the particle loop truncates twice per particle.
  const int truncated = _mm_cvttss_si32(_mm_set_ss(value));
  if (truncated != std::numeric_limits<int>::min()) return truncated;
#endif
  // Both bounds are exact as floats. -2147483648.0f itself fails this strict test and gets the
  // same INT_MIN from the <= below.
  if (value > -2147483648.0f && value < 2147483648.0f) return static_cast<int>(value);  // NaN fails both
  if (std::isnan(value)) return 0;
  if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
  if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

// From 1000 frames in class 0 down to 600 in class 4, so larger windows launch more often. The
// result is used as a modulus and must stay positive.
int OpeningInterval(int sizeClass) { return 1000 - 100 * sizeClass; }

// The launch positions are drawn modulo these; under 2 × 3 pixels one of them is 0.
int HalfWidth(const savers::Rect& client) { return Trunc(0.5f * static_cast<float>(client.right)); }
int SkyHeight(const savers::Rect& client) { return Trunc(0.35f * static_cast<float>(client.bottom)); }

// StepSlots asks this before any slot moves, because Rnd(0) would divide by zero. With a half
// width of 1, the rocket's modulus Trunc(1.2f) is still 1.
bool CanPlaceLaunch(const savers::Rect& client) { return HalfWidth(client) >= 1 && SkyHeight(client) >= 1; }

// There is room for one request, and a newer one replaces it. The launch is copied as it stands,
// so its kind, scale and vector must be final before the call.
void RequestFollowUp(ShowState& show, FollowUpType type, const Launch& launch) {
  show.followUp.pending = true;
  show.followUp.type = type;
  show.followUp.kind = launch.kind;
  show.followUp.scale = launch.scale;
  show.followUp.vector = launch.vector;
}

struct ShellPattern {
  // Number of latitude bands in the sphere, except for 1, the rocket, and 9, the flat ring.
  int kind;
  // Speed in pixels per frame that GenerateBurst gives the particles, and so how far the burst
  // spreads.
  float scale;
  bool marked;  // short thick trails, maybe sparkling, and a likelier follow-up
  bool ring;
};

// Indexed by rnd(19); kind 1 is a rocket.
constexpr ShellPattern ShellPatterns[19] = {
    {1, 1.0f, false, false}, {3, 0.7f, false, false}, {3, 0.7f, false, false}, {3, 0.7f, false, false},
    {4, 1.2f, false, false}, {4, 1.2f, false, false}, {5, 2.0f, false, false}, {5, 2.0f, false, false},
    {6, 2.6f, true, false},  {6, 2.6f, true, false},  {7, 2.9f, false, false}, {7, 2.9f, false, false},
    {9, 3.1f, true, true},   {10, 5.4f, true, false}, {10, 5.4f, true, false}, {11, 7.9f, false, false},
    {10, 5.4f, true, false}, {1, 1.0f, false, false}, {1, 1.0f, false, false},
};

void LaunchRocket(FireworkSlot& slot, const savers::Rect& client, Launch& launch) {
  const int w = HalfWidth(client);
  const int h = SkyHeight(client);
  slot.state = SlotState::Rocket;
  slot.trailLength = 21;
  slot.thick = true;
  slot.pause = 0;
  slot.life = 150;
  launch.kind = 1;
  launch.scale = 1.0f;
  LaunchVector& v = launch.vector;
  v.vx = 0.5f * static_cast<float>(Rnd(11) - 5);
  v.vy = -48.0f;
  v.vz = 0.0f;
  // w is half the width, so the rocket starts between 0.4w and 1.6w, the middle 60 percent of the
  // window.
  v.x = static_cast<float>(Rnd(Trunc(1.2f * static_cast<float>(w)))) + 0.4f * static_cast<float>(w);
  // Drag and gravity let a start speed of 48 climb about 1510 pixels in the 129 frames the rocket
  // moves. Starting 1430 + h to 1430 + 2h down, it ends roughly 80 pixels above the band from h to
  // 2h.
  v.y = static_cast<float>(1430 + h + Rnd(h));
  v.z = 0.0f;
}

void LaunchShell(ShowState& show, FireworkSlot& slot, Launch& launch) {
  const ShellPattern& pattern = ShellPatterns[Rnd(19)];
  // Three of the 19 patterns are rockets. They leave here and never ask for a follow-up
  // themselves; the slot's next launch is their burst.
  if (pattern.kind == 1) {
    LaunchRocket(slot, show.client, launch);
    return;
  }
  const int w = HalfWidth(show.client);
  const int h = SkyHeight(show.client);
  launch.kind = pattern.kind;
  launch.scale = pattern.scale;
  LaunchVector& v = launch.vector;
  v.x = 0.25f * static_cast<float>(w) + static_cast<float>(Rnd(Trunc(1.5f * static_cast<float>(w))));
  // Between 1.1h and 2.1h from the top. With h at 35 percent of the height, that is about 38 to 73
  // percent of the way down.
  v.y = 1.1f * static_cast<float>(h) + static_cast<float>(Rnd(h));
  v.z = 0.0f;
  // small bursts open lower in the sky, the largest higher up
  if (launch.scale < 2.6f) {
    v.y += 0.3f * static_cast<float>(h);
  } else if (launch.scale > 7.0f) {
    v.y -= 0.2f * static_cast<float>(h);
  }
  if (launch.kind > 3) {
    v.vx = 0.01f * static_cast<float>(Rnd(41) - 20);
  } else {
    // Kind 3 drifts by -1.1 to 1.0 pixels a frame, the larger kinds by at most 0.2 either way.
    const int drift = Rnd(22) - 11;
    v.vx = 0.1f * static_cast<float>(drift);
    if (std::abs(drift) >= 3) slot.life = 162;  // a fast drifting shell burns out sooner
  }
  v.vy = 0.1f * static_cast<float>(Rnd(17) - 20);
  v.vz = 0.0f;
  if (pattern.marked) {
    if (Rnd(2) == 0) slot.sparkle = true;
    slot.life = 162;
    slot.trailLength = 12;
    slot.thick = true;
  }
  // Two chances in three for a marked pattern, two in ten for the others.
  if (Rnd(pattern.marked ? 3 : 10) < 2) RequestFollowUp(show, FollowUpType::Burst, launch);
  if (pattern.ring) {
    // Replaces a burst request made just above, so a ring is followed by the ring type whatever
    // that draw said.
    RequestFollowUp(show, FollowUpType::Ring, launch);
    slot.life = 162;
  }
}

void LaunchRocketBurst(ShowState& show, FireworkSlot& slot, Launch& launch) {
  // Must be read before GenerateBurst writes the new particles over it. The rocket's last position
  // and speed are still there because the end of its flight only set particleCount to 0.
  const Particle& rocket = slot.particles[0];  // the rocket of this slot's previous burst
  int modulus = 0;
  if (Rnd(2) == 0) {
    // Fills the whole ring of TrailCapacity positions. ChooseColour recognises this long variant
    // by the 64 and may stretch its life to 380.
    slot.trailLength = 64;
    slot.life = 300;
    modulus = 16;
  } else {
    slot.trailLength = 13;
    slot.thick = true;
    if (Rnd(3) == 0) slot.sparkle = true;
    slot.life = 180;
    modulus = 5;
  }
  // The largest kind launched: its bands add up to 237 particles, one below ParticleCapacity. A
  // larger kind would need a larger capacity, or GenerateBurst returns an empty burst.
  launch.kind = 14;
  launch.scale = 8.6f;
  LaunchVector& v = launch.vector;
  v.x = rocket.x + 190.0f * rocket.vx;
  v.y = rocket.y - 110.0f;
  v.z = rocket.z;
  v.vx = rocket.vx;
  v.vy = 0.1f * static_cast<float>(Rnd(17) - 20);
  v.vz = 0.0f;
  // Four chances in 16 after the long variant, four in five after the short one. The enlarged
  // scale, if drawn, goes into the request too.
  if (Rnd(modulus) < 4) {
    if (Rnd(6) == 0) launch.scale *= 1.1f;
    RequestFollowUp(show, FollowUpType::Burst, launch);
  }
}

void LaunchFollowUp(ShowState& show, FireworkSlot& slot, Launch& launch) {
  FollowUpShell& stored = show.followUp;
  if (Rnd(2) == 0) {
    slot.trailLength = 12;
    slot.thick = true;
    if (Rnd(3) == 0) slot.sparkle = true;
  } else {
    slot.trailLength = 30;
  }
  slot.life = 180 + Rnd(15);
  // Cleared before the draw at the end, which may store a new request in the same place.
  // Everything needed from stored must be read before that.
  stored.pending = false;
  launch.vector = stored.vector;
  // Each follow-up has fewer bands than its model: 14 becomes 11, 11 becomes 8, and 4 becomes 3,
  // where the shrinking stops.
  launch.kind = Trunc(0.8f * static_cast<float>(stored.kind));
  if (launch.kind <= 3) {
    launch.kind = 3;
    launch.scale = stored.scale;
  } else if (Rnd(4) < 2) {
    launch.scale = stored.scale * 0.55f;
  } else if (Rnd(4) < 2) {
    launch.scale = stored.scale * 0.5f;
  } else {
    launch.scale = stored.scale * 0.9f;
  }
  if (Rnd(40) == 0) RequestFollowUp(show, FollowUpType::Burst, launch);
}

void LaunchRingFollowUp(ShowState& show, FireworkSlot& slot, Launch& launch) {
  FollowUpShell& stored = show.followUp;
  if (Rnd(3) == 0) slot.sparkle = true;
  slot.trailLength = 12;
  slot.thick = true;
  slot.life = 162;
  stored.pending = false;
  launch.vector = stored.vector;
  // A ring of kind 9 gives Trunc(8.1) = 8, so it is followed by a sphere of eight bands at 0.78 of
  // its speed.
  launch.kind = Trunc(0.9f * static_cast<float>(stored.kind));
  if (launch.kind <= 3) {
    launch.kind = 3;
    launch.scale = stored.scale;
  } else {
    launch.scale = stored.scale * 0.78f;
  }
}

// The slot's own past comes first: a rocket must burst, and after that burst a plain shell is due
// even if a follow-up is pending. That request then stays stored for another slot, unless a new
// one replaces it.
SlotState NextState(SlotState previous, const FollowUpShell& followUp) {
  if (previous == SlotState::Rocket) return SlotState::RocketBurst;
  if (previous == SlotState::RocketBurst) return SlotState::Shell;
  if (followUp.pending && followUp.type == FollowUpType::Burst) return SlotState::FollowUp;
  if (followUp.pending && followUp.type == FollowUpType::Ring) return SlotState::RingFollowUp;
  return SlotState::Shell;
}

// Particles in latitude band i of a sphere of kind k. The constants are the burst shapes'
// own (3.14, not pi); the top band is always empty.
int BandSize(int kind, int band, float& theta) {
  const float k = static_cast<float>(kind);
  // The count follows sin(theta), the girth of the band, which spreads the particles evenly. For
  // kind 3, band 0 is empty and bands 1 and 2 come to about 5.1 each, so 5 + 5 = 10 particles.
  theta = static_cast<float>(band) * (3.14f / k);
  return Trunc(2.0f * std::sin(theta) * (0.3125f * k) * 3.14f);
}

// 28.26 truncated, so 28 particles.
int RingSize() { return Trunc(2.0f * std::sin(1.57f) * 14.13f); }

// Counts what GenerateBurst would write and has to follow the same band rules. Once over the
// capacity it stops, so a larger result only means "too many".
int PatternSize(int kind) {
  if (kind <= 1) return 1;
  if (kind == 9) return RingSize();
  int total = 0;
  for (int band = 0; band < kind; ++band) {
    float theta = 0;
    const int size = BandSize(kind, band, theta);
    if (size >= 1) total += size;
    if (total > ParticleCapacity) break;
  }
  return total;
}

Particle Place(const LaunchVector& v, float vx, float vy, float vz) {
  return Particle{v.x, v.y, v.z, v.vx + vx, v.vy + vy, v.vz + vz};
}

}  // namespace

// Adds in 64 bits so that huge sides can't overflow. The bounds are inclusive: 1024 × 768 gives
// 1792 and is still class 2.
int SizeClass(const savers::Rect& client) {
  const std::int64_t s = static_cast<std::int64_t>(client.right) + client.bottom;
  if (s <= 1120) return 0;
  if (s <= 1400) return 1;
  if (s <= 1792) return 2;
  if (s <= 2304) return 3;
  return 4;
}

// Keeps the area and its class in step. The launch interval is left alone until AdvanceShow next
// sets it.
void SetClientArea(ShowState& show, const savers::Rect& client) {
  show.client = client;
  show.sizeClass = SizeClass(client);
}

void AdvanceShow(Fireworks& fireworks) {
  ShowState& show = fireworks.show;
  const int c = show.sizeClass;
  if (show.firstFrame) {
    show.firstFrame = false;
    show.launchInterval = OpeningInterval(c);
    // Parks each slot as if a burst had just ended, with a random wait to stagger the first
    // launches. With trailLength still 0, a launch is due at frame 226 + pause: a slot at frame
    // 265 with a pause of 300 launches on its 261st step.
    for (FireworkSlot& slot : fireworks.slots) {
      slot.state = SlotState::Shell;
      slot.idle = true;
      slot.life = 225;
      slot.pause = Rnd(show.launchInterval);
      slot.frame = 225 + Rnd(80);
    }
  }
  show.showFrame += 1;
  // Also reached after the clock wraps at 4400, which brings the opening interval back. A new
  // interval affects only pauses drawn from then on; waiting slots keep theirs.
  if (show.showFrame <= 1) {
    show.launchInterval = OpeningInterval(c);
  } else if (show.showFrame == 1200) {
    show.launchInterval = 166 - 30 * c;  // the finale-like rush of short pauses
  } else if (show.showFrame == 2800) {
    show.launchInterval = 1900 - 120 * c;  // then a quiet stretch
  } else if (show.showFrame >= 4400) {
    show.showFrame = 0;
  }
}

namespace {

template <typename Pixels>
void StepSlotOn(ShowState& show, FireworkSlot& slot, int launchInterval, const Pixels& canvas) {
  // 10000 lies beyond any due frame: pauses stay below 1900, trails at 64 and lives at 380 at
  // most.
  if (show.followUp.pending && slot.idle) slot.frame = 10000;  // take the follow-up at once

  // Read before a possible launch, so on a launch frame these still describe the burst that ended.
  const int t = slot.trailLength;
  const int l = slot.life;
  const int p = slot.phaseLength + t;
  slot.frame += 1;
  const int frame = slot.frame;
  std::array<int, 3>& colour = slot.colour;
  std::array<float, 3>& accumulator = slot.accumulator;

  // The chain tests the latest events first. With a life of 180 and a trail of 38, colours fade
  // from frame 62, side pixels stop at 139, heads at 142, the erase starts at 180, the slot is
  // idle at 218 and launches again at 219 + pause.
  if (frame >= 1 + slot.pause + t + l) {
    slot.idle = false;
    slot.frame = 0;
    // LaunchSlot still needs the old particles, GenerateBurst replaces them, and ChooseColour goes
    // by the new state, life and trail length, so these calls can't be swapped.
    const Launch launch = LaunchSlot(show, slot, launchInterval);
    slot.particleCount = GenerateBurst(launch.kind, launch.scale, launch.vector, slot);
    slot.jitterFrame = 0;
    slot.tailCount = 0;
    ChooseColour(slot);
    slot.glowing = true;
  } else if (frame == t + l) {
    slot.tailCount = 0;
    slot.idle = true;
  } else if (frame == l) {
    slot.erasing = true;
  } else if (frame == l - t) {
    slot.particleCount = 0;
  } else if (frame == l - t - 3) {
    slot.thickOff = true;
  } else if (frame >= l - t - 80) {
    for (int& value : colour) {
      if (value >= 3) value -= 3;  // the accumulators keep their value
    }
    slot.glowing = false;
  } else if (frame >= p) {
    const float step = slot.flash ? 3.5f : 2.5f;
    for (int c = 0; c < 3; ++c) {
      // 251 is the last value allowed to rise: an accumulator just under 252 plus 3.5 stays below
      // 256, so the colour still fits a byte.
      if (slot.whitenMask[c] && colour[c] <= 251) {
        accumulator[c] += step;
        colour[c] = Trunc(accumulator[c]);
      }
    }
    slot.glowing = false;
  } else if (slot.flash && frame >= p - 20) {
    // hold the dimmed colour before the flare
  } else if (slot.flash && frame >= p - 40) {
    // Lasts 20 frames, p - 40 to p - 21, and so takes up to 60 off a channel. The limit of 5 keeps
    // values from going below zero.
    for (int c = 0; c < 3; ++c) {
      if (colour[c] >= 5) {
        accumulator[c] -= 3.0f;
        colour[c] = Trunc(accumulator[c]);
      }
    }
    slot.glowing = false;
  } else if (frame == t - 1) {
    // Tested last, so the other phases must begin later or the trail tails would never be started.
    // The tightest shell, life 162 with trail 38, starts fading at frame 44, after this one at 37.
    slot.tailCount = slot.particleCount;
  }

  if (slot.glowing) {
    for (int c = 0; c < 3; ++c) {
      // A channel stops once past 193, so heating never takes it above 197; one drawn brighter
      // stays as it is.
      if (slot.glowMask[c] && colour[c] <= 193) {
        accumulator[c] += 3.7f;
        colour[c] = Trunc(accumulator[c]);
      }
    }
  }

  slot.ringIndex += 1;
  // Wraps at the slot's own trail length, not at TrailCapacity. Without a trail it stays at 0.
  if (slot.ringIndex >= slot.trailLength) slot.ringIndex = 0;

  passes::TailPassOn(slot, canvas);

  const savers::Colour frameColour{static_cast<std::uint8_t>(colour[Red] & 0xFF),
                                   static_cast<std::uint8_t>(colour[Green] & 0xFF),
                                   static_cast<std::uint8_t>(colour[Blue] & 0xFF)};
  // long-trailed bursts hang in the air a little longer
  const float drag = (slot.trailLength == 64 && slot.state != SlotState::Rocket) ? 0.976f : 0.97f;
  bool jitter = false;
  slot.jitterFrame += 1;
  if (slot.jitterFrame > 3) {
    slot.jitterFrame = 0;
    jitter = true;
  }

  const savers::Rect client = show.client;
  // The sum is made in 64 bits because bottom + 200 could overflow an int.
  const float f = 1.0f / static_cast<float>(static_cast<std::int64_t>(client.bottom) + 200);
  const int count = slot.particleCount < ParticleCapacity ? slot.particleCount : ParticleCapacity;
  const bool hasTrail = slot.trailLength > 0;  // before the first launch there is no ring
  const passes::HeadRows rows = hasTrail ? passes::RowsOf(slot) : passes::HeadRows{};
  for (int i = 0; i < count; ++i) {
    Particle& particle = slot.particles[i];
    // Moves with the speed of the last frame; jitter, gravity and drag act on the next move.
    // Gravity and a drag of 0.97 balance at a fall of about 0.61 pixels a frame.
    particle.x += particle.vx;
    particle.y += particle.vy;
    particle.z += particle.vz;
    if (jitter) {
      const float j = 0.0005f * static_cast<float>(Rnd(100)) - 0.025f;
      particle.vx += j;
      particle.vy += j;
    }
    particle.vy += 0.019f;
    particle.vx *= drag;
    particle.vy *= drag;
    particle.vz *= drag;

    const int sx = Trunc(particle.x);
    // Depth shifts a point less the lower it is. In a window 1080 high, at y = 640 the factor is
    // 0.6 × (0.9 - 0.5) = 0.24, so z = 100 draws it 24 pixels lower.
    const int sy = Trunc(particle.y + 0.6f * particle.z * (0.9f - particle.y * f));
    if (hasTrail) {
      passes::HeadPassOn(rows, i, TrailPoint{static_cast<std::int16_t>(sx), static_cast<std::int16_t>(sy)}, client,
                         frameColour, canvas);
    }
  }
}

template <typename Pixels>
void StepSlotsOn(Fireworks& fireworks, const Pixels& canvas) {
  // Slots run in order, so a follow-up stored by one can be taken by an idle slot after it in the
  // same frame.
  for (FireworkSlot& slot : fireworks.slots) {
    StepSlotOn(fireworks.show, slot, fireworks.show.launchInterval, canvas);
  }
}

}  // namespace

void StepSlots(Fireworks& fireworks, savers::Canvas& canvas) {
  // In a window too small for a launch the slots stand still, though AdvanceShow keeps counting.
  if (!CanPlaceLaunch(fireworks.show.client)) return;
  // The memory canvas is asked for once a frame, so its pixels are stored directly (and
  // noted where the canvas notes its own drawing).
  if (auto* raster = canvas.memoryCanvas()) {
    StepSlotsOn(fireworks,
                passes::RasterPixels(raster->data(), raster->width(), raster->height(), raster->changesNoted()));
  } else {
    StepSlotsOn(fireworks, passes::CanvasPixels{&canvas});
  }
}

void RunFireworksFrame(Fireworks& fireworks, savers::Canvas& canvas) {
  // Has to come first: on the first frame it sets the interval and parks the slots that StepSlots
  // then works from.
  AdvanceShow(fireworks);
  StepSlots(fireworks, canvas);
}

// Steps one slot without the size check of StepSlots, so the caller has to bring a client area of
// at least 2 × 3 pixels and a positive interval.
void StepSlot(ShowState& show, FireworkSlot& slot, int launchInterval, savers::Canvas& canvas) {
  StepSlotOn(show, slot, launchInterval, passes::CanvasPixels{&canvas});
}

// Sets general defaults first, then lets the function for the new state override them. Life comes
// out as 162 or 225 in a quarter of the draws each and 180 in half.
Launch LaunchSlot(ShowState& show, FireworkSlot& slot, int launchInterval) {
  slot.sparkle = false;
  slot.erasing = false;
  slot.thick = false;
  slot.thickOff = false;
  slot.trailLength = 38;
  slot.pause = Rnd(launchInterval);
  if (Rnd(4) == 0) {
    slot.life = 162;
    if (Rnd(2) == 0) slot.trailLength = 30;
  } else {
    slot.life = Rnd(3) == 0 ? 225 : 180;
  }
  slot.particleCount = 0;
  slot.tailCount = 0;
  slot.ringIndex = 0;

  Launch launch;
  // The old state picks the new one, so it must not be reset above.
  slot.state = NextState(slot.state, show.followUp);
  switch (slot.state) {
    case SlotState::Shell:
    case SlotState::Rocket:  // not a next state: a shell becomes a rocket by its draw
      LaunchShell(show, slot, launch);
      break;
    case SlotState::RocketBurst:
      LaunchRocketBurst(show, slot, launch);
      break;
    case SlotState::FollowUp:
      LaunchFollowUp(show, slot, launch);
      break;
    case SlotState::RingFollowUp:
      LaunchRingFollowUp(show, slot, launch);
      break;
  }
  return launch;
}

int GenerateBurst(int kind, float scale, const LaunchVector& vector, FireworkSlot& slot) {
  // Checked before anything is written or drawn, so the particle array can't overrun.
  if (PatternSize(kind) > ParticleCapacity) return 0;
  std::array<Particle, ParticleCapacity>& particles = slot.particles;
  if (kind <= 1) {
    particles[0] = Place(vector, 0.0f, 0.0f, 0.0f);
    return 1;
  }
  int count = 0;
  if (kind == 9) {  // a flat ring, tilted a little by w
    const int n = RingSize();
    // Between 0 and 0.09. At 0 the ring adds no vertical speed; at 0.09 it adds up to 1.35 times
    // scale.
    const float w = 0.01f * static_cast<float>(Rnd(10));
    for (int i = 1; i <= n; ++i) {
      const float theta = static_cast<float>(i) * (6.28f / static_cast<float>(n));
      // Drawn into names because C++ leaves the order of function arguments open, which would make
      // the sequence depend on the compiler.
      const float a = static_cast<float>(Rnd(10));
      const float b = static_cast<float>(Rnd(10));
      const float c = static_cast<float>(Rnd(10));
      particles[count++] =
          Place(vector, scale * std::sin(theta + w + 0.01f * a),
                scale * 15.0f * w * std::cos(theta + 100.0f * w + 0.005f * c), scale * std::cos(theta + w + 0.01f * b));
    }
    return count;
  }
  for (int band = 0; band < kind; ++band) {
    float theta = 0;
    const int size = BandSize(kind, band, theta);
    // Drawn for empty bands too; moving it below the check would shift all later random values.
    const float w = 0.01f * static_cast<float>(Rnd(10));
    if (size < 1) continue;
    const float step = 6.28f / static_cast<float>(size) + w;
    const float sinTheta = std::sin(theta);
    const float cosTheta = std::cos(theta);
    for (int j = 1; j <= size; ++j) {
      const float phi = static_cast<float>(j) * step;
      const float r = static_cast<float>(Rnd(10));
      particles[count++] = Place(vector, scale * sinTheta * std::sin(phi), scale * (cosTheta + 0.008f * r * sinTheta),
                                 scale * sinTheta * std::cos(phi));
    }
  }
  return count;
}

void ChooseColour(FireworkSlot& slot) {
  std::array<int, 3>& colour = slot.colour;
  slot.flash = false;
  int whitening = 0;
  for (int c = 0; c < 3; ++c) {
    colour[c] = 40 + Rnd(200);
    slot.glowMask[c] = Rnd(8) < 5;
    slot.whitenMask[c] = Rnd(8) < 5;
    if (slot.whitenMask[c]) ++whitening;
  }

  if (slot.state == SlotState::Rocket) {
    colour = {250, 250, 250};
    slot.glowMask = {false, false, false};
    colour[Red] -= Rnd(40);
    for (int c = 0; c < 3; ++c) slot.accumulator[c] = static_cast<float>(colour[c]);
    return;
  }

  // A green above 90 gets a new red of 130 to 219.
  if (colour[Green] > 90) colour[Red] = 130 + Rnd(90);
  // Nine of twelve draws replace the colour with a varied fixed one; the other three keep the free
  // draw. The glow and whiten masks stay either way.
  switch (Rnd(12)) {
    case 0:
    case 1:
      colour = {204, 153, 51};
      colour[Green] -= Rnd(30);
      break;
    case 2:
    case 3:
      colour = {204, 51, 133};
      colour[Blue] += Rnd(60);
      break;
    case 4:
    case 5:
      colour = {204, 204, 51};
      colour[Green] -= Rnd(40);
      break;
    case 6:
    case 7:
      colour = {190, 190, 190};
      colour[Red] -= Rnd(40);
      break;
    case 8:
      colour = {0, 120, 190};
      colour[Green] -= Rnd(40);
      break;
    default:
      break;
  }
  // Must follow the last change of colour, or the first heating step would jump to a value from
  // the previous burst.
  for (int c = 0; c < 3; ++c) slot.accumulator[c] = static_cast<float>(colour[c]);

  if (whitening >= 1 && slot.life >= 225) {
    if (Rnd(5) < 3) {
      slot.flash = true;
      // 56 to 75, so with a trail of 38 the dimming begins between frames 54 and 73.
      slot.phaseLength = 75 - Rnd(20);
    }
    if (slot.trailLength == 64 && Rnd(5) < 2) {
      slot.life = 380;
      slot.phaseLength = 140 - Rnd(20);
    }
    // neither: the phase length of the slot's previous burst stays, as it always has
  } else {
    // 31 to 50, counted from the end of the trail length: with a trail of 38, whitening is due at
    // frame 69 to 88, unless the final fade has begun by then.
    slot.phaseLength = 50 - Rnd(20);
  }
}

}  // namespace pyrelle
