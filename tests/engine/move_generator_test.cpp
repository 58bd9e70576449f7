#include "move_generator.hpp"
#include "small_dictionary.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::Board;
using engine::Codes;
using engine::WordCandidate;
using lorekeep::Rack;
using namespace std::chrono_literals;

struct Laid {
  std::string word;
  int x = 0;
  int y = 0;
  char direction = 'h';
};

Board board_of(const std::vector<Laid>& words) {
  Board board(15);
  for (const auto& laid : words)
    for (std::size_t i = 0; i < laid.word.size(); ++i) {
      const int n = static_cast<int>(i);
      if (laid.direction == 'h')
        board[laid.x + n][laid.y] = laid.word[i];
      else
        board[laid.x][laid.y + n] = laid.word[i];
    }
  return board;
}

Codes plain_codes() { return Codes(15); }

template <typename Grid>
Grid transposed(const Grid& grid) {
  Grid out(15);
  for (int x = 0; x < 15; ++x)
    for (int y = 0; y < 15; ++y) out[y][x] = grid[x][y];
  return out;
}

Rack rack_of(std::string_view letters) { return Rack(letters.begin(), letters.end()); }

// What a candidate says about the move, short enough for a table.
struct Found {
  std::string word;
  int x = 0;
  int y = 0;
  char direction = 'h';
  int points = 0;
  bool operator==(const Found&) const = default;
  friend std::ostream& operator<<(std::ostream& os, const Found& f) {
    return os << f.word << ' ' << f.direction << " (" << f.x << ", " << f.y << ") " << f.points;
  }
};

// Also checks what every candidate must hold together: its anchor runs
// from its first square along its direction, and its points are the
// check's.
std::vector<Found> summary(const std::vector<WordCandidate>& candidates) {
  std::vector<Found> out;
  for (const auto& c : candidates) {
    EXPECT_FALSE(c.anchor.empty()) << c.word;
    if (c.anchor.empty()) continue;
    const auto& first = c.anchor.front();
    const auto expected = c.direction == 'h' ? engine::build_anchor(c.word, first.x, first.y)
                                             : engine::build_anchor2(c.word, first.x, first.y);
    EXPECT_EQ(c.anchor, expected) << c.word;
    EXPECT_EQ(c.points, c.score.points) << c.word;
    out.push_back({c.word, first.x, first.y, c.direction, c.points});
  }
  return out;
}

std::vector<std::string> words_of(const std::vector<WordCandidate>& candidates) {
  std::vector<std::string> out;
  for (const auto& c : candidates) out.push_back(c.word);
  return out;
}

// A clock that stands still for its first `fresh` readings and then jumps
// `later` ahead; it counts how often it is read.
struct SteppingClock {
  int fresh;
  std::chrono::steady_clock::duration later;
  std::shared_ptr<int> reads = std::make_shared<int>(0);

  engine::Clock clock() const {
    return [fresh = fresh, later = later, reads = reads] {
      const auto t0 = std::chrono::steady_clock::time_point{} + 1h;
      return ++*reads <= fresh ? t0 : t0 + later;
    };
  }
};

engine::Clock expired() { return SteppingClock{1, 5s}.clock(); }

// A few words laid across one another; the dictionary is small enough for
// every line's search to be followed by hand.
Board crowded_board() {
  return board_of({{"cat", 5, 7, 'h'}, {"tea", 7, 7, 'v'}, {"sea", 5, 9, 'h'},
                   {"sob", 5, 9, 'v'}, {"bet", 5, 11, 'h'}});
}
const std::vector<std::string> crowded_words = {
    "bet", "bets", "cat", "cats", "oat", "sea", "seat", "so", "sob", "ta", "tea", "to", "toe"};
std::shared_ptr<const sd::Dawg> crowded_dictionary() { return sd::Dawg::from_words(crowded_words); }
const std::vector<Found> crowded_moves = {
    {"cats", 5, 7, 'h', 6}, {"seat", 5, 9, 'h', 4}, {"so", 4, 10, 'h', 2},
    {"to", 4, 10, 'h', 2},  {"bets", 5, 11, 'h', 6}, {"ta", 6, 6, 'v', 2},
};

struct PositionCase {
  const char* name;
  Board board;
  std::vector<std::string> dictionary;
  std::string rack;
  std::vector<Found> expected;
  friend void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.name; }
};

class FindWordsPosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(FindWordsPosition, FindsExactlyTheseMovesInThisOrder) {
  const auto& param = GetParam();
  const auto dictionary = sd::Dawg::from_words(param.dictionary);
  const auto found = engine::find_words(param.board, plain_codes(), *dictionary,
                                        rack_of(param.rack), 3);
  EXPECT_EQ(summary(found), param.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, FindWordsPosition,
    ::testing::Values(
        // Rows before columns; a word through "cat" must match every letter
        // it covers ("cot" clashes) and lay at least one tile ("cat" itself).
        PositionCase{"one_word",
                     board_of({{"cat", 5, 7, 'h'}}),
                     {"at", "ax", "cat", "cats", "cot", "oat", "ox", "tax", "to"},
                     "sox",
                     {{"cats", 5, 7, 'h', 6}, {"ax", 6, 7, 'v', 9}, {"to", 7, 7, 'v', 2}}},
        // Lines of several words: the check refuses what runs into other
        // tiles, and "sea" and "tea" down column 6 would need an a or an e
        // that only the board holds.
        PositionCase{"crowded", crowded_board(), crowded_words, "sot", crowded_moves},
        // Each letter meets only the first cell of its line that holds it:
        // "ha" fits before the second a of row 7 but is never tried there.
        PositionCase{"first_occurrence",
                     board_of({{"ba", 1, 7, 'h'}, {"an", 10, 7, 'v'}}),
                     {"an", "ba", "ha"},
                     "h",
                     {{"ha", 2, 6, 'v', 5}}},
        // A word ends on a line's next-to-last cell at most: never on its
        // last cell, never past it, and it never starts before its first.
        PositionCase{"ends_on_x_13", board_of({{"c", 11, 7}}), {"cat"}, "at",
                     {{"cat", 11, 7, 'h', 5}, {"cat", 11, 7, 'v', 5}}},
        PositionCase{"never_ends_on_x_14", board_of({{"c", 12, 7}}), {"cat"}, "at",
                     {{"cat", 12, 7, 'v', 5}}},
        PositionCase{"never_ends_on_y_14", board_of({{"c", 7, 12}}), {"cat"}, "at",
                     {{"cat", 7, 12, 'h', 5}}},
        PositionCase{"past_x_14", board_of({{"c", 13, 7}}), {"cat"}, "at",
                     {{"cat", 13, 7, 'v', 5}}},
        PositionCase{"past_y_14", board_of({{"c", 7, 13}}), {"cat"}, "at",
                     {{"cat", 7, 13, 'h', 5}}},
        PositionCase{"before_x_0", board_of({{"a", 0, 7}}), {"cat"}, "ct",
                     {{"cat", 0, 6, 'v', 5}}},
        // The a that "tea" needs lies on row 7 but not on the rack: no move.
        PositionCase{"rack_lacks_a_letter_of_the_line",
                     board_of({{"ad", 1, 7, 'v'}, {"to", 9, 7, 'v'}}),
                     {"ad", "tea", "to"},
                     "e",
                     {}},
        PositionCase{"rack_holds_it",
                     board_of({{"ad", 1, 7, 'v'}, {"to", 9, 7, 'v'}}),
                     {"ad", "tea", "to"},
                     "ea",
                     {{"tea", 9, 7, 'h', 3}, {"ad", 0, 8, 'h', 3}}},
        // Slots whose tiles are on the board this turn offer no letter.
        PositionCase{"rack_with_empty_slots",
                     board_of({{"ad", 1, 7, 'v'}, {"to", 9, 7, 'v'}}),
                     {"ad", "tea", "to"},
                     std::string("\0e\0a", 4),
                     {{"tea", 9, 7, 'h', 3}, {"ad", 0, 8, 'h', 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FindWords, EmptyBoardTriesEveryRackWordFromTheStartSquare) {
  const auto dictionary = small_dictionary({"at", "jazz", "ta", "zap"});
  const Rack rack = rack_of("jazzt");
  const std::vector<Found> expected = {
      {"at", 6, 6, 'h', 2}, {"jazz", 6, 6, 'h', 29}, {"ta", 6, 6, 'h', 2}};
  // No cap, no early answer and no time limit on the opening move.
  for (int difficulty : {1, 3})
    for (int is_player : {0, 1}) {
      const auto found = engine::find_words(Board(15), plain_codes(), *dictionary, rack,
                                            difficulty, is_player, expired());
      EXPECT_EQ(summary(found), expected) << difficulty << ' ' << is_player;
    }

  const auto found = engine::find_words(Board(15), plain_codes(), *dictionary, rack, 1);
  ASSERT_EQ(found.size(), 3u);
  const engine::WordScore jazz{29, engine::build_anchor("jazz", 6, 6), {}, "jazz"};
  EXPECT_EQ(found[1], (WordCandidate{"jazz", jazz.tiles, 29, jazz, 'h'}));
}

TEST(FindWords, CandidateCarriesTheWholeCheckedWord) {
  // "ta" laid against the a of "at" joins the t beside it: the check's word
  // runs past the candidate's squares.
  const auto dictionary = small_dictionary({"at", "ta", "tat"});
  const Board board = board_of({{"at", 7, 7, 'h'}});
  const auto found = engine::find_words(board, plain_codes(), *dictionary, rack_of("t"), 3);
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found[0].word, "ta");
  EXPECT_EQ(found[0].anchor, engine::build_anchor("ta", 6, 7));
  EXPECT_EQ(found[0].score.word, "tat");
  EXPECT_EQ(found[0].score.tiles, engine::build_anchor("tat", 6, 7));
}

struct CapCase {
  std::string on_board;  // laid from (0, 7) along x
  std::string rack;
  std::vector<std::string> words;  // made-up words: only their sums matter
  int difficulty;
  std::vector<Found> kept;
};

TEST(FindWords, CapKeepsCandidatesUpToTheLevelsLimit) {
  const std::string nine_z = "zzzzzzzzz";
  const CapCase cases[] = {
      {"zd", "cy", {"zdc", "zdy"}, 1, {{"zdc", 0, 7, 'h', 15}}},
      {"zd", "cy", {"zdc", "zdy"}, 2, {{"zdc", 0, 7, 'h', 15}, {"zdy", 0, 7, 'h', 16}}},
      {"zzj", "bd", {"zzjb", "zzjd"}, 2, {{"zzjd", 0, 7, 'h', 30}}},
      {"zzj", "bd", {"zzjb", "zzjd"}, 3, {{"zzjb", 0, 7, 'h', 31}, {"zzjd", 0, 7, 'h', 30}}},
      {"zzzzzzzz", "zqa", {nine_z + "q", nine_z + "qa"}, 3, {{nine_z + "q", 0, 7, 'h', 100}}},
      {"zzzzzzzz", "zqa", {nine_z + "q", nine_z + "qa"}, 0, {{nine_z + "q", 0, 7, 'h', 100}}},
      {"zzzzzzzz", "zqa", {nine_z + "q", nine_z + "qa"}, 7, {{nine_z + "q", 0, 7, 'h', 100}}},
  };
  for (const auto& c : cases) {
    const auto dictionary = sd::Dawg::from_words(c.words);
    const auto found = engine::find_words(board_of({{c.on_board, 0, 7}}), plain_codes(),
                                          *dictionary, rack_of(c.rack), c.difficulty);
    EXPECT_EQ(summary(found), c.kept) << c.on_board << " at level " << c.difficulty;
  }
}

TEST(FindWords, CapBoundsOnlyFromAbove) {
  struct {
    int code;  // under the new e
    int points;
  } const cases[] = {{7, -2}, {9, 0}, {8, 0}};
  const auto dictionary = small_dictionary({"ate"});
  for (const auto& c : cases) {
    Codes codes = plain_codes();
    codes[2][7] = c.code;
    const auto found = engine::find_words(board_of({{"at", 0, 7}}), codes, *dictionary,
                                          rack_of("e"), 1);
    EXPECT_EQ(summary(found), (std::vector<Found>{{"ate", 0, 7, 'h', c.points}}))
        << "code " << c.code;
  }
}

TEST(FindWords, HintStopsAtTheFirstMoveWorthFifteen) {
  // zda 13, zdc 15, zdy 16, tried in that order.
  const auto dictionary = small_dictionary({"zda", "zdc", "zdy"});
  const Board row = board_of({{"zd", 0, 7}});
  struct {
    Board board;
    std::string rack;
    int difficulty;
    int is_player;
    std::vector<std::string> found;
    char direction;
  } const cases[] = {
      {row, "acy", 3, 1, {"zdc"}, 'h'},
      {row, "acy", 1, 1, {"zdc"}, 'h'},
      {transposed(row), "acy", 3, 1, {"zdc"}, 'v'},
      {row, "acy", 3, 0, {"zda", "zdc", "zdy"}, 'h'},
      {row, "acy", 3, 2, {"zda", "zdc", "zdy"}, 'h'},
      {row, "a", 3, 1, {"zda"}, 'h'},  // nothing reaches 15: all of them
  };
  for (const auto& c : cases) {
    const auto found = engine::find_words(c.board, plain_codes(), *dictionary, rack_of(c.rack),
                                          c.difficulty, c.is_player);
    EXPECT_EQ(words_of(found), c.found) << c.rack << ' ' << c.difficulty << ' ' << c.is_player;
    for (const auto& candidate : found) EXPECT_EQ(candidate.direction, c.direction);
  }
}

TEST(FindWords, TimeBudgetEndsTheScansWithWhatWasFound) {
  const auto dictionary = crowded_dictionary();
  const Board board = crowded_board();
  const Rack rack = rack_of("sot");
  auto search = [&](const engine::Clock& now) {
    return summary(engine::find_words(board, plain_codes(), *dictionary, rack, 3, 0, now));
  };

  EXPECT_EQ(search(SteppingClock{1, 4999ms}.clock()), crowded_moves);
  EXPECT_TRUE(search(SteppingClock{1, 5s}.clock()).empty());

  // The clock is read once at the start and then only before each word, so
  // a budget that runs out after any number of readings leaves a prefix of
  // the full answer, growing with the readings allowed.
  SteppingClock counting{1 << 30, 0s};
  search(counting.clock());
  const int readings = *counting.reads;
  std::size_t before = 0;
  bool cut_short = false;
  for (int fresh = 1; fresh <= readings; ++fresh) {
    const auto found = search(SteppingClock{fresh, 5s}.clock());
    ASSERT_LE(found.size(), crowded_moves.size());
    EXPECT_TRUE(std::equal(found.begin(), found.end(), crowded_moves.begin())) << fresh;
    EXPECT_GE(found.size(), before);
    before = found.size();
    cut_short |= !found.empty() && found.size() < crowded_moves.size();
  }
  EXPECT_EQ(before, crowded_moves.size());
  EXPECT_TRUE(cut_short);
}

TEST(FindWords, RefusesWhatIsNoBoardOrNoRack) {
  const auto dictionary = small_dictionary({"at"});
  Board odd_cell = board_of({{"at", 6, 6}});
  odd_cell[6][6] = 'A';
  const Codes short_codes(14);
  EXPECT_THROW(engine::find_words(Board{}, plain_codes(), *dictionary, rack_of("a"), 3),
               std::invalid_argument);
  EXPECT_THROW(engine::find_words(odd_cell, plain_codes(), *dictionary, rack_of("a"), 3),
               std::invalid_argument);
  EXPECT_THROW(engine::find_words(Board(15), short_codes, *dictionary, rack_of("a"), 3),
               std::invalid_argument);
  EXPECT_THROW(engine::find_words(Board(15), plain_codes(), *dictionary, rack_of("a?"), 3),
               std::invalid_argument);
}

TEST(CanMake, CountsRackAndLineLettersTogether) {
  std::array<char, 15> line{};
  line[3] = 't';
  line[9] = 'a';
  struct {
    const char* word;
    std::string rack;
    bool expected;
  } const cases[] = {
      {"cat", "c", true},   // a and t from the line, wherever they lie
      {"tat", "", false},   // one t only
      {"tat", "t", true},
      {"cart", "c", false},
      {"", "", true},
      {"at", std::string("\0\0", 2), true},
      {"ca", std::string("\0", 1), false},  // an empty slot is no letter
  };
  for (const auto& c : cases)
    EXPECT_EQ(engine::can_make(c.word, rack_of(c.rack), line), c.expected) << c.word;
}

// The thin form over the shared state.
class SharedSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    auto lock = lorekeep::hold();
    saved_board_ = lorekeep::state().board;
    saved_values_ = lorekeep::state().values;
    saved_dictionary_ = sd::_DAWG.load();
    lorekeep::state().board = crowded_board();
    lorekeep::state().values = plain_codes();
    sd::_DAWG.store(crowded_dictionary());
  }
  void TearDown() override {
    auto lock = lorekeep::hold();
    lorekeep::state().board = saved_board_;
    lorekeep::state().values = saved_values_;
    sd::_DAWG.store(saved_dictionary_);
  }

 private:
  Board saved_board_;
  Codes saved_values_;
  std::shared_ptr<const sd::Dawg> saved_dictionary_;
};

TEST_F(SharedSearch, NeverShowsATrialWordToAnotherThread) {
  const Board original = crowded_board();
  std::atomic<bool> searching{true};
  std::atomic<int> reads{0}, changed{0};
  std::jthread reader([&] {
    while (searching) {
      auto lock = lorekeep::hold();
      if (lorekeep::state().board != original) ++changed;
      ++reads;
    }
  });
  while (reads == 0) std::this_thread::yield();
  for (int i = 0; i < 200; ++i)
    EXPECT_EQ(summary(engine::find_words(rack_of("sot"), 3)), crowded_moves);
  searching = false;
  reader.join();
  EXPECT_GT(reads, 0);
  EXPECT_EQ(changed, 0);
  auto lock = lorekeep::hold();
  EXPECT_EQ(lorekeep::state().board, original);
}

}  // namespace
