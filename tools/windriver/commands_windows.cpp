// windriver commands: finding, describing, reading and closing windows; the rows of a list view.
#include <windows.h>
#include <commctrl.h>

#include <cwchar>
#include <string>

#include "commands.h"

namespace {

// The texts of a report-style list view of another process: the list's own messages, with
// the item record and text buffer placed in that process's memory.
void ListItems(HWND list, long maxRows, JsonWriter& json) {
  // The item record carries a pointer that Windows does not translate between processes, so the
  // list's own process must be opened to place memory in it.
  DWORD processId = 0;
  GetWindowThreadProcessId(list, &processId);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
  if (!process) throw CommandError{"cannot open the list's process"};
  constexpr int kTextChars = 512;
  // One block holds both: the record at offset 0 and the text buffer right behind it. The record
  // has this process's layout, so the list's process must have the same pointer size.
  const SIZE_T size = sizeof(LVITEMW) + kTextChars * sizeof(wchar_t);
  // An address in the other process, never dereferenced here; char* makes offsets into the block
  // count in bytes.
  auto* remote = static_cast<char*>(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE));
  if (!remote) {
    CloseHandle(process);
    throw CommandError{"cannot place the item record in the list's process"};
  }
  DWORD_PTR count = 0, selected = 0;
  SendMessageTimeoutW(list, LVM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, 2000, &count);
  // -1 starts the search before the first row. The answer is the first selected row, or -1 when
  // there is none.
  SendMessageTimeoutW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED, SMTO_ABORTIFHUNG, 2000, &selected);
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  // A list without a header counts as a single column.
  const int columns = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
  json.Key("count").Number(static_cast<std::int64_t>(count));
  // The narrowing cast turns the all-ones answer for "none" back into -1.
  json.Key("selected").Number(static_cast<std::int32_t>(selected));
  json.Key("rows").BeginArray();
  // maxRows limits only the rows written; "count" above still tells the full number.
  for (long item = 0; item < static_cast<long>(count) && item < maxRows; ++item) {
    json.BeginArray();
    for (int column = 0; column < columns; ++column) {
      LVITEMW record{};
      record.iSubItem = column;
      // An address valid in the list's process, since the list is the one that writes through it.
      record.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(LVITEMW));
      record.cchTextMax = kTextChars;
      // Written anew for each cell, because the list reads the column from the record.
      WriteProcessMemory(process, remote, &record, sizeof record, nullptr);
      DWORD_PTR length = 0;
      SendMessageTimeoutW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(remote),
                          SMTO_ABORTIFHUNG, 2000, &length);
      std::wstring text(kTextChars, L'\0');
      ReadProcessMemory(process, remote + sizeof(LVITEMW), text.data(), kTextChars * sizeof(wchar_t), nullptr);
      // Cuts the text at its first zero; the bound of 512 keeps the search inside the buffer when
      // there is none.
      text.resize(wcsnlen(text.c_str(), kTextChars));
      json.String(Utf8(text));
    }
    json.EndArray();
  }
  json.EndArray();
  // MEM_RELEASE frees the whole block and demands a size of 0.
  VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
}

}  // namespace

void AddWindowCommands(CommandTable& commands) {
  commands.insert({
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
         // The condition stores the handle in found, so it outlives the wait. Without TIMEOUT the
         // wait gets 0.
         WaitFor(timeout, [&] { return (found = FindTopLevelByCaption(args[0])) != nullptr; });
         if (!found) throw CommandError{"no window captioned \"" + Utf8(args[0]) + "\""};
         WindowInfo info = DescribeWindow(found);
         WriteHandle(json, "hwnd", found);
         json.Key("pid").Number(info.processId).Key("visible").Bool(info.visible);
       }},
      {L"wait-gone",
       [](const Args& args, JsonWriter&) {
         RequireArgs(args, 2, 2, "wait-gone CAPTION TIMEOUT");
         // Watches for the caption and not for a handle, so another window found under the same
         // caption counts as still there.
         if (!WaitFor(ParseNumber(args[1]), [&] { return !FindTopLevelByCaption(args[0]); }))
           throw CommandError{"window \"" + Utf8(args[0]) + "\" is still there"};
       }},
      {L"wait-process",
       [](const Args& args, JsonWriter& json) {
         RequireArgs(args, 2, 2, "wait-process PID TIMEOUT");
         // SYNCHRONIZE is needed for the wait, the query right for the exit code.
         HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, ParseNumber(args[0]));
         if (!process) {
           // Ended and released: Windows keeps no exit code for it.
           json.Key("gone").Bool(true);
           return;
         }
         DWORD wait = WaitForSingleObject(process, ParseNumber(args[1]));
         DWORD code = 0;
         GetExitCodeProcess(process, &code);
         CloseHandle(process);
         // The exit code means something only once the wait has succeeded; a running process would
         // report STILL_ACTIVE (259).
         if (wait != WAIT_OBJECT_0) throw CommandError{"process is still running"};
         // Signed, so a crash code such as 0xC0000005 appears as -1073741819.
         json.Key("exit_code").Number(static_cast<std::int32_t>(code));
       }},
      {L"children",
       [](const Args& args, JsonWriter& json) {
         RequireArgs(args, 1, 1, "children HWND");
         json.Key("children").BeginArray();
         for (HWND hwnd : DescendantWindows(ParseWindow(args[0]))) WriteWindow(json, DescribeWindow(hwnd));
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
         // Windows itself carries the text of WM_SETTEXT into the receiving process, so a local
         // pointer will do here, unlike in ListItems.
         SendMessageTimeoutW(ParseWindow(args[0]), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(args[1].c_str()),
                             SMTO_ABORTIFHUNG, 2000, nullptr);
       }},
      {L"rect",
       [](const Args& args, JsonWriter& json) {
         RequireArgs(args, 1, 1, "rect HWND");
         HWND hwnd = ParseWindow(args[0]);
         RECT window, client;
         GetWindowRect(hwnd, &window);
         GetClientRect(hwnd, &client);
         // A client rectangle starts at (0, 0). Taken as two points and mapped to the screen, one
         // of 200 by 100 at (50, 80) becomes 50, 80, 250, 180.
         MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
         WriteRect(json, "window", window);
         WriteRect(json, "client", client);
       }},
      {L"list-items",
       [](const Args& args, JsonWriter& json) {
         RequireArgs(args, 1, 2, "list-items HWND [MAX_ROWS]");
         ListItems(ParseWindow(args[0]), args.size() > 1 ? ParseNumber(args[1]) : 1000, json);
       }},
      {L"close",
       [](const Args& args, JsonWriter&) {
         RequireArgs(args, 1, 1, "close HWND");
         // Posted, so a program that asks a question before closing does not hold up the driver.
         PostMessageW(ParseWindow(args[0]), WM_CLOSE, 0, 0);
       }},
      {L"focus-info",
       [](const Args& args, JsonWriter& json) {
         // Where the program itself has its focus: the GUI state of the window's thread.
         RequireArgs(args, 1, 1, "focus-info HWND");
         HWND window = ParseWindow(args[0]);
         GUITHREADINFO info{};
         // GetGUIThreadInfo fails unless the size is filled in.
         info.cbSize = sizeof info;
         if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) {
           throw CommandError{"no GUI thread information: " + std::to_string(GetLastError())};
         }
         WriteHandle(json, "focus", info.hwndFocus);
         WriteHandle(json, "active", info.hwndActive);
         WriteHandle(json, "capture", info.hwndCapture);
         // 0 when nothing in that thread has the focus.
         json.Key("focus_id").Number(info.hwndFocus ? GetDlgCtrlID(info.hwndFocus) : 0);
       }},
      {L"accessible",
       [](const Args& args, JsonWriter& json) {
         // What a screen reader is told about a window's client object: name, role, and the
         // window's class and style (Wine's proxy reports every role as a client area).
         RequireArgs(args, 1, 1, "accessible HWND");
         HWND window = ParseWindow(args[0]);
         const AccessibleInfo info = ReadAccessible(window);
         if (!info.found) throw CommandError{"no accessible object"};
         json.Key("name").String(Utf8(info.name)).Key("has_name").Bool(info.hasName);
         json.Key("role").Number(info.role);
         wchar_t className[256] = {};
         GetClassNameW(window, className, 256);
         json.Key("class").String(Utf8(className));
         // Through DWORD first, so a style with the top bit set, such as WS_POPUP, comes out as
         // 2147483648 or more and not as a negative number.
         json.Key("style").Number(static_cast<std::int64_t>(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE))));
       }},
      {L"foreground",
       [](const Args& args, JsonWriter& json) {
         RequireArgs(args, 0, 0, "foreground");
         WriteHandle(json, "hwnd", GetForegroundWindow());
       }},
  });
}
