#pragma once
// The settings key in memory, for the tests and the native tools.

#include "rain_settings.h"

#include <map>
#include <string>
#include <vector>

namespace rain {

class MemoryRegistry final : public SettingsRegistry {
 public:
  // Whether the key exists; writing creates it unless `creatable` is false.
  bool keyExists = false;
  bool creatable = true;
  // The stored bytes of each value, as written.
  std::map<std::string, std::vector<char>, std::less<>> values;

  // Stores `text` and its terminating zero, as `reg add` does; creates the key.
  void put(std::string_view name, std::string_view text);
  // The text of a value up to its first zero; empty when missing.
  std::string text(std::string_view name) const;

  bool open(KeyAccess access) override;
  std::optional<std::size_t> query(std::string_view name, std::span<char> buffer) override;
  void set(std::string_view name, std::span<const char> bytes) override;
  void close() override {}
};

}  // namespace rain
