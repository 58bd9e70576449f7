// A saved game as the game writes it: one list of 12 items in plain data.
// The game in it: "cat" across from the start square, an "o" put down this
// turn below the "c" from rack slot 2, two dragons.
#pragma once

#include "lorekeep.hpp"
#include "plain_data.hpp"

#include <string>
#include <vector>

namespace test_support {

inline plain_data::Value saved_game_value() {
  using Value = plain_data::Value;
  Value board = Value::array();
  for (int x = 0; x < 15; ++x) {
    Value column = Value::array();
    for (int y = 0; y < 15; ++y) column.push_back("");
    board.push_back(column);
  }
  board[6][6] = "c";
  board[7][6] = "a";
  board[8][6] = "t";
  board[6][7] = "o";
  Value letters = Value::object();
  for (char letter = 'a'; letter <= 'z'; ++letter) letters[std::string(1, letter)] = 2;
  Value values = Value::array();
  for (const auto& column : lorekeep::basevalues) values.push_back(column);
  values[0][3] = 9;
  // Spelt out as arrays: a braced pair that starts with a text would be read
  // as a map entry.
  using A = std::vector<Value>;
  return Value(A{
      board,
      Value(A{"s", "t", 0, "e", "r", "a", "n"}),
      Value(A{Value(A{"a", "b"}), Value(A{"c"})}),
      0,
      Value(A{12, 5, -3}),
      letters,
      values,
      Value(A{Value(A{6, 7, "o", 2})}),
      1,
      2,
      Value(A{3, 1}),
      Value(A{Value(A{"cat", Value(A{6, 6})})}),
  });
}

}  // namespace test_support
