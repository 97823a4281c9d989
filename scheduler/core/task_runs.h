#pragma once
// The task list's runs: each task's run of the day from a minute before its time, the runs
// the user moved (推迟) and the days the user called off (取消本次). What the user decided
// is handed to a keeper (the small state file) whenever it changes.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "planned_run.h"
#include "run_state_file.h"
#include "task_record.h"

namespace kestrune {

inline constexpr std::string_view CancelledText = "本次已取消";

class TaskRuns {
 public:
  struct Run {
    int id = 0;
    TaskRecord task;
    std::int64_t day = 0;  // the day whose run it is
    PlannedRun plan;
    bool stepped = false;  // already handled in this tick
  };
  using Keeper = std::function<void(const std::vector<KeptRun>&)>;

  void SetKeeper(Keeper keeper) { keeper_ = std::move(keeper); }

  // What was kept from an earlier start. Cancellations of other days and moved runs whose new
  // time lies before today are dropped; a moved run that fell due meanwhile runs after its
  // minute of warning.
  void Restore(const std::vector<KeptRun>& kept, std::int64_t today);

  bool Cancelled(const TaskRecord& task, std::int64_t day) const;
  // The task's run of that day, planned for `due` when there is none yet.
  void Plan(const TaskRecord& task, std::int64_t day, std::int64_t due);

  std::vector<Run>& Runs() { return runs_; }
  Run* Find(int id);
  // The run ran or is dropped.
  void Remove(int id);

  // The user's choices from the warning.
  void Postpone(int id, std::int64_t due);
  void Cancel(int id);
  // Runs of tasks the user deleted from the list go with them.
  void ForgetTasksNotIn(const std::vector<const TaskRecord*>& tasks);

  std::vector<KeptRun> Kept() const;

 private:
  void Keep() const;

  std::vector<Run> runs_;
  std::vector<KeptRun> cancelled_;
  int nextId_ = 1;
  Keeper keeper_;
};

}  // namespace kestrune
