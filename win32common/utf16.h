/*
 * Measures the converted length first, then allocates and converts, taking views so that callers
 * can pass part of a larger buffer without copying it.
 */
#pragma once
// UTF-8 <-> UTF-16 at a program's edges: cores and files speak UTF-8, the wide Win32
// functions UTF-16.
#include <windows.h>

#include <string>
#include <string_view>

namespace win32common {

inline std::wstring Wide(std::string_view utf8) {
  // The API rejects a zero length as an error, so empty input is answered here.
  if (utf8.empty()) return {};
  const int length = static_cast<int>(utf8.size());
  const int needed = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  // A failed measurement returns 0, which yields an empty string and skips the second call.
  std::wstring wide(static_cast<std::size_t>(needed > 0 ? needed : 0), L'\0');
  if (needed > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), needed);
  return wide;
}

inline std::string Utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int length = static_cast<int>(wide.size());
  const int needed = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(needed > 0 ? needed : 0), '\0');
  if (needed > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), needed, nullptr, nullptr);
  return utf8;
}

}  // namespace win32common
