// The command line from arbitrary bytes: arguments separated by NUL bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/saver_command.h"

// Splits the input at NUL bytes and checks two rules of readSaverCommand. Neighbouring NULs give
// an empty argument, a trailing one adds nothing, and empty input gives no arguments: the bytes of
// /p, a NUL and 12 become two arguments.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> arguments;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find('\0', start);
    if (end == std::string_view::npos) {
      if (start < text.size()) arguments.push_back(text.substr(start));
      break;
    }
    arguments.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  const corvane::SaverCommand command = corvane::readSaverCommand(arguments);
  if (command.parentWindow && *command.parentWindow == 0) __builtin_trap();  // zero is never a window
  // A parent window may come only with Preview mode.
  if (command.mode != corvane::SaverMode::Preview && command.parentWindow) __builtin_trap();
  return 0;
}
