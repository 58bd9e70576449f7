// Board geometry shared by the rules of a move. Every function has a form
// that works on a board it is given (the move generator's private copy)
// and a thin form over the shared board.
#pragma once

#include "lorekeep.hpp"

#include <array>
#include <string_view>
#include <vector>

namespace engine {

using lorekeep::Board;
using lorekeep::PlacedTile;
using lorekeep::WordTile;
using Anchor = std::vector<WordTile>;
// What lay under an anchor's squares: '\0' where a square was empty.
using OldContents = std::vector<char>;
using Square = std::array<int, 2>;

inline constexpr int last_line = lorekeep::board_size - 1;

// Whether (x, y) names a square of a 15 x 15 board.
constexpr bool on_board(int x, int y) noexcept {
  return x >= 0 && x <= last_line && y >= 0 && y <= last_line;
}

// The cell of (x, y); throws std::out_of_range for a square off the board
// or a board with no game on it.
char& cell(Board& board, int x, int y);
char cell(const Board& board, int x, int y);
bool occupied(const Board& board, int x, int y);

// Record n is [word[n], x + n, y].
Anchor build_anchor(std::string_view word, int x, int y);
// Record n is [word[n], x, y + n].
Anchor build_anchor2(std::string_view word, int x, int y);

// Writes the anchor's letters onto the board and returns what lay there.
// A square off the board throws std::out_of_range at that record.
OldContents place_word(Board& board, const Anchor& anchor);
// Puts back what place_word returned; entries of `v` past the anchor's
// length are ignored, a missing entry throws std::out_of_range.
void clear_word(Board& board, const Anchor& anchor, const OldContents& v);

// The occupied neighbours of (x, y): left, right, up, down.
std::vector<Square> surrounding_tiles(const Board& board, int x, int y);

// 'h' or 'v': the axis along which the turn's tiles run.
char find_direction(const Board& board, const std::vector<PlacedTile>& s);

// Thin forms over lorekeep's board, each under lorekeep::hold().
OldContents place_word(const Anchor& anchor);
void clear_word(const Anchor& anchor, const OldContents& v);
std::vector<Square> surrounding_tiles(int x, int y);
char find_direction(const std::vector<PlacedTile>& s);

}  // namespace engine
