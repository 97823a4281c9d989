#pragma once
// What the configuration dialog does with its eight number fields, apart from the window
// itself: which setting each field shows, the text it is filled with, how a typed text reads
// back, and what "OK" and "Abbrechen" do. The Windows dialog procedure passes its controls in
// through `ConfigFieldTexts`.

#include "rain_settings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rain {

// The two buttons of dialog 2003.
inline constexpr int ConfigOkId = 1;      // "OK", also Enter
inline constexpr int ConfigCancelId = 2;  // "Abbrechen", also Esc and the close box

struct ConfigField {
  int controlId;
  std::int32_t SceneSettings::*setting;
};

// The fields in the order they are filled and read back. "Logo" has no field: it changes only
// through the registry, and is written back as it was loaded.
inline constexpr std::array<ConfigField, 8> ConfigFields{{
    {1000, &SceneSettings::starCount},     // "Sterne"
    {1001, &SceneSettings::twigCount},     // "Tannen"
    {1002, &SceneSettings::candleCount},   // "Kerzen"
    {1005, &SceneSettings::twigChance},    // "Tannentreffer"
    {1004, &SceneSettings::windowChance},  // "Fenstertreffer"
    {1006, &SceneSettings::silverShare},   // "Silber"
    {1007, &SceneSettings::flakeCount},    // "Flocken"
    {1008, &SceneSettings::windLimit},     // "Wind"
}};

// A field's text as the dialog reads it: the number of an unsigned decimal text, the way the
// dialog manager's integer reading works. Spaces before and after the digits are ignored. An
// empty text, a sign, any other character and a number above 4294967295 all read as 0, silently.
std::uint32_t ReadFieldNumber(std::string_view text);

// The text a field is filled with: the setting's "%d" text.
std::string FieldText(std::int32_t value);

// The dialog's edit fields, by control id.
class ConfigFieldTexts {
 public:
  ConfigFieldTexts() = default;
  ConfigFieldTexts(const ConfigFieldTexts&) = delete;
  ConfigFieldTexts& operator=(const ConfigFieldTexts&) = delete;
  virtual ~ConfigFieldTexts() = default;

  virtual void setText(int controlId, std::string_view text) = 0;
  virtual std::string text(int controlId) = 0;
};

// The dialog opens: loads the settings into `settings` and fills the fields from them.
void FillConfigFields(SettingsRegistry& registry, SceneSettings& settings, ConfigFieldTexts& fields);

// A command reached the dialog. "OK" reads the fields into `settings` and saves them;
// "Abbrechen" saves nothing. Both end the dialog: the result to end it with, 1 for either.
// Any other command (the edits' notices among them) leaves the dialog open: nothing.
std::optional<int> ConfigCommand(int controlId, SettingsRegistry& registry, SceneSettings& settings,
                                 ConfigFieldTexts& fields);

}  // namespace rain
