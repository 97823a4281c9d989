#include "task_table.h"

namespace kestrune {
namespace {

// One accessor for both the reading and the writing side.
template <typename Record, typename Text>
Text* CellOf(Record& task, Text& status, int column) {
  switch (column) {
    case 0:
      return &task.Mode;
    case 1:
      return &task.From;
    case 2:
      return &task.To;
    case 3:
      return &task.At;
    case 4:
      return &task.Action;
    case StatusColumn:
      return &status;
    default:
      return nullptr;
  }
}

}  // namespace

std::string_view TaskTable::Cell(int row, int column) const {
  if (column < 0 || column >= TaskColumnCount || row < 0 || row >= RowCount()) return {};
  if (row == 0) return TaskTableHeaders[static_cast<std::size_t>(column)];
  const Row& cells = tasks_[static_cast<std::size_t>(row - 1)];
  return *CellOf(cells.task, cells.status, column);
}

void TaskTable::SetCell(int row, int column, std::string_view text) {
  if (row < 1 || row >= RowCount()) return;
  Row& cells = tasks_[static_cast<std::size_t>(row - 1)];
  std::string* cell = CellOf(cells.task, cells.status, column);
  if (cell == nullptr || *cell == text) return;
  cell->assign(text);
  if (column != StatusColumn) cells.times.reset();
  if (view_ != nullptr) view_->CellChanged(row, column);
}

const TaskTimes& TaskTable::Times(int row) const {
  const Row& cells = tasks_[static_cast<std::size_t>(row - 1)];
  if (!cells.times) cells.times = ReadTaskTimes(cells.task);
  return *cells.times;
}

int TaskTable::AppendTask(TaskRecord task) {
  tasks_.emplace_back().task = std::move(task);
  return Appended();
}

int TaskTable::Appended() {
  const int row = RowCount() - 1;
  if (view_ != nullptr) view_->RowAppended(row);
  return row;
}

void TaskTable::RemoveRow(int row) {
  if (row < 1 || row >= RowCount()) return;
  tasks_.erase(tasks_.begin() + (row - 1));
  if (view_ != nullptr) view_->RowRemoved(row);
}

void TaskTable::RemoveAllTasks() {
  for (int row = RowCount() - 1; row >= 1; --row) RemoveRow(row);
}

}  // namespace kestrune
