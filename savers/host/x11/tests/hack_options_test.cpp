/*
 * Checks ParseHackOptions, ParseWindowId and DescribeOptions through their results alone. Most
 * tests go through Parse, which gives each command line fresh storage, two sample settings and a
 * default delay, and returns everything the parser wrote. Tests of good input then compare the
 * fields, while tests of bad input look for a telling fragment of the message.
 */
#include "hack_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace savers::x11;

// The values of stars and logo here are the defaults a test sees when its command line doesn't
// name them.
struct Parsed {
  HackOptions options;
  ParseResult result;
  std::int32_t stars = 1000;
  std::int32_t logo = 1;
};

// The settings point at the fields of the local run, so what the parser stores lands in the struct
// that is returned.
Parsed Parse(std::vector<std::string_view> args, std::optional<std::string_view> saverWindow = std::nullopt) {
  Parsed run;
  const IntegerSetting settings[] = {
      {"stars", "star slots", 0, 10000, &run.stars},
      {"logo", "the hidden logo", 0, 1, &run.logo, true},
  };
  run.result = ParseHackOptions(args, settings, DelayRule{25000}, saverWindow, run.options);
  return run;
}

TEST(HackOptions, DefaultsToAWindowOfItsOwn) {
  const Parsed run = Parse({});
  EXPECT_EQ(run.result.outcome, ParseOutcome::Run);
  EXPECT_EQ(run.options.target, DrawTarget::OwnWindow);
  EXPECT_EQ(run.options.delayMicroseconds, 25000);
  EXPECT_FALSE(run.options.showFps);
  EXPECT_FALSE(run.options.seed);
  EXPECT_EQ(run.stars, 1000);
}

TEST(HackOptions, ReadsTheDaemonsOptionsInEitherSpelling) {
  // The same command line twice: first two dashes with values as separate arguments, then single
  // dashes mixed with the '=' form.
  for (const std::vector<std::string_view>& args :
       {std::vector<std::string_view>{"--root", "--delay", "100", "--fps", "--seed", "7", "--stars", "20"},
        std::vector<std::string_view>{"-root", "-delay", "100", "-fps", "-seed=7", "--stars=20"}}) {
    const Parsed run = Parse(args);
    ASSERT_EQ(run.result.outcome, ParseOutcome::Run) << run.result.message;
    EXPECT_EQ(run.options.target, DrawTarget::Root);
    EXPECT_EQ(run.options.windowId, 0u);
    EXPECT_EQ(run.options.delayMicroseconds, 100);
    EXPECT_TRUE(run.options.showFps);
    EXPECT_EQ(run.options.seed, 7u);
    EXPECT_EQ(run.stars, 20);
  }
}

TEST(HackOptions, WindowIdsAreDecimalOrHex) {
  EXPECT_EQ(Parse({"--window-id", "0x1a00003"}).options.windowId, 0x1a00003u);
  EXPECT_EQ(Parse({"--window-id", "27262979"}).options.windowId, 27262979u);
  EXPECT_EQ(Parse({"--window-id", "0X1A"}).options.target, DrawTarget::WindowId);
  EXPECT_EQ(ParseWindowId(" 0x10\n"), 16u);
  // Zero is refused like junk, and 0x100000000 is the first value beyond 32 bits.
  for (std::string_view bad : {"", "0", "0x", "-5", "+5", "0x100000000", "12abc", "0xg"}) {
    EXPECT_FALSE(ParseWindowId(bad)) << bad;
  }
}

TEST(HackOptions, RootTakesTheDaemonsWindowWhenNamed) {
  const Parsed named = Parse({"--root"}, "0x2c00007");
  EXPECT_EQ(named.options.target, DrawTarget::Root);
  EXPECT_EQ(named.options.windowId, 0x2c00007u);
  // The variable concerns --root only.
  EXPECT_EQ(Parse({"--window"}, "0x2c00007").options.windowId, 0u);
  // A window name that can't be read is an error, not a silent fall back to the plain root window.
  EXPECT_EQ(Parse({"--root"}, "junk").result.outcome, ParseOutcome::Error);
}

TEST(HackOptions, TheLastPlaceWins) {
  EXPECT_EQ(Parse({"--root", "--window"}).options.target, DrawTarget::OwnWindow);
  EXPECT_EQ(Parse({"--window-id", "5", "--root"}).options.target, DrawTarget::Root);
}

TEST(HackOptions, SettingsKeepTheirRangesAndEdges) {
  EXPECT_EQ(Parse({"--stars", "0"}).stars, 0);
  EXPECT_EQ(Parse({"--stars", "10000"}).stars, 10000);
  // The no- form works because logo's setting ends in true; stars lacks that, so --no-stars is an
  // unknown option further down.
  EXPECT_EQ(Parse({"--no-logo"}).logo, 0);
  EXPECT_EQ(Parse({"--logo", "1"}).logo, 1);
  EXPECT_EQ(Parse({"--delay", "0"}).options.delayMicroseconds, 0);
}

TEST(HackOptions, BadOptionsSayWhatIsWrong) {
  struct Case {
    std::vector<std::string_view> args;
    std::string_view says;
  };
  // Several cases sit just past an edge: 10001 is one above the maximum for stars, and 4294967296
  // is 2^32, one more than a 32-bit seed holds.
  const Case cases[] = {
      {{"--stars", "10001"}, "--stars needs a whole number from 0 to 10000, not '10001'"},
      {{"--stars", "-1"}, "from 0 to 10000"},
      {{"--stars", "12x"}, "not '12x'"},
      {{"--stars"}, "--stars needs a whole number"},
      {{"--sparkle"}, "unknown option '--sparkle'"},
      {{"--no-stars"}, "unknown option"},
      {{"--delay", "-1"}, "--delay needs microseconds"},
      {{"--delay", "10000001"}, "--delay needs microseconds"},
      {{"--window-id"}, "--window-id needs a window id"},
      {{"--window-id", "root"}, "'root' is not a window id"},
      {{"--seed", "4294967296"}, "--seed needs"},
      {{"--root=1"}, "--root takes no value"},
      {{"--no-logo=1"}, "takes no value"},
      {{"stray"}, "unexpected argument 'stray'"},
      {{"-"}, "unexpected argument"},
  };
  for (const Case& c : cases) {
    const Parsed run = Parse(c.args);
    EXPECT_EQ(run.result.outcome, ParseOutcome::Error) << c.says;
    EXPECT_NE(run.result.message.find(c.says), std::string::npos) << run.result.message;
  }
}

TEST(HackOptions, HelpWinsOverWhatFollows) {
  // Help ends the reading at once, so the unknown --junk behind it is not reported.
  EXPECT_EQ(Parse({"--help", "--junk"}).result.outcome, ParseOutcome::Help);
  EXPECT_EQ(Parse({"-h"}).result.outcome, ParseOutcome::Help);
}

TEST(HackOptions, HelpListsEverySettingWithRangeAndDefault) {
  // The help text takes its default from the value behind the pointer, hence "default 1000" below.
  std::int32_t stars = 1000;
  const IntegerSetting settings[] = {{"stars", "Star slots", 0, 10000, &stars}};
  const std::string text = DescribeOptions(settings, DelayRule{25000});
  EXPECT_NE(text.find("--stars N"), std::string::npos);
  EXPECT_NE(text.find("Star slots; 0 to 10000, default 1000."), std::string::npos);
  EXPECT_NE(text.find("--delay MICROSECONDS"), std::string::npos);
  // Without a delay rule the help leaves --delay out.
  EXPECT_EQ(DescribeOptions(settings, std::nullopt).find("--delay"), std::string::npos);
}

}  // namespace
