// A new game's set-up: the bag, the dealt square codes, the extra letters
// and the empty board, offline and online (with its lines to the other
// players), for the smallest and the largest game.
// Target: under 1 ms per set-up.
#include "setup_board.hpp"

#include <benchmark/benchmark.h>

#include <string_view>

namespace {

// Takes every line and sentence and keeps none of them.
class DroppedOutput : public shell::Output {
 public:
  void speak(std::string_view) override {}
  void play(std::string_view) override {}
  void send(std::string_view line) override { benchmark::DoNotOptimize(line.data()); }
  void write_cell(int, int, std::string_view) override {}
};

class NoPauses : public gameplay::Pauses {
 public:
  void pause(int) override {}
};

void set_up(benchmark::State& state, const char* mode) {
  DroppedOutput out;
  NoPauses pauses;
  gameplay::Dice dice(42);
  gameplay::Generation generation;
  shell::Workers workers;
  gameplay::Table table{out, pauses, dice, generation, workers};
  {
    auto held = lorekeep::hold();
    lorekeep::state().mode = mode;
  }
  const int players = static_cast<int>(state.range(0));
  for (auto _ : state) {
    gameplay::setup_board(table, players);
    benchmark::DoNotOptimize(lorekeep::state().values.data());
  }
}

void BM_SetUpOffline(benchmark::State& state) { set_up(state, "offline"); }
void BM_SetUpOnline(benchmark::State& state) { set_up(state, "online"); }

BENCHMARK(BM_SetUpOffline)->Arg(2)->Arg(11)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetUpOnline)->Arg(2)->Arg(11)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
