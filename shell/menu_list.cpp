#include "menu_list.hpp"

#include <wx/toplevel.h>
#include <wx/weakref.h>

#ifdef __WXMSW__
#include <wx/listctrl.h>
#else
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
  auto* menu = new wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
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

std::optional<wxString> current_row(MenuList* menu) {
  const long row = menu->GetFocusedItem();
  if (row < 0 || row >= menu->GetItemCount()) return std::nullopt;
  return menu->GetItemText(row);
}

#else

MenuList* make_menu(wxWindow* parent, const wxString& title, const wxString& name,
                    const std::vector<wxString>& rows) {
  auto* menu = new wxDataViewListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxDV_SINGLE);
  menu->AppendTextColumn(title);
  set_accessible_name(menu, name);
  set_rows(menu, rows);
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

#endif

}  // namespace shell
