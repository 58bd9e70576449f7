// Where the online game connects: a game server on the player's own
// machine unless the caller (a test) names another.
#pragma once

#include <string>

namespace online {

inline constexpr const char* default_host = "localhost";
inline constexpr int default_port = 8007;

struct ServerAddress {
  std::string host = default_host;
  int port = default_port;
};

}  // namespace online
