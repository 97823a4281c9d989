// windriver commands: the system's code pages, locale, DPI and screens; registry values and rights.
#include <windows.h>
#include <sddl.h>

#include <string>

#include "commands.h"

namespace {}  // namespace

void AddSystemCommands(CommandTable& commands) {
  commands.insert({
      {L"system",
       [](const Args& args, JsonWriter& json) {
         RequireArgs(args, 0, 0, "system");
         json.Key("acp").Number(GetACP()).Key("oemcp").Number(GetOEMCP());
         // Zeroed, so a failing call below yields an empty string instead of stray characters.
         wchar_t locale[LOCALE_NAME_MAX_LENGTH] = {};
         GetUserDefaultLocaleName(locale, LOCALE_NAME_MAX_LENGTH);
         json.Key("locale").String(Utf8(locale));
         // The DC of the whole screen, on which LOGPIXELSX is 96 at 100 % scaling. It must be
         // given back with ReleaseDC.
         HDC screen = GetDC(nullptr);
         json.Key("dpi").Number(GetDeviceCaps(screen, LOGPIXELSX));
         ReleaseDC(nullptr, screen);
       }},
      {L"screen",
       [](const Args& args, JsonWriter& json) {
         RequireArgs(args, 0, 0, "screen");
         json.Key("width").Number(GetSystemMetrics(SM_CXSCREEN));
         json.Key("height").Number(GetSystemMetrics(SM_CYSCREEN));
         // The rectangle around all monitors. Its left or top is negative when a monitor lies left
         // of or above the primary one: left -1920 and width 3840 give right 1920.
         RECT virt{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN), 0, 0};
         virt.right = virt.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
         virt.bottom = virt.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
         WriteRect(json, "virtual", virt);
       }},
      {L"reg-value",
       [](const Args& args, JsonWriter& json) {
         // The raw bytes a program reading with the ANSI function sees, for checks that
         // `reg query` cannot make (the stored length, bytes after a zero).
         RequireArgs(args, 2, 2, "reg-value HKCU\\KEY NAME");
         const std::wstring prefix = L"HKCU\\";
         // rfind with position 0 can match only at the start, so this is a prefix test.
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
         // The ANSI function converts string values to the ANSI code page, while other types come
         // as stored. size goes in as the buffer's capacity and comes back as the number of bytes
         // written.
         const LONG result = RegQueryValueExA(key, name.c_str(), nullptr, &type, data, &size);
         RegCloseKey(key);
         if (result != ERROR_SUCCESS) throw CommandError{"no such value: " + name};
         std::string hex;
         // Runs over the returned size and not up to a zero, so terminators show too: "Ab" with
         // its zero gives 416200.
         for (DWORD i = 0; i < size; ++i) {
           static const char digits[] = "0123456789abcdef";
           hex += digits[data[i] >> 4];
           hex += digits[data[i] & 15];
         }
         json.Key("type").Number(static_cast<std::int64_t>(type)).Key("bytes").String(hex);
       }},
      {L"reg-refuse-writes",
       [](const Args& args, JsonWriter&) {
         // Leaves a key readable but not writable for everyone, as HKEY_LOCAL_MACHINE's
         // keys are for a standard user.
         RequireArgs(args, 1, 1, "reg-refuse-writes HKLM\\KEY|HKCU\\KEY");
         const std::wstring path = args[0];
         HKEY root = nullptr;
         // Both prefixes are five characters long, which substr(5) below relies on.
         if (path.rfind(L"HKLM\\", 0) == 0) root = HKEY_LOCAL_MACHINE;
         if (path.rfind(L"HKCU\\", 0) == 0) root = HKEY_CURRENT_USER;
         if (!root) throw CommandError{"only HKLM\\ or HKCU\\ keys: " + Utf8(path)};
         HKEY key = nullptr;
         // Only WRITE_DAC is asked for, as nothing but the access list changes. A key that does
         // not exist yet is created.
         if (RegCreateKeyExW(root, path.substr(5).c_str(), 0, nullptr, 0, WRITE_DAC, nullptr, &key, nullptr) !=
             ERROR_SUCCESS)
           throw CommandError{"cannot open " + Utf8(path)};
         PSECURITY_DESCRIPTOR descriptor = nullptr;
         // Protected (no inherited entries), everyone may read, nobody may write.
         const bool made = ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;KR;;;WD)", SDDL_REVISION_1,
                                                                                &descriptor, nullptr);
         // ERROR_INVALID_DATA takes the place of the result when the text could not be converted,
         // so one check after the clean-up covers both failures.
         const LONG set = made ? RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor) : ERROR_INVALID_DATA;
         // The conversion allocated the descriptor, and the key no longer needs it once its rights
         // are set.
         if (descriptor) LocalFree(descriptor);
         RegCloseKey(key);
         if (set != ERROR_SUCCESS) throw CommandError{"cannot change the key's rights: " + std::to_string(set)};
       }},
  });
}
