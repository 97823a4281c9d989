/*
 * Holds the pending runs and the called-off days in two lists, matching entries by day and by the
 * task's full contents. Postponed runs and cancellations go to the keeper as one complete list
 * after a change, while runs merely planned are left out of it. Plan does not consult the
 * cancelled days, so a caller has to ask Cancelled first.
 */
#include "task_runs.h"

#include <algorithm>

#include "date_text.h"

namespace kestrune {

void TaskRuns::Restore(const std::vector<KeptRun>& kept, std::int64_t today) {
  bool dropped = false;
  for (const KeptRun& run : kept) {
    if (run.cancelled) {
      if (run.day == today) {
        cancelled_.push_back(run);
      } else {
        dropped = true;
      }
      continue;
    }
    // The limit is today's midnight, not the present time: a run due yesterday at 23:59 goes, one
    // due today at 00:05 stays even if its day was yesterday.
    if (run.due < LocalSeconds(today, TimeOfDay{})) {
      dropped = true;
      continue;
    }
    Run restored{nextId_++, run.task, run.day, PlannedRun{}, false};
    PostponeRun(restored.plan, run.due);
    runs_.push_back(std::move(restored));
  }
  if (dropped) Keep();
}

bool TaskRuns::Cancelled(const TaskRecord& task, std::int64_t day) const {
  return std::any_of(cancelled_.begin(), cancelled_.end(),
                     [&](const KeptRun& run) { return run.day == day && run.task == task; });
}

// A postponed run keeps its original day, so planning that day again finds it and adds no second
// run at the old time.
void TaskRuns::Plan(const TaskRecord& task, std::int64_t day, std::int64_t due) {
  for (const Run& run : runs_) {
    if (run.day == day && run.task == task) return;
  }
  Run planned{nextId_++, task, day, PlannedRun{}, false};
  planned.plan.due = due;
  runs_.push_back(std::move(planned));
}

// The pointer leads into the vector and holds just until a run is added or erased.
TaskRuns::Run* TaskRuns::Find(int id) {
  for (Run& run : runs_) {
    if (run.id == id) return &run;
  }
  return nullptr;
}

void TaskRuns::Remove(int id) {
  const auto found = std::find_if(runs_.begin(), runs_.end(), [id](const Run& run) { return run.id == id; });
  if (found == runs_.end()) return;
  // Read before the erase, which invalidates the iterator.
  const bool kept = found->plan.postponed;
  runs_.erase(found);
  if (kept) Keep();
}

void TaskRuns::Postpone(int id, std::int64_t due) {
  Run* run = Find(id);
  if (!run) return;
  PostponeRun(run->plan, due);
  Keep();
}

void TaskRuns::Cancel(int id) {
  Run* run = Find(id);
  if (!run) return;
  cancelled_.push_back(KeptRun{run->task, run->day, true, 0});
  runs_.erase(runs_.begin() + (run - runs_.data()));
  Keep();
}

void TaskRuns::ForgetTasksNotIn(const std::vector<const TaskRecord*>& tasks) {
  // Compared by contents, so a task whose text was edited counts as gone too.
  const auto gone = [&](const TaskRecord& task) {
    return std::none_of(tasks.begin(), tasks.end(), [&](const TaskRecord* kept) { return *kept == task; });
  };
  const std::size_t before = runs_.size() + cancelled_.size();
  std::erase_if(runs_, [&](const Run& run) { return gone(run.task); });
  std::erase_if(cancelled_, [&](const KeptRun& run) { return gone(run.task); });
  if (runs_.size() + cancelled_.size() != before) Keep();
}

std::vector<KeptRun> TaskRuns::Kept() const {
  std::vector<KeptRun> kept = cancelled_;
  for (const Run& run : runs_) {
    if (run.plan.postponed) kept.push_back(KeptRun{run.task, run.day, false, run.plan.due});
  }
  return kept;
}

void TaskRuns::Keep() const {
  if (keeper_) keeper_(Kept());
}

}  // namespace kestrune
