// The network poll under floods that any player can make the server send
// to everyone else: 100,000 "remove|A" lines, which fail, and then one
// good "speak" line, as they wait in the receive buffer; a receive of
// short chat lines while the kept chat is full; and 100,000 "arrived"
// lines for new names.
// Targets: the good line is heard within a few ticks, and no tick holds
// the GUI thread much longer than its 50 ms budget.
#include "network_poll.hpp"
#include "received_chat.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <variant>

namespace {

class CountedSpeech final : public shell::Output {
 public:
  void speak(std::string_view) override { ++spoken; }
  void play(std::string_view) override {}
  void send(std::string_view) override {}
  void write_cell(int, int, std::string_view) override {}
  int spoken = 0;
};

struct Poll {
  explicit Poll(online::TickBudget budget) : poll(table, {}, std::move(budget)) {}
  CountedSpeech out;
  gameplay::SleepingPauses pauses;
  gameplay::Dice dice{1};
  gameplay::Generation generation;
  shell::Workers workers;
  gameplay::Table table{out, pauses, dice, generation, workers};
  online::NetworkPoll poll;
};

const std::string& failing_lines_and_a_good_one() {
  static const std::string bytes = [] {
    std::string lines;
    for (int line = 0; line < 100000; ++line) lines += "remove|A\r\n";
    return lines + "speak|behind the bad lines\r\n";
  }();
  return bytes;
}

// Every line in one tick, however long it takes: the cost of the lines.
void OneTickOfAHundredThousandFailingLinesAndAGoodOne(benchmark::State& state) {
  online::TickBudget unlimited;
  unlimited.length = std::chrono::hours(1);
  for (auto _ : state) {
    state.PauseTiming();
    Poll poll(unlimited);
    poll.poll.recv().append(failing_lines_and_a_good_one());
    state.ResumeTiming();
    poll.poll.tick();
    if (poll.out.spoken != 1) state.SkipWithError("the good line was not heard");
  }
}
BENCHMARK(OneTickOfAHundredThousandFailingLinesAndAGoodOne)->Unit(benchmark::kMillisecond);

// With the real budget: how many ticks until the good line is heard, and
// the longest of them.
void TicksUntilTheGoodLineIsHeard(benchmark::State& state) {
  double ticks = 0;
  double longest_ms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Poll poll(online::TickBudget{});
    poll.poll.recv().append(failing_lines_and_a_good_one());
    state.ResumeTiming();
    ticks = 0;
    longest_ms = 0;
    while (poll.out.spoken == 0) {
      const auto start = std::chrono::steady_clock::now();
      poll.poll.tick();
      const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
      longest_ms = std::max(longest_ms, took.count());
      ++ticks;
    }
  }
  state.counters["ticks"] = ticks;
  state.counters["longest_tick_ms"] = longest_ms;
}
BENCHMARK(TicksUntilTheGoodLineIsHeard)->Unit(benchmark::kMillisecond);

// One receive's worth of short chat lines while the kept chat is full, so
// each one drops the oldest text.
void OneReceiveOfShortChatLinesIntoAFullChat(benchmark::State& state) {
  std::string lines;
  while (lines.size() < online::receive_size) lines += "chat|Robin: hi\r\n";
  online::TickBudget unlimited;
  unlimited.length = std::chrono::hours(1);
  for (auto _ : state) {
    state.PauseTiming();
    lorekeep::state().chat.assign(online::most_chat_texts, "Robin: hello");
    Poll poll(unlimited);
    poll.poll.recv().append(lines);
    state.ResumeTiming();
    poll.poll.tick();
  }
  lorekeep::state().chat.clear();
}
BENCHMARK(OneReceiveOfShortChatLinesIntoAFullChat)->Unit(benchmark::kMillisecond);

// 100,000 "arrived" lines, each for a new name, and then a good one, all in
// one tick: each line searches the names kept before it.
void OneTickOfAHundredThousandArrivalsAndAGoodOne(benchmark::State& state) {
  std::string lines;
  for (int line = 0; line < 100000; ++line) lines += "arrived|p" + std::to_string(100000 + line) + "\r\n";
  lines += "speak|behind the arrivals\r\n";
  online::TickBudget unlimited;
  unlimited.length = std::chrono::hours(1);
  for (auto _ : state) {
    state.PauseTiming();
    lorekeep::state().userscores = lorekeep::ScoreMap{};
    Poll poll(unlimited);
    poll.poll.recv().append(lines);
    state.ResumeTiming();
    poll.poll.tick();
    if (poll.out.spoken != 1) state.SkipWithError("the good line was not heard");
  }
  state.counters["names_kept"] =
      static_cast<double>(std::get<lorekeep::ScoreMap>(lorekeep::state().userscores).size());
  lorekeep::state().userscores = lorekeep::ScoreMap{};
}
BENCHMARK(OneTickOfAHundredThousandArrivalsAndAGoodOne)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
