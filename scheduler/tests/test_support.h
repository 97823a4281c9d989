#pragma once
// Test doubles of the scheduler's seams, and the scratch folder.
#include <gmock/gmock.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "scheduler/core/power_actions.h"
#include "scheduler/core/scheduler_effects.h"
#include "scheduler/core/settings.h"
#include "scheduler/core/task_record.h"
#include "scheduler/tests/temp_folder.h"

namespace kestrune {

inline void PrintTo(const TaskRecord& task, std::ostream* out) {
  *out << '{' << task.Mode << ", " << task.From << ", " << task.To << ", " << task.At << ", " << task.Action << '}';
}

}  // namespace kestrune

namespace kestrune::testing {

class MockEffects : public SchedulerEffects {
 public:
  MOCK_METHOD(void, SaveTasks, (), (override));
  MOCK_METHOD(void, ShowWarning, (std::string_view text, std::string_view actionName), (override));
  MOCK_METHOD(ActionEnd, RunAction, (std::string_view actionName, bool force), (override));
  MOCK_METHOD(void, StartSaver, (const std::filesystem::path& saverFile), (override));
};

class MockPower : public PowerApi {
 public:
  MOCK_METHOD(std::uintptr_t, OpenProcessToken, (std::uint32_t access), (override));
  MOCK_METHOD(std::uint64_t, LookupPrivilegeValue, (std::string_view systemName, std::string_view privilegeName),
              (override));
  MOCK_METHOD(void, AdjustTokenPrivileges, (std::uintptr_t token, std::uint64_t privilege, std::uint32_t attributes),
              (override));
  MOCK_METHOD(void, ExitWindowsEx, (std::uint32_t flags), (override));
  MOCK_METHOD(void, SetSuspendState, (bool hibernate, bool forceCritical, bool disableWakeEvent), (override));
};

class MockRegistry : public Registry {
 public:
  MOCK_METHOD(void, SetString, (RegistryRoot root, std::string_view key, std::string_view name, std::string_view value),
              (override));
  MOCK_METHOD(void, DeleteValue, (RegistryRoot root, std::string_view key, std::string_view name), (override));
};

class MockWindowOrder : public WindowOrder {
 public:
  MOCK_METHOD(void, SetTopMost, (SchedulerWindow window, bool topMost), (override));
};

}  // namespace kestrune::testing
