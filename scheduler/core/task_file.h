#pragma once
// The task file "date\task.tsk": record 1 the force flag (16 bits), record 2 the task
// count (32 bits), then one record per task with its five texts.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "task_record.h"
#include "task_table.h"

namespace kestrune {

class GbkCodec;

// The count record has always been written with 32 bits, so reading all 32 is safe with
// every file ever written, and a list longer than 32767 tasks survives a restart.
// Records missing at the end of a damaged file load as empty tasks, but only up to this
// many rows in all, so that a damaged count cannot make the program allocate without bound.
inline constexpr std::int32_t MaxPaddedTaskCount = 32767;

struct TaskFileContents {
  // Set only when the stored flag is a value the check box takes (0 or 1).
  std::optional<std::int16_t> forceFlag;
  std::vector<TaskRecord> tasks;
};

std::filesystem::path TaskFilePath(const std::filesystem::path& programFolder);

// Never fails: what can be read is kept, what cannot is left empty.
TaskFileContents ParseTaskFile(std::span<const std::uint8_t> file, GbkCodec& codec);

// The same, handing each task to addTask as it is read; returns the flag. taskCount is
// told the number of tasks first, so the receiver can make room for them.
std::optional<std::int16_t> ParseTaskFile(std::span<const std::uint8_t> file, GbkCodec& codec,
                                          const std::function<void(std::size_t taskCount)>& taskCount,
                                          const std::function<void(TaskRecord&& task)>& addTask);
std::vector<std::uint8_t> SerializeTaskFile(std::int16_t forceFlag, std::span<const TaskRecord> tasks, GbkCodec& codec);

// Appends the file's tasks to the table and sets forceFlag (the main window's
// "强制执行" box) when the file holds an acceptable value. A missing file changes nothing.
void GetTasks(const std::filesystem::path& taskFile, TaskTable& table, std::int16_t& forceFlag);

// Writes the table's tasks with the force flag; an empty table leaves no file (and the
// flag is not kept). False when the file could not be written; the previous file then
// stays as it was.
bool SaveTasks(const std::filesystem::path& taskFile, const TaskTable& table, std::int16_t forceFlag);

}  // namespace kestrune
