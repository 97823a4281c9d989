#pragma once
// kestrune's command line for scripts: start the quick mode at a time of day or as a
// countdown, or stop it. The same reading checks the command a second copy hands to the
// running one, so the running copy never acts on bytes it has not read itself.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "condition_plan.h"
#include "date_text.h"

namespace kestrune {

enum class CommandVerb {
  None,      // a plain start (perhaps with /dryrun)
  At,        // /at H:M[:S] ACTION
  In,        // /in MINUTES ACTION
  Stop,      // /stop
  Help,      // /? : the usage, nothing else
  WhenExit,  // /whenexit NAME|PID ACTION
  WhenIdle,  // /whenidle cpu P M ACTION, /whenidle net K M ACTION
};

// What /whenidle measures.
enum class QuietKind { Cpu, Net };

inline constexpr int CommandMinutesMin = 1;
inline constexpr int CommandMinutesMax = 1439;

struct Command {
  CommandVerb verb = CommandVerb::None;
  TimeOfDay at;        // At
  int minutes = 0;     // In
  std::string action;  // At, In and the conditions: the action's Chinese name, whatever spelling was given
  bool force = false;
  bool dryRun = false;
  ProgramTarget program;                 // WhenExit: a process id given as digits, any other word a name
  QuietKind quietKind = QuietKind::Cpu;  // WhenIdle
  QuietRule quiet;                       // WhenIdle: percent or KB/s, and minutes

  bool operator==(const Command&) const = default;
};

struct CommandLineResult {
  std::optional<Command> command;  // set when the line reads
  std::string error;               // otherwise: what is wrong, in a few words for the user
};

// The arguments without the program name, as UTF-8.
CommandLineResult ParseCommandLine(const std::vector<std::string>& arguments);

// How to write the command line, shown with every error and for /?.
std::string_view CommandUsage();

// Told when the quick mode cannot take a command's action: the lists leave out what this
// computer does not allow (hibernation switched off).
// `mode` is what did not start: "普通模式", or "条件执行" for a conditional run.
std::string ActionNotOfferedText(std::string_view action, std::string_view mode = "普通模式");

// The conditional run a /whenexit or /whenidle command arms.
ConditionPlan PlanOf(const Command& command);

// The arguments that read back as `command`, in the usual spelling.
std::vector<std::string> CommandArguments(const Command& command);

// What a second copy hands to the running one: the arguments of a command, each ended by a
// zero byte.
inline constexpr std::size_t HandOffMaxBytes = 1024;
std::string EncodeHandOff(const Command& command);
// The running copy's reading of those bytes. Only a command that changes the quick mode or
// the conditional run (/at, /in, /stop, /whenexit, /whenidle) is taken; anything else,
// however it came, gives nullopt.
std::optional<Command> DecodeHandOff(std::string_view bytes);

}  // namespace kestrune
