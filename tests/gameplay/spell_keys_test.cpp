/*
 * Presses spell keys through a key fixture and compares what the game then speaks, plays and
 * sends, and how the shared state changes, with exact expected lists. Offline tests come first and
 * online ones follow, where a cast also sends lines to the server. Random choices are predicted by
 * a second set of dice, which has to be rolled in the same order as the cast under test: the
 * position of a curse or blessing first, then the phrase. In these tests a completed cast returns
 * passed_on, while a description, a refusal or a failed send returns consumed.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "key_fixture.hpp"

namespace {

using gameplay::Key;
using gameplay::KeyResult;
using key_test::rack_of;

// The order matters here and in the blessings: a name's index is its offset from the first code of
// its kind. Index 2 is Unholy Fire with code 6 + 2 = 8, and the third blessing has code 1 + 2 = 3.
const std::vector<std::string> curse_names{"Rotting Curse", "Undead Tile", "Unholy Fire", "Curse Of The Ancients"};
const std::vector<std::string> blessing_names{"Gardian Of Earth", "Gardian Of Air", "Gardian Of Water",
                                              "Gardian Of Fire"};

Key ctrl(char c, bool shift = false) { return Key{static_cast<unsigned char>(c), true, shift}; }

// The sum is an int, so this suits ordinary bags; three letters at 1'000'000'000 would already
// overflow it.
int bag_total() {
  const auto& bag = lorekeep::state().letters;
  return std::accumulate(bag.begin(), bag.end(), 0, [](int sum, const auto& entry) { return sum + entry.second; });
}

// The dice of the fixture start from a known seed; a twin rolled the same
// way tells which curse, blessing and magic phrase a cast picks.
class Spells : public key_test::KeyTest {
 protected:
  Spells() {
    shared().spellpoints = 5;
    cursor(3, 4);
  }
  // Returns a reference, so tests both set up and read the square through it. It stays at column
  // 3, row 4 and does not follow a later cursor() call.
  int& code() { return shared().values[3][4]; }
  // Each call advances the twin, so call it once per phrase and keep the result if it is needed
  // twice. For a curse or blessing, next_position() must come first.
  std::string next_phrase() { return std::string(lorekeep::magic_words[twin_.roll(0, 6)]) + "!"; }
  int next_position() { return twin_.roll(0, 3); }

  // The seed has to equal the one behind the fixture's dice, or the predicted names and phrases
  // stop matching.
  gameplay::Dice twin_{7};
};

TEST_F(Spells, ShiftDescribesTheSpellWhateverThePointsTurnOrSquare) {
  shared().spellpoints = 0;
  shared().turn = 1;
  // A curse on the square would make X, V and N refuse, just as the missing points and the wrong
  // turn would. With all these obstacles in place, a spoken description shows that Shift is looked
  // at before them.
  code() = 6;
  const struct {
    char key;
    const char* help;
  } cases[] = {{'Z', "Blast the rack."}, {'X', "Turn a tile into a mystery."}, {'C', "Uncurse a tile."},
               {'V', "Curse a tile."},   {'B', "Cast a ward of protection."},  {'N', "bless a tile."}};
  for (const auto& c : cases) {
    out.clear();
    EXPECT_EQ(press(ctrl(c.key, true)), KeyResult::consumed) << c.key;
    EXPECT_EQ(out.events(), std::vector<std::string>{std::string("speak ") + c.help});
  }
  EXPECT_EQ(code(), 6);
  EXPECT_EQ(shared().spellpoints, 0);
}

TEST_F(Spells, PointsAreTestedBeforeTheTurn) {
  shared().spellpoints = 0;
  shared().turn = 1;
  EXPECT_EQ(press(ctrl('V')), KeyResult::consumed);
  EXPECT_EQ(out.last_spoken(), "You have no spell points.");
  // With a point in hand the turn is the one obstacle left, so the second message shows which test
  // comes next.
  shared().spellpoints = 1;
  EXPECT_EQ(press(ctrl('V')), KeyResult::consumed);
  EXPECT_EQ(out.last_spoken(), "It is not your turn.");
  EXPECT_EQ(code(), 0);
  EXPECT_EQ(shared().spellpoints, 1);
  EXPECT_TRUE(out.played().empty());
}

TEST_F(Spells, EachSpellsOwnRefusalChangesNothing) {
  const struct {
    char key;
    // The codes in use are 0 for no magic, 1 to 4 for blessings, 5 for a mystery and 6 to 9 for
    // curses.
    int code;
    char letter;  // on the cursor square, 0 for none
    // A 0 in the text counts as an empty slot: "abc0efg" is seven long and is still refused as not
    // full.
    const char* rack;
    const char* refusal;
  } cases[] = {
      {'X', 0, 'a', "abcdefg", "You can only enchant tiles that do not have letters on."},
      {'X', 5, 0, "abcdefg", "You can only do this to tiles that are not enchanted."},
      {'X', 1, 0, "abcdefg", "You can only do this to tiles that are not enchanted."},
      {'C', 5, 0, "abcdefg", "That tile isn't cursed."},
      {'C', 2, 0, "abcdefg", "That tile isn't cursed."},
      {'C', 0, 0, "abcdefg", "That tile isn't cursed."},
      {'V', 3, 0, "abcdefg", "You can only curse a tile that has no magic on it."},
      {'V', 7, 'a', "abcdefg", "You can only curse a tile that has no magic on it."},
      {'N', 6, 0, "abcdefg", "You can only bless a tile that has no magic on it."},
      {'N', 5, 0, "abcdefg", "You can only bless a tile that has no magic on it."},
      {'Z', 0, 0, "abcdef", "Your rack is not full yet."},
      {'Z', 0, 0, "abc0efg", "Your rack is not full yet."},
  };
  for (const auto& c : cases) {
    out.clear();
    code() = c.code;
    shared().board[3][4] = c.letter;
    shared().rack = rack_of(c.rack);
    // Measured after the rack is replaced, so the comparison below covers the key press alone.
    const int bag = bag_total();
    EXPECT_EQ(press(ctrl(c.key)), KeyResult::consumed) << c.refusal;
    EXPECT_EQ(out.events(), std::vector<std::string>{std::string("speak ") + c.refusal}) << c.key;
    EXPECT_EQ(code(), c.code);
    EXPECT_EQ(shared().rack, rack_of(c.rack));
    EXPECT_EQ(bag_total(), bag);
    // The points are not reset between rows, so a row that wrongly cast its spell would also fail
    // the rows after it.
    EXPECT_EQ(shared().spellpoints, 5);
    EXPECT_EQ(shared().wards, 0);
  }
}

TEST_F(Spells, SquareSpellsSetTheCodeSpeakAndSpendAPointOfflineWithoutSending) {
  // Uncurse, Curse and Bless act whether or not a tile lies on the square.
  shared().board[3][4] = 'k';
  // Code 8 is 6 + 2, Unholy Fire. Uncurse brings it to 0, which the Bless below relies on, since
  // Bless refuses a square that has magic.
  code() = 8;
  EXPECT_EQ(press(ctrl('C')), KeyResult::passed_on);
  EXPECT_EQ(code(), 0);
  EXPECT_EQ(out.events(), (std::vector<std::string>{
                               "play disenchant.ogg",
                               "speak With these words you uncurse this tile, may it be free! " + next_phrase()}));

  out.clear();
  EXPECT_EQ(press(ctrl('N')), KeyResult::passed_on);
  // Rolled in a statement of its own so that it surely precedes next_phrase() below; the operands
  // of one expression have no such fixed order.
  const int blessing = next_position();
  EXPECT_EQ(code(), blessing + 1);
  EXPECT_EQ(out.events(),
            (std::vector<std::string>{"play bless.ogg",
                                      std::string("speak With these words you bless this tile with the ") +
                                          blessing_names[static_cast<std::size_t>(blessing)] + "! " + next_phrase()}));

  // Mystery needs a square with neither a letter nor magic, so the k and the blessing are both
  // cleared.
  shared().board[3][4] = 0;
  code() = 0;
  out.clear();
  EXPECT_EQ(press(ctrl('X')), KeyResult::passed_on);
  EXPECT_EQ(code(), 5);
  EXPECT_EQ(out.events(),
            (std::vector<std::string>{"play mystery.ogg",
                                      "speak With these words you turn this tile into a mystery! " + next_phrase()}));
  // Three casts from five points leave two, and the turn stays with the player, so casting does
  // not end it.
  EXPECT_EQ(shared().spellpoints, 2);
  EXPECT_EQ(shared().turn, 0);
  EXPECT_TRUE(out.sent().empty());
  EXPECT_TRUE(out.cells().empty());
}

// Each curse is named as the square is described afterwards.
TEST_F(Spells, CurseNamesTheCodeItSets) {
  // One point for each of the 40 casts, so the loop ends at exactly zero and the press after it is
  // refused.
  shared().spellpoints = 40;
  std::vector<bool> seen(4, false);
  for (int cast = 0; cast < 40; ++cast) {
    // Curse refuses a square that already has magic, so the last curse is removed before the next
    // cast.
    code() = 0;
    out.clear();
    ASSERT_EQ(press(ctrl('V')), KeyResult::passed_on);
    const int position = next_position();
    seen[static_cast<std::size_t>(position)] = true;
    EXPECT_EQ(code(), 6 + position);
    EXPECT_EQ(lorekeep::word(3, 4), curse_names[static_cast<std::size_t>(position)]);
    EXPECT_EQ(out.events(),
              (std::vector<std::string>{"play curse.ogg", "speak With these words you curse this tile with the " +
                                                              curse_names[static_cast<std::size_t>(position)] + "! " +
                                                              next_phrase()}));
  }
  // Shows that the roll reaches both ends, 0 and 3. The seed is fixed, so the 40 rolls come out
  // the same on every run.
  EXPECT_EQ(seen, std::vector<bool>(4, true));
  EXPECT_EQ(shared().spellpoints, 0);
  EXPECT_EQ(press(ctrl('V')), KeyResult::consumed);
  EXPECT_EQ(out.last_spoken(), "You have no spell points.");
}

TEST_F(Spells, WardsAccumulateAndTheLastPointEndsTheCasting) {
  shared().spellpoints = 2;
  EXPECT_EQ(press(ctrl('B')), KeyResult::passed_on);
  EXPECT_EQ(out.events(), (std::vector<std::string>{"play ward.ogg",
                                                     "speak Protected from fire, scourge of the undead. May this ward "
                                                     "protect you from curses on a turn! " +
                                                         next_phrase()}));
  // The twin is not rolled for this cast, so it falls one phrase behind; a phrase check added
  // after this would first need a next_phrase() call.
  EXPECT_EQ(press(ctrl('B')), KeyResult::passed_on);
  EXPECT_EQ(shared().wards, 2);
  EXPECT_EQ(shared().spellpoints, 0);
  EXPECT_EQ(press(ctrl('B')), KeyResult::consumed);
  EXPECT_EQ(out.last_spoken(), "You have no spell points.");
  EXPECT_EQ(shared().wards, 2);
}

TEST_F(Spells, AWardAtTheBoundLeavesTheWardsThere) {
  constexpr int bound = 1'000'000'000;
  shared().wards = bound;
  EXPECT_EQ(press(ctrl('B')), KeyResult::passed_on);
  EXPECT_EQ(shared().wards, bound);
  // The point is spent and the sound played even though the count of wards cannot rise.
  EXPECT_EQ(shared().spellpoints, 4);
  EXPECT_EQ(out.played(), std::vector<std::string>{"ward.ogg"});
}

// Online the square is named for the others by its spoken name (column 9
// is "j") while the code line carries its column and row.
TEST_F(Spells, OnlineLinesFollowTheLocalSentence) {
  go_online();
  cursor(9, 0);
  // The cursor has moved, so code() would name the wrong square here.
  auto& square = shared().values[9][0];

  EXPECT_EQ(press(ctrl('X')), KeyResult::passed_on);
  // Kept in a variable because the local sentence and the sent one carry the same phrase, and a
  // second call would roll a new one.
  std::string phrase = next_phrase();
  // events() puts the kind of output before each entry, so in "send send speak" the second word
  // belongs to the line itself; sent() gives the line without that prefix.
  EXPECT_EQ(out.events(),
            (std::vector<std::string>{"play mystery.ogg",
                                      "speak With these words you turn this tile into a mystery! " + phrase,
                                      "send send speak|With these words, Ann turns j1 into a mystery! " + phrase + "\n",
                                      "send send play|mystery.ogg\n", "send send setvalue|9|0|5\n"}));

  square = 7;
  out.clear();
  press(ctrl('C'));
  phrase = next_phrase();
  EXPECT_EQ(out.sent(),
            (std::vector<std::string>{"send speak|With these words, Ann uncurses j1, may it be free! " + phrase + "\n",
                                      "send play|disenchant.ogg\n", "send setvalue|9|0|0\n"}));

  // Curse, then Bless: the chosen magic's name, then its code.
  const struct {
    char key;
    const char* verb;
    const char* sound;
    const std::vector<std::string>& names;
    // Added to the rolled position to give the code sent: position 2 gives 8 for Curse and 3 for
    // Bless.
    int first_code;
  } magic[] = {{'V', "curses", "curse.ogg", curse_names, 6}, {'N', "blesses", "bless.ogg", blessing_names, 1}};
  for (const auto& m : magic) {
    square = 0;
    out.clear();
    press(ctrl(m.key));
    const int position = next_position();
    phrase = next_phrase();
    EXPECT_EQ(out.sent(),
              (std::vector<std::string>{"send speak|With these words, Ann " + std::string(m.verb) + " j1 with " +
                                            m.names[static_cast<std::size_t>(position)] + "! " + phrase + "\n",
                                        "send play|" + std::string(m.sound) + "\n",
                                        "send setvalue|9|0|" + std::to_string(m.first_code + position) + "\n"}));
  }

  // A ward changes no square, so no setvalue line follows, and the sentence for the others carries
  // no phrase.
  out.clear();
  press(ctrl('B'));
  EXPECT_EQ(out.sent(),
            (std::vector<std::string>{"send speak|Ann casts a ward of protection.\n", "send play|ward.ogg\n"}));
  // Mystery, Uncurse, Curse, Bless and Ward have used up the five starting points.
  EXPECT_EQ(shared().spellpoints, 0);
}

// A name cannot break a relayed line in two.
TEST_F(Spells, ALineBreakInTheNameBecomesABlank) {
  go_online();
  // The carriage return and the line feed are replaced one by one, which is why two blanks are
  // expected in the name.
  shared().username = "A\r\nnn";
  press(ctrl('B'));
  EXPECT_EQ(out.sent().at(0), "send speak|A  nn casts a ward of protection.\n");
}

// A line that cannot be sent ends the key there; the cast stands locally.
TEST_F(Spells, AFailedSendKeepsTheLocalCast) {
  go_online();
  out.fail_sends();
  EXPECT_EQ(press(ctrl('X')), KeyResult::consumed);
  // The code and the point have already changed when the send fails, and neither is taken back.
  EXPECT_EQ(code(), 5);
  EXPECT_EQ(shared().spellpoints, 4);
}

TEST_F(Spells, BlastReturnsTheRackAndDrawsSevenKeepingTheBagsTotal) {
  shared().rack = rack_of("abcdefg");
  const int bag = bag_total();
  EXPECT_EQ(press(ctrl('Z')), KeyResult::passed_on);
  // Offline, seven letters go back and seven come out, so the total is unchanged.
  EXPECT_EQ(bag_total(), bag);
  ASSERT_EQ(shared().rack.size(), 7u);
  std::string drawn;
  for (char letter : shared().rack) {
    EXPECT_TRUE(letter >= 'a' && letter <= 'z');
    // Every letter is followed by a comma and a blank, the last one too, as in the spoken
    // sentence.
    drawn += std::string(1, letter) + ", ";
  }
  EXPECT_EQ(out.events(),
            (std::vector<std::string>{"play blast.ogg", "speak You draw the following letters: " + drawn}));
  EXPECT_EQ(shared().spellpoints, 4);
}

// The rack goes back before the draws, so a count at the bound takes no
// more; the seven are drawn however full the bag.
TEST_F(Spells, BlastKeepsEveryCountWithinTheBound) {
  for (const auto& c : turns_test::bags_at_the_bound('r')) {
    SCOPED_TRACE(c.name);
    // The rack holds an r, the letter that is at the bound in both bags, so returning it would
    // give 1'000'000'001 if the count were not held.
    shared().rack = rack_of("erstano");
    shared().letters = c.bag;
    // Read anew for each bag, since the points carry over: 5 to 4, then 4 to 3.
    const int points = shared().spellpoints;
    EXPECT_EQ(press(ctrl('Z')), KeyResult::passed_on);
    EXPECT_EQ(shared().rack.size(), 7u);
    // Looks at single counts because the sum of 26 letters at the bound does not fit an int.
    EXPECT_LE(turns_test::largest_count(shared().letters), turns_test::bag_bound);
    EXPECT_EQ(shared().spellpoints, points - 1);
  }
}

TEST_F(Spells, OnlineBlastSendsEachReturnAndDrawBeforeTellingTheLetters) {
  go_online();
  shared().rack = rack_of("zzqjxkv");
  EXPECT_EQ(press(ctrl('Z')), KeyResult::passed_on);
  std::vector<std::string> expected{"play blast.ogg", "send send speak|Ann casts blasting rack.\n",
                                    "send send play|blast.ogg\n"};
  for (char letter : std::string("zzqjxkv")) expected.push_back("send send replace|" + std::string(1, letter) + "\n");
  std::string drawn;
  // The rack now holds the drawn letters, so this checks that the sent lines and the sentence
  // agree with it in content and order, not which letters were drawn.
  for (char letter : shared().rack) {
    expected.push_back("send remove " + std::string(1, letter) + "\n");
    drawn += std::string(1, letter) + ", ";
  }
  expected.push_back("speak You draw the following letters: " + drawn);
  EXPECT_EQ(out.events(), expected);
}

// The others add the returned letters and hear nothing of the drawn ones,
// so the drawn ones stay counted here as well.
TEST_F(Spells, OnlineBlastChangesTheBagAsTheOtherPlayersBagsChange) {
  go_online();
  shared().rack = rack_of("zzqjxkv");
  lorekeep::Bag others = shared().letters;
  // Works on a copy taken before the cast. The rack has two z, so that count rises by two.
  for (char letter : std::string("zzqjxkv")) ++others[letter];
  EXPECT_EQ(press(ctrl('Z')), KeyResult::passed_on);
  EXPECT_EQ(shared().rack.size(), 7u);
  // Here the total grows by seven, unlike offline, where the drawn letters leave the bag.
  EXPECT_EQ(shared().letters, others);
}

}  // namespace
