/*
 * Checks and scores one move whose letters already lie on the board, using the same code for both
 * directions. The public functions pick an Axis, and the forms without a Position first fetch the
 * dictionary and hold the shared state. check_move then validates and sorts the tiles, finds the
 * main word's run, reads the words crossing it at new tiles, and reads the main word last. The
 * first clash or unknown word ends the check. Curses met in any of these words collect in one
 * MoveCurses and change the total only after everything is added up.
 */
#include "word_check.hpp"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace engine {

namespace {

// Which way the main word runs, and what differs with it.
struct Axis {
  bool vertical;
  std::string_view cross_refusal;
  std::string_view main_refusal;
  Anchor (*lay_out)(std::string_view, int, int);

  // The coordinate that changes from letter to letter; line gives the one all tiles must share.
  // For a vertical word in column 3, line is 3 and along is y.
  int along(const WordTile& t) const { return vertical ? t.y : t.x; }
  int line(const WordTile& t) const { return vertical ? t.x : t.y; }
};

constexpr Axis along_x{false, " is not a word. Made on a vertical connection.",
                       " is not allowed, made horizontally.", &build_anchor};
constexpr Axis along_y{true, " is not a word, connected horizontally.",
                       " is not a word, connected vertically.", &build_anchor2};

// Row n (read along x) or column n (read along y) of a checked position,
// indexed by the position p along it. Every index is in range once the
// position and the move have been checked.
struct LineView {
  // Held by reference, so a view must not outlive the position it was made from.
  const Position& at;
  bool vertical;
  int n;

  Square square(int p) const { return vertical ? Square{n, p} : Square{p, n}; }
  char letter(int p) const {
    auto [x, y] = square(p);
    return at.board[x][y];
  }
  int code(int p) const {
    auto [x, y] = square(p);
    return at.codes[x][y];
  }
};

// Both ends are inclusive, so a lone letter has first equal to last.
struct Run {
  int first;
  int last;
};

// The occupied squares that join [first, last] on the line, up to its ends.
Run run_through(const LineView& line, int first, int last) {
  while (first > 0 && line.letter(first - 1) != '\0') --first;
  while (last < last_line && line.letter(last + 1) != '\0') ++last;
  // With letters on 4 to 6, a start of 5 to 5 gives {4, 6}. The squares inside the given range are
  // not looked at, so the caller must know they are filled.
  return {first, last};
}

// Curses whose effect reaches the whole move, whichever word meets them.
struct MoveCurses {
  bool undead = false;    // the total is negated
  bool ancients = false;  // the total becomes 0
};

// One word's running sum. The doubling and tripling are flags, so two doubling squares still
// double once, while one of each multiplies by six: 5 points become 30.
struct WordSum {
  std::string text;
  int points = 0;
  bool doubled = false;
  bool tripled = false;

  int total() const {
    int p = points;
    if (doubled) p *= 2;
    if (tripled) p *= 3;
    return p;
  }
};

// For a letter worth 4, codes 0 and 5 add 4, code 1 adds 8, code 2 adds 12, code 6 takes off 4 and
// code 8 takes off 8. Codes 3 and 4 add 4 and mark the word. Codes 7 and 9 add nothing and mark
// the move, so a sum can be negative.
void count_letter(WordSum& word, MoveCurses& move, char letter, int code) {
  const int value = lorekeep::score_of(letter);
  switch (code) {
    case 0: case 5: word.points += value; break;
    case 1: word.points += 2 * value; break;
    case 2: word.points += 3 * value; break;
    case 3: word.points += value; word.doubled = true; break;
    case 4: word.points += value; word.tripled = true; break;
    case 6: word.points -= value; break;
    case 7: move.undead = true; break;
    case 8: word.points -= 2 * value; break;
    case 9: move.ancients = true; break;
    default: break;  // an unknown code leaves the letter out of the sum
  }
}

// The codes count under every letter of the run, including letters that lay there before the move.
WordSum read_word(const LineView& line, Run run, MoveCurses& move) {
  WordSum word;
  for (int p = run.first; p <= run.last; ++p) {
    const char letter = line.letter(p);
    count_letter(word, move, letter, line.code(p));
    word.text += letter;
  }
  return word;
}

std::string refusal(std::string word, std::string_view suffix) {
  word += suffix;
  return word;
}

template <typename Columns>
void require_full_board(const Columns& columns, const char* what) {
  if (columns.size() != lorekeep::board_size)
    throw std::out_of_range(std::string(what) + " has no 15 x 15 squares");
}

// Runs before anything is indexed: front() needs a tile, the equal lengths keep oldplaced.at(n) in
// range, and the board lookups need valid coordinates.
void require_move(const Position& at, const std::vector<WordTile>& placed,
                  const OldContents& oldplaced) {
  if (placed.empty()) throw std::invalid_argument("a move has at least one tile");
  if (placed.size() != oldplaced.size())
    throw std::invalid_argument("every tile of a move needs its square's old content");
  require_full_board(at.board, "the board");
  require_full_board(at.codes, "the square codes");
  for (const WordTile& t : placed)
    if (!on_board(t.x, t.y)) throw std::out_of_range("a tile of the move is off the board");
}

// An insertion sort: stable, and no allocation for the few tiles of a move.
void sort_along(std::vector<WordTile>& placed, const Axis& axis) {
  auto before = [&](const WordTile& a, const WordTile& b) { return axis.along(a) < axis.along(b); };
  // Everything before `it` is already sorted. upper_bound lands behind equal tiles, which keeps
  // the sort stable, and rotate slides the tile in: 7, 5, 6 becomes 5, 7, 6 and then 5, 6, 7.
  for (auto it = placed.begin(); it != placed.end(); ++it)
    std::rotate(std::upper_bound(placed.begin(), it, *it, before), it, it + 1);
}

// Every tile on the first tile's line, and a letter on every square
// between the first tile and the last: anything else is not one word.
bool forms_one_run(const LineView& line, const std::vector<WordTile>& placed, const Axis& axis) {
  for (const WordTile& t : placed)
    if (axis.line(t) != line.n) return false;
  // Needs sorted tiles, as front and back serve as the ends. Older letters fill gaps: tiles on 3
  // and 5 pass when 4 is occupied.
  for (int p = axis.along(placed.front()); p <= axis.along(placed.back()); ++p)
    if (line.letter(p) == '\0') return false;
  return true;
}

CheckResult check_move(const Position& at, const Axis& axis, std::vector<WordTile>& placed,
                       const OldContents& oldplaced) {
  // Validation precedes sorting, so a move that throws here leaves `placed` in its old order.
  require_move(at, placed, oldplaced);
  sort_along(placed, axis);
  const LineView line{at, axis.vertical, axis.line(placed.front())};
  if (!forms_one_run(line, placed, axis)) return Clash{};
  const Run run = run_through(line, axis.along(placed.front()), axis.along(placed.back()));

  MoveCurses curses;
  std::vector<CrossWord> connections;
  int points = 0;
  for (int l = run.first; l <= run.last; ++l) {
    const auto [x, y] = line.square(l);
    if (!letter_okay(placed, oldplaced, x, y)) return Clash{};
    // Only a newly filled square can make a new crossing word; letters already there are passed
    // over.
    if (!is_placed(placed, oldplaced, x, y)) continue;
    // The crossing line is numbered by the position along the main word, and meets it at position
    // line.n.
    const LineView cross{at, !axis.vertical, l};
    const Run span = run_through(cross, line.n, line.n);
    // A run of one letter has no neighbours across, so there is no word to look up.
    if (span.first == span.last) continue;
    WordSum word = read_word(cross, span, curses);
    if (!at.dictionary.contains(word.text)) return refusal(std::move(word.text), axis.cross_refusal);
    points += word.total();
    connections.push_back(CrossWord{std::move(word.text), word.total()});
  }

  WordSum main = read_word(line, run, curses);
  if (!at.dictionary.contains(main.text)) return refusal(std::move(main.text), axis.main_refusal);
  points += main.total();
  // Zeroing and negating give 0 together. With the undead curse alone, 20 becomes -20. The points
  // listed for each crossing word stay as they were.
  if (curses.ancients) points = 0;
  if (curses.undead) points = -points;
  const auto [x, y] = line.square(run.first);
  Anchor tiles = axis.lay_out(main.text, x, y);
  return WordScore{points, std::move(tiles), std::move(connections), std::move(main.text)};
}

CheckResult check_shared(const Axis& axis, std::vector<WordTile>& placed,
                         const OldContents& oldplaced) {
  const auto dictionary = sd::current();
  if (!dictionary) throw std::logic_error("no dictionary is loaded");
  // The guard lives until check_move has returned, because the Position refers to the shared board
  // and codes without copying them.
  auto guard = lorekeep::hold();
  const auto& shared = lorekeep::state();
  return check_move(Position{shared.board, shared.values, *dictionary}, axis, placed, oldplaced);
}

}  // namespace

bool letter_okay(const std::vector<WordTile>& placed, const OldContents& oldplaced, int x,
                 int y) {
  for (std::size_t n = 0; n < placed.size(); ++n) {
    const WordTile& t = placed[n];
    if (t.x != x || t.y != y) continue;
    const char before = oldplaced.at(n);
    // The first record on the square decides, even if later ones name it too. A square without a
    // record passes, so older letters in the run are no clash.
    return before == '\0' || before == t.letter;
  }
  return true;
}

bool is_placed(const std::vector<WordTile>& placed, const OldContents& oldplaced, int x,
               int y) {
  for (std::size_t n = 0; n < placed.size(); ++n)
    if (placed[n].x == x && placed[n].y == y && oldplaced.at(n) == '\0') return true;
  return false;
}

CheckResult score_word(const Position& at, std::vector<WordTile>& placed,
                       const OldContents& oldplaced) {
  return check_move(at, along_x, placed, oldplaced);
}

CheckResult score_word2(const Position& at, std::vector<WordTile>& placed,
                        const OldContents& oldplaced) {
  return check_move(at, along_y, placed, oldplaced);
}

CheckResult score_word(std::vector<WordTile>& placed, const OldContents& oldplaced) {
  return check_shared(along_x, placed, oldplaced);
}

CheckResult score_word2(std::vector<WordTile>& placed, const OldContents& oldplaced) {
  return check_shared(along_y, placed, oldplaced);
}

}  // namespace engine
