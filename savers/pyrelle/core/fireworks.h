#pragma once
// The fireworks model: sixteen slots, each an endless cycle of launch, flight, colour phases,
// erase and pause, and a show programme that changes how long the pauses may be. The model
// works in client pixels and frames and draws only through the trail passes, which plot
// single pixels on the canvas it is given.
//
// Every random value comes from the process-wide runtime generator (runtime::rand), in a fixed
// order; the model's own state is all in `Fireworks`, so two instances interfere only through
// that generator.
#include <array>

#include "canvas.h"
#include "firework_slot.h"

namespace pyrelle {

// Burst centre and drift.
struct LaunchVector {
  float x = 0, y = 0, z = 0;
  float vx = 0, vy = 0, vz = 0;
};

enum class FollowUpType : int { None = 0, Burst = 3, Ring = 4 };

// A burst asked for a second burst at the same spot; the next idle slot performs it.
struct FollowUpShell {
  bool pending = false;
  FollowUpType type = FollowUpType::None;
  int kind = 0;
  float scale = 0;
  LaunchVector vector;
};

struct ShowState {
  savers::Rect client;  // left and top are 0
  int sizeClass = 0;
  int launchInterval = 0;  // upper bound of the random pause between bursts
  int showFrame = 0;
  bool firstFrame = true;
  FollowUpShell followUp;
};

// The whole model; value-initialised it is the state a fresh saver starts from.
// About 1 MB: keep it in static storage or allocate it once, never on a thread's stack.
struct Fireworks {
  ShowState show;
  std::array<FireworkSlot, SlotCount> slots{};
};

// What a launch chooses for the burst it starts.
struct Launch {
  int kind = 0;
  float scale = 0;
  LaunchVector vector;
};

// 0 to 4 from the sum of the client width and height.
int SizeClass(const savers::Rect& client);

// Stores the client rectangle and its size class. Seeding the generator is left to the caller
// (see SetUpScreen), so that tests and tools can seed as they like.
void SetClientArea(ShowState& show, const savers::Rect& client);

// What a fireworks frame does even when there is nothing to draw on: the first
// frame's slot set-up and one step of the show programme.
void AdvanceShow(Fireworks& fireworks);

// Steps slots 0 to 15 in order. A client area under 2 pixels wide or 3 high can place no
// launch; then no slot moves and nothing is drawn until the area grows.
void StepSlots(Fireworks& fireworks, savers::Canvas& canvas);

// One full fireworks frame: AdvanceShow, then StepSlots.
void RunFireworksFrame(Fireworks& fireworks, savers::Canvas& canvas);

// One frame of one slot: timeline, colour, motion, projection and the two trail passes.
void StepSlot(ShowState& show, FireworkSlot& slot, int launchInterval, savers::Canvas& canvas);

// Starts the slot's next burst: timing fields, next state, kind, scale and launch vector;
// may leave a follow-up request in `show`. Needs a client area of at least 2 × 3 pixels.
Launch LaunchSlot(ShowState& show, FireworkSlot& slot, int launchInterval);

// Places the burst's particles at the vector's position; returns the particle count (0 when
// the pattern would not fit the slot).
int GenerateBurst(int kind, float scale, const LaunchVector& vector, FireworkSlot& slot);

// Colour, heat-up and whitening masks and the phase length of a freshly generated burst.
void ChooseColour(FireworkSlot& slot);

}  // namespace pyrelle
