/*
 * Tests what the confirm key does with the tiles of a turn: refusing them, scoring them, refilling
 * the rack, handing the turn on or ending the game. Each test arranges the shared state, puts
 * tiles down, mostly with the keys, and drops the output recorded so far, so that what remains
 * comes from the confirmation alone. It then compares the spoken, played and sent events in order,
 * and the state left behind. Loops over several cases reuse one shared state, so each pass must
 * reset what the pass before it changed.
 */
#include "key_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using gameplay::Key;
using gameplay::KeyResult;
using key_test::rack_of;
using turns_test::bag_of;

constexpr char confirm_key = 'E';

class PlayerConfirming : public key_test::KeyTest {
 protected:
  // Gives a reference into the shared square codes, column first, so a test can both set a square
  // and read it back. code(8, 7) is I8.
  static int& code(int x, int y) {
    return shared().values[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
  }
  // An earlier "to" down column G from G7 and an "a" on I7; the turn lays
  // "ne" on H8 and I8, making "one" along row 8 and crossing "ae".
  void lay_one_across_ae() {
    // The "to" fills G7 and G8, so its "o" starts the row 8 word at (6, 7). The "e" on I8 lies
    // under the "a" on I7, which makes the crossing "ae".
    use_words({"one", "ae", "to"});
    lay("to", 6, 6, 'v');
    lay("a", 8, 6);
    // "n" and "e" come from slots 0 and 1, so a refill changes just the first two letters of the
    // rack.
    shared().rack = rack_of("nebcdfg");
    lay_with_keys("ne", 7, 7);
    out.clear();
    ui_.calls.clear();
  }
  // `word` laid with the keys on an empty board from G7 along x, over the
  // square codes `codes`, for the player to confirm.
  void lay_first_word(const std::string& word, const std::vector<int>& codes) {
    // Only the board, the turn, the rack and the dictionary are reset here. The list of placed
    // tiles is not, so a second call relies on the word before it having been accepted, which
    // empties that list.
    for (auto& column : shared().board) column.fill(0);
    shared().turn = 0;
    // The rack holds the word and nothing else, so laying it empties every slot and the refill has
    // to draw as many letters as the word is long.
    shared().rack = rack_of(word);
    // Codes are written only for the squares listed; any other square keeps the code it had.
    for (std::size_t i = 0; i < codes.size(); ++i) code(6 + static_cast<int>(i), 6) = codes[i];
    use_words({word});
    lay_with_keys(word, 6, 6);
    out.clear();
  }
};

TEST_F(PlayerConfirming, NothingLaidYet) {
  // The answer is the same in the player's turn and in a dragon's.
  for (int turn : {0, 1}) {
    shared().turn = turn;
    EXPECT_EQ(press(confirm_key), KeyResult::consumed);
  }
  EXPECT_EQ(out.events(), (std::vector<std::string>(2, "speak you've not set any tiles down yet.")));
  EXPECT_EQ(dragons_started_, 0);
}

TEST_F(PlayerConfirming, AnAcceptedWordOffline) {
  // With only "e" in the bag the random draw has one possible result: two are drawn and 3 of the 5
  // stay.
  shared().letters = bag_of({{'e', 5}});
  lay_one_across_ae();
  // Ctrl and Shift are held to show that they make no difference. The result passed_on does not
  // tell an accepted word from a refused one, as both give it, so the events and the turn have to
  // be checked too.
  EXPECT_EQ(press(Key{confirm_key, true, true}), KeyResult::passed_on);
  // The total of 5 is 3 for "one" and 2 for "ae". The extra parentheses keep the commas inside the
  // braces from splitting the macro's arguments.
  EXPECT_EQ(out.events(), (std::vector<std::string>{
                               "play ok.ogg",
                               "speak You play the word one.",
                               "speak connection made: ae",
                               "speak total score: 5.",
                               "speak You draw e, e,  from the bag.",
                           }));
  EXPECT_EQ(shared().turn, 1);
  EXPECT_TRUE(shared().placed.empty());
  EXPECT_EQ(std::get<lorekeep::ScoreList>(shared().userscores), (lorekeep::ScoreList{5, 0}));
  EXPECT_EQ(shared().rack, rack_of("eebcdfg"));
  EXPECT_EQ(shared().letters['e'], 3);
  // The entry starts at the old "o" on G8, not at the first tile of this turn, and the crossing
  // "ae" gets no entry.
  EXPECT_EQ(shared().words, (std::vector<lorekeep::WordEntry>{{"one", 6, 7}}));
  EXPECT_EQ(shared().spellpoints, 0);
  // The dragons start last, with the rack already refilled.
  EXPECT_EQ(dragons_started_, 1);
  EXPECT_EQ(rack_at_dragons_, rack_of("eebcdfg"));
}

TEST_F(PlayerConfirming, AnAcceptedWordOnlineSendsItsLinesInOrder) {
  shared().mode = "online";
  // The player is not in the scores yet, so the confirmation adds an entry after Bo's; that is why
  // the total is read at index 1 below.
  shared().userscores = lorekeep::ScoreMap{{"Bo", 4}};
  // A line break in the name must not start a line of its own.
  shared().username = "Ann\r\nLee";
  shared().letters = bag_of({{'e', 5}});
  lay_one_across_ae();
  code(8, 7) = 5;  // a mystery under the e
  EXPECT_EQ(press(confirm_key), KeyResult::passed_on);

  // What the mystery turns into is not fixed, so the code is read after the confirmation and the
  // expected lines are built from it.
  const int revealed = code(8, 7);
  std::vector<std::string> expected = {
      "send play|reveal.ogg\n",
      "send speak|A mystery is revealed at I8. It is " + lorekeep::word(8, 7) + ".\n",
      "send setvalue|8|7|" + std::to_string(revealed) + "\n",
  };
  if (revealed >= 6) expected.push_back("send play|reveal.ogg\n");  // the curse counts
  // The revealed square can change the score, so the total is taken from the state. The test then
  // checks that both lines carrying it agree with that state.
  const int total = std::get<lorekeep::ScoreMap>(shared().userscores).at(1).second;
  const std::string points = std::to_string(total);
  for (std::string line : {
           "send play|ok.ogg\n",
           "send speak|Ann  Lee plays the word one.\n",
           "send word|one|6|7|\n",
           "send speak|Connection made ae.\n",
       })
    expected.push_back(line);
  expected.push_back("send speak|Total score: " + points + ".\n");
  expected.push_back("send score|Ann  Lee|" + points + "\n");
  expected.push_back("send remove|e\n");
  expected.push_back("send remove|e\n");
  // The turn is passed on only after the refill has reported both letters as removed from the bag.
  expected.push_back("nextturn\n");
  EXPECT_EQ(out.sent(), expected);
  // Each character of the line break becomes a space in the sent lines, while the name kept in the
  // scores is unchanged.
  EXPECT_EQ(std::get<lorekeep::ScoreMap>(shared().userscores).at(1).first, "Ann\r\nLee");
  EXPECT_EQ(out.last_spoken(), "You draw e, e,  from the bag.");
  EXPECT_EQ(dragons_started_, 0);
  EXPECT_EQ(shared().turn, 1);
}

TEST_F(PlayerConfirming, TotalsAndTheSpellPoint) {
  struct {
    std::string word;
    std::vector<int> codes;  // under the word's squares from G7 along x
    int total;
  } const cases[] = {
      {"fez", {3, 0, 0}, 30},  // a doubled word of 15
      {"ze", {2, 6}, 29},      // a tripled z and a rotting e
      {"ab", {6, 6}, -4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    shared().spellpoints = 2;
    shared().userscores = lorekeep::ScoreList{10, 0};
    lay_first_word(c.word, c.codes);
    press(confirm_key);
    const auto spoken = out.spoken();
    EXPECT_NE(std::find(spoken.begin(), spoken.end(), "total score: " + std::to_string(c.total) + "."),
              spoken.end());
    // The cases of 30 and 29 stand on either side of the limit: 30 earns the sound and a third
    // spell point, 29 earns neither.
    const bool spell = c.total >= 30;
    const auto played = out.played();
    EXPECT_EQ(std::count(played.begin(), played.end(), "spell.ogg"), spell ? 1 : 0);
    EXPECT_EQ(shared().spellpoints, spell ? 3 : 2);
    EXPECT_EQ(std::get<lorekeep::ScoreList>(shared().userscores)[0], 10 + c.total);
  }
}

TEST_F(PlayerConfirming, TheBagRunsOutDuringTheRefill) {
  for (const char* mode : {"offline", "online"}) {
    SCOPED_TRACE(mode);
    shared().mode = mode;
    // One letter for two empty slots: slot 0 gets the "e", slot 1 stays empty, and the game ends
    // there.
    shared().letters = bag_of({{'e', 1}});
    shared().words.clear();
    for (auto& column : shared().board) column.fill(0);
    // The first pass ends the game and leaves the turn at -1, so the second needs it set back.
    shared().turn = 0;
    lay_one_across_ae();
    EXPECT_EQ(press(confirm_key), KeyResult::consumed);
    EXPECT_EQ(out.last_spoken(), "There are no more letters in the bag, so the game is over!");
    EXPECT_EQ(shared().rack, rack_of("e0bcdfg"));
    EXPECT_EQ(shared().letters['e'], 0);
    EXPECT_EQ(shared().turn, -1);
    EXPECT_TRUE(shared().placed.empty());
    EXPECT_TRUE(shared().words.empty());
    EXPECT_EQ(dragons_started_, 0);
  }
  // Laying the tiles cleared the output in each pass, so these lines are from the online pass
  // alone.
  const auto sent = out.sent();
  // Stops the test here if there are fewer than two lines, since the index size() - 2 would
  // otherwise wrap around.
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[sent.size() - 2], "send remove|e\n");
  EXPECT_EQ(sent.back(), "send endgame|\n");
}

TEST_F(PlayerConfirming, ARefusedWordCanBeChangedAndConfirmedAgain) {
  use_words({"at"});
  shared().rack = rack_of("atq");
  lay_with_keys("aq", 6, 6);
  out.clear();
  // A refusal leaves the tiles and the turn as they were, so pressing the key again gives exactly
  // the same answer.
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(press(confirm_key), KeyResult::passed_on);
  }
  const std::vector<std::string> refusal = {"play notok.ogg", "speak aq is not allowed, made horizontally."};
  auto twice = refusal;
  twice.insert(twice.end(), refusal.begin(), refusal.end());
  EXPECT_EQ(out.events(), twice);
  EXPECT_EQ(shared().placed.size(), 2u);
  EXPECT_EQ(shared().turn, 0);

  // Takes back just the "q" on H7 and puts the "t" in its place; the "a" on G7 stays from the
  // refused attempt.
  cursor(7, 6);
  press(Key{gameplay::key_back});
  lay_with_keys("t", 7, 6);
  out.clear();
  EXPECT_EQ(press(confirm_key), KeyResult::passed_on);
  EXPECT_EQ(out.spoken().front(), "You play the word at.");
}

TEST_F(PlayerConfirming, TilesOffOneUnbrokenLineAreRefused) {
  struct {
    const char* name;
    std::vector<lorekeep::PlacedTile> tiles;
  } const cases[] = {
      {"a gap on the row", {{5, 6, 'a', 0}, {7, 6, 't', 1}}},
      {"a gap down the column", {{6, 5, 'a', 0}, {6, 7, 't', 1}}},
      {"a corner", {{6, 5, 'a', 0}, {7, 6, 't', 1}}},
      {"off the first tile's row", {{5, 6, 'a', 0}, {7, 6, 't', 1}, {7, 8, 's', 2}}},
  };
  // "at" and "ats" are known words, so it is the shape of the tiles that gets them refused and not
  // the dictionary.
  use_words({"at", "ats"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto& column : shared().board) column.fill(0);
    shared().rack = rack_of("000d");
    // The tiles are written straight into the state instead of being laid with the keys, and slots
    // 0 to 2 of the rack are empty because the tiles count as taken from there.
    shared().placed = c.tiles;
    for (const auto& tile : c.tiles) lay(std::string(1, tile.letter), tile.x, tile.y);
    out.clear();
    EXPECT_EQ(press(confirm_key), KeyResult::passed_on);
    EXPECT_EQ(out.events(), (std::vector<std::string>{"play notok.ogg", "speak Your tiles must form one unbroken line."}));
    EXPECT_EQ(shared().placed, c.tiles);
    EXPECT_EQ(shared().rack, rack_of("000d"));
    EXPECT_EQ(shared().turn, 0);
  }
  // An old letter between two new tiles closes the line.
  use_words({"tot"});
  for (auto& column : shared().board) column.fill(0);
  lay("tot", 5, 6);
  // Only the two outer letters are listed as this turn's, which makes the "o" on G7 an old one.
  shared().placed = {{5, 6, 't', 0}, {7, 6, 't', 1}};
  out.clear();
  EXPECT_EQ(press(confirm_key), KeyResult::passed_on);
  EXPECT_EQ(out.spoken().front(), "You play the word tot.");
}

// Every tile needed a neighbour when it went down, but taking one back can
// leave the rest touching nothing that was there before the turn.
TEST_F(PlayerConfirming, AWordMustReachTheLettersBeforeIt) {
  struct Tile {
    char letter;
    int x, y;
  };
  struct {
    const char* name;
    std::string old_word;  // along x from G7, "" for an empty board
    std::vector<Tile> laid;
    std::vector<Tile> taken_back;
    std::string answer;  // the refusal, or the accepted word's sentence
  } const cases[] = {
      {"stranded beside the old word", "cat", {{'x', 9, 6}, {'a', 9, 7}, {'t', 9, 8}}, {{'x', 9, 6}},
       "Your word must join the letters on the board."},
      {"a first word off G7", "", {{'c', 6, 6}, {'a', 7, 6}, {'t', 8, 6}}, {{'c', 6, 6}},
       "The first word must cover G7."},
      {"a first word on G7", "", {{'a', 6, 6}, {'t', 7, 6}}, {}, "You play the word at."},
      {"a first word that keeps G7", "", {{'a', 6, 6}, {'t', 7, 6}, {'s', 8, 6}}, {{'s', 8, 6}},
       "You play the word at."},
      {"down from an old letter", "cat", {{'a', 6, 7}, {'t', 6, 8}}, {}, "You play the word cat."},
      {"old letter between new tiles", "o", {{'t', 6, 6}, {'t', 8, 6}}, {}, "You play the word tot."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    use_words({"at", "cat", "tot"});
    for (auto& column : shared().board) column.fill(0);
    // A refused case leaves its tiles in this list, and they must not count towards the next case.
    shared().placed.clear();
    shared().turn = 0;
    shared().letters = bag_of({{'e', 5}});
    // The lone "o" goes on H7, which leaves G7 and I7 free for the two new tiles.
    if (!c.old_word.empty()) lay(c.old_word, c.old_word == "o" ? 7 : 6, 6);
    shared().rack = rack_of("xcatts");
    for (const Tile& tile : c.laid) lay_with_keys(std::string(1, tile.letter), tile.x, tile.y);
    for (const Tile& tile : c.taken_back) {
      cursor(tile.x, tile.y);
      ASSERT_EQ(press(Key{gameplay::key_back}), KeyResult::consumed);
    }
    // Copied after the tiles were taken back, so the checks below show that the refusal itself
    // changes nothing.
    const auto placed = shared().placed;
    const auto rack = shared().rack;
    const auto board = shared().board;
    out.clear();

    EXPECT_EQ(press(confirm_key), KeyResult::passed_on);

    if (c.answer.starts_with("You play")) {
      EXPECT_EQ(out.spoken().front(), c.answer);
      EXPECT_EQ(shared().turn, 1);
      continue;
    }
    EXPECT_EQ(out.events(), (std::vector<std::string>{"play notok.ogg", "speak " + c.answer}));
    EXPECT_EQ(shared().placed, placed);
    EXPECT_EQ(shared().rack, rack);
    EXPECT_EQ(shared().board, board);
    EXPECT_EQ(shared().turn, 0);
  }
  // Four of the six cases are accepted, and only those start the dragons.
  EXPECT_EQ(dragons_started_, 4);
}

// A held ward takes the curses off the word for its scoring and is spent.
TEST_F(PlayerConfirming, AHeldWardShieldsTheWordFromItsCurses) {
  shared().letters = bag_of({{'e', 5}});
  shared().wards = 1;
  lay_first_word("ab", {6, 6});
  press(confirm_key);
  EXPECT_EQ(out.events(), (std::vector<std::string>{
                               "play ok.ogg",
                               "play ward.ogg",
                               "speak You play the word ab.",
                               "speak total score: 4.",
                               "speak You draw e, e,  from the bag.",
                           }));
  EXPECT_EQ(shared().wards, 0);
  EXPECT_EQ(std::get<lorekeep::ScoreList>(shared().userscores)[0], 4);
  // The ward works on the scoring only: the squares keep their curse codes, though the word earned
  // 1 + 3 = 4 and not -4.
  EXPECT_EQ(code(6, 6), 6);
  EXPECT_EQ(code(7, 6), 6);
}

// The server's "replace" lines can fill the bag past what an int counts;
// the rack is still refilled and the turn handed on.
TEST_F(PlayerConfirming, EveryLetterAtTheBoundStillRefillsTheRack) {
  for (const bool online : {false, true}) {
    SCOPED_TRACE(online ? "online" : "offline");
    if (online) go_online();
    shared().letters = turns_test::every_letter_at_the_bound();
    shared().words.clear();
    lay_first_word("cat", {0, 0, 0});

    EXPECT_EQ(press(confirm_key), KeyResult::passed_on);

    EXPECT_EQ(shared().rack.size(), 3u);
    EXPECT_EQ(std::ranges::count(shared().rack, '\0'), 0);
    EXPECT_EQ(shared().words, (std::vector<lorekeep::WordEntry>{{"cat", 6, 6}}));
    EXPECT_EQ(shared().turn, 1);
  }
  // Only the offline pass starts the dragons; the online one sends "nextturn" instead.
  EXPECT_EQ(dragons_started_, 1);
  EXPECT_EQ(out.sent().back(), "nextturn\n");
}

// No tally passes the bound, however far a saved game or the server took
// it: the word still counts as played, and the tally stays at the bound.
TEST_F(PlayerConfirming, TalliesAtTheBoundStayThere) {
  // A total past this bound, such as 1,000,000,030, still fits in an int, so a missing limit would
  // show up as a wrong number in the exact comparisons below.
  constexpr int bound = 1'000'000'000;
  struct {
    const char* mode;
    std::string word;
    std::vector<int> codes;  // under the word's squares from G7 along x
    int score;               // before and after the word
  } const cases[] = {
      {"offline", "fez", {3, 0, 0}, bound},  // 30 points
      {"offline", "ab", {6, 6}, -bound},     // -4 points
      {"online", "fez", {3, 0, 0}, bound},
      {"online", "ab", {6, 6}, -bound},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.word);
    shared().letters = bag_of({{'e', 5}});
    // "fez" earns a spell point with its 30 points, so in those cases this tally is pushed against
    // the bound as well as the score.
    shared().spellpoints = bound;
    if (std::string(c.mode) == "online") {
      go_online();
      // Replaces the score of 0 that go_online has just set, so it has to come after that call.
      shared().userscores = lorekeep::ScoreMap{{"Ann", c.score}};
    } else {
      shared().mode = "offline";
      shared().userscores = lorekeep::ScoreList{c.score, 0};
    }
    lay_first_word(c.word, c.codes);

    EXPECT_EQ(press(confirm_key), KeyResult::passed_on);

    EXPECT_EQ(shared().spellpoints, bound);
    if (std::string(c.mode) == "online") {
      EXPECT_EQ(std::get<lorekeep::ScoreMap>(shared().userscores), (lorekeep::ScoreMap{{"Ann", c.score}}));
    } else {
      EXPECT_EQ(std::get<lorekeep::ScoreList>(shared().userscores), (lorekeep::ScoreList{c.score, 0}));
    }
    EXPECT_EQ(shared().turn, 1);
  }
}

}  // namespace
