/*
 * Passes the keys and changes of three hooked edits to the core's typing rules and carries out
 * their answer. Attach comes first, as the other methods work on the handles it stores. A change
 * reads all three texts, gets back corrected texts with an optional focus and selection, and
 * writes them in that order. OnChange and Clear share applying_, which keeps their own writes from
 * being judged as typing.
 */
#include "time_field_group.h"

namespace kestrune::win32 {

void TimeFieldGroup::Attach(std::array<HWND, 3> fields, std::function<void(HWND)> onMouseMove) {
  fields_ = fields;
  onMouseMove_ = std::move(onMouseMove);
  for (HWND field : fields_) HookEdit(field, *this);
}

int TimeFieldGroup::IndexOf(HWND edit) const {
  for (int i = 0; i < 3; ++i) {
    if (fields_[static_cast<std::size_t>(i)] == edit) return i;
  }
  return -1;
}

bool TimeFieldGroup::Contains(HWND edit) const { return IndexOf(edit) >= 0; }

TimeFieldTexts TimeFieldGroup::Texts() const {
  TimeFieldTexts texts;
  for (std::size_t i = 0; i < 3; ++i) texts[i] = Utf8(WindowText(fields_[i]));
  return texts;
}

void TimeFieldGroup::Clear() {
  applying_ = true;
  for (HWND field : fields_) SetWindowTextW(field, L"");
  applying_ = false;
}

void TimeFieldGroup::SetReadOnly(bool readOnly) {
  for (HWND field : fields_) SendMessageW(field, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

bool TimeFieldGroup::OnEditChar(HWND edit, wchar_t key) {
  if (!IsDigitOrBackspace(key)) return false;
  const int index = IndexOf(edit);
  const auto focus = FocusAfterKey(static_cast<TimeField>(index), Utf8(WindowText(edit)), key);
  if (focus) SetFocus(Field(*focus));
  return true;
}

void TimeFieldGroup::OnEditMouseMove(HWND edit) {
  if (onMouseMove_) onMouseMove_(edit);
}

bool TimeFieldGroup::OnChange(HWND edit) {
  const int index = IndexOf(edit);
  if (index < 0) return false;
  // During our own writes the three texts may be half updated, so the nested change is reported as
  // handled but not evaluated.
  if (applying_) return true;
  const TimeFieldsUpdate update = AfterTimeFieldChange(static_cast<TimeField>(index), Texts());
  applying_ = true;
  for (std::size_t i = 0; i < 3; ++i) {
    const std::wstring text = Wide(update.texts[i]);
    // Only a field whose text differs is written, so the others keep their caret and selection and
    // raise no EN_CHANGE.
    if (WindowText(fields_[i]) != text) {
      SetWindowTextW(fields_[i], text.c_str());
      // A corrected field keeps its caret at the end, where the user was typing.
      SendMessageW(fields_[i], EM_SETSEL, text.size(), text.size());
    }
  }
  applying_ = false;
  if (update.focus) SetFocus(Field(*update.focus));
  if (update.selectAll) SendMessageW(Field(*update.selectAll), EM_SETSEL, 0, -1);
  return true;
}

}  // namespace kestrune::win32
