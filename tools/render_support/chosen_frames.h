#pragma once

#include <functional>
#include <set>
#include <string>

#include "raster_canvas.h"

namespace render_tools {

// Where a headless renderer puts its frames: "<folder>/<namePrefix>_NNNNNN.png". `tool` names
// the program in its error messages.
struct FrameFolder {
  const char* tool;
  const char* namePrefix;
  std::string path;
};

// Creates the folder (and its parents); false, after telling stderr why, when it cannot.
bool MakeFrameFolder(const FrameFolder& folder);

// Calls drawNextFrame for frames 1, 2, ... up to the last chosen one and writes the canvas
// after each chosen frame, printing the file's path. The frames in between are still drawn,
// because a scene's picture depends on every step before it. False, after telling stderr, when
// a file cannot be written.
bool RenderChosenFrames(const FrameFolder& folder, const std::set<long>& chosen, const savers::RasterCanvas& canvas,
                        const std::function<void()>& drawNextFrame);

// Calls drawNextFrame for frames 1, 2, ... up to the last chosen one, feeding every frame's
// pixels into one running digest, and prints "frame N hash H" (H: 16 hex digits, the digest
// of frames 1..N) after each chosen frame. Writes no file: the identical-output checks compare
// the lines with those of a known-good run.
void HashChosenFrames(const std::set<long>& chosen, const savers::RasterCanvas& canvas,
                      const std::function<void()>& drawNextFrame);

}  // namespace render_tools
