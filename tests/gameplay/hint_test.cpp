#include "turns.hpp"
#include "turns_fixture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace turns_test;

class Hint : public TurnsTest {
 protected:
  void rack(const lorekeep::Rack& letters, const std::vector<lorekeep::PlacedTile>& placed = {}) {
    change([&](lorekeep::State& shared) {
      shared.rack = letters;
      shared.placed = placed;
    });
  }
};

TEST_F(Hint, AnswersForTheBoardAsItIs) {
  auto board_with_cat = empty_board();
  lay(board_with_cat, "cat", 6, 6);
  lay(board_with_cat, "z", 6, 7);
  struct Case {
    const char* name;
    lorekeep::Board board;
    lorekeep::Rack rack;
    std::string answer;
  };
  const std::vector<Case> cases = {
      {"no word", board_with_cat, {'q', 'q'}, "Oh no! Doesn't look like you can play a word!"},
      {"empty board", empty_board(), {'t', 'a', 'c'}, "You could play the word cat, with the c at G7."},
      // The word's first letter is the board's own "t".
      {"through a board letter", board_with_cat, {'a', 'b'}, "You could play the word tab, with the t at I7."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    out.clear();
    position(c.board, plain_codes(), {"cat", "tab"});
    rack(c.rack);
    // Also while the dragons move: the hint asks nothing of the turn.
    change([](lorekeep::State& shared) { shared.turn = 1; });
    gameplay::hint(table);
    EXPECT_THAT(out.events(), ::testing::ElementsAre("speak " + c.answer));
    EXPECT_EQ(now().board, c.board);
  }
}

TEST_F(Hint, OfAllTheWordsFoundTheBestIsTheAnswer) {
  // On an empty board the search finds the words in the dictionary's
  // order: "at" (2 points), "cat" (5), "ta" (2).
  position(empty_board(), plain_codes(), {"at", "cat", "ta"});
  rack({'t', 'a', 'c'});
  gameplay::hint(table);
  EXPECT_THAT(out.events(), ::testing::ElementsAre("speak You could play the word cat, with the c at G7."));
}

TEST_F(Hint, OnABoardWithLettersTheFirstWordOfFifteenPointsIsTheAnswer) {
  // "zo" across row 8 is found first and is worth 21; "zo" down column H
  // is worth 31 but comes later in the search.
  auto board = empty_board();
  lay(board, "o", 7, 7);
  auto codes = plain_codes();
  codes[6][7] = 1;
  codes[7][6] = 2;
  position(board, codes, {"zo"});
  rack({'z'});
  gameplay::hint(table);
  EXPECT_EQ(out.last_spoken(), "You could play the word zo, with the z at G8.");
}

TEST_F(Hint, TilesOfThisTurnGoBackToTheRackForTheSearch) {
  // "cat" was put down this turn from slots 0 to 2; slot 3 still holds "q".
  auto board = empty_board();
  lay(board, "cat", 6, 6);
  position(board, plain_codes(), {"cat"});
  rack({'\0', '\0', '\0', 'q'}, {{6, 6, 'c', 0}, {7, 6, 'a', 1}, {8, 6, 't', 2}});

  gameplay::hint(table);

  EXPECT_EQ(out.last_spoken(), "You could play the word cat, with the c at G7.");
  const auto after = now();
  EXPECT_EQ(after.board, board);
  EXPECT_EQ(after.rack, (lorekeep::Rack{'\0', '\0', '\0', 'q'}));
}

TEST_F(Hint, AStartedHintSpeaksOnlyInItsOwnGame) {
  position(empty_board(), plain_codes(), {"cat"});
  rack({'c', 'a', 't'});
  gameplay::start_hint(table);
  workers.wait_for_all();
  EXPECT_EQ(out.last_spoken(), "You could play the word cat, with the c at G7.");

  out.clear();
  {
    // The search waits for the lock, and by then another game has begun.
    auto held = lorekeep::hold();
    gameplay::start_hint(table);
    generation.next();
  }
  workers.wait_for_all();
  EXPECT_THAT(out.events(), ::testing::IsEmpty());
}

}  // namespace
