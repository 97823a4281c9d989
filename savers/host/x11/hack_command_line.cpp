#include "savers/host/x11/hack_command_line.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace savers::x11 {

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
            std::printf("%.*s%s%.*s", static_cast<int>(help.start.size()), help.start.data(), list.c_str(),
                        static_cast<int>(help.end.size()), help.end.data());
            return 0;
        }
        case ParseOutcome::Error:
            std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(),
                         parsed.message.c_str());
            return 2;
    }
    return 2;
}

}  // namespace savers::x11
