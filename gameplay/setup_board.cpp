/*
 * Builds a new game in the shared state under one hold of the lock, so a thread that takes the
 * lock never finds it half dealt. The old game's values are cleared and the bag filled first; then
 * either the given board is moved in, or squares are dealt and extra letters added to that bag.
 * Doubling for a large game comes last and works on whatever the bag then holds.
 */
#include "setup_board.hpp"

#include <stdexcept>
#include <utility>

#include "protocol.hpp"
#include "speaking.hpp"
#include "turn_support.hpp"

namespace gameplay {

const lorekeep::Bag starting_bag = {
    {'a', 9}, {'b', 2}, {'c', 2}, {'d', 4}, {'e', 12}, {'f', 2}, {'g', 3}, {'h', 2}, {'i', 9},
    {'j', 1}, {'k', 1}, {'l', 4}, {'m', 2}, {'n', 6},  {'o', 8}, {'p', 2}, {'q', 1}, {'r', 6},
    {'s', 4}, {'t', 6}, {'u', 4}, {'v', 2}, {'w', 2},  {'x', 1}, {'y', 2}, {'z', 1},
};

namespace {

constexpr int first_special_code = 5;
constexpr int last_special_code = 9;
// From this many players on, every count of the bag is doubled.
constexpr int players_of_a_small_game = 5;

void check_given_board(const lorekeep::Codes& board) {
  if (board.size() != static_cast<std::size_t>(lorekeep::board_size))
    throw std::invalid_argument("a board needs 15 columns");
  for (const auto& column : board)
    for (int code : column)
      if (code < 0 || code > last_special_code) throw std::invalid_argument("unknown square code");
}

// Leaves the turn, the scores and the dragons' racks as they are. The -1 in last_viewed means that
// no rack letter is selected, which trading checks for.
void reset_for_new_game(lorekeep::State& g) {
  g.chat.clear();
  g.chatpos = 0;
  g.rack.clear();
  g.placed.clear();
  g.last_viewed = -1;
  g.spellpoints = 0;
  g.words.clear();
  g.wards = 0;
  g.wup = 0;
  g.x = 6;
  g.y = 6;
  g.turns_without_word = 0;
}

// Puts 5 to 7 squares of each special code on distinct plain squares.
lorekeep::Codes deal_square_codes(Dice& dice) {
  lorekeep::Codes values = lorekeep::basevalues;
  std::vector<std::pair<int, int>> plain;
  for (int x = 0; x < lorekeep::board_size; ++x)
    for (int y = 0; y < lorekeep::board_size; ++y)
      if (values[x][y] == 0) plain.emplace_back(x, y);
  for (int code = first_special_code; code <= last_special_code; ++code) {
    const int count = dice.roll(5, 7);
    for (int i = 0; i < count; ++i) {
      // Erasing each chosen square keeps the picks distinct. Five codes of up to 7 squares take at
      // most 35, so the base layout must have that many plain squares, or the roll would run on an
      // empty list. The code is written first because the erase invalidates the iterator.
      const auto at = plain.begin() + dice.roll(0, static_cast<int>(plain.size()) - 1);
      values[at->first][at->second] = code;
      plain.erase(at);
    }
  }
  return values;
}

void deal_new_board(Table& table, lorekeep::State& g, int plrs) {
  g.values = deal_square_codes(table.dice);
  const bool online = g.mode == "online";
  relay(table, "start|" + std::to_string(plrs) + "|" + online::board_rows(g.values));
  std::vector<char> extras;
  for (int player = 0; player < plrs; ++player) {
    const char letter = static_cast<char>('a' + table.dice.roll(0, 25));
    relay(table, std::string("replace|") + letter);
    extras.push_back(letter);
    // Counts on top of the starting bag, which must already be in place.
    ++g.letters[letter];
  }
  const std::string sentence = extra_letters_sentence(plrs, extras);
  if (online) {
    say(table.out, sentence);
    relay(table, "speak|" + sentence);
  } else {
    g.pre = sentence;
  }
}

}  // namespace

std::string extra_letters_sentence(int players, const std::vector<char>& extras) {
  std::string sentence = "As there are " + std::to_string(players) +
                         " players, we have added the following extra letters to make things "
                         "interesting: ";
  for (std::size_t i = 0; i < extras.size(); ++i) {
    if (i > 0) sentence += ", ";
    sentence += extras[i];
  }
  return sentence + ".";
}

void setup_board(Table& table, int plrs, std::optional<lorekeep::Codes> board) {
  // Comes before the lock and the new game number, so a bad board throws while the game in play is
  // untouched.
  if (board) check_given_board(*board);
  auto held = lorekeep::hold();
  table.generation.next();
  auto& g = lorekeep::state();
  reset_for_new_game(g);
  g.letters = starting_bag;
  if (board)
    g.values = std::move(*board);
  else
    deal_new_board(table, g, plrs);
  // The extras double too: six players on a dealt board go from 98 + 6 = 104 tiles to 208.
  if (plrs > players_of_a_small_game)
    for (auto& [letter, count] : g.letters) count *= 2;
  g.board = lorekeep::Board(lorekeep::board_size, lorekeep::Column{});
}

}  // namespace gameplay
