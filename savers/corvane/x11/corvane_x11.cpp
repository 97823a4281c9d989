// corvane as an X screen saver hack: the flock drawn with the Windows program's own OpenGL 1.1
// and GLU calls, through GLX on the hack's window.
// The core comes before the X headers, whose macros (None, Status...) would clash with its names.
#include "core/flock_drawing.h"
#include "core/flock_scene.h"
#include "core/ribbon_image.h"
#include "gl/flock_gl.h"
#include "monotonic_clock.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "glx_surface.h"
#include "hack_command_line.h"
#include "hack_options.h"
#include "hack_window.h"

namespace {

using namespace savers::x11;

// The Windows saver asks for a 1 ms timer and gets the system's shortest period, about 10 ms.
constexpr DelayRule FrameDelay{10'000};

constexpr char Help[] =
    "NAME\n"
    "       corvane - a flock of glowing darts with ribbon trails\n"
    "\n"
    "SYNOPSIS\n"
    "       corvane [--window | --root | --window-id ID] [--delay MICROSECONDS] [--fps]\n"
    "               [--seed N] [--speed N]\n"
    "\n"
    "DESCRIPTION\n"
    "       Up to two hundred darts chase a few moving attractors through space, each\n"
    "       trailing a ribbon of light; now and then the whole flock retraces an outline.\n"
    "       Drawn with OpenGL through GLX, with the same drawing code as the Windows\n"
    "       screen saver.\n"
    "\n"
    "OPTIONS\n";

class FlockFrames final : public FrameHandler {
 public:
  FlockFrames(HackWindow& hack, corvane::x11::GlxSurface& surface, std::optional<std::uint32_t> seed)
      : hack_(hack), surface_(surface), clock_(seed) {
    glViewport(0, 0, hack.width, hack.height);
    corvane::setUpFlockView();
    corvane::uploadRibbonTexture(corvane::makeRibbonImage());
    try {
      scene_ = std::make_unique<corvane::FlockScene>();
      drawing_ = std::make_unique<corvane::FlockDrawing>();
      corvane::initialiseScene(*scene_, clock_);
    } catch (const std::bad_alloc&) {
      // As on Windows: without room for the trails the window stays black.
      scene_.reset();
      drawing_.reset();
    }
  }

  void resized() override { glViewport(0, 0, hack_.width, hack_.height); }
  void exposed() override {}
  void frame() override {
    if (scene_) {
      corvane::frameStep(*scene_, clock_, *drawing_);
    } else {
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    surface_.present();
  }

 private:
  HackWindow& hack_;
  corvane::x11::GlxSurface& surface_;
  corvane::x11::MonotonicClock clock_;
  std::unique_ptr<corvane::FlockScene> scene_;
  std::unique_ptr<corvane::FlockDrawing> drawing_;
};

}  // namespace

int main(int argc, char** argv) {
  // Stored and given back by the Windows settings dialog; the flock's pace never read it.
  std::int32_t speed = 40;
  const IntegerSetting settings[] = {
      {"speed", "The stored speed setting, kept as on Windows, where the flock's pace does not depend on it", 0,
       std::numeric_limits<std::int32_t>::max(), &speed},
  };
  HackOptions options;
  if (const auto exitCode = ReadHackCommandLine(argc, argv, "corvane", settings, FrameDelay,
                                                {Help, "the display, window or OpenGL"}, options))
    return *exitCode;

  // The own window's visual must come from GLX, which needs a connection of its own first.
  XVisualInfo* ownVisual = nullptr;
  Display* probe = nullptr;
  if (options.target == DrawTarget::OwnWindow && (probe = XOpenDisplay(nullptr)) != nullptr) {
    ownVisual = corvane::x11::ChooseOwnVisual(probe);
  }
  const auto releaseProbe = [&] {
    if (ownVisual) XFree(std::exchange(ownVisual, nullptr));
    if (probe) XCloseDisplay(std::exchange(probe, nullptr));
  };
  const int code = RunInHackWindow(options, "corvane", ownVisual, [&](HackWindow& hack, const StopSignals& stop) {
    releaseProbe();  // the window is made: its visual stays with it
    std::string error;
    corvane::x11::GlxSurface surface(hack, error);
    if (!surface.ready()) {
      std::fprintf(stderr, "corvane: %s\n", error.c_str());
      return 1;
    }
    FlockFrames frames(hack, surface, options.seed);
    return RunFrameLoop(hack, stop, options, frames);
  });
  releaseProbe();
  return code;
}
