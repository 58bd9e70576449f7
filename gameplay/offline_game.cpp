#include "offline_game.hpp"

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

bool introduction_due() {
  auto held = lorekeep::hold();
  const auto& g = lorekeep::state();
  return g.mode == "offline" && g.rack.empty();
}

}  // namespace gameplay
