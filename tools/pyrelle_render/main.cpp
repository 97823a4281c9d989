// pyrelle_render: runs the fireworks on an in-memory canvas and writes chosen frames as PNG.
//
//   pyrelle_render [--width W] [--height H] [--seed S] [--out DIR] [--hash] FRAME...
//
// Frames are counted from 1 as the saver's frame thread runs them (25 ms apart), the dusk
// glow included; the seed stands for the tick count the saver seeds its generator with. With
// --hash no picture is written: after each chosen frame it prints a running digest of every
// frame's pixels so far, which the identical-output checks compare.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "chosen_frames.h"
#include "command_line_number.h"
#include "pyrelle_scene.h"
#include "raster_canvas.h"

namespace {

using render_tools::ParseNumber;

constexpr int MaxSide = 16384;
constexpr long MaxFrame = 10'000'000;

struct Options {
  int width = 1024;
  int height = 768;
  std::uint32_t seed = 1;
  std::string out = ".";
  std::set<long> frames;
  bool hash = false;
};

int Usage() {
  std::fprintf(stderr,
               "usage: pyrelle_render [--width W] [--height H] [--seed S] [--out DIR] [--hash] FRAME...\n"
               "  W, H: 1..%d (default 1024 x 768); S: 0..4294967295 (default 1);\n"
               "  FRAME: 1..%ld, counted from the first glow frame (40 frames a second)\n",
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

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) return Usage();

  const render_tools::FrameFolder folder{"pyrelle_render", "pyrelle", options.out};
  if (!options.hash && !render_tools::MakeFrameFolder(folder)) return 1;

  savers::RasterCanvas canvas(options.width, options.height);
  auto scene = std::make_unique<pyrelle::PyrelleScene>();  // too large for the stack
  pyrelle::SetUpScreen(*scene, options.seed, {0, 0, options.width, options.height}, &canvas);

  const auto drawNextFrame = [&] { pyrelle::RunFrame(*scene, &canvas); };
  if (options.hash) {
    render_tools::HashChosenFrames(options.frames, canvas, drawNextFrame);
    return 0;
  }
  const bool written = render_tools::RenderChosenFrames(folder, options.frames, canvas, drawNextFrame);
  return written ? 0 : 1;
}
