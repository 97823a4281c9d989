// corvane_render: runs corvane's flock natively and draws it offscreen with the same
// OpenGL calls as the screen saver, writing frames as PNG.
//
//   corvane_render --out DIR [--frames N] [--every K] [--size WxH] [--seed S]
//                  [--fps F] [--outline-at FRAME] [--flock BIRDSxTRAIL]
//   corvane_render --hash [--frames N] [--every K] ...
//
// The clock advances 1000/F ms per frame, so a run is the same picture every time for
// the same seed (the calendar second the flock is seeded with). --flock holds the flock at
// that many birds with trails of that length, as the benchmark does. With --hash no picture
// is written: after each chosen frame it prints a running digest of every frame's drawing
// data so far and one of the chosen frames' pixels, which the identical-output checks compare.
#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "command_line_number.h"
#include "core/director.h"
#include "core/flock_scene.h"
#include "core/ribbon_image.h"
#include "frame_hash.h"
#include "gl/flock_gl.h"
#include "offscreen_context.h"
#include "png_output.h"

namespace {

using render_tools::ParseNumber;

struct Options {
  std::string out;
  int frames = 120;
  int every = 0;  // 0: only the last frame
  int width = 800;
  int height = 600;
  int seed = 1;
  int fps = 30;
  int outlineAt = -1;
  int fixedBirds = 0;  // 0: the flock sizes itself
  int fixedTrail = 0;
  bool hash = false;
};

bool readSize(std::string_view text, Options& options) {
  const std::size_t x = text.find('x');
  return x != std::string_view::npos && ParseNumber(text.substr(0, x), 16, 4096, options.width) &&
         ParseNumber(text.substr(x + 1), 16, 4096, options.height);
}

bool readFlock(std::string_view text, Options& options) {
  const std::size_t x = text.find('x');
  return x != std::string_view::npos &&
         ParseNumber(text.substr(0, x), 1, corvane::MemberCapacity, options.fixedBirds) &&
         ParseNumber(text.substr(x + 1), 1, corvane::TrailCapacity, options.fixedTrail);
}

bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view name = argv[i];
    if (name == "--hash") {
      options.hash = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    const std::string_view value = argv[++i];
    bool ok = true;
    if (name == "--out") {
      options.out = value;
    } else if (name == "--frames") {
      ok = ParseNumber(value, 1, 1000000, options.frames);
    } else if (name == "--every") {
      ok = ParseNumber(value, 0, 1000000, options.every);
    } else if (name == "--size") {
      ok = readSize(value, options);
    } else if (name == "--seed") {
      ok = ParseNumber(value, 0, 2147483647, options.seed);
    } else if (name == "--fps") {
      ok = ParseNumber(value, 1, 1000, options.fps);
    } else if (name == "--outline-at") {
      ok = ParseNumber(value, 0, 1000000, options.outlineAt);
    } else if (name == "--flock") {
      ok = readFlock(value, options);
    } else {
      ok = false;
    }
    if (!ok) return false;
  }
  return options.hash || !options.out.empty();
}

// The frame as the window shows it, rows from the top.
std::vector<std::uint8_t> readFrame(const Options& options) {
  const auto w = static_cast<std::size_t>(options.width);
  const auto h = static_cast<std::size_t>(options.height);
  std::vector<std::uint8_t> bottomUp(w * h * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, options.width, options.height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<std::uint8_t> rgb(bottomUp.size());
  for (std::size_t y = 0; y < h; ++y) {
    std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * w * 3), w * 3,
                rgb.begin() + static_cast<std::ptrdiff_t>(y * w * 3));
  }
  return rgb;
}

// Every byte the front end submits, field by field (the strip records hold padding).
void hashDrawing(const corvane::FlockDrawing& drawing, render_tools::RunningHash& hash) {
  hash.addValue(drawing.heads.size());
  hash.add(drawing.heads.data(), drawing.heads.size() * sizeof(corvane::HeadStrip));
  hash.addValue(drawing.ribbons.size());
  for (const corvane::RibbonStrip& r : drawing.ribbons) {
    hash.addValue(r.primitive);
    hash.addValue(r.culling);
    hash.addValue(r.twoPointSteps);
    hash.addValue(r.firstStep);
    hash.addValue(r.stepCount);
  }
  hash.addValue(drawing.steps.size());
  hash.add(drawing.steps.data(), drawing.steps.size() * sizeof(corvane::RibbonStep));
}

// Share of pixels that are not black, in percent.
double litShare(const std::vector<std::uint8_t>& rgb) {
  std::size_t lit = 0;
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) lit += (rgb[i] | rgb[i + 1] | rgb[i + 2]) != 0;
  return rgb.empty() ? 0.0 : 100.0 * static_cast<double>(lit) / static_cast<double>(rgb.size() / 3);
}

bool saveFrame(const Options& options, int frame, const corvane::FlockScene& scene) {
  const std::vector<std::uint8_t> rgb = readFrame(options);
  char name[32];
  std::snprintf(name, sizeof name, "frame_%05d.png", frame);
  const std::string path = (std::filesystem::path(options.out) / name).string();
  if (!savers::writeRgbPng(path, options.width, options.height, rgb)) {
    std::fprintf(stderr, "corvane_render: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s birds %d trail %d mode %s lit %.2f%%\n", path.c_str(), scene.activeBirds,
              scene.members[0].trailLength, scene.mode == corvane::FlockMode::Outline ? "outline" : "flocking",
              litShare(rgb));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: corvane_render --out DIR [--frames N] [--every K] [--size WxH] [--seed S] [--fps F] "
                 "[--outline-at FRAME] [--flock BIRDSxTRAIL] [--hash]\n");
    return 2;
  }
  std::error_code error;
  if (!options.hash) std::filesystem::create_directories(options.out, error);

  corvane_render::OffscreenContext context;
  std::string reason;
  if (!context.create(options.width, options.height, reason)) {
    std::fprintf(stderr, "corvane_render: no offscreen OpenGL: %s\n", reason.c_str());
    return 1;
  }
  glViewport(0, 0, options.width, options.height);
  corvane::setUpFlockView();
  corvane::uploadRibbonTexture(corvane::makeRibbonImage());

  corvane::ManualClock clock(options.seed);
  auto scene = std::make_unique<corvane::FlockScene>();
  corvane::initialiseScene(*scene, clock);
  if (options.fixedBirds > 0) {
    scene->activeBirds = scene->minBirds = scene->maxBirds = options.fixedBirds;
    scene->minTrail = scene->maxTrail = scene->trailTarget = options.fixedTrail;
    for (corvane::FlockMember& m : scene->members) m.trailLength = options.fixedTrail;
  }
  corvane::FlockDrawing drawing;
  render_tools::RunningHash drawingHash;
  render_tools::RunningHash pixelHash;

  for (int frame = 0; frame < options.frames; ++frame) {
    clock.advance(1000 / options.fps);
    if (frame == options.outlineAt && scene->mode == corvane::FlockMode::Flocking) corvane::startOutlinePass(*scene);
    corvane::frameStep(*scene, clock, drawing);
    if (options.hash) hashDrawing(drawing, drawingHash);
    const bool last = frame + 1 == options.frames;
    if (last || (options.every > 0 && (frame + 1) % options.every == 0)) {
      glFinish();
      if (!options.hash) {
        if (!saveFrame(options, frame + 1, *scene)) return 1;
        continue;
      }
      const std::vector<std::uint8_t> rgb = readFrame(options);
      pixelHash.add(rgb.data(), rgb.size());
      std::printf("frame %d drawing %016llx pixels %016llx\n", frame + 1,
                  static_cast<unsigned long long>(drawingHash.value()),
                  static_cast<unsigned long long>(pixelHash.value()));
    }
  }
  return 0;
}
