// A saved game: its plain-data form and the checks a file passes before
// any of it reaches the shared state.
//
// The file holds one list of 12 items: board, rack, dragons' racks, turn,
// scores, bag, square codes, tiles put down this turn, wards, spell
// points, dragons' levels, words. Files of 10 or 11 items (written before
// the levels and the words were saved) load too. Scores lie within
// ±tally_bound, wards and spell points between 0 and tally_bound, and the
// bag holds at most tally_bound tiles in all.
#pragma once

#include "game_context.hpp"
#include "lorekeep.hpp"
#include "plain_data.hpp"

#include <stdexcept>
#include <string>
#include <vector>

namespace gameplay {

class SavedGameError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SavedGame {
  lorekeep::Board board;
  lorekeep::Rack rack;
  std::vector<std::vector<char>> airack;
  int turn = 0;
  lorekeep::ScoreList userscores;
  lorekeep::Bag letters;
  lorekeep::Codes values;
  std::vector<lorekeep::PlacedTile> placed;
  int wards = 0;
  int spellpoints = 0;
  // One level per dragon: level 2 for a dragon the file gives none.
  std::vector<int> aidifficulty;
  // Empty when the file has none.
  std::vector<lorekeep::WordEntry> words;
};

// Checks every item of `value` and returns the game it holds; throws
// SavedGameError naming the first item that is not what a saved game holds.
SavedGame read_saved_game(const plain_data::Value& value);
// The one list a saved-game file holds for `game`, item by item in the
// form the checks above take.
plain_data::Value saved_game_value(const SavedGame& game);
// The offline game in play, taken under one hold of the state lock, so
// that no draw is half done in it. Throws std::logic_error when no offline
// game is in progress.
SavedGame game_in_play();

// Reads and checks the file at `path`; throws SavedGameError, or
// plain_data::FormatError / std::system_error for an unreadable file.
SavedGame read_saved_game_file(const std::string& path);

// Makes `game` the game in play: opens the next game number, assigns every
// item, puts the cursor on the start square and counts the dragons by
// their racks. The player's selection and the extra-letters sentence of
// an earlier game do not carry over.
void load_saved_game(Table& table, SavedGame game);

}  // namespace gameplay
