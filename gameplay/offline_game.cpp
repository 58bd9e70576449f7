#include "offline_game.hpp"

#include <algorithm>
#include <stdexcept>

#include "setup_board.hpp"
#include "speaking.hpp"

namespace gameplay {

void start_offline_game(Table& table, int dragons, int level) {
  if (dragons < 1 || dragons > 10 || level < 1 || level > 3)
    throw std::invalid_argument("an offline game has 1 to 10 dragons at level 1 to 3");
  auto held = lorekeep::hold();
  auto& g = lorekeep::state();
  g.userscores = lorekeep::ScoreList{};
  g.mode = "offline";
  g.aidifficulty.insert(g.aidifficulty.end(), dragons, level);
  g.computers = dragons;
  g.computerverb = dragons > 1 ? "dragons" : "dragon";
  setup_board(table, dragons + 1);
  g.userscores = lorekeep::ScoreList(dragons + 1, 0);
  g.airack.resize(g.airack.size() + dragons);
}

void select_square(Table& table, int x, int y) {
  std::string description;
  {
    auto held = lorekeep::hold();
    auto& g = lorekeep::state();
    description = lorekeep::word(x, y);  // refuses a square off the board
    g.y = y;
    g.x = x;
  }
  say(table.out, description);
  if (x == 6 && y == 6) table.out.play("beep.ogg");
}

// Before the first word, a rack short of seven while the bag still holds a
// tile is one the introduction has not dealt yet: every later draw fills a
// rack up. Such a rack comes back when a game is saved during its
// introduction.
bool introduction_due() {
  auto held = lorekeep::hold();
  const auto& g = lorekeep::state();
  if (g.mode != "offline") return false;
  if (g.rack.empty()) return true;
  const bool tiles_left = std::ranges::any_of(g.letters, [](const auto& entry) { return entry.second > 0; });
  const auto undealt = [](const auto& rack) { return rack.size() < 7; };
  return g.words.empty() && tiles_left && (undealt(g.rack) || std::ranges::any_of(g.airack, undealt));
}

}  // namespace gameplay
