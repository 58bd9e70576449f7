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
  // Plays with pauses, dice and game numbers of its own, for a window that
  // has no game table yet.
  OnlineClient(shell::Output& out, shell::Workers& workers, PollHooks hooks)
      : own_(std::make_unique<OwnParts>()),
        poll_(gameplay::Table{out, own_->pauses, own_->dice, own_->generation, workers},
              std::move(hooks)) {}

  NetworkPoll& poll() { return poll_; }

 private:
  struct OwnParts {
    gameplay::SleepingPauses pauses;
    gameplay::Dice dice;
    gameplay::Generation generation;
  };
  std::unique_ptr<OwnParts> own_;
  NetworkPoll poll_;
};

}  // namespace online
