#pragma once
// The record of one firework slot: a burst's particles, their trails and the colour
// timeline. Plain data, reused in place from burst to burst; a launch sets only the fields it
// names, everything else keeps the value of the slot's previous burst.
#include <array>
#include <cstdint>

namespace pyrelle {

inline constexpr int SlotCount = 16;
inline constexpr int ParticleCapacity = 238;
inline constexpr int TrailCapacity = 64;

// x grows to the right and y downward in client pixels; z is depth, which only shifts the
// projected y. Velocities are pixels per frame.
struct Particle {
  float x = 0, y = 0, z = 0;
  float vx = 0, vy = 0, vz = 0;
};

// A remembered screen position. x == OffCanvas marks a position that could not be drawn.
struct TrailPoint {
  std::int16_t x = 0;
  std::int16_t y = 0;

  static constexpr std::int16_t OffCanvas = -1;
  friend constexpr bool operator==(TrailPoint, TrailPoint) = default;
};

enum class SlotState : int { Shell, Rocket, RocketBurst, FollowUp, RingFollowUp };

enum Channel : int { Red, Green, Blue };

struct FireworkSlot {
  std::array<int, 3> colour{};         // 0..255 per channel
  std::array<float, 3> accumulator{};  // sub-step values behind the integer colour
  std::array<bool, 3> glowMask{};      // channel heats up after the launch
  std::array<bool, 3> whitenMask{};    // channel whitens later in the burst
  bool flash = false;                  // dims, holds and flares before whitening
  bool glowing = false;                // heat-up active
  int phaseLength = 0;                 // whitening starts at phaseLength + trailLength
  int pause = 0;                       // wait after the trails are gone
  int life = 0;                        // frames from launch until the final erase
  int frame = 0;                       // frames since launch
  int particleCount = 0;               // particles moved and drawn each frame
  int tailCount = 0;                   // particles whose trail tails are processed
  int ringIndex = 0;                   // write position in every trail ring
  int trailLength = 0;                 // trail points kept per particle (0 before the first launch)
  bool idle = false;                   // burst over; a follow-up may take the slot
  int jitterFrame = 0;                 // every fourth frame is a jitter frame
  SlotState state = SlotState::Shell;
  bool sparkle = false;   // still tail points may twinkle white
  bool erasing = false;   // final plain erase of the trails
  bool thick = false;     // heads get two side pixels
  bool thickOff = false;  // side pixels no longer drawn
  std::array<Particle, ParticleCapacity> particles{};
  // Every particle's ring of remembered positions, stored by ring position: each pass of a
  // frame reads the same few positions of every particle, which then lie side by side.
  std::array<std::array<TrailPoint, ParticleCapacity>, TrailCapacity> trail{};

  TrailPoint& trailPoint(int particle, int position) { return trail[position][particle]; }
  const TrailPoint& trailPoint(int particle, int position) const { return trail[position][particle]; }
};

}  // namespace pyrelle
