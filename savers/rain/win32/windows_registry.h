#pragma once
// The settings key in the Windows registry: HKEY_CURRENT_USER "SOFTWARE\Valdane\Christmas".

#include "rain_settings.h"

#include <windows.h>

namespace rain {

class WindowsRegistry final : public SettingsRegistry {
 public:
  WindowsRegistry() = default;
  ~WindowsRegistry() override { close(); }

  bool open(KeyAccess access) override;
  std::optional<std::size_t> query(std::string_view name, std::span<char> buffer) override;
  void set(std::string_view name, std::span<const char> bytes) override;
  void close() override;

 private:
  HKEY key_ = nullptr;
};

}  // namespace rain
