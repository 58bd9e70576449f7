/*
 * Plays a word and then a trade against a dragon whose turn runs on a real worker, and checks that
 * the turn comes back to the player after each. The key handler hands over through its
 * start_dragons hook, and the test waits for the workers before it looks at the shared state.
 */
#include "key_fixture.hpp"
#include "turns.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using gameplay::Key;
using gameplay::KeyResult;
using key_test::rack_of;

// A few turns against one dragon whose turn really runs on a worker.
class PlayerGame : public key_test::KeyTest {
 protected:
  // The hook is pointed at the real dragons' turn, which works on the same table as the keys.
  PlayerGame() {
    keys_.start_dragons = [this] { gameplay::start_dragons_turn(keys_.table); };
    use_words({"cat", "act", "at", "ta", "tat", "cats", "scat"});
    shared().rack = rack_of("catsxyz");
    shared().airack = {{'a', 't', 's', 'c', 'a', 't', 'q'}};
  }
  void dragons_finish() {
    // Waiting comes first: until the worker is done, the turn and the last sentence may still
    // change.
    workers.wait_for_all();
    EXPECT_EQ(shared().turn, 0);
    EXPECT_EQ(out.last_spoken(), "It is your turn.");
  }
};

TEST_F(PlayerGame, AWordThenATradeEachHandTheTurnToTheDragonAndBack) {
  lay_with_keys("cat", 6, 6);
  EXPECT_EQ(press('E'), KeyResult::passed_on);
  dragons_finish();
  const auto spoken = out.spoken();
  EXPECT_NE(std::find(spoken.begin(), spoken.end(), "It is dragon 1's turn."), spoken.end());
  EXPECT_EQ(shared().rack.size(), 7u);
  EXPECT_EQ(std::ranges::count(shared().rack, '\0'), 0);
  EXPECT_EQ(shared().words.front(), (lorekeep::WordEntry{"cat", 6, 6}));

  out.clear();
  // A trade needs a selected slot, so the digit has to come before the T.
  EXPECT_EQ(press('4'), KeyResult::passed_on);
  EXPECT_EQ(press('T'), KeyResult::passed_on);
  dragons_finish();
  EXPECT_EQ(shared().last_viewed, -1);
}

}  // namespace
