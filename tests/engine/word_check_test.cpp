/*
 * Checks how a move is scored or refused, with the layouts drawn along x and run again with x and
 * y swapped. Table lays the old letters and square codes, lets place_word put the move on the
 * board, and hands the old contents it returns, with the move, to score_word or score_word2. The
 * result is a WordScore, a Clash or a refusal text. The later tests take letter_okay and is_placed
 * alone, then score one known move both with a Position passed in and through the shared state.
 */
#include "word_check.hpp"

#include "shared_position.hpp"
#include "small_dictionary.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Anchor;
using engine::Board;
using engine::CheckResult;
using engine::Clash;
using engine::Codes;
using engine::CrossWord;
using engine::OldContents;
using engine::Position;
using engine::WordScore;
using engine::WordTile;

Board empty_board() { return Board(lorekeep::board_size, lorekeep::Column{}); }
Codes plain_codes() { return Codes(lorekeep::board_size, lorekeep::CodeColumn{}); }

// Letters already on the board: a word along x ('h') or along y ('v').
struct Laid {
  std::string word;
  int x;
  int y;
  char direction = 'h';
};

struct Coded {
  int x;
  int y;
  int code;
};

// A move drawn along x. Every case also runs transposed, along y, where
// score_word2 must give the same score.
struct Layout {
  std::vector<Laid> before;
  std::vector<Coded> codes;
  std::vector<WordTile> move;
};

std::vector<WordTile> tiles(std::string_view word, int x, int y) {
  return engine::build_anchor(word, x, y);
}

class Table {
 public:
  Table(const Layout& layout, bool along_y) : along_y_(along_y), placed_(turned(layout.move)) {
    for (const Laid& laid : layout.before) {
      auto anchor = laid.direction == 'h' ? tiles(laid.word, laid.x, laid.y)
                                          : engine::build_anchor2(laid.word, laid.x, laid.y);
      for (const WordTile& t : turned(anchor)) board_[t.x][t.y] = t.letter;
    }
    for (const Coded& c : layout.codes) {
      auto [x, y] = turn(c.x, c.y);
      codes_[x][y] = c.code;
    }
    // This has to come last: place_word returns what the move's squares held before, so the old
    // letters must already lie there. The checks then get a board that has the move on it.
    oldplaced_ = engine::place_word(board_, placed_);
  }

  // Hands over placed_ itself, not a copy, because the check sorts the list and placed() lets a
  // test see the new order.
  CheckResult check(const sd::Dawg& dictionary) { return score(dictionary, placed_, oldplaced_); }

  // The case's board with a move of records given here, along x.
  CheckResult check(const sd::Dawg& dictionary, const std::vector<WordTile>& placed,
                    const OldContents& oldplaced) {
    std::vector<WordTile> move = turned(placed);
    return score(dictionary, move, oldplaced);
  }

  // What the case expects, laid along the axis under test.
  Anchor expected_tiles(std::string_view word, int x, int y) const {
    return turned(tiles(word, x, y));
  }
  std::string refusal(std::string_view word, bool cross) const {
    // The first index is the axis of the main word, the second says whether a cross word was
    // refused. An unknown cross word "cq" gives "cq is not a word. Made on a vertical connection."
    // along x and "cq is not a word, connected horizontally." along y.
    static constexpr const char* suffixes[2][2] = {
        {" is not allowed, made horizontally.", " is not a word. Made on a vertical connection."},
        {" is not a word, connected vertically.", " is not a word, connected horizontally."}};
    return std::string(word) + suffixes[along_y_][cross];
  }

  std::vector<WordTile>& placed() { return placed_; }

  std::vector<WordTile> turned(std::vector<WordTile> list) const {
    // turn returns a pair of values, so both coordinates are read before either is overwritten.
    for (WordTile& t : list) std::tie(t.x, t.y) = turn(t.x, t.y);
    return list;
  }

 private:
  std::pair<int, int> turn(int x, int y) const { return along_y_ ? std::pair{y, x} : std::pair{x, y}; }

  CheckResult score(const sd::Dawg& dictionary, std::vector<WordTile>& placed,
                    const OldContents& oldplaced) {
    const Position at{board_, codes_, dictionary};
    return along_y_ ? engine::score_word2(at, placed, oldplaced)
                    : engine::score_word(at, placed, oldplaced);
  }

  // Has to be declared before placed_: members are initialised in this order, and turned reads
  // along_y_ while placed_ is being built.
  bool along_y_;
  Board board_ = empty_board();
  Codes codes_ = plain_codes();
  std::vector<WordTile> placed_;
  OldContents oldplaced_;
};

class BothAxes : public ::testing::TestWithParam<bool> {
 protected:
  std::shared_ptr<const sd::Dawg> dictionary_ =
      small_dictionary({"cat", "cats", "at", "ta", "aa", "abcdefghijklmno"});
};

INSTANTIATE_TEST_SUITE_P(WordCheck, BothAxes, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "along_y" : "along_x"; });

// Letter values: a 1, c 3, s 1, t 1.
TEST_P(BothAxes, ScoresTheMoveWithTheSquareCodesUnderIt) {
  struct Case {
    const char* what;
    Layout layout;
    // The main word plus its cross words, with codes 7 and 9 applied to that sum. With the t of
    // "at" on code 7, "cat" gives 5 and "at" gives 1, since the t counts 0 there; the sum 6
    // becomes -6.
    int points;
    std::vector<CrossWord> connections;
    std::string word;
    int x, y;  // the main word's first square
  };
  // The t lies under the a of a "cat" at 5,5 and makes "at" down that column, worth 2 on plain
  // squares.
  const std::vector<Laid> t_below_a = {{"t", 6, 6}};
  // Plain "cat" is 3 + 1 + 1 = 5. Codes 1 and 2 act on one letter: with them under c and a the sum
  // is 6 + 3 + 1 = 10. Codes 3 and 4 act on a word, each at most once: two code 3 squares give 10,
  // not 20, while one of each gives 5 x 2 x 3 = 30. A letter where words cross counts in both, so
  // code 3 there gives 10 + 4 = 14.
  const Case cases[] = {
      {"no neighbours", {{}, {}, tiles("cat", 5, 5)}, 5, {}, "cat", 5, 5},
      {"two code 3 double once", {{}, {{5, 5, 3}, {7, 5, 3}}, tiles("cat", 5, 5)}, 10, {}, "cat", 5, 5},
      {"code 3 and code 4 make six times", {{}, {{5, 5, 3}, {6, 5, 4}}, tiles("cat", 5, 5)}, 30, {}, "cat", 5, 5},
      {"two code 4 triple once", {{}, {{5, 5, 4}, {7, 5, 4}}, tiles("cat", 5, 5)}, 15, {}, "cat", 5, 5},
      {"code 1 doubles, code 2 triples a letter", {{}, {{5, 5, 1}, {6, 5, 2}}, tiles("cat", 5, 5)}, 10, {}, "cat", 5, 5},
      {"mystery is plain, unknown code adds nothing", {{}, {{5, 5, 5}, {6, 5, 12}}, tiles("cat", 5, 5)}, 4, {}, "cat", 5, 5},
      {"code 6 takes the value off", {{}, {{5, 5, 6}}, tiles("cat", 5, 5)}, -1, {}, "cat", 5, 5},
      {"code 8 takes twice the value off", {{}, {{5, 5, 8}}, tiles("cat", 5, 5)}, -4, {}, "cat", 5, 5},
      {"code 7 in a cross word negates the total only", {t_below_a, {{6, 6, 7}}, tiles("cat", 5, 5)}, -6, {{"at", 1}}, "cat", 5, 5},
      {"code 9 in a cross word zeroes the total only", {t_below_a, {{6, 6, 9}}, tiles("cat", 5, 5)}, 0, {{"at", 1}}, "cat", 5, 5},
      {"codes 7 and 9 together give 0", {{}, {{5, 5, 7}, {7, 5, 9}}, tiles("cat", 5, 5)}, 0, {}, "cat", 5, 5},
      {"code 1 on the crossing counts in both words", {t_below_a, {{6, 5, 1}}, tiles("cat", 5, 5)}, 9, {{"at", 3}}, "cat", 5, 5},
      {"code 3 on the crossing doubles both words", {t_below_a, {{6, 5, 3}}, tiles("cat", 5, 5)}, 14, {{"at", 4}}, "cat", 5, 5},
      {"code 3 elsewhere in the cross word doubles it alone", {t_below_a, {{6, 6, 3}}, tiles("cat", 5, 5)}, 9, {{"at", 4}}, "cat", 5, 5},
      {"code 4 elsewhere in the main word triples it alone", {t_below_a, {{5, 5, 4}}, tiles("cat", 5, 5)}, 17, {{"at", 2}}, "cat", 5, 5},
      {"cross words in the order of the main word", {{{"t", 6, 6}, {"a", 7, 6}}, {}, tiles("cat", 5, 5)}, 9, {{"at", 2}, {"ta", 2}}, "cat", 5, 5},
      {"old letter on code 1 counts again and makes no cross word",
       {{{"tat", 6, 4, 'v'}}, {{6, 5, 1}}, {{'c', 5, 5}, {'t', 7, 5}}}, 6, {}, "cat", 5, 5},
      {"a tile over the same letter makes no cross word",
       {{{"a", 6, 5}, {"t", 6, 6}}, {}, tiles("cat", 5, 5)}, 5, {}, "cat", 5, 5},
      {"extends right through old letters", {{{"cat", 5, 5}}, {}, {{'s', 8, 5}}}, 6, {}, "cats", 5, 5},
      {"extends left through old letters", {{{"at", 6, 5}}, {}, {{'c', 5, 5}}}, 5, {}, "cat", 5, 5},
      {"new tile between two old letters", {{{"c", 5, 5}, {"t", 7, 5}}, {}, {{'a', 6, 5}}}, 5, {}, "cat", 5, 5},
      {"a whole line, from edge to edge", {{}, {}, tiles("abcdefghijklmno", 0, 9)}, 40, {}, "abcdefghijklmno", 0, 9},
      {"extends through an old letter to the last square", {{{"t", 14, 3}}, {}, tiles("ca", 12, 3)}, 5, {}, "cat", 12, 3},
      {"extends through an old letter to the first square", {{{"c", 0, 3}}, {}, tiles("at", 1, 3)}, 5, {}, "cat", 0, 3},
      {"cross word reaching the last square", {{{"t", 6, 14}}, {}, tiles("cat", 5, 13)}, 7, {{"at", 2}}, "cat", 5, 13},
      {"cross word reaching the first square", {{{"a", 6, 0}}, {}, tiles("cat", 5, 1)}, 7, {{"aa", 2}}, "cat", 5, 1},
      {"at the far edges of both axes", {{{"t", 13, 13}}, {}, tiles("cat", 12, 14)}, 7, {{"ta", 2}}, "cat", 12, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Table table(c.layout, GetParam());
    const CheckResult result = table.check(*dictionary_);
    ASSERT_TRUE(std::holds_alternative<WordScore>(result));
    const auto& score = std::get<WordScore>(result);
    EXPECT_EQ(score.points, c.points);
    EXPECT_EQ(score.connections, c.connections);
    EXPECT_EQ(score.word, c.word);
    // The tiles returned span the whole main word, old letters included: for "cats" only the s at
    // 8,5 was placed, yet four tiles from 5,5 are expected.
    EXPECT_EQ(score.tiles, table.expected_tiles(c.word, c.x, c.y));
  }
}

TEST_P(BothAxes, FirstClashOrUnknownWordAlongTheMainWordDecides) {
  enum class Kind { clash, cross, main };
  struct Case {
    const char* what;
    Layout layout;
    Kind kind;
    std::string word;
  };
  // The squares are taken from the start of the main word, and the main word itself is looked up
  // last. With an old x on the c's square and a q below the t, the clash at 5,5 is met first; with
  // a q below the c and an old x on the t's square, "cq" is refused before the clash at 7,5 is
  // reached.
  const Case cases[] = {
      {"tile over a different letter", {{{"x", 6, 5}}, {}, tiles("cat", 5, 5)}, Kind::clash, ""},
      {"clash left of an unknown cross word", {{{"x", 5, 5}, {"q", 7, 6}}, {}, tiles("cat", 5, 5)}, Kind::clash, ""},
      {"unknown cross word left of a clash", {{{"q", 5, 6}, {"x", 7, 5}}, {}, tiles("cat", 5, 5)}, Kind::cross, "cq"},
      {"the leftmost of two unknown cross words", {{{"q", 5, 6}, {"q", 7, 4}}, {}, tiles("cat", 5, 5)}, Kind::cross, "cq"},
      {"unknown cross word before an unknown main word", {{{"q", 6, 6}}, {}, tiles("cxt", 5, 5)}, Kind::cross, "xq"},
      {"unknown main word", {{}, {}, tiles("cta", 5, 5)}, Kind::main, "cta"},
      {"unknown main word extended by old letters", {{{"cat", 5, 5}}, {}, {{'t', 8, 5}}}, Kind::main, "catt"},
      {"a one-letter main word is not a word", {{}, {}, tiles("a", 3, 3)}, Kind::main, "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Table table(c.layout, GetParam());
    const CheckResult result = table.check(*dictionary_);
    if (c.kind == Kind::clash) {
      EXPECT_TRUE(std::holds_alternative<Clash>(result));
    } else {
      EXPECT_EQ(result, CheckResult(table.refusal(c.word, c.kind == Kind::cross)));
    }
  }
}

TEST_P(BothAxes, MoveThatIsNotOneUnbrokenRunIsAClash) {
  struct Case {
    const char* what;
    Layout layout;
  };
  // In the third case an old a at 6,5 completes "cat" on the line, so it is the second coordinate
  // of the placed a that shows the move is not straight.
  const Case cases[] = {
      {"empty square between the tiles", {{}, {}, {{'c', 5, 5}, {'t', 7, 5}}}},
      {"empty square beyond an old letter between the tiles", {{{"a", 6, 5}}, {}, {{'c', 5, 5}, {'s', 8, 5}}}},
      {"a tile off the first tile's line", {{{"a", 6, 5}}, {}, {{'c', 5, 5}, {'a', 6, 6}, {'t', 7, 5}}}},
      {"the last tile off the line", {{}, {}, {{'c', 5, 5}, {'a', 6, 5}, {'t', 7, 6}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Table table(c.layout, GetParam());
    EXPECT_TRUE(std::holds_alternative<Clash>(table.check(*dictionary_)));
  }
}

TEST_P(BothAxes, ClashOnASquareComesBeforeItsCrossWord) {
  // Two records on the a's square: the first covers a different letter, the
  // second makes the unknown cross word "aq" there.
  Table table({{{"cat", 5, 5}, {"q", 6, 6}}, {}, {}}, GetParam());
  const std::vector<WordTile> placed = {{'c', 5, 5}, {'a', 6, 5}, {'a', 6, 5}, {'t', 7, 5}};
  EXPECT_EQ(table.check(*dictionary_, placed, {'\0', '\0', '\0', '\0'}),
            CheckResult(table.refusal("aq", true)));
  EXPECT_TRUE(std::holds_alternative<Clash>(
      table.check(*dictionary_, placed, {'\0', 'x', '\0', '\0'})));
}

TEST_P(BothAxes, SortsPlacedStablyAlongTheWord) {
  // x and a share a square, and x was given first. It must stay first after sorting, because the
  // first record on a square decides in letter_okay.
  Table table({{}, {}, {{'t', 7, 5}, {'x', 6, 5}, {'c', 5, 5}, {'a', 6, 5}}}, GetParam());
  table.check(*dictionary_);
  EXPECT_EQ(table.placed(), table.turned({{'c', 5, 5}, {'x', 6, 5}, {'a', 6, 5}, {'t', 7, 5}}));
}

TEST_P(BothAxes, InputOffTheBoardOrMalformedThrows) {
  const bool along_y = GetParam();
  // placed is taken by value, since the score functions sort the list they are given and need one
  // they can change.
  auto check = [&](const Board& board, const Codes& codes, std::vector<WordTile> placed,
                   const OldContents& oldplaced) {
    const Position at{board, codes, *dictionary_};
    return along_y ? engine::score_word2(at, placed, oldplaced)
                   : engine::score_word(at, placed, oldplaced);
  };
  const Board board = empty_board();
  const Codes codes = plain_codes();
  for (auto [x, y] : {std::pair{15, 0}, std::pair{-1, 3}, std::pair{4, 15}, std::pair{4, -2}})
    EXPECT_THROW(check(board, codes, {{'a', x, y}}, {'\0'}), std::out_of_range) << x << "," << y;
  // Along y these two tiles are also off each other's line, yet the square outside the board must
  // be what is reported.
  EXPECT_THROW(check(board, codes, {{'a', 3, 3}, {'a', 20, 3}}, {'\0', '\0'}), std::out_of_range);
  EXPECT_THROW(check(Board{}, codes, {{'a', 3, 3}}, {'\0'}), std::out_of_range);
  EXPECT_THROW(check(board, Codes{}, {{'a', 3, 3}}, {'\0'}), std::out_of_range);
  EXPECT_THROW(check(board, codes, {}, {}), std::invalid_argument);
  // Each placed tile needs its own old content; two tiles with one are refused as a bad argument,
  // not as a square off the board.
  EXPECT_THROW(check(board, codes, {{'a', 3, 3}, {'t', 4, 3}}, {'\0'}), std::invalid_argument);
}

TEST(LetterOkay, FirstRecordOnTheSquareDecides) {
  const std::vector<WordTile> placed = {{'a', 1, 1}, {'b', 2, 1}, {'c', 2, 1}, {'d', 3, 1}};
  // Entry i is what the square of record i held. For 2,1 the search stops at b over b and does not
  // reach c over x.
  const OldContents oldplaced = {'a', 'b', 'x', 'x'};
  EXPECT_TRUE(engine::letter_okay(placed, oldplaced, 1, 1));   // same letter
  EXPECT_TRUE(engine::letter_okay(placed, oldplaced, 2, 1));   // later record not looked at
  EXPECT_FALSE(engine::letter_okay(placed, oldplaced, 3, 1));  // covers a different letter
  EXPECT_TRUE(engine::letter_okay(placed, oldplaced, 9, 9));   // no record there
  EXPECT_TRUE(engine::letter_okay({{'a', 1, 1}}, {'\0'}, 1, 1));
  EXPECT_THROW(engine::letter_okay(placed, {'a'}, 3, 1), std::out_of_range);
}

TEST(IsPlaced, AnyRecordOnAnEmptySquareCounts) {
  // Two records lie on 1,1: the first over an old a, the second on an empty square. Unlike in
  // letter_okay, the first does not decide.
  const std::vector<WordTile> placed = {{'a', 1, 1}, {'a', 1, 1}, {'b', 2, 1}};
  EXPECT_TRUE(engine::is_placed(placed, {'a', '\0', 'b'}, 1, 1));  // old letter does not end the search
  EXPECT_FALSE(engine::is_placed(placed, {'a', '\0', 'b'}, 2, 1));
  EXPECT_FALSE(engine::is_placed(placed, {'a', '\0', 'b'}, 9, 9));
  EXPECT_THROW(engine::is_placed(placed, {'a'}, 2, 1), std::out_of_range);
}

// b on a code-4 square, d on a code-1 square, a t below the a from an
// earlier move: the layout of a new game's corner.
class BeadExample : public ::testing::Test {
 protected:
  void SetUp() override {
    board_[2][1] = 't';
    oldplaced_ = engine::place_word(board_, placed_);
  }

  // b 3, e 1, a 1 and d 2 doubled to 4 make 9, tripled to 27; "at" adds 2, which gives 29.
  static void expect_29(const CheckResult& result, const Anchor& tiles) {
    ASSERT_TRUE(std::holds_alternative<WordScore>(result));
    EXPECT_EQ(std::get<WordScore>(result),
              (WordScore{29, tiles, {{"at", 2}}, "bead"}));
  }

  std::shared_ptr<const sd::Dawg> dictionary_ = small_dictionary({"bead", "at"});
  Board board_ = empty_board();
  std::vector<WordTile> placed_ = engine::build_anchor("bead", 0, 0);
  OldContents oldplaced_;
};

TEST_F(BeadExample, ScoresTwentyNine) {
  ASSERT_EQ(oldplaced_, OldContents(4, '\0'));
  // Copied before the call, which takes placed_ as a list it may reorder.
  const Anchor bead = placed_;
  expect_29(engine::score_word({board_, lorekeep::basevalues, *dictionary_}, placed_, oldplaced_),
            bead);
}

class SharedState : public BeadExample {
 protected:
  void SetUp() override {
    // The base has to run first, so that the board handed to the shared position already has the
    // move on it.
    BeadExample::SetUp();
    shared_.emplace(board_, lorekeep::basevalues, dictionary_);
  }
  void TearDown() override { shared_.reset(); }

 private:
  std::optional<SharedPosition> shared_;
};

TEST_F(SharedState, ThinFormsReadTheSharedBoardAndTheDictionaryInUse) {
  const Anchor bead = placed_;
  expect_29(engine::score_word(placed_, oldplaced_), bead);

  // The layout is symmetric, so the same move along y scores the same.
  auto& board = lorekeep::state().board;
  // Changes the shared board and not board_, so a score of 29 along y shows that the thin form
  // reads the shared one.
  board = empty_board();
  board[1][2] = 't';
  std::vector<WordTile> down = engine::build_anchor2("bead", 0, 0);
  const OldContents old = engine::place_word(board, down);
  expect_29(engine::score_word2(down, old), engine::build_anchor2("bead", 0, 0));
}

TEST_F(SharedState, ThinFormsNeedALoadedDictionary) {
  // Takes away the dictionary in use while the shared board stays, so the exception comes from the
  // missing dictionary.
  sd::_DAWG.store(nullptr);
  EXPECT_THROW(engine::score_word(placed_, oldplaced_), std::logic_error);
}

}  // namespace
