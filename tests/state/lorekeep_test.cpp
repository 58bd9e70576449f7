/*
 * Checks the shared game state behind lorekeep::state(): its initial values, the constant tables,
 * the lock taken with hold(), and the texts that word() and symbol() build for a square. The tests
 * change one state common to the whole program, so those that write to it put back or clear what
 * they touched. A square's text comes from two grids, a code from 0 to 9 in values and a letter in
 * board, and both must be filled before it can be described.
 */
#include "lorekeep.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

using lorekeep::state;
using namespace std::chrono_literals;

// Taken while the program starts, before any test can change the state, so
// the check below holds in whatever order the tests run.
const lorekeep::State initial_state = state();

TEST(SharedState, InitialValues) {
  const auto& s = initial_state;
  EXPECT_TRUE(s.board.empty());
  EXPECT_TRUE(s.rack.empty());
  EXPECT_TRUE(s.placed.empty());
  // An assertion, because std::get on the next line would throw if the variant held another type.
  ASSERT_TRUE(std::holds_alternative<lorekeep::ScoreList>(s.userscores));
  EXPECT_TRUE(std::get<lorekeep::ScoreList>(s.userscores).empty());
  EXPECT_EQ(s.last_viewed, -1);
  EXPECT_EQ(s.computers, 1);
  EXPECT_EQ(s.computerverb, "dragon");
  EXPECT_EQ(s.dict, "American");
  EXPECT_EQ(s.username, "guest");
  EXPECT_EQ(s.chatpos, 0);
  EXPECT_EQ(s.wards, 0);
  EXPECT_EQ(s.spellpoints, 0);
}

TEST(SharedState, BaseValuesLayout) {
  const auto& b = lorekeep::basevalues;
  ASSERT_EQ(b.size(), 15u);
  EXPECT_EQ(b[7][7], 3);
  EXPECT_EQ(b[6][6], 1);
  EXPECT_EQ(b[0][0], 4);
  EXPECT_EQ(b[14][7], 4);
  int count[5] = {};
  for (int x = 0; x < 15; ++x)
    for (int y = 0; y < 15; ++y) {
      // The layout is the same when mirrored along the diagonal, so swapping x and y cannot change
      // a square's code.
      EXPECT_EQ(b[x][y], b[y][x]) << x << "," << y;
      // These two stop the test before a code outside 0 to 4 could index past the end of count.
      ASSERT_GE(b[x][y], 0);
      ASSERT_LE(b[x][y], 4);
      ++count[b[x][y]];
    }
  // The five counts add up to 225, the 15 * 15 squares of the board.
  EXPECT_EQ(count[0], 164);
  EXPECT_EQ(count[1], 24);
  EXPECT_EQ(count[2], 12);
  EXPECT_EQ(count[3], 17);
  EXPECT_EQ(count[4], 8);
}

TEST(SharedState, LetterScores) {
  EXPECT_EQ(lorekeep::scores.size(), 26u);
  EXPECT_EQ(lorekeep::score_of('e'), 1);
  EXPECT_EQ(lorekeep::score_of('q'), 10);
  EXPECT_EQ(lorekeep::score_of('z'), 10);
  EXPECT_EQ(lorekeep::score_of('k'), 5);
  EXPECT_THROW(lorekeep::score_of('A'), lorekeep::StateError);
  EXPECT_EQ(lorekeep::magic_words.front(), "Abracadabra");
  EXPECT_EQ(lorekeep::magic_words.back(), "Bibbidi-Bobbidi-Boo");
}

TEST(SharedState, LockIsHeldAcrossAChange) {
  auto& s = state();
  s.wards = 0;
  auto bump = [&] {
    for (int i = 0; i < 10000; ++i) {
      auto guard = lorekeep::hold();
      auto inner = lorekeep::hold();  // recursive: a holder may call helpers that lock
      // Reads and writes in two steps. Without the lock, two threads could read the same number
      // and one step would be lost, leaving less than 20000.
      s.wards = s.wards + 1;
    }
  };
  std::thread a(bump), b(bump);
  a.join();
  b.join();
  EXPECT_EQ(s.wards, 20000);
  s.wards = 0;
}

class SquareDescriptions : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = state();
    s.board.assign(15, lorekeep::Column{});
    // Copied for its 15 by 15 shape; the codes are then cleared, so a test sees just the codes it
    // puts in itself.
    s.values = lorekeep::basevalues;
    for (auto& column : s.values) column.fill(0);
  }
  void TearDown() override {
    state().board.clear();
    state().values.clear();
  }
  // Sets both grids for one square, with '\0' as the letter of an empty one. It takes no lock
  // itself, so a caller with a second thread running has to hold it.
  void put(int x, int y, int code, char letter) {
    state().values[x][y] = code;
    state().board[x][y] = letter;
  }
};

TEST_F(SquareDescriptions, EveryCodeEmptyAndOccupied) {
  struct Case {
    int code;
    const char* empty_word;
    const char* empty_symbol;
    const char* occupied_word;
    const char* occupied_symbol;
  };
  const Case cases[] = {
      {0, "empty", "", "a", " (a)"},
      {1, "Gardian Of Earth", "E", "Gardian Of Earth: a", "E (a)"},
      {2, "Gardian Of Air", "A", "Gardian Of Air: a", "A (a)"},
      {3, "Gardian Of Water", "W", "Gardian Of Water: a", "W (a)"},
      {4, "Gardian Of Fire", "F", "Gardian Of Fire: a", "F (a)"},
      {5, "mystery", "M", "mystery: a", "M (a)"},
      {6, "Rotting Curse", "RC", "Rotting Curse: a", "RC (a)"},
      {7, "Undead Tile", "UT", "Undead Tile: a", "UT (a)"},
      {8, "Unholy Fire", "UF", "Unholy Fire: a", "UF (a)"},
      {9, "Curse Of The Ancients", "CA", "Curse Of The Ancients: a", "CA (a)"},
  };
  for (const auto& c : cases) {
    put(3, 4, c.code, '\0');
    EXPECT_EQ(lorekeep::word(3, 4), c.empty_word);
    EXPECT_EQ(lorekeep::symbol(3, 4), c.empty_symbol);
    put(3, 4, c.code, 'a');
    EXPECT_EQ(lorekeep::word(3, 4), c.occupied_word);
    EXPECT_EQ(lorekeep::symbol(3, 4), c.occupied_symbol);
  }
  // The last square of the board, to show that the upper bound is 14 in both directions.
  put(14, 14, 9, 'z');
  EXPECT_EQ(lorekeep::word(14, 14), "Curse Of The Ancients: z");
  EXPECT_EQ(lorekeep::symbol(14, 14), "CA (z)");
}

TEST_F(SquareDescriptions, ReadUnderTheLock) {
  put(3, 4, 1, 'a');
  std::atomic<bool> done = false;
  std::string said;
  // Declared outside the block, so that it can be joined after the lock is released. Joining
  // inside would wait forever, as the reader needs that lock.
  std::thread reader;
  {
    const auto lock = lorekeep::hold();
    reader = std::thread([&] {
      said = lorekeep::word(3, 4) + " | " + lorekeep::symbol(3, 4);
      done = true;
    });
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(done) << "a square was described while another thread held the lock";
    // Changes the square while the reader is kept out. The reader must then tell of Air and 'b';
    // Earth and 'a' would mean that it had read before the lock was free.
    put(3, 4, 2, 'b');
  }
  reader.join();
  EXPECT_EQ(said, "Gardian Of Air: b | A (b)");
}

TEST_F(SquareDescriptions, RefusedOutsideAGameOrForUnknownCodes) {
  // 10 here and -1 below lie just outside the known codes 0 to 9, once on an empty square and once
  // on an occupied one.
  put(1, 1, 10, '\0');
  EXPECT_THROW(lorekeep::word(1, 1), lorekeep::StateError);
  put(1, 1, -1, 'b');
  EXPECT_THROW(lorekeep::symbol(1, 1), lorekeep::StateError);
  EXPECT_THROW(lorekeep::word(15, 0), lorekeep::StateError);
  EXPECT_THROW(lorekeep::symbol(0, -1), lorekeep::StateError);
  // Each grid is taken away in turn while the other is present, so a check of just one of them
  // would not pass. The values are put back before the board is cleared for that reason.
  state().values.clear();
  EXPECT_THROW(lorekeep::word(0, 0), lorekeep::StateError);
  state().values = lorekeep::basevalues;
  state().board.clear();
  EXPECT_THROW(lorekeep::symbol(0, 0), lorekeep::StateError);
}

}  // namespace
