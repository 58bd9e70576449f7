// A key pressed on the board screen, as the command logic sees it: what
// the toolkit's event says, without the toolkit.
#pragma once

namespace gameplay {

// A letter key gives the code of its upper-case letter and a digit key of
// the main keyboard the code of its digit, whatever modifiers are held.
// The other keys the board screen tests have codes of their own, outside
// every character's range; any further key may carry any other code.
inline constexpr int key_down = 0x110000;
inline constexpr int key_up = key_down + 1;
inline constexpr int key_left = key_down + 2;
inline constexpr int key_right = key_down + 3;
inline constexpr int key_return = key_down + 4;
inline constexpr int key_back = key_down + 5;
inline constexpr int key_f2 = key_down + 6;

struct Key {
  int code = 0;
  bool ctrl = false;
  bool shift = false;
  bool alt = false;

  // Whether the key's character is `c` (an upper-case letter or a digit).
  constexpr bool is(char c) const { return code == static_cast<unsigned char>(c); }
};

// What the board screen does with a key after its command: nothing more
// (consumed), or hand it to the grid, whose arrows move its cursor.
enum class KeyResult { consumed, passed_on };

}  // namespace gameplay
