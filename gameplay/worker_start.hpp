// Starting a turn operation on a worker that belongs to the current game.
#pragma once

#include "game_context.hpp"

#include <functional>

namespace gameplay {

// Runs `body` on a worker with a table whose output goes quiet once the
// game that is current now is left or replaced; `body` also gets that
// game's number, to check before it changes the shared state.
void start_for_current_game(Table& table, std::function<void(Table&, Generation::Number)> body);

}  // namespace gameplay
