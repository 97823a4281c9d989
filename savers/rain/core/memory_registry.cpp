/*
 * Keeps each value as raw bytes in a map, so a later write replaces the earlier value whole and a
 * query returns the bytes exactly as stored.
 */
#include "memory_registry.h"

#include <algorithm>

namespace rain {

void MemoryRegistry::put(std::string_view name, std::string_view text) {
  keyExists = true;
  std::vector<char> bytes(text.begin(), text.end());
  bytes.push_back('\0');
  values.insert_or_assign(std::string(name), std::move(bytes));
}

std::string MemoryRegistry::text(std::string_view name) const {
  const auto found = values.find(name);
  if (found == values.end()) return {};
  const std::vector<char>& bytes = found->second;
  // Bytes stored through set may hold no zero; find then gives the end and the whole value is
  // returned.
  return std::string(bytes.begin(), std::find(bytes.begin(), bytes.end(), '\0'));
}

bool MemoryRegistry::open(KeyAccess access) {
  if (access == KeyAccess::Write && creatable) keyExists = true;
  return keyExists;
}

std::optional<std::size_t> MemoryRegistry::query(std::string_view name, std::span<char> buffer) {
  const auto found = values.find(name);
  // A value that just fills the buffer still fits; one byte more and the buffer stays untouched.
  if (found == values.end() || found->second.size() > buffer.size()) return std::nullopt;
  std::copy(found->second.begin(), found->second.end(), buffer.begin());
  return found->second.size();
}

void MemoryRegistry::set(std::string_view name, std::span<const char> bytes) {
  values.insert_or_assign(std::string(name), std::vector<char>(bytes.begin(), bytes.end()));
}

}  // namespace rain
