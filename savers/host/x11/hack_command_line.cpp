/*
 * Turns the command line and XSCREENSAVER_WINDOW into either filled options or an exit code.
 * ParseHackOptions does the reading and prints nothing; this side maps its outcome to nullopt, 0
 * or 2 and does the printing. The help text is joined from the hack's own start, the generated
 * option list and a common end.
 */
#include "hack_command_line.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace savers::x11 {

namespace {

// Every hack ends its help the same way: where it draws and what its exit codes mean.
std::string HelpEnd(std::string_view unavailable) {
  std::string end =
      "\n"
      "ENVIRONMENT\n"
      "       DISPLAY              the X display to draw on.\n"
      "       XSCREENSAVER_WINDOW  with --root, the window to draw on instead.\n"
      "\n"
      "EXIT STATUS\n"
      "       0 when ended by SIGTERM, SIGINT, q, Escape or the window's close button;\n"
      "       1 when ";
  // Completes the sentence begun above: "the display or window" gives "1 when the display or
  // window cannot be had".
  end.append(unavailable);
  end += " cannot be had; 2 for a bad option.\n";
  return end;
}

}  // namespace

std::optional<int> ReadHackCommandLine(int argc, char** argv, std::string_view program,
                                       std::span<const IntegerSetting> settings, std::optional<DelayRule> delay,
                                       const HackHelp& help, HackOptions& options) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const char* saverWindow = std::getenv("XSCREENSAVER_WINDOW");
  const ParseResult parsed = ParseHackOptions(
      args, settings, delay, saverWindow ? std::optional<std::string_view>(saverWindow) : std::nullopt, options);
  switch (parsed.outcome) {
    case ParseOutcome::Run:
      return std::nullopt;
    case ParseOutcome::Help: {
      const std::string list = DescribeOptions(settings, delay);
      const std::string end = HelpEnd(help.unavailable);
      // A string_view need not end in a null, so its length goes along as the precision.
      std::printf("%.*s%s%s", static_cast<int>(help.start.size()), help.start.data(), list.c_str(), end.c_str());
      return 0;
    }
    case ParseOutcome::Error:
      std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(), parsed.message.c_str());
      return 2;
  }
  return 2;
}

}  // namespace savers::x11
