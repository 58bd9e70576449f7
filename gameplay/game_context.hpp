// What every part of game play works with: where it speaks, plays, sends
// and writes; how it pauses; where its random draws come from; which game
// is the current one; and who runs its worker threads.
//
// A worker thread belongs to the game it was started for. Starting, loading
// or leaving a game opens the next game number; a worker keeps the number
// of its own game and, holding lorekeep::hold(), checks it before every
// effect (a change of the shared state, a sentence, a sound, a grid write
// or refresh), so a worker of a game that is gone does nothing more.
#pragma once

#include "lorekeep.hpp"
#include "output.hpp"
#include "workers.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <random>
#include <string_view>
#include <thread>

namespace gameplay {

// The pauses of whole seconds between spoken steps; tests shorten them.
class Pauses {
 public:
  virtual ~Pauses() = default;
  virtual void pause(int seconds) = 0;
};

class SleepingPauses final : public Pauses {
 public:
  void pause(int seconds) override { std::this_thread::sleep_for(std::chrono::seconds(seconds)); }
};

// The game's random draws; any thread may roll. Tests give a seed.
class Dice {
 public:
  Dice() : engine_(std::random_device{}()) {}
  explicit Dice(std::uint32_t seed) : engine_(seed) {}
  // Uniform over [low, high].
  int roll(int low, int high) { return uniform(low, high); }
  long long roll(long long low, long long high) { return uniform(low, high); }

 private:
  template <typename Number>
  Number uniform(Number low, Number high) {
    std::lock_guard lock(mutex_);
    return std::uniform_int_distribution<Number>(low, high)(engine_);
  }

  std::mutex mutex_;
  std::mt19937 engine_;
};

// The number of the game now played. Change it only under lorekeep::hold().
class Generation {
 public:
  using Number = std::uint64_t;
  // Opens the next game: every worker of the earlier one goes quiet.
  Number next() { return ++current_; }
  Number current() const { return current_.load(); }
  bool is_current(Number game) const { return current_.load() == game; }

 private:
  std::atomic<Number> current_{0};
};

// An Output that belongs to one game: once another game is current every
// call is dropped. The check and the effect happen under one hold of the
// state lock, so nothing of the old game slips in after the new one began.
class GameOutput final : public shell::Output {
 public:
  GameOutput(shell::Output& out, const Generation& generation, Generation::Number game)
      : out_(out), generation_(generation), game_(game) {}

  // Whether this output's game is still the current one.
  bool current() const { return generation_.is_current(game_); }

  void speak(std::string_view text) override {
    auto held = lorekeep::hold();
    if (current()) out_.speak(text);
  }
  void play(std::string_view sound) override {
    auto held = lorekeep::hold();
    if (current()) out_.play(sound);
  }
  void send(std::string_view line) override {
    auto held = lorekeep::hold();
    if (current()) out_.send(line);
  }
  void write_cell(int x, int y, std::string_view text) override {
    auto held = lorekeep::hold();
    if (current()) out_.write_cell(x, y, text);
  }
  void refresh() override {
    auto held = lorekeep::hold();
    if (current()) out_.refresh();
  }

 private:
  shell::Output& out_;
  const Generation& generation_;
  Generation::Number game_;
};

// Handed to every game-play function. `out` is the Output to use: the GUI
// thread passes the game's own, a worker a GameOutput of its game (see
// for_worker).
struct Table {
  shell::Output& out;
  Pauses& pauses;
  Dice& dice;
  Generation& generation;
  shell::Workers& workers;

  // The same table speaking through `worker_out`.
  Table with_output(shell::Output& worker_out) const {
    return Table{worker_out, pauses, dice, generation, workers};
  }
};

}  // namespace gameplay
