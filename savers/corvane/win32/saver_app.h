#pragma once
// The application object: reads the screen saver command line and opens the window of the
// mode it names.
#include <cstdint>
#include <optional>

#include "app_layer.h"

namespace corvane::win32 {

class SaverApp : public Application {
 public:
  bool initInstance() override;

 private:
  // Each opens its mode's window: true when it is open and is now the main window. A start
  // that opens no window ends the program at once, since nothing could end its message loop.
  // The configuration dialog is modal, so its end is the program's end.
  bool runConfiguration();
  bool openPreview(std::optional<std::int32_t> parentWindow);
  bool openFullScreen(int screenWidth, int screenHeight);
  bool openDebugWindow(int screenWidth, int screenHeight);
};

}  // namespace corvane::win32
