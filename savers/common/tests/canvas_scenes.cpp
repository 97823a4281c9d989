#include "savers/common/tests/canvas_scenes.h"

#include <vector>

namespace savers::scenes {
namespace {

constexpr int Centre = SceneSize / 2;
constexpr int Reach = 10;  // one-pixel lines end anywhere within this distance of the centre

enum class Kind { ThinLine, WideLine, Rectangle };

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
    const Point ends[] = {{1, 0},  {1, 1},   {0, 1},  {-1, 1},  {-1, 0}, {-1, -1}, {0, -1}, {1, -1},
                          {10, 0}, {10, 4},  {9, 9},  {3, 10},  {0, 10}, {-5, 9},  {-9, 9}, {-10, 2},
                          {-10, 0}, {-9, -5}, {-7, -7}, {-2, -10}, {0, -10}, {4, -9}, {8, -8}, {10, -3}};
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
    return scenes;
}

const std::vector<Scene>& Scenes() {
    static const std::vector<Scene> scenes = MakeScenes();
    return scenes;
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
    }
}

std::string DescribeScene(int index) {
    const Scene& scene = Scenes().at(static_cast<std::size_t>(index));
    const char* kind = scene.kind == Kind::Rectangle ? "rectangle" : "line";
    return std::string(kind) + " (" + std::to_string(scene.from.x) + "," + std::to_string(scene.from.y) + ")-(" +
           std::to_string(scene.to.x) + "," + std::to_string(scene.to.y) + ") pen " + std::to_string(scene.width);
}

}  // namespace savers::scenes
