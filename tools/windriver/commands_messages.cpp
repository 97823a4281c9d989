// windriver commands: messages sent, posted and broadcast as the system or the shell sends them: the notification
// area, a change of DPI.
#include <windows.h>
#include <shellapi.h>

#include "commands.h"

namespace {}  // namespace

void AddMessageCommands(CommandTable& commands) {
  commands.insert({
      {L"send",
       [](const Args& args, JsonWriter& json) {
         RequireArgs(args, 2, 4, "send HWND MESSAGE [WPARAM [LPARAM]]");
         WPARAM w = args.size() > 2 ? static_cast<WPARAM>(ParseNumber(args[2])) : 0;
         LPARAM l = args.size() > 3 ? static_cast<LPARAM>(ParseNumber(args[3])) : 0;
         DWORD_PTR result = 0;
         if (!SendMessageTimeoutW(ParseWindow(args[0]), static_cast<UINT>(ParseNumber(args[1])), w, l, SMTO_ABORTIFHUNG,
                                  2000, &result))
           throw CommandError{"the window did not answer"};
         json.Key("result").Number(static_cast<std::int64_t>(result));
       }},
      {L"post",
       [](const Args& args, JsonWriter&) {
         RequireArgs(args, 2, 4, "post HWND MESSAGE [WPARAM [LPARAM]]");
         WPARAM w = args.size() > 2 ? static_cast<WPARAM>(ParseNumber(args[2])) : 0;
         LPARAM l = args.size() > 3 ? static_cast<LPARAM>(ParseNumber(args[3])) : 0;
         PostMessageW(ParseWindow(args[0]), static_cast<UINT>(ParseNumber(args[1])), w, l);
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
         const bool written = remote && WriteProcessMemory(process, remote, &suggested, sizeof suggested, nullptr);
         DWORD_PTR result = 0;
         const bool answered =
             written && SendMessageTimeoutW(window, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(dpi, dpi),
                                            reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG, 5000, &result);
         if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
         CloseHandle(process);
         if (!written) throw CommandError{"cannot write the suggested rectangle"};
         if (!answered) throw CommandError{"the window did not answer"};
         json.Key("result").Number(static_cast<std::int64_t>(result));
       }},
  });
}
