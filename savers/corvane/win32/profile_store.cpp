/*
 * Keeps single integers as DWORD values under the current user's Software key. Both functions
 * build the path from the current Application, so its registry key must be set before either is
 * called, or they address another path. Each call opens and closes its own key, and nothing is
 * cached between calls.
 */
#include "profile_store.h"

#include <windows.h>

#include <string>

#include "app_layer.h"

namespace corvane::win32 {
namespace {

// Closes the key on every return path; copying is deleted because two owners would close one
// handle twice.
class RegistryKey {
 public:
  RegistryKey() = default;
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  ~RegistryKey() {
    if (key_) RegCloseKey(key_);
  }
  HKEY* out() { return &key_; }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

std::wstring sectionPath(const wchar_t* section) {
  const Application* app = Application::current();
  std::wstring path = L"Software\\";
  path += app && app->registryKey() ? app->registryKey() : L"";
  path += L"\\";
  path += app ? app->applicationName() : L"";
  path += L"\\";
  path += section;
  return path;
}

}  // namespace

int getProfileInt(const wchar_t* section, const wchar_t* entry, int fallback) {
  // Reading opens the key without creating it: looking at the settings writes nothing.
  RegistryKey key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, sectionPath(section).c_str(), 0, KEY_QUERY_VALUE, key.out()) != ERROR_SUCCESS) {
    return fallback;
  }
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof value;
  if (RegQueryValueExW(key.get(), entry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof value) {
    return fallback;
  }
  return static_cast<int>(value);
}

bool writeProfileInt(const wchar_t* section, const wchar_t* entry, int value) {
  RegistryKey key;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, sectionPath(section).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_SET_VALUE, nullptr, key.out(), nullptr) != ERROR_SUCCESS) {
    return false;
  }
  // The cast keeps the bits, so negatives survive the round trip: -1 is stored as 0xFFFFFFFF and
  // getProfileInt casts it back to -1.
  const auto data = static_cast<DWORD>(value);
  return RegSetValueExW(key.get(), entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data) ==
         ERROR_SUCCESS;
}

}  // namespace corvane::win32
