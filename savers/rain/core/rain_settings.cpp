#include "rain_settings.h"

#include <cstdio>

namespace rain {
namespace {

struct Range {
  std::int32_t low;
  std::int32_t high;
  std::int32_t otherwise;

  std::int32_t apply(std::int32_t value) const { return value < low || value > high ? otherwise : value; }
};

// One stored value: its name, where it lives in the settings, and its defaults and ranges.
struct ValueRule {
  const char* name;
  std::int32_t SceneSettings::*field;
  std::int32_t missing;  // when the key exists but the value does not
  std::optional<Range> load;
  std::optional<Range> save;
};

// In the order the values are read and written.
constexpr ValueRule Rules[] = {
    {"Sterne", &SceneSettings::starCount, 400, Range{0, 10000, 1000}, Range{0, 10000, 1000}},
    {"Tannen", &SceneSettings::twigCount, 5, Range{0, 10000, 5}, Range{0, 10000, 5}},
    {"Kerzen", &SceneSettings::candleCount, 10, Range{0, 10000, 10}, Range{0, 10000, 10}},
    {"Tannentreffer", &SceneSettings::twigChance, 10, Range{0, 100, 10}, Range{0, 100, 10}},
    {"Fenstertreffer", &SceneSettings::windowChance, 30, Range{0, 100, 30}, Range{0, 100, 30}},
    {"Silber", &SceneSettings::silverShare, 10, Range{0, 100, 10}, Range{0, 100, 10}},
    // Saving accepts twice what loading does: 7000 is stored, and the next load makes it 500.
    {"Flocken", &SceneSettings::flakeCount, 500, Range{0, 5000, 500}, Range{0, 10000, 400}},
    {"Wind", &SceneSettings::windLimit, 10, Range{0, 1000, 10}, Range{0, 1000, 10}},
    {"Logo", &SceneSettings::logo, 1, std::nullopt, std::nullopt},
};

// An old key without "Tannentreffer" held counts for a slower machine; its counts are replaced.
void ApplyOldKeyCounts(SceneSettings& settings) {
  settings.starCount = 400;
  settings.twigCount = 5;
  settings.candleCount = 10;
  settings.flakeCount = 500;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

std::optional<std::int32_t> ParseStoredNumber(std::span<const char> bytes) {
  std::size_t at = 0;
  while (at < bytes.size() && IsBlank(bytes[at])) ++at;
  bool negative = false;
  if (at < bytes.size() && (bytes[at] == '+' || bytes[at] == '-')) {
    negative = bytes[at] == '-';
    ++at;
  }
  if (at >= bytes.size() || bytes[at] < '0' || bytes[at] > '9') return std::nullopt;
  std::uint32_t value = 0;
  for (; at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9'; ++at) {
    value = value * 10u + static_cast<std::uint32_t>(bytes[at] - '0');
  }
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

std::array<char, StoredValueSize> StoredText(std::int32_t value) {
  // Room for any 32-bit number; a text that fills all ten bytes keeps no zero, and the
  // readers stop at the value's end.
  char text[16] = {};
  std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  std::array<char, StoredValueSize> stored{};
  for (std::size_t i = 0; i < stored.size(); ++i) stored[i] = text[i];
  return stored;
}

void LoadSettings(SettingsRegistry& registry, SceneSettings& settings) {
  const SceneSettings defaults;
  settings.starCount = defaults.starCount;
  settings.twigCount = defaults.twigCount;
  settings.candleCount = defaults.candleCount;
  settings.twigChance = defaults.twigChance;
  settings.windowChance = defaults.windowChance;
  settings.silverShare = defaults.silverShare;

  if (registry.open(KeyAccess::Read)) {
    for (const ValueRule& rule : Rules) {
      char buffer[QueryBufferSize] = {};
      const std::optional<std::size_t> size = registry.query(rule.name, buffer);
      if (!size) {
        settings.*rule.field = rule.missing;
        if (rule.field == &SceneSettings::twigChance) ApplyOldKeyCounts(settings);
        continue;
      }
      const std::size_t length = *size < QueryBufferSize ? *size : QueryBufferSize;
      if (const std::optional<std::int32_t> number = ParseStoredNumber({buffer, length})) {
        settings.*rule.field = *number;
      }
    }
    registry.close();
  }

  for (const ValueRule& rule : Rules) {
    if (rule.load) settings.*rule.field = rule.load->apply(settings.*rule.field);
  }
}

void SaveSettings(SettingsRegistry& registry, SceneSettings& settings) {
  for (const ValueRule& rule : Rules) {
    if (rule.save) settings.*rule.field = rule.save->apply(settings.*rule.field);
  }
  if (!registry.open(KeyAccess::Write)) return;
  for (const ValueRule& rule : Rules) {
    const std::array<char, StoredValueSize> text = StoredText(settings.*rule.field);
    registry.set(rule.name, text);
  }
  registry.close();
}

}  // namespace rain
