/*
 * Drives a scene frame by frame and either saves the chosen frames as PNG or prints digests of
 * them. Both loops rely on drawNextFrame painting into the same canvas they then read. The caller
 * makes the folder before rendering to files; hashing needs none.
 */
#include "chosen_frames.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "frame_hash.h"
#include "png_output.h"

namespace render_tools {

bool MakeFrameFolder(const FrameFolder& folder) {
  std::error_code error;
  // A folder that already exists makes this return false without an error, so `error` is tested
  // instead of the result.
  std::filesystem::create_directories(folder.path, error);
  if (error) {
    std::fprintf(stderr, "%s: cannot create %s: %s\n", folder.tool, folder.path.c_str(), error.message().c_str());
    return false;
  }
  return true;
}

bool RenderChosenFrames(const FrameFolder& folder, const std::set<long>& chosen, const savers::RasterCanvas& canvas,
                        const std::function<void()>& drawNextFrame) {
  if (chosen.empty()) return true;
  // The set is sorted, so its last element is the highest frame. With {2, 5} chosen, drawNextFrame
  // runs five times.
  const long last = *chosen.rbegin();
  for (long frame = 1; frame <= last; ++frame) {
    drawNextFrame();
    if (!chosen.contains(frame)) continue;
    char name[64];
    // Zero padding keeps the files in frame order when sorted by name: frame 42 ends in
    // _000042.png.
    std::snprintf(name, sizeof name, "%s_%06ld.png", folder.namePrefix, frame);
    const std::string path = (std::filesystem::path(folder.path) / name).string();
    if (!savers::writePng(canvas, path)) {
      std::fprintf(stderr, "%s: cannot write %s\n", folder.tool, path.c_str());
      return false;
    }
    std::printf("%s\n", path.c_str());
  }
  return true;
}

void HashChosenFrames(const std::set<long>& chosen, const savers::RasterCanvas& canvas,
                      const std::function<void()>& drawNextFrame) {
  if (chosen.empty()) return;
  const long last = *chosen.rbegin();
  static_assert(sizeof(savers::Colour) == 3, "the digest covers the pixel bytes and nothing else");
  RunningHash hash;
  for (long frame = 1; frame <= last; ++frame) {
    drawNextFrame();
    const auto& pixels = canvas.pixels();
    // Added before the test for a chosen frame, so a difference in an unchosen frame still changes
    // the later digests.
    hash.add(pixels.data(), pixels.size() * sizeof(savers::Colour));
    if (chosen.contains(frame)) {
      std::printf("frame %ld hash %016llx\n", frame, static_cast<unsigned long long>(hash.value()));
    }
  }
  std::fflush(stdout);
}

}  // namespace render_tools
