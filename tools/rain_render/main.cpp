// rain_render: runs the winter scene (stars, fir twigs, candles, snow) on the memory canvas and
// writes chosen frames as PNG.
//
//   rain_render [--width W] [--height H] [--background PNG] [--window L,T,R,B]...
//               [--value NAME=TEXT]... [--seed S] [--out DIR] [--hash] FRAME...
//
// The desktop is the picture given (its size unless --width/--height say otherwise) or a
// generated one: a plain background with the windows drawn on it. Windows are listed from the
// bottom up, a later one lying above an earlier one; they make the surface map whether or not
// the picture shows them. --value puts a text into the settings key ("Sterne=5000"), as
// `reg add` would; as in the saver, a key without "Tannentreffer" is an old one whose counts are
// replaced, so give that too with any count. The seed stands for second x minute x day the saver seeds with. Frames are
// counted from 1. With --hash no picture is written: after each chosen frame it prints a running
// digest of every frame's pixels so far, which the identical-output checks compare.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "chosen_frames.h"
#include "command_line_number.h"
#include "listed_windows.h"
#include "memory_registry.h"
#include "rain_scene.h"
#include "raster_canvas.h"
#include "raster_frames.h"

namespace {

using render_tools::ParseNumber;

constexpr int MaxSide = 8192;
constexpr long MaxFrame = 10'000'000;

struct Options {
  int width = 0;
  int height = 0;
  std::string background;
  std::vector<savers::Rect> windows;  // bottom first
  rain::MemoryRegistry registry;
  std::uint32_t seed = 1;
  std::string out = ".";
  std::set<long> frames;
  bool hash = false;
};

bool ParseRect(std::string_view text, savers::Rect& rect) {
  int values[4] = {};
  for (int i = 0; i < 4; ++i) {
    const std::size_t comma = i < 3 ? text.find(',') : text.size();
    if (comma == std::string_view::npos) return false;
    if (!ParseNumber(text.substr(0, comma), -100000, 100000, values[i])) return false;
    text.remove_prefix(i < 3 ? comma + 1 : comma);
  }
  rect = {values[0], values[1], values[2], values[3]};
  return true;
}

int Usage() {
  std::fprintf(stderr,
               "usage: rain_render [--width W] [--height H] [--background PNG] [--window L,T,R,B]...\n"
               "                   [--value NAME=TEXT]... [--seed S] [--out DIR] [--hash] FRAME...\n"
               "  W, H: 1..%d (default: the picture's size, else 1024 x 768); windows bottom first;\n"
               "  S: 0..4294967295 (default 1); FRAME: 1..%ld\n"
               "  draws stars, fir twigs, candles and snow; with any --value also give\n"
               "  --value Tannentreffer=N, or the counts fall back to 400/5/10/500\n",
               MaxSide, MaxFrame);
  return 2;
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--width" && hasValue) {
      if (!ParseNumber(argv[++i], 1, MaxSide, options.width)) return false;
    } else if (arg == "--height" && hasValue) {
      if (!ParseNumber(argv[++i], 1, MaxSide, options.height)) return false;
    } else if (arg == "--background" && hasValue) {
      options.background = argv[++i];
    } else if (arg == "--window" && hasValue) {
      savers::Rect rect;
      if (!ParseRect(argv[++i], rect)) return false;
      options.windows.push_back(rect);
    } else if (arg == "--value" && hasValue) {
      const std::string_view value = argv[++i];
      const std::size_t equals = value.find('=');
      if (equals == std::string_view::npos || equals == 0) return false;
      options.registry.put(value.substr(0, equals), value.substr(equals + 1));
    } else if (arg == "--seed" && hasValue) {
      if (!ParseNumber<std::uint32_t>(argv[++i], 0, UINT32_MAX, options.seed)) return false;
    } else if (arg == "--hash") {
      options.hash = true;
    } else if (arg == "--out" && hasValue) {
      options.out = argv[++i];
    } else {
      long frame = 0;
      if (!ParseNumber(arg, 1L, MaxFrame, frame)) return false;
      options.frames.insert(frame);
    }
  }
  return !options.frames.empty();
}

std::unique_ptr<savers::RasterCanvas> ReadPicture(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return nullptr;
  image.format = PNG_FORMAT_RGB;
  if (image.width == 0 || image.height == 0 || image.width > MaxSide || image.height > MaxSide) {
    png_image_free(&image);
    return nullptr;
  }
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return nullptr;
  const int width = static_cast<int>(image.width);
  const int height = static_cast<int>(image.height);
  auto picture = std::make_unique<savers::RasterCanvas>(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
      picture->setPixel(x, y, {rgb[at], rgb[at + 1], rgb[at + 2]});
    }
  }
  return picture;
}

// A plain desktop with simple windows: frame, caption bar and white client area.
std::unique_ptr<savers::RasterCanvas> GeneratedDesktop(int width, int height,
                                                       const std::vector<savers::Rect>& windows) {
  auto desktop = std::make_unique<savers::RasterCanvas>(width, height);
  desktop->fillRect({0, 0, width, height}, {58, 110, 165});
  desktop->fillRect({0, height - 30, width, height}, {192, 192, 192});  // a taskbar
  for (const savers::Rect& w : windows) {
    desktop->rectangle(w, {{64, 64, 64}, 1}, {212, 208, 200});
    desktop->fillRect({w.left + 3, w.top + 3, w.right - 3, w.top + 21}, {10, 36, 106});
    desktop->fillRect({w.left + 3, w.top + 23, w.right - 3, w.bottom - 3}, savers::White);
  }
  return desktop;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) return Usage();

  std::unique_ptr<savers::RasterCanvas> picture;
  if (!options.background.empty()) {
    picture = ReadPicture(options.background);
    if (!picture) {
      std::fprintf(stderr, "rain_render: cannot read %s as PNG\n", options.background.c_str());
      return 1;
    }
  }
  const int width = options.width ? options.width : picture ? picture->width() : 1024;
  const int height = options.height ? options.height : picture ? picture->height() : 768;
  if (!picture) picture = GeneratedDesktop(width, height, options.windows);

  const render_tools::FrameFolder folder{"rain_render", "rain", options.out};
  if (!options.hash && !render_tools::MakeFrameFolder(folder)) return 1;

  std::vector<rain::ListedWindow> topFirst;
  for (auto it = options.windows.rbegin(); it != options.windows.rend(); ++it) topFirst.push_back({*it, true});
  rain::ListedWindows windows(std::move(topFirst));
  rain::PictureDesktop desktop(std::move(picture), {0, 0, width, height});
  rain::Scene scene;
  rain::StartScene(scene, {options.registry, desktop, windows, rain::FixedSeed(options.seed)});

  savers::RasterCanvas screen(width, height);
  rain::RasterBackBuffers backBuffers;
  const auto drawNextFrame = [&] { rain::RenderFrame(scene, screen, backBuffers); };
  bool written = true;
  if (options.hash) {
    render_tools::HashChosenFrames(options.frames, screen, drawNextFrame);
  } else {
    written = render_tools::RenderChosenFrames(folder, options.frames, screen, drawNextFrame);
  }
  rain::EndScene(scene);
  return written ? 0 : 1;
}
