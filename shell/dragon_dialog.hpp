// The dialog that asks, before an offline game, how many dragons to play
// against and how hard they are.
#pragma once

#include <wx/dialog.h>

#include <array>

#include "menu_list.hpp"

class wxCommandEvent;

namespace shell {

// [number of dragons 1..10, difficulty 1 easy .. 3 hard]
using DragonChoice = std::array<int, 2>;

class comp : public wxDialog {
 public:
  comp();

  // Row activation in either list: ends the modal loop with code 1.
  void endit(wxCommandEvent& event);

  // Read from each list's focused row, never its selection; valid after the
  // modal loop has ended, until the dialog is destroyed.
  DragonChoice GetValue() const;

  MenuList* bmenu = nullptr;  // the count list, owned by the dialog
  MenuList* dmenu = nullptr;  // the difficulty list, owned by the dialog
};

// Shows the dialog modally and returns the choice, however the dialog ended:
// there is no way out without one.
DragonChoice number_of_computers();

}  // namespace shell
