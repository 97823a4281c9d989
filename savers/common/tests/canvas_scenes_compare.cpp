// Compares the canvas scenes as the GDI canvas drew them (a file written under Windows by
// gdi_canvas_scenes.exe) with the memory canvas's pictures of the same scenes. Prints each scene
// that differs, both pictures side by side, and exits with 1 when any does.
//
//   canvas_scenes_compare GDI_PICTURES_FILE
#include "canvas_scenes.h"
#include "raster_canvas.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using savers::scenes::SceneSize;

// For the printout only: colours outside these three, such as the scenes' {1, 2, 3}, share '?', so
// two rows can print alike and still differ.
char Mark(savers::Colour colour) {
  if (colour == savers::Black) return '.';
  if (colour == savers::scenes::Ink) return 'o';
  if (colour == savers::scenes::Fill) return '=';
  return '?';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: canvas_scenes_compare GDI_PICTURES_FILE\n");
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  const std::vector<unsigned char> gdi((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::size_t pictureBytes = static_cast<std::size_t>(SceneSize) * SceneSize * 3;
  const int count = savers::scenes::SceneCount();
  // Pictures lie back to back in scene order, 32 * 32 * 3 = 3072 bytes each. A file that could not
  // be opened reads as 0 bytes and ends here too, with 2 rather than the 1 that means differing
  // pictures. Past this check the pointers below stay inside `gdi`.
  if (gdi.size() != pictureBytes * static_cast<std::size_t>(count)) {
    std::fprintf(stderr, "%s: %zu bytes, expected %d pictures of %zu\n", argv[1], gdi.size(), count, pictureBytes);
    return 2;
  }

  int differing = 0;
  for (int scene = 0; scene < count; ++scene) {
    savers::RasterCanvas canvas(SceneSize, SceneSize);
    savers::scenes::DrawScene(scene, canvas);
    const unsigned char* theirs = gdi.data() + pictureBytes * static_cast<std::size_t>(scene);
    std::string left, right;
    bool same = true;
    for (int y = 0; y < SceneSize; ++y) {
      for (int x = 0; x < SceneSize; ++x) {
        const savers::Colour ours = canvas.pixel(x, y);
        // Rows run from the top without padding, three bytes a pixel in r, g, b order: pixel (1,
        // 2) starts at (2 * 32 + 1) * 3 = 195.
        const unsigned char* p = theirs + (static_cast<std::size_t>(y) * SceneSize + x) * 3;
        const savers::Colour gdiColour{p[0], p[1], p[2]};
        // Compares the colours themselves, not their marks, so a difference between two '?'
        // colours still counts.
        if (ours != gdiColour) same = false;
        left += Mark(ours);
        right += Mark(gdiColour);
      }
      left += '\n';
      right += '\n';
    }
    if (same) continue;
    ++differing;
    std::printf("scene %d, %s: memory canvas | GDI\n", scene, savers::scenes::DescribeScene(scene).c_str());
    // Both texts have rows of 32 marks and a newline, so `l` and `r` step 0, 33, 66 together;
    // after the last newline `l` is 1056, the text's size, and the loop ends.
    for (std::size_t l = 0, r = 0; l < left.size(); l = left.find('\n', l) + 1, r = right.find('\n', r) + 1) {
      std::printf("  %s | %s\n", left.substr(l, SceneSize).c_str(), right.substr(r, SceneSize).c_str());
    }
  }
  std::printf("%d of %d scenes differ\n", differing, count);
  return differing == 0 ? 0 : 1;
}
