#include "key_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gameplay::Key;
using gameplay::key_back;
using gameplay::key_down;
using gameplay::key_f2;
using gameplay::key_left;
using gameplay::key_return;
using gameplay::key_right;
using gameplay::key_row;
using gameplay::key_up;

constexpr int code(char c) { return static_cast<unsigned char>(c); }

struct Case {
  const char* name;
  Key key;
  int row;
};

// One line per row of the table, then the consequences of the order and
// of the modifier tests.
const Case cases[] = {
    {"C", {code('C')}, 1},
    {"1", {code('1')}, 2},
    {"7", {code('7')}, 2},
    {"Alt+Down", {key_down, false, false, true}, 3},
    {"Alt+Up", {key_up, false, false, true}, 4},
    {"Shift+Left", {key_left, false, true}, 5},
    {"Shift+Right", {key_right, false, true}, 6},
    {"Enter", {key_return}, 7},
    {"Backspace", {key_back}, 8},
    {"T", {code('T')}, 9},
    {"S", {code('S')}, 10},
    {"Q", {code('Q')}, 11},
    {"B", {code('B')}, 12},
    {"J", {code('J')}, 13},
    {"I", {code('I')}, 14},
    {"F2", {key_f2}, 15},
    {"P", {code('P')}, 16},
    {"Ctrl+Z", {code('Z'), true}, 17},
    {"F", {code('F')}, 18},
    {"W", {code('W')}, 19},
    {"O", {code('O')}, 20},
    {"H", {code('H')}, 21},
    {"E", {code('E')}, 22},
    {"A", {code('A')}, 23},

    // Ctrl turns C and B into spells; Shift or Alt leave them as they are.
    {"Ctrl+C", {code('C'), true}, 17},
    {"Ctrl+Shift+C", {code('C'), true, true}, 17},
    {"Shift+C", {code('C'), false, true}, 1},
    {"Alt+C", {code('C'), false, false, true}, 1},
    {"Ctrl+B", {code('B'), true}, 17},
    {"Shift+B", {code('B'), false, true}, 12},
    {"Alt+B", {code('B'), false, false, true}, 12},
    {"Ctrl+X", {code('X'), true}, 17},
    {"Ctrl+V", {code('V'), true}, 17},
    {"Ctrl+N", {code('N'), true}, 17},
    {"Ctrl+Shift+N", {code('N'), true, true}, 17},
    // The other keys ignore the modifiers.
    {"Ctrl+T", {code('T'), true}, 9},
    {"Shift+Q", {code('Q'), false, true}, 11},
    {"Alt+J", {code('J'), false, false, true}, 13},
    {"Ctrl+I", {code('I'), true}, 14},
    {"Shift+P", {code('P'), false, true}, 16},
    {"Ctrl+F", {code('F'), true}, 18},
    {"Alt+W", {code('W'), false, false, true}, 19},
    {"Ctrl+O", {code('O'), true}, 20},
    {"Shift+H", {code('H'), false, true}, 21},
    {"Ctrl+E", {code('E'), true}, 22},
    {"Ctrl+S", {code('S'), true}, 10},
    {"Shift+S", {code('S'), false, true}, 10},
    {"Alt+S", {code('S'), false, false, true}, 10},
    {"Shift+3", {code('3'), false, true}, 2},
    {"Ctrl+5", {code('5'), true}, 2},
    {"Ctrl+Enter", {key_return, true}, 7},
    {"Shift+Enter", {key_return, false, true}, 7},
    {"Alt+Backspace", {key_back, false, false, true}, 8},
    {"Ctrl+F2", {key_f2, true}, 15},
    // Ctrl with a letter that casts nothing goes on to the later rows.
    {"Ctrl+A", {code('A'), true}, 23},
    {"Ctrl+G", {code('G'), true}, 23},
    // Keys that match no row go to the grid.
    {"8", {code('8')}, 23},
    {"9", {code('9')}, 23},
    {"0", {code('0')}, 23},
    {"Down", {key_down}, 23},
    {"Up", {key_up}, 23},
    {"Left", {key_left}, 23},
    {"Right", {key_right}, 23},
    {"Shift+Up", {key_up, false, true}, 23},
    {"Shift+Down", {key_down, false, true}, 23},
    {"Alt+Left", {key_left, false, false, true}, 23},
    {"Alt+Right", {key_right, false, false, true}, 23},
    {"Ctrl+Left", {key_left, true}, 23},
};

TEST(KeyDispatch, EachKeyReachesItsRow) {
  for (const Case& c : cases) EXPECT_EQ(key_row(c.key), c.row) << c.name;
}

// Keys that match no row do nothing and go to the grid.
class KeyPassThrough : public key_test::KeyTest {};

TEST_F(KeyPassThrough, UnmatchedKeysChangeNothingAndGoToTheGrid) {
  for (Key key : {Key{key_down}, Key{code('A'), true}, Key{code('8')}, Key{key_left, false, false, true}}) {
    EXPECT_EQ(press(key), gameplay::KeyResult::passed_on);
  }
  EXPECT_TRUE(out.events().empty());
  EXPECT_TRUE(ui_.calls.empty());
}

}  // namespace
