/*
 * Presses C, the digits and Shift with Left or Right, which name the cursor square, select a rack
 * slot and reorder the rack. The keys work together through `last_viewed`, the selected slot
 * counted from 0, with -1 for none: a digit sets it, and a swap moves it along with the letter. A
 * refused press must leave both the rack and the selection as they were.
 */
#include "key_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gameplay::Key;
using gameplay::key_left;
using gameplay::key_right;
using gameplay::KeyResult;
using key_test::rack_of;

class RackKeys : public key_test::KeyTest {
 protected:
  KeyResult shift_left() { return press(Key{key_left, false, true}); }
  KeyResult shift_right() { return press(Key{key_right, false, true}); }
};

TEST_F(RackKeys, CNamesTheCursorSquare) {
  struct {
    // x gives the letter and y + 1 the number, so (9, 14) is read as j15. The j is expected in
    // lower case.
    int x, y;
    const char* name;
  } const squares[] = {{6, 6, "G7"}, {9, 0, "j1"}, {0, 0, "A1"}, {9, 14, "j15"}, {14, 0, "O1"}};
  for (const auto& square : squares) {
    cursor(square.x, square.y);
    EXPECT_EQ(press('C'), KeyResult::passed_on);
    EXPECT_EQ(out.last_spoken(), square.name);
  }
  EXPECT_EQ(press(Key{'C', false, true}), KeyResult::passed_on);
  EXPECT_EQ(out.last_spoken(), "O1");
  EXPECT_EQ(out.spoken().size(), 6u);
}

TEST_F(RackKeys, DigitPlaysTheLetterOrWithShiftItsValueAndSelectsTheSlot) {
  shared().rack = rack_of("axq");
  // Digits count from 1 and slots from 0, so 2 selects slot 1, the x.
  EXPECT_EQ(press('2'), KeyResult::passed_on);
  EXPECT_EQ(shared().last_viewed, 1);
  EXPECT_EQ(press(Key{'3', false, true}), KeyResult::passed_on);
  EXPECT_EQ(shared().last_viewed, 2);
  EXPECT_EQ(press(Key{'2', false, true}), KeyResult::passed_on);
  // With Shift the sound is the letter's value: 10 for the q in slot 2, then 8 for the x in slot
  // 1.
  EXPECT_EQ(out.events(), (std::vector<std::string>{"play x.ogg", "play 10.ogg", "play 8.ogg"}));
  EXPECT_EQ(shared().last_viewed, 1);
}

TEST_F(RackKeys, DigitRefusalsKeepTheSelection) {
  // The 0 becomes an empty slot. Slot 3 exists but holds nothing, so that press is consumed; slot
  // 4 lies beyond the rack, so that press is passed on with a different sentence.
  shared().rack = rack_of("ab0");
  shared().last_viewed = 1;
  EXPECT_EQ(press('3'), KeyResult::consumed);
  EXPECT_EQ(out.last_spoken(), "There is no letter there.");
  EXPECT_EQ(press('4'), KeyResult::passed_on);
  EXPECT_EQ(out.last_spoken(), "You don't have a letter there yet.");
  EXPECT_EQ(shared().last_viewed, 1);
  EXPECT_TRUE(out.played().empty());

  shared().rack.clear();
  EXPECT_EQ(press('1'), KeyResult::passed_on);
  EXPECT_EQ(out.last_spoken(), "You don't have a letter there yet.");
}

TEST_F(RackKeys, ShiftArrowsSwapAndTheSelectionFollows) {
  shared().rack = rack_of("abcdefg");
  // Slot 2 holds c. Moving left swaps it with b and the selection becomes 1, still on c; moving
  // right undoes both.
  shared().last_viewed = 2;
  EXPECT_EQ(shift_left(), KeyResult::passed_on);
  EXPECT_EQ(shared().rack, rack_of("acbdefg"));
  EXPECT_EQ(shared().last_viewed, 1);
  EXPECT_EQ(shift_right(), KeyResult::passed_on);
  EXPECT_EQ(shared().rack, rack_of("abcdefg"));
  EXPECT_EQ(shared().last_viewed, 2);
  EXPECT_EQ(out.events(), (std::vector<std::string>{"speak Letters swapped.", "speak Letters swapped."}));
}

TEST_F(RackKeys, ShiftArrowRefusals) {
  // Slots 0 and 6 are the ends whatever the rack's length, which is why a selection of 6 gets the
  // spoken refusal even with three letters.
  struct {
    std::string rack;
    int selected;
    bool left;
    std::string sentence;  // "" for a refusal that says nothing
  } const cases[] = {
      {"abcdefg", -1, true, "Select a letter first."},
      {"abcdefg", -1, false, "Select a letter first."},
      {"abcdefg", 0, true, "You can't move that letter any further left."},
      {"abcdefg", 6, false, "You can't move that letter any further right."},
      {"abc", 6, false, "You can't move that letter any further right."},
      // A neighbour or a selection beyond a short rack: nothing to swap.
      {"abc", 2, false, ""},
      {"abc", 4, true, ""},
  };
  for (const auto& c : cases) {
    out.clear();
    shared().rack = rack_of(c.rack);
    shared().last_viewed = c.selected;
    // Refusals are consumed, while the successful swaps in the test above are passed on.
    EXPECT_EQ(c.left ? shift_left() : shift_right(), KeyResult::consumed) << c.rack << c.selected;
    EXPECT_EQ(out.spoken(), c.sentence.empty() ? std::vector<std::string>{}
                                                : std::vector<std::string>{c.sentence});
    EXPECT_EQ(shared().rack, rack_of(c.rack));
    EXPECT_EQ(shared().last_viewed, c.selected);
  }
}

}  // namespace
