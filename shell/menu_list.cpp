#include "menu_list.hpp"

#include <wx/toplevel.h>
#include <wx/weakref.h>

#ifdef __WXMSW__
#include <wx/listctrl.h>
#else
#include <gtk/gtk.h>
#include <wx/dataview.h>
#endif

#include <algorithm>

#include "accessibility.hpp"
#include "deferred_call.hpp"

namespace shell {

namespace {

// Runs the handler from the top-level window's queue: by then the control
// that sent the activation is no longer inside its own event handling.
void call_after_event(MenuList* menu, const std::function<void(const wxString&)>& handler,
                      const wxString& row) {
  wxWeakRef<MenuList> alive(menu);
  call_after(wxGetTopLevelParent(menu), [alive, handler, row] {
    if (alive) handler(row);
  });
}

}  // namespace

#ifdef __WXMSW__

MenuList* make_menu(wxWindow* parent, const wxString& title, const wxString& name,
                    const std::vector<wxString>& rows) {
  auto* menu = new wxListView(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
  menu->InsertColumn(0, title);
  set_accessible_name(menu, name);
  set_rows(menu, rows);
  return menu;
}

void set_rows(MenuList* menu, const std::vector<wxString>& rows) {
  menu->DeleteAllItems();
  for (std::size_t i = 0; i < rows.size(); ++i) menu->InsertItem(static_cast<long>(i), rows[i]);
  focus_first_row(menu);
}

void focus_first_row(MenuList* menu) {
  if (menu->GetItemCount() > 0) {
    menu->Focus(0);
    menu->Select(0);
  }
  menu->SetFocus();
}

void on_row_activated(MenuList* menu, std::function<void(const wxString&)> handler) {
  menu->Bind(wxEVT_LIST_ITEM_ACTIVATED, [menu, handler](wxListEvent& event) {
    const long row = event.GetIndex();
    if (row < 0 || row >= menu->GetItemCount()) return;
    call_after_event(menu, handler, menu->GetItemText(row));
  });
}

int current_row_index(const MenuList* menu) {
  const long row = menu->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
  return (row >= 0 && row < menu->GetItemCount()) ? static_cast<int>(row) : -1;
}

std::optional<wxString> current_row(MenuList* menu) {
  const int row = current_row_index(menu);
  if (row < 0) return std::nullopt;
  return menu->GetItemText(row);
}

#else

namespace {

// wxDataViewCtrl::SetCurrentItem leaves GTK's own cursor unset while the
// list is not yet on screen (a dialog's lists), and a tree view without a
// cursor ignores Enter, which then presses the default button instead of
// choosing the row. So the current row is always set as GTK's cursor too.
void put_cursor_on(MenuList* menu, int row) {
  GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
  gtk_tree_view_set_cursor(GTK_TREE_VIEW(menu->GtkGetTreeView()), path, nullptr, FALSE);
  gtk_tree_path_free(path);
}

// A typed character moves to the next row that starts with it, wrapping
// round, as a native report list does: "4" chooses four dragons, "h" Hard.
// Every printable key stops here, matched or not: GTK would otherwise open
// its search field (and lose the current row) for a key no row starts with,
// and activate the row on Space, where only Enter and a double click choose.
void jump_to_typed_row(MenuList* menu, wxKeyEvent& event) {
  const wxChar typed = event.GetUnicodeKey();
  if (typed == WXK_NONE || typed < ' ' || event.HasModifiers()) {
    event.Skip();
    return;
  }
  const int rows = menu->GetItemCount();
  const int from = current_row_index(menu);
  for (int step = 1; step <= rows; ++step) {
    const int row = (from + step) % rows;
    const wxString text = menu->GetTextValue(static_cast<unsigned>(row), 0);
    if (!text.empty() && wxTolower(text[0]) == wxTolower(typed)) {
      put_cursor_on(menu, row);
      return;
    }
  }
}

// The header stays shown and is read with the list, but the focus never
// stops on it: it is no control, and Enter there does nothing. A clickable
// header takes the focus, and wx makes it clickable again after the list is
// built, so it is made unclickable whenever that happens.
void keep_header_out_of_focus(GtkTreeViewColumn* column) {
  auto unclickable = +[](GObject* column, GParamSpec*, gpointer) {
    gtk_tree_view_column_set_clickable(GTK_TREE_VIEW_COLUMN(column), FALSE);
  };
  g_signal_connect(column, "notify::clickable", G_CALLBACK(unclickable), nullptr);
  unclickable(G_OBJECT(column), nullptr, nullptr);
}

}  // namespace

MenuList* make_menu(wxWindow* parent, const wxString& title, const wxString& name,
                    const std::vector<wxString>& rows) {
  auto* menu = new wxDataViewListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxDV_SINGLE);
  menu->AppendTextColumn(title);
  auto* tree = GTK_TREE_VIEW(menu->GtkGetTreeView());
  gtk_tree_view_set_enable_search(tree, FALSE);
  keep_header_out_of_focus(gtk_tree_view_get_column(tree, 0));
  set_accessible_name(menu, name);
  set_rows(menu, rows);
  menu->Bind(wxEVT_CHAR, [menu](wxKeyEvent& event) { jump_to_typed_row(menu, event); });
  return menu;
}

namespace {

// A data-view list asks for hardly any room of its own, so a menu would
// show a sliver of its first row; it asks instead for about what its header
// and rows need, as a report list does. (GTK knows the exact sizes only once
// the list is on screen, after the screen has been laid out.)
void fit_to_rows(MenuList* menu) {
  int width = menu->GetTextExtent(menu->GetColumn(0)->GetTitle()).x;
  for (int row = 0; row < menu->GetItemCount(); ++row)
    width = std::max(width, menu->GetTextExtent(menu->GetTextValue(row, 0)).x);
  const int line = menu->GetCharHeight() + 8;
  constexpr int padding = 24;
  menu->SetMinSize(wxSize(width + padding, line * (menu->GetItemCount() + 1) + padding / 2));
}

}  // namespace

void set_rows(MenuList* menu, const std::vector<wxString>& rows) {
  menu->DeleteAllItems();
  for (const wxString& row : rows) {
    wxVector<wxVariant> cells;
    cells.push_back(wxVariant(row));
    menu->AppendItem(cells);
  }
  fit_to_rows(menu);
  focus_first_row(menu);
}

void focus_first_row(MenuList* menu) {
  if (menu->GetItemCount() > 0) {
    menu->SetCurrentItem(menu->RowToItem(0));
    menu->SelectRow(0);
    put_cursor_on(menu, 0);
  }
  menu->SetFocus();
}

namespace {

std::optional<wxString> row_text(MenuList* menu, const wxDataViewItem& item) {
  if (!item.IsOk()) return std::nullopt;
  const int row = menu->ItemToRow(item);
  if (row < 0 || row >= menu->GetItemCount()) return std::nullopt;
  return menu->GetTextValue(static_cast<unsigned>(row), 0);
}

}  // namespace

void on_row_activated(MenuList* menu, std::function<void(const wxString&)> handler) {
  menu->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, [menu, handler](wxDataViewEvent& event) {
    if (auto row = row_text(menu, event.GetItem())) call_after_event(menu, handler, *row);
  });
}

std::optional<wxString> current_row(MenuList* menu) {
  return row_text(menu, menu->GetCurrentItem());
}

int current_row_index(const MenuList* menu) {
  const wxDataViewItem item = menu->GetCurrentItem();
  if (!item.IsOk()) return -1;
  const int row = menu->ItemToRow(item);
  return (row >= 0 && row < menu->GetItemCount()) ? row : -1;
}

#endif

}  // namespace shell
