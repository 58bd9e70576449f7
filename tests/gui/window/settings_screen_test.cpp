// The settings screen, "Save." and what reaches the settings file.
#include <wx/uiaction.h>

#include <stdlib.h>

#include "saved_variable.hpp"
#include "startup.hpp"
#include "window_fixture.hpp"

namespace window_test {
namespace {

// Drives the settings panel inside a real main window and follows each edit to the player state,
// the loaded dictionary and the settings file. open_settings goes through the main menu to the
// panel and finds the button that save clicks. An accepted save changes the player at once and
// reloads the dictionary behind a waiting screen, while the file is written only when the window
// closes. So tests set the player, the files and settings_file before opening, and read
// stored_settings after wait_until_closed.
class SettingsScreen : public WindowTest {
 protected:
  void open_settings() {
    open_at_main_menu();
    activate_row(window->menu, "Settings.");
    // ASSERT macros return from the enclosing function, so this helper must be void and hands the
    // button over through a field.
    ASSERT_TRUE(gui_test::pump_until([&] { return window->dicts && window->t1; }));
    save_button = button_labelled(window->panel, "Save.");
    ASSERT_TRUE(save_button);
  }
  void save() { click(save_button); }

  // Owned by the settings panel, which an accepted save destroys; each open_settings finds it
  // afresh.
  wxButton* save_button = nullptr;
};

TEST_F(SettingsScreen, OffersAmericanFirstWhateverTheChoiceAndTheNameInUse) {
  // British is row 1, so a current row of 0 below shows that the list does not follow the player's
  // dictionary.
  set_player("Quill", "British");
  open_settings();
  EXPECT_FALSE(window->menu) << "the main menu's panel is gone";
  const MenuView dicts = view_of(window->dicts);
  EXPECT_EQ(dicts.header, "What dictionary would you like to use?");
  EXPECT_EQ(dicts.name, "What dictionary would you like to use?");
  EXPECT_EQ(dicts.rows, (std::vector<std::string>{"American", "British"}));
  EXPECT_EQ(dicts.current, 0);
  EXPECT_EQ(dicts.selected, 0);
  EXPECT_TRUE(dicts.has_focus);
  EXPECT_EQ(utf8(window->t1->GetValue()), "Quill");
  EXPECT_FALSE(window->t1->IsMultiLine());
  EXPECT_EQ(accessible_name(window->t1->GetConnectWidget()), "Your username.");
  EXPECT_EQ(row_of(window->panel),
            (std::vector<wxWindow*>{window->dicts.get(), window->t1.get(), save_button}));
  // A row activation in the list does nothing.
  activate_row(window->dicts, "British");
  // There is no event to wait for when nothing should happen, so a fixed spell gives a wrong
  // reaction time to show.
  gui_test::pump(100);
  EXPECT_TRUE(window->dicts);
  EXPECT_EQ(dict(), "British");
}

TEST_F(SettingsScreen, AnEmptyNameIsRefusedAndNothingChanges) {
  set_player("Quill", "British");
  open_settings();
  // A fresh screen starts on row 0, so finding row 1 still current at the end shows that this
  // screen was kept, not rebuilt.
  window->dicts->SetCurrentItem(window->dicts->RowToItem(1));
  window->t1->ChangeValue("");
  // Without this, TearDown reports the box as a failure.
  expected_boxes = true;
  save();
  ASSERT_TRUE(gui_test::pump_until([&] { return !boxes.seen().empty(); }));
  gui_test::pump(100);
  EXPECT_EQ(boxes.seen()[0].text,
            "The username field is required. It is what you will show up as on online games. "
            "Try to make it unique, otherwise your scores could get mixed up.");
  EXPECT_EQ(boxes.seen()[0].caption, "Oh no!");
  EXPECT_TRUE(boxes.seen()[0].information);
  EXPECT_EQ(username(), "Quill");
  EXPECT_EQ(dict(), "British");
  ASSERT_TRUE(window->dicts && window->t1) << "the screen stays";
  EXPECT_FALSE(window->splashpanel);
  EXPECT_EQ(view_of(window->dicts).rows, (std::vector<std::string>{"American", "British"}));
  EXPECT_EQ(view_of(window->dicts).current, 1);
  EXPECT_EQ(utf8(window->t1->GetValue()), "");
}

// Only a name of length zero is refused: blanks are a name, kept as typed.
TEST_F(SettingsScreen, SaveStoresTheFieldAsTypedAndReloadsBehindThePleaseWaitScreen) {
  for (const std::string name : {"   ", " Zed ", "Élodie"}) {
    // The previous pass wrote this file at its close, which would fail the check below that saving
    // writes none.
    fs::remove(settings_file);
    open_settings();
    // American is loaded before and after, so only a changed sd::current() can show the reload.
    const auto graph_before = sd::current();
    window->t1->ChangeValue(wxString::FromUTF8(name));
    save();
    ASSERT_TRUE(gui_test::pump_until([&] { return window->splashpanel; }));
    EXPECT_FALSE(window->dicts) << "the settings panel is destroyed";
    EXPECT_EQ(utf8(window->splasht1->GetValue()), "Loading dictionary and settings. Please wait.");
    EXPECT_EQ(username(), name);
    EXPECT_EQ(dict(), "American");
    ASSERT_TRUE(wait_for_main_menu());
    EXPECT_TRUE(boxes.seen().empty()) << "the name was refused";
    EXPECT_NE(sd::current(), graph_before) << "the same dictionary is loaded again";
    EXPECT_FALSE(fs::exists(settings_file)) << "saving writes no file; closing does";
    activate_row(window->menu, "Exit.");
    ASSERT_TRUE(wait_until_closed());
    EXPECT_EQ(stored_settings(), (plain_data::Value{{"username", name}, {"dict", "American"}}));
  }
}

TEST_F(SettingsScreen, TheDictionaryIsTheRowTheKeyboardMovedTo) {
  open_settings();
  gtk_window_present(GTK_WINDOW(window->GetHandle()));
  ASSERT_TRUE(gui_test::pump_until([&] { return wxWindow::FindFocus() != nullptr; }));
  wxUIActionSimulator keys;
  keys.Char(WXK_DOWN);
  // The key arrives through the event loop; saving before the move lands would take row 0,
  // American.
  ASSERT_TRUE(gui_test::pump_until([&] { return view_of(window->dicts).current == 1; }));
  save();
  // The menu is null while the settings are up, so this cannot be satisfied by the menu left
  // earlier.
  ASSERT_TRUE(wait_for_main_menu());
  EXPECT_EQ(dict(), "British");
  // Only British.dict holds "colour" and only American.dict holds "color", so the pair tells which
  // one is loaded.
  EXPECT_TRUE(sd::check("colour"));
  EXPECT_FALSE(sd::check("color"));
}

// The reload's failure ends the window as at start-up; the file keeps the
// dictionary that last loaded, not the one that just failed.
TEST_F(SettingsScreen, AFailedReloadEndsTheWindowKeepingTheDictionaryThatLoaded) {
  // Start-up loads American.dict, so the missing file matters only once British is saved.
  fs::remove("British.dict");
  open_settings();
  window->dicts->SetCurrentItem(window->dicts->RowToItem(1));
  window->t1->ChangeValue("Zed");
  expected_boxes = true;
  save();
  ASSERT_TRUE(wait_until_closed());
  ASSERT_EQ(boxes.seen().size(), 1u);
  EXPECT_EQ(boxes.seen()[0].text, "Something went wrong!");
  // The new name is stored although the load failed, while the dictionary stays at the earlier
  // one.
  EXPECT_EQ(stored_settings(), (plain_data::Value{{"username", "Zed"}, {"dict", "American"}}));
}

// A new account has no ~/.config: the name chosen in the settings is kept
// there all the same, and the next start plays under it.
TEST_F(SettingsScreen, TheNameIsKeptAcrossARestartWithoutAConfigurationFolder) {
  test_support::SavedVariable saved_home("HOME"), saved_config("XDG_CONFIG_HOME");
  const fs::path home = fs::current_path() / "home";
  fs::create_directory(home);
  setenv("HOME", home.c_str(), 1);
  // When set, this variable takes precedence over HOME/.config.
  unsetenv("XDG_CONFIG_HOME");
  // Must follow the environment changes and precede open_settings, which passes this path to the
  // window.
  settings_file = shell::settings_path();
  ASSERT_EQ(fs::path(settings_file).parent_path(), home / ".config");

  open_settings();
  window->t1->ChangeValue("Wren");
  save();
  ASSERT_TRUE(wait_for_main_menu());
  activate_row(window->menu, "Exit.");
  ASSERT_TRUE(wait_until_closed());
  EXPECT_EQ(fs::status(home / ".config").permissions() & fs::perms::mask, fs::perms::owner_all);

  // Stands for the restart: both values differ from the saved ones, so Wren and American can only
  // come from the file.
  set_player("Guest000000", "British");
  shell::settle_player(settings_file);
  EXPECT_EQ(username(), "Wren");
  EXPECT_EQ(dict(), "American");
  open_settings();
  EXPECT_EQ(utf8(window->t1->GetValue()), "Wren");
}

TEST_F(SettingsScreen, ClosingLosesTheEditsOnTheScreen) {
  open_settings();
  window->dicts->SetCurrentItem(window->dicts->RowToItem(1));
  window->t1->ChangeValue("Zed");
  window->Close();
  ASSERT_TRUE(wait_until_closed());
  EXPECT_EQ(stored_settings(), (plain_data::Value{{"username", "Quill"}, {"dict", "American"}}));
}

}  // namespace
}  // namespace window_test
