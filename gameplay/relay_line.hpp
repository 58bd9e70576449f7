// The lines a player's client sends to the game server, and the text that
// goes into their fields.
#pragma once

#include <initializer_list>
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

// "send " + kind, each field after a "|", and a line feed: the server
// hands the kind and the fields on to the other players.
inline std::string relay_line(std::string_view kind, std::initializer_list<std::string_view> fields) {
  std::string line = "send ";
  line += kind;
  for (std::string_view field : fields) {
    line += '|';
    line += one_line(field);
  }
  line += '\n';
  return line;
}

// A command to the server itself, such as "nextturn".
inline std::string server_command(std::string_view command) {
  return one_line(command) + '\n';
}

}  // namespace gameplay
