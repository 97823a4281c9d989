#pragma once
// How a screen saver program reads the command line Windows (or a user) starts it with.

#include <cstdint>
#include <string_view>

namespace savers::host {

enum class RunMode {
  FullScreen,      // s
  Preview,         // p or l, then the parent window's handle
  Configure,       // c, or nothing at all
  ChangePassword,  // a
  Unknown,         // any other letter
};

// Who owns the configuration dialog.
enum class DialogOwner {
  ForegroundWindow,  // "c"
  None,              // an empty command line
  GivenWindow,       // "c:" and a handle, where the saver accepts that form
};

// Whether "c:" followed by a handle names the dialog's owner. Only some savers take it; for
// the others the colon and what follows are ignored.
enum class ConfigureHandleSyntax { Ignored, Accepted };

struct Command {
  RunMode mode = RunMode::Unknown;
  DialogOwner owner = DialogOwner::ForegroundWindow;
  // The handle given after p, l, a or "c:", as the number written; 0 when none was given.
  // A number too large for a handle reads as 0, which is no window.
  std::uint64_t window = 0;
};

// The first character that is not a blank, '-' or '/' decides, in either case.
Command ReadCommandLine(std::string_view text, ConfigureHandleSyntax configureSyntax);

// What the program returns without opening a window of its own.
inline constexpr int ExitNoWindow = -1;     // a preview parent that is no window
inline constexpr int ExitUnsupported = -1;  // "a" on today's Windows, an unknown letter

}  // namespace savers::host
