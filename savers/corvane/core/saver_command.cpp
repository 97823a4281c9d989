#include "saver_command.h"

namespace corvane {
namespace {

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool matchesModeLetter(std::string_view argument, char letter) {
  if (!argument.empty() && (argument.front() == '-' || argument.front() == '/')) argument.remove_prefix(1);
  // A lead byte of a double-byte character is never an ASCII letter, so comparing the
  // first byte is the comparison of the first character.
  return !argument.empty() && lowerAscii(argument.front()) == lowerAscii(letter);
}

std::optional<std::int32_t> readWindowNumber(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  std::int64_t value = 0;
  std::size_t digits = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits) {
    value = value * 10 + (text[at] - '0');
    // A handle printed unsigned goes up to 2^32 - 1, a signed one down to -2^31.
    if (value > 0xFFFFFFFFLL) return std::nullopt;
  }
  if (digits == 0 || value == 0) return std::nullopt;
  if (negative) {
    if (value > 0x80000000LL) return std::nullopt;
    value = -value;
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value & 0xFFFFFFFFLL));
}

SaverCommand readSaverCommand(const std::vector<std::string_view>& arguments) {
  if (arguments.empty()) return {SaverMode::Configure, std::nullopt};
  const std::string_view first = arguments.front();
  if (matchesModeLetter(first, 'c')) return {SaverMode::Configure, std::nullopt};
  if (matchesModeLetter(first, 'p')) {
    SaverCommand command{SaverMode::Preview, std::nullopt};
    if (arguments.size() > 1) command.parentWindow = readWindowNumber(arguments[1]);
    return command;
  }
  if (matchesModeLetter(first, 's')) return {SaverMode::FullScreen, std::nullopt};
  if (matchesModeLetter(first, 'd')) return {SaverMode::Debug, std::nullopt};
  return {SaverMode::None, std::nullopt};
}

}  // namespace corvane
