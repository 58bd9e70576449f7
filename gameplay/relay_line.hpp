// The lines a player's client sends to the game server.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace gameplay {

// "send " + kind, each field after a "|", and a line feed: the server
// hands the kind and the fields on to the other players. A carriage return
// or line feed inside a field becomes a blank, so no field can start a
// line of its own.
inline std::string relay_line(std::string_view kind, std::initializer_list<std::string_view> fields) {
  std::string line = "send ";
  line += kind;
  for (std::string_view field : fields) {
    line += '|';
    for (char c : field) line += (c == '\r' || c == '\n') ? ' ' : c;
  }
  line += '\n';
  return line;
}

// A command to the server itself, such as "nextturn".
inline std::string server_command(std::string_view command) {
  return std::string(command) + '\n';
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
