#pragma once
// The task table MG: a report-style list view that shows the core's TaskTable. The list is
// virtual (the view asks for the texts of the rows it draws), so 32767 tasks cost nothing
// until they are seen. Row 0 of the table is the list's header; task row k is item k - 1.
#include <windows.h>

#include "core/task_table.h"

namespace kestrune::win32 {

class TaskListView : public TaskTableView {
 public:
  // Creates the list at a position in pixels and writes the headers and column widths.
  void Create(HWND parent, int id, const RECT& bounds, HFONT font, int dpi);
  // The columns' widths in twips at a new DPI.
  void SetColumnWidths(int dpi);
  // Follows the table from now on; the rows it already holds are shown at once.
  void Show(TaskTable& table);

  HWND hwnd() const { return hwnd_; }
  // The selected row of the table: 0 (the header) when no task is selected.
  int SelectedRow() const;

  // The parent's WM_NOTIFY for this list; true when handled.
  bool OnNotify(const NMHDR& header, LRESULT& result);
  // Repaints once after a tick instead of once per changed cell.
  void FlushChanges();

  void RowAppended(int row) override;
  void CellChanged(int row, int column) override;
  void RowRemoved(int row) override;

 private:
  void UpdateCount();

  HWND hwnd_ = nullptr;
  TaskTable* table_ = nullptr;
  bool dirty_ = false;
};

}  // namespace kestrune::win32
