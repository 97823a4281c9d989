/*
 * Feeds arbitrary bytes to ReadCommandLine under both syntaxes and traps if a window number ever
 * exceeds 32 bits, the bound readHandle keeps for any digits.
 */
#include "command_line.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (auto syntax : {savers::host::ConfigureHandleSyntax::Ignored, savers::host::ConfigureHandleSyntax::Accepted}) {
    const savers::host::Command command = savers::host::ReadCommandLine(text, syntax);
    if (command.window > 0xFFFFFFFFu) __builtin_trap();
  }
  return 0;
}
