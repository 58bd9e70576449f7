// Writing the game in play into a saved-game file: the stored list of a
// saved game (saved_game.hpp), in the format the settings file is stored in.
#pragma once

#include <ctime>
#include <string>

namespace gameplay {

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
// name as it was. Throws on failure, also for a game that the saved-game
// checks would refuse to load.
void write_saved_game(const std::string& path);

}  // namespace gameplay
