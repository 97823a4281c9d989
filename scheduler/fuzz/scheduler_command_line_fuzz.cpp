// The command line and the running copy's reading of a handed-over command, on any bytes:
// never a crash; a line that reads gives a command that reads back the same, and a
// handed-over command is taken only when it changes the quick mode or the conditional run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // The input cut at line ends into arguments, as a shell would hand them over.
  std::vector<std::string> arguments;
  for (std::size_t start = 0; start <= size;) {
    const std::size_t end = std::min(bytes.find('\n', start), size);
    arguments.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  const kestrune::CommandLineResult read = kestrune::ParseCommandLine(arguments);
  if (read.command.has_value() == !read.error.empty()) std::abort();
  if (read.command) {
    const kestrune::Command& command = *read.command;
    if (kestrune::ParseCommandLine(kestrune::CommandArguments(command)).command != command) std::abort();
    const bool quick = command.verb == kestrune::CommandVerb::At || command.verb == kestrune::CommandVerb::In;
    const bool conditional =
        command.verb == kestrune::CommandVerb::WhenExit || command.verb == kestrune::CommandVerb::WhenIdle;
    if ((quick || conditional) && command.action.empty()) std::abort();
    // What arms a conditional run is a plan the run takes as it is.
    if (conditional && !kestrune::PlanProblem(kestrune::PlanOf(command)).empty()) std::abort();
    if (command.verb == kestrune::CommandVerb::In &&
        (command.minutes < kestrune::CommandMinutesMin || command.minutes > kestrune::CommandMinutesMax)) {
      std::abort();
    }
    if (command.at.seconds < 0 || command.at.seconds >= kestrune::SecondsPerDay) std::abort();
    const std::string encoded = kestrune::EncodeHandOff(command);
    const bool handedOver = quick || conditional || command.verb == kestrune::CommandVerb::Stop;
    if (kestrune::DecodeHandOff(encoded).has_value() != handedOver) std::abort();
  }

  // The same bytes as a message from another process.
  if (const auto taken = kestrune::DecodeHandOff(bytes)) {
    if (taken->verb == kestrune::CommandVerb::None || taken->verb == kestrune::CommandVerb::Help) {
      std::abort();
    }
    if (kestrune::DecodeHandOff(kestrune::EncodeHandOff(*taken)) != taken) std::abort();
  }
  return 0;
}
