/*
 * Presses the board screen's keys that report on the game and checks two things: what was spoken
 * or played, and whether the press was consumed or passed on. Each test first writes the situation
 * into the shared state, then presses a key and reads the recording output. Expected sentences
 * therefore depend on the fixture's starting values, such as two tiles of each letter and one
 * dragon, wherever a test leaves them alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_fixture.hpp"

namespace {

using gameplay::Key;
using gameplay::KeyResult;

Key with(char c, bool ctrl, bool shift) { return Key{static_cast<unsigned char>(c), ctrl, shift}; }

class InformationKeys : public key_test::KeyTest {
 protected:
  InformationKeys() {
    // Replaces the fixture's hint callback with a counter, so pressing H runs no real search and
    // the test can tell how often one was asked for.
    keys_.start_hint = [this] { ++hints_started_; };
  }
  int hints_started_ = 0;
};

TEST_F(InformationKeys, ShiftSPlaysTheValueOfTheCursorLetterOnly) {
  cursor(2, 2);
  EXPECT_EQ(press(with('S', false, true)), KeyResult::consumed);
  // An empty square has no value to play, yet the key is still consumed.
  EXPECT_TRUE(out.events().empty());
  shared().board[2][2] = 'q';
  EXPECT_EQ(press(with('S', false, true)), KeyResult::consumed);
  shared().board[2][2] = 'd';
  // Ctrl+Shift+S is the same key: it plays the value and saves nothing.
  EXPECT_EQ(press(with('S', true, true)), KeyResult::consumed);
  // Three presses leave two sounds: none for the empty square, then 10 for q and 2 for d.
  EXPECT_EQ(out.events(), (std::vector<std::string>{"play 10.ogg", "play 2.ogg"}));
  EXPECT_TRUE(ui_.calls.empty());
}

TEST_F(InformationKeys, ScoresOfflineNameEachDragonByNumber) {
  EXPECT_EQ(press('S'), KeyResult::passed_on);
  EXPECT_EQ(out.last_spoken(), "Scores: You: 0, Dragon 1: 0");
  // The first score is the player's and the rest are dragons numbered from 1, so three entries
  // give Dragon 1 and Dragon 2.
  shared().userscores = lorekeep::ScoreList{12, 7, -30};
  shared().airack = {{}, {}};
  EXPECT_EQ(press(Key{'S', false, false, true}), KeyResult::passed_on);
  EXPECT_EQ(out.last_spoken(), "Scores: You: 12, Dragon 1: 7, Dragon 2: -30");
}

TEST_F(InformationKeys, ScoresOnlineListEveryNameInTheOrderTheyJoined) {
  shared().mode = "online";
  // The scores change type with the mode: a list offline, a map of names online. Both have to be
  // set together.
  shared().userscores = lorekeep::ScoreMap{{"ann", 12}, {"bob", 7}};
  EXPECT_EQ(press('S'), KeyResult::passed_on);
  shared().userscores = lorekeep::ScoreMap{};
  press('S');
  // Each press speaks twice, a heading and then the names. Every name is followed by a comma and a
  // space, the last one too, and an empty map still speaks an empty string.
  EXPECT_EQ(out.spoken(), (std::vector<std::string>{"Scores:", "ann: 12, bob: 7, ", "Scores:", ""}));
}

TEST_F(InformationKeys, SentencesOfTheStateAndTheKeyPassedOn) {
  struct Case {
    const char* name;
    void (*set)(lorekeep::State&);
    char key;
    const char* sentence;
  };
  const Case cases[] = {
      {"bag", [](lorekeep::State&) {}, 'B', "there are 52 letters left in the bag."},
      {"one tile",
       [](lorekeep::State& s) {
         // The count adds up tiles, not different letters: 1 + 0 = 1. The fixture's bag gives 26 *
         // 2 = 52.
         s.letters = {{'a', 1}, {'b', 0}};
       },
       'B', "there are 1 letters left in the bag."},
      {"empty bag", [](lorekeep::State& s) { s.letters.clear(); }, 'B', "there are 0 letters left in the bag."},
      {"your turn", [](lorekeep::State&) {}, 'P', "It is your turn."},
      {"dragons", [](lorekeep::State& s) { s.turn = 1; }, 'P', "It is the dragon's turn."},
      {"game over", [](lorekeep::State& s) { s.turn = -1; }, 'P', "It is the dragon's turn."},
      {"online, yours", [](lorekeep::State& s) { s.mode = "online"; }, 'P', "It is your turn."},
      {"online, waiting",
       [](lorekeep::State& s) {
         s.mode = "online";
         s.turn = -1;
       },
       'P', "It is not your turn."},
      {"no ward", [](lorekeep::State&) {}, 'F', "You have 0 firy protections against curses."},
      {"one ward", [](lorekeep::State& s) { s.wards = 1; }, 'F', "You have 1 firy protections against curses."},
      {"points", [](lorekeep::State& s) { s.spellpoints = 3; }, 'W', "You have 3 spell points."},
      {"no dragons", [](lorekeep::State& s) { s.aidifficulty.clear(); }, 'O', "You don't appear to be up against AI."},
      {"one dragon", [](lorekeep::State& s) { s.aidifficulty = {1}; }, 'O', "The AI is set to easy."},
      {"two dragons",
       [](lorekeep::State& s) {
         s.aidifficulty = {2, 3};
       },
       'O', "The AI is set to medium and hard."},
      {"three dragons",
       [](lorekeep::State& s) {
         s.aidifficulty = {3, 3, 1};
       },
       'O', "The AI is set to hard and hard."},
  };
  for (const Case& c : cases) {
    // Each row describes a change from the fixture's state, so the whole state is copied here and
    // put back afterwards; otherwise one row's change would reach the next.
    lorekeep::State before = shared();
    c.set(shared());
    out.clear();
    // Shift is held for every row, which also shows that it doesn't alter these keys.
    EXPECT_EQ(press(Key{static_cast<unsigned char>(c.key), false, true}), KeyResult::passed_on) << c.name;
    EXPECT_EQ(out.spoken(), std::vector<std::string>{c.sentence}) << c.name;
    shared() = before;
  }
  // Ctrl+B is a spell, not the bag.
  out.clear();
  press(Key{'B', true});
  EXPECT_EQ(out.last_spoken(), "You have no spell points.");
}

TEST_F(InformationKeys, EachHAnnouncesAndStartsItsOwnSearch) {
  // It is the dragon's turn, and both presses must still start a search.
  shared().turn = 1;
  EXPECT_EQ(press('H'), KeyResult::passed_on);
  EXPECT_EQ(press(Key{'H', true}), KeyResult::passed_on);
  EXPECT_EQ(out.spoken(), (std::vector<std::string>{"Hmm. Lets see.", "Hmm. Lets see."}));
  EXPECT_EQ(hints_started_, 2);
}

}  // namespace
