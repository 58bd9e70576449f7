/*
 * Checks the keys that look back over the game, stepping through the chat messages and the placed
 * words, and the key that sends a chat line. Both lists work alike: a step moves a position kept
 * between presses, and a step past an end says so and repeats the entry there. Word steps also
 * move the board cursor.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_fixture.hpp"

namespace {

using gameplay::Key;
using gameplay::key_down;
using gameplay::key_f2;
using gameplay::key_up;
using gameplay::KeyResult;

// The last flag is what sets these apart from the plain arrow keys.
const Key alt_down{key_down, false, false, true};
const Key alt_up{key_up, false, false, true};

class ReviewKeys : public key_test::KeyTest {
 protected:
  // Presses each key in turn and gives what was spoken.
  std::vector<std::string> heard(std::initializer_list<Key> keys) {
    // Clearing first means that each call returns its own sentences, while the position in the
    // chat carries over from one call to the next.
    out.clear();
    for (Key key : keys) EXPECT_EQ(press(key), KeyResult::consumed);
    return out.spoken();
  }
};

TEST_F(ReviewKeys, ChatWithNothingReceived) {
  shared().chatpos = 0;
  EXPECT_EQ(heard({alt_down, alt_up}),
            (std::vector<std::string>{"There are no chat messages.", "There are no chat messages."}));
  EXPECT_EQ(shared().chatpos, 0);
}

// A step moves first and then speaks, so from "a" the first step down gives "b". With a single
// message both directions meet an end at once.
TEST_F(ReviewKeys, ChatStepsAndRepeatsItsEnds) {
  shared().chat = {"a"};
  EXPECT_EQ(heard({alt_down, alt_up}), (std::vector<std::string>{"Bottom of list.", "a", "Top of list.", "a"}));

  shared().chat = {"a", "b", "c"};
  EXPECT_EQ(heard({alt_down, alt_down, alt_down}), (std::vector<std::string>{"b", "c", "Bottom of list.", "c"}));
  EXPECT_EQ(heard({alt_up, alt_up, Key{key_up, true, true, true}}),
            (std::vector<std::string>{"b", "a", "Top of list.", "a"}));
  EXPECT_EQ(shared().chatpos, 0);
}

class WordReview : public ReviewKeys {
 protected:
  // The first word is the current one at the start, so the first J goes to "tea".
  WordReview() { shared().words = {{"cat", 6, 6}, {"tea", 8, 6}, {"jot", 9, 0}}; }
};

// With no word to go to, the cursor stays put and the screen is not refreshed.
TEST_F(WordReview, NoWordsPlaced) {
  shared().words.clear();
  EXPECT_EQ(press('J'), KeyResult::consumed);
  EXPECT_EQ(press(Key{'I', true}), KeyResult::consumed);
  EXPECT_EQ(out.spoken(), (std::vector<std::string>{"There are no words placed.", "There are no words placed."}));
  EXPECT_TRUE(ui_.calls.empty());
}

// Each step puts the cursor on the word's first square, where the grid
// names the square, and then speaks the word.
TEST_F(WordReview, JAndIWalkTheWordsAndRepeatTheEnds) {
  const struct {
    char key;
    std::vector<std::string> spoken;
    int x, y;
  } steps[] = {
      {'J', {"tea"}, 8, 6}, {'J', {"jot"}, 9, 0}, {'J', {"Bottom of list.", "jot"}, 9, 0},
      {'I', {"tea"}, 8, 6}, {'I', {"cat"}, 6, 6}, {'I', {"Top of list.", "cat"}, 6, 6},
  };
  shared().turn = 1;  // the dragons are moving: reviewing still works
  for (const auto& step : steps) {
    out.clear();
    ui_.calls.clear();
    EXPECT_EQ(press(step.key), KeyResult::passed_on);
    EXPECT_EQ(out.spoken(), step.spoken) << step.key;
    // The cursor is set again even when the end of the list is repeated, so a player who has moved
    // away is brought back to the word.
    EXPECT_EQ(ui_.calls,
              (std::vector<std::string>{"cursor " + std::to_string(step.x) + "," + std::to_string(step.y), "refresh"}));
    EXPECT_EQ(shared().x, step.x);
    EXPECT_EQ(shared().y, step.y);
  }
}

// Columns run from 0 to 14, so 15 is just past the edge. The step is dropped before the cursor
// moves, which keeps later board lookups in range.
TEST_F(WordReview, AWordRecordedOffTheBoardIsRefused) {
  shared().words = {{"cat", 6, 6}, {"dog", 15, 0}};
  EXPECT_EQ(press('J'), KeyResult::consumed);
  EXPECT_TRUE(ui_.calls.empty());
  EXPECT_EQ(shared().x, 6);
}

TEST_F(ReviewKeys, F2OfflineDoesNothing) {
  EXPECT_EQ(press(Key{key_f2}), KeyResult::passed_on);
  EXPECT_TRUE(ui_.calls.empty());
  EXPECT_TRUE(out.events().empty());
}

// The text goes as typed, except that a line break cannot start a second
// line to the server.
TEST_F(ReviewKeys, F2OnlineSendsTheTypedTextAsOneChatLine) {
  go_online();
  // An empty answer sends nothing. Spaces, bars and UTF-8 bytes go through unchanged, while "\r\n"
  // becomes two spaces, so the text after it stays part of the same chat line.
  const struct {
    const char* typed;
    std::vector<std::string> sent;
  } cases[] = {
      {"", {}},
      {"hello", {"chat hello\n"}},
      {" a|b ", {"chat  a|b \n"}},
      {"h\xc3\xa9llo", {"chat h\xc3\xa9llo\n"}},
      {"hi\r\nsend quit|", {"chat hi  send quit|\n"}},
  };
  for (const auto& c : cases) {
    out.clear();
    ui_.calls.clear();
    ui_.ask_answer = c.typed;
    EXPECT_EQ(press(Key{key_f2, true}), KeyResult::passed_on);
    EXPECT_EQ(ui_.calls, std::vector<std::string>{"ask What would you like to say?"});
    EXPECT_EQ(out.sent(), c.sent) << c.typed;
    EXPECT_TRUE(out.spoken().empty());
  }
  // Sending does not add the text to the player's own list of messages.
  EXPECT_TRUE(shared().chat.empty());
}

}  // namespace
