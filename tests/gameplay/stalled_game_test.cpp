// A game in which nobody can find a word any more: every turn is a trade,
// the bag never empties, and three whole rounds of it end the game.
#include "key_fixture.hpp"
#include "turns.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using gameplay::KeyResult;
using key_test::rack_of;
using turns_test::bag_of;

const std::string stalled_end = "Nobody has played a word for three rounds, so the game is over!";

bool is_trade(const std::string& sentence) {
  return sentence == "The dragon chooses to trade." || sentence.starts_with("You trade the letter ");
}

// The player and the dragons hold nothing but z, the bag too, and the only
// word is "cat": once a "cat" is down, no one can play again.
class StalledGame : public key_test::KeyTest {
 protected:
  StalledGame() {
    keys_.start_dragons = [this] {
      ++dragons_started_;
      gameplay::start_dragons_turn(keys_.table);
    };
    use_words({"cat"});
  }

  void jam(int dragons, std::string_view player_rack, std::string_view first_dragon_rack) {
    auto& s = shared();
    s.rack = rack_of(player_rack);
    s.airack.assign(static_cast<std::size_t>(dragons), std::vector<char>(7, 'z'));
    s.airack.front().assign(first_dragon_rack.begin(), first_dragon_rack.end());
    s.aidifficulty.assign(static_cast<std::size_t>(dragons), 3);
    s.userscores = lorekeep::ScoreList(static_cast<std::size_t>(dragons) + 1, 0);
    s.letters = bag_of({{'z', 60}});
  }

  // The player trades the z of the last slot; the dragons then move.
  KeyResult trade() {
    press('7');
    const KeyResult result = press('T');
    workers.wait_for_all();
    return result;
  }

  // The trades spoken since `sentence` was last spoken.
  int trades_since(const std::string& sentence) const {
    const auto spoken = out.spoken();
    const auto from = std::find(spoken.rbegin(), spoken.rend(), sentence);
    EXPECT_NE(from, spoken.rend()) << sentence;
    return static_cast<int>(std::count_if(spoken.rbegin(), from, is_trade));
  }
};

TEST_F(StalledGame, EndsAtTheTurnThatCompletesThreeRoundsWithoutAWord) {
  struct Case {
    int dragons;
    // Whose word comes before the trades: the player's ends the game on the
    // player's own trade, dragon 1's on dragon 1's, before dragon 2 moves.
    bool player_plays;
  };
  for (const Case c : {Case{1, true}, Case{5, true}, Case{10, true}, Case{1, false}, Case{5, false},
                       Case{10, false}}) {
    SCOPED_TRACE(std::to_string(c.dragons) +
                 (c.player_plays ? " dragons, the player's word" : " dragons, a dragon's word"));
    out.clear();
    dragons_started_ = 0;
    shared().board = lorekeep::Board(lorekeep::board_size, lorekeep::Column{});
    shared().turn = 0;
    shared().turns_without_word = 0;
    shared().words.clear();
    jam(c.dragons, c.player_plays ? "catzzzz" : "zzzzzzz", c.player_plays ? "zzzzzzz" : "catzzzz");

    // A round of trades before the word, which the word must wipe out of
    // the count; dragon 1 plays its word within that first round.
    ASSERT_EQ(trade(), KeyResult::passed_on);
    std::string word_said = "Dragon 1 plays: cat";
    if (c.player_plays) {
      ASSERT_EQ(shared().turn, 0);
      lay_with_keys("cat", 6, 6);
      ASSERT_EQ(press('E'), KeyResult::passed_on);
      workers.wait_for_all();
      word_said = "You play the word cat.";
    }
    for (int round = 0; round < 5 && shared().turn == 0; ++round) trade();

    EXPECT_EQ(shared().turn, -1);
    EXPECT_EQ(trades_since(word_said), 3 * (1 + c.dragons));
    const auto spoken = out.spoken();
    ASSERT_GE(spoken.size(), 3u);
    EXPECT_EQ(out.events().back(), "speak " + stalled_end) << "nothing may follow the end";
    if (c.player_plays) {
      EXPECT_TRUE(spoken.end()[-2].starts_with("You trade the letter z for the letter z."));
    } else {
      EXPECT_THAT(std::vector(spoken.end() - 3, spoken.end() - 1),
                  ::testing::ElementsAre("It is dragon 1's turn.", "The dragon chooses to trade."));
    }
    // Four rounds began; the player's last trade did not start another.
    EXPECT_EQ(dragons_started_, 4);

    // The game stays over.
    out.clear();
    EXPECT_EQ(trade(), KeyResult::consumed);
    EXPECT_EQ(out.spoken(), std::vector<std::string>{"It is not your turn."});
    EXPECT_EQ(dragons_started_, 4);
  }
}

TEST_F(StalledGame, OnlineTradesAreLeftToTheServer) {
  go_online();
  shared().rack = rack_of("zzzzzzz");
  shared().letters = bag_of({{'z', 60}});
  for (int turn = 0; turn < 6; ++turn) {
    shared().turn = 0;  // as the server's "yourturn" gives it back
    EXPECT_EQ(trade(), KeyResult::passed_on);
    EXPECT_EQ(shared().turn, 1);
  }
  EXPECT_THAT(out.spoken(), ::testing::Not(::testing::Contains(stalled_end)));
}

}  // namespace
