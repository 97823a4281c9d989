// The settings dialog's eight fields come from the user's typing: any text. "OK" reads them and
// saves; whatever they hold, that must not crash, must save every value in its range, and a
// load must give back what was saved (flakes only up to the 5000 a load accepts).
#include "config_fields.h"
#include "memory_registry.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

namespace {

class FieldMap : public rain::ConfigFieldTexts {
 public:
  void setText(int controlId, std::string_view text) override { texts[controlId] = std::string(text); }
  std::string text(int controlId) override { return texts[controlId]; }
  std::map<int, std::string> texts;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rain::MemoryRegistry registry;
  registry.keyExists = true;
  rain::SceneSettings settings;
  FieldMap fields;
  rain::FillConfigFields(registry, settings, fields);
  // The input is cut into the eight field texts at each byte 0xFF; a missing piece leaves
  // the field as the dialog filled it.
  std::size_t start = 0;
  for (const rain::ConfigField& field : rain::ConfigFields) {
    if (start > size) break;
    std::size_t end = start;
    while (end < size && data[end] != 0xFF) ++end;
    const std::string text(reinterpret_cast<const char*>(data) + start, end - start);
    fields.setText(field.controlId, text);
    // A number read back as the dialog writes it is the number.
    const std::uint32_t number = rain::ReadFieldNumber(text);
    const bool printable = number <= INT32_MAX;
    if (printable && rain::ReadFieldNumber(rain::FieldText(static_cast<std::int32_t>(number))) != number) {
      std::abort();
    }
    start = end + 1;
  }
  if (rain::ConfigCommand(rain::ConfigOkId, registry, settings, fields) != 1) std::abort();
  const auto within = [](std::int32_t value, std::int32_t high) { return value >= 0 && value <= high; };
  if (!within(settings.starCount, 10000) || !within(settings.twigCount, 10000) ||
      !within(settings.candleCount, 10000) || !within(settings.twigChance, 100) ||
      !within(settings.windowChance, 100) || !within(settings.silverShare, 100) ||
      !within(settings.flakeCount, 10000) || !within(settings.windLimit, 1000)) {
    std::abort();
  }
  rain::SceneSettings again;
  rain::LoadSettings(registry, again);
  again.logo = settings.logo;
  // The dialog may save up to 10000 flakes, the saver loads at most 5000 and takes anything
  // more for a damaged value.
  if (settings.flakeCount > 5000) {
    if (!within(again.flakeCount, 5000)) std::abort();
    again.flakeCount = settings.flakeCount;
  }
  if (!(again == settings)) std::abort();
  return 0;
}
