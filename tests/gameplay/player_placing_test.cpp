/*
 * Checks how Enter lays the selected letter on the cursor's square and how Backspace takes it
 * back. Both keep four things in step: the board, the rack slot the letter came from, the list of
 * tiles placed this turn and, online, the lines sent to the server. The helpers set the selection
 * and the cursor directly and then press the real key, so each test covers the rules of that key
 * alone.
 */
#include "key_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gameplay::Key;
using gameplay::key_back;
using gameplay::key_left;
using gameplay::key_return;
using gameplay::KeyResult;
using key_test::rack_of;
using lorekeep::PlacedTile;

class PlayerPlacing : public key_test::KeyTest {
 protected:
  PlayerPlacing() { shared().rack = rack_of("catsdog"); }
  // Selects the slot and presses Enter on (x, y).
  KeyResult put(int slot, int x, int y) {
    // The selection is set even to slots that are empty or past the end of the rack, which several
    // refusals below depend on.
    shared().last_viewed = slot;
    cursor(x, y);
    return press(Key{key_return});
  }
  KeyResult back(int x, int y) {
    cursor(x, y);
    return press(Key{key_back});
  }
  // An empty square reads as 0, which is also what taking a tile back leaves behind.
  static char at(int x, int y) { return shared().board[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]; }
};

// The placed entry holds the square, the letter and the rack slot it came from; Backspace needs
// that slot to put the letter back. Laying also drops the selection, so each tile has to be
// selected anew.
TEST_F(PlayerPlacing, EnterLaysTheSelectedLetter) {
  EXPECT_EQ(put(0, 6, 6), KeyResult::consumed);
  EXPECT_EQ(at(6, 6), 'c');
  EXPECT_EQ(shared().rack, rack_of("0atsdog"));
  EXPECT_EQ(shared().placed, (std::vector<PlacedTile>{{6, 6, 'c', 0}}));
  EXPECT_EQ(shared().last_viewed, -1);
  EXPECT_EQ(out.events(), (std::vector<std::string>{"play place.ogg", "cell 6,6 c"}));
  EXPECT_EQ(ui_.calls, (std::vector<std::string>{"refresh"}));
}

// On an empty board G7 is the one square accepted here. Once there is a letter, a tile needs a
// neighbour above, below, left or right. "ab" covers F7 and G7, so H7 touches the b and is
// accepted, while H8 meets it only at the corner and is refused.
TEST_F(PlayerPlacing, WhereATileMayGo) {
  struct {
    const char* name;
    std::string laid;  // along x from (5, 6), before the turn
    int x, y;
    bool accepted;
  } const cases[] = {
      {"first tile on G7", "", 6, 6, true},
      {"first tile beside G7", "", 6, 7, false},
      {"first tile on the centre", "", 7, 7, false},
      {"beside a letter", "ab", 7, 6, true},
      {"above a letter", "ab", 5, 5, true},
      {"below a letter", "ab", 6, 7, true},
      {"only diagonal", "ab", 7, 7, false},
      {"far away", "ab", 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto& column : shared().board) column.fill(0);
    shared().placed.clear();
    shared().rack = rack_of("catsdog");
    lay(c.laid, 5, 6);
    out.clear();
    EXPECT_EQ(put(1, c.x, c.y), KeyResult::consumed);
    // Slot 1 holds the a, and no case aims at a square that already has one, so finding an a there
    // means the tile was laid.
    EXPECT_EQ(at(c.x, c.y) == 'a', c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(out.events(), (std::vector<std::string>{"play notok.ogg"}));
      // A refused square keeps the selection, so the player can move the cursor and press Enter
      // again without choosing the letter anew.
      EXPECT_EQ(shared().last_viewed, 1);
      EXPECT_TRUE(shared().placed.empty());
    }
  }
  // A board whose only letter lies on a corner: G7 is refused, the corner's
  // two neighbours on the board are accepted.
  for (auto& column : shared().board) column.fill(0);
  shared().placed.clear();
  // The z on (0, 0) has neighbours on two sides only, so the search for neighbours must also cope
  // with the board's edges. G7 loses its special standing as soon as the board holds a letter.
  lay("z", 0, 0);
  EXPECT_EQ(put(2, 6, 6), KeyResult::consumed);
  EXPECT_EQ(at(6, 6), 0);
  EXPECT_EQ(put(2, 1, 0), KeyResult::consumed);
  EXPECT_EQ(put(3, 0, 1), KeyResult::consumed);
  EXPECT_EQ(at(1, 0), 't');
  EXPECT_EQ(at(0, 1), 's');
}

// A tile laid earlier in the same turn counts as a neighbour too, and the list keeps the order of
// laying.
TEST_F(PlayerPlacing, ASecondTileBesideTheFirstOfTheTurn) {
  put(0, 6, 6);
  EXPECT_EQ(put(1, 6, 7), KeyResult::consumed);
  EXPECT_EQ(shared().placed, (std::vector<PlacedTile>{{6, 6, 'c', 0}, {6, 7, 'a', 1}}));
}

// The cases fix which answer wins when several apply: whose turn it is comes first, then an
// occupied square, then the missing letter. An occupied square with nothing selected is thus
// reported as occupied.
TEST_F(PlayerPlacing, EnterRefusals) {
  struct {
    const char* name;
    int turn;
    int selected;
    bool occupied;
    std::string rack;
    std::string sentence;
  } const cases[] = {
      {"dragons' turn", 1, 0, false, "catsdog", "It is not your turn."},
      {"game over", -1, 0, true, "catsdog", "It is not your turn."},
      {"occupied, nothing selected", 0, -1, true, "catsdog", "there is already a tile there."},
      {"nothing selected", 0, -1, false, "catsdog", "Select a letter first."},
      {"selected slot is down", 0, 0, false, "0atsdog", "Select a letter first."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    out.clear();
    shared().turn = c.turn;
    shared().rack = rack_of(c.rack);
    shared().board[6][6] = c.occupied ? 'q' : 0;
    EXPECT_EQ(put(c.selected, 6, 6), KeyResult::consumed);
    EXPECT_EQ(out.events(), (std::vector<std::string>{"speak " + c.sentence}));
    EXPECT_TRUE(shared().placed.empty());
    EXPECT_EQ(shared().rack, rack_of(c.rack));
  }
  // Enter twice: the first cleared the selection.
  shared().turn = 0;
  shared().board[6][6] = 0;
  put(0, 6, 6);
  cursor(6, 7);
  EXPECT_EQ(press(Key{key_return, true}), KeyResult::consumed);
  EXPECT_EQ(out.last_spoken(), "Select a letter first.");
}

// Slot 5 does not exist in a rack of two; the key ends silently instead of reading past the end.
TEST_F(PlayerPlacing, ASelectionBeyondTheRackEndsEnterWithoutAChange) {
  shared().rack = rack_of("ab");
  EXPECT_EQ(put(5, 6, 6), KeyResult::consumed);
  EXPECT_TRUE(out.events().empty());
  EXPECT_EQ(at(6, 6), 0);
}

// The letter returns to slot 1, where it came from, although slot 4 is selected by then, and that
// selection stays.
TEST_F(PlayerPlacing, BackspaceTakesATileOfThisTurnBackToItsSlot) {
  put(1, 6, 6);
  shared().last_viewed = 4;
  out.clear();
  ui_.calls.clear();
  EXPECT_EQ(back(6, 6), KeyResult::consumed);
  EXPECT_EQ(at(6, 6), 0);
  EXPECT_EQ(shared().rack, rack_of("catsdog"));
  EXPECT_TRUE(shared().placed.empty());
  EXPECT_EQ(shared().last_viewed, 4);
  EXPECT_EQ(out.events(), (std::vector<std::string>{"cell 6,6 ", "play delete.ogg"}));
  EXPECT_EQ(ui_.calls, (std::vector<std::string>{"refresh"}));
  // The board is empty again, so the next tile must again go on G7.
  EXPECT_EQ(put(0, 7, 6), KeyResult::consumed);
  EXPECT_EQ(out.last_spoken(), "");
  EXPECT_EQ(at(7, 6), 0);
}

// The letters put down by lay are on the board but not in the list of placed tiles, and that list
// decides what may be taken back.
TEST_F(PlayerPlacing, BackspaceRefusesATileOfAnEarlierTurn) {
  lay("to", 6, 6);
  cursor(7, 6);
  EXPECT_EQ(press(Key{key_back, false, true}), KeyResult::passed_on);
  EXPECT_EQ(out.events(), (std::vector<std::string>{"speak You did not place a tile here in this turn."}));
  EXPECT_EQ(at(7, 6), 'o');
}

// Swapping moves the empty slot from 0 to 1, and the placed tile's remembered slot has to move
// with it. The c then returns to slot 1 and gives "actsdog"; with the old slot 0 it would
// overwrite the a.
TEST_F(PlayerPlacing, SwappingASlotWhoseTileIsDownThenTakingItBack) {
  put(0, 6, 6);  // c from slot 0
  shared().last_viewed = 1;
  EXPECT_EQ(press(Key{key_left, false, true}), KeyResult::passed_on);
  EXPECT_EQ(shared().rack, rack_of("a0tsdog"));
  EXPECT_EQ(back(6, 6), KeyResult::consumed);
  EXPECT_EQ(shared().rack, rack_of("actsdog"));
}

// Both keys send the board change first, then the sound, then the sentence. Taking back uses the
// same placeboard line with nothing in the letter's place.
TEST_F(PlayerPlacing, OnlineLinesForLayingAndTakingBack) {
  shared().mode = "online";
  put(2, 6, 6);
  back(6, 6);
  EXPECT_EQ(out.sent(), (std::vector<std::string>{
                             "send placeboard|6|6|t\n",
                             "send play|place.ogg\n",
                             "send speak|%n places t at G7.\n",
                             "send placeboard|6|6||\n",
                             "send play|delete.ogg\n",
                             "send speak|%n removes t from G7\n",
                         }));
}

// The board and the list change before anything is sent, so a failed send leaves them agreeing
// with each other, and the failure does not escape from the key press.
TEST_F(PlayerPlacing, AFailedSendEndsTheKeyAfterTheLocalChanges) {
  shared().mode = "online";
  out.fail_sends();
  EXPECT_EQ(put(2, 6, 6), KeyResult::consumed);
  EXPECT_EQ(at(6, 6), 't');
  EXPECT_EQ(shared().placed.size(), 1u);
}

}  // namespace
