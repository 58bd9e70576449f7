// The spoken name of a square: its column letter, then its row from 1.
#pragma once

#include "lorekeep.hpp"

#include <stdexcept>
#include <string>
#include <string_view>

namespace gameplay {

// The columns' letters, A to O with column 9 a lower-case "j".
inline constexpr std::string_view column_letters = "ABCDEFGHIjKLMNO";

// Throws std::out_of_range for a square off the board.
inline std::string CellName(int x, int y) {
  if (x < 0 || x >= lorekeep::board_size || y < 0 || y >= lorekeep::board_size)
    throw std::out_of_range("no such square");
  return std::string(1, column_letters[static_cast<std::size_t>(x)]) + std::to_string(y + 1);
}

}  // namespace gameplay
