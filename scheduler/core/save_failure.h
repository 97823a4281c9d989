#pragma once
// What the program does when the task file or the settings file could not be written.
// The list stays in memory as it is and the next change tries again, so the program goes
// on; but what the user sees would be gone at the next start, and they must learn that.
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "message.h"

namespace kestrune {

enum class SavedFile { Tasks, Settings };

enum class SaveOccasion {
  UserChange,  // a button the user pressed: they are there to answer a message box
  Unattended,  // the tick or a power action: nothing may wait, the machine may be going down
};

struct SaveFailureReport {
  std::optional<MessageBoxContent> message;  // show this box (owned by the window the user used)
  std::optional<std::string> logLine;        // append this to the program's log
};

// Every failed save is logged. The user is told once per failure: while the same file
// keeps failing, one box says so; a save that works ends the failure, and the next one
// is told again. A failure first met unattended is still told at the user's next change.
class SaveFailureNotice {
 public:
  SaveFailureReport Saved(SavedFile saved, const std::filesystem::path& file, bool written, SaveOccasion occasion);

 private:
  std::array<bool, 2> told_{};
};

// The box's text for a file that could not be written.
MessageBoxContent SaveFailedMessage(SavedFile saved, const std::filesystem::path& file);

}  // namespace kestrune
