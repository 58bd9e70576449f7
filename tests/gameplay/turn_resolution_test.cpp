/*
 * Checks three operations on the shared game state: revealing the mysteries under a word, scoring
 * the word again with wards and curses, and ending the game. A test puts a board, its square codes
 * and a small dictionary in place with position(), calls the operation, then compares the recorded
 * output and the state. Several tests place codes before any letters, because the dragons' path
 * reveals squares that are still empty. Output gathers across calls, so loops and second calls
 * clear it first.
 */
#include "turns.hpp"
#include "turns_fixture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace turns_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TurnResolution : public TurnsTest {
 protected:
  // Online mode makes the operations send their sounds and sentences to the other players as well
  // as play them here.
  void set_mode(const std::string& mode) {
    change([&](lorekeep::State& shared) { shared.mode = mode; });
  }
  // Reads from a copy of the state made under the lock, so a caller need not hold it.
  int code(int x, int y) { return now().values[x][y]; }
};

// "cat" along row 7 from G7, its tiles already on the board (the player's path).
const engine::Anchor cat = engine::build_anchor("cat", 6, 6);
// One entry for each letter of "cat": '\0' means the square was empty before the move, so all
// three tiles count as newly laid.
const engine::OldContents cat_is_new{'\0', '\0', '\0'};

TEST_F(TurnResolution, MysteryUnderTheWordIsAnnouncedWithItsLetterAndRelayedOnline) {
  for (const std::string mode : {"offline", "online"}) {
    SCOPED_TRACE(mode);
    out.clear();
    auto board = empty_board();
    lay(board, "cat", 6, 6);
    auto codes = plain_codes();
    // Code 5 marks a mystery. (7, 6) is the square under the "a", spoken as H7: x 7 is the eighth
    // letter and y 6 is row 7.
    codes[7][6] = 5;
    position(board, codes, {"cat"});
    set_mode(mode);

    gameplay::reveal_mystery(table, cat);

    const int revealed = code(7, 6);
    // Neither 0, a plain square, nor 5, another mystery, may come out of the draw.
    EXPECT_THAT((std::set<int>{1, 2, 3, 4, 6, 7, 8, 9}), ::testing::Contains(revealed));
    const std::string sentence = "A mystery is revealed at H7. It is " + lorekeep::word(7, 6) + ".";
    EXPECT_THAT(sentence, ::testing::EndsWith(": a."));
    std::vector<std::string> expected{"play reveal.ogg", "speak " + sentence};
    if (mode == "online") {
      // The order matters: sound, sentence, then the drawn code. The code itself is sent because
      // it comes from this table's dice.
      expected.push_back("send send play|reveal.ogg\n");
      expected.push_back("send send speak|" + sentence + "\n");
      expected.push_back("send send setvalue|7|6|" + std::to_string(revealed) + "\n");
    }
    EXPECT_EQ(out.events(), expected);
  }
}

TEST_F(TurnResolution, EachMysteryIsDrawnOnItsOwnAndNeverStaysAMysteryOrTurnsPlain) {
  std::set<int> seen;
  // Two mysteries a round give 200 draws over eight codes, enough for each code to turn up. The
  // fixture's dice are seeded, so the outcome repeats from run to run.
  for (int round = 0; round < 100; ++round) {
    auto codes = plain_codes();
    // Mysteries lie under the "c" and the "t" with a plain square between them, which must still
    // be 0 after the reveal.
    codes[6][6] = codes[8][6] = 5;
    position(empty_board(), codes, {"cat"});
    out.clear();
    gameplay::reveal_mystery(table, cat);
    ASSERT_EQ(out.played(), (std::vector<std::string>{"reveal.ogg", "reveal.ogg"}));
    ASSERT_EQ(out.spoken().size(), 2u);
    // On the dragons' path the squares are still empty: the code's name alone.
    EXPECT_EQ(out.spoken()[0], "A mystery is revealed at G7. It is " + lorekeep::word(6, 6) + ".");
    EXPECT_THAT(out.spoken()[0], ::testing::Not(::testing::HasSubstr(":")));
    seen.insert(code(6, 6));
    seen.insert(code(8, 6));
    EXPECT_EQ(code(7, 6), 0);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 6, 7, 8, 9}));
}

TEST_F(TurnResolution, WordWithoutMysteryRevealsNothing) {
  position(empty_board(), plain_codes(), {"cat"});
  gameplay::reveal_mystery(table, cat);
  EXPECT_THAT(out.events(), IsEmpty());
}

// One position for "cat" with the cross word "at". With nothing special it scores 3 + 1 + 1 = 5
// plus 2 for the cross word, so 7. Code 6 under the "c" turns its 3 into -3, giving 1; code 8
// turns it into -6, giving -2.
struct RescoreCase {
  const char* name;
  std::vector<std::pair<engine::Square, int>> codes;  // square codes under the position
  bool c_on_board;  // the "c" lay on the board before the move
  // The number handed to recalculate, apart from the wards in the shared state: a dragon's word
  // passes 0 while the player holds 3, and those 3 stay.
  int ward_argument;
  int wards_held;
  int points;
  // A ward that is spent plays ward.ogg, a curse that counts plays reveal.ogg, and a word with
  // neither plays nothing.
  std::vector<std::string> played;
  int wards_after;
};

// c 3, a 1, t 1; the cross word "at" runs down from (8, 5) through the "t".
const std::vector<RescoreCase> rescore_cases = {
    {"no curse, wards held", {}, false, 2, 2, 5 + 2, {}, 2},
    {"three curses, two wards: one ward, scored as plain",
     {{{6, 6}, 6}, {{7, 6}, 8}, {{8, 6}, 9}}, false, 2, 2, 5 + 2, {"ward.ogg"}, 1},
    {"curse, no ward: it counts", {{{6, 6}, 6}}, false, 0, 0, -3 + 1 + 1 + 2, {"reveal.ogg"}, 0},
    {"curse under a letter already on the board counts", {{{6, 6}, 8}}, true, 0, 0,
     -6 + 1 + 1 + 2, {"reveal.ogg"}, 0},
    {"a dragon's word leaves the player's wards alone", {{{7, 6}, 6}}, false, 0, 3,
     3 - 1 + 1 + 2, {"reveal.ogg"}, 3},
    {"a curse on the cross word only is not shielded", {{{8, 5}, 6}}, false, 2, 2, 5 + 0, {}, 2},
    {"undead tile negates the word", {{{7, 6}, 7}}, false, 0, 0, -(3 + 1 + 2), {"reveal.ogg"}, 0},
};

TEST_F(TurnResolution, RecalculateWithWardsAndCurses) {
  for (const auto& c : rescore_cases) {
    SCOPED_TRACE(c.name);
    out.clear();
    auto board = empty_board();
    lay(board, "cat", 6, 6);
    lay(board, "a", 8, 5);
    auto codes = plain_codes();
    for (const auto& [square, value] : c.codes) codes[square[0]][square[1]] = value;
    position(board, codes, {"cat", "at"});
    change([&](lorekeep::State& shared) { shared.wards = c.wards_held; });
    // Only the "c" can have been there before the move, so only the first entry varies.
    const engine::OldContents odd{c.c_on_board ? 'c' : '\0', '\0', '\0'};

    // One ward covers the whole word: codes 6, 8 and 9 under "cat" still give 7 and leave one ward
    // of two. A curse at (8, 5) lies under the cross word alone, whose score becomes -1 + 1 = 0,
    // so the total is 5 and no ward is spent.
    EXPECT_EQ(gameplay::recalculate(table, cat, 'h', c.ward_argument, odd), c.points);
    EXPECT_EQ(out.played(), c.played);
    EXPECT_THAT(out.spoken(), IsEmpty());
    auto held = lorekeep::hold();
    EXPECT_EQ(lorekeep::state().wards, c.wards_after);
    // Shielding must not change the board: the codes are still there after scoring. code() takes
    // the lock again while held is alive, so hold() has to allow that within one thread.
    for (const auto& [square, value] : c.codes) EXPECT_EQ(code(square[0], square[1]), value);
  }
}

TEST_F(TurnResolution, RecalculateScoresAWordAlongYAndRelaysItsSoundOnline) {
  auto board = empty_board();
  lay(board, "cat", 6, 6, 'v');
  auto codes = plain_codes();
  // Along y the word covers (6, 6) to (6, 8), so this curse lies under the "a".
  codes[6][7] = 6;
  position(board, codes, {"cat"});
  set_mode("online");
  change([&](lorekeep::State& shared) { shared.wards = 1; });
  EXPECT_EQ(gameplay::recalculate(table, engine::build_anchor2("cat", 6, 6), 'v', 1, cat_is_new), 5);
  EXPECT_THAT(out.events(), ElementsAre("play ward.ogg", "send send play|ward.ogg\n"));
  out.clear();
  // The first call left the curse in place, so without a ward the same word now scores 3 - 1 + 1 =
  // 3.
  EXPECT_EQ(gameplay::recalculate(table, engine::build_anchor2("cat", 6, 6), 'v', 0, cat_is_new), 3);
  EXPECT_THAT(out.events(), ElementsAre("play reveal.ogg", "send send play|reveal.ogg\n"));
}

TEST_F(TurnResolution, ShieldedCursesComeBackWhenTheRelayFails) {
  auto board = empty_board();
  lay(board, "cat", 6, 6);
  auto codes = plain_codes();
  codes[6][6] = 9;
  position(board, codes, {"cat"});
  set_mode("online");
  // Sending the ward's sound now throws out of recalculate. The curse must survive that, or later
  // words would be scored as if the square were plain.
  out.fail_sends();
  EXPECT_THROW(gameplay::recalculate(table, cat, 'h', 1, cat_is_new), std::runtime_error);
  EXPECT_EQ(code(6, 6), 9);
}

TEST_F(TurnResolution, MysteryRevealedAsACurseIsShieldedByTheWard) {
  auto board = empty_board();
  lay(board, "cat", 6, 6);
  // Tries seeds until the mystery turns into a curse, laying a fresh mystery each time because the
  // last reveal replaced it. The limit turns an endless search into a failure.
  for (std::uint32_t seed = 0;; ++seed) {
    ASSERT_LT(seed, 200u) << "no seed reveals a curse";
    auto codes = plain_codes();
    codes[6][6] = 5;
    position(board, codes, {"cat"});
    gameplay::Dice seeded(seed);
    // Shares everything with the fixture's table except the dice, so only the draw differs between
    // tries.
    gameplay::Table seeded_table{out, pauses, seeded, generation, workers};
    gameplay::reveal_mystery(seeded_table, cat);
    // Codes 6 to 9 are the ones that count against the player; a draw of 1 to 4 goes on to the
    // next seed.
    if (code(6, 6) >= 6) break;
  }
  const int curse = code(6, 6);
  // Drops the sounds of the reveals, so that only the ward's is compared below.
  out.clear();
  change([&](lorekeep::State& shared) { shared.wards = 1; });
  EXPECT_EQ(gameplay::recalculate(table, cat, 'h', 1, cat_is_new), 5);
  EXPECT_EQ(out.played(), std::vector<std::string>{"ward.ogg"});
  EXPECT_EQ(code(6, 6), curse);
  auto held = lorekeep::hold();
  EXPECT_EQ(lorekeep::state().wards, 0);
}

TEST_F(TurnResolution, EndGameSpeaksStopsTheTurnsAndTellsTheOthersOnline) {
  for (const std::string mode : {"offline", "online"}) {
    SCOPED_TRACE(mode);
    out.clear();
    set_mode(mode);
    // Starts from a running turn, so that the -1 checked at the end must come from end_game.
    change([&](lorekeep::State& shared) { shared.turn = 1; });
    gameplay::end_game(table);
    std::vector<std::string> expected{"speak There are no more letters in the bag, so the game is over!"};
    if (mode == "online") expected.push_back("send send endgame|\n");
    EXPECT_EQ(out.events(), expected);
    auto held = lorekeep::hold();
    EXPECT_EQ(lorekeep::state().turn, -1);
  }
}

}  // namespace
