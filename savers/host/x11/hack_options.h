#pragma once
// The command line of a saver run as an X screen saver daemon's hack: where to draw, the frame
// period, the frame-rate line, a fixed seed, and the saver's own settings as whole numbers.
// Portable: no X here, so the rules are unit-tested and fuzzable.
//
//   --window             a window of its own (the default)
//   --root               the root window, or the window named by XSCREENSAVER_WINDOW when set
//   --window-id ID       that window, decimal or 0x hex
//   --delay MICROSECONDS the frame period, where the saver has one
//   --fps                an on-screen frame-rate line
//   --seed N             a fixed seed instead of the clock's
//   --help
//   --NAME N             one of the saver's settings; --no-NAME for one whose range is 0..1 or
//                        that reads as on/off
//
// One dash works as well as two (the daemon's own command lines use one), and --NAME=N as
// well as --NAME N.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace savers::x11 {

enum class DrawTarget { OwnWindow, Root, WindowId };

// A whole-number setting: the value it points at holds the default and receives what is given.
struct IntegerSetting {
  std::string_view name;     // the option is --name
  std::string_view meaning;  // one line for --help
  std::int32_t low;
  std::int32_t high;
  std::int32_t* value;
  bool switchable = false;  // --no-name gives 0
};

// The frame period, for savers that have one.
struct DelayRule {
  std::int64_t defaultMicroseconds;
};

struct HackOptions {
  DrawTarget target = DrawTarget::OwnWindow;
  std::uint64_t windowId = 0;  // for WindowId, and for Root when the daemon named a window
  std::int64_t delayMicroseconds = 0;
  bool showFps = false;
  std::optional<std::uint32_t> seed;
};

enum class ParseOutcome { Run, Help, Error };

struct ParseResult {
  ParseOutcome outcome = ParseOutcome::Run;
  std::string message;  // for Error: what was wrong, one line
};

inline constexpr std::int64_t DelayLimitMicroseconds = 10'000'000;

// Reads `args` (without the program name). `saverWindow` is the XSCREENSAVER_WINDOW variable
// when set; it turns --root into that window.
ParseResult ParseHackOptions(std::span<const std::string_view> args, std::span<const IntegerSetting> settings,
                             std::optional<DelayRule> delay, std::optional<std::string_view> saverWindow,
                             HackOptions& options);

// A window id as the daemon and xwininfo write it: decimal, or hex after 0x; blanks around it
// are allowed. Nothing for 0, a negative number or one above 32 bits (X ids have 29).
std::optional<std::uint64_t> ParseWindowId(std::string_view text);

// The OPTIONS part of --help for these settings: the common options, then each setting with
// its range and default.
std::string DescribeOptions(std::span<const IntegerSetting> settings, std::optional<DelayRule> delay);

}  // namespace savers::x11
