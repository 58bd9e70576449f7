// The main menu: its list each time it is shown, its rows chosen by their
// text, and "Exit.".
#include <wx/uiaction.h>

#include <fstream>

#include "window_fixture.hpp"

namespace window_test {
namespace {

using MainMenu = WindowTest;

void expect_fresh_main_menu(shell::Mywin* window) {
  ASSERT_TRUE(window->menu);
  const MenuView menu = view_of(window->menu);
  EXPECT_EQ(menu.header, "Main Menu.");
  EXPECT_EQ(menu.name, "Main Menu.");
  EXPECT_EQ(menu.rows, (std::vector<std::string>{"Offline Game.", "Online Game.", "Load Game.",
                                                 "Settings.", "Exit."}));
  EXPECT_EQ(menu.current, 0);
  EXPECT_EQ(menu.selected, 0);
  EXPECT_TRUE(menu.has_focus);
  EXPECT_EQ(window->panel, window->menu->GetParent());
  EXPECT_TRUE(window->panel->HasFlag(wxWANTS_CHARS));
  EXPECT_EQ(row_of(window->panel), std::vector<wxWindow*>{window->menu.get()});
}

// Every screen change builds the menu anew: row 0 is current again whichever
// row was chosen before.
TEST_F(MainMenu, IsTheNamedListWithRowZeroCurrentEveryTimeItIsShown) {
  open_at_main_menu();
  expect_fresh_main_menu(window);
  for (int visit = 0; visit < 2; ++visit) {
    window->menu->SetCurrentItem(window->menu->RowToItem(3));
    activate_row(window->menu, "Settings.");
    ASSERT_TRUE(gui_test::pump_until([&] { return window->dicts; }));
    click(button_labelled(window->panel, "Save."));
    ASSERT_TRUE(gui_test::pump_until([&] { return window->splashpanel; }));
    ASSERT_TRUE(wait_for_main_menu());
    expect_fresh_main_menu(window);
  }
}

TEST_F(MainMenu, EnterOnTheKeyboardChoosesTheCurrentRow) {
  open_at_main_menu();
  gtk_window_present(GTK_WINDOW(window->GetHandle()));
  ASSERT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() != nullptr; }));
  wxUIActionSimulator keys;
  for (int row = 1; row <= 3; ++row) {
    keys.Char(WXK_DOWN);
    ASSERT_TRUE(gui_test::pump_until([&] { return view_of(window->menu).current == row; }));
  }
  keys.Char(WXK_RETURN);
  EXPECT_TRUE(gui_test::pump_until([&] { return window->dicts; })) << "Settings. was not chosen";
}

// Every activation first clears the turn and the racks, whatever the row.
TEST_F(MainMenu, ARowMatchingNoActionOnlyClearsTheTurnAndTheRacks) {
  open_at_main_menu();
  for (const char* row : {"Nothing.", "settings.", "Settings", "Exit"}) {
    {
      auto guard = lorekeep::hold();
      auto& g = lorekeep::state();
      g.turn = 1;
      g.rack = {'a', 'b'};
      g.airack = {{'c'}};
      g.aidifficulty = {3};
    }
    window->am(row);
    gui_test::pump(50);
    ASSERT_TRUE(window) << row;
    EXPECT_TRUE(window->menu) << row << ": the main menu stays";
    EXPECT_EQ(lorekeep::state().turn, 0) << row;
    EXPECT_TRUE(lorekeep::state().rack.empty()) << row;
    EXPECT_TRUE(lorekeep::state().airack.empty()) << row;
    EXPECT_TRUE(lorekeep::state().aidifficulty.empty()) << row;
  }
  EXPECT_FALSE(fs::exists(settings_file));
}

TEST_F(MainMenu, ExitWritesTheSettingsAndClosesTheWindow) {
  open_at_main_menu();
  set_player("Guest012345", "American");
  activate_row(window->menu, "Exit.");
  ASSERT_TRUE(wait_until_closed());
  EXPECT_EQ(stored_settings(),
            (plain_data::Value{{"username", "Guest012345"}, {"dict", "American"}}));
}

// A frame goes only once its deletion comes round, so a row or a close
// already queued behind "Exit." still reaches it: none of them may build a
// screen or write the settings again.
TEST_F(MainMenu, NothingQueuedBehindExitActs) {
  open_at_main_menu();
  set_player("Guest012345", "American");
  window->am("Exit.");
  set_player("Someone Else", "British");
  window->am("Settings.");
  EXPECT_FALSE(window->dicts);
  window->endit();
  ASSERT_TRUE(wait_until_closed());
  EXPECT_EQ(stored_settings(),
            (plain_data::Value{{"username", "Guest012345"}, {"dict", "American"}}));
}

// The close box and "Exit." end the same way; a settings file that cannot
// be written (its folder cannot be made: a file stands where it would go)
// is no reason to keep the window open, and no box says so.
TEST_F(MainMenu, ClosingWithAnUnwritableSettingsFileStillCloses) {
  std::ofstream("a file") << "kept";
  settings_file = "a file/config/settings.dat";
  open_at_main_menu();
  window->Close();
  ASSERT_TRUE(wait_until_closed());
  EXPECT_EQ(plain_data::read_file("a file"), "kept");
}

}  // namespace
}  // namespace window_test
