#pragma once
// The application object: reads the screen saver command line and opens the window of the
// mode it names.
#include "savers/corvane/win32/app_layer.h"

namespace corvane::win32 {

class SaverApp : public Application {
 public:
  bool initInstance() override;
};

}  // namespace corvane::win32
