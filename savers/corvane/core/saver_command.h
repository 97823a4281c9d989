#pragma once
// The screen saver command line as this saver reads it: a mode letter after an optional
// "-" or "/", in any case, with the rest of the argument ignored, and for the preview the
// parent window's handle as the next argument.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace corvane {

enum class SaverMode { Configure, Preview, FullScreen, Debug, None };

struct SaverCommand {
  SaverMode mode = SaverMode::None;
  // Preview only: the parent's handle as a 32-bit value (handles are sign-extended from
  // it); empty when the argument is missing or is no number.
  std::optional<std::int32_t> parentWindow;
};

// `arguments` excludes the program's own name.
SaverCommand readSaverCommand(const std::vector<std::string_view>& arguments);

// Whether `argument`, after one leading "-" or "/", starts with `letter` in either case.
bool matchesModeLetter(std::string_view argument, char letter);

// A decimal window number as the runtime's atoi reads one (leading blanks, a sign, digits
// up to the first other character), but refusing no digits at all, zero and values that
// do not fit 32 bits instead of giving 0 or overflowing.
std::optional<std::int32_t> readWindowNumber(std::string_view text);

}  // namespace corvane
