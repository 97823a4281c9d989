#pragma once
// A hack's main reads its command line in one step: the options to run with, or the exit code
// when there is nothing to run (--help: the text on stdout and 0; a bad option: one line on
// stderr and 2, which the daemon and scripts read as a usage error).
#include <optional>
#include <span>
#include <string_view>

#include "hack_options.h"

namespace savers::x11 {

struct HackHelp {
  std::string_view start;        // what the saver is, before the generated list of options
  std::string_view unavailable;  // what exit status 1 says could not be had, e.g. "the display or window"
};

// Reads argv (and XSCREENSAVER_WINDOW for --root) into `options`; nullopt means run.
std::optional<int> ReadHackCommandLine(int argc, char** argv, std::string_view program,
                                       std::span<const IntegerSetting> settings, std::optional<DelayRule> delay,
                                       const HackHelp& help, HackOptions& options);

}  // namespace savers::x11
