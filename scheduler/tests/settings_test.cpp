/*
 * Drives loading and saving of the settings through a real temporary folder, with the registry and
 * the window order replaced by test doubles. A load turns the stored records into the form to show
 * and the idle configuration to run, and applies the switches on the way; a save does the same
 * from an edited form and writes the file. Several tests therefore load first to get a filled
 * form, change fields, save, and load again. Mocks serve where the calls themselves matter, an
 * in-memory registry where a value has to outlive one call.
 */
#include "core/settings.h"

#include <gtest/gtest.h>

#include "core/file_store.h"
#include "core/gbk_text.h"
#include "test_support.h"

namespace kestrune {
namespace {

using ::testing::_;
using ::testing::InSequence;
using ::testing::NiceMock;
using ::testing::StrictMock;
using ::testing::UnorderedElementsAre;

// ASSERT_TRUE returns from the function it stands in, which a constructor does not allow; in this
// helper it ends just the one call, and the fixture goes on with the failure recorded.
void Touch(const std::filesystem::path& file) { ASSERT_TRUE(ReplaceFileContents(file, {})); }

// Fills the saver folder with three entries that count as savers and three that do not, so an
// index of 2 means the last saver in the tests below. The mocks are nice ones: a call without an
// expectation passes quietly, and a test states just the calls it cares about.
class Settings : public ::testing::Test {
 protected:
  Settings() {
    program_.folder = folder_.path();
    program_.exeName = "kestrune";
    Touch(SaverFolder(program_.folder) / "rain.scr");
    // The upper-case extension checks that matching ignores case; the listed name must come back
    // without it.
    Touch(SaverFolder(program_.folder) / u8"烟花.SCR");
    Touch(SaverFolder(program_.folder) / ".hidden.scr");
    Touch(SaverFolder(program_.folder) / "notes.txt");
    // A bare "scr" has no extension at all, and the folder below has the right one but is not a
    // file; both must stay out of the list.
    Touch(SaverFolder(program_.folder) / "scr");
    std::filesystem::create_directories(SaverFolder(program_.folder) / "folder.scr");
  }

  // Leaves hibernation at its default; the test whose result depends on it builds its own seams.
  SettingsSeams Seams() { return {registry_, windows_}; }

  testing::TempFolder folder_;
  ProgramLocation program_;
  NiceMock<testing::MockRegistry> registry_;
  NiceMock<testing::MockWindowOrder> windows_;
};

// The comparison ignores order because a directory walk promises none. A folder that does not
// exist gives an empty list instead of an error.
TEST_F(Settings, ListsTheSaverFiles) {
  EXPECT_THAT(ListSavers(SaverFolder(program_.folder), "scr"), UnorderedElementsAre("rain", "烟花", ".hidden"));
  EXPECT_TRUE(ListSavers(folder_.path() / "missing", "scr").empty());
}

TEST_F(Settings, FirstLoadCreatesAnEmptyFileAndSwitchesEverythingOff) {
  // Autostart may sit under either root, so switching it off has to clear both, even when nothing
  // was ever set.
  EXPECT_CALL(registry_, DeleteValue(RegistryRoot::LocalMachine, AutoStartKey, "MySoftware"));
  EXPECT_CALL(registry_, DeleteValue(RegistryRoot::CurrentUser, AutoStartKey, "MySoftware"));
  EXPECT_CALL(registry_, SetString).Times(0);
  EXPECT_CALL(windows_, SetTopMost(_, false)).Times(4);
  const AppliedSettings applied = LoadAndApplySettings(program_, Seams());

  EXPECT_EQ(ReadFileBytes(SettingsFilePath(program_.folder)), std::vector<std::uint8_t>{});
  const SettingsForm& form = applied.form;
  EXPECT_EQ(form.saverNames.size(), 3u);
  EXPECT_EQ(form.saverIndex, 2) << "the last saver stays selected";
  // The form has to show some entry and falls back to the first, while the idle configuration
  // below keeps the empty name that was stored.
  EXPECT_EQ(form.ActionName(), "待机");
  EXPECT_EQ(form.saverMinutes, "0");
  EXPECT_EQ(form.actionMinutes, "0");
  EXPECT_EQ(applied.closeToTray, 0);
  EXPECT_FALSE(applied.startIdleWatch);
  // An empty saver name still counts as plain, so the path is built from nothing plus the
  // extension.
  EXPECT_EQ(applied.idle.saverPath, SaverFolder(program_.folder) / ".scr");
  EXPECT_EQ(applied.idle.actionName, "");
}

TEST_F(Settings, SavedSettingsComeBackAndApply) {
  SettingsForm form = LoadAndApplySettings(program_, Seams()).form;
  form.topMost = 1;
  form.autoStart = 1;
  form.closeToTray = 1;
  form.saverEnabled = 1;
  form.saverIndex = 0;
  // The minutes are free text: leading blanks and trailing letters are dropped, giving 12, and the
  // fourteen nines below stop at 2147483647, the largest 32-bit signed value.
  form.saverMinutes = " 12abc";
  form.actionEnabled = 1;
  form.actionIndex = 1;
  form.actionMinutes = "99999999999999";
  // Which saver has index 0 depends on the directory order, so the name is taken from the form and
  // not written into the test.
  const std::string saver = form.SaverName();

  // Two calls are expected because both the save and the load after it apply autostart.
  EXPECT_CALL(registry_, SetString(RegistryRoot::LocalMachine, AutoStartKey, "MySoftware",
                                   "\"" + Utf8FromPath(program_.folder) + "\\kestrune.exe\""))
      .Times(2);
  {
    // The sequence pins the order in which the windows are raised as well as the fact that each
    // one is.
    InSequence order;
    for (auto window :
         {SchedulerWindow::Main, SchedulerWindow::Settings, SchedulerWindow::AddTask, SchedulerWindow::Warning}) {
      EXPECT_CALL(windows_, SetTopMost(window, true));
    }
  }
  const AppliedSettings saved = SaveSettings(form, program_, Seams());
  EXPECT_TRUE(saved.startIdleWatch);
  EXPECT_EQ(saved.idle,
            (IdleConfig{1, 12, SaverFolder(program_.folder) / PathFromUtf8(saver + ".scr"), 1, 2147483647, "关机"}));

  // The four expectations above are used up by the save. This newer one is matched first, so the
  // load's calls do not count as one too many there.
  EXPECT_CALL(windows_, SetTopMost(_, true)).Times(4);
  const AppliedSettings loaded = LoadAndApplySettings(program_, Seams());
  EXPECT_EQ(loaded.form.SaverName(), saver);
  EXPECT_EQ(loaded.form.ActionName(), "关机");
  EXPECT_EQ(loaded.form.saverMinutes, "12");
  EXPECT_EQ(loaded.form.actionMinutes, "2147483647");
  EXPECT_EQ(loaded.form.topMost, 1);
  EXPECT_EQ(loaded.closeToTray, 1);
  EXPECT_EQ(loaded.idle, saved.idle);
  EXPECT_TRUE(loaded.startIdleWatch);
}

// Hibernation is offered only where the machine allows it, yet a stored choice of it must not
// silently turn into another action. When it is not allowed, the stored name is added at the end
// of the list and selected; a name that is no action is not added, and saving then stores the
// first entry.
TEST_F(Settings, AStoredIdleActionOutsideTheOfferedListIsKept) {
  // name stored, whether the machine hibernates, the list then shown, the name saved again
  const struct {
    const char* stored;
    Hibernation hibernation;
    std::vector<std::string> list;
    const char* saved;
  } cases[] = {
      {"休眠", Hibernation::Allowed, {"待机", "关机", "注销", "重启", "休眠", "锁定"}, "休眠"},
      {"休眠", Hibernation::NotAllowed, {"待机", "关机", "注销", "重启", "锁定", "休眠"}, "休眠"},
      {"锁定", Hibernation::NotAllowed, {"待机", "关机", "注销", "重启", "锁定"}, "锁定"},
      // not an action at all: the first entry stays selected, as for any unlisted name
      {"睡眠", Hibernation::NotAllowed, {"待机", "关机", "注销", "重启", "锁定"}, "待机"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    GbkCodec codec;
    SettingsRecords records;
    records.actionRule = IdleRule{1, 45, c.stored};
    ASSERT_TRUE(ReplaceFileContents(SettingsFilePath(program_.folder), SerializeSettingsFile(records, codec)));
    const SettingsSeams seams{registry_, windows_, c.hibernation};
    const SettingsForm form = LoadAndApplySettings(program_, seams).form;
    EXPECT_EQ(form.actionNames, c.list);
    EXPECT_EQ(form.ActionName(), c.saved);
    EXPECT_EQ(SaveSettings(form, program_, seams).idle.actionName, c.saved);
    // The save has just rewritten the file, so this load proves that the kept name survives a full
    // round trip and not just the first reading.
    EXPECT_EQ(LoadAndApplySettings(program_, seams).form.ActionName(), c.saved);
  }
}

// The stored name becomes part of a path that is later opened, so separators, a drive colon,
// control characters and the two dot names are refused. Dots inside a longer name, as in
// "my..saver", are harmless because they do not name a parent folder.
TEST_F(Settings, AStoredSaverNameMustBeAPlainFileName) {
  const struct {
    const char* name;
    bool plain;
  } cases[] = {
      {"rain", true},         {"烟花", true},  {"", true},        {"my..saver", true}, {"..", false},   {".", false},
      {"..\\..\\cmd", false}, {"../x", false}, {"C:evil", false}, {"a\\b", false},     {"x\nA", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsPlainFileName(c.name), c.plain) << c.name;
    EXPECT_EQ(SaverPath(program_.folder, c.name).has_value(), c.plain) << c.name;
  }

  GbkCodec codec;
  SettingsRecords records;
  records.saverRule = IdleRule{1, 10, "..\\..\\Windows\\System32\\cmd"};
  ASSERT_TRUE(ReplaceFileContents(SettingsFilePath(program_.folder), SerializeSettingsFile(records, codec)));
  const AppliedSettings applied = LoadAndApplySettings(program_, Seams());
  // A refused name yields no path at all, and the form treats it like a name that is not in the
  // list, leaving the last saver selected.
  EXPECT_EQ(applied.idle.saverPath, std::nullopt);
  EXPECT_EQ(applied.form.saverIndex, 2);
}

TEST_F(Settings, TopMostTakesOnlyZeroOrOne) {
  // The strict mock fails on any call, whereas the fixture's nice one would let a wrong call pass
  // unnoticed.
  StrictMock<testing::MockWindowOrder> windows;
  SetTopMost(2, windows);
  SetTopMost(-1, windows);
}

TEST_F(Settings, AutoStartCommandIsTheQuotedProgramPath) {
  // The quotes keep the blank in the folder name from splitting the command. The root folder below
  // already ends in a backslash and must not get a second one.
  EXPECT_EQ(AutoStartCommand({"C:\\Program Files\\Kestrune", "kestrune"}),
            "\"C:\\Program Files\\Kestrune\\kestrune.exe\"");
  EXPECT_EQ(AutoStartCommand({"C:\\", "kestrune"}), "\"C:\\kestrune.exe\"");
}

// Each row gives the roots that refuse changes, the values before, and the outcome and values
// expected after. The machine root is tried first; the user's root is the fallback, and its copy
// goes once the machine value is in place. A refused root still counts as success when it already
// holds exactly the right command, but a stale path does not.
TEST_F(Settings, AutoStartGoesMachineWideWhenAllowedAndElseToTheUser) {
  constexpr auto machine = RegistryRoot::LocalMachine;
  constexpr auto user = RegistryRoot::CurrentUser;
  const std::string command = AutoStartCommand(program_);
  const std::optional<std::string> none;
  const struct {
    const char* what;
    std::vector<RegistryRoot> refused;
    std::optional<std::string> machineBefore, userBefore;
    bool on;
    AutoStartOutcome outcome;
    std::optional<std::string> machineAfter, userAfter;
  } cases[] = {
      {"administrator", {}, none, none, true, AutoStartOutcome::MachineWide, command, none},
      {"standard user", {machine}, none, none, true, AutoStartOutcome::ThisUser, none, command},
      {"standard user, set by an administrator",
       {machine},
       command,
       none,
       true,
       AutoStartOutcome::MachineWide,
       command,
       none},
      {"standard user, a stale machine value",
       {machine},
       "\"D:\\old\\kestrune.exe\"",
       none,
       true,
       AutoStartOutcome::ThisUser,
       "\"D:\\old\\kestrune.exe\"",
       command},
      {"administrator, a user copy left over", {}, none, command, true, AutoStartOutcome::MachineWide, command, none},
      {"nothing writable", {machine, user}, none, none, true, AutoStartOutcome::NotWritten, none, none},
      {"nothing writable, the user's value already there",
       {machine, user},
       none,
       command,
       true,
       AutoStartOutcome::ThisUser,
       none,
       command},
      {"standard user switches off", {machine}, none, command, false, AutoStartOutcome::Off, none, none},
      {"administrator switches off", {}, command, command, false, AutoStartOutcome::Off, none, none},
      {"standard user cannot remove the machine value",
       {machine},
       command,
       command,
       false,
       AutoStartOutcome::NotRemoved,
       command,
       none},
      {"off with nothing writable and nothing set",
       {machine, user},
       none,
       none,
       false,
       AutoStartOutcome::Off,
       none,
       none},
  };
  for (const auto& c : cases) {
    testing::MemoryRegistry registry;
    if (c.machineBefore) registry.Preset(machine, AutoStartKey, AutoStartValueName, *c.machineBefore);
    if (c.userBefore) registry.Preset(user, AutoStartKey, AutoStartValueName, *c.userBefore);
    for (RegistryRoot root : c.refused) registry.Refuse(root);
    EXPECT_EQ(SetAutoStart(c.on, program_, registry), c.outcome) << c.what;
    // The outcome alone could be right while a value was left behind, so both roots are read back.
    EXPECT_EQ(registry.GetString(machine, AutoStartKey, AutoStartValueName), c.machineAfter) << c.what;
    EXPECT_EQ(registry.GetString(user, AutoStartKey, AutoStartValueName), c.userAfter) << c.what;
  }
}

TEST_F(Settings, AStandardUserSavesAutostartForHimself) {
  // Unlike the mock, this registry keeps what is written, so the second load meets the value the
  // save left.
  testing::MemoryRegistry registry;
  registry.Refuse(RegistryRoot::LocalMachine);
  SettingsForm form = LoadAndApplySettings(program_, {registry, windows_}).form;
  form.autoStart = 1;
  const AppliedSettings saved = SaveSettings(form, program_, {registry, windows_});
  EXPECT_EQ(saved.message, std::nullopt);
  EXPECT_EQ(saved.form.autoStart, 1);
  EXPECT_EQ(registry.GetString(RegistryRoot::CurrentUser, AutoStartKey, AutoStartValueName),
            AutoStartCommand(program_));

  const AppliedSettings loaded = LoadAndApplySettings(program_, {registry, windows_});
  EXPECT_EQ(loaded.message, std::nullopt);
  EXPECT_EQ(loaded.form.autoStart, 1);
}

TEST_F(Settings, AnAutostartThatCannotBeWrittenIsToldAndShownOff) {
  testing::MemoryRegistry registry;
  registry.Refuse(RegistryRoot::LocalMachine);
  registry.Refuse(RegistryRoot::CurrentUser);
  SettingsForm form = LoadAndApplySettings(program_, {registry, windows_}).form;
  form.autoStart = 1;
  form.topMost = 1;
  const AppliedSettings saved = SaveSettings(form, program_, {registry, windows_});
  const MessageBoxContent told{std::string(AutoStartNotWrittenText), "错误", MessageIcon::Error};
  EXPECT_EQ(saved.message, told);
  // The form goes back to what is really in effect, not what was asked for.
  EXPECT_EQ(saved.form.autoStart, 0);
  EXPECT_EQ(saved.form.topMost, 1) << "the other switches are saved as chosen";

  GbkCodec codec;
  const SettingsRecords stored =
      ParseSettingsFile(ReadFileBytes(SettingsFilePath(program_.folder)).value_or(std::vector<std::uint8_t>{}), codec);
  EXPECT_EQ(stored.general.AutoStart, 0) << "the file does not claim an autostart that is not there";
  EXPECT_EQ(stored.general.TopMost, 1);

  // A file that asks for autostart (written while it was allowed) is told about at load too.
  SettingsRecords records = stored;
  records.general.AutoStart = 1;
  ASSERT_TRUE(ReplaceFileContents(SettingsFilePath(program_.folder), SerializeSettingsFile(records, codec)));
  const AppliedSettings loaded = LoadAndApplySettings(program_, {registry, windows_});
  EXPECT_EQ(loaded.message, told);
  EXPECT_EQ(loaded.form.autoStart, 0);
}

// No settings file exists yet, so the load wants autostart off and tries to delete the machine
// value. The refusal leaves it in force, and the form must show it as on.
TEST_F(Settings, AnAutostartThatCannotBeRemovedIsToldAndShownOn) {
  testing::MemoryRegistry registry;
  registry.Preset(RegistryRoot::LocalMachine, AutoStartKey, AutoStartValueName, AutoStartCommand(program_));
  registry.Refuse(RegistryRoot::LocalMachine);
  const AppliedSettings loaded = LoadAndApplySettings(program_, {registry, windows_});
  EXPECT_EQ(loaded.message, (MessageBoxContent{std::string(AutoStartNotRemovedText), "错误", MessageIcon::Error}));
  EXPECT_EQ(loaded.form.autoStart, 1);
}

TEST_F(Settings, SaversOpenThroughTheShell) {
  const auto request = SaverOpenRequest(SaverFolder(program_.folder) / "rain.scr");
  EXPECT_EQ(request, (ShellOpenRequest{"open", SaverFolder(program_.folder) / "rain.scr", "1", "1", 0}));
}

TEST_F(Settings, ASaveThatCannotWriteTheFileSaysSoAndStillApplies) {
  SettingsForm form = LoadAndApplySettings(program_, Seams()).form;
  // This first save succeeds, which ties the later failure to the folder put in the file's place.
  EXPECT_TRUE(SaveSettings(form, program_, Seams()).fileWritten);
  // A folder where the file should be: it cannot be replaced.
  std::filesystem::remove(SettingsFilePath(program_.folder));
  std::filesystem::create_directories(SettingsFilePath(program_.folder));
  form.closeToTray = 1;
  const AppliedSettings saved = SaveSettings(form, program_, Seams());
  EXPECT_FALSE(saved.fileWritten);
  EXPECT_EQ(saved.closeToTray, 1);
}

}  // namespace
}  // namespace kestrune
