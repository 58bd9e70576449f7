// A new game's state: the per-game values cleared, the bag filled, the
// square codes of the board dealt (or taken from the game's creator), and
// an empty board.
#pragma once

#include "game_context.hpp"
#include "lorekeep.hpp"

#include <optional>
#include <string>
#include <vector>

namespace gameplay {

// The bag of every new game before its extra letters: 98 tiles, no blank.
extern const lorekeep::Bag starting_bag;

// "As there are N players, we have added ..." naming `extras` in order.
std::string extra_letters_sentence(int players, const std::vector<char>& extras);

// Opens the next game number and puts a new game for `plrs` players into
// the shared state. Without `board` it deals new square codes and one extra
// letter per player; online it then tells the other players through
// table.out (the board, each extra letter, the sentence, which it also
// speaks), offline it keeps the sentence in `pre` for the introduction.
// A given board (a joined online game's) is used as it stands, with no
// extras; it must hold 15 columns of codes 0 to 9 (std::invalid_argument
// before anything changes, otherwise).
void setup_board(Table& table, int plrs, std::optional<lorekeep::Codes> board = {});

}  // namespace gameplay
