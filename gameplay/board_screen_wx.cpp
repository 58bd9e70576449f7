// The board screen: a read-only 15 x 15 grid, square (x, y) in row y and
// column x, and the main menu's rows that open it.
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include <exception>
#include <string>
#include <utility>

#include "accessibility.hpp"
#include "deferred_call.hpp"
#include "dragon_dialog.hpp"
#include "introduction.hpp"
#include "lorekeep.hpp"
#include "main_window.hpp"
#include "media_output.hpp"
#include "message_box.hpp"
#include "offline_game.hpp"
#include "saved_game.hpp"

namespace shell {

namespace {

// Given to both the grid and its inner cell window, since either can be the one that has the
// focus.
constexpr const char* board_name = "The chess board.";

}  // namespace

// The callbacks in `table_.out` capture this window, so they are cleared before it is gone.
Mywin::~Mywin() { leave_game(); }

// Builds the screen from the shared state as it stands, so a game must be started or loaded into
// `table_` before this is called.
void Mywin::game() {
  if (panel) panel->Destroy();
  panel = make_screen_panel();
  panel->SetBackgroundColour(*wxWHITE);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  grid = new wxGrid(panel, wxID_ANY);
  grid->CreateGrid(lorekeep::board_size, lorekeep::board_size);
  set_accessible_name(grid, board_name);
  set_accessible_name(grid->GetGridWindow(), board_name);
  int cursor_x = 6;
  int cursor_y = 6;
  {
    // Held over the whole copy, so the squares and the cursor come from one moment of the game and
    // not from the middle of a dragon's word.
    auto held = lorekeep::hold();
    for (int x = 0; x < lorekeep::board_size; ++x)
      for (int y = 0; y < lorekeep::board_size; ++y) {
        // The grid takes row before column, so y comes first: square (2, 5) is row 5, column 2.
        grid->SetReadOnly(y, x);
        grid->SetCellValue(y, x, wxString::FromUTF8(lorekeep::symbol(x, y)));
      }
    cursor_x = lorekeep::state().x;
    cursor_y = lorekeep::state().y;
  }
  sizer->Add(grid);
  panel->SetSizer(sizer);
  grid->SetFocus();
  // One binding however many boards the run builds: each cell change is
  // spoken once.
  Unbind(wxEVT_GRID_SELECT_CELL, &Mywin::OnCellChange, this);
  Bind(wxEVT_GRID_SELECT_CELL, &Mywin::OnCellChange, this);
  // Bound to the grid, which is new for each board, so no earlier binding has to be removed.
  grid->Bind(wxEVT_KEY_DOWN, &Mywin::keypress, this);
  show_cells_from_workers();
  showpanel(panel);
  // Comes after the binding above, so this move is reported to OnCellChange and the starting
  // square is selected like any other.
  grid->SetGridCursor(cursor_y, cursor_x);
  if (gameplay::introduction_due()) gameplay::start_introduction(table_);
}

void Mywin::OnCellChange(wxGridEvent& event) {
  gameplay::select_square(table_, event.GetCol(), event.GetRow());
}

void Mywin::show_cells_from_workers() {
  auto* slot = dynamic_cast<CellWriterSlot*>(&table_.out);
  if (!slot) return;
  slot->set_cell_writer([this](int x, int y, std::string text) {
    // Called under the state lock by the game that is current now; a write
    // that arrives once another game has begun is dropped.
    const auto game = table_.generation.current();
    // Workers must not touch the grid, so the write is queued for the window's thread. The game's
    // number is taken now and compared when the call runs.
    call_after(this, [this, game, x, y, text = std::move(text)] {
      if (grid && table_.generation.is_current(game))
        grid->SetCellValue(y, x, wxString::FromUTF8(text));
    });
  });
  slot->set_refresher([this] {
    const auto game = table_.generation.current();
    call_after(this, [this, game] {
      if (table_.generation.is_current(game)) Refresh();
    });
  });
}

// Advancing the generation under the lock makes a dragons' turn stop at its next hold, before it
// changes the shared state again.
void Mywin::leave_game() {
  auto held = lorekeep::hold();
  table_.generation.next();
  if (auto* slot = dynamic_cast<CellWriterSlot*>(&table_.out)) {
    slot->set_cell_writer({});
    slot->set_refresher({});
  }
}

void Mywin::offline_row() {
  const DragonChoice choice = number_of_computers();
  gameplay::start_offline_game(table_, choice[0], choice[1]);
  game();
}

void Mywin::load_row() {
  wxFileDialog dialog(this, "Please choose a game  file to open.", saved_games_folder(), wxEmptyString,
                      "Runewright Save Files (*.ssf)|*.ssf", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  announce_title_with_first_focus(&dialog);
  if (dialog.ShowModal() == wxID_CANCEL) return;
  open_saved_game(dialog.GetPath().utf8_string());
}

wxString Mywin::saved_games_folder() const {
  // The remembered folder may have been removed since, so it is looked for at each use.
  if (!saved_games_folder_.empty() && wxDirExists(saved_games_folder_)) return saved_games_folder_;
  return wxGetHomeDir();
}

void Mywin::remember_saved_games_folder(const wxString& folder) { saved_games_folder_ = folder; }

void Mywin::open_saved_game(const std::string& path) {
  try {
    // The file is read before the table is touched: an unreadable one leaves the present game, its
    // screen and the remembered folder as they were.
    gameplay::load_saved_game(table_, gameplay::read_saved_game_file(path));
    game();
    remember_saved_games_folder(wxPathOnly(wxString::FromUTF8(path)));
  } catch (const std::exception&) {
    message_box("Something went wrong!", "Oh no!", wxOK | wxICON_INFORMATION, nullptr);
  }
}

}  // namespace shell
