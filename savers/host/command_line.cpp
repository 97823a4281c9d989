/*
 * Reads the line once from the left: leading blanks and switch marks are skipped, one letter picks
 * the mode, and for some modes readHandle takes the digits that follow. No text is rejected;
 * whatever is missing leaves the defaults of Command in place or gives 0.
 */
#include "command_line.h"

#include <limits>

namespace savers::host {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Blanks, then decimal digits; anything after them is ignored.
std::uint64_t readHandle(std::string_view rest) {
  std::size_t i = 0;
  while (i < rest.size() && isBlank(rest[i])) ++i;
  // Handles are 32 bits wide even on 64-bit Windows; a longer number is none at all.
  constexpr std::uint64_t limit = std::numeric_limits<std::uint32_t>::max();
  std::uint64_t value = 0;
  for (; i < rest.size() && rest[i] >= '0' && rest[i] <= '9'; ++i) {
    value = value * 10 + static_cast<std::uint64_t>(rest[i] - '0');
    // Tested after each digit, so value is at most 4294967295 before the next multiplication and
    // 64 bits cannot overflow, however many digits follow.
    if (value > limit) return 0;
  }
  return value;
}

}  // namespace

Command ReadCommandLine(std::string_view text, ConfigureHandleSyntax configureSyntax) {
  std::size_t i = 0;
  while (i < text.size() && (isBlank(text[i]) || text[i] == '-' || text[i] == '/')) ++i;

  Command command;
  if (i == text.size() || text[i] == '\0') {
    command.mode = RunMode::Configure;
    command.owner = DialogOwner::None;
    return command;
  }
  // i is below the size here, so i + 1 is at most the size and substr cannot throw; a lone letter
  // gives an empty rest.
  const std::string_view rest = text.substr(i + 1);
  switch (lower(text[i])) {
    case 's':
      command.mode = RunMode::FullScreen;
      break;
    case 'p':
    case 'l':
      command.mode = RunMode::Preview;
      command.window = readHandle(rest);
      break;
    case 'c':
      command.mode = RunMode::Configure;
      if (configureSyntax == ConfigureHandleSyntax::Accepted && !rest.empty() && rest[0] == ':') {
        command.owner = DialogOwner::GivenWindow;
        command.window = readHandle(rest.substr(1));
      }
      break;
    case 'a':
      command.mode = RunMode::ChangePassword;
      command.window = readHandle(rest);
      break;
    default:
      command.mode = RunMode::Unknown;
      break;
  }
  return command;
}

}  // namespace savers::host
