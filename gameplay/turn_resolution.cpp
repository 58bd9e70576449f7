// What happens to a word once the word check has accepted it: its mystery
// squares are revealed and it is scored a last time with the curses under
// it; and how a game ends: a draw from an empty bag, or rounds on end in
// which nobody plays a word.
#include "cell_name.hpp"
#include "turn_support.hpp"
#include "turns.hpp"
#include "word_check.hpp"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace gameplay {

namespace {

constexpr int plain = 0;
constexpr int mystery = 5;
// What a mystery may turn into, each with equal chance.
constexpr std::array<int, 8> revealed_codes{1, 2, 3, 4, 6, 7, 8, 9};

bool is_curse(int code) { return code >= 6 && code <= 9; }

int& code_at(lorekeep::Codes& values, int x, int y) {
  if (!engine::on_board(x, y) || values.size() != static_cast<std::size_t>(lorekeep::board_size))
    throw std::out_of_range("no square code at " + std::to_string(x) + ", " + std::to_string(y));
  return values[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
}

struct Curse {
  int x = 0;
  int y = 0;
  int code = 0;
};

// Puts the recorded curses back when the rescoring is done, also when a
// send or the scoring fails half way, so a ward never lifts a curse.
class CursesBack {
 public:
  CursesBack(lorekeep::Codes& values, const std::vector<Curse>& found) : values_(values), found_(found) {}
  ~CursesBack() {
    for (const Curse& curse : found_) code_at(values_, curse.x, curse.y) = curse.code;
  }
  CursesBack(const CursesBack&) = delete;
  CursesBack& operator=(const CursesBack&) = delete;

 private:
  lorekeep::Codes& values_;
  const std::vector<Curse>& found_;
};

}  // namespace

void reveal_mystery(Table& table, const engine::Anchor& anchor) {
  // One hold for the whole word: no search snapshots a half-revealed word.
  auto held = lorekeep::hold();
  auto& values = lorekeep::state().values;
  for (const auto& tile : anchor) {
    int& code = code_at(values, tile.x, tile.y);
    if (code != mystery) continue;
    table.out.play("reveal.ogg");
    code = revealed_codes[static_cast<std::size_t>(table.dice.roll(0, static_cast<int>(revealed_codes.size()) - 1))];
    const std::string sentence = "A mystery is revealed at " + CellName(tile.x, tile.y) + ". It is " +
                                 lorekeep::word(tile.x, tile.y) + ".";
    say(table, sentence);
    relay(table, "play|reveal.ogg");
    relay(table, "speak|" + sentence);
    relay(table, "setvalue|" + std::to_string(tile.x) + "|" + std::to_string(tile.y) + "|" +
                     std::to_string(code));
  }
}

int recalculate(Table& table, engine::Anchor anchor, char dir, int wards,
                const engine::OldContents& odd) {
  // Held throughout, so no other thread sees the shielded squares as plain.
  auto held = lorekeep::hold();
  auto& shared = lorekeep::state();
  std::vector<Curse> found;
  for (const auto& tile : anchor) {
    const int code = code_at(shared.values, tile.x, tile.y);
    if (is_curse(code)) found.push_back({tile.x, tile.y, code});
  }
  CursesBack restore(shared.values, found);
  if (!found.empty() && wards > 0) {
    --shared.wards;
    for (const Curse& curse : found) code_at(shared.values, curse.x, curse.y) = plain;
    table.out.play("ward.ogg");
    relay(table, "play|ward.ogg");
  } else if (!found.empty() && wards == 0) {
    table.out.play("reveal.ogg");
    relay(table, "play|reveal.ogg");
  }
  const auto result = dir == 'h' ? engine::score_word(anchor, odd) : engine::score_word2(anchor, odd);
  // The callers pass only a word the check accepted; anything else throws.
  return std::get<engine::WordScore>(result).points;
}

namespace {

// How many rounds without a word end an offline game.
constexpr int rounds_without_word = 3;

// Every end of a game: why it ended, and no turn after it.
void close_game(Table& table, std::string_view reason) {
  say(table, reason);
  {
    auto held = lorekeep::hold();
    lorekeep::state().turn = -1;
  }
  relay(table, "endgame|");
}

}  // namespace

void end_game(Table& table) { close_game(table, "There are no more letters in the bag, so the game is over!"); }

void word_played() {
  auto held = lorekeep::hold();
  lorekeep::state().turns_without_word = 0;
}

bool trade_made(Table& table) {
  auto held = lorekeep::hold();
  auto& shared = lorekeep::state();
  // A round is the player's turn and one turn of each dragon.
  const auto players = static_cast<long long>(shared.airack.size()) + 1;
  if (++shared.turns_without_word < rounds_without_word * players) return false;
  close_game(table, "Nobody has played a word for three rounds, so the game is over!");
  return true;
}

}  // namespace gameplay
