// windriver: looks at and operates other programs' windows for the end-to-end tests.
//
//   windriver.exe <command> [args...]   runs one command
//   windriver.exe                       serves commands from standard input, one per
//                                       line, fields separated by tabs (\t \n \\ escaped)
//
// Every command answers one line of JSON: {"ok":true,...} or {"ok":false,"error":"..."}.
// Window handles are decimal numbers; texts are UTF-8; times are milliseconds.
#include <windows.h>
#include <commctrl.h>
#include <sddl.h>
#include <shellapi.h>

#include <cstdlib>
#include <cwchar>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "json_writer.h"
#include "synthetic_input.h"
#include "utf16.h"
#include "window_query.h"

namespace {

using win32common::Utf8;
using win32common::Wide;

using Args = std::vector<std::wstring>;

struct CommandError {
  std::string message;
};

constexpr DWORD kPollIntervalMs = 25;

HWND ParseHandle(const std::wstring& text) {
  wchar_t* end = nullptr;
  unsigned long long value = wcstoull(text.c_str(), &end, 0);
  if (text.empty() || *end != L'\0') throw CommandError{"not a window handle: " + Utf8(text)};
  return reinterpret_cast<HWND>(static_cast<UINT_PTR>(value));
}

HWND ParseWindow(const std::wstring& text) {
  HWND hwnd = ParseHandle(text);
  if (!IsWindow(hwnd)) throw CommandError{"no such window: " + Utf8(text)};
  return hwnd;
}

long ParseNumber(const std::wstring& text) {
  wchar_t* end = nullptr;
  long value = wcstol(text.c_str(), &end, 0);
  if (text.empty() || *end != L'\0') throw CommandError{"not a number: " + Utf8(text)};
  return value;
}

void RequireArgs(const Args& args, size_t min, size_t max, const char* usage) {
  if (args.size() < min || args.size() > max) throw CommandError{std::string("usage: ") + usage};
}

// Polls `done` until it holds or `timeoutMs` passes.
bool WaitFor(DWORD timeoutMs, const std::function<bool()>& done) {
  DWORD start = GetTickCount();
  for (;;) {
    if (done()) return true;
    if (GetTickCount() - start >= timeoutMs) return false;
    Sleep(kPollIntervalMs);
  }
}

void WriteHandle(JsonWriter& json, const char* key, HWND hwnd) {
  json.Key(key).Number(static_cast<std::int64_t>(reinterpret_cast<UINT_PTR>(hwnd)));
}

void WriteRect(JsonWriter& json, const char* key, const RECT& r) {
  json.Key(key).BeginArray().Number(r.left).Number(r.top).Number(r.right).Number(r.bottom).EndArray();
}

void WriteWindow(JsonWriter& json, const WindowInfo& info) {
  json.BeginObject();
  WriteHandle(json, "hwnd", info.hwnd);
  WriteHandle(json, "parent", info.parent);
  json.Key("class").String(Utf8(info.className));
  json.Key("text").String(Utf8(info.text));
  json.Key("id").Number(info.controlId);
  json.Key("pid").Number(info.processId);
  json.Key("visible").Bool(info.visible);
  json.Key("enabled").Bool(info.enabled);
  json.Key("topmost").Bool(info.topmost);
  WriteRect(json, "rect", info.rect);
  json.EndObject();
}

// A point given in the window's client coordinates, or its centre.
POINT TargetPoint(HWND hwnd, const Args& args, size_t firstCoordinate) {
  POINT p;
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

void Click(const Args& args, JsonWriter& json, MouseButton button, ClickCount count) {
  RequireArgs(args, 1, 3, "click HWND [X Y]");
  HWND hwnd = ParseWindow(args[0]);
  FocusWindow(GetAncestor(hwnd, GA_ROOT));
  POINT p = TargetPoint(hwnd, args, 1);
  ClickAt(p, button, count);
  json.Key("x").Number(p.x).Key("y").Number(p.y);
}

// The texts of a report-style list view of another process: the list's own messages, with
// the item record and text buffer placed in that process's memory.
void ListItems(HWND list, long maxRows, JsonWriter& json) {
  DWORD processId = 0;
  GetWindowThreadProcessId(list, &processId);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
  if (!process) throw CommandError{"cannot open the list's process"};
  constexpr int kTextChars = 512;
  const SIZE_T size = sizeof(LVITEMW) + kTextChars * sizeof(wchar_t);
  auto* remote = static_cast<char*>(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE));
  if (!remote) {
    CloseHandle(process);
    throw CommandError{"cannot place the item record in the list's process"};
  }
  DWORD_PTR count = 0, selected = 0;
  SendMessageTimeoutW(list, LVM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, 2000, &count);
  SendMessageTimeoutW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED, SMTO_ABORTIFHUNG, 2000, &selected);
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  const int columns = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
  json.Key("count").Number(static_cast<std::int64_t>(count));
  json.Key("selected").Number(static_cast<std::int32_t>(selected));
  json.Key("rows").BeginArray();
  for (long item = 0; item < static_cast<long>(count) && item < maxRows; ++item) {
    json.BeginArray();
    for (int column = 0; column < columns; ++column) {
      LVITEMW record{};
      record.iSubItem = column;
      record.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(LVITEMW));
      record.cchTextMax = kTextChars;
      WriteProcessMemory(process, remote, &record, sizeof record, nullptr);
      DWORD_PTR length = 0;
      SendMessageTimeoutW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(remote),
                          SMTO_ABORTIFHUNG, 2000, &length);
      std::wstring text(kTextChars, L'\0');
      ReadProcessMemory(process, remote + sizeof(LVITEMW), text.data(), kTextChars * sizeof(wchar_t), nullptr);
      text.resize(wcsnlen(text.c_str(), kTextChars));
      json.String(Utf8(text));
    }
    json.EndArray();
  }
  json.EndArray();
  VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
}

using Handler = std::function<void(const Args&, JsonWriter&)>;

const std::map<std::wstring, Handler>& Commands() {
  static const std::map<std::wstring, Handler> commands = {
      {L"windows",
       [](const Args& args, JsonWriter& json) {
         RequireArgs(args, 0, 0, "windows");
         json.Key("windows").BeginArray();
         for (HWND hwnd : TopLevelWindows()) WriteWindow(json, DescribeWindow(hwnd));
         json.EndArray();
       }},
      {L"find",
       [](const Args& args, JsonWriter& json) {
         RequireArgs(args, 1, 2, "find CAPTION [TIMEOUT]");
         DWORD timeout = args.size() > 1 ? ParseNumber(args[1]) : 0;
         HWND found = nullptr;
         WaitFor(timeout, [&] { return (found = FindTopLevelByCaption(args[0])) != nullptr; });
         if (!found) throw CommandError{"no window captioned \"" + Utf8(args[0]) + "\""};
         WindowInfo info = DescribeWindow(found);
         WriteHandle(json, "hwnd", found);
         json.Key("pid").Number(info.processId).Key("visible").Bool(info.visible);
       }},
      {L"wait-gone",
       [](const Args& args, JsonWriter&) {
         RequireArgs(args, 2, 2, "wait-gone CAPTION TIMEOUT");
         if (!WaitFor(ParseNumber(args[1]), [&] { return !FindTopLevelByCaption(args[0]); }))
           throw CommandError{"window \"" + Utf8(args[0]) + "\" is still there"};
       }},
      {L"wait-process",
       [](const Args& args, JsonWriter& json) {
         RequireArgs(args, 2, 2, "wait-process PID TIMEOUT");
         HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                      ParseNumber(args[0]));
         if (!process) {
           // Ended and released: Windows keeps no exit code for it.
           json.Key("gone").Bool(true);
           return;
         }
         DWORD wait = WaitForSingleObject(process, ParseNumber(args[1]));
         DWORD code = 0;
         GetExitCodeProcess(process, &code);
         CloseHandle(process);
         if (wait != WAIT_OBJECT_0) throw CommandError{"process is still running"};
         json.Key("exit_code").Number(static_cast<std::int32_t>(code));
       }},
      {L"children",
       [](const Args& args, JsonWriter& json) {
         RequireArgs(args, 1, 1, "children HWND");
         json.Key("children").BeginArray();
         for (HWND hwnd : DescendantWindows(ParseWindow(args[0])))
           WriteWindow(json, DescribeWindow(hwnd));
         json.EndArray();
       }},
      {L"describe",
       [](const Args& args, JsonWriter& json) {
         RequireArgs(args, 1, 1, "describe HWND");
         json.Key("window");
         WriteWindow(json, DescribeWindow(ParseWindow(args[0])));
       }},
      {L"text",
       [](const Args& args, JsonWriter& json) {
         RequireArgs(args, 1, 1, "text HWND");
         json.Key("text").String(Utf8(ReadWindowText(ParseWindow(args[0]))));
       }},
      {L"set-text",
       [](const Args& args, JsonWriter&) {
         RequireArgs(args, 2, 2, "set-text HWND TEXT");
         SendMessageTimeoutW(ParseWindow(args[0]), WM_SETTEXT, 0,
                             reinterpret_cast<LPARAM>(args[1].c_str()), SMTO_ABORTIFHUNG, 2000,
                             nullptr);
       }},
      {L"rect",
       [](const Args& args, JsonWriter& json) {
         RequireArgs(args, 1, 1, "rect HWND");
         HWND hwnd = ParseWindow(args[0]);
         RECT window, client;
         GetWindowRect(hwnd, &window);
         GetClientRect(hwnd, &client);
         MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
         WriteRect(json, "window", window);
         WriteRect(json, "client", client);
       }},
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
         FocusWindow(ParseWindow(args[0]));
         TypeText(args[1]);
       }},
      {L"key",
       [](const Args& args, JsonWriter&) {
         RequireArgs(args, 2, 2, "key HWND|0 KEY");
         std::optional<KeyChord> chord = ParseKeyChord(args[1]);
         if (!chord) throw CommandError{"unknown key: " + Utf8(args[1])};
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
      {L"send",
       [](const Args& args, JsonWriter& json) {
         RequireArgs(args, 2, 4, "send HWND MESSAGE [WPARAM [LPARAM]]");
         WPARAM w = args.size() > 2 ? static_cast<WPARAM>(ParseNumber(args[2])) : 0;
         LPARAM l = args.size() > 3 ? static_cast<LPARAM>(ParseNumber(args[3])) : 0;
         DWORD_PTR result = 0;
         if (!SendMessageTimeoutW(ParseWindow(args[0]), static_cast<UINT>(ParseNumber(args[1])), w, l,
                                  SMTO_ABORTIFHUNG, 2000, &result))
           throw CommandError{"the window did not answer"};
         json.Key("result").Number(static_cast<std::int64_t>(result));
       }},
      {L"register-message",
       [](const Args& args, JsonWriter& json) {
         RequireArgs(args, 1, 1, "register-message NAME");
         const UINT message = RegisterWindowMessageW(args[0].c_str());
         if (!message) throw CommandError{"cannot register " + Utf8(args[0])};
         json.Key("message").Number(static_cast<std::int64_t>(message));
       }},
      {L"broadcast",
       [](const Args& args, JsonWriter&) {
         // As the shell does with "TaskbarCreated" when it starts again.
         RequireArgs(args, 1, 3, "broadcast MESSAGE [WPARAM [LPARAM]]");
         WPARAM w = args.size() > 1 ? static_cast<WPARAM>(ParseNumber(args[1])) : 0;
         LPARAM l = args.size() > 2 ? static_cast<LPARAM>(ParseNumber(args[2])) : 0;
         if (!PostMessageW(HWND_BROADCAST, static_cast<UINT>(ParseNumber(args[0])), w, l))
           throw CommandError{"the broadcast was refused"};
       }},
      {L"tray-delete",
       [](const Args& args, JsonWriter& json) {
         // Takes a program's notification-area icon away, as a restarting shell loses it.
         // Without ICON_ID the id is searched for: a program whose id is its icon's handle
         // (which Wine does not hand out across processes) had it from the same handle table
         // as its windows, shortly before them, so the search walks down from the window's.
         RequireArgs(args, 1, 2, "tray-delete HWND [ICON_ID]");
         NOTIFYICONDATAW icon{};
         icon.cbSize = NOTIFYICONDATAW_V1_SIZE;
         icon.hWnd = ParseWindow(args[0]);
         if (args.size() == 2) {
           icon.uID = static_cast<UINT>(ParseNumber(args[1]));
           if (!Shell_NotifyIconW(NIM_DELETE, &icon)) throw CommandError{"the shell has no such icon"};
         } else {
           const UINT window = static_cast<UINT>(reinterpret_cast<UINT_PTR>(icon.hWnd)) & 0xFFFF;
           bool found = false;
           for (UINT generation = 0; generation < 16 && !found; ++generation) {
             for (UINT index = window; index >= 0x20 && !found; index -= 2) {
               icon.uID = (generation << 16) | index;
               found = Shell_NotifyIconW(NIM_DELETE, &icon) != FALSE;
             }
           }
           if (!found) throw CommandError{"no icon of this window found"};
         }
         json.Key("id").Number(static_cast<std::int64_t>(icon.uID));
       }},
      {L"dpi-changed",
       [](const Args& args, JsonWriter& json) {
         // WM_DPICHANGED as Windows sends it when a window moves to a monitor of another
         // scale: the suggested rectangle lies in the receiver's memory.
         RequireArgs(args, 6, 6, "dpi-changed HWND DPI LEFT TOP RIGHT BOTTOM");
         const HWND window = ParseWindow(args[0]);
         const WORD dpi = static_cast<WORD>(ParseNumber(args[1]));
         const RECT suggested{ParseNumber(args[2]), ParseNumber(args[3]), ParseNumber(args[4]), ParseNumber(args[5])};
         DWORD pid = 0;
         GetWindowThreadProcessId(window, &pid);
         HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, pid);
         if (!process) throw CommandError{"cannot open the window's process"};
         void* remote = VirtualAllocEx(process, nullptr, sizeof suggested, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
         const bool written =
             remote && WriteProcessMemory(process, remote, &suggested, sizeof suggested, nullptr);
         DWORD_PTR result = 0;
         const bool answered = written && SendMessageTimeoutW(window, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(dpi, dpi),
                                                              reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG,
                                                              5000, &result);
         if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
         CloseHandle(process);
         if (!written) throw CommandError{"cannot write the suggested rectangle"};
         if (!answered) throw CommandError{"the window did not answer"};
         json.Key("result").Number(static_cast<std::int64_t>(result));
       }},
      {L"reg-refuse-writes",
       [](const Args& args, JsonWriter&) {
         // Leaves a key readable but not writable for everyone, as HKEY_LOCAL_MACHINE's
         // keys are for a standard user.
         RequireArgs(args, 1, 1, "reg-refuse-writes HKLM\\KEY|HKCU\\KEY");
         const std::wstring path = args[0];
         HKEY root = nullptr;
         if (path.rfind(L"HKLM\\", 0) == 0) root = HKEY_LOCAL_MACHINE;
         if (path.rfind(L"HKCU\\", 0) == 0) root = HKEY_CURRENT_USER;
         if (!root) throw CommandError{"only HKLM\\ or HKCU\\ keys: " + Utf8(path)};
         HKEY key = nullptr;
         if (RegCreateKeyExW(root, path.substr(5).c_str(), 0, nullptr, 0, WRITE_DAC, nullptr, &key, nullptr) !=
             ERROR_SUCCESS)
           throw CommandError{"cannot open " + Utf8(path)};
         PSECURITY_DESCRIPTOR descriptor = nullptr;
         // Protected (no inherited entries), everyone may read, nobody may write.
         const bool made = ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;KR;;;WD)", SDDL_REVISION_1,
                                                                                &descriptor, nullptr);
         const LONG set = made ? RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor) : ERROR_INVALID_DATA;
         if (descriptor) LocalFree(descriptor);
         RegCloseKey(key);
         if (set != ERROR_SUCCESS) throw CommandError{"cannot change the key's rights: " + std::to_string(set)};
       }},
      {L"list-items",
       [](const Args& args, JsonWriter& json) {
         RequireArgs(args, 1, 2, "list-items HWND [MAX_ROWS]");
         ListItems(ParseWindow(args[0]), args.size() > 1 ? ParseNumber(args[1]) : 1000, json);
       }},
      {L"post",
       [](const Args& args, JsonWriter&) {
         RequireArgs(args, 2, 4, "post HWND MESSAGE [WPARAM [LPARAM]]");
         WPARAM w = args.size() > 2 ? static_cast<WPARAM>(ParseNumber(args[2])) : 0;
         LPARAM l = args.size() > 3 ? static_cast<LPARAM>(ParseNumber(args[3])) : 0;
         PostMessageW(ParseWindow(args[0]), static_cast<UINT>(ParseNumber(args[1])), w, l);
       }},
      {L"close",
       [](const Args& args, JsonWriter&) {
         RequireArgs(args, 1, 1, "close HWND");
         PostMessageW(ParseWindow(args[0]), WM_CLOSE, 0, 0);
       }},
      {L"foreground",
       [](const Args& args, JsonWriter& json) {
         RequireArgs(args, 0, 0, "foreground");
         WriteHandle(json, "hwnd", GetForegroundWindow());
       }},
      {L"system",
       [](const Args& args, JsonWriter& json) {
         RequireArgs(args, 0, 0, "system");
         json.Key("acp").Number(GetACP()).Key("oemcp").Number(GetOEMCP());
         wchar_t locale[LOCALE_NAME_MAX_LENGTH] = {};
         GetUserDefaultLocaleName(locale, LOCALE_NAME_MAX_LENGTH);
         json.Key("locale").String(Utf8(locale));
         HDC screen = GetDC(nullptr);
         json.Key("dpi").Number(GetDeviceCaps(screen, LOGPIXELSX));
         ReleaseDC(nullptr, screen);
       }},
      {L"reg-value",
       [](const Args& args, JsonWriter& json) {
         // The raw bytes a program reading with the ANSI function sees, for checks that
         // `reg query` cannot make (the stored length, bytes after a zero).
         RequireArgs(args, 2, 2, "reg-value HKCU\\KEY NAME");
         const std::wstring prefix = L"HKCU\\";
         if (args[0].rfind(prefix, 0) != 0) throw CommandError{"only HKCU\\ keys: " + Utf8(args[0])};
         HKEY key = nullptr;
         if (RegOpenKeyExW(HKEY_CURRENT_USER, args[0].substr(prefix.size()).c_str(), 0, KEY_READ, &key) !=
             ERROR_SUCCESS) {
           throw CommandError{"no such key: " + Utf8(args[0])};
         }
         const std::string name = Utf8(args[1]);
         DWORD type = 0;
         BYTE data[4096];
         DWORD size = sizeof data;
         const LONG result = RegQueryValueExA(key, name.c_str(), nullptr, &type, data, &size);
         RegCloseKey(key);
         if (result != ERROR_SUCCESS) throw CommandError{"no such value: " + name};
         std::string hex;
         for (DWORD i = 0; i < size; ++i) {
           static const char digits[] = "0123456789abcdef";
           hex += digits[data[i] >> 4];
           hex += digits[data[i] & 15];
         }
         json.Key("type").Number(static_cast<std::int64_t>(type)).Key("bytes").String(hex);
       }},
      {L"screen",
       [](const Args& args, JsonWriter& json) {
         RequireArgs(args, 0, 0, "screen");
         json.Key("width").Number(GetSystemMetrics(SM_CXSCREEN));
         json.Key("height").Number(GetSystemMetrics(SM_CYSCREEN));
         RECT virt{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN), 0, 0};
         virt.right = virt.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
         virt.bottom = virt.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
         WriteRect(json, "virtual", virt);
       }},
  };
  return commands;
}

std::string Run(const Args& line) {
  JsonWriter json;
  json.BeginObject();
  if (line.empty()) {
    json.Key("ok").Bool(false).Key("error").String("empty command");
    return json.EndObject().Text();
  }
  auto command = Commands().find(line[0]);
  if (command == Commands().end()) {
    json.Key("ok").Bool(false).Key("error").String("unknown command: " + Utf8(line[0]));
    return json.EndObject().Text();
  }
  JsonWriter body;
  try {
    body.BeginObject().Key("ok").Bool(true);
    command->second(Args(line.begin() + 1, line.end()), body);
    return body.EndObject().Text();
  } catch (const CommandError& error) {
    json.Key("ok").Bool(false).Key("error").String(error.message);
    return json.EndObject().Text();
  }
}

void WriteLine(const std::string& text) {
  std::string line = text + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()),
            &written, nullptr);
}

// Splits a request line into fields: tabs separate, backslash escapes \t \n \\.
Args SplitRequest(const std::string& line) {
  Args fields;
  std::string field;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '\t') {
      fields.push_back(Wide(field));
      field.clear();
    } else if (c == '\\' && i + 1 < line.size()) {
      char next = line[++i];
      field += next == 't' ? '\t' : next == 'n' ? '\n' : next;
    } else if (c != '\r') {
      field += c;
    }
  }
  fields.push_back(Wide(field));
  return fields;
}

int Serve() {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  std::string pending;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(input, buffer, sizeof(buffer), &got, nullptr) && got > 0) {
    pending.append(buffer, got);
    size_t newline;
    while ((newline = pending.find('\n')) != std::string::npos) {
      std::string line = pending.substr(0, newline);
      pending.erase(0, newline + 1);
      if (line == "quit") return 0;
      WriteLine(Run(SplitRequest(line)));
    }
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return Serve();
  std::string answer = Run(Args(argv + 1, argv + argc));
  WriteLine(answer);
  return answer.rfind("{\"ok\":true", 0) == 0 ? 0 : 1;
}
