#pragma once

#include <charconv>
#include <string_view>
#include <system_error>

namespace render_tools {

// The whole argument must be the number ("12px" and "" are rejected), within min..max.
// `value` changes only on success.
template <typename Number>
bool ParseNumber(std::string_view text, Number min, Number max, Number& value) {
  Number parsed{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc() || end != text.data() + text.size() || parsed < min || parsed > max) return false;
  value = parsed;
  return true;
}

}  // namespace render_tools
