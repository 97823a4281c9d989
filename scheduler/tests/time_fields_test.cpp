/*
 * Checks the rules behind the three boxes for hours, minutes and seconds, as plain functions
 * without a window. One decides which keys are let in, one where the focus goes after a key, and
 * one what the texts, focus and selection become once a box has changed.
 */
#include "core/time_fields.h"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

TEST(TimeFields, KeyFilter) {
  for (int key = 0; key < 256; ++key) {
    EXPECT_EQ(IsDigitOrBackspace(key), (key >= '0' && key <= '9') || key == 8) << key;
  }
}

TEST(TimeFields, BackspaceInAnEmptyFieldGoesBack) {
  // Only backspace in an empty box moves back one box; hours has none before it.
  EXPECT_EQ(FocusAfterKey(TimeField::Seconds, "", KeyBackspace), TimeField::Minutes);
  EXPECT_EQ(FocusAfterKey(TimeField::Minutes, "", KeyBackspace), TimeField::Hours);
  EXPECT_EQ(FocusAfterKey(TimeField::Hours, "", KeyBackspace), std::nullopt);
  EXPECT_EQ(FocusAfterKey(TimeField::Seconds, "5", KeyBackspace), std::nullopt);
  EXPECT_EQ(FocusAfterKey(TimeField::Seconds, "", '5'), std::nullopt);
}

TEST(TimeFields, AfterAChange) {
  using F = TimeField;
  // Two digits complete a box and move the focus on, and one digit only gets the next box
  // selected. Values are cut to 23 or 59. A change of minutes also cuts the hours, as in 99 to 23,
  // but a change of seconds leaves minutes of 75 alone.
  const struct {
    F changed;
    TimeFieldTexts before;
    TimeFieldTexts after;
    std::optional<F> focus;
    std::optional<F> selectAll;
  } cases[] = {
      {F::Hours, {"7", "", ""}, {"7", "", ""}, std::nullopt, F::Minutes},
      {F::Hours, {"75", "", ""}, {"23", "", ""}, F::Minutes, F::Minutes},
      {F::Hours, {"24", "30", "0"}, {"23", "30", "0"}, F::Minutes, F::Minutes},
      {F::Hours, {"08", "", ""}, {"08", "", ""}, F::Minutes, F::Minutes},
      {F::Minutes, {"8", "5", ""}, {"8", "5", ""}, std::nullopt, F::Seconds},
      {F::Minutes, {"8", "60", ""}, {"8", "59", ""}, F::Seconds, F::Seconds},
      {F::Minutes, {"99", "7", ""}, {"23", "7", ""}, std::nullopt, F::Seconds},
      {F::Seconds, {"8", "5", "99"}, {"8", "5", "59"}, std::nullopt, std::nullopt},
      {F::Seconds, {"8", "75", "0"}, {"8", "75", "0"}, std::nullopt, std::nullopt},
      {F::Hours, {"", "", ""}, {"", "", ""}, std::nullopt, F::Minutes},
  };
  for (const auto& c : cases) {
    const TimeFieldsUpdate update = AfterTimeFieldChange(c.changed, c.before);
    EXPECT_EQ(update.texts, c.after) << c.before[0] << ":" << c.before[1] << ":" << c.before[2];
    EXPECT_EQ(update.focus, c.focus) << c.before[0] << ":" << c.before[1] << ":" << c.before[2];
    EXPECT_EQ(update.selectAll, c.selectAll) << c.before[0] << ":" << c.before[1] << ":" << c.before[2];
  }
}

}  // namespace
}  // namespace kestrune
