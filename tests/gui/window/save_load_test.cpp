// Saving and leaving a game in the real window, and loading the save back
// from the main menu: the game goes on where it was saved.
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialog_keys.hpp"
#include "file_chooser.hpp"
#include "game_saving.hpp"
#include "held_pauses.hpp"
#include "offline_game.hpp"
#include "saved_game_file.hpp"
#include "saved_variable.hpp"
#include "window_fixture.hpp"

namespace window_test {
namespace {

class SaveAndLoad : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    expected_boxes = true;
    save_folder_ = fs::current_path() / "saves";
    fs::create_directory(save_folder_);
    home_ = fs::current_path() / "home";
    // GTK keeps its list of recent files there, hidden from the choosers.
    fs::create_directories(home_ / ".local" / "share");
    saved_home_.emplace("HOME");
    setenv("HOME", home_.c_str(), 1);
  }

  // A new offline game's board, the racks emptied first as the main menu
  // does.
  void new_offline_game(int dragons) {
    {
      auto held = lorekeep::hold();
      lorekeep::state().rack.clear();
      lorekeep::state().airack.clear();
      lorekeep::state().aidifficulty.clear();
    }
    gameplay::start_offline_game(window->table(), dragons, 1);
    window->game();
  }

  // The board of an offline game against one dragon, the racks dealt.
  void start_game() {
    open_at_main_menu();
    new_offline_game(1);
    workers.wait_for_all();
    {
      auto held = lorekeep::hold();
      lorekeep::state().rack = {'w', 'o', 'r', 'd', 's', 'x', 'x'};
    }
    focus_the_grid();
  }

  void focus_the_grid() { ASSERT_FALSE(focus_the_board_grid(keys_).empty()) << "the grid hears no keys"; }

  // Presses one key and waits until the window has said or played
  // something, or `done` holds.
  void press(int code, int modifiers = wxMOD_NONE, std::function<bool()> done = {}) {
    const auto before = output.events().size();
    keys_.Char(code, modifiers);
    gui_test::pump_until([&] { return output.events().size() > before || (done && done()); }, 3000);
    gui_test::pump(30);
  }

  std::vector<std::string> box_texts() const {
    std::vector<std::string> texts;
    for (const SeenBox& box : boxes.seen()) texts.push_back(box.caption + ": " + box.text);
    return texts;
  }

  std::string save_file() const { return save_file_in(save_folder_); }
  static std::string save_file_in(const fs::path& folder) {
    return gameplay::save_file_path(folder.string(), gameplay::local_date_today());
  }
  static std::string save_file_name() { return fs::path(save_file_in("")).filename().string(); }

  // An empty folder below the home folder.
  fs::path folder_in_home() const {
    const fs::path folder = home_ / "saves";
    fs::create_directory(folder);
    return folder;
  }

  // Ctrl+S with `steps` run in the folder chooser, until they all have.
  void save_through(std::vector<DialogKeys::Step> steps) {
    DialogKeys chooser(GTK_TYPE_FILE_CHOOSER_DIALOG, std::move(steps));
    press('s', wxMOD_CONTROL, [&] { return chooser.done(); });
    gui_test::pump_until([&] { return chooser.done(); });
  }
  // Ctrl+S with `steps` pressed in the folder chooser; true once the save
  // is in `folder`.
  bool save_by_keys(std::vector<DialogKeys::Step> steps, const fs::path& folder) {
    save_through(std::move(steps));
    return gui_test::pump_until([&] { return fs::exists(save_file_in(folder)); });
  }

  // "Load Game." with `steps` run in the file chooser, until they all have.
  void load_through(std::vector<DialogKeys::Step> steps) {
    DialogKeys chooser(GTK_TYPE_FILE_CHOOSER_DIALOG, std::move(steps));
    activate_row(window->menu, "Load Game.");
    gui_test::pump_until([&] { return chooser.done(); });
  }
  // "Load Game." with `steps` pressed in the file chooser; true once the
  // board screen shows.
  bool load_by_keys(std::vector<DialogKeys::Step> steps) {
    load_through(std::move(steps));
    return gui_test::pump_until([&] { return window->grid; });
  }

  // Waits until `count` boxes have been seen and answered.
  bool boxes_seen(std::size_t count) {
    return gui_test::pump_until([&] { return boxes.seen().size() >= count; });
  }

  fs::path save_folder_;
  fs::path home_;
  std::optional<test_support::SavedVariable> saved_home_;
  wxUIActionSimulator keys_;
};

// The chooser shows `folder` (GTK reads a folder in a while).
std::function<bool(GtkWindow*)> shows_folder(const fs::path& folder) {
  return [folder](GtkWindow* dialog) {
    gchar* shown = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(dialog));
    const bool showing = shown && folder == shown;
    g_free(shown);
    return showing;
  };
}

// The chooser's focus is on its list of files, which lists `name` alone
// (the list's first column holds the names shown).
std::function<bool(GtkWindow*)> lists_only(std::string name) {
  return [name](GtkWindow* dialog) {
    GtkWidget* focus = gtk_window_get_focus(dialog);
    if (!focus || !GTK_IS_TREE_VIEW(focus)) return false;
    GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(focus));
    GtkTreeIter row;
    if (!model || gtk_tree_model_iter_n_children(model, nullptr) != 1 ||
        gtk_tree_model_get_n_columns(model) < 1 || gtk_tree_model_get_column_type(model, 0) != G_TYPE_STRING ||
        !gtk_tree_model_get_iter_first(model, &row))
      return false;
    gchar* shown = nullptr;
    gtk_tree_model_get(model, &row, 0, &shown, -1);
    const bool only = shown && name == shown;
    g_free(shown);
    return only;
  };
}

// Answers the chooser with `path` as the player picks it, or cancels it
// when `path` is empty.
DialogKeys::Step chooses(const fs::path& path) {
  return when([path](GtkWindow* dialog) { return answer_chooser(GTK_WIDGET(dialog), path.string()); });
}

// The message box's button for `response` has the focus; and with
// `default_too`, it answers Enter.
std::function<bool(GtkWindow*)> focus_on(GtkResponseType response, bool default_too = false) {
  return [response, default_too](GtkWindow* box) {
    GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(box), response);
    return button && gtk_window_get_focus(box) == button && (!default_too || gtk_widget_has_default(button));
  };
}

// The quit box, with no icon, is an alert named by its caption; it opens
// on No, its default, and Tab goes from button to button, never to the
// question; Enter and Escape keep the game, and Yes, reached with Tab,
// leaves it.
TEST_F(SaveAndLoad, TheQuitBoxKeepsTheGameUnlessYesIsChosen) {
  start_game();
  boxes.yes_no_answer.reset();
  const struct {
    const char* name;
    std::vector<DialogKeys::Step> keys;
    bool leaves;
  } cases[] = {
      {"Enter", {when(focus_on(GTK_RESPONSE_NO, true)), key(WXK_RETURN)}, false},
      {"Tab Tab Enter",
       {when(focus_on(GTK_RESPONSE_NO, true)), key(WXK_TAB), when(focus_on(GTK_RESPONSE_YES)), key(WXK_TAB),
        when(focus_on(GTK_RESPONSE_NO)), key(WXK_RETURN)},
       false},
      {"Shift+Tab Enter",
       {when(focus_on(GTK_RESPONSE_NO)), key(WXK_TAB, wxMOD_SHIFT), when(focus_on(GTK_RESPONSE_YES)),
        key(WXK_TAB, wxMOD_SHIFT), when(focus_on(GTK_RESPONSE_NO)), key(WXK_RETURN)},
       false},
      {"Escape", {when(focus_on(GTK_RESPONSE_NO)), key(WXK_ESCAPE)}, false},
      {"Tab Enter", {when(focus_on(GTK_RESPONSE_NO)), key(WXK_TAB), when(focus_on(GTK_RESPONSE_YES)),
                     key(WXK_RETURN)},
       true},
  };
  std::size_t asked = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DialogKeys box(GTK_TYPE_MESSAGE_DIALOG, c.keys);
    press('q', wxMOD_NONE, [&] { return box.done(); });
    ASSERT_TRUE(gui_test::pump_until([&] { return box.done(); }));
    gui_test::pump(100);
    ASSERT_EQ(boxes.seen().size(), ++asked);
    EXPECT_EQ(box_texts().back(), "Confirmation.: Are you sure you wish to quit?");
    const SeenBox& quit_box = boxes.seen().back();
    EXPECT_TRUE(quit_box.no_icon);
    EXPECT_EQ(quit_box.accessible_name, "Confirmation.");
    EXPECT_TRUE(quit_box.alert);
    if (c.leaves) {
      EXPECT_TRUE(wait_for_main_menu());
      auto held = lorekeep::hold();
      EXPECT_TRUE(lorekeep::state().board.empty());
    } else {
      EXPECT_TRUE(window->grid);
      EXPECT_FALSE(window->menu);
      press('c');
      EXPECT_EQ(output.last_spoken(), "G7");
    }
  }
}

TEST_F(SaveAndLoad, EnterInTheFolderChooserSavesIntoTheHomeFolder) {
  start_game();
  ASSERT_TRUE(save_by_keys({when(shows_folder(home_)), key(WXK_RETURN)}, home_)) << "nothing saved";
  ASSERT_TRUE(gui_test::pump_until([&] { return !output.spoken().empty(); }));
  EXPECT_EQ(box_texts(), std::vector<std::string>{"All right!: Game saved!"});
  EXPECT_EQ(output.last_spoken(), "Scores: You: 0, Dragon 1: 0");
}

// A save into a folder below home: "Load Game." opens there, and the
// player picks the file with Down and Enter.
TEST_F(SaveAndLoad, LoadGameOpensWhereTheLastSaveWent) {
  const fs::path saves = folder_in_home();
  start_game();
  press('1');
  press(WXK_RETURN);  // w on G7, not confirmed
  ASSERT_TRUE(save_by_keys({when(shows_folder(home_)), when(lists_only("saves")), key(WXK_DOWN), key(WXK_RETURN),
                            when(shows_folder(saves)), key(WXK_RETURN)},
                           saves))
      << "nothing saved";
  boxes.yes_no_answer = GTK_RESPONSE_YES;
  press('q', wxMOD_NONE, [&] { return window->menu; });
  ASSERT_TRUE(wait_for_main_menu());
  ASSERT_TRUE(load_by_keys({when(shows_folder(saves)), when(lists_only(save_file_name())), key(WXK_DOWN),
                            key(WXK_RETURN)}))
      << "nothing loaded";
  EXPECT_EQ(utf8(window->grid->GetCellValue(6, 6)), "E (w)");
}

// Before any save or load "Load Game." opens in the home folder; the
// folder chooser then opens where the game was loaded from.
TEST_F(SaveAndLoad, LoadGameFirstOpensInTheHomeFolderAndTheSaveThenWhereTheLoadWas) {
  const fs::path saves = folder_in_home();
  plain_data::write_file_atomically((saves / "old game.ssf").string(),
                                    plain_data::serialise(test_support::saved_game_value()));
  open_at_main_menu();
  ASSERT_TRUE(load_by_keys({when(shows_folder(home_)), when(lists_only("saves")), key(WXK_DOWN), key(WXK_RETURN),
                            when(shows_folder(saves)), when(lists_only("old game.ssf")), key(WXK_DOWN),
                            key(WXK_RETURN)}))
      << "nothing loaded";
  EXPECT_EQ(utf8(window->grid->GetCellValue(6, 6)), "E (c)");
  focus_the_grid();
  ASSERT_TRUE(save_by_keys({when(shows_folder(saves)), key(WXK_RETURN)}, saves)) << "nothing saved";
  EXPECT_FALSE(fs::exists(save_file_in(home_)));
}

// A save that fails (its file's name is taken by a folder, which fails for
// root too) leaves the choosers where the last good save went.
TEST_F(SaveAndLoad, TheChoosersStayWhereTheyWereAfterAFailedSave) {
  const fs::path saves = folder_in_home();
  const fs::path taken = home_ / "taken";
  fs::create_directories(taken / save_file_name());
  start_game();
  ASSERT_TRUE(save_by_keys({when(shows_folder(home_)), chooses(saves)}, saves)) << "nothing saved";
  ASSERT_TRUE(boxes_seen(1));
  save_through({when(shows_folder(saves)), chooses(taken)});
  ASSERT_TRUE(boxes_seen(2));
  EXPECT_EQ(box_texts(), (std::vector<std::string>{"All right!: Game saved!", "Oh no!: Something went wrong!"}));
  save_through({when(shows_folder(saves)), chooses("")});

  boxes.yes_no_answer = GTK_RESPONSE_YES;
  press('q', wxMOD_NONE, [&] { return window->menu; });
  ASSERT_TRUE(wait_for_main_menu());
  load_through({when(shows_folder(saves)), chooses("")});
}

// A load that fails (a damaged file) leaves the choosers where the last
// good load was.
TEST_F(SaveAndLoad, TheChoosersStayWhereTheyWereAfterAFailedLoad) {
  const fs::path saves = folder_in_home();
  plain_data::write_file_atomically((saves / "old game.ssf").string(),
                                    plain_data::serialise(test_support::saved_game_value()));
  const fs::path damaged = home_ / "damaged";
  fs::create_directory(damaged);
  plain_data::write_file_atomically((damaged / "game.ssf").string(), "no stored game");
  open_at_main_menu();
  load_through({when(shows_folder(home_)), chooses(damaged / "game.ssf")});
  ASSERT_TRUE(boxes_seen(1));
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Oh no!: Something went wrong!"});
  ASSERT_TRUE(window->menu);
  ASSERT_TRUE(load_by_keys({when(shows_folder(home_)), chooses(saves / "old game.ssf")})) << "nothing loaded";
  focus_the_grid();
  boxes.yes_no_answer = GTK_RESPONSE_YES;
  press('q', wxMOD_NONE, [&] { return window->menu; });
  ASSERT_TRUE(wait_for_main_menu());
  load_through({when(shows_folder(saves)), chooses(damaged / "game.ssf")});
  ASSERT_TRUE(boxes_seen(3));
  load_through({when(shows_folder(saves)), chooses("")});
  EXPECT_TRUE(window->menu);
}

TEST_F(SaveAndLoad, ASavedGameWithTilesDownLoadsBackAndGoesOn) {
  start_game();
  press('1');
  press(WXK_RETURN);  // w on G7, not confirmed
  press(WXK_RIGHT);
  press('2');
  press(WXK_RETURN);  // o on H7

  {
    FileChooser folder(save_folder_.string());
    press('s', wxMOD_CONTROL);
    ASSERT_TRUE(gui_test::pump_until([&] { return fs::exists(save_file()); })) << "nothing saved";
    EXPECT_EQ(folder.title(), "Please choose a directory to save your file in.");
  }
  ASSERT_TRUE(gui_test::pump_until([&] { return !output.spoken().empty(); }));
  EXPECT_EQ(box_texts(), std::vector<std::string>{"All right!: Game saved!"});
  EXPECT_EQ(output.last_spoken(), "Scores: You: 0, Dragon 1: 0");

  boxes.yes_no_answer = GTK_RESPONSE_YES;
  press('q', wxMOD_NONE, [&] { return window->menu; });
  ASSERT_TRUE(wait_for_main_menu());
  EXPECT_EQ(box_texts().back(), "Confirmation.: Are you sure you wish to quit?");
  {
    auto held = lorekeep::hold();
    lorekeep::state().rack.clear();
  }

  FileChooser file(save_file());
  activate_row(window->menu, "Load Game.");
  ASSERT_TRUE(gui_test::pump_until([&] { return window->grid; })) << "no board screen";
  EXPECT_EQ(utf8(window->grid->GetCellValue(6, 6)), "E (w)");
  EXPECT_EQ(utf8(window->grid->GetCellValue(6, 7)), lorekeep::symbol(7, 6));
  EXPECT_NE(utf8(window->grid->GetCellValue(6, 7)).find("(o)"), std::string::npos);
  {
    auto held = lorekeep::hold();
    EXPECT_EQ(lorekeep::state().board[6][6], 'w');
    EXPECT_EQ(lorekeep::state().board[7][6], 'o');
    EXPECT_EQ(lorekeep::state().rack, (lorekeep::Rack{'\0', '\0', 'r', 'd', 's', 'x', 'x'}));
    EXPECT_EQ(lorekeep::state().placed.size(), 2u);
  }
  focus_the_grid();
  press('s');
  EXPECT_EQ(output.last_spoken(), "Scores: You: 0, Dragon 1: 0");
  // The rack keys work, and a tile put down before the save is taken back.
  press('3');
  EXPECT_EQ(output.events().back(), "play r.ogg");
  press(WXK_BACK);
  EXPECT_EQ(output.events().back(), "play delete.ogg");
  auto held = lorekeep::hold();
  EXPECT_EQ(lorekeep::state().board[6][6], '\0');
  EXPECT_EQ(lorekeep::state().rack[0], 'w');
}

// Q during the introduction: No keeps the game; Yes shows the main menu,
// and the introduction, held in its third pause meanwhile, says and draws
// nothing more.
TEST_F(SaveAndLoad, QuitAnsweredNoKeepsTheGameAndYesSilencesItsIntroduction) {
  test_support::HeldPauses gate(3);
  window = new shell::Mywin(nullptr, "Runewright. By Quillfen.",
                            gameplay::Table{output, gate, dice, generation, workers}, settings_file);
  ASSERT_TRUE(wait_for_main_menu());
  new_offline_game(2);
  ASSERT_TRUE(gui_test::pump_until([&] { return gate.held(); }));
  EXPECT_EQ(output.spoken().at(1), "Welcome to Runewright!");
  focus_the_grid();

  press('q', wxMOD_NONE, [&] { return !boxes.seen().empty(); });
  ASSERT_EQ(box_texts(), std::vector<std::string>{"Confirmation.: Are you sure you wish to quit?"});
  gui_test::pump(100);
  EXPECT_TRUE(window->grid);
  EXPECT_FALSE(window->menu);
  press('c');
  EXPECT_EQ(output.last_spoken(), "G7");

  boxes.yes_no_answer = GTK_RESPONSE_YES;
  press('q', wxMOD_NONE, [&] { return window->menu; });
  ASSERT_TRUE(wait_for_main_menu());
  EXPECT_EQ(box_texts().size(), 2u);
  gui_test::pump(100);
  EXPECT_FALSE(window->grid);
  EXPECT_TRUE(view_of(window->menu).has_focus);
  output.clear();
  gate.release();
  workers.wait_for_all();
  gui_test::pump(100);
  EXPECT_TRUE(output.events().empty());
  auto held = lorekeep::hold();
  EXPECT_TRUE(lorekeep::state().board.empty());
  EXPECT_TRUE(lorekeep::state().rack.empty());
  EXPECT_EQ(lorekeep::state().airack, (std::vector<std::vector<char>>{{}, {}}));
}

}  // namespace
}  // namespace window_test
