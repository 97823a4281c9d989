// Damaged settings files: reading must never crash, and the switches and minutes read
// must save and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/gbk_text.h"
#include "core/settings.h"
#include "core/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kestrune::GbkCodec codec;
  const kestrune::SettingsRecords settings = kestrune::ParseSettingsFile(std::span(data, size), codec);
  kestrune::SaverPath("/program", settings.saverRule.Name);
  const kestrune::SettingsRecords again =
      kestrune::ParseSettingsFile(kestrune::SerializeSettingsFile(settings, codec), codec);
  if (again.general != settings.general || again.saverRule.Enabled != settings.saverRule.Enabled ||
      again.saverRule.Minutes != settings.saverRule.Minutes ||
      again.actionRule.Enabled != settings.actionRule.Enabled ||
      again.actionRule.Minutes != settings.actionRule.Minutes) {
    std::abort();
  }
  return 0;
}
