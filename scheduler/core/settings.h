#pragma once
// The settings window's load-and-apply and save steps, autostart, topmost windows and
// the list of screen savers, over small seams the Windows side fills in.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scheduler/core/settings_file.h"
#include "scheduler/core/task_record.h"

namespace kestrune {

enum class RegistryRoot { LocalMachine, CurrentUser };

class Registry {
 public:
  virtual ~Registry() = default;
  // Creates the key when needed. Failures (no rights) are ignored by every caller.
  virtual void SetString(RegistryRoot root, std::string_view key, std::string_view name, std::string_view value) = 0;
  virtual void DeleteValue(RegistryRoot root, std::string_view key, std::string_view name) = 0;
};

inline constexpr std::string_view AutoStartKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr std::string_view AutoStartValueName = "MySoftware";

enum class SchedulerWindow { Main, Settings, AddTask, Warning };

class WindowOrder {
 public:
  virtual ~WindowOrder() = default;
  // The window is created first if it does not exist yet.
  virtual void SetTopMost(SchedulerWindow window, bool topMost) = 0;
};

struct ShellOpenRequest {
  std::string verb;
  std::filesystem::path file;
  std::string parameters;
  std::string directory;
  int showCommand = 0;

  bool operator==(const ShellOpenRequest&) const = default;
};

class Shell {
 public:
  virtual ~Shell() = default;
  // Nothing waits for the program and no result is checked.
  virtual void Open(const ShellOpenRequest& request) = 0;
};

struct SettingsSeams {
  Registry& registry;
  WindowOrder& windows;
};

struct ProgramLocation {
  std::filesystem::path folder;  // the folder of the executable
  std::string exeName;           // without ".exe", UTF-8
};

inline constexpr std::array<std::string_view, 4> IdleActionNames = {ActionStandby, ActionShutDown, ActionLogOff,
                                                                    ActionRestart};

// "Res\屏幕保护" beside the program.
std::filesystem::path SaverFolder(const std::filesystem::path& programFolder);

// The names (without the extension) of the files "*.<extension>" in folder, hidden and
// system files included, in the order the directory listing gives them.
std::vector<std::string> ListSavers(const std::filesystem::path& folder, std::string_view extension);

// A stored saver name ends up in a path the shell opens, so only a plain file name is
// accepted: no folder separator, no drive or stream colon, not "." or "..".
bool IsPlainFileName(std::string_view name);

// The saver file for a name, or nullopt when the name is not a plain file name.
std::optional<std::filesystem::path> SaverPath(const std::filesystem::path& programFolder, std::string_view name);

ShellOpenRequest SaverOpenRequest(const std::filesystem::path& saverFile);

// The autostart command: the program's full path, quoted so that a folder with blanks
// cannot be read as a different program.
std::string AutoStartCommand(const ProgramLocation& program);
void SetAutoStart(bool on, const ProgramLocation& program, Registry& registry);
// 1: every scheduler window on top; 0: none; any other value: nothing.
void SetTopMost(std::int16_t value, WindowOrder& windows);

// The settings window's controls.
struct SettingsForm {
  std::int16_t topMost = 0;        // Check1
  std::int16_t autoStart = 0;      // Check2
  std::int16_t saverEnabled = 0;   // Check3
  std::int16_t actionEnabled = 0;  // Check4
  std::int16_t closeToTray = 0;    // Check5
  std::vector<std::string> saverNames;  // Combo1
  int saverIndex = -1;
  std::string saverMinutes = "10";  // Text1
  std::vector<std::string> actionNames;  // Combo2
  int actionIndex = -1;
  std::string actionMinutes = "30";  // Text2

  std::string SaverName() const;
  std::string ActionName() const;
};

// What the idle watch needs.
struct IdleConfig {
  std::int16_t saverEnabled = 0;
  std::int32_t saverMinutes = 0;
  std::optional<std::filesystem::path> saverPath;
  std::int16_t actionEnabled = 0;
  std::int32_t actionMinutes = 0;
  std::string actionName;

  bool operator==(const IdleConfig&) const = default;
};

struct AppliedSettings {
  SettingsForm form;
  std::int16_t closeToTray = 0;
  IdleConfig idle;
  bool startIdleWatch = false;  // switch the watch on (nothing switches it off)
  bool fileWritten = true;      // a save that could not write the file applies the form all the same
};

// A minute field's number: its leading digits, 0 when there are none. Values beyond the
// 32-bit field are capped at its largest (about 4000 years).
std::int32_t MinutesFromText(std::string_view text);

// Loads "date\sysset.dat" (creating it empty when missing) and applies it: autostart
// entry, topmost state. Returns the controls to show and what the main window keeps.
AppliedSettings LoadAndApplySettings(const ProgramLocation& program, SettingsSeams seams);

// Applies the form, writes the file and returns the same as a load would, with whether
// the file could be written.
AppliedSettings SaveSettings(const SettingsForm& form, const ProgramLocation& program, SettingsSeams seams);

}  // namespace kestrune
