// rain as an X screen saver hack: the winter scene over the frozen screen, its nine settings
// given as options, each frame drawn in memory and copied to the window canvas.
// The core comes before the X headers, whose macros (None, Status...) would clash with its names.
#include "memory_registry.h"
#include "rain_random.h"
#include "rain_scene.h"
#include "raster_frames.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "canvas_check.h"
#include "hack_command_line.h"
#include "hack_options.h"
#include "hack_window.h"
#include "window_canvas.h"
#include "window_image.h"
#include "x11_desktop.h"
#include "x11_window_stack.h"

namespace {

using namespace savers::x11;

// The Windows saver asks for a 1 ms timer and gets the system's shortest period, about 10 ms.
constexpr DelayRule FrameDelay{10'000};

constexpr char Help[] =
    "NAME\n"
    "       rain - a winter scene over the frozen desktop\n"
    "\n"
    "SYNOPSIS\n"
    "       rain [--window | --root | --window-id ID] [--delay MICROSECONDS] [--fps]\n"
    "            [--seed N] [--stars N] [--twigs N] [--candles N] [--twig-chance N]\n"
    "            [--window-chance N] [--silver N] [--flakes N] [--wind N] [--logo N | --no-logo]\n"
    "\n"
    "DESCRIPTION\n"
    "       Golden and silver stars fall over a still image of the screen and come to rest\n"
    "       on the tops of its windows, on fir twigs and on each other; candles burn on the\n"
    "       twigs and snow drifts in the wind. The image is what the window showed before\n"
    "       the first frame: the screen with --root, the daemon's screen image in its\n"
    "       window; a window of its own starts from a plain desktop colour. The same scene\n"
    "       as the Windows screen saver, from the same code.\n"
    "\n"
    "OPTIONS\n";

// The settings with Windows' defaults for a user without a settings key, and the ranges the
// saver accepts when it loads them.
struct RainOptions {
  rain::SceneSettings values;
  std::vector<IntegerSetting> table() {
    return {
        {"stars", "Falling stars at a time", 0, 10000, &values.starCount},
        {"twigs", "Fir twigs", 0, 10000, &values.twigCount},
        {"candles", "Candles on the twigs", 0, 10000, &values.candleCount},
        {"twig-chance", "Percent chance that a star rests on a twig", 0, 100, &values.twigChance},
        {"window-chance", "Percent chance that a star rests on a window", 0, 100, &values.windowChance},
        {"silver", "Percent of silver stars", 0, 100, &values.silverShare},
        {"flakes", "Snowflakes", 0, 5000, &values.flakeCount},
        {"wind", "Wind strength limit, tenths of a pixel per frame", 0, 1000, &values.windLimit},
        {"logo", "1 hides the logo among the resting stars, 0 leaves it out", 0, 1, &values.logo, true},
    };
  }
};

// The settings reach the scene as the Windows saver's do: stored, then loaded.
void StoreSettings(const rain::SceneSettings& settings, rain::MemoryRegistry& registry) {
  const auto put = [&](std::string_view name, std::int32_t value) { registry.put(name, std::to_string(value)); };
  put("Sterne", settings.starCount);
  put("Tannen", settings.twigCount);
  put("Kerzen", settings.candleCount);
  put("Tannentreffer", settings.twigChance);
  put("Fenstertreffer", settings.windowChance);
  put("Silber", settings.silverShare);
  put("Flocken", settings.flakeCount);
  put("Wind", settings.windLimit);
  put("Logo", settings.logo);
}

std::uint32_t SeedOfNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return rain::SceneSeed(local.tm_sec, local.tm_min, local.tm_mday);
}

class WinterFrames final : public FrameHandler {
 public:
  WinterFrames(HackWindow& hack, const rain::SceneSettings& settings, std::optional<std::uint32_t> seed) {
    rain::MemoryRegistry registry;
    StoreSettings(settings, registry);
    rain::x11::X11Desktop desktop(
        hack, hack.own ? rain::x11::DesktopPicture::Plain : rain::x11::DesktopPicture::WindowContents);
    rain::ListedWindows windows(rain::x11::TopLevelWindows(hack.display, hack.window));
    rain::StartScene(scene_, {registry, desktop, windows, seed ? rain::FixedSeed(*seed) : SeedOfNow});
    // The scene keeps the size it started with, as on Windows; a larger window shows black
    // beyond it.
    const int width = std::max(scene_.rect.width(), 1);
    const int height = std::max(scene_.rect.height(), 1);
    image_ = std::make_unique<WindowImage>(hack, width, height);
    window_ = std::make_unique<WindowCanvas>(*image_, width, height);
  }
  ~WinterFrames() override { rain::EndScene(scene_); }

  void resized() override { window_->showAgain(); }
  void exposed() override { window_->showAgain(); }
  void frame() override {
    // The scene copies its finished frame to the window canvas, which converts and sends only
    // where it differs from the last one (what the last frame drew, now put back, and what
    // this one drew).
    rain::RenderFrame(scene_, *window_, backBuffers_);
    check_.frameShown();
  }
  // The kept back buffer holds the frame the window was last given.
  void writeCheck() const {
    if (const savers::RasterCanvas* frame = scene_.backBuffer ? scene_.backBuffer->memoryCanvas() : nullptr) {
      check_.write(*frame);
    } else {
      check_.write(savers::RasterCanvas(window_->width(), window_->height()));
    }
  }

 private:
  rain::Scene scene_;
  rain::RasterBackBuffers backBuffers_;
  std::unique_ptr<WindowImage> image_;
  std::unique_ptr<WindowCanvas> window_;
  CanvasCheck check_;
};

}  // namespace

int main(int argc, char** argv) {
  RainOptions settings;
  const std::vector<IntegerSetting> table = settings.table();
  HackOptions options;
  if (const auto exitCode =
          ReadHackCommandLine(argc, argv, "rain", table, FrameDelay, {Help, "the display or window"}, options))
    return *exitCode;

  return RunInHackWindow(options, "rain", nullptr, [&](HackWindow& hack, const StopSignals& stop) {
    WinterFrames frames(hack, settings.values, options.seed);
    const int code = RunFrameLoop(hack, stop, options, frames);
    frames.writeCheck();
    return code;
  });
}
