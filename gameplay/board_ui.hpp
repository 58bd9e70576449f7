// What the board screen's commands need of the window beyond the Output:
// modal boxes and prompts, the grid cursor, repainting and leaving the
// screen. The window implements it over the toolkit; tests answer it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gameplay {

class BoardUi {
 public:
  virtual ~BoardUi() = default;

  // A modal box with an OK button and the information icon.
  virtual void inform(std::string_view message, std::string_view caption) = 0;
  // A modal box with Yes and No and no icon, No the default; true only for
  // Yes.
  virtual bool confirm(std::string_view message, std::string_view caption) = 0;
  // The modal folder chooser, open on the folder of the last good save or
  // load; nothing when the player cancels it.
  virtual std::optional<std::string> choose_folder(std::string_view message) = 0;
  // The game is saved in `folder`: the choosers open there from now on. A
  // save that failed leaves them where they were.
  virtual void game_saved_in(std::string_view folder) = 0;
  // The modal text prompt; the field's text however the prompt closes.
  virtual std::string ask(std::string_view message, std::string_view default_value = "",
                          bool multiline = false) = 0;

  // Moves the grid's cursor to square (x, y). The grid reports the move as
  // a cell selection, so the square is named as when the player moves there.
  virtual void move_cursor(int x, int y) = 0;
  // Repaints the window.
  virtual void refresh() = 0;

  // Destroys the board screen.
  virtual void close_board_screen() = 0;
  // Stops the window's repeating timer (the network poll online).
  virtual void stop_timer() = 0;
  // Shows the main menu.
  virtual void show_main_menu() = 0;
};

}  // namespace gameplay
