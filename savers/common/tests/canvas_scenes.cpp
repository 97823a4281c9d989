#include "canvas_scenes.h"

#include "raster_canvas.h"

#include <vector>

namespace savers::scenes {
namespace {

constexpr int Centre = SceneSize / 2;
constexpr int Reach = 10;  // one-pixel lines end anywhere within this distance of the centre
constexpr int SequenceCount = 4;
constexpr Colour Other{200, 40, 160};

enum class Kind { ThinLine, WideLine, Rectangle, Sequence, MemoryCopy };

struct Scene {
  Kind kind;
  Point from;
  Point to;
  int width;
};

std::vector<Scene> MakeScenes() {
  std::vector<Scene> scenes;
  for (int dy = -Reach; dy <= Reach; ++dy) {
    for (int dx = -Reach; dx <= Reach; ++dx) {
      scenes.push_back({Kind::ThinLine, {Centre, Centre}, {Centre + dx, Centre + dy}, 1});
    }
  }
  for (int width = 2; width <= 12; ++width) {
    scenes.push_back({Kind::WideLine, {Centre, Centre}, {Centre, Centre}, width});  // a dot
  }
  // Steps to each neighbour, and longer lines in sixteen directions.
  const Point ends[] = {{1, 0},   {1, 1},   {0, 1},   {-1, 1},   {-1, 0},  {-1, -1}, {0, -1}, {1, -1},
                        {10, 0},  {10, 4},  {9, 9},   {3, 10},   {0, 10},  {-5, 9},  {-9, 9}, {-10, 2},
                        {-10, 0}, {-9, -5}, {-7, -7}, {-2, -10}, {0, -10}, {4, -9},  {8, -8}, {10, -3}};
  for (int width = 2; width <= 7; ++width) {
    for (Point end : ends) {
      scenes.push_back({Kind::WideLine, {Centre, Centre}, {Centre + end.x, Centre + end.y}, width});
    }
  }
  for (int width = 1; width <= 4; ++width) {
    scenes.push_back({Kind::Rectangle, {5, 6}, {21, 14}, width});
    scenes.push_back({Kind::Rectangle, {21, 14}, {5, 6}, width});
    scenes.push_back({Kind::Rectangle, {10, 10}, {11, 20}, width});
    scenes.push_back({Kind::Rectangle, {10, 10}, {12, 12}, width});
  }
  // Drawings in which later calls paint over earlier ones in other colours and pens: the
  // order of the calls must show (`width` picks the sequence).
  for (int sequence = 0; sequence < SequenceCount; ++sequence) {
    scenes.push_back({Kind::Sequence, {Centre, Centre}, {Centre, Centre}, sequence});
  }
  // A drawing made on a memory canvas of `to`'s size, then copied over the scene: the same
  // size, smaller (the rest stays), larger (cut off), one pixel, widths that leave pixels
  // over from groups of four.
  for (const Point size :
       {Point{SceneSize, SceneSize}, Point{20, 13}, Point{45, 40}, Point{1, 1}, Point{7, 32}, Point{SceneSize, 5}}) {
    scenes.push_back({Kind::MemoryCopy, {0, 0}, size, 3});
  }
  return scenes;
}

const std::vector<Scene>& Scenes() {
  static const std::vector<Scene> scenes = MakeScenes();
  return scenes;
}

// Crossing lines whose colours alternate, a star of four lines in one pen drawn twice over
// itself in another, a chain of joined lines, wide dots, pixels, fills and a rectangle.
void DrawSequence(int sequence, Canvas& canvas) {
  const Pen ink{Ink, 1};
  const Pen other{Other, 1};
  switch (sequence) {
    case 0:
      canvas.line({2, 2}, {29, 29}, ink);
      canvas.line({2, 29}, {29, 2}, other);
      canvas.line({2, 15}, {29, 16}, ink);
      canvas.line({15, 2}, {16, 29}, other);
      canvas.line({4, 4}, {27, 27}, other);
      canvas.line({9, 9}, {9, 9}, ink);  // paints nothing
      canvas.line({6, 20}, {25, 8}, ink);
      break;
    case 1:
      for (const Pen& pen : {ink, other, ink}) {
        canvas.line({16, 10}, {16, 22}, pen);
        canvas.line({9, 16}, {24, 16}, pen);
        canvas.line({9, 10}, {24, 22}, pen);
        canvas.line({23, 10}, {8, 22}, pen);
        canvas.setPixel(16, 16, Fill);
      }
      canvas.moveTo({3, 28});
      for (const Point point : {Point{10, 24}, Point{14, 28}, Point{20, 20}, Point{28, 27}}) {
        canvas.lineTo(point, Pen{Ink, 2});
      }
      canvas.line({5, 5}, {5, 5}, Pen{Other, 4});
      canvas.line({6, 6}, {7, 7}, Pen{Ink, 3});
      canvas.line({27, 4}, {28, 5}, Pen{Fill, 5});
      canvas.line({25, 6}, {26, 7}, Pen{Ink, 5});
      break;
    case 2:
      // Lines far apart in alternating pens, then lines over them; one colour in two widths.
      canvas.line({1, 1}, {6, 3}, ink);
      canvas.line({25, 1}, {30, 4}, other);
      canvas.line({1, 28}, {5, 30}, ink);
      canvas.line({26, 27}, {30, 30}, Pen{Other, 3});
      canvas.line({3, 0}, {3, 31}, other);
      canvas.line({0, 2}, {31, 2}, Pen{Ink, 2});
      canvas.line({28, 0}, {28, 31}, ink);
      canvas.line({27, 29}, {29, 29}, Pen{Other, 1});
      canvas.line({10, 10}, {20, 20}, Pen{Fill, 4});
      canvas.line({10, 20}, {20, 10}, Pen{Fill, 1});
      canvas.line({15, 8}, {15, 22}, Pen{Fill, 2});
      break;
    default:
      canvas.fillRect({4, 4, 28, 12}, Fill);
      canvas.line({2, 8}, {30, 8}, ink);
      canvas.rectangle({8, 6, 20, 26}, Pen{Other, 2}, Ink);
      canvas.line({2, 20}, {30, 20}, ink);
      canvas.line({3, 21}, {29, 21}, Pen{Fill, 3});
      canvas.setPixel(14, 21, Other);
      canvas.line({14, 2}, {14, 30}, ink);
      canvas.fillRect({22, 2, 26, 30}, Black);
      canvas.line({24, 10}, {24, 28}, other);
      break;
  }
}

}  // namespace

int SceneCount() { return static_cast<int>(Scenes().size()); }

void DrawScene(int index, Canvas& canvas) {
  const Scene& scene = Scenes().at(static_cast<std::size_t>(index));
  switch (scene.kind) {
    case Kind::ThinLine:
    case Kind::WideLine:
      canvas.line(scene.from, scene.to, Pen{Ink, scene.width});
      break;
    case Kind::Rectangle:
      canvas.rectangle({scene.from.x, scene.from.y, scene.to.x, scene.to.y}, Pen{Ink, scene.width}, Fill);
      break;
    case Kind::Sequence:
      DrawSequence(scene.width, canvas);
      break;
    case Kind::MemoryCopy: {
      canvas.fillRect({0, 0, SceneSize, SceneSize}, Other);
      RasterCanvas memory(scene.to.x, scene.to.y);
      DrawSequence(scene.width, memory);
      memory.setPixel(0, 0, Ink);
      memory.setPixel(scene.to.x - 1, scene.to.y - 1, Colour{1, 2, 3});
      canvas.copyFrom(memory);
      break;
    }
  }
}

std::string DescribeScene(int index) {
  const Scene& scene = Scenes().at(static_cast<std::size_t>(index));
  if (scene.kind == Kind::Sequence) return "sequence " + std::to_string(scene.width);
  if (scene.kind == Kind::MemoryCopy) {
    return "memory canvas of " + std::to_string(scene.to.x) + " x " + std::to_string(scene.to.y) + " copied";
  }
  const char* kind = scene.kind == Kind::Rectangle ? "rectangle" : "line";
  return std::string(kind) + " (" + std::to_string(scene.from.x) + "," + std::to_string(scene.from.y) + ")-(" +
         std::to_string(scene.to.x) + "," + std::to_string(scene.to.y) + ") pen " + std::to_string(scene.width);
}

}  // namespace savers::scenes
