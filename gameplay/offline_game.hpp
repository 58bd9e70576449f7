// A new game against the dragons, and what the board screen does on the
// player's behalf that needs no display.
#pragma once

#include "game_context.hpp"

namespace gameplay {

// A new offline game against `dragons` dragons (1 to 10), all at `level`
// (1 easy to 3 hard): the levels, the dragons' count and word, a new board
// for them and the player, a score of 0 each and an empty rack per dragon.
// std::invalid_argument, before anything changes, for a count or level
// out of range.
void start_offline_game(Table& table, int dragons, int level);

// The board grid's cursor came to square (x, y): it becomes the cursor
// square and is spoken; the start square also beeps.
void select_square(Table& table, int x, int y);

// Whether the board screen opening now starts the introduction: an offline
// game whose rack has no letters yet, or whose racks the introduction had
// not finished dealing when the game was saved.
bool introduction_due();

}  // namespace gameplay
