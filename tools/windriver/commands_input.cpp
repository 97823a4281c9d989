// windriver commands: real mouse and keyboard input, focus and the pointer.
#include <windows.h>

#include <optional>

#include "commands.h"
#include "synthetic_input.h"

namespace {

// A point given in the window's client coordinates, or its centre.
POINT TargetPoint(HWND hwnd, const Args& args, size_t firstCoordinate) {
  POINT p;
  // Both coordinates are needed: click passes 1, so args must hold HWND, X and Y. Otherwise the
  // centre is used.
  if (args.size() >= firstCoordinate + 2) {
    p.x = ParseNumber(args[firstCoordinate]);
    p.y = ParseNumber(args[firstCoordinate + 1]);
  } else {
    RECT client;
    GetClientRect(hwnd, &client);
    p.x = (client.right - client.left) / 2;
    p.y = (client.bottom - client.top) / 2;
  }
  ClientToScreen(hwnd, &p);
  return p;
}

// Activates the window first and works out the point after that, then answers with the screen
// coordinates clicked, not the client ones passed in.
void Click(const Args& args, JsonWriter& json, MouseButton button, ClickCount count) {
  RequireArgs(args, 1, 3, "click HWND [X Y]");
  HWND hwnd = ParseWindow(args[0]);
  // The top-level window takes the focus, not the control, which is left to react to the click
  // itself.
  FocusWindow(GetAncestor(hwnd, GA_ROOT));
  POINT p = TargetPoint(hwnd, args, 1);
  ClickAt(p, button, count);
  json.Key("x").Number(p.x).Key("y").Number(p.y);
}

}  // namespace

// Handlers get the arguments without the command's name. A CommandError thrown in one becomes an
// "ok":false answer and drops what the handler had written.
void AddInputCommands(CommandTable& commands) {
  commands.insert({
      {L"click", [](const Args& a, JsonWriter& j) { Click(a, j, MouseButton::Left, ClickCount::Single); }},
      {L"double-click", [](const Args& a, JsonWriter& j) { Click(a, j, MouseButton::Left, ClickCount::Double); }},
      {L"right-click", [](const Args& a, JsonWriter& j) { Click(a, j, MouseButton::Right, ClickCount::Single); }},
      {L"press",
       [](const Args& args, JsonWriter&) {
         RequireArgs(args, 1, 1, "press HWND");
         // Posted, not sent: a button that opens a modal box must not block the driver.
         PostMessageW(ParseWindow(args[0]), BM_CLICK, 0, 0);
       }},
      {L"focus",
       [](const Args& args, JsonWriter&) {
         RequireArgs(args, 1, 1, "focus HWND");
         FocusWindow(ParseWindow(args[0]));
       }},
      {L"type",
       [](const Args& args, JsonWriter&) {
         RequireArgs(args, 2, 2, "type HWND TEXT");
         // Synthetic keys go to whatever has the focus, so it must be set before typing.
         FocusWindow(ParseWindow(args[0]));
         TypeText(args[1]);
       }},
      {L"key",
       [](const Args& args, JsonWriter&) {
         RequireArgs(args, 2, 2, "key HWND|0 KEY");
         // Parsed before any focus change, so an unknown key leaves the focus where it was.
         std::optional<KeyChord> chord = ParseKeyChord(args[1]);
         if (!chord) throw CommandError{"unknown key: " + Utf8(args[1])};
         // 0 keeps the present focus, so a key can reach whatever the previous command left
         // focused.
         if (args[0] != L"0") FocusWindow(ParseWindow(args[0]));
         PressChord(*chord);
       }},
      {L"move",
       [](const Args& args, JsonWriter&) {
         RequireArgs(args, 2, 2, "move X Y");
         MoveMouseTo(POINT{ParseNumber(args[0]), ParseNumber(args[1])});
       }},
      {L"cursor",
       [](const Args& args, JsonWriter& json) {
         RequireArgs(args, 0, 0, "cursor");
         POINT p;
         GetCursorPos(&p);
         json.Key("x").Number(p.x).Key("y").Number(p.y);
       }},
  });
}
