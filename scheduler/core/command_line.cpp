/*
 * Reads command-line arguments into one Command and writes a Command back as arguments.
 * ParseCommandLine walks the list with an index that NextValue moves past each value a verb takes,
 * and stops at the first error with a text for the user. CommandArguments is its reverse;
 * EncodeHandOff packs that result into bytes, and DecodeHandOff unpacks them and runs them through
 * ParseCommandLine again, so one set of ranges holds for both ways in. A new verb therefore needs
 * its place in the parser, in CommandArguments and in the list DecodeHandOff accepts.
 */
#include "command_line.h"

#include <array>
#include <cstddef>

#include "ascii_text.h"
#include "task_record.h"

namespace kestrune {
namespace {

// One action in its two spellings. The Chinese one is what ReadAction returns, the English one
// serves only for typing.
struct ActionSpelling {
  std::string_view chinese;
  std::string_view english;
};

// Hibernate and lock are named here by their text: they become actions of the whole program
// at the same time as the command line learns them.
constexpr std::array<ActionSpelling, 6> kActions{{
    {ActionLogOff, "logoff"},
    {ActionRestart, "restart"},
    {ActionStandby, "standby"},
    {ActionShutDown, "shutdown"},
    {"休眠", "hibernate"},
    {"锁定", "lock"},
}};

// Short lines: a message box wraps long ones wherever they reach its width.
constexpr std::string_view kUsage =
    "用法：\n"
    "kestrune.exe /at 时:分[:秒] 动作 [/force]\n"
    "    到点执行（普通模式）\n"
    "kestrune.exe /in 分钟数 动作 [/force]\n"
    "    倒计时，分钟数 1–1439\n"
    "kestrune.exe /whenexit 程序名|进程号 动作 [/force]\n"
    "    程序结束后执行\n"
    "kestrune.exe /whenidle cpu 百分数 分钟数 动作 [/force]\n"
    "    CPU 占用低于百分数达分钟数后执行\n"
    "kestrune.exe /whenidle net KB/s 分钟数 动作 [/force]\n"
    "    网络流量低于 KB/s 达分钟数后执行\n"
    "kestrune.exe /stop\n"
    "    停止普通模式和条件执行\n"
    "动作：注销 重启 待机 关机 休眠 锁定\n"
    "    或 logoff restart standby shutdown hibernate lock\n"
    "/force：强制执行\n"
    "/dryrun：试运行，动作只记入 kestrune-dryrun.log\n"
    "Kestrune 已在运行时，命令交给它执行。\n"
    "退出码：0 成功；1 运行中的 Kestrune 未接受命令；2 命令行有误\n"
    "例：kestrune.exe /in 45 关机\n"
    "    kestrune.exe /at 23:30 hibernate /force\n"
    "    kestrune.exe /whenexit backup.exe shutdown";

// An argument inside an error message: cut short and without control characters, so that a
// long or strange argument cannot flood the message; cut between whole UTF-8 characters.
std::string Quoted(std::string_view argument) {
  constexpr std::size_t kMaxBytes = 40;
  std::string shown;
  // The limit is tested only at a byte that starts a character, so the text may run a little past
  // it: with three-byte characters, the fourteenth begins after 39 bytes, is completed at 42, and
  // the cut comes after it.
  for (std::size_t i = 0; i < argument.size(); ++i) {
    const auto byte = static_cast<unsigned char>(argument[i]);
    if (shown.size() >= kMaxBytes && (byte & 0xC0) != 0x80) {
      shown += "…";
      break;
    }
    shown += byte < 0x20 || byte == 0x7F ? '?' : static_cast<char>(byte);
  }
  return "“" + shown + "”";
}

// One to `maxDigits` decimal digits (at most 18), nothing else.
std::optional<std::int64_t> ReadNumber(std::string_view text, std::size_t maxDigits) {
  // The length check also keeps the sum from overflowing, as eighteen digits fit in 64 bits.
  // Leading zeros count as digits: "00045" is refused where four are allowed.
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// H:M or H:M:S, each part one or two digits.
std::optional<TimeOfDay> ReadTimeOfDay(std::string_view text) {
  // Seconds stay 0 when only two parts are given.
  std::array<int, 3> parts{0, 0, 0};
  std::size_t count = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = text.find(':', start);
    const std::string_view piece = text.substr(start, colon == std::string_view::npos ? colon : colon - start);
    // A fourth part is refused before it could be stored past the end of the array.
    if (count == parts.size()) return std::nullopt;
    // An empty piece, as in "12:" or ":30", fails here too.
    const auto number = ReadNumber(piece, 2);
    if (!number) return std::nullopt;
    parts[count++] = static_cast<int>(*number);
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  // A lone number such as "23" is no time: at least hours and minutes are needed.
  if (count < 2 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
  return MakeTimeOfDay(parts[0], parts[1], parts[2]);
}

std::optional<std::string_view> ReadAction(std::string_view text) {
  for (const ActionSpelling& action : kActions) {
    if (text == action.chinese || EqualsIgnoringAsciiCase(text, action.english)) return action.chinese;
  }
  return std::nullopt;
}

bool IsSwitch(std::string_view argument) { return !argument.empty() && argument.front() == '/'; }

CommandLineResult Fail(std::string error) { return {std::nullopt, std::move(error)}; }

// Digits are tried as a process id first, so "1234" is never taken for a name. Id 0 is refused
// because ProgramTarget uses 0 to mean that the name counts.
std::optional<ProgramTarget> ReadProgram(std::string_view text) {
  if (const auto pid = ReadNumber(text, 10)) {
    // Ten digits may still be more than a process id can hold.
    if (*pid == 0 || *pid > 0xFFFFFFFFLL) return std::nullopt;
    ProgramTarget program;
    program.pid = static_cast<std::uint32_t>(*pid);
    return program;
  }
  if (text.empty() || text.size() > ProgramNameMaxBytes) return std::nullopt;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // A file name, not a path.
    if (byte < 0x20 || byte == 0x7F || c == '\\' || c == '/' || c == ':') return std::nullopt;
  }
  return ProgramTarget{0, std::string(text)};
}

// The next argument, when there is one that is not a switch.
std::optional<std::string_view> NextValue(const std::vector<std::string>& arguments, std::size_t& i) {
  // On failure `i` stays where it is; on success it is left on the value, and the caller's loop
  // steps over it. The view points into `arguments`, which has to outlive it.
  if (i + 1 >= arguments.size() || IsSwitch(arguments[i + 1])) return std::nullopt;
  return std::string_view(arguments[++i]);
}

}  // namespace

std::string_view CommandUsage() { return kUsage; }

CommandLineResult ParseCommandLine(const std::vector<std::string>& arguments) {
  // Help is looked for in the whole list before anything else is read, so "/at /?" shows the usage
  // instead of an error about the missing time.
  for (const std::string& argument : arguments) {
    if (argument == "/?" || EqualsIgnoringAsciiCase(argument, "/help")) {
      Command help;
      help.verb = CommandVerb::Help;
      return {std::move(help), {}};
    }
  }

  Command command;
  std::string_view verbName;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    CommandVerb verb = CommandVerb::None;
    if (EqualsIgnoringAsciiCase(argument, "/at")) verb = CommandVerb::At;
    if (EqualsIgnoringAsciiCase(argument, "/in")) verb = CommandVerb::In;
    if (EqualsIgnoringAsciiCase(argument, "/stop")) verb = CommandVerb::Stop;
    if (EqualsIgnoringAsciiCase(argument, "/whenexit")) verb = CommandVerb::WhenExit;
    if (EqualsIgnoringAsciiCase(argument, "/whenidle")) verb = CommandVerb::WhenIdle;
    if (EqualsIgnoringAsciiCase(argument, "/force")) {
      command.force = true;
      continue;
    }
    if (EqualsIgnoringAsciiCase(argument, "/dryrun")) {
      command.dryRun = true;
      continue;
    }
    if (verb == CommandVerb::None) {
      if (IsSwitch(argument)) return Fail("不认识的开关：" + Quoted(argument) + "。");
      return Fail("多余的参数：" + Quoted(argument) + "。");
    }
    // A repeated verb is refused as well, even the same one twice.
    if (command.verb != CommandVerb::None) {
      return Fail("只能给出 /at、/in、/whenexit、/whenidle、/stop 中的一个，这里有 " + std::string(verbName) + " 和 " +
                  std::string(argument) + "。");
    }
    verbName = argument;
    command.verb = verb;
    switch (verb) {
      case CommandVerb::Stop:
        // Goes to the next argument of the outer loop; a `break` would lead on to the reading of
        // an action, which /stop does not have.
        continue;
      case CommandVerb::At: {
        const auto value = NextValue(arguments, i);
        if (!value) return Fail("/at 后面缺少时间（时:分 或 时:分:秒）。");
        const auto time = ReadTimeOfDay(*value);
        if (!time) return Fail("时间无效：" + Quoted(*value) + "。应为 时:分 或 时:分:秒，时 0–23，分和秒 0–59。");
        command.at = *time;
        break;
      }
      case CommandVerb::In: {
        const auto value = NextValue(arguments, i);
        if (!value) return Fail("/in 后面缺少分钟数。");
        const auto minutes = ReadNumber(*value, 4);
        if (!minutes || *minutes < CommandMinutesMin || *minutes > CommandMinutesMax) {
          return Fail("分钟数无效：" + Quoted(*value) + "。应为 1 到 1439 的整数。");
        }
        command.minutes = static_cast<int>(*minutes);
        break;
      }
      case CommandVerb::WhenExit: {
        const auto value = NextValue(arguments, i);
        if (!value) return Fail("/whenexit 后面缺少程序名或进程号。");
        const auto program = ReadProgram(*value);
        if (!program) return Fail("程序名或进程号无效：" + Quoted(*value) + "。程序名只写文件名，不带路径。");
        command.program = *program;
        break;
      }
      case CommandVerb::WhenIdle: {
        const auto kind = NextValue(arguments, i);
        if (!kind) return Fail("/whenidle 后面缺少 cpu 或 net。");
        const bool cpu = EqualsIgnoringAsciiCase(*kind, "cpu");
        if (!cpu && !EqualsIgnoringAsciiCase(*kind, "net")) {
          return Fail("/whenidle 后面应为 cpu 或 net，这里是 " + Quoted(*kind) + "。");
        }
        command.quietKind = cpu ? QuietKind::Cpu : QuietKind::Net;
        // A missing value and an unreadable one share one message: with nothing there, the quotes
        // in it are empty. Seven digits let 1000000 through for the network; for the processor the
        // same reading is held to 100.
        const auto limitText = NextValue(arguments, i);
        const int limitMax = cpu ? CpuPercentMax : NetKilobytesMax;
        const auto limit = limitText ? ReadNumber(*limitText, 7) : std::nullopt;
        if (!limit || *limit < 1 || *limit > limitMax) {
          return Fail(cpu ? "CPU 占用的界限无效：" + Quoted(limitText.value_or("")) + "。应为 1 到 100 的整数（%）。"
                          : "网络流量的界限无效：" + Quoted(limitText.value_or("")) +
                                "。应为 1 到 1000000 的整数（KB/s）。");
        }
        const auto minutesText = NextValue(arguments, i);
        const auto minutes = minutesText ? ReadNumber(*minutesText, 4) : std::nullopt;
        if (!minutes || *minutes < QuietMinutesMin || *minutes > QuietMinutesMax) {
          return Fail("持续分钟数无效：" + Quoted(minutesText.value_or("")) + "。应为 1 到 1439 的整数。");
        }
        command.quiet = QuietRule{static_cast<int>(*limit), static_cast<int>(*minutes)};
        break;
      }
      case CommandVerb::None:
      case CommandVerb::Help:
        break;
    }
    // Every verb but /stop ends with the action.
    const auto actionText = NextValue(arguments, i);
    if (!actionText) return Fail(std::string(argument) + " 后面缺少动作（注销、重启、待机、关机、休眠、锁定）。");
    const auto action = ReadAction(*actionText);
    if (!action) return Fail("不认识的动作：" + Quoted(*actionText) + "。");
    // Stores the Chinese name, so "HIBERNATE" and "休眠" give equal commands.
    command.action = *action;
  }
  // Checked after the loop because switches may stand anywhere: in "/force /in 45 关机" no verb is
  // known yet when /force is read. /dryrun has no such rule and may stand alone.
  if (command.force && (command.verb == CommandVerb::None || command.verb == CommandVerb::Stop)) {
    return Fail("/force 只能与 /at、/in、/whenexit 或 /whenidle 一起使用。");
  }
  return {std::move(command), {}};
}

std::string ActionNotOfferedText(std::string_view action, std::string_view mode) {
  return std::string(mode) + "没有启动：这台电脑不提供动作“" + std::string(action) + "”。";
}

// A command sets at most one condition, so `join` keeps its default without effect. The dry-run
// flag is not part of the plan.
ConditionPlan PlanOf(const Command& command) {
  ConditionPlan plan;
  if (command.verb == CommandVerb::WhenExit) plan.program = command.program;
  if (command.verb == CommandVerb::WhenIdle)
    (command.quietKind == QuietKind::Cpu ? plan.cpu : plan.net) = command.quiet;
  plan.action = command.action;
  plan.force = command.force;
  return plan;
}

std::vector<std::string> CommandArguments(const Command& command) {
  std::vector<std::string> arguments;
  switch (command.verb) {
    case CommandVerb::None:
      break;
    case CommandVerb::Help:
      arguments.push_back("/?");
      break;
    case CommandVerb::Stop:
      arguments.push_back("/stop");
      break;
    case CommandVerb::At: {
      const int s = command.at.seconds;
      arguments.push_back("/at");
      // 23:30 is 84600 seconds: 84600 / 3600 = 23, 84600 / 60 % 60 = 30 and 84600 % 60 = 0 give
      // "23:30:0". The parts need no padding, since ReadTimeOfDay takes one digit or two.
      arguments.push_back(std::to_string(s / 3600) + ":" + std::to_string(s / 60 % 60) + ":" + std::to_string(s % 60));
      arguments.push_back(command.action);
      break;
    }
    case CommandVerb::In:
      arguments.push_back("/in");
      arguments.push_back(std::to_string(command.minutes));
      arguments.push_back(command.action);
      break;
    case CommandVerb::WhenExit:
      arguments.push_back("/whenexit");
      arguments.push_back(command.program.pid != 0 ? std::to_string(command.program.pid) : command.program.name);
      arguments.push_back(command.action);
      break;
    case CommandVerb::WhenIdle:
      arguments.push_back("/whenidle");
      arguments.push_back(command.quietKind == QuietKind::Cpu ? "cpu" : "net");
      arguments.push_back(std::to_string(command.quiet.limit));
      arguments.push_back(std::to_string(command.quiet.minutes));
      arguments.push_back(command.action);
      break;
  }
  if (command.force) arguments.push_back("/force");
  if (command.dryRun) arguments.push_back("/dryrun");
  return arguments;
}

// "/stop" becomes six bytes, the word and its zero. A Command left at its defaults gives no bytes,
// which DecodeHandOff refuses.
std::string EncodeHandOff(const Command& command) {
  std::string bytes;
  for (const std::string& argument : CommandArguments(command)) {
    bytes += argument;
    bytes += '\0';
  }
  return bytes;
}

std::optional<Command> DecodeHandOff(std::string_view bytes) {
  // The closing zero is required for the loop below to end: without it `find` would give npos, and
  // npos + 1 is 0, which starts over at the front.
  if (bytes.empty() || bytes.size() > HandOffMaxBytes || bytes.back() != '\0') return std::nullopt;
  std::vector<std::string> arguments;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find('\0', start);
    arguments.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  // The words go through the same checks as a typed line, and a command that fails one is dropped
  // without its error text.
  CommandLineResult read = ParseCommandLine(arguments);
  if (!read.command) return std::nullopt;
  switch (read.command->verb) {
    case CommandVerb::At:
    case CommandVerb::In:
    case CommandVerb::Stop:
    case CommandVerb::WhenExit:
    case CommandVerb::WhenIdle:
      return std::move(read.command);
    // A plain start or a request for the usage reads correctly but asks nothing of the running
    // copy.
    case CommandVerb::None:
    case CommandVerb::Help:
      break;
  }
  return std::nullopt;
}

}  // namespace kestrune
