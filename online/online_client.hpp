// One visit to the online lobby: the network poll and what it plays with.
#pragma once

#include "game_context.hpp"
#include "network_poll.hpp"
#include "server_address.hpp"

#include <memory>
#include <utility>

namespace online {

// Connects to the game server and logs the player in by lorekeep's
// `username`; the connection becomes lorekeep's `socket`. Throws when
// either fails. Makes no toolkit call: it runs on a worker thread.
void connect_to_server(const ServerAddress& address);

class OnlineClient {
 public:
  // Plays with the game's own table.
  OnlineClient(gameplay::Table table, PollHooks hooks) : poll_(table, std::move(hooks)) {}

  NetworkPoll& poll() { return poll_; }

 private:
  NetworkPoll poll_;
};

}  // namespace online
