// The one-column list menus of every screen. A screen reader on GTK sees a
// report-style wxListCtrl as an unnamed custom-drawn panel, but a data-view
// list as a real table with its header, rows and focused row; so on GTK a
// menu is a data-view list and on Windows the native report list.
#pragma once

#include <wx/string.h>

#include <functional>
#include <optional>
#include <vector>

class wxWindow;
#ifdef __WXMSW__
class wxListView;
#else
class wxDataViewListCtrl;
#endif

namespace shell {

#ifdef __WXMSW__
// The report list with the focus-mark and selection calls of a one-choice menu.
using MenuList = wxListView;
#else
using MenuList = wxDataViewListCtrl;
#endif

// Builds the menu on `parent`: one column headed `title`, the accessible
// name `name`, the rows in order; row 0 is the current and selected row and
// the menu has the keyboard focus. Typing a character moves to the next row
// that starts with it, wrapping round.
MenuList* make_menu(wxWindow* parent, const wxString& title, const wxString& name,
                    const std::vector<wxString>& rows);

// Replaces every row (a menu whose rows change while it is shown, such as a
// list of games); row 0 becomes current and selected again and the menu
// takes the keyboard focus.
void set_rows(MenuList* menu, const std::vector<wxString>& rows);

// Makes row 0 current and selected and gives the menu the keyboard focus.
void focus_first_row(MenuList* menu);

// Calls `handler` with the text of a row activated by Enter or a double
// click. The call comes once the activation event is over, so the handler
// may destroy the menu (every row handler replaces the screen); it is
// dropped when the menu is already gone by then.
void on_row_activated(MenuList* menu, std::function<void(const wxString& row)> handler);

// The text of the current (focused) row, not of the selection; nothing when
// no row is current.
std::optional<wxString> current_row(MenuList* menu);
// The index of the current row, or -1 when no row is current.
int current_row_index(const MenuList* menu);

}  // namespace shell
