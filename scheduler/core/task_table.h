#pragma once
// The task list as the main window shows it: row 0 is the header, task k is row k;
// columns 0..4 are the task's stored texts and column 5 the status text the tick writes.
// This table is the master copy of the list; the window's grid mirrors it through
// TaskTableView.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "task_record.h"
#include "task_times.h"

namespace kestrune {

inline constexpr int TaskColumnCount = 6;
inline constexpr int StatusColumn = 5;

inline constexpr std::array<std::string_view, TaskColumnCount> TaskTableHeaders = {"执行格式", "从时间1",  "到时间2",
                                                                                   "执行时间", "执行命令", "剩余时间"};
inline constexpr std::array<int, TaskColumnCount> TaskColumnWidthsTwips = {1000, 1500, 1500, 1500, 1000, 2300};

// What the window's grid does to follow the table.
class TaskTableView {
 public:
  virtual ~TaskTableView() = default;
  virtual void RowAppended(int row) = 0;
  virtual void CellChanged(int row, int column) = 0;
  virtual void RowRemoved(int row) = 0;
};

class TaskTable {
 public:
  // The view (may be null) must outlive the table or be reset first.
  void SetView(TaskTableView* view) { view_ = view; }

  // Rows including the header row.
  int RowCount() const { return static_cast<int>(tasks_.size()) + 1; }
  int TaskCount() const { return static_cast<int>(tasks_.size()); }

  // Row 0 gives the header texts. Out-of-range cells read as empty.
  std::string_view Cell(int row, int column) const;
  // Writes a cell of a task row; the view hears only of real changes.
  void SetCell(int row, int column, std::string_view text);

  // Task row k (1-based).
  const TaskRecord& Task(int row) const { return tasks_[static_cast<std::size_t>(row - 1)].task; }
  // The times of task row k (1-based), read from its texts when first asked for and again
  // after a text changes.
  const TaskTimes& Times(int row) const;

  // Appends a row with the five stored cells and an empty status; returns its index.
  int AppendTask(TaskRecord task);
  // The same, the five cells written in place by fill(TaskRecord&), which gets them empty: a
  // long list is read straight into its rows.
  template <typename Fill>
  int AppendTaskFilled(Fill fill) {
    fill(tasks_.emplace_back().task);
    return Appended();
  }
  // Makes room for this many more task rows.
  void Reserve(std::size_t moreTasks) { tasks_.reserve(tasks_.size() + moreTasks); }
  // Removes task row k; the rows below move up. Header and out-of-range rows are ignored.
  void RemoveRow(int row);
  // Removes the task rows from the last one up to row 1.
  void RemoveAllTasks();

 private:
  struct Row {
    TaskRecord task;
    std::string status;
    mutable std::optional<TaskTimes> times;  // of `task`; empty until asked for
  };
  // Tells the view of the last row; returns its index.
  int Appended();

  std::vector<Row> tasks_;
  TaskTableView* view_ = nullptr;
};

}  // namespace kestrune
