// The welcome of a new offline game, which also draws the first letters of
// every rack while the player listens.
#pragma once

#include "game_context.hpp"

namespace gameplay {

// The whole introduction on the calling thread, for game `game`: the
// welcome, the opponents, the extra letters, seven letters for the player
// (each heard as its sound) and then, silently, for each dragon. Pauses go
// through table.pauses. Once `game` is no longer current it stops at its
// next step and changes nothing more.
void shpeel(Table& table, Generation::Number game);

// Starts shpeel for the current game on a worker that speaks through a
// GameOutput of that game.
void start_introduction(Table& table);

}  // namespace gameplay
