// The rows of the online lobby and game room and what each one asks of
// the game server.
#pragma once

#include "lorekeep.hpp"
#include "output.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace online {

inline constexpr std::string_view online_menu_title = "Online menu.";
inline constexpr std::string_view online_menu_name = "Online Menu.";
inline constexpr std::string_view connecting_message = "connecting to server, please wait.";
inline constexpr std::string_view join_question =
    "Please enter the code of the game you wish to join, or leave blank to cancel.";

inline const std::vector<std::string> lobby_rows{"New Game.", "Join game.", "Back."};
inline const std::vector<std::string> game_room_rows{"Read code.", "Copy code.", "Who is here?",
                                                     "Start game.", "Quit."};

// The entry of `name` in `scores`, or their end when it has none.
lorekeep::ScoreMap::iterator entry_of(lorekeep::ScoreMap& scores, const std::string& name);
// Sets `entry` of `name` to `points`; a new entry, put last, for the end.
void set_score(lorekeep::ScoreMap& scores, lorekeep::ScoreMap::iterator entry, const std::string& name,
               int points);
// Puts `name` at 0 in `scores`: a new entry at the end when it has none.
void put_at_zero(lorekeep::ScoreMap& scores, const std::string& name);

enum class RowOutcome { stay, leave };

// Sends the command of `row` through `out`. "Join game." asks for the
// code with `ask_code` and sends nothing for an empty answer; "New Game."
// also puts the player at 0 in the online scores. Every other row (that
// is, "Back." and "Quit.") sends nothing and says the player leaves.
RowOutcome act_on_row(std::string_view row, shell::Output& out,
                      const std::function<std::string()>& ask_code);

}  // namespace online
