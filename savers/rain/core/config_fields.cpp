/*
 * Moves numbers between the settings and the dialog's text fields: opening loads the registry into
 * `settings` and prints each value, and OK parses the texts back and saves. Both directions walk
 * the same ConfigFields table, so a setting without an entry there keeps its loaded value.
 */
#include "config_fields.h"

#include <cstdio>

namespace rain {

std::uint32_t ReadFieldNumber(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  std::size_t end = text.size();
  while (end > at && text[end - 1] == ' ') --end;
  if (at == end) return 0;
  std::uint64_t value = 0;
  for (; at < end; ++at) {
    const char c = text[at];
    if (c < '0' || c > '9') return 0;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // Checked after each digit, so `value` is at most 4294967295 before the next multiplication
    // and the 64-bit product cannot wrap; 4294967296 stops here at its tenth digit.
    if (value > UINT32_MAX) return 0;
  }
  return static_cast<std::uint32_t>(value);
}

std::string FieldText(std::int32_t value) {
  // The longest text, -2147483648, needs 11 characters and the terminator, so 16 bytes never cut
  // it short.
  char text[16] = {};
  std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  return text;
}

void FillConfigFields(SettingsRegistry& registry, SceneSettings& settings, ConfigFieldTexts& fields) {
  LoadSettings(registry, settings);
  for (const ConfigField& field : ConfigFields) fields.setText(field.controlId, FieldText(settings.*field.setting));
}

std::optional<int> ConfigCommand(int controlId, SettingsRegistry& registry, SceneSettings& settings,
                                 ConfigFieldTexts& fields) {
  if (controlId == ConfigOkId) {
    // The number goes into the signed setting bit for bit: a number above 2147483647 becomes
    // negative there, and saving then puts the setting's fallback in its place.
    for (const ConfigField& field : ConfigFields) {
      settings.*field.setting = static_cast<std::int32_t>(ReadFieldNumber(fields.text(field.controlId)));
    }
    SaveSettings(registry, settings);
    return 1;
  }
  if (controlId == ConfigCancelId) return 1;
  return std::nullopt;
}

}  // namespace rain
