// The network poll over a scripted connection, a recording Output and
// hooks that keep what they were asked to do.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game_context.hpp"
#include "lorekeep.hpp"
#include "network_poll.hpp"
#include "recording_output.hpp"
#include "server_connection.hpp"

namespace online_test {

// Hands out one prepared piece of bytes per receive.
class ScriptedConnection final : public lorekeep::Connection {
 public:
  void send(std::string_view bytes) override { sent.emplace_back(bytes); }
  std::string receive() override {
    if (lost || (closes_when_done && arrivals.empty())) throw online::ConnectionLost("gone");
    if (arrivals.empty()) return {};
    std::string next = arrivals.front();
    arrivals.pop_front();
    return next;
  }
  void close() override { closed = true; }

  std::deque<std::string> arrivals;
  std::vector<std::string> sent;
  bool lost = false;
  // The server closes once it has sent every piece, as a real one that
  // ends does: the receive after the last piece finds the connection gone.
  bool closes_when_done = false;
  bool closed = false;
};

// A clock that moves only when a test moves it, so how many lines a tick
// applies follows from what the lines cost, never from the machine's speed.
struct TestClock {
  online::TickBudget budget() {
    return {std::chrono::milliseconds(50), [this] { return now; }};
  }
  online::TickBudget::Clock::time_point now{};
};

// Plays only the sounds an archive holds, as the real player does. Each
// text spoken costs `speaking` on the test's clock.
class SoundsOutput final : public test_support::RecordingOutput {
 public:
  explicit SoundsOutput(TestClock& clock) : clock_(clock) {}
  void play(std::string_view sound) override {
    if (!known.contains(std::string(sound))) throw std::runtime_error("no such sound");
    RecordingOutput::play(sound);
  }
  void speak(std::string_view text) override {
    clock_.now += speaking;
    RecordingOutput::speak(text);
  }
  std::set<std::string> known{"ok.ogg", "place.ogg", "swipe.ogg"};
  std::chrono::milliseconds speaking{0};

 private:
  TestClock& clock_;
};

// A game table over `out`, with real pauses and seeded dice.
struct TestTable {
  explicit TestTable(shell::Output& out) : table{out, pauses, dice, generation, workers} {}
  gameplay::SleepingPauses pauses;
  gameplay::Dice dice{12345};
  gameplay::Generation generation;
  shell::Workers workers;
  gameplay::Table table;
};

struct SetUpCall {
  int players = 0;
  std::optional<lorekeep::Codes> codes;
  int turn_then = 0;
};

// A game in progress for "Quill": an empty board on the starting codes,
// five tiles of every letter, and an online score map.
inline void start_a_game() {
  auto& g = lorekeep::state();
  g = lorekeep::State{};
  g.username = "Quill";
  g.mode = "online";
  g.board.assign(lorekeep::board_size, lorekeep::Column{});
  g.values = lorekeep::basevalues;
  for (char letter = 'a'; letter <= 'z'; ++letter) g.letters[letter] = 5;
  g.userscores = lorekeep::ScoreMap{{"Quill", 0}};
}

class PollTest : public ::testing::Test {
 public:
  void SetUp() override {
    start_a_game();
    lorekeep::state().socket = connection;
  }
  void TearDown() override { lorekeep::state() = lorekeep::State{}; }

  online::PollHooks recording_hooks() {
    online::PollHooks hooks;
    hooks.show_game_room = [this] { ++game_rooms; };
    hooks.copy_to_clipboard = [this](const std::string& text) { clipboard = text; };
    hooks.refresh_window = [this] { ++refreshes; };
    hooks.setup_board = [this](gameplay::Table& table, int players, std::optional<lorekeep::Codes> codes) {
      set_ups.push_back({players, codes, lorekeep::state().turn});
      if (on_set_up) on_set_up(table);
    };
    hooks.open_board = [this] { boards_opened.push_back(lorekeep::state().turn); };
    hooks.end_game = [this](gameplay::Table&) { ++games_ended; };
    return hooks;
  }

  // One tick that receives `bytes`.
  void tick_with(const std::string& bytes) {
    connection->arrivals.push_back(bytes);
    poll.tick();
  }

  std::shared_ptr<ScriptedConnection> connection = std::make_shared<ScriptedConnection>();
  TestClock clock;
  SoundsOutput out{clock};
  TestTable parts{out};
  gameplay::Table& table = parts.table;

  int game_rooms = 0;
  int refreshes = 0;
  int games_ended = 0;
  std::string clipboard;
  std::vector<SetUpCall> set_ups;
  std::vector<int> boards_opened;
  std::function<void(gameplay::Table&)> on_set_up;

  online::NetworkPoll poll{table, recording_hooks(), clock.budget()};
};

inline lorekeep::ScoreMap scores() { return std::get<lorekeep::ScoreMap>(lorekeep::state().userscores); }

}  // namespace online_test
