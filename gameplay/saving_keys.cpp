// Saving the game (Ctrl+S) and leaving it (Q).
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "game_saving.hpp"
#include "key_branches.hpp"
#include "protocol.hpp"
#include "turn_support.hpp"

namespace gameplay {

namespace {

constexpr const char* failure_message = "Something went wrong!";
constexpr const char* failure_caption = "Oh no!";

// Online, the server is told this player leaves and the connection is
// closed. Neither failing keeps the player in a game that is gone: the
// board screen is already destroyed, so leaving goes on regardless.
void leave_server(BoardKeys& keys, const std::shared_ptr<lorekeep::Connection>& connection) {
  try {
    keys.table.out.send(online::relay_line("quit", {""}));
  } catch (const std::exception&) {
  }
  try {
    if (connection) connection->close();
  } catch (const std::exception&) {
  }
  keys.ui.stop_timer();
}

}  // namespace

// Only an offline game on the player's turn is saved. Once the file is
// written, or writing it has failed, the key goes on to the scores.
KeyResult save_game(BoardKeys& keys, const Key&) {
  bool online = false;
  int turn = 0;
  {
    auto held = lorekeep::hold();
    online = lorekeep::state().mode == "online";
    turn = lorekeep::state().turn;
  }
  if (online) {
    keys.ui.inform("Online games cannot be saved.", "Um?");
    return KeyResult::consumed;
  }
  if (turn != 0) {
    say(keys.table, "It is not your turn yet.");
    return KeyResult::consumed;
  }
  try {
    const std::optional<std::string> folder = keys.ui.choose_folder("Please choose a directory to save your file in.");
    if (!folder) return KeyResult::consumed;
    write_saved_game(save_file_path(*folder, local_date_today()));
    keys.ui.game_saved_in(*folder);
    keys.ui.inform("Game saved!", "All right!");
  } catch (const std::exception&) {
    keys.ui.inform(failure_message, failure_caption);
  }
  return KeyResult::passed_on;
}

// The game's workers go quiet before the screen they write to is
// destroyed; then the board is emptied, as no game is in progress.
KeyResult quit_game(BoardKeys& keys, const Key&) {
  if (!keys.ui.confirm("Are you sure you wish to quit?", "Confirmation.")) return KeyResult::passed_on;
  bool online = false;
  std::shared_ptr<lorekeep::Connection> connection;
  {
    auto held = lorekeep::hold();
    keys.table.generation.next();
    online = lorekeep::state().mode == "online";
    connection = lorekeep::state().socket;
  }
  keys.ui.close_board_screen();
  if (online) leave_server(keys, connection);
  {
    auto held = lorekeep::hold();
    lorekeep::state().board.clear();
  }
  keys.ui.show_main_menu();
  return KeyResult::consumed;
}

}  // namespace gameplay
