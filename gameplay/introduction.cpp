/*
 * Plays a script of sentences, sounds and pauses, and ends it after a pause if the game has been
 * replaced meanwhile. Letters go into the shared state one at a time: each draw takes the lock for
 * itself alone, and no pause is made while it is held, so other threads can use the state while
 * the player listens.
 */
#include "introduction.hpp"

#include <optional>
#include <string>

#include "speaking.hpp"
#include "turn_support.hpp"
#include "worker_start.hpp"

namespace gameplay {

namespace {

constexpr std::size_t full_rack = 7;

// Draws one tile onto `rack_of(state)` for game `game`, under one hold of
// the lock. A rack that is full already, or an empty bag (a loaded game
// may have one), gets nothing.
template <typename RackOf>
std::optional<char> draw_onto(const Table& table, Generation::Number game, RackOf rack_of) {
  // The lock comes before the check: load_saved_game advances the generation under the same lock,
  // so it cannot install another game between this check and the push.
  auto held = lorekeep::hold();
  if (!table.generation.is_current(game)) return std::nullopt;
  auto* rack = rack_of(lorekeep::state());
  if (!rack || rack->size() >= full_rack) return std::nullopt;
  const auto letter = draw_tile(table.dice);
  if (letter) rack->push_back(*letter);
  return letter;
}

struct Opponents {
  int count;
  std::string verb;
  std::string pre;
};

// Copies the three fields under one hold, so they belong together and can be spoken without the
// lock.
Opponents opponents() {
  auto held = lorekeep::hold();
  const auto& g = lorekeep::state();
  return {g.computers, g.computerverb, g.pre};
}

std::size_t dragon_count() {
  auto held = lorekeep::hold();
  return lorekeep::state().airack.size();
}

}  // namespace

void shpeel(Table& table, Generation::Number game) {
  const auto pause = [&](int seconds) {
    table.pauses.pause(seconds);
    return table.generation.is_current(game);
  };
  if (!pause(1)) return;
  say(table.out, "Welcome to Runewright!");
  if (!pause(1)) return;
  const Opponents against = opponents();
  say(table.out, "In offline games, you are always player 1. You will be playing against " +
                     std::to_string(against.count) + " " + against.verb + ".");
  if (!pause(2)) return;
  // A loaded game has no extra letters of its own to name.
  if (!against.pre.empty()) say(table.out, against.pre);
  if (!pause(1)) return;
  say(table.out, "Lets pick your letters!");
  if (!pause(1)) return;
  // A rack that already has 5 letters gains two; the other five passes are silent but still pause.
  for (std::size_t i = 0; i < full_rack; ++i) {
    const auto letter = draw_onto(table, game, [](lorekeep::State& g) { return &g.rack; });
    if (letter) table.out.play(std::string(1, *letter) + ".ogg");
    if (!pause(1)) return;
  }
  say(table.out, "Now let the " + against.verb + " pick their letters...");
  const std::size_t dragons = dragon_count();
  for (std::size_t dragon = 0; dragon < dragons; ++dragon)
    for (std::size_t i = 0; i < full_rack; ++i)
      draw_onto(table, game, [dragon](lorekeep::State& g) {
        // The count was read under an earlier hold, so the index is checked again; on null,
        // draw_onto draws nothing.
        return dragon < g.airack.size() ? &g.airack[dragon] : nullptr;
      });
  if (!pause(1)) return;
  say(table.out, "Alright, lets go! You start.");
}

void start_introduction(Table& table) { start_for_current_game(table, shpeel); }

}  // namespace gameplay
