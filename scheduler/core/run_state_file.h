#pragma once
// What the user decided about today's task runs (推迟, 取消本次), kept in a small file beside
// the task file so that a restart of the program on the same day keeps it. The task file
// itself is left as it is.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "task_record.h"

namespace kestrune {

struct KeptRun {
  TaskRecord task;         // the run's task, all five texts
  std::int64_t day = 0;    // the day whose run it is (DayNumber)
  bool cancelled = false;  // 取消本次: the task does not run again that day
  std::int64_t due = 0;    // 推迟: the new time, in local seconds (not used when cancelled)

  bool operator==(const KeptRun&) const = default;
};

// program folder + "\date\runs.dat"
std::filesystem::path RunStatePath(const std::filesystem::path& programFolder);

// One line per run, UTF-8; texts are written as hex so no byte of a task can break a line.
std::vector<std::uint8_t> EncodeKeptRuns(const std::vector<KeptRun>& runs);
// Lines that do not read are skipped: a damaged file loses only what it lost.
std::vector<KeptRun> DecodeKeptRuns(const std::vector<std::uint8_t>& bytes);

// An empty list removes the file. False when it could not be written.
bool SaveKeptRuns(const std::filesystem::path& file, const std::vector<KeptRun>& runs);
std::vector<KeptRun> LoadKeptRuns(const std::filesystem::path& file);

}  // namespace kestrune
