#pragma once
// The outline corvane carries: 22 closed lines, 230 vertices, z = 0, about 295 units
// wide and 28 high around the origin. Parsed it gives 296 records and the end record.
#include <string>

namespace corvane {

std::string builtInOutlineText();

}  // namespace corvane
