/*
 * Checks ReadCommandLine against one table of command lines, each with the mode, owner and window
 * number it must give. A single test walks the table and compares all three fields, so a row also
 * proves that the fields its letter does not concern keep their defaults.
 */
#include "command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using savers::host::Command;
using savers::host::ConfigureHandleSyntax;
using savers::host::DialogOwner;
using savers::host::ReadCommandLine;
using savers::host::RunMode;

struct Case {
  std::string text;
  ConfigureHandleSyntax syntax;
  RunMode mode;
  DialogOwner owner;
  std::uint64_t window;
};

constexpr auto Ignored = ConfigureHandleSyntax::Ignored;
constexpr auto Accepted = ConfigureHandleSyntax::Accepted;
// The default owner in Command, hence also the expected value in rows that show no dialog at all.
constexpr auto Foreground = DialogOwner::ForegroundWindow;

// Rows come in pairs around a rule where they can: 4294967295 is the largest number kept and
// 4294967296 already reads as 0; "c:3344" names an owner only when the syntax is Accepted, and "c
// 3344" without the colon never does. The last row starts with a byte outside ASCII, which has to
// reach Unknown.
const Case kCases[] = {
    {"/s", Ignored, RunMode::FullScreen, Foreground, 0},
    {"  -S", Ignored, RunMode::FullScreen, Foreground, 0},
    {"s", Ignored, RunMode::FullScreen, Foreground, 0},
    {"/-/ /start", Ignored, RunMode::FullScreen, Foreground, 0},  // only the first letter counts
    {"/p 1234", Ignored, RunMode::Preview, Foreground, 1234},
    {"/P   66010", Ignored, RunMode::Preview, Foreground, 66010},
    {"-l\t42 junk", Ignored, RunMode::Preview, Foreground, 42},
    {"/p", Ignored, RunMode::Preview, Foreground, 0},  // no handle: no window
    {"/p x12", Ignored, RunMode::Preview, Foreground, 0},
    {"/p 99999999999999999999999", Ignored, RunMode::Preview, Foreground, 0},  // too large
    {"/p 4294967295", Ignored, RunMode::Preview, Foreground, 4294967295u},
    {"/p 4294967296", Ignored, RunMode::Preview, Foreground, 0},
    {"/c", Ignored, RunMode::Configure, Foreground, 0},
    {"/C:3344", Ignored, RunMode::Configure, Foreground, 0},  // colon form not taken
    {"/c:3344", Accepted, RunMode::Configure, DialogOwner::GivenWindow, 3344},
    {"/c 3344", Accepted, RunMode::Configure, Foreground, 0},
    {"", Ignored, RunMode::Configure, DialogOwner::None, 0},
    {"  - / ", Accepted, RunMode::Configure, DialogOwner::None, 0},
    {"/a", Ignored, RunMode::ChangePassword, Foreground, 0},
    {"/A 77", Ignored, RunMode::ChangePassword, Foreground, 77},
    {"/x", Ignored, RunMode::Unknown, Foreground, 0},
    {"/1234", Ignored, RunMode::Unknown, Foreground, 0},
    {"\xe8\xaa\xac", Ignored, RunMode::Unknown, Foreground, 0},
};

TEST(CommandLine, FirstLetterDecides) {
  for (const Case& c : kCases) {
    const Command command = ReadCommandLine(c.text, c.syntax);
    // The text is printed in quotes so that an empty or blank line stays visible in a failure.
    EXPECT_EQ(command.mode, c.mode) << '"' << c.text << '"';
    EXPECT_EQ(command.owner, c.owner) << '"' << c.text << '"';
    EXPECT_EQ(command.window, c.window) << '"' << c.text << '"';
  }
}

}  // namespace
