/*
 * Stands in for the interfaces through which the scheduler acts on the outside: its effects, the
 * power calls, the registry and the window order. The gMock classes let a test state the calls it
 * expects and what they return. Recorder and MemoryRegistry are plain fakes that keep state
 * instead, a text log and a map of values, for a test to read afterwards.
 */
#pragma once
// Test doubles of the scheduler's seams, and the scratch folder.
#include <gmock/gmock.h>

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "core/power_actions.h"
#include "core/scheduler_effects.h"
#include "core/settings.h"
#include "core/task_record.h"
#include "temp_folder.h"

namespace kestrune {

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of TaskRecord; in the testing namespace below it would not be found, and failed comparisons
// would not show the fields.
inline void PrintTo(const TaskRecord& task, std::ostream* out) {
  *out << '{' << task.Mode << ", " << task.From << ", " << task.To << ", " << task.At << ", " << task.Action << '}';
}

}  // namespace kestrune

namespace kestrune::testing {

class MockEffects : public SchedulerEffects {
 public:
  MOCK_METHOD(void, SaveTasks, (), (override));
  MOCK_METHOD(void, ShowWarning, (int secondsLeft, std::string_view actionName), (override));
  MOCK_METHOD(void, HideWarning, (), (override));
  MOCK_METHOD(ActionEnd, RunAction, (std::string_view actionName, bool force), (override));
  MOCK_METHOD(void, StartSaver, (const std::filesystem::path& saverFile), (override));
};

// Writes down what the rules ask of the window, one word each.
struct Recorder : SchedulerEffects {
  // Saving leaves no note, so a test that compares the log says nothing about saves.
  void SaveTasks() override {}
  void ShowWarning(int secondsLeft, std::string_view actionName) override {
    Note("warn " + std::to_string(secondsLeft) + " " + std::string(actionName));
  }
  void HideWarning() override { Note("hide"); }
  ActionEnd RunAction(std::string_view actionName, bool) override {
    // The force flag is dropped from the note; a test that cares about it needs MockEffects. The
    // result tells the caller that the program goes on after the action.
    Note("run " + std::string(actionName));
    return ActionEnd::ReturnToCaller;
  }
  void StartSaver(const std::filesystem::path&) override { Note("saver"); }
  // Notes are joined with "; " and no leading separator, so "hide" followed by "saver" reads
  // "hide; saver".
  void Note(const std::string& what) { said += said.empty() ? what : "; " + what; }
  // Hands over the log and empties it in one step, so the next call returns only what was noted in
  // between.
  std::string Take() { return std::exchange(said, {}); }
  std::string said;
};

class MockPower : public PowerApi {
 public:
  // Without an action set by the test, gMock returns zero or false from these methods.
  MOCK_METHOD(std::uintptr_t, OpenProcessToken, (std::uint32_t access), (override));
  MOCK_METHOD(std::uint64_t, LookupPrivilegeValue, (std::string_view systemName, std::string_view privilegeName),
              (override));
  MOCK_METHOD(void, AdjustTokenPrivileges, (std::uintptr_t token, std::uint64_t privilege, std::uint32_t attributes),
              (override));
  MOCK_METHOD(void, ExitWindowsEx, (std::uint32_t flags), (override));
  MOCK_METHOD(void, SetSuspendState, (bool hibernate, bool forceCritical, bool disableWakeEvent), (override));
  MOCK_METHOD(void, LockWorkStation, (), (override));
  MOCK_METHOD(bool, HibernationAllowed, (), (override));
};

// Every write and deletion succeeds unless a test says otherwise.
class MockRegistry : public Registry {
 public:
  MockRegistry() {
    ON_CALL(*this, SetString).WillByDefault(::testing::Return(true));
    ON_CALL(*this, DeleteValue).WillByDefault(::testing::Return(true));
  }
  MOCK_METHOD(bool, SetString, (RegistryRoot root, std::string_view key, std::string_view name, std::string_view value),
              (override));
  MOCK_METHOD(bool, DeleteValue, (RegistryRoot root, std::string_view key, std::string_view name), (override));
  // No default is set here, so gMock returns an empty optional, which reads as a missing value.
  MOCK_METHOD(std::optional<std::string>, GetString, (RegistryRoot root, std::string_view key, std::string_view name),
              (override));
};

// Values in memory; a refused root keeps its values but takes no write or deletion, as
// HKEY_LOCAL_MACHINE does for a standard user.
class MemoryRegistry : public Registry {
 public:
  void Refuse(RegistryRoot root) { refused_.insert(root); }

  bool SetString(RegistryRoot root, std::string_view key, std::string_view name, std::string_view value) override {
    if (refused_.count(root)) return false;
    values_[Where(root, key, name)] = std::string(value);
    return true;
  }
  bool DeleteValue(RegistryRoot root, std::string_view key, std::string_view name) override {
    if (refused_.count(root)) return false;
    // Erasing a value that is not there still counts as success; only a refused root gives false.
    values_.erase(Where(root, key, name));
    return true;
  }
  // Refusal is not checked here: a refused root can still be read, including what Preset put
  // there.
  std::optional<std::string> GetString(RegistryRoot root, std::string_view key, std::string_view name) override {
    const auto found = values_.find(Where(root, key, name));
    if (found == values_.end()) return std::nullopt;
    return found->second;
  }

  // Set behind the refusal's back, as an administrator did earlier.
  void Preset(RegistryRoot root, std::string_view key, std::string_view name, std::string_view value) {
    values_[Where(root, key, name)] = std::string(value);
  }

 private:
  using Location = std::tuple<RegistryRoot, std::string, std::string>;
  // The three parts together form the map key. They are copied into strings because the views need
  // not outlive the call, and they compare exactly, so a difference in case makes another value.
  static Location Where(RegistryRoot root, std::string_view key, std::string_view name) {
    return {root, std::string(key), std::string(name)};
  }
  std::set<RegistryRoot> refused_;
  std::map<Location, std::string> values_;
};

class MockWindowOrder : public WindowOrder {
 public:
  MOCK_METHOD(void, SetTopMost, (SchedulerWindow window, bool topMost), (override));
};

}  // namespace kestrune::testing
