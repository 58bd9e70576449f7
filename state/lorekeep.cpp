/*
 * Holds the single game state, the one lock that guards it, the fixed tables, and the two texts
 * that describe a square. Both descriptions fetch code and letter through look_up(), which checks
 * and copies them under the lock; the text is then built from the copy with the lock released. The
 * plain C function at the end hands out the same state object.
 */
#include "lorekeep.hpp"

namespace lorekeep {

State& state() {
  static State instance;
  return instance;
}

// The guard comes back locked and unlocks when it is destroyed, so callers must keep it in a named
// variable; a discarded result would release the lock at once.
Guard hold() {
  static std::recursive_mutex mutex;
  return Guard(mutex);
}

const std::map<char, int> scores = {
    {'a', 1}, {'b', 3}, {'c', 3}, {'d', 2},  {'e', 1}, {'f', 4}, {'g', 2},
    {'h', 4}, {'i', 1}, {'j', 8}, {'k', 5},  {'l', 1}, {'m', 3}, {'n', 1},
    {'o', 1}, {'p', 3}, {'q', 10}, {'r', 1}, {'s', 1}, {'t', 1}, {'u', 1},
    {'v', 4}, {'w', 4}, {'x', 8}, {'y', 4},  {'z', 10},
};

// One line per x; its entries run over y.
const Codes basevalues = {
    CodeColumn{4, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 4},
    CodeColumn{0, 3, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 3, 0},
    CodeColumn{0, 0, 3, 0, 0, 0, 1, 0, 1, 0, 0, 0, 3, 0, 0},
    CodeColumn{1, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 1},
    CodeColumn{0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0},
    CodeColumn{0, 2, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 2, 0},
    CodeColumn{0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0},
    CodeColumn{4, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 4},
    CodeColumn{0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0},
    CodeColumn{0, 2, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 2, 0},
    CodeColumn{0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0},
    CodeColumn{1, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 1},
    CodeColumn{0, 0, 3, 0, 0, 0, 1, 0, 1, 0, 0, 0, 3, 0, 0},
    CodeColumn{0, 3, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 3, 0},
    CodeColumn{4, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 4},
};

const std::array<std::string_view, 7> magic_words = {
    "Abracadabra",   "Ajji Majji la Tarajji", "Alakazam",           "Hocus pocus",
    "Presto chango", "Hey Presto",            "Bibbidi-Bobbidi-Boo",
};

// Upper-case letters and '\0' are not in the table, so they throw as well.
int score_of(char letter) {
  auto it = scores.find(letter);
  if (it == scores.end()) throw StateError("not a tile letter");
  return it->second;
}

namespace {

// Indexed by square code, as is grid_codes below; look_up() lets only 0 to 9 through, so both need
// exactly ten entries in the same order.
constexpr std::array<std::string_view, 10> empty_names = {
    "empty",         "Gardian Of Earth", "Gardian Of Air", "Gardian Of Water",
    "Gardian Of Fire", "mystery",        "Rotting Curse",  "Undead Tile",
    "Unholy Fire",   "Curse Of The Ancients",
};

constexpr std::array<std::string_view, 10> grid_codes = {
    "", "E", "A", "W", "F", "M", "RC", "UT", "UF", "CA",
};

struct Square {
  int code;
  char letter;
};

// Both descriptions need a game in progress and a known square code. Under
// the lock: workers describe squares while the GUI thread changes the board.
Square look_up(int x, int y) {
  const auto lock = hold();
  const State& s = state();
  if (s.board.size() != board_size || s.values.size() != board_size)
    throw StateError("no game is in progress");
  if (x < 0 || x >= board_size || y < 0 || y >= board_size)
    throw StateError("square off the board");
  // This must come after the range checks, since operator[] checks nothing.
  int code = s.values[x][y];
  if (code < 0 || code > 9) throw StateError("unknown square code");
  return {code, s.board[x][y]};
}

}  // namespace

// An empty square of code 5 gives "mystery", the letter k on it gives "mystery: k", and k on a
// square of code 0 gives just "k".
std::string word(int x, int y) {
  auto [code, letter] = look_up(x, y);
  if (letter == '\0') return std::string(empty_names[code]);
  if (code == 0) return std::string(1, letter);
  return std::string(empty_names[code]) + ": " + letter;
}

// Code 5 gives "M" when empty and "M (k)" with the letter k.
std::string symbol(int x, int y) {
  auto [code, letter] = look_up(x, y);
  std::string text(grid_codes[code]);
  if (letter != '\0') text += std::string(" (") + letter + ")";
  return text;
}

}  // namespace lorekeep

extern "C" lorekeep::State* lorekeep_state() { return &lorekeep::state(); }
