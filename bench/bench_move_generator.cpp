// The computer's move search with the American dictionary, on the opening
// board, on three mid-game boards (8, 15 and 25 words) and on a crowded late
// board, at the three levels and as the hint.
// Targets: median under 5 ms per call on every mid-game board at level 3,
// under 2 ms on the empty board.
//
// The boards are played out deterministically: a seeded bag deals racks of
// seven and each turn lays the best candidate the search itself proposes.
#include "dictionary.hpp"
#include "move_generator.hpp"
#include "plain_data.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

const std::string american_path = std::string(RUNEWRIGHT_GAME_DIR) + "/American.dict";

std::shared_ptr<const sd::Dawg> load_american() {
  return sd::read_file_bytes(plain_data::read_file(american_path));
}

// A bag that deals the same letters on every run: its own seeded generator,
// and a draw that does not depend on the standard library's distributions.
class DealingBag {
 public:
  DealingBag() {
    // The distribution doubled, as for a game of more than five players, so
    // the play-out reaches a crowded board before the bag runs dry.
    const std::map<char, int> start = {
        {'a', 9}, {'b', 2}, {'c', 2}, {'d', 4}, {'e', 12}, {'f', 2}, {'g', 3},
        {'h', 2}, {'i', 9}, {'j', 1}, {'k', 1}, {'l', 4},  {'m', 2}, {'n', 6},
        {'o', 8}, {'p', 2}, {'q', 1}, {'r', 6}, {'s', 4},  {'t', 6}, {'u', 4},
        {'v', 2}, {'w', 2}, {'x', 1}, {'y', 2}, {'z', 1}};
    for (const auto& [letter, count] : start) tiles_.append(2 * count, letter);
  }
  bool empty() const { return tiles_.empty(); }
  char draw() {
    const std::size_t i = generator_() % tiles_.size();
    const char letter = tiles_[i];
    tiles_.erase(i, 1);
    return letter;
  }
  void fill(lorekeep::Rack& rack) {
    while (rack.size() < 7 && !empty()) rack.push_back(draw());
  }

 private:
  std::string tiles_;
  std::mt19937 generator_{20240611u};
};

struct Position {
  engine::Board board;
  std::vector<lorekeep::Rack> racks;  // the searches cycle through these
};

// Lays the chosen move and takes its new tiles out of the rack.
void play(engine::Board& board, lorekeep::Rack& rack, const engine::WordCandidate& move) {
  for (const auto& tile : move.anchor) {
    if (board[tile.x][tile.y] != '\0') continue;
    rack.erase(std::find(rack.begin(), rack.end(), tile.letter));
    board[tile.x][tile.y] = tile.letter;
  }
}

const engine::WordCandidate* best(const std::vector<engine::WordCandidate>& found) {
  auto top = std::max_element(found.begin(), found.end(),
                              [](const auto& a, const auto& b) { return a.points < b.points; });
  return top == found.end() ? nullptr : &*top;
}

std::vector<lorekeep::Rack> racks_from(DealingBag bag) {
  std::vector<lorekeep::Rack> racks(8);
  for (auto& rack : racks) {
    bag.fill(rack);
    if (rack.size() < 7) rack = {'e', 't', 'a', 'o', 'i', 'n', 's'};
  }
  return racks;
}

// The boards after 0, 8, 15 and 25 words, and the late board: after 45
// words, or earlier if the bag runs dry.
std::map<int, Position> play_out(const sd::Dawg& dictionary) {
  std::map<int, Position> positions;
  DealingBag bag;
  engine::Board board(lorekeep::board_size);
  lorekeep::Rack rack;
  int words = 0;
  positions[0] = {board, racks_from(bag)};
  bag.fill(rack);
  while (words < 45 && !bag.empty()) {
    const auto found = engine::find_words(board, lorekeep::basevalues, dictionary, rack, 3);
    if (const auto* move = best(found)) {
      play(board, rack, *move);
      ++words;
      if (words == 8 || words == 15 || words == 25) positions[words] = {board, racks_from(bag)};
    } else {
      rack.clear();  // a trade: seven new letters
    }
    bag.fill(rack);
  }
  positions[-1] = {board, racks_from(bag)};
  std::printf("late board: %d words\n", words);
  return positions;
}

struct Fixture {
  std::shared_ptr<const sd::Dawg> dictionary;
  std::map<int, Position> positions;
};

const Fixture* fixture() {
  static const Fixture loaded = [] {
    Fixture f;
    if (!std::filesystem::exists(american_path)) return f;
    f.dictionary = load_american();
    f.positions = play_out(*f.dictionary);
    return f;
  }();
  return loaded.dictionary ? &loaded : nullptr;
}

// Arguments: the board (words played, -1 for the late board), the level and
// the hint's flag.
void BM_FindWords(benchmark::State& state) {
  const Fixture* f = fixture();
  if (!f) {
    state.SkipWithError((american_path + " has not been built").c_str());
    return;
  }
  const Position& at = f->positions.at(static_cast<int>(state.range(0)));
  const int difficulty = static_cast<int>(state.range(1));
  const int is_player = static_cast<int>(state.range(2));
  std::size_t calls = 0, candidates = 0;
  for (auto _ : state) {
    const auto& rack = at.racks[calls++ % at.racks.size()];
    auto found =
        engine::find_words(at.board, lorekeep::basevalues, *f->dictionary, rack, difficulty, is_player);
    candidates += found.size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["candidates"] = calls ? static_cast<double>(candidates) / calls : 0.0;
}

void positions_and_levels(benchmark::internal::Benchmark* b) {
  b->ArgNames({"words", "level", "hint"});
  for (int words : {0, 8, 15, 25, -1}) {
    for (int level : {1, 2, 3}) b->Args({words, level, 0});
    b->Args({words, 3, 1});
  }
}
BENCHMARK(BM_FindWords)
    ->Apply(positions_and_levels)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
