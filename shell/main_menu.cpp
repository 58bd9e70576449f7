// The main menu and what its rows do.
#include <array>
#include <string_view>
#include <utility>

#include "lorekeep.hpp"
#include "main_window.hpp"

namespace shell {

void Mywin::mainmenu() {
  panel = make_screen_panel();
  menu = make_menu(panel, "Main Menu.", "Main Menu.",
                   {"Offline Game.", "Online Game.", "Load Game.", "Settings.", "Exit."});
  on_row_activated(menu, [this](const wxString& row) { am(row); });
  arrange_in_row(panel, {menu});
  showpanel(panel);
}

void Mywin::am(const wxString& row) {
  if (closing_) return;
  leave_game();
  {
    auto guard = lorekeep::hold();
    auto& g = lorekeep::state();
    g.turn = 0;
    g.rack = {};
    g.airack = {};
    g.aidifficulty = {};
  }
  // Matched whole, case and full stop included, in this order; a row that
  // matches none does nothing more. The online row joins this table with
  // the online client.
  using RowAction = void (Mywin::*)();
  static constexpr std::array<std::pair<std::string_view, RowAction>, 4> actions{{
      {"Exit.", &Mywin::exit_row},
      {"Settings.", &Mywin::settings_row},
      {"Load Game.", &Mywin::load_row},
      {"Offline Game.", &Mywin::offline_row},
  }};
  const std::string text = row.utf8_string();
  for (const auto& [name, action] : actions) {
    if (text == name) {
      (this->*action)();
      return;
    }
  }
}

void Mywin::exit_row() { endit(); }

void Mywin::settings_row() {
  if (panel) panel->Destroy();
  settings();
}

}  // namespace shell
