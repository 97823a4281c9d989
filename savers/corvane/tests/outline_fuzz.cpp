#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/outline.h"

// Any text must give a path that ends inside its capacity.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static corvane::OutlinePath path;
  corvane::loadOutline(std::string_view(reinterpret_cast<const char*>(data), size), path);
  const int length = corvane::pathLength(path);
  if (length >= corvane::PathCapacity) __builtin_trap();
  return 0;
}
