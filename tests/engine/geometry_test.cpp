/*
 * Checks how words map to squares and what the board functions do with them. An anchor, a list of
 * letter and square records, goes to place_word, which returns the letters it covered; clear_word
 * needs that same anchor and list to undo the move. Boards are indexed board[x][y], x first, and
 * whole boards are compared so that a stray write shows. The neighbour and direction tests then
 * read boards built in the same way, and the closing fixture repeats the main calls on the shared
 * board.
 */
#include "geometry.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>
#include <vector>

namespace {

using engine::Anchor;
using engine::Board;
using engine::OldContents;
using engine::PlacedTile;
using engine::Square;
using engine::WordTile;

using Letters = std::vector<std::tuple<int, int, char>>;

// An empty square holds '\0', so the default argument gives an empty board. The indexing here is
// unchecked: letters must name squares on the board.
Board board_with(const Letters& letters = {}) {
  Board board(lorekeep::board_size, lorekeep::Column{});
  for (auto [x, y, letter] : letters) board[x][y] = letter;
  return board;
}

Board full_board() {
  Board board = board_with();
  for (auto& column : board) column.fill('e');
  return board;
}

TEST(BuildAnchor, LaysWordOutFromItsFirstSquare) {
  // build_anchor steps x and build_anchor2 steps y: from (3, 7) the t lands on (5, 7) or on (3,
  // 9).
  EXPECT_EQ(engine::build_anchor("cat", 3, 7),
            (Anchor{{'c', 3, 7}, {'a', 4, 7}, {'t', 5, 7}}));
  EXPECT_EQ(engine::build_anchor2("cat", 3, 7),
            (Anchor{{'c', 3, 7}, {'a', 3, 8}, {'t', 3, 9}}));
  EXPECT_TRUE(engine::build_anchor("", 3, 7).empty());
  EXPECT_TRUE(engine::build_anchor2("", 3, 7).empty());
}

TEST(PlaceWord, ReturnsWhatLayUnderAndClearPutsItBack) {
  // The a at (4, 7) lies under the a of "cat", so undoing must leave it there; the z at (9, 9) is
  // off the word and must never change.
  const Board before = board_with({{4, 7, 'a'}, {9, 9, 'z'}});
  Board board = before;
  const Anchor cat = engine::build_anchor("cat", 3, 7);

  const OldContents old = engine::place_word(board, cat);

  EXPECT_EQ(old, (OldContents{'\0', 'a', '\0'}));
  EXPECT_EQ(board[3][7], 'c');
  EXPECT_EQ(board[4][7], 'a');
  EXPECT_EQ(board[5][7], 't');
  engine::clear_word(board, cat, old);
  EXPECT_EQ(board, before);
}

// A clash is no error: the a replaces the x, and the returned list is the only record of it.
TEST(PlaceWord, OverwritesADifferentLetterAndReportsIt) {
  Board board = board_with({{3, 8, 'x'}});
  EXPECT_EQ(engine::place_word(board, engine::build_anchor2("cat", 3, 7)),
            (OldContents{'\0', 'x', '\0'}));
  EXPECT_EQ(board[3][8], 'a');
}

TEST(PlaceWord, EmptyAnchorChangesNothing) {
  Board board = board_with({{1, 1, 'q'}});
  EXPECT_TRUE(engine::place_word(board, {}).empty());
  EXPECT_EQ(board, board_with({{1, 1, 'q'}}));
}

TEST(ClearWord, UsesOnlyAsManyEntriesAsTheAnchorHas) {
  Board board = board_with({{0, 0, 'a'}, {1, 0, 'b'}});
  // The first two entries pair with the two squares: (0, 0) becomes empty and (1, 0) gets k. Both
  // z entries are ignored.
  engine::clear_word(board, engine::build_anchor("ab", 0, 0), {'\0', 'k', 'z', 'z'});
  EXPECT_EQ(board, board_with({{1, 0, 'k'}}));
}

// Nothing is rolled back on a throw: a and b stay on the board, and the caller gets no list to
// undo them with.
TEST(PlaceWord, SquareOffTheBoardThrowsAfterTheRecordsBeforeIt) {
  const Anchor cases[] = {
      {{'a', 13, 0}, {'b', 14, 0}, {'c', 15, 0}},
      {{'a', 13, 0}, {'b', 14, 0}, {'c', 14, -1}},
  };
  for (const Anchor& anchor : cases) {
    Board board = board_with();
    EXPECT_THROW(engine::place_word(board, anchor), std::out_of_range);
    EXPECT_EQ(board, board_with({{13, 0, 'a'}, {14, 0, 'b'}}));
  }
  // A board without columns makes even (0, 0) off the board.
  Board no_game;
  EXPECT_THROW(engine::place_word(no_game, engine::build_anchor("a", 0, 0)), std::out_of_range);
}

TEST(ClearWord, MissingEntryOrSquareOffTheBoardThrows) {
  Board board = board_with({{5, 5, 'a'}, {6, 5, 'b'}});
  // The first square is emptied before the missing second entry is noticed, so only b remains.
  EXPECT_THROW(engine::clear_word(board, engine::build_anchor("ab", 5, 5), {'\0'}),
               std::out_of_range);
  EXPECT_EQ(board, board_with({{6, 5, 'b'}}));
  // Here the entries suffice, but b would lie on (15, 0).
  EXPECT_THROW(engine::clear_word(board, engine::build_anchor("ab", 14, 0), {'\0', '\0'}),
               std::out_of_range);
}

TEST(SurroundingTiles, ListsOccupiedNeighboursLeftRightUpDown) {
  const Board full = full_board();
  EXPECT_EQ(engine::surrounding_tiles(full, 0, 0), (std::vector<Square>{{1, 0}, {0, 1}}));
  EXPECT_EQ(engine::surrounding_tiles(full, 14, 14), (std::vector<Square>{{13, 14}, {14, 13}}));
  EXPECT_EQ(engine::surrounding_tiles(full, 14, 0), (std::vector<Square>{{13, 0}, {14, 1}}));
  EXPECT_EQ(engine::surrounding_tiles(full, 7, 3),
            (std::vector<Square>{{6, 3}, {8, 3}, {7, 2}, {7, 4}}));

  // The c at (8, 4) touches (7, 3) only diagonally, so it is not listed.
  const Board some = board_with({{7, 4, 'a'}, {6, 3, 'b'}, {8, 4, 'c'}});
  EXPECT_EQ(engine::surrounding_tiles(some, 7, 3), (std::vector<Square>{{6, 3}, {7, 4}}));
}

TEST(SurroundingTiles, EmptyBoardHasNoNeighboursAnywhere) {
  const Board board = board_with();
  for (int x = 0; x < lorekeep::board_size; ++x)
    for (int y = 0; y < lorekeep::board_size; ++y)
      EXPECT_TRUE(engine::surrounding_tiles(board, x, y).empty()) << x << "," << y;
}

TEST(SurroundingTiles, SquareOffTheBoardThrows) {
  const Board board = full_board();
  // Each square breaks one bound: x too low, x too high, y too high, y too low.
  for (auto [x, y] : {Square{-1, 0}, Square{15, 3}, Square{3, 15}, Square{2, -7}})
    EXPECT_THROW(engine::surrounding_tiles(board, x, y), std::out_of_range);
  EXPECT_THROW(engine::surrounding_tiles(Board{}, 3, 3), std::out_of_range);
}

// The tiles differ only in their squares and are not written to any board, so a case's board holds
// just its own letters.
std::vector<PlacedTile> tiles_at(std::initializer_list<Square> squares) {
  std::vector<PlacedTile> tiles;
  for (auto [x, y] : squares) tiles.push_back(PlacedTile{x, y, 'a', 0});
  return tiles;
}

// For one tile, a neighbour to the left or right gives 'h' even if another lies above or below;
// 'v' needs a vertical neighbour alone. Several tiles give 'v' only when all share one x, and
// everything else, no tiles included, falls back to 'h'.
TEST(FindDirection, FollowsTheNeighboursOfOneTileAndTheLineOfSeveral) {
  struct Case {
    const char* what;
    Letters board;
    std::vector<PlacedTile> tiles;
    char direction;
  };
  const Case cases[] = {
      {"letter to the left and one below", {{4, 5, 'a'}, {5, 6, 'b'}}, tiles_at({{5, 5}}), 'h'},
      {"letter above only", {{5, 4, 'a'}}, tiles_at({{5, 5}}), 'v'},
      {"letter below only", {{5, 6, 'a'}}, tiles_at({{5, 5}}), 'v'},
      {"no neighbour", {{7, 7, 'a'}}, tiles_at({{5, 5}}), 'h'},
      {"at x 0, letter to the right", {{1, 9, 'a'}}, tiles_at({{0, 9}}), 'h'},
      {"at the bottom corner, letter above", {{14, 13, 'a'}}, tiles_at({{14, 14}}), 'v'},
      {"two in one column", {}, tiles_at({{3, 2}, {3, 9}}), 'v'},
      {"three in one row", {}, tiles_at({{1, 4}, {2, 4}, {8, 4}}), 'h'},
      {"three rows and columns", {}, tiles_at({{1, 1}, {2, 2}, {3, 3}}), 'h'},
      {"same column then off it", {}, tiles_at({{3, 1}, {3, 2}, {4, 3}}), 'h'},
      {"none", {}, {}, 'h'},
  };
  for (const Case& c : cases) {
    const Board board = board_with(c.board);
    EXPECT_EQ(engine::find_direction(board, c.tiles), c.direction) << c.what;
    // The answer must not depend on the order of the tiles: (3, 1), (3, 2), (4, 3) starts with two
    // in one column, reversed it does not.
    std::vector<PlacedTile> reversed(c.tiles.rbegin(), c.tiles.rend());
    EXPECT_EQ(engine::find_direction(board, reversed), c.direction) << c.what << ", reversed";
  }
}

TEST(FindDirection, LoneTileOffTheBoardThrows) {
  EXPECT_THROW(engine::find_direction(board_with(), tiles_at({{15, 0}})), std::out_of_range);
  EXPECT_THROW(engine::find_direction(board_with(), tiles_at({{0, -1}})), std::out_of_range);
}

// Swaps an empty board into the shared state for each test and puts the previous one back
// afterwards, so later tests see no leftover letters.
class SharedBoard : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = std::exchange(lorekeep::state().board, board_with()); }
  void TearDown() override { lorekeep::state().board = saved_; }

 private:
  Board saved_;
};

TEST_F(SharedBoard, ThinFormsWorkOnTheSharedBoard) {
  // The word fills (2, 3) to (2, 5). So (3, 4) has the a on its left, and a tile at (2, 6) has
  // only the t above it, which gives 'v'.
  const Anchor cat = engine::build_anchor2("cat", 2, 3);
  const OldContents old = engine::place_word(cat);
  EXPECT_EQ(lorekeep::state().board[2][4], 'a');
  EXPECT_EQ(engine::surrounding_tiles(3, 4), (std::vector<Square>{{2, 4}}));
  EXPECT_EQ(engine::find_direction(tiles_at({{2, 6}})), 'v');
  engine::clear_word(cat, old);
  EXPECT_EQ(lorekeep::state().board, board_with());
}

}  // namespace
