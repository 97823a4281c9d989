// A real child process saving over an existing file is killed just before each step of the
// replacement in turn, and once after the save returned. After every kill the file must be
// the old one or the new one byte for byte (old up to the rename, new from then on), the
// next start must load it, and the next save must work and leave no temporary file behind.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/file_store.h"
#include "core/gbk_text.h"
#include "core/settings.h"
#include "core/settings_file.h"
#include "core/task_file.h"
#include "replace_step_hook.h"
#include "test_support.h"

namespace kestrune {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::vector<ReplaceStep> seenSteps;
std::size_t killBeforeStep = 0;

StepFault RecordStep(ReplaceStep step) {
  seenSteps.push_back(step);
  return StepFault::None;
}

StepFault KillAtChosenStep(ReplaceStep step) {
  seenSteps.push_back(step);
  if (seenSteps.size() - 1 == killBeforeStep) ::raise(SIGKILL);
  return StepFault::None;
}

// The steps one save makes, counted in this process.
std::vector<ReplaceStep> StepsOf(const std::function<void()>& save) {
  seenSteps.clear();
  testing::ScopedReplaceStepHook hook(RecordStep);
  save();
  return seenSteps;
}

// Runs the save in a child killed before step `step` (after the save when there is no such step).
void SaveAndKill(const std::function<void()>& save, std::size_t step) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    seenSteps.clear();
    killBeforeStep = step;
    SetReplaceStepHook(KillAtChosenStep);
    save();
    ::raise(SIGKILL);
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
}

std::filesystem::path Temporary(const std::filesystem::path& file) {
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  return temporary;
}

struct KillCase {
  std::function<void(const std::filesystem::path&folder)> saveOld, saveNew;
  std::function<std::filesystem::path(const std::filesystem::path& folder)> file;
  // Loads the file as the next start would, and checks it holds the old or the new contents.
  std::function<void(const std::filesystem::path& folder, bool expectNew)> checkLoad;
  // The next change after the start: a save that must succeed.
  std::function<bool(const std::filesystem::path& folder)> saveNext;
};

void KillAtEveryStep(const KillCase& c, std::size_t minimumWrites) {
  Bytes oldBytes, newBytes;
  std::vector<ReplaceStep> steps;
  {
    testing::TempFolder folder;
    c.saveOld(folder.path());
    oldBytes = *ReadFileBytes(c.file(folder.path()));
    steps = StepsOf([&] { c.saveNew(folder.path()); });
    newBytes = *ReadFileBytes(c.file(folder.path()));
  }
  ASSERT_NE(oldBytes, newBytes);
  ASSERT_GE(std::count(steps.begin(), steps.end(), ReplaceStep::Write), static_cast<std::ptrdiff_t>(minimumWrites));
  const auto rename = std::find(steps.begin(), steps.end(), ReplaceStep::Rename) - steps.begin();

  for (std::size_t step = 0; step <= steps.size(); ++step) {
    SCOPED_TRACE("killed before step " + std::to_string(step) + " of " + std::to_string(steps.size()));
    testing::TempFolder folder;
    const auto file = c.file(folder.path());
    c.saveOld(folder.path());
    SaveAndKill([&] { c.saveNew(folder.path()); }, step);

    const bool renamed = static_cast<std::ptrdiff_t>(step) > rename;
    EXPECT_EQ(ReadFileBytes(file), renamed ? newBytes : oldBytes);
    // Killed between creating and renaming it, the temporary file stays behind.
    EXPECT_EQ(std::filesystem::exists(Temporary(file)), step > 0 && !renamed);

    c.checkLoad(folder.path(), renamed);
    EXPECT_TRUE(c.saveNext(folder.path()));
    EXPECT_FALSE(std::filesystem::exists(Temporary(file))) << "a stale temporary file survived the next save";
    c.checkLoad(folder.path(), true);
  }
}

TaskTable Tasks(int count) {
  TaskTable table;
  for (int k = 0; k < count; ++k) {
    table.AppendTask(TaskRecord{"按时间", "2026-01-01", "2027-12-31", std::to_string(k % 24) + ":00:00", "关机"});
  }
  return table;
}

TEST(SaveKill, ATaskFileKilledAtEveryStepIsTheOldOrTheNewOne) {
  const TaskTable oldTable = Tasks(10);
  const TaskTable newTable = Tasks(3000);
  KillCase c;
  c.file = [](const std::filesystem::path& folder) { return TaskFilePath(folder); };
  c.saveOld = [&](const std::filesystem::path& folder) { ASSERT_TRUE(SaveTasks(TaskFilePath(folder), oldTable, 0)); };
  c.saveNew = [&](const std::filesystem::path& folder) { SaveTasks(TaskFilePath(folder), newTable, 1); };
  c.checkLoad = [&](const std::filesystem::path& folder, bool expectNew) {
    TaskTable loaded;
    std::int16_t flag = -1;
    GetTasks(TaskFilePath(folder), loaded, flag);
    const TaskTable& expected = expectNew ? newTable : oldTable;
    ASSERT_EQ(loaded.TaskCount(), expected.TaskCount());
    EXPECT_EQ(flag, expectNew ? 1 : 0);
    for (int row = 1; row <= loaded.TaskCount(); row += 97) EXPECT_EQ(loaded.Task(row), expected.Task(row));
  };
  c.saveNext = [&](const std::filesystem::path& folder) { return SaveTasks(TaskFilePath(folder), newTable, 1); };
  // 3000 records of 128 bytes: several pieces, so kills fall between writes too.
  KillAtEveryStep(c, 5);
}

TEST(SaveKill, ASettingsFileKilledAtEveryStepIsTheOldOrTheNewOne) {
  ::testing::NiceMock<testing::MockRegistry> registry;
  ::testing::NiceMock<testing::MockWindowOrder> windows;
  const auto program = [](const std::filesystem::path& folder) { return ProgramLocation{folder, "kestrune"}; };
  const auto form = [](std::int16_t closeToTray, const std::string& minutes) {
    SettingsForm f;
    f.closeToTray = closeToTray;
    f.actionEnabled = 1;
    f.actionNames = {"关机", "待机"};
    f.actionIndex = 0;
    f.actionMinutes = minutes;
    return f;
  };
  const SettingsForm oldForm = form(0, "30");
  const SettingsForm newForm = form(1, "45");
  KillCase c;
  c.file = [](const std::filesystem::path& folder) { return SettingsFilePath(folder); };
  c.saveOld = [&](const std::filesystem::path& folder) {
    ASSERT_TRUE(SaveSettings(oldForm, program(folder), {registry, windows}).fileWritten);
  };
  c.saveNew = [&](const std::filesystem::path& folder) { SaveSettings(newForm, program(folder), {registry, windows}); };
  c.checkLoad = [&](const std::filesystem::path& folder, bool expectNew) {
    const AppliedSettings loaded = LoadAndApplySettings(program(folder), {registry, windows});
    EXPECT_EQ(loaded.closeToTray, expectNew ? 1 : 0);
    EXPECT_EQ(loaded.form.actionMinutes, expectNew ? "45" : "30");
    EXPECT_EQ(loaded.idle.actionName, "关机");
  };
  c.saveNext = [&](const std::filesystem::path& folder) {
    return SaveSettings(newForm, program(folder), {registry, windows}).fileWritten;
  };
  KillAtEveryStep(c, 1);
}

}  // namespace
}  // namespace kestrune
