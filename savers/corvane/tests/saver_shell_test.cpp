// The command line, the mouse rule of the full-screen window and the feedback message.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "core/feedback_mail.h"
#include "core/mouse_watch.h"
#include "core/saver_command.h"

namespace corvane {
namespace {

struct CommandCase {
  std::vector<std::string_view> arguments;
  SaverMode mode;
};

// The first argument alone picks the mode: one leading / or - is skipped, then the next letter
// decides in either case and the rest is ignored, so config and /c:1234 both read as c. No
// argument at all means Configure, while an empty one means None.
TEST(SaverCommand, ModeLetters) {
  const CommandCase cases[] = {
      {{}, SaverMode::Configure},
      {{"/c"}, SaverMode::Configure},
      {{"-C"}, SaverMode::Configure},
      {{"config"}, SaverMode::Configure},
      {{"/c:1234"}, SaverMode::Configure},
      {{"/S"}, SaverMode::FullScreen},
      {{"-s"}, SaverMode::FullScreen},
      {{"s"}, SaverMode::FullScreen},
      {{"/s", "extra"}, SaverMode::FullScreen},
      {{"/d"}, SaverMode::Debug},
      {{"/p", "1234"}, SaverMode::Preview},
      {{"/P"}, SaverMode::Preview},
      {{"/a"}, SaverMode::None},
      {{"/x"}, SaverMode::None},
      {{""}, SaverMode::None},
      {{"/"}, SaverMode::None},
      {{"//s"}, SaverMode::None},  // only one leading mark is skipped
      {{"-/s"}, SaverMode::None},
      {{"\x82s"}, SaverMode::None},
  };
  for (const CommandCase& c : cases) {
    std::string shown;
    for (std::string_view a : c.arguments) shown += std::string(a) + " ";
    EXPECT_EQ(readSaverCommand(c.arguments).mode, c.mode) << shown;
  }
}

TEST(SaverCommand, PreviewParent) {
  EXPECT_EQ(readSaverCommand({"/p", "65590"}).parentWindow, 65590);
  EXPECT_EQ(readSaverCommand({"/p"}).parentWindow, std::nullopt);
  EXPECT_EQ(readSaverCommand({"/p", "window"}).parentWindow, std::nullopt);
  // Only the preview reads the second argument.
  EXPECT_EQ(readSaverCommand({"/s", "65590"}).parentWindow, std::nullopt);
}

// Leading spaces, a sign and trailing text are accepted around the digits. The value must fit in
// 32 bits as signed or as unsigned, from -2147483648 to 4294967295, and keeps its bit pattern:
// 4294967295 is 0xFFFFFFFF and reads as -1. Zero, a text without leading digits or a value out of
// range gives no number.
TEST(SaverCommand, WindowNumbers) {
  const struct {
    std::string_view text;
    std::optional<std::int32_t> number;
  } cases[] = {
      {"123", 123},
      {"  123", 123},
      {"123abc", 123},
      {"+7", 7},
      {"-2", -2},
      {"4294967295", -1},  // printed unsigned: the same 32 bits
      {"2147483648", static_cast<std::int32_t>(0x80000000u)},
      {"-2147483648", static_cast<std::int32_t>(0x80000000u)},
      {"4294967296", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"0", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"x1", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(readWindowNumber(c.text), c.number) << c.text;
}

// One watch serves all the calls, so their order matters: the first stores 500, 400 and the later
// ones are measured from there. The points tell a straight line from other measures: 502, 398 is 4
// away when the axes are added, and 502, 397 is within 3 on each axis, yet only the second counts
// as too far.
TEST(FirstMousePosition, MeasuresFromTheFirstPositionInAStraightLine) {
  FirstMousePosition watch;
  EXPECT_FALSE(watch.movedTooFar(500, 400));  // stored
  EXPECT_FALSE(watch.movedTooFar(502, 400));
  EXPECT_FALSE(watch.movedTooFar(502, 398));  // 2.83 away
  EXPECT_FALSE(watch.movedTooFar(503, 400));  // exactly 3 is not more than 3
  EXPECT_TRUE(watch.movedTooFar(502, 397));   // 3.6 away
  // Creeping back does not move the first position.
  EXPECT_FALSE(watch.movedTooFar(500, 400));
  EXPECT_TRUE(watch.movedTooFar(496, 400));
}

TEST(FeedbackMail, RecipientAndMessage) {
  const FeedbackMail mail = makeFeedbackMail("Example Maker", "feedback@example.org");
  EXPECT_EQ(mail.recipientName, "Example Maker - Corvane - feedback");
  EXPECT_EQ(mail.recipientAddress, "SMTP:feedback@example.org");
  // The trailing space is part of the expected subject.
  EXPECT_EQ(mail.subject, "Corvane feedback ");
  EXPECT_EQ(mail.noteText, "Please enter any feed back comments here and press 'Send', Thank you.");
}

// Codes 0, 1 and 3 stay silent while 2 and 26 are reported, so the rule is no simple threshold.
TEST(FeedbackMail, ResultsThatAreReported) {
  EXPECT_FALSE(mailResultNeedsMessage(0));
  EXPECT_FALSE(mailResultNeedsMessage(1));
  EXPECT_TRUE(mailResultNeedsMessage(2));
  EXPECT_FALSE(mailResultNeedsMessage(3));
  EXPECT_TRUE(mailResultNeedsMessage(26));
}

}  // namespace
}  // namespace corvane
