// How a played word is resolved, the dragons' turn, the hint and the end of
// the game. None of them makes a toolkit call: they run on the GUI thread
// for the player's keys and on worker threads for the dragons and the hint,
// and reach the player only through the table's Output.
#pragma once

#include "game_context.hpp"
#include "geometry.hpp"

namespace gameplay {

// Turns each mystery square under `anchor` into a random blessing or curse
// and announces it (online also to the other players).
void reveal_mystery(Table& table, const engine::Anchor& anchor);

// Scores an accepted word a final time with the curses under it, spending
// one of `wards` to shield it, and returns the move's points. `dir` is 'h'
// for a word along x; `odd` is paired with `anchor` as for the word check.
int recalculate(Table& table, engine::Anchor anchor, char dir, int wards,
                const engine::OldContents& odd);

// A draw found the bag empty: the game is over.
void end_game(Table& table);

// Offline, every turn ends in a word or a trade; these keep count of the
// trades since the last word, so that a game nobody can move in still
// ends. Both take lorekeep::hold() and change the shared state, so a
// worker calls them only for its own, current game.
//
// A word was played, the player's or a dragon's.
void word_played();
// A turn ended in a trade. Once nobody has played a word for three whole
// rounds the game ends, as end_game ends it; returns whether it did.
bool trade_made(Table& table);

// The whole dragons' turn, on the calling thread (a worker's body).
void run_ai(Table& table);
// Starts run_ai on a worker of the current game: it goes quiet, and changes
// nothing more, once that game is left or replaced. What the table refers
// to (output, pauses, dice, generation, workers) must outlive the worker.
void start_dragons_turn(Table& table);

// The hint search and its answer, on the calling thread. Tiles put down in
// this turn are searched as if they were back in the rack.
void hint(Table& table);
// Starts hint on a worker of the current game, as start_dragons_turn does.
void start_hint(Table& table);

}  // namespace gameplay
