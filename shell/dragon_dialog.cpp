#include "dragon_dialog.hpp"

#include <wx/sizer.h>
#ifdef __WXMSW__
#include <wx/listctrl.h>
#else
#include <gtk/gtk.h>
#include <wx/dataview.h>
#endif

#include <vector>

namespace shell {

namespace {

const wxString count_title = "How many dragons would you like to play with?";
const wxString difficulty_title = "What difficulty should the dragons be?";
constexpr int most_dragons = 10;

std::vector<wxString> count_rows() {
  std::vector<wxString> rows;
  for (int n = 1; n <= most_dragons; ++n) rows.push_back(wxString::Format("%d", n));
  return rows;
}

const std::vector<wxString> difficulty_rows = {"Easy", "Medium", "Hard"};

#ifdef __WXMSW__

int focused_row(const MenuList* list) {
  return static_cast<int>(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED));
}

void bind_activation(MenuList* list, comp* dialog) {
  list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &comp::endit, dialog);
}

// The native list already jumps to a typed row and keeps its focus mark.
void add_keyboard_choice(MenuList*) {}

#else

int focused_row(const MenuList* list) { return list->ItemToRow(list->GetCurrentItem()); }

void bind_activation(MenuList* list, comp* dialog) {
  list->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, &comp::endit, dialog);
}

void put_cursor_on(MenuList* list, int row) {
  GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
  gtk_tree_view_set_cursor(GTK_TREE_VIEW(list->GtkGetTreeView()), path, nullptr, FALSE);
  gtk_tree_path_free(path);
}

// A typed character moves to the next row that starts with it, wrapping
// round, as a native report list does: "4" chooses four dragons, "h" Hard.
void jump_to_typed_row(MenuList* list, wxKeyEvent& event) {
  const wxChar typed = event.GetUnicodeKey();
  const int rows = list->GetItemCount();
  if (typed == WXK_NONE || typed <= ' ' || event.HasModifiers() || rows == 0) {
    event.Skip();
    return;
  }
  const int from = focused_row(list);
  for (int step = 1; step <= rows; ++step) {
    const int row = ((from < 0 ? -1 : from) + step) % rows;
    const wxString text = list->GetTextValue(static_cast<unsigned>(row), 0);
    if (!text.empty() && wxTolower(text[0]) == wxTolower(typed)) {
      put_cursor_on(list, row);
      return;
    }
  }
  event.Skip();
}

// wxDataViewCtrl::SetCurrentItem leaves GTK's own cursor unset, and a tree
// view with no cursor ignores Enter, which would then press the default
// button instead of choosing the row; so row 0 gets GTK's cursor here.
void add_keyboard_choice(MenuList* list) {
  put_cursor_on(list, 0);
  list->Bind(wxEVT_CHAR, [list](wxKeyEvent& event) { jump_to_typed_row(list, event); });
}

#endif

MenuList* make_choice_list(comp* dialog, const wxString& title, const std::vector<wxString>& rows) {
  MenuList* list = make_menu(dialog, title, title, rows);
  add_keyboard_choice(list);
  bind_activation(list, dialog);
  return list;
}

// A list with no focused row (which the player cannot bring about) counts
// as its first row, so the answer is always a valid one.
int chosen_number(const MenuList* list) {
  const int row = focused_row(list);
  return (row >= 0 && row < list->GetItemCount()) ? row + 1 : 1;
}

}  // namespace

comp::comp() : wxDialog(nullptr, wxID_ANY, wxString()) {
  bmenu = make_choice_list(this, count_title, count_rows());
  dmenu = make_choice_list(this, difficulty_title, difficulty_rows);

  wxSizer* buttons = CreateButtonSizer(wxOK);
  auto* box = new wxBoxSizer(wxVERTICAL);
  box->Add(bmenu, 1, wxEXPAND | wxALL, 5);
  box->Add(dmenu, 1, wxEXPAND | wxALL, 5);
  if (buttons) box->Add(buttons, 0, wxEXPAND | wxALL, 5);
  SetSizerAndFit(box);
  bmenu->SetFocus();
}

void comp::endit(wxCommandEvent&) {
  // An activation can still be queued after the loop has ended.
  if (IsModal()) EndModal(1);
}

DragonChoice comp::GetValue() const { return {chosen_number(bmenu), chosen_number(dmenu)}; }

DragonChoice number_of_computers() {
  comp dialog;
  dialog.ShowModal();
  return dialog.GetValue();
}

}  // namespace shell
