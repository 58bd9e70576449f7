// One player of an online game played in this process against the relay
// server: a shared state of its own, swapped in while the player acts, and
// an Output that records everything and sends on that player's connection.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "lobby.hpp"
#include "lorekeep.hpp"
#include "network_poll.hpp"
#include "online_client.hpp"
#include "poll_fixture.hpp"
#include "socket_output.hpp"

namespace online_test {

struct OnlinePlayer {
  explicit OnlinePlayer(std::string player_name) : name(std::move(player_name)) {
    state.username = name;
    state.userscores = lorekeep::ScoreMap{{name, 0}};
    state.mode = "online";
  }
  OnlinePlayer(const OnlinePlayer&) = delete;
  OnlinePlayer& operator=(const OnlinePlayer&) = delete;

  // Runs `act` with this player's state in place.
  void as(const std::function<void()>& act) {
    auto held = lorekeep::hold();
    std::swap(lorekeep::state(), state);
    try {
      act();
    } catch (...) {
      std::swap(lorekeep::state(), state);
      throw;
    }
    std::swap(lorekeep::state(), state);
  }

  void connect(int port) {
    as([&] { online::connect_to_server({"127.0.0.1", port}); });
  }
  // Activates a lobby or game-room row; `code` answers the join prompt.
  void row(const std::string& text, const std::string& code = "") {
    as([&] { online::act_on_row(text, out, [&] { return code; }); });
  }

  // The poll's hooks of the lobby screens: they count the game rooms shown
  // and keep what was copied.
  online::PollHooks lobby_hooks() {
    online::PollHooks hooks;
    hooks.show_game_room = [this] { ++game_rooms; };
    hooks.copy_to_clipboard = [this](const std::string& text) { clipboard = text; };
    hooks.refresh_window = [] {};
    return hooks;
  }

  lorekeep::ScoreMap scores() const { return std::get<lorekeep::ScoreMap>(state.userscores); }
  bool heard(const std::string& text) const {
    const std::vector<std::string> spoken = out.spoken();
    return std::find(spoken.begin(), spoken.end(), text) != spoken.end();
  }

  std::string name;
  lorekeep::State state;
  test_support::SocketOutput out;
  TestTable parts{out};
  int game_rooms = 0;
  int boards = 0;
  std::string clipboard;
};

// Both players hold the same game: bag, board, square codes, words, scores.
inline void expect_same_game(const OnlinePlayer& one, const OnlinePlayer& other) {
  EXPECT_EQ(one.state.letters, other.state.letters);
  EXPECT_EQ(one.state.board, other.state.board);
  EXPECT_EQ(one.state.values, other.state.values);
  EXPECT_EQ(one.state.words, other.state.words);
  EXPECT_EQ(one.scores(), other.scores());
}

// Runs `tick_all` (the players' polls, as their timers would) until `done`
// holds, for at most ten seconds.
inline bool tick_until(const std::function<void()>& tick_all, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    tick_all();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

}  // namespace online_test
