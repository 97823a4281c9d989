#pragma once
// Input as a user gives it: real mouse and keyboard events through SendInput,
// so the program under test sees the same messages it would from a person.
#include <windows.h>

#include <optional>
#include <string>

enum class MouseButton { Left, Right };
enum class ClickCount { Single, Double };

struct KeyChord {
  WORD virtualKey;
  bool control, alt, shift;
};

// Brings the top-level window of `hwnd` to the front and gives `hwnd` the focus.
void FocusWindow(HWND hwnd);
void MoveMouseTo(POINT screen);
void ClickAt(POINT screen, MouseButton button, ClickCount count);
void TypeText(const std::wstring& text);
void PressChord(const KeyChord& chord);
// "Enter", "Escape", "Tab", "F4", "a", "ctrl+a", "alt+F4", "0x2E" ...
std::optional<KeyChord> ParseKeyChord(const std::wstring& text);
