// Registry values come from outside the saver: any bytes of any type. Whatever they hold,
// loading must not crash and must leave every value but "Logo" in its range.
#include "memory_registry.h"
#include "rain_settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const char* const Names[] = {"Sterne", "Tannen",  "Kerzen", "Tannentreffer", "Fenstertreffer",
                                      "Silber", "Flocken", "Wind",   "Logo"};
  // The input is cut into the nine values at each byte 0xFF; a missing piece is a missing value.
  rain::MemoryRegistry registry;
  registry.keyExists = true;
  std::size_t start = 0;
  for (const char* name : Names) {
    if (start > size) break;
    std::size_t end = start;
    while (end < size && data[end] != 0xFF) ++end;
    registry.values[name] = std::vector<char>(data + start, data + end);
    start = end + 1;
  }
  rain::SceneSettings settings;
  rain::LoadSettings(registry, settings);
  const auto within = [](std::int32_t value, std::int32_t high) { return value >= 0 && value <= high; };
  if (!within(settings.starCount, 10000) || !within(settings.twigCount, 10000) ||
      !within(settings.candleCount, 10000) || !within(settings.twigChance, 100) ||
      !within(settings.windowChance, 100) || !within(settings.silverShare, 100) || !within(settings.flakeCount, 5000) ||
      !within(settings.windLimit, 1000)) {
    std::abort();
  }
  rain::SaveSettings(registry, settings);
  rain::SceneSettings again;
  rain::LoadSettings(registry, again);
  // Ten bytes hold every in-range value whole; "Logo" may lose its last digit, never whether
  // it is zero.
  if ((again.logo != 0) != (settings.logo != 0)) std::abort();
  again.logo = settings.logo;
  if (!(again == settings)) std::abort();
  return 0;
}
