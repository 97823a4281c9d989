/*
 * Covers the command line from words to Command and back. Small builders construct the expected
 * commands, and ParseCommandLine must return either an equal command or an error text. Commands
 * are also turned back into arguments and into the zero-separated bytes of a hand-off, and both
 * forms must read back as the same command. The last test turns condition commands into a
 * ConditionPlan. Actions are stored under their Chinese names whichever language was typed, so the
 * expected values use those names.
 */
#include "core/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kestrune {
namespace {

// Splits on white space alone, with no quoting, so it can produce neither an empty argument nor
// one containing a space. Tests that need an empty argument pass the vector directly.
std::vector<std::string> Split(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Sets the parts shared by the verbs that take an action; the builders below add what belongs to
// their own verb. Other fields keep their defaults, which matters because the tests compare whole
// commands.
Command With(CommandVerb verb, std::string action, bool force, bool dryRun) {
  Command command;
  command.verb = verb;
  command.action = std::move(action);
  command.force = force;
  command.dryRun = dryRun;
  return command;
}

Command At(int h, int m, int s, std::string action, bool force = false, bool dryRun = false) {
  Command command = With(CommandVerb::At, std::move(action), force, dryRun);
  command.at = MakeTimeOfDay(h, m, s);
  return command;
}

Command In(int minutes, std::string action, bool force = false, bool dryRun = false) {
  Command command = With(CommandVerb::In, std::move(action), force, dryRun);
  command.minutes = minutes;
  return command;
}

// A program is given either by process number with an empty name, or by name with process number
// 0. In the lines read below, "4242" becomes {4242, ""} and "backup.exe" becomes {0,
// "backup.exe"}.
Command WhenExit(std::uint32_t pid, std::string name, std::string action, bool force = false) {
  Command command = With(CommandVerb::WhenExit, std::move(action), force, false);
  command.program = ProgramTarget{pid, std::move(name)};
  return command;
}

Command WhenIdle(QuietKind kind, int limit, int minutes, std::string action, bool force = false) {
  Command command = With(CommandVerb::WhenIdle, std::move(action), force, false);
  command.quietKind = kind;
  command.quiet = QuietRule{limit, minutes};
  return command;
}

Command Only(CommandVerb verb, bool dryRun = false) {
  Command command;
  command.verb = verb;
  command.dryRun = dryRun;
  return command;
}

TEST(CommandLine, ReadsGoodLines) {
  // Switches and English action words are read in any letter case, and /force and /dryrun may
  // stand before or after the verb. Minutes may have leading zeros ("0045" is 45) and end at 1439,
  // one short of a full day. 4294967295 is the largest 32-bit process number. A help switch wins
  // even when the rest of the line is bad, as in "/at 99:99 x /help".
  const struct {
    const char* line;
    Command expected;
  } cases[] = {
      {"", Command{}},
      {"/dryrun", Only(CommandVerb::None, true)},
      {"/DryRun /dryrun", Only(CommandVerb::None, true)},
      {"/at 22:30 关机", At(22, 30, 0, "关机")},
      {"/at 7:5:9 注销 /force", At(7, 5, 9, "注销", true)},
      {"/at 0:0 重启", At(0, 0, 0, "重启")},
      {"/at 23:59:59 待机", At(23, 59, 59, "待机")},
      {"/at 08:05:00 shutdown", At(8, 5, 0, "关机")},
      {"/AT 8:05 HiberNate /Force /DRYRUN", At(8, 5, 0, "休眠", true, true)},
      {"/dryrun /force /at 8:05 lock", At(8, 5, 0, "锁定", true, true)},
      {"/in 1 logoff", In(1, "注销")},
      {"/in 1439 restart /dryrun", In(1439, "重启", false, true)},
      {"/in 0045 standby", In(45, "待机")},
      {"/in 45 休眠 /force", In(45, "休眠", true)},
      {"/in 45 锁定", In(45, "锁定")},
      {"/stop", Only(CommandVerb::Stop)},
      {"/dryrun /STOP", Only(CommandVerb::Stop, true)},
      {"/?", Only(CommandVerb::Help)},
      {"/at 99:99 x /help", Only(CommandVerb::Help)},
      {"/whenexit backup.exe 关机", WhenExit(0, "backup.exe", "关机")},
      {"/WhenExit Backup shutdown /force", WhenExit(0, "Backup", "关机", true)},
      {"/whenexit 4242 lock", WhenExit(4242, "", "锁定")},
      {"/whenexit 4294967295 待机", WhenExit(4294967295u, "", "待机")},
      {"/whenexit 下载工具.exe 休眠", WhenExit(0, "下载工具.exe", "休眠")},
      {"/whenidle cpu 10 5 关机", WhenIdle(QuietKind::Cpu, 10, 5, "关机")},
      {"/whenidle CPU 100 1439 restart /force", WhenIdle(QuietKind::Cpu, 100, 1439, "重启", true)},
      {"/whenidle net 20 3 hibernate", WhenIdle(QuietKind::Net, 20, 3, "休眠")},
      {"/whenidle Net 1000000 1 待机", WhenIdle(QuietKind::Net, 1000000, 1, "待机")},
  };
  for (const auto& c : cases) {
    const CommandLineResult result = ParseCommandLine(Split(c.line));
    // ASSERT rather than EXPECT, because the next line dereferences the optional.
    ASSERT_TRUE(result.command) << c.line << ": " << result.error;
    EXPECT_EQ(*result.command, c.expected) << c.line;
    EXPECT_TRUE(result.error.empty()) << c.line;
  }
}

TEST(CommandLine, SaysWhatIsWrong) {
  // The expected text is just the start of the message, so one case per kind spells it out and the
  // others stop early. A switch does not count as a missing value: "/at /force 关机" lacks its time.
  // In "/whenexit 关机" the single word is taken as the program name, which leaves the action
  // missing. 4294967296, one more than 32 bits hold, is refused and not taken for a name.
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {"/at 25:00 关机", "时间无效：“25:00”。应为 时:分 或 时:分:秒，时 0–23，分和秒 0–59。"},
      {"/at 24:00 关机", "时间无效：“24:00”"},
      {"/at 7:60 关机", "时间无效：“7:60”"},
      {"/at 7:00:60 关机", "时间无效：“7:00:60”"},
      {"/at 7 关机", "时间无效：“7”"},
      {"/at 7: 关机", "时间无效：“7:”"},
      {"/at 7:00:00:00 关机", "时间无效"},
      {"/at 007:00 关机", "时间无效"},
      {"/at -1:00 关机", "时间无效"},
      {"/at 7:0x 关机", "时间无效"},
      {"/at", "/at 后面缺少时间（时:分 或 时:分:秒）。"},
      {"/at /force 关机", "/at 后面缺少时间"},
      {"/in 0 关机", "分钟数无效：“0”。应为 1 到 1439 的整数。"},
      {"/in 1440 关机", "分钟数无效：“1440”"},
      {"/in 12x 关机", "分钟数无效：“12x”"},
      {"/in -5 关机", "分钟数无效：“-5”"},
      {"/in 99999999999999999999 关机", "分钟数无效"},
      {"/in", "/in 后面缺少分钟数。"},
      {"/in 5", "/in 后面缺少动作（注销、重启、待机、关机、休眠、锁定）。"},
      {"/at 22:00 /force", "/at 后面缺少动作"},
      {"/in 5 sleep", "不认识的动作：“sleep”。"},
      {"/in 5 关 机", "不认识的动作：“关”。"},
      {"/in 5 shutdown.", "不认识的动作"},
      {"/now", "不认识的开关：“/now”。"},
      {"/in 5 关机 -force", "多余的参数：“-force”。"},
      {"/", "不认识的开关：“/”。"},
      {"/in 5 关机 /at 22:00 关机", "只能给出 /at、/in、/whenexit、/whenidle、/stop 中的一个，这里有 /in 和 /at。"},
      {"/stop /stop", "只能给出 /at、/in、/whenexit、/whenidle、/stop 中的一个"},
      {"/whenexit a.exe 关机 /whenidle cpu 5 5 关机", "只能给出"},
      {"/force", "/force 只能与 /at、/in、/whenexit 或 /whenidle 一起使用。"},
      {"/stop /force", "/force 只能与"},
      {"/dryrun /force", "/force 只能与"},
      {"/whenexit", "/whenexit 后面缺少程序名或进程号。"},
      {"/whenexit 关机", "/whenexit 后面缺少动作"},
      {"/whenexit 0 关机", "程序名或进程号无效：“0”。程序名只写文件名，不带路径。"},
      {"/whenexit 4294967296 关机", "程序名或进程号无效"},
      {"/whenexit C:\\tools\\backup.exe 关机", "程序名或进程号无效"},
      {"/whenexit d:backup.exe 关机", "程序名或进程号无效"},
      {"/whenexit a.exe sleep", "不认识的动作：“sleep”。"},
      {"/whenidle", "/whenidle 后面缺少 cpu 或 net。"},
      {"/whenidle disk 5 5 关机", "/whenidle 后面应为 cpu 或 net，这里是 “disk”。"},
      {"/whenidle cpu 0 5 关机", "CPU 占用的界限无效：“0”。应为 1 到 100 的整数（%）。"},
      {"/whenidle cpu 101 5 关机", "CPU 占用的界限无效"},
      {"/whenidle cpu 5.5 5 关机", "CPU 占用的界限无效"},
      {"/whenidle cpu /force", "CPU 占用的界限无效：“”"},
      {"/whenidle net 1000001 5 关机", "网络流量的界限无效：“1000001”。应为 1 到 1000000 的整数（KB/s）。"},
      {"/whenidle net 20 0 关机", "持续分钟数无效：“0”。应为 1 到 1439 的整数。"},
      {"/whenidle net 20 1440 关机", "持续分钟数无效"},
      {"/whenidle net 20", "持续分钟数无效：“”"},
      {"/whenidle net 20 5", "/whenidle 后面缺少动作"},
      {"/stop 关机", "多余的参数：“关机”。"},
      {"/in 5 关机 now", "多余的参数：“now”。"},
      {"关机", "多余的参数：“关机”。"},
  };
  for (const auto& c : cases) {
    const CommandLineResult result = ParseCommandLine(Split(c.line));
    EXPECT_FALSE(result.command) << c.line;
    // rfind with position 0 can match only at the very start, so this is a prefix test that does
    // not search the rest of the message.
    EXPECT_EQ(result.error.rfind(c.error, 0), 0u) << c.line << " gave " << result.error;
  }
}

TEST(CommandLine, ShowsLongOrStrangeArgumentsShort) {
  // A 500-byte argument must not be repeated in full; the whole message stays under 100 bytes.
  const std::string longAction(500, 'x');
  const CommandLineResult result = ParseCommandLine({"/in", "5", longAction});
  ASSERT_FALSE(result.command);
  EXPECT_LT(result.error.size(), 100u);
  // Cut between whole characters, and no control character reaches the message.
  std::string action;
  for (int i = 0; i < 20; ++i) action += "关";
  // Overwrites the first of the three UTF-8 bytes of the first character, leaving two stray
  // continuation bytes behind the line break. The text thus holds a control character and
  // malformed UTF-8 as well as being too long.
  action[0] = '\n';
  const std::string error = ParseCommandLine({"/in", "5", action}).error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
  // The ellipsis must directly follow a complete character; a cut in the middle of its three bytes
  // would not match.
  EXPECT_NE(error.find("关…”"), std::string::npos) << error;
  EXPECT_EQ(ParseCommandLine({"/in", "5", ""}).error, "不认识的动作：“”。");
  EXPECT_EQ(ParseCommandLine({""}).error, "多余的参数：“”。");
}

TEST(CommandLine, ArgumentsAndHandOffReadBackAsTheCommand) {
  // Includes both ends of the ranges, a process number, a name outside ASCII and a name of
  // ProgramNameMaxBytes, which must still fit into HandOffMaxBytes once encoded.
  const Command commands[] = {
      At(0, 0, 0, "注销"),
      At(23, 59, 59, "锁定", true, true),
      In(1, "休眠"),
      In(1439, "关机", true),
      Only(CommandVerb::Stop),
      Only(CommandVerb::Stop, true),
      WhenExit(7, "", "关机", true),
      WhenExit(0, "下载工具.exe", "重启"),
      WhenExit(0, std::string(ProgramNameMaxBytes, 'x'), "注销"),
      WhenIdle(QuietKind::Cpu, 7, 2, "待机"),
      WhenIdle(QuietKind::Net, 1000000, 1439, "锁定", true),
  };
  for (const Command& command : commands) {
    EXPECT_EQ(ParseCommandLine(CommandArguments(command)).command, command);
    const std::string bytes = EncodeHandOff(command);
    EXPECT_LE(bytes.size(), HandOffMaxBytes);
    EXPECT_EQ(DecodeHandOff(bytes), command);
  }
  // The literal is split after "/in\0" because "\045" would be read as a single octal escape, the
  // percent sign. The length is given since construction from a plain pointer would stop at the
  // first zero byte: 4 + 3 + 7 + 7 = 21, with 关机 taking six bytes and each argument ending in a
  // zero.
  EXPECT_EQ(EncodeHandOff(In(45, "关机", true)), std::string("/in\0"
                                                             "45\0关机\0/force\0",
                                                             21));
}

TEST(CommandLine, HandOffTakesOnlyWellFormedQuickModeCommands) {
  // Explicit lengths keep the zero bytes inside the views. They count the written terminators but
  // not the one the compiler adds, so "/stop" with 5 is unterminated and "/stop\0\0" with 7 has an
  // empty second argument.
  const std::string_view refused[] = {
      {},
      std::string_view("/stop", 5),  // not ended by a zero byte
      std::string_view("/in\0"
                       "0\0关机\0",
                       13),              // reads, but badly
      std::string_view("\0", 1),         // an empty argument
      std::string_view("/dryrun\0", 8),  // a plain start has nothing to hand over
      std::string_view("/?\0", 3),
      std::string_view("/stop\0\0", 7),
  };
  for (const std::string_view bytes : refused) {
    EXPECT_FALSE(DecodeHandOff(bytes)) << bytes;
  }
  // Starts from a valid hand-off and adds as many zero bytes as the limit allows in total, so the
  // result is over the limit by the length of the valid part.
  std::string tooLong = EncodeHandOff(Only(CommandVerb::Stop));
  tooLong += std::string(HandOffMaxBytes, '\0');
  EXPECT_FALSE(DecodeHandOff(tooLong));
}

TEST(CommandLine, ConditionCommandsArmTheirOneCondition) {
  const ConditionPlan exit = PlanOf(WhenExit(0, "backup.exe", "关机", true));
  // The extra parentheses are needed because the preprocessor does not treat braces as grouping
  // and would split the macro argument at the comma.
  EXPECT_EQ(exit.program, (ProgramTarget{0, "backup.exe"}));
  EXPECT_FALSE(exit.cpu || exit.net);
  EXPECT_EQ(exit.action, "关机");
  EXPECT_TRUE(exit.force);
  const ConditionPlan net = PlanOf(WhenIdle(QuietKind::Net, 20, 3, "待机"));
  EXPECT_EQ(net.net, (QuietRule{20, 3}));
  EXPECT_FALSE(net.program || net.cpu || net.force);
  EXPECT_EQ(PlanOf(WhenIdle(QuietKind::Cpu, 10, 5, "锁定")).cpu, (QuietRule{10, 5}));
  // An empty text means the plan has no problem and can be armed.
  EXPECT_EQ(PlanProblem(net), "");
  EXPECT_EQ(ActionNotOfferedText("休眠", "条件执行"), "条件执行没有启动：这台电脑不提供动作“休眠”。");
  // Without a second argument the text speaks of 普通模式; the condition case above has to name its
  // own mode.
  EXPECT_EQ(ActionNotOfferedText("休眠"), "普通模式没有启动：这台电脑不提供动作“休眠”。");
}

}  // namespace
}  // namespace kestrune
