// One visit to the online lobby: the network poll and what it plays with.
#pragma once

#include "game_context.hpp"
#include "network_poll.hpp"
#include "server_address.hpp"

namespace online {

// Connects to the game server and logs the player in by lorekeep's
// `username`; the connection becomes lorekeep's `socket`. Throws when
// either fails. Makes no toolkit call: it runs on a worker thread.
void connect_to_server(const ServerAddress& address);

class OnlineClient {
 public:
  OnlineClient(shell::Output& out, shell::Workers& workers, PollHooks hooks)
      : poll_(gameplay::Table{out, pauses_, dice_, generation_, workers}, std::move(hooks)) {}

  NetworkPoll& poll() { return poll_; }

 private:
  gameplay::SleepingPauses pauses_;
  gameplay::Dice dice_;
  gameplay::Generation generation_;
  NetworkPoll poll_;
};

}  // namespace online
