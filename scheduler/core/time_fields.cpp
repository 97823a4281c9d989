#include "time_fields.h"

#include <limits>

namespace kestrune {

bool IsDigitOrBackspace(int key) { return (key >= '0' && key <= '9') || key == KeyBackspace; }

std::optional<TimeField> FocusAfterKey(TimeField field, std::string_view text, int key) {
  if (key != KeyBackspace || !text.empty()) return std::nullopt;
  if (field == TimeField::Minutes) return TimeField::Hours;
  if (field == TimeField::Seconds) return TimeField::Minutes;
  return std::nullopt;
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

long long LeadingNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  constexpr long long kLimit = std::numeric_limits<long long>::max() / 10 - 9;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    if (value < kLimit) value = value * 10 + (c - '0');
  }
  return value;
}

TimeFieldsUpdate AfterTimeFieldChange(TimeField changed, TimeFieldTexts texts) {
  TimeFieldsUpdate update;
  auto& hours = texts[0];
  if (LeadingNumber(hours) >= 24) hours = "23";
  if (changed != TimeField::Hours) {
    auto& text = texts[static_cast<std::size_t>(changed)];
    if (LeadingNumber(text) >= 60) text = "59";
  }
  if (changed != TimeField::Seconds) {
    const auto next = static_cast<TimeField>(static_cast<int>(changed) + 1);
    if (texts[static_cast<std::size_t>(changed)].size() == 2) update.focus = next;
    update.selectAll = next;
  }
  update.texts = std::move(texts);
  return update;
}

std::string JoinTimeText(const TimeFieldTexts& texts) { return texts[0] + ":" + texts[1] + ":" + texts[2]; }

}  // namespace kestrune
