/*
 * Reads and edits squares of a board indexed as board[x][y], lays words out as per-letter records,
 * and works out the axis a turn's tiles run along. Board reads and writes go through cell, which
 * refuses a bad square before indexing. The forms given a board take no lock; those without one
 * hold lorekeep's lock and pass the shared board to them. What place_word returns must go back to
 * clear_word with the same anchor to undo the word.
 */
#include "geometry.hpp"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

[[noreturn]] void off_board(int x, int y) {
  throw std::out_of_range("square (" + std::to_string(x) + ", " + std::to_string(y) +
                          ") is not on the board");
}

// The board has exactly 15 columns while a game is on; anything else is
// treated as having no squares at all.
void require_square(const Board& board, int x, int y) {
  // on_board looks at the coordinates alone, so the size test is what keeps board[x] from indexing
  // a board with no columns.
  if (!on_board(x, y) || board.size() != lorekeep::board_size) off_board(x, y);
}

// No board is consulted here, so records may lie off it until place_word meets them. With
// build_anchor, "cat" at (3, 7) gives c at (3, 7), a at (4, 7) and t at (5, 7).
template <typename Step>
Anchor lay_out(std::string_view word, int x, int y, Step step) {
  Anchor anchor;
  anchor.reserve(word.size());
  for (int n = 0; n < static_cast<int>(word.size()); ++n) {
    auto [dx, dy] = step(n);
    anchor.push_back(WordTile{word[n], x + dx, y + dy});
  }
  return anchor;
}

// A lone tile takes the axis of the letters beside it: along x first.
std::optional<char> direction_of_neighbours(const Board& board, const PlacedTile& tile) {
  const int x = tile.x, y = tile.y;
  // The tile's own square must be tested: for x = 15 the left neighbour, 14, is a valid square and
  // would be read without complaint.
  require_square(board, x, y);
  if ((x > 0 && occupied(board, x - 1, y)) || (x < last_line && occupied(board, x + 1, y)))
    return 'h';
  if ((y > 0 && occupied(board, x, y - 1)) || (y < last_line && occupied(board, x, y + 1)))
    return 'v';
  return std::nullopt;
}

template <typename Key>
bool all_share(const std::vector<PlacedTile>& s, Key key) {
  // Comparing neighbours in the list is enough because equality carries along it; an empty or
  // single-element list counts as sharing.
  return std::adjacent_find(s.begin(), s.end(), [&](const PlacedTile& a, const PlacedTile& b) {
           return key(a) != key(b);
         }) == s.end();
}

}  // namespace

char& cell(Board& board, int x, int y) {
  require_square(board, x, y);
  return board[x][y];
}

char cell(const Board& board, int x, int y) {
  require_square(board, x, y);
  return board[x][y];
}

bool occupied(const Board& board, int x, int y) { return cell(board, x, y) != '\0'; }

Anchor build_anchor(std::string_view word, int x, int y) {
  return lay_out(word, x, y, [](int n) { return Square{n, 0}; });
}

Anchor build_anchor2(std::string_view word, int x, int y) {
  return lay_out(word, x, y, [](int n) { return Square{0, n}; });
}

OldContents place_word(Board& board, const Anchor& anchor) {
  OldContents previous;
  previous.reserve(anchor.size());
  for (const WordTile& tile : anchor) {
    char& square = cell(board, tile.x, tile.y);
    // Saved before the overwrite, so a letter the word crosses survives the undo: "cat" laid over
    // an existing a returns {0, 'a', 0}.
    previous.push_back(square);
    square = tile.letter;
  }
  return previous;
}

void clear_word(Board& board, const Anchor& anchor, const OldContents& v) {
  for (std::size_t i = 0; i < anchor.size(); ++i)
    cell(board, anchor[i].x, anchor[i].y) = v.at(i);
}

std::vector<Square> surrounding_tiles(const Board& board, int x, int y) {
  require_square(board, x, y);
  std::vector<Square> found;
  auto consider = [&](bool exists, int nx, int ny) {
    // `exists` comes first because occupied throws for a neighbour beyond the edge.
    if (exists && occupied(board, nx, ny)) found.push_back(Square{nx, ny});
  };
  consider(x > 0, x - 1, y);
  consider(x < last_line, x + 1, y);
  consider(y > 0, x, y - 1);
  consider(y < last_line, x, y + 1);
  return found;
}

char find_direction(const Board& board, const std::vector<PlacedTile>& s) {
  // A lone tile shares both x and y with itself, so the board has to decide; with no neighbours it
  // falls through to 'h'.
  if (s.size() == 1) {
    if (auto along = direction_of_neighbours(board, s.front())) return *along;
  }
  if (all_share(s, [](const PlacedTile& t) { return t.y; })) return 'h';
  if (all_share(s, [](const PlacedTile& t) { return t.x; })) return 'v';
  // Tiles that share neither line also give 'h', so the result does not prove they are aligned.
  return 'h';
}

OldContents place_word(const Anchor& anchor) {
  auto guard = lorekeep::hold();
  return place_word(lorekeep::state().board, anchor);
}

void clear_word(const Anchor& anchor, const OldContents& v) {
  // The lock taken here covers this call alone; placing and clearing are two separate holds.
  auto guard = lorekeep::hold();
  clear_word(lorekeep::state().board, anchor, v);
}

std::vector<Square> surrounding_tiles(int x, int y) {
  auto guard = lorekeep::hold();
  return surrounding_tiles(lorekeep::state().board, x, y);
}

char find_direction(const std::vector<PlacedTile>& s) {
  auto guard = lorekeep::hold();
  return find_direction(lorekeep::state().board, s);
}

}  // namespace engine
