/*
 * Carries out small turn steps on the table's output and the shared state. draw_tile keeps its
 * hold while pick_tile, which only reads the bag, chooses a letter, then lowers that count itself.
 * relay needs the hold just to read the mode.
 */
#include "turn_support.hpp"

#include "speaking.hpp"

#include <stdexcept>
#include <string>

namespace gameplay {

void say(Table& table, std::string_view text) { say(table.out, text); }

void relay(Table& table, std::string_view kind_and_fields) {
  bool online = false;
  {
    // The inner block ends this hold before the line is sent.
    auto held = lorekeep::hold();
    online = lorekeep::state().mode == "online";
  }
  if (online) table.out.send("send " + std::string(kind_and_fields) + "\n");
}

std::optional<char> pick_tile(const lorekeep::Bag& bag, Dice& dice) {
  long long total = 0;
  for (const auto& [letter, count] : bag) {
    if (count < 0) throw std::invalid_argument(std::string("the bag holds a negative count for '") + letter + "'");
    total += count;
  }
  if (total == 0) return std::nullopt;
  // Rolled in long long: the server's "replace" lines can fill a bag past
  // what an int counts, and its draws must go on all the same.
  long long tile = dice.roll(0LL, total - 1);
  // With A 2 and B 1, a roll of 2 passes A, becomes 0 and picks B; a zero count is never picked.
  for (const auto& [letter, count] : bag) {
    if (tile < count) return letter;
    tile -= count;
  }
  return std::nullopt;
}

std::optional<char> draw_tile(Dice& dice) {
  auto held = lorekeep::hold();
  auto& bag = lorekeep::state().letters;
  const auto letter = pick_tile(bag, dice);
  if (letter) --bag[*letter];
  return letter;
}

// The result refers into `candidates`, so it must not outlive them.
const engine::WordCandidate& best_candidate(const std::vector<engine::WordCandidate>& candidates) {
  if (candidates.empty()) throw std::invalid_argument("there is no candidate to choose");
  const engine::WordCandidate* chosen = &candidates.front();
  for (const auto& candidate : candidates)
    if (candidate.points >= chosen->points) chosen = &candidate;
  return *chosen;
}

}  // namespace gameplay
