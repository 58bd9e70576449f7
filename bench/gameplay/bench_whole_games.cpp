// Whole offline games against 1 to 10 dragons at each level, without a
// window and with the pauses taken out: how many end, how they end, and
// how many turns and how much time they take: the time spent in play, and
// the seconds of pauses the game would have waited besides its speech.
//
// The player goes through the board screen's key handler: it plays the
// word the hint would suggest, and trades its first letter when there is
// none (or the word is refused). The dragons' turns run on workers, as in
// the game. A game still going after `most_rounds` rounds, or after
// `most_seconds` of play, counts as not ended, so the program always stops.
//
// Usage: bench_whole_games [games per dragon count and level, default 2]
// Target: every game ends.
#include "board_keys.hpp"
#include "dictionary.hpp"
#include "introduction.hpp"
#include "move_generator.hpp"
#include "offline_game.hpp"
#include "plain_data.hpp"
#include "turn_support.hpp"
#include "turns.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::string american_path = std::string(RUNEWRIGHT_GAME_DIR) + "/American.dict";
constexpr int most_dragons = 10;
constexpr int levels = 3;
constexpr int most_rounds = 300;
constexpr double most_seconds = 600;

using Clock = std::chrono::steady_clock;

// Hears nothing but how the game ended and how many turns the dragons took.
class Listener final : public shell::Output {
 public:
  void speak(std::string_view text) override {
    std::lock_guard lock(mutex_);
    if (text.starts_with("It is dragon ")) ++dragon_turns_;
    last_ = text;
  }
  void play(std::string_view) override {}
  void send(std::string_view) override {}
  void write_cell(int, int, std::string_view) override {}

  int dragon_turns() const {
    std::lock_guard lock(mutex_);
    return dragon_turns_;
  }
  std::string last_spoken() const {
    std::lock_guard lock(mutex_);
    return last_;
  }

 private:
  mutable std::mutex mutex_;
  int dragon_turns_ = 0;
  std::string last_;
};

// Takes no time, but keeps count of the seconds the game would have waited.
class NoPauses final : public gameplay::Pauses {
 public:
  void pause(int seconds) override { skipped_ += seconds; }
  int skipped() const { return skipped_.load(); }

 private:
  std::atomic<int> skipped_{0};
};

// A window that says No to every question and shows nothing.
class NoWindow final : public gameplay::BoardUi {
 public:
  void inform(std::string_view, std::string_view) override {}
  bool confirm(std::string_view, std::string_view) override { return false; }
  std::optional<std::string> choose_folder(std::string_view) override { return std::nullopt; }
  void game_saved_in(std::string_view) override {}
  std::string ask(std::string_view, std::string_view, bool) override { return {}; }
  void move_cursor(int, int) override {}
  void refresh() override {}
  void close_board_screen() override {}
  void stop_timer() override {}
  void show_main_menu() override {}
};

enum class Ending { bag_empty, no_words, none };

struct GameResult {
  Ending ending = Ending::none;
  int turns = 0;
  int words = 0;
  double seconds = 0;
  int paused = 0;
};

lorekeep::State shared_now() {
  auto held = lorekeep::hold();
  return lorekeep::state();
}

class Player {
 public:
  explicit Player(gameplay::BoardKeys& keys) : keys_(keys) {}

  void take_turn() {
    if (!play_hint_word()) trade();
  }

 private:
  gameplay::KeyResult press(gameplay::Key key) { return gameplay::keypress(keys_, key); }
  gameplay::KeyResult press(char c) { return press(gameplay::Key{static_cast<unsigned char>(c)}); }

  void move_to(int x, int y) { gameplay::select_square(keys_.table, x, y); }

  // Whether the word was accepted.
  bool play_hint_word() {
    const lorekeep::State now = shared_now();
    const auto candidates = engine::find_words(now.rack, 3, 1);
    if (candidates.empty()) return false;
    const auto& move = gameplay::best_candidate(candidates);
    std::vector<bool> used(now.rack.size(), false);
    for (const auto& tile : move.anchor) {
      if (now.board[static_cast<std::size_t>(tile.x)][static_cast<std::size_t>(tile.y)] != '\0') continue;
      for (std::size_t slot = 0; slot < now.rack.size(); ++slot) {
        if (used[slot] || now.rack[slot] != tile.letter) continue;
        used[slot] = true;
        press(static_cast<char>('1' + slot));
        move_to(tile.x, tile.y);
        press(gameplay::Key{gameplay::key_return});
        break;
      }
    }
    press('E');
    if (shared_now().turn != 0) return true;
    take_back_tiles();
    return false;
  }

  void take_back_tiles() {
    for (const auto& tile : shared_now().placed) {
      move_to(tile.x, tile.y);
      press(gameplay::Key{gameplay::key_back});
    }
  }

  void trade() {
    press('1');
    press('T');
  }

  gameplay::BoardKeys& keys_;
};

GameResult play_game(int dragons, int level, std::uint32_t seed) {
  Listener out;
  NoPauses pauses;
  gameplay::Dice dice{seed};
  gameplay::Generation generation;
  shell::Workers workers;
  gameplay::Table table{out, pauses, dice, generation, workers};
  NoWindow window;
  gameplay::BoardKeys keys{table, window, [&table] { gameplay::start_dragons_turn(table); }, [] {}};
  Player player(keys);

  const auto started = Clock::now();
  const auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - started).count(); };
  {
    // As every main menu row does before a new game.
    auto held = lorekeep::hold();
    auto& shared = lorekeep::state();
    shared.turn = 0;
    shared.rack.clear();
    shared.airack.clear();
    shared.aidifficulty.clear();
  }
  gameplay::start_offline_game(table, dragons, level);
  gameplay::shpeel(table, generation.current());

  GameResult result;
  for (int round = 0; round < most_rounds && elapsed() < most_seconds; ++round) {
    if (shared_now().turn != 0) break;
    player.take_turn();
    ++result.turns;
    workers.wait_for_all();
  }
  const lorekeep::State end = shared_now();
  result.turns += out.dragon_turns();
  result.words = static_cast<int>(end.words.size());
  result.seconds = elapsed();
  result.paused = pauses.skipped();
  if (end.turn == -1)
    result.ending = out.last_spoken().starts_with("Nobody") ? Ending::no_words : Ending::bag_empty;
  return result;
}

struct Tally {
  int games = 0;
  int bag_empty = 0;
  int no_words = 0;
  long long turns = 0;
  long long words = 0;
  double seconds = 0;
  long long paused = 0;

  void add(const GameResult& game) {
    ++games;
    bag_empty += game.ending == Ending::bag_empty;
    no_words += game.ending == Ending::no_words;
    turns += game.turns;
    words += game.words;
    seconds += game.seconds;
    paused += game.paused;
  }
  void add(const Tally& other) {
    games += other.games;
    bag_empty += other.bag_empty;
    no_words += other.no_words;
    turns += other.turns;
    words += other.words;
    seconds += other.seconds;
    paused += other.paused;
  }
  void print(const char* label) const {
    const double n = games;
    std::printf("%-10s %5d %5d %5d %6d %8d %9.1f %7.1f %8.2f %9.0f\n", label, games, bag_empty + no_words,
                bag_empty, no_words, games - bag_empty - no_words, static_cast<double>(turns) / n,
                static_cast<double>(words) / n, seconds / n, static_cast<double>(paused) / n);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int games = argc > 1 ? std::atoi(argv[1]) : 2;
  if (games < 1) {
    std::fprintf(stderr, "usage: %s [games per dragon count and level]\n", argv[0]);
    return 2;
  }
  if (!std::filesystem::exists(american_path)) {
    std::fprintf(stderr, "%s has not been built\n", american_path.c_str());
    return 1;
  }
  sd::_DAWG.store(sd::read_file_bytes(plain_data::read_file(american_path)));

  std::printf("%d game(s) per dragon count and level; a game not over after %d rounds or %.0f s has not ended\n",
              games, most_rounds, most_seconds);
  std::printf("%-10s %5s %5s %5s %6s %8s %9s %7s %8s %9s\n", "dragons", "games", "ended", "bag", "stall", "going",
              "turns", "words", "s/game", "paused s");
  Tally all;
  for (int dragons = 1; dragons <= most_dragons; ++dragons) {
    Tally tally;
    for (int level = 1; level <= levels; ++level)
      for (int game = 0; game < games; ++game)
        tally.add(play_game(dragons, level, static_cast<std::uint32_t>(1000 * dragons + 100 * level + game)));
    tally.print(std::to_string(dragons).c_str());
    std::fflush(stdout);
    all.add(tally);
  }
  all.print("all");
  return all.bag_empty + all.no_words == all.games ? 0 : 1;
}
