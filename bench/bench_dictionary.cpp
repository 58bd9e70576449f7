// The American dictionary: loading it, looking words up and spelling words
// from a rack (7 letters) and from a rack with a full line (22 letters).
// Targets: load under 100 ms, check under 200 ns, graph under 4 MiB.
#include "dictionary.hpp"
#include "plain_data.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <string>

namespace {

const std::string american_path = std::string(RUNEWRIGHT_GAME_DIR) + "/American.dict";

std::shared_ptr<const sd::Dawg> load_american() {
  return sd::read_file_bytes(plain_data::read_file(american_path));
}

bool american_is_built(benchmark::State& state) {
  if (std::filesystem::exists(american_path)) return true;
  state.SkipWithError((american_path + " has not been built").c_str());
  return false;
}

void BM_Load(benchmark::State& state) {
  if (!american_is_built(state)) return;
  std::size_t graph_bytes = 0;
  for (auto _ : state) {
    auto graph = load_american();
    graph_bytes = graph->memory_bytes();
    benchmark::DoNotOptimize(graph);
  }
  state.counters["graph_bytes"] = static_cast<double>(graph_bytes);
  state.counters["graph_MiB"] = static_cast<double>(graph_bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

// Half known words, half near misses, as the word check meets them.
constexpr std::array check_words{
    "house",   "hous",     "dragon", "dragonx", "quiz",     "quizz",    "letters", "lettres",
    "water",   "watter",   "zebra",  "zebar",   "guardian", "guardain", "curse",   "cursez",
    "mystery", "mystary",  "ancient", "anceint", "board",   "bord",     "at",      "qx",
    "extraordinarily", "extraordinarilx", "rune", "runz", "fire", "fier", "earth", "eatrh"};

template <typename Lookup>
void look_up_words(benchmark::State& state, Lookup lookup) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(lookup(check_words[i]));
    i = (i + 1) % check_words.size();
  }
}

// Through the slot, as the thin word-check forms call it.
void BM_Check(benchmark::State& state) {
  if (!american_is_built(state)) return;
  if (state.thread_index() == 0) sd::_DAWG.store(load_american());
  look_up_words(state, [](const char* word) { return sd::check(word); });
}
BENCHMARK(BM_Check)->Threads(1)->Threads(4);

// On a graph the caller holds, as a search does for its whole run.
void BM_Contains(benchmark::State& state) {
  if (!american_is_built(state)) return;
  auto graph = load_american();
  look_up_words(state, [&graph](const char* word) { return graph->contains(word); });
}
BENCHMARK(BM_Contains)->Threads(1)->Threads(4);

void anagram_of(benchmark::State& state, const char* letters) {
  if (!american_is_built(state)) return;
  auto graph = load_american();
  std::size_t found = 0;
  for (auto _ : state) {
    found = 0;
    graph->anagram(letters, [&found](std::string_view) { ++found; });
  }
  state.counters["words"] = static_cast<double>(found);
}

void BM_Anagram7(benchmark::State& state) { anagram_of(state, "aeinrst"); }
BENCHMARK(BM_Anagram7)->Unit(benchmark::kMicrosecond);

// A rack and the fifteen cells of a crowded line.
void BM_Anagram22(benchmark::State& state) { anagram_of(state, "aeinrstoldcmupghbyfkwe"); }
BENCHMARK(BM_Anagram22)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
