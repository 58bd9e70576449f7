// Text that goes into a field of a line to the game server.
#pragma once

#include <string>
#include <string_view>

namespace gameplay {

// `text` with every carriage return and line feed made a blank, so that a
// field (a player's name, a typed text) can never start a line of its own.
inline std::string one_line(std::string_view text) {
  std::string field(text);
  for (char& c : field)
    if (c == '\r' || c == '\n') c = ' ';
  return field;
}

// `text` with every carriage return and line feed turned into a blank, for
// a typed text that goes into one line of its own.
inline std::string one_line(std::string_view text) {
  std::string line(text);
  for (char& c : line)
    if (c == '\r' || c == '\n') c = ' ';
  return line;
}

}  // namespace gameplay
