/*
 * Drives a task table through appends, cell writes and removals while a recording view notes each
 * notification as a short string, then compares the whole list in order. Row 0 holds the headings,
 * so tasks start at row 1, and a change that is refused or alters nothing must leave no note.
 */
#include "core/task_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrune {
namespace {

struct RecordingView : TaskTableView {
  void RowAppended(int row) override { events.push_back("append " + std::to_string(row)); }
  void CellChanged(int row, int column) override {
    events.push_back("cell " + std::to_string(row) + "," + std::to_string(column));
  }
  void RowRemoved(int row) override { events.push_back("remove " + std::to_string(row)); }
  std::vector<std::string> events;
};

TEST(TaskTable, TheGridHearsOfEveryRealChange) {
  TaskTable table;
  RecordingView view;
  table.SetView(&view);
  EXPECT_EQ(table.Cell(0, 5), "剩余时间");
  table.AppendTask({"按星期", "星期一", "星期五", "22:30:00", "关机"});
  table.AppendTask({"按星期", "星期六", "星期日", "9:00:00", "待机"});
  table.SetCell(2, StatusColumn, "现在不在时间范围内");
  table.SetCell(2, StatusColumn, "现在不在时间范围内");
  // Neither the heading row nor row 9, past the end, takes a write.
  table.SetCell(0, 0, "x");
  table.SetCell(9, StatusColumn, "x");
  table.RemoveRow(0);
  table.RemoveRow(1);
  EXPECT_EQ(table.Cell(1, 1), "星期六") << "the rows below move up";
  EXPECT_EQ(table.Cell(1, StatusColumn), "现在不在时间范围内");
  table.AppendTask({});
  // Rows go from the last one up, which the final notes "remove 2", "remove 1" pin down.
  table.RemoveAllTasks();
  EXPECT_EQ(table.RowCount(), 1);
  EXPECT_EQ(table.Cell(0, 0), "执行格式");
  EXPECT_EQ(view.events, (std::vector<std::string>{"append 1", "append 2", "cell 2,5", "remove 1", "append 2",
                                                   "remove 2", "remove 1"}));
}

}  // namespace
}  // namespace kestrune
