// Dialog 2003: the winter scene's settings as eight number fields. The fields' meaning and the
// reading of typed texts live in config_fields; this file only reaches the controls.
#include "config_fields.h"
#include "screen_saver.h"
#include "windows_registry.h"

#include <string>

namespace {

// The settings of this process: "Flocken", "Wind" and "Logo" keep their start values unless
// the registry has them, and "Logo", which has no field, is written back as it was read.
rain::SceneSettings g_settings;

class DialogFields final : public rain::ConfigFieldTexts {
 public:
  explicit DialogFields(HWND dialog) : dialog_(dialog) {}

  void setText(int controlId, std::string_view text) override {
    const std::string zeroEnded(text);
    SetDlgItemTextA(dialog_, controlId, zeroEnded.c_str());
  }

  // The whole text, however long: a shortened text could read as a different number.
  std::string text(int controlId) override {
    HWND field = GetDlgItem(dialog_, controlId);
    if (!field) return {};
    const int length = GetWindowTextLengthA(field);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(field, text.data(), length + 1);
    text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
    return text;
  }

 private:
  HWND dialog_;
};

}  // namespace

BOOL WINAPI ScreenSaverConfigureDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      rain::WindowsRegistry registry;
      DialogFields fields(dialog);
      rain::FillConfigFields(registry, g_settings, fields);
      return TRUE;  // the first field takes the focus
    }
    case WM_COMMAND: {
      rain::WindowsRegistry registry;
      DialogFields fields(dialog);
      const std::optional<int> result = rain::ConfigCommand(LOWORD(wParam), registry, g_settings, fields);
      if (!result) return FALSE;
      EndDialog(dialog, *result);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// The dialog uses the system's own controls only.
BOOL WINAPI RegisterDialogClasses(HANDLE) { return TRUE; }
