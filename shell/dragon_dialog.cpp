#include "dragon_dialog.hpp"

#include <wx/sizer.h>
#ifdef __WXMSW__
#include <wx/listctrl.h>
#else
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
void bind_activation(MenuList* list, comp* dialog) {
  list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &comp::endit, dialog);
}
#else
void bind_activation(MenuList* list, comp* dialog) {
  list->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED, &comp::endit, dialog);
}
#endif

MenuList* make_choice_list(comp* dialog, const wxString& title, const std::vector<wxString>& rows) {
  MenuList* list = make_menu(dialog, title, title, rows);
  bind_activation(list, dialog);
  return list;
}

// A list with no focused row (which the player cannot bring about) counts
// as its first row, so the answer is always a valid one.
int chosen_number(const MenuList* list) {
  const int row = current_row_index(list);
  return row >= 0 ? row + 1 : 1;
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
