// The hint: the best word the player's rack can make on the board now, and
// where its first letter goes. It only speaks; the game is left as it was.
#include "cell_name.hpp"
#include "dictionary.hpp"
#include "move_generator.hpp"
#include "turn_support.hpp"
#include "turns.hpp"
#include "worker_start.hpp"

#include <stdexcept>
#include <string>

namespace gameplay {

namespace {

struct Position {
  lorekeep::Board board;
  lorekeep::Codes values;
  lorekeep::Rack rack;
};

// The board and rack the hint searches. Tiles put down this turn are taken
// off the board and their letters go back into their rack slots, so the
// search gets the whole rack instead of slots that offer no letter.
Position position_to_search() {
  auto held = lorekeep::hold();
  const auto& shared = lorekeep::state();
  Position at{shared.board, shared.values, shared.rack};
  for (const auto& tile : shared.placed) {
    if (engine::on_board(tile.x, tile.y) && at.board.size() == lorekeep::board_size &&
        engine::cell(at.board, tile.x, tile.y) == tile.letter)
      engine::cell(at.board, tile.x, tile.y) = '\0';
    if (tile.slot >= 0 && static_cast<std::size_t>(tile.slot) < at.rack.size() &&
        at.rack[static_cast<std::size_t>(tile.slot)] == '\0')
      at.rack[static_cast<std::size_t>(tile.slot)] = tile.letter;
  }
  return at;
}

}  // namespace

void hint(Table& table) {
  const auto dictionary = sd::current();
  if (!dictionary) throw std::logic_error("no dictionary has been loaded");
  const Position at = position_to_search();
  const auto candidates = engine::find_words(at.board, at.values, *dictionary, at.rack, 3, 1);
  if (candidates.empty()) {
    say(table, "Oh no! Doesn't look like you can play a word!");
    return;
  }
  const auto& chosen = best_candidate(candidates);
  const auto& first = chosen.anchor.front();
  say(table, "You could play the word " + chosen.word + ", with the " + std::string(1, first.letter) +
                 " at " + CellName(first.x, first.y) + ".");
}

void start_hint(Table& table) {
  start_for_current_game(table, [](Table& own, Generation::Number) { hint(own); });
}

}  // namespace gameplay
