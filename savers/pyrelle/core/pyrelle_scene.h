#pragma once
// What the saver window needs from the fireworks, in three calls:
//
//   on WM_ERASEBKGND:  SetUpScreen(scene, GetTickCount(), clientRect, dc-or-null)
//   frame thread:      if (FrameDue(now, last)) { last = now; RunFrame(scene, dc-or-null); }
//                      else sleep 1 ms (alertable)
//
// A null canvas means the device context could not be had: the frame draws nothing (the glow
// waits; the show programme still advances). The scene is not thread-safe: the front end
// holds one lock around SetUpScreen and around each RunFrame, which also keeps the
// process-wide random generator to one thread at a time.
#include <cstdint>

#include "canvas.h"
#include "fireworks.h"
#include "sky_glow.h"

namespace pyrelle {

// The saver's whole state; value-initialised it is the start state. About 1 MB: keep it in
// static storage or allocate it once, never on a thread's stack.
struct PyrelleScene {
  Fireworks fireworks;
  SkyGlowState glow;
};

// Seeds the generator with the tick count, takes the client rectangle and its size class and
// clears it black. The fireworks go on from where they were.
void SetUpScreen(PyrelleScene& scene, std::uint32_t tick, const savers::Rect& client, savers::Canvas* canvas);

// One frame: a glow step while the glow runs, otherwise a fireworks frame.
void RunFrame(PyrelleScene& scene, savers::Canvas* canvas);

// Whether a frame is due at tick `now` after one ran at `last`: every 25 ms, and at once when
// the tick count has wrapped.
bool FrameDue(std::uint32_t now, std::uint32_t last);

}  // namespace pyrelle
