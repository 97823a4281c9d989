#pragma once
// The winter scene and its frame loop. The front end calls, from the saver window:
//
//   WM_CREATE:          StartScene(scene, sources), then SetTimer(window, 1, 1 ms)
//   WM_TIMER, WM_PAINT: RenderFrame(scene, window canvas, back buffers)
//   WM_DESTROY:         EndScene(scene), KillTimer(window, 1)
//
// Everything that settles is painted into the snapshot of the desktop, so the scene builds up
// for as long as the saver runs; what moves is drawn into a back buffer made for each frame
// from the snapshot, which is then copied to the window.

#include "candles.h"
#include "canvas.h"
#include "changed_areas.h"
#include "falling_stars.h"
#include "fir_twigs.h"
#include "rain_settings.h"
#include "screen_geometry.h"
#include "snowflakes.h"
#include "surface_map.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rain {

// The frozen desktop: its picture (CaptureDesktop) and where its monitors lie.
class DesktopSource {
 public:
  DesktopSource() = default;
  DesktopSource(const DesktopSource&) = delete;
  DesktopSource& operator=(const DesktopSource&) = delete;
  virtual ~DesktopSource() = default;

  // The virtual screen and the primary monitor, in screen coordinates.
  virtual savers::ScreenGeometry geometry() = 0;
  // A copy of the whole virtual screen as it is now, its top left corner at (0, 0); null when
  // none can be had.
  virtual std::unique_ptr<savers::Canvas> capture() = 0;
};

// Makes the back buffer of each frame, compatible with the window's canvas.
class BackBufferMaker {
 public:
  BackBufferMaker() = default;
  BackBufferMaker(const BackBufferMaker&) = delete;
  BackBufferMaker& operator=(const BackBufferMaker&) = delete;
  virtual ~BackBufferMaker() = default;

  // A canvas of width x height whose first contents do not matter; null when none can be had.
  virtual std::unique_ptr<savers::Canvas> make(int width, int height) = 0;
};

// What StartScene reads from the platform.
struct SceneSources {
  SettingsRegistry& registry;
  DesktopSource& desktop;
  WindowList& windows;
  // The generator's seed, asked for when the scene seeds, after the capture and the map: on
  // Windows SceneSeed of the local time at that moment.
  std::function<std::uint32_t()> seed;
};

// A seed that does not depend on the time, for the tests and the tools.
inline std::function<std::uint32_t()> FixedSeed(std::uint32_t seed) {
  return [seed] { return seed; };
}

// The scene spans the virtual screen in its own coordinates (see screen_geometry.h): window
// rectangles are moved into them, and the frame is copied to a window covering the virtual
// screen, so every pixel lands where it was captured.
struct Scene {
  savers::Rect rect;     // the virtual screen at start, at (0, 0)
  savers::Rect primary;  // the primary monitor within `rect`: the logo is centred on it
  SceneSettings settings;
  std::unique_ptr<savers::Canvas> snapshot;  // the desktop plus everything that settled
  SurfaceMap map;
  std::vector<Star> stars;        // "Sterne" slots, made once at start
  std::vector<FirTwig> twigs;     // "Tannen" slots
  std::vector<Candle> candles;    // "Kerzen" slots
  std::vector<Snowflake> flakes;  // "Flocken" slots
  double windPhase = 0.0;
  // Kept from frame to frame while the snapshot's copy covers all of it, so no frame
  // allocates and clears a whole screen only to overwrite it.
  std::unique_ptr<savers::Canvas> backBuffer;
  // Where the last frame drew into the back buffer or settled into the snapshot: there the
  // kept back buffer differs from the snapshot.
  savers::ChangedAreas drawnLastFrame;
  // Where this frame differs from the last one, for the copy to the window.
  savers::ChangedAreas changedSinceLastFrame;
  // Frames still to copy whole without noting what they draw, after one that drew too much.
  int framesWithoutNoting = 0;
};

// Reads the settings, freezes the desktop, makes the element slots, builds the surface map
// (with the logo when "Logo" is nonzero) and seeds the generator, in that order.
void StartScene(Scene& scene, const SceneSources& sources);

// One frame: every element moves once, drawn over the snapshot in a back buffer (made once and
// reused), which is then copied to `window` (only what changed, when `window` holds the last
// frame and remembers it). Stars move against the screen less its last row; snow against the
// whole screen, so it piles up on the bottom row. Without a snapshot (the
// capture failed) or a back buffer the frame draws nothing and nothing moves.
void RenderFrame(Scene& scene, savers::Canvas& window, BackBufferMaker& backBuffers);

// Frees the snapshot, the back buffer, the map and the element slots; later frames draw nothing.
void EndScene(Scene& scene);

}  // namespace rain
