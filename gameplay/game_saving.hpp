// Writing the game in play into a saved-game file: one stored list of
// twelve items (board, rack, dragons' racks, turn, scores, bag, square
// codes, tiles put down this turn, wards, spell points, dragons' levels,
// words), in the format the settings file is stored in.
#pragma once

#include <ctime>
#include <string>

#include "plain_data.hpp"

namespace gameplay {

// The game in play as its stored list, taken under one hold of the state
// lock, so that no draw is half done in it. A board square is "" or its
// letter, a rack slot its letter or 0 while its tile lies on the board,
// the bag every letter a to z with its count. Throws when no offline game
// is in progress.
plain_data::Value saved_game_value();

// "Runewright save file for " + the month's three letters + " " + the day
// + ".ssf"; `month` is 1 to 12, `day` 1 to 31. Throws std::out_of_range
// for anything else.
std::string save_file_name(int month, int day);

// The file for a save on local `date` in `folder`, joined with the
// platform's separator.
std::string save_file_path(const std::string& folder, const std::tm& date);

// Today's local date.
std::tm local_date_today();

// Writes the game in play to `path` through a temporary file in the same
// folder renamed over it, so a failed save leaves an earlier file of that
// name as it was. Throws on failure.
void write_saved_game(const std::string& path);

}  // namespace gameplay
