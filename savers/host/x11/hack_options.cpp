/*
 * Parses a hack's arguments in one pass from left to right, writing results straight into the
 * caller's HackOptions and, through each IntegerSetting's pointer, into the saver's own variables.
 * Common options are matched first and the saver's settings last. Numbers go through WholeNumber,
 * which takes the whole text or nothing. The first bad argument ends the pass with a message, but
 * what came before it is already stored, so the options are fit for use only after a Run outcome.
 * DescribeOptions builds the help from the same settings and delay rule.
 */
#include "hack_options.h"

#include <charconv>
#include <cstdio>
#include <system_error>

namespace savers::x11 {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

template <typename Number>
std::optional<Number> WholeNumber(std::string_view text, Number low, Number high, int base = 10) {
  Number parsed{};
  if (text.empty() || text.front() == '+') return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed, base);
  // from_chars stops at the first character that is no digit, so "12a" leaves end short of the
  // text's end and is refused; a number too big for the type comes back in error. A minus passes
  // only for signed types.
  if (error != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high) return std::nullopt;
  return parsed;
}

ParseResult Error(std::string message) { return {ParseOutcome::Error, std::move(message)}; }

std::string Quoted(std::string_view text) {
  // Built piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on "'" + std::string.
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted.push_back('\'');
  quoted.append(text);
  quoted.push_back('\'');
  return quoted;
}

// The option's name without its dashes, or nothing when the argument is not an option.
std::optional<std::string_view> OptionName(std::string_view arg) {
  // A lone "-" or "--" has no name and so counts as an unexpected argument.
  if (arg.size() < 2 || arg[0] != '-') return std::nullopt;
  arg.remove_prefix(arg[1] == '-' ? 2 : 1);
  if (arg.empty()) return std::nullopt;
  return arg;
}

}  // namespace

std::optional<std::uint64_t> ParseWindowId(std::string_view text) {
  text = Trimmed(text);
  std::optional<std::uint64_t> id;
  // from_chars knows no 0x prefix, so it is cut off here: "0x2a" parses "2a" as 42. A bare "0x"
  // fails the length test, takes the decimal path and is refused at the x.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    id = WholeNumber<std::uint64_t>(text.substr(2), 1, 0xFFFFFFFFu, 16);
  } else {
    id = WholeNumber<std::uint64_t>(text, 1, 0xFFFFFFFFu);
  }
  return id;
}

ParseResult ParseHackOptions(std::span<const std::string_view> args, std::span<const IntegerSetting> settings,
                             std::optional<DelayRule> delay, std::optional<std::string_view> saverWindow,
                             HackOptions& options) {
  // The default goes in first so that a --delay among the arguments replaces it.
  if (delay) options.delayMicroseconds = delay->defaultMicroseconds;
  bool root = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::optional<std::string_view> named = OptionName(args[i]);
    if (!named) return Error("unexpected argument " + Quoted(args[i]) + " (options start with --)");
    std::string_view name = *named;
    std::optional<std::string_view> value;
    // Splits at the first '=': "--seed=7" gives the name seed and the value 7. Without '=' the
    // value stays unset, which both lambdas below test.
    if (const std::size_t equals = name.find('='); equals != std::string_view::npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    // The value of an option that takes one: after '=' or the next argument.
    const auto takeValue = [&]() -> std::optional<std::string_view> {
      if (value) return value;
      // Moves i on, so the loop does not read the value as an option. The next argument is taken
      // even when it starts with a dash: "--delay -5" is reported as a bad delay, and a setting
      // whose low is negative accepts "--NAME -3".
      if (i + 1 < args.size()) return args[++i];
      return std::nullopt;
    };
    const auto noValueExpected = [&]() { return !value; };

    if (name == "help" || name == "h") {
      // Ends the pass at once: arguments after --help are not checked.
      return {ParseOutcome::Help, {}};
    } else if (name == "window") {
      if (!noValueExpected()) return Error("--window takes no value");
      options.target = DrawTarget::OwnWindow;
      // Undoes an earlier --root, so XSCREENSAVER_WINDOW is not consulted after the loop.
      root = false;
    } else if (name == "root") {
      if (!noValueExpected()) return Error("--root takes no value");
      options.target = DrawTarget::Root;
      root = true;
    } else if (name == "fps") {
      if (!noValueExpected()) return Error("--fps takes no value");
      options.showFps = true;
    } else if (name == "window-id") {
      const std::optional<std::string_view> text = takeValue();
      if (!text) return Error("--window-id needs a window id (decimal or 0x hex)");
      const std::optional<std::uint64_t> id = ParseWindowId(*text);
      if (!id) return Error("--window-id: " + Quoted(*text) + " is not a window id (decimal or 0x hex)");
      options.target = DrawTarget::WindowId;
      options.windowId = *id;
      root = false;
    } else if (name == "delay" && delay) {
      // Reached only with a DelayRule; without one, --delay falls through to the settings and is
      // unknown unless one of them has that name.
      const std::optional<std::string_view> text = takeValue();
      const std::optional<std::int64_t> micro =
          text ? WholeNumber<std::int64_t>(*text, 0, DelayLimitMicroseconds) : std::nullopt;
      if (!micro) {
        return Error("--delay needs microseconds from 0 to " + std::to_string(DelayLimitMicroseconds) +
                     (text ? ", not " + Quoted(*text) : std::string()));
      }
      options.delayMicroseconds = *micro;
    } else if (name == "seed") {
      const std::optional<std::string_view> text = takeValue();
      const std::optional<std::uint32_t> seed = text ? WholeNumber<std::uint32_t>(*text, 0, 0xFFFFFFFFu) : std::nullopt;
      if (!seed) {
        return Error("--seed needs a whole number from 0 to 4294967295" +
                     (text ? std::string(", not ") + Quoted(*text) : std::string()));
      }
      options.seed = *seed;
    } else {
      const IntegerSetting* found = nullptr;
      bool negated = false;
      for (const IntegerSetting& setting : settings) {
        if (name == setting.name) found = &setting;
        // The prefix is three characters long: "no-sound" matches a switchable setting named
        // sound. For a setting that is not switchable the --no- form ends as an unknown option.
        if (setting.switchable && name.starts_with("no-") && name.substr(3) == setting.name) {
          found = &setting;
          negated = true;
        }
      }
      if (!found) return Error("unknown option " + Quoted(args[i]) + "; --help lists the options");
      if (negated) {
        if (!noValueExpected()) return Error("--no-" + std::string(found->name) + " takes no value");
        *found->value = 0;
        // Skips takeValue, which would swallow the argument that follows.
        continue;
      }
      const std::optional<std::string_view> text = takeValue();
      const std::optional<std::int32_t> number =
          text ? WholeNumber<std::int32_t>(*text, found->low, found->high) : std::nullopt;
      if (!number) {
        return Error("--" + std::string(found->name) + " needs a whole number from " + std::to_string(found->low) +
                     " to " + std::to_string(found->high) + (text ? ", not " + Quoted(*text) : std::string()));
      }
      *found->value = *number;
    }
  }
  // Left until all arguments are read, so a bad variable is an error only when --root is the last
  // of the options that choose a target.
  if (root && saverWindow) {
    const std::optional<std::uint64_t> id = ParseWindowId(*saverWindow);
    if (!id) return Error("XSCREENSAVER_WINDOW " + Quoted(*saverWindow) + " is not a window id");
    options.windowId = *id;
  }
  return {};
}

// Lists --delay and --no-NAME under the same conditions that make ParseHackOptions accept them, so
// a change to either rule belongs in both functions.
std::string DescribeOptions(std::span<const IntegerSetting> settings, std::optional<DelayRule> delay) {
  std::string text =
      "       --window\n"
      "              Draw in a window of its own (the default). q, Escape or closing the\n"
      "              window ends the program.\n"
      "       --root\n"
      "              Draw on the root window, or on the window named by the environment\n"
      "              variable XSCREENSAVER_WINDOW when it is set.\n"
      "       --window-id ID\n"
      "              Draw on the window ID, decimal or hexadecimal after 0x.\n";
  if (delay) {
    text +=
        "       --delay MICROSECONDS\n"
        "              The frame period, 0 to " +
        std::to_string(DelayLimitMicroseconds) + "; default " + std::to_string(delay->defaultMicroseconds) + ".\n";
  }
  text +=
      "       --fps\n"
      "              Show the frame rate in the top left corner.\n"
      "       --seed N\n"
      "              Seed the random generator with N (0 to 4294967295) instead of the\n"
      "              clock, for a run that is the same every time.\n";
  for (const IntegerSetting& setting : settings) {
    text += "       --" + std::string(setting.name) + " N\n";
    text += "              " + std::string(setting.meaning) + "; " + std::to_string(setting.low) + " to " +
            std::to_string(setting.high) + ", default " + std::to_string(*setting.value) + ".\n";
    if (setting.switchable)
      text += "       --no-" + std::string(setting.name) + "\n              The same as --" +
              std::string(setting.name) + " 0.\n";
  }
  text +=
      "       --help\n"
      "              Show this text.\n";
  return text;
}

}  // namespace savers::x11
