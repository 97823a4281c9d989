// pyrelle as an X screen saver hack: the fireworks run on the memory canvas, whose changes
// every frame are shown in the window; a new window size sets the screen up again, as a
// background erase does on Windows.
// The core comes before the X headers, whose macros (None, Status...) would clash with its names.
#include "pyrelle_scene.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "canvas_check.h"
#include "hack_command_line.h"
#include "hack_options.h"
#include "hack_window.h"
#include "window_image.h"

namespace {

using namespace savers::x11;

// Windows runs a frame every 25 ms.
constexpr DelayRule FrameDelay{25'000};

constexpr char Help[] =
    "NAME\n"
    "       pyrelle - pixel fireworks over a dusk glow\n"
    "\n"
    "SYNOPSIS\n"
    "       pyrelle [--window | --root | --window-id ID] [--delay MICROSECONDS] [--fps]\n"
    "               [--seed N]\n"
    "\n"
    "DESCRIPTION\n"
    "       The sky glows orange at dusk and fades to black; then rockets rise and burst\n"
    "       into sparks that fall and fade, drawn pixel by pixel. The same fireworks as\n"
    "       the Windows screen saver, from the same code.\n"
    "\n"
    "OPTIONS\n";

class FireworksFrames final : public FrameHandler {
 public:
  FireworksFrames(HackWindow& hack, std::optional<std::uint32_t> seed) : hack_(hack), seed_(seed) {
    scene_ = std::make_unique<pyrelle::PyrelleScene>();  // about 1 MB: not on the stack
    setUpScreen();
  }

  void resized() override { setUpScreen(); }
  void exposed() override { image_->show(*canvas_); }
  void frame() override {
    // The glow repaints the lower half in every step it draws: that goes whole.
    const bool whole = sendWhole_ || scene_->glow.running;
    changes_.clear();
    canvas_->noteChangesIn(&changes_);
    pyrelle::RunFrame(*scene_, canvas_.get());
    canvas_->noteChangesIn(nullptr);
    // Sparks are erased by drawing black over them, so what this frame drew is all that
    // differs from the last.
    if (whole) {
      image_->show(*canvas_);
    } else {
      image_->showChanged(*canvas_, changes_);
    }
    sendWhole_ = false;
    check_.frameShown();
  }
  void writeCheck() const { check_.write(*canvas_); }

 private:
  void setUpScreen() {
    const int width = std::max(hack_.width, 1);
    const int height = std::max(hack_.height, 1);
    image_.reset();
    canvas_ = std::make_unique<savers::RasterCanvas>(width, height);
    image_ = std::make_unique<WindowImage>(hack_, width, height);
    const auto tick = seed_ ? *seed_ : static_cast<std::uint32_t>(MonotonicMicroseconds() / 1000);
    pyrelle::SetUpScreen(*scene_, tick, {0, 0, width, height}, canvas_.get());
    // Past two frames' worth the list stops growing: such a frame goes whole anyway.
    changes_.limitCost(2 * static_cast<std::int64_t>(width) * height);
    sendWhole_ = true;
  }

  HackWindow& hack_;
  std::optional<std::uint32_t> seed_;
  std::unique_ptr<pyrelle::PyrelleScene> scene_;
  std::unique_ptr<savers::RasterCanvas> canvas_;
  std::unique_ptr<WindowImage> image_;
  savers::ChangedAreas changes_;
  bool sendWhole_ = true;
  CanvasCheck check_;
};

}  // namespace

int main(int argc, char** argv) {
  HackOptions options;
  if (const auto exitCode =
          ReadHackCommandLine(argc, argv, "pyrelle", {}, FrameDelay, {Help, "the display or window"}, options))
    return *exitCode;

  return RunInHackWindow(options, "pyrelle", nullptr, [&](HackWindow& hack, const StopSignals& stop) {
    FireworksFrames frames(hack, options.seed);
    const int code = RunFrameLoop(hack, stop, options, frames);
    frames.writeCheck();
    return code;
  });
}
