#pragma once
// The three time-of-day fields (hours, minutes, seconds) of the countdown and of the add
// dialog: key filter, backspace into the previous field, clamping and moving on, as the
// core's typing rules decide.
#include <windows.h>

#include <array>
#include <functional>

#include "core/time_fields.h"
#include "form.h"

namespace kestrune::win32 {

class TimeFieldGroup : public EditHooks {
 public:
  // onMouseMove (may be empty): the mouse moved over one of the fields.
  void Attach(std::array<HWND, 3> fields, std::function<void(HWND)> onMouseMove = {});

  // The window's EN_CHANGE of one of its edits; false when it is none of the three.
  bool OnChange(HWND edit);

  TimeFieldTexts Texts() const;
  void Clear();
  void SetReadOnly(bool readOnly);
  HWND Field(TimeField field) const { return fields_[static_cast<std::size_t>(field)]; }
  bool Contains(HWND edit) const;

  bool OnEditChar(HWND edit, wchar_t key) override;
  void OnEditMouseMove(HWND edit) override;

 private:
  int IndexOf(HWND edit) const;

  std::array<HWND, 3> fields_{};
  std::function<void(HWND)> onMouseMove_;
  bool applying_ = false;  // our own corrections raise EN_CHANGE again
};

}  // namespace kestrune::win32
