#include "windows_registry.h"

#include <string>

namespace rain {

bool WindowsRegistry::open(KeyAccess access) {
  close();
  HKEY key = nullptr;
  const LONG result = access == KeyAccess::Read
                          ? RegOpenKeyExA(HKEY_CURRENT_USER, SettingsKeyPath, 0, KEY_READ, &key)
                          : RegCreateKeyExA(HKEY_CURRENT_USER, SettingsKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                            KEY_WRITE, nullptr, &key, nullptr);
  if (result != ERROR_SUCCESS) return false;
  key_ = key;
  return true;
}

std::optional<std::size_t> WindowsRegistry::query(std::string_view name, std::span<char> buffer) {
  if (!key_) return std::nullopt;
  const std::string valueName(name);
  DWORD type = 0;
  DWORD size = static_cast<DWORD>(buffer.size());
  // The type is not looked at: whatever bytes are stored are read as text.
  if (RegQueryValueExA(key_, valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  return size;
}

void WindowsRegistry::set(std::string_view name, std::span<const char> bytes) {
  if (!key_) return;
  const std::string valueName(name);
  // A value that cannot be written is left as it was; the saver tells no one.
  RegSetValueExA(key_, valueName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(bytes.data()),
                 static_cast<DWORD>(bytes.size()));
}

void WindowsRegistry::close() {
  if (key_) RegCloseKey(key_);
  key_ = nullptr;
}

}  // namespace rain
