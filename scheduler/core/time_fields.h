#pragma once
// Typing rules of the three time-of-day fields (hours, minutes, seconds), shared by the
// countdown on the main window and the add dialog.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kestrune {

inline constexpr int KeyBackspace = 8;

enum class TimeField { Hours, Minutes, Seconds };

using TimeFieldTexts = std::array<std::string, 3>;

// Digits and backspace only: also the rule of the settings window's minute fields.
bool IsDigitOrBackspace(int key);

// Backspace in an empty minutes or seconds field moves the focus to the field before it.
std::optional<TimeField> FocusAfterKey(TimeField field, std::string_view text, int key);

struct TimeFieldsUpdate {
  TimeFieldTexts texts;                // the three texts to show (clamped)
  std::optional<TimeField> focus;      // move the focus here
  std::optional<TimeField> selectAll;  // select the whole text of this field
};

// After a change of one field: hours 24 or more become "23", a changed minutes or
// seconds field of 60 or more becomes "59"; a full (two-character) hours or minutes
// field moves the focus on, and the next field's text is selected in any case.
TimeFieldsUpdate AfterTimeFieldChange(TimeField changed, TimeFieldTexts texts);

// Empty or only spaces: a field the user has not filled in.
bool IsBlank(std::string_view text);

// The number a field holds: its leading digits after blanks, 0 when there are none.
long long LeadingNumber(std::string_view text);

// The typed fields read as a time of day, as the date-text conversion reads "h:m:s".
std::string JoinTimeText(const TimeFieldTexts& texts);

}  // namespace kestrune
