#include "held_pauses.hpp"
#include "speech.hpp"
#include "turns.hpp"
#include "turns_fixture.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace turns_test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<char> letters_of(std::string_view text) { return {text.begin(), text.end()}; }

class DragonsTurn : public TurnsTest {
 protected:
  // Dragons with these racks, all hard, and scores of 0.
  void dragons(const std::vector<std::string>& racks, lorekeep::Bag bag) {
    // held lives to the end of the function, so the whole setup is changed under one hold.
    auto held = lorekeep::hold();
    auto& shared = lorekeep::state();
    shared.mode = "offline";
    shared.turn = 1;
    shared.airack.clear();
    for (const auto& rack : racks) shared.airack.push_back(letters_of(rack));
    shared.aidifficulty.assign(racks.size(), 3);
    // Index 0 is the player's score and dragon n has index n, hence one entry more than there are
    // racks.
    shared.userscores = lorekeep::ScoreList(racks.size() + 1, 0);
    shared.words.clear();
    shared.letters = std::move(bag);
  }
};

// "cat" along row 7 from G7, and a "z" under its "c".
lorekeep::Board cat_board() {
  auto board = empty_board();
  lay(board, "cat", 6, 6);
  // The z closes two other words to the rack "abtzzzz": "cat" down from the c would need its a on
  // the z's square, and "tab" down through the a would put its b beside the z and make "zb".
  lay(board, "z", 6, 7);
  return board;
}

TEST_F(DragonsTurn, WordThroughABoardLetterOverAMysteryAndACurse) {
  // The one word the rack makes is "tab" down from the board's "t" at I7;
  // its "a" lands on a mystery and its "b" on a rotting curse.
  auto codes = plain_codes();
  codes[8][7] = 5;
  codes[8][8] = 6;
  position(cat_board(), codes, {"cat", "tab"});
  dragons({"abtzzzz"}, bag_of({{'e', 10}}));

  gameplay::run_ai(table);

  const auto after = now();
  // What the mystery turns into is not fixed by the test, so the code is read back and the points
  // are looked up by it.
  const int revealed = after.values[8][7];
  // t 1, a 1, b 3 on the curse (minus 3), by what the mystery became.
  const std::map<int, int> points_by_code{{1, 0}, {2, 1}, {3, -2}, {4, -3},
                                          {6, -3}, {7, 2}, {8, -4}, {9, 0}};
  // Code 3 gives (1 + 1 - 3) x 2 = -2. Code 7 counts the a as 0 and turns the sign of 1 + 0 - 3,
  // giving 2. Code 5 has no entry, so a mystery left as it was fails here.
  ASSERT_TRUE(points_by_code.contains(revealed)) << revealed;
  const int points = points_by_code.at(revealed);
  // The square had no tile when it was revealed: the code's name alone,
  // without the ": a" it shows now.
  std::string code_name = lorekeep::word(8, 7);
  ASSERT_TRUE(code_name.ends_with(": a")) << code_name;
  code_name.resize(code_name.size() - 3);
  std::vector<std::string> expected{
      "speak It is dragon 1's turn.",
      "play reveal.ogg",
      "speak A mystery is revealed at I8. It is " + code_name + ".",
  };
  expected.insert(expected.end(), {"play reveal.ogg", "cell 8,6 t", "cell 8,7 a", "cell 8,8 b",
                                   "speak Dragon 1 plays: tab",
                                   "speak Total score: " + std::to_string(points) + " points.",
                                   "refresh", "speak It is your turn."});
  EXPECT_EQ(out.events(), expected);
  EXPECT_EQ(pauses.taken(), (std::vector<int>{1, 1, 1}));

  // Only the new tiles left the rack; the board's "t" took nothing.
  EXPECT_EQ(after.airack[0], letters_of("tzzzzee"));
  EXPECT_EQ(after.letters.at('e'), 8);
  EXPECT_EQ(after.words, (std::vector<lorekeep::WordEntry>{{"tab", 8, 6}}));
  EXPECT_EQ(std::get<lorekeep::ScoreList>(after.userscores), (lorekeep::ScoreList{0, points}));
  EXPECT_EQ(after.board[8][7], 'a');
  EXPECT_EQ(after.board[8][8], 'b');
  EXPECT_EQ(after.values[8][8], 6);
  EXPECT_EQ(after.turn, 0);
}

TEST_F(DragonsTurn, ConnectionsAreSpokenBetweenThePlayAndTheTotal) {
  // One "s" on J7 makes "cats" with "so" as its connection, or "so" with
  // "cats"; both are worth 8, and the column's "so" is found later.
  auto board = empty_board();
  lay(board, "cat", 6, 6);
  // The o lies right under J7. "cats" is 6 and "so" is 2, so the move is worth 8 whichever is the
  // main word.
  lay(board, "o", 9, 7);
  position(board, plain_codes(), {"cat", "cats", "so"});
  dragons({"sqqqqqq"}, bag_of({{'e', 10}}));

  gameplay::run_ai(table);

  EXPECT_THAT(out.events(),
              ElementsAre("speak It is dragon 1's turn.", "cell 9,6 s", "cell 9,7 o", "speak Dragon 1 plays: so",
                          "speak Connection: cats", "speak Total score: 8 points.", "refresh",
                          "speak It is your turn."));
}

TEST_F(DragonsTurn, DragonWithoutAWordTradesAndTheNextFollowsAtOnce) {
  position(empty_board(), plain_codes(), {"cat"});
  dragons({"zzzzzzz", "zzzzzzz"}, bag_of({{'e', 5}}));

  gameplay::run_ai(table);

  EXPECT_THAT(out.events(),
              ElementsAre("speak It is dragon 1's turn.", "speak The dragon chooses to trade.",
                          "speak It is dragon 2's turn.", "speak The dragon chooses to trade.",
                          "speak It is your turn."));
  // One pause comes before the first dragon and one before each search; a trade adds none after
  // it.
  EXPECT_EQ(pauses.taken(), (std::vector<int>{1, 1, 1}));
  const auto after = now();
  for (const auto& rack : after.airack) {
    EXPECT_EQ(rack.size(), 7u);
    EXPECT_EQ(std::count(rack.begin(), rack.end(), 'e'), 1);
  }
  // Each trade gave one tile back for the one it took.
  EXPECT_EQ(tiles_in(after.letters), 5);
  EXPECT_EQ(after.letters.at('z'), 2);
  EXPECT_THAT(after.words, IsEmpty());
  EXPECT_EQ(after.turn, 0);
}

// The drawn tile leaves before the dragon's goes back, so a bag of one
// letter at the bound gives that letter for itself and keeps its count;
// and no count passes the bound, however full the bag.
TEST_F(DragonsTurn, ATradeKeepsEveryCountWithinTheBound) {
  for (const auto& c : bags_at_the_bound('z')) {
    SCOPED_TRACE(c.name);
    out.clear();
    position(empty_board(), plain_codes(), {"cat"});
    dragons({"zzzzzzz"}, c.bag);

    gameplay::run_ai(table);

    EXPECT_THAT(out.spoken(), ::testing::Contains("The dragon chooses to trade."));
    const auto after = now();
    EXPECT_EQ(largest_count(after.letters), bag_bound);
    if (c.of_one_letter) {
      EXPECT_EQ(after.letters, c.bag);
    }
    EXPECT_EQ(after.airack[0].size(), 7u);
    EXPECT_EQ(after.turn, 0);
  }
}

TEST_F(DragonsTurn, OfEqualTopScoresTheLaterFoundWordIsPlayed) {
  // On an empty board every word goes on G7 in the order the dictionary
  // spells them: "act", then "cat", both worth 5.
  position(empty_board(), plain_codes(), {"act", "cat", "at"});
  // The third word, "at", is worth 2, so the choice lies between the two that make 5.
  dragons({"catqqqq"}, bag_of({{'e', 10}}));

  gameplay::run_ai(table);

  EXPECT_THAT(out.spoken(), ::testing::Contains("Dragon 1 plays: cat"));
  EXPECT_THAT(out.spoken(), ::testing::Contains("Total score: 5 points."));
  EXPECT_EQ(now().words, (std::vector<lorekeep::WordEntry>{{"cat", 6, 6}}));
  EXPECT_THAT(out.cells(), ElementsAre(test_support::CellWrite{6, 6, "c"},
                                       test_support::CellWrite{7, 6, "a"},
                                       test_support::CellWrite{8, 6, "t"}));
}

TEST_F(DragonsTurn, AScoreAtTheBoundStaysThere) {
  constexpr int bound = 1'000'000'000;
  auto cursed = plain_codes();
  // With a curse under each letter, "cat" counts -3 - 1 - 1 = -5, which would take a score of
  // -bound below the limit.
  for (int x = 6; x <= 8; ++x) cursed[static_cast<std::size_t>(x)][6] = 6;
  const struct {
    lorekeep::Codes codes;
    int score;  // before and after the word
    int points;
  } cases[] = {{plain_codes(), bound, 5}, {cursed, -bound, -5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    out.clear();
    position(empty_board(), c.codes, {"cat"});
    dragons({"catqqqq"}, bag_of({{'e', 10}}));
    // This has to follow dragons, which sets the scores to 0.
    change([&](lorekeep::State& shared) { shared.userscores = lorekeep::ScoreList{0, c.score}; });

    gameplay::run_ai(table);

    // The points spoken are the word's own in full; the bound applies to the stored score.
    EXPECT_THAT(out.spoken(), ::testing::Contains("Total score: " + std::to_string(c.points) + " points."));
    EXPECT_EQ(std::get<lorekeep::ScoreList>(now().userscores), (lorekeep::ScoreList{0, c.score}));
  }
}

TEST_F(DragonsTurn, BagRunningOutEndsTheGameAtOnce) {
  struct Case {
    const char* name;
    std::string first_rack;
    int tiles;
    // Playing "cat" leaves four tiles and the bag's one makes five; the rack that cannot trade
    // keeps its seven.
    std::size_t first_rack_after;
  };
  // A refill that needs three tiles from a bag of one; a trade from an empty bag.
  for (const Case& c : {Case{"refill", "catqqqq", 1, 5}, Case{"trade", "qqqqqqq", 0, 7}}) {
    SCOPED_TRACE(c.name);
    out.clear();
    test_support::RecordedPauses case_pauses;
    gameplay::Table case_table{out, case_pauses, dice, generation, workers};
    position(empty_board(), plain_codes(), {"cat"});
    dragons({c.first_rack, "catqqqq"}, bag_of({{'e', c.tiles}}));

    gameplay::run_ai(case_table);

    const auto spoken = out.spoken();
    EXPECT_EQ(spoken.back(), "There are no more letters in the bag, so the game is over!");
    EXPECT_THAT(spoken, ::testing::Not(::testing::Contains("It is dragon 2's turn.")));
    EXPECT_THAT(spoken, ::testing::Not(::testing::Contains("It is your turn.")));
    EXPECT_THAT(out.events(), ::testing::Not(::testing::Contains("refresh")));
    EXPECT_EQ(case_pauses.taken(), (std::vector<int>{1, 1}));
    const auto after = now();
    // -1 is nobody's turn: 0 is the player and 1 upwards the dragons.
    EXPECT_EQ(after.turn, -1);
    EXPECT_EQ(after.airack[0].size(), c.first_rack_after);
    // The second dragon could have played "cat", so an untouched rack shows that it did not get
    // its turn.
    EXPECT_EQ(after.airack[1], letters_of("catqqqq"));
    EXPECT_EQ(tiles_in(after.letters), 0);
  }
}

TEST_F(DragonsTurn, TenDragonsMoveInOrderAndTheTenthScoresAtIndexTen) {
  std::vector<std::string> racks(9, "qqqqqqq");
  racks.push_back("catqqqq");
  position(empty_board(), plain_codes(), {"cat"});
  // With nothing but q in the bag, the trades of the first nine dragons give them no letter they
  // could use.
  dragons(racks, bag_of({{'q', 30}}));

  gameplay::run_ai(table);

  std::vector<std::string> turns;
  for (const auto& sentence : out.spoken())
    if (sentence.starts_with("It is dragon ")) turns.push_back(sentence);
  ASSERT_EQ(turns.size(), 10u);
  EXPECT_EQ(turns[0], "It is dragon 1's turn.");
  EXPECT_EQ(turns[9], "It is dragon 10's turn.");
  EXPECT_THAT(out.spoken(), ::testing::Contains("Dragon 10 plays: cat"));
  const auto after = now();
  auto expected_scores = lorekeep::ScoreList(11, 0);
  expected_scores[10] = 5;
  EXPECT_EQ(std::get<lorekeep::ScoreList>(after.userscores), expected_scores);
  EXPECT_EQ(after.airack[9].size(), 7u);
  EXPECT_EQ(out.last_spoken(), "It is your turn.");
}

// A voice that always fails.
class SilentVoice : public test_support::RecordingOutput {
 public:
  // Speech alone is replaced: cells are still recorded, which is how the test below can see that
  // the tiles were drawn.
  void speak(std::string_view) override { throw shell::SpeechError("speech-dispatcher is gone"); }
};

TEST_F(DragonsTurn, AFailingVoiceDoesNotStopTheTurn) {
  position(empty_board(), plain_codes(), {"cat"});
  dragons({"catqqqq", "qqqqqqq"}, bag_of({{'q', 10}}));
  SilentVoice voice;
  gameplay::Table silent{voice, pauses, dice, generation, workers};

  gameplay::run_ai(silent);

  const auto after = now();
  EXPECT_EQ(after.words, (std::vector<lorekeep::WordEntry>{{"cat", 6, 6}}));
  EXPECT_EQ(after.airack[0].size(), 7u);
  EXPECT_EQ(voice.cells().size(), 3u);
  EXPECT_EQ(after.turn, 0);
}

TEST_F(DragonsTurn, AWorkerOfALeftGameChangesNothingInTheNextOne) {
  // Pause 1 comes before the first dragon, 2 before its search, 3 after its word.
  for (int hold_at : {1, 2, 3}) {
    SCOPED_TRACE(hold_at);
    out.clear();
    position(empty_board(), plain_codes(), {"cat"});
    dragons({"catqqqq", "catqqqq"}, bag_of({{'q', 20}}));
    {
      auto held = lorekeep::hold();
      generation.next();
    }
    test_support::HeldPauses gate(hold_at);
    gameplay::Table gated{out, gate, dice, generation, workers};
    gameplay::start_dragons_turn(gated);
    // Without this wait the new game could be set up before the worker had reached the pause under
    // test.
    gate.wait_until_held();

    // The player leaves and a new game begins while the dragon waits.
    lorekeep::State next_game;
    {
      auto held = lorekeep::hold();
      generation.next();
      auto& shared = lorekeep::state();
      shared.board = empty_board();
      shared.turn = 0;
      // These racks could play "cat" on the empty board, so a worker that carried on would leave a
      // trace.
      shared.airack = {letters_of("catqqqq"), letters_of("catqqqq")};
      shared.userscores = lorekeep::ScoreList{0, 0, 0};
      shared.words.clear();
      shared.letters = bag_of({{'q', 20}});
      // Not zero, so that a reset by the old worker would show as well as a further count.
      shared.turns_without_word = 2;
      next_game = shared;
    }
    const auto heard_before = out.events();
    gate.release();
    // The old worker must have finished before the state is read, or a late change would be
    // missed.
    workers.wait_for_all();

    const auto after = now();
    EXPECT_EQ(after.board, next_game.board);
    EXPECT_EQ(after.turn, 0);
    EXPECT_EQ(after.airack, next_game.airack);
    EXPECT_EQ(after.userscores, next_game.userscores);
    EXPECT_EQ(after.letters, next_game.letters);
    EXPECT_THAT(after.words, IsEmpty());
    EXPECT_EQ(after.turns_without_word, 2);
    EXPECT_EQ(out.events(), heard_before);
  }
}

TEST_F(DragonsTurn, AStartedTurnRunsOnAWorker) {
  position(empty_board(), plain_codes(), {"cat"});
  dragons({"catqqqq"}, bag_of({{'q', 20}}));
  gameplay::start_dragons_turn(table);
  // start_dragons_turn leaves the turn to a worker, so reading the result without this wait would
  // race with it.
  workers.wait_for_all();
  EXPECT_EQ(out.last_spoken(), "It is your turn.");
  EXPECT_EQ(now().words, (std::vector<lorekeep::WordEntry>{{"cat", 6, 6}}));
}

}  // namespace
