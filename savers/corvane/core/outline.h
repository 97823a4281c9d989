#pragma once
// The outline the flock retraces: closed polylines in the shape-object text of a
// scene export format, turned into a flat list of pen-coded points.
#include <array>
#include <string_view>

#include "vector3.h"

namespace corvane {

enum class Pen : int { PathEnd = -1, PenUp = 0, PenDown = 1 };

struct PathPoint {
  Pen pen = Pen::PathEnd;
  Vec3 position;
};

inline constexpr int PathCapacity = 1000;

// Filled from index 0; the first PathEnd record marks the end. Every slot starts as
// PathEnd, and the last slot is never given a point, so a walk that looks for the
// end always finds one.
struct OutlinePath {
  std::array<PathPoint, PathCapacity> records;
};

// Fills `path` from `text`. Never fails:
// - tokens it does not know are skipped and numbers that do not parse read as 0;
// - a text that needs more records than the path holds keeps its first
//   PathCapacity - 1 records and ends there;
// - a text without any vertex gives a path that is only its end record, at the origin.
void loadOutline(std::string_view text, OutlinePath& path);

// Number of records before the first PathEnd.
int pathLength(const OutlinePath& path);

}  // namespace corvane
