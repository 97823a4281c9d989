/*
 * Loads, applies and saves the settings, and holds the rules for autostart, screen savers and
 * windows kept on top. Loading and saving follow the same path: the general settings are applied
 * first, the autostart that really resulted goes back into the form, and the idle rules are
 * derived from the records. The registry and the windows are reached through the seams passed in,
 * so no state is kept here between calls. Failures to set autostart or to write the file do not
 * stop the rest; they are handed back in the result.
 */
#include "settings.h"

#include <algorithm>
#include <limits>
#include <system_error>

#include "file_store.h"
#include "gbk_text.h"
#include "time_fields.h"

namespace kestrune {
namespace {

// The extension comes without its dot, and only ASCII letters are compared without regard to case:
// "a.SCR" matches "scr".
bool EndsWithExtension(std::string_view name, std::string_view extension) {
  if (name.size() < extension.size() + 1) return false;
  const std::string_view tail = name.substr(name.size() - extension.size());
  if (name[name.size() - extension.size() - 1] != '.') return false;
  return std::equal(tail.begin(), tail.end(), extension.begin(), extension.end(), [](char a, char b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(a) == lower(b);
  });
}

int IndexOf(const std::vector<std::string>& names, std::string_view name) {
  const auto found = std::find(names.begin(), names.end(), name);
  return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

IdleConfig IdleConfigFrom(const SettingsRecords& records, const std::filesystem::path& programFolder) {
  IdleConfig idle;
  idle.saverEnabled = records.saverRule.Enabled;
  idle.saverMinutes = records.saverRule.Minutes;
  // Empty when the stored name is not a plain file name, so a name with a path in it cannot lead
  // out of the saver folder.
  idle.saverPath = SaverPath(programFolder, records.saverRule.Name);
  idle.actionEnabled = records.actionRule.Enabled;
  idle.actionMinutes = records.actionRule.Minutes;
  idle.actionName = records.actionRule.Name;
  return idle;
}

// A load and a save hand the main window the same things, taken from the records.
AppliedSettings AppliedFrom(SettingsForm form, const SettingsRecords& records,
                            const std::filesystem::path& programFolder) {
  AppliedSettings applied;
  applied.form = std::move(form);
  applied.closeToTray = records.general.CloseToTray;
  applied.idle = IdleConfigFrom(records, programFolder);
  // One watch serves both rules, so either one being on is enough to start it.
  applied.startIdleWatch = records.saverRule.Enabled != 0 || records.actionRule.Enabled != 0;
  return applied;
}

// Returns how autostart really stands, to be shown and stored instead of the wish.
AutoStartShown Apply(const GeneralSettings& general, const ProgramLocation& program, SettingsSeams seams) {
  // The outcome is judged by what the registry holds afterwards, and the value returned can differ
  // from the one asked for.
  const AutoStartOutcome outcome = SetAutoStart(general.AutoStart != 0, program, seams.registry);
  SetTopMost(general.TopMost, seams.windows);
  return ShowAutoStart(outcome, general.AutoStart);
}

bool HoldsCommand(Registry& registry, RegistryRoot root, const std::string& command) {
  // A missing value compares unequal to any command, so it counts as not held.
  return registry.GetString(root, AutoStartKey, AutoStartValueName) == command;
}

// Deleted, or never there (a standard user may not even open the machine's key to delete).
bool RemoveAutoStart(Registry& registry, RegistryRoot root) {
  return registry.DeleteValue(root, AutoStartKey, AutoStartValueName) ||
         !registry.GetString(root, AutoStartKey, AutoStartValueName).has_value();
}

// The lists of the window as they are filled at every load.
SettingsForm FreshForm(const ProgramLocation& program, Hibernation hibernation) {
  SettingsForm form;
  form.saverNames = ListSavers(SaverFolder(program.folder), "scr");
  // The last saver is preselected; with no savers this is -1, which SaverName turns into an empty
  // name.
  form.saverIndex = static_cast<int>(form.saverNames.size()) - 1;
  for (std::string_view name : OfferedActions(IdleActionNames, hibernation)) form.actionNames.emplace_back(name);
  form.actionIndex = 0;
  return form;
}

}  // namespace

std::filesystem::path SaverFolder(const std::filesystem::path& programFolder) {
  return programFolder / u8"Res" / u8"屏幕保护";
}

std::vector<std::string> ListSavers(const std::filesystem::path& folder, std::string_view extension) {
  std::vector<std::string> names;
  std::error_code error;
  // A folder that is missing or cannot be opened sets the error and gives an empty list instead of
  // an exception.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    // An entry whose type cannot be read is only skipped: the increment that follows sets the
    // error anew, so the loop goes on.
    if (!it->is_regular_file(error)) continue;
    const std::string name = Utf8FromPath(it->path().filename());
    if (EndsWithExtension(name, extension)) names.push_back(name.substr(0, name.size() - extension.size() - 1));
  }
  return names;
}

bool IsPlainFileName(std::string_view name) {
  if (name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    // The cast keeps the bytes of non-ASCII UTF-8 characters from counting as negative and so as
    // control characters.
    return c == '\\' || c == '/' || c == ':' || (static_cast<unsigned char>(c) < 0x20);
  });
}

std::optional<std::filesystem::path> SaverPath(const std::filesystem::path& programFolder, std::string_view name) {
  if (!IsPlainFileName(name)) return std::nullopt;
  return SaverFolder(programFolder) / PathFromUtf8(std::string(name) + ".scr");
}

ShellOpenRequest SaverOpenRequest(const std::filesystem::path& saverFile) {
  return ShellOpenRequest{"open", saverFile, "1", "1", 0};
}

std::string AutoStartCommand(const ProgramLocation& program) {
  std::string path = Utf8FromPath(program.folder);
  if (path.empty() || (path.back() != '\\' && path.back() != '/')) path += '\\';
  // The quotes keep a path with spaces together as one program name when the command is run.
  return "\"" + path + program.exeName + ".exe\"";
}

AutoStartOutcome SetAutoStart(bool on, const ProgramLocation& program, Registry& registry) {
  constexpr RegistryRoot machine = RegistryRoot::LocalMachine;
  constexpr RegistryRoot user = RegistryRoot::CurrentUser;
  if (!on) {
    // Both removals run before their results are combined; joined directly with &&, a failure for
    // the machine would skip the user's entry.
    const bool machineGone = RemoveAutoStart(registry, machine);
    const bool userGone = RemoveAutoStart(registry, user);
    return machineGone && userGone ? AutoStartOutcome::Off : AutoStartOutcome::NotRemoved;
  }
  const std::string command = AutoStartCommand(program);
  // A write that is refused still counts when the same command is already there, as after an
  // earlier run with administrator rights.
  if (registry.SetString(machine, AutoStartKey, AutoStartValueName, command) ||
      HoldsCommand(registry, machine, command)) {
    // A copy left from a time without administrator rights would start a second instance.
    RemoveAutoStart(registry, user);
    return AutoStartOutcome::MachineWide;
  }
  // Reached only when the machine-wide entry could not be had; the user's own entry is the
  // fallback.
  if (registry.SetString(user, AutoStartKey, AutoStartValueName, command) || HoldsCommand(registry, user, command)) {
    return AutoStartOutcome::ThisUser;
  }
  return AutoStartOutcome::NotWritten;
}

// On failure the value shown is the opposite of the wish: 0 when the entry could not be written, 1
// when it could not be removed.
AutoStartShown ShowAutoStart(AutoStartOutcome outcome, std::int16_t asked) {
  switch (outcome) {
    case AutoStartOutcome::NotWritten:
      return {0, MessageBoxContent{std::string(AutoStartNotWrittenText), "错误", MessageIcon::Error}};
    case AutoStartOutcome::NotRemoved:
      return {1, MessageBoxContent{std::string(AutoStartNotRemovedText), "错误", MessageIcon::Error}};
    case AutoStartOutcome::MachineWide:
    case AutoStartOutcome::ThisUser:
    case AutoStartOutcome::Off:
      break;
  }
  return {asked, std::nullopt};
}

void SetTopMost(std::int16_t value, WindowOrder& windows) {
  // Any other stored value leaves the windows' order as it is.
  if (value != 0 && value != 1) return;
  for (SchedulerWindow window :
       {SchedulerWindow::Main, SchedulerWindow::Settings, SchedulerWindow::AddTask, SchedulerWindow::Warning}) {
    windows.SetTopMost(window, value == 1);
  }
}

std::string SettingsForm::SaverName() const {
  // The index may be -1 or lie past the list; both give an empty name.
  return saverIndex >= 0 && saverIndex < static_cast<int>(saverNames.size()) ? saverNames[saverIndex] : "";
}

std::string SettingsForm::ActionName() const {
  return actionIndex >= 0 && actionIndex < static_cast<int>(actionNames.size()) ? actionNames[actionIndex] : "";
}

std::int32_t MinutesFromText(std::string_view text) {
  // The minimum is taken in the wider type before narrowing: 3000000000 becomes 2147483647 instead
  // of wrapping to a negative number.
  return static_cast<std::int32_t>(std::min<long long>(LeadingNumber(text), std::numeric_limits<std::int32_t>::max()));
}

AppliedSettings LoadAndApplySettings(const ProgramLocation& program, SettingsSeams seams) {
  // Starts from the default selections, which stay in place wherever a stored name is not found
  // below.
  SettingsForm form = FreshForm(program, seams.hibernation);
  const std::filesystem::path file = SettingsFilePath(program.folder);
  CreateFileIfMissing(file);
  GbkCodec codec;
  // A file that cannot be read is parsed as an empty one, so loading still gives a complete set of
  // records.
  const SettingsRecords records = ParseSettingsFile(ReadFileBytes(file).value_or(std::vector<std::uint8_t>{}), codec);

  form.closeToTray = records.general.CloseToTray;
  form.topMost = records.general.TopMost;
  const AutoStartShown autoStart = Apply(records.general, program, seams);
  form.autoStart = autoStart.checked;

  form.saverEnabled = records.saverRule.Enabled;
  if (const int index = IndexOf(form.saverNames, records.saverRule.Name); index >= 0) form.saverIndex = index;
  form.saverMinutes = std::to_string(records.saverRule.Minutes);

  form.actionEnabled = records.actionRule.Enabled;
  form.actionMinutes = std::to_string(records.actionRule.Minutes);
  const std::string& storedAction = records.actionRule.Name;
  const bool knownAction =
      std::find(IdleActionNames.begin(), IdleActionNames.end(), storedAction) != IdleActionNames.end();
  // A user's choice from a machine that could hibernate stays what it was.
  if (knownAction && IndexOf(form.actionNames, storedAction) < 0) form.actionNames.push_back(storedAction);
  // Searched only after the stored action may have been added to the list, so that an action not
  // offered here is still selected.
  if (const int index = IndexOf(form.actionNames, storedAction); index >= 0) form.actionIndex = index;

  // The idle rules come from the stored records, not from the form's selections.
  AppliedSettings applied = AppliedFrom(std::move(form), records, program.folder);
  applied.message = autoStart.message;
  return applied;
}

AppliedSettings SaveSettings(const SettingsForm& form, const ProgramLocation& program, SettingsSeams seams) {
  SettingsRecords records;
  // Filled by position: the order must follow the members of GeneralSettings, and a swap of such
  // flags would compile unnoticed.
  records.general = GeneralSettings{form.topMost, form.autoStart, form.closeToTray};
  // Must come before the file is written, since the value stored depends on how this turns out.
  const AutoStartShown autoStart = Apply(records.general, program, seams);
  // The file keeps what is in effect, so it never claims an autostart that is not there.
  records.general.AutoStart = autoStart.checked;
  SettingsForm shown = form;
  shown.autoStart = autoStart.checked;
  // The minutes are parsed from the text typed, while the form handed back keeps that text as it
  // was.
  records.saverRule = IdleRule{form.saverEnabled, MinutesFromText(form.saverMinutes), form.SaverName()};
  records.actionRule = IdleRule{form.actionEnabled, MinutesFromText(form.actionMinutes), form.ActionName()};

  GbkCodec codec;
  const bool written = ReplaceFileContents(SettingsFilePath(program.folder), SerializeSettingsFile(records, codec));
  AppliedSettings applied = AppliedFrom(std::move(shown), records, program.folder);
  applied.message = autoStart.message;
  // The settings are in effect even when this is false; the caller learns here that they were not
  // stored.
  applied.fileWritten = written;
  return applied;
}

}  // namespace kestrune
