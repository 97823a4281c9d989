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

#include "message.h"
#include "power_actions.h"
#include "settings_file.h"
#include "task_record.h"

namespace kestrune {

enum class RegistryRoot { LocalMachine, CurrentUser };

class Registry {
 public:
  virtual ~Registry() = default;
  // Creates the key when needed; false when the write is refused (e.g. a standard user
  // under HKEY_LOCAL_MACHINE).
  virtual bool SetString(RegistryRoot root, std::string_view key, std::string_view name, std::string_view value) = 0;
  // True when the value is gone afterwards, also when there was none to delete.
  virtual bool DeleteValue(RegistryRoot root, std::string_view key, std::string_view name) = 0;
  // nullopt when the key or the value is missing or is not a string.
  virtual std::optional<std::string> GetString(RegistryRoot root, std::string_view key, std::string_view name) = 0;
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
  // Whether the idle action list offers "休眠".
  Hibernation hibernation = Hibernation::Allowed;
};

struct ProgramLocation {
  std::filesystem::path folder;  // the folder of the executable
  std::string exeName;           // without ".exe", UTF-8
};

inline constexpr std::array<std::string_view, 6> IdleActionNames = {ActionStandby, ActionShutDown,  ActionLogOff,
                                                                    ActionRestart, ActionHibernate, ActionLock};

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

// Where autostart stands after SetAutoStart.
enum class AutoStartOutcome {
  MachineWide,  // the value under HKEY_LOCAL_MACHINE, for every user
  ThisUser,     // refused there: the same value under HKEY_CURRENT_USER, for this user only
  Off,          // the value is in neither place
  NotWritten,   // asked for, but neither place could be written: autostart is off
  NotRemoved,   // asked off, but a value that could not be deleted still starts the program
};

// Machine-wide when allowed, else for this user; off removes the value from both places.
// A value an administrator put under HKEY_LOCAL_MACHINE with this very command counts as
// machine-wide, and no copy is made for the user (the program would start twice).
AutoStartOutcome SetAutoStart(bool on, const ProgramLocation& program, Registry& registry);

// What the settings window shows: the box as autostart really stands, and a message box
// when that differs from what was asked.
struct AutoStartShown {
  std::int16_t checked;
  std::optional<MessageBoxContent> message;
};
AutoStartShown ShowAutoStart(AutoStartOutcome outcome, std::int16_t asked);
inline constexpr std::string_view AutoStartNotWrittenText = "无法设置开机自动运行：没有写入注册表的权限！";
inline constexpr std::string_view AutoStartNotRemovedText = "无法取消开机自动运行：没有修改注册表的权限！";
// 1: every scheduler window on top; 0: none; any other value: nothing.
void SetTopMost(std::int16_t value, WindowOrder& windows);

// The settings window's controls.
struct SettingsForm {
  std::int16_t topMost = 0;             // Check1
  std::int16_t autoStart = 0;           // Check2
  std::int16_t saverEnabled = 0;        // Check3
  std::int16_t actionEnabled = 0;       // Check4
  std::int16_t closeToTray = 0;         // Check5
  std::vector<std::string> saverNames;  // Combo1
  int saverIndex = -1;
  std::string saverMinutes = "10";       // Text1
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
  // Autostart could not be set as the file or the window asked: the user is told so.
  std::optional<MessageBoxContent> message;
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
// A stored idle action the list does not offer here ("休眠" where hibernation is not
// allowed) is added to the list and selected, so that saving keeps it.
AppliedSettings LoadAndApplySettings(const ProgramLocation& program, SettingsSeams seams);

// Applies the form, writes the file and returns the same as a load would, with whether
// the file could be written.
AppliedSettings SaveSettings(const SettingsForm& form, const ProgramLocation& program, SettingsSeams seams);

}  // namespace kestrune
