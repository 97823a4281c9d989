/*
 * Shows the task table in an owner-data list view: the control is given only a row count, and its
 * LVN_GETDISPINFO notifications fetch each text from the table when a row is drawn. Create comes
 * before Show, which ties table and view together and sends the first count to hwnd_. Added and
 * removed rows refresh the count at once, while changed cells only set a flag that FlushChanges
 * turns into one repaint.
 */
#include "task_list_view.h"

#include <commctrl.h>

#include <string>

#include "form.h"

namespace kestrune::win32 {

void TaskListView::Create(HWND parent, int id, const RECT& bounds, HFONT font, int dpi) {
  hwnd_ = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                          WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA |
                              LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                          bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  ListView_SetExtendedListViewStyle(hwnd_, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER);
  for (int column = 0; column < TaskColumnCount; ++column) {
    std::wstring header = Wide(TaskTableHeaders[static_cast<std::size_t>(column)]);
    LVCOLUMNW lvc{};
    lvc.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    lvc.pszText = header.data();
    lvc.cx = PixelsAt(TaskColumnWidthsTwips[static_cast<std::size_t>(column)], dpi);
    lvc.iSubItem = column;
    ListView_InsertColumn(hwnd_, column, &lvc);
  }
}

void TaskListView::SetColumnWidths(int dpi) {
  for (int column = 0; column < TaskColumnCount; ++column) {
    ListView_SetColumnWidth(hwnd_, column, PixelsAt(TaskColumnWidthsTwips[static_cast<std::size_t>(column)], dpi));
  }
}

void TaskListView::Show(TaskTable& table) {
  table_ = &table;
  table.SetView(this);
  UpdateCount();
}

int TaskListView::SelectedRow() const {
  // The search starts at -1, before the first item. Item 0 gives row 1, and the result for no
  // selection, -1, gives row 0.
  const int item = ListView_GetNextItem(hwnd_, -1, LVNI_SELECTED);
  return item < 0 ? 0 : item + 1;
}

bool TaskListView::OnNotify(const NMHDR& header, LRESULT& result) {
  if (header.hwndFrom != hwnd_ || header.code != LVN_GETDISPINFOW || !table_) return false;
  auto& info = reinterpret_cast<NMLVDISPINFOW&>(const_cast<NMHDR&>(header));
  if ((info.item.mask & LVIF_TEXT) && info.item.pszText && info.item.cchTextMax > 0) {
    // Items count from 0 and task rows from 1, so item 4 reads row 5.
    const std::wstring text = Wide(table_->Cell(info.item.iItem + 1, info.item.iSubItem));
    // Copies at most cchTextMax - 1 characters and adds the terminator, so a long text is cut to
    // the control's buffer.
    lstrcpynW(info.item.pszText, text.c_str(), info.item.cchTextMax);
  }
  result = 0;
  return true;
}

void TaskListView::FlushChanges() {
  if (!dirty_) return;
  dirty_ = false;
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void TaskListView::UpdateCount() {
  // LVSICF_NOSCROLL keeps the scroll position when the count changes.
  ListView_SetItemCountEx(hwnd_, table_ ? table_->TaskCount() : 0, LVSICF_NOSCROLL);
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void TaskListView::RowAppended(int) { UpdateCount(); }

// A tick may change every row; asking the list which rows it shows would cost more than
// the one repaint of the visible rows that follows the tick.
void TaskListView::CellChanged(int, int) { dirty_ = true; }

void TaskListView::RowRemoved(int) { UpdateCount(); }

}  // namespace kestrune::win32
