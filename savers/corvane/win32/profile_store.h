#pragma once
// Integer settings in the application's registry profile:
// HKEY_CURRENT_USER\Software\<registry key>\<application name>\<section>, one DWORD a value.
namespace corvane::win32 {

// The stored value, or `fallback` when it is missing or is not a DWORD.
int getProfileInt(const wchar_t* section, const wchar_t* entry, int fallback);
// Creates the keys it needs; false when the value could not be written.
bool writeProfileInt(const wchar_t* section, const wchar_t* entry, int value);

}  // namespace corvane::win32
