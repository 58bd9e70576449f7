#include "bag.hpp"

#include <random>
#include <stdexcept>

namespace engine {

namespace {

// Each thread draws from its own generator, so draws on different threads
// never share (or race on) generator state.
std::mt19937& generator() {
  thread_local std::mt19937 engine{std::random_device{}()};
  return engine;
}

long long tiles_left(const lorekeep::Bag& bag) {
  long long total = 0;
  for (const auto& [letter, count] : bag) {
    if (count < 0)
      throw std::invalid_argument(std::string("the bag holds a negative count for '") +
                                  letter + "'");
    total += count;
  }
  return total;
}

}  // namespace

std::optional<char> select_letter(const lorekeep::Bag& bag) {
  const long long total = tiles_left(bag);
  if (total == 0) return std::nullopt;
  std::uniform_int_distribution<long long> pick(0, total - 1);
  long long tile = pick(generator());
  for (const auto& [letter, count] : bag) {
    if (tile < count) return letter;
    tile -= count;
  }
  return std::nullopt;  // unreachable: tile < total
}

std::optional<char> select_letter() {
  auto lock = lorekeep::hold();
  return select_letter(lorekeep::state().letters);
}

std::optional<char> draw_and_take() {
  auto lock = lorekeep::hold();
  auto& bag = lorekeep::state().letters;
  auto letter = select_letter(bag);
  if (letter) --bag[*letter];
  return letter;
}

}  // namespace engine
