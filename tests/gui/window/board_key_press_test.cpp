// One key press is one command on the board, even when the toolkit hands
// the press that the board passed on to the grid a second time.
#include <wx/grid.h>

#include <string>

#include "offline_game.hpp"
#include "window_fixture.hpp"

namespace window_test {
namespace {

class BoardKeyPress : public WindowTest {
 protected:
  void open_board() {
    write_dictionary_file("American.dict", {"word"});
    open_at_main_menu();
    gameplay::start_offline_game(window->table(), 1, 1);
    window->game();
    workers.wait_for_all();
    gui_test::pump(30);
    output.clear();
  }

  // A key-down event as GTK delivers it: first to the grid's inner window,
  // which hands it to the grid, and then, passed on, to the grid itself
  // with the same time stamp.
  static wxKeyEvent press_of(int code, wxWindow* from, long timestamp) {
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = code;
    event.SetTimestamp(timestamp);
    event.SetEventObject(from);
    return event;
  }
};

TEST_F(BoardKeyPress, APressPassedOnAndHandedToTheGridAgainIsHandledOnce) {
  open_board();
  wxGrid* grid = window->grid;
  ASSERT_NE(grid, nullptr);
  wxWindow* inner = grid->GetGridWindow();
  wxKeyEvent first = press_of('P', inner, 4242);
  inner->GetEventHandler()->ProcessEvent(first);
  wxKeyEvent again = press_of('P', grid, 4242);
  grid->GetEventHandler()->ProcessEvent(again);
  EXPECT_EQ(output.spoken(), std::vector<std::string>{"It is your turn."});

  // A later press of the same key, held down or pressed anew, counts.
  output.clear();
  wxKeyEvent later = press_of('P', inner, 4300);
  inner->GetEventHandler()->ProcessEvent(later);
  wxKeyEvent repeat = press_of('P', inner, 4330);
  inner->GetEventHandler()->ProcessEvent(repeat);
  EXPECT_EQ(output.spoken(), (std::vector<std::string>{"It is your turn.", "It is your turn."}));
}

}  // namespace
}  // namespace window_test
