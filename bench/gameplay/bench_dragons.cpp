// The dragons' turn with ten hard dragons on a mid-game board, with the
// American dictionary and the pauses taken out: the time per dragon.
// Target: median under 5 ms per dragon.
//
// The board is played out by the dragons' turn itself: from an empty board
// with a seeded bag, two turns of ten dragons lay about twenty words. Each
// measured turn starts again from that position.
#include "dictionary.hpp"
#include "plain_data.hpp"
#include "setup_board.hpp"
#include "turn_support.hpp"
#include "turns.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace {

const std::string american_path = std::string(RUNEWRIGHT_GAME_DIR) + "/American.dict";
constexpr int dragon_count = 10;

class Silence final : public shell::Output {
 public:
  void speak(std::string_view) override {}
  void play(std::string_view) override {}
  void send(std::string_view) override {}
  void write_cell(int, int, std::string_view) override {}
};

class NoPauses final : public gameplay::Pauses {
 public:
  void pause(int) override {}
};

// Twice the usual letters, as in a game of many players, so the bag lasts
// through the play-out and every measured turn.
lorekeep::Bag doubled_bag() {
  lorekeep::Bag bag = gameplay::starting_bag;
  for (auto& [letter, count] : bag) count *= 2;
  return bag;
}

struct Game {
  Silence out;
  NoPauses pauses;
  gameplay::Dice dice{20240611u};
  gameplay::Generation generation;
  shell::Workers workers;
  gameplay::Table table{out, pauses, dice, generation, workers};
  lorekeep::State mid_game;
};

// Loads the dictionary and plays the board out; null without a dictionary.
Game* game() {
  static Game* const made = []() -> Game* {
    if (!std::filesystem::exists(american_path)) return nullptr;
    sd::_DAWG.store(sd::read_file_bytes(plain_data::read_file(american_path)));
    static Game g;
    auto held = lorekeep::hold();
    auto& shared = lorekeep::state();
    shared.mode = "offline";
    shared.board = lorekeep::Board(lorekeep::board_size);
    shared.values = lorekeep::basevalues;
    shared.letters = doubled_bag();
    shared.userscores = lorekeep::ScoreList(dragon_count + 1, 0);
    shared.aidifficulty.assign(dragon_count, 3);
    shared.airack.assign(dragon_count, {});
    for (auto& rack : shared.airack)
      while (rack.size() < 7) rack.push_back(*gameplay::draw_tile(g.dice));
    for (int turn = 0; turn < 2; ++turn) gameplay::run_ai(g.table);
    g.mid_game = shared;
    return &g;
  }();
  return made;
}

void BM_DragonsTurn(benchmark::State& state) {
  Game* g = game();
  if (!g) {
    state.SkipWithError((american_path + " has not been built").c_str());
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    {
      auto held = lorekeep::hold();
      lorekeep::state() = g->mid_game;
    }
    state.ResumeTiming();
    gameplay::run_ai(g->table);
    if (lorekeep::state().turn != 0) {
      state.SkipWithError("the bag ran out during the turn");
      return;
    }
  }
  state.counters["words_on_board"] = static_cast<double>(g->mid_game.words.size());
  // Seconds per dragon, printed with its prefix (such as "1.8ms").
  state.counters["per_dragon"] = benchmark::Counter(
      dragon_count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DragonsTurn)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
