/*
 * Brings other programs' windows to the front and drives them with SendInput, as a real mouse and
 * keyboard would. Mouse positions come in screen pixels and are scaled to the virtual desktop; a
 * click first moves the pointer, waits for it to rest on the target and then sends its button
 * events. Keyboard input names no target window, so callers must set the focus first. Key names
 * are parsed into a chord, which is then pressed as one batch.
 */
#include "synthetic_input.h"

#include <cwctype>
#include <vector>

namespace {

// One call for the whole batch: SendInput lets no other input slip in between its events.
void Send(std::vector<INPUT>& inputs) { SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)); }

INPUT KeyInput(WORD vk, DWORD flags) {
  INPUT in = {};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.dwFlags = flags;
  return in;
}

INPUT MouseInput(DWORD flags, LONG dx = 0, LONG dy = 0) {
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dx = dx;
  in.mi.dy = dy;
  in.mi.dwFlags = flags;
  return in;
}

struct NamedKey {
  const wchar_t* name;
  WORD vk;
};

// Names must be lower case here, as ParseKeyChord lowers the text before comparing.
const NamedKey kNamedKeys[] = {
    {L"enter", VK_RETURN},    {L"return", VK_RETURN}, {L"escape", VK_ESCAPE},  {L"esc", VK_ESCAPE},
    {L"tab", VK_TAB},         {L"space", VK_SPACE},   {L"backspace", VK_BACK}, {L"delete", VK_DELETE},
    {L"left", VK_LEFT},       {L"right", VK_RIGHT},   {L"up", VK_UP},          {L"down", VK_DOWN},
    {L"home", VK_HOME},       {L"end", VK_END},       {L"insert", VK_INSERT},  {L"shift", VK_SHIFT},
    {L"control", VK_CONTROL}, {L"alt", VK_MENU},
};

std::wstring Lower(std::wstring s) {
  for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(c));
  return s;
}

}  // namespace

// hwnd may be a child control: its top-level window is raised, then the control itself takes the
// focus.
void FocusWindow(HWND hwnd) {
  HWND top = GetAncestor(hwnd, GA_ROOT);
  DWORD targetThread = GetWindowThreadProcessId(hwnd, nullptr);
  DWORD ownThread = GetCurrentThreadId();
  // Focus belongs to the target's input queue; joining it lets SetFocus reach the control.
  AttachThreadInput(ownThread, targetThread, TRUE);
  SetForegroundWindow(top);
  BringWindowToTop(top);
  SetFocus(hwnd);
  // Undone at once, as joined threads share their focus and key state.
  AttachThreadInput(ownThread, targetThread, FALSE);
}

namespace {

// Absolute coordinates are normalised to 0..65535 over the virtual desktop.
POINT Normalised(POINT screen) {
  int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
  int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  // Adding half the divisor rounds to the nearest step, and 65535LL keeps the product in 64 bits.
  // With left 0 and width 1920, x 960 gives 32785 and x 1919 gives 65535.
  return {static_cast<LONG>(((screen.x - left) * 65535LL + (width - 1) / 2) / (width - 1)),
          static_cast<LONG>(((screen.y - top) * 65535LL + (height - 1) / 2) / (height - 1))};
}

constexpr DWORD kAbsoluteMove = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;

bool CursorIsAt(POINT screen) {
  POINT now{};
  return GetCursorPos(&now) && now.x == screen.x && now.y == screen.y;
}

// Under Wine on X a pointer motion from before the move can still arrive after it and put the
// cursor back where it was; wait until the cursor has stayed on the target for a few checks.
void SettleCursorAt(POINT screen) {
  int steady = 0;
  // Three hits in a row end the wait and a miss starts the count again. After 100 rounds, about a
  // second, it returns without reporting a failure.
  for (int attempt = 0; attempt < 100 && steady < 3; ++attempt) {
    if (CursorIsAt(screen)) {
      ++steady;
    } else {
      steady = 0;
      SetCursorPos(screen.x, screen.y);
    }
    Sleep(10);
  }
}

}  // namespace

void MoveMouseTo(POINT screen) {
  POINT n = Normalised(screen);
  std::vector<INPUT> inputs = {MouseInput(kAbsoluteMove, n.x, n.y)};
  Send(inputs);
  // Puts the cursor on the exact pixel, which the rounded absolute coordinates may miss.
  SetCursorPos(screen.x, screen.y);
}

void ClickAt(POINT screen, MouseButton button, ClickCount count) {
  MoveMouseTo(screen);
  SettleCursorAt(screen);
  DWORD down = button == MouseButton::Left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN;
  DWORD up = button == MouseButton::Left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP;
  // Each button event carries the position too, so a late motion cannot move the release
  // away from the press (a button only clicks when it is released over itself).
  POINT n = Normalised(screen);
  std::vector<INPUT> inputs = {MouseInput(kAbsoluteMove | down, n.x, n.y), MouseInput(kAbsoluteMove | up, n.x, n.y)};
  // The second pair goes into the same batch, so both clicks follow each other at once and at the
  // same spot.
  if (count == ClickCount::Double) {
    inputs.push_back(MouseInput(kAbsoluteMove | down, n.x, n.y));
    inputs.push_back(MouseInput(kAbsoluteMove | up, n.x, n.y));
  }
  Send(inputs);
}

void TypeText(const std::wstring& text) {
  std::vector<INPUT> inputs;
  // One press and release for each UTF-16 unit, carried in wScan with a key code of 0. A character
  // beyond 16 bits goes out as its two surrogates.
  for (wchar_t c : text) {
    INPUT down = KeyInput(0, KEYEVENTF_UNICODE);
    down.ki.wScan = c;
    INPUT up = down;
    up.ki.dwFlags |= KEYEVENTF_KEYUP;
    inputs.push_back(down);
    inputs.push_back(up);
  }
  Send(inputs);
}

// Modifiers enclose the key and are released in reverse: ctrl+shift+a presses control, shift and
// a, then lets go of a, shift and control.
void PressChord(const KeyChord& chord) {
  std::vector<INPUT> inputs;
  if (chord.control) inputs.push_back(KeyInput(VK_CONTROL, 0));
  if (chord.alt) inputs.push_back(KeyInput(VK_MENU, 0));
  if (chord.shift) inputs.push_back(KeyInput(VK_SHIFT, 0));
  inputs.push_back(KeyInput(chord.virtualKey, 0));
  inputs.push_back(KeyInput(chord.virtualKey, KEYEVENTF_KEYUP));
  if (chord.shift) inputs.push_back(KeyInput(VK_SHIFT, KEYEVENTF_KEYUP));
  if (chord.alt) inputs.push_back(KeyInput(VK_MENU, KEYEVENTF_KEYUP));
  if (chord.control) inputs.push_back(KeyInput(VK_CONTROL, KEYEVENTF_KEYUP));
  Send(inputs);
}

std::optional<KeyChord> ParseKeyChord(const std::wstring& text) {
  KeyChord chord{0, false, false, false};
  std::wstring rest = text;
  for (;;) {
    size_t plus = rest.find(L'+');
    // A plus at the very end is not a separator: "ctrl+" stays whole and matches no key below, so
    // the result is nullopt.
    if (plus == std::wstring::npos || plus + 1 == rest.size()) break;
    std::wstring modifier = Lower(rest.substr(0, plus));
    if (modifier == L"ctrl" || modifier == L"control")
      chord.control = true;
    else if (modifier == L"alt")
      chord.alt = true;
    else if (modifier == L"shift")
      chord.shift = true;
    else
      return std::nullopt;
    rest = rest.substr(plus + 1);
  }
  std::wstring key = Lower(rest);
  for (const NamedKey& named : kNamedKeys) {
    if (key == named.name) {
      chord.virtualKey = named.vk;
      return chord;
    }
  }
  // The length test leaves a plain "f" to the letter case below. "f12" becomes VK_F1 + 11, while
  // "f25" is out of range and ends in nullopt.
  if (key.size() >= 2 && key[0] == L'f' && std::iswdigit(key[1])) {
    int n = _wtoi(key.c_str() + 1);
    if (n >= 1 && n <= 24) {
      chord.virtualKey = static_cast<WORD>(VK_F1 + n - 1);
      return chord;
    }
  }
  if (key.size() > 2 && key[0] == L'0' && key[1] == L'x') {
    unsigned long vk = wcstoul(key.c_str() + 2, nullptr, 16);
    if (vk > 0 && vk < 256) {
      chord.virtualKey = static_cast<WORD>(vk);
      return chord;
    }
  }
  // Letters and digits have their upper-case character as key code: "a" and "A" both give 0x41,
  // with no shift added.
  if (key.size() == 1 && (std::iswalnum(key[0]))) {
    chord.virtualKey = static_cast<WORD>(std::towupper(key[0]));
    return chord;
  }
  return std::nullopt;
}
