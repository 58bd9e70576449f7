// The board screen in the real window: "Offline Game." through the dragon
// dialog to the board, the arrow keys walking it, and "Load Game.".
#include <wx/uiaction.h>

#include "../dialogs/key_script.hpp"
#include "game_context.hpp"
#include "media_output.hpp"
#include "file_chooser.hpp"
#include "saved_game_file.hpp"
#include "window_fixture.hpp"

namespace window_test {
namespace {

// Records as the test output does and hands each grid write on to the
// board screen's writer, as the real output does.
class GridRecordingOutput : public test_support::RecordingOutput, public shell::CellWriterSlot {
 public:
  void write_cell(int x, int y, std::string_view text) override {
    RecordingOutput::write_cell(x, y, text);
    // The writer is copied under the lock and called after it is released. A std::mutex cannot be
    // taken twice by one thread, so a writer that came back into set_cell_writer() while it was
    // held would lock up.
    CellWriter writer;
    {
      std::lock_guard lock(mutex_);
      writer = writer_;
    }
    if (writer) writer(x, y, std::string(text));
  }
  void set_cell_writer(CellWriter writer) override {
    std::lock_guard lock(mutex_);
    writer_ = std::move(writer);
  }
  // Refreshers are dropped, as the tests here look at cell writes alone.
  void set_refresher(Refresher) override {}

 private:
  std::mutex mutex_;
  CellWriter writer_;
};

class BoardScreen : public WindowTest {
 protected:
  // The path is absolute because FileChooser accepts only once the name GTK reports equals it, and
  // GTK reports absolute names.
  std::string write_saved_game() {
    const std::string path = (fs::current_path() / "saved.ssf").string();
    plain_data::write_file_atomically(path,
                                      plain_data::serialise(test_support::saved_game_value()));
    return path;
  }

  // Every cell shows its square's short text and none can be edited.
  void expect_cells_show_the_board() {
    ASSERT_TRUE(window->grid);
    ASSERT_EQ(window->grid->GetNumberRows(), 15);
    ASSERT_EQ(window->grid->GetNumberCols(), 15);
    // Held over the whole walk, so that all 225 cells are compared with one state of the board.
    auto held = lorekeep::hold();
    for (int x = 0; x < 15; ++x)
      for (int y = 0; y < 15; ++y) {
        // The grid takes row then column and the board x then y, so the square x = 3, y = 4 is
        // GetCellValue(4, 3).
        EXPECT_EQ(utf8(window->grid->GetCellValue(y, x)), lorekeep::symbol(x, y)) << x << "," << y;
        EXPECT_TRUE(window->grid->IsReadOnly(y, x));
      }
  }

  // The key script has to exist before the row is activated, since the dialog opens while
  // pump_until() runs and needs its keys then.
  void start_offline_game(std::vector<gui_test::Step> dialog_keys) {
    open_at_main_menu();
    gui_test::KeyScript player(std::move(dialog_keys));
    activate_row(window->menu, "Offline Game.");
    ASSERT_TRUE(gui_test::pump_until([&] { return window->grid; })) << "no board screen";
    ASSERT_FALSE(player.timed_out());
  }

  // The focus may rest on the grid itself or on a child such as its inner cell window, so either
  // counts. Simulated keys go to whatever holds the focus, so a test that types must wait for this
  // first.
  void focus_the_grid() {
    gtk_window_present(GTK_WINDOW(window->GetHandle()));
    ASSERT_TRUE(gui_test::pump_until([&] {
      wxWindow* focus = wxWindow::FindFocus();
      return focus && (focus == window->grid || focus->GetParent() == window->grid);
    }));
  }
};

TEST_F(BoardScreen, OfflineGameOpensTheBoardOnTheStartSquareAndTheIntroductionFillsTheRacks) {
  using gui_test::key;
  start_offline_game({gui_test::type("3"), key(WXK_TAB), key(WXK_DOWN), key(WXK_RETURN)});
  expect_cells_show_the_board();
  EXPECT_EQ(utf8(window->grid->GetCellValue(6, 6)), "E");
  EXPECT_EQ(window->panel, window->grid->GetParent());
  EXPECT_EQ(window->panel->GetBackgroundColour(), *wxWHITE);
  EXPECT_EQ(accessible_name(static_cast<GtkWidget*>(window->grid->GetGridWindow()->GetHandle())),
            "The chess board.");
  EXPECT_EQ(window->grid->GetGridCursorRow(), 6);
  EXPECT_EQ(window->grid->GetGridCursorCol(), 6);
  // The lock is taken afresh for each look and let go in between, so the introduction can go on
  // filling the racks. The size is checked first, which makes index 2 valid.
  ASSERT_TRUE(gui_test::pump_until([&] {
    auto held = lorekeep::hold();
    return lorekeep::state().airack.size() == 3 && lorekeep::state().airack[2].size() == 7;
  })) << "the introduction did not fill the racks";
  // Only the first three events are compared; what the introduction says after them is left open.
  const auto events = output.events();
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[0], "speak Gardian Of Earth");
  EXPECT_EQ(events[1], "play beep.ogg");
  EXPECT_EQ(events[2], "speak Welcome to Runewright!");
  auto held = lorekeep::hold();
  EXPECT_EQ(lorekeep::state().aidifficulty, (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(lorekeep::state().rack.size(), 7u);
  EXPECT_EQ(lorekeep::state().mode, "offline");
}

// The third board of the run too: each cell change is spoken once.
TEST_F(BoardScreen, ArrowKeysMoveTheCursorSquareAndSpeakEachSquareOnce) {
  // This board and the two game() calls below make three. A key handler left over from an earlier
  // board would speak a square again and spoil the exact list of events.
  start_offline_game({gui_test::key(WXK_RETURN)});
  window->game();
  window->game();
  workers.wait_for_all();  // the introductions have had their say
  focus_the_grid();
  // Cleared only after the focus has settled, so that nothing said on the way there is counted.
  output.clear();
  wxUIActionSimulator keys;
  keys.Char(WXK_RIGHT);
  ASSERT_TRUE(gui_test::pump_until([&] { return lorekeep::state().x == 7; }));
  keys.Char(WXK_DOWN);
  ASSERT_TRUE(gui_test::pump_until([&] { return lorekeep::state().y == 7; }));
  keys.Char(WXK_LEFT);
  keys.Char(WXK_UP);
  // The walk goes (6,6), (7,6), (7,7), (6,7) and back to (6,6). Three squares give one event each
  // and the start square gives its name and a beep, so 3 + 2 = 5.
  ASSERT_TRUE(gui_test::pump_until([&] { return output.events().size() == 5; }));
  // The wait above ends at the fifth event, so this gives a surplus one time to show up.
  gui_test::pump(100);
  EXPECT_EQ(output.events(),
            (std::vector<std::string>{"speak " + lorekeep::word(7, 6), "speak " + lorekeep::word(7, 7),
                                      "speak " + lorekeep::word(6, 7), "speak Gardian Of Earth",
                                      "play beep.ogg"}));
  // Typing on the board writes nothing into it.
  keys.Char('A');
  gui_test::pump(100);
  EXPECT_EQ(utf8(window->grid->GetCellValue(6, 6)), "E");
}

TEST_F(BoardScreen, ASavedGameLoadsOntoItsBoardWithoutAnIntroduction) {
  const std::string path = write_saved_game();
  open_at_main_menu();
  FileChooser chooser(path);
  activate_row(window->menu, "Load Game.");
  ASSERT_TRUE(gui_test::pump_until([&] { return window->grid; })) << "no board screen";
  EXPECT_EQ(chooser.title(), "Please choose a game  file to open.");
  expect_cells_show_the_board();
  EXPECT_EQ(utf8(window->grid->GetCellValue(6, 6)), "E (c)");
  // Events are pumped and workers waited for before the exact comparison, so that a late
  // introduction would be caught.
  gui_test::pump(100);
  workers.wait_for_all();
  EXPECT_EQ(output.events(), (std::vector<std::string>{"speak Gardian Of Earth: c", "play beep.ogg"}));
  EXPECT_TRUE(pauses.taken().empty()) << "a rack with letters has no introduction";
  auto held = lorekeep::hold();
  EXPECT_EQ(lorekeep::state().words.size(), 1u);
  EXPECT_EQ(lorekeep::state().computers, 2);
}

TEST_F(BoardScreen, CancellingTheFileChoiceKeepsTheMainMenu) {
  open_at_main_menu();
  FileChooser chooser("");
  activate_row(window->menu, "Load Game.");
  // The title is filled in when the chooser is seen, so this proves that it was shown. Without it
  // the checks below would also pass if no dialog had ever opened.
  ASSERT_TRUE(gui_test::pump_until([&] { return !chooser.title().empty(); }));
  gui_test::pump(200);
  EXPECT_TRUE(window->menu);
  EXPECT_FALSE(window->grid);
  EXPECT_TRUE(output.events().empty());
}

TEST_F(BoardScreen, ADamagedSaveChangesNothingAndTheMainMenuStays) {
  plain_data::Value damaged = test_support::saved_game_value();
  damaged[6][0][0] = 12;
  const std::string path = (fs::current_path() / "damaged.ssf").string();
  plain_data::write_file_atomically(path, plain_data::serialise(damaged));
  open_at_main_menu();
  {
    // These values differ from a loaded game, so a load that stored even part of the save before
    // failing would show in the checks at the end.
    auto held = lorekeep::hold();
    lorekeep::state().board.clear();
    lorekeep::state().rack = {'z'};
    lorekeep::state().airack.clear();
  }
  expected_boxes = true;
  window->open_saved_game(path);
  ASSERT_EQ(boxes.seen().size(), 1u);
  EXPECT_EQ(boxes.seen()[0].text, "Something went wrong!");
  EXPECT_EQ(boxes.seen()[0].caption, "Oh no!");
  EXPECT_TRUE(boxes.seen()[0].information);
  EXPECT_TRUE(window->menu);
  EXPECT_FALSE(window->grid);
  auto held = lorekeep::hold();
  EXPECT_TRUE(lorekeep::state().board.empty());
  EXPECT_EQ(lorekeep::state().rack, lorekeep::Rack{'z'});
  EXPECT_TRUE(lorekeep::state().airack.empty());
}

// A worker's grid write reaches the grid on the GUI thread, unless another
// game has begun by the time it gets there.
TEST_F(BoardScreen, WorkersWriteCellsOfTheirOwnGameOnly) {
  GridRecordingOutput grid_output;
  window = new shell::Mywin(nullptr, "Runewright. By Quillfen.",
                            gameplay::Table{grid_output, pauses, dice, generation, workers},
                            settings_file);
  ASSERT_TRUE(wait_for_main_menu());
  const std::string path = write_saved_game();
  window->open_saved_game(path);
  ASSERT_TRUE(window->grid);
  // The game's number is read here on the GUI thread, before the worker starts, and goes with the
  // write. When the workers are done the write has been sent, but the grid shows it only once
  // events are pumped.
  const auto write_from_a_worker = [&](int x, int y, const char* text) {
    workers.start([&, game = generation.current(), x, y, text] {
      gameplay::GameOutput(grid_output, generation, game).write_cell(x, y, text);
    });
    workers.wait_for_all();
  };
  write_from_a_worker(3, 4, "q");
  ASSERT_TRUE(gui_test::pump_until([&] { return utf8(window->grid->GetCellValue(4, 3)) == "q"; }));
  write_from_a_worker(5, 4, "z");
  window->open_saved_game(path);  // before the write comes round
  gui_test::pump(200);
  // The "z" belonged to the game before and is dropped. The "q" had reached only the old grid, so
  // the reloaded board shows its own text in both squares.
  EXPECT_EQ(utf8(window->grid->GetCellValue(4, 5)), lorekeep::symbol(5, 4));
  EXPECT_EQ(utf8(window->grid->GetCellValue(4, 3)), lorekeep::symbol(3, 4));
  // The window speaks through grid_output, so it goes before grid_output does.
  window->Destroy();
  EXPECT_TRUE(wait_until_closed());
}

}  // namespace
}  // namespace window_test
