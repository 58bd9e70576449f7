/*
 * Presses T at a game table and checks how a letter of the player's rack is exchanged for one from
 * the bag. The fixture sets a rack and a selection before each test, and a press then shows its
 * effect in the shared game state, in the lines recorded by out and in the count of dragon starts.
 * A refusal leaves rack, bag and selection as they were, a trade ends the turn, and an empty bag
 * ends the game. Offline the dragons start at once; online the trade goes out as lines instead.
 */
#include "key_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gameplay::Key;
using gameplay::KeyResult;
using key_test::rack_of;
using turns_test::bag_bound;
using turns_test::bag_of;
using turns_test::largest_count;
using turns_test::tiles_in;

class PlayerTrading : public key_test::KeyTest {
 protected:
  PlayerTrading() {
    // Slot 1 is the selected one, so the letter given away is b unless a test sets another rack.
    shared().rack = rack_of("abc");
    shared().last_viewed = 1;
  }
};

TEST_F(PlayerTrading, Refusals) {
  struct {
    const char* name;
    int turn;
    bool tile_down;
    int selected;
    std::string rack;
    std::string sentence;
  } const cases[] = {
      {"dragons' turn", 1, false, 1, "abc", "It is not your turn."},
      {"game over", -1, false, 1, "abc", "It is not your turn."},
      {"tiles down", 0, true, 1, "a0c", "Take up the letters you have placed first."},
      {"nothing selected", 0, false, -1, "abc", "Select a letter first."},
      {"the selected slot is down", 0, false, 1, "a0c", "Select a letter first."},
  };
  const auto bag = shared().letters;
  // "tiles down" also has an empty slot selected, yet expects the sentence about placed letters,
  // so that check comes before the one on the selection. The last row has the same rack with
  // nothing placed and gets as far as the selection.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    out.clear();
    shared().turn = c.turn;
    shared().rack = rack_of(c.rack);
    shared().last_viewed = c.selected;
    shared().placed.clear();
    if (c.tile_down) shared().placed.push_back({6, 6, 'b', 1});
    EXPECT_EQ(press('T'), KeyResult::consumed);
    EXPECT_EQ(out.events(), (std::vector<std::string>{"speak " + c.sentence}));
    EXPECT_EQ(shared().rack, rack_of(c.rack));
    EXPECT_EQ(shared().last_viewed, c.selected);
  }
  EXPECT_EQ(shared().letters, bag);
  EXPECT_EQ(dragons_started_, 0);
}

TEST_F(PlayerTrading, ASelectionBeyondTheRackEndsTheKeyWithoutAChange) {
  // The rack has slots 0 to 2. A selection of -1 is answered with a sentence, but 5 is dropped in
  // silence.
  shared().last_viewed = 5;
  const auto bag = shared().letters;
  EXPECT_EQ(press('T'), KeyResult::consumed);
  EXPECT_TRUE(out.events().empty());
  EXPECT_EQ(shared().letters, bag);
  EXPECT_EQ(shared().turn, 0);
}

TEST_F(PlayerTrading, ATradeOfflineKeepsTheBagsTotalAndStartsTheDragons) {
  shared().letters = bag_of({{'z', 1}, {'b', 2}});
  EXPECT_EQ(press(Key{'T', true}), KeyResult::passed_on);
  // The draw may give z or b, so the checks below follow the letter found in the slot that held b.
  const auto drawn = shared().rack[1];
  EXPECT_EQ(out.events(), (std::vector<std::string>{
                               "play swipe.ogg",
                               std::string("speak You trade the letter b for the letter ") + drawn +
                                   ". Your turn ends.",
                           }));
  EXPECT_EQ(tiles_in(shared().letters), 3);
  // The bag began with two b's: drawing z and returning b makes 3, drawing b and returning it
  // leaves 2.
  EXPECT_EQ(shared().letters['b'], drawn == 'b' ? 2 : 3);
  EXPECT_EQ(shared().turn, 1);
  EXPECT_EQ(shared().last_viewed, -1);
  EXPECT_TRUE(out.sent().empty());
  EXPECT_EQ(dragons_started_, 1);
  // The rack noted when the dragons started already holds the drawn letter, so the exchange is
  // finished before they play.
  EXPECT_EQ(rack_at_dragons_, shared().rack);

  // Still the dragons' turn, and the selection is gone.
  out.clear();
  EXPECT_EQ(press('T'), KeyResult::consumed);
  // With the turn given back by hand, the press gets past the turn check and meets the cleared
  // selection.
  shared().turn = 0;
  EXPECT_EQ(press('T'), KeyResult::consumed);
  EXPECT_EQ(out.spoken(), (std::vector<std::string>{"It is not your turn.", "Select a letter first."}));
}

// The drawn tile leaves before the traded one goes back, so a bag of one
// letter at the bound gives that letter for itself and keeps its count;
// and no count passes the bound, however full the bag.
TEST_F(PlayerTrading, ATradeKeepsEveryCountWithinTheBound) {
  for (const auto& c : turns_test::bags_at_the_bound('r')) {
    SCOPED_TRACE(c.name);
    // The trade in the pass before left the turn at 1, which would make this press a refusal.
    shared().turn = 0;
    shared().rack = rack_of("erstano");
    shared().last_viewed = 1;
    shared().letters = c.bag;
    EXPECT_EQ(press('T'), KeyResult::passed_on);
    EXPECT_EQ(largest_count(shared().letters), bag_bound);
    if (c.of_one_letter) {
      EXPECT_EQ(shared().letters, c.bag);
    }
    EXPECT_EQ(shared().turn, 1);
  }
  // The count runs on through the loop: two bags, one start each.
  EXPECT_EQ(dragons_started_, 2);
}

TEST_F(PlayerTrading, ATradeOnlineSendsItsLines) {
  shared().mode = "online";
  // A lone z makes the draw certain, so the exact lines can be compared.
  shared().letters = bag_of({{'z', 1}});
  EXPECT_EQ(press('T'), KeyResult::passed_on);
  EXPECT_EQ(shared().rack, rack_of("azc"));
  EXPECT_EQ(shared().letters, bag_of({{'b', 1}}));
  EXPECT_EQ(out.sent(), (std::vector<std::string>{
                             "send play|swipe.ogg\n",
                             "send speak|%n trades a letter.\n",
                             "send trade|b|z\n",
                             "nextturn\n",
                         }));
  EXPECT_EQ(dragons_started_, 0);
}

TEST_F(PlayerTrading, AnEmptyBagEndsTheGame) {
  shared().mode = "online";
  shared().letters = bag_of({});
  EXPECT_EQ(press('T'), KeyResult::consumed);
  // The endgame line stands where a trade would have sent its trade and nextturn lines.
  EXPECT_EQ(out.sent(), (std::vector<std::string>{
                             "send play|swipe.ogg\n",
                             "send speak|%n trades a letter.\n",
                             "send endgame|\n",
                         }));
  EXPECT_EQ(out.spoken(),
            (std::vector<std::string>{"There are no more letters in the bag, so the game is over!"}));
  EXPECT_EQ(shared().rack, rack_of("abc"));
  EXPECT_EQ(shared().last_viewed, 1);
  EXPECT_EQ(shared().turn, -1);
  EXPECT_EQ(dragons_started_, 0);
}

}  // namespace
